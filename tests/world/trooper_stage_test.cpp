// Demo stage 4, the troopers' stage, through the real game loop: the player
// walks and shoots his way from the left door to the right one while every
// kind of trooper fights him, recorded as a replay with state checksums.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "demo_data/demo_files.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/replay_checks.h"
#include "support/replay_fixture.h"
#include "support/work_dir.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

const std::string FixturePath = std::string(QUELVARIS_FIXTURES_DIR) + "/replay/troopers_stage4.txt";

struct StageWatch {
    int firstStage = -1;
    int lastStage = -1;
    std::set<int> kindsActive;      // trooper kinds seen active in the view
    std::set<int> kindsKnockedDown; // trooper kinds seen in their knock-down states
    std::set<int> bulletKinds;      // enemy bullet kinds seen
    int hits = 0;                   // frames in which the player lost hit points
    short lastHp = -1;
};
StageWatch Watch;

bool IsTrooper(int kind) { return kind == 0 || kind == 1 || kind == 2 || kind == 3 || kind == 8; }

void OnStageFrame(int) {
    if (StageAssetsLoaded == 0) return;
    if (Watch.firstStage < 0) Watch.firstStage = CurrentStageId;
    if (CurrentStageId > 0) Watch.lastStage = CurrentStageId;
    if (CurrentStageId != 4) return;
    for (const Enemy& e : EnemyPool) {
        if (!IsTrooper(e.kind) || e.state == StateFree) continue;
        if (e.state == StateActive && e.active == 1) Watch.kindsActive.insert(e.kind);
        if (e.state == 4 || e.state == 5) Watch.kindsKnockedDown.insert(e.kind);
    }
    for (const EnemyBullet& b : EnemyBulletPool) {
        if (b.state != StateFree) Watch.bulletKinds.insert(b.kind);
    }
    if (Watch.lastHp >= 0 && PlayerHp < Watch.lastHp) ++Watch.hits;
    // The player is kept alive, so that the walk goes on through every fight.
    if (PlayerHp > 0 && PlayerHp < 150) PlayerHp = PlayerMaxHp;
    Watch.lastHp = PlayerHp;
}

TEST(TrooperStageTest, EveryTrooperKindFightsThePlayerAndIsShotDownOnTheWayThrough) {
    ReplayFixture fixture;
    HeadlessResult first;
    StageWatch seen;
    ASSERT_NO_FATAL_FAILURE(ReplayFixtureTwice(FixturePath, OnStageFrame, Watch, &fixture, &first, &seen));

    EXPECT_EQ(seen.firstStage, 4);
    for (int kind : {0, 1, 2, 3, 8}) {
        EXPECT_EQ(seen.kindsActive.count(kind), 1u) << "trooper kind " << kind << " never came into the view";
        EXPECT_EQ(seen.kindsKnockedDown.count(kind), 1u) << "trooper kind " << kind << " was never shot down";
    }
    for (int kind : {1, 5, 6}) {
        EXPECT_EQ(seen.bulletKinds.count(kind), 1u) << "no bullet of kind " << kind << " was fired";
    }
    EXPECT_GE(seen.hits, 2) << "the troopers hurt the player (each hit leaves him a while invulnerable)";
    EXPECT_EQ(seen.lastStage, 5) << "the player walks out through the right door";

    RecordOrCompareReplay(FixturePath, fixture, first);
}

TEST(TrooperStageTest, OnEasyTheLightTroopersOfTheFirstAreaComeAsMeleeTroopers) {
    ReplayFixture fixture;
    ASSERT_TRUE(ReadReplayFixture(FixturePath, &fixture)) << FixturePath;
    fixture.difficulty = 0;
    fixture.frames = 700;   // past the first light trooper
    Watch = StageWatch{};
    RunReplayFixture(fixture, OnStageFrame);
    EXPECT_EQ(Watch.firstStage, 4);
    EXPECT_EQ(Watch.kindsActive.count(2), 0u);
    EXPECT_EQ(Watch.kindsActive.count(0), 1u);
    EXPECT_EQ(Watch.bulletKinds.count(5), 0u) << "no light trooper shot";
}

}  // namespace
