// The stage 406 fight on the demo data through the real game loop, from a
// game started in the arena, to its end: the boss gate drops behind the
// player, the flying boss drops in and hovers over him, fires its side guns
// and dives. A scripted player walks along the armoury on the floor, then
// keeps under the boss and fires straight up at it, and wins: the boss
// bursts and is gone, and the gate rises with the boss recorded as beaten,
// on NORMAL and on HARD.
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
constexpr int BossFlag = 1;
constexpr double ArmouryEndX = 720;   // past the last pedestal
constexpr int FramesAfterWin = 200;   // time for the gate to rise

struct FightWatch {
    std::vector<int> phases;   // the boss's phases as they change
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
    if (StageAssetsLoaded == 0 || CurrentStageId != 406) return;
    ++Watch.stageFrame;
    Watch.difficulty = Difficulty;
    if (Watch.lastHp >= 0 && PlayerHp < Watch.lastHp) Watch.hpLost += Watch.lastHp - PlayerHp;
    Watch.lastHp = PlayerHp;
    if (PlayerDeathTimer > 0 && Watch.lastDeathTimer == 0) ++Watch.deaths;
    Watch.lastDeathTimer = PlayerDeathTimer;
    Enemy* boss = FindKind(BossKind);
    if (FindKind(GateKind) != nullptr) Watch.gateSeen = true;
    if (boss != nullptr && boss->state == StateActive) {
        if (Watch.phases.empty() || Watch.phases.back() != boss->phase) Watch.phases.push_back(boss->phase);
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
        Watch.flagSetWhenOpening = TestAreaEventFlag(BossFlag) != 0;
    }
    if (Watch.gateOpeningAt >= 0 && Watch.stageFrame >= Watch.gateOpeningAt + FramesAfterWin) {
        Hold(0);
        SimulateWindowClose();
        return;
    }
    Hold(Play(boss));
}

TEST(Stage406BossWinTest, TheFlyingBossIsBeatenByAPlayerUnderIt) {
    for (short difficulty : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "difficulty " << difficulty);
        ScopedWorkDir dir;
        ASSERT_EQ(WriteDemoData(dir.Path()), 0);
        Watch = FightWatch{};
        HeadlessRun run;
        run.frames = 6000;   // a safety limit: the win closes the window earlier
        run.startStageId = 406;
        run.difficulty = difficulty;
        run.drawPixels = false;
        run.onFrame = OnFrame;
        EXPECT_EQ(RunHeadless(run).exitCode, 0);
        std::printf("difficulty %d: the 406 boss died in stage frame %d, the gate rose in %d; %d hit points left "
                    "(%d taken), lowest gauge %d\n",
                    difficulty, Watch.bossDyingAt, Watch.gateOpeningAt, Watch.hpAtWin, Watch.hpLost,
                    Watch.lowestGauge);
        EXPECT_EQ(Watch.difficulty, difficulty);
        EXPECT_TRUE(Watch.gateSeen) << "the boss gate";
        EXPECT_EQ(Watch.gaugeMax, 14000);
        EXPECT_TRUE(Watch.armed);
        ASSERT_GE(Watch.phases.size(), 3u);
        EXPECT_EQ(std::vector<int>(Watch.phases.begin(), Watch.phases.begin() + 3), (std::vector<int>{-2, -1, 0}))
            << "it drops in, settles and hovers";
        // The win, by play alone.
        EXPECT_EQ(Watch.deaths, 0);
        EXPECT_GE(Watch.bossDyingAt, 0) << "the boss is beaten";
        EXPECT_GT(Watch.hpAtWin, 0);
        EXPECT_GT(Watch.bossGoneAt, Watch.bossDyingAt) << "it falls and bursts first";
        EXPECT_GE(Watch.gateOpeningAt, Watch.bossDyingAt) << "the gate rises";
        EXPECT_TRUE(Watch.flagSetWhenOpening) << "the boss recorded as beaten";
    }
}

}  // namespace
