// Behaviour routines of the enemy kinds chosen in area 4.
#pragma once

struct Enemy;

void EnemyArea4DroneHatch(Enemy* enemy);
void EnemyArea4DartDrone(Enemy* enemy);
void EnemyArea4LaserSpinner(Enemy* enemy);
void EnemyArea4Switch(Enemy* enemy);
void EnemyArea4ElectricBarrier(Enemy* enemy);
void EnemyArea4Gunship(Enemy* enemy);
void EnemyArea4DropSpawner(Enemy* enemy);
void EnemyArea4CrossTurret(Enemy* enemy);
