/*
 * Runs the player for one frame and holds its state in globals. UpdatePlayer sets the order:
 * timers and aim, then ReadInput turning action counters into velocity, a candidate position
 * altered by knock-back and map bounds, the collision move, gravity and hazards, and last sound,
 * firing and pose. Velocities are in pixels a frame with y growing downwards, and angles run 1024
 * to a turn with 0 right, 256 down, 512 left and 768 up. The jet deflection and the aim limits
 * found by the collision step take effect in the next frame.
 */
#include "world/player.h"

#include <cmath>

#include "platform/platform.h"
#include "state/hud_state.h"
#include "state/input.h"
#include "state/options.h"
#include "state/progress.h"
#include "state/sound.h"
#include "state/stage_flow.h"
#include "world/angles.h"
#include "world/box_movement.h"
#include "world/camera.h"
#include "world/effects.h"
#include "world/player_aim.h"
#include "world/player_damage.h"
#include "world/player_shots.h"
#include "world/point_sweeps.h"
#include "world/weapons.h"

short PlayerDeathTimer = 0;
int PlayerAnimCounter = 0;
unsigned char ShootReleasedFlag = 0;

short PlayerFacing = 3;
short PlayerCircleRadius[3] = {9, 9, 9};
short PlayerCircleDx[3] = {0, 0, 0};
short PlayerCircleDy[3] = {21, 3, -14};
short PlayerDrawRadius = 32;

double PlayerX = 0.0;
double PlayerY = 0.0;
double PlayerPrevX = 0.0;
double PlayerPrevY = 0.0;
double PlayerVelocityX = 0.0;
double PlayerVelocityY = 0.0;
// Scales the horizontal step, so that speed is measured along the slope; 1 on level ground.
double PlayerSlopeCos = 1.0;
short PlayerGroundAngle = 0;
short PlayerBoxHalfWidth = 6;
short PlayerBoxTop = 24;
short PlayerBoxBottom = 32;
short PlayerAirState = 0;
unsigned char PlayerJetActive = 0;
short PlayerPlatformSlot = -1;
short PlayerCrouch = -4;
short PlayerInvulnerableTimer = 0;
short PlayerAimAngle = 0;
short PlayerAimFloorLimit = -1;
short PlayerAimCeilingLimit = -1;
// Frames for which a floor or ceiling limit outlasts the contact that set it.
short PlayerAimLimitTimer = 0;
short JetAimDeflection = 0;
double JetTargetVelocityX = 0.0;
double JetTargetVelocityY = 0.0;
short JetRefusedTimer = 0;
// Runs from 0, fully left, to 15, fully right. ReadInput derives PlayerFacing from it, so code
// that sets one must set the other to match.
short PlayerTurnCounter = 15;
short PlayerPose = 0;
short PlayerBodyAngle = 0;
// -1 means no flame. While jetting it climbs to 6 and then repeats 3 to 6; afterwards it runs on
// past 8 and returns to -1.
short PlayerJetFlameFrame = -1;
unsigned char PlayerKnockedBack = 0;
double PlayerKnockbackSpeed = 0.0;
short PlayerKnockbackAngle = 0;
// Kept apart from PlayerVelocityY so that gravity can act on the knock-back by itself.
double PlayerKnockbackVelocityY = 0.0;
unsigned char PlayerDrawnBehind = 0;
short FuelWarningLevel = 0;
int PlayerHeat = 0;

namespace {

constexpr int ActionLeft = 0;
constexpr int ActionRight = 1;
constexpr int ActionUp = 2;
constexpr int ActionDown = 3;
constexpr int ActionJump = 5;
constexpr int ActionJet = 6;

constexpr int SoundJump = 3;
constexpr int SoundJetLoop = 4;
constexpr int SoundJetRefused = 5;

double Cos(int a) {
    return CosineTable[WrapAngleInt(a)];
}

double Sin(int a) {
    return SineTable[WrapAngleInt(a)];
}

// The puff 32 px behind the player along the aim.
void SpawnJetPuff(short startValue) {
    const double baseY = PlayerY + PlayerCrouch;
    SpawnEffect(RotatedOffsetX(PlayerX, -32, 0, PlayerAimAngle), RotatedOffsetY(baseY, -32, 0, PlayerAimAngle),
                PlayerAimAngle, 0.0, 1.0, 0, EffectSecondJump, startValue);
}

double WalkSpeed() {
    return PlayerWalkBase + PlayerWalkPerLevel * PlayerSpeedLevel;
}

// Turns the action counters into velocity, air state, crouch and facing. A counter of exactly 1
// starts a jet or a jump, while one above 0 counts as held. The jet comes before the jump, so when
// both start together the jet has already left air state 0 and the jump is ignored.
void ReadInput(double walk) {
    // Walking out through an exit.
    if (StageExitFlag == 1 && (ExitWalkDirection == 0 || ExitWalkDirection == 512)) {
        ScriptedInputMode = 1;
        ScriptedButtons[ExitWalkDirection == 0 ? ActionRight : ActionLeft] = 999;
    }
    for (short& boost : WeaponBoostTimer) {
        if (boost > 0) --boost;
    }
    // Recharging comes before the jet spends fuel. Spending sets the delay to 70, so 70 calls
    // count down and the 71st adds the first unit.
    RechargeFuel();

    const int jet = GetActionCounter(ActionJet);
    const int left = GetActionCounter(ActionLeft);
    const int right = GetActionCounter(ActionRight);
    const int down = GetActionCounter(ActionDown);
    if (jet == 1 && PlayerKnockedBack == 0) {
        // A new burst during a live dash costs 1 with rolling; other starts cost the full 15.
        const short cost = HasRolling == 1 && IsDashAlive() ? 1 : PlayerJetCost;
        if (PlayerFuel >= cost) {
            // Fullness must be read before the cost is taken off, or the dash below could not tell
            // a full tank.
            const bool wasFull = PlayerFuel >= PlayerMaxFuel;
            PlayerFuel = static_cast<short>(PlayerFuel - cost);
            FuelRechargeDelay = FuelRechargeWait;
            PlayerVelocityX = PlayerJetSpeed * Cos(PlayerAimAngle);
            PlayerVelocityY = PlayerJetSpeed * Sin(PlayerAimAngle);
            PlayerJetActive = 1;
            PlayerAirState = 3;
            // Starting from a full tank with rolling makes the burst a dash: its shot is spawned
            // and the launch speed rises from 6.4 to 8.
            if (HasRolling == 1 && wasFull) {
                SpawnPlayerShot(DashShotSlot, 0, ShotDash, 0, PlayerX, PlayerY, 0, 1.0);
                PlayerVelocityX = PlayerDashSpeed * Cos(PlayerAimAngle);
                PlayerVelocityY = PlayerDashSpeed * Sin(PlayerAimAngle);
            }
        } else if (JetRefusedTimer == 0) {
            // Further refused presses stay silent until this has counted down to 0 in
            // UpdatePlayer.
            JetRefusedTimer = 4;
            RequestSoundEffect(SoundJetRefused);
            SpawnJetPuff(6);
        }
    }
    // This also runs in the frame that starts the jet, so starting with 40 fuel leaves 24: 15 for
    // the start and 1 for the frame. A live dash keeps burning fuel even when the button is up.
    if (PlayerJetActive == 1) {
        const bool dash = IsDashAlive();
        // Renewed each frame of the dash; 2 leaves 1 after the decrement at the top of the next
        // UpdatePlayer, so the protection has no gap.
        if (HasRolling == 1 && dash) PlayerInvulnerableTimer = 2;
        if (PlayerKnockedBack == 1) {
            PlayerJetActive = 0;
        } else if ((jet > 0 || dash) && PlayerFuel >= 1) {
            --PlayerFuel;
            FuelRechargeDelay = FuelRechargeWait;
        } else {
            PlayerJetActive = 0;
        }
    }
    if (GetActionCounter(ActionJump) == 1 && PlayerAirState == 0) {
        PlayerAirState = 1;
        RequestSoundEffect(SoundJump);
        PlayerJetActive = 0;
        PlayerVelocityY = PlayerJumpSpeed;
    }
    // From -4 to 16 takes five frames. Holding left or right as well makes the player stand up
    // again.
    if ((PlayerFacing == 0 || PlayerFacing == 3) && PlayerAirState == 0 && down > 0) {
        PlayerCrouch = ApproachShort(PlayerCrouch, 4, left == 0 && right == 0 ? 16 : -4);
    } else {
        PlayerCrouch = ApproachShort(PlayerCrouch, 4, -4);
    }

    double target = 0.0;
    bool crouchStop = false;
    // Turning, leaving the ground or being knocked back ends the crouch at once instead of by
    // steps of 4.
    if (PlayerFacing == 1 || PlayerFacing == 2 || PlayerAirState > 0 || PlayerKnockedBack == 1) {
        PlayerCrouch = -4;
    } else if (PlayerCrouch > 0) {
        crouchStop = true;
    }
    if (crouchStop) {
        PlayerVelocityX = 0.0;
    } else if (PlayerJetActive == 1) {
        target = 0.0;
    } else if (left > 0) {
        target = -walk;
    } else if (right > 0) {
        target = walk;
    }

    // A press against the current side skips the settled part of the range and starts at the
    // middle. Going left from 15 the counter reads 8, 7, 6, 5, which gives facings 2, 1, 1, 0, so
    // a turn takes four frames. With no key held it finishes towards the nearer end.
    if (left > 0) {
        PlayerTurnCounter = PlayerTurnCounter >= 9 ? 8 : static_cast<short>(PlayerTurnCounter > 0 ? PlayerTurnCounter - 1 : 0);
    } else if (right > 0) {
        PlayerTurnCounter = PlayerTurnCounter <= 6 ? 7 : static_cast<short>(PlayerTurnCounter < 15 ? PlayerTurnCounter + 1 : 15);
    } else if (PlayerTurnCounter > 7) {
        PlayerTurnCounter = static_cast<short>(PlayerTurnCounter < 15 ? PlayerTurnCounter + 1 : 15);
    } else {
        PlayerTurnCounter = static_cast<short>(PlayerTurnCounter > 0 ? PlayerTurnCounter - 1 : 0);
    }
    // Counters 0 to 5 give facing 0, 6 and 7 give 1, 8 and 9 give 2, and 10 to 15 give 3.
    int facing = (PlayerTurnCounter - 4) / 2;
    PlayerFacing = static_cast<short>(facing < 0 ? 0 : (facing > 3 ? 3 : facing));

    if (PlayerJetActive == 0) {
        if (PlayerAirState == 0) {
            // Speed above walking pace, such as that left by a jet, fades four times more slowly
            // than normal walking changes. At a walk speed of 2.4 the steps are 0.1875 and 0.75.
            const double step = std::fabs(PlayerVelocityX) <= walk ? walk / double(3.2f) : walk / double(12.8f);
            PlayerVelocityX = Approach(PlayerVelocityX, step, target);
            // The vertical speed follows the slope, so the candidate position moves along the
            // ground instead of off it or into it.
            PlayerVelocityY = PlayerVelocityX == 0.0 ? 0.0 : PlayerVelocityX * Sin(PlayerGroundAngle);
        } else {
            PlayerVelocityX = Approach(PlayerVelocityX, walk / double(12.8f), target);
        }
        if (PlayerJetFlameFrame >= 0 && FrameCounter % 2 == 0) {
            ++PlayerJetFlameFrame;
            if (PlayerJetFlameFrame > 8) PlayerJetFlameFrame = -1;
        }
    } else {
        const bool dash = IsDashAlive();
        // The deflection was found by the previous frame's collision step; it bends the thrust but
        // leaves PlayerAimAngle alone.
        const short a = WrapAngleInt(static_cast<short>(PlayerAimAngle + JetAimDeflection));
        const double speed = dash ? PlayerDashSpeed : PlayerJetSpeed;
        JetTargetVelocityX = speed * Cos(a);
        JetTargetVelocityY = speed * Sin(a);
        const double fast = dash ? double(1.6f) : double(0.8f);
        // Each axis closes in on its target separately, by 1 while slower than 1 and otherwise by
        // 0.8, or 1.6 in a dash. From rest towards 6.4 the speed goes 1.0, 1.8, 2.6.
        PlayerVelocityX = Approach(PlayerVelocityX, std::fabs(PlayerVelocityX) < 1 ? 1.0 : fast, JetTargetVelocityX);
        PlayerVelocityY = Approach(PlayerVelocityY, std::fabs(PlayerVelocityY) < 1 ? 1.0 : fast, JetTargetVelocityY);
        // Fuel falls by 1 a frame while jetting, so this gives a puff every fifth frame.
        if (PlayerFuel % 5 == 0) SpawnJetPuff(0);
        if (FrameCounter % 2 == 0) {
            ++PlayerJetFlameFrame;
            if (PlayerJetFlameFrame > 6) PlayerJetFlameFrame = 3;
        }
    }
}

// Chooses the pose by priority: death, knock-back, turning, air, walking, crouching, standing.
// Standing uses poses 0 to 3, walking 4 to 15, crouching 16 and 17, fast or level flight 18 and
// 19, knock-back 20, death 21 and 22, and other air movement 23 to 26. The ranges matter, because
// a pose outside the wanted range is what restarts an animation.
void UpdatePose(bool knockedBack, bool airborne, double walk) {
    if (PlayerDeathTimer > 0) {
        if (PlayerPose != 21 && PlayerPose != 22) {
            PlayerPose = 21;
            PlayerAnimCounter = 1;
        }
        // The body lies down only after three frames on the ground with the knock-back spent,
        // which take the counter from 1 to 4.
        if (!airborne && PlayerKnockbackSpeed <= 0) ++PlayerAnimCounter;
        if (PlayerAnimCounter >= 4) {
            PlayerPose = 22;
            PlayerBodyAngle = PlayerGroundAngle;
        }
        return;
    }
    const int counter = PlayerAnimCounter;
    const double speed = std::fabs(PlayerVelocityX);
    if (knockedBack) {
        PlayerPose = 20;
    } else if (PlayerFacing == 1 || PlayerFacing == 2) {
        PlayerPose = 3;
    } else if (PlayerAirState > 0) {
        // Level flight means an aim of exactly 0 or 512 with up not held.
        if (PlayerJetActive == 1 && PlayerAimAngle % 512 == 0 && GetActionCounter(ActionUp) == 0) {
            if (PlayerPose != 18 && PlayerPose != 19) {
                PlayerPose = 18;
                PlayerAnimCounter = 1;
            } else if (counter > 4) {
                PlayerPose = 19;
            }
        } else if (PlayerPose < 23 || PlayerPose > 26) {
            PlayerPose = 23;
            PlayerAnimCounter = 0;
        } else if (counter % 4 == 0) {
            // Every fourth count the pose moves one step: towards 24 while rising, up to 26 while
            // falling.
            if (PlayerVelocityY <= 0) {
                if (PlayerPose < 24) ++PlayerPose;
                else if (PlayerPose > 24) --PlayerPose;
            } else if (PlayerPose < 26) {
                ++PlayerPose;
            }
        }
    } else if (speed >= 1) {
        // Above walking pace the flight poses are reused: at a walk speed of 2.4 from just over
        // 3.0, and the second one from just over 3.6.
        if (speed > 1.5 * walk) {
            PlayerPose = 19;
        } else if (speed > 1.25 * walk) {
            PlayerPose = 18;
        } else if (PlayerPose < 4 || PlayerPose > 15) {
            PlayerPose = 4;
            PlayerAnimCounter = 0;
        } else {
            // Higher speed levels step faster: level 0 changes pose every 4 counts, level 5 every
            // 2. The test for a positive interval guards the modulo, since level 9 would give 0.
            const int every = (5 - PlayerSpeedLevel) / 2 + 2;
            if (every > 0 && counter % every == 0) {
                // When movement and facing disagree the cycle plays backwards, wrapping from 4 to
                // 15.
                const bool forward = (PlayerVelocityX > 0 && PlayerFacing >= 2) || (PlayerVelocityX < 0 && PlayerFacing <= 1);
                int pose = PlayerPose + (forward ? 1 : -1);
                if (pose > 15) pose = 4;
                if (pose < 4) pose = 15;
                PlayerPose = static_cast<short>(pose);
            }
        }
    } else if (PlayerCrouch > 0) {
        PlayerPose = PlayerCrouch >= 16 ? 17 : 16;
    } else if (PlayerPose < 0 || PlayerPose > 3) {
        PlayerPose = 0;
        PlayerAnimCounter = 0;
    } else if (counter % 8 == 0) {
        PlayerPose = static_cast<short>((PlayerPose + 1) % 4);
    }
    PlayerAnimCounter = (PlayerAnimCounter + 1) % 0x0FFFFFFF;
}

// Asks whether the loop is playing before touching it, so holding the jet does not restart the
// sound each frame. A zero handle or zero volume leaves it alone.
void UpdateJetSound() {
    const int handle = SoundEffectHandles[SoundJetLoop];
    if (PlayerJetActive == 0) {
        if (SoundVolume > 0 && handle != 0 && IsSoundPlaying(handle) == 1) StopSoundHandle(handle);
    } else if (PlayerDeathTimer == 0) {
        if (SoundVolume > 0 && handle != 0 && IsSoundPlaying(handle) != 1) StartSound(handle, PlayLooping, 1);
    }
}

}  // namespace

void SetPlayerBodyCircles() {
    constexpr short circleDy[3] = {21, 3, -14};
    for (int i = 0; i < 3; ++i) {
        PlayerCircleRadius[i] = 9;
        PlayerCircleDx[i] = 0;
        PlayerCircleDy[i] = circleDy[i];
    }
    PlayerDrawRadius = 32;
}

// InitPlayer covers what a stage start needs; the lines after it add what that leaves alone, such
// as the hit circles, heat and the fuel warning.
void ResetPlayerState() {
    InitPlayer(0);
    PlayerDeathTimer = 0;
    PlayerAnimCounter = 0;
    ShootReleasedFlag = 0;
    SetPlayerBodyCircles();
    PlayerDrawnBehind = 0;
    FuelWarningLevel = 0;
    PlayerHeat = 0;
    ResetWeaponState();
}

// Puts the player at 0, 0 and clears all motion, so a start position set before this call is lost.
// Any direction other than 0 counts as left.
void InitPlayer(short direction) {
    PlayerX = PlayerY = 0.0;
    PlayerPrevX = PlayerPrevY = 0.0;
    PlayerVelocityX = PlayerVelocityY = 0.0;
    PlayerSlopeCos = 1.0;
    PlayerGroundAngle = 0;
    PlayerBoxHalfWidth = 6;
    PlayerBoxTop = 24;
    PlayerBoxBottom = 32;
    PlayerAirState = 0;
    PlayerJetActive = 0;
    PlayerPlatformSlot = -1;
    PlayerCrouch = -4;
    PlayerDeathTimer = 0;
    PlayerInvulnerableTimer = 0;
    PlayerAimAngle = direction;
    PlayerAimFloorLimit = -1;
    PlayerAimCeilingLimit = -1;
    PlayerAimLimitTimer = 0;
    JetAimDeflection = 0;
    JetTargetVelocityX = JetTargetVelocityY = 0.0;
    JetRefusedTimer = 0;
    PlayerFacing = direction == 0 ? 3 : 0;
    // Must agree with the facing set above, or the next ReadInput would turn the player round.
    PlayerTurnCounter = direction == 0 ? 15 : 0;
    PlayerPose = 0;
    PlayerAnimCounter = 0;
    PlayerBodyAngle = 0;
    PlayerJetFlameFrame = -1;
    PlayerKnockedBack = 0;
    PlayerKnockbackSpeed = 0.0;
    PlayerKnockbackAngle = 0;
    PlayerKnockbackVelocityY = 0.0;
    PlayerDrawnBehind = 0;
    for (short& t : HudFlashTimers) t = 0;
    for (short& l : HudBlinkLevels) l = 0;
    InitWeaponState(direction);
    // Copies the facing, so it has to come after PlayerFacing is set.
    PlayerArmFacing = PlayerFacing;
    PlayerArmOffsetX = 0;
    PlayerArmOffsetY = -2;
    PlayerMuzzleX = PlayerMuzzleY = 0.0;
}

double GetPlayerCircleY(int i) {
    if (i < 0 || i > 2) return PlayerY;
    // Crouching lowers the upper circles more than the lower ones. Fully down at 16, circle 2
    // moves by 15, circle 1 by 7 and circle 0 not at all; standing at -4, circle 2 is raised by 3.
    // An index outside 0 to 2 yields the centre.
    const short offset = static_cast<short>(PlayerCircleDy[i] + (PlayerCrouch * i * 15) / 32);
    return PlayerY + offset;
}

// Counts the delay down first and adds one unit a call only once it is 0. Values below zero are
// lifted to 0 before use, and fuel above the maximum is cut back at the end.
void RechargeFuel() {
    if (FuelRechargeDelay < 0) FuelRechargeDelay = 0;
    if (PlayerFuel < 0) PlayerFuel = 0;
    if (FuelRechargeDelay > 0) {
        --FuelRechargeDelay;
    } else if (PlayerFuel < PlayerMaxFuel) {
        ++PlayerFuel;
        // Tested right after the increment, so the aura appears once, on the call that fills the
        // tank.
        if (HasRolling == 1 && PlayerFuel == PlayerMaxFuel) {
            SpawnEffect(PlayerX, PlayerY, 0, 0.0, 1.0, 2, EffectDashAura, 0);
        }
    }
    if (PlayerFuel > PlayerMaxFuel) PlayerFuel = PlayerMaxFuel;
}

// One frame of the player. The steps feed each other: the aim must be current before the jet uses
// it, velocity before the candidate position, and the collision result before gravity, muzzle,
// firing and pose.
void UpdatePlayer() {
    // Timers.
    const short entryFacing = PlayerFacing;
    if (PlayerInvulnerableTimer > 0) --PlayerInvulnerableTimer;
    // Only the part below 1000 counts down, and the thousands stay readable until it runs out:
    // 2002, 2001, 2000, then 0.
    if (WeaponOutBannerTimer % 1000 > 0) {
        --WeaponOutBannerTimer;
    } else {
        WeaponOutBannerTimer = 0;
    }
    // Whatever sets this to 1 starts the count; from then on it advances by itself and input is
    // ignored.
    if (PlayerDeathTimer != 0) ++PlayerDeathTimer;
    // Heat, the previous position, the aim, the fuel warning and the refusal and aim-limit timers.
    UpdatePlayerHeat();
    PlayerPrevX = PlayerX;
    PlayerPrevY = PlayerY;
    if (FadeAlpha < 128) UpdatePlayerAim();
    FuelWarningLevel = ApproachShort(FuelWarningLevel, 16, PlayerFuel < 15 ? 192 : 0);
    JetRefusedTimer = ApproachShort(JetRefusedTimer, 1, 0);
    PlayerAimLimitTimer = ApproachShort(PlayerAimLimitTimer, 1, 0);

    const double walk = WalkSpeed();
    // Input.
    if (PlayerDeathTimer == 0 && FadeAlpha < 128) ReadInput(walk);

    // Candidate position.
    double nx = PlayerX + PlayerVelocityX * PlayerSlopeCos;
    double ny = PlayerY + PlayerVelocityY;

    // Knock-back motion.
    const bool knockedBack = PlayerKnockedBack == 1;
    // There are two kinds. With PlayerKnockedBack set the push replaces the player's own movement;
    // otherwise it is added to it. The speed fades by 0.16 a frame, and twice as fast during a
    // dash.
    if (PlayerKnockbackSpeed > 0) {
        PlayerKnockbackSpeed = Approach(PlayerKnockbackSpeed, PlayerKnockbackFade, 0.0);
        if (IsDashAlive()) PlayerKnockbackSpeed = Approach(PlayerKnockbackSpeed, PlayerKnockbackFade, 0.0);
        const double c = Cos(PlayerKnockbackAngle);
        const double s = Sin(PlayerKnockbackAngle);
        if (PlayerKnockedBack == 1) {
            nx = PlayerX + PlayerKnockbackSpeed * c * PlayerSlopeCos;
            ny = PlayerY + PlayerKnockbackVelocityY;
            // A half-finished turn snaps to the side the player faced at the start of the frame,
            // and the turn counter with it.
            if (entryFacing <= 1) {
                PlayerFacing = 0;
                PlayerTurnCounter = 0;
            } else {
                PlayerFacing = 3;
                PlayerTurnCounter = 15;
            }
            PlayerVelocityX = PlayerVelocityY = 0.0;
            PlayerKnockbackVelocityY = Approach(PlayerKnockbackVelocityY, PlayerGravity, PlayerFallLimit);
            // The vertical speed passes to the normal velocity as the knock-back ends, so the fall
            // goes on without a jerk.
            if (PlayerKnockbackSpeed <= 0) {
                PlayerVelocityY = PlayerKnockbackVelocityY;
                PlayerKnockedBack = 0;
            }
        } else {
            nx += PlayerKnockbackSpeed * c * PlayerSlopeCos;
            // While jetting the push follows its angle in both axes; without the jet its vertical
            // part falls under gravity.
            if (PlayerJetActive == 1) {
                ny += PlayerKnockbackSpeed * s;
                PlayerKnockbackVelocityY = PlayerKnockbackSpeed * s;
            } else {
                ny += PlayerKnockbackVelocityY;
                PlayerKnockbackVelocityY = Approach(PlayerKnockbackVelocityY, PlayerGravity, PlayerFallLimit);
            }
        }
    }

    // Bounds and the fall out of the map.
    if (PlayerDeathTimer == 0) {
        // Scripted movement skips the bounds, which lets the walk through an exit pass the camera
        // limit. Otherwise the box edge, not the centre, stops there: with a left limit of 0 the
        // centre stays at 6 or more.
        if (ScriptedInputMode == 0) {
            const double leftBound = CameraLimitLeft + PlayerBoxHalfWidth;
            const double rightBound = CameraLimitRight - PlayerBoxHalfWidth;
            if (nx <= leftBound) {
                nx = leftBound;
            } else if (nx >= rightBound) {
                nx = rightBound;
            } else if (ny >= CameraLimitBottom + PlayerBoxTop) {
                DamagePlayer(1, PlayerMaxHp, 1);
            }
        }
        UpdateCameraLead();
    }

    // Collision.
    unsigned char airborne = PlayerAirState > 0 ? 1 : 0;
    // In scripted mode 2 the candidate position is dropped, and gravity, hazards and the muzzle
    // are skipped too.
    if (ScriptedInputMode != 2) {
        // Cleared each frame, so a bend lasts only as long as the obstacle is still reported.
        JetAimDeflection = 0;
        unsigned char headClear = 1;
        short wallSide = 0;
        double clearance = 0.0;
        const unsigned char crushed = MoveBoxWithCollision(
            &PlayerGroundAngle, &PlayerSlopeCos, &PlayerX, &PlayerY, &airborne, &headClear, PlayerBoxHalfWidth,
            PlayerBoxTop, PlayerBoxBottom, &PlayerPlatformSlot, &wallSide, &PlayerVelocityX, &PlayerVelocityY, 1,
            &clearance, nx, ny, PlayerSlopeDrop);
        if (crushed == 1 && PlayerDeathTimer == 0) {
            DamagePlayer(0, PlayerMaxHp, 1);
            KnockBackPlayer(768, 1, 0);
            airborne = 1;
        }
        // Bend nearly level flight to the diagonal that clears the obstacle.
        const short aim = PlayerAimAngle;
        // Negative clearance bends towards the lower diagonals 128 and 384; positive clearance or
        // a wall bends towards the upper ones 896 and 640. An aim of 100, for example, is 28 short
        // of 128.
        if (clearance < 0) {
            if (aim < 128) JetAimDeflection = AngleDiffInt(128, aim);
            else if (aim >= 385 && aim <= 512) JetAimDeflection = AngleDiffInt(384, aim);
        } else if (clearance > 0 || wallSide != 0) {
            if (aim == 0 || aim > 896) JetAimDeflection = AngleDiffInt(896, aim);
            else if (aim >= 512 && aim <= 639) JetAimDeflection = AngleDiffInt(640, aim);
        }
        // Aim limits along floors and ceilings while jetting.
        if (PlayerAimLimitTimer == 0) {
            PlayerAimFloorLimit = -1;
            PlayerAimCeilingLimit = -1;
        }
        // Turns the surface angle round for a player facing left, so the limit points the way the
        // player flies.
        const short side = PlayerFacing > 1 ? 0 : 512;
        bool skipAirSteps = false;
        if (PlayerJetActive == 1) {
            if (airborne == 0) {
                PlayerAimFloorLimit = WrapAngleInt(static_cast<short>(PlayerGroundAngle + side));
                PlayerAimLimitTimer = 8;
                skipAirSteps = true;
            } else if (headClear == 0) {
                PlayerAimCeilingLimit = WrapAngleInt(static_cast<short>(PlayerGroundAngle + side));
                PlayerAimLimitTimer = 8;
            } else if (PlayerY < CameraLimitTop - 64) {
                // More than 64 above the camera's top limit, open air acts as a level ceiling.
                PlayerAimCeilingLimit = side;
                PlayerAimLimitTimer = 8;
            }
        } else {
            PlayerAimLimitTimer = 0;
        }
        if (!skipAirSteps) {
            if (airborne == 0 && PlayerJetActive == 0) PlayerAirState = 0;
            if (airborne != 0) {
                // Leaving the ground without a jump lands here. Walking off a level edge has no
                // vertical speed, so it becomes 1, and the gravity step below turns it into 3 in
                // the same frame.
                if (PlayerAirState == 0) PlayerAirState = PlayerVelocityY > 0 ? 3 : 1;
                if (PlayerDeathTimer > 0) KnockBackPlayer(768, 1, 0);
            }
            if (PlayerJetActive == 0) {
                // Rising slows by 0.18 a frame to exactly 0, which the comparison below relies on;
                // a jump at -5 takes about 28 frames to reach its top.
                if ((PlayerAirState == 1 || PlayerAirState == 2) && PlayerVelocityY <= 0) {
                    PlayerVelocityY = Approach(PlayerVelocityY, PlayerGravity, 0.0);
                    if (PlayerVelocityY == 0.0) PlayerAirState = 3;
                } else if (PlayerAirState == 3) {
                    PlayerVelocityY = Approach(PlayerVelocityY, PlayerGravity, PlayerFallLimit);
                }
            }
        }
        // Hazard surfaces.
        if (PlayerInvulnerableTimer == 0) {
            short type = 0;
            const short push = ProbeSpecialSurface(PlayerBoxTop, 1, PlayerX, PlayerY, PlayerBoxBottom,
                                                   PlayerBoxHalfWidth, &type);
            if (push >= 0) {
                if (PlayerDeathTimer == 0) DamagePlayer(0, 120, 0);
                KnockBackPlayer(push, 1, 1);
            }
        }
        // Comes after the move and before FireWeapon, so shots start from the new position.
        UpdatePlayerMuzzle();
    }

    // The jet sound, the weapon and the pose follow from the move.
    UpdateJetSound();
    FireWeapon();
    UpdatePose(knockedBack, airborne != 0, walk);
}
