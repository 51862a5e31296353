// Behaviour routines of stage 323: its enemies, parts, bullets and missiles.
#pragma once

struct Enemy;

void EnemyStage323Lift(Enemy* enemy);
