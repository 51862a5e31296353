// Loading the sprite sheets of the demo set: the graphics-mode pass
// (LoadCommonSprites and LoadStandardEnemySprites) and an area change, in
// milliseconds, and the resident memory once everything is loaded, in MB.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "demo_data/demo_media.h"
#include "platform/platform.h"
#include "platform/test_seams.h"
#include "shell/common_sprites.h"
#include "state/area_sprites.h"
#include "state/options.h"
#include "state/sound.h"

namespace {

// The demo media in a temporary working folder and a started platform, for the whole run.
struct MediaSession {
    std::string folder;
    std::filesystem::path previous;
    // Set as the constructor's last step, so it stays false after any early return; the benchmarks
    // then skip with an error and the destructor leaves the platform alone.
    bool ready = false;

    MediaSession() {
        // The final 0 keeps a value already in the environment, so another driver can be chosen
        // from outside. These must be set before InitPlatform.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
        char pattern[] = "/tmp/quelvaris-bench-media-XXXXXX";
        // mkdtemp writes the real name over the X's in pattern, which is why pattern is a writable
        // array.
        if (mkdtemp(pattern) == nullptr || WriteDemoMedia(pattern) != 0) {
            return;
        }
        folder = pattern;
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        if (InitPlatform() != 0) {
            return;
        }
        SetTransparentColor(255, 0, 255);
        SoundVolume = 100;
        ready = true;
    }
    ~MediaSession() {
        if (ready) {
            ShutdownPlatform();
        }
        std::error_code ignored;
        // Tests folder, not ready, so the media are also removed when InitPlatform failed. The
        // working directory is restored first, because it lies inside the folder being deleted.
        if (!folder.empty()) {
            std::filesystem::current_path(previous, ignored);
            std::filesystem::remove_all(folder, ignored);
        }
    }
};

MediaSession& Session() {
    // Built on the first call and shared by both benchmarks, then destroyed at program exit.
    static MediaSession session;
    return session;
}

double ResidentMegabytes() {
    long pages = 0;
    long resident = 0;
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (file == nullptr) {
        return 0.0;
    }
    // The second field of statm is the resident size in pages: 25600 pages of 4096 bytes give 100
    // MB. A failed open or read gives 0.
    if (std::fscanf(file, "%ld %ld", &pages, &resident) != 2) {
        resident = 0;
    }
    std::fclose(file);
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_LoadCommonAndStandardEnemySprites(benchmark::State& state) {
    if (!Session().ready) {
        state.SkipWithError("the demo media or the platform is not there");
        return;
    }
    double resident = 0.0;
    for (auto _ : state) {
        LoadCommonSprites();
        LoadStandardEnemySprites();
        // Untimed: an area is added so that the memory reading covers a full set, then everything
        // is freed so that the next pass loads from scratch.
        state.PauseTiming();
        LoadAreaSprites(1);
        resident = ResidentMegabytes();
        FreeAreaSprites();
        FreeCommonSprites();
        FreeStandardEnemySprites();
        state.ResumeTiming();
    }
    state.counters["resident_MB"] = resident;
    state.counters["live_handles_after"] = CountLiveHandles();
}
BENCHMARK(BM_LoadCommonAndStandardEnemySprites)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_AreaChange(benchmark::State& state) {
    if (!Session().ready) {
        state.SkipWithError("the demo media or the platform is not there");
        return;
    }
    LoadCommonSprites();
    LoadStandardEnemySprites();
    LoadCommonSounds();
    short area = 1;
    LoadAreaSprites(area);
    for (auto _ : state) {
        // Cycles 1 to 6: area 1 gives 2, and area 6 gives 6 % 6 + 1 = 1. Area 1 was loaded before
        // the loop, so the first timed call is already a change.
        area = static_cast<short>(area % 6 + 1);   // each change releases one area and loads the next
        LoadAreaSprites(area);
    }
    // Read before the frees below, while the last area, the common and enemy sprites and the
    // sounds are still loaded.
    state.counters["resident_MB"] = ResidentMegabytes();
    FreeAreaSprites();
    FreeCommonSprites();
    FreeStandardEnemySprites();
    ReleaseAllSounds();
}
BENCHMARK(BM_AreaChange)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
