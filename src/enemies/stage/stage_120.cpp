#include "enemies/stage/stage_120.h"

#include "world/object_pools.h"

void EnemyStage120Boss(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}

void EnemyStage120Gemini(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}

void EnemyStage120BossGate(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}

void EnemyStage120Switch(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}

void EnemyStage120Trap(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}

void PartStage120BossCore(EnemyPart* part) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (part->state == StateNew) part->state = StateActive;
}

void PartStage120BossArm(EnemyPart* part) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (part->state == StateNew) part->state = StateActive;
}

void PartStage120GeminiRailgun(EnemyPart* part) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (part->state == StateNew) part->state = StateActive;
}
