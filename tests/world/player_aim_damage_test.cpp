/*
 * Checks how the player aims, takes damage, is pushed back, heats up and dies. Most tests are
 * tables: a case sets the global player state, calls one update routine and compares the globals
 * afterwards. Loops that change state which carries over call SetUp again for each case. Angles
 * run from 0 to 1023 and grow clockwise on the screen: 0 is right, 256 down, 512 left and 768 up.
 */
#include <gtest/gtest.h>

#include "player_test_fixture.h"
#include "state/sound.h"
#include "world/player_aim.h"
#include "world/player_damage.h"
#include "world/stage_scripts.h"

namespace {

using PlayerAimTest = PlayerWorldTest;
using PlayerDamageTest = PlayerWorldTest;

// The aim turns 16 units a frame and wraps at 1024, so up from 0 gives 1008. Facing left from
// straight down, the aim first moves to 257, inside the left half, and then turns 16 to reach 273.
// A change of side mirrors it about the vertical: 512 - 896 = -384, which wraps to 640.
TEST_F(PlayerAimTest, AimTurnsWithinTheFacingHalfAndItsLimits) {
    struct Case {
        const char* name;
        short aim;
        short facing;      // 0 left, 3 right
        short airState;
        unsigned held;
        // The lowest aim allowed while turning down, or -1 for no limit. With 0, the last case
        // stays level although the player is in the air and holds down.
        short floorLimit;
        short after;       // aim after one frame
    };
    const Case cases[] = {
        {"up from level right", 0, 3, 0, HoldUp, -1, 1008},
        {"up-right diagonal", 0, 3, 0, HoldRight | HoldUp, -1, 1008},
        {"down on the ground stays level", 0, 3, 0, HoldDown, -1, 0},
        {"down in the air turns down", 0, 3, 1, HoldDown, -1, 16},
        {"up from straight down facing left passes 257", 256, 0, 1, HoldUp, -1, 273},
        {"a right aim mirrored when facing left", 896, 0, 0, 0, -1, 640},
        {"nothing held keeps the aim", 128, 3, 1, 0, -1, 128},
        {"floor limit stops a downward aim", 0, 3, 1, HoldRight | HoldDown, 0, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        PlayerAimAngle = c.aim;
        PlayerFacing = c.facing;
        PlayerTurnCounter = c.facing == 3 ? 15 : 0;
        PlayerAirState = c.airState;
        PlayerAimFloorLimit = c.floorLimit;
        // Unpacks the held mask into one entry per action. Writing a 0 for the actions not held
        // also releases the buttons of the previous case.
        for (int a = 0; a < PlayActionCount; ++a) ScriptedButtons[a] = (c.held & (1u << a)) != 0 ? 1 : 0;
        UpdatePlayerAim();
        EXPECT_EQ(PlayerAimAngle, c.after) << c.name;
    }
}

// From straight down, up could be reached through either side, and the facing has to decide. At 16
// a frame the half turn from 256 to 768 takes 512 / 16 = 32 frames, and the aim must stop exactly
// at 768. The limit of 100 frames keeps a wrong turn from looping forever.
TEST_F(PlayerAimTest, UpFromStraightDownFacingLeftTurnsThroughTheLeftToUp) {
    PlayerAimAngle = 256;
    PlayerFacing = 0;
    PlayerAirState = 1;
    ScriptedButtons[2] = 5;
    int frames = 0;
    while (PlayerAimAngle != 768 && frames < 100) {
        UpdatePlayerAim();
        EXPECT_GE(PlayerAimAngle, 256) << "the aim stays on the left side";
        EXPECT_LE(PlayerAimAngle, 768);
        ++frames;
    }
    EXPECT_EQ(frames, 32);
}

// The horizontal offset is mirrored with the side: -5 facing right, 5 facing left. The vertical
// one is the crouch value minus 2, so -4 gives -6 and 16 gives 14. Pose 25 adds 4 across and 5
// down; pose 26 adds 6 and 7, with the 6 turned to -6 on the left. While a beam is drawn, its own
// angle chooses the side instead of the facing.
TEST_F(PlayerAimTest, MuzzleFollowsPoseCrouchAndTheDrawnBeam) {
    struct Case {
        short facing, pose, crouch;
        short lightning;   // beam timer
        short beamAim;
        double dx, dy;
        short armFacing;
    };
    PlayerArmOffsetX = 5;   // a nonzero offset shows the mirroring
    const Case cases[] = {
        {3, 0, -4, 0, 0, -5, -6, 3},
        {0, 0, -4, 0, 0, 5, -6, 0},
        {3, 25, -4, 0, 0, -5 + 4, -6 + 5, 3},
        {0, 26, -4, 0, 0, 5 - 6, -6 + 7, 0},
        {3, 0, 16, 0, 0, -5, 14, 3},
        {3, 0, -4, 128, 512, 5, -6, 0},     // fired to the left while facing right
        {3, 0, -4, 128, 768, -5, -6, 3},    // straight up keeps the facing side
    };
    for (const Case& c : cases) {
        PlayerFacing = c.facing;
        PlayerPose = c.pose;
        PlayerCrouch = c.crouch;
        LightningTimer = c.lightning;
        LightningAimAngle = c.beamAim;
        UpdatePlayerMuzzle();
        EXPECT_DOUBLE_EQ(PlayerMuzzleX - PlayerX, c.dx) << c.facing << "/" << c.pose << "/" << c.beamAim;
        EXPECT_DOUBLE_EQ(PlayerMuzzleY - PlayerY, c.dy) << c.facing << "/" << c.pose;
        EXPECT_EQ(PlayerArmFacing, c.armFacing) << c.beamAim;
    }
}

TEST_F(PlayerAimTest, CameraLeadMovesOnlyWhileWalkingForward) {
    CameraLeadX = 384;
    CameraLeadY = 176;
    ScriptedButtons[1] = 1;   // right, facing right
    // Forty frames are more than the lead needs, so this also shows that it stops at 512 instead
    // of running on.
    for (int f = 0; f < 40; ++f) UpdateCameraLead();
    EXPECT_EQ(CameraLeadX, 512);
    EXPECT_EQ(CameraLeadY, 176);
    ScriptedButtons[1] = 0;
    ScriptedButtons[0] = 1;   // walking backward
    // Walking backward leaves the lead where it is; it does not bring it back towards 384.
    UpdateCameraLead();
    EXPECT_EQ(CameraLeadX, 512);
    ScriptedButtons[0] = 0;
    PlayerAimAngle = 128;     // aiming below the horizontal looks down
    UpdateCameraLead();
    EXPECT_EQ(CameraLeadY, 180);
    CameraLookDownMode = 1;
    // Looking down moved the lead by 4 in one frame. At that rate 180 reaches 288 in 27 frames,
    // and the remaining ones show that it holds there.
    for (int f = 0; f < 40; ++f) UpdateCameraLead();
    EXPECT_EQ(CameraLeadY, 288);
}

// The order of the rules matters. A dying player takes nothing, not even forced damage;
// invulnerability blocks a hit unless it is forced; and damage of 1 is ignored. A silent hit still
// costs hit points and sets the knocked-back flag, but it neither shakes the screen nor gives any
// push speed.
TEST_F(PlayerDamageTest, DamageRuleTable) {
    struct Case {
        const char* name;
        short deathTimer, invulnerable;
        unsigned char silent;
        int damage;
        unsigned char forced;
        short hpAfter;
        bool hurt;
        bool shakes;
    };
    const Case cases[] = {
        {"plain hit", 0, 0, 0, 50, 0, 250, true, true},
        {"damage 1 never hurts", 0, 0, 0, 1, 0, 300, false, false},
        {"damage 2 does", 0, 0, 0, 2, 0, 298, true, true},
        {"invulnerable", 0, 10, 0, 50, 0, 300, false, false},
        {"invulnerable but forced", 0, 10, 0, 50, 1, 250, true, true},
        {"silent", 0, 0, 1, 50, 0, 250, true, false},
        {"dying", 5, 0, 0, 50, 1, 300, false, false},
        {"fatal", 0, 0, 0, 300, 0, 0, true, true},
    };
    for (const Case& c : cases) {
        SetUp();
        PlayerDeathTimer = c.deathTimer;
        PlayerInvulnerableTimer = c.invulnerable;
        PlayerJetFlameFrame = 4;
        DamagePlayer(c.silent, c.damage, c.forced);
        EXPECT_EQ(PlayerHp, c.hpAfter) << c.name;
        EXPECT_EQ(PlayerKnockedBack, c.hurt ? 1 : 0) << c.name;
        EXPECT_EQ(ShakeActive, c.shakes ? 1 : 0) << c.name;
        if (c.shakes) {
            EXPECT_EQ(ShakeDuration, 16) << c.name;
        }
        if (c.hurt) {
            EXPECT_EQ(PlayerJetFlameFrame, -1) << c.name;
            // A survivor gets a fresh invulnerability time, while a fatal hit starts the death
            // timer and flattens the collision box instead.
            if (c.hpAfter > 0) {
                EXPECT_EQ(PlayerInvulnerableTimer, 128) << c.name;
            } else {
                EXPECT_EQ(PlayerDeathTimer, 1) << c.name;
                EXPECT_EQ(PlayerBoxTop, 0) << c.name;
                EXPECT_EQ(PlayerBoxBottom, 0) << c.name;
            }
        }
        EXPECT_EQ(PlayerKnockbackSpeed > 0, c.hurt && !c.silent) << c.name;
    }
}

// The damage is also taken from the energy of the current weapon: 100 - 60 = 40 and 180 - 30 =
// 150. Weapons that start at 0 stay at 0 instead of going negative. The boost ends with any of
// these hits, whatever the energy.
TEST_F(PlayerDamageTest, DamageDrainsTheWeaponInHandAndItsBoost) {
    struct Case {
        short weapon, energy, boost;
        int damage;
        short energyAfter;
    };
    const Case cases[] = {
        {WeaponDisrupter, 10, 100, 60, -50},   // emptied: minus half of 100
        {WeaponDisrupter, 100, 0, 60, 40},
        {WeaponRocket, 180, 5, 30, 150},
        {WeaponSub, 0, 5, 60, 0},              // the sub weapon has no energy
        {WeaponDrill, 0, 0, 60, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        CurrentWeapon = c.weapon;
        WeaponLevel[c.weapon] = 1;
        WeaponEnergy[c.weapon] = c.energy;
        WeaponBoostTimer[c.weapon] = c.boost;
        DamagePlayer(0, c.damage, 0);
        EXPECT_EQ(WeaponEnergy[c.weapon], c.energyAfter) << c.weapon;
        EXPECT_EQ(WeaponBoostTimer[c.weapon], 0) << c.weapon;
    }
}

// An ordinary push goes 64 units above the horizontal: 512 + 64 = 576 to the left, 1024 - 64 = 960
// to the right. A steep one stays 64 from straight up, 768 - 64 = 704, and a dying player is
// thrown along the diagonal at 896. For the jet rebound, 512 + 512 = 1024 wraps to 0.
TEST_F(PlayerDamageTest, KnockBackDirections) {
    struct Case {
        short deathTimer;
        unsigned char jet, forced, steep;
        short direction;
        short angle;
        // The expected speeds are float constants widened to double. A plain 4.8 differs from 4.8f
        // by more than EXPECT_DOUBLE_EQ tolerates.
        double speed;
    };
    const Case cases[] = {
        {0, 0, 1, 0, 768, 576, double(4.8f)},    // facing left by default below
        {0, 0, 1, 0, 100, 960, double(4.8f)},
        {0, 0, 1, 1, 600, 704, double(4.8f)},
        {1, 0, 1, 0, 100, 896, double(4.8f)},
        {0, 1, 0, 0, 300, 0, double(8.4f)},      // jetting: rebound against the aim (512 + 512)
    };
    for (const Case& c : cases) {
        SetUp();
        PlayerFacing = 3;
        PlayerAimAngle = 512;
        PlayerDeathTimer = c.deathTimer;
        PlayerJetActive = c.jet;
        KnockBackPlayer(c.direction, c.forced, c.steep);
        EXPECT_EQ(PlayerKnockbackAngle, c.angle) << c.direction;
        EXPECT_DOUBLE_EQ(PlayerKnockbackSpeed, c.speed) << c.direction;
        EXPECT_EQ(PlayerAirState, 1) << "a push from the ground lifts";
    }
    // A weak push is not replaced by an unforced one.
    SetUp();
    PlayerKnockbackSpeed = 2.0;
    PlayerKnockbackAngle = 123;
    KnockBackPlayer(100, 0, 0);
    EXPECT_EQ(PlayerKnockbackAngle, 123);
    EXPECT_DOUBLE_EQ(PlayerKnockbackSpeed, 2.0);
}

TEST_F(PlayerDamageTest, HeatAt255KillsEvenAnInvulnerablePlayer) {
    PlayerHeat = 255;
    PlayerInvulnerableTimer = 100;
    UpdatePlayerHeat();
    EXPECT_EQ(PlayerDeathTimer, 1);
    EXPECT_EQ(PlayerHeat, 254) << "heat decays by one outside the frame-counter wrap";
    // The first half left the player dying, so the state is set up again before the opposite case,
    // where the heat ends one higher instead of one lower.
    SetUp();
    PlayerHeat = 10;
    ScriptedInputMode = 0;
    FrameCounter = 0x0FFFFD7F;
    UpdatePlayerHeat();
    EXPECT_EQ(PlayerHeat, 11);
}

// The two halves sit on either side of the point where the fade counts as finished: at 100 death
// still takes the exit back, at 170 it comes too late.
TEST_F(PlayerDamageTest, DyingDuringAnExitFadeCancelsTheExit) {
    StageExitFlag = 1;
    StageTransitionCounter = 100;
    KillPlayer();
    EXPECT_EQ(StageExitFlag, 0);
    EXPECT_EQ(StageTransitionCounter, 0);
    SetUp();
    StageExitFlag = 1;
    StageTransitionCounter = 170;
    KillPlayer();
    EXPECT_EQ(StageTransitionCounter, 170) << "a finished fade completes the exit";
}

TEST_F(PlayerDamageTest, HazardStripHurtsAndPushes) {
    // Tiles are 32 pixels wide, so dividing the start position gives the column under the player.
    // This hit goes through a whole fixture step, not a direct damage call.
    TerrainMap[FloorRow - 1][static_cast<int>(StartX) / 32] = 72;   // an upward strip at the feet
    Step(0);
    EXPECT_EQ(PlayerHp, 300 - 120);
    EXPECT_EQ(PlayerInvulnerableTimer, 128);
    // Both steep angles are accepted, 768 - 64 and 768 + 64, because the test does not fix to
    // which side the strip throws the player.
    EXPECT_EQ(PlayerKnockbackAngle == 704 || PlayerKnockbackAngle == 832, true);
}

}  // namespace
