#include "enemies/stage/stage_213.h"

#include "enemies/regular/area_bullet_steps.h"
#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr int TrailKind = 21;
constexpr int SoundGrenadeLaunch = 30;   // "data/se/gre_launch.wav"

}  // namespace

void EnemyStage213Boss(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}

void PartStage213Boss(EnemyPart* part) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (part->state == StateNew) part->state = StateActive;
}

void PartStage213BossArm(EnemyPart* part) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (part->state == StateNew) part->state = StateActive;
}

// The seeker shot of the side guns: it slows to a stop along the angle it
// was fired at, turns to the player's head and speeds up to four times its
// fired speed, leaving a trail on every second frame.
void BulletStage213SeekerShot(EnemyBullet* bullet) {
    EnemyBullet* b = bullet;
    if (b->state == StateNew) {
        RequestSoundEffect(SoundGrenadeLaunch);
        b->circleRadius[0] = 12;
        b->circleOffsetX[0] = 0;
        b->circleOffsetY[0] = 0;
        const double v = BalanceBulletSpeed(b->baseSpeed, 2);
        b->extra = 4.0 * v;
        b->speed = v / 2.0;
        b->param = 0;
        b->angle = 0;
        b->damage = 90;
        b->radius = 24.0;
        b->state = StateActive;
        return;
    }
    if (b->state == StateDying) {
        AnimateAreaShotDeath(b);
        return;
    }
    if (b->state != StateActive) return;
    b->velocityX = RotatedOffsetX(0.0, b->speed, 0.0, b->moveAngle);
    b->velocityY = RotatedOffsetY(0.0, b->speed, 0.0, b->moveAngle);
    b->x += b->velocityX;
    b->y += b->velocityY;
    const double step = b->extra / 128.0;
    if (b->param == 0) {
        b->speed = Approach(b->speed, step, 0.0);
        if (b->speed <= 0.0) b->param = 1;
    } else {
        if (b->param == 1) b->moveAngle = AngleBetween(b->x, b->y, PlayerHeadX(), PlayerHeadAimY());
        b->speed = Approach(b->speed, step, b->extra);
        b->param = 2;
    }
    if (b->age % 2 == 0) FireEnemyBullet(TrailKind, 1, 0, 0, 0, b->x, b->y, 0.0, 0, 256.0, 0.0);
}

// A trail puff that hurts for 18 frames where it was left (also on stage 307).
void BulletStage213Trail(EnemyBullet* bullet) {
    EnemyBullet* b = bullet;
    if (b->state == StateNew) {
        b->circleRadius[0] = 12;
        b->circleOffsetX[0] = 0;
        b->circleOffsetY[0] = 0;
        b->mapTest = 0;
        b->angle = 0;
        b->muzzleFrame = 99;   // off the view it is removed from its first frame
        b->frame = 0;
        b->damage = 90;
        b->state = StateActive;
        return;
    }
    if (b->state != StateActive && b->state != StateDying) return;
    if (b->age % 3 == 0 && ++b->frame > 5) b->state = StateFree;
}
