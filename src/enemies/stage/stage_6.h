// Behaviour routines of stage 6: its enemies, parts, bullets and missiles.
#pragma once

struct Enemy;
struct EnemyPart;

void EnemyStage6Boss(Enemy* enemy);
void EnemyStage6Hatch(Enemy* enemy);
void PartStage6Boss(EnemyPart* part);
