// A walk through stage 505 and into the giant's arena of stage 504, played
// only by recorded key input, replayed to its recorded checksums: from the
// stage start of stage 505 (behind door 2 of the junction 510) along the
// pedestals of its armoury, shooting, past the hatches, turrets, fan walker
// and hidden wall guns and out through door 2; in stage 504 (the gate drops
// behind the player at once) along the row of pedestals of its armoury on
// the ledge and the bridge's near end, until the giant climbs out of the abyss.
// Re-recording (QUELVARIS_RECORD_REPLAY=1) plays the walk again with the route
// driver and writes the key events it made and the checksums into the fixture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "platform/test_seams.h"
#include "shell/stage_loading.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/replay_checks.h"
#include "support/replay_fixture.h"
#include "support/route_driver.h"
#include "support/route_walk.h"
#include "support/work_dir.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

using A = RouteAction;

constexpr int RecordFrameLimit = 6000;
constexpr int FramesAfterRise = 60;   // frames kept once the giant reaches phase 0
constexpr int GiantKind = 30;
constexpr int GateKind = 32;
constexpr short GateClosed = 0;   // the gate's phase once it is down

// Stage 505: along the pedestals by the stage start, then on to the right,
// firing all along and on through the enemy shots, and out through door 2.
const RouteStep Stage505Kinds[] = {
    {A::Walk, 440},
    {A::Leave, 1, 0, 0, RouteKeyShoot | RouteKeyRush},
};
// Stage 504: along the pedestals on the ledge to the bridge's near end, then
// wait there for the giant to climb out of the abyss.
const RouteStep Stage504Armoury[] = {
    {A::Walk, 480},
    {A::Wait, 0, 0, RecordFrameLimit},
};

const RoutePlan Plans[] = {
    {505, 1, Stage505Kinds, std::size(Stage505Kinds)},
    {504, 1, Stage504Armoury, std::size(Stage504Armoury)},
};

const ReplayMilestonePlan MilestonePlan = {{1, 600, 1400, 2500, 3000, 5000}, {}};

struct WalkWatch {
    bool recording = false;
    bool closing = false;
    int riseFrame = -1;
    ReplayMilestones log;
};
WalkWatch Watch;

void OnFrame(int frame) {
    RouteFrame(frame);
    NoteReplayMilestones(frame, MilestonePlan, &Watch.log);
    bool gateShut = false;
    if (StageAssetsLoaded != 0 && CurrentStageId == 504) {
        for (const Enemy& e : EnemyPool) {
            gateShut = gateShut || (e.state == StateActive && e.kind == GateKind && e.phase == GateClosed);
        }
    }
    NoteReplayMilestoneOnce(&Watch.log, "stage 504 gate shut", gateShut, frame);
    if (StageAssetsLoaded != 0 && CurrentStageId == 504) {
        for (const Enemy& e : EnemyPool) {
            if (e.state == StateActive && e.kind == GiantKind) {
                NoteReplayMilestoneOnce(&Watch.log, "stage 504 giant phase " + std::to_string(e.phase), true, frame);
                if (e.phase >= 0 && Watch.riseFrame < 0) Watch.riseFrame = frame;
            }
        }
    }

    if (Watch.recording && !Watch.closing &&
        ((Watch.riseFrame >= 0 && frame >= Watch.riseFrame + FramesAfterRise) || RouteFailedFrame() >= 0)) {
        Watch.closing = true;
        SimulateWindowClose();
    }
}

void ResetWatch(bool recording) {
    Watch = WalkWatch{};
    Watch.recording = recording;
}

const RouteWalk Walk = {Plans, static_cast<int>(std::size(Plans)), 505, RecordFrameLimit, "area6_walk.txt",
                         "stages 505 and 504", "area6_walk_replay_test.cpp", OnFrame, ResetWatch};

TEST(Area6WalkReplayTest, ThroughStage505AndAlongTheArmouryOfStage504UpToTheGiantsRise) {
    ReplayFixture fixture;
    HeadlessResult first;
    std::vector<short> stages;
    WalkWatch seen;
    ASSERT_NO_FATAL_FAILURE(ReplayRouteWalkTwice(Walk, &fixture, &first, &stages, [&] { seen = Watch; }));

    EXPECT_EQ(stages, (std::vector<short>{505, 504}));
    // The pedestals of stage 505 (flags 33-39) and of stage 504 (flags 41-51):
    // the life-ups raise the hit points by 60 each; the kinds of stage 505
    // wear them down on the way through.
    ExpectReplayMilestones(seen.log, {
                                         {"player HP at frame 1", 300},
                                         {"stage 505 entered", 1},
                                         {"area 6 flag 33 set", 235},
                                         {"area 6 flag 34 set", 412},
                                         {"area 6 flag 35 set", 599},
                                         {"player HP at frame 600", 360},
                                         {"area 6 flag 36 set", 777},
                                         {"area 6 flag 37 set", 964},
                                         {"area 6 flag 38 set", 1142},
                                         {"area 6 flag 39 set", 1319},
                                         {"player HP at frame 1400", 540},
                                         {"player HP at frame 2500", 290},
                                         {"stage 504 entered", 2533},
                                         {"stage 504 giant phase -3", 2534},
                                         {"stage 504 gate shut", 2575},
                                         {"area 6 flag 41 set", 2775},
                                         {"player HP at frame 3000", 600},
                                         {"area 6 flag 43 set", 2962},
                                         {"area 6 flag 44 set", 3139},
                                         {"area 6 flag 45 set", 3326},
                                         {"area 6 flag 46 set", 3504},
                                         {"area 6 flag 47 set", 3691},
                                         {"area 6 flag 48 set", 3868},
                                         {"area 6 flag 49 set", 4056},
                                         {"area 6 flag 42 set", 4233},
                                         {"area 6 flag 50 set", 4410},
                                         {"area 6 flag 51 set", 4628},
                                         {"player HP at frame 5000", 600},
                                         {"stage 504 giant phase -2", 4954},
                                         {"stage 504 giant phase -1", 4986},
                                         {"stage 504 giant phase 0", 5028},
                                         {"stage 504 giant phase 1", 5061},
                                     });

    RecordOrCompareReplay(RouteWalkPath(Walk), fixture, first);
}

}  // namespace
