// A walk through the lifts of area 3 played only by recorded key input,
// replayed to its recorded checksums: from the stage start of stage 201 onto
// the lift that carries the player down the shaft, through the door at its
// foot into stage 205, over the floor switch onto the lift that sinks with the
// water line, and out at the bottom into stage 214, whose water is gone once
// the lift of stage 205 has gone down. Re-recording (QUELVARIS_RECORD_REPLAY=1)
// plays the walk again with the route driver and writes the key events it
// made and the checksums into the fixture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "platform/test_seams.h"
#include "shell/stage_loading.h"
#include "state/area_sprites.h"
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
constexpr int FramesInLastStage = 60;
constexpr int LiftKind = 30;
constexpr short Lift201Flag = 0;
constexpr short Lift205Flag = 4;

// Stage 201: onto the lift in the corridor floor, down the shaft, and right
// through the hall at its foot to the door to stage 205.
const RouteStep Stage201Lift[] = {
    {A::Walk, 576},
    {A::Wait, 0, 0, 330},
    {A::Leave, 1},
};
// Stage 205: over the switch, onto the lift, down with the water, and right
// to the door to stage 214.
const RouteStep Stage205Lift[] = {
    {A::Fly, 336, 370, 16},
    {A::Wait, 0, 0, 10},
    {A::Walk, 640},
    {A::Wait, 0, 0, 720},
    {A::Leave, 1},
};
const RouteStep Stage214End[] = {
    {A::Wait, 0, 0, FramesInLastStage},
};

const RoutePlan Plans[] = {
    {201, 1, Stage201Lift, std::size(Stage201Lift)},
    {205, 1, Stage205Lift, std::size(Stage205Lift)},
    {214, 1, Stage214End, std::size(Stage214End)},
};

struct WalkWatch {
    bool recording = false;
    bool closing = false;
    int lastStageFrame = -1;
    bool rodeLift201 = false;       // stood on the 201 lift while it moved
    bool rodeLift205 = false;
    double lowestWater205 = 0.0;    // the deepest the water line of 205 went
    double highestWater205 = 1e9;
    bool water214 = true;           // a water line on stage 214
    bool flag201 = false, flag205 = false;
};
WalkWatch Watch;

const Enemy* Lift() {
    for (const Enemy& e : EnemyPool) {
        if (e.state == StateActive && e.kind == LiftKind && e.mapColumn >= 0) return &e;
    }
    return nullptr;
}

void OnFrame(int frame) {
    RouteFrame(frame);
    if (StageAssetsLoaded == 0) return;
    const Enemy* lift = Lift();
    const bool riding = lift != nullptr && lift->phase == 1 && PlayerPlatformSlot == lift->slot;
    if (CurrentStageId == 201 && riding) Watch.rodeLift201 = true;
    if (CurrentStageId == 205 && lift != nullptr) {
        if (riding) Watch.rodeLift205 = true;
        Watch.lowestWater205 = std::max(Watch.lowestWater205, StageWorkReal[0]);
        Watch.highestWater205 = std::min(Watch.highestWater205, StageWorkReal[0]);
    }
    if (CurrentArea == 3) {
        Watch.flag201 = TestAreaEventFlag(Lift201Flag) != 0;
        Watch.flag205 = TestAreaEventFlag(Lift205Flag) != 0;
    }
    if (CurrentStageId == 214) {
        if (Watch.lastStageFrame < 0) Watch.lastStageFrame = frame;
        if (frame > Watch.lastStageFrame + 2) Watch.water214 = Watch.water214 && WaterSurfaceSlot >= 0;
    }
    if (Watch.recording && !Watch.closing &&
        ((Watch.lastStageFrame >= 0 && frame >= Watch.lastStageFrame + FramesInLastStage) ||
         RouteFailedFrame() >= 0)) {
        Watch.closing = true;
        SimulateWindowClose();
    }
}

void ResetWatch(bool recording) {
    Watch = WalkWatch{};
    Watch.recording = recording;
}

const RouteWalk Walk = {Plans, static_cast<int>(std::size(Plans)), 201, RecordFrameLimit, "area3_walk.txt",
                         "stage 201", "area3_walk_replay_test.cpp", OnFrame, ResetWatch};

TEST(Area3WalkReplayTest, DownTheLiftOfStage201AndWithTheSinkingWaterOfStage205IntoStage214) {
    ReplayFixture fixture;
    HeadlessResult first;
    std::vector<short> stages;
    WalkWatch seen;
    ASSERT_NO_FATAL_FAILURE(ReplayRouteWalkTwice(Walk, &fixture, &first, &stages, [&] { seen = Watch; }));

    EXPECT_EQ(stages, (std::vector<short>{201, 205, 214}));
    EXPECT_TRUE(seen.rodeLift201) << "the player rides the lift of stage 201 down its shaft";
    EXPECT_TRUE(seen.flag201) << "which is recorded as gone down";
    EXPECT_TRUE(seen.rodeLift205) << "and the lift of stage 205";
    EXPECT_EQ(seen.highestWater205, 432.0) << "the water line of 205 starts at the lift in the hall floor";
    EXPECT_EQ(seen.lowestWater205, 1440.0) << "and sinks with it to the bottom";
    EXPECT_TRUE(seen.flag205);
    EXPECT_GT(seen.lastStageFrame, 0);
    EXPECT_FALSE(seen.water214) << "the water of 214 is drained";

    RecordOrCompareReplay(RouteWalkPath(Walk), fixture, first);
}

}  // namespace
