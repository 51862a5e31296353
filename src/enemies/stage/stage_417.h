// Behaviour routines of stage 417: its enemies, parts, bullets and missiles.
#pragma once

struct Enemy;
struct EnemyPart;
struct Missile;

void EnemyStage417Boss(Enemy* enemy);
void EnemyStage417Platform(Enemy* enemy);
void PartStage417BodySegment(EnemyPart* part);
void PartStage417Head(EnemyPart* part);
void MissileStage417Bubble(Missile* missile);
void MissileStage417Torpedo(Missile* missile);
