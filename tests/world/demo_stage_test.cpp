#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "demo_data/demo_files.h"
#include "demo_maps.h"
#include "platform/platform.h"
#include "platform/test_seams.h"
#include "screens/hud.h"
#include "shell/stage_loading.h"
#include "state/presentation.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/work_dir.h"
#include "world/camera.h"
#include "world/map_layers.h"
#include "world/player.h"
#include "world/scene_background.h"

namespace {

// What the frame hooks saw.
struct DemoWalk {
    int stageFrames = 0;
    bool screenshotSaved = false;
    int checkedFrames = 0;
    int missingChips = 0;
    int skyDraws = 0;
    int parallaxDraws = 0;
    int chipDraws = 0;
    std::string firstMissing;
};
DemoWalk Walk;
// The stage the run shows, and whether the hook walks the player across it.
short ShownStage = 0;
bool WalkThePlayer = false;
double WalkStartX = 0;
// The camera the traced frame drew with: the camera moves at the end of each frame.
double TracedCameraX = 0;
double TracedCameraY = 0;

// Every back-layer cell whose picture reaches into the play view must be in the trace of the frame.
void CheckChipCoverage() {
    const DrawTraceEntry* entries = DrawTraceEntries();
    const int count = DrawTraceCount();
    for (int i = 0; i < count; ++i) {
        if (entries[i].target != ViewTarget) continue;
        if (entries[i].handle == SkyImage && SkyImage != 0) ++Walk.skyDraws;
        for (int k = 0; k < 3; ++k)
            for (int v = 0; v < ChipSheetCells; ++v)
                if (ParallaxTileSheets[k][v] != 0 && entries[i].handle == ParallaxTileSheets[k][v]) ++Walk.parallaxDraws;
    }
    const int viewHeight = HudHiddenFlag != 0 ? 504 : 448;
    for (int row = 0; row < MapHeight; ++row) {
        for (int column = 0; column < MapWidth; ++column) {
            const int chip = MapChipLayers[0][row][column];
            if (chip < 0 || chip >= ChipSheetCells || BackdropChipSheet[chip] == 0) continue;
            const int x = static_cast<int>(column * 32 + 16 + TracedCameraX + ShakeOffsetX) - 16;
            const int y = static_cast<int>(row * 32 + 16 + TracedCameraY + ShakeOffsetY) - 16;
            if (x + 32 <= 0 || x >= 896 || y + 32 <= 0 || y >= viewHeight) continue;
            bool found = false;
            for (int i = 0; i < count && !found; ++i) {
                found = entries[i].op == DrawOp::Image && entries[i].x == x && entries[i].y == y &&
                        entries[i].handle == BackdropChipSheet[chip];
            }
            ++Walk.chipDraws;
            if (!found) {
                if (Walk.missingChips == 0) {
                    Walk.firstMissing = "cell " + std::to_string(column) + "," + std::to_string(row) + " at camera " +
                                        std::to_string(TracedCameraX) + "," + std::to_string(TracedCameraY);
                }
                ++Walk.missingChips;
            }
        }
    }
}

void OnFrame(int) {
    if (CurrentStageId != ShownStage || StageAssetsLoaded == 0) return;
    ++Walk.stageFrames;
    if (FrameCounter == 45 && !Walk.screenshotSaved) {
        const int previous = GetRenderTarget();
        SetRenderTarget(ViewTarget);
        const std::string path =
            std::string(QUELVARIS_WORLD_OUTPUT_DIR) + "/demo_stage" + std::to_string(ShownStage) + ".bmp";
        Walk.screenshotSaved = SaveTargetImage(0, 0, 896, 504, path.c_str(), 80, 2, -1) == 0;
        SetRenderTarget(previous);
        WalkStartX = PlayerX;
    }
    if (FrameCounter > 45) {
        StopDrawTrace();
        EXPECT_EQ(DrawTraceDropped(), 0);
        CheckChipCoverage();
        ++Walk.checkedFrames;
        if (!WalkThePlayer) return;
        // Walk the player (and so the camera) across the map, right and then back left and down.
        const int step = FrameCounter - 45;
        PlayerX = WalkStartX + (step < 60 ? step * 37.0 : (120 - step) * 37.0);
        PlayerY += step < 60 ? 3.0 : -2.0;
    }
    if (FrameCounter >= 45) {
        TracedCameraX = CameraX;
        TracedCameraY = CameraY;
        StartDrawTrace();
    }
}

// A new game opens on the battlefield under the open sky, where the scene
// holds the player (and so the camera); the hub is indoors, and the player
// is walked across it, so that the camera shows it at every offset.
struct ShownCase {
    short stage;
    bool walk;
    bool sky;
};
class DemoStageTest : public testing::TestWithParam<ShownCase> {};

TEST_P(DemoStageTest, ShowsTheStageWithItsSceneryAndChipsWithoutGaps) {
    const ShownCase c = GetParam();
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    Walk = DemoWalk{};
    ShownStage = c.stage;
    WalkThePlayer = c.walk;
    HeadlessRun run;
    run.startStageId = c.stage;
    run.frames = 400;
    // The opening scene's first message: OK closes it.
    if (c.stage == DemoOpeningStageId) AddOkPresses(&run, 20, 400);
    run.onFrame = OnFrame;
    const HeadlessResult result = RunHeadless(run);
    StopDrawTrace();
    EXPECT_EQ(result.exitCode, 0);
    ASSERT_GT(Walk.stageFrames, 150) << "stage " << c.stage << " did not start";
    EXPECT_TRUE(Walk.screenshotSaved);
    EXPECT_GT(Walk.checkedFrames, 100);
    EXPECT_EQ(Walk.skyDraws > 0, c.sky);
    EXPECT_GT(Walk.parallaxDraws, 0);
    EXPECT_GT(Walk.chipDraws, 1000);
    EXPECT_EQ(Walk.missingChips, 0) << Walk.firstMissing;
}

INSTANTIATE_TEST_SUITE_P(DemoStages, DemoStageTest,
                         testing::Values(ShownCase{DemoOpeningStageId, false, true}, ShownCase{DemoHubStageId, true, false}),
                         [](const testing::TestParamInfo<ShownCase>& info) {
                             return info.param.stage == DemoOpeningStageId ? std::string("NewGameOnTheBattlefield")
                                                                           : std::string("TheHub");
                         });

}  // namespace
