// Behaviour routines of the enemy bullet kinds chosen in area 3.
#pragma once

struct EnemyBullet;

void BulletArea3FallingShrapnel(EnemyBullet* bullet);
