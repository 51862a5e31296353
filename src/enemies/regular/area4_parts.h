// Behaviour routines of the part kinds chosen in area 4.
#pragma once

struct EnemyPart;

void PartArea4DartDroneGun(EnemyPart* part);
void PartArea4LaserEmitter(EnemyPart* part);
void PartArea4SwitchBase(EnemyPart* part);
void PartArea4BarrierSegment(EnemyPart* part);
void PartArea4CrossTurretGun(EnemyPart* part);
