// Behaviour routines of stage 310: its enemies, parts, bullets and missiles.
#pragma once

struct Enemy;

void EnemyStage310Lift(Enemy* enemy);
