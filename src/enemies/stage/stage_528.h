// Behaviour routines of stage 528: its enemies, parts, bullets and missiles.
#pragma once

struct Enemy;
struct EnemyPart;
struct EnemyBullet;

void EnemyStage528Boss(Enemy* enemy);
void PartStage528BossGuns(EnemyPart* part);
void BulletStage528Firebomb(EnemyBullet* bullet);
void BulletStage528GroundFire(EnemyBullet* bullet);
void BulletStage528FlamePillar(EnemyBullet* bullet);
