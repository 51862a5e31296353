// Behaviour routines of stage 524: its enemies, parts, bullets and missiles.
#pragma once

struct Enemy;
struct EnemyPart;

void EnemyStage524EscapeVtol(Enemy* enemy);
void EnemyStage524VtolCargo(Enemy* enemy);
void PartStage524VtolPart(EnemyPart* part);
