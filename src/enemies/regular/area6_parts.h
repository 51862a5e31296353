// Behaviour routines of the part kinds chosen in area 6.
#pragma once

struct EnemyPart;

void PartArea6MechWalker(EnemyPart* part);
void PartArea6PopupTurretGun(EnemyPart* part);
void PartArea6FanWalkerLeg(EnemyPart* part);
