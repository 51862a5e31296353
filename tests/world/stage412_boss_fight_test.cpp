// The start of the stage 412 boss fight on the demo data through the real
// game loop: the gate shuts the arena with the player's input held, the boss
// registers its gauge and music channel, follows the player and makes its
// first attack with the mine launchers.
#include <gtest/gtest.h>

#include <cmath>

#include "demo_data/demo_files.h"
#include "shell/stage_loading.h"
#include "state/input.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/work_dir.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

// Watches one scripted run and judges it afterwards. OnFrame is called as the game runs and copies
// what it finds in the game's globals and pools into Watch; the test body compares those records
// once RunHeadless has returned. Watch is therefore reset before the run. Frame numbers count
// frames of the loaded stage, starting at 1, and -1 in minesAt stands for an attack not yet seen.
constexpr int BossKind = 30;
constexpr int GateKind = 32;
constexpr int MineKind = 8;

struct FightWatch {
    bool stayed = true;
    int stageFrame = 0;
    int scriptedFrames = 0;
    bool gaugeShown = false;
    int gaugeMax = 0;
    int counter = 0;
    bool music = false;
    bool gateSeen = false;
    double bossStartX = 0, bossFarthestLeft = 1e9;
    int minesAt = -1;
};
FightWatch Watch;

// Looks in band 1 of the pool alone, so an enemy in another band with the same kind number is
// passed over. Null means none is live at the moment.
const Enemy* FindKind(int kind) {
    for (const Enemy& e : EnemyPool) {
        if (e.state != StateFree && e.kind == kind && e.slot >= EnemyBandStart[1] && e.slot < EnemyBandEnd[1]) return &e;
    }
    return nullptr;
}

void OnFrame(int) {
    if (StageAssetsLoaded == 0) return;
    if (CurrentStageId != 412) {
        Watch.stayed = false;
        return;
    }
    ++Watch.stageFrame;
    if (ScriptedInputMode != 0) ++Watch.scriptedFrames;
    if (FindKind(GateKind) != nullptr) Watch.gateSeen = true;
    if (BossGaugeHp > 0) Watch.gaugeShown = true;
    // Gauge maximum and counter are overwritten each stage frame, so the test checks their last
    // values, while the flags around them stay set once raised.
    Watch.gaugeMax = BossGaugeMax;
    Watch.counter = BossCounter;
    if (BossFightActive == 1) Watch.music = true;
    if (const Enemy* boss = FindKind(BossKind)) {
        // The start position comes from the second stage frame; the minimum starts at 1e9 so that
        // the first sighting replaces it.
        if (Watch.stageFrame == 2) Watch.bossStartX = boss->x;
        Watch.bossFarthestLeft = std::min(Watch.bossFarthestLeft, boss->x);
    }
    for (const Missile& m : MissilePool) {
        if (m.state != StateFree && m.kind == MineKind && Watch.minesAt < 0) Watch.minesAt = Watch.stageFrame;
    }
}

TEST(Stage412BossFightTest, TheGateShutsTheArenaAndTheBossFollowsAndAttacks) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    Watch = FightWatch{};
    HeadlessRun run;
    run.frames = 1000;
    run.drawPixels = false;
    run.startStageId = 412;
    run.difficulty = 1;
    AddOkPresses(&run, 20, 200);   // the stage message
    run.onFrame = OnFrame;
    EXPECT_EQ(RunHeadless(run).exitCode, 0);
    EXPECT_TRUE(Watch.stayed);
    EXPECT_TRUE(Watch.gateSeen);
    EXPECT_GT(Watch.scriptedFrames, 0) << "the input is held while the gate closes";
    EXPECT_EQ(Watch.gaugeMax, 16000);
    EXPECT_TRUE(Watch.gaugeShown);
    EXPECT_TRUE(Watch.music) << "the boss music channel";
    EXPECT_EQ(Watch.counter, 2) << "the boss lives";
    EXPECT_LT(Watch.bossFarthestLeft, Watch.bossStartX - 100) << "it comes over to the player on the left";
    // If no mine ever appears, minesAt is still -1 and this fails too.
    EXPECT_GT(Watch.minesAt, 576) << "the launchers' first attack after 48 x 12 active frames";
}

}  // namespace
