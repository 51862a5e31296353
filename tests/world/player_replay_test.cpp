/*
 * Runs the game headless and checks what happened through frame hooks. The hooks receive nothing
 * but the frame number, so they gather their findings in the globals Watch and Death. The first
 * test replays a stored input script and compares the events, their frames and the run's result
 * with what is on record; the second kills the player and follows the restart.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "demo_data/demo_files.h"
#include "demo_maps.h"
#include "state/difficulty.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/replay_checks.h"
#include "support/replay_fixture.h"
#include "support/work_dir.h"
#include "world/map_layers.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/player_shots.h"

namespace {

const std::string FixturePath = std::string(QUELVARIS_FIXTURES_DIR) + "/replay/player_demo_stage.txt";

struct ReplayWatch {
    // -1 marks a value not yet taken, so a first stage or difficulty of 0 can still be told apart.
    int firstStage = -1;
    int firstDifficulty = -1;
    int lastStage = -1;
    std::set<int> kindsSeen;
    std::set<int> mapEnemiesDowned;   // kinds of the stage's own enemies seen dying
    double furthestX = 0;
    bool jumped = false;
    bool flew = false;
    ReplayMilestones milestones;
};
ReplayWatch Watch;

const ReplayMilestonePlan Plan = {{200, 400, 600, 800, 1000, 1200, 1400, 1599}, {}};
// The number is the frame for an event and the hit points for a sample, so the drop from 300 to
// 230 falls between frames 400 and 600. The entries stand in time order: the walker at 856 comes
// before the trooper at 894.
const std::vector<ReplayMilestone> Milestones = {
    {"stage 2 entered", 1},
    {"player HP at frame 200", 300},
    {"the first jump", 350},          // his own, at the jump key
    {"player HP at frame 400", 300},
    {"the first flight", 440},
    {"player HP at frame 600", 230},
    {"player HP at frame 800", 230},
    {"the mech walker downed", 856},
    {"the rifle trooper downed", 894},
    {"player HP at frame 1000", 230},
    {"player HP at frame 1200", 230},
    {"stage 30 entered", 1361},   // out through the exit
    {"player HP at frame 1400", 230},
    {"player HP at frame 1599", 230},
};

void OnReplayFrame(int frame) {
    NoteReplayMilestones(frame, Plan, &Watch.milestones);
    if (StageAssetsLoaded == 0) return;
    if (Watch.firstStage < 0) {
        Watch.firstStage = CurrentStageId;
        Watch.firstDifficulty = Difficulty;
    }
    if (CurrentStageId > 0) Watch.lastStage = CurrentStageId;
    for (const PlayerShot& s : PlayerShots) {
        if (s.state != 0) Watch.kindsSeen.insert(s.kind);
    }
    for (const Enemy& e : EnemyPool) {
        // The set keeps a kind after its pool slot has been emptied or reused, which a look at the
        // pool after the run could not do.
        if (e.state >= StateDying && e.mapColumn >= 0) Watch.mapEnemiesDowned.insert(e.kind);
    }
    if (PlayerX > Watch.furthestX) Watch.furthestX = PlayerX;
    if (PlayerAirState == 1) Watch.jumped = true;
    if (PlayerJetActive == 1) Watch.flew = true;
    // These flags stay true once set, so the calls repeat in later frames; the milestone wanted is
    // the first frame in which the flag was true.
    NoteReplayMilestoneOnce(&Watch.milestones, "the first jump", Watch.jumped, frame);
    NoteReplayMilestoneOnce(&Watch.milestones, "the first flight", Watch.flew, frame);
    NoteReplayMilestoneOnce(&Watch.milestones, "the rifle trooper downed", Watch.mapEnemiesDowned.count(1) != 0, frame);
    NoteReplayMilestoneOnce(&Watch.milestones, "the mech walker downed", Watch.mapEnemiesDowned.count(16) != 0, frame);
}

TEST(PlayerReplayTest, TheDemoStageScriptReplaysToTheRecordedChecksums) {
    ReplayFixture fixture;
    HeadlessResult first;
    ReplayWatch firstWatch;
    // A fatal failure inside the helper only leaves the helper; this macro ends the test too,
    // before unfilled results are read.
    ASSERT_NO_FATAL_FAILURE(ReplayFixtureTwice(FixturePath, OnReplayFrame, Watch, &fixture, &first, &firstWatch));

    EXPECT_EQ(firstWatch.firstStage, fixture.stage);
    EXPECT_EQ(firstWatch.firstDifficulty, fixture.difficulty);
    ExpectReplayMilestones(firstWatch.milestones, Milestones);
    EXPECT_TRUE(firstWatch.jumped);
    EXPECT_TRUE(firstWatch.flew);
    // The hub's rifle trooper and mech walker stand in his way and are shot down.
    EXPECT_EQ(firstWatch.mapEnemiesDowned.count(1), 1u);
    EXPECT_EQ(firstWatch.mapEnemiesDowned.count(16), 1u);
    EXPECT_GT(firstWatch.furthestX, 1450) << "the player reaches the door ledge";
    EXPECT_GT(firstWatch.lastStage, 0);
    EXPECT_NE(firstWatch.lastStage, fixture.stage) << "the player walks out of the exit into the next stage";
    for (int kind : {ShotSub, ShotMachineGun, ShotShotgunPellet, ShotRocket, ShotRocketBlast, ShotHoming, ShotLightning,
                     ShotDisrupter, ShotDrill}) {
        EXPECT_EQ(firstWatch.kindsSeen.count(kind), 1u) << "shot kind " << kind << " never appeared";
    }

    RecordOrCompareReplay(FixturePath, fixture, first);
}

// The stage restarts at its checkpoint once the death sequence has run 64 frames.
struct DeathWatch {
    int killFrame = 400;
    int frameAt64 = -1;
    int restartFrame = -1;
    double checkpointX = 0, checkpointY = 0;
    short hpAfterRestart = 0;
    int stageAfterRestart = 0;
    int deathTimerAfterRestart = -1;
};
DeathWatch Death;

void OnDeathFrame(int frame) {
    if (StageAssetsLoaded == 0) return;
    if (frame == 100) {
        Death.checkpointX = PlayerX;
        Death.checkpointY = PlayerY;
    }
    if (frame == Death.killFrame) PlayerHeat = 255;   // as a stage's heat source would
    if (Death.frameAt64 < 0 && PlayerDeathTimer == 64) Death.frameAt64 = frame;
    // Frame 64 of the death sequence must have been seen first. The timer is also 0 before the
    // death, and that would otherwise pass for a restart.
    if (Death.frameAt64 >= 0 && Death.restartFrame < 0 && PlayerDeathTimer == 0) {
        Death.restartFrame = frame;
        Death.hpAfterRestart = PlayerHp;
        Death.stageAfterRestart = CurrentStageId;
    }
    // Looking again 30 frames later shows that no new death has begun; had the run ended before,
    // the field would still be -1 and the test would fail.
    if (Death.restartFrame >= 0 && frame == Death.restartFrame + 30) {
        Death.deathTimerAfterRestart = PlayerDeathTimer;
    }
}

TEST(PlayerReplayTest, DeathRestartsTheStageAtItsCheckpoint) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    Death = DeathWatch{};
    HeadlessRun run;
    run.startStageId = DemoHubStageId;
    // Death at about 400 plus 64 frames puts the restart near 470, which leaves over 200 frames
    // for it and the look 30 frames later.
    run.frames = 700;
    run.events = {{60, 32, true}, {300, 32, false}};   // walk away from the checkpoint first
    run.onFrame = OnDeathFrame;
    const HeadlessResult result = RunHeadless(run);
    EXPECT_EQ(result.exitCode, 0);
    ASSERT_GT(Death.frameAt64, Death.killFrame) << "the player did not die";
    // 64 frames of the sequence, and 2 to spare for the heat to take effect.
    EXPECT_LE(Death.frameAt64, Death.killFrame + 66);
    ASSERT_GT(Death.restartFrame, Death.frameAt64) << "the stage did not restart";
    EXPECT_EQ(Death.stageAfterRestart, DemoHubStageId);
    EXPECT_EQ(Death.hpAfterRestart, 300) << "the checkpoint's hit points come back";
    EXPECT_EQ(Death.deathTimerAfterRestart, 0);
}

}  // namespace
