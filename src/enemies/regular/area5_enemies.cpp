#include "enemies/regular/area5_enemies.h"

#include "world/object_pools.h"

void EnemyArea5TrooperHatch(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}
