/*
 * Checks the camera update and what hangs on it: limits, fades, stage exits, parallax, screen
 * shake and the wrapping of the world. The tests set global state, call UpdateCamera or one of its
 * neighbours, and read the globals back. CameraX and CameraY are offsets added to world positions,
 * so the view's left edge is at -CameraX and its top at -CameraY. The view is 896 by 448 pixels,
 * or 28 by 14 cells. Much of the state carries over between calls, so the order of the updates
 * within a test matters.
 */
#include <gtest/gtest.h>

#include "shell/stage_loading.h"
#include "state/input.h"
#include "state/stage_flow.h"
#include "world/camera.h"
#include "world/effects.h"
#include "world/items.h"
#include "world/map_layers.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/random.h"
#include "world_fixture.h"

namespace {

class CameraTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        MapWidth = 100;
        MapHeight = 30;
        // Each limit starts equal to its target so that nothing eases until a test changes one.
        // The leads are half the view, which puts the player in its centre.
        CameraLimitLeft = CameraLimitTargetLeft = 0;
        CameraLimitRight = CameraLimitTargetRight = 2000;
        CameraLimitTop = CameraLimitTargetTop = 0;
        CameraLimitBottom = CameraLimitTargetBottom = 448;
        CameraLeadX = 448;
        CameraLeadY = 224;
        // Past the fade-in, which is over by frame 38.
        FrameCounter = 50;
    }
};

TEST_F(CameraTest, TargetStaysInsideTheLimits) {
    struct Case {
        double playerX, playerY;
        double top, bottom;
        double expectedX, expectedY;
    };
    // Without limits the target is the lead minus the player's position, as in 448 - 1000 = -552.
    // The right limit of 2000 allows no less than 896 - 2000 = -1104, and the bottom limit of 800
    // no less than 448 - 800 = -352. With the top limit at -1 the camera goes to 224 + 300 = 524.
    const Case cases[] = {
        {100, 224, 0, 448, 0, 0},            // the view cannot show left of 0
        {1900, 224, 0, 448, -1104, 0},       // nor right of the right limit
        {1000, 224, 0, 448, -552, 0},        // in between the player sits at its lead
        {1000, -300, 0, 448, -552, 0},       // held by the top limit
        {1000, -300, -1, 448, -552, 524},    // a negative top limit does not hold the camera
        {1000, 900, 0, 1200, -552, -676},
        {1000, 900, 0, 800, -552, -352},     // held by the bottom limit
    };
    for (const Case& c : cases) {
        PlayerX = c.playerX;
        PlayerY = c.playerY;
        CameraLimitTop = c.top;
        CameraLimitBottom = c.bottom;
        EXPECT_EQ(GetCameraTargetX(), c.expectedX) << c.playerX;
        EXPECT_EQ(GetCameraTargetY(), c.expectedY) << c.playerY << " top " << c.top;
    }
    // A locked camera returns its present position as the target, whatever the player and the
    // limits say.
    CameraLocked = 1;
    CameraX = 17;
    EXPECT_EQ(GetCameraTargetX(), 17);
}

TEST_F(CameraTest, LimitsEaseTowardTheirTargetsAndSnapToTheView) {
    PlayerX = 1500;   // the view is far right of the left limit
    PlayerY = 224;
    CameraX = GetCameraTargetX();
    ASSERT_EQ(CameraX, -1052);
    CameraLimitTargetLeft = 1200;
    CameraLimitTargetTop = 8;
    // The flag stays raised while a limit is still on its way, and drops once they have arrived.
    CameraLimitsChanged = 1;
    // The left limit would go from 0 to 16, but everything up to the view's edge at 1052 is out of
    // sight, so it jumps there at once. The top limit moves by 4 a frame and needs two updates to
    // reach 8.
    UpdateCamera();
    EXPECT_EQ(CameraLimitLeft, 1052) << "16 toward the target, then to the view's left edge that lay between";
    EXPECT_EQ(CameraLimitTop, 4);
    EXPECT_EQ(CameraLimitsChanged, 1);
    UpdateCamera();
    EXPECT_EQ(CameraLimitLeft, 1068);
    EXPECT_EQ(CameraLimitTop, 8);
    EXPECT_EQ(CameraX, -1068) << "the camera follows the limit";
    // The remaining 132 pixels take nine updates at 16 each, so twenty leave room to show that the
    // limit stops at its target.
    for (int frame = 0; frame < 20; ++frame) UpdateCamera();
    EXPECT_EQ(CameraLimitLeft, 1200);
    EXPECT_EQ(CameraLimitsChanged, 0);
    // From 1200 to 2000 there are 800 pixels for a view of 896. The right limit would ask for
    // -1104, but the left one is applied.
    EXPECT_EQ(CameraX, -1200) << "limits narrower than the view: the left one wins";
}

TEST_F(CameraTest, FadeInAndExitFade) {
    struct Case {
        int frame;
        int transition;
        short expected;
    };
    // The fade-in loses 8 a frame after frame 6: at frame 20 it is 255 - 14 x 8 = 143, and at 38
    // it would be -1 and is held at 0. The exit fade is 16 for each count above 144, less 1, so
    // 145 gives 15 and 160 gives 255.
    const Case cases[] = {{1, 0, 255}, {5, 0, 255}, {6, 0, 255}, {20, 0, 143}, {37, 0, 7}, {38, 0, 0},
                          {200, 145, 15}, {200, 159, 239}, {200, 160, 255}, {200, 144, 0}};
    for (const Case& c : cases) {
        FadeAlpha = 0;
        FrameCounter = c.frame;
        StageTransitionCounter = c.transition;
        UpdateCamera();
        EXPECT_EQ(FadeAlpha, c.expected) << "frame " << c.frame << " counter " << c.transition;
    }
}

TEST_F(CameraTest, StandingInAnExitStartsTheTransition) {
    // This point lies in column 5, row 6, the cell that receives the exit code. The code itself is
    // handed on as the walk direction.
    PlayerX = 5 * 32 + 4;
    PlayerY = 6 * 32 + 10;
    EventMap[6][5] = 768;
    UpdateCamera();
    EXPECT_EQ(StageExitFlag, 1);
    EXPECT_EQ(StageTransitionCounter, 144);
    EXPECT_EQ(ExitWalkDirection, 768);
    StageTransitionCounter = 150;
    UpdateCamera();
    EXPECT_EQ(StageTransitionCounter, 150) << "only raised, never lowered";
    // An exit to the right counts only while right is held.
    ResetStageObjects();
    StageExitFlag = 0;
    StageTransitionCounter = 0;
    EventMap[6][5] = 0;
    UpdateCamera();
    EXPECT_EQ(StageExitFlag, 0);
    // The cell keeps its value of 0 from the update before. The death timer and the scripted
    // button set here are what let the exit count.
    PlayerDeathTimer = 0;
    ScriptedInputMode = 1;
    ScriptedButtons[1] = 1;
    UpdateCamera();
    EXPECT_EQ(StageExitFlag, 1);
}

TEST_F(CameraTest, ParallaxFollowsTheCameraByItsDivisors) {
    ParallaxDivisors[3] = 0.5;
    CameraX = -80;
    CameraY = 16;
    // Each offset is the camera position over the layer's divisor: -80 over 8, 4 and 2, and -80 /
    // 0.5 = -160 for the rain. A divisor below 1 makes the rain move faster than the world.
    ScrollParallax(0, 0);
    EXPECT_EQ(ParallaxOffsetX[0], -10);
    EXPECT_EQ(ParallaxOffsetX[1], -20);
    EXPECT_EQ(ParallaxOffsetX[2], -40);
    EXPECT_EQ(ParallaxOffsetY[0], 2);
    EXPECT_EQ(ParallaxOffsetX[4], -160) << "the rain has its own divisor";
    EXPECT_EQ(RainOffsetY, 32);
}

TEST_F(CameraTest, RainAndBackgroundDriftWrapWithinTheirSpans) {
    CameraLocked = 1;   // only the drift moves the offsets
    BackgroundMapWidth = 2;    // rain spans 512, layer spans 128
    BackgroundMapHeight = 2;
    struct Case {
        const char* name;
        double drift;
        double start;
        double expected;
    };
    // Offsets stay above -512 and do not exceed 0. Going left, -509 - 3 reaches -512 and becomes
    // 0; going right, -1 + 3 passes 0 and becomes 1 - 512 = -511. Both axes get the same numbers
    // because the spans are equal.
    const Case rain[] = {
        {"drifting left", -3, -100, -103},
        {"at the span wraps to 0", -3, -509, 0},
        {"past 0 wraps to the far end", 3, -1, -511},
        {"0 itself stays", 0.5, -0.5, 0},
    };
    RainActive = 1;
    for (const Case& c : rain) {
        RainDriftX = c.drift;
        ParallaxOffsetX[4] = c.start;
        RainDriftY = c.drift;
        RainOffsetY = c.start;
        UpdateCamera();
        EXPECT_EQ(ParallaxOffsetX[4], c.expected) << c.name;
        EXPECT_EQ(RainOffsetY, c.expected) << c.name;
    }
    RainActive = 0;
    RainDriftX = -3;
    ParallaxOffsetX[4] = -10;
    UpdateCamera();
    EXPECT_EQ(ParallaxOffsetX[4], -10) << "no rain, no drift";

    // Layers drift by their divisors (8, 4, 2) only along the axes that wrap.
    BackgroundWrapX = 1;
    BackgroundWrapY = 0;
    // The steps are -1, -2 and -4 for the three layers. The vertical drift is set too, so the
    // unchanged y offsets prove that the wrap flag holds it back.
    BackgroundDriftX = -8;
    BackgroundDriftY = 4;
    const double startX[3] = {-10, -127, -1};
    for (int i = 0; i < 3; ++i) {
        ParallaxOffsetX[i] = startX[i];
        ParallaxOffsetY[i] = -5;
    }
    UpdateCamera();
    EXPECT_EQ(ParallaxOffsetX[0], -11);
    EXPECT_EQ(ParallaxOffsetX[1], 0) << "-129 is past the 128-pixel span";
    EXPECT_EQ(ParallaxOffsetX[2], -5);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ParallaxOffsetY[i], -5) << "the layer does not wrap vertically";
    BackgroundDriftX = 8;
    ParallaxOffsetX[2] = -2;
    UpdateCamera();
    EXPECT_EQ(ParallaxOffsetX[2], -127) << "past 0: 1 - the span";
}

TEST_F(CameraTest, ShakeRunsOneFrameLongerThanItsDurationThenDecays) {
    // The offsets are random, so the test checks a bound of half the amplitude and not exact
    // values.
    SeedRandom(1);
    ShakeActive = 1;
    ShakeCounter = 0;
    ShakeDuration = 4;
    // The amplitude grows by 2 in each of the four active frames. The fifth switches the shake off
    // and zeroes the offsets but leaves the amplitude at 8; after that it falls by 1 a frame.
    const int amplitudes[] = {2, 4, 6, 8, 8};
    for (int frame = 0; frame < 5; ++frame) {
        UpdateScreenShake();
        EXPECT_EQ(ShakeAmplitude, amplitudes[frame]);
        EXPECT_LE(std::abs(ShakeOffsetX), amplitudes[frame] / 2);
        EXPECT_LE(std::abs(ShakeOffsetY), amplitudes[frame] / 2);
        EXPECT_EQ(ShakeActive, frame < 4 ? 1 : 0);
    }
    EXPECT_EQ(ShakeOffsetX, 0);
    EXPECT_EQ(ShakeOffsetY, 0);
    UpdateScreenShake();
    EXPECT_EQ(ShakeAmplitude, 7);
}

TEST_F(CameraTest, WrappingMapShiftsEveryLiveObjectOnce) {
    WrapRegionLeft = 0;
    // The jump is the region's width less the view's: 40 - 28 = 12 columns, or 384 pixels. The
    // region's 14 rows match the view's height, so there is no vertical jump.
    WrapRegionRight = 39;   // 40 columns: a jump of 12 columns
    WrapRegionTop = 0;
    WrapRegionBottom = 13;
    // With the usual limit of 0 the camera could not move left of the region, and the wrap would
    // not be reached.
    CameraLimitLeft = CameraLimitTargetLeft = -2000;
    PlayerX = 448;
    PlayerY = 224;
    CameraX = 0;
    UpdateCamera();
    ASSERT_EQ(WrapActive, 1);
    EXPECT_EQ(WorldShifted, 0);

    Enemy* enemies[4];
    // One enemy goes into each band of the pool, so a band left out of the shift would show up.
    for (int band = 0; band < 4; ++band) enemies[band] = PlaceEnemy(EnemyBandStart[band] + 2, 1, 100, 100);
    EnemyPartPool[4].state = StateActive;
    // The part and its owner refer to each other. It must still move once, from 50 to 434, and not
    // a second time through its owner.
    EnemyPartPool[4].owner = EnemySlotOf(enemies[1]);
    EnemyPartPool[4].x = 50;
    enemies[1]->partListA[0] = 4;
    enemies[1]->partCountA = 1;
    EnemyBulletPool[130].state = StateActive;
    EnemyBulletPool[130].x = 10;
    // End marks are one past the last used index, so the record at 130 needs 131 to be visited.
    // The missile, effect and item marks follow the same rule.
    EnemyBulletEndMarks[1] = 131;
    MissilePool[0].state = StateActive;
    MissilePool[0].x = 20;
    MissileEndMark = 1;
    EffectPool[300].state = StateActive;
    EffectPool[300].x = 30;
    EffectEndMarks[1] = 301;
    ItemPool[5].state = StateActive;
    ItemPool[5].x = 40;
    ItemEndMark = 6;
    PlaceEnemy(700, 1, 100, 100)->state = StateFree;   // a free record is not shifted

    PlayerX = 400;   // the view now starts left of the region
    CameraX = 10;
    UpdateCamera();
    EXPECT_EQ(WorldShifted, 1);
    EXPECT_EQ(WorldShiftX, 384);
    EXPECT_EQ(WorldShiftY, 0);
    EXPECT_EQ(PlayerX, 784);
    for (Enemy* e : enemies) EXPECT_EQ(e->x, 484);
    EXPECT_EQ(EnemyPartPool[4].x, 434);
    EXPECT_EQ(EnemyBulletPool[130].x, 394);
    EXPECT_EQ(MissilePool[0].x, 404);
    EXPECT_EQ(EffectPool[300].x, 414);
    EXPECT_EQ(ItemPool[5].x, 424);
    EXPECT_EQ(EnemyPool[700].x, 100);
    UpdateCamera();
    EXPECT_EQ(WorldShifted, 0) << "the view is back inside the region";
    EXPECT_EQ(PlayerX, 784);
}

TEST_F(CameraTest, ViewPositionMovesWithTheShiftedWorld) {
    WrapRegionLeft = 0;
    WrapRegionRight = 39;
    WrapRegionTop = 0;
    WrapRegionBottom = 27;
    // Set by hand because WrapWorld is called directly, without an UpdateCamera before it to turn
    // wrapping on.
    WrapActive = 1;
    struct Case {
        double cameraX, cameraY;
    };
    // Left of the region, right of it, above it and below it.
    for (const Case c : {Case{10, -100}, Case{-400, -100}, Case{-100, 10}, Case{-100, -500}}) {
        CameraX = c.cameraX;
        CameraY = c.cameraY;
        double viewLeft = -CameraX, viewTop = -CameraY;
        // The caller's copies of the view position must be moved along with the camera, or code
        // that runs later in the frame would use the place from before the shift.
        WrapWorld(&viewLeft, &viewTop);
        ASSERT_EQ(WorldShifted, 1) << c.cameraX << ", " << c.cameraY;
        EXPECT_EQ(viewLeft, -CameraX) << "the view stays where the camera shows it";
        EXPECT_EQ(viewTop, -CameraY);
    }
}

TEST_F(CameraTest, RegionOfOneViewWidthShiftsByNothingButStillCounts) {
    WrapRegionLeft = 0;
    // Columns 0 to 27 are 28 cells, exactly the view's width, so the jump is 28 - 28 = 0.
    // WorldShifted reports that the view left the region, and a zero distance does not mean that
    // no wrap took place.
    WrapRegionRight = 27;
    WrapRegionTop = 0;
    WrapRegionBottom = 13;
    PlayerX = 448;
    PlayerY = 224;
    UpdateCamera();
    ASSERT_EQ(WrapActive, 1);
    CameraLimitLeft = -100;
    CameraX = 10;
    UpdateCamera();
    EXPECT_EQ(WorldShifted, 1);
    EXPECT_EQ(WorldShiftX, 0);
}

}  // namespace
