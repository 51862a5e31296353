#include "enemies/stage/stage_207.h"

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr short BossBeatenFlag = 7;
constexpr int PlatformWait = 128;
constexpr double SinkDepth = 96.0;
constexpr double SinkSpeed = 0.8;
constexpr double RiseSpeed = 1.6;

void SetPlatformVelocity(Enemy* e, double speed) {
    e->speed = speed;
    e->velocityX = RotatedOffsetX(0.0, speed, 0.0, e->moveAngle);
    e->velocityY = RotatedOffsetY(0.0, speed, 0.0, e->moveAngle);
}

void StopPlatform(Enemy* e, double y) {
    e->speed = 0.0;
    e->velocityX = e->velocityY = 0.0;
    e->y = y;
    e->phase = 2;
}

void PlatformSetup(Enemy* e) {
    e->radius = 96.0;
    e->activationMarginX = -1.0;
    e->activationMarginY = -1.0;
    e->hitMode = HitNone;
    e->hitPoints = e->maxHitPoints = -1;
    SetEnemyBox(e, 96, 48, 48);
    e->state = StateActive;
    RegisterSolidEnemy(e, SolidBlock);
    if (e->state == StateFree) return;   // no room in the solid list
    e->x += 16.0;
    e->frame = 0;
    e->angle = 0;
    e->velocityX = e->velocityY = 0.0;
    e->speed = 0.0;
    e->moveAngle = 256.0;
    e->active = 1;
    e->work0 = e->y + SinkDepth;
    e->work1 = e->y;
    e->timer = 0;
    // After the fight it stays up.
    e->phase = TestAreaEventFlag(BossBeatenFlag) ? 4 : 0;
}

// It waits, sinks 96 px while the boss lives and rises again once it is gone.
void PlatformActive(Enemy* e) {
    e->targetX = e->x;
    e->targetY = e->y;
    e->x += e->velocityX;
    e->y += e->velocityY;
    switch (e->phase) {
    case 0:
        if (++e->timer > PlatformWait) {
            e->phase = 1;
            e->timer = 0;
        }
        break;
    case 1:
        SetPlatformVelocity(e, SinkSpeed);
        if (e->y >= e->work0) StopPlatform(e, e->work0);
        break;
    case 2:
        if (BossCounter > 1) break;
        e->moveAngle = 768.0;
        e->phase = 3;
        break;
    case 3:
        SetPlatformVelocity(e, RiseSpeed);
        if (e->y <= e->work1) StopPlatform(e, e->work1);
        break;
    default: break;
    }
}

}  // namespace

void EnemyStage207Boss(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}

void EnemyStage207Platform(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: PlatformSetup(enemy); break;
    case StateActive: PlatformActive(enemy); break;
    case StateDying: enemy->state = StateFree; break;
    default: break;
    }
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
