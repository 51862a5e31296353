// A walk through the bosses of area 4 played only by recorded key input,
// replayed to its recorded checksums: from the stage start of the hub 327
// through its door 4 into the walker's arena of stage 307 (the armoury, the
// walker beaten from the arena's left end), on through door 2 into the
// fortress's arena of stage 315 (the fortress beaten, the elevator ridden up
// the shaft), through the airships of stage 317 and into stage 320, whose
// raider wins by design and whose defeat script carries the game on into
// stage 419 of area 5. The stages entered, the bosses' win flags (and the
// flag that records 320's defeat) are named milestones. Re-recording
// (QUELVARIS_RECORD_REPLAY=1) plays the walk again with the route driver and
// writes the key events it made and the checksums into the fixture.
#include <gtest/gtest.h>

#include <iterator>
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
#include "world/object_pools.h"
#include "world/player.h"

namespace {

using A = RouteAction;
constexpr int Shoot = RouteKeyShoot;

constexpr int RecordFrameLimit = 16000;
constexpr int FramesIn419 = 60;
constexpr int ElevatorKind = 33;
constexpr short Stage320DefeatFlag = 54;

// The hub from its stage start: right along the bottom, up the step and
// through door 4.
const RouteStep Hub327ToStage307[] = {
    {A::Leave, 1, 0, 0, Shoot},
};
// Stage 307: along the armoury, the walker fought from the left end, a wait
// for the platform and the gate to rise, and on through door 2.
const RouteStep Stage307Walker[] = {
    {A::Walk, 600},
    {A::Fight},
    {A::Wait, 0, 0, 240},
    {A::Leave, 1},
};
// Stage 315: along the armoury, the fortress fought, then onto the step
// beside the shaft, a jump onto the elevator, up the shaft with it and right
// through door 2.
const RouteStep Stage315Fortress[] = {
    {A::Walk, 504},
    {A::Fight},
    {A::Walk, 1676},
    {A::Fly, 1784, 2904, 200},
    {A::Wait, 0, 0, 820},
    {A::Leave, 1},
};
// Stage 317: right beneath the airships to the exit.
const RouteStep Stage317Airships[] = {
    {A::Leave, 1},
};
// Stage 320: into the arena, firing at the raider until the defeat script
// takes the game on.
const RouteStep Stage320Raider[] = {
    {A::Walk, 640, 0, 0, Shoot},
    {A::Defeat, 0, 0, 0, Shoot},
};
const RouteStep Stage419Arrival[] = {
    {A::Wait, 0, 0, 4000},
};

const RoutePlan Plans[] = {
    {327, 1, Hub327ToStage307, std::size(Hub327ToStage307)},
    {307, 1, Stage307Walker, std::size(Stage307Walker)},
    {315, 1, Stage315Fortress, std::size(Stage315Fortress)},
    {317, 1, Stage317Airships, std::size(Stage317Airships)},
    {320, 1, Stage320Raider, std::size(Stage320Raider)},
    {419, 1, Stage419Arrival, std::size(Stage419Arrival)},
};

struct WalkWatch {
    bool recording = false;
    bool closing = false;
    int arrivedIn419 = -1;
    bool flag2Set = false;
    bool flag8Set = false;
    bool flag54Set = false;
    ReplayMilestonePlan plan;
    ReplayMilestones milestones;
};
WalkWatch Watch;

const Enemy* Elevator() {
    for (const Enemy& e : EnemyPool) {
        if (e.state == StateActive && e.kind == ElevatorKind) return &e;
    }
    return nullptr;
}

void OnFrame(int frame) {
    RouteFrame(frame);
    NoteReplayMilestones(frame, Watch.plan, &Watch.milestones);
    if (StageAssetsLoaded == 0) return;
    if (CurrentArea == 4) {
        Watch.flag2Set = Watch.flag2Set || TestAreaEventFlag(Stage307BossFlag) != 0;
        Watch.flag8Set = Watch.flag8Set || TestAreaEventFlag(Stage315BossFlag) != 0;
        Watch.flag54Set = Watch.flag54Set || TestAreaEventFlag(Stage320DefeatFlag) != 0;
    }
    const Enemy* lift = CurrentStageId == 315 ? Elevator() : nullptr;
    const bool riding = lift != nullptr && PlayerPlatformSlot == lift->slot;
    NoteReplayMilestoneOnce(&Watch.milestones, "stage 315 elevator ridden up", riding && lift->phase == 1, frame);
    NoteReplayMilestoneOnce(&Watch.milestones, "stage 315 elevator at the top", riding && lift->phase == 2, frame);
    if (CurrentStageId == 419 && Watch.arrivedIn419 < 0) Watch.arrivedIn419 = frame;
    if (Watch.recording && !Watch.closing &&
        ((Watch.arrivedIn419 >= 0 && frame >= Watch.arrivedIn419 + FramesIn419) || RouteFailedFrame() >= 0)) {
        Watch.closing = true;
        SimulateWindowClose();
    }
}

void ResetWatch(bool recording) {
    Watch = WalkWatch{};
    Watch.recording = recording;
    Watch.plan.bosses = {{307, 30}, {315, 30}, {320, 30}};
    // Into each stage of the walk, and in 419.
    Watch.plan.hpFrames = {1030, 6598, 11889, 13411, 14197};
}

const RouteWalk Walk = {Plans, static_cast<int>(std::size(Plans)), 327, RecordFrameLimit, "area4_bosses_walk.txt",
                         "stage 327", "area4_bosses_walk_replay_test.cpp", OnFrame, ResetWatch};

TEST(Area4BossesWalkReplayTest, FromTheHubThroughTheWalkerTheFortressAndTheAirshipsToTheRaidersDefeatInto419) {
    ReplayFixture fixture;
    HeadlessResult first;
    std::vector<short> stages;
    WalkWatch seen;
    ASSERT_NO_FATAL_FAILURE(ReplayRouteWalkTwice(Walk, &fixture, &first, &stages, [&] { seen = Watch; }));

    EXPECT_EQ(stages, (std::vector<short>{327, 307, 315, 317, 320, 419}));
    EXPECT_TRUE(seen.flag2Set) << "the walker of 307 recorded as beaten";
    EXPECT_TRUE(seen.flag8Set) << "the fortress of 315 recorded as beaten";
    EXPECT_TRUE(seen.flag54Set) << "the raider's scripted win in 320 recorded";
    ExpectReplayMilestones(seen.milestones, {
                                                {"stage 327 entered", 1},
                                                {"stage 307 entered", 1030},
                                                {"player HP at frame 1030", 230},
                                                {"stage 307 boss appears", 1031},
                                                {"stage 307 boss at half its hit points", 4821},
                                                {"stage 307 boss dying", 5464},
                                                {"area 4 flag 2 set", 5512},
                                                {"stage 307 boss gone", 5513},
                                                {"stage 315 entered", 6598},
                                                {"player HP at frame 6598", 600},
                                                {"stage 315 boss appears", 6599},
                                                {"stage 315 boss dying", 10126},
                                                {"area 4 flag 8 set", 10247},
                                                {"stage 315 boss gone", 10247},
                                                {"stage 315 elevator ridden up", 10903},
                                                {"stage 315 elevator at the top", 11653},
                                                {"stage 317 entered", 11889},
                                                {"player HP at frame 11889", 550},
                                                {"stage 320 entered", 13411},
                                                {"player HP at frame 13411", 550},
                                                {"stage 320 boss appears", 13412},
                                                {"area 4 flag 54 set", 14115},
                                                {"stage 419 entered", 14197},
                                                {"player HP at frame 14197", 12},
                                            });

    RecordOrCompareReplay(RouteWalkPath(Walk), fixture, first);
}

}  // namespace
