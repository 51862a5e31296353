// A walk of the route driver kept as a replay fixture: recorded once (the
// driver plays, QUELVARIS_RECORD_REPLAY=1), then replayed from its key events
// and checked against its checksums. A walk test names its plans, where the
// recording starts and how the test follows a run (its frame hook and the
// reset of its watch); the runs, the recording and the twice-alike check are
// the same for every walk.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "demo_data/demo_files.h"
#include "support/headless_runner.h"
#include "support/replay_checks.h"
#include "support/replay_fixture.h"
#include "support/route_driver.h"
#include "support/work_dir.h"

struct RouteWalk {
    const RoutePlan* plans = nullptr;
    int planCount = 0;
    short stage = 0;                                // where the recording starts
    int recordFrameLimit = 0;                       // the longest a recording may run
    const char* fixtureFile = "";                   // in tests/fixtures/replay/
    const char* from = "";                          // for the fixture's header: "stage 201"
    const char* testFile = "";
    void (*onFrame)(int) = nullptr;                 // calls RouteFrame and watches the run
    void (*resetWatch)(bool recording) = nullptr;   // a clean watch before each run
    short difficulty = 1;
    int interval = 100;
};

inline std::string RouteWalkPath(const RouteWalk& walk) {
    return std::string(QUELVARIS_FIXTURES_DIR) + "/replay/" + walk.fixtureFile;
}

// One run on the demo data: the route driver plays it (recording) or the
// fixture's key events do.
inline HeadlessResult RunRouteWalk(const RouteWalk& walk, const ReplayFixture& fixture, bool recording) {
    ScopedWorkDir dir;
    EXPECT_EQ(WriteDemoData(dir.Path()), 0);
    walk.resetWatch(recording);
    BeginRoute(walk.plans, walk.planCount, recording);
    HeadlessRun run;
    run.frames = recording ? walk.recordFrameLimit : fixture.frames;
    if (!recording) run.events = fixture.events;
    run.checksumInterval = fixture.interval;
    run.startStageId = static_cast<short>(fixture.stage);
    run.difficulty = static_cast<short>(fixture.difficulty);
    run.drawPixels = false;   // a walk checks the game state only, and is long
    run.onFrame = walk.onFrame;
    return RunHeadless(run);
}

// The route driver plays the walk; the fixture gets its key events (its
// checksums come from the replay of those events).
inline void RecordRouteWalk(const RouteWalk& walk, ReplayFixture* fixture) {
    fixture->stage = walk.stage;
    fixture->difficulty = walk.difficulty;
    fixture->interval = walk.interval;
    const HeadlessResult played = RunRouteWalk(walk, *fixture, true);
    ASSERT_EQ(RouteFailedFrame(), -1) << "the route driver failed at frame " << RouteFailedFrame() << ": "
                                      << RouteFailure() << " (QUELVARIS_ROUTE_TRACE=1 shows the walk)";
    fixture->frames = played.framesRun;
    fixture->events = RouteEvents();
    SetRouteWalkLines(fixture, walk.from, walk.testFile);
}

// The fixture of the walk, read, or recorded again when QUELVARIS_RECORD_REPLAY
// is set; then two replays of it, which must agree. first, the stages the
// first replay entered, and whatever keep takes from the test's watch right
// after it, are the first replay's. Use under ASSERT_NO_FATAL_FAILURE; end
// the test with RecordOrCompareReplay(RouteWalkPath(walk), fixture, first).
inline void ReplayRouteWalkTwice(const RouteWalk& walk, ReplayFixture* fixture, HeadlessResult* first,
                                 std::vector<short>* stages, const std::function<void()>& keep) {
    const std::string path = RouteWalkPath(walk);
    if (std::getenv("QUELVARIS_RECORD_REPLAY") != nullptr) {
        ASSERT_NO_FATAL_FAILURE(RecordRouteWalk(walk, fixture));
    } else {
        ASSERT_TRUE(ReadReplayFixture(path, fixture)) << path;
    }
    *first = RunRouteWalk(walk, *fixture, false);
    *stages = RouteStages();
    if (keep) keep();
    const HeadlessResult second = RunRouteWalk(walk, *fixture, false);
    ASSERT_NO_FATAL_FAILURE(ExpectReplaysAlike(*fixture, *first, second));
}
