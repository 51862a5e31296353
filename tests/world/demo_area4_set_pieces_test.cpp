// The set pieces of area 4 through the real game loop on the demo stages: the
// player rides the lift of stage 310 down and sends it back up by walking on;
// in stage 302 standing on the switch reverses the laser spinners, and the
// two stage barriers take turns burning their cells; stage 323's corridor at
// the foot of its shaft is reached again once its lift stays down; and a
// player gets from stage 310's lower floor back up to the hub.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <vector>

#include "demo_data/demo_files.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/route_driver.h"
#include "support/work_dir.h"
#include "world/map_layers.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int KeyRight = 32;
constexpr int SpinnerKind = 21;
constexpr int SwitchKind = 22;
constexpr int LiftKind = 32;

// A run of the demo stages from a stage, on difficulty 1, without drawing.
HeadlessRun DemoRun(short stage, int frames, void (*onFrame)(int)) {
    HeadlessRun run;
    run.frames = frames;
    run.startStageId = stage;
    run.difficulty = 1;
    run.drawPixels = false;
    run.onFrame = onFrame;
    return run;
}

const Enemy* FindKind(int kind, int column = -1) {
    for (const Enemy& e : EnemyPool) {
        if (e.state == StateActive && e.kind == kind && (column < 0 || e.mapColumn == column)) return &e;
    }
    return nullptr;
}

// ---- The lift ride of stage 310 -------------------------------------------------

struct LiftSeen {
    std::vector<short> phases;   // each phase as the lift entered it
    bool rodeDown = false;       // stood on it while it went down
    double standTop = 0.0;       // the lift's y less the player's as it set off
    double standBottom = 0.0;    // and as it came to rest at the bottom
    double liftYAtBottom = 0.0;
    double liftYBackUp = 0.0;
    double playerXWhenItRose = 0.0;
};
LiftSeen Lift;

void WatchLift(int) {
    const Enemy* lift = FindKind(LiftKind);
    if (lift == nullptr) return;
    if (Lift.phases.empty() || Lift.phases.back() != lift->phase) {
        Lift.phases.push_back(lift->phase);
        if (lift->phase == 1) Lift.standTop = lift->y - PlayerY;
        if (lift->phase == 2) {
            Lift.liftYAtBottom = lift->y;
            Lift.standBottom = lift->y - PlayerY;
        }
        if (lift->phase == 3) Lift.playerXWhenItRose = PlayerX;
        if (lift->phase == 0 && Lift.phases.size() > 1) Lift.liftYBackUp = lift->y;
    }
    if (lift->phase == 1 && PlayerPlatformSlot == lift->slot) Lift.rodeDown = true;
}

TEST(DemoArea4SetPiecesTest, Stage310LiftCarriesThePlayerDownAndGoesBackUpOnceHeWalksOn) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    Lift = LiftSeen{};
    HeadlessRun run = DemoRun(310, 560, WatchLift);
    // Walk right from the start onto the lift and, at the bottom, on to the right.
    run.events = {{20, KeyRight, true}};
    EXPECT_EQ(RunHeadless(run).exitCode, 0);
    const std::vector<short> cycle = {0, 1, 2, 3, 0};
    ASSERT_GE(Lift.phases.size(), cycle.size());
    EXPECT_EQ(std::vector<short>(Lift.phases.begin(), Lift.phases.begin() + 5), cycle);
    EXPECT_TRUE(Lift.rodeDown) << "the player stood on it all the way down";
    EXPECT_EQ(Lift.liftYAtBottom, 528.0);
    EXPECT_NEAR(Lift.standBottom, Lift.standTop, 0.5) << "carried on its top all the way";
    EXPECT_GE(Lift.playerXWhenItRose, 704.0);
    EXPECT_EQ(Lift.liftYBackUp, 336.0);
}

// ---- The switch and the spinners of stage 302 ---------------------------------

struct SwitchSeen {
    int pressFrame = -1;
    short stateBefore = 0, stateAfter = 0;
    // The turning of the two fixed spinners' beams (their emitters) before and after.
    double turnBefore[2] = {0, 0}, turnAfter[2] = {0, 0};
    double riderAngleBefore = -1, riderAngleAfter = -1;
};
SwitchSeen Switch;

double EmitterTurn(const Enemy* spinner) {
    if (spinner == nullptr || spinner->partCountA < 1) return 0.0;
    return EnemyPartPool[spinner->partListA[0]].real2;
}

void WatchBarriers(int frame);

void WatchSwitch(int frame) {
    WatchBarriers(frame);
    const Enemy* fixed[2] = {FindKind(SpinnerKind, 14), FindKind(SpinnerKind, 30)};
    const Enemy* rider = FindKind(SpinnerKind, 38);
    // Dropped onto the switch once the stage has settled.
    if (frame == 60) {
        PlayerX = 8 * 32 + 16;
        PlayerY = 380.0;
    }
    if (frame == 55) {
        Switch.stateBefore = StageWork[0];
        for (int i = 0; i < 2; ++i) Switch.turnBefore[i] = EmitterTurn(fixed[i]);
        if (rider != nullptr) Switch.riderAngleBefore = rider->moveAngle;
    }
    if (Switch.pressFrame < 0 && frame > 55 && StageWork[0] != Switch.stateBefore) Switch.pressFrame = frame;
    if (Switch.pressFrame > 0 && frame == Switch.pressFrame + 40) {
        Switch.stateAfter = StageWork[0];
        for (int i = 0; i < 2; ++i) Switch.turnAfter[i] = EmitterTurn(fixed[i]);
        if (rider != nullptr) Switch.riderAngleAfter = rider->moveAngle;
    }
}

// ---- The barrier cycle of stage 302 ---------------------------------------------

struct BarrierSeen {
    std::vector<int> liveFrames[2];   // frames on which each barrier's cells turned live
    std::vector<int> deadFrames[2];
    bool bothLive = false;
    bool wasLive[2] = {false, false};
};
BarrierSeen Barriers;

void WatchBarriers(int frame) {
    const int columns[2] = {20, 24};
    bool live[2];
    for (int i = 0; i < 2; ++i) {
        live[i] = true;
        for (int r = 10; r <= 13; ++r) live[i] = live[i] && TerrainMap[r][columns[i]] == 77;
        if (live[i] != Barriers.wasLive[i]) (live[i] ? Barriers.liveFrames[i] : Barriers.deadFrames[i]).push_back(frame);
        Barriers.wasLive[i] = live[i];
    }
    Barriers.bothLive = Barriers.bothLive || (live[0] && live[1]);
}

// One run of stage 302: the player drops onto the switch while the barriers cycle.
TEST(DemoArea4SetPiecesTest, Stage302SwitchReversesTheSpinnersAndTheBarriersTakeTurns) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    Switch = SwitchSeen{};
    Barriers = BarrierSeen{};
    HeadlessRun run = DemoRun(302, 420, WatchSwitch);
    EXPECT_EQ(RunHeadless(run).exitCode, 0);

    ASSERT_GT(Switch.pressFrame, 60) << "the player landed on the switch";
    EXPECT_EQ(Switch.stateBefore, -1);
    EXPECT_EQ(Switch.stateAfter, 1);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(Switch.turnBefore[i], 0.0) << "spinner " << i;
        EXPECT_DOUBLE_EQ(Switch.turnAfter[i], -Switch.turnBefore[i]) << "spinner " << i << " turns the other way";
    }
    EXPECT_LT(Switch.turnBefore[0] * Switch.turnBefore[1], 0.0) << "the two spinners turn opposite ways";
    EXPECT_GE(Switch.riderAngleBefore, 0.0);
    EXPECT_NE(Switch.riderAngleAfter, Switch.riderAngleBefore) << "the rider reversed";

    // Barrier 1 (on first) burns from the frame it appears, for 120 frames, and
    // again 359 frames later; barrier 0 (off first) burns for 119 frames in
    // between.
    EXPECT_FALSE(Barriers.bothLive) << "never both at once";
    ASSERT_EQ(Barriers.liveFrames[1].size(), 2u);
    ASSERT_GE(Barriers.deadFrames[1].size(), 1u);
    ASSERT_EQ(Barriers.liveFrames[0].size(), 1u);
    ASSERT_EQ(Barriers.deadFrames[0].size(), 1u);
    const int start = Barriers.liveFrames[1][0];
    EXPECT_EQ(Barriers.deadFrames[1][0] - start, 120);
    EXPECT_EQ(Barriers.liveFrames[1][1] - start, 359);
    EXPECT_EQ(Barriers.liveFrames[0][0] - start, 179);
    EXPECT_EQ(Barriers.deadFrames[0][0] - Barriers.liveFrames[0][0], 119);
}

// ---- Stage 323: the other kinds of area 4 come on ------------------------------

std::set<int> KindsOn323;
int DropsOn323 = 0;

void WatchStage323(int) {
    for (const Enemy& e : EnemyPool) {
        if (e.state != StateActive) continue;
        KindsOn323.insert(e.kind);
    }
    int bombers = 0;
    for (const Enemy& e : EnemyPool) bombers += e.state == StateActive && e.kind == 4 ? 1 : 0;
    DropsOn323 = std::max(DropsOn323, bombers);
}

TEST(DemoArea4SetPiecesTest, Stage323HoldsItsLiftAndTheOtherKindsOfTheArea) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    KindsOn323.clear();
    DropsOn323 = 0;
    // The drop spawner's first run comes 320 frames after it wakes on NORMAL (160
    // scaled by 2.0), and its first dive bomber 8 frames into the run.
    HeadlessRun run = DemoRun(323, 400, WatchStage323);
    EXPECT_EQ(RunHeadless(run).exitCode, 0);
    for (int kind : {16, 25, 27, 28, LiftKind}) EXPECT_EQ(KindsOn323.count(kind), 1u) << "kind " << kind;
    EXPECT_GT(DropsOn323, 0) << "the drop spawner's dive bombers";
}

// ---- Stage 323 again, with its lift down ---------------------------------------

// One visit of stage 323: where the lift was when first seen, and whether the
// player got to the corridor at the shaft's foot.
struct Visit323 {
    double liftYAtEntry = -1.0;
    short liftPhaseAtEntry = -1;
    bool reachedCorridor = false;
};
std::vector<Visit323> Visits323;
short LastStage = -1;

void WatchReturnTo323(int) {
    const bool entered = CurrentStageId != LastStage;
    LastStage = CurrentStageId;
    if (CurrentStageId != 323) return;
    if (entered) Visits323.emplace_back();
    Visit323& v = Visits323.back();
    const Enemy* lift = FindKind(LiftKind);
    if (lift != nullptr && v.liftPhaseAtEntry < 0) {
        v.liftPhaseAtEntry = lift->phase;
        v.liftYAtEntry = lift->y;
    }
    // The corridor: right of the shaft, rows 95-98.
    if (PlayerX > 22 * 32 && PlayerY > 95 * 32 && PlayerY <= 99 * 32) v.reachedCorridor = true;
}

// Walking right all along: the lift takes the player down on his first visit,
// the corridor's door and stage 302's right door bring him back to the top,
// and with the lift staying down he drops down the open shaft onto it and
// walks into the corridor again.
TEST(DemoArea4SetPiecesTest, Stage323CorridorIsReachedAgainOnceTheLiftStaysDown) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    Visits323.clear();
    LastStage = -1;
    HeadlessRun run = DemoRun(323, 2400, WatchReturnTo323);
    run.events = {{20, KeyRight, true}};
    EXPECT_EQ(RunHeadless(run).exitCode, 0);
    ASSERT_GE(Visits323.size(), 2u);
    EXPECT_EQ(Visits323[0].liftPhaseAtEntry, 0) << "at its top on the first visit";
    EXPECT_TRUE(Visits323[0].reachedCorridor) << "first visit";
    EXPECT_EQ(Visits323[1].liftPhaseAtEntry, 2) << "down on the later visit";
    EXPECT_EQ(Visits323[1].liftYAtEntry, 3200.0);
    EXPECT_TRUE(Visits323[1].reachedCorridor) << "the way down is still open";
}

// ---- Stage 310: back up to the hub ---------------------------------------------

using A = RouteAction;
// Down with the lift and on along the lower floor over the lower step, then
// back: up the two steps and onto the upper floor, a running jump over the
// lift's gap, and out through the door to the hub.
const RouteStep Stage310AndBack[] = {
    {A::Walk, 990},  {A::Fly, 1072, 416}, {A::Walk, 1200}, {A::Fly, 1072, 416}, {A::Fly, 912, 352},
    {A::Fly, 820, 288}, {A::Walk, 300}, {A::Fly, 80, 288}, {A::Leave, -1},
};
const RoutePlan Stage310Plan[] = {{310, 1, Stage310AndBack, static_cast<int>(std::size(Stage310AndBack))}};

TEST(DemoArea4SetPiecesTest, Stage310LeadsOnPastItsStepsAndBackUpThemToTheHub) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    BeginRoute(Stage310Plan, 1, true);
    HeadlessRun run = DemoRun(310, 2100, RouteFrame);
    EXPECT_EQ(RunHeadless(run).exitCode, 0);
    const std::vector<short> stages = RouteStages();
    ASSERT_GE(stages.size(), 2u) << RouteFailure();
    EXPECT_EQ(stages[0], 310);
    EXPECT_EQ(stages[1], 327) << "back at the hub";
}

}  // namespace
