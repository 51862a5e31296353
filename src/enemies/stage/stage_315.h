// Behaviour routines of stage 315: its enemies, parts, bullets and missiles.
#pragma once

// Forward declarations are enough because only pointers cross this header. The boss and part
// routines are defined together, apart from those for the block, gate, elevator, shell and
// missile.
struct Enemy;
struct EnemyPart;
struct EnemyBullet;
struct Missile;

void EnemyStage315Boss(Enemy* enemy);
void EnemyStage315BreakableBlock(Enemy* enemy);
void EnemyStage315BossGate(Enemy* enemy);
void EnemyStage315Elevator(Enemy* enemy);
void PartStage315Core(EnemyPart* part);
void PartStage315Launcher(EnemyPart* part);
void PartStage315Arm(EnemyPart* part);
void PartStage315Ram(EnemyPart* part);
void BulletStage315Shell(EnemyBullet* bullet);
void MissileStage315HomingMissile(Missile* missile);
