#include "enemies/stage/stage_417.h"

#include "world/object_pools.h"

void EnemyStage417Boss(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}

void EnemyStage417Platform(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}

void PartStage417BodySegment(EnemyPart* part) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (part->state == StateNew) part->state = StateActive;
}

void PartStage417Head(EnemyPart* part) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (part->state == StateNew) part->state = StateActive;
}

void MissileStage417Bubble(Missile* missile) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (missile->state == StateNew) missile->state = StateActive;
}

void MissileStage417Torpedo(Missile* missile) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (missile->state == StateNew) missile->state = StateActive;
}
