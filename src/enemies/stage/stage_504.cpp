// Stage 504, the projectiles of the giant's fight: the core's curving orbs,
// the hand gun's shots, the burst of a shot-down rocket, the rockets the
// bridge sends up from below and those of the boss's top launchers. The boss,
// the bridge and the hands are in stage_504_boss.cpp, the parts in
// stage_504_parts.cpp.
#include "enemies/stage/stage_504.h"
#include "enemies/regular/area_bullet_steps.h"
#include "enemies/regular/common_missiles.h"

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr int SoundShot = 28;          // "data/se/enemy_shot2.wav"
constexpr int SoundMissile = 29;       // "data/se/missile.wav"
constexpr int SoundBlast = 31;         // "data/se/gre_baku.wav"
constexpr int SoundRocketDown = 24;    // "data/se/enemy_death2.wav"
constexpr int BlastKind = 22;
constexpr short RemovableAtOnce = 99;  // off-view removal applies from the first frame
constexpr double OrbTurnRange = 640.0;

constexpr AreaShotStart HandGunShot = {SoundShot, 2, 20, 80, true};
constexpr AreaShotStart OrbStart = {SoundShot, 8, 32, 90, false};
constexpr AreaShotStart BlastStart = {SoundBlast, 32, 64, 115, true};

// The two rockets share their body: 1200 hit points, two circles of 16 along
// the nose, rising at 1.6 straight up.
void StartRocket(Missile* m, double margin) {
    SetMissileBody(m, 1200, 16, 0, 0, 16, 16, 0);
    m->radius = 64.0;
    m->state = StateActive;
    m->margin = margin;
    m->velocityX = 0.0;
    m->velocityY = 0.0;
    m->speed = 1.6;
    m->direction = 768.0;
    m->frame = 0;
    m->rotation = 768;
    RequestSoundEffect(SoundMissile);
}

// Frames 0-3 once, then 4-7 over and over, one every third frame.
void FlyRocket(Missile* m) {
    if (m->age % 3 == 0 && ++m->frame > 7) m->frame = 4;
    m->velocityX = CosAt(m->direction) * m->speed;
    m->velocityY = SinAt(m->direction) * m->speed;
    m->x += m->velocityX;
    m->y += m->velocityY;
}

}  // namespace

void BulletStage504CurvingOrb(EnemyBullet* bullet) {
    // real1 the acceleration, real2 the top speed, extra the distance
    // travelled, auxInt2 the turn rate; the parameter picks the curve's side.
    EnemyBullet* b = bullet;
    const bool clockwise = b->param == 0;
    switch (b->state) {
    case StateNew:
        StartAreaShot(b, OrbStart);
        b->auxInt2 = 0;
        b->real1 = b->speed / 100.0;
        b->real2 = 2.0 * b->speed;
        b->extra = 0.0;
        b->speed = 0.0;   // it starts at rest
        return;
    case StateActive:
        b->speed = Approach(b->speed, b->real1, b->real2);
        b->velocityX = b->speed * CosAt(b->moveAngle);
        b->velocityY = b->speed * SinAt(b->moveAngle);
        b->moveAngle = WrapAngleInt(b->moveAngle + b->auxInt2);
        b->x += b->velocityX;
        b->y += b->velocityY;
        b->extra += b->speed;
        b->frame = clockwise ? 4 : 6;
        b->angle = WrapAngleInt(b->angle + (clockwise ? 64 : -64));
        // It curves through its first 640 px, then flies straight on.
        if (b->extra < OrbTurnRange) {
            b->auxInt2 = ApproachInt(b->auxInt2, 1, clockwise ? 4 : -4);
        } else {
            b->auxInt2 = ApproachInt(b->auxInt2, 1, 0);
        }
        return;
    case StateDying:
        AnimateAreaShotDeath(b);
        return;
    default:
        return;
    }
}

void BulletStage504Shot(EnemyBullet* bullet) {
    RunAreaStraightShot(bullet, HandGunShot);
}

void BulletStage504Blast(EnemyBullet* bullet) {
    EnemyBullet* b = bullet;
    switch (b->state) {
    case StateNew:
        StartAreaShot(b, BlastStart);
        b->blendMode = 1;
        b->blendAmount = 255;
        b->frame = 0;
        b->mapTest = 0;   // it passes through the map
        b->muzzleFrame = RemovableAtOnce;
        b->angle = static_cast<short>(NextRandom() % 1024);
        return;
    case StateActive:
        MoveAreaShot(b);
        if (b->age % 8 == 0) ++b->frame;
        if (b->frame > 8) b->state = StateFree;
        return;
    case StateDying:
        MoveAreaShot(b);
        if (b->age % 2 == 0) ++b->frame;
        if (b->frame > 8) b->state = StateFree;
        return;
    default:
        return;
    }
}

void MissileStage504BurstRocket(Missile* missile) {
    Missile* m = missile;
    switch (m->state) {
    case StateNew:
        // It starts 448 px below the bridge, so it lives up to 640 px off the view.
        StartRocket(m, 640.0);
        return;
    case StateActive:
        FlyRocket(m);
        return;
    case StateDying: {
        static const double speeds[6] = {1.2, 2.4, 3.6, 4.8, 6.0, 7.2};
        for (double speed : speeds) FireEnemyBullet(BlastKind, 1, 1, 0, 0, m->x, m->y + 32.0, speed, 768, 768, 0);
        SpawnExplosionTiny(1, m->x, m->y);
        RequestSoundEffect(SoundRocketDown);
        m->state = StateFree;
        StartScreenShake(16);
        // The burst checks the bridge's rise or fall for a moment.
        const int bridge = StageWork[1];
        if (bridge >= 0 && bridge < EnemyPoolSize) EnemyPool[bridge].velocityY = 0.0;
        return;
    }
    default:
        return;
    }
}

void MissileStage504Rocket(Missile* missile) {
    Missile* m = missile;
    switch (m->state) {
    case StateNew: StartRocket(m, 64.0); return;
    case StateActive: FlyRocket(m); return;
    case StateDying:
        SpawnExplosionTiny(1, m->x, m->y);
        m->state = StateFree;
        return;
    default: return;
    }
}
