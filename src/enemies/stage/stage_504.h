// Behaviour routines of stage 504: its enemies, parts, bullets and missiles.
#pragma once

// Gives the enemy, part, bullet and missile kinds of the giant's fight one entry point each; every
// routine takes a single object by pointer, so incomplete types are enough and no pool definitions
// are needed here.
struct Enemy;
struct EnemyPart;
struct EnemyBullet;
struct Missile;

void EnemyStage504Boss(Enemy* enemy);
void EnemyStage504Bridge(Enemy* enemy);
void EnemyStage504Hand(Enemy* enemy);
void PartStage504Head(EnemyPart* part);
void PartStage504Arm(EnemyPart* part);
void PartStage504Turret(EnemyPart* part);
void PartStage504LowerBody(EnemyPart* part);
void PartStage504HandGun(EnemyPart* part);
void BulletStage504CurvingOrb(EnemyBullet* bullet);
void BulletStage504Shot(EnemyBullet* bullet);
void BulletStage504Blast(EnemyBullet* bullet);
void MissileStage504BurstRocket(Missile* missile);
void MissileStage504Rocket(Missile* missile);
