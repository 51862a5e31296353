// Behaviour routines of stage 406: its enemies, parts, bullets and missiles.
#pragma once

struct Enemy;
struct EnemyPart;
struct Missile;

void EnemyStage406Boss(Enemy* enemy);
void PartStage406WeaponPod(EnemyPart* part);
void MissileStage406BubbleMine(Missile* missile);
