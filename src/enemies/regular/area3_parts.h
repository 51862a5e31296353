// Behaviour routines of the part kinds chosen in area 3.
#pragma once

struct EnemyPart;

void PartArea3SwoopFlyerGun(EnemyPart* part);
