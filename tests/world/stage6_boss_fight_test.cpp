// The stage 6 boss fight on the demo data through the real game loop: the
// gate shuts the arena with the player's input held, the boss registers its
// gauge and music channel, a scripted player shoots it down, its death runs,
// the gate rises, the player walks out to stage 7 and back, and the beaten
// boss and its gate stay away.
#include <gtest/gtest.h>

#include <string>

#include "demo_data/demo_files.h"
#include "platform/test_seams.h"
#include "shell/stage_loading.h"
#include "state/input.h"
#include "state/progress.h"
#include "state/sound.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/scripted_player.h"
#include "support/work_dir.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int BossKind = 30;
constexpr int GateKind = 32;
constexpr int KeyLeft = 30;
constexpr int KeyRight = 32;
constexpr int KeyUp = 17;
constexpr int KeyShoot = 79;
// The boss starts with 9600 hit points; the fight is cut short to these, so
// the scripted shots finish it within a few hundred frames.
constexpr int HitPointsLeft = 400;

enum class Step { Arrive, Fight, Leave, Stage7, Again };

struct FightWatch {
    Step step = Step::Arrive;
    short lastStage = -1;
    int lastFrameCounter = 0;
    int stageFrame = 0;
    int visitsOf6 = 0;
    int scriptedFrames = 0;          // stage frames with the player's input held, first visit
    int gateClosedAt = -1;
    int gaugeMax = 0;
    bool gaugeShown = false;
    bool musicDuringFight = false;
    bool bossChannelPlayed = false;      // the music layer's channel 1, during the fight
    int dyingAt = -1;
    bool gaugeWhileDying = false;
    bool musicOffBeforeEnd = false;
    int bossGoneAt = -1;
    int counterAfterEnd = -1;
    int musicAfterEnd = -1;
    bool exitFlagFromBoss = false;
    int gateOpeningAt = -1;
    int gateOpenAt = -1;
    bool flagSetWhenOpening = false;
    int leftStage6At = -1;
    short nextStage = 0;
    bool reachedStage7 = false;
    // The second visit of stage 6.
    bool bossOrGateAgain = false;
    bool musicAgain = false;
    bool bossChannelAgain = false;
    bool stageChannelAgain = false;
    bool gaugeAgain = false;
    bool inputHeldAgain = false;
    int framesAgain = 0;
};
FightWatch Watch;

void Hold(std::initializer_list<int> keys) {
    for (int k : {KeyLeft, KeyRight, KeyUp, KeyShoot}) InjectKey(k, false);
    for (int k : keys) InjectKey(k, true);
}

void WatchFirstVisit() {
    Enemy* boss = scripted::FindEnemyKind(BossKind);
    const Enemy* gate = scripted::FindEnemyKind(GateKind);
    if (ScriptedInputMode == 1 && Watch.gateClosedAt < 0) ++Watch.scriptedFrames;
    if (gate != nullptr && gate->state == StateActive && gate->phase == 0 && Watch.gateClosedAt < 0) {
        Watch.gateClosedAt = Watch.stageFrame;
    }
    if (boss != nullptr && boss->state == StateActive) {
        Watch.gaugeMax = BossGaugeMax;
        if (BossGaugeHp > 0) Watch.gaugeShown = true;
        if (BossFightActive == 1) Watch.musicDuringFight = true;
        if (CurrentMusicChannel == 1) Watch.bossChannelPlayed = true;
    }
    if (boss != nullptr && boss->state >= StateDying) {
        if (Watch.dyingAt < 0) Watch.dyingAt = Watch.stageFrame;
        // The shot that kills it lands after the routine fed the gauge; from the
        // next frame on the routine has seen the Dying state.
        if (boss->state >= 4 && BossGaugeHp != 0) Watch.gaugeWhileDying = true;
        if (BossFightActive != 1) Watch.musicOffBeforeEnd = true;
    }
    if (Watch.dyingAt >= 0 && boss == nullptr && Watch.bossGoneAt < 0) {
        Watch.bossGoneAt = Watch.stageFrame;
        Watch.counterAfterEnd = BossCounter;
        Watch.musicAfterEnd = BossFightActive;
        Watch.exitFlagFromBoss = StageExitFlag != 0;
    }
    if (gate != nullptr && gate->phase == 1 && Watch.gateOpeningAt < 0) {
        Watch.gateOpeningAt = Watch.stageFrame;
        Watch.flagSetWhenOpening = TestAreaEventFlag(2) != 0;
    }
    if (gate != nullptr && gate->phase == 2 && Watch.gateOpenAt < 0) Watch.gateOpenAt = Watch.stageFrame;

    switch (Watch.step) {
    case Step::Arrive:
        if (Watch.gateClosedAt >= 0) {
            Watch.step = Step::Fight;
            Hold({KeyUp, KeyShoot});
        }
        break;
    case Step::Fight:
        if (boss != nullptr && boss->state == StateActive && boss->hitPoints > HitPointsLeft) {
            boss->hitPoints = HitPointsLeft;
        }
        if (Watch.gateOpenAt >= 0) {
            Watch.step = Step::Leave;
            Hold({KeyLeft});
        }
        break;
    default:
        break;
    }
}

void OnFrame(int) {
    if (StageAssetsLoaded == 0) return;
    if (CurrentStageId != Watch.lastStage || FrameCounter < Watch.lastFrameCounter) {
        // A new stage (or a restart) began.
        if (Watch.lastStage == 6 && CurrentStageId != 6) Watch.nextStage = CurrentStageId;
        Watch.lastStage = CurrentStageId;
        Watch.stageFrame = 0;
        if (CurrentStageId == 6) ++Watch.visitsOf6;
    }
    Watch.lastFrameCounter = FrameCounter;
    ++Watch.stageFrame;
    // Keep the player alive, so that the fight does not depend on how hard the pieces hit.
    if (PlayerHp > 0) PlayerHp = PlayerMaxHp;

    if (CurrentStageId == 6 && Watch.visitsOf6 == 1) {
        WatchFirstVisit();
        if (StageExitFlag != 0 && Watch.leftStage6At < 0 && Watch.step == Step::Leave) {
            Watch.leftStage6At = Watch.stageFrame;
        }
    } else if (CurrentStageId == 7) {
        Watch.reachedStage7 = true;
        if (Watch.step != Step::Stage7) {
            Watch.step = Step::Stage7;
            Hold({KeyRight});   // its door back to stage 6 lies right of the arrival point
        }
    } else if (CurrentStageId == 6 && Watch.visitsOf6 == 2) {
        if (Watch.step != Step::Again) {
            Watch.step = Step::Again;
            Hold({});
        }
        ++Watch.framesAgain;
        if (FrameCounter >= 2 && (scripted::FindEnemyKind(BossKind) != nullptr || scripted::FindEnemyKind(GateKind) != nullptr)) {
            Watch.bossOrGateAgain = true;
        }
        if (BossFightActive != 0) Watch.musicAgain = true;
        if (CurrentMusicChannel == 1) Watch.bossChannelAgain = true;
        if (CurrentMusicChannel == 0) Watch.stageChannelAgain = true;
        if (BossGaugeHp != 0) Watch.gaugeAgain = true;
        if (ScriptedInputMode != 0) Watch.inputHeldAgain = true;
    }
}

TEST(Stage6BossFightTest, TheArenaShutsTheBossFallsTheGateOpensAndTheBossStaysBeaten) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    dir.WriteFile("Option/volumemusic.dat", "50\r\n");   // the demo set starts with the music off
    Watch = FightWatch{};
    HeadlessRun run;
    run.frames = 900;
    run.startStageId = 6;
    run.difficulty = 1;
    run.onFrame = OnFrame;
    EXPECT_EQ(RunHeadless(run).exitCode, 0);

    // The gate drops for 41 frames with the input held, then lets go of it.
    EXPECT_GE(Watch.gateClosedAt, 40);
    EXPECT_LE(Watch.gateClosedAt, 44);
    EXPECT_NEAR(Watch.scriptedFrames, Watch.gateClosedAt - 1, 1);
    // The fight: the boss's gauge and music channel.
    EXPECT_EQ(Watch.gaugeMax, 9600);
    EXPECT_TRUE(Watch.gaugeShown);
    EXPECT_TRUE(Watch.musicDuringFight);
    EXPECT_TRUE(Watch.bossChannelPlayed) << "the stage script switches to the boss channel";
    // Shot down: the gauge goes at once, the music plays on through the fall.
    ASSERT_GT(Watch.dyingAt, Watch.gateClosedAt) << "the scripted shots kill the boss";
    EXPECT_FALSE(Watch.gaugeWhileDying);
    EXPECT_FALSE(Watch.musicOffBeforeEnd);
    ASSERT_GT(Watch.bossGoneAt, Watch.dyingAt + 64) << "a fall, then 64 frames of bursts on the ground";
    EXPECT_EQ(Watch.counterAfterEnd, 1);
    EXPECT_EQ(Watch.musicAfterEnd, 0) << "the boss music ends with the boss";
    EXPECT_FALSE(Watch.exitFlagFromBoss) << "one boss leaves the stage through its door, not by itself";
    // The gate rises once the boss is counted out and records that it is beaten.
    EXPECT_GE(Watch.gateOpeningAt, Watch.bossGoneAt);
    EXPECT_LE(Watch.gateOpeningAt, Watch.bossGoneAt + 1);
    EXPECT_TRUE(Watch.flagSetWhenOpening);
    EXPECT_NEAR(Watch.gateOpenAt - Watch.gateOpeningAt, 81, 1) << "128 px at 1.6 a frame";
    // Out through the door to stage 7, and back.
    EXPECT_GT(Watch.leftStage6At, Watch.gateOpenAt);
    EXPECT_EQ(Watch.nextStage, 7);
    EXPECT_TRUE(Watch.reachedStage7);
    ASSERT_EQ(Watch.visitsOf6, 2);
    EXPECT_GT(Watch.framesAgain, 60);
    EXPECT_FALSE(Watch.bossOrGateAgain) << "the beaten boss and its gate free themselves";
    EXPECT_FALSE(Watch.musicAgain);
    EXPECT_FALSE(Watch.bossChannelAgain) << "no boss music on the second visit";
    EXPECT_TRUE(Watch.stageChannelAgain) << "only the stage's own music";
    EXPECT_FALSE(Watch.gaugeAgain);
    EXPECT_FALSE(Watch.inputHeldAgain);
}

}  // namespace
