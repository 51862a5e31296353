// Behaviour routines of stage 317: its enemies, parts, bullets and missiles.
#pragma once

struct Enemy;
struct EnemyPart;

void EnemyStage317Airship(Enemy* enemy);
void EnemyStage317AirshipSpawner(Enemy* enemy);
void PartStage317Propeller(EnemyPart* part);
