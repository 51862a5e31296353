// Behaviour routines of the part kinds chosen in area 5.
#pragma once

struct EnemyPart;

void PartArea5WaterfallColumn(EnemyPart* part);
void PartArea5CrumbleFlash(EnemyPart* part);
void PartArea5WaterStripSegment(EnemyPart* part);
