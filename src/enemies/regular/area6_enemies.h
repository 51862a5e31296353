// Behaviour routines of the enemy kinds chosen in area 6.
#pragma once

struct Enemy;

void EnemyArea6PodCarrier(Enemy* enemy);
void EnemyArea6CarrierHatch(Enemy* enemy);
void EnemyArea6TrooperHatch(Enemy* enemy);
void EnemyArea6HiddenWallGun(Enemy* enemy);
void EnemyArea6SpreadTrooper(Enemy* enemy);
void EnemyArea6HeavyTrooperHatch(Enemy* enemy);
void EnemyArea6PopupTurret(Enemy* enemy);
void EnemyArea6FanWalker(Enemy* enemy);
