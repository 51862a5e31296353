// Behaviour routines of the enemy bullet kinds chosen in area 1.
#pragma once

struct EnemyBullet;

void BulletArea1StraightShot(EnemyBullet* bullet);
