// Start-up shared by the frame benchmarks: the platform on the dummy video
// driver with the presentation it chooses by itself (the window surface there),
// a 1280 x 720 window, the view as the draw target, and plain filled pictures
// of the given sizes to draw with.
#pragma once

#include <cstdlib>

#include "platform/platform.h"
#include "state/presentation.h"

inline bool StartBenchPlatform(const int* widths, const int* heights, int count, int* pictures) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ChangeWindowMode(1);
    if (InitPlatform() != 0) return false;
    SetScreenMode(1280, 720, 32, 60);
    ViewTarget = CreateRenderTarget(ViewWidth, ViewHeight, 0);
    for (int i = 0; i < count; ++i) {
        pictures[i] = CreateRenderTarget(widths[i], heights[i], 1);
        SetRenderTarget(pictures[i]);
        DrawRect(0, 0, widths[i], heights[i], PackColor(40 * i % 256, 210, 255 - 30 * i % 256), 1);
    }
    SetRenderTarget(ViewTarget);
    return true;
}
