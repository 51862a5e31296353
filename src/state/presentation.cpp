/*
 * Ends one frame and prepares the next. PresentFrame takes a screenshot if asked, stretches the
 * view onto the back buffer, updates the frame count, pumps the window messages, presents, waits
 * out the frame, then selects and blackens the view for new drawing. ViewReady tells whether a
 * drawn view is waiting, and the render target changes several times on the way, so the order of
 * the steps matters.
 */
#include "state/presentation.h"

#include <climits>
#include <cstdio>

#include "platform/platform.h"
#include "state/decimal_text.h"
#include "state/input.h"
#include "state/options.h"
#include "state/stage_flow.h"

int ViewTarget = 0;
int ViewCopyTarget = 0;
unsigned char ViewReady = 0;
short FramePeriodMs = 17;
int LastFrameTime = 0;
int FpsFrameTally = 0;
int FpsWindowStart = 0;
int FpsCount = 0;
int ScreenshotNumber = 0;
unsigned char ScreenshotsBlocked = 0;
PresentFrameHook PresentFrameHookFunction = nullptr;
void (*WindowClosedHook)() = nullptr;

namespace {

// Widened before subtracting, so two clock values far apart cannot overflow an int.
long long ElapsedSince(int start) {
    return static_cast<long long>(GetMilliseconds()) - start;
}

}  // namespace

// Each rectangle is 16:9 with equal bars above and below. Mode 0 gives 640 x 360 from y 60 to 420,
// which leaves 60 rows on either side of a 480-row screen.
ViewRectangle ViewRectangleOfMode(int screenMode) {
    switch (screenMode) {
    case 0:
        return {0, 60, 640, 420};
    case 1:
        return {0, 96, 1024, 672};
    case 2:
        return {0, 40, 1280, 760};
    default:
        return {0, 0, 1280, 720};
    }
}

void ScreenSizeOfMode(int screenMode, int* width, int* height) {
    switch (screenMode) {
    case 0:
        *width = 640;
        *height = 480;
        break;
    case 1:
        *width = 1024;
        *height = 768;
        break;
    case 2:
        *width = 1280;
        *height = 800;
        break;
    default:
        *width = 1280;
        *height = 720;
        break;
    }
}

// Four digits are a minimum: 12 gives SS0012.bmp and 12345 gives SS12345.bmp.
bool FormatScreenshotPath(int number, char* buffer, int size) {
    return FormatText(buffer, size, "ScreenShots/SS%04d.bmp", number) > 0;
}

void BlitViewToWindow() {
    const ViewRectangle r = ViewRectangleOfMode(ScreenMode);
    DrawImageStretched(r.x1, r.y1, r.x2, r.y2, ViewTarget, 1);
}

void TakeScreenshot() {
    const std::uint32_t slot = PadSlotOfAction[PadActionScreenshot];
    // A count of exactly 1 is the first frame of the press, so holding the button saves one
    // picture.
    if (ScreenshotsBlocked == 1 || slot >= PadSlotCount || ButtonHoldCounters[slot] != 1 || ScreenshotNumber < 0) {
        return;
    }
    char path[64];
    bool named = FormatScreenshotPath(ScreenshotNumber, path, sizeof path);
    // A number whose file is already there (a lost or reset counter file,
    // pictures copied in) is passed over: a screenshot never replaces a file.
    while (named && PlainPathExists(path)) {
        if (ScreenshotNumber == INT_MAX) {
            ScreenshotNumber = -1;
            return;
        }
        ++ScreenshotNumber;
        named = FormatScreenshotPath(ScreenshotNumber, path, sizeof path);
    }
    // The number advances whether or not the file can be saved; past the
    // largest int screenshots simply stop, as with any negative number.
    ScreenshotNumber = ScreenshotNumber == INT_MAX ? -1 : ScreenshotNumber + 1;
    if (!named) {
        return;
    }
    // Leaves ViewCopyTarget selected, so the caller has to choose its own target afterwards, as
    // PresentFrame does.
    SetRenderTarget(ViewCopyTarget);
    DrawImage(0, 0, ViewTarget, 1);
    SaveTargetImage(0, 0, ViewWidth, ViewHeight, path, 80, 2, -1);
}

void WaitForFrameEnd() {
    // A loop, since a sleep may end early. With a last time of 1000 and a period of 17 it sleeps
    // until 1017. The mask keeps a deadline past the largest int within the clock's non-negative
    // range.
    long long elapsed = ElapsedSince(LastFrameTime);
    // A clock that went backwards (wrapped) ends the wait instead of stalling the game.
    // The wait sleeps to the frame's deadline itself: no core spins on the clock.
    while (elapsed >= 0 && elapsed < FramePeriodMs) {
        SleepUntilMilliseconds(static_cast<int>((static_cast<long long>(LastFrameTime) + FramePeriodMs) & 0x7FFFFFFF));
        elapsed = ElapsedSince(LastFrameTime);
    }
    // Takes the real time and not the deadline, so a late frame is not made up for by shorter
    // ones.
    LastFrameTime = GetMilliseconds();
}

unsigned char PresentFrame() {
    if (RestartFlag == 1) {
        return 0;
    }
    if (ViewReady == 1) {
        // Must come before the view is blackened at the end of this function, as it copies the
        // finished picture.
        TakeScreenshot();
        SetRenderTarget(BackBufferTarget);
        ViewReady = 0;
        SetScaleFilter(1);
        BlitViewToWindow();
        SetScaleFilter(0);
    }

    ++FpsFrameTally;
    const int now = GetMilliseconds();
    const long long sinceWindow = static_cast<long long>(now) - FpsWindowStart;
    // The count is the number of frames in just over a second: with 17 ms frames the 59th arrives
    // at 1003 ms and gives 59. The negative test starts a new window when the clock has jumped
    // back, which would otherwise freeze the count.
    if (sinceWindow > 1000 || sinceWindow < -1000) {
        FpsWindowStart = now;
        FpsCount = FpsFrameTally;
        FpsFrameTally = 0;
    }

    if (PresentFrameHookFunction != nullptr) {
        PresentFrameHookFunction();
    }
    unsigned char result = 1;
    // A closed window changes only the result; this frame is still presented and timed.
    if (PumpWindowMessages() == -1) {
        if (WindowClosedHook != nullptr) WindowClosedHook();
        result = 0;
    }
    PresentBackBuffer();
    SetRenderTarget(BackBufferTarget);
    ViewReady = 0;
    // Clears the back buffer so that the area around the view holds nothing from the previous
    // frame.
    ClearTarget();

    WaitForFrameEnd();

    SetRenderTarget(ViewTarget);
    DrawRect(0, 0, ViewWidth, ViewHeight, PackColor(0, 0, 0), 1);
    ViewReady = 1;
    return result;
}

// The two hooks are not reset and stay installed.
void ResetPresentationState() {
    ViewTarget = 0;
    ViewCopyTarget = 0;
    ViewReady = 0;
    FramePeriodMs = 17;
    LastFrameTime = 0;
    FpsFrameTally = 0;
    FpsWindowStart = 0;
    FpsCount = 0;
    ScreenshotNumber = 0;
    ScreenshotsBlocked = 0;
}
