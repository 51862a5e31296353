// Demo stage 104 through the real game loop: the player walks through the
// saws and drones of area 2. The saw hopper leaps at him, the rail saw runs its
// loop round the rails, the launcher's small saws are caught halfway across
// the floor, and both drones come on and fire their guns.
#include <gtest/gtest.h>

#include <set>

#include "demo_data/demo_files.h"
#include "support/headless_runner.h"
#include "support/work_dir.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int HopperKind = 16;
constexpr int RailSawKind = 17;
constexpr int OrbitDroneKind = 19;
constexpr int HoverDroneKind = 20;
constexpr int LauncherKind = 21;
constexpr int CatcherKind = 22;
constexpr int GunShotKind = 1;

struct Seen {
    std::set<int> activeKinds;       // area kinds placed by the map
    std::set<int> railDirections;    // of the map's rail saw
    bool hopperLeapt = false;
    int launchedSaws = 0;
    bool sawCaught = false;
    std::set<int> shootingKinds;     // drones whose guns were in a firing sequence
    std::set<int> bulletKinds;
};
Seen Watch;
std::set<int> LaunchedSlots;

bool GunFiring(const Enemy& e) {
    for (int n = 0; n < e.partCountA && n < PartListACapacity; ++n) {
        const int p = e.partListA[n];
        if (p >= 0 && p < EnemyPartPoolSize && EnemyPartPool[p].phase > 0) return true;
    }
    return false;
}

void OnFrame(int frame) {
    if (frame >= 2) {
        // Carried along the floor from the door to the launcher's wall and back
        // to the middle, kept alive through the saws and the shots.
        const double target = frame < 500 ? 1380.0 : 700.0;
        const double step = frame < 500 ? 3.0 : 4.0;
        if (PlayerX < target) PlayerX = PlayerX + step < target ? PlayerX + step : target;
        else PlayerX = PlayerX - step > target ? PlayerX - step : target;
        PlayerY = 416.0;
        PlayerInvulnerableTimer = 64;
    }
    for (int slot = 0; slot < EnemyPoolSize; ++slot) {
        const Enemy& e = EnemyPool[slot];
        const bool bandTwo = slot >= EnemyBandStart[2] && slot < EnemyBandEnd[2];
        if (bandTwo) {
            // The launcher's saws: each one counted once while it lives.
            if (e.state == StateFree || e.kind != RailSawKind) {
                LaunchedSlots.erase(slot);
            } else {
                if (LaunchedSlots.insert(slot).second) ++Watch.launchedSaws;
                if (e.state == 4) Watch.sawCaught = true;
            }
            continue;
        }
        if (e.state != StateActive || e.mapColumn < 0) continue;
        Watch.activeKinds.insert(e.kind);
        if (e.kind == HopperKind && e.airborne == 1 && e.velocityY < 0) Watch.hopperLeapt = true;
        if (e.kind == RailSawKind) Watch.railDirections.insert(static_cast<int>(e.moveAngle));
        if ((e.kind == OrbitDroneKind || e.kind == HoverDroneKind) && GunFiring(e)) Watch.shootingKinds.insert(e.kind);
    }
    for (const EnemyBullet& b : EnemyBulletPool) {
        if (b.state != StateFree) Watch.bulletKinds.insert(b.kind);
    }
}

TEST(DemoArea2SawsDronesTest, StageOneHundredFourSawsAndDronesAreMetInPlay) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    Watch = Seen{};
    LaunchedSlots.clear();
    HeadlessRun run;
    run.frames = 1200;
    run.startStageId = 104;
    run.onFrame = OnFrame;
    EXPECT_EQ(RunHeadless(run).exitCode, 0);
    for (int kind : {HopperKind, RailSawKind, OrbitDroneKind, HoverDroneKind, LauncherKind, CatcherKind}) {
        EXPECT_EQ(Watch.activeKinds.count(kind), 1u) << "area kind " << kind;
    }
    EXPECT_TRUE(Watch.hopperLeapt) << "the saw hopper leaps at the player";
    EXPECT_EQ(Watch.railDirections, (std::set<int>{0, 256, 512, 768})) << "the rail saw runs its whole loop";
    EXPECT_GE(Watch.launchedSaws, 2) << "the launcher sends its small saws";
    EXPECT_TRUE(Watch.sawCaught) << "the catcher takes them";
    EXPECT_EQ(Watch.shootingKinds.count(OrbitDroneKind), 1u) << "the orbit drone's gun";
    EXPECT_EQ(Watch.shootingKinds.count(HoverDroneKind), 1u) << "the hover drone's fan guns";
    EXPECT_EQ(Watch.bulletKinds.count(GunShotKind), 1u) << "their shots";
}

}  // namespace
