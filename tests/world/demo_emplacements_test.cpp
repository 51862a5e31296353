// Demo stage 7 through the real game loop: its gun emplacements, bombers and
// gun flyers appear, run and attack the player standing in the middle of the stage.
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
    std::set<int> missileKinds;
    bool blast = false;
};
Seen Watch;

void OnFrame(int frame) {
    if (frame >= 2) {
        // Held on the floor in the middle of the stage, where every emplacement
        // is in view, and kept alive through the attacks.
        PlayerX = 1000.0;
        PlayerY = 416.0;
        PlayerInvulnerableTimer = 64;
    }
    for (const Enemy& e : EnemyPool) {
        if (e.state == StateActive && e.mapColumn >= 0) Watch.activeKinds.insert(e.kind);
    }
    for (const EnemyBullet& b : EnemyBulletPool) {
        if (b.state != StateFree) Watch.bulletKinds.insert(b.kind);
    }
    for (const Missile& m : MissilePool) {
        if (m.state != StateFree) Watch.missileKinds.insert(m.kind);
    }
}

TEST(DemoEmplacementsTest, StageSevenGunsBombersAndFlyersAttackThePlayer) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    Watch = Seen{};
    HeadlessRun run;
    run.frames = 700;
    run.startStageId = 7;
    run.difficulty = 3;
    run.onFrame = OnFrame;
    EXPECT_EQ(RunHeadless(run).exitCode, 0);
    for (int kind : {4, 5, 6, 7, 9}) EXPECT_EQ(Watch.activeKinds.count(kind), 1u) << "enemy kind " << kind;
    EXPECT_EQ(Watch.bulletKinds.count(1), 1u) << "aimed gun shots";
    EXPECT_EQ(Watch.bulletKinds.count(12), 1u) << "twin gun shots of the large turret";
    EXPECT_EQ(Watch.missileKinds.count(1), 1u) << "mortar bombs";
    EXPECT_EQ(Watch.bulletKinds.count(5), 1u) << "the large gun flyer's spread";
}

}  // namespace
