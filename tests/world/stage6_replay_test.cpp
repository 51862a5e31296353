// The stage 6 boss fight replayed from its fixture: the same input gives the
// same game state every time, and matches the recorded checksums.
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

const std::string FixturePath = std::string(QUELVARIS_FIXTURES_DIR) + "/replay/stage6_boss_fight.txt";

struct ArenaWatch {
    int stageFrames = 0;
    int lowestBossHp = 1 << 30;
    int lowestPlayerHp = 1 << 30;
    std::set<int> bulletKinds;        // bullets seen on stage 6
    std::set<int> enemyKinds;         // enemies seen on stage 6
    ReplayMilestones milestones;
};
ArenaWatch Watch;

const ReplayMilestonePlan Plan = {{100, 200, 300, 400, 500, 600, 700, 800, 899}, {{6, 30}}};
const std::vector<ReplayMilestone> Milestones = {
    {"stage 6 entered", 1},
    {"stage 6 boss appears", 2},
    {"player HP at frame 100", 300},
    {"the boss first hurt", 103},
    {"player HP at frame 200", 300},
    {"player HP at frame 300", 300},
    {"player HP at frame 400", 300},
    // HARD: the belly hatch opens after 384 frames (320 scaled by 1.2) and
    // lets the bomb drop 38 frames (32 scaled) after it is open.
    {"a hop bomb out", 431},
    {"player HP at frame 500", 210},
    {"player HP at frame 600", 210},
    {"the first rocket", 608},
    // HARD: the turret opens after 576 frames (480 scaled by 1.2) and fires
    // when its count reaches 38 (32 scaled).
    {"the first turret shot", 615},
    {"player HP at frame 700", 120},
    {"player HP at frame 800", 50},
    {"player HP at frame 899", 50},
};

void OnFrame(int frame) {
    NoteReplayMilestones(frame, Plan, &Watch.milestones);
    if (StageAssetsLoaded == 0 || CurrentStageId != 6) return;
    ++Watch.stageFrames;
    for (const Enemy& e : EnemyPool) {
        if (e.state == StateFree || e.state == StateNew) continue;
        Watch.enemyKinds.insert(e.kind);
        if (e.kind == 30 && e.hitPoints < Watch.lowestBossHp) Watch.lowestBossHp = e.hitPoints;
    }
    for (const EnemyBullet& b : EnemyBulletPool) {
        if (b.state != StateFree) Watch.bulletKinds.insert(b.kind);
    }
    if (PlayerHp < Watch.lowestPlayerHp) Watch.lowestPlayerHp = PlayerHp;
    NoteReplayMilestoneOnce(&Watch.milestones, "the boss first hurt", Watch.lowestBossHp < 9600, frame);
    NoteReplayMilestoneOnce(&Watch.milestones, "the first rocket", Watch.bulletKinds.count(7) != 0, frame);
    NoteReplayMilestoneOnce(&Watch.milestones, "the first turret shot", Watch.bulletKinds.count(10) != 0, frame);
    NoteReplayMilestoneOnce(&Watch.milestones, "a hop bomb out", Watch.enemyKinds.count(5) != 0, frame);
}

TEST(Stage6ReplayTest, TheBossFightReplaysToTheRecordedChecksums) {
    ReplayFixture fixture;
    HeadlessResult first;
    ArenaWatch firstWatch;
    ASSERT_NO_FATAL_FAILURE(ReplayFixtureTwice(FixturePath, OnFrame, Watch, &fixture, &first, &firstWatch));

    ExpectReplayMilestones(firstWatch.milestones, Milestones);
    // What the replay is about: a fight in the arena.
    EXPECT_GT(firstWatch.stageFrames, fixture.frames - 20) << "it stays on stage 6";
    EXPECT_LT(firstWatch.lowestBossHp, 9600) << "the player's shots hurt the boss";
    EXPECT_LT(firstWatch.lowestPlayerHp, 300) << "and the boss's pieces hurt the player";
    // The boss, its gate, the map's hatch with a trooper it let out, and a hop bomb from the belly hatch.
    for (int kind : {30, 32, 31, 0, 5}) EXPECT_EQ(firstWatch.enemyKinds.count(kind), 1u) << "enemy kind " << kind;
    // The arms' rockets and the turret's big shots.
    for (int kind : {7, 10}) EXPECT_EQ(firstWatch.bulletKinds.count(kind), 1u) << "bullet kind " << kind;

    RecordOrCompareReplay(FixturePath, fixture, first);
}

}  // namespace
