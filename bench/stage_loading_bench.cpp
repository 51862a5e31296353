// Stage loading time: the largest demo map and a full 512 x 192 map, each read
// and decoded by LoadStage with the stage's assets kept (no sheets or sounds).
// Reported in milliseconds and as a fraction of one 17 ms frame.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "demo_maps.h"
#include "shell/stage_loading.h"
#include "state/difficulty.h"
#include "state/stage_flow.h"
#include "system/files.h"

namespace {

// A temporary folder with the demo maps and one full-size map, as the working directory.
struct BenchFolder {
    std::string path;
    char previous[PATH_MAX] = {};
    BenchFolder() {
        char pattern[] = "/tmp/stage_bench_XXXXXX";
        path = mkdtemp(pattern);
        WriteDemoMaps(path.c_str());
        WriteFullMap(path + "/data_noenc/map/easy/area01/map05.fmf");
        if (getcwd(previous, sizeof previous) == nullptr || chdir(path.c_str()) != 0) {
            std::abort();
        }
    }
    ~BenchFolder() {
        if (chdir(previous) != 0) {
            std::abort();
        }
        const std::string cmd = "rm -rf '" + path + "'";
        if (std::system(cmd.c_str()) != 0) {
            std::abort();
        }
    }
    // Every layer busy: floors, chips, spawn marks and attributes on every cell.
    static void WriteFullMap(const std::string& file) {
        const std::uint32_t width = 512, height = 192, layers = 5;
        std::vector<std::uint16_t> cells(width * height * layers);
        for (std::uint32_t i = 0; i < cells.size(); ++i) {
            const std::uint32_t layer = i / (width * height);
            const std::uint32_t cell = i % (width * height);
            const std::uint16_t values[5] = {static_cast<std::uint16_t>(cell % 16), 0x0101,
                                             static_cast<std::uint16_t>(cell % 7), static_cast<std::uint16_t>(cell % 3),
                                             static_cast<std::uint16_t>(cell % 90)};
            cells[i] = values[layer];
        }
        std::ofstream out(file, std::ios::binary);
        const std::uint32_t header[4] = {0, static_cast<std::uint32_t>(cells.size() * 2), width, height};
        out.write("FMF_", 4);
        out.write(reinterpret_cast<const char*>(&header[1]), 12);
        const char tail[4] = {32, 32, static_cast<char>(layers), 16};
        out.write(tail, 4);
        out.write(reinterpret_cast<const char*>(cells.data()), static_cast<std::streamsize>(cells.size() * 2));
    }
};

void LoadKeptStage(benchmark::State& state, short stageId) {
    BenchFolder folder;
    UseTestClock(0);
    Difficulty = 1;
    double totalMs = 0.0;
    for (auto _ : state) {
        CurrentStageId = stageId;
        PreviousStageId = 0;
        KeepStageAssets = 1;
        const auto start = std::chrono::steady_clock::now();
        const int loaded = LoadStage();
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (loaded != 1) {
            state.SkipWithError("the stage did not load");
            break;
        }
    }
    UseRealClock();
    // Plain numbers, so the report reads "ms=2.1 frame_fraction=0.12".
    const double perLoadMs = state.iterations() > 0 ? totalMs / static_cast<double>(state.iterations()) : 0.0;
    state.counters["ms"] = perLoadMs;
    state.counters["frame_fraction"] = perLoadMs / 17.0;
}

void BM_LoadLargestDemoStage(benchmark::State& state) {
    LoadKeptStage(state, 502);   // the 72 x 16 wrapping stage
}
BENCHMARK(BM_LoadLargestDemoStage)->Unit(benchmark::kMillisecond);

void BM_LoadFullSizeStage(benchmark::State& state) {
    LoadKeptStage(state, 5);   // 512 x 192 cells, five layers
}
BENCHMARK(BM_LoadFullSizeStage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
