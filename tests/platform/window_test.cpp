// Start and end of the platform, screen modes and the closed-window paths.
#include "platform_fixture.h"

#include <csignal>
#include <cstdlib>
#include <string>

namespace {

using platform_test::PlatformTest;

// Takes the platform through start, use and shutdown, and checks the return code and the sizes at
// each step. The platform is one state shared by the whole process, and InitPlatform refuses to
// run twice. Tests under PlatformStartTest therefore start and stop it themselves, while those
// under PlatformTest expect it to be running when their body begins. A closed window is seen only
// through PumpWindowMessages, which returns -1 instead of 0, whether the close was simulated or
// came from a signal.
TEST(PlatformStartTest, StartsHeadlessAndAgainAfterShutdown) {
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(InitPlatform(), 0) << "round " << round;
        EXPECT_EQ(InitPlatform(), -1) << "a second start while running is refused";
        int width = 0, height = 0, fullScreen = -1;
        EXPECT_EQ(GetWindowInfo(&width, &height, &fullScreen), 0);
        EXPECT_EQ(width, 640);
        EXPECT_EQ(height, 480);
        EXPECT_EQ(PumpWindowMessages(), 0);
        const int target = CreateRenderTarget(32, 32, 0);
        EXPECT_GT(target, 0);
        // The window and the back buffer are not counted as handles: after one CreateRenderTarget
        // the count is exactly 1, in the second round too.
        EXPECT_EQ(CountLiveHandles(), 1);
        EXPECT_EQ(ShutdownPlatform(), 0);
        EXPECT_EQ(CountLiveHandles(), 0) << "shutdown releases every handle";
        EXPECT_EQ(GetWindowInfo(&width, &height, &fullScreen), -1);
    }
    EXPECT_EQ(ShutdownPlatform(), -1);
}

TEST(PlatformStartTest, FailsWithoutADisplay) {
    const char* saved = std::getenv("SDL_VIDEODRIVER");
    // The text is copied because setenv may replace the storage that getenv pointed to. Later the
    // pointer itself is only compared with null, which keeps "unset" apart from "set but empty".
    const std::string previous = saved != nullptr ? saved : "";
    setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);
    EXPECT_EQ(InitPlatform(), -1);
    // With no platform running the pump gives the same -1 as for a closed window, so a loop that
    // waits for -1 ends here too.
    EXPECT_EQ(PumpWindowMessages(), -1);
    EXPECT_EQ(CreateRenderTarget(8, 8, 0), -1);
    // The variable belongs to the whole process, so it is put back before the second start below,
    // which must succeed with the driver the test run was given.
    if (saved != nullptr) {
        setenv("SDL_VIDEODRIVER", previous.c_str(), 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
    }
    ASSERT_EQ(InitPlatform(), 0) << "a failed start leaves nothing behind";
    EXPECT_EQ(ShutdownPlatform(), 0);
}

// Restores an environment variable at the end of a test.
class ScopedEnv {
public:
    explicit ScopedEnv(const char* name) : name_(name) {
        const char* value = std::getenv(name);
        had_ = value != nullptr;
        if (had_) value_ = value;
    }
    ~ScopedEnv() {
        if (had_) setenv(name_, value_.c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Kept as a pointer and not copied, so the name must outlive the object; string literals do.
    const char* name_;
    // Tells an unset variable from an empty one: the first is unset again at the end, the second
    // is set back to empty.
    bool had_ = false;
    std::string value_;
};

TEST(PlatformStartTest, NoDisplayAndNoDriverAskedForFailsWithOneLine) {
    // The guards must come before the unsetenv calls, or they would record the variables as
    // already unset. Their destructors also run when ASSERT_NE leaves the test early.
    ScopedEnv driver("SDL_VIDEODRIVER"), display("DISPLAY"), wayland("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    ::testing::internal::CaptureStderr();
    const int started = InitPlatform();
    const std::string said = ::testing::internal::GetCapturedStderr();
    // A start that succeeds against expectation is undone here, since a platform left running
    // would make later starts in this process return -1.
    if (started == 0) ShutdownPlatform();
    EXPECT_EQ(started, -1) << "a game nobody can see must not start";
    // One line of ours (the display libraries SDL probes may add their own).
    const std::size_t first = said.find("quelvaris: ");
    ASSERT_NE(first, std::string::npos) << said;
    // The search resumes one character after the first hit, so npos means that the prefix occurs
    // exactly once.
    EXPECT_EQ(said.find("quelvaris: ", first + 1), std::string::npos) << said;
}

TEST(PlatformStartTest, DriverThatShowsNothingStartsWhenAskedFor) {
    // (The offscreen driver is left out: its GL libraries leak at exit.)
    ScopedEnv driver("SDL_VIDEODRIVER");
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    EXPECT_EQ(InitPlatform(), 0);
    EXPECT_EQ(ShutdownPlatform(), 0);
}

// A program that calls exit() while the platform runs (a fuzz driver at its
// end, a fatal error) ends with its own exit code: the draw workers are joined
// on the way out instead of aborting the program.
TEST(PlatformStartTest, ExitWhileRunningEndsWithTheProgramsOwnCode) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The block runs in a child process. Code 3 marks a failed start and so cannot be mistaken for
    // the expected 7; an abort would end the child by a signal, which ExitedWithCode does not
    // accept.
    EXPECT_EXIT(
        {
            SetDrawThreads(4);
            if (InitPlatform() != 0) std::_Exit(3);
            std::exit(7);
        },
        ::testing::ExitedWithCode(7), "");
    EXPECT_EXIT(
        {
            SetDrawThreads(4);
            if (InitPlatform() != 0) std::_Exit(3);
            SetDrawThreads(2);   // a pool started again
            std::exit(7);
        },
        ::testing::ExitedWithCode(7), "");
}

TEST_F(PlatformTest, WindowedScreenModesGiveWindowAndBackBufferOfTheSize) {
    // The list grows, shrinks, changes the height alone (800 to 720) and returns to the first
    // size, so a size left over from an earlier mode shows up.
    const int sizes[][2] = {{640, 480}, {1024, 768}, {1280, 800}, {1280, 720}, {640, 480}};
    for (const auto& size : sizes) {
        ASSERT_EQ(SetScreenMode(size[0], size[1], 32, 60), 0);
        PumpWindowMessages();
        // The start values differ from the expected ones, so an output that is never written fails
        // the checks.
        int width = 0, height = 0, fullScreen = -1;
        ASSERT_EQ(GetWindowInfo(&width, &height, &fullScreen), 0);
        EXPECT_EQ(width, size[0]);
        EXPECT_EQ(height, size[1]);
        EXPECT_EQ(fullScreen, 0);
        int backWidth = 0, backHeight = 0;
        ASSERT_EQ(GetBackBufferSize(&backWidth, &backHeight), 0);
        EXPECT_EQ(backWidth, size[0]);
        EXPECT_EQ(backHeight, size[1]);
    }
}

TEST_F(PlatformTest, BackBufferDrawsAtItsLogicalSize) {
    ASSERT_EQ(SetScreenMode(1024, 768, 32, 60), 0);
    ASSERT_EQ(SetRenderTarget(BackBufferTarget), 0);
    ASSERT_EQ(ClearTarget(), 0);
    ASSERT_EQ(DrawRect(1000, 700, 1024, 768, PackColor(0, 255, 0), 1), 0);
    // Pixel (1023, 767) is the last one of a 1024 by 768 buffer, and x = 999 lies just left of the
    // rectangle, so drawing and reading both use unscaled coordinates.
    EXPECT_EQ(platform_test::Rgb(PixelAt(BackBufferTarget, 1023, 767)), 0x00FF00u);
    EXPECT_EQ(platform_test::Rgb(PixelAt(BackBufferTarget, 999, 767)), 0u);
    EXPECT_EQ(PresentBackBuffer(), 0);
}

TEST_F(PlatformTest, ViewStretchedOntoTheBackBufferLeavesBarsBlack) {
    ASSERT_EQ(SetScreenMode(640, 480, 32, 60), 0);
    const int view = CreateRenderTarget(896, 504, 0);
    ASSERT_GT(view, 0);
    ASSERT_EQ(SetRenderTarget(view), 0);
    DrawRect(0, 0, 896, 504, PackColor(0, 128, 255), 1);
    // Later frames repeat the same steps to show that presenting, clearing and switching the
    // filter leave nothing behind that changes the picture.
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_EQ(SetRenderTarget(BackBufferTarget), 0);
        SetScaleFilter(1);
        // The 896 by 504 view is 16:9, and so is its 640 by 360 destination. That leaves (480 -
        // 360) / 2 = 60 black rows above and below.
        ASSERT_EQ(DrawImageStretched(0, 60, 640, 420, view, 1), 0);
        SetScaleFilter(0);
        // Each entry is x, y and colour. Rows 59 and 420 lie just outside the picture, 60 and 419
        // just inside, so the bottom edge 420 is exclusive.
        const int expected[][3] = {{320, 59, 0}, {320, 60, 0x0080FF}, {0, 240, 0x0080FF}, {639, 419, 0x0080FF},
                                   {320, 420, 0}};
        for (const auto& e : expected) {
            EXPECT_EQ(platform_test::Rgb(PixelAt(BackBufferTarget, e[0], e[1])), static_cast<std::uint32_t>(e[2]))
                << "frame " << frame << " at (" << e[0] << ", " << e[1] << ")";
        }
        EXPECT_EQ(PumpWindowMessages(), 0);
        ASSERT_EQ(PresentBackBuffer(), 0);
        ASSERT_EQ(SetRenderTarget(BackBufferTarget), 0);
        ASSERT_EQ(ClearTarget(), 0);
    }
}

TEST_F(PlatformTest, FullScreenKeepsTheBackBufferSize) {
    // Mode 0 is full screen and 1 is windowed, the reverse of the fullScreen value that
    // GetWindowInfo reports.
    ASSERT_EQ(ChangeWindowMode(0), 0);
    ASSERT_EQ(SetScreenMode(1280, 720, 32, 60), 0);
    int width = 0, height = 0, fullScreen = 0;
    ASSERT_EQ(GetWindowInfo(&width, &height, &fullScreen), 0);
    EXPECT_EQ(fullScreen, 1);
    int backWidth = 0, backHeight = 0;
    ASSERT_EQ(GetBackBufferSize(&backWidth, &backHeight), 0);
    EXPECT_EQ(backWidth, 1280);
    EXPECT_EQ(backHeight, 720);
    ASSERT_EQ(ChangeWindowMode(1), 0) << "switches the live window back";
    ASSERT_EQ(GetWindowInfo(&width, &height, &fullScreen), 0);
    EXPECT_EQ(fullScreen, 0);
    // The size chosen during full screen carries over to the window after the switch back.
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
}

TEST(PlatformStartTest, WindowModeChosenBeforeStartIsUsedBySetScreenMode) {
    ASSERT_EQ(ChangeWindowMode(0), 0);
    ASSERT_EQ(InitPlatform(), 0);
    ASSERT_EQ(SetScreenMode(640, 480, 32, 60), 0);
    int width = 0, height = 0, fullScreen = 0;
    ASSERT_EQ(GetWindowInfo(&width, &height, &fullScreen), 0);
    EXPECT_EQ(fullScreen, 1);
    // The chosen mode carries over into a start, so windowed is put back for the tests that
    // follow.
    ChangeWindowMode(1);
    ShutdownPlatform();
}

TEST_F(PlatformTest, SimulatedCloseMakesThePumpReportTheClosedWindowForGood) {
    EXPECT_EQ(PumpWindowMessages(), 0);
    SimulateWindowClose();
    EXPECT_EQ(PumpWindowMessages(), -1);
    // The first report does not use up the closed state; it takes a shutdown and a new start to
    // get an open window.
    EXPECT_EQ(PumpWindowMessages(), -1);
    ShutdownPlatform();
    ASSERT_EQ(InitPlatform(), 0);
    EXPECT_EQ(PumpWindowMessages(), 0) << "a new start has an open window";
}

TEST(PlatformStartTest, CloseSimulatedBeforeTheStartClosesTheNewWindow) {
    SimulateWindowClose();
    ASSERT_EQ(InitPlatform(), 0);
    EXPECT_EQ(PumpWindowMessages(), -1);
    ShutdownPlatform();
    // The early close applies to one start only: the next one opens a window that stays open.
    ASSERT_EQ(InitPlatform(), 0);
    EXPECT_EQ(PumpWindowMessages(), 0);
    ShutdownPlatform();
}

class SignalCloseTest : public PlatformTest, public ::testing::WithParamInterface<int> {};

TEST_P(SignalCloseTest, SignalClosesTheWindow) {
    EXPECT_EQ(PumpWindowMessages(), 0);
    // The default action of these signals would end the process. The raise must return, leaving
    // the close to be reported by the next pump.
    ASSERT_EQ(std::raise(GetParam()), 0);
    EXPECT_EQ(PumpWindowMessages(), -1);
    EXPECT_EQ(PumpWindowMessages(), -1);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalCloseTest, ::testing::Values(SIGINT, SIGTERM, SIGHUP));

}  // namespace
