// random_input_soak [--frames N] [--seconds S] [--seed N] [--stall-ms N] [--report-seconds N]
//
// Runs the real game loop on the demo data set with random held keys, forced
// stage changes (every stage of the data on every difficulty, each pair once
// before any comes again) and the pacing off, for N frames or S seconds. It fails (exit
// status 1) when the heap in use keeps growing, and aborts with a message when
// no frame finishes within --stall-ms (default 1000): a frozen loop never
// comes back on its own. Sanitizer reports abort the program by themselves.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "demo_data/demo_files.h"
#include "platform/test_seams.h"
#include "screens/message_window.h"
#include "state/difficulty.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/work_dir.h"
#include "world/player.h"

extern "C" std::size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    long long frames = 0;
    double seconds = 0;
    unsigned seed = 1;
    int stallMs = 1000;
    double reportSeconds = 60;
};

// The keys of the default layout that play and drive the menus; the
// screenshot key is left out, so the run does not fill the disk.
struct WeightedKey {
    int code;
    int weight;
    bool tap;   // pressed for a few frames only (menus, weapon changes, the restart key)
};
constexpr WeightedKey Keys[] = {
    {203, 12, false}, {205, 12, false}, {200, 6, false}, {208, 6, false},   // arrows
    {30, 4, false},   {32, 4, false},   {17, 2, false},  {31, 2, false},    // A D W S
    {79, 12, false},  {80, 10, false},  {81, 8, false},                     // shoot, jump, jet
    {16, 2, true},    {18, 2, true},                                        // previous and next weapon
    {57, 1, true},    {29, 1, true},    {1, 1, true},    {28, 2, true},     // status, pause, escape, return
    {50, 1, true},                                                          // back to the title
};

// A stage and the difficulty to play it on.
struct StagePlay {
    short stage;
    short difficulty;
};

struct Sample {
    long long frame;
    double heapMb;
    double rssMb;
};

struct Soak {
    Options options;
    std::mt19937 random;
    long long frames = 0;              // frames of all runs
    long long nextToggle = 0;
    long long nextStageChange = 0;
    long long stageChanges = 0;
    // Every stage of the data on every difficulty, in a shuffled order that
    // starts again (shuffled anew) once all were taken.
    std::vector<StagePlay> plays;
    std::size_t nextPlay = 0;
    std::size_t playsTaken = 0;
    int runs = 0;
    bool held[256] = {};
    long long releaseAt[256] = {};   // frame at which a tapped key comes up again (0 none)
    bool done = false;
    Clock::time_point start;
    Clock::time_point lastReport;
    std::vector<Sample> samples;
    double peakRssMb = 0;
    double peakHeapMb = 0;
};
Soak S;

// What the watchdog prints; written by the game thread, read when it fires.
std::atomic<long long> FramesDone{0};
std::atomic<int> WatchedStage{0};
std::atomic<double> WatchedX{0}, WatchedY{0};

double HeapInUseMb() {
    if (__sanitizer_get_current_allocated_bytes != nullptr) {
        return __sanitizer_get_current_allocated_bytes() / 1048576.0;
    }
    const struct mallinfo2 info = mallinfo2();
    return (info.uordblks + info.hblkhd) / 1048576.0;
}

double ResidentMb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

double Elapsed() { return std::chrono::duration<double>(Clock::now() - S.start).count(); }

void TakeSample() {
    const Sample s{S.frames, HeapInUseMb(), ResidentMb()};
    S.samples.push_back(s);
    S.peakHeapMb = std::max(S.peakHeapMb, s.heapMb);
    S.peakRssMb = std::max(S.peakRssMb, s.rssMb);
}

void ToggleRandomKey() {
    int total = 0;
    for (const WeightedKey& k : Keys) total += k.weight;
    int pick = std::uniform_int_distribution<int>(0, total - 1)(S.random);
    for (const WeightedKey& k : Keys) {
        if ((pick -= k.weight) < 0) {
            S.held[k.code] = !S.held[k.code];
            InjectKey(k.code, S.held[k.code]);
            if (k.tap && S.held[k.code]) {
                S.releaseAt[k.code] = S.frames + std::uniform_int_distribution<int>(1, 6)(S.random);
            }
            return;
        }
    }
}

// The stages of the data: every main map of the easy folder,
// data_noenc/map/easy/areaAA/mapSS.fmf, is stage (AA - 1) x 100 + SS; so a
// stage added to the demo set joins the soak by itself.
std::vector<short> StagesOfData(const std::string& folder) {
    std::vector<short> stages;
    std::error_code error;
    for (const auto& area : std::filesystem::directory_iterator(folder + "/data_noenc/map/easy", error)) {
        int a = 0;
        if (std::sscanf(area.path().filename().c_str(), "area%2d", &a) != 1) continue;
        for (const auto& map : std::filesystem::directory_iterator(area.path(), error)) {
            const std::string name = map.path().filename().string();
            int number = 0;
            char end = 0;
            if (name.size() == 9 && std::sscanf(name.c_str(), "map%2d.fm%c", &number, &end) == 2 && end == 'f') {
                stages.push_back(static_cast<short>((a - 1) * 100 + number));
            }
        }
    }
    std::sort(stages.begin(), stages.end());
    return stages;
}

StagePlay NextPlay() {
    if (S.nextPlay == S.plays.size()) {
        std::shuffle(S.plays.begin(), S.plays.end(), S.random);
        S.nextPlay = 0;
    }
    ++S.playsTaken;
    return S.plays[S.nextPlay++];
}

void OnSoakFrame(int frame) {
    if (frame == 0) {
        // A new run starts with nothing held.
        std::memset(S.held, 0, sizeof S.held);
        std::memset(S.releaseAt, 0, sizeof S.releaseAt);
        InjectAllKeysUp();
    }
    ++S.frames;
    FramesDone.store(S.frames, std::memory_order_relaxed);
    WatchedStage.store(CurrentStageId, std::memory_order_relaxed);
    WatchedX.store(PlayerX, std::memory_order_relaxed);
    WatchedY.store(PlayerY, std::memory_order_relaxed);

    for (int code = 0; code < 256; ++code) {
        if (S.releaseAt[code] != 0 && S.releaseAt[code] <= S.frames) {
            S.releaseAt[code] = 0;
            S.held[code] = false;
            InjectKey(code, false);
        }
    }
    while (S.nextToggle <= S.frames) {
        ToggleRandomKey();
        S.nextToggle += std::uniform_int_distribution<int>(1, 40)(S.random);
    }
    if (S.frames >= S.nextStageChange && StageAssetsLoaded == 1 && CurrentStageId > 0 && Paused == 0 &&
        MessageWindowOpen == 0) {
        const StagePlay play = NextPlay();
        PreviousStageId = CurrentStageId;
        CurrentStageId = play.stage;
        Difficulty = play.difficulty;
        StageExitReason = ExitReasonNone;
        StageEndFlag = 1;
        ++S.stageChanges;
        S.nextStageChange = S.frames + std::uniform_int_distribution<int>(15, 45)(S.random);
    }
    if (S.frames % 1000 == 0) TakeSample();
    if (Elapsed() - std::chrono::duration<double>(S.lastReport - S.start).count() >= S.options.reportSeconds) {
        S.lastReport = Clock::now();
        const Sample& s = S.samples.empty() ? Sample{0, 0, 0} : S.samples.back();
        std::printf("soak: %.0f s, %lld frames, %lld stage changes, stage %d, heap %.1f MB, resident %.1f MB\n",
                    Elapsed(), S.frames, S.stageChanges, CurrentStageId, s.heapMb, s.rssMb);
        std::fflush(stdout);
    }
    const bool framesDone = S.options.frames > 0 && S.frames >= S.options.frames;
    const bool timeDone = S.options.seconds > 0 && Elapsed() >= S.options.seconds;
    if (framesDone || timeDone) {
        S.done = true;
        SimulateWindowClose();
    }
}

void Watchdog(int stallMs) {
    long long seen = FramesDone.load();
    auto lastChange = Clock::now();
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const long long now = FramesDone.load();
        if (now < 0) return;
        if (now != seen) {
            seen = now;
            lastChange = Clock::now();
        } else if (Clock::now() - lastChange > std::chrono::milliseconds(stallMs)) {
            std::fprintf(stderr,
                         "soak: FREEZE: no frame finished within %d ms after frame %lld (stage %d, player at %.17g, "
                         "%.17g)\n",
                         stallMs, now, WatchedStage.load(), WatchedX.load(), WatchedY.load());
            std::fflush(stderr);
            std::abort();
        }
    }
}

bool ParseOptions(int argc, char** argv, Options* o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const char* value = argv[i + 1];
        if (name == "--frames") o->frames = std::atoll(value);
        else if (name == "--seconds") o->seconds = std::atof(value);
        else if (name == "--seed") o->seed = static_cast<unsigned>(std::strtoul(value, nullptr, 10));
        else if (name == "--stall-ms") o->stallMs = std::atoi(value);
        else if (name == "--report-seconds") o->reportSeconds = std::atof(value);
        else return false;
    }
    return argc % 2 == 1 && (o->frames > 0 || o->seconds > 0) && o->stallMs > 0;
}

// Heap growth that does not settle: the lowest heap of the last quarter of the
// run against the highest of its second quarter (the first one warms up the
// caches of every stage).
bool HeapKeepsGrowing(double marginMb, double* early, double* late) {
    const std::size_t n = S.samples.size();
    if (n < 8) return false;
    *early = 0;
    *late = 1e300;
    for (std::size_t i = n / 4; i < n / 2; ++i) *early = std::max(*early, S.samples[i].heapMb);
    for (std::size_t i = n - n / 4; i < n; ++i) *late = std::min(*late, S.samples[i].heapMb);
    return *late > *early + marginMb;
}

}  // namespace

int main(int argc, char** argv) {
    if (!ParseOptions(argc, argv, &S.options)) {
        std::fprintf(stderr,
                     "usage: random_input_soak --frames N | --seconds S [--seed N] [--stall-ms N] "
                     "[--report-seconds N]\n");
        return 2;
    }
    S.random.seed(S.options.seed);
    ScopedWorkDir dir;
    if (WriteDemoData(dir.Path()) != 0) {
        std::fprintf(stderr, "soak: cannot write the demo data into %s\n", dir.Path().c_str());
        return 1;
    }
    const std::vector<short> stages = StagesOfData(dir.Path());
    if (stages.empty()) {
        std::fprintf(stderr, "soak: no stage maps in %s\n", dir.Path().c_str());
        return 1;
    }
    for (short stage : stages) {
        for (short difficulty = 0; difficulty < 4; ++difficulty) S.plays.push_back({stage, difficulty});
    }
    S.nextPlay = S.plays.size();   // shuffled before the first is taken
    std::printf("soak: %zu stages on 4 difficulties\n", stages.size());
    std::printf("soak: seed %u, %s %g, demo data in %s\n", S.options.seed,
                S.options.frames > 0 ? "frames" : "seconds",
                S.options.frames > 0 ? static_cast<double>(S.options.frames) : S.options.seconds, dir.Path().c_str());
    std::fflush(stdout);

    S.start = S.lastReport = Clock::now();
    TakeSample();
    std::thread watchdog(Watchdog, S.options.stallMs);
    double worstFrameMs = 0;
    while (!S.done) {
        HeadlessRun run;
        run.frames = INT_MAX;
        run.useTestClock = false;
        run.framePeriodMs = 0;
        run.startStageId = 1;
        run.difficulty = static_cast<short>(std::uniform_int_distribution<int>(0, 3)(S.random));
        run.onFrame = OnSoakFrame;
        ++S.runs;
        const HeadlessResult result = RunHeadless(run);
        worstFrameMs = std::max(worstFrameMs, result.worstFrameMs);
        // The game may end by itself (a quit the keys chose): start it again,
        // unless it ended at once (a signal asked the program to stop).
        if (!S.done && result.framesRun < 60) {
            std::fprintf(stderr, "soak: the game ended after %d frames with status %d; stopping\n", result.framesRun,
                         result.exitCode);
            FramesDone.store(-1);
            watchdog.join();
            return 1;
        }
    }
    FramesDone.store(-1);
    watchdog.join();

    const double seconds = Elapsed();
    std::printf("soak: %lld frames in %.1f s (%.0f frames/s), %d game starts, %lld forced stage changes, worst frame "
                "%.1f ms\n",
                S.frames, seconds, S.frames / seconds, S.runs, S.stageChanges, worstFrameMs);
    std::printf("soak: %zu of the %zu stage and difficulty pairs taken\n", std::min(S.playsTaken, S.plays.size()),
                S.plays.size());
    std::printf("soak: peak heap %.1f MB, peak resident %.1f MB\n", S.peakHeapMb, S.peakRssMb);
    const std::size_t n = S.samples.size();
    for (int q = 1; q <= 4; ++q) {
        const Sample& s = S.samples[std::max<std::size_t>(1, n * q / 4) - 1];
        std::printf("soak: at frame %lld: heap %.1f MB, resident %.1f MB\n", s.frame, s.heapMb, s.rssMb);
    }
    double early = 0, late = 0;
    if (HeapKeepsGrowing(8.0, &early, &late)) {
        std::fprintf(stderr, "soak: the heap keeps growing: %.1f MB in the second quarter, at least %.1f MB at the end\n",
                     early, late);
        return 1;
    }
    std::printf("soak: no freeze, heap flat\n");
    return 0;
}
