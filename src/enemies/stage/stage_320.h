// Behaviour routines of stage 320: its enemies, parts, bullets and missiles.
#pragma once

// Incomplete types suffice here because the routines take only pointers; code that reads their
// members needs the full definitions as well.
struct Enemy;
struct EnemyPart;
struct EnemyBullet;

// Nothing is returned, so a caller sees results only through the object passed in or other shared
// state.
void EnemyStage320Boss(Enemy* enemy);
void EnemyStage320WallBlock(Enemy* enemy);
void EnemyStage320BossGate(Enemy* enemy);
void EnemyStage320AfterBossSign(Enemy* enemy);
void PartStage320BossGuns(EnemyPart* part);
void BulletStage320Shot(EnemyBullet* bullet);
void BulletStage320Blast(EnemyBullet* bullet);
void BulletStage320SmallShot(EnemyBullet* bullet);
void BulletStage320EnergyOrb(EnemyBullet* bullet);
void BulletStage320OrbArc(EnemyBullet* bullet);
