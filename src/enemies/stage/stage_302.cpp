#include "enemies/stage/stage_302.h"

#include "world/object_pools.h"

void EnemyStage302ElectricBarrier(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}

void EnemyStage302ElectricBarrierOn(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}
