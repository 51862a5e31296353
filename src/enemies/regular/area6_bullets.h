// Behaviour routines of the enemy bullet kinds chosen in area 6.
#pragma once

struct EnemyBullet;

void BulletArea6StopAndAimShot(EnemyBullet* bullet);
