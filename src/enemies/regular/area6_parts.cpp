#include "enemies/regular/area6_parts.h"

#include "world/object_pools.h"

// PartArea6MechWalker lives with the mech walker it serves, in area1_mech_walker.cpp.

// PartArea6PopupTurretGun lives with its turret, in area6_popup_turret.cpp.

void PartArea6FanWalkerLeg(EnemyPart* part) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (part->state == StateNew) part->state = StateActive;
}
