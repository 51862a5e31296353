#include "enemies/regular/area2_enemies.h"

#include "world/object_pools.h"

void EnemyArea2OrbitDrone(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}

void EnemyArea2HoverDrone(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}

