// Behaviour routines of stage 111: its enemies, parts, bullets and missiles.
#pragma once

struct Enemy;
struct EnemyPart;
struct EnemyBullet;
struct Missile;

void EnemyStage111Boss(Enemy* enemy);
void PartStage111BossLeg(EnemyPart* part);
void PartStage111BossMortar(EnemyPart* part);
void PartStage111BossGun(EnemyPart* part);
void PartStage111BossSaw(EnemyPart* part);
void PartStage111BossMissileBay(EnemyPart* part);
void BulletStage111Grenade(EnemyBullet* bullet);
void BulletStage111TimeBomb(EnemyBullet* bullet);
void MissileStage111Drone(Missile* missile);
