// Stage 307, the walker boss's arena: the platform that sinks as the fight
// begins and rises again once the boss is gone.
#include "enemies/stage/stage_307.h"

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr short BossFlag = 2;
constexpr double PlatformDrop = 288.0;

enum PlatformPhase : short { Waiting = 0, Sinking = 1, Down = 2, Rising = 3, Beaten = 4 };

void SetPlatformVelocity(Enemy* e, double speed) {
    const int a = WrapAngleInt(TruncToInt(e->moveAngle));
    e->velocityX = CosineTable[a] * speed;
    e->velocityY = SineTable[a] * speed;
}

void PlatformSetup(Enemy* e) {
    e->state = StateActive;
    e->radius = 144.0;
    e->activationMarginX = -1.0;
    e->activationMarginY = -1.0;
    e->hitMode = HitNone;
    e->hitPoints = e->maxHitPoints = -1;
    SetEnemyBox(e, 144, 16, 16);
    RegisterSolidEnemy(e, SolidBlock);
    e->frame = 0;
    e->speed = 0.0;
    e->moveAngle = 256.0;
    e->velocityX = 0.0;
    e->velocityY = 0.0;
    e->angle = 0;
    e->active = 1;
    e->work0 = e->y + PlatformDrop;
    e->work1 = e->y;
    if (TestAreaEventFlag(BossFlag) != 0) e->phase = Beaten;
}

void PlatformActive(Enemy* e) {
    e->targetX = e->x;
    e->targetY = e->y;
    e->x += e->velocityX;
    e->y += e->velocityY;
    switch (e->phase) {
    case Waiting:
        if (++e->timer > 128) e->phase = Sinking;
        break;
    case Sinking:
        SetPlatformVelocity(e, 0.8);
        if (e->y >= e->work0) {
            e->y = e->work0;
            e->velocityX = e->velocityY = 0.0;
            e->phase = Down;
        }
        break;
    case Down:
        if (BossCounter <= 1) {
            e->moveAngle = 768.0;
            e->phase = Rising;
        }
        break;
    case Rising:
        SetPlatformVelocity(e, 1.6);
        if (e->y <= e->work1) {
            e->y = e->work1;
            e->velocityX = e->velocityY = 0.0;
            // With the boss gone the counter stays at 1 or less: it stays up.
            e->phase = Down;
        }
        break;
    default:
        break;
    }
}

}  // namespace

void EnemyStage307Boss(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}

void EnemyStage307Platform(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: PlatformSetup(enemy); break;
    case StateActive: PlatformActive(enemy); break;
    case StateDying: enemy->state = StateFree; break;
    default: break;
    }
}

void PartStage307Leg(EnemyPart* part) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (part->state == StateNew) part->state = StateActive;
}

void PartStage307Hatch(EnemyPart* part) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (part->state == StateNew) part->state = StateActive;
}

void PartStage307Cannon(EnemyPart* part) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (part->state == StateNew) part->state = StateActive;
}

void PartStage307Armor(EnemyPart* part) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (part->state == StateNew) part->state = StateActive;
}

void BulletStage307BouncingGrenade(EnemyBullet* bullet) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (bullet->state == StateNew) bullet->state = StateActive;
}

void BulletStage307MortarShell(EnemyBullet* bullet) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (bullet->state == StateNew) bullet->state = StateActive;
}

void BulletStage307GuidedShell(EnemyBullet* bullet) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (bullet->state == StateNew) bullet->state = StateActive;
}

void BulletStage307Blast(EnemyBullet* bullet) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (bullet->state == StateNew) bullet->state = StateActive;
}
