// The frame wait on the real clock: 600 frames of 5 ms of busy work each,
// paced to 17 ms, once by the game's wait (a sleep to the frame's deadline)
// and once by the former wait (a sleep to 2 ms before the deadline, then a
// watch of the clock). Prints the spread of frame lengths and the CPU time the
// waiting thread spent per frame. Run it on a loaded machine to see the tail.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

#include "state/presentation.h"
#include "system/files.h"

namespace {

using Clock = std::chrono::steady_clock;

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

void BusyWork(double ms) {
    const auto end = Clock::now() + std::chrono::duration<double, std::milli>(ms);
    while (Clock::now() < end) {
    }
}

// The wait as it was: sleep to 2 ms before the end, then watch the clock.
void SpinningWait() {
    long long elapsed = static_cast<long long>(GetMilliseconds()) - LastFrameTime;
    while (elapsed >= 0 && elapsed < FramePeriodMs) {
        const long long remaining = FramePeriodMs - elapsed;
        SleepMilliseconds(remaining > 2 ? static_cast<int>(remaining - 2) : 0);
        elapsed = static_cast<long long>(GetMilliseconds()) - LastFrameTime;
    }
    LastFrameTime = GetMilliseconds();
}

void Measure(const char* name, void (*wait)()) {
    constexpr int Frames = 600;
    std::vector<double> lengths;
    lengths.reserve(Frames);
    FramePeriodMs = 17;
    LastFrameTime = GetMilliseconds();
    auto last = Clock::now();
    double waitCpu = 0;
    for (int i = 0; i < Frames; ++i) {
        BusyWork(5.0);
        const double before = ThreadCpuMs();
        wait();
        waitCpu += ThreadCpuMs() - before;
        const auto now = Clock::now();
        lengths.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
    std::sort(lengths.begin(), lengths.end());
    std::printf("%-28s median %.2f ms, slowest 1%% from %.2f ms, worst %.2f ms, wait CPU %.3f ms a frame\n", name,
                lengths[Frames / 2], lengths[Frames - Frames / 100], lengths.back(), waitCpu / Frames);
}

}  // namespace

int main() {
    Measure("sleep to the deadline", WaitForFrameEnd);
    Measure("sleep, then 2 ms of spin", SpinningWait);
    Measure("sleep to the deadline", WaitForFrameEnd);
    Measure("sleep, then 2 ms of spin", SpinningWait);
    return 0;
}
