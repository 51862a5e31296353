// Behaviour routines of stage 506: its enemies, parts, bullets and missiles.
#pragma once

struct Enemy;

void EnemyStage506FloorSwitch(Enemy* enemy);
void EnemyStage506SwitchGate(Enemy* enemy);
