// Behaviour routines of the enemy kinds chosen in area 5.
#pragma once

struct Enemy;

void EnemyArea5TimedWaterfall(Enemy* enemy);
void EnemyArea5CrumblingBlock(Enemy* enemy);
void EnemyArea5WaterStrip(Enemy* enemy);
void EnemyArea5BubbleVent(Enemy* enemy);
void EnemyArea5SplittingBubble(Enemy* enemy);
void EnemyArea5SlimeSpawner(Enemy* enemy);
void EnemyArea5Slime(Enemy* enemy);
