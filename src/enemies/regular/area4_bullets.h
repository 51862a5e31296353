// Behaviour routines of the enemy bullet kinds chosen in area 4.
#pragma once

struct EnemyBullet;

void BulletArea4LaserBeam(EnemyBullet* bullet);
void BulletArea4BeamSegment(EnemyBullet* bullet);
