/*
 * Runs the camera once per frame: fade, stage exit, moving limits, world wrap and stage script
 * come first, then the camera follows the player and the parallax, map spawning and background
 * drift follow from its motion. CameraX and CameraY are offsets added to world positions, so the
 * view's left edge lies at -CameraX. State is kept in globals that ResetCameraState restores.
 * Screen shake is separate and enters only through ScreenX and ScreenY, so it leaves the camera
 * position alone.
 */
#include "world/camera.h"

#include "state/stage_connections.h"
#include "state/stage_flow.h"
#include "state/stage_scenery.h"
#include "state/view_geometry.h"
#include "world/angles.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"
#include "world/enemy_update.h"
#include "world/items.h"
#include "world/map_layers.h"
#include "world/map_spawning.h"
#include "world/missiles.h"
#include "world/numeric.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/player_shots.h"
#include "world/random.h"
#include "world/stage_scripts.h"

short FadeAlpha = 0;
double CameraX = 0.0;
double CameraY = 0.0;
double CameraLimitLeft = 0.0;
double CameraLimitRight = 0.0;
double CameraLimitTop = 0.0;
double CameraLimitBottom = 0.0;
double CameraLimitTargetLeft = 0.0;
double CameraLimitTargetRight = 0.0;
double CameraLimitTargetTop = 0.0;
double CameraLimitTargetBottom = 0.0;
unsigned char CameraLimitsChanged = 0;
unsigned char CameraLocked = 0;
int CameraLeadX = 0;
int CameraLeadY = 0;
short ExitWalkDirection = -1;
unsigned char WrapActive = 0;
double WorldShiftX = 0.0;
double WorldShiftY = 0.0;
unsigned char WorldShifted = 0;
double ParallaxDivisors[4] = {8.0, 4.0, 2.0, 1.0};
// Entries 0 to 2 are background layers and use the divisors of the same index. Entry 4 moves with
// the rain and uses divisor 3, its vertical partner being RainOffsetY.
double ParallaxOffsetX[5];
double ParallaxOffsetY[3];
double RainOffsetY = 0.0;
unsigned char RainActive = 0;
int ShakeActive = 0;
int ShakeCounter = 0;
int ShakeDuration = 0;
int ShakeAmplitude = 0;
int ShakeOffsetX = 0;
int ShakeOffsetY = 0;

namespace {

constexpr double ViewSpanX = ViewWidth;
constexpr double ViewSpanY = PlayfieldHeight;

void UpdateFade() {
    const int t = StageTransitionCounter;
    bool fadeIn = true;
    if (t == 0) {
        FadeAlpha = 0;
    } else if (t >= 1 && t <= 159) {
        // The fade-out covers the last 15 counts before 160: 145 gives 15, 159 gives 239, and 160
        // below gives 255.
        if (160 - t < 16) FadeAlpha = static_cast<short>(255 - 16 * (160 - t));
        fadeIn = false;
    }
    if (!fadeIn) return;
    if (FrameCounter < 6 || t == 160) {
        FadeAlpha = 255;
    } else if (FrameCounter <= 37) {
        // Fades in from 255 at frame 6 to 7 at frame 37. After that the 0 set above for an idle
        // transition counter stands.
        FadeAlpha = static_cast<short>(303 - 8 * FrameCounter);
    }
}

// Starts leaving the stage when the player's centre is in an exit cell. The cell's value doubles
// as the walking direction, and negative values mean no exit.
void DetectStageExit() {
    if (PlayerDeathTimer != 0) return;
    const int column = MapCellOf(PlayerX);
    const int row = MapCellOf(PlayerY);
    // The map lookups take shorts, so cells beyond their range are rejected before the casts.
    if (column < -32768 || column > 32767 || row < -32768 || row > 32767) return;
    const int exit = GetExitCell(static_cast<short>(column), static_cast<short>(row));
    if (exit < 0) return;
    StageExitFlag = 1;
    const short marker = GetDoorMarker(static_cast<short>(column), static_cast<short>(row));
    NextStageId = GetExitDestination(marker);
    ExitWalkDirection = static_cast<short>(exit);
    // Skips ahead to just before the fade-out, which begins at 145, but never sets a transition
    // back that is already further on.
    if (StageTransitionCounter < 144) StageTransitionCounter = 144;
}

// A limit still on its way jumps to the view's edge when that edge lies strictly
// between the limit and its target.
void SnapToEdge(double* limit, double target, double edge) {
    // Skips the stretch where the limit is out of view. With a limit at 0, a target of 500 and the
    // view's edge at 300, it jumps to 300 and eases on from there.
    if (*limit == target) return;
    const bool between = (*limit < edge && edge < target) || (target < edge && edge < *limit);
    if (between) *limit = edge;
}

void EaseLimits(double viewLeft, double viewTop) {
    if (CameraLimitsChanged != 1) return;
    CameraLimitLeft = Approach(CameraLimitLeft, 16.0, CameraLimitTargetLeft);
    CameraLimitRight = Approach(CameraLimitRight, 16.0, CameraLimitTargetRight);
    CameraLimitTop = Approach(CameraLimitTop, 4.0, CameraLimitTargetTop);
    CameraLimitBottom = Approach(CameraLimitBottom, 4.0, CameraLimitTargetBottom);
    SnapToEdge(&CameraLimitLeft, CameraLimitTargetLeft, viewLeft);
    SnapToEdge(&CameraLimitTop, CameraLimitTargetTop, viewTop);
    SnapToEdge(&CameraLimitRight, CameraLimitTargetRight, ViewSpanX - CameraX);
    SnapToEdge(&CameraLimitBottom, CameraLimitTargetBottom, ViewSpanY - CameraY);
    // Easing ends only when all four limits equal their targets exactly.
    if (CameraLimitLeft == CameraLimitTargetLeft && CameraLimitRight == CameraLimitTargetRight &&
        CameraLimitTop == CameraLimitTargetTop && CameraLimitBottom == CameraLimitTargetBottom) {
        CameraLimitsChanged = 0;
    }
}

// Moves the camera offset against the objects, so the sum that gives a screen position stays the
// same and the jump does not show.
void ShiftWorld() {
    CameraX -= WorldShiftX;
    CameraY -= WorldShiftY;
    PlayerX += WorldShiftX;
    PlayerY += WorldShiftY;
    for (int g = 0; g < PlayerShotGroupCount; ++g) ShiftPlayerShots(PlayerShotGroupStart[g], PlayerShotEndMarks[g]);
    for (int b = 0; b < EnemyBandCount; ++b) ShiftEnemies(EnemyBandStart[b], EnemyEndMarks[b]);
    for (int b = 0; b < EnemyBulletBandCount; ++b) ShiftEnemyBullets(EnemyBulletBandStart[b], EnemyBulletEndMarks[b]);
    ShiftMissiles();
    for (int b = 0; b < EffectBandCount; ++b) ShiftEffects(b);
    ShiftItems();
}

void SpawnFirstFrame() {
    for (int column = 0; column < MapWidth && column < MapTableColumns; ++column) {
        for (int row = 0; row < MapHeight && row < MapTableRows; ++row) {
            // Kinds from 1000 up are brought back by 1000 before spawning, so 1005 becomes 5. The
            // loops stop at the table size as well as the map size to stay inside the arrays.
            if (SpawnKindMap[row][column] >= 1000) SpawnKindMap[row][column] -= 1000;
            RespawnTimerMap[row][column] = 0;
            SpawnMapEnemy(static_cast<short>(column), static_cast<short>(row), 0);
        }
    }
}

// Wraps a drifting offset into (-span, 0].
double WrapDrift(double offset, double span) {
    // Any overshoot is dropped: with a span of 256, -256 or less becomes 0, and 0.5 becomes -255.
    if (offset <= -span) return 0.0;
    if (offset > 0.0) return 1.0 - span;
    return offset;
}

void DriftRainAndBackground() {
    if (RainActive == 1) {
        ParallaxOffsetX[4] = WrapDrift(ParallaxOffsetX[4] + RainDriftX / ParallaxDivisors[3], BackgroundMapWidth * 256.0);
        RainOffsetY = WrapDrift(RainOffsetY + RainDriftY / ParallaxDivisors[3], BackgroundMapHeight * 256.0);
    }
    if (BackgroundDriftX == 0.0 && BackgroundDriftY == 0.0) return;
    for (int i = 0; i < 3; ++i) {
        if (BackgroundWrapX == 1) {
            ParallaxOffsetX[i] =
                WrapDrift(ParallaxOffsetX[i] + BackgroundDriftX / ParallaxDivisors[i], BackgroundMapWidth * 64.0);
        }
        if (BackgroundWrapY == 1) {
            ParallaxOffsetY[i] =
                WrapDrift(ParallaxOffsetY[i] + BackgroundDriftY / ParallaxDivisors[i], BackgroundMapHeight * 64.0);
        }
    }
}

}  // namespace

// Wrapping starts once the whole view lies inside the region and then stays active. From then on,
// a view that crosses a border is moved toward the opposite one, with each axis handled
// separately.
void WrapWorld(double* viewLeft, double* viewTop) {
    WorldShifted = 0;
    const double left = WrapRegionLeft * 32.0;
    const double right = (WrapRegionRight + 1) * 32.0;
    const double top = WrapRegionTop * 32.0;
    const double bottom = (WrapRegionBottom + 1) * 32.0;
    if (WrapActive == 0) {
        if (WrapRegionLeft >= 0 && left <= *viewLeft && *viewLeft + ViewSpanX <= right && top <= *viewTop &&
            *viewTop + ViewSpanY <= bottom) {
            WrapActive = 1;
        } else {
            return;
        }
    }
    WorldShiftX = 0.0;
    WorldShiftY = 0.0;
    if (*viewLeft < left) {
        // The shift is a whole number of cells, so tile alignment is kept. For region columns 10
        // to 69 it is (59 - 27) * 32 = 1024, and the opposite border uses the same amount negated.
        WorldShiftX = (WrapRegionRight - WrapRegionLeft - 27) * 32.0;
        WorldShifted = 1;
    } else if (right < *viewLeft + ViewSpanX) {
        WorldShiftX = (WrapRegionLeft - WrapRegionRight + 27) * 32.0;
        WorldShifted = 1;
    }
    if (*viewTop < top) {
        WorldShiftY = (WrapRegionBottom - WrapRegionTop - 13) * 32.0;
        WorldShifted = 1;
    } else if (bottom < *viewTop + ViewSpanY) {
        WorldShiftY = (WrapRegionTop - WrapRegionBottom + 13) * 32.0;
        WorldShifted = 1;
    }
    if (WorldShifted == 0) return;
    ShiftWorld();
    // The view at entry is in the shifted world too: the camera offset went
    // down by the shift, so the view's world position went up by it, as
    // every object's did.
    *viewLeft += WorldShiftX;
    *viewTop += WorldShiftY;
}

void UpdateCamera() {
    double viewLeft = -CameraX;
    double viewTop = -CameraY;
    UpdateFade();
    DetectStageExit();
    EaseLimits(viewLeft, viewTop);
    WrapWorld(&viewLeft, &viewTop);
    RunStageScript();
    // Taken after the wrap and the script, so the parallax scrolls only by the following motion
    // and not by a world shift.
    const double oldX = CameraX;
    const double oldY = CameraY;
    CameraX = GetCameraTargetX();
    CameraY = GetCameraTargetY();
    ScrollParallax(oldX, oldY);
    if (FrameCounter == 1) SpawnFirstFrame();
    SpawnMapEnemiesAroundView(viewLeft, viewTop, -CameraX, -CameraY);
    DriftRainAndBackground();
}

double GetCameraTargetX() {
    if (CameraLocked == 1) return CameraX;
    // Puts the player ViewSpanX - CameraLeadX pixels from the view's left edge. The left limit is
    // tested first and therefore wins when the limits are closer together than the view is wide.
    const double c = ViewSpanX - PlayerX - CameraLeadX;
    if (c > -CameraLimitLeft) return -CameraLimitLeft;
    if (c < ViewSpanX - CameraLimitRight) return ViewSpanX - CameraLimitRight;
    return c;
}

double GetCameraTargetY() {
    if (CameraLocked == 1) return CameraY;
    const double c = ViewSpanY - PlayerY - CameraLeadY;
    // A negative top limit does not hold the view; past it the unclamped position is returned.
    if (c > -CameraLimitTop) return CameraLimitTop >= 0 ? -CameraLimitTop : c;
    if (c < ViewSpanY - CameraLimitBottom) return ViewSpanY - CameraLimitBottom;
    return c;
}

void ScrollParallax(double oldCameraX, double oldCameraY) {
    const double dx = CameraX - oldCameraX;
    const double dy = CameraY - oldCameraY;
    for (int i = 0; i < 3; ++i) {
        // Larger divisors scroll more slowly: 16 pixels of camera motion move layer 0 by 2 and
        // layer 2 by 8.
        ParallaxOffsetX[i] += dx / ParallaxDivisors[i];
        ParallaxOffsetY[i] += dy / ParallaxDivisors[i];
    }
    ParallaxOffsetX[4] += dx / ParallaxDivisors[3];
    RainOffsetY += dy / ParallaxDivisors[3];
}

void UpdateScreenShake() {
    if (ShakeActive == 1) {
        if (ShakeAmplitude < 8) ShakeAmplitude += 2;
        const int a = ShakeAmplitude;
        // Maps a random residue to the range from -a up to a and halves it. With an amplitude of
        // 8, residue 0 gives -4 and 9999 gives 3.
        ShakeOffsetX = static_cast<int>((NextRandom() % 10000) * 2.0 * a / 10000 - a) / 2;
        ShakeOffsetY = static_cast<int>((NextRandom() % 10000) * 2.0 * a / 10000 - a) / 2;
        ShakeCounter += 1;
        if (ShakeCounter > ShakeDuration) {
            ShakeActive = 0;
            ShakeOffsetX = 0;
            ShakeOffsetY = 0;
        }
    } else if (ShakeAmplitude > 0) {
        // The amplitude fades by 1 per call after a shake, so one started soon afterwards builds
        // up from what is left.
        ShakeAmplitude -= 1;
    }
}

void ResetCameraState() {
    FadeAlpha = 0;
    CameraX = 0.0;
    CameraY = 0.0;
    CameraLimitLeft = CameraLimitRight = CameraLimitTop = CameraLimitBottom = 0.0;
    CameraLimitTargetLeft = CameraLimitTargetRight = CameraLimitTargetTop = CameraLimitTargetBottom = 0.0;
    CameraLimitsChanged = 0;
    CameraLocked = 0;
    CameraLeadX = 0;
    CameraLeadY = 0;
    ExitWalkDirection = -1;
    WrapActive = 0;
    WorldShiftX = 0.0;
    WorldShiftY = 0.0;
    WorldShifted = 0;
    ParallaxDivisors[0] = 8.0;
    ParallaxDivisors[1] = 4.0;
    ParallaxDivisors[2] = 2.0;
    ParallaxDivisors[3] = 1.0;
    for (double& v : ParallaxOffsetX) v = 0.0;
    for (double& v : ParallaxOffsetY) v = 0.0;
    RainOffsetY = 0.0;
    RainActive = 0;
    ShakeActive = ShakeCounter = ShakeDuration = ShakeAmplitude = ShakeOffsetX = ShakeOffsetY = 0;
}

int ScreenX(double x) {
    return TruncToInt(x + CameraX + ShakeOffsetX);
}

int ScreenY(double y) {
    return TruncToInt(y + CameraY + ShakeOffsetY);
}

// Restarts the count but keeps the amplitude. A duration of 10 gives offsets for 10 updates, and
// the 11th clears them.
void StartScreenShake(int duration) {
    ShakeActive = 1;
    ShakeCounter = 0;
    ShakeDuration = duration;
}
