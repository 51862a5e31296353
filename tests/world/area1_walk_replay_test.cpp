// Walks through area 1 played only by recorded key input, replayed to their
// recorded checksums; every run also checks the stages the walk went
// through, the bosses the game records as beaten and the arrival in the next area.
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
#include "shell/stage_loading.h"
#include "state/area_sprites.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/demo_routes.h"
#include "support/headless_runner.h"
#include "support/replay_checks.h"
#include "support/replay_fixture.h"
#include "support/route_driver.h"
#include "support/route_walk.h"
#include "support/work_dir.h"

namespace {

using A = RouteAction;

// The longest walk a recording may take; it ends soon after the next area is reached.
constexpr int RecordFrameLimit = 30000;
// Frames the recording runs on in the next area.
constexpr int FramesInNextArea = 60;

constexpr short StartStage = 1;
constexpr short HubStage = 2;

// ---- The plans ---------------------------------------------------------------------

// The first stage of the next area: stand there until the recording ends.
const RouteStep InNextArea[] = {
    {A::Wait, 0, 0, FramesInNextArea},
};

// ---- The whole walk: stage 1 and the hub, stages 13, 8, 15 and the stage 10
// boss, back through 15, 8 and 13 to the hub, stages 20, 7 and the stage 6 boss,
// and back through 7 to stage 20's door into area 3. The hub is crossed once on
// its upper floor, out of the reach of the mech walker below it. The step lists
// are in support/demo_routes.h.
const RoutePlan WholeWalkPlans[] = {
    {StartStage, 1, Stage1ToHub, std::size(Stage1ToHub)},
    {HubStage, 1, HubToStage13, std::size(HubToStage13)},
    {13, 1, Stage13ToStage8, std::size(Stage13ToStage8)},
    {8, 1, Stage8ToStage15, std::size(Stage8ToStage15)},
    {15, 1, Stage15ToStage10, std::size(Stage15ToStage10)},
    {10, 1, ShaftFromItsStart, std::size(ShaftFromItsStart)},
    {15, 2, Stage15ToStage8, std::size(Stage15ToStage8)},
    {8, 2, Stage8ToStage13, std::size(Stage8ToStage13)},
    {13, 2, Stage13ToHub, std::size(Stage13ToHub)},
    {HubStage, 2, HubToStage20, std::size(HubToStage20)},
    {20, 1, Stage20ToStage7, std::size(Stage20ToStage7)},
    {7, 1, Stage7ToStage6, std::size(Stage7ToStage6)},
    {6, 1, Stage6Boss, std::size(Stage6Boss)},
    {7, 2, Stage7ToStage20, std::size(Stage7ToStage20)},
    {20, 2, Stage20ToArea3, std::size(Stage20ToArea3)},
    {201, 1, InNextArea, std::size(InNextArea)},
};

const RoutePlan ShaftPlans[] = {
    {10, 1, ShaftFromItsStart, std::size(ShaftFromItsStart)},
    {15, 1, Stage15ToStage8, std::size(Stage15ToStage8)},
    {8, 1, Stage8ToStage13, std::size(Stage8ToStage13)},
    {13, 1, Stage13ToArea2, std::size(Stage13ToArea2)},
    {101, 1, InNextArea, std::size(InNextArea)},
};

// ---- Running a walk ----------------------------------------------------------------

struct Walk {
    const char* fixtureFile;
    short stage;                    // where the game starts
    const RoutePlan* plans;
    int planCount;
    std::vector<short> route;       // the stages entered, in order, up to the next area
    std::vector<short> bossFlags;   // area 1 flags the beaten bosses set
    short nextArea;                 // the area the walk ends in
    std::vector<int> hpFrames;      // frames whose hit points are checked
    std::vector<ReplayMilestone> milestones;
};

struct WalkWatch {
    bool recording = false;
    bool closing = false;
    int nextAreaFrame = -1;
    short nextAreaStage = 0;
    short nextArea = 0;
    std::vector<short> bossFlags;
    std::vector<int> beatenAt;      // per boss flag, the frame it was first set (-1 never)
    ReplayMilestonePlan plan;
    ReplayMilestones milestones;
};
WalkWatch Watch;

void OnFrame(int frame) {
    RouteFrame(frame);
    NoteReplayMilestones(frame, Watch.plan, &Watch.milestones);
    if (StageAssetsLoaded == 0) return;
    if (CurrentArea == 1) {
        for (size_t i = 0; i < Watch.bossFlags.size(); ++i) {
            if (Watch.beatenAt[i] < 0 && TestAreaEventFlag(Watch.bossFlags[i]) != 0) Watch.beatenAt[i] = frame;
        }
    }
    if (CurrentArea == Watch.nextArea && Watch.nextAreaFrame < 0) {
        Watch.nextAreaFrame = frame;
        Watch.nextAreaStage = CurrentStageId;
    }
    // A recording ends a little after the walk reached the next area, or where it failed.
    if (Watch.recording && !Watch.closing &&
        ((Watch.nextAreaFrame >= 0 && frame >= Watch.nextAreaFrame + FramesInNextArea) || RouteFailedFrame() >= 0)) {
        Watch.closing = true;
        SimulateWindowClose();
    }
}

// The walk being replayed, whose flags and frames the watch follows.
const Walk* Current = nullptr;

void ResetWatch(bool recording) {
    Watch = WalkWatch{};
    Watch.recording = recording;
    Watch.nextArea = Current->nextArea;
    Watch.bossFlags = Current->bossFlags;
    Watch.beatenAt.assign(Current->bossFlags.size(), -1);
    Watch.plan = {Current->hpFrames, {{10, 30}, {6, 30}}};
}

void CheckWalk(const Walk& walk) {
    Current = &walk;
    const RouteWalk route{walk.plans, walk.planCount, walk.stage, RecordFrameLimit, walk.fixtureFile,
                          "a new game", "area1_walk_replay_test.cpp", OnFrame, ResetWatch};
    ReplayFixture fixture;
    HeadlessResult first;
    std::vector<short> stages;
    WalkWatch seen;
    ASSERT_NO_FATAL_FAILURE(ReplayRouteWalkTwice(route, &fixture, &first, &stages, [&] { seen = Watch; }));

    // The stages in the order of the route, then one of the next area.
    ASSERT_GT(stages.size(), walk.route.size());
    EXPECT_EQ(std::vector<short>(stages.begin(), stages.begin() + walk.route.size()), walk.route);
    for (size_t i = 0; i < walk.bossFlags.size(); ++i) {
        EXPECT_GE(seen.beatenAt[i], 0) << "the boss of area flag " << walk.bossFlags[i] << " is recorded as beaten";
    }
    EXPECT_GT(seen.nextAreaFrame, 0) << "the walk ends in area " << walk.nextArea;
    EXPECT_EQ(seen.nextAreaStage, stages[walk.route.size()]);
    EXPECT_EQ(seen.nextAreaStage / 100 + 1, walk.nextArea);
    if (std::getenv("QUELVARIS_RECORD_REPLAY") == nullptr) ExpectReplayMilestones(seen.milestones, walk.milestones);

    RecordOrCompareReplay(RouteWalkPath(route), fixture, first);
}

TEST(Area1WalkReplayTest, FromTheStage10ShaftThroughItsBossAndBackIntoAreaTwo) {
    const Walk walk{"area1_shaft_walk.txt", 10, ShaftPlans, static_cast<int>(std::size(ShaftPlans)),
                    {10, 15, 8, 13}, {Stage10BossFlag}, 2, {1500, 3000, 4500, 6000},
                    {
                        {"stage 10 entered", 1},
                        {"stage 10 boss appears", 2},
                        {"area 1 flag 40 set", 242},
                        {"player HP at frame 1500", 300},
                        {"player HP at frame 3000", 300},
                        {"stage 10 boss dying", 3598},
                        {"area 1 flag 5 set", 3790},   // the boss beaten
                        {"stage 10 boss gone", 3822},
                        {"area 1 flag 44 set", 4178},
                        {"stage 15 entered", 4432},
                        {"player HP at frame 4500", 420},
                        {"area 1 flag 43 set", 4656},
                        {"stage 8 entered", 5384},
                        {"player HP at frame 6000", 420},
                        {"stage 13 entered", 6193},
                        {"stage 101 entered", 6470},
                    }};
    CheckWalk(walk);
}

TEST(Area1WalkReplayTest, ANewGameWalksThroughAreaOneBeatsBothBossesAndGoesOnIntoAreaThree) {
    const Walk walk{"area1_walk.txt", StartStage, WholeWalkPlans, static_cast<int>(std::size(WholeWalkPlans)),
                    {StartStage, HubStage, 13, 8, 15, 10, 15, 8, 13, HubStage, 20, 7, 6, 7, 20},
                    {Stage6BossFlag, Stage10BossFlag}, 3, {3000, 6000, 9000, 12000, 15000, 18000, 19000},
                    {
                        {"stage 1 entered", 1},
                        {"stage 2 entered", 1460},
                        {"area 1 flag 16 set", 2084},   // the hub's save point
                        {"stage 13 entered", 2569},
                        {"player HP at frame 3000", 300},
                        {"stage 8 entered", 4675},
                        {"stage 15 entered", 5501},
                        {"area 1 flag 43 set", 6247},
                        {"player HP at frame 6000", 300},
                        {"stage 10 entered", 6394},
                        {"stage 10 boss appears", 6395},
                        {"area 1 flag 40 set", 6621},
                        {"player HP at frame 9000", 360},
                        {"stage 10 boss dying", 9977},
                        {"area 1 flag 5 set", 10168},   // the stage 10 boss beaten
                        {"stage 10 boss gone", 10200},
                        {"area 1 flag 44 set", 10549},
                        {"stage 15 entered, time 2", 10803},
                        {"stage 8 entered, time 2", 11595},
                        {"player HP at frame 12000", 420},
                        {"stage 13 entered, time 2", 12404},
                        {"stage 2 entered, time 2", 13305},
                        {"area 1 flag 45 set", 14132},
                        {"stage 20 entered", 14346},
                        {"player HP at frame 15000", 480},
                        {"stage 7 entered", 15232},
                        {"area 1 flag 41 set", 15605},
                        {"area 1 flag 42 set", 16268},
                        {"stage 6 entered", 16415},
                        {"stage 6 boss appears", 16416},
                        {"stage 6 boss at half its hit points", 16862},
                        {"stage 6 boss dying", 17263},
                        {"area 1 flag 2 set", 17392},   // the stage 6 boss beaten
                        {"stage 6 boss gone", 17392},
                        {"stage 7 entered, time 2", 17744},
                        {"player HP at frame 18000", 480},
                        {"stage 20 entered, time 2", 18587},
                        {"player HP at frame 19000", 420},
                        {"stage 201 entered", 19679},
                    }};
    CheckWalk(walk);
}

}  // namespace
