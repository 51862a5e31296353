// The drone hatch of area 4 and its dart drones through whole game frames:
// the hatch's cycle, door and release timings by difficulty, the drones'
// flight, their gun's one shot and the charge, their death and the view rule.
#include <gtest/gtest.h>

#include <vector>

#include "state/difficulty.h"
#include "support/routine_harness.h"
#include "world/hit_tests.h"
#include "world/map_layers.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

// Drives the hatch and the drone separately, one to a harness, and turns what the frames show into
// frame numbers, checked mostly as distances from a start event. For the hatch, DronesAlive is
// compared from frame to frame to spot releases; for the drone, FlyDrone logs the stop, the shot
// and the charge. Expected times come from BalanceFrames, which takes no difficulty argument, so
// it is called after Start has received the setup with the difficulty.
constexpr int HatchCode = 64 + 16;
constexpr int DroneCode = 128 + 17;
constexpr int DroneKind = 17;
constexpr int SmallShotKind = 5;
constexpr int SoundEnemyDeath2 = 24;

RoutineSetup Area4(int code, double x, double y, int angle, short difficulty) {
    RoutineSetup s;
    s.kindCode = code;
    s.x = x;
    s.y = y;
    s.angle = angle;
    s.area = 4;
    s.stageId = 302;
    s.difficulty = difficulty;
    s.playerX = 700.0;
    s.playerY = 600.0;
    s.floorRow = 20;
    return s;
}

// Looks at the state as well as the kind, so that a freed slot is not counted whatever kind it
// still holds.
int DronesAlive() {
    int n = 0;
    for (const Enemy& e : EnemyPool) n += e.state != StateFree && e.kind == DroneKind ? 1 : 0;
    return n;
}

TEST(Area4DroneHatchTest, ACycleOpensTheDoorAndReleasesSixDronesAtItsDifficultysPace) {
    for (short difficulty = 0; difficulty <= 3; ++difficulty) {
        RoutineHarness h;
        Enemy* e = h.Start(Area4(HatchCode, 400, 300, 0, difficulty));
        ASSERT_NE(e, nullptr);
        std::vector<int> cycleStarts, releases;
        int doorOpen = -1, doorShut = -1, drones = 0;
        const int interval = BalanceFrames(244, 0), gap = BalanceFrames(12, 0);
        for (int f = 1; f <= 2 * interval + 2; ++f) {
            const RoutineFrame& fr = h.RunFrame();
            // Phase 1 with both timers at 0 picks out the first frame of a cycle, which is t in
            // the checks below.
            if (fr.enemy.phase == 1 && fr.enemy.timer2 == 0 && fr.enemy.timer == 0) cycleStarts.push_back(f);
            if (fr.enemy.frame == 5 && doorOpen < 0) doorOpen = f;
            // A release shows as a rise in the count. The count is refreshed each frame, falls
            // included, so a drone lost earlier does not mask the next release.
            if (DronesAlive() > drones) releases.push_back(f);
            drones = DronesAlive();
            if (doorOpen > 0 && doorShut < 0 && fr.enemy.frame == 0 && fr.enemy.phase == 0) doorShut = f;
            EXPECT_EQ(fr.enemy.circleRadius[2], fr.enemy.frame == 0 ? 18 : 0) << "the door is shot only when shut";
        }
        ASSERT_EQ(cycleStarts.size(), 2u) << "difficulty " << difficulty;
        const int t = cycleStarts[0];
        EXPECT_EQ(cycleStarts[1] - t, interval) << "difficulty " << difficulty;
        EXPECT_EQ(doorOpen - t, 14) << "one door frame every 3 frames";
        ASSERT_GE(releases.size(), 6u);
        for (int i = 0; i < 6; ++i) {
            // With a gap of 12 frames the first drone comes at t + 38 and the sixth at t + 98: the
            // door is open at 14, and one more gap passes before the first release than between
            // two drones. The door is then shut at t + 112.
            EXPECT_EQ(releases[i] - t, 14 + (i + 2) * gap) << "drone " << i << " difficulty " << difficulty;
        }
        EXPECT_EQ(doorShut - t, 14 + 7 * gap + 14) << "shut again 14 frames after the last drone";
    }
}

TEST(Area4DroneHatchTest, AHatchOffScreenOrWithTheDyingPlayerSkipsItsCycle) {
    struct Case {
        double x;
        bool dying;
    } const cases[] = {{1000.0, false}, {400.0, true}};
    for (const Case& c : cases) {
        RoutineHarness h;
        Enemy* e = h.Start(Area4(HatchCode, c.x, 300, 0, 1));
        ASSERT_NE(e, nullptr);
        const int interval = BalanceFrames(244, 0);
        for (int f = 1; f <= interval + 40; ++f) {
            // Put back to 10 before each frame, so the player is still dying when the interval
            // ends.
            if (c.dying) PlayerDeathTimer = 10;
            h.RunFrame();
            ASSERT_EQ(e->phase, 0) << "x " << c.x;
        }
        // The loop outlasts the interval by 40 frames, so an age restarted there is near 40, while
        // one left running would exceed the interval.
        EXPECT_LT(e->age, 50) << "its age restarted at the interval";
    }
}

TEST(Area4DroneHatchTest, DestroyedItExplodesAndRewardsAtItsMouth) {
    RoutineHarness h;
    Enemy* e = h.Start(Area4(HatchCode, 400, 300, 0, 1));
    ASSERT_NE(e, nullptr);
    h.RunFrame();
    EXPECT_EQ(e->hitPoints, 640);
    EXPECT_EQ(e->x, 400.0 - 16.0);
    EXPECT_EQ(e->y, 300.0 + 16.0);
    DamageEnemy(e, 640, -1);
    const RoutineFrame& f = h.RunFrame();
    EXPECT_EQ(e->state, StateFree);
    EXPECT_GT(f.effects, 0);
}

// ---- Dart drone -----------------------------------------------------------------

struct DroneRun {
    // Frames count from 1 within FlyDrone, and -1 means not seen. The tests run one setup frame
    // first, so frame 1 here is the drone's second.
    int stopped = -1;      // the frame it came to rest (phase 2)
    int shot = -1;         // the frame its gun fired
    int charged = -1;      // the frame it turned to charge (phase 3)
    int shots = 0;
    double restX = 0.0;
};

// moveAwayAt counts frames from the stop; the default of -1 cannot match, since f is already past
// r.stopped once that is set. Shots are counted as rises in the number of live bullets.
DroneRun FlyDrone(RoutineHarness& h, int frames, int moveAwayAt = -1) {
    DroneRun r;
    int bullets = 0;
    for (int f = 1; f <= frames; ++f) {
        if (r.stopped > 0 && f == r.stopped + moveAwayAt) PlayerX = 100.0;
        const RoutineFrame& fr = h.RunFrame();
        if (fr.enemy.phase == 2 && r.stopped < 0) {
            r.stopped = f;
            r.restX = fr.enemy.x;
        }
        if (fr.enemy.phase >= 3 && r.charged < 0) r.charged = f;
        const int n = CountBullets(fr, SmallShotKind);
        if (n > bullets) {
            r.shots += n - bullets;
            if (r.shot < 0) r.shot = f;
        }
        bullets = n;
    }
    return r;
}

TEST(Area4DartDroneTest, FliesOut96BrakesAndFiresOnceOnItsGunsSecondBeatThenCharges) {
    for (short difficulty = 0; difficulty <= 3; ++difficulty) {
        RoutineHarness h;
        RoutineSetup s = Area4(DroneCode, 300, 400, 0, difficulty);
        s.playerX = 620.0;
        Enemy* e = h.Start(s);
        ASSERT_NE(e, nullptr);
        h.RunFrame();
        EXPECT_EQ(e->speed, 2.8);
        EXPECT_EQ(e->hitPoints, 12);
        const DroneRun r = FlyDrone(h, 180);
        ASSERT_GT(r.stopped, 0);
        // 35 frames at 2.8 take it past 96; it brakes by 0.175 to a stop.
        EXPECT_NEAR(r.restX - 300.0, 2.8 * 35 + 2.8 * 16 / 2 - 2.8 / 2 + 0.0875, 3.0);
        const int wait = BalanceFrames(24, 0);
        EXPECT_EQ(r.shots, 1) << "difficulty " << difficulty;
        EXPECT_EQ(r.shot - r.stopped, wait + 5) << "difficulty " << difficulty;
        EXPECT_EQ(r.charged - r.stopped, wait + 13) << "difficulty " << difficulty;
        EXPECT_EQ(e->phase, 4);
        EXPECT_GT(e->speed, 0.0);
    }
}

TEST(Area4DartDroneTest, AGunNotFacingThePlayerAtItsBeatSkipsTheShotAndTheDroneChargesAnyway) {
    RoutineHarness h;
    RoutineSetup s = Area4(DroneCode, 300, 400, 0, 1);
    s.playerX = 620.0;
    Enemy* e = h.Start(s);
    ASSERT_NE(e, nullptr);
    h.RunFrame();
    // The player steps behind the drone two frames before the shooting beat.
    const DroneRun r = FlyDrone(h, 180, BalanceFrames(24, 0) + 3);
    EXPECT_EQ(r.shots, 0);
    EXPECT_GT(r.charged, 0);
}

// The wall at column 100 stands at x 3200. The player is held at the drone's own height in every
// frame, so the charge runs level towards it, and his invulnerability of 30000 frames outlasts the
// 1400 of the loop.
TEST(Area4DartDroneTest, AChargingDroneIsNeverRemovedOffTheViewAndDiesAtAWall) {
    RoutineHarness h;
    RoutineSetup s = Area4(DroneCode, 300, 200, 0, 1);
    s.playerX = 620.0;
    s.playerY = 200.0;
    s.floorRow = -1;
    s.mapWidth = 120;
    Enemy* e = h.Start(s);
    ASSERT_NE(e, nullptr);
    for (int r = 0; r < 32; ++r) TerrainMap[r][100] = 1;   // a wall far off the view
    h.RunFrame();
    TurnSoundsOn();
    PlayerInvulnerableTimer = 30000;
    bool offView = false, sounded = false;
    for (int f = 0; f < 1400 && e->state != StateFree; ++f) {
        PlayerX = 620.0;
        PlayerY = 200.0;
        const RoutineFrame& fr = h.RunFrame();
        offView = offView || fr.enemy.x > 1000.0;
        sounded = sounded || Sounded(fr, SoundEnemyDeath2);
        // From x 1000 to 3152 the drone must still be active, which separates removal off the view
        // from death at the wall, expected within 20 px of 3184.
        if (fr.enemy.x > 1000.0 && fr.enemy.x < 100 * 32 - 48) {
            ASSERT_EQ(fr.enemy.state, StateActive) << "x " << fr.enemy.x;
        }
    }
    EXPECT_TRUE(offView);
    EXPECT_EQ(e->state, StateFree);
    EXPECT_TRUE(sounded) << "its death sound";
    EXPECT_NEAR(h.Trace().back().enemy.x, 100 * 32 - 16, 20.0) << "ended at the wall";
}

TEST(Area4DartDroneTest, AShotDownDroneDiesWithItsSound) {
    RoutineHarness h;
    Enemy* e = h.Start(Area4(DroneCode, 300, 400, 0, 1));
    ASSERT_NE(e, nullptr);
    h.RunFrame();
    TurnSoundsOn();
    DamageEnemy(e, 12, -1);
    const RoutineFrame& f = h.RunFrame();
    EXPECT_EQ(e->state, StateFree);
    EXPECT_TRUE(Sounded(f, SoundEnemyDeath2));
}

}  // namespace
