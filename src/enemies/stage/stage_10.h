// Behaviour routines of stage 10: its enemies, parts, bullets and missiles.
#pragma once

struct Enemy;
struct EnemyPart;
struct EnemyBullet;

void EnemyStage10Boss(Enemy* enemy);
void EnemyStage10FloorSlab(Enemy* enemy);
void EnemyStage10BossGate(Enemy* enemy);
void PartStage10BossCore(EnemyPart* part);
void PartStage10BossArm(EnemyPart* part);
void BulletStage10LargeShot(EnemyBullet* bullet);
