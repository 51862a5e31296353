// The steps the area bullets share: the start of a shot (its sound, hit
// circle, radius and damage), the flight pictures 4-7 and the dying pictures
// 8-11, after which the bullet is Free.
#pragma once

#include "world/object_pools.h"
#include "world/routine_services.h"

struct AreaShotStart {
    int sound;
    short hitRadius;
    double radius;
    int damage;
    bool keepAngle;   // false: an unrotated picture (drawn angle 0)
};

inline void StartAreaShot(EnemyBullet* b, const AreaShotStart& s) {
    b->state = StateActive;
    RequestSoundEffect(s.sound);
    b->circleRadius[0] = s.hitRadius;
    b->circleOffsetX[0] = 0;
    b->circleOffsetY[0] = 0;
    b->radius = s.radius;
    b->damage = s.damage;
    if (!s.keepAngle) b->angle = 0;
}

inline void AnimateAreaShotFlight(EnemyBullet* b) {
    if (b->age % 2 == 0 && ++b->frame > 7) b->frame = 4;
}

inline void AnimateAreaShotDeath(EnemyBullet* b) {
    if (b->frame < 8) b->frame = 8;
    if (b->age % 3 == 0) ++b->frame;
    if (b->frame > 11) b->state = StateFree;
}

inline void MoveAreaShot(EnemyBullet* b) {
    b->x += b->velocityX;
    b->y += b->velocityY;
}

// A shot that keeps the velocity it was fired with.
inline void RunAreaStraightShot(EnemyBullet* b, const AreaShotStart& s) {
    if (b->state == StateNew) {
        StartAreaShot(b, s);
    } else if (b->state == StateActive) {
        MoveAreaShot(b);
        AnimateAreaShotFlight(b);
    } else if (b->state == StateDying) {
        AnimateAreaShotDeath(b);
    }
}
