#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "demo_data/demo_files.h"
#include "demo_maps.h"
#include "platform/platform.h"
#include "platform/test_seams.h"
#include "shell/stage_loading.h"
#include "state/presentation.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/work_dir.h"
#include "world/camera.h"
#include "world/player.h"

namespace {

constexpr int ShotFrame = 60;

struct AreaView {
    short stageId;
    bool reached = false;
    bool saved = false;
    int playerScreenX = 0;
    int playerScreenY = 0;
    std::vector<std::uint32_t> pixels;   // the play view, 896 x 448
};
AreaView* Current = nullptr;

void OnViewFrame(int) {
    if (Current == nullptr || CurrentStageId != Current->stageId || StageAssetsLoaded == 0) return;
    if (FrameCounter != ShotFrame || Current->reached) return;
    Current->reached = true;
    const int previous = GetRenderTarget();
    SetRenderTarget(ViewTarget);
    const std::string path =
        std::string(QUELVARIS_WORLD_OUTPUT_DIR) + "/demo_view_" + std::to_string(Current->stageId) + ".bmp";
    Current->saved = SaveTargetImage(0, 0, 896, 504, path.c_str(), 80, 2, -1) == 0;
    SetRenderTarget(previous);
    Current->pixels.assign(896 * 448, 0);
    ReadTargetPixels(ViewTarget, 0, 0, 896, 448, Current->pixels.data());
    Current->playerScreenX = static_cast<int>(PlayerX + CameraX);
    Current->playerScreenY = static_cast<int>(PlayerY + CameraY);
}

// A pixel of the player's own bright green, which nothing else in a stage wears.
bool IsPlayerGreen(std::uint32_t argb) {
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return g > 140 && g > r + 50 && g > b + 50;
}

// The first demo stage of every area, started as a new game (in area 1 the
// hub, since on stage 1 the player rides hidden in the truck of the opening):
// the player stands out from the stage by colour (its green is at the player
// and hardly anywhere else), and a picture of each view lands beside the test
// binary, to be looked at.
TEST(DemoAreaViewsTest, EveryAreaShowsItsFirstStage) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    std::vector<AreaView> views(6);
    const short stages[6] = {DemoHubStageId, 101, 201, 331, 401, 501};
    for (int i = 0; i < 6; ++i) views[i].stageId = stages[i];
    for (AreaView& view : views) {
        Current = &view;
        HeadlessRun run;
        run.frames = ShotFrame + 20;
        run.startStageId = view.stageId;
        run.onFrame = OnViewFrame;
        const HeadlessResult result = RunHeadless(run);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_TRUE(view.reached) << "stage " << view.stageId << " did not run";
        EXPECT_TRUE(view.saved) << view.stageId;
        if (view.pixels.empty()) continue;
        int atPlayer = 0, elsewhere = 0;
        for (int y = 0; y < 448; ++y) {
            for (int x = 0; x < 896; ++x) {
                if (!IsPlayerGreen(view.pixels[y * 896 + x])) continue;
                const bool near = std::abs(x - view.playerScreenX) <= 40 && y >= view.playerScreenY - 40 &&
                                  y <= view.playerScreenY + 40;
                ++(near ? atPlayer : elsewhere);
            }
        }
        EXPECT_GT(atPlayer, 300) << "stage " << view.stageId << ": the player is hard to see";
        EXPECT_LT(elsewhere, 200) << "stage " << view.stageId << ": the player's colour is all over the stage";
    }
    Current = nullptr;
}

}  // namespace
