#include "enemies/regular/area4_parts.h"

#include "world/object_pools.h"

void PartArea4CrossTurretGun(EnemyPart* part) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (part->state == StateNew) part->state = StateActive;
}
