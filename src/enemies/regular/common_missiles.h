// Behaviour routines of the common missile kinds.
#pragma once

struct Missile;

void MissileCommonHoming(Missile* missile);
void MissileCommonFallingBomb(Missile* missile);
void MissileCommonShrapnelBomb(Missile* missile);
void MissileCommonCurving(Missile* missile);
