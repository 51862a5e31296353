// Walks through area 1 played only by recorded key input, replayed to their
// recorded checksums; every run also checks the stages the walk went
// through, the bosses the game records as beaten and the arrival in area 2.
// Re-recording (QUELVARIS_RECORD_REPLAY=1) plays each walk again with the
// route driver, from its plan of steps per stage, and writes the key events
// it made and the checksums into the fixture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "demo_data/demo_files.h"
#include "platform/test_seams.h"
#include "shell/area_sprites.h"
#include "shell/progress.h"
#include "shell/stage_flow.h"
#include "shell/stage_loading.h"
#include "support/headless_runner.h"
#include "support/replay_checks.h"
#include "support/replay_fixture.h"
#include "support/route_driver.h"
#include "support/work_dir.h"

namespace {

using A = RouteAction;
constexpr int Shoot = RouteKeyShoot;

constexpr int Interval = 100;
// The longest walk a recording may take; it ends soon after area 2 is reached.
constexpr int RecordFrameLimit = 30000;
// Frames the recording runs on in area 2.
constexpr int FramesInArea2 = 60;

constexpr short Stage10BossFlag = 5;

// ---- The plans ---------------------------------------------------------------------

// The stage 10 shaft, entered at its start: the machine gun from its pedestal
// in the corridor, the gate drops, the fight, and out through the door at the
// bottom of the shaft that the beaten boss leaves him at.
const RouteStep ShaftFromItsStart[] = {
    {A::Walk, 100},
    {A::UntilFree},
    {A::Fight},
    {A::Wait, 0, 0, 100},
    {A::Leave, -1},
};
// Stage 15 from the shaft: wait for the wall that goes up and down across
// the way to rise, then on under the crusher to stage 8.
const RouteStep Stage15ToStage8[] = {
    {A::Walk, 980},
    {A::WaitWall, 848, 300},
    {A::Leave, -1},
};
// Stage 8 the same way, to stage 13.
const RouteStep Stage8ToStage13[] = {
    {A::Walk, 1260},
    {A::WaitWall, 1120, 300},
    {A::Leave, -1},
};
// Stage 13 from its ledge door: off the ledge onto the blocks below, down to
// the floor and out through the door into area 2.
const RouteStep Stage13ToArea2[] = {
    {A::Walk, 1380},
    {A::Walk, 1440},
    {A::Leave, 1},
};
const RouteStep InArea2[] = {
    {A::Wait, 0, 0, FramesInArea2},
};

const RoutePlan ShaftPlans[] = {
    {10, 1, ShaftFromItsStart, std::size(ShaftFromItsStart)},
    {15, 1, Stage15ToStage8, std::size(Stage15ToStage8)},
    {8, 1, Stage8ToStage13, std::size(Stage8ToStage13)},
    {13, 1, Stage13ToArea2, std::size(Stage13ToArea2)},
    {101, 1, InArea2, std::size(InArea2)},
};

// ---- Running a walk ----------------------------------------------------------------

struct Walk {
    const char* fixtureFile;
    short stage;                    // where the game starts
    const RoutePlan* plans;
    int planCount;
    std::vector<short> route;       // the stages entered, in order, up to area 2
    std::vector<short> bossFlags;   // area 1 flags the beaten bosses set
};

struct WalkWatch {
    bool recording = false;
    bool closing = false;
    int area2Frame = -1;
    short area2Stage = 0;
    std::vector<short> bossFlags;
    std::vector<int> beatenAt;      // per boss flag, the frame it was first set (-1 never)
};
WalkWatch Watch;

void OnFrame(int frame) {
    RouteFrame(frame);
    if (StageAssetsLoaded == 0) return;
    if (CurrentArea == 1) {
        for (size_t i = 0; i < Watch.bossFlags.size(); ++i) {
            if (Watch.beatenAt[i] < 0 && TestAreaEventFlag(Watch.bossFlags[i]) != 0) Watch.beatenAt[i] = frame;
        }
    }
    if (CurrentArea == 2 && Watch.area2Frame < 0) {
        Watch.area2Frame = frame;
        Watch.area2Stage = CurrentStageId;
    }
    // A recording ends a little after the walk reached area 2, or where it failed.
    if (Watch.recording && !Watch.closing &&
        ((Watch.area2Frame >= 0 && frame >= Watch.area2Frame + FramesInArea2) || RouteFailedFrame() >= 0)) {
        Watch.closing = true;
        SimulateWindowClose();
    }
}

HeadlessResult RunWalk(const Walk& walk, const ReplayFixture& fixture, bool recording) {
    ScopedWorkDir dir;
    EXPECT_EQ(WriteDemoData(dir.Path()), 0);
    Watch = WalkWatch{};
    Watch.recording = recording;
    Watch.bossFlags = walk.bossFlags;
    Watch.beatenAt.assign(walk.bossFlags.size(), -1);
    BeginRoute(walk.plans, walk.planCount, recording);
    HeadlessRun run;
    run.frames = recording ? RecordFrameLimit : fixture.frames;
    if (!recording) run.events = fixture.events;
    run.checksumInterval = fixture.interval;
    run.startStageId = static_cast<short>(fixture.stage);
    run.difficulty = static_cast<short>(fixture.difficulty);
    run.drawPixels = false;   // the walk checks the game state only, and is long
    run.onFrame = OnFrame;
    return RunHeadless(run);
}

// The route driver plays the walk; the fixture gets its key events (its
// checksums come from the replay of those events).
void RecordWalk(const Walk& walk, ReplayFixture* fixture) {
    fixture->stage = walk.stage;
    fixture->difficulty = 1;
    fixture->interval = Interval;
    const HeadlessResult played = RunWalk(walk, *fixture, true);
    ASSERT_EQ(RouteFailedFrame(), -1) << "the route driver failed at frame " << RouteFailedFrame() << ": "
                                      << RouteFailure() << " (QUELVARIS_ROUTE_TRACE=1 shows the walk)";
    fixture->frames = played.framesRun;
    fixture->events = RouteEvents();
    fixture->lines = {
        "# A walk of the route driver from a new game on NORMAL (area1_walk_replay_test.cpp); regenerate",
        "# it with QUELVARIS_RECORD_REPLAY=1. Keys (default mapping): 30 left, 32 right, 17 up, 31 down,",
        "# 79 shoot, 80 jump, 81 jet pack, 16 previous weapon.",
        "stage " + std::to_string(fixture->stage),
        "difficulty " + std::to_string(fixture->difficulty),
        "frames " + std::to_string(fixture->frames),
        "interval " + std::to_string(fixture->interval),
    };
    for (const ScriptedKeyEvent& e : fixture->events) {
        fixture->lines.push_back("event " + std::to_string(e.frame) + " " + std::to_string(e.keyCode) +
                                 (e.pressed ? " down" : " up"));
    }
}

void CheckWalk(const Walk& walk) {
    const std::string path = std::string(QUELVARIS_FIXTURES_DIR) + "/replay/" + walk.fixtureFile;
    ReplayFixture fixture;
    if (std::getenv("QUELVARIS_RECORD_REPLAY") != nullptr) {
        ASSERT_NO_FATAL_FAILURE(RecordWalk(walk, &fixture));
    } else {
        ASSERT_TRUE(ReadReplayFixture(path, &fixture)) << path;
    }
    const HeadlessResult first = RunWalk(walk, fixture, false);
    const std::vector<short> stages = RouteStages();
    const WalkWatch seen = Watch;
    const HeadlessResult second = RunWalk(walk, fixture, false);
    ASSERT_NO_FATAL_FAILURE(ExpectReplaysAlike(fixture, first, second));

    // The stages in the order of the route, then one of area 2.
    ASSERT_GT(stages.size(), walk.route.size());
    EXPECT_EQ(std::vector<short>(stages.begin(), stages.begin() + walk.route.size()), walk.route);
    for (size_t i = 0; i < walk.bossFlags.size(); ++i) {
        EXPECT_GE(seen.beatenAt[i], 0) << "the boss of area flag " << walk.bossFlags[i] << " is recorded as beaten";
    }
    EXPECT_GT(seen.area2Frame, 0) << "the walk ends in area 2";
    EXPECT_EQ(seen.area2Stage, stages[walk.route.size()]);
    EXPECT_EQ(seen.area2Stage / 100 + 1, 2);

    RecordOrCompareReplay(path, fixture, first);
}

TEST(Area1WalkReplayTest, FromTheStage10ShaftThroughItsBossAndBackIntoAreaTwo) {
    const Walk walk{"area1_shaft_walk.txt", 10, ShaftPlans, static_cast<int>(std::size(ShaftPlans)),
                    {10, 15, 8, 13}, {Stage10BossFlag}};
    CheckWalk(walk);
}

}  // namespace
