// The trooper hatch of area 5.
#pragma once

struct Enemy;

void EnemyArea5TrooperHatch(Enemy* enemy);
