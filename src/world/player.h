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
