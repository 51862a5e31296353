// The gun flyer and its gun.
#include "enemies/regular/common_enemies.h"
#include "enemies/regular/common_parts.h"

#include "world/object_pools.h"

void EnemyCommonGunFlyer(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}

void PartCommonFlyerGun(EnemyPart* part) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (part->state == StateNew) part->state = StateActive;
}
