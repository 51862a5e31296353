// The player's aim, the arm pivot that the weapon is drawn and fired from,
// and the camera's look-ahead.
#pragma once

extern short PlayerArmFacing;     // 0 left, 3 right
extern short PlayerArmOffsetX;
extern short PlayerArmOffsetY;
extern double PlayerMuzzleX;      // the arm pivot in world pixels
extern double PlayerMuzzleY;

// Turns the aim toward the pressed direction, within the facing half and the limits.
void UpdatePlayerAim();
void UpdatePlayerMuzzle();
void UpdateCameraLead();

// Pose offsets: the horizontal shift toward the facing side and the vertical bump.
int GetPlayerPoseOffsetX();
int GetPlayerPoseOffsetY();

// Back to the values at program start.
void ResetPlayerAimState();
