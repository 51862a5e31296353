// Behaviour routines of the enemy bullet kinds chosen in area 5.
#pragma once

struct EnemyBullet;

void BulletArea5StraightShot(EnemyBullet* bullet);
void BulletArea5SmallShot(EnemyBullet* bullet);
void BulletArea5Grenade(EnemyBullet* bullet);
