// The player character.
#pragma once

// 0 alive; 1 at death, then +1 per frame.
extern short PlayerDeathTimer;
// Frames of the pose animation.
extern int PlayerAnimCounter;
// 1 once the shoot button was released after a message window closed with it.
extern unsigned char ShootReleasedFlag;

void ResetPlayerState();

// 0 left, 1 and 2 turning, 3 right.
extern short PlayerFacing;
// The three hit circles (0 legs, 1 body, 2 head), set at a new game.
extern short PlayerCircleRadius[3];
extern short PlayerCircleDx[3];
extern short PlayerCircleDy[3];
extern short PlayerDrawRadius;

// Position of the player's centre in world pixels.
extern double PlayerX;
extern double PlayerY;
// Collision box: half width, extent above and below the centre.
extern short PlayerBoxHalfWidth;
extern short PlayerBoxTop;
extern short PlayerBoxBottom;
// 1 draws the player sprite behind enemy bands 1 and 2.
extern unsigned char PlayerDrawnBehind;
extern short FuelWarningLevel;
extern int PlayerHeat;

// The player's state at a stage start, facing the direction (0 right, 512 left).
void InitPlayer(short direction);
// Movement, damage timers and firing of one frame.
void UpdatePlayer();
