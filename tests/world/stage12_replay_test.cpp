// Demo stage 12 replayed from its fixture: the player fights the heavy walkers,
// the same input gives the same game state every time, and it matches the
// recorded checksums.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "shell/stage_loading.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/replay_checks.h"
#include "support/replay_fixture.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

const std::string FixturePath = std::string(QUELVARIS_FIXTURES_DIR) + "/replay/stage12_heavy_walkers.txt";

// Gathers what OnFrame sees during one run. The flags and sets only ever gain entries, so an enemy
// or shot that is gone by the last frame still counts.
struct FightWatch {
    // Counts only frames with stage 12 loaded. The test lets fewer than 20 frames go missing, so a
    // 900-frame fixture needs at least 881.
    int stageFrames = 0;
    bool walkerHurt = false;
    bool walkerFell = false;
    // Starts far above any real HP so the first stage frame replaces it; if the stage is never
    // reached, the check for less than 300 fails.
    int lowestPlayerHp = 1 << 30;
    std::set<int> enemyKinds;
    std::set<int> bulletKinds;
    std::set<int> missileKinds;
    ReplayMilestones milestones;
};
FightWatch Watch;

const ReplayMilestonePlan Plan = {{100, 200, 300, 400, 500, 600, 700, 800, 899}, {}};
// For events the number is the frame they are first seen; for the HP entries it is the HP at that
// frame, 300 falling to 200 between frames 200 and 300. Each frame sampled in Plan has its HP line
// here.
const std::vector<ReplayMilestone> Milestones = {
    {"stage 12 entered", 1},
    {"a walker hurt", 82},
    {"player HP at frame 100", 300},
    {"the first homing missile", 184},   // the launcher waits 160 frames on NORMAL (80 scaled by 2.0)
    {"player HP at frame 200", 300},
    {"player HP at frame 300", 200},
    {"player HP at frame 400", 200},
    {"a walker falls", 405},
    {"player HP at frame 500", 200},
    {"player HP at frame 600", 200},
    {"player HP at frame 700", 200},
    {"player HP at frame 800", 200},
    {"player HP at frame 899", 200},
};

void OnFrame(int frame) {
    NoteReplayMilestones(frame, Plan, &Watch.milestones);
    if (StageAssetsLoaded == 0 || CurrentStageId != 12) return;
    ++Watch.stageFrames;
    for (const Enemy& e : EnemyPool) {
        // An enemy still in StateNew is left out, so its kind and hit points count only from a
        // later state.
        if (e.state == StateFree || e.state == StateNew) continue;
        Watch.enemyKinds.insert(e.kind);
        if ((e.kind == 10 || e.kind == 11) && e.hitPoints < e.maxHitPoints) Watch.walkerHurt = true;
        if ((e.kind == 10 || e.kind == 11) && e.state >= 4) Watch.walkerFell = true;
    }
    for (const EnemyBullet& b : EnemyBulletPool) {
        if (b.state != StateFree) Watch.bulletKinds.insert(b.kind);
    }
    for (const Missile& m : MissilePool) {
        if (m.state != StateFree) Watch.missileKinds.insert(m.kind);
    }
    if (PlayerHp < Watch.lowestPlayerHp) Watch.lowestPlayerHp = PlayerHp;
    // These calls follow the pool loops, so something first seen in this frame is noted with this
    // frame's number. The flags stay true afterwards, and only the first frame matters.
    NoteReplayMilestoneOnce(&Watch.milestones, "a walker hurt", Watch.walkerHurt, frame);
    NoteReplayMilestoneOnce(&Watch.milestones, "a walker falls", Watch.walkerFell, frame);
    NoteReplayMilestoneOnce(&Watch.milestones, "the first homing missile", Watch.missileKinds.count(0) != 0, frame);
}

TEST(Stage12ReplayTest, TheHeavyWalkerFightReplaysToTheRecordedChecksums) {
    ReplayFixture fixture;
    HeadlessResult first;
    FightWatch firstWatch;
    // A fatal failure inside the helper would only leave the helper; this wrapper ends the test
    // too, before unfilled results are checked.
    ASSERT_NO_FATAL_FAILURE(ReplayFixtureTwice(FixturePath, OnFrame, Watch, &fixture, &first, &firstWatch));

    ExpectReplayMilestones(firstWatch.milestones, Milestones);
    // What the replay is about: a fight with the walkers.
    EXPECT_GT(firstWatch.stageFrames, fixture.frames - 20) << "it stays on stage 12";
    for (int kind : {10, 11}) EXPECT_EQ(firstWatch.enemyKinds.count(kind), 1u) << "enemy kind " << kind;
    EXPECT_TRUE(firstWatch.walkerHurt) << "the player's shots hurt a walker";
    EXPECT_TRUE(firstWatch.walkerFell) << "and bring one down";
    EXPECT_LT(firstWatch.lowestPlayerHp, 300) << "and the walkers hurt the player";
    EXPECT_EQ(firstWatch.missileKinds.count(0), 1u) << "the launcher's homing missiles";
    EXPECT_EQ(firstWatch.bulletKinds.count(1), 1u) << "the sweeping gun's shots";

    RecordOrCompareReplay(FixturePath, fixture, first);
}

}  // namespace
