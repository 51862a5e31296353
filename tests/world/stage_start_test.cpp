/*
 * Runs StartStageAtCheckpoint on a small map with one valid checkpoint and checks the world it
 * leaves: pools and counters cleared, the player standing in the checkpoint's cell, and the camera
 * and its limits already in place. The fixture prepares checkpoint, map and limits, and the tests
 * change single values before calling the function again. Because it writes to the same globals it
 * reads, the loops restore what a former case has moved.
 */
#include <gtest/gtest.h>

#include "screens/hud.h"
#include "state/input.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "world/camera.h"
#include "world/map_layers.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/stage_start.h"
#include "world_fixture.h"

namespace {

class StageStartTest : public WorldTest {
protected:
    // Checkpoint 2 lies at the centre of column 20, row 12, which is x 656, y 400. The event code
    // has to stand in that same cell, and EventMap is indexed by row first. The limits cover the
    // map exactly: 100 x 32 = 3200 and 30 x 32 = 960.
    void SetUp() override {
        WorldTest::SetUp();
        MapWidth = 100;
        MapHeight = 30;
        CheckpointNumber = 2;
        CheckpointX[2] = 20 * 32 + 16;
        CheckpointY[2] = 12 * 32 + 16;
        EventMap[12][20] = 10002;
        CameraLimitLeft = CameraLimitTargetLeft = 0;
        CameraLimitRight = CameraLimitTargetRight = 3200;
        CameraLimitTop = CameraLimitTargetTop = 0;
        CameraLimitBottom = CameraLimitTargetBottom = 960;
        // A row of -1 marks a span as unset, so the limits stay as given until a test fills a
        // slot.
        for (int i = 0; i < CameraSpanSlots; ++i) {
            CameraBottomSpans[i] = {-1, -1, -1};
            CameraTopSpans[i] = {-1, -1, -1};
        }
    }
};

TEST_F(StageStartTest, ResetsEveryPoolAndPlacesThePlayerAtTheCheckpoint) {
    PlaceEnemy(10, 3, 5, 5);
    PlaceEnemy(600, 3, 5, 5);
    EnemyBulletPool[7].state = StateActive;
    MissilePool[2].state = StateActive;
    // The values from here on differ from those expected after the start, so a field that is not
    // reset fails its check.
    StageWork[0] = 9;
    StageExitFlag = 1;
    StageExitReason = 1;
    StageTransitionCounter = 150;
    FrameCounter = 77;
    AutomapBlinkPhase = 96;
    HudHiddenFlag = 0;
    ScriptedInputMode = 2;
    ScriptedButtons[3] = 1;
    StartStageAtCheckpoint();
    EXPECT_EQ(EnemyPool[10].state, StateFree);
    EXPECT_EQ(EnemyPool[600].state, StateFree);
    // With no enemy left, the mark falls back to 576, which is 3 x 192 and lies below slot 600
    // used above.
    EXPECT_EQ(EnemyEndMarks[3], 576);
    EXPECT_EQ(EnemyBulletPool[7].state, StateFree);
    EXPECT_EQ(MissilePool[2].state, StateFree);
    EXPECT_EQ(StageWork[0], -1);
    EXPECT_EQ(StageExitFlag, 0);
    EXPECT_EQ(StageExitReason, 0);
    EXPECT_EQ(StageTransitionCounter, 0);
    EXPECT_EQ(FrameCounter, 0);
    EXPECT_EQ(AutomapBlinkPhase, 0);
    EXPECT_EQ(HudHiddenFlag, 2) << "the HUD shows at every stage start";
    EXPECT_EQ(ScriptedInputMode, 0);
    EXPECT_EQ(ScriptedButtons[3], 0);
    EXPECT_EQ(PlayerX, 656);
    // 416 is 13 x 32, the lower edge of row 12. Subtracting the box bottom turns a position for
    // the feet into one for the player's y.
    EXPECT_EQ(PlayerY, 416 - PlayerBoxBottom) << "feet on the bottom edge of the checkpoint's cell";
    EXPECT_EQ(PlayerFacing, 3);
    EXPECT_EQ(CameraLeadX, 512);
    EXPECT_EQ(CameraLeadY, 192);
    // The camera is put straight at its target, with no easing from where it stood before.
    EXPECT_EQ(CameraX, GetCameraTargetX());
    EXPECT_EQ(CameraY, GetCameraTargetY());
    EXPECT_EQ(ParallaxOffsetX[0], CameraX / ParallaxDivisors[0]);
    EXPECT_EQ(ParallaxOffsetY[2], CameraY / ParallaxDivisors[2]);
    EXPECT_EQ(FadeAlpha, 255);
}

// A start cell puts the player at its centre and sets his facing itself: right, or left for a
// spawn mode in the 2000s. A save point leaves his facing alone and places him 16 further right,
// at 672.
TEST_F(StageStartTest, FacingAndOffsetFollowTheStartCell) {
    struct Case {
        const char* name;
        int event;
        short spawnMode;
        short facingBefore;
        double expectedX;
        short expectedFacing;
    };
    const Case cases[] = {
        {"start cell", 10002, 0, 0, 656, 3},
        {"start cell in the 2000s faces left", 10002, 2013, 3, 656, 0},
        {"save point keeps facing right", 20003, 2000, 3, 672, 3},
        {"save point keeps facing left", 20003, 0, 0, 672, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventMap[12][20] = c.event;
        SpawnModeMap[12][20] = c.spawnMode;
        PlayerFacing = c.facingBefore;
        StartStageAtCheckpoint();
        EXPECT_EQ(PlayerX, c.expectedX);
        EXPECT_EQ(PlayerFacing, c.expectedFacing);
        EXPECT_EQ(CameraLeadX, c.expectedFacing > 1 ? 512 : 384);
    }
}

// The numbers have no usable checkpoint behind them. The function must find that out before it
// changes anything, or the enemy, the player's x or the fade would differ.
TEST_F(StageStartTest, MissingCheckpointLeavesTheWorldAsItWas) {
    for (short n : {short(9), short(3), short(-1)}) {
        PlaceEnemy(10, 3, 5, 5);
        PlayerX = 1;
        FadeAlpha = 0;
        CheckpointNumber = n;
        StartStageAtCheckpoint();
        EXPECT_EQ(EnemyPool[10].state, StateActive) << n;
        EXPECT_EQ(PlayerX, 1) << n;
        EXPECT_EQ(FadeAlpha, 0) << n;
    }
}

// The edges count as in the per-frame script: 640 is outside a span starting at column 20 and
// inside one ending there. Here the limit itself moves together with its target, so the stage
// opens without easing.
TEST_F(StageStartTest, CameraSpansApplyAtTheirBoundariesAndTheLastOneWins) {
    struct Case {
        const char* name;
        double checkpointX;
        CameraSpan first;
        CameraSpan second;
        double expectedBottom;
    };
    const Case cases[] = {
        {"no span", 656, {-1, -1, -1}, {-1, -1, -1}, 960},
        {"inside", 656, {10, 30, 20}, {-1, -1, -1}, 640},
        {"on the start boundary is outside", 640, {20, 30, 20}, {-1, -1, -1}, 960},
        {"on the end boundary is inside", 640, {10, 20, 20}, {-1, -1, -1}, 640},
        {"the higher index wins", 656, {10, 30, 20}, {0, 40, 25}, 800},
        {"a span without a row is unset", 656, {10, 30, -1}, {-1, -1, -1}, 960},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CheckpointX[2] = c.checkpointX;
        // The function overwrites both values, so they go back to 960 before each case.
        CameraLimitBottom = CameraLimitTargetBottom = 960;
        CameraBottomSpans[0] = c.first;
        CameraBottomSpans[1] = c.second;
        StartStageAtCheckpoint();
        EXPECT_EQ(CameraLimitBottom, c.expectedBottom);
        EXPECT_EQ(CameraLimitTargetBottom, c.expectedBottom);
    }
    CameraBottomSpans[0] = {-1, -1, -1};
    CameraBottomSpans[1] = {-1, -1, -1};
    CameraTopSpans[3] = {0, 99, 4};
    StartStageAtCheckpoint();
    EXPECT_EQ(CameraLimitTop, 128);
    EXPECT_EQ(CameraLimitTargetTop, 128);
}

}  // namespace
