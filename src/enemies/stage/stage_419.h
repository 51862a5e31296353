// Behaviour routines of stage 419: its enemies, parts, bullets and missiles.
#pragma once

struct Enemy;
struct EnemyPart;

void EnemyStage419Guard(Enemy* enemy);
void EnemyStage419ConveyorBelt(Enemy* enemy);
void EnemyStage419IntroScript(Enemy* enemy);
void EnemyStage419Press(Enemy* enemy);
void EnemyStage419Switch(Enemy* enemy);
void EnemyStage419Cargo(Enemy* enemy);
void EnemyStage419Engine(Enemy* enemy);
void EnemyStage419GearCluster(Enemy* enemy);
void PartStage419Gear(EnemyPart* part);
