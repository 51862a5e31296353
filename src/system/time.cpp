/*
 * Supplies the millisecond clock, the waits and the calendar date, from the system or from a test
 * source. The test clock and the fixed date are switched separately, through shared file-level
 * variables. Readings and deadlines use the same 31-bit millisecond scale, so a deadline is built
 * from an earlier reading.
 */
#include "system/files.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace {

bool TestClockOn = false;
long long TestClockNow = 0;
bool FixedDateOn = false;
LocalDateTime FixedDate{};

// The origin is fixed by the first call and kept from then on, so readings and sleeps measure from
// the same moment.
std::chrono::steady_clock::time_point ClockStart() {
    static const auto start = std::chrono::steady_clock::now();
    return start;
}

}  // namespace

int GetMilliseconds() {
    if (TestClockOn) {
        return static_cast<int>(TestClockNow & 0x7FFFFFFF);
    }
    const auto elapsed = std::chrono::steady_clock::now() - ClockStart();
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    // Keeping the low 31 bits means the reading is never negative; after 2147483647 it starts
    // again at 0.
    return static_cast<int>(ms & 0x7FFFFFFF);
}

void LocalDateTimeOfSeconds(long long seconds, LocalDateTime* out) {
    if (out == nullptr) {
        return;
    }
    *out = LocalDateTime{};
    const std::time_t moment = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_r(&moment, &local) == nullptr) {
        return;
    }
    // The C library counts years from 1900 and months from 0, so 100 and 0 become 2000 and 1.
    out->year = local.tm_year + 1900;
    out->month = local.tm_mon + 1;
    out->day = local.tm_mday;
    out->hour = local.tm_hour;
    out->minute = local.tm_min;
    out->second = local.tm_sec;
}

void UseFixedLocalDateTime(const LocalDateTime* moment) {
    FixedDateOn = moment != nullptr;
    // Copied, so the caller's struct may go away after the call.
    FixedDate = moment != nullptr ? *moment : LocalDateTime{};
}

void GetLocalDateTime(LocalDateTime* out) {
    if (FixedDateOn) {
        if (out != nullptr) *out = FixedDate;
        return;
    }
    LocalDateTimeOfSeconds(static_cast<long long>(std::time(nullptr)), out);
}

void SleepMilliseconds(int milliseconds) {
    if (milliseconds < 0) {
        milliseconds = 0;
    }
    if (TestClockOn) {
        // Advance at least one tick so that a wait loop on the test clock ends.
        TestClockNow += milliseconds > 0 ? milliseconds : 1;
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void SleepUntilMilliseconds(int deadline) {
    if (TestClockOn) {
        const long long now = TestClockNow & 0x7FFFFFFF;
        // From 100, a deadline of 116 adds 16; one of 90 still adds 1, so a loop around this call
        // makes progress.
        TestClockNow += deadline > now ? deadline - now : 1;
        return;
    }
    const auto start = ClockStart();
    const long long elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    // The part masked off, elapsed - now, is added back to place the deadline on the unmasked
    // clock. With elapsed 2147483748, now is 100, and a deadline of 150 wakes at 2147483798, 50 ms
    // ahead.
    const long long now = elapsed & 0x7FFFFFFF;
    if (deadline <= now) {
        return;
    }
    // The moment the masked clock reads the deadline, slept to directly.
    const auto wake = start + std::chrono::milliseconds(elapsed - now + deadline);
    std::this_thread::sleep_until(wake);
}

void UseTestClock(int startMilliseconds) {
    TestClockOn = true;
    TestClockNow = startMilliseconds;
}

void AdvanceTestClock(int milliseconds) {
    TestClockNow += milliseconds;
}

void UseRealClock() {
    TestClockOn = false;
}

bool IsTestClockOn() {
    return TestClockOn;
}
