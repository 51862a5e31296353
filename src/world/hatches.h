// Hatches: a frame, the enemy waiting inside and a door that opens at a
// difficulty-scaled interval while on screen and lets one enemy out.
#pragma once

struct Enemy;

// Every frame of a hatch enemy; the three parts are of partKind, style 0-2
// picks the size, spawnKind (band 2) is the enemy let out.
void RunEnemyHatch(short partKind, Enemy* hatch, short style, short insideFrame, short spawnKind);
