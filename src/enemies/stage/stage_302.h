// Behaviour routines of stage 302: its enemies, parts, bullets and missiles.
#pragma once

struct Enemy;

void EnemyStage302ElectricBarrier(Enemy* enemy);
void EnemyStage302ElectricBarrierOn(Enemy* enemy);
