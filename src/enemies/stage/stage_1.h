// Behaviour routines of stage 1: its enemies, parts, bullets and missiles.
#pragma once

struct Enemy;
struct EnemyPart;

void EnemyStage1Vtol(Enemy* enemy);
void EnemyStage1Truck(Enemy* enemy);
void EnemyStage1OpeningScene(Enemy* enemy);
void EnemyStage1Soldier(Enemy* enemy);
void EnemyStage1Walker(Enemy* enemy);
void EnemyStage1Shell(Enemy* enemy);
void EnemyStage1Cyborg(Enemy* enemy);
void PartStage1Vtol(EnemyPart* part);
void PartStage1Truck(EnemyPart* part);
void PartStage1WalkerCannon(EnemyPart* part);
void PartStage1CyborgArm(EnemyPart* part);
