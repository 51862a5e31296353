#include "enemies/regular/area1_bullets.h"

#include "enemies/regular/area_bullet_steps.h"
#include "world/object_pools.h"
#include "world/routine_services.h"

// The straight shot of areas 1 and 6. It is never removed for leaving the
// view: it ends at walls, at the player or by the dash.
void BulletArea1StraightShot(EnemyBullet* bullet) {
    constexpr AreaShotStart Start = {28, 3, 16, 60, true};   // "data/se/enemy_shot2.wav"
    if (bullet->state == StateNew) bullet->margin = -1;
    RunAreaStraightShot(bullet, Start);
}
