#include "world/enemy_bullets.h"

#include "world/camera.h"
#include "world/object_drawing.h"
#include "world/object_pools.h"

void UpdateEnemyBullets(int band) {
    if (band < 0 || band >= EnemyBulletBandCount) return;
    // placeholder until the bullet kinds exist: live bullets only move and draw
    for (int slot = EnemyBulletBandStart[band]; slot < EnemyBulletEndMarks[band] && slot < EnemyBulletBandEnd[band];
         ++slot) {
        EnemyBullet* b = &EnemyBulletPool[slot];
        if (b->state == StateFree) continue;
        b->x += b->velocityX;
        b->y += b->velocityY;
        DrawEnemyBullet(b);
    }
}

void ShiftEnemyBullets(int first, int end) {
    if (first < 0) first = 0;
    if (end > EnemyBulletPoolSize) end = EnemyBulletPoolSize;
    for (int slot = first; slot < end; ++slot) {
        EnemyBullet* b = &EnemyBulletPool[slot];
        if (b->state == StateFree) continue;
        b->x += WorldShiftX;
        b->y += WorldShiftY;
        b->originX += WorldShiftX;
        b->originY += WorldShiftY;
        if (b->beamEndX != -999999.0) b->beamEndX += WorldShiftX;
        if (b->beamEndY != -999999.0) b->beamEndY += WorldShiftY;
    }
}
