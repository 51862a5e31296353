// The stage 1 opening replayed from its fixture, on stage 1 as the opening's
// battlefield: the same input gives the same game state every time, and
// matches the recorded checksums.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "demo_data/demo_files.h"
#include "demo_maps.h"
#include "shell/input.h"
#include "shell/stage_flow.h"
#include "shell/stage_loading.h"
#include "support/headless_runner.h"
#include "support/replay_fixture.h"
#include "support/work_dir.h"
#include "world/object_pools.h"

namespace {

const std::string FixturePath = std::string(QUELVARIS_FIXTURES_DIR) + "/replay/stage1_opening.txt";

struct FieldWatch {
    int stageFrames = 0;
    int heldFrames = 0;
    int freeFramesAfterHeld = 0;
    std::set<int> enemyKinds;     // enemies seen on stage 1
    std::set<int> bulletKinds;    // enemy bullets seen on stage 1
};
FieldWatch Watch;

void OnFrame(int) {
    if (StageAssetsLoaded == 0 || CurrentStageId != 1) return;
    ++Watch.stageFrames;
    if (ScriptedInputMode != 0) ++Watch.heldFrames;
    else if (Watch.heldFrames > 0) ++Watch.freeFramesAfterHeld;
    for (const Enemy& e : EnemyPool) {
        if (e.state != StateFree && e.state != StateNew) Watch.enemyKinds.insert(e.kind);
    }
    for (const EnemyBullet& b : EnemyBulletPool) {
        if (b.state != StateFree) Watch.bulletKinds.insert(b.kind);
    }
}

HeadlessResult RunReplay(const ReplayFixture& f) {
    ScopedWorkDir dir;
    EXPECT_EQ(WriteDemoData(dir.Path()), 0);
    EXPECT_EQ(WriteOpeningBattlefieldMap(dir.Path().c_str()), 0);
    Watch = FieldWatch{};
    HeadlessRun run;
    run.frames = f.frames;
    run.events = f.events;
    run.checksumInterval = f.interval;
    run.startStageId = static_cast<short>(f.stage);
    run.difficulty = static_cast<short>(f.difficulty);
    run.onFrame = OnFrame;
    return RunHeadless(run);
}

TEST(Stage1ReplayTest, TheOpeningReplaysToTheRecordedChecksums) {
    ReplayFixture fixture;
    ASSERT_TRUE(ReadReplayFixture(FixturePath, &fixture)) << FixturePath;
    const HeadlessResult first = RunReplay(fixture);
    const FieldWatch firstWatch = Watch;
    const HeadlessResult second = RunReplay(fixture);
    EXPECT_EQ(first.exitCode, 0);
    ASSERT_EQ(first.checksums.size(), static_cast<size_t>((fixture.frames - 1) / fixture.interval + 1));
    EXPECT_EQ(FirstMismatchFrame(first.checksums, second, fixture.interval), -1) << "the same input replays differently";

    // What the replay is about: the opening played to the release, then the player free on the field.
    EXPECT_GT(firstWatch.stageFrames, fixture.frames - 20) << "it stays on stage 1";
    EXPECT_GT(firstWatch.heldFrames, 900) << "the scene holds the player";
    EXPECT_GT(firstWatch.freeFramesAfterHeld, 100) << "and lets him go";
    // The VTOL, the truck, the soldiers, the walker, its shells and the cyborgs.
    for (int kind : {30, 31, 33, 34, 35, 36}) EXPECT_EQ(firstWatch.enemyKinds.count(kind), 1u) << "enemy kind " << kind;
    // The walker's cannon shots.
    EXPECT_EQ(firstWatch.bulletKinds.count(1), 1u);

    if (std::getenv("QUELVARIS_RECORD_REPLAY") != nullptr) {
        ASSERT_TRUE(WriteReplayFixture(FixturePath, fixture, first.checksums));
        GTEST_SKIP() << "recorded " << first.checksums.size() << " checksums into " << FixturePath;
    }
    ASSERT_FALSE(fixture.checksums.empty()) << "no recorded checksums: run once with QUELVARIS_RECORD_REPLAY=1";
    const int mismatch = FirstMismatchFrame(fixture.checksums, first, fixture.interval);
    EXPECT_EQ(mismatch, -1) << "the replay first differs from the recording at frame " << mismatch;
}

}  // namespace
