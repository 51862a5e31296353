// The drones of area 2 through whole game frames, flying in an open map with
// the player standing at a known place below them.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "state/difficulty.h"
#include "state/progress.h"
#include "support/routine_harness.h"
#include "world/angles.h"
#include "world/effects.h"
#include "world/enemy_helpers.h"
#include "world/hit_tests.h"
#include "world/items.h"
#include "world/map_layers.h"
#include "world/numeric.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/random.h"

namespace {

// A kind code is the base of a band plus the kind, so the orbit drone starts as 64 + 19 = 83 and
// the hover drone as 64 + 20 = 84.
constexpr int Band1 = 64;
constexpr int OrbitKind = 19;
constexpr int HoverKind = 20;
// The drones' guns fire this bullet kind. Filtering on it keeps the shrapnel of a burst, kind 15,
// out of the shot counts.
constexpr int GunShot = 1;
constexpr int FloorRow = 13;
// Row 13 begins at y 13 * 32 = 416, so Drone puts the player at y 384, one tile higher.
constexpr double FloorY = FloorRow * 32.0;

RoutineSetup Drone(int kind, double x, double y, double playerX, short difficulty = 1) {
    RoutineSetup s;
    s.kindCode = Band1 + kind;
    s.x = x;
    s.y = y;
    s.area = 2;
    s.stageId = 102;
    s.difficulty = difficulty;
    s.playerX = playerX;
    s.playerY = FloorY - 32.0;
    s.floorRow = FloorRow;
    return s;
}

// Sets the timer again before each frame, so it cannot run out during a test of hundreds of
// frames. The returned frame is a record of what just happened, while h.Record() is the live enemy
// that the tests change between frames.
const RoutineFrame& Step(RoutineHarness& h) {
    PlayerInvulnerableTimer = 100;
    return h.RunFrame();
}

// Picks the gun shots recorded at age 1. A bullet lives for many frames, so without the age test
// the same shot would be counted again in each of them. The result holds copies and stays valid
// after the next Step.
std::vector<EnemyBullet> NewShots(const RoutineFrame& f) {
    std::vector<EnemyBullet> out;
    for (const EnemyBullet& b : f.bullets) {
        if (b.kind == GunShot && b.age == 1) out.push_back(b);
    }
    return out;
}

// ---- Orbit drone ----------------------------------------------------------------

TEST(Area2OrbitDroneTest, ItFliesWithOneGunAndPicksAPointAboveThePlayerOnTheSideItFacesFrom) {
    // Angles run 1024 to the turn with y growing downward: 0 is right, 256 down, 512 left and 768
    // up. Facing 0 is left, so that drone starts out down and to the left (384) and draws its
    // point between straight up and up-right (768 to 896). Facing 3 mirrors both.
    struct Case {
        short facing;
        double moveAngle;
        int lowest, highest;
    } const cases[] = {{0, 384, 768, 896}, {3, 128, 640, 768}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.facing);
        std::set<int> angles;
        for (int run = 0; run < 40; ++run) {
            RoutineHarness h;
            ASSERT_NE(h.Start(Drone(OrbitKind, 300, 150, 320)), nullptr);
            // Discards a different number of draws in each run, so that the setup frame takes its
            // angle from another place in the random sequence.
            for (int i = 0; i < run; ++i) NextRandom();
            // The facing has to be set before the first frame, because that frame picks the flight
            // direction and the range of the point from it.
            h.Record()->facing = c.facing;
            const RoutineFrame& f = Step(h);
            ASSERT_EQ(f.enemy.state, StateActive);
            EXPECT_EQ(f.enemy.hitPoints, 256);
            EXPECT_EQ(f.enemy.radius, 24.0);
            EXPECT_EQ(f.enemy.circleRadius[0], 14);
            EXPECT_EQ(f.enemy.circleOffsetX[0], -8);
            EXPECT_EQ(f.enemy.circleOffsetY[0], -7);
            EXPECT_EQ(f.enemy.circleRadius[1], 10);
            EXPECT_EQ(f.enemy.circleOffsetX[1], 13);
            EXPECT_EQ(f.enemy.boxHalfWidth, 16);
            EXPECT_EQ(f.enemy.boxTop, 16);
            EXPECT_EQ(f.enemy.boxBottom, 16);
            EXPECT_EQ(f.enemy.airborne, 1);
            EXPECT_EQ(f.enemy.speed, 0.0);
            EXPECT_EQ(f.enemy.work0, 4.0);
            EXPECT_EQ(f.enemy.moveAngle, c.moveAngle);
            EXPECT_GE(f.enemy.timer, c.lowest);
            EXPECT_LE(f.enemy.timer, c.highest);
            // The timer field holds the angle of the chosen point, not a countdown. The range 768
            // to 896 has 129 values, of which 40 runs must hit more than 20.
            angles.insert(f.enemy.timer);
            ASSERT_EQ(f.parts.size(), 1u);
            EXPECT_EQ(f.parts[0].kind, 19);
            EXPECT_EQ(f.parts[0].brightness, 192);
            EXPECT_EQ(f.parts[0].radius, 32.0);
            EXPECT_EQ(f.parts[0].state, StateActive);
            // The gun's position is compared from the second frame on; the setup frame is checked
            // only for the gun's existence and its fixed values.
            const RoutineFrame& next = Step(h);
            ASSERT_EQ(next.parts.size(), 1u);
            EXPECT_EQ(next.parts[0].x, next.enemy.x) << "the gun rides on the drone's middle";
            EXPECT_EQ(next.parts[0].y, next.enemy.y) << "the gun rides on the drone's middle";
        }
        EXPECT_GT(angles.size(), 20u) << "a random angle in the range";
    }
}

// The point lies on a circle of radius 288 around the player's aim point, at the angle kept in
// timer. It is worked out anew from the player's place in each frame, so the expected target is
// computed after the step.
TEST(Area2OrbitDroneTest, ItSteersTowardItsPointAndSpeedsUpByATwentiethOfItsFullSpeed) {
    RoutineHarness h;
    ASSERT_NE(h.Start(Drone(OrbitKind, 500, 300, 320)), nullptr);
    Step(h);
    double last = 0.0;
    for (int i = 0; i < 10; ++i) {
        const RoutineFrame& f = Step(h);
        EXPECT_NEAR(f.enemy.targetX, PlayerHeadX() + 288.0 * CosAt(f.enemy.timer), 1e-9);
        EXPECT_NEAR(f.enemy.targetY, PlayerHeadAimY() + 288.0 * SinAt(f.enemy.timer), 1e-9);
        // The full speed of 4.0 divided by 20 allows a gain of 0.2 a frame. Only the upper bound
        // holds for all ten frames, since a drone that is still turning may gain less; the first
        // five gain exactly 0.2.
        EXPECT_LE(f.enemy.speed - last, 4.0 / 20 + 1e-12);
        if (i < 5) {
            EXPECT_NEAR(f.enemy.speed - last, 0.2, 1e-12) << "from a standstill";
        }
        // Each of the four pictures stays for three frames, a loop of 12. Age 2 to 3 gives picture
        // 0, age 4 to 6 picture 1, and age 13 is back at 0.
        EXPECT_EQ(f.enemy.frame, ((f.enemy.age - 1) / 3) % 4) << "the propeller pictures";
        last = f.enemy.speed;
    }
    // The full speed is reached once it flies straight at the point.
    for (int i = 0; i < 300; ++i) Step(h);
    double top = 0;
    for (const RoutineFrame& f : h.Trace()) top = std::max(top, f.enemy.speed);
    EXPECT_LE(top, 4.0);
    EXPECT_GT(top, 3.5);
}

// A new point shows only as a change of timer. Ages 320, 640 and 960 fall within the 1000 frames,
// but a draw may repeat the old angle and go unseen, so two changes are enough.
TEST(Area2OrbitDroneTest, ItDrawsANewPointEveryThreeHundredTwentyFrames) {
    RoutineHarness h;
    ASSERT_NE(h.Start(Drone(OrbitKind, 320, 100, 320)), nullptr);
    h.Record()->hitPoints = -1;   // the player's shots leave it alone
    std::vector<int> changes;
    int last = -1;
    for (int i = 0; i < 1000; ++i) {
        const RoutineFrame& f = Step(h);
        // A wall bounce also draws a new point and sets phase to 64 in that frame, so such changes
        // are left out. The recorded age already counts the frame just run; one less is the age
        // the drone decided by.
        if (last >= 0 && f.enemy.timer != last && f.enemy.phase != 64) changes.push_back(f.enemy.age - 1);
        last = f.enemy.timer;
    }
    ASSERT_GE(changes.size(), 2u);
    for (int age : changes) EXPECT_EQ(age % 320, 0) << age;
}

TEST(Area2OrbitDroneTest, AWallBouncesItHalvesItsSpeedAndItFliesSlowlyForSixtyFourFrames) {
    RoutineHarness h;
    ASSERT_NE(h.Start(Drone(OrbitKind, 300, 200, 400)), nullptr);
    for (int r = 0; r < FloorRow; ++r) TerrainMap[r][5] = 1;   // a wall at x 160-191
    Step(h);
    // At full speed straight at its point, which lies beyond the wall to its left.
    Enemy* e = h.Record();
    // Level with the aim point and with both angles at 512, the drone flies exactly left and has
    // nothing to turn. Its speed therefore stays at 4.0 until the wall, and any loss must come
    // from the bounce.
    e->y = PlayerHeadAimY();
    e->speed = 4.0;
    e->moveAngle = 512;
    e->timer = 512;
    EnemyPartPool[e->partListA[0]].timer = -10000;   // its gun keeps quiet
    int bounced = -1;
    // From x 300 to the wall is about 93 px, some 24 frames at 4 px each, so 40 frames leave room
    // to spare.
    for (int i = 0; i < 40 && bounced < 0; ++i) {
        const RoutineFrame& f = Step(h);
        if (f.enemy.phase == 64) {
            bounced = i;
            // The wall's last pixel is 191 and the box reaches 16 px to each side, so the middle
            // has to stay beyond 206.
            EXPECT_GT(f.enemy.x, 191 + 16 - 1) << "it stays outside the wall";
            EXPECT_EQ(f.enemy.speed, 2.0) << "half its speed";
            EXPECT_EQ(f.enemy.bobAngle, WrapAngleInt(TruncToInt(f.enemy.moveAngle)));
            EXPECT_EQ(f.enemy.moveAngle, 0) << "it goes back the way it came";
            EXPECT_NE(f.enemy.timer, 512) << "and picks a new point";
            EXPECT_GE(f.enemy.timer, 768);
            EXPECT_LE(f.enemy.timer, 896);
        } else {
            EXPECT_EQ(f.enemy.speed, 4.0);
        }
    }
    ASSERT_GE(bounced, 0);
    for (int i = 1; i <= 64; ++i) {
        const RoutineFrame& f = Step(h);
        EXPECT_EQ(f.enemy.phase, 64 - i);
        // From 2.0 the speed falls by 0.2 a frame: 1.8 at frame 1, 1.0 at frame 5, and then it
        // holds there until phase has counted down from 64 to 0.
        EXPECT_NEAR(f.enemy.speed, std::max(1.0, 2.0 - 0.2 * i), 1e-9)
            << "slowing to a quarter of its full speed, frame " << i;
    }
    EXPECT_EQ(h.Trace().back().enemy.phase, 0);
    // The first frame with phase at 0 gains the usual twentieth again: 1.0 + 0.2.
    EXPECT_NEAR(Step(h).enemy.speed, 1.2, 1e-9) << "then it steers for its point again";
}

// The gun's arc runs from 64 to 448, which leaves out the flattest angles on both sides. The
// player stands about 340 px to the side and only 20 px lower, roughly 10 units below level, so
// the aim is held at the nearer end of the arc.
TEST(Area2OrbitDroneTest, ItsGunAimsOnlyIntoTheHalfTurnBelowIt) {
    struct Case {
        double playerX;
        double aim;
    } const cases[] = {{700, 64}, {20, 448}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerX);
        RoutineHarness h;
        ASSERT_NE(h.Start(Drone(OrbitKind, 360, 200, c.playerX)), nullptr);
        Step(h);
        Enemy* e = h.Record();
        e->work0 = 0;   // it hangs where it is
        e->y = PlayerHeadAimY() - 20;
        // The gun takes time to swing round; after 80 frames both its wanted and its actual angle
        // must rest on the limit.
        for (int i = 0; i < 80; ++i) Step(h);
        EXPECT_EQ(h.Trace().back().parts[0].aimAngle, c.aim);
        EXPECT_EQ(h.Trace().back().parts[0].angle, c.aim);
    }
}

// Follows the gun through its phase, which is 0 while it waits and above 0 while a firing sequence
// runs. A trigger is the step from 0 upward, and shots and triggers are noted by loop index so
// that only their distances matter.
TEST(Area2OrbitDroneTest, ItsGunFiresAScaledTwentyFourFramesAfterItsTriggerAtAScaledInterval) {
    for (short d = 0; d < 4; ++d) {
        SCOPED_TRACE(d);
        RoutineHarness h;
        ASSERT_NE(h.Start(Drone(OrbitKind, 320, 160, 320, d)), nullptr);
        h.Record()->hitPoints = -1;
        std::vector<int> triggers, shots;
        int lastPhase = 0;
        for (int i = 0; i < 800; ++i) {
            const RoutineFrame& f = Step(h);
            const EnemyPart& gun = f.parts[0];
            if (gun.phase > 0 && lastPhase == 0) triggers.push_back(i);
            lastPhase = gun.phase;
            for (const EnemyBullet& b : NewShots(f)) {
                shots.push_back(i);
                EXPECT_NEAR(b.speed, BalanceBulletSpeed(4.8, 0), 1e-9);
                // The muzzle sits 17 px from the gun's middle along the shot's direction. The 8 px
                // of tolerance cover the movement of drone and shot within the frame.
                EXPECT_NEAR(b.x, gun.x - gun.recoil * 0 + 17.0 * CosAt(b.moveAngle), 8.0);
                // A shot sets the recoil to 6.0, and the same frame already takes 0.5 off before
                // it is recorded.
                EXPECT_EQ(gun.recoil, 6.0 - 0.5);
                const double angle = b.moveAngle;
                EXPECT_GE(angle, 64) << "into the lower arc only";
                EXPECT_LE(angle, 448);
            }
        }
        // The balance functions depend on the difficulty the harness has set, so the expected
        // values are computed inside the loop over d.
        const int fireAt = BalanceFrames(24, 0);
        const int interval = BalanceFrames(50, 0);
        ASSERT_GE(triggers.size(), 2u);
        ASSERT_GE(shots.size(), 2u);
        EXPECT_GE(triggers[0], interval - 2);
        // The trigger frame already counts the sequence's first two steps.
        EXPECT_EQ(shots[0] - triggers[0], fireAt - 2);
        // A sequence runs on for as long after the shot as before it, and only then does the
        // interval count again. With unscaled values of 24 and 50 that is 2 * 24 - 2 + 50 = 96
        // frames from one trigger to the next.
        EXPECT_EQ(triggers[1] - triggers[0], 2 * fireAt - 2 + interval);
        EXPECT_EQ(shots[1] - shots[0], 2 * fireAt - 2 + interval);
    }
}

TEST(Area2OrbitDroneTest, ItsGunHoldsItsTimerWhileTheMuzzleIsOffTheView) {
    RoutineHarness h;
    ASSERT_NE(h.Start(Drone(OrbitKind, 1000, 160, 320)), nullptr);
    // The negative margin goes in before the first frame, so that the drone keeps running although
    // it starts far outside the view.
    h.Record()->activationMarginX = -1;
    Step(h);
    Step(h);
    const int held = h.Trace().back().parts[0].timer;
    for (int i = 0; i < 30; ++i) {
        const RoutineFrame& f = Step(h);
        // The drone flies back toward the player while the gun is watched. At no more than 4 px a
        // frame it cannot get below about x 872 in these frames, so it is still off the view at
        // the end.
        ASSERT_GT(f.enemy.x, 700);
        EXPECT_EQ(f.parts[0].timer, held);
        EXPECT_TRUE(NewShots(f).empty());
    }
}

// ---- Hover drone ----------------------------------------------------------------

TEST(Area2HoverDroneTest, ItHoversWithTwoFanGunsAimedDownAndOut) {
    RoutineHarness h;
    ASSERT_NE(h.Start(Drone(HoverKind, 500, 100, 320)), nullptr);
    const RoutineFrame& f = Step(h);
    ASSERT_EQ(f.enemy.state, StateActive);
    EXPECT_EQ(f.enemy.hitPoints, 512);
    EXPECT_EQ(f.enemy.radius, 32.0);
    EXPECT_EQ(f.enemy.speed, 3.2);
    EXPECT_EQ(f.enemy.work0, 4.0);
    EXPECT_EQ(f.enemy.airborne, 1);
    const short circles[3][3] = {{15, -14, -1}, {13, 0, -1}, {12, 18, -1}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f.enemy.circleRadius[i], circles[i][0]);
        EXPECT_EQ(f.enemy.circleOffsetX[i], circles[i][1]);
        EXPECT_EQ(f.enemy.circleOffsetY[i], circles[i][2]);
    }
    EXPECT_EQ(f.enemy.circleRadius[3], -1);
    EXPECT_EQ(f.enemy.targetX, PlayerHeadX() - 16) << "facing left";
    EXPECT_EQ(f.enemy.targetY, PlayerHeadAimY() - 192);
    // The first flight direction points at the spot right above the player's head, not at the
    // target 16 px to its left.
    EXPECT_EQ(f.enemy.moveAngle, AngleBetween(500, 100, PlayerHeadX(), PlayerHeadAimY() - 192));
    ASSERT_EQ(f.parts.size(), 2u);
    const double sweep = BalanceSpeed(1.8, 2);
    const double offsets[2] = {-23, 23};
    // The base angles mirror each other about straight down: 416 is 160 units past 256 and 96 is
    // 160 short of it. The signed sweep speeds bring both guns inward to 256.
    const double bases[2] = {416, 96};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(f.parts[i].kind, 20);
        EXPECT_EQ(f.parts[i].brightness, 192);
        EXPECT_EQ(f.parts[i].offsetX, offsets[i]);
        EXPECT_EQ(f.parts[i].offsetY, 11.0);
        EXPECT_EQ(f.parts[i].real4, bases[i]) << "its base angle";
        EXPECT_EQ(f.parts[i].real1, i == 0 ? -sweep : sweep) << "its sweep speed, signed by its side";
        EXPECT_EQ(f.parts[i].aimAngle, bases[i]);
        EXPECT_EQ(f.parts[i].angle, bases[i]);
    }
}

// Pairs of distances sit half a pixel on either side of the limits at 16 and 32 px. Each case
// starts at the speed that belongs to its zone, level with the point and heading straight for it,
// so one frame must leave the speed unchanged.
TEST(Area2HoverDroneTest, NearItsPointItSlowsToAQuarterAndThenASixteenthOfItsSpeed) {
    struct Case {
        double distance;
        double speed;   // the speed it keeps flying straight at the point
    } const cases[] = {{10, 4.0 / 16}, {15.5, 4.0 / 16}, {16.5, 1.0}, {24, 1.0}, {31.5, 1.0}, {32.5, 4.0}, {100, 4.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        RoutineHarness h;
        ASSERT_NE(h.Start(Drone(HoverKind, 320, 100, 320)), nullptr);
        Step(h);
        Enemy* e = h.Record();
        e->x = PlayerHeadX() + c.distance;
        e->y = PlayerHeadAimY() - 192;
        e->moveAngle = 512;
        e->speed = c.speed;
        const RoutineFrame& f = Step(h);
        EXPECT_NEAR(f.enemy.speed, c.speed, 1e-12);
        EXPECT_NEAR(f.enemy.x, PlayerHeadX() + c.distance - c.speed, 1e-9);
    }
}

// The heading turns by 6.4 to 262.4, which leaves 249.6, rounded to 250, to the wanted 512. The
// speed aimed for is then 4.0 * 294 / 544, about 2.16. Starting at 2.2 keeps the change below 0.2,
// so a single frame gets there.
TEST(Area2HoverDroneTest, TurningAwayFromItsPointCostsSpeed) {
    RoutineHarness h;
    ASSERT_NE(h.Start(Drone(HoverKind, 320, 100, 320)), nullptr);
    Step(h);
    Enemy* e = h.Record();
    e->x = PlayerHeadX() + 200;
    e->y = PlayerHeadAimY() - 192;
    e->moveAngle = 256;   // down, with its point to the left
    e->speed = 2.2;
    const RoutineFrame& f = Step(h);
    EXPECT_NEAR(f.enemy.moveAngle, 256 + 6.4, 1e-9);
    EXPECT_NEAR(f.enemy.speed, 4.0 * (544 - 250) / 544.0, 1e-9);
}

// The shots of one gun in firing order; the same index in both lists is the same shot.
struct Sweep {
    std::vector<int> frames;
    std::vector<int> angles;
};

TEST(Area2HoverDroneTest, RightAboveThePlayerItStopsWhileItsGunsSweepFiveShotsDown) {
    for (short d = 0; d < 4; ++d) {
        SCOPED_TRACE(d);
        RoutineHarness h;
        ASSERT_NE(h.Start(Drone(HoverKind, 320, 100, 320, d)), nullptr);
        Step(h);
        Enemy* e = h.Record();
        e->hitPoints = -1;
        e->x = PlayerHeadX();
        e->y = PlayerHeadAimY() - 192;
        e->speed = 0;
        Sweep left, right;
        int triggered = -1;
        int movedWhileFiring = 0;
        int stoppedFrames = 0;
        double lastSpeed = 0;
        for (int i = 0; i < 400; ++i) {
            // The record is live and changes during Step, so position, phase and speed are read
            // before it and compared with the frame that follows.
            const double x = e->x, y = e->y;
            const bool firing = EnemyPartPool[e->partListA[0]].phase > 0;
            const bool still = e->speed == 0.0;
            const RoutineFrame& f = Step(h);
            if (triggered < 0 && f.parts[0].phase > 0) triggered = i;
            // Only a drone that had already stopped counts here, since one caught moving at the
            // trigger may still drift while it brakes.
            if (firing && still && (f.enemy.x != x || f.enemy.y != y)) ++movedWhileFiring;
            if (firing && still) ++stoppedFrames;
            if (firing) {
                EXPECT_LE(f.enemy.speed, std::max(0.0, lastSpeed - 0.2) + 1e-12) << "it stops in the air";
            }
            lastSpeed = f.enemy.speed;
            for (const EnemyBullet& b : NewShots(f)) {
                EXPECT_NEAR(b.speed, BalanceBulletSpeed(3.6, 0), 1e-9);
                // The guns hang 23 px left and right of the middle, so a new shot's side tells
                // which gun fired it, even for the last one straight down.
                Sweep& s = b.x < f.enemy.x ? left : right;
                s.frames.push_back(i);
                s.angles.push_back(b.moveAngle);
            }
        }
        ASSERT_GE(triggered, 0);
        EXPECT_EQ(movedWhileFiring, 0);
        EXPECT_GT(stoppedFrames, 40) << "it hangs still for most of the sweep";
        const int due = BalanceFrames(100, 0);
        EXPECT_EQ(triggered, due - 1) << "once its timer reached the interval";
        // The guns fire once per 40 units swept. At an unscaled 1.8 units a frame that takes 40 /
        // 1.8 = 22.2, so 23 frames between shots and 92 from the first to the fifth.
        const int apart = static_cast<int>(std::ceil(40.0 / BalanceSpeed(1.8, 2)));
        const std::vector<int> leftAngles = {416, 376, 336, 296, 256};
        const std::vector<int> rightAngles = {96, 136, 176, 216, 256};
        ASSERT_GE(left.angles.size(), 5u);
        ASSERT_GE(right.angles.size(), 5u);
        EXPECT_EQ(std::vector<int>(left.angles.begin(), left.angles.begin() + 5), leftAngles);
        EXPECT_EQ(std::vector<int>(right.angles.begin(), right.angles.begin() + 5), rightAngles);
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(left.frames[k], triggered + k * apart) << "shot " << k;
            EXPECT_EQ(right.frames[k], triggered + k * apart) << "shot " << k;
        }
        // The next sweep starts a full interval after the last shot of this one.
        if (left.frames.size() > 5) {
            EXPECT_EQ(left.frames[5] - left.frames[4], due);
        }
    }
}

TEST(Area2HoverDroneTest, ItsGunsWaitForThePlayerToBeRightBelowAndHoldOffTheView) {
    RoutineHarness h;
    ASSERT_NE(h.Start(Drone(HoverKind, 320, 100, 320)), nullptr);
    Step(h);
    Enemy* e = h.Record();
    e->x = PlayerHeadX() + 40;   // beside him
    e->y = PlayerHeadAimY() - 192;
    e->speed = 0;
    e->work0 = 0;   // it stays where it was put
    // The guns' timer goes on counting past the interval while the player is too far to the side.
    // That is why the first frame in which he is below them fires at once, without a fresh wait.
    for (int i = 0; i < 250; ++i) {
        const RoutineFrame& f = Step(h);
        EXPECT_EQ(f.parts[0].phase, 0);
        EXPECT_TRUE(NewShots(f).empty());
    }
    EXPECT_GT(h.Trace().back().parts[0].timer, BalanceFrames(100, 0)) << "due all the while";
    e->x = PlayerHeadX() + 16;
    const RoutineFrame& f = Step(h);
    EXPECT_EQ(f.parts[0].phase, 1) << "16 px beside him counts as right above";
    // The trigger frame itself fires the first shot of both guns.
    EXPECT_EQ(NewShots(f).size(), 2u);

    RoutineHarness g;
    ASSERT_NE(g.Start(Drone(HoverKind, 320, 100, 320)), nullptr);
    Step(g);
    Enemy* off = g.Record();
    off->activationMarginX = -1;
    off->x = 1000;
    off->work0 = 0;
    off->speed = 0;
    // One frame off the view passes before the timer is sampled, so that the held value belongs to
    // the new position.
    Step(g);
    const int held = g.Trace().back().parts[0].timer;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Step(g).parts[0].timer, held);
}

// Counts live effects of the given kind in band 0 that neither move nor are scaled. It reads the
// pool as it stands now, so it has to be called before a further frame changes it.
int StillBandZeroEffects(int kind) {
    int n = 0;
    for (int i = EffectBandStart[0]; i < EffectBandEnd[0]; ++i) {
        const Effect& fx = EffectPool[i];
        if (fx.state != StateFree && fx.kind == kind && fx.speed == 0.0 && fx.scale == 1.0) ++n;
    }
    return n;
}

TEST(Area2DronesTest, ShotDownEachBurstsWithItsRewardAndTheHoverDroneWithAStillEffectMore) {
    struct Case {
        int kind;
        int hitPoints;
        int reward;
    } const cases[] = {{OrbitKind, 256, 1}, {HoverKind, 512, 2}};
    int still[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.kind);
        RoutineHarness h;
        ASSERT_NE(h.Start(Drone(c.kind, 320, 160, 320)), nullptr);
        Step(h);
        DropRate = 30;
        DropAccumulator = 0;
        // One hit point is left, which proves the full amount: 256 - 255 = 1 for the orbit drone
        // and 512 - 511 = 1 for the hover drone. The next point of damage brings it down.
        DamageEnemy(h.Record(), c.hitPoints - 1, -1);
        EXPECT_EQ(h.Record()->state, StateActive);
        DamageEnemy(h.Record(), 1, -1);
        const RoutineFrame& f = Step(h);
        EXPECT_EQ(f.enemy.state, StateFree);
        EXPECT_GT(f.effects, 0);
        EXPECT_GT(CountBullets(f, 15), 0) << "shrapnel";
        // A kill adds its reward times the drop rate: 1 * 30 = 30 for the orbit drone and 2 * 30 =
        // 60 for the hover drone.
        EXPECT_EQ(DropAccumulator, c.reward * 30);
        still[i] = StillBandZeroEffects(1);
        EXPECT_EQ(Step(h).parts.size(), 0u) << "its guns go with it";
    }
    // The orbit drone's count serves as the baseline, so still effects common to both bursts
    // cancel out and only the additional one remains.
    EXPECT_EQ(still[1], still[0] + 1);
}

}  // namespace
