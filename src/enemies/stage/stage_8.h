// Behaviour routines of stage 8: its enemies, parts, bullets and missiles.
#pragma once

struct Enemy;

void EnemyStage8ShuttleWall(Enemy* enemy);
void EnemyStage8CrusherWall(Enemy* enemy);
