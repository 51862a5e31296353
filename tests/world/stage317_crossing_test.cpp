// Stage 317 on the demo data through the real game loop: the spawner's convoy
// of airships crosses the stage to the left as it starts and one more ship
// follows at its interval; a scripted player walks beneath them from the stage
// start to the exit that leads on to stage 320, untouched by the ships.
#include <gtest/gtest.h>

#include <set>

#include "demo_data/demo_files.h"
#include "platform/test_seams.h"
#include "shell/stage_loading.h"
#include "state/difficulty.h"
#include "state/progress.h"
#include "state/view_geometry.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/work_dir.h"
#include "world/camera.h"
#include "world/map_layers.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int AirshipKind = 30;
constexpr int SpawnerKind = 31;
constexpr int KeyRight = 32;

struct CrossingWatch {
    int stageFrame = 0;
    bool holding = false;
    int startHp = -1;
    int lowestHp = 1 << 30;
    std::set<int> shipSlots;          // every slot that held a ship in stage 317
    int shipsAtStart = 0;             // ships alive after the stage's first frame
    int firstExtraShipAt = -1;        // the stage frame the sixth ship appeared
    int interval = 0;
    bool shipFlewRight = false;
    bool spawnerSeen = false;
    int shipsShownOnView = 0;         // frames with a ship on the view
    double furthestX = 0.0;
    int exitAt = -1;
    short nextStage = 0;
};
CrossingWatch Watch;

int LiveShips() {
    int n = 0;
    for (const Enemy& e : EnemyPool) n += e.state != StateFree && e.kind == AirshipKind && e.radius == 192.0;
    return n;
}

void OnFrame(int) {
    if (StageAssetsLoaded == 0) return;
    if (CurrentStageId != 317) return;
    ++Watch.stageFrame;
    if (!Watch.holding) {
        InjectKey(KeyRight, true);
        Watch.holding = true;
        Watch.startHp = PlayerHp;
    }
    if (PlayerHp < Watch.lowestHp) Watch.lowestHp = PlayerHp;
    if (PlayerX > Watch.furthestX) Watch.furthestX = PlayerX;
    bool onView = false;
    for (const Enemy& e : EnemyPool) {
        if (e.state == StateFree) continue;
        if (e.kind == SpawnerKind && e.frame == -1) {
            Watch.spawnerSeen = true;
            Watch.interval = e.timer3;
        }
        if (e.kind != AirshipKind || e.radius != 192.0) continue;
        Watch.shipSlots.insert(e.slot);
        // A ship one frame old, after the convoy's: the first of the stream.
        if (e.age == 1 && Watch.stageFrame > 3 && Watch.firstExtraShipAt < 0) Watch.firstExtraShipAt = Watch.stageFrame;
        if (e.velocityX > 0.0) Watch.shipFlewRight = true;
        if (e.x + CameraX > -192.0 && e.x + CameraX < ViewWidth + 192.0) onView = true;
    }
    if (onView) ++Watch.shipsShownOnView;
    if (Watch.stageFrame == 2) Watch.shipsAtStart = LiveShips();
    if (StageExitFlag != 0 && Watch.exitAt < 0) {
        Watch.exitAt = Watch.stageFrame;
        Watch.nextStage = NextStageId;
    }
}

void CrossOn(short difficulty, int expectedInterval) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    Watch = CrossingWatch{};
    HeadlessRun run;
    run.frames = 1450;
    run.startStageId = 317;
    run.difficulty = difficulty;
    run.drawPixels = false;
    run.onFrame = OnFrame;
    EXPECT_EQ(RunHeadless(run).exitCode, 0);

    EXPECT_TRUE(Watch.spawnerSeen);
    EXPECT_EQ(Watch.interval, expectedInterval);
    // The whole convoy fits on the map from the spawner leftward.
    EXPECT_EQ(Watch.shipsAtStart, 5);
    // The convoy's ships run their setup in the stage's second frame; the
    // sixth ship comes exactly one interval later.
    EXPECT_EQ(Watch.firstExtraShipAt, expectedInterval + 2);
    EXPECT_FALSE(Watch.shipFlewRight);
    EXPECT_GT(Watch.shipsShownOnView, 100) << "the ships cross the player's view";
    // Beneath the ships the player is never touched, and walks out into stage 320.
    EXPECT_EQ(Watch.lowestHp, Watch.startHp);
    EXPECT_GT(Watch.furthestX, 3300.0);
    EXPECT_GT(Watch.exitAt, 0);
    EXPECT_EQ(Watch.nextStage, 320);
}

TEST(Stage317Crossing, TheConvoyPassesOverThePlayerWalkingToTheExitOnNormal) { CrossOn(1, 168); }

TEST(Stage317Crossing, TheConvoyPassesOverThePlayerWalkingToTheExitOnInsane) { CrossOn(3, 134); }

}  // namespace
