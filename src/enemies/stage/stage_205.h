// Behaviour routines of stage 205: its enemies, parts, bullets and missiles.
#pragma once

struct Enemy;

void EnemyStage205Lift(Enemy* enemy);
void EnemyStage205Switch(Enemy* enemy);
void EnemyStage205WaterSurface(Enemy* enemy);
