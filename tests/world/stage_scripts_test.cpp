/*
 * Drives the per-frame stage script by itself and checks what it leaves in global state: the
 * camera's limit targets, the playing music channel and its fade level, the look-down mode and the
 * defeat sequence of stage 320. A test picks a stage with Enter, sets the globals the rule depends
 * on, advances with RunFrames and compares the globals afterwards. Those globals outlive a pass of
 * a table loop, so the loops put back the values an earlier row may have changed. Enter has to
 * come before RunFrames, because it restarts the frame count that the timed expectations are
 * measured from.
 */
#include <gtest/gtest.h>

#include "state/area_sprites.h"
#include "state/options.h"
#include "state/progress.h"
#include "state/sound.h"
#include "state/stage_flow.h"
#include "world/camera.h"
#include "world/map_layers.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/stage_scripts.h"
#include "world/weapons.h"
#include "world_fixture.h"

namespace {

// The stage scripts on their own: each frame counts FrameCounter up and runs
// the script, as the camera update does. No music files are loaded: the
// music layer keeps its channel and fade state all the same.
class StageScriptTest : public WorldTest {
protected:
    // The bottom limit of 1920 is the full height of the map, 60 rows of 32 pixels. Limits and
    // targets start equal, so a later difference comes from the code under test. The volume has to
    // be above zero, since at zero the script starts no music.
    void SetUp() override {
        WorldTest::SetUp();
        MusicVolume = 50;
        MapWidth = 100;
        MapHeight = 60;
        CameraLimitTop = CameraLimitTargetTop = 0;
        CameraLimitBottom = CameraLimitTargetBottom = 1920;
    }

    // The area follows from the stage number: 5 gives area 1, 119 gives 2 and 524 gives 6. Sound,
    // progress, camera and StageWork are left as they are, so a test that depends on them sets
    // them itself.
    static void Enter(short stageId) {
        CurrentStageId = stageId;
        CurrentArea = static_cast<short>(stageId / 100 + 1);
        FrameCounter = 0;
    }

    // The count goes up before the script runs, so the first frame after Enter is frame 1, not 0.
    static void RunFrames(int count) {
        for (int i = 0; i < count; ++i) {
            ++FrameCounter;
            RunStageScript();
        }
    }
};

// A span is a start column, an end column and a row. It applies while x is past the start edge and
// up to and including the end edge: columns 10 to 20 mean 320 < x <= 640. The target is the row
// times 32, so row 40 gives 1280.
TEST_F(StageScriptTest, CameraSpansSetTheLimitTargetsWhileThePlayerIsAboveThem) {
    struct Case {
        const char* what;
        // These go to slots 0 and 1. At x 400 both spans of the override case apply, and slot 1
        // wins with row 50, which is 1600.
        CameraSpan bottom[2];
        CameraSpan top;
        double playerX;
        double targetBottom, targetTop;
        // The flag goes up when a target really moves. Row 60 gives 1920, which is the target
        // already, so the flag stays down although the span applies.
        bool changed;
    };
    const CameraSpan none{-1, -1, -1};
    const Case cases[] = {
        {"inside a bottom span of row 40", {{10, 20, 40}, none}, none, 400, 1280, 0, true},
        {"on its end column", {{10, 20, 40}, none}, none, 640, 1280, 0, true},
        {"on its start column: outside", {{10, 20, 40}, none}, none, 320, 1920, 0, false},
        {"past its end", {{10, 20, 40}, none}, none, 641, 1920, 0, false},
        {"an empty span (row -1)", {{10, 20, -1}, none}, none, 400, 1920, 0, false},
        {"the target already there", {{10, 20, 60}, none}, none, 400, 1920, 0, false},
        {"a later span overrides", {{10, 20, 40}, {12, 30, 50}}, none, 400, 1600, 0, true},
        {"a top span", {none, none}, {0, 30, 5}, 400, 1920, 160, true},
    };
    for (const Case& c : cases) {
        Enter(201);
        // A target stays after its span is left, so without this reset one row's result would show
        // up in the next.
        CameraLimitTargetBottom = 1920;
        CameraLimitTargetTop = 0;
        CameraLimitsChanged = 0;
        CameraBottomSpans[0] = c.bottom[0];
        CameraBottomSpans[1] = c.bottom[1];
        // The top span sits in slot 2, so its case passes only if the script looks at least that
        // far into the array.
        CameraTopSpans[2] = c.top;
        PlayerX = c.playerX;
        RunFrames(1);
        EXPECT_EQ(CameraLimitTargetBottom, c.targetBottom) << c.what;
        EXPECT_EQ(CameraLimitTargetTop, c.targetTop) << c.what;
        EXPECT_EQ(CameraLimitsChanged, c.changed ? 1 : 0) << c.what;
    }
}

// UpdateCamera runs the script and also eases the limits, which RunFrames does not. The update
// that finds the span just sets the target; the limit follows from the next one on, reading 1920,
// then 1916, then 1912.
TEST_F(StageScriptTest, EnteringABottomSpanStartsTheEasingAndLeavingItKeepsTheTarget) {
    Enter(201);
    CameraBottomSpans[0] = {10, 20, 40};
    // The side limits already equal their targets, which leaves the bottom limit as the one that
    // has to ease.
    CameraLimitLeft = CameraLimitTargetLeft = 0;
    CameraLimitRight = CameraLimitTargetRight = 3200;
    CameraLeadX = 448;
    CameraLeadY = 224;
    PlayerX = 200;
    PlayerY = 500;
    FrameCounter = 50;
    UpdateCamera();
    EXPECT_EQ(CameraLimitTargetBottom, 1920);
    EXPECT_EQ(CameraLimitsChanged, 0);

    PlayerX = 400;
    UpdateCamera();
    EXPECT_EQ(CameraLimitTargetBottom, 1280);
    EXPECT_EQ(CameraLimitsChanged, 1);
    UpdateCamera();
    EXPECT_EQ(CameraLimitBottom, 1916) << "the bottom limit eases by 4 a frame";

    // At 900 the player is past the end edge at 640. No span writes the target now and nothing
    // restores 1920, so the limit keeps moving towards 1280.
    PlayerX = 900;
    UpdateCamera();
    EXPECT_EQ(CameraLimitTargetBottom, 1280) << "leaving the span keeps its target";
    EXPECT_EQ(CameraLimitBottom, 1912);
}

TEST_F(StageScriptTest, TheBossMusicReplacesTheStageMusicAndSilenceFollowsTheBoss) {
    // Expected state after the given frame of the stage.
    struct Expect {
        // A fade lasts 64 frames. 63 steps of 4 bring 255 down to 3; the next step would pass
        // zero, so in that frame the channel changes or stops and its level returns to 255.
        int frame;
        unsigned char boss;    // BossFightActive during that frame
        short channel;
        short level0, level1;
    };
    const Expect expects[] = {
        {1, 0, 0, 255, 255},      // the stage music from the first frame
        {10, 0, 0, 255, 255},
        {11, 1, 0, 251, 255},     // a boss appears: the stage music fades by 4
        {73, 1, 0, 3, 255},
        {74, 1, 1, 255, 255},     // silent: the boss music starts at full level
        {99, 1, 1, 255, 255},
        {100, 0, 1, 255, 251},    // the boss is gone: its music fades
        {162, 0, 1, 255, 3},
        {163, 0, -1, 255, 255},   // and stops
        {300, 0, -1, 255, 255},   // the stage music does not come back
    };
    // The same timeline holds for these stages from four different areas. The volume is set after
    // the sound reset, so it does not matter what the reset leaves there.
    for (short stage : {201, 401, 301, 101, 501}) {
        ResetSoundState();
        MusicVolume = 50;
        Enter(stage);
        for (const Expect& e : expects) {
            // This runs just the frames since the previous row, with the boss state of the row
            // being reached, so the rows must be in rising frame order. The row for frame 10 is
            // what keeps the boss away until frame 11.
            while (FrameCounter < e.frame) {
                BossFightActive = e.boss;
                RunFrames(1);
            }
            EXPECT_EQ(CurrentMusicChannel, e.channel) << "stage " << stage << " frame " << e.frame;
            EXPECT_EQ(MusicFadeLevels[0], e.level0) << "stage " << stage << " frame " << e.frame;
            EXPECT_EQ(MusicFadeLevels[1], e.level1) << "stage " << stage << " frame " << e.frame;
        }
    }
}

TEST_F(StageScriptTest, WithMusicOffNoRulePlaysAnything) {
    // The list includes stages with music rules of their own, such as 1 to 3, 109, 119, 523 and
    // 524, beside stages with the plain rule.
    const short stages[] = {1, 2, 3, 5, 104, 109, 119, 201, 307, 320, 323, 401, 504, 523, 524};
    for (short stage : stages) {
        ResetSoundState();
        MusicVolume = 0;
        Enter(stage);
        // 100 hit points keep stage 320 out of its defeat sequence, which starts at 12.
        PlayerHp = 100;
        // Stage 523 needs this value before its fight music may start; with another value it could
        // be silent for that reason and not because of the volume.
        StageWork[0] = 1;
        for (int frame = 1; frame <= 200; ++frame) {
            // The boss is there from frame 20 to 119, and the 80 frames after it are longer than a
            // 64-frame fade, so both its coming and its going are covered.
            BossFightActive = frame >= 20 && frame < 120 ? 1 : 0;
            RunFrames(1);
            ASSERT_EQ(CurrentMusicChannel, -1) << "stage " << stage << " frame " << frame;
        }
    }
}

// Channel 2 carries the rain. A rise starts at 0 and adds 4 a frame, so ten frames give 40 and the
// level is held at 255. In stage 2 the rain sinks to 0 while its channel keeps playing; once the
// storm is over, the finished fade hands over to channel 0 and channel 2's level goes back to 255.
TEST_F(StageScriptTest, AreaOneRainFallsUntilTheStormIsOver) {
    struct Case {
        const char* what;
        short stage;
        bool stormOver;
        // This decides how stage 2 begins: at checkpoint 1 the rain fades from 255 to 251, at
        // checkpoint 2 it is 0 in the first frame.
        short checkpoint;
        short playingBefore;   // channel playing when the stage starts, -1 none
        short rainBefore;      // channel 2's level then
        int frames;
        short channel;
        short rainLevel;
    };
    const Case cases[] = {
        {"stage 1: the rain starts silent", 1, false, 0, -1, 255, 1, 2, 4},
        {"and swells by 4 a frame", 1, false, 0, -1, 255, 10, 2, 40},
        {"to full", 1, false, 0, -1, 255, 70, 2, 255},
        {"stage 3 starts it over", 3, false, 0, 2, 255, 1, 2, 4},
        {"stage 2 from stage 1 keeps the rain", 2, false, 1, 2, 255, 1, 2, 251},
        {"and lets it die away", 2, false, 1, 2, 255, 70, 2, 0},
        {"stage 2 through checkpoint 2 is silent", 2, false, 2, 2, 255, 1, 2, 0},
        {"storm over: stage 3's rain dies away", 3, true, 0, 2, 255, 1, 2, 251},
        {"then its stage music plays", 3, true, 0, 2, 255, 64, 0, 255},
        {"storm over: stage 1 has its stage music", 1, true, 0, -1, 255, 1, 0, 255},
        {"other stages of area 1 have stage music", 5, false, 0, -1, 255, 1, 0, 255},
    };
    for (const Case& c : cases) {
        ResetSoundState();
        ResetProgressState();
        MusicVolume = 50;
        if (c.playingBefore >= 0) PlayMusicChannel(c.playingBefore);
        // The level is written after the channel is started, so the row's value stands whatever
        // starting a channel does to it.
        MusicFadeLevels[2] = c.rainBefore;
        Enter(c.stage);
        CheckpointNumber = c.checkpoint;
        if (c.stormOver) SetAreaEventFlag(15);
        RunFrames(c.frames);
        EXPECT_EQ(CurrentMusicChannel, c.channel) << c.what;
        EXPECT_EQ(MusicFadeLevels[2], c.rainLevel) << c.what;
    }
}

// In stage 119 a finished fade leaves channel 0 at level 0, unlike the boss fades, which put it
// back to 255. Flag 9 turns the stage into one with ordinary music.
TEST_F(StageScriptTest, AreaTwoStagesWithRulesOfTheirOwn) {
    struct Case {
        const char* what;
        short stage;
        bool sceneFlag;        // area event flag 9
        short playingBefore;
        // Starting at 0 makes a reset visible: 109 and 113 come out at 255, while 105 plays
        // channel 0 at level 0.
        short level0Before;
        int frames;
        short channel;
        short level0;          // -1 not checked
    };
    const Case cases[] = {
        {"119 arrives in silence: the music fades", 119, false, 0, 255, 1, 0, 251},
        {"and stops", 119, false, 0, 255, 64, -1, 0},
        {"no stage music starts there", 119, false, -1, 255, 5, -1, -1},
        {"after the scene: fresh fades and stage music", 119, true, -1, 0, 1, 0, 255},
        {"109 starts with fresh fades", 109, false, -1, 0, 1, 0, 255},
        {"113 too", 113, false, -1, 0, 1, 0, 255},
        {"other stages keep the fade levels", 105, false, -1, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        ResetSoundState();
        ResetProgressState();
        MusicVolume = 50;
        if (c.playingBefore >= 0) PlayMusicChannel(c.playingBefore);
        MusicFadeLevels[0] = c.level0Before;
        Enter(c.stage);
        if (c.sceneFlag) SetAreaEventFlag(9);
        RunFrames(c.frames);
        EXPECT_EQ(CurrentMusicChannel, c.channel) << c.what;
        if (c.level0 >= 0) {
            EXPECT_EQ(MusicFadeLevels[0], c.level0) << c.what;
        }
    }
}

TEST_F(StageScriptTest, SomeStagesLookDownUntilTheNextStageStart) {
    struct Case {
        short stage;
        int lookDown;
        short channel;
    };
    const Case cases[] = {
        {104, 1, 0}, {318, 1, 0}, {323, 1, 0}, {504, 1, 0},
        {103, 0, 0}, {317, 0, 0}, {320, 0, 0}, {503, 0, 0}, {204, 0, 0}, {404, 0, 0}, {4, 0, 0},
    };
    for (const Case& c : cases) {
        ResetSoundState();
        MusicVolume = 50;
        // Enter does not clear the mode, so without this a row that expects 0 could read the 1
        // left by stage 504.
        CameraLookDownMode = 0;
        PlayerHp = 100;
        Enter(c.stage);
        RunFrames(3);
        EXPECT_EQ(CameraLookDownMode, c.lookDown) << c.stage;
        EXPECT_EQ(CurrentMusicChannel, c.channel) << c.stage;
    }
    CameraLookDownMode = 1;
    ResetStageObjects();
    EXPECT_EQ(CameraLookDownMode, 0) << "a stage start clears it";
}

// The target is the player's y plus 96. The part beyond 1184 is doubled, and the result is held
// between 1024 and 1344. For y 1100 that is 1196, 12 too far, so 1184 + 24 = 1208.
TEST_F(StageScriptTest, Stage307BottomLimitFollowsThePlayer) {
    struct Case {
        double playerY;
        double target;
    };
    const Case cases[] = {
        {900, 1024},     // never above 1024
        {1000, 1096},
        {1088, 1184},
        {1100, 1208},    // past 1184 the excess counts double
        {1200, 1344},    // 1408, held at 1344
        {-5000, 1024},
    };
    Enter(307);
    for (const Case& c : cases) {
        PlayerY = c.playerY;
        CameraLimitsChanged = 0;
        RunFrames(1);
        EXPECT_EQ(CameraLimitTargetBottom, c.target) << c.playerY;
        EXPECT_EQ(CameraLimitsChanged, 1) << c.playerY;
    }
    EXPECT_EQ(CurrentMusicChannel, 0) << "and the stage music plays";
    // In stage 307 a y of 1200 gives 1344. Here the target keeps the 1024 of the last row, which
    // shows that the rule did not run.
    Enter(306);
    PlayerY = 1200;
    RunFrames(1);
    EXPECT_EQ(CameraLimitTargetBottom, 1024) << "only in stage 307";
}

TEST_F(StageScriptTest, TheFinalBaseIsSilentOutsideItsFight) {
    Enter(523);
    BossFightActive = 0;
    RunFrames(10);
    EXPECT_EQ(CurrentMusicChannel, -1) << "no stage music";

    BossFightActive = 2;
    StageWork[0] = 0;
    RunFrames(5);
    EXPECT_EQ(CurrentMusicChannel, -1) << "the boss is there, its fight has not begun";

    StageWork[0] = 1;
    // The fight music needs both the boss flag and StageWork[0] at 1; the five frames before had
    // just the first.
    RunFrames(1);
    EXPECT_EQ(CurrentMusicChannel, 2) << "the fight's music starts at once: nothing was playing";
    EXPECT_EQ(MusicFadeLevels[2], 255);

    BossFightActive = 0;
    RunFrames(1);
    EXPECT_EQ(CurrentMusicChannel, 2);
    EXPECT_EQ(MusicFadeLevels[2], 251);
    // With the frame above this makes 64 steps, the length of a full fade from 255.
    RunFrames(63);
    EXPECT_EQ(CurrentMusicChannel, -1) << "faded out and stopped";
    EXPECT_EQ(MusicFadeLevels[2], 255);
    EXPECT_EQ(MusicFadeLevels[0], 0);
    EXPECT_EQ(FadingMusicChannel, -1);

    // A second fight after another channel: that channel fades out first.
    ResetMusicFades();
    // StageWork[0] is still 1 from the first fight, so raising the boss flag is enough to ask for
    // channel 2 again.
    PlayMusicChannel(0);
    BossFightActive = 2;
    RunFrames(1);
    EXPECT_EQ(CurrentMusicChannel, 0);
    EXPECT_EQ(MusicFadeLevels[0], 251);
}

// Stopping the channel and fading its level are separate here: the channel is gone in the first
// frame, while the level goes on down from 100 by 4 a frame.
TEST_F(StageScriptTest, TheEscapeStopsTheMusicAndFadesWhatWasFading) {
    PlayMusicChannel(2);
    FadingMusicChannel = 2;
    MusicFadeLevels[2] = 100;
    Enter(524);
    RunFrames(1);
    EXPECT_EQ(CurrentMusicChannel, -1) << "stopped in the first frame";
    EXPECT_EQ(MusicFadeLevels[2], 96);
    // 24 steps of 4 take 96 to exactly 0, and in that same frame the levels are reset, which is
    // why 255 is read and not 0.
    RunFrames(24);
    EXPECT_EQ(MusicFadeLevels[2], 255) << "silent: the fades are reset";
    EXPECT_EQ(MusicFadeLevels[0], 0);
    EXPECT_EQ(FadingMusicChannel, -1);
    RunFrames(30);
    EXPECT_EQ(CurrentMusicChannel, -1);
    EXPECT_EQ(MusicFadeLevels[0], 0);
}

TEST_F(StageScriptTest, Stage320DefeatHoldsTheDeathAndLeavesForStage419) {
    Enter(320);
    ResetStageObjects();
    // A level of -1 means the weapon is not owned; level 0 is already owned. The defeat halves the
    // energy of owned weapons and makes it negative: 280 becomes -140 and 100 becomes -50.
    WeaponLevel[WeaponMachineGun] = 0;
    WeaponEnergy[WeaponMachineGun] = 280;
    WeaponLevel[WeaponShotgun] = -1;
    WeaponEnergy[WeaponShotgun] = 77;
    WeaponLevel[WeaponDisrupter] = 5;
    WeaponEnergy[WeaponDisrupter] = 100;
    WeaponBoostTimer[WeaponDisrupter] = 300;
    PlayerHp = 13;
    RunFrames(20);
    EXPECT_EQ(StageWork[0], -1) << "13 hit points: nothing happens";
    EXPECT_EQ(PlayerDeathTimer, 0);

    PlayerHp = 12;
    RunFrames(1);
    EXPECT_EQ(StageWork[0], 1);
    EXPECT_EQ(PlayerDeathTimer, 1) << "the player is killed";
    EXPECT_EQ(WeaponEnergy[WeaponMachineGun], -140);
    EXPECT_EQ(WeaponEnergy[WeaponShotgun], 77) << "a weapon not owned is left alone";
    EXPECT_EQ(WeaponEnergy[WeaponDisrupter], -50);
    EXPECT_EQ(WeaponBoostTimer[WeaponDisrupter], 0);

    // From here the player's update would count the death timer up each frame.
    struct Expect {
        int frame;             // frames after the defeat
        // The phase is one ahead of the frame count until it reaches 128. It waits there while the
        // fade rises by 8 a frame: 31 steps give 248, and the 32nd is held at 255 and ends the
        // stage.
        short phase;
        int transition;
        // The script writes this back each frame, first to 1 and then to 32, so the death cannot
        // run its usual course. It drops to 0 when the stage is left.
        short deathTimer;
        short fade;
        unsigned char exitFlag;
    };
    const Expect expects[] = {
        {1, 2, 0, 1, 0, 0},
        {2, 3, -1, 32, 0, 0},
        {127, 128, -1, 32, 0, 0},
        {128, 128, -1, 32, 8, 0},
        {158, 128, -1, 32, 248, 0},
        {159, 129, 159, 0, 255, 1},
        {170, 129, 159, 0, 255, 1},
    };
    FadeAlpha = 0;
    int after = 0;
    for (const Expect& e : expects) {
        while (after < e.frame) {
            // This stands in for the player's update. The test for zero matters at the end: once
            // the script has cleared the timer, it must not start again.
            if (PlayerDeathTimer != 0) ++PlayerDeathTimer;
            RunFrames(1);
            ++after;
        }
        EXPECT_EQ(StageWork[0], e.phase) << e.frame;
        EXPECT_EQ(StageTransitionCounter, e.transition) << e.frame;
        EXPECT_EQ(PlayerDeathTimer, e.deathTimer) << e.frame;
        EXPECT_EQ(FadeAlpha, e.fade) << e.frame;
        EXPECT_EQ(StageExitFlag, e.exitFlag) << e.frame;
    }
    EXPECT_EQ(NextStageId, 419);
    EXPECT_EQ(TestAreaEventFlag(54), 1) << "the scripted end is remembered";
}

}  // namespace
