// Presenting a finished view: stretch onto the window, screenshots, FPS count,
// window messages and frame pacing.
#pragma once

#include "state/view_geometry.h"

extern int ViewTarget;              // the 896 x 504 view, 0 none
extern int ViewCopyTarget;          // a second view used only to save screenshots
extern unsigned char ViewReady;     // 1 once the view is selected and cleared for the next frame
extern short FramePeriodMs;         // minimum frame length, 17
extern int LastFrameTime;           // clock at the end of the previous frame's wait
extern int FpsFrameTally;
extern int FpsWindowStart;
extern int FpsCount;
extern int ScreenshotNumber;        // next screenshot file; negative disables screenshots
extern unsigned char ScreenshotsBlocked;

// 1 normally; 0 when the window was closed in this frame or a display restart is pending.
unsigned char PresentFrame();
void BlitViewToWindow();
void TakeScreenshot();

struct ViewRectangle {
    int x1, y1, x2, y2;
};
// Where the view lies on the screen of a screen mode (16:9, full width, centred).
ViewRectangle ViewRectangleOfMode(int screenMode);
// The screen size of a screen mode; any mode other than 0-2 is 1280 x 720.
void ScreenSizeOfMode(int screenMode, int* width, int* height);
// "ScreenShots/SS%04d.bmp"; false when the buffer is too small.
bool FormatScreenshotPath(int number, char* buffer, int size);
// Waits until FramePeriodMs has passed since LastFrameTime, then restarts the count.
void WaitForFrameEnd();

// Called once per PresentFrame before the window messages are pumped; null in the game.
// The headless runner uses it to act once per frame.
using PresentFrameHook = void (*)();
extern PresentFrameHook PresentFrameHookFunction;

// What a window closed in PresentFrame does to the running game (a stage exit
// under way must not turn the quit into a stage change); the shell installs it at start.
extern void (*WindowClosedHook)();

void ResetPresentationState();
