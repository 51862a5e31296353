#include "world/player.h"

short PlayerDeathTimer = 0;
int PlayerAnimCounter = 0;
unsigned char ShootReleasedFlag = 0;

void ResetPlayerState() {
    PlayerDeathTimer = 0;
    PlayerAnimCounter = 0;
    ShootReleasedFlag = 0;
    PlayerX = 0.0;
    PlayerY = 0.0;
    PlayerBoxHalfWidth = 6;
    PlayerBoxTop = 24;
    PlayerBoxBottom = 32;
    PlayerDrawnBehind = 0;
    FuelWarningLevel = 0;
    PlayerHeat = 0;
}

// placeholder until the player exists: the values a new game sets
short PlayerFacing = 3;
short PlayerCircleRadius[3] = {9, 9, 9};
short PlayerCircleDx[3] = {0, 0, 0};
short PlayerCircleDy[3] = {21, 3, -14};
short PlayerDrawRadius = 32;

double PlayerX = 0.0;
double PlayerY = 0.0;
short PlayerBoxHalfWidth = 6;
short PlayerBoxTop = 24;
short PlayerBoxBottom = 32;
unsigned char PlayerDrawnBehind = 0;
short FuelWarningLevel = 0;
int PlayerHeat = 0;

void InitPlayer(short direction) {
    // placeholder until the player exists: only the facing of the start direction
    PlayerFacing = direction == 512 ? 0 : 3;
}

void UpdatePlayer() {
    // placeholder until the player exists
}
