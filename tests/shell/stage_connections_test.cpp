/*
 * Checks how stages lead to one another and which background and sky each one gets. The tests
 * compare tables of expected values with the results of the functions under test. Their inputs are
 * partly globals: GetExitDestination reads CurrentStageId and GetArrivalDoor reads
 * PreviousStageId, so these must be set before each call. GetBackgroundVariant also writes the
 * drift globals, which the last test watches.
 */
#include <gtest/gtest.h>

#include "shell/stage_loading.h"
#include "state/stage_connections.h"
#include "state/stage_flow.h"

namespace {

class StageConnectionsTest : public ::testing::Test {
protected:
    // The globals outlive a test, so they are put back to zero for whichever runs next.
    void TearDown() override {
        CurrentStageId = 0;
        PreviousStageId = 0;
        BackgroundDriftX = 0.0;
        BackgroundDriftY = 0.0;
    }
};

TEST_F(StageConnectionsTest, ExitDestinations) {
    struct Case { short from; short marker; short to; };
    // Within a later area the marker is added to the area's hundred: 101 with 14 gives 114, and
    // 501 with -1 gives 499. Listed links override this, as 327 with 28 gives 501 while 31 gives
    // 331.
    const Case cases[] = {
        {13, 14, 101}, {2, 21, 201}, {5, 23, 116}, {36, 27, 331}, {1, 31, 401},
        {7, 5, 5}, {1, 0, 0}, {1, -1, -1},
        {101, 0, 13}, {116, 17, 22}, {101, 14, 114}, {101, 5, 105},
        {201, 0, 20}, {210, 21, 221},
        {331, 0, 26}, {327, 28, 501}, {327, 31, 331},
        {401, 0, 30}, {402, 1, 401},
        {501, 0, 327}, {502, 28, 528}, {501, 5, 505}, {501, -1, 499},
    };
    for (const Case& c : cases) {
        CurrentStageId = c.from;
        EXPECT_EQ(GetExitDestination(c.marker), c.to) << c.from << " door " << c.marker;
    }
}

TEST_F(StageConnectionsTest, ArrivalDoors) {
    struct Case { short previous; short entered; short door; };
    // Without a special link the door is the previous stage's number within its hundred: 331 to
    // 327 arrives at 31, 103 to 1 at 3.
    const Case cases[] = {
        {101, 13, 14}, {116, 5, 23}, {205, 20, 21}, {330, 26, 27}, {402, 30, 31},
        {13, 101, 0}, {22, 116, 17}, {14, 101, 14},
        {20, 201, 0}, {26, 331, 0}, {527, 327, 28}, {30, 401, 0}, {327, 501, 0},
        {7, 5, 7}, {331, 327, 31}, {102, 101, 2}, {103, 1, 3},
        {0, 1, 0}, {0, 101, 0}, {0, 327, 0},   // no previous stage: door 0 everywhere
    };
    for (const Case& c : cases) {
        PreviousStageId = c.previous;
        EXPECT_EQ(GetArrivalDoor(c.entered), c.door) << c.previous << " -> " << c.entered;
    }
}

TEST_F(StageConnectionsTest, ExitsAndArrivalsAreInverse) {
    // Leaving 13 through door 14 and back again arrives at door 14.
    CurrentStageId = 13;
    const short there = GetExitDestination(14);
    PreviousStageId = 13;
    EXPECT_EQ(GetArrivalDoor(there), 0);
    CurrentStageId = there;
    // The way back needs both globals, one for the exit and one for the arrival.
    PreviousStageId = there;
    const short back = GetExitDestination(0);
    EXPECT_EQ(back, 13);
    EXPECT_EQ(GetArrivalDoor(back), 14);
}

TEST_F(StageConnectionsTest, BackgroundVariantsAndSkies) {
    struct Case { short stage; short variant; short sky; };
    const Case cases[] = {
        {1, 1, 1}, {2, 3, -1}, {3, 1, 1}, {4, 2, 2}, {9, 4, 3}, {10, 5, 3}, {11, 6, 4}, {36, 6, 4}, {37, 1, 1},
        {101, 3, -1}, {102, 1, 1}, {109, 2, 2}, {111, 4, 3}, {112, 5, 3}, {123, 1, 1},
        {201, 3, -1}, {206, 2, -1}, {202, 1, 1}, {217, 1, 1}, {211, 3, -1}, {215, 3, -1}, {222, 1, 1},
        {301, 3, -1}, {312, 1, 1}, {307, 2, -1}, {314, 4, 1}, {315, 5, 1}, {320, 6, -1}, {300, 1, 1},
        {401, 3, -1}, {402, 1, 1}, {403, 2, 1}, {423, 1, 1},
        {501, 2, -1}, {503, 3, -1}, {504, 1, 1}, {505, 2, -1}, {523, 4, -1}, {524, 5, -1}, {526, 2, -1},
        {600, 1, 1}, {-1, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetBackgroundVariant(c.stage), c.variant) << c.stage;
        EXPECT_EQ(GetSkyPicture(c.stage), c.sky) << c.stage;
    }
}

TEST_F(StageConnectionsTest, OnlyAreaOneVariantSixDrifts) {
    struct Case { short stage; double driftX; };
    const Case cases[] = {{11, -1.6}, {35, -1.6}, {320, 0.0}, {12, 0.0}};
    for (const Case& c : cases) {
        BackgroundDriftX = 0.0;
        // A nonzero start shows whether Y was written: stage 11 resets it to 0, while 320, also
        // variant 6, leaves the 5.
        BackgroundDriftY = 5.0;
        GetBackgroundVariant(c.stage);
        EXPECT_DOUBLE_EQ(BackgroundDriftX, c.driftX) << c.stage;
        EXPECT_DOUBLE_EQ(BackgroundDriftY, c.driftX != 0.0 ? 0.0 : 5.0) << c.stage;
    }
}

}  // namespace
