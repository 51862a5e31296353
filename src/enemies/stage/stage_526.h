// Behaviour routines of stage 526: its enemies, parts, bullets and missiles.
#pragma once

struct Enemy;
struct EnemyPart;

void EnemyStage526StaffRoll(Enemy* enemy);
void EnemyStage526SceneProp(Enemy* enemy);
void EnemyStage526Flash(Enemy* enemy);
void EnemyStage526RisingPuff(Enemy* enemy);
void EnemyStage526FlyBy(Enemy* enemy);
void EnemyStage526Blinker(Enemy* enemy);
void PartStage526BeamEmitter(EnemyPart* part);
