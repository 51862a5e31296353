// Demo stage 17 through the real game loop: its hatches let troopers and hop
// bombs out, its wall cannons fire, its waterfall runs and its storm rages.
#include <gtest/gtest.h>

#include <set>

#include "demo_data/demo_files.h"
#include "support/headless_runner.h"
#include "support/work_dir.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/scene_background.h"

namespace {

struct Seen {
    std::set<int> activeKinds;    // area kinds from the map
    std::set<int> releasedKinds;  // enemies let out into band 2
    std::set<int> bulletKinds;
    int strongestStorm = 0;
    bool flash = false;
};
Seen Watch;

void OnFrame(int frame) {
    if (frame >= 2) {
        // Held on the floor in the middle, out of harm's way, every hatch in view.
        PlayerX = 700.0;
        PlayerY = 416.0;
        PlayerInvulnerableTimer = 64;
    }
    for (int i = 0; i < EnemyPoolSize; ++i) {
        const Enemy& e = EnemyPool[i];
        if (e.state != StateActive) continue;
        if (e.kind >= 16 && e.kind < 30) Watch.activeKinds.insert(e.kind);
        if (i >= EnemyBandStart[2] && i < EnemyBandEnd[2]) Watch.releasedKinds.insert(e.kind);
    }
    for (const EnemyBullet& b : EnemyBulletPool) {
        if (b.state != StateFree) Watch.bulletKinds.insert(b.kind);
    }
    if (StormLevel > Watch.strongestStorm) Watch.strongestStorm = StormLevel;
    if (LightningFlashLevel == 255) Watch.flash = true;
}

TEST(DemoArea1EmplacementsTest, StageSeventeenHatchesCannonsWaterfallAndStorm) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    Watch = Seen{};
    HeadlessRun run;
    run.frames = 600;
    run.startStageId = 17;
    run.difficulty = 2;
    run.onFrame = OnFrame;
    EXPECT_EQ(RunHeadless(run).exitCode, 0);
    for (int kind : {21, 22, 24, 25, 29}) EXPECT_EQ(Watch.activeKinds.count(kind), 1u) << "area kind " << kind;
    for (int kind : {0, 2, 5, 8}) EXPECT_EQ(Watch.releasedKinds.count(kind), 1u) << "let out: kind " << kind;
    EXPECT_EQ(Watch.bulletKinds.count(16), 1u) << "wall cannon shots";
    EXPECT_EQ(Watch.strongestStorm, 255);
    EXPECT_TRUE(Watch.flash);
}

}  // namespace
