// The stage 406 and 412 fights on the demo data through the real game loop,
// each from a game started in its arena to its end: the boss gate drops
// behind the player; the flying boss of 406 drops in and hovers over him,
// the floating boss of 412 follows him along the arena while its launchers
// and tentacle ends take turns. A scripted player walks along the armoury on
// the floor, then keeps under the boss and fires straight up at it, and
// wins: the boss is gone and the gate rises with the boss recorded as
// beaten, on NORMAL and on HARD.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "demo_data/demo_files.h"
#include "platform/test_seams.h"
#include "shell/stage_loading.h"
#include "state/difficulty.h"
#include "state/message_text.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/scripted_player.h"
#include "support/work_dir.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int BossKind = 30;
constexpr int GateKind = 32;
constexpr double ArmouryEndX = 720;   // past the last pedestal
constexpr int FramesAfterWin = 200;   // time for the gate to rise

// A boss of the table: its stage, area flag, gauge, and the first values of
// the record field that tells how its fight goes.
struct BossCase {
    short stageId;
    int flag;
    int gaugeMax;
    int (*progress)(const Enemy& boss);
    std::vector<int> firstProgress;
    const char* progressRule;
};
int PhaseOf(const Enemy& boss) { return boss.phase; }
int NextAttackOf(const Enemy& boss) { return boss.timer; }
const BossCase* Case = nullptr;

struct FightWatch {
    std::vector<int> progress;   // the case's record field, as it changes
    int gaugeMax = 0;
    int lowestGauge = 1 << 30;
    int lastHp = -1;
    int hpLost = 0;
    int deaths = 0;
    int lastDeathTimer = 0;
    bool gateSeen = false;
    bool armed = false;
    int stageFrame = 0;
    int held = 0;
    int bossDyingAt = -1;
    int bossGoneAt = -1;
    int gateOpeningAt = -1;
    bool flagSetWhenOpening = false;
    int hpAtWin = 0;
    short difficulty = -1;   // the game's, as the frames saw it
};
FightWatch Watch;

using scripted::Left;
using scripted::Right;
using scripted::Shoot;
using scripted::Up;

Enemy* FindKind(int kind) { return scripted::FindEnemyKind(kind); }

void Hold(int keys) { scripted::HoldKeys(&Watch.held, keys); }

// Walks right along the armoury, tapping fire (a message closes on it), then
// keeps under the boss and fires straight up.
int Play(const Enemy* boss) {
    if (MessageWindowOpen != 0) return Watch.stageFrame / 5 % 2 == 0 ? Shoot : 0;
    if (!Watch.armed) {
        if (PlayerX >= ArmouryEndX) {
            Watch.armed = true;
        } else {
            return Right | (Watch.stageFrame / 5 % 2 == 0 ? Shoot : 0);
        }
    }
    if (boss == nullptr || boss->state != StateActive) return Up;
    const double dx = boss->x - PlayerX;
    if (std::fabs(dx) > 24) return (dx < 0 ? Left : Right) | Up | Shoot;
    return Up | Shoot;
}

void OnFrame(int) {
    if (StageAssetsLoaded == 0 || CurrentStageId != Case->stageId) return;
    ++Watch.stageFrame;
    Watch.difficulty = Difficulty;
    if (Watch.lastHp >= 0 && PlayerHp < Watch.lastHp) Watch.hpLost += Watch.lastHp - PlayerHp;
    Watch.lastHp = PlayerHp;
    if (PlayerDeathTimer > 0 && Watch.lastDeathTimer == 0) ++Watch.deaths;
    Watch.lastDeathTimer = PlayerDeathTimer;
    Enemy* boss = FindKind(BossKind);
    if (FindKind(GateKind) != nullptr) Watch.gateSeen = true;
    if (boss != nullptr && boss->state == StateActive) {
        const int now = Case->progress(*boss);
        if (Watch.progress.empty() || Watch.progress.back() != now) Watch.progress.push_back(now);
    }
    if (BossGaugeMax > 0) Watch.gaugeMax = BossGaugeMax;
    if (BossGaugeHp > 0 && BossGaugeHp < Watch.lowestGauge) Watch.lowestGauge = BossGaugeHp;
    if (boss != nullptr && boss->state >= StateDying && Watch.bossDyingAt < 0) {
        Watch.bossDyingAt = Watch.stageFrame;
        Watch.hpAtWin = PlayerHp;
    }
    if (boss == nullptr && Watch.bossDyingAt >= 0 && Watch.bossGoneAt < 0) Watch.bossGoneAt = Watch.stageFrame;
    const Enemy* gate = FindKind(GateKind);
    if (gate != nullptr && gate->phase == 1 && Watch.gateOpeningAt < 0) {
        Watch.gateOpeningAt = Watch.stageFrame;
        Watch.flagSetWhenOpening = TestAreaEventFlag(static_cast<short>(Case->flag)) != 0;
    }
    if (Watch.gateOpeningAt >= 0 && Watch.stageFrame >= Watch.gateOpeningAt + FramesAfterWin) {
        Hold(0);
        SimulateWindowClose();
        return;
    }
    Hold(Play(boss));
}

TEST(Area5BossWinTest, TheBossesOf406And412AreBeatenByAPlayerUnderThem) {
    const BossCase cases[] = {
        {406, 1, 14000, PhaseOf, {-2, -1, 0}, "it drops in, settles and hovers"},
        {412, 4, 16000, NextAttackOf, {1, 0}, "the launchers attack first"},
    };
    for (const BossCase& c : cases) {
        Case = &c;
        for (short difficulty : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "stage " << c.stageId << ", difficulty " << difficulty);
            ScopedWorkDir dir;
            ASSERT_EQ(WriteDemoData(dir.Path()), 0);
            Watch = FightWatch{};
            HeadlessRun run;
            run.frames = 6000;   // a safety limit: the win closes the window earlier
            run.startStageId = c.stageId;
            run.difficulty = difficulty;
            run.drawPixels = false;
            run.onFrame = OnFrame;
            EXPECT_EQ(RunHeadless(run).exitCode, 0);
            std::printf("stage %d, difficulty %d: the boss died in stage frame %d, the gate rose in %d; %d hit "
                        "points left (%d taken), lowest gauge %d\n",
                        c.stageId, difficulty, Watch.bossDyingAt, Watch.gateOpeningAt, Watch.hpAtWin, Watch.hpLost,
                        Watch.lowestGauge);
            EXPECT_EQ(Watch.difficulty, difficulty);
            EXPECT_TRUE(Watch.gateSeen) << "the boss gate";
            EXPECT_EQ(Watch.gaugeMax, c.gaugeMax);
            EXPECT_TRUE(Watch.armed);
            ASSERT_GE(Watch.progress.size(), c.firstProgress.size());
            EXPECT_EQ(std::vector<int>(Watch.progress.begin(), Watch.progress.begin() + c.firstProgress.size()),
                      c.firstProgress)
                << c.progressRule;
            // The win, by play alone.
            EXPECT_EQ(Watch.deaths, 0);
            EXPECT_GE(Watch.bossDyingAt, 0) << "the boss is beaten";
            EXPECT_GT(Watch.hpAtWin, 0);
            EXPECT_GT(Watch.bossGoneAt, Watch.bossDyingAt) << "its end comes after it starts dying";
            EXPECT_GE(Watch.gateOpeningAt, Watch.bossDyingAt) << "the gate rises";
            EXPECT_TRUE(Watch.flagSetWhenOpening) << "the boss recorded as beaten";
        }
    }
}

}  // namespace
