/*
 * Puts the player back into play at the current checkpoint. The checkpoint's map cell first
 * decides the direction, then player, objects and shell state are reset, and only after that are
 * position, limits, camera and parallax written. The order matters: the limits come from the spans
 * at the player's new column, and the parallax is divided out of the finished camera position.
 */
#include "world/stage_start.h"

#include "state/hud_state.h"
#include "state/input.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "world/camera.h"
#include "world/map_layers.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/stage_scripts.h"
#include "world/weapons.h"

namespace {

// The shell's part of a stage start: the HUD shown, scripted input off, no
// stage exit under way, and the frame counter and automap blink from 0.
void ResetStageShellState() {
    HudHiddenFlag = 2;
    AutomapBlinkPhase = 0;
    ScriptedInputMode = 0;
    for (short& b : ScriptedButtons) b = 0;
    StageExitFlag = 0;
    StageExitReason = 0;
    StageTransitionCounter = 0;
    FrameCounter = 0;
}

}  // namespace

void StartStageAtCheckpoint() {
    const int n = CheckpointNumber;
    if (n < 0 || n >= CheckpointSlots || CheckpointX[n] < 0) return;
    const int column = static_cast<int>(CheckpointX[n]) / 32;
    const int row = static_cast<int>(CheckpointY[n]) / 32;
    double offsetX = 0.0;
    short direction = 0;
    if (IsMapCellInside(column, row) && SpawnModeMap[row][column] / 1000 == 2) direction = 512;
    // This test comes second, so a checkpoint cell of 1000 or more overrides the spawn mode: the
    // player stands 16 pixels further right, and the direction comes from the facing held before
    // InitPlayer.
    if (GetCheckpointCell(static_cast<short>(column), static_cast<short>(row)) >= 1000) {
        offsetX = 16.0;
        direction = PlayerFacing > 1 ? 0 : 512;
    }
    InitPlayer(direction);
    ResetStageObjects();
    ResetStageShellState();
    PlayerX = CheckpointX[n] + offsetX;
    // The box's bottom edge ends 16 pixels below the checkpoint's y, whatever its height.
    PlayerY = CheckpointY[n] + 16 - PlayerBoxBottom;
    // The spans under the checkpoint hold from the first frame: no easing.
    if (ApplyCameraSpans(CameraBottomSpans, &CameraLimitTargetBottom)) CameraLimitBottom = CameraLimitTargetBottom;
    if (ApplyCameraSpans(CameraTopSpans, &CameraLimitTargetTop)) CameraLimitTop = CameraLimitTargetTop;
    CameraLeadY = 192;
    CameraLeadX = PlayerFacing > 1 ? 512 : 384;
    CameraX = GetCameraTargetX();
    CameraY = GetCameraTargetY();
    for (int i = 0; i < 3; ++i) {
        ParallaxOffsetX[i] = CameraX / ParallaxDivisors[i];
        ParallaxOffsetY[i] = CameraY / ParallaxDivisors[i];
    }
    ParallaxOffsetX[4] = CameraX / ParallaxDivisors[3];
    RainOffsetY = CameraY / ParallaxDivisors[3];
    SetWeaponBarrel();
    FadeAlpha = 255;
}
