// The stage 417 fight on the demo data through the real game loop, from a
// game started in the arena: the boss gate drops behind the player, the sea
// serpent waits under the water, rises and sways while its fan, bubbles and
// torpedoes take turns. A scripted player who watches the screen walks along
// the armoury on the floor onto the scaffold platform over the pit, close to
// the neck, and fires at it, and wins: the serpent sinks, the gate rises and
// the platform rises level with the ledge, on NORMAL and on HARD.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "demo_data/demo_files.h"
#include "platform/test_seams.h"
#include "shell/stage_loading.h"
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
constexpr int PlatformKind = 31;
constexpr int GateKind = 32;
constexpr int BossFlag = 7;
// On the platform close to the neck, below the head: the fan is aimed 64 px
// above his head and the bubbles are thrown out to the left, over him.
constexpr double FightX = 800;
constexpr int FramesAfterWin = 200;     // time for the gate and the platform to rise

struct FightWatch {
    std::vector<int> phases;   // the boss's phases in the order first seen
    int gaugeMax = 0;
    int lowestGauge = 1 << 30;
    int lastHp = -1;
    int hpLost = 0;
    int deaths = 0;
    int lastDeathTimer = 0;
    bool gateSeen = false;
    bool fanSeen = false, bubblesSeen = false, torpedoesSeen = false;
    int stageFrame = 0;
    int held = 0;
    int bossDyingAt = -1;
    int bossGoneAt = -1;
    int gateOpeningAt = -1;
    bool flagSetWhenOpening = false;
    int hpAtWin = 0;
    double platformStartY = 0, platformEndY = 0;
};
FightWatch Watch;

using scripted::Left;
using scripted::Right;
using scripted::Shoot;
using scripted::Up;

Enemy* FindKind(int kind) { return scripted::FindEnemyKind(kind); }

void Hold(int keys) { scripted::HoldKeys(&Watch.held, keys); }

// Walks right to his place, tapping fire (a message closes on it), then
// keeps facing the neck and firing.
int Play() {
    if (MessageWindowOpen != 0) return Watch.stageFrame / 5 % 2 == 0 ? Shoot : 0;
    const double dx = FightX - PlayerX;
    if (std::fabs(dx) > 12) return (dx < 0 ? Left : Right) | (Watch.stageFrame / 5 % 2 == 0 ? Shoot : 0);
    if (PlayerFacing != 3 && (Watch.held & Right) == 0) return Right | Shoot;   // turn to face the neck
    return Shoot;
}

void OnFrame(int) {
    if (StageAssetsLoaded == 0 || CurrentStageId != 417) return;
    ++Watch.stageFrame;
    if (Watch.lastHp >= 0 && PlayerHp < Watch.lastHp) Watch.hpLost += Watch.lastHp - PlayerHp;
    Watch.lastHp = PlayerHp;
    if (PlayerDeathTimer > 0 && Watch.lastDeathTimer == 0) ++Watch.deaths;
    Watch.lastDeathTimer = PlayerDeathTimer;
    Enemy* boss = FindKind(BossKind);
    if (FindKind(GateKind) != nullptr) Watch.gateSeen = true;
    if (const Enemy* platform = FindKind(PlatformKind)) {
        if (Watch.stageFrame == 2) Watch.platformStartY = platform->y;
        Watch.platformEndY = platform->y;
    }
    if (boss != nullptr && boss->state == StateActive) {
        if (Watch.phases.empty() || Watch.phases.back() != boss->phase) Watch.phases.push_back(boss->phase);
        if (boss->partCountA > 16) {
            const EnemyPart& weapon = EnemyPartPool[boss->partListA[15]];
            const EnemyPart& head = EnemyPartPool[boss->partListA[16]];
            Watch.fanSeen = Watch.fanSeen || weapon.phase == -2;
            Watch.bubblesSeen = Watch.bubblesSeen || weapon.phase == 2;
            Watch.torpedoesSeen = Watch.torpedoesSeen || head.phase > 0;
        }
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
    Hold(Play());
}

TEST(Stage417BossFightTest, TheSerpentRisesAttacksInTurnAndIsBeatenByAPlayerOnThePlatform) {
    for (short difficulty : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "difficulty " << difficulty);
        ScopedWorkDir dir;
        ASSERT_EQ(WriteDemoData(dir.Path()), 0);
        Watch = FightWatch{};
        HeadlessRun run;
        run.frames = 4000;   // a safety limit: the win closes the window earlier
        run.startStageId = 417;
        run.difficulty = difficulty;
        run.drawPixels = false;
        run.onFrame = OnFrame;
        EXPECT_EQ(RunHeadless(run).exitCode, 0);
        std::printf("difficulty %d: the serpent died in stage frame %d, the gate rose in %d; %d hit points left "
                    "(%d taken), lowest gauge %d\n",
                    difficulty, Watch.bossDyingAt, Watch.gateOpeningAt, Watch.hpAtWin, Watch.hpLost,
                    Watch.lowestGauge);
        EXPECT_TRUE(Watch.gateSeen) << "the boss gate";
        EXPECT_EQ(Watch.gaugeMax, 28000);
        ASSERT_GE(Watch.phases.size(), 3u);
        EXPECT_EQ(std::vector<int>(Watch.phases.begin(), Watch.phases.begin() + 3), (std::vector<int>{-2, -1, 0}))
            << "it waits, rises, then fights";
        EXPECT_TRUE(Watch.fanSeen);
        EXPECT_TRUE(Watch.bubblesSeen);
        EXPECT_TRUE(Watch.torpedoesSeen);
        // The win, by play alone.
        EXPECT_EQ(Watch.deaths, 0);
        EXPECT_GE(Watch.bossDyingAt, 0) << "the serpent is beaten";
        EXPECT_GT(Watch.hpAtWin, 0);
        EXPECT_GT(Watch.bossGoneAt, Watch.bossDyingAt) << "it sinks first";
        EXPECT_GE(Watch.gateOpeningAt, Watch.bossDyingAt) << "the gate rises";
        EXPECT_TRUE(Watch.flagSetWhenOpening) << "the serpent recorded as beaten";
        EXPECT_EQ(Watch.platformEndY, Watch.platformStartY - 32) << "the platform rose 32 px";
    }
}

}  // namespace
