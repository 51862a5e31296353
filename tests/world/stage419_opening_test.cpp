// The factory opening of stage 419 on the demo data through the real game
// loop, from the stage start to its end: the player stands without control,
// carried by the running belt; the guard turns on him and fires, the shot
// hits the switch and the line stops (belt, press, gears, engine), the guard
// walks off, the view fades out and in, and the player has control again in
// the stopped factory.
#include <gtest/gtest.h>

#include "demo_data/demo_files.h"
#include "shell/stage_loading.h"
#include "state/difficulty.h"
#include "state/input.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/work_dir.h"
#include "world/camera.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

// Turns the scene into a timeline and checks the gaps between its events. OnFrame stores in Watch
// the stage frame at which an event is first seen, and the late events build on earlier ones:
// guard gone needs the shot, black needs the guard gone, and both control back and scene over need
// black. The test resets Watch, lets the game run through its frames and then compares the
// records. An event that did not come stays at -1.
constexpr int GuardKind = 30;
constexpr int EngineKind = 36;
constexpr int SwitchKind = 34;

struct SceneWatch {
    int stageFrame = 0;
    bool stayed = true;
    int scriptedFrames = 0;
    bool insaneForced = false;
    double playerStartX = 0;
    double playerXAtShot = 0;
    int guardShotAt = -1;
    int lineStoppedAt = -1;
    int engineBrokenAt = -1;
    int guardGoneAt = -1;
    int blackAt = -1;
    int sceneOverAt = -1;
    int controlBackAt = -1;
    bool switchPressed = false;
    bool beltStill = false;
    int maxFade = 0;
};
SceneWatch Watch;

// Searches enemy band 1 alone; a match in another band is ignored, and null tells the caller that
// no live one is there.
const Enemy* FindKind(int kind) {
    for (const Enemy& e : EnemyPool) {
        if (e.state != StateFree && e.kind == kind && e.slot >= EnemyBandStart[1] && e.slot < EnemyBandEnd[1]) return &e;
    }
    return nullptr;
}

void OnFrame(int) {
    if (StageAssetsLoaded == 0) return;
    if (CurrentStageId != 419) {
        Watch.stayed = false;
        return;
    }
    ++Watch.stageFrame;
    if (Watch.stageFrame == 2) Watch.playerStartX = PlayerX;
    if (ScriptedInputMode == 2) ++Watch.scriptedFrames;
    if (ForceInsaneBalance == 1) Watch.insaneForced = true;
    if (FadeAlpha > Watch.maxFade) Watch.maxFade = FadeAlpha;
    // The player's position is stored together with the first bullet of kind 5, so the distance
    // checked later covers just the ride up to the shot.
    for (const EnemyBullet& b : EnemyBulletPool) {
        if (b.state != StateFree && b.kind == 5 && Watch.guardShotAt < 0) {
            Watch.guardShotAt = Watch.stageFrame;
            Watch.playerXAtShot = PlayerX;
        }
    }
    if (StageWork[1] == 1 && Watch.lineStoppedAt < 0) Watch.lineStoppedAt = Watch.stageFrame;
    const Enemy* engine = FindKind(EngineKind);
    if (engine != nullptr && engine->state == 4 && Watch.engineBrokenAt < 0) Watch.engineBrokenAt = Watch.stageFrame;
    // Without the shot as a condition, any frame before the guard exists would count as his
    // departure.
    if (Watch.guardShotAt > 0 && FindKind(GuardKind) == nullptr && Watch.guardGoneAt < 0) {
        Watch.guardGoneAt = Watch.stageFrame;
    }
    if (Watch.guardGoneAt > 0 && FadeAlpha == 255 && Watch.blackAt < 0) Watch.blackAt = Watch.stageFrame;
    // Waiting for black keeps an earlier frame with input mode 0 from being taken for the return
    // of control.
    if (Watch.blackAt > 0 && ScriptedInputMode == 0 && Watch.controlBackAt < 0) Watch.controlBackAt = Watch.stageFrame;
    // Switch and belt are read once, in the frame the scene is first found over; a missing switch
    // counts as not pressed.
    if (Watch.blackAt > 0 && StageWork[0] == -1 && Watch.sceneOverAt < 0) {
        Watch.sceneOverAt = Watch.stageFrame;
        const Enemy* sw = FindKind(SwitchKind);
        Watch.switchPressed = sw != nullptr && sw->frame == 1;
        Watch.beltStill = StageWorkReal[0] == 0;
    }
}

TEST(Stage419OpeningTest, TheGuardsShotStopsTheLineAndTheSceneFadesBackToThePlayer) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    Watch = SceneWatch{};
    HeadlessRun run;
    run.frames = 1200;
    run.drawPixels = false;
    run.startStageId = 419;
    run.difficulty = 1;
    AddOkPresses(&run, 20, 200);   // the stage message
    run.onFrame = OnFrame;
    EXPECT_EQ(RunHeadless(run).exitCode, 0);
    EXPECT_TRUE(Watch.stayed);
    EXPECT_TRUE(Watch.insaneForced) << "the visit runs on the INSANE balance";
    EXPECT_GT(Watch.scriptedFrames, 600) << "no control during the scene";
    EXPECT_GT(Watch.guardShotAt, 590) << "the guard fires once it is 600 frames old";
    EXPECT_GT(Watch.playerXAtShot, Watch.playerStartX + 300) << "the belt carries the player";
    EXPECT_GT(Watch.lineStoppedAt, Watch.guardShotAt) << "the shot hits the switch";
    EXPECT_LT(Watch.lineStoppedAt, Watch.guardShotAt + 60);
    EXPECT_GE(Watch.engineBrokenAt, Watch.lineStoppedAt) << "the engine blows up";
    EXPECT_LE(Watch.engineBrokenAt, Watch.lineStoppedAt + 2);
    // From age 600 to age 820 is 220 frames, so a bound of 200 leaves a margin of 20.
    EXPECT_GT(Watch.guardGoneAt, Watch.guardShotAt + 200) << "it walks off after its age 820";
    // 31 steps of 8 give 248 and the 32nd reaches the full 255, hence 32 frames; the fade in takes
    // as many.
    EXPECT_EQ(Watch.blackAt, Watch.guardGoneAt + 32) << "the fade to black at 8 a frame";
    EXPECT_EQ(Watch.controlBackAt, Watch.blackAt + 1) << "control comes back with the fade in";
    EXPECT_EQ(Watch.sceneOverAt, Watch.blackAt + 32) << "and the scene is over once the view is clear";
    EXPECT_TRUE(Watch.switchPressed);
    EXPECT_TRUE(Watch.beltStill);
}

}  // namespace
