// Behaviour routines of stage 207: its enemies, parts, bullets and missiles.
#pragma once

struct Enemy;
struct EnemyPart;
struct EnemyBullet;

void EnemyStage207Boss(Enemy* enemy);
void EnemyStage207Platform(Enemy* enemy);
void PartStage207BossSegment(EnemyPart* part);
void BulletStage207Firebomb(EnemyBullet* bullet);
void BulletStage207GroundFire(EnemyBullet* bullet);
void BulletStage207FlamePillar(EnemyBullet* bullet);
