// Behaviour routines of the enemy kinds chosen in area 1.
#pragma once

// Declares one behaviour routine for each enemy kind, all with the same signature; they take only
// a pointer, so this forward declaration spares includers the full Enemy layout.
struct Enemy;

void EnemyArea1MechWalker(Enemy* enemy);
void EnemyArea1PodCarrier(Enemy* enemy);
void EnemyArea1RifleWalker(Enemy* enemy);
void EnemyArea1GatlingWalker(Enemy* enemy);
void EnemyArea1BeamWalker(Enemy* enemy);
void EnemyArea1BombHatch(Enemy* enemy);
void EnemyArea1TrooperHatch(Enemy* enemy);
void EnemyArea1MissileCrawler(Enemy* enemy);
void EnemyArea1WallCannon(Enemy* enemy);
void EnemyArea1Waterfall(Enemy* enemy);
void EnemyArea1RainStorm(Enemy* enemy);
