#include "enemies/stage/stage_504.h"

#include "world/object_pools.h"

void EnemyStage504Boss(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}

void EnemyStage504Bridge(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}

void EnemyStage504Hand(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}

void PartStage504Head(EnemyPart* part) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (part->state == StateNew) part->state = StateActive;
}

void PartStage504Arm(EnemyPart* part) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (part->state == StateNew) part->state = StateActive;
}

void PartStage504Turret(EnemyPart* part) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (part->state == StateNew) part->state = StateActive;
}

void PartStage504LowerBody(EnemyPart* part) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (part->state == StateNew) part->state = StateActive;
}

void PartStage504HandGun(EnemyPart* part) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (part->state == StateNew) part->state = StateActive;
}

void BulletStage504CurvingOrb(EnemyBullet* bullet) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (bullet->state == StateNew) bullet->state = StateActive;
}

void BulletStage504Shot(EnemyBullet* bullet) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (bullet->state == StateNew) bullet->state = StateActive;
}

void BulletStage504Blast(EnemyBullet* bullet) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (bullet->state == StateNew) bullet->state = StateActive;
}

void MissileStage504BurstRocket(Missile* missile) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (missile->state == StateNew) missile->state = StateActive;
}

void MissileStage504Rocket(Missile* missile) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (missile->state == StateNew) missile->state = StateActive;
}
