// Behaviour routines of stage 115: its enemies, parts, bullets and missiles.
#pragma once

struct Enemy;
struct EnemyPart;
struct Missile;

void EnemyStage115Boss(Enemy* enemy);
void PartStage115Boss(EnemyPart* part);
void MissileStage115Drone(Missile* missile);
