// Behaviour routines of stage 201: its enemies, parts, bullets and missiles.
#pragma once

struct Enemy;
struct EnemyPart;

void EnemyStage201Lift(Enemy* enemy);
void PartStage201Lift(EnemyPart* part);
