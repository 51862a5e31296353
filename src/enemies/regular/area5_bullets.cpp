#include "enemies/regular/area5_bullets.h"

#include "enemies/regular/area_bullet_steps.h"
#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr int SoundShot1 = 27;    // "data/se/enemy_shot1.wav"
constexpr int SoundShot2 = 28;    // "data/se/enemy_shot2.wav"
constexpr int SoundLaunch = 30;   // "data/se/gre_launch.wav"

// Gravity per frame on INSANE and the fall speed it approaches, single precision as tuned.
const double GrenadeGravity = double(0.16f);
const double GrenadeFallLimit = double(6.4f);
constexpr double GrenadeMargin = 240.0;

}  // namespace

void BulletArea5StraightShot(EnemyBullet* bullet) {
    constexpr AreaShotStart Start = {SoundShot2, 5, 32, 75, true};
    RunAreaStraightShot(bullet, Start);
}

void BulletArea5SmallShot(EnemyBullet* bullet) {
    constexpr AreaShotStart Start = {SoundShot1, 4, 20, 70, false};
    RunAreaStraightShot(bullet, Start);
}

// Falls faster the harder the game: 0.08 a frame on EASY up to 0.16 on INSANE.
void BulletArea5Grenade(EnemyBullet* bullet) {
    constexpr AreaShotStart Start = {SoundLaunch, 4, 20, 70, false};
    EnemyBullet* b = bullet;
    if (b->state == StateNew) {
        StartAreaShot(b, Start);
        b->margin = GrenadeMargin;
    } else if (b->state == StateActive) {
        b->velocityY = Approach(b->velocityY, (Difficulty + 3) * GrenadeGravity / 6, GrenadeFallLimit);
        b->moveAngle = b->angle;
        MoveAreaShot(b);
        AnimateAreaShotFlight(b);
    } else if (b->state == StateDying) {
        AnimateAreaShotDeath(b);
    }
}
