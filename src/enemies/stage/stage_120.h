// Behaviour routines of stage 120: its enemies, parts, bullets and missiles.
#pragma once

struct Enemy;
struct EnemyPart;

void EnemyStage120Boss(Enemy* enemy);
void EnemyStage120Gemini(Enemy* enemy);
void EnemyStage120BossGate(Enemy* enemy);
void EnemyStage120Switch(Enemy* enemy);
void EnemyStage120Trap(Enemy* enemy);
void PartStage120BossCore(EnemyPart* part);
void PartStage120BossArm(EnemyPart* part);
void PartStage120GeminiRailgun(EnemyPart* part);
