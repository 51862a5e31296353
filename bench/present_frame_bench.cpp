// Times the work of PresentFrame without its frame wait: the view stretched
// onto a 1280 x 720 window and flipped, on the software renderer. Reported as
// a fraction of the 17 ms frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"
#include "shell/options.h"
#include "shell/presentation.h"

namespace {

void BM_PresentFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    if (InitPlatform() != 0) {
        state.SkipWithError("the platform did not start");
        return;
    }
    ScreenMode = 3;
    SetScreenMode(1280, 720, 32, 60);
    ViewTarget = CreateRenderTarget(ViewWidth, ViewHeight, 0);
    ViewCopyTarget = CreateRenderTarget(ViewWidth, ViewHeight, 0);
    FramePeriodMs = 0;   // no wait: only the presentation work is timed
    PresentFrame();
    for (auto _ : state) {
        benchmark::DoNotOptimize(PresentFrame());
    }
    // Seconds per frame divided by 0.017: the share of the frame budget.
    state.counters["of_17ms_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 0.017,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    ReleaseHandle(ViewTarget);
    ReleaseHandle(ViewCopyTarget);
    ViewTarget = 0;
    ViewCopyTarget = 0;
    ShutdownPlatform();
    ResetPresentationState();
}

BENCHMARK(BM_PresentFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
