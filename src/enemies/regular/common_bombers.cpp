// The dive bomber and the hop bomb.
#include "enemies/regular/common_enemies.h"

#include "world/object_pools.h"

void EnemyCommonDiveBomber(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}

void EnemyCommonHopBomb(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}
