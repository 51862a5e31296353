#include "enemies/regular/area6_enemies.h"

#include "world/object_pools.h"

void EnemyArea6PodCarrier(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}

void EnemyArea6CarrierHatch(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}

void EnemyArea6TrooperHatch(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}

void EnemyArea6HiddenWallGun(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}

void EnemyArea6SpreadTrooper(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}

void EnemyArea6HeavyTrooperHatch(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}

void EnemyArea6PopupTurret(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}

void EnemyArea6FanWalker(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}
