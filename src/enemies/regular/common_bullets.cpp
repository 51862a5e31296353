#include "enemies/regular/common_bullets.h"

#include "world/object_pools.h"

void BulletCommonAccelShot(EnemyBullet* bullet) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (bullet->state == StateNew) bullet->state = StateActive;
}

void BulletCommonShot(EnemyBullet* bullet) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (bullet->state == StateNew) bullet->state = StateActive;
}

void BulletCommonBlast(EnemyBullet* bullet) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (bullet->state == StateNew) bullet->state = StateActive;
}

void BulletCommonHeavyShot(EnemyBullet* bullet) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (bullet->state == StateNew) bullet->state = StateActive;
}

void BulletCommonGrenade(EnemyBullet* bullet) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (bullet->state == StateNew) bullet->state = StateActive;
}

void BulletCommonSmallShot(EnemyBullet* bullet) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (bullet->state == StateNew) bullet->state = StateActive;
}

void BulletCommonLobbedBomb(EnemyBullet* bullet) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (bullet->state == StateNew) bullet->state = StateActive;
}

void BulletCommonRocket(EnemyBullet* bullet) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (bullet->state == StateNew) bullet->state = StateActive;
}

void BulletCommonBeamSegment(EnemyBullet* bullet) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (bullet->state == StateNew) bullet->state = StateActive;
}

void BulletCommonBeam(EnemyBullet* bullet) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (bullet->state == StateNew) bullet->state = StateActive;
}

void BulletCommonBigShot(EnemyBullet* bullet) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (bullet->state == StateNew) bullet->state = StateActive;
}

void BulletCommonArcShell(EnemyBullet* bullet) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (bullet->state == StateNew) bullet->state = StateActive;
}

void BulletCommonSmokeDebris(EnemyBullet* bullet) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (bullet->state == StateNew) bullet->state = StateActive;
}

void BulletCommonFireDebris(EnemyBullet* bullet) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (bullet->state == StateNew) bullet->state = StateActive;
}
