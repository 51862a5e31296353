// Behaviour routines of the enemy kinds chosen in area 2.
#pragma once

struct Enemy;

void EnemyArea2SawHopper(Enemy* enemy);
void EnemyArea2RailSaw(Enemy* enemy);
void EnemyArea2OrbitDrone(Enemy* enemy);
void EnemyArea2HoverDrone(Enemy* enemy);
void EnemyArea2SawLauncher(Enemy* enemy);
void EnemyArea2SawCatcher(Enemy* enemy);
