// A walk through area 2 played only by recorded key input, replayed to its
// recorded checksums: from the stage start of the hub 102 up onto its upper
// floor along the pedestals of its armoury, back down and out through door 4
// into the arena of stage 115, where the flying boss is fought and beaten;
// back through the hub along its lower floor and out through door 0 into
// stage 119, where the raider scene plays; on through door 1 into stage 120,
// where the gate shuts behind the player, he rides the floor switch down and
// lives through the flying machine's pass until it crashes and the gate
// opens. Re-recording (QUELVARIS_RECORD_REPLAY=1) plays the walk again with
// the route driver and writes the key events it made and the checksums into
// the fixture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "platform/test_seams.h"
#include "shell/stage_loading.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/demo_routes.h"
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

constexpr int RecordFrameLimit = 12000;
constexpr short Stage120Flag = 11;   // the machine of stage 120 has crashed and the gate is open
constexpr int FramesAfterGate = 60;

// The hub from door 4: left along the lower floor, firing, out through door 0.
const RouteStep HubToStage119[] = {
    {A::Leave, -1, 0, 0, RouteKeyShoot},
};
// Stage 119: the raider scene plays while the player's input is scripted;
// then on to the right and out through door 1.
const RouteStep Stage119Scene[] = {
    {A::UntilFree},
    {A::Leave, 1},
};
// Stage 120: the gate shuts behind the player; he hops onto the floor switch
// and rides it down, then waits out the machine's pass until the gate opens.
const RouteStep Stage120Pass[] = {
    {A::UntilFree},
    {A::Walk, 600},
    {A::Fly, 650, 480},
    {A::UntilFree},
    {A::Wait, 0, 0, RecordFrameLimit},
};

const RoutePlan Plans[] = {
    {102, 1, HubToStage115, std::size(HubToStage115)},
    {115, 1, Stage115FightAndBack, std::size(Stage115FightAndBack)},
    {102, 2, HubToStage119, std::size(HubToStage119)},
    {119, 1, Stage119Scene, std::size(Stage119Scene)},
    {120, 1, Stage120Pass, std::size(Stage120Pass)},
};

const ReplayMilestonePlan MilestonePlan = {{1, 2000, 4000, 6000}, {{115, 30}, {120, 30}}};

struct WalkWatch {
    bool recording = false;
    bool closing = false;
    int gateOpenAt = -1;
    ReplayMilestones log;
};
WalkWatch Watch;

void OnFrame(int frame) {
    RouteFrame(frame);
    NoteReplayMilestones(frame, MilestonePlan, &Watch.log);
    if (StageAssetsLoaded != 0 && CurrentStageId == 120 && TestAreaEventFlag(Stage120Flag) != 0 &&
        Watch.gateOpenAt < 0) {
        Watch.gateOpenAt = frame;
    }
    if (Watch.recording && !Watch.closing &&
        ((Watch.gateOpenAt >= 0 && frame >= Watch.gateOpenAt + FramesAfterGate) || RouteFailedFrame() >= 0)) {
        Watch.closing = true;
        SimulateWindowClose();
    }
}

void ResetWatch(bool recording) {
    Watch = WalkWatch{};
    Watch.recording = recording;
}

const RouteWalk Walk = {Plans, static_cast<int>(std::size(Plans)), 102, RecordFrameLimit, "area2_walk.txt",
                         "the hub 102", "area2_walk_replay_test.cpp", OnFrame, ResetWatch};

TEST(Area2WalkReplayTest, TheArmouryTheFlyingBossTheRaiderSceneAndTheMachinesPass) {
    ReplayFixture fixture;
    HeadlessResult first;
    std::vector<short> stages;
    WalkWatch seen;
    ASSERT_NO_FATAL_FAILURE(ReplayRouteWalkTwice(Walk, &fixture, &first, &stages, [&] { seen = Watch; }));

    EXPECT_EQ(stages, (std::vector<short>{102, 115, 102, 119, 120}));
    // The pedestals of the hub (flags 40-45: the machine gun three times, three
    // life ups), the flying boss beaten (flag 8), the raider scene played
    // (flag 9), the machine of stage 120 crashed and its gate open (flag 11).
    // That machine's body holds no hit points of its own (its core does), so
    // it counts at half of them from the start.
    ExpectReplayMilestones(seen.log, {
                                         {"player HP at frame 1", 300},
                                         {"stage 102 entered", 1},
                                         {"area 2 flag 40 set", 716},
                                         {"area 2 flag 41 set", 895},
                                         {"area 2 flag 42 set", 1096},
                                         {"area 2 flag 43 set", 1273},
                                         {"area 2 flag 44 set", 1461},
                                         {"area 2 flag 45 set", 1638},
                                         {"player HP at frame 2000", 480},
                                         {"stage 115 entered", 2453},
                                         {"stage 115 boss appears", 2454},
                                         {"stage 115 boss at half its hit points", 3105},
                                         {"player HP at frame 4000", 330},
                                         {"stage 115 boss dying", 3768},
                                         {"area 2 flag 8 set", 3889},
                                         {"stage 115 boss gone", 3889},
                                         {"stage 102 entered, time 2", 4252},
                                         {"stage 119 entered", 5193},
                                         {"player HP at frame 6000", 360},
                                         {"area 2 flag 9 set", 5764},
                                         {"stage 120 entered", 6645},
                                         {"stage 120 boss appears", 6873},
                                         {"stage 120 boss at half its hit points", 6873},
                                         {"stage 120 boss dying", 7361},
                                         {"area 2 flag 11 set", 7442},
                                         {"stage 120 boss gone", 7474},
                                     });

    RecordOrCompareReplay(RouteWalkPath(Walk), fixture, first);
}

}  // namespace
