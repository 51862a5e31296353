// The stage 1 opening replayed from its fixture, on the demo data's stage 1,
// the opening's battlefield: the same input gives the same game state every time, and
// matches the recorded checksums.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "demo_maps.h"
#include "shell/stage_loading.h"
#include "state/input.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/replay_checks.h"
#include "support/replay_fixture.h"
#include "world/object_pools.h"

namespace {

const std::string FixturePath = std::string(QUELVARIS_FIXTURES_DIR) + "/replay/stage1_opening.txt";

struct FieldWatch {
    int stageFrames = 0;
    int heldFrames = 0;
    int freeFramesAfterHeld = 0;
    std::set<int> enemyKinds;     // enemies seen on stage 1
    std::set<int> bulletKinds;    // enemy bullets seen on stage 1
    ReplayMilestones milestones;
};
FieldWatch Watch;

const ReplayMilestonePlan Plan = {{300, 600, 900, 1200, 1499}, {}};
const std::vector<ReplayMilestone> Milestones = {
    {"stage 1 entered", 1},
    {"player HP at frame 300", 300},
    {"the walker's first shell", 313},
    {"player HP at frame 600", 300},
    {"player HP at frame 900", 300},
    {"player HP at frame 1200", 300},
    {"the scene lets the player go", 1211},
    {"player HP at frame 1499", 300},
};

void OnFrame(int frame) {
    NoteReplayMilestones(frame, Plan, &Watch.milestones);
    if (StageAssetsLoaded == 0 || CurrentStageId != 1) return;
    ++Watch.stageFrames;
    NoteReplayMilestoneOnce(&Watch.milestones, "the scene lets the player go",
                            ScriptedInputMode == 0 && Watch.heldFrames > 0, frame);
    if (ScriptedInputMode != 0) ++Watch.heldFrames;
    else if (Watch.heldFrames > 0) ++Watch.freeFramesAfterHeld;
    for (const Enemy& e : EnemyPool) {
        if (e.state != StateFree && e.state != StateNew) Watch.enemyKinds.insert(e.kind);
    }
    for (const EnemyBullet& b : EnemyBulletPool) {
        if (b.state != StateFree) Watch.bulletKinds.insert(b.kind);
    }
    NoteReplayMilestoneOnce(&Watch.milestones, "the walker's first shell", Watch.bulletKinds.count(1) != 0, frame);
    NoteReplayMilestoneOnce(&Watch.milestones, "the cyborgs come", Watch.enemyKinds.count(36) != 0, frame);
}

TEST(Stage1ReplayTest, TheOpeningReplaysToTheRecordedChecksums) {
    ReplayFixture fixture;
    HeadlessResult first;
    FieldWatch firstWatch;
    ASSERT_NO_FATAL_FAILURE(ReplayFixtureTwice(FixturePath, OnFrame, Watch, &fixture, &first, &firstWatch));

    ExpectReplayMilestones(firstWatch.milestones, Milestones);
    // What the replay is about: the opening played to the release, then the player free on the field.
    EXPECT_GT(firstWatch.stageFrames, fixture.frames - 20) << "it stays on stage 1";
    EXPECT_GT(firstWatch.heldFrames, 900) << "the scene holds the player";
    EXPECT_GT(firstWatch.freeFramesAfterHeld, 100) << "and lets him go";
    // The VTOL, the truck, the soldiers, the walker, its shells and the cyborgs.
    for (int kind : {30, 31, 33, 34, 35, 36}) EXPECT_EQ(firstWatch.enemyKinds.count(kind), 1u) << "enemy kind " << kind;
    // The walker's cannon shots.
    EXPECT_EQ(firstWatch.bulletKinds.count(1), 1u);

    RecordOrCompareReplay(FixturePath, fixture, first);
}

}  // namespace
