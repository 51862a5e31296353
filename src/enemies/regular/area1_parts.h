// Behaviour routines of the part kinds chosen in area 1.
#pragma once

struct EnemyPart;

void PartArea1MechWalker(EnemyPart* part);
void PartArea1CarrierPod(EnemyPart* part);
void PartArea1RifleWalker(EnemyPart* part);
void PartArea1GatlingWalker(EnemyPart* part);
void PartArea1BeamWalker(EnemyPart* part);
void PartArea1HatchDoor(EnemyPart* part);
void PartArea1MissileCrawler(EnemyPart* part);
void PartArea1WaterfallSegment(EnemyPart* part);
