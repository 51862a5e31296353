// Demo stage 403 through the real game loop: the player walks through the
// water, crumbling blocks, bubbles and slimes of area 5. The waterfall's column
// lands on the water strip, a crumbling block gives way under him, slimes
// crawl to the catcher and slip inside, and the vent's large bubbles come out.
#include <gtest/gtest.h>

#include <set>

#include "demo_data/demo_files.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/work_dir.h"
#include "world/map_layers.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int WaterfallKind = 16;
constexpr int BlockKind = 20;
constexpr int StripKind = 24;
constexpr int VentKind = 25;
constexpr int BubbleKind = 26;
constexpr int SpawnerKind = 27;
constexpr int SlimeKind = 28;

struct Seen {
    std::set<int> activeKinds;   // area kinds placed by the map
    bool columnLanded = false;
    bool fallingWater = false;
    bool blockBroke = false;
    int slimesCaught = 0;
    bool largeBubble = false;
    bool stripWater = false;
    int stage = 0;
};
Seen Watch;

void OnFrame(int frame) {
    Watch.stage = CurrentStageId;
    if (frame >= 2) {
        // Stood on the first crumbling block, then carried to the slimes and
        // the bubble vent, kept alive throughout.
        const double target = frame < 320 ? 24 * 32.0 + 16.0 : 1560.0;
        const double step = 3.0;
        if (PlayerX < target) PlayerX = PlayerX + step < target ? PlayerX + step : target;
        else PlayerX = PlayerX - step > target ? PlayerX - step : target;
        PlayerInvulnerableTimer = 64;
    }
    for (int slot = 0; slot < EnemyPoolSize; ++slot) {
        const Enemy& e = EnemyPool[slot];
        if (e.state == StateFree) continue;
        if (e.kind == WaterfallKind && e.timer2 == 1 && e.phase == 1) Watch.columnLanded = true;
        if (e.kind == BlockKind && e.phase >= 1) Watch.blockBroke = true;
        if (e.kind == SlimeKind && e.phase == -2) Watch.slimesCaught += 1;
        if (e.kind == BubbleKind && e.frame >= 8) Watch.largeBubble = true;
        if (e.state == StateActive && e.mapColumn >= 0 && slot < EnemyBandEnd[1]) Watch.activeKinds.insert(e.kind);
    }
    if (TerrainMap[8][10] == 79) Watch.fallingWater = true;
    if (TerrainMap[14][11] == 78) Watch.stripWater = true;
}

TEST(DemoArea5KindsTest, StageFourHundredThreeWaterBlocksBubblesAndSlimesAreMetInPlay) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    Watch = Seen{};
    HeadlessRun run;
    run.frames = 1100;
    run.drawPixels = false;
    run.startStageId = 403;
    run.onFrame = OnFrame;
    EXPECT_EQ(RunHeadless(run).exitCode, 0);
    EXPECT_EQ(Watch.stage, 403);
    for (int kind : {WaterfallKind, BlockKind, StripKind, VentKind, SpawnerKind}) {
        EXPECT_EQ(Watch.activeKinds.count(kind), 1u) << "area kind " << kind;
    }
    EXPECT_TRUE(Watch.stripWater) << "the strip lays its water";
    EXPECT_TRUE(Watch.fallingWater) << "the column leaves falling water behind";
    EXPECT_TRUE(Watch.columnLanded) << "and lands on the strip";
    EXPECT_TRUE(Watch.blockBroke) << "the block gives way under the player";
    EXPECT_GT(Watch.slimesCaught, 0) << "slimes crawl to the catcher";
    EXPECT_TRUE(Watch.largeBubble) << "the vent lets out its large bubbles";
}

}  // namespace
