#include "enemies/stage/stage_310.h"

#include "world/object_pools.h"

void EnemyStage310Lift(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}
