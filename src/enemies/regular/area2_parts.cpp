#include "enemies/regular/area2_parts.h"

#include "world/object_pools.h"

void PartArea2OrbitDroneGun(EnemyPart* part) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (part->state == StateNew) part->state = StateActive;
}

void PartArea2HoverDroneGun(EnemyPart* part) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (part->state == StateNew) part->state = StateActive;
}
