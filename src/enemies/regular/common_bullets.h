// Behaviour routines of the common enemy bullet kinds.
#pragma once

// Entry points for the shared enemy bullets: each takes one record and advances it by a single
// frame according to its state, so it has to be called every frame until the record becomes
// StateFree.
struct EnemyBullet;

void BulletCommonAccelShot(EnemyBullet* bullet);
void BulletCommonShot(EnemyBullet* bullet);
void BulletCommonBlast(EnemyBullet* bullet);
void BulletCommonHeavyShot(EnemyBullet* bullet);
void BulletCommonGrenade(EnemyBullet* bullet);
void BulletCommonSmallShot(EnemyBullet* bullet);
void BulletCommonLobbedBomb(EnemyBullet* bullet);
void BulletCommonRocket(EnemyBullet* bullet);
void BulletCommonBeamSegment(EnemyBullet* bullet);
void BulletCommonBeam(EnemyBullet* bullet);
void BulletCommonBigShot(EnemyBullet* bullet);
void BulletCommonArcShell(EnemyBullet* bullet);
void BulletCommonSmokeDebris(EnemyBullet* bullet);
void BulletCommonFireDebris(EnemyBullet* bullet);
