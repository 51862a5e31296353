// Behaviour routines of stage 508: its enemies, parts, bullets and missiles.
#pragma once

struct Enemy;
struct EnemyPart;

void EnemyStage508Elevator(Enemy* enemy);
void EnemyStage508GunPod(Enemy* enemy);
void EnemyStage508CannonPod(Enemy* enemy);
void EnemyStage508BeamPod(Enemy* enemy);
void EnemyStage508MissilePod(Enemy* enemy);
void PartStage508ElevatorCover(EnemyPart* part);
void PartStage508Gun(EnemyPart* part);
void PartStage508Cannon(EnemyPart* part);
void PartStage508BeamGun(EnemyPart* part);
void PartStage508MissileLauncher(EnemyPart* part);
