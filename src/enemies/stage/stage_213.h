// Behaviour routines of stage 213: its enemies, parts, bullets and missiles.
#pragma once

struct Enemy;
struct EnemyPart;
struct EnemyBullet;

void EnemyStage213Boss(Enemy* enemy);
void PartStage213Boss(EnemyPart* part);
void PartStage213BossArm(EnemyPart* part);
void BulletStage213SeekerShot(EnemyBullet* bullet);
void BulletStage213Trail(EnemyBullet* bullet);
