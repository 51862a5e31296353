// Demo stage 12 through the real game loop: its heavy walkers come on, walk
// and attack the player as he moves along the stage.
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
    bool secondLook = false;
    bool walked = false;
    std::set<int> bulletKinds;
    std::set<int> missileKinds;
};
Seen Watch;

void OnFrame(int frame) {
    if (frame >= 2) {
        // Carried along the floor, so that the view scrolls the walkers in: first
        // between the missile walker and the first beam walker, then on toward
        // the beam cannon; kept alive through the attacks.
        const double target = frame < 600 ? 1100.0 : 1750.0;
        PlayerX = PlayerX + 4.0 < target ? PlayerX + 4.0 : target;
        PlayerY = 416.0;
        PlayerInvulnerableTimer = 64;
    }
    for (const Enemy& e : EnemyPool) {
        if (e.state != StateActive || e.mapColumn < 0) continue;
        Watch.activeKinds.insert(e.kind);
        if (e.kind == 11 && e.timer3 != 0) Watch.secondLook = true;
        if ((e.kind == 10 || e.kind == 11) && e.velocityX != 0.0) Watch.walked = true;
    }
    for (const EnemyBullet& b : EnemyBulletPool) {
        if (b.state != StateFree) Watch.bulletKinds.insert(b.kind);
    }
    for (const Missile& m : MissilePool) {
        if (m.state != StateFree) Watch.missileKinds.insert(m.kind);
    }
}

TEST(DemoHeavyWalkersTest, StageTwelveWalkersAttackThePlayer) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    Watch = Seen{};
    HeadlessRun run;
    run.frames = 1200;
    run.startStageId = 12;
    run.onFrame = OnFrame;
    EXPECT_EQ(RunHeadless(run).exitCode, 0);
    for (int kind : {10, 11}) EXPECT_EQ(Watch.activeKinds.count(kind), 1u) << "enemy kind " << kind;
    EXPECT_TRUE(Watch.secondLook) << "the beam walker with the cannon";
    EXPECT_TRUE(Watch.walked);
    EXPECT_EQ(Watch.missileKinds.count(0), 1u) << "homing missiles of the launcher";
    EXPECT_EQ(Watch.bulletKinds.count(1), 1u) << "sweeping gun shots";
    EXPECT_EQ(Watch.bulletKinds.count(9), 1u) << "the cannon's aim line and beam";
}

}  // namespace
