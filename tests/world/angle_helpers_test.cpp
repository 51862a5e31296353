/*
 * Pins down the angle, approach and difficulty-scaling helpers with worked values. A full turn is
 * 1024 units, with 0 to the right and 256 toward +y. The angle tests run after their fixture has
 * built the sine and cosine tables; the balance tests set the global table and difficulty that the
 * Balance functions read, and since these outlive a test, each sets up what it depends on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "saves/result_files.h"
#include "state/difficulty.h"
#include "support/work_dir.h"
#include "world/angles.h"

namespace {

class AngleHelpersTest : public ::testing::Test {
protected:
    void SetUp() override { BuildSinCosTables(); }
};

TEST_F(AngleHelpersTest, AngleBetweenTruncatesTowardZero) {
    struct Case {
        double x, y;
        short expected;
    };
    // An exact eighth of a turn would be 128, but 127 is expected, and the other diagonals mirror
    // that truncated value: 512 - 127 = 385, 512 + 127 = 639, 1024 - 127 = 897. Coinciding points
    // give 0.
    const Case cases[] = {{10, 0, 0},     {-10, 0, 512},  {0, 10, 255},    {0, -10, 769}, {10, 10, 127},
                          {-10, 10, 385}, {10, -10, 897}, {-10, -10, 639}, {0, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(AngleBetween(0, 0, c.x, c.y), c.expected) << c.x << "," << c.y;
    }
}

TEST_F(AngleHelpersTest, WrapsAndDifferencesTakeTheShortWay) {
    EXPECT_EQ(WrapAngleInt(-1), 1023);
    EXPECT_EQ(WrapAngleInt(1024), 0);
    EXPECT_EQ(WrapAngleInt(-1024), 0);
    EXPECT_EQ(WrapAngleInt(-32768), 0);
    EXPECT_EQ(WrapAngle(-0.5), 1023.5);
    EXPECT_EQ(WrapAngle(2048.25), 0.25);
    struct Case {
        short a, b, expected;
    };
    // The result is a minus b, brought into half a turn either way: 10 - 1000 = -990 becomes 34.
    // An exact half turn keeps its sign, and 2047 counts as 1023, hence -1.
    const Case cases[] = {{512, 0, 512}, {0, 512, -512}, {10, 1000, 34}, {1000, 10, -34}, {-1, 1, -2}, {2047, 0, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(AngleDiffInt(c.a, c.b), c.expected) << c.a << " - " << c.b;
        EXPECT_EQ(AngleDiff(c.a, c.b), c.expected) << c.a << " - " << c.b;
    }
}

TEST_F(AngleHelpersTest, TurningClampingBouncingAndLobbing) {
    // The arguments are the target, the current angle and the largest step: from 1000 the short
    // way to 100 leads up through 0, so 1016.
    EXPECT_EQ(TurnToward(100, 1000, 16), 1016);
    EXPECT_EQ(TurnToward(100, 90, 16), 100);
    EXPECT_EQ(TurnToward(5, 1020, 16), 5) << "reaches a target across 0 exactly";
    EXPECT_EQ(TurnToward(300, 100, 16), 116);

    // The arc's ends are offsets from the first argument, so 512 with -64 and 64 spans 448 to 576.
    // An angle outside goes to the nearer end: 500 is 436 from 64 but 460 from 960.
    EXPECT_EQ(ClampAngleToArc(0, 960, 64, 1000), 1000);
    EXPECT_EQ(ClampAngleToArc(0, 960, 64, 30), 30);
    EXPECT_EQ(ClampAngleToArc(0, 960, 64, 500), 64);
    EXPECT_EQ(ClampAngleToArc(0, 960, 64, 512), 64) << "a tie goes to the end given by to";
    EXPECT_EQ(ClampAngleToArc(0, 960, 64, 700), 960);
    EXPECT_EQ(ClampAngleToArc(512, -64, 64, 600), 576);

    // Speed 8 against a pull of 0.16 carries at most 64 / 0.16 = 400 on the level. At 100 the
    // steeper of the two possible arcs is expected, 21 units off straight up (768); at 5000, out
    // of reach, the angle is 45 degrees upward.
    EXPECT_EQ(BallisticAimAngle(100, 0, 0, 0, 0.16, 8), 789);
    EXPECT_EQ(BallisticAimAngle(-100, 0, 0, 0, 0.16, 8), 747);
    EXPECT_EQ(BallisticAimAngle(-5000, 0, 0, 0, 0.16, 8), 640);
    EXPECT_EQ(BallisticAimAngle(5000, 0, 0, 0, 0.16, 8), 896);
    EXPECT_EQ(BallisticAimAngle(0, 50, 0, 0, 0.16, 8), 0) << "no formula straight above or below";

    struct Bounce {
        short direction, surface, mode, expected;
    };
    // Mode 1 gives twice the surface angle minus the direction, wrapped: 2 * 768 - 256 = 1280,
    // which is 256. In mode 0, direction 100 is 156 from 256 and 356 from 768, so 768 wins.
    const Bounce bounces[] = {
        {100, 0, 1, 924},    // mirrored about a flat surface
        {300, 0, 1, 724},
        {256, 768, 1, 256},  // along the line of the surface itself
        {100, 0, 0, 768},    // turned to the perpendicular farther away
        {900, 0, 0, 256},
        {0, 0, 0, 0},        // equally far from both: unchanged
        {-124, 0, 1, 124},   // the direction is wrapped first
    };
    for (const Bounce& b : bounces) {
        EXPECT_EQ(BounceDirection(b.direction, b.surface, b.mode), b.expected)
            << b.direction << " on " << b.surface << " mode " << b.mode;
    }
}

TEST_F(AngleHelpersTest, OverlapApproachAndRotatedOffsets) {
    EXPECT_EQ(CirclesOverlap(5, 5, 0, 0, 10, 0), 0);
    EXPECT_EQ(CirclesOverlap(5, 5, 0, 0, 9.9, 0), 1);
    EXPECT_EQ(Approach(5, -2, 10), 7);
    EXPECT_EQ(Approach(9, 2, 10), 10);
    EXPECT_EQ(Approach(10, 2, 10), 10);
    EXPECT_EQ(Approach(10, 3, 2), 7);
    EXPECT_EQ(ApproachShort(-5, 3, -7), -7);
    EXPECT_EQ(ApproachShort(32767, 10, 32760), 32760);
    EXPECT_EQ(ApproachInt(0, -2147483647 - 1, 10), 10) << "the most negative step does not overflow";
    EXPECT_EQ(RotatedOffsetX(0, 10, 0, 256), 0.0);
    EXPECT_EQ(RotatedOffsetY(0, 10, 0, 256), 10.0);
    EXPECT_DOUBLE_EQ(RotatedOffsetX(5, 0, 10, 0), 5.0);
    EXPECT_DOUBLE_EQ(RotatedOffsetY(5, 0, 10, 0), 15.0);
    EXPECT_DOUBLE_EQ(RotatedOffsetY(5, 0, -10, 0), -5.0);
    // -512.7 must become -512 and so 512, where the cosine is -1; rounding down to -513 would miss
    // -10.
    EXPECT_DOUBLE_EQ(RotatedOffsetX(0, 10, 0, -512.7), -10.0) << "the angle is truncated, then wrapped";
}

struct BalanceCase {
    const char* name;
    short difficulty;
    unsigned char forced;
    int frames;
    int expectedFrames;
    double speed;
    double expectedSpeed;
    double bulletSpeed;
    double expectedBulletSpeed;
};

TEST(BalanceTest, FactorsComeFromTheRowOfTheDifficulty) {
    // Factors are in thousandths. With 0 as second argument, column 0 multiplies frames and
    // divides speeds, and column 3 scales bullet speeds, with a further 1.5: on INSANE 4 * 0.7 *
    // 1.5 = 4.2. The 1s elsewhere make a read of the wrong column show.
    const int table[4][6] = {{2000, 1, 1, 2000, 1, 1},
                             {1500, 1, 1, 1000, 1, 1},
                             {30, 1, 1, 500, 1, 1},
                             {1000, 1, 1, 700, 1, 1}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c) BalanceTable[r][c] = table[r][c];
    const BalanceCase cases[] = {
        {"EASY", 0, 0, 100, 200, 2.0, 1.0, 8.0, 16.0},
        {"NORMAL", 1, 0, 100, 150, 3.0, 2.0, 8.0, 12.0},
        {"HARD, raised to 4", 2, 0, 100, 4, 3.0, 100.0, 8.0, 6.0},
        {"INSANE", 3, 0, 60, 60, 3.0, 3.0, 4.0, 4.2},
        {"outside the rows reads INSANE", 7, 0, 60, 60, 3.0, 3.0, 4.0, 4.2},
        {"negative reads INSANE", -1, 0, 60, 60, 3.0, 3.0, 4.0, 4.2},
        {"forced INSANE on EASY", 0, 1, 60, 60, 3.0, 3.0, 4.0, 4.2},
        {"zero frames stay zero", 0, 0, 0, 0, 0.0, 0.0, 0.0, 0.0},
        {"one frame becomes four", 3, 0, 1, 4, -2.0, -2.0, -4.0, -4.2},
    };
    for (const BalanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Difficulty = c.difficulty;
        ForceInsaneBalance = c.forced;
        EXPECT_EQ(BalanceFrames(c.frames, 0), c.expectedFrames);
        EXPECT_DOUBLE_EQ(BalanceSpeed(c.speed, 0), c.expectedSpeed);
        EXPECT_NEAR(BalanceBulletSpeed(c.bulletSpeed, 0), c.expectedBulletSpeed, 1e-12);
    }
    Difficulty = 1;
    ForceInsaneBalance = 0;
}

TEST(BalanceTest, BuiltInTableScalesNormalAndLeavesInsaneAsStated) {
    ScopedWorkDir dir;   // no balance file: the built-in factors stand
    // Must replace rows left by an earlier test: a leftover NORMAL factor of 1500 would give 90
    // frames, not 120.
    LoadBalance();
    struct Case {
        short difficulty;
        int frames;
        double speed;
        double bulletSpeed;
    };
    const Case cases[] = {{1, 120, 1.5, 4.2}, {3, 60, 3.0, 6.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        Difficulty = c.difficulty;
        EXPECT_EQ(BalanceFrames(60, 0), c.frames);
        EXPECT_DOUBLE_EQ(BalanceSpeed(3.0, 0), c.speed);
        EXPECT_NEAR(BalanceBulletSpeed(4.0, 0), c.bulletSpeed, 1e-12);
    }
    Difficulty = 1;
}

TEST(BalanceTest, AZeroFactorNeverDividesByZero) {
    for (auto& row : BalanceTable)
        for (int& v : row) v = 0;
    Difficulty = 1;
    // The product is 0, but a nonzero frame count is raised to at least 4; only a stated count of
    // zero stays zero.
    EXPECT_EQ(BalanceFrames(100, 0), 4);
    EXPECT_EQ(BalanceSpeed(2.5, 0), 2.5) << "the stated speed is kept";
    EXPECT_EQ(BalanceBulletSpeed(3.0, 0), 0.0);
    EXPECT_EQ(BalanceFrames(100, 9), 4) << "a column outside the table reads the nearest one";
}

}  // namespace
