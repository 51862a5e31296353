// The lift of stage 310 (and of stage 509): a platform that carries the player
// down once he stands on it, and goes back up once he has walked on to the far
// side of the room.
#include "enemies/stage/stage_310.h"

#include <cmath>

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr double TopSpeed = 3.2;
constexpr double Acceleration = 0.2;
constexpr double EaseDistance = 16.0;
constexpr double ReturnX = 704.0;
constexpr short Down = 256, Up = 768;

void LiftSetup(Enemy* e) {
    e->radius = 48.0;
    SetEnemyBox(e, 48, 16, 16);
    e->activationMarginX = -1.0;
    e->activationMarginY = -1.0;
    e->hitMode = HitNone;
    e->hitPoints = -1;
    e->state = StateActive;
    RegisterSolidEnemy(e, SolidBlock);
    if (e->state == StateFree) return;
    e->frame = 0;
    e->angle = 0;
    e->phase = 0;
    e->speed = 0.0;
    e->moveAngle = Down;
    e->velocityX = e->velocityY = 0.0;
    e->targetX = e->x;
    e->targetY = e->y;
    if (CurrentStageId == 509) {
        e->work2 = 560.0;
        e->work3 = 784.0;
    } else {
        e->work2 = 336.0;
        e->work3 = 528.0;
    }
}

// Slows into the stop over its last 16 px, never below the acceleration.
void SpeedToward(Enemy* e, double distance) {
    if (distance < EaseDistance) {
        e->speed = TopSpeed * distance / EaseDistance;
        if (e->speed < Acceleration) e->speed = Acceleration;
    } else {
        e->speed = Approach(e->speed, Acceleration, TopSpeed);
    }
}

void LiftActive(Enemy* e) {
    e->targetX = e->x;
    e->targetY = e->y;
    e->velocityX = e->speed * CosAt(e->moveAngle);
    e->velocityY = e->speed * SinAt(e->moveAngle);
    e->x += e->velocityX;
    e->y += e->velocityY;
    switch (e->phase) {
    case 0:
        if (PlayerPlatformSlot == e->slot) e->phase = 1;
        break;
    case 1:
        e->moveAngle = Down;
        SpeedToward(e, e->work3 - e->y);
        if (e->y >= e->work3) {
            e->speed = 0.0;
            e->y = e->work3;
            e->phase = 2;
        }
        break;
    case 2:
        if (PlayerX >= ReturnX) e->phase = 3;
        break;
    case 3:
        e->moveAngle = Up;
        SpeedToward(e, e->y - e->work2);
        if (e->y <= e->work2) {
            e->speed = 0.0;
            e->y = e->work2;
            e->phase = 0;
        }
        break;
    default: break;
    }
}

}  // namespace

void EnemyStage310Lift(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: LiftSetup(enemy); break;
    case StateActive: LiftActive(enemy); break;
    case StateDying: enemy->state = StateFree; break;
    default: break;
    }
}
