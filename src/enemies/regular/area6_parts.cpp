#include "enemies/regular/area6_parts.h"

#include "world/object_pools.h"

void PartArea6MechWalker(EnemyPart* part) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (part->state == StateNew) part->state = StateActive;
}

void PartArea6PopupTurretGun(EnemyPart* part) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (part->state == StateNew) part->state = StateActive;
}

void PartArea6FanWalkerLeg(EnemyPart* part) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (part->state == StateNew) part->state = StateActive;
}
