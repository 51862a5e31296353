#include "enemies/regular/area1_bullets.h"

#include "world/object_pools.h"

void BulletArea1StraightShot(EnemyBullet* bullet) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (bullet->state == StateNew) bullet->state = StateActive;
}
