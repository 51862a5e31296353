// Times the work of PresentFrame without its frame wait: the view stretched
// onto a 1280 x 720 window and flipped, by the presentation the platform chooses
// (the window surface on the dummy driver), and by SDL's software renderer with
// its streaming texture. Reported as a fraction of the 17 ms frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"
#include "platform/test_seams.h"
#include "state/options.h"
#include "state/presentation.h"

namespace {

void PresentWith(benchmark::State& state, const char* path) {
    SetDrawThreads(static_cast<int>(state.range(0)));
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    RequestPresentPath(path);
    ChangeWindowMode(1);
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
    state.SetLabel(CurrentPresentPath());
    ShutdownPlatform();
    ResetPresentationState();
    RequestPresentPath("auto");
    SetDrawThreads(0);
}

void BM_PresentFrame(benchmark::State& state) {
    PresentWith(state, "auto");
}

void BM_PresentFrameSoftwareRenderer(benchmark::State& state) {
    PresentWith(state, "software");
}

// The argument is the number of drawing threads, 0 for the default.
BENCHMARK(BM_PresentFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PresentFrameSoftwareRenderer)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
