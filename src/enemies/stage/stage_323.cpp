#include "enemies/stage/stage_323.h"

#include "world/object_pools.h"

void EnemyStage323Lift(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}
