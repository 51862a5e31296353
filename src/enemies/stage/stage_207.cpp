#include "enemies/stage/stage_207.h"

#include "world/object_pools.h"

void EnemyStage207Boss(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}

void EnemyStage207Platform(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}

void PartStage207BossSegment(EnemyPart* part) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (part->state == StateNew) part->state = StateActive;
}

void BulletStage207Firebomb(EnemyBullet* bullet) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (bullet->state == StateNew) bullet->state = StateActive;
}

void BulletStage207GroundFire(EnemyBullet* bullet) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (bullet->state == StateNew) bullet->state = StateActive;
}

void BulletStage207FlamePillar(EnemyBullet* bullet) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (bullet->state == StateNew) bullet->state = StateActive;
}
