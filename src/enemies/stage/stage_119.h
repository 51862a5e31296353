// Behaviour routines of stage 119: its enemies, parts, bullets and missiles.
#pragma once

// Declared without their definitions, which is enough because the routines below only take
// pointers to them; code that reads a field or needs the size must include the full type first.
struct Enemy;
struct EnemyPart;
struct EnemyBullet;

void EnemyStage119Raider(Enemy* enemy);
void EnemyStage119Gemini(Enemy* enemy);
void EnemyStage119RailgunDebris(Enemy* enemy);
void PartStage119Raider(EnemyPart* part);
void PartStage119GeminiLeg(EnemyPart* part);
void PartStage119GeminiRailgun(EnemyPart* part);
void BulletStage119RailSlug(EnemyBullet* bullet);
void BulletStage119DashTrail(EnemyBullet* bullet);
void BulletStage119SlashBeam(EnemyBullet* bullet);
void BulletStage119RailTrail(EnemyBullet* bullet);
void PartStage119ChargeFlash(EnemyPart* part);
