#include "enemies/stage/stage_528.h"

#include "world/object_pools.h"

void EnemyStage528Boss(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}

void PartStage528BossGuns(EnemyPart* part) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (part->state == StateNew) part->state = StateActive;
}

void BulletStage528Firebomb(EnemyBullet* bullet) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (bullet->state == StateNew) bullet->state = StateActive;
}

void BulletStage528GroundFire(EnemyBullet* bullet) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (bullet->state == StateNew) bullet->state = StateActive;
}

void BulletStage528FlamePillar(EnemyBullet* bullet) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (bullet->state == StateNew) bullet->state = StateActive;
}
