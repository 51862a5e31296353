#include <gtest/gtest.h>

#include <vector>

#include "demo_data/demo_files.h"
#include "demo_maps.h"
#include "platform/platform.h"
#include "platform/test_seams.h"
#include "shell/stage_loading.h"
#include "state/area_sprites.h"
#include "state/progress.h"
#include "state/sound.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/work_dir.h"
#include "world/camera.h"
#include "world/map_layers.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/player_damage.h"

namespace {

constexpr int KeyRight = 32;
constexpr int KeyUp = 17;
constexpr int KeyShoot = 79;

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
    run.onFrame = RecordFrame;
    EXPECT_EQ(RunHeadless(run).exitCode, 0);
    ASSERT_GT(Frames.size(), 200u);

    // A new game opens out in the storm: the rain channel plays on the
    // battlefield from the first frames.
    int rainFrames = 0;
    for (const StageFrame& f : Frames) {
        if (f.stageId == DemoOpeningStageId && f.frameCounter >= 1 && f.channel == 2 && f.channelPlaying == 1)
            ++rainFrames;
    }
    EXPECT_GT(rainFrames, 200);

    Frames.clear();
    run.startStageId = DemoHubStageId;
    run.events = {{60, KeyRight, true}};
    EXPECT_EQ(RunHeadless(run).exitCode, 0);
    ASSERT_GT(Frames.size(), 200u);

    // The span of the hub: columns 13-22, one row below the marks (row 16),
    // which keeps the lowest floor (row 14) above the HUD.
    const double spanLeft = 13 * 32.0, spanRight = 22 * 32.0, spanLimit = 16 * 32.0;
    const StageFrame* before = nullptr;
    const StageFrame* entered = nullptr;
    const StageFrame* left = nullptr;
    for (const StageFrame& f : Frames) {
        if (f.stageId != DemoHubStageId || f.frameCounter < 2) continue;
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

// Demo stage 6's boss, fought through the real game loop with the music on.
struct BossMusicFrame {
    unsigned char bossFight;
    short channel;
    short level0, level1;
    int stagePlaying, bossPlaying;   // the platform's answers for channels 0 and 1
};
std::vector<BossMusicFrame> BossFrames;
void FightStage6Boss(int) {
    if (CurrentStageId != 6 || StageAssetsLoaded == 0) return;
    // Keep the player alive and cut the boss short, so that the fight ends
    // within the run whatever the pieces do.
    if (PlayerHp > 0) PlayerHp = PlayerMaxHp;
    for (Enemy& e : EnemyPool) {
        if (e.state == StateActive && e.kind == 30 && e.hitPoints > 400) e.hitPoints = 400;
    }
    if (FrameCounter == 60) {
        InjectKey(KeyUp, true);
        InjectKey(KeyShoot, true);
    }
    BossMusicFrame f{};
    f.bossFight = BossFightActive;
    f.channel = CurrentMusicChannel;
    f.level0 = MusicFadeLevels[0];
    f.level1 = MusicFadeLevels[1];
    f.stagePlaying = IsSoundPlaying(MusicHandles[0]);
    f.bossPlaying = IsSoundPlaying(MusicHandles[1]);
    BossFrames.push_back(f);
}

TEST(StageScriptDemoTest, TheStage6BossTakesOverTheMusicAndSilenceFollowsIt) {
    ScopedWorkDir dir;
    WriteDemoDataWithMusic(dir);
    BossFrames.clear();
    HeadlessRun run;
    run.frames = 900;
    run.startStageId = 6;
    run.onFrame = FightStage6Boss;
    EXPECT_EQ(RunHeadless(run).exitCode, 0);
    ASSERT_GT(BossFrames.size(), 100u);
    EXPECT_EQ(BossFrames[0].channel, 0);
    EXPECT_EQ(BossFrames[0].stagePlaying, 1) << "the stage music from the first frame";

    int fightStart = -1, bossMusic = -1, fightEnd = -1, silence = -1;
    for (int i = 0; i < static_cast<int>(BossFrames.size()); ++i) {
        const BossMusicFrame& f = BossFrames[i];
        if (fightStart < 0 && f.bossFight == 1) fightStart = i;
        if (fightStart >= 0 && bossMusic < 0 && f.channel == 1) bossMusic = i;
        if (bossMusic >= 0 && fightEnd < 0 && f.bossFight == 0) fightEnd = i;
        if (fightEnd >= 0 && silence < 0 && f.channel == -1) silence = i;
    }
    ASSERT_GT(fightStart, 0) << "the boss never began its fight";
    ASSERT_GT(bossMusic, fightStart) << "the boss music never started";
    ASSERT_GT(fightEnd, bossMusic) << "the boss was not shot down";
    ASSERT_GT(silence, fightEnd) << "the boss music did not end";

    // 64 frames of fading, 4 levels each, then the boss channel at full level.
    EXPECT_EQ(BossFrames[fightStart].level0, 251);
    EXPECT_EQ(bossMusic - fightStart, 63);
    EXPECT_EQ(BossFrames[bossMusic - 1].stagePlaying, 1);
    EXPECT_EQ(BossFrames[bossMusic].stagePlaying, 0);
    EXPECT_EQ(BossFrames[bossMusic].bossPlaying, 1);
    EXPECT_EQ(BossFrames[bossMusic].level1, 255);
    // The same fade out after the boss, then nothing plays for the rest of the stage.
    EXPECT_EQ(BossFrames[fightEnd].level1, 251);
    EXPECT_EQ(silence - fightEnd, 63);
    for (int i = silence; i < static_cast<int>(BossFrames.size()); ++i) {
        EXPECT_EQ(BossFrames[i].channel, -1) << i;
        EXPECT_EQ(BossFrames[i].stagePlaying + BossFrames[i].bossPlaying, 0) << i;
    }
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
