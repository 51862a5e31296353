// The gun flyer in its three sizes, through whole game frames with the player
// standing on a floor at a known place.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "state/difficulty.h"
#include "state/input.h"
#include "support/routine_harness.h"
#include "world/angles.h"
#include "world/enemy_helpers.h"
#include "world/map_layers.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int FlyerCode = 64 + 7;
constexpr int GunShotKind = 12;
constexpr int SpreadShotKind = 5;

// Rows are 32 px high, so floor row 10 begins at y 320 and the player at 288 stands one row above
// that. The default difficulty 1 is NORMAL.
RoutineSetup Flyer(short param, double x, double y, double playerX, short difficulty = 1) {
    RoutineSetup s;
    s.kindCode = FlyerCode;
    s.param = param;
    s.x = x;
    s.y = y;
    s.difficulty = difficulty;
    s.playerX = playerX;
    s.playerY = 288.0;
    s.floorRow = 10;
    return s;
}

// Returns copies of the bullets of one kind fired in this very frame. A bullet has age 1 only at
// the end of its first frame, so adding up the results over many frames counts it once.
std::vector<EnemyBullet> NewBullets(const RoutineFrame& f, int kind) {
    std::vector<EnemyBullet> out;
    for (const EnemyBullet& b : f.bullets) {
        if (b.kind == kind && b.age == 1) out.push_back(b);
    }
    return out;
}

TEST(GunFlyerTest, ParameterChoosesTheSize) {
    struct Case {
        // Parameters up to 7 give the small flyer, 8 to 11 the medium one, and 12 and above the
        // large one. The cases sit on both sides of each border.
        short param;
        int hitPoints;
        double radius;
        double topSpeed;
        int gunSubKind;
        int circles;
    } const cases[] = {
        {0, 16, 24, 2.8, 1, 1}, {7, 16, 24, 2.8, 1, 1},    {8, 24, 24, 4.4, 2, 1},
        {11, 24, 24, 4.4, 2, 1}, {12, 150, 48, 3.2, 3, 5}, {40, 150, 48, 3.2, 3, 5},
    };
    for (const Case& c : cases) {
        RoutineHarness h;
        ASSERT_NE(h.Start(Flyer(c.param, 500, 100, 300)), nullptr);
        const RoutineFrame& f = h.RunFrame();
        EXPECT_EQ(f.enemy.state, StateActive) << "parameter " << c.param;
        EXPECT_EQ(f.enemy.hitPoints, c.hitPoints) << "parameter " << c.param;
        EXPECT_EQ(f.enemy.radius, c.radius) << "parameter " << c.param;
        // The flyer keeps its top speed in work0, which is where its size shows in movement.
        EXPECT_EQ(f.enemy.work0, c.topSpeed) << "parameter " << c.param;
        EXPECT_EQ(f.enemy.airborne, 1);
        ASSERT_EQ(f.parts.size(), 1u) << "parameter " << c.param;
        EXPECT_EQ(f.parts[0].frame, c.gunSubKind) << "parameter " << c.param;
        // The list of hit circles ends at the first radius that is not positive, or after 16
        // entries.
        int circles = 0;
        while (circles < 16 && f.enemy.circleRadius[circles] > 0) ++circles;
        EXPECT_EQ(circles, c.circles) << "parameter " << c.param;
    }
}

// The gun's attack comes due at its balanced interval (small 64, medium 32,
// large 80 frames at NORMAL), shorter in a fifth slot (32 / 16 / 40, on INSANE
// 48 / 24 / 60); the frame of the first attack, with the frames the gun first
// needs to bear on the player.
TEST(GunFlyerTest, EachSizeAttacksAtItsBalancedIntervalWithTheFifthSlotShorter) {
    struct Case {
        short param;
        short difficulty;
        bool fifthSlot;
        // At NORMAL this is twice the interval plus the frames for aiming: 2 * 64 + 3 = 131 for
        // the small flyer, 2 * 32 + 1 = 65 for the medium and 2 * 80 + 6 = 166 for the large. In a
        // fifth slot INSANE comes out the same as difficulty 2, because its longer base interval
        // makes up for the harder scaling.
        int due;
    } const cases[] = {
        {0, 0, false, 163},  {0, 1, false, 131},  {0, 2, false, 99},  {0, 3, false, 67},
        {0, 0, true, 83},    {0, 1, true, 67},    {0, 2, true, 51},   {0, 3, true, 51},
        {8, 0, false, 81},   {8, 1, false, 65},   {8, 2, false, 49},  {8, 3, false, 33},
        {8, 0, true, 41},    {8, 1, true, 33},    {8, 2, true, 25},   {8, 3, true, 25},
        {12, 0, false, 206}, {12, 1, false, 166}, {12, 2, false, 126}, {12, 3, false, 81},
        {12, 0, true, 101},  {12, 1, true, 81},   {12, 2, true, 61},  {12, 3, true, 61},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "parameter " << c.param << " difficulty " << c.difficulty
                                        << (c.fifthSlot ? " fifth slot" : ""));
        RoutineHarness h;
        // The medium flyer fires only straight down over the player.
        RoutineSetup s = Flyer(c.param, c.param == 8 ? 300 : 700, c.param == 12 ? 270 : 80, 300, c.difficulty);
        s.startOffset = c.fifthSlot ? 2 : 0;
        Enemy* e = h.Start(s);
        ASSERT_NE(e, nullptr);
        // The slot decides which interval applies, so a flyer that landed in the wrong kind of
        // slot stops the test before its timing is judged.
        ASSERT_EQ(e->slot % 5 == 4, c.fifthSlot);
        int due = -1;
        for (int i = 0; i < 300 && due < 0; ++i) {
            const RoutineFrame& f = h.RunFrame();
            // The flyer's only part is its gun, and a phase of 1 or more means that its attack has
            // begun.
            if (f.parts[0].phase >= 1) due = f.frame;
        }
        EXPECT_EQ(due, c.due);
    }
}

TEST(GunFlyerTest, SmallFlyerBrakesToFireAndFliesOnAfterTheShot) {
    RoutineHarness h;
    ASSERT_NE(h.Start(Flyer(0, 700, 80, 300, 3)), nullptr);
    const double top = 2.8;
    int firingFrames = 0;
    bool stopped = false;
    bool shot = false;
    bool resumed = false;
    double previous = 0.0;
    for (int i = 0; i < 600 && !resumed; ++i) {
        const RoutineFrame& f = h.RunFrame();
        const bool firing = f.parts[0].phase >= 1;
        if (firing) {
            ++firingFrames;
            // A twentieth of 2.8 is 0.14, so the speed may drop by no more than that from one
            // frame to the next; the tiny margin covers rounding.
            EXPECT_GE(f.enemy.speed, previous - top / 20.0 - 1e-9) << "it brakes at a twentieth of its top speed";
            stopped = stopped || f.enemy.speed == 0.0;
        }
        shot = shot || !NewBullets(f, GunShotKind).empty();
        // Flying on counts only after a shot, with the gun idle again and the speed growing, so
        // the speeding up at the start is not taken for it.
        resumed = shot && !firing && f.enemy.speed > previous;
        // Updated last, since both comparisons above need the speed of the frame before.
        previous = f.enemy.speed;
    }
    EXPECT_TRUE(shot);
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(resumed);
    EXPECT_GE(firingFrames, BalanceFrames(32, 0) + 6);
}

TEST(GunFlyerTest, SmallFlyerOrbitsAtItsDistanceAndChangesItsPointEvery320Frames) {
    RoutineHarness h;
    Enemy* e = h.Start(Flyer(0, 600, 80, 300, 1));
    ASSERT_NE(e, nullptr);
    // The player held out of harm's way, so he stands still under the orbit.
    ScriptedInputMode = 2;
    std::vector<int> pickedAt;
    int orbit = -1;
    // 1000 frames pass the ages 320, 640 and 960, so there are three chances for a new point, of
    // which at least two must show.
    for (int i = 0; i < 1000; ++i) {
        const RoutineFrame& f = h.RunFrame();
        if (f.enemy.phase == 0 && f.enemy.timer != orbit) {
            // The first point seen is a choice, not a change, so it only fills orbit.
            if (orbit >= 0) pickedAt.push_back(f.enemy.age);
            orbit = f.enemy.timer;
        }
        // Its goal is always 288 px from the player's head.
        const double dx = f.enemy.targetX - PlayerHeadX();
        const double dy = f.enemy.targetY - PlayerHeadAimY();
        if (i > 0) {
            EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 288.0, 1.0);
        }
    }
    ASSERT_GE(pickedAt.size(), 2u);
    // The recorded age has already stepped past the one the routine saw: a point picked at age 320
    // is noted as 321.
    for (int age : pickedAt) EXPECT_EQ((age - 1) % 320, 0) << "picked at age " << age;
}

TEST(GunFlyerTest, MediumFlyerHeadsForItsGoalAtItsTopSpeedQuarteredWithin32Px) {
    // Held level with its goal (192 px above the player's head) and heading straight at it,
    // it speeds up by a twentieth of its top speed 4.4 a frame to 4.4, or, within 32 px, to a quarter of it.
    struct Case {
        double besideGoal;
        double speed;
        // A twentieth of 4.4 is 0.22 a frame, so 4.4 takes 20 frames and 1.1 takes 5. Five more
        // frames then show that the speed stays there.
        int framesToIt;
    } const cases[] = {{400.0, 4.4, 20}, {24.0, 1.1, 5}};
    for (const Case& c : cases) {
        RoutineHarness h;
        Enemy* e = h.Start(Flyer(8, 900, 60, 300, 1));
        ASSERT_NE(e, nullptr);
        // The flyer needs its first frames to set itself up and choose a goal; only then can
        // targetX and targetY be used.
        h.RunFrames(2);
        const double x = e->targetX + c.besideGoal;
        const double y = e->targetY;
        e->speed = 0.0;
        for (int f = 1; f <= c.framesToIt + 5; ++f) {
            // Position and heading are put back before each frame, so the distance to the goal
            // stays the same and the speed alone changes. The flyer stands to the right of its
            // goal, hence 512, straight left.
            e->x = x;
            e->y = y;
            e->moveAngle = 512.0;
            h.RunFrame();
            const double expected = f < c.framesToIt ? f * 4.4 / 20.0 : c.speed;
            EXPECT_NEAR(e->speed, expected, 1e-9) << c.besideGoal << " px from its goal, frame " << f;
        }
    }
}

TEST(GunFlyerTest, MediumFlyerBurstsStraightDownOnlyOverThePlayer) {
    struct Case {
        double playerX;
        // At 560 the player is 60 px to the side of the flyer held at 500, well outside the 16 px
        // that the gun allows.
        bool bursts;
    } const cases[] = {{500.0, true}, {560.0, false}};
    for (const Case& c : cases) {
        RoutineHarness h;
        Enemy* e = h.Start(Flyer(8, 500, 60, c.playerX, 1));
        ASSERT_NE(e, nullptr);
        int shots = 0;
        for (int i = 0; i < 200; ++i) {
            const RoutineFrame& f = h.RunFrame();
            // Held in place over the spot: only the gun's rule is under test.
            e->x = 500.0;
            e->y = 60.0;
            for (const EnemyBullet& b : NewBullets(f, GunShotKind)) {
                ++shots;
                EXPECT_EQ(b.moveAngle, 256) << "straight down";
            }
        }
        if (c.bursts) {
            EXPECT_GE(shots, 6);
            // Six shots belong to one burst, so a remainder would mean a burst broken off or a
            // shot too many.
            EXPECT_EQ(shots % 6, 0) << "whole bursts of six";
        } else {
            EXPECT_EQ(shots, 0) << "the player is more than 16 px to the side";
        }
    }
}

TEST(GunFlyerTest, LargeFlyerFiresThreeSpreadShotsSixteenPixelsApart) {
    RoutineHarness h;
    Enemy* e = h.Start(Flyer(12, 700, 270, 300, 3));
    ASSERT_NE(e, nullptr);
    std::vector<EnemyBullet> volley;
    // Stops at the first frame with a spread shot, so all three bullets must have been fired in
    // that same frame.
    for (int i = 0; i < 400 && volley.empty(); ++i) {
        const RoutineFrame& f = h.RunFrame();
        volley = NewBullets(f, SpreadShotKind);
    }
    ASSERT_EQ(volley.size(), 3u);
    // Facing left: straight ahead is 512, the others 64 to either side.
    std::vector<int> angles;
    std::vector<double> ys;
    for (const EnemyBullet& b : volley) {
        angles.push_back(b.moveAngle);
        ys.push_back(b.y);
    }
    // Angles and heights are sorted separately, so the order in which the gun creates the three
    // shots does not matter.
    std::sort(angles.begin(), angles.end());
    EXPECT_EQ(angles, (std::vector<int>{448, 512, 576}));
    std::sort(ys.begin(), ys.end());
    EXPECT_NEAR(ys[1] - ys[0], 16.0, 3.0);
    EXPECT_NEAR(ys[2] - ys[1], 16.0, 3.0);
}

TEST(GunFlyerTest, FlyerBurstsInAWallAndBouncesOffASlopeForSixtyFourFrames) {
    struct Case {
        // Terrain 1 is the wall that bursts the flyer and 2 the slope that throws it back. The
        // offsets put the tiles one step ahead in the direction of flight: angle 0 goes right, 256
        // down.
        short terrain;
        double moveAngle;
        int columnOffset;
        int rowOffset;
        bool bursts;
    } const cases[] = {{1, 0.0, 1, 0, true}, {2, 256.0, 0, 1, false}};
    for (const Case& c : cases) {
        RoutineHarness h;
        Enemy* e = h.Start(Flyer(8, 500, 120, 200, 1));
        ASSERT_NE(e, nullptr);
        h.RunFrame();
        const int column = static_cast<int>(e->x) / 32 + c.columnOffset;
        const int row = static_cast<int>(e->y) / 32 + c.rowOffset;
        // Seven tiles across the path leave no way around. At y 120 the flyer is in row 3, so the
        // wall covers rows 0 to 6; a flyer starting higher up would make row + k negative.
        for (int k = -3; k <= 3; ++k) {
            if (c.columnOffset != 0) {
                TerrainMap[row + k][column] = c.terrain;
            } else {
                TerrainMap[row][column + k] = c.terrain;
            }
        }
        e->moveAngle = c.moveAngle;
        e->speed = 4.0;
        bool bounced = false;
        // Twenty frames at 4 px a frame cover 80 px, enough to reach a tile one step away.
        for (int i = 0; i < 20 && e->state == StateActive && !bounced; ++i) {
            h.RunFrame();
            bounced = e->phase == 63 || e->phase == 64;
        }
        if (c.bursts) {
            EXPECT_NE(e->state, StateActive);
        } else {
            ASSERT_TRUE(bounced);
            // The bounce leaves at most half of the 4.0, and 0.25 allows for one frame of speeding
            // up by 0.22.
            EXPECT_LE(e->speed, 2.0 + 0.25);
            // A full turn is 1024, so the flyer must have turned by more than an eighth of it.
            // AngleDiff is used because plain subtraction goes wrong where the angle wraps round.
            EXPECT_GT(std::fabs(AngleDiff(e->moveAngle, c.moveAngle)), 128.0);
        }
    }
}

}  // namespace
