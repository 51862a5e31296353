// The steps every replay test shares: run a fixture's script from freshly
// written demo data, check that two runs agree, and compare the first run with
// the recorded checksums (or record them with QUELVARIS_RECORD_REPLAY=1).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "demo_data/demo_files.h"
#include "support/headless_runner.h"
#include "support/replay_fixture.h"
#include "support/work_dir.h"

namespace replay_checks_detail {
inline int GrantFrame = -1;
inline void (*TestFrame)(int) = nullptr;
// The fixture's weapon grant in its frame, then the test's own look at the frame.
inline void ReplayFrame(int frame) {
    if (frame == GrantFrame) GrantReplayWeapons();
    if (TestFrame != nullptr) TestFrame(frame);
}
}  // namespace replay_checks_detail

// One run of the fixture's script in a new work folder holding the demo data,
// with its weapon grant; prepare (when given) may add to the folder before the
// game starts.
inline HeadlessResult RunReplayFixture(const ReplayFixture& fixture, void (*onFrame)(int),
                                       const std::function<void(const std::string& dir)>& prepare = {}) {
    ScopedWorkDir dir;
    EXPECT_EQ(WriteDemoData(dir.Path()), 0);
    if (prepare) prepare(dir.Path());
    HeadlessRun run;
    run.frames = fixture.frames;
    run.events = fixture.events;
    run.checksumInterval = fixture.interval;
    run.startStageId = static_cast<short>(fixture.stage);
    run.difficulty = static_cast<short>(fixture.difficulty);
    replay_checks_detail::GrantFrame = fixture.grantFrame;
    replay_checks_detail::TestFrame = onFrame;
    run.onFrame = replay_checks_detail::ReplayFrame;
    return RunHeadless(run);
}

// The first run ended well with one checksum per interval, and the second gave
// the same ones. Use under ASSERT_NO_FATAL_FAILURE.
inline void ExpectReplaysAlike(const ReplayFixture& fixture, const HeadlessResult& first,
                               const HeadlessResult& second) {
    EXPECT_EQ(first.exitCode, 0);
    ASSERT_EQ(first.checksums.size(), static_cast<size_t>((fixture.frames - 1) / fixture.interval + 1));
    EXPECT_EQ(FirstMismatchFrame(first.checksums, second, fixture.interval), -1) << "the same input replays differently";
}

// Reads the fixture at path and replays it twice, each run from a cleared
// watch (the test's global that onFrame fills), and checks that the runs
// agree; first and firstWatch keep the first run. Use under
// ASSERT_NO_FATAL_FAILURE.
template <typename Watch>
void ReplayFixtureTwice(const std::string& path, void (*onFrame)(int), Watch& watch, ReplayFixture* fixture,
                        HeadlessResult* first, Watch* firstWatch) {
    ASSERT_TRUE(ReadReplayFixture(path, fixture)) << path;
    watch = Watch{};
    *first = RunReplayFixture(*fixture, onFrame);
    *firstWatch = watch;
    watch = Watch{};
    const HeadlessResult second = RunReplayFixture(*fixture, onFrame);
    ASSERT_NO_FATAL_FAILURE(ExpectReplaysAlike(*fixture, *first, second));
}

// Records the run's checksums into the fixture when QUELVARIS_RECORD_REPLAY is
// set (and skips the test), otherwise reports the first frame where the run
// differs from the recording. The last step of a test.
inline void RecordOrCompareReplay(const std::string& path, const ReplayFixture& fixture, const HeadlessResult& run) {
    if (std::getenv("QUELVARIS_RECORD_REPLAY") != nullptr) {
        ASSERT_TRUE(WriteReplayFixture(path, fixture, run.checksums));
        GTEST_SKIP() << "recorded " << run.checksums.size() << " checksums into " << path;
    }
    ASSERT_FALSE(fixture.checksums.empty()) << "no recorded checksums: run once with QUELVARIS_RECORD_REPLAY=1";
    const int mismatch = FirstMismatchFrame(fixture.checksums, run, fixture.interval);
    EXPECT_EQ(mismatch, -1) << "the replay first differs from the recording at frame " << mismatch;
}
