// The stage 504 fight on the demo data through the real game loop, from a
// game started in the arena: the player takes the machine gun from its
// pedestal on the ledge, the boss gate drops behind him, the giant climbs out
// of the abyss, grips and lifts the bridge and walks its steps while its
// guns, beam and orbs fire; the player's shots at the core wear the gauge
// down, on NORMAL and on HARD.
#include <gtest/gtest.h>

#include <vector>

#include "demo_data/demo_files.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/work_dir.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int KeyRight = 32;
constexpr int KeyShoot = 79;
constexpr int BossKind = 30;
constexpr int GateKind = 32;

struct FightWatch {
    std::vector<int> phases;   // the boss's phases in the order first seen
    int gaugeMax = 0;
    int lowestGauge = 1 << 30;
    int startHp = -1;
    int lowestHp = 1 << 30;
    bool gateSeen = false;
    bool bulletsSeen = false;
};
FightWatch Watch;

void OnFrame(int) {
    if (CurrentStageId != 504) return;
    if (Watch.startHp < 0) Watch.startHp = PlayerHp;
    if (PlayerHp < Watch.lowestHp) Watch.lowestHp = PlayerHp;
    for (const Enemy& e : EnemyPool) {
        if (e.state == StateFree) continue;
        if (e.kind == GateKind) Watch.gateSeen = true;
        if (e.kind != BossKind || e.state != StateActive) continue;
        if (Watch.phases.empty() || Watch.phases.back() != e.phase) {
            bool seen = false;
            for (int p : Watch.phases) seen = seen || p == e.phase;
            if (!seen) Watch.phases.push_back(e.phase);
        }
    }
    if (BossGaugeMax > 0) Watch.gaugeMax = BossGaugeMax;
    if (BossGaugeHp > 0 && BossGaugeHp < Watch.lowestGauge) Watch.lowestGauge = BossGaugeHp;
    for (const EnemyBullet& b : EnemyBulletPool) Watch.bulletsSeen = Watch.bulletsSeen || b.state != StateFree;
}

TEST(Stage504BossFightTest, TheGiantRisesGripsTheBridgeAndWalksWhileThePlayerShootsItsCore) {
    for (short difficulty : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "difficulty " << difficulty);
        ScopedWorkDir dir;
        ASSERT_EQ(WriteDemoData(dir.Path()), 0);
        Watch = FightWatch{};
        HeadlessRun run;
        run.frames = 1100;
        run.startStageId = 504;
        run.difficulty = difficulty;
        run.drawPixels = false;
        run.onFrame = OnFrame;
        // Onto the pedestal (its message closed with OK), then fire at the core.
        run.events = {{20, KeyRight, true}, {70, KeyRight, false}};
        AddOkPresses(&run, 80, 300);
        run.events.push_back({400, KeyShoot, true});
        EXPECT_EQ(RunHeadless(run).exitCode, 0);
        EXPECT_TRUE(Watch.gateSeen) << "the boss gate";
        EXPECT_EQ(Watch.gaugeMax, 32000) << "the core's gauge";
        ASSERT_GE(Watch.phases.size(), 5u);
        EXPECT_EQ(std::vector<int>(Watch.phases.begin(), Watch.phases.begin() + 4), (std::vector<int>{-3, -2, -1, 0}))
            << "climb, grab, lift, then the walk";
        EXPECT_EQ(Watch.phases[4], 1) << "its first step is toward the player, on the left";
        EXPECT_LT(Watch.lowestGauge, 32000) << "the player's shots reach the core";
        EXPECT_LT(Watch.lowestHp, Watch.startHp) << "the giant's attacks reach the player";
        EXPECT_TRUE(Watch.bulletsSeen);
    }
}

}  // namespace
