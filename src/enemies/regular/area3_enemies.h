// Behaviour routines of the enemy kinds chosen in area 3.
#pragma once

struct Enemy;

void EnemyArea3VolcanoVent(Enemy* enemy);
void EnemyArea3SwoopFlyer(Enemy* enemy);
void EnemyArea3WaterSurface(Enemy* enemy);
void EnemyArea3LeapingMine(Enemy* enemy);
