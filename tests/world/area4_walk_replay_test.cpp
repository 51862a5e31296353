// A walk through the set pieces of area 4 played only by recorded key input,
// replayed to its recorded checksums: from the stage start of the hub 327
// through its door 3 into stage 310, down with its lift and along the lower
// floor into stage 302, over the wall switch and past the stage barriers and
// the laser spinners into stage 323, whose great lift carries the player down
// its shaft. The stages entered and the area flags set on the way are named
// milestones. Re-recording (QUELVARIS_RECORD_REPLAY=1) plays the walk again
// with the route driver and writes the key events it made and the checksums
// into the fixture.
#include <gtest/gtest.h>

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
constexpr int Shoot = RouteKeyShoot;
constexpr int Rush = RouteKeyRush;

constexpr int RecordFrameLimit = 5000;
constexpr int FramesAfterTheLift = 60;
constexpr int LiftKind = 32;

// The hub from its stage start: along the bottom to the gap, up through it
// onto the middle floor and left over the hill to door 3, shooting: unshot,
// the enemy of the hill knocks him back from the door with its shots until
// he dies.
const RouteStep Hub327ToStage310[] = {
    {A::Walk, 704, 0, 0, Shoot},
    {A::Fly, 640, 280, 400},
    {A::Leave, -1, 0, 0, Shoot},
};
// Stage 310: onto the lift in the gap of the upper floor, down with it, and
// right along the lower floor over the lower step to the door to stage 302.
const RouteStep Stage310Lift[] = {
    {A::Walk, 176},
    {A::Wait, 0, 0, 120},
    {A::Walk, 990},
    {A::Fly, 1072, 416},
    {A::Walk, 1200},
    {A::Leave, 1},
};
// Stage 302: a jump onto the switch (it blocks the way on the floor), a wait
// there, between the two barriers once the first has gone off, and on once
// the second has gone off, under the spinners and past the rider to the right
// door.
const RouteStep Stage302Barriers[] = {
    {A::Fly, 272, 370},
    {A::Wait, 0, 0, 50},
    {A::Walk, 720},
    {A::Wait, 0, 0, 130},
    {A::Leave, 1, 0, 0, Rush},
};
// Stage 323: onto the great lift beside the ledge and down the shaft with it;
// the recording ends a little after it has come to rest at the bottom.
const RouteStep Stage323Lift[] = {
    {A::Walk, 576},
    {A::Wait, 0, 0, 4000},
};

const RoutePlan Plans[] = {
    {327, 1, Hub327ToStage310, std::size(Hub327ToStage310)},
    {310, 1, Stage310Lift, std::size(Stage310Lift)},
    {302, 1, Stage302Barriers, std::size(Stage302Barriers)},
    {323, 1, Stage323Lift, std::size(Stage323Lift)},
};

struct WalkWatch {
    bool recording = false;
    bool closing = false;
    int liftDownFrame = -1;   // the 323 lift came to rest at the bottom with the player on it
    ReplayMilestonePlan plan;
    ReplayMilestones milestones;
};
WalkWatch Watch;

const Enemy* Lift() {
    for (const Enemy& e : EnemyPool) {
        if (e.state == StateActive && e.kind == LiftKind) return &e;
    }
    return nullptr;
}

void OnFrame(int frame) {
    RouteFrame(frame);
    NoteReplayMilestones(frame, Watch.plan, &Watch.milestones);
    if (StageAssetsLoaded == 0) return;
    const Enemy* lift = Lift();
    const bool riding = lift != nullptr && PlayerPlatformSlot == lift->slot;
    NoteReplayMilestoneOnce(&Watch.milestones, "stage 310 lift ridden down",
                            CurrentStageId == 310 && riding && lift->phase == 1, frame);
    NoteReplayMilestoneOnce(&Watch.milestones, "stage 323 lift ridden down",
                            CurrentStageId == 323 && riding && lift->phase == 1, frame);
    // The switch of 302 turns its stage state from -1 to 1 when pressed.
    NoteReplayMilestoneOnce(&Watch.milestones, "stage 302 switch pressed",
                            CurrentStageId == 302 && StageWork[0] == 1, frame);
    NoteReplayMilestoneOnce(&Watch.milestones, "stage 302 past the barriers",
                            CurrentStageId == 302 && PlayerX > 25 * 32 + 16, frame);
    const bool down = CurrentStageId == 323 && riding && lift->phase == 2;
    NoteReplayMilestoneOnce(&Watch.milestones, "stage 323 lift at the bottom", down, frame);
    if (down && Watch.liftDownFrame < 0) Watch.liftDownFrame = frame;
    if (Watch.recording && !Watch.closing &&
        ((Watch.liftDownFrame >= 0 && frame >= Watch.liftDownFrame + FramesAfterTheLift) ||
         RouteFailedFrame() >= 0)) {
        Watch.closing = true;
        SimulateWindowClose();
    }
}

void ResetWatch(bool recording) {
    Watch = WalkWatch{};
    Watch.recording = recording;
    // Unhurt into 302; one touch of the rider's beams there, none after.
    Watch.plan.hpFrames = {1707, 2665, 3824};
}

const RouteWalk Walk = {Plans, static_cast<int>(std::size(Plans)), 327, RecordFrameLimit, "area4_walk.txt",
                         "stage 327", "area4_walk_replay_test.cpp", OnFrame, ResetWatch};

TEST(Area4WalkReplayTest, FromTheHubDownTheLiftOf310PastTheBarriersOf302AndDownTheShaftOf323) {
    ReplayFixture fixture;
    HeadlessResult first;
    std::vector<short> stages;
    WalkWatch seen;
    ASSERT_NO_FATAL_FAILURE(ReplayRouteWalkTwice(Walk, &fixture, &first, &stages, [&] { seen = Watch; }));

    EXPECT_EQ(stages, (std::vector<short>{327, 310, 302, 323}));
    EXPECT_GT(seen.liftDownFrame, 0) << "the great lift of 323 reached the foot of its shaft";
    ExpectReplayMilestones(seen.milestones, {
                                                {"stage 327 entered", 1},
                                                {"stage 310 entered", 795},
                                                {"stage 310 lift ridden down", 853},
                                                {"stage 302 entered", 1707},
                                                {"stage 302 switch pressed", 1815},
                                                {"stage 302 past the barriers", 2221},
                                                {"stage 323 entered", 2665},
                                                {"stage 323 lift ridden down", 2857},
                                                {"area 4 flag 53 set", 2858},
                                                {"stage 323 lift at the bottom", 3768},
                                                {"player HP at frame 1707", 300},
                                                {"player HP at frame 2665", 230},
                                                {"player HP at frame 3824", 230},
                                            });

    RecordOrCompareReplay(RouteWalkPath(Walk), fixture, first);
}

}  // namespace
