// Times one frame of the demo hub (stage 2) as the game has it: the demo data
// written to a temporary folder, a game started there through the real game loop, and,
// once the stage has run a second with the player standing, the benchmarks run
// from inside the loop's frame hook:
//   BM_DemoStageFrame/N   RunGameFrame and the composition of its draws into the
//                         view (N drawing threads, 0 the default), no pacing;
//   BM_DemoStageUpdate    RunGameFrame alone, its draws dropped.
// Each reports its share of the 17 ms frame (Google Benchmark prints the ratio
// with a time unit: "0.10s" there means 0.10). The loop then ends as a closed
// window ends it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "demo_data/demo_files.h"
#include "platform/compositor.h"
#include "platform/platform.h"
#include "platform/test_seams.h"
#include "saves/save_slots.h"
#include "shell/main_loop.h"
#include "state/difficulty.h"
#include "state/options.h"
#include "state/presentation.h"
#include "state/stage_flow.h"
#include "world/game_frame.h"
#include "world/object_drawing.h"

namespace {

constexpr short DemoStage = 2;   // the hub
constexpr int FramesBeforeTiming = 60;

int StageFrames = 0;
bool Measured = false;

void ReportShare(benchmark::State& state) {
    state.counters["of_17ms_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * 0.017,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Reading one pixel back carries out every queued draw.
void Compose() {
    std::uint32_t pixel = 0;
    ReadTargetPixels(ViewTarget, 0, 0, 1, 1, &pixel);
    benchmark::DoNotOptimize(pixel);
}

// The view as the running frame draws into it.
void StartDrawingTheView() {
    Compose();   // whatever the loop had queued
    SetRenderTarget(ViewTarget);
    SetClipRect(0, 0, ViewWidth, PlayViewHeight());
}

void BM_DemoStageFrame(benchmark::State& state) {
    SetDrawThreads(static_cast<int>(state.range(0)));
    StartDrawingTheView();
    for (auto _ : state) {
        RunGameFrame();
        Compose();
    }
    ReportShare(state);
    SetDrawThreads(0);
}
BENCHMARK(BM_DemoStageFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DemoStageUpdate(benchmark::State& state) {
    StartDrawingTheView();
    for (auto _ : state) {
        RunGameFrame();
        DiscardDrawCommands();
    }
    ReportShare(state);
}
BENCHMARK(BM_DemoStageUpdate)->Unit(benchmark::kMillisecond)->UseRealTime();

// Called by every presented frame: the benchmarks once the stage has run a while, then the window closes.
void OnPresentFrame() {
    FramePeriodMs = 0;
    if (Measured) {
        return;
    }
    if (StageAssetsLoaded == 0 || CurrentStageId != DemoStage) {
        StageFrames = 0;
        return;
    }
    if (++StageFrames < FramesBeforeTiming) {
        return;
    }
    benchmark::RunSpecifiedBenchmarks();
    Measured = true;
    SetRenderTarget(BackBufferTarget);
    SimulateWindowClose();
}

// A new game on the demo stage, in place of the title screens.
int StartDemoGame() {
    RestartFlag = 0;
    ConfigResetPending = 0;
    CurrentSaveSlot = -1;
    Difficulty = 1;
    CurrentStageId = DemoStage;
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    char pattern[] = "/tmp/quelvaris-bench-demo-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::fprintf(stderr, "demo_frame_bench: cannot make a temporary folder\n");
        return 1;
    }
    const std::string folder = pattern;
    const std::filesystem::path previous = std::filesystem::current_path();
    int result = 1;
    if (WriteDemoData(folder) != 0) {
        std::fprintf(stderr, "demo_frame_bench: cannot write the demo data\n");
    } else {
        std::filesystem::current_path(folder);
        PresentFrameHookFunction = OnPresentFrame;
        TitleMenuReplacement = StartDemoGame;
        WinMain();
        PresentFrameHookFunction = nullptr;
        TitleMenuReplacement = nullptr;
        if (Measured) {
            result = 0;
        } else {
            std::fprintf(stderr, "demo_frame_bench: the game ended before demo stage %d ran\n", DemoStage);
        }
    }
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::current_path(previous, ignored);
    std::filesystem::remove_all(folder, ignored);
    return result;
}
