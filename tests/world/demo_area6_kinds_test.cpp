// Demo stage 505 through the real game loop: the player is carried from past
// the armoury by the left door to the right wall past the area 6 kinds. The hatches let out what
// their parameters say, the turrets, the spread trooper, the fan walker and the
// hidden wall guns fire, and each kind is met active.
#include <gtest/gtest.h>

#include <set>

#include "demo_data/demo_files.h"
#include "support/headless_runner.h"
#include "support/work_dir.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

struct Seen {
    std::set<int> activeKinds;     // placed by the map
    std::set<int> releasedKinds;   // let out by the hatches (band 2)
    std::set<int> bulletKinds;
    std::set<int> missileKinds;
};
Seen Watch;

void OnFrame(int frame) {
    // Past the pedestals of the armoury by the stage start, where he waits for
    // the trooper hatch beside them to open, then on to the right.
    if (frame == 2) PlayerX = 480.0;
    if (frame >= 2) {
        const double target = 2950.0;
        if (frame >= 200 && PlayerX < target) PlayerX = PlayerX + 3.5 < target ? PlayerX + 3.5 : target;
        PlayerY = 416.0;
        PlayerInvulnerableTimer = 64;
    }
    for (int slot = 0; slot < EnemyPoolSize; ++slot) {
        const Enemy& e = EnemyPool[slot];
        if (e.state != StateActive) continue;
        const bool bandTwo = slot >= EnemyBandStart[2] && slot < EnemyBandEnd[2];
        if (bandTwo) Watch.releasedKinds.insert(e.kind);
        else if (e.mapColumn >= 0) Watch.activeKinds.insert(e.kind);
    }
    for (const EnemyBullet& b : EnemyBulletPool) {
        if (b.state != StateFree) Watch.bulletKinds.insert(b.kind);
    }
    for (const Missile& m : MissilePool) {
        if (m.state != StateFree) Watch.missileKinds.insert(m.kind);
    }
}

TEST(DemoArea6KindsTest, StageFiveHundredFiveKindsAreMetInPlay) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    Watch = Seen{};
    HeadlessRun run;
    run.frames = 1300;
    run.startStageId = 505;
    run.drawPixels = false;
    run.onFrame = OnFrame;
    EXPECT_EQ(RunHeadless(run).exitCode, 0);
    for (int kind : {17, 20, 22, 24, 25, 26, 27, 28}) {
        EXPECT_EQ(Watch.activeKinds.count(kind), 1u) << "area kind " << kind;
    }
    EXPECT_EQ(Watch.releasedKinds.count(2), 1u) << "the trooper hatch lets out light troopers";
    EXPECT_EQ(Watch.releasedKinds.count(25), 1u) << "the heavy trooper hatch lets out spread troopers";
    EXPECT_EQ(Watch.releasedKinds.count(17), 1u) << "the carrier hatch lets out a pod carrier";
    EXPECT_EQ(Watch.bulletKinds.count(16), 1u) << "the hidden wall guns' shots";
    EXPECT_EQ(Watch.bulletKinds.count(5), 1u) << "the spread troopers' shots";
    EXPECT_EQ(Watch.bulletKinds.count(1), 1u) << "the small turret's bursts";
    EXPECT_EQ(Watch.bulletKinds.count(17), 1u) << "the fan walker's shots";
    EXPECT_EQ(Watch.missileKinds.count(0), 1u) << "the large turret's homing missiles";
}

}  // namespace
