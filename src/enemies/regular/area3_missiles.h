// Behaviour routines of the missile kinds chosen in area 3.
#pragma once

struct Missile;

void MissileArea3LobbedBomb(Missile* missile);
