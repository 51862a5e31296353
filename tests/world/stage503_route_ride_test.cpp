// The route platform of stage 503 on the demo data through the real game
// loop, for a player who comes in by the door from the hub 501 (checkpoint 1):
// the platform is there, waits until he jumps on, carries him right and up
// and stops level with the ledge of the exit.
#include <gtest/gtest.h>

#include "demo_data/demo_files.h"
#include "platform/test_seams.h"
#include "shell/stage_loading.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/scripted_player.h"
#include "support/work_dir.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int KeyRight = 32;
constexpr int KeyJump = 80;
constexpr int PlatformKind = 30;

struct RideWatch {
    int stageFrames = 0;
    short checkpoint = -1;
    int platforms = 0;          // route platforms in the stage's first frame after setup
    double startX = 0, startY = 0;
    int boardedAt = -1;         // the player stands on it
    int movedAt = -1;           // it leaves its place
    int stoppedAt = -1;         // phase 2
    double stopX = 0, stopY = 0;
    double playerYAtStop = 0;
    bool onItAtStop = false;
    bool holding = false;
    bool jumping = false;
    int deaths = 0;
};
RideWatch Watch;

void Hold(bool right, bool jump) {
    if (right != Watch.holding) InjectKey(KeyRight, right);
    if (jump != Watch.jumping) InjectKey(KeyJump, jump);
    Watch.holding = right;
    Watch.jumping = jump;
}

void OnFrame(int) {
    if (StageAssetsLoaded == 0) return;
    if (CurrentStageId == 501) {
        if (StageExitFlag == 0) {
            NextStageId = 503;
            StageExitFlag = 1;
        }
        return;
    }
    if (CurrentStageId != 503) return;
    ++Watch.stageFrames;
    if (PlayerDeathTimer == 1) ++Watch.deaths;
    if (Watch.stageFrames == 1) Watch.checkpoint = CheckpointNumber;
    const Enemy* platform = scripted::FindEnemyKind(PlatformKind);
    if (Watch.stageFrames == 2) {
        for (const Enemy& e : EnemyPool) Watch.platforms += e.state == StateActive && e.kind == PlatformKind ? 1 : 0;
        if (platform != nullptr) {
            Watch.startX = platform->x;
            Watch.startY = platform->y;
        }
    }
    if (platform == nullptr || Watch.stageFrames < 2) return;
    const bool onIt = PlayerPlatformSlot == platform->slot;
    if (onIt && Watch.boardedAt < 0) Watch.boardedAt = Watch.stageFrames;
    if (Watch.movedAt < 0 && (platform->x != Watch.startX || platform->y != Watch.startY)) {
        Watch.movedAt = Watch.stageFrames;
    }
    // Right, up onto it (it stands 32 px high on the floor) and on until he
    // is over its middle; then he rides.
    const bool boarded = Watch.boardedAt >= 0;
    Hold(!boarded || PlayerX < platform->x - 8, !boarded && PlayerX > platform->x - 110);
    if (platform->phase == 2 && Watch.stoppedAt < 0) {
        Watch.stoppedAt = Watch.stageFrames;
        Watch.stopX = platform->x;
        Watch.stopY = platform->y;
        Watch.onItAtStop = onIt;
    }
    if (Watch.stoppedAt > 0 && Watch.stageFrames >= Watch.stoppedAt + 10) {
        Watch.playerYAtStop = PlayerY;
        Hold(false, false);
        SimulateWindowClose();
    }
}

TEST(Stage503RouteRideTest, ThePlayerFromTheHubRidesThePlatformUpToTheLedgeOfTheExit) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    Watch = RideWatch{};
    HeadlessRun run;
    run.frames = 2500;   // a safety limit: the test closes the window at the stop
    run.startStageId = 501;
    run.drawPixels = false;
    run.onFrame = OnFrame;
    EXPECT_EQ(RunHeadless(run).exitCode, 0);
    EXPECT_EQ(Watch.checkpoint, 1) << "arrived by the door of the hub";
    ASSERT_EQ(Watch.platforms, 1) << "the platform of a player past a checkpoint";
    // Group 1's platform starts 32 px left of its cell (column 11, centre 368),
    // clear of the save point at x 208.
    EXPECT_EQ(Watch.startX, 336);
    EXPECT_EQ(Watch.startY, 13 * 32 + 16);
    ASSERT_GT(Watch.boardedAt, 0);
    // It sees him standing in the frame after he landed and sets off in the next.
    EXPECT_EQ(Watch.movedAt, Watch.boardedAt + 2) << "it waits for him and starts as he stands on it";
    ASSERT_GT(Watch.stoppedAt, Watch.movedAt);
    // Up at the centre of column 20, stopped at the centre of row 6: its top
    // (16 px above) is level with the ledge's floor at y 192.
    EXPECT_EQ(Watch.stopX, 20 * 32 + 16);
    EXPECT_EQ(Watch.stopY, 6 * 32 + 16);
    EXPECT_TRUE(Watch.onItAtStop) << "he rode it to the end";
    EXPECT_EQ(Watch.playerYAtStop, 192 - 32) << "he stands on it, level with the ledge";
    EXPECT_EQ(Watch.deaths, 0);
}

}  // namespace
