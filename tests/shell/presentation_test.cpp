#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/test_seams.h"
#include "shell/game_state.h"
#include "state/input.h"
#include "state/presentation.h"
#include "state/stage_flow.h"
#include "system/files.h"
#include "support/work_dir.h"
#include "world/player.h"

namespace {

TEST(ViewPlacementTest, EachScreenModeGetsItsRectangleAndSize) {
    struct Case {
        int mode;
        ViewRectangle rect;
        int width, height;
    };
    const Case cases[] = {
        {0, {0, 60, 640, 420}, 640, 480},
        {1, {0, 96, 1024, 672}, 1024, 768},
        {2, {0, 40, 1280, 760}, 1280, 800},
        {3, {0, 0, 1280, 720}, 1280, 720},
        {-1, {0, 0, 1280, 720}, 1280, 720},
        {4, {0, 0, 1280, 720}, 1280, 720},
        {3276, {0, 0, 1280, 720}, 1280, 720},
    };
    for (const Case& c : cases) {
        const ViewRectangle r = ViewRectangleOfMode(c.mode);
        EXPECT_EQ(r.x1, c.rect.x1) << c.mode;
        EXPECT_EQ(r.y1, c.rect.y1) << c.mode;
        EXPECT_EQ(r.x2, c.rect.x2) << c.mode;
        EXPECT_EQ(r.y2, c.rect.y2) << c.mode;
        // The view keeps its 16:9 shape across the full width, centred vertically.
        EXPECT_EQ((r.x2 - r.x1) * 9, (r.y2 - r.y1) * 16) << c.mode;
        int width = 0;
        int height = 0;
        ScreenSizeOfMode(c.mode, &width, &height);
        EXPECT_EQ(width, c.width) << c.mode;
        EXPECT_EQ(height, c.height) << c.mode;
        EXPECT_EQ(r.y1, height - r.y2) << c.mode;
    }
}

TEST(ScreenshotNameTest, PadsToFourDigitsAndNeverCuts) {
    struct Case {
        int number;
        const char* name;
    };
    const Case cases[] = {
        {0, "ScreenShots/SS0000.bmp"},
        {7, "ScreenShots/SS0007.bmp"},
        {9999, "ScreenShots/SS9999.bmp"},
        {10000, "ScreenShots/SS10000.bmp"},
        {2147483647, "ScreenShots/SS2147483647.bmp"},
    };
    for (const Case& c : cases) {
        char name[64];
        ASSERT_TRUE(FormatScreenshotPath(c.number, name, sizeof name));
        EXPECT_STREQ(name, c.name);
    }
    char tiny[8];
    EXPECT_FALSE(FormatScreenshotPath(7, tiny, sizeof tiny));
}

// The screenshot button takes a picture (and the number moves on) only in the
// frame it is pressed, outside the key and pad menus, with a number to give it
// and its pad slot one of the 16 there are; a slot beyond them never shoots.
TEST(ScreenshotButtonTest, TakesOneOnlyWhenJustPressedUnblockedNumberedAndOnAPadSlot) {
    struct Case {
        const char* name;
        std::uint32_t slot;
        int held;              // the slot's hold counter (every slot's, for a slot beyond the 16)
        unsigned char blocked;
        int number;
        int numberAfter;
    };
    const Case cases[] = {
        {"just pressed", 5, 1, 0, 7, 8},
        {"on the last slot", 15, 1, 0, 7, 8},
        {"on the first slot", 0, 1, 0, 7, 8},
        {"held a second frame", 5, 2, 0, 7, 7},
        {"not pressed", 5, 0, 0, 7, 7},
        {"in the key and pad menus", 5, 1, 1, 7, 7},
        {"without a number", 5, 1, 0, -1, -1},
        {"slot 16", 16, 1, 0, 7, 7},
        {"slot 40", 40, 1, 0, 7, 7},
    };
    ScopedWorkDir dir;   // no ScreenShots folder: the number moves on all the same
    for (const Case& c : cases) {
        for (int& counter : ButtonHoldCounters) counter = c.slot < PadSlotCount ? 0 : c.held;
        if (c.slot < PadSlotCount) ButtonHoldCounters[c.slot] = c.held;
        PadSlotOfAction[PadActionScreenshot] = c.slot;
        ScreenshotsBlocked = c.blocked;
        ScreenshotNumber = c.number;
        TakeScreenshot();
        EXPECT_EQ(ScreenshotNumber, c.numberAfter) << c.name;
    }
    ResetGameState();
}

class PacingTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseTestClock(1000);
        FramePeriodMs = 17;
        LastFrameTime = 1000;
    }
    void TearDown() override {
        UseRealClock();
        ResetPresentationState();
    }
};

TEST_F(PacingTest, AFastFrameIsStretchedTo17Milliseconds) {
    AdvanceTestClock(3);   // the frame's own work
    WaitForFrameEnd();
    EXPECT_EQ(GetMilliseconds(), 1017);
    EXPECT_EQ(LastFrameTime, 1017);
    // Frame after frame the ends fall 17 ms apart.
    for (int frame = 2; frame <= 5; ++frame) {
        AdvanceTestClock(frame);
        WaitForFrameEnd();
        EXPECT_EQ(LastFrameTime, 1000 + 17 * frame);
    }
}

TEST_F(PacingTest, ASlowFrameIsNotWaitedForAndNotMadeUp) {
    AdvanceTestClock(40);
    WaitForFrameEnd();
    EXPECT_EQ(GetMilliseconds(), 1040);
    EXPECT_EQ(LastFrameTime, 1040);
    // The next wait counts from the end of this one, not from the 17 ms grid.
    AdvanceTestClock(5);
    WaitForFrameEnd();
    EXPECT_EQ(LastFrameTime, 1057);
}

TEST_F(PacingTest, AFrameOfExactlyThePeriodDoesNotWait) {
    AdvanceTestClock(17);
    WaitForFrameEnd();
    EXPECT_EQ(LastFrameTime, 1017);
}

TEST_F(PacingTest, PeriodZeroOrAClockBehindTheLastFrameNeverWaits) {
    FramePeriodMs = 0;
    WaitForFrameEnd();
    EXPECT_EQ(GetMilliseconds(), 1000);
    FramePeriodMs = 17;
    LastFrameTime = 5000;   // a clock that wrapped around
    WaitForFrameEnd();
    EXPECT_EQ(GetMilliseconds(), 1000);
    EXPECT_EQ(LastFrameTime, 1000);
}

}  // namespace

// A window closed while a stage exit runs holds the exit, so that the quit
// does not turn into a change of stage: the program wires this at start.
TEST(WindowClosedTest, AWindowClosedWhilePresentingHoldsARunningStageExit) {
    ASSERT_EQ(InitPlatform(), 0);
    UseTestClock(1000);
    FramePeriodMs = 0;
    StageExitFlag = 1;
    PlayerDeathTimer = 0;
    EXPECT_EQ(PresentFrame(), 1);
    EXPECT_EQ(PlayerDeathTimer, 0) << "an open window leaves the exit running";
    SimulateWindowClose();
    EXPECT_EQ(PresentFrame(), 0);
    EXPECT_EQ(PlayerDeathTimer, 1);
    UseRealClock();
    ShutdownPlatform();
    ResetGameState();
}
