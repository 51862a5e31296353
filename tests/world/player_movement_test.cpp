/*
 * Plays short input scripts frame by frame against the player and checks position, air state,
 * fuel, pose and death timer with worked-out values. Table tests call SetUp again for each row, so
 * that no row inherits state from the one before. Tests that need other ground clear TerrainMap
 * before stepping and then build what they need. The exit test runs RunGameFrame directly with
 * ScriptedInputMode 0 and moves the counters by hand. Y grows downwards, and angles count 1024 to
 * the turn with 768 straight up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "player_test_fixture.h"
#include "world/game_frame.h"
#include "world/map_layers.h"
#include "world/map_searches.h"

namespace {

using PlayerMovementTest = PlayerWorldTest;

struct MovementCase {
    const char* name;
    std::vector<ScriptStep> script;
    double dx, dy;          // expected displacement from the start
    // 0 on the ground, 1 while a jump rises, 3 while falling or flying on the jet.
    short airState;
    short pose;             // -1: not checked
    double tolerance;
};

// Distance walked in n frames from rest: the speed rises by U / 3.2 per frame up to U.
double WalkDistance(int level, int frames) {
    const double u = WalkSpeedOfLevel(level);
    // A plain 3.2 would differ from 3.2f by about 1.5e-8 of its value, enough to push the walk
    // cases past their 1e-9 tolerance.
    const double a = u / double(3.2f);
    double v = 0, d = 0;
    for (int i = 0; i < frames; ++i) {
        // The speeds run 0.3125 U, 0.625 U, 0.9375 U and then U, since 1.25 U is cut off. Thirty
        // frames give 1.875 U + 27 U = 28.875 U.
        v = v + a < u ? v + a : u;
        d += v;
    }
    return d;
}

// Distance slid after letting go at full speed: the speed falls by U / 3.2 per frame.
double StopDistance(int level) {
    const double u = WalkSpeedOfLevel(level);
    const double a = u / double(3.2f);
    double v = u, d = 0;
    while (v > 0) {
        // Lowering comes before adding, so the frames give 0.6875 U, 0.375 U, 0.0625 U and 0,
        // together 1.125 U; four idle frames in a script are enough to stop.
        v = v - a > 0 ? v - a : 0;
        d += v;
    }
    return d;
}

TEST_F(PlayerMovementTest, InputScriptsMoveThePlayerAsExpected) {
    const double jet = double(6.4f);
    const MovementCase cases[] = {
        {"stand still", {{20, 0}}, 0, 0, 0, -1, 0},
        {"walk right", {{30, HoldRight}}, WalkDistance(0, 30), 0, 0, -1, 1e-9},
        {"walk left after turning", {{30, HoldLeft}}, -WalkDistance(0, 30), 0, 0, -1, 1e-9},
        {"walk then stop", {{30, HoldRight}, {4, 0}, {10, 0}}, WalkDistance(0, 30) + StopDistance(0), 0, 0, -1,
         1e-9},
        {"jet straight up", {{20, HoldJet | HoldUp}}, 0, -20 * jet, 3, -1, 1e-9},
        {"crouch stops the walk", {{10, HoldDown}}, 0, 0, 0, 17, 0},
    };
    for (const MovementCase& c : cases) {
        SetUp();
        // Aiming straight up before the first frame sends all 20 * 6.4 px of thrust into y and
        // leaves dx at 0.
        if ((c.script[0].held & HoldUp) != 0) PlayerAimAngle = 768;
        Run(c.script.data(), static_cast<int>(c.script.size()));
        if (c.tolerance >= 0) {
            EXPECT_NEAR(PlayerX - StartX, c.dx, c.tolerance) << c.name;
            EXPECT_NEAR(PlayerY - StandY, c.dy, c.tolerance) << c.name;
        }
        EXPECT_EQ(PlayerAirState, c.airState) << c.name;
        if (c.pose >= 0) {
            EXPECT_EQ(PlayerPose, c.pose) << c.name;
        }
    }
}

TEST_F(PlayerMovementTest, EachSpeedLevelWalksAtItsSpeed) {
    for (int level = 0; level <= 5; ++level) {
        SetUp();
        PlayerSpeedLevel = static_cast<short>(level);
        for (int f = 0; f < 20; ++f) Step(HoldRight);
        const double before = PlayerX;
        for (int f = 0; f < 10; ++f) Step(HoldRight);
        EXPECT_DOUBLE_EQ(PlayerVelocityX, WalkSpeedOfLevel(level)) << "level " << level;
        EXPECT_NEAR(PlayerX - before, 10 * WalkSpeedOfLevel(level), 1e-9) << "level " << level;
        EXPECT_GE(PlayerPose, 4) << "the walk cycle at level " << level;
        EXPECT_LE(PlayerPose, 15) << "the walk cycle at level " << level;
    }
}

TEST_F(PlayerMovementTest, JumpRisesAboutSeventyTwoPixelsInTwentyEightFramesAndLands) {
    Step(HoldJump);
    EXPECT_EQ(PlayerAirState, 1);
    double top = PlayerY;
    int apexFrame = -1;
    int landFrame = -1;
    // The press was frame 1, so the loop starts at 2. The apex is the first frame whose air state
    // has gone from 1 to 3.
    for (int f = 2; f <= 90 && landFrame < 0; ++f) {
        Step(0);
        if (PlayerY < top) top = PlayerY;
        if (apexFrame < 0 && PlayerAirState == 3) apexFrame = f;
        if (PlayerAirState == 0) landFrame = f;
    }
    EXPECT_NEAR(StandY - top, 72.0, 0.5);
    EXPECT_EQ(apexFrame, 28);
    EXPECT_GT(landFrame, 50);
    EXPECT_DOUBLE_EQ(PlayerY, StandY);
    // No second jump in the air.
    SetUp();
    Step(HoldJump);
    Step(0);
    // The idle frame makes this a new press. Upward speed is negative, so a second launch at 5
    // would read below the -4.7 limit.
    Step(HoldJump);
    EXPECT_GT(PlayerVelocityY, -5.0 + 0.3);
}

TEST_F(PlayerMovementTest, RunningJumpCoversItsAirTimeAtFullSpeed) {
    for (int f = 0; f < 20; ++f) Step(HoldRight);
    const double takeOff = PlayerX;
    Step(HoldRight | HoldJump);
    int frames = 1;
    while (PlayerAirState != 0 && frames < 100) {
        Step(HoldRight);
        ++frames;
    }
    EXPECT_GE(frames, 55);
    EXPECT_LE(frames, 58);
    EXPECT_NEAR(PlayerX - takeOff, frames * WalkSpeedOfLevel(0), 1e-6);
}

TEST_F(PlayerMovementTest, JetPressCostsFifteenAndEveryThrustFrameOne) {
    struct Case {
        short fuel;
        int frames;
        short fuelAfter;
        unsigned char jetOn;
    };
    // With 200 fuel, 20 frames cost 15 + 20 and leave 165. Exactly 16 pays for the start and one
    // thrust, and the jet still counts as on in that frame.
    const Case cases[] = {
        {200, 1, 184, 1},   // 15 for the start and 1 for the first frame
        {200, 20, 165, 1},
        {16, 1, 0, 1},
        {16, 2, 0, 0},      // nothing left for the second frame
        {15, 1, 0, 0},      // the kick, but no thrust at all
        {14, 1, 14, 0},     // refused
    };
    for (const Case& c : cases) {
        SetUp();
        PlayerFuel = c.fuel;
        FuelRechargeDelay = 50;   // no recharge in these frames
        PlayerAimAngle = 768;
        for (int f = 0; f < c.frames; ++f) Step(HoldJet | HoldUp);
        EXPECT_EQ(PlayerFuel, c.fuelAfter) << c.fuel << " fuel, " << c.frames << " frames";
        EXPECT_EQ(PlayerJetActive, c.jetOn) << c.fuel << " fuel, " << c.frames << " frames";
        if (c.fuel >= 15) {
            EXPECT_EQ(PlayerAirState, 3) << c.fuel;
            EXPECT_LT(PlayerY, StandY - 6) << "the kick lifts the player";
        } else {
            EXPECT_EQ(PlayerAirState, 0);
            EXPECT_EQ(JetRefusedTimer, 4) << "a refused press waits before it repeats";
        }
    }
    // The fuel recharges one unit per frame once 70 frames passed without the jet.
    SetUp();
    PlayerAimAngle = 768;
    Step(HoldJet | HoldUp);
    for (int f = 0; f < 200; ++f) Step(0);   // land and wait
    const short landed = PlayerFuel;
    Step(0);
    EXPECT_EQ(PlayerFuel, landed + 1 > 200 ? 200 : landed + 1);
}

TEST_F(PlayerMovementTest, CrouchTakesFiveFramesAndSideKeysStandUp) {
    // Standing is depth -4 and each frame changes it by 4, so the first crouching frame reads 0
    // and the fifth reaches the limit of 16.
    const short depths[] = {0, 4, 8, 12, 16, 16};
    for (short d : depths) {
        Step(HoldDown);
        EXPECT_EQ(PlayerCrouch, d);
    }
    EXPECT_EQ(PlayerPose, 17);
    EXPECT_DOUBLE_EQ(GetPlayerCircleY(2), PlayerY + 1);
    EXPECT_DOUBLE_EQ(GetPlayerCircleY(0), PlayerY + 21);
    // The side key wins over the held down key: the depth falls 16, 12, 8, 4, 0, -4 in five
    // frames.
    Step(HoldDown | HoldRight);
    EXPECT_EQ(PlayerCrouch, 12);
    EXPECT_EQ(PlayerVelocityX, 0.0) << "a crouching player does not walk";
    for (int f = 0; f < 4; ++f) Step(HoldDown | HoldRight);
    EXPECT_EQ(PlayerCrouch, -4);
    EXPECT_DOUBLE_EQ(GetPlayerCircleY(2), PlayerY - 17);
}

TEST_F(PlayerMovementTest, TurningShowsTheTurnFramesBeforeTheNewSide) {
    const short counters[] = {8, 7, 6, 5};
    const short facings[] = {2, 1, 1, 0};
    for (int i = 0; i < 4; ++i) {
        Step(HoldLeft);
        EXPECT_EQ(PlayerTurnCounter, counters[i]);
        EXPECT_EQ(PlayerFacing, facings[i]);
    }
}

TEST_F(PlayerMovementTest, RollingDashStartsAtFullFuelAndKeepsThePlayerInvulnerable) {
    HasRolling = 1;
    Step(HoldJet);
    EXPECT_EQ(PlayerShots[DashShotSlot].state, 1);
    EXPECT_EQ(PlayerShots[DashShotSlot].kind, ShotDash);
    EXPECT_TRUE(IsDashAlive());
    EXPECT_EQ(PlayerFuel, 184);
    EXPECT_DOUBLE_EQ(PlayerVelocityX, 8.0);
    EXPECT_EQ(PlayerInvulnerableTimer, 2);
    // A press during the dash costs 1 and the frame's thrust 1.
    Step(0);
    Step(HoldJet);
    // The idle frame's own thrust takes 184 to 183; the new press and its thrust take 2 more,
    // leaving 181.
    EXPECT_EQ(PlayerFuel, 184 - 1 - 2);
    EXPECT_DOUBLE_EQ(PlayerVelocityX, 8.0) << "the dash thrusts without the button";
}

TEST_F(PlayerMovementTest, WalkingOffALedgeFallsToTheFloorBelow) {
    std::memset(TerrainMap, 0, sizeof TerrainMap);
    // The ledge ends at x = 13 * 32 = 416. The floor below has its top at 640, and a standing
    // player's PlayerY is 32 above that, 608.
    FillRows(FloorRow, FloorRow, 0, 12, 1);
    FillRows(20, MapHeight - 1, 0, MapWidth - 1, 1);
    bool fell = false;
    for (int f = 0; f < 120; ++f) {
        Step(HoldRight);
        if (PlayerAirState == 3) fell = true;
    }
    EXPECT_TRUE(fell);
    EXPECT_EQ(PlayerAirState, 0);
    EXPECT_DOUBLE_EQ(PlayerY, 20 * 32 - 32);
    EXPECT_GT(PlayerX, 13 * 32);
}

TEST_F(PlayerMovementTest, FallingOntoASlopeLandsOnItsSurface) {
    short slope = 0;
    for (short code = 2; code <= 15 && slope == 0; ++code) {
        short left = 0, right = 0;
        // Takes the first tile code whose two side heights differ by 32, a whole cell. That is a
        // 45 degree slope, and an eighth of 1024 is the ground angle 128 expected below.
        TileShape(code, &left, &right, nullptr, nullptr);
        if (right - left == 32) slope = code;
    }
    ASSERT_NE(slope, 0);
    std::memset(TerrainMap, 0, sizeof TerrainMap);
    FillRows(FloorRow + 1, MapHeight - 1, 0, MapWidth - 1, 1);
    FillRows(FloorRow, FloorRow, 8, 12, slope);
    PlayerX = 10 * 32 + 16;
    PlayerY = 200;
    for (int f = 0; f < 80; ++f) Step(0);
    const double floor = FindFloorBelow(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        PlayerX, PlayerY);
    EXPECT_EQ(PlayerAirState, 0);
    EXPECT_EQ(PlayerGroundAngle, 128);
    EXPECT_NEAR(PlayerY + PlayerBoxBottom, floor, 4.0);
}

TEST_F(PlayerMovementTest, FallingBelowTheBottomLimitKillsWithoutSound) {
    ScriptedInputMode = 0;
    std::memset(TerrainMap, 0, sizeof TerrainMap);
    // The top of the player's box starts 1 px above the limit, and the fall speed of 2 carries it
    // past in the one step.
    PlayerY = CameraLimitBottom + PlayerBoxTop - 1;
    PlayerVelocityY = 2;
    PlayerAirState = 3;
    PlayerInvulnerableTimer = 50;   // the fall is forced
    Step(0);
    EXPECT_EQ(PlayerDeathTimer, 1);
    EXPECT_LE(PlayerHp, 0);
    EXPECT_EQ(ShakeActive, 0) << "a fall is silent";
    // Scripted input never falls out.
    SetUp();
    std::memset(TerrainMap, 0, sizeof TerrainMap);
    PlayerY = CameraLimitBottom + PlayerBoxTop - 1;
    PlayerAirState = 3;
    Step(0);
    EXPECT_EQ(PlayerDeathTimer, 0);
}

TEST_F(PlayerMovementTest, StandingOnAMovingPlatformCarriesThePlayer) {
    std::memset(TerrainMap, 0, sizeof TerrainMap);
    // The lift's centre lies 16 px below the standing player's feet and its boxTop is 16, so its
    // top edge is exactly at foot height, StandY + 32.
    Enemy* lift = PlaceEnemy(10, 0, StartX, StandY + 32 + 16);
    lift->solidType = SolidBlock;
    lift->boxHalfWidth = 48;
    lift->boxTop = 16;
    lift->boxBottom = 16;
    lift->active = 1;
    lift->collidable = 1;
    lift->targetX = lift->x;
    lift->targetY = lift->y;
    SolidEnemyList[0] = 10;
    SolidEnemyCount = 1;
    for (int f = 0; f < 5; ++f) Step(0);
    ASSERT_EQ(PlayerAirState, 0) << "the player stands on the lift";
    const double startX = PlayerX;
    for (int f = 0; f < 30; ++f) {
        // The target fields keep the place before this frame's move, so they must be set before x
        // changes. Set afterwards, they would equal x and hide the 2 px step.
        lift->targetX = lift->x;
        lift->targetY = lift->y;
        lift->velocityX = 2;
        lift->x += 2;
        Step(0);
    }
    EXPECT_EQ(PlayerPlatformSlot, 10);
    EXPECT_NEAR(PlayerX - startX, 60, 2.5);
    EXPECT_EQ(PlayerAirState, 0);
}

}  // namespace

namespace {

TEST_F(PlayerMovementTest, WalkingIntoAnExitKeepsWalkingOutWithoutInput) {
    ScriptedInputMode = 0;
    const int exitColumn = 20;
    EventMap[FloorRow - 1][exitColumn] = 0;   // an exit to the right, two cells high
    EventMap[FloorRow - 2][exitColumn] = 0;
    int& right = ButtonHoldCounters[PadSlotOfAction[PadActionRight]];
    int frames = 0;
    while (StageExitFlag == 0 && frames < 300) {
        // RunGameFrame is called directly, so a held button is imitated by raising its hold
        // counter once a frame, and the frame counter is advanced before each call.
        ++right;
        FrameCounter = (FrameCounter + 1) % FrameCounterModulus;
        RunGameFrame();
        ++frames;
    }
    ASSERT_EQ(StageExitFlag, 1) << "the exit was not reached";
    EXPECT_EQ(ExitWalkDirection, 0);
    // With the counter at 0 the key is released. The walk goes on because the game has switched to
    // scripted input and set ScriptedButtons[1] to 999.
    right = 0;
    const double atExit = PlayerX;
    for (int f = 0; f < 20; ++f) {
        FrameCounter = (FrameCounter + 1) % FrameCounterModulus;
        RunGameFrame();
    }
    EXPECT_EQ(ScriptedInputMode, 1);
    EXPECT_EQ(ScriptedButtons[1], 999);
    EXPECT_GT(PlayerX, atExit + 20 * 2) << "the player walks on out of the stage";
}

}  // namespace
