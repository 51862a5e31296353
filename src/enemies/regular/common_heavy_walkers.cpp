// The heavy missile walker and beam walker, with their bodies.
#include "enemies/regular/common_enemies.h"
#include "enemies/regular/common_parts.h"

#include "world/object_pools.h"

void EnemyCommonMissileWalker(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}

void EnemyCommonBeamWalker(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}

void PartCommonMissileWalker(EnemyPart* part) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (part->state == StateNew) part->state = StateActive;
}

void PartCommonBeamWalker(EnemyPart* part) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (part->state == StateNew) part->state = StateActive;
}
