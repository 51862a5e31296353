// The door of a boss's gun or hatch part (the stage 213 and 412 bosses): it
// opens a frame every third count up to its open frame and then counts the
// frames it stands open; idle, it waits 8 counts and closes a frame every
// third count down to its shut frame.
#include <gtest/gtest.h>

#include <vector>

#include "enemies/stage/stage_parts.h"
#include "world/object_pools.h"

namespace {

TEST(StagePartDoorTest, OpensAFrameEveryThirdCountThenCountsTheFramesItStandsOpen) {
    EnemyPart p{};
    p.frame = 10;
    std::vector<bool> open;
    for (int i = 1; i <= 8; ++i) open.push_back(OpenPartDoor(&p, 12));
    // Frame 11 on the 3rd call, 12 (open) on the 6th.
    EXPECT_EQ(open, (std::vector<bool>{false, false, false, false, false, true, true, true}));
    EXPECT_EQ(p.frame, 12);
    EXPECT_EQ(p.work3, 3) << "the frames it has stood open";
}

TEST(StagePartDoorTest, IdleItWaitsEightCountsThenClosesAFrameEveryThirdDownToItsShutFrame) {
    EnemyPart p{};
    p.frame = 12;
    std::vector<int> frames;
    for (int i = 1; i <= 20; ++i) {
        ClosePartDoor(&p, 10);
        frames.push_back(p.frame);
    }
    // Counts 8, 9, 10 move work1 to 3 (frame 11); 11, 12, 13 to 6 (frame 10).
    const std::vector<int> expected = {12, 12, 12, 12, 12, 12, 12, 12, 12, 11, 11, 11, 10, 10, 10, 10, 10, 10, 10, 10};
    EXPECT_EQ(frames, expected);
}

}  // namespace
