#include "enemies/regular/area3_parts.h"

#include "world/object_pools.h"

void PartArea3SwoopFlyerGun(EnemyPart* part) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (part->state == StateNew) part->state = StateActive;
}
