// Demo stage 11 through the real game loop: the rifle, gatling and beam
// walkers of area 1 appear, walk and fire at the player standing in the stage.
#include <gtest/gtest.h>

#include <set>

#include "demo_data/demo_files.h"
#include "support/headless_runner.h"
#include "support/work_dir.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

struct Seen {
    std::set<int> activeKinds;
    std::set<int> bulletKinds;
    bool beam = false;
    bool landed = false;
};
Seen Watch;

void OnFrame(int frame) {
    if (frame >= 2) {
        // Carried at a walking pace to the floor between the ledge and the
        // hall (so the view scrolls and the walkers appear as they come into
        // sight), held there and kept alive.
        const double x = 48.0 + 4.0 * frame;
        PlayerX = x < 920.0 ? x : 920.0;
        PlayerY = 416.0;
        PlayerInvulnerableTimer = 64;
    }
    for (const Enemy& e : EnemyPool) {
        if (e.state != StateActive || e.mapColumn < 0) continue;
        Watch.activeKinds.insert(e.kind);
        // The rifle walker dropped in from above stands on the floor.
        if (e.kind == 18 && e.mapRow == 2 && e.airborne == 0) Watch.landed = true;
    }
    for (const EnemyBullet& b : EnemyBulletPool) {
        if (b.state == StateFree) continue;
        Watch.bulletKinds.insert(b.kind);
        if (b.kind == 9 && b.extra == 24) Watch.beam = true;
    }
}

TEST(DemoWalkersArea1Test, StageElevenWalkersComeAndFireAtThePlayer) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    Watch = Seen{};
    HeadlessRun run;
    run.frames = 480;
    run.startStageId = 11;
    run.difficulty = 3;
    run.onFrame = OnFrame;
    EXPECT_EQ(RunHeadless(run).exitCode, 0);
    for (int kind : {18, 19, 20}) EXPECT_EQ(Watch.activeKinds.count(kind), 1u) << "walker kind " << kind;
    EXPECT_TRUE(Watch.landed) << "the rifle walker from above lands";
    EXPECT_EQ(Watch.bulletKinds.count(3), 1u) << "rifle and gatling shots";
    EXPECT_EQ(Watch.bulletKinds.count(9), 1u) << "the beam walker's aim line";
    EXPECT_TRUE(Watch.beam) << "the beam walker's beam";
}

}  // namespace
