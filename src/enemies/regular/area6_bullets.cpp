#include "enemies/regular/area6_bullets.h"

#include "enemies/regular/area_bullet_steps.h"
#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

enum StopAndAimStep { FlyingOut = 0, Waiting = 1, FlyingAtPlayer = 2 };

constexpr double StopDistance = 64.0;
constexpr short SpinPerFrame = 64;
constexpr int WaitBase = 30;
constexpr int WaitPerParam = 20;
constexpr int PlayerHeadCircle = 2;

}  // namespace

// Flies out 64 pixels, brakes to a stop, waits (20 frames more for each step
// of its parameter), then speeds back up toward where the player's head is at
// that moment. It spins while it moves and holds still while it waits.
// Work: param the wait, extra the speed step, real1 the launch speed, real2
// the distance flown, auxInt2 the step.
void BulletArea6StopAndAimShot(EnemyBullet* bullet) {
    constexpr AreaShotStart Start = {28, 3, 16, 70, true};   // "data/se/enemy_shot2.wav"
    EnemyBullet* b = bullet;
    if (b->state == StateNew) {
        StartAreaShot(b, Start);
        b->extra = b->speed / 16;
        b->param = b->param * WaitPerParam + WaitBase;
        b->real1 = b->speed;
        b->auxInt2 = FlyingOut;
        b->real2 = 0.0;
        return;
    }
    if (b->state == StateDying) {
        AnimateAreaShotDeath(b);
        return;
    }
    if (b->state != StateActive) return;
    switch (b->auxInt2) {
        case FlyingOut:
            b->real2 += b->speed;
            if (b->real2 > StopDistance) {
                b->speed = Approach(b->speed, b->extra, 0.0);
                if (b->speed == 0.0) b->auxInt2 = Waiting;
            }
            b->angle = WrapAngleInt(b->angle + SpinPerFrame);
            break;
        case Waiting:
            if (b->param > 0) --b->param;
            if (b->param <= 0) {
                b->auxInt2 = FlyingAtPlayer;
                b->moveAngle = AngleBetween(b->x, b->y, PlayerHeadX(), GetPlayerCircleY(PlayerHeadCircle));
            }
            break;
        default:
            b->speed = Approach(b->speed, b->extra, b->real1);
            b->angle = WrapAngleInt(b->angle + SpinPerFrame);
            break;
    }
    b->velocityX = b->speed * CosAt(b->moveAngle);
    b->velocityY = b->speed * SinAt(b->moveAngle);
    MoveAreaShot(b);
    AnimateAreaShotFlight(b);
}
