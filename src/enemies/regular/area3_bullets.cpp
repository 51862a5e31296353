// The falling shrapnel of area 3: a fragment of a burst mine that keeps its
// horizontal speed, falls ever faster, points along its motion and splashes
// where it falls through the water line.
#include "enemies/regular/area3_bullets.h"

#include "enemies/regular/area3_water.h"
#include "enemies/regular/area_bullet_steps.h"
#include "world/object_pools.h"
#include "world/routine_services.h"

void BulletArea3FallingShrapnel(EnemyBullet* bullet) {
    constexpr AreaShotStart Start = {24, 6, 16, 90, true};   // "data/se/enemy_death2.wav"
    switch (bullet->state) {
    case StateNew:
        StartAreaShot(bullet, Start);
        // It keeps only a quarter of its launch's vertical speed.
        bullet->velocityY *= 0.25;
        break;
    case StateActive: {
        const double before = bullet->y;
        bullet->velocityY = Approach(bullet->velocityY, bullet->extra, 6.4);
        MoveAreaShot(bullet);
        bullet->moveAngle = AngleBetween(0.0, 0.0, bullet->velocityX, bullet->velocityY);
        bullet->angle = bullet->moveAngle;
        AnimateAreaShotFlight(bullet);
        const Enemy* surface = AreaWaterSurface();
        if (surface != nullptr && surface->y > before && surface->y <= bullet->y) SpawnWaterSplash(bullet->x, 1);
        break;
    }
    case StateDying: AnimateAreaShotDeath(bullet); break;
    default: break;
    }
}
