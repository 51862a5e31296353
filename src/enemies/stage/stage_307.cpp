// Stage 307, the walker boss's arena: the two-legged walking machine with its
// legs, cannons, hatch, grenade turret and plates; the platform that sinks as
// the fight begins and rises again once the boss is gone; the rolling grenades,
// mortar shells, guided shells and the blasts the guided shells leave.
#include "enemies/stage/stage_307.h"

#include <cmath>

#include "enemies/regular/area_bullet_steps.h"
#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr short BossFlag = 2;
constexpr double PlatformDrop = 288.0;

enum PlatformPhase : short { Waiting = 0, Sinking = 1, Down = 2, Rising = 3, Beaten = 4 };

void SetPlatformVelocity(Enemy* e, double speed) {
    const int a = WrapAngleInt(TruncToInt(e->moveAngle));
    e->velocityX = CosineTable[a] * speed;
    e->velocityY = SineTable[a] * speed;
}

void PlatformSetup(Enemy* e) {
    e->state = StateActive;
    e->radius = 144.0;
    e->activationMarginX = -1.0;
    e->activationMarginY = -1.0;
    e->hitMode = HitNone;
    e->hitPoints = e->maxHitPoints = -1;
    SetEnemyBox(e, 144, 16, 16);
    RegisterSolidEnemy(e, SolidBlock);
    e->frame = 0;
    e->speed = 0.0;
    e->moveAngle = 256.0;
    e->velocityX = 0.0;
    e->velocityY = 0.0;
    e->angle = 0;
    e->active = 1;
    e->work0 = e->y + PlatformDrop;
    e->work1 = e->y;
    if (TestAreaEventFlag(BossFlag) != 0) e->phase = Beaten;
}

void PlatformActive(Enemy* e) {
    e->targetX = e->x;
    e->targetY = e->y;
    e->x += e->velocityX;
    e->y += e->velocityY;
    switch (e->phase) {
    case Waiting:
        if (++e->timer > 128) e->phase = Sinking;
        break;
    case Sinking:
        SetPlatformVelocity(e, 0.8);
        if (e->y >= e->work0) {
            e->y = e->work0;
            e->velocityX = e->velocityY = 0.0;
            e->phase = Down;
        }
        break;
    case Down:
        if (BossCounter <= 1) {
            e->moveAngle = 768.0;
            e->phase = Rising;
        }
        break;
    case Rising:
        SetPlatformVelocity(e, 1.6);
        if (e->y <= e->work1) {
            e->y = e->work1;
            e->velocityX = e->velocityY = 0.0;
            // With the boss gone the counter stays at 1 or less: it stays up.
            e->phase = Down;
        }
        break;
    default:
        break;
    }
}

// The shells and their blast.
constexpr int SoundShot = 28;     // "data/se/enemy_shot2.wav"
constexpr int SoundLaunch = 30;   // "data/se/gre_launch.wav"
constexpr int SoundBlast = 31;    // "data/se/gre_baku.wav"
constexpr int BlastKind = 24;
constexpr int ShellDamage = 90;
constexpr short RemovableAtOnce = 99;   // a halfAge this far on: off-view removal from the first frame
// Where a guided shell flies: the floor of the arena at its left or right end.
constexpr double GuidedLeftX = 304.0;
constexpr double GuidedRightX = 1744.0;
constexpr double GuidedY = 976.0;

constexpr AreaShotStart MortarShellStart = {SoundLaunch, 12, 32.0, ShellDamage, false};
constexpr AreaShotStart GuidedShellStart = {SoundShot, 25, 48.0, ShellDamage, false};

// The blast's hit circle grows with its picture.
short BlastRadius(int frame) {
    static const short radii[4] = {24, 50, 64, 110};
    return frame >= 0 && frame < 4 ? radii[frame] : 144;
}

// The hatch on the boss's back opens over three pictures, a step every third
// frame, tells the boss when it is open (its attack state 1 -> 2) and closes
// once the boss reports the mortar done (3).
constexpr int HatchOpenFrame = 3;

void RunHatch(EnemyPart* p) {
    Enemy* boss = PartOwner(p);
    PlacePartOnOwner(p);
    ApplyPartRecoil(p, 0.0);
    if (p->phase <= 0) {
        p->work1 = 0;   // opening count
        ++p->work2;     // closing count
        if (p->frame > 0 && p->work2 % 3 == 0) --p->frame;
        return;
    }
    ++p->work1;
    p->work2 = 0;
    if (p->frame < HatchOpenFrame && p->work1 % 3 == 0) ++p->frame;
    if (p->frame != HatchOpenFrame || boss == nullptr) return;
    if (boss->timer2 == 1) {
        boss->timer2 = 2;
    } else if (boss->timer2 == 3) {
        p->phase = 0;
    }
}

}  // namespace

void EnemyStage307Platform(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: PlatformSetup(enemy); break;
    case StateActive: PlatformActive(enemy); break;
    case StateDying: enemy->state = StateFree; break;
    default: break;
    }
}

void PartStage307Hatch(EnemyPart* part) {
    switch (part->state) {
    case StateNew:
        part->state = StateActive;
        part->radius = 48.0;
        break;
    case StateActive: RunHatch(part); break;
    case StateDying: part->state = StateFree; break;
    default: break;
    }
}

void BulletStage307MortarShell(EnemyBullet* bullet) {
    EnemyBullet* b = bullet;
    switch (b->state) {
    case StateNew:
        // Its gravity comes as the fired extra value.
        StartAreaShot(b, MortarShellStart);
        break;
    case StateActive:
        b->velocityY = Approach(b->velocityY, b->extra, 6.4);
        MoveAreaShot(b);
        b->moveAngle = AngleBetween(0.0, 0.0, b->velocityX, b->velocityY);
        AnimateAreaShotFlight(b);
        break;
    case StateDying:
        AnimateAreaShotDeath(b);
        b->param = 1;
        break;
    default:
        break;
    }
}

void BulletStage307GuidedShell(EnemyBullet* bullet) {
    EnemyBullet* b = bullet;
    switch (b->state) {
    case StateNew: {
        StartAreaShot(b, GuidedShellStart);
        const int a = WrapAngleInt(b->moveAngle);
        b->velocityX = CosineTable[a] * b->speed;
        b->velocityY = SineTable[a] * b->speed;
        b->real1 = b->velocityX < 0.0 ? GuidedLeftX : GuidedRightX;   // target x
        b->real2 = std::sqrt((b->real1 - b->x) * (b->real1 - b->x) + (GuidedY - b->y) * (GuidedY - b->y));
        b->extra = 0.0;               // distance travelled
        b->baseSpeed = b->speed;      // the fired speed
        break;
    }
    case StateActive: {
        const int a = WrapAngleInt(b->moveAngle);
        b->velocityX = CosineTable[a] * b->speed;
        b->velocityY = SineTable[a] * b->speed;
        b->x += b->velocityX;
        b->y += b->velocityY;
        b->extra += b->speed;
        const double remaining = b->real2 - b->extra;
        if (remaining <= 0.0) {
            b->state = StateDying;
        } else if (remaining < 16.0) {
            // It brakes over the last 16 px onto the floor.
            b->speed = remaining * b->baseSpeed / 16.0;
            if (b->speed < 1.0) b->speed = 1.0;
        }
        AnimateAreaShotFlight(b);
        break;
    }
    case StateDying:
        if (b->param == 0) {
            FireEnemyBullet(BlastKind, 0, 0, 0, 0, b->x, b->y, 0.0, 0.0, -1.0, 0.0);
            b->param = 1;
        }
        AnimateAreaShotDeath(b);
        break;
    default:
        break;
    }
}

void BulletStage307Blast(EnemyBullet* bullet) {
    EnemyBullet* b = bullet;
    if (b->state == StateNew) {
        b->state = StateActive;
        RequestSoundEffect(SoundBlast);
        b->blendMode = BlendAdditive;
        b->blendAmount = 255;
        b->mapTest = 0;
        b->frame = 0;
        b->muzzleFrame = RemovableAtOnce;
        b->angle = static_cast<short>(NextRandom() % 1024);
        b->circleRadius[0] = static_cast<short>(TruncToInt(b->scalePercent * 78.0 / 100.0));
        b->circleOffsetX[0] = 0;
        b->circleOffsetY[0] = 0;
        b->radius = 160.0;
        b->damage = ShellDamage;
        return;
    }
    if (b->state != StateActive && b->state != StateDying) return;
    if (b->age % 3 == 0 && ++b->frame > 7) b->frame = 4;
    b->circleRadius[0] = BlastRadius(b->frame);
    if (b->state == StateActive) {
        if (b->age > 192) b->state = StateDying;
        return;
    }
    b->collides = 0;
    b->blendAmount = static_cast<short>(b->blendAmount - 16);
    if (b->blendAmount <= 0) {
        b->blendAmount = 0;
        b->state = StateFree;
    }
}
