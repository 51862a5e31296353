// Demo stage 18 through the real game loop: its mech walkers come on, walk,
// stand and fire their fans of shells at the player as he moves along the
// stage, and its wall cannon fires the area's straight shot.
#include <gtest/gtest.h>

#include <set>

#include "demo_data/demo_files.h"
#include "support/headless_runner.h"
#include "support/work_dir.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int MechKind = 16;
constexpr int CannonKind = 24;
constexpr int ShellKind = 11;
constexpr int StraightShotKind = 16;

struct Seen {
    std::set<int> activeKinds;
    int mechWalkers = 0;
    bool walked = false;
    bool stoodToFire = false;
    int legs = 0;
    std::set<int> bulletKinds;
};
Seen Watch;
std::set<int> MechSlots;

void OnFrame(int frame) {
    if (frame >= 2) {
        // Carried along the floor so that the view scrolls the walkers in, and
        // kept alive through their fire.
        const double target = frame < 700 ? 1000.0 : 2000.0;
        PlayerX = PlayerX + 4.0 < target ? PlayerX + 4.0 : target;
        PlayerY = 416.0;
        PlayerInvulnerableTimer = 64;
    }
    for (int slot = 0; slot < EnemyPoolSize; ++slot) {
        const Enemy& e = EnemyPool[slot];
        if (e.state != StateActive || e.mapColumn < 0) continue;
        Watch.activeKinds.insert(e.kind);
        if (e.kind != MechKind) continue;
        MechSlots.insert(e.mapColumn);
        if (e.velocityX != 0.0) Watch.walked = true;
        int legs = 0;
        for (int n = 0; n < e.partCountB && n < PartListBCapacity; ++n) {
            const int p = e.partListB[n];
            if (p >= 0 && p < EnemyPartPoolSize && EnemyPartPool[p].state == StateActive &&
                EnemyPartPool[p].frame <= 5)
                ++legs;
        }
        if (legs > Watch.legs) Watch.legs = legs;
        const int gun = e.partCountA > 7 ? e.partListA[7] : -1;
        if (gun >= 0 && gun < EnemyPartPoolSize && EnemyPartPool[gun].phase > 0 && e.velocityX == 0.0)
            Watch.stoodToFire = true;
    }
    for (const EnemyBullet& b : EnemyBulletPool) {
        if (b.state != StateFree) Watch.bulletKinds.insert(b.kind);
    }
}

TEST(DemoMechWalkersTest, StageEighteenMechWalkersAndCannonFireAtThePlayer) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    Watch = Seen{};
    MechSlots.clear();
    HeadlessRun run;
    run.frames = 1400;
    run.startStageId = 18;
    run.onFrame = OnFrame;
    EXPECT_EQ(RunHeadless(run).exitCode, 0);
    EXPECT_EQ(Watch.activeKinds.count(MechKind), 1u) << "the mech walker";
    EXPECT_EQ(Watch.activeKinds.count(CannonKind), 1u) << "the wall cannon";
    EXPECT_EQ(MechSlots.size(), 2u) << "both mech walkers were met";
    EXPECT_EQ(Watch.legs, 6) << "the near pair of legs, three pieces each";
    EXPECT_TRUE(Watch.walked);
    EXPECT_TRUE(Watch.stoodToFire);
    EXPECT_EQ(Watch.bulletKinds.count(ShellKind), 1u) << "the fan of arcing shells";
    EXPECT_EQ(Watch.bulletKinds.count(StraightShotKind), 1u) << "the cannon's straight shot";
}

}  // namespace
