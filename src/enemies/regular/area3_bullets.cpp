#include "enemies/regular/area3_bullets.h"

#include "world/object_pools.h"

void BulletArea3FallingShrapnel(EnemyBullet* bullet) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (bullet->state == StateNew) bullet->state = StateActive;
}
