/*
 * Paints the player in layers around a turning arm, and also the drill, the banner and the shots.
 * ComputeArmFrame turns position, pose, aim, recoil and weapon switch into one set of values,
 * which DrawPlayer and DrawPlayerDrill share so that both line up. For its glow passes DrawPlayer
 * sets blending and tint and calls itself with overlay 1. DrawPlayerShot reads a slot of the shot
 * table and changes nothing in it. Blending set here goes back to DrawBlendNone before the
 * function ends.
 */
#include "world/player_drawing.h"

#include <cmath>

#include "platform/platform.h"
#include "state/input.h"
#include "state/progress.h"
#include "state/sprite_tables.h"
#include "state/stage_flow.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/numeric.h"
#include "world/object_drawing.h"
#include "world/player.h"
#include "world/player_aim.h"
#include "world/player_shots.h"
#include "world/scene_background.h"
#include "world/weapons.h"

namespace {

bool PlayerHidden() {
    return StageTransitionCounter > StageExitBlackStart || ScriptedInputMode == 2 ||
           IsOffScreen(PlayerX, PlayerY, PlayerDrawMargin, 1.0);
}

// Where the arm, the weapon and the flame are drawn from, and how they turn.
struct ArmFrame {
    int baseX, baseY;
    int recoilX, recoilY;
    int switchX, switchY;
    double angle;
    int mirror;
};

ArmFrame ComputeArmFrame() {
    static const int bob[4] = {-1, 0, 1, 0};
    const bool facingRight = PlayerFacing >= 2;
    const int pose = PlayerPose;
    // The double remainder keeps the index in 0 to 3 for a negative pose too: -1 gives 3.
    const int poseBob = bob[((pose % 4) + 4) % 4];
    const int runShift = pose == 19 ? (facingRight ? 4 : -4) : 0;
    const int aim = WrapAngleInt(PlayerAimAngle);
    ArmFrame f{};
    f.baseX = ScreenX(PlayerX + runShift);
    f.baseY = ScreenY(PlayerY + PlayerCrouch + poseBob - 2);
    // Recoil and switch offsets point along the aim. The callers subtract them, so the arm slides
    // back from where it points.
    f.recoilX = TruncToInt(WeaponRecoil * CosineTable[aim]);
    f.recoilY = TruncToInt(WeaponRecoil * SineTable[aim]);
    f.switchX = TruncToInt(WeaponSwitchProgress * CosineTable[aim]);
    f.switchY = TruncToInt(WeaponSwitchProgress * SineTable[aim]);
    // Facing left adds half a turn, so an aim of 512, straight left, gives a rotation of 0 and the
    // mirror flag does the rest.
    f.angle = AngleToRadians(static_cast<short>(facingRight ? aim : WrapAngleInt(aim + 512)));
    f.mirror = facingRight ? 1 : 0;
    return f;
}

int UpperBodyCell(int aim) {
    // The narrow ranges must be tested before the wide ones that contain them. Aim 256, straight
    // down, gives 0, while 150 falls through to 1; swapped, 0 could not be reached.
    if (aim >= 192 && aim <= 320) return 0;
    if (aim >= 64 && aim <= 448) return 1;
    if (aim >= 704 && aim <= 832) return 3;
    if (aim >= 576 && aim <= 960) return 4;
    return 2;
}

int ShotPicture(const PlayerShot& s, int cell) {
    // An index outside the sprite table gives picture 0 instead of a read past its end.
    if (s.kind < 0 || s.kind >= PlayerShotSpriteKinds) return 0;
    if (s.spriteLevel < 0 || s.spriteLevel >= PlayerShotSpriteSheets) return 0;
    if (cell < 0 || cell >= PlayerShotSpriteCells) return 0;
    return PlayerShotSprites[s.kind][s.spriteLevel][cell];
}

void DrawShotCell(const PlayerShot& s, int cell, int x, int y, short angle, short pivotX, short pivotY, double scale) {
    const int picture = ShotPicture(s, cell);
    const double radians = AngleToRadians(angle);
    if (pivotX > 0) {
        DrawImageRotatedPivot(x, y, pivotX, pivotY, 1.0, scale, radians, picture, 1, 0);
    } else {
        DrawImageRotated(x, y, scale, radians, picture, 1, 0);
    }
}

bool ApplyShotBlend(const PlayerShot& s) {
    // The result tells the caller whether blending was changed and has to be reset after drawing.
    if (s.blendMode == 1) {
        SetBlending(DrawBlendAdditive, s.blendAmount);
        return true;
    }
    if (s.blendMode == 2) {
        SetBlending(DrawBlendAlpha, s.blendAmount);
        return true;
    }
    return false;
}

}  // namespace

int GetPlayerScreenX() {
    return ScreenX(PlayerX) + GetPlayerPoseOffsetX();
}

int GetPlayerScreenY() {
    return ScreenY(PlayerY) + GetPlayerPoseOffsetY();
}

void DrawPlayer(int overlay) {
    if (PlayerHidden()) return;
    const ArmFrame f = ComputeArmFrame();
    const int poseX = GetPlayerPoseOffsetX();
    const int poseY = GetPlayerPoseOffsetY();
    // An overlay pass must skip the flame, since the reset after it would wipe out the blending
    // that the outer call has set for the glow.
    if (overlay == 0 && PlayerJetFlameFrame >= 0 && PlayerJetFlameFrame < 9) {
        SetBlending(DrawBlendAdditive, 255);
        DrawImageRotated(f.baseX - f.recoilX, f.baseY - f.recoilY, 1.0, f.angle, PlayerJetSprites[PlayerJetFlameFrame],
                         1, f.mirror);
        SetBlending(DrawBlendNone, 0);
    }
    // While the drill timer runs, DrawPlayerDrill puts the drill where the weapon would be.
    if (DrillTimer == 0 && IsWeaponNumber(CurrentWeapon)) {
        DrawImageRotated(f.baseX - f.recoilX - f.switchX + poseX, f.baseY - f.recoilY - f.switchY + poseY, 1.0, f.angle,
                         ArmWeaponSprites[CurrentWeapon], 1, f.mirror);
    }
    DrawImageRotated(f.baseX - f.recoilX + poseX, f.baseY - f.recoilY + poseY, 1.0, f.angle, PlayerArmImage, 1,
                     f.mirror);
    const int pose = PlayerPose;
    const int posePicture = pose >= 0 && pose < 27 ? PlayerPoseSprites[pose] : 0;
    DrawImageRotated(ScreenX(PlayerX), ScreenY(PlayerY), 1.0, AngleToRadians(PlayerBodyAngle), posePicture, 1,
                     f.mirror);
    // Poses 16 to 22 are drawn from the pose picture alone, without a separate upper body.
    if (pose < 16 || pose > 22) {
        static const int bob[4] = {-1, 0, 1, 0};
        const int cell = UpperBodyCell(WrapAngleInt(PlayerAimAngle));
        DrawImageRotated(GetPlayerScreenX(), GetPlayerScreenY() + bob[((pose % 4) + 4) % 4], 1.0, 0.0,
                         PlayerBodySprites[cell], 1, f.mirror);
    }
    if (overlay != 0) return;
    if (PlayerInvulnerableTimer > 0 && (FrameCounter / 2) % 2 == 1) {
        // The red glow weakens as invulnerability runs out: full from 32 upward, 80 at a timer of
        // 10.
        const int amount = 8 * PlayerInvulnerableTimer;
        SetBlending(DrawBlendAdditive, amount < 255 ? amount : 255);
        SetTint(255, 0, 0);
        // The nested call returns at the overlay test above, so the recursion goes one level deep.
        DrawPlayer(1);
        SetBlending(DrawBlendNone, 0);
        SetTint(255, 255, 255);
    }
    if (HasRolling == 1 && PlayerFuel == PlayerMaxFuel) {
        // The angle makes a full turn in 64 frames. Its absolute cosine peaks twice in that time,
        // so the glow pulses every 32 frames, up to 192.
        const int a = WrapAngleInt((16 * (FrameCounter % 1024)) % 1024);
        SetBlending(DrawBlendAdditive, TruncToInt(std::fabs(CosineTable[a]) * 192));
        SetTint(0, 255, 255);
        DrawPlayer(1);
        SetBlending(DrawBlendNone, 0);
        SetTint(255, 255, 255);
    }
}

void DrawPlayerDrill() {
    if (PlayerHidden() || DrillTimer <= 0) return;
    const ArmFrame f = ComputeArmFrame();
    const int cell = (FrameCounter / 3) % 4;
    DrawImageRotated(f.baseX - f.recoilX - f.switchX, f.baseY - f.recoilY - f.switchY, 1.0, f.angle,
                     PlayerShotSprites[ShotDrill][0][cell], 1, f.mirror);
}

void DrawWeaponOutBanner() {
    if (WeaponOutBannerTimer <= 0 || StageTransitionCounter > StageExitBlackStart) return;
    // One number holds both the icon and the time left: 3150 means icon 3 and t = 192 - 150 = 42.
    // The icon climbs 4 pixels per step of t up to 60, and blinks from 160 on.
    const int w = WeaponOutBannerTimer / 1000;
    const int t = 192 - WeaponOutBannerTimer % 1000;
    if (t >= 160 && (t / 2) % 2 != 0) return;
    const int rise = 4 * (t < 15 ? t : 15);
    if (w >= 0 && w < 16) DrawImage(ScreenX(PlayerX - 16), ScreenY(PlayerY - 32 - rise), ItemIconSprites[w], 1);
    if (t >= 16 && (t / 8) % 2 == 0) {
        DrawImage(ScreenX(PlayerX - 32), ScreenY(PlayerY - 108), WeaponOutBannerPicture, 1);
    }
}

void DrawPlayerShot(int slot) {
    if (slot < 0 || slot >= PlayerShotSlotCount) return;
    const PlayerShot& s = PlayerShots[slot];
    if (StageTransitionCounter > StageExitBlackStart || s.state < 2) return;
    if (IsOffScreen(s.x, s.y, s.drawRadius, 1.0)) return;
    const int sx = ScreenX(s.x), sy = ScreenY(s.y);
    const bool blended = ApplyShotBlend(s);
    const double scale = s.scalePercent / 100;
    if (s.frame >= 0) DrawShotCell(s, s.frame, sx, sy, s.drawAngle, s.pivotX, s.pivotY, scale);
    if (s.isLine == 1 && s.length >= 32) {
        // The beam is a quad from the shot to its impact point, with beamWidth laid off on both
        // sides: 12 gives a beam 24 pixels wide.
        if (s.beamWidth >= 0) {
            const int across = WrapAngleInt(s.drawAngle + 256);
            const double wx = s.beamWidth * CosineTable[across], wy = s.beamWidth * SineTable[across];
            DrawQuadInView(LaserImage, s.impactX + wx, s.impactY + wy, s.x + wx, s.y + wy, s.x - wx, s.y - wy,
                           s.impactX - wx, s.impactY - wy);
        }
        if (s.frame >= 0) {
            DrawShotCell(s, 8 + (FrameCounter / 2) % 4, ScreenX(s.impactX), ScreenY(s.impactY), s.drawAngle, s.pivotX,
                         s.pivotY, scale);
        }
        ApplyShotBlend(s);
    }
    // Flash cells are 0 to 3, so a flashFrame of 99 or 100 means no flash. The angle adds the
    // current aim, so the flash turns with the player after firing.
    if (scale > 0 && s.flashFrame >= 0 && s.flashFrame < 4) {
        DrawShotCell(s, s.flashFrame, ScreenX(s.originX), ScreenY(s.originY),
                     static_cast<short>(WrapAngleInt(s.aimOffset + PlayerAimAngle)), s.flashPivotX, s.flashPivotY, scale);
    }
    if (blended) SetBlending(DrawBlendNone, 0);
}
