// Behaviour routines of the part kinds chosen in area 2.
#pragma once

struct EnemyPart;

void PartArea2SawHopper(EnemyPart* part);
void PartArea2OrbitDroneGun(EnemyPart* part);
void PartArea2HoverDroneGun(EnemyPart* part);
