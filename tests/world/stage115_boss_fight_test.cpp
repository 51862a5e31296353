// The stage 115 boss fight on the demo data through the real game loop: the
// gate drops behind the player, the boss drops in from above to its hover
// height, registers its gauge and music and chases him while he holds his
// fire up at it; his shots wear it down.
#include <gtest/gtest.h>

#include "demo_data/demo_files.h"
#include "platform/test_seams.h"
#include "shell/stage_loading.h"
#include "state/input.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/work_dir.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int BossKind = 30;
constexpr int GateKind = 32;
constexpr int KeyUp = 17;
constexpr int KeyShoot = 79;

struct FightWatch {
    int gateClosedAt = -1;
    int gaugeMax = 0;
    bool music = false;
    bool hovered = false;     // it reached its hover height and braked
    bool chased = false;      // it came within 160 px of the player's x
    int lowestBossHp = 1 << 30;
};
FightWatch Watch;

Enemy* FindKind(int kind) {
    for (Enemy& e : EnemyPool) {
        if (e.state != StateFree && e.kind == kind) return &e;
    }
    return nullptr;
}

void OnFrame(int) {
    if (StageAssetsLoaded == 0 || CurrentStageId != 115) return;
    const Enemy* boss = FindKind(BossKind);
    const Enemy* gate = FindKind(GateKind);
    if (gate != nullptr && gate->state == StateActive && gate->phase == 0 && Watch.gateClosedAt < 0) {
        Watch.gateClosedAt = 1;
        InjectKey(KeyUp, true);
        InjectKey(KeyShoot, true);
    }
    if (boss == nullptr || boss->state != StateActive) return;
    Watch.gaugeMax = BossGaugeMax;
    if (BossFightActive == 1) Watch.music = true;
    if (boss->phase == 0 && boss->y >= 544) Watch.hovered = true;
    if (boss->phase == 0 && boss->x - PlayerX < 160 && PlayerX - boss->x < 160) Watch.chased = true;
    if (boss->hitPoints < Watch.lowestBossHp) Watch.lowestBossHp = boss->hitPoints;
}

TEST(Stage115BossFightTest, GateDropInChaseAndShotsThatWearTheBossDown) {
    for (short difficulty : {1, 3}) {
        SCOPED_TRACE(difficulty);
        ScopedWorkDir dir;
        ASSERT_EQ(WriteDemoData(dir.Path()), 0);
        Watch = FightWatch{};
        HeadlessRun run;
        run.frames = 500;
        run.startStageId = 115;
        run.difficulty = difficulty;
        run.drawPixels = false;
        run.onFrame = OnFrame;
        EXPECT_EQ(RunHeadless(run).exitCode, 0);
        ASSERT_GT(Watch.gateClosedAt, 0) << "the gate drops behind the player";
        EXPECT_EQ(Watch.gaugeMax, 14000);
        EXPECT_TRUE(Watch.music);
        EXPECT_TRUE(Watch.hovered);
        EXPECT_TRUE(Watch.chased);
        EXPECT_LT(Watch.lowestBossHp, 14000) << "the player's shots reach it";
    }
}

}  // namespace
