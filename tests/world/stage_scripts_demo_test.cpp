#include <gtest/gtest.h>

#include <vector>

#include "demo_data/demo_files.h"
#include "demo_maps.h"
#include "platform/platform.h"
#include "shell/area_sprites.h"
#include "shell/progress.h"
#include "shell/sound.h"
#include "shell/stage_flow.h"
#include "shell/stage_loading.h"
#include "support/headless_runner.h"
#include "support/work_dir.h"
#include "world/camera.h"
#include "world/map_layers.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/player_damage.h"

namespace {

constexpr int KeyRight = 32;

// What a frame of the running stage left behind.
struct StageFrame {
    short stageId;
    int frameCounter;
    short channel;
    int channelPlaying;     // the platform's answer for the playing channel's handle
    double playerX;
    double limitBottom, targetBottom;
    double viewBottom;
    int exitReason;
};
std::vector<StageFrame> Frames;

void RecordFrame(int) {
    if (CurrentStageId == 0 || StageAssetsLoaded == 0) return;
    StageFrame f{};
    f.stageId = CurrentStageId;
    f.frameCounter = FrameCounter;
    f.channel = CurrentMusicChannel;
    f.channelPlaying = CurrentMusicChannel >= 0 && MusicHandles[CurrentMusicChannel] != 0
                           ? IsSoundPlaying(MusicHandles[CurrentMusicChannel])
                           : 0;
    f.playerX = PlayerX;
    f.limitBottom = CameraLimitBottom;
    f.targetBottom = CameraLimitTargetBottom;
    f.viewBottom = 448 - CameraY;
    f.exitReason = StageExitReason;
    Frames.push_back(f);
}

// The demo data with music on (the demo set leaves the options at their start values).
void WriteDemoDataWithMusic(const ScopedWorkDir& dir) {
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    dir.WriteFile("Option/volumemusic.dat", "50\r\n");
}

TEST(StageScriptDemoTest, DemoStagesPlayTheirMusicAndTheHubSpanLowersTheCameraLimit) {
    ScopedWorkDir dir;
    WriteDemoDataWithMusic(dir);
    Frames.clear();
    HeadlessRun run;
    run.frames = 260;
    run.events = {{60, KeyRight, true}};
    run.onFrame = RecordFrame;
    EXPECT_EQ(RunHeadless(run).exitCode, 0);
    ASSERT_GT(Frames.size(), 200u);

    // Area 1's hub is out in the storm: the rain channel plays from the first frames.
    int rainFrames = 0;
    for (const StageFrame& f : Frames) {
        if (f.stageId == 1 && f.frameCounter >= 1 && f.channel == 2 && f.channelPlaying == 1) ++rainFrames;
    }
    EXPECT_GT(rainFrames, 200);

    // The span of the hub: columns 13-22, one row below the marks (row 14).
    const double spanLeft = 13 * 32.0, spanRight = 22 * 32.0, spanLimit = 14 * 32.0;
    const StageFrame* before = nullptr;
    const StageFrame* entered = nullptr;
    const StageFrame* left = nullptr;
    for (const StageFrame& f : Frames) {
        if (f.stageId != 1 || f.frameCounter < 2) continue;
        if (entered == nullptr && f.playerX <= spanLeft) before = &f;
        if (entered == nullptr && f.playerX > spanLeft && f.playerX <= spanRight) entered = &f;
        if (entered != nullptr && left == nullptr && f.playerX > spanRight) left = &f;
    }
    ASSERT_NE(before, nullptr);
    ASSERT_NE(entered, nullptr) << "the player never reached the span";
    ASSERT_NE(left, nullptr) << "the player never walked past the span";
    EXPECT_GT(before->targetBottom, spanLimit) << "the map's own bottom limit before the span";
    EXPECT_GT(before->viewBottom, spanLimit) << "the view showed the rows below before";
    EXPECT_EQ(entered->targetBottom, spanLimit);
    EXPECT_EQ(Frames.back().targetBottom, spanLimit) << "leaving the span keeps its limit";
    EXPECT_EQ(Frames.back().limitBottom, spanLimit) << "the limit eased to it";
    EXPECT_LE(Frames.back().viewBottom, spanLimit) << "and the view keeps above it";

    // A stage of area 3 has plain stage music from its first frame.
    Frames.clear();
    run.frames = 60;
    run.events.clear();
    run.startStageId = 201;
    EXPECT_EQ(RunHeadless(run).exitCode, 0);
    int musicFrames = 0;
    for (const StageFrame& f : Frames) {
        if (f.stageId == 201 && f.frameCounter >= 1 && f.channel == 0 && f.channelPlaying == 1) ++musicFrames;
    }
    EXPECT_GT(musicFrames, 40);
}

// Stage 320 on a plain map, on the demo data set.
bool Stage320Damaged = false;
short Stage320HighestPhase = -1;
bool Stage320FlagSeen = false;
void DefeatInStage320(int frame) {
    RecordFrame(frame);
    if (CurrentStageId != 320 || StageAssetsLoaded == 0) return;
    if (!Stage320Damaged && FrameCounter == 40) {
        DamagePlayer(0, PlayerHp - 12, 1);
        EXPECT_EQ(PlayerHp, 12);
        Stage320Damaged = true;
    }
    if (StageWork[0] > Stage320HighestPhase) Stage320HighestPhase = StageWork[0];
    if (TestAreaEventFlag(54) == 1) Stage320FlagSeen = true;
}

TEST(StageScriptDemoTest, Stage320DefeatEndsInStage419NeverInARetry) {
    ScopedWorkDir dir;
    WriteDemoDataWithMusic(dir);
    const short stages[] = {320, 419};
    ASSERT_EQ(WritePlainStageMaps(dir.Path().c_str(), stages, 2), 0);
    Frames.clear();
    Stage320Damaged = false;
    Stage320HighestPhase = -1;
    Stage320FlagSeen = false;
    HeadlessRun run;
    run.frames = 500;
    run.startStageId = 320;
    run.onFrame = DefeatInStage320;
    const HeadlessResult result = RunHeadless(run);
    EXPECT_EQ(result.exitCode, 0);
    ASSERT_TRUE(Stage320Damaged) << "stage 320 did not run";
    EXPECT_EQ(Stage320HighestPhase, 129);
    EXPECT_TRUE(Stage320FlagSeen);

    int lastFrame320 = 0;
    bool restarted = false;
    bool reached419 = false;
    for (const StageFrame& f : Frames) {
        if (f.stageId == 320) {
            restarted = restarted || f.frameCounter < lastFrame320;
            lastFrame320 = f.frameCounter;
            EXPECT_NE(f.exitReason, ExitReasonDeath) << "frame " << f.frameCounter;
        }
        reached419 = reached419 || f.stageId == 419;
    }
    EXPECT_FALSE(restarted) << "stage 320 was retried";
    EXPECT_TRUE(reached419);
    // Killed at frame 40, 128 frames held, 32 frames of fade, then the 80 black frames of a stage change.
    EXPECT_GT(lastFrame320, 40 + 128 + 32);
}

}  // namespace
