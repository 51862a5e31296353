// Reading an event flag of a named area, whatever the current area: the
// ending and the escape read flag 6 of area 6 (the rescued cargo).
#include <gtest/gtest.h>

#include <cstring>

#include "state/area_sprites.h"
#include "state/progress.h"

namespace {

TEST(AreaFlagOfTest, ReadsTheNamedAreaOnlyAndNothingOutsideTheAreas) {
    std::memset(LiveProgress.areaEventFlags, 0, sizeof LiveProgress.areaEventFlags);
    CurrentArea = 6;
    SetAreaEventFlag(6);
    SetAreaEventFlag(40);
    CurrentArea = 2;
    EXPECT_EQ(TestAreaEventFlag(6), 0) << "the current area's flag";
    EXPECT_EQ(TestAreaEventFlagOf(6, 6), 1);
    EXPECT_EQ(TestAreaEventFlagOf(6, 40), 1) << "second word";
    EXPECT_EQ(TestAreaEventFlagOf(6, 5), 0);
    EXPECT_EQ(TestAreaEventFlagOf(5, 6), 0);
    for (short area : {0, 7, -1, 1000}) EXPECT_EQ(TestAreaEventFlagOf(area, 6), 0) << area;
    for (short n : {-1, 62, 32767}) EXPECT_EQ(TestAreaEventFlagOf(6, n), 0) << n;
}

}  // namespace
