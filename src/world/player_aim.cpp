/*
 * Turns held directions into a smoothly turning aim, and derives the muzzle position and the
 * camera lead from the player's state. UpdatePlayerAim picks a target angle, brings it and the
 * current aim into the half the player faces, applies a floor or ceiling limit and turns one step.
 * The muzzle and lead functions read the results and are called separately later in the frame.
 */
#include "world/player_aim.h"

#include <cstdlib>

#include "state/input.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/player.h"
#include "world/stage_scripts.h"
#include "world/weapons.h"

short PlayerArmFacing = 3;
short PlayerArmOffsetX = 0;
short PlayerArmOffsetY = -2;
double PlayerMuzzleX = 0.0;
double PlayerMuzzleY = 0.0;

namespace {

constexpr int ActionLeft = 0;
constexpr int ActionRight = 1;
constexpr int ActionUp = 2;
constexpr int ActionDown = 3;

bool Held(int action) {
    return GetActionCounter(action) > 0;
}

// Reflects an angle left to right: 128 becomes 384, and 896 becomes 640.
short Mirror(short a) {
    return WrapAngleInt(static_cast<short>(512 - a));
}

// Facing left keeps aims in 256..768; facing right keeps them outside 257..767.
bool OutsideFacingHalf(short a) {
    if (PlayerFacing <= 1) return a < 256 || a > 768;
    return a >= 257 && a <= 767;
}

int DistanceTo(short a, short b) {
    return std::abs(static_cast<int>(AngleDiffInt(a, b)));
}

}  // namespace

int GetPlayerPoseOffsetX() {
    int shift = 0;
    if (PlayerPose == 24) shift = 2;
    else if (PlayerPose == 25) shift = 4;
    else if (PlayerPose == 26) shift = 6;
    return PlayerFacing <= 1 ? -shift : shift;
}

int GetPlayerPoseOffsetY() {
    switch (PlayerPose) {
        case 23: return 1;
        case 24: return 3;
        case 25: return 5;
        case 26: return 7;
        default: return 0;
    }
}

void UpdatePlayerAim() {
    if (ScriptedInputMode == 2) return;
    short current = PlayerAimAngle;
    short target = current;
    bool fixedTarget = false;
    // Any crouch, even a partial one, aims level.
    if (PlayerCrouch != -4) {
        target = PlayerFacing == 0 ? 512 : 0;
    } else if (PlayerKnockedBack == 1 || PlayerDeathTimer > 0) {
        // Knocked back or dead, the aim drifts a little above level. It is not mirrored, and
        // during a turn it stays where it is.
        fixedTarget = true;
        if (PlayerFacing == 0) target = 576;
        else if (PlayerFacing == 3) target = 960;
    } else {
        const bool left = Held(ActionLeft), right = Held(ActionRight);
        const bool up = Held(ActionUp), down = Held(ActionDown);
        if (left) {
            target = up ? 640 : (down ? 384 : 512);
        } else if (right) {
            target = up ? 896 : (down ? 128 : 0);
        } else if (up) {
            target = 768;
            // From straight down to straight up both ways round are equally long. Moving one unit
            // off the axis makes the sweep pass in front of the player.
            if (current == 256) {
                current = PlayerFacing == 0 ? 257 : 255;
                PlayerAimAngle = current;
            }
        } else if (down) {
            target = 256;
            if (current == 768) {
                current = PlayerFacing != 0 ? 769 : 767;
                PlayerAimAngle = current;
            }
        }
        // Standing, the player cannot aim straight down.
        if (PlayerAirState == 0 && target == 256) target = PlayerFacing >= 2 ? 0 : 512;
    }
    if (!fixedTarget && OutsideFacingHalf(target)) target = Mirror(target);
    // The current aim is mirrored as well, so after a turn it crosses over at once instead of
    // sweeping through the back.
    if (OutsideFacingHalf(current)) current = Mirror(current);
    if (PlayerAimFloorLimit >= 0) {
        // A target as near to straight down as the floor, or nearer, is replaced by the limit: on
        // a floor at 0, aiming at 128 gives 0. Ceilings work the same way around 768.
        if (DistanceTo(target, 256) <= DistanceTo(PlayerAimFloorLimit, 256)) target = PlayerAimFloorLimit;
    } else if (PlayerAimCeilingLimit >= 0) {
        if (DistanceTo(target, 768) <= DistanceTo(PlayerAimCeilingLimit, 768)) target = PlayerAimCeilingLimit;
    }
    // Turns at most 16 units a frame, so level to diagonal takes eight frames.
    const double turned = TurnToward(target, current, 16);
    PlayerAimAngle = WrapAngleInt(static_cast<short>(static_cast<int>(turned)));
}

void UpdatePlayerMuzzle() {
    PlayerArmFacing = PlayerFacing;
    int dx = PlayerFacing <= 1 ? PlayerArmOffsetX : -PlayerArmOffsetX;
    const bool beam = LightningTimer > 0;
    // Lightning goes before the drill. While either runs, the arm follows that weapon's own angle,
    // which may oppose the facing; straight up or down keeps the player's side.
    if (beam || DrillTimer > 0) {
        const short a = beam ? LightningAimAngle : DrillAimAngle;
        if (a != 256 && a != 768) {
            if (a >= 257 && a <= 767) {
                PlayerArmFacing = 0;
                dx = PlayerArmOffsetX;
            } else {
                PlayerArmFacing = 3;
                dx = -PlayerArmOffsetX;
            }
        }
    }
    // UpdatePlayer calls this before UpdatePose, so the pose offsets are those of the previous
    // frame.
    PlayerMuzzleX = PlayerX + dx + GetPlayerPoseOffsetX();
    PlayerMuzzleY = PlayerY + PlayerArmOffsetY + PlayerCrouch + GetPlayerPoseOffsetY();
}

void UpdateCameraLead() {
    const bool facingRight = PlayerFacing >= 2;
    // The lead moves only while the held direction matches the facing, so standing or turning does
    // not swing the view.
    if ((Held(ActionRight) && facingRight) || (Held(ActionLeft) && !facingRight)) {
        CameraLeadX = ApproachInt(CameraLeadX, 4, facingRight ? 512 : 384);
    }
    int target = 288;
    if (CameraLookDownMode != 1) {
        const int a = WrapAngleInt(PlayerAimAngle);
        // Aiming below level or holding down selects 272; a level aim has sine 0 and selects 176.
        target = SineTable[a] > 0 || Held(ActionDown) ? 272 : 176;
    }
    CameraLeadY = ApproachInt(CameraLeadY, 4, target);
}

void ResetPlayerAimState() {
    PlayerArmFacing = 3;
    PlayerArmOffsetX = 0;
    PlayerArmOffsetY = -2;
    PlayerMuzzleX = 0.0;
    PlayerMuzzleY = 0.0;
}
