// Behaviour routines of stage 503: its enemies, parts, bullets and missiles.
#pragma once

struct Enemy;

void EnemyStage503MovingPlatform(Enemy* enemy);
