/*
 * Checks the global sine and cosine tables, entry by entry, and the repeatability of the seeded
 * random generator. Both keep state between calls, so the table tests rebuild the tables first and
 * the random test reseeds before each sequence.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "world/angles.h"
#include "world/random.h"

namespace {

TEST(SinCosTablesTest, QuarterTurnsAreExactAndTheRestFollowTheSteps) {
    BuildSinCosTables();
    EXPECT_EQ(SineTable[0], 0.0);
    EXPECT_EQ(SineTable[512], 0.0);
    EXPECT_EQ(CosineTable[256], 0.0);
    EXPECT_EQ(CosineTable[768], 0.0);
    EXPECT_EQ(CosineTable[0], 1.0);
    EXPECT_NEAR(SineTable[256], 1.0, 1e-12);
    EXPECT_NEAR(SineTable[768], -1.0, 1e-12);
    EXPECT_NEAR(CosineTable[512], -1.0, 1e-12);
    // Entries come from an angle accumulated by repeated addition of pi / 512,
    // so entry 768 is not exactly the sine of 768 * step.
    const double step = 3.1415926535898 / 512;
    double angle = 0.0;
    for (int i = 0; i < AngleUnits; ++i) {
        // The sine of the accumulated angle need not be exactly 0 at the half turn, where the
        // table holds a true 0.0, so the entries checked above are left out here.
        if (i != 0 && i != 512) {
            ASSERT_EQ(SineTable[i], std::sin(angle)) << i;
        }
        if (i != 256 && i != 768) {
            ASSERT_EQ(CosineTable[i], std::cos(angle)) << i;
        }
        angle += step;
    }
    // 0 points right, 256 down (+y).
    EXPECT_GT(SineTable[128], 0.0);
    EXPECT_GT(CosineTable[128], 0.0);
    EXPECT_LT(CosineTable[384], 0.0);
}

TEST(SinCosTablesTest, RebuildingRestoresOverwrittenEntries) {
    BuildSinCosTables();
    const double before = SineTable[100];
    // One computed entry and one that is held at exactly zero are spoiled, so that a rebuild has
    // to rewrite both kinds.
    SineTable[100] = 5.0;
    CosineTable[256] = 0.5;
    BuildSinCosTables();
    EXPECT_EQ(SineTable[100], before);
    EXPECT_EQ(CosineTable[256], 0.0);
}

TEST(RandomTest, SameSeedSameSequenceInRange) {
    int first[64];
    SeedRandom(1);
    for (int& value : first) {
        value = NextRandom();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 32767);
    }
    SeedRandom(1);
    for (int value : first) {
        EXPECT_EQ(NextRandom(), value);
    }
    SeedRandom(2);
    int differences = 0;
    for (int value : first) {
        differences += NextRandom() != value ? 1 : 0;
    }
    // Two seeds may agree on single values by chance, so one difference among the 64 is enough.
    EXPECT_GT(differences, 0);
}

}  // namespace
