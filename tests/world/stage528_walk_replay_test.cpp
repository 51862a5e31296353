// The stage 528 fight as a replay, played only by recorded key input and
// replayed to its recorded checksums, so that any change to what the gun
// platform, its guns, arms and fires do shows at the first frame it makes a
// difference: from the stage start along the armoury by the door (the gate
// drops behind the player), then the fight, until the platform is beaten and
// the gate rises with area flag 10 set. Re-recording
// (QUELVARIS_RECORD_REPLAY=1) plays the walk again, the route driver up to
// the armoury's end and the scripted fight player of stage 528 from there,
// and writes the key events both made and the checksums into the fixture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "platform/test_seams.h"
#include "shell/stage_loading.h"
#include "state/message_text.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/replay_checks.h"
#include "support/replay_fixture.h"
#include "support/route_driver.h"
#include "support/route_walk.h"
#include "support/stage528_fight_player.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

using A = RouteAction;

constexpr int RecordFrameLimit = 7000;
constexpr int FramesAfterRise = 60;       // frames kept once the gate rises
constexpr int ArmouryEnd = 470;           // past the last pedestal
constexpr int FramesStillBeforeFight = 8;  // the route driver's walk is surely done
constexpr short GateClosed = 0;           // the gate's phase once it is down
constexpr short GateOpening = 1;

// Stage 528: along the armoury, then the fight player's turn.
const RouteStep Stage528Armoury[] = {
    {A::Walk, ArmouryEnd},
    {A::Wait, 0, 0, RecordFrameLimit},
};

const RoutePlan Plans[] = {
    {528, 1, Stage528Armoury, std::size(Stage528Armoury)},
};

const ReplayMilestonePlan MilestonePlan = {{1, 1000, 2000, 3000, 4000}, {{528, stage528::BossKind}}};

struct WalkWatch {
    bool recording = false;
    bool closing = false;
    int stillFrames = 0;
    bool fighting = false;
    int riseFrame = -1;
    std::vector<ScriptedKeyEvent> fightEvents;
    stage528::FightPlayer player;
    ReplayMilestones log;
};
WalkWatch Watch;

const Enemy* Find(int kind) {
    for (const Enemy& e : EnemyPool) {
        if (e.state != StateFree && e.state != StateNew && e.kind == kind) return &e;
    }
    return nullptr;
}

void Fight(int frame) {
    if (!Watch.fighting) {
        const bool still = PlayerX >= ArmouryEnd - 8 && MessageWindowOpen == 0;
        Watch.stillFrames = still ? Watch.stillFrames + 1 : 0;
        Watch.fighting = Watch.stillFrames >= FramesStillBeforeFight;
    }
    if (!Watch.fighting) return;
    const Enemy* boss = Find(stage528::BossKind);
    const int keys = boss != nullptr && boss->state == StateActive ? stage528::FightKeys(&Watch.player, boss) : 0;
    stage528::Hold(&Watch.player, keys, frame);
}

void OnFrame(int frame) {
    RouteFrame(frame);
    NoteReplayMilestones(frame, MilestonePlan, &Watch.log);
    const bool inArena = StageAssetsLoaded != 0 && CurrentStageId == 528;
    const Enemy* gate = inArena ? Find(stage528::GateKind) : nullptr;
    const Enemy* boss = inArena ? Find(stage528::BossKind) : nullptr;
    NoteReplayMilestoneOnce(&Watch.log, "stage 528 gate shut", gate != nullptr && gate->phase == GateClosed, frame);
    NoteReplayMilestoneOnce(&Watch.log, "stage 528 boss hovering", boss != nullptr && boss->phase >= 0, frame);
    NoteReplayMilestoneOnce(&Watch.log, "stage 528 first attack: the arms",
                            boss != nullptr && boss->timer == stage528::ArmsPattern, frame);
    const bool rising = gate != nullptr && gate->phase == GateOpening;
    NoteReplayMilestoneOnce(&Watch.log, "stage 528 gate rising", rising, frame);
    if (rising && Watch.riseFrame < 0) Watch.riseFrame = frame;
    if (!Watch.recording) return;
    if (inArena && !Watch.closing) Fight(frame);
    if (!Watch.closing && ((Watch.riseFrame >= 0 && frame >= Watch.riseFrame + FramesAfterRise) ||
                           RouteFailedFrame() >= 0)) {
        Watch.closing = true;
        stage528::Hold(&Watch.player, 0, frame);
        SimulateWindowClose();
    }
}

void ResetWatch(bool recording) {
    Watch = WalkWatch{};
    Watch.recording = recording;
    Watch.player.record = &Watch.fightEvents;
}

const RouteWalk Walk = {Plans, static_cast<int>(std::size(Plans)), 528, RecordFrameLimit, "stage528_walk.txt",
                         "stage 528", "stage528_walk_replay_test.cpp", OnFrame, ResetWatch};

// The route driver's events and the fight player's, in frame order (the
// driver's first within a frame, as they were injected).
void RecordWalk(ReplayFixture* fixture) {
    ASSERT_NO_FATAL_FAILURE(RecordRouteWalk(Walk, fixture));
    std::vector<ScriptedKeyEvent> events = fixture->events;
    events.insert(events.end(), Watch.fightEvents.begin(), Watch.fightEvents.end());
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptedKeyEvent& a, const ScriptedKeyEvent& b) { return a.frame < b.frame; });
    fixture->events = events;
    SetRouteWalkLines(fixture, Walk.from, Walk.testFile);
}

TEST(Stage528WalkReplayTest, AlongTheArmouryAndThroughTheFightToThePlatformBeaten) {
    ReplayFixture fixture;
    const std::string path = RouteWalkPath(Walk);
    if (std::getenv("QUELVARIS_RECORD_REPLAY") != nullptr) {
        ASSERT_NO_FATAL_FAILURE(RecordWalk(&fixture));
    } else {
        ASSERT_TRUE(ReadReplayFixture(path, &fixture)) << path;
    }
    const HeadlessResult first = RunRouteWalk(Walk, fixture, false);
    const std::vector<short> stages = RouteStages();
    const WalkWatch seen = Watch;
    const HeadlessResult second = RunRouteWalk(Walk, fixture, false);
    ASSERT_NO_FATAL_FAILURE(ExpectReplaysAlike(fixture, first, second));

    EXPECT_EQ(stages, (std::vector<short>{528}));
    // The pedestals of the armoury (flags 22-29, 31 and 32): the life-ups
    // raise the hit points by 60 each; the platform drops in meanwhile and
    // opens with the arms; the boss's end frees flag 10 and the gate.
    ExpectReplayMilestones(seen.log, {
                                         {"player HP at frame 1", 300},
                                         {"stage 528 entered", 1},
                                         {"stage 528 boss appears", 2},
                                         {"stage 528 gate shut", 42},
                                         {"area 6 flag 22 set", 228},
                                         {"area 6 flag 23 set", 416},
                                         {"area 6 flag 24 set", 593},
                                         {"area 6 flag 25 set", 780},
                                         {"area 6 flag 26 set", 958},
                                         {"player HP at frame 1000", 420},
                                         {"area 6 flag 27 set", 1145},
                                         {"area 6 flag 28 set", 1322},
                                         {"stage 528 boss hovering", 1500},
                                         {"stage 528 first attack: the arms", 1501},
                                         {"area 6 flag 29 set", 1509},
                                         {"area 6 flag 31 set", 1687},
                                         {"area 6 flag 32 set", 1904},
                                         {"player HP at frame 2000", 540},
                                         {"stage 528 boss at half its hit points", 2879},
                                         {"player HP at frame 3000", 260},
                                         {"player HP at frame 4000", 50},
                                         {"stage 528 boss dying", 4115},
                                         {"area 6 flag 10 set", 4236},
                                         {"stage 528 boss gone", 4236},
                                         {"stage 528 gate rising", 4236},
                                     });

    RecordOrCompareReplay(path, fixture, first);
}

}  // namespace
