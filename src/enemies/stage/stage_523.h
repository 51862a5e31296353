// Behaviour routines of stage 523: its enemies, parts, bullets and missiles.
#pragma once

// Forward declarations are enough here, because the routines take pointers only and callers need
// no struct layout.
struct Enemy;
struct EnemyPart;
struct EnemyBullet;

void EnemyStage523Boss(Enemy* enemy);
void EnemyStage523Lift(Enemy* enemy);
void EnemyStage523BossGate(Enemy* enemy);
void EnemyStage523FinalLift(Enemy* enemy);
void EnemyStage523WallGun(Enemy* enemy);
void EnemyStage523SecondBoss(Enemy* enemy);
void EnemyStage523Collapse(Enemy* enemy);
// PartStage523CoreRing and PartStage523Ornament work through their owner and return at once when
// PartOwner gives null.
void PartStage523CoreRing(EnemyPart* part);
void PartStage523Ornament(EnemyPart* part);
void PartStage523WallGunBarrel(EnemyPart* part);
void PartStage523SecondBossCore(EnemyPart* part);
void PartStage523SecondBossGun(EnemyPart* part);
void BulletStage523Shot(EnemyBullet* bullet);
void BulletStage523BouncingOrb(EnemyBullet* bullet);
void BulletStage523GuidedShell(EnemyBullet* bullet);
void BulletStage523Blast(EnemyBullet* bullet);
