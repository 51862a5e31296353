// Behaviour routines of stage 307: its enemies, parts, bullets and missiles.
#pragma once

// Each routine takes one object and acts on its current state; forward declarations suffice
// because only pointers are passed, and the bodies are split between stage_307.cpp and
// stage_307_boss.cpp.
struct Enemy;
struct EnemyPart;
struct EnemyBullet;

void EnemyStage307Boss(Enemy* enemy);
void EnemyStage307Platform(Enemy* enemy);
void PartStage307Leg(EnemyPart* part);
void PartStage307Hatch(EnemyPart* part);
void PartStage307Cannon(EnemyPart* part);
void PartStage307Armor(EnemyPart* part);
void BulletStage307RollingGrenade(EnemyBullet* bullet);
void BulletStage307MortarShell(EnemyBullet* bullet);
void BulletStage307GuidedShell(EnemyBullet* bullet);
void BulletStage307Blast(EnemyBullet* bullet);
