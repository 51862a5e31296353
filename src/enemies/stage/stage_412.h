// Behaviour routines of stage 412: its enemies, parts, bullets and missiles.
#pragma once

struct Enemy;
struct EnemyPart;
struct Missile;

void EnemyStage412Boss(Enemy* enemy);
void PartStage412WeaponPod(EnemyPart* part);
void PartStage412Tentacle(EnemyPart* part);
void MissileStage412BigBubble(Missile* missile);
