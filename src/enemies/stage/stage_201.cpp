#include "enemies/stage/stage_201.h"

#include "world/object_pools.h"

void EnemyStage201Lift(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}

void PartStage201Lift(EnemyPart* part) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (part->state == StateNew) part->state = StateActive;
}
