// The demo stage's map enemies through the real game loop: they appear as the
// player walks, go through their setup into Active and are drawn.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "demo_data/demo_files.h"
#include "platform/test_seams.h"
#include "state/sprite_tables.h"
#include "support/headless_runner.h"
#include "support/replay_fixture.h"
#include "support/work_dir.h"
#include "world/object_pools.h"

namespace {

// Filled by the frame hook over a whole run and read by the test afterwards. Only newSlots is
// working state, carrying the slots seen in New from one frame to the next.
struct Seen {
    std::set<std::pair<int, int>> early, all;  // spawn points, by map cell
    int notSetUp = 0;                          // enemies still New a frame after they were seen
    std::set<int> newSlots;
    bool drawn = false;
};
Seen Watch;

void OnFrame(int frame) {
    // Checked before the list is refilled, so it tests last frame's new slots against this frame's
    // state. An enemy New in frame 10 and still New in frame 11 counts once.
    for (int slot : Watch.newSlots) {
        if (EnemyPool[slot].state == StateNew) ++Watch.notSetUp;
    }
    Watch.newSlots.clear();
    for (int i = 0; i < EnemyPoolSize; ++i) {
        const Enemy& e = EnemyPool[i];
        if (e.state == StateFree || e.mapColumn < 0) continue;
        // The cell identifies an enemy better than its slot: one seen for 300 frames still adds a
        // single entry.
        const auto cell = std::make_pair(e.mapColumn, e.mapRow);
        if (frame <= 3) Watch.early.insert(cell);
        Watch.all.insert(cell);
        if (e.state == StateNew) Watch.newSlots.insert(i);
    }
    // Started in one frame's hook and stopped in the next, so the trace holds just the drawing
    // done between the two calls.
    if (frame == 200) StartDrawTrace();
    if (frame == 201) {
        StopDrawTrace();
        std::set<int> pictures;
        for (int i = 0; i < EnemyPoolSize; ++i) {
            const Enemy& e = EnemyPool[i];
            // The kind indexes EnemySprites, so it is range-checked first.
            if (e.state != StateActive || e.kind < 0 || e.kind >= SpriteKindRows) continue;
            for (int c = 0; c < SpriteKindCells; ++c) {
                if (EnemySprites[e.kind][c] > 0) pictures.insert(EnemySprites[e.kind][c]);
            }
        }
        for (int i = 0; i < DrawTraceCount(); ++i) {
            if (pictures.count(DrawTraceEntries()[i].handle) != 0) Watch.drawn = true;
        }
    }
}

TEST(DemoMapEnemiesTest, EnemiesAppearAsThePlayerWalksAndAreSetUpAndDrawn) {
    ReplayFixture fixture;
    ASSERT_TRUE(ReadReplayFixture(std::string(QUELVARIS_FIXTURES_DIR) + "/replay/player_demo_stage.txt", &fixture));
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    Watch = Seen{};
    HeadlessRun run;
    // At most 400 frames, and a 250-frame fixture runs 250. The drawing check needs the run to
    // reach frame 201.
    run.frames = fixture.frames < 400 ? fixture.frames : 400;
    run.events = fixture.events;
    run.startStageId = static_cast<short>(fixture.stage);
    run.difficulty = static_cast<short>(fixture.difficulty);
    run.onFrame = OnFrame;
    EXPECT_EQ(RunHeadless(run).exitCode, 0);
    EXPECT_FALSE(Watch.early.empty()) << "map enemies near the start exist from the first frames";
    // Every early cell is also in all, so a larger all means a new cell turned up after frame 3.
    EXPECT_GT(Watch.all.size(), Watch.early.size()) << "more appear as the player walks on";
    EXPECT_EQ(Watch.notSetUp, 0) << "every new enemy ran its setup in its first update";
    EXPECT_TRUE(Watch.drawn);
}

}  // namespace
