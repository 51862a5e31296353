// A new game on the demo data set through the game's own loops: stage 1 loads
// and runs (its opening scene's message closed with OK), a stage exit through one of its doors leads to the stage the door
// names, and a door into another area loads that area's data.
#include <gtest/gtest.h>

#include <string>

#include "demo_data/demo_files.h"
#include "platform/test_seams.h"
#include "shell/stage_loading.h"
#include "state/area_sprites.h"
#include "state/input.h"
#include "state/stage_connections.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/work_dir.h"
#include "world/camera.h"
#include "world/map_layers.h"
#include "world/player.h"

namespace {

struct DoorWalk {
    const ScopedWorkDir* dir = nullptr;
    int phase = 0;          // 0 in stage 1, 1 through the same-area door, 2 through the area door
    short sameAreaTarget = 0;
    short otherAreaTarget = 0;
    short reached[3] = {};
    short areaReached[3] = {};
    short chipAreaReached[3] = {};
    int mapWidthReached[3] = {};
};
DoorWalk Walk;

bool DemoStageExists(short stageId) {
    char path[96];
    FormatStageMapPath(stageId, path, sizeof path);
    return Walk.dir->Exists(path);
}

// The first door marker of the current area that leads to an existing stage
// of the same area (sameArea) or of another area.
short FindDoor(bool sameArea) {
    const int area = CurrentStageId / 100 + 1;
    for (short marker = 1; marker < 100; ++marker) {
        const short target = GetExitDestination(marker);
        if (target <= 0 || target == CurrentStageId || !DemoStageExists(target)) {
            continue;
        }
        if ((target / 100 + 1 == area) == sameArea) {
            return marker;
        }
    }
    return -1;
}

void LeaveThrough(short marker) {
    NextStageId = GetExitDestination(marker);
    StageExitFlag = 1;
}

void OnFrame(int) {
    // Let each stage run a few frames before leaving it.
    if (CurrentStageId <= 0 || FrameCounter < 10 || StageExitFlag == 1 || Walk.phase > 2) {
        return;
    }
    Walk.reached[Walk.phase] = CurrentStageId;
    Walk.areaReached[Walk.phase] = CurrentArea;
    Walk.chipAreaReached[Walk.phase] = LoadedChipArea;
    Walk.mapWidthReached[Walk.phase] = MapWidth;
    if (Walk.phase == 0) {
        const short marker = FindDoor(true);
        if (marker < 0) {
            Walk.phase = 3;
            return;
        }
        Walk.sameAreaTarget = GetExitDestination(marker);
        LeaveThrough(marker);
    } else if (Walk.phase == 1) {
        const short marker = FindDoor(false);
        if (marker < 0) {
            Walk.phase = 3;
            return;
        }
        Walk.otherAreaTarget = GetExitDestination(marker);
        LeaveThrough(marker);
    }
    ++Walk.phase;
}

TEST(StageDoorsFlowTest, DoorsLeadToTheirStagesAndAreaChangesLoadTheNewArea) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    Walk = DoorWalk{};
    Walk.dir = &dir;
    HeadlessRun run;
    run.frames = 800;   // each exit takes 160 frames, the black 80 more
    AddOkPresses(&run, 20, 200);
    run.onFrame = OnFrame;
    const HeadlessResult result = RunHeadless(run);
    EXPECT_EQ(result.exitCode, 0);

    EXPECT_EQ(Walk.reached[0], 1);
    EXPECT_EQ(Walk.areaReached[0], 1);
    EXPECT_EQ(Walk.chipAreaReached[0], 1);
    EXPECT_GT(Walk.mapWidthReached[0], 0);

    ASSERT_GT(Walk.sameAreaTarget, 0) << "stage 1 has no door to another stage of its area";
    EXPECT_EQ(Walk.reached[1], Walk.sameAreaTarget);
    EXPECT_EQ(Walk.areaReached[1], 1);

    ASSERT_GT(Walk.otherAreaTarget, 0) << "no door of area 1 leads into another area";
    const short newArea = static_cast<short>(Walk.otherAreaTarget / 100 + 1);
    EXPECT_NE(newArea, 1);
    EXPECT_EQ(Walk.reached[2], Walk.otherAreaTarget);
    EXPECT_EQ(Walk.areaReached[2], newArea);
    EXPECT_EQ(Walk.chipAreaReached[2], newArea);
    EXPECT_GT(Walk.mapWidthReached[2], 0);
}

// The looping demo stage in ordinary play: the player comes in through its
// door from stage 1 of its area and walks right, holding only the right key;
// the camera keeps to the map's own limits, and the world shifts once the view
// leaves the loop on its right.
struct LoopWalk {
    bool sentToLoop = false;
    int framesInLoop = 0;
    bool wrapStarted = false;
    bool shifted = false;
    double shiftX = 0.0;
    double shiftY = 0.0;
    double limitTop = -1.0;
    double limitBottom = -1.0;
    double playerXBefore = 0.0;
    double playerXAfter = 0.0;
};
LoopWalk Loop;

void OnLoopFrame(int) {
    if (!Loop.sentToLoop && CurrentStageId == 501 && FrameCounter >= 10 && StageExitFlag == 0) {
        NextStageId = 502;
        StageExitFlag = 1;
        Loop.sentToLoop = true;
        return;
    }
    if (CurrentStageId != 502 || Loop.shifted) {
        return;
    }
    InjectKey(KeyRightArrow, true);
    ++Loop.framesInLoop;
    Loop.wrapStarted = Loop.wrapStarted || WrapActive == 1;
    if (WorldShifted == 1) {
        Loop.shifted = true;
        Loop.shiftX = WorldShiftX;
        Loop.shiftY = WorldShiftY;
        Loop.limitTop = CameraLimitTop;
        Loop.limitBottom = CameraLimitBottom;
        Loop.playerXAfter = PlayerX;
    } else {
        Loop.playerXBefore = PlayerX;
    }
}

TEST(StageDoorsFlowTest, WalkingThroughTheLoopingStageShiftsTheWorld) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    Loop = LoopWalk{};
    HeadlessRun run;
    run.startStageId = 501;
    run.frames = 1400;
    run.onFrame = OnLoopFrame;
    const HeadlessResult result = RunHeadless(run);
    EXPECT_EQ(result.exitCode, 0);

    ASSERT_TRUE(Loop.sentToLoop);
    EXPECT_GT(Loop.framesInLoop, 0);
    EXPECT_TRUE(Loop.wrapStarted);
    ASSERT_TRUE(Loop.shifted) << "no world shift after " << Loop.framesInLoop << " frames, player at x "
                              << Loop.playerXBefore;
    // Leaving on the right jumps 42 columns back, rows stay.
    EXPECT_EQ(Loop.shiftX, (1 - 70 + 27) * 32.0);
    EXPECT_EQ(Loop.shiftY, 0.0);
    EXPECT_NEAR(Loop.playerXAfter, Loop.playerXBefore + Loop.shiftX, 16.0);
    EXPECT_EQ(Loop.limitTop, 0.0);
    EXPECT_EQ(Loop.limitBottom, 16 * 32.0);
}

}  // namespace
