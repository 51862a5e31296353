// The stage 119 raider scene on the demo data through the real game loop, to
// its end: the player's input held and the camera panned ahead, the raider's
// three dashes, the gemini cut down to its wreck, the camera back and the
// controls given back with area event flag 9 set.
#include <gtest/gtest.h>

#include "demo_data/demo_files.h"
#include "shell/stage_loading.h"
#include "state/input.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/work_dir.h"
#include "world/camera.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

struct SceneWatch {
    int stageFrame = 0;
    bool held = false;
    double farthestPan = 0;
    bool raiderDashed = false;
    bool wreck = false;
    int releasedAt = -1;
    bool flagAtRelease = false;
    double cameraAtRelease = 1;
};
SceneWatch Watch;

int CountKind(int kind) {
    int n = 0;
    for (const Enemy& e : EnemyPool) n += e.state != StateFree && e.kind == kind ? 1 : 0;
    return n;
}

void OnFrame(int) {
    if (StageAssetsLoaded == 0 || CurrentStageId != 119) return;
    ++Watch.stageFrame;
    if (ScriptedInputMode == 1) Watch.held = true;
    if (CameraX < Watch.farthestPan) Watch.farthestPan = CameraX;
    for (const Enemy& e : EnemyPool) {
        if (e.state == StateActive && e.kind == 30 && (e.phase == 2 || e.phase == 4 || e.phase == 6))
            Watch.raiderDashed = true;
    }
    if (CountKind(12) > 0) Watch.wreck = true;
    if (Watch.held && ScriptedInputMode == 0 && Watch.releasedAt < 0) {
        Watch.releasedAt = Watch.stageFrame;
        Watch.flagAtRelease = TestAreaEventFlag(9) != 0;
        Watch.cameraAtRelease = CameraX;
    }
}

TEST(Stage119SceneDemoTest, TheScenePlaysToItsEndAndGivesTheControlsBack) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    Watch = SceneWatch{};
    HeadlessRun run;
    run.frames = 620;
    run.startStageId = 119;
    run.difficulty = 1;
    run.drawPixels = false;
    run.onFrame = OnFrame;
    EXPECT_EQ(RunHeadless(run).exitCode, 0);
    EXPECT_TRUE(Watch.held);
    EXPECT_DOUBLE_EQ(Watch.farthestPan, -896.0) << "the camera panned ahead";
    EXPECT_TRUE(Watch.raiderDashed);
    EXPECT_TRUE(Watch.wreck) << "the gemini was cut down";
    ASSERT_GT(Watch.releasedAt, 192);
    EXPECT_TRUE(Watch.flagAtRelease);
    EXPECT_GE(Watch.cameraAtRelease, -8.0) << "the camera is back at the player";
}

}  // namespace
