#include "world/player.h"

short PlayerDeathTimer = 0;
int PlayerAnimCounter = 0;
unsigned char ShootReleasedFlag = 0;

void ResetPlayerState() {
    PlayerDeathTimer = 0;
    PlayerAnimCounter = 0;
    ShootReleasedFlag = 0;
}

// placeholder until the player exists: the values a new game sets
short PlayerFacing = 3;
short PlayerCircleRadius[3] = {9, 9, 9};
short PlayerCircleDx[3] = {0, 0, 0};
short PlayerCircleDy[3] = {21, 3, -14};
short PlayerDrawRadius = 32;
