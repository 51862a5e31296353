// The great lift of stage 323: once stood on it carries the player down the
// shaft to y 3200 and stays there, also on every later visit (area event flag 53).
#include "enemies/stage/stage_323.h"

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr short LiftPieceKind = 32;
constexpr short LiftDownFlag = 53;
constexpr double BottomX = 576.0;
constexpr double BottomY = 3200.0;
constexpr double TopSpeed = 3.2;
constexpr double Acceleration = 0.2;
constexpr double EaseDistance = 16.0;

// Phase 0 waits for the player, 1 descends and 2 rests at the bottom; the setup picks 0 or 2 from
// the area event flag.
void LiftSetup(Enemy* e) {
    e->radius = 128.0;
    SetEnemyBox(e, 128, 32, 12);
    e->activationMarginX = -1.0;
    e->activationMarginY = -1.0;
    e->hitMode = HitNone;
    e->hitPoints = -1;
    e->state = StateActive;
    RegisterSolidEnemy(e, SolidBlock);
    // Registering or attaching a part can leave the lift at StateFree, so the setup stops after
    // each such call.
    if (e->state == StateFree) return;
    e->x += 16.0;
    e->y += 16.0;
    e->frame = 0;
    e->angle = 0;
    e->phase = 0;
    e->speed = 0.0;
    // A full turn is 1024 units and 256 points toward larger y, so the speed alone drives the
    // descent.
    e->moveAngle = 256;
    e->velocityX = e->velocityY = 0.0;
    AttachPartA(e, 0, LiftPieceKind, 0.0, 0.0, 0, nullptr, 0);
    if (e->state == StateFree) return;
    AttachPartA(e, 1, LiftPieceKind, 0.0, 0.0, 0, nullptr, 1);
    if (e->state == StateFree) return;
    if (TestAreaEventFlag(LiftDownFlag) != 0) {
        e->x = BottomX;
        e->y = BottomY;
        e->phase = 2;
    }
    // The target fields hold the position before the current move; LiftActive renews them each
    // frame before it adds the velocity.
    e->targetX = e->x;
    e->targetY = e->y;
}

void LiftActive(Enemy* e) {
    e->targetX = e->x;
    e->targetY = e->y;
    e->velocityX = e->speed * CosAt(e->moveAngle);
    e->velocityY = e->speed * SinAt(e->moveAngle);
    e->x += e->velocityX;
    e->y += e->velocityY;
    if (e->phase == 0) {
        if (PlayerPlatformSlot == e->slot) e->phase = 1;
    } else if (e->phase == 1) {
        // The flag is set as the ride begins, not on arrival, so leaving halfway still puts the
        // lift at the bottom next time.
        if (TestAreaEventFlag(LiftDownFlag) == 0) SetAreaEventFlag(LiftDownFlag);
        const double distance = BottomY - e->y;
        if (distance < EaseDistance) {
            // With 8 px left the speed is 3.2 * 8 / 16 = 1.6. The floor of 0.2 takes over in the
            // last pixel, where a speed shrinking with the distance would never arrive.
            e->speed = TopSpeed * distance / EaseDistance;
            if (e->speed < Acceleration) e->speed = Acceleration;
        } else {
            e->speed = Approach(e->speed, Acceleration, TopSpeed);
        }
        if (e->y >= BottomY) {
            e->speed = 0.0;
            e->phase = 2;
            e->x = BottomX;
            e->y = BottomY;
        }
    }
}

}  // namespace

void EnemyStage323Lift(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: LiftSetup(enemy); break;
    case StateActive: LiftActive(enemy); break;
    case StateDying: enemy->state = StateFree; break;
    default: break;
    }
}
