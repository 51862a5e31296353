/*
 * Drives the shared enemy bullets one frame per call, each entry point choosing a common runner
 * and the values it starts with. A record goes from StateNew through StateActive to StateFree,
 * often by way of StateDying, whose pictures play before the record is released. The generic
 * fields param, extra, real1, auxInt2 and auxInt3 change meaning from runner to runner, and some
 * are overwritten during setup, so what the firer passed must be read first. Some bullets make
 * others: lobbed bombs and rockets fire a blast as they die, and beam segments follow the beam
 * that owns them.
 */
#include "enemies/regular/common_bullets.h"

#include <cmath>

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

// Sounds requested by the bullets.
constexpr int SoundShot = 28;     // "data/se/enemy_shot2.wav"
constexpr int SoundLaunch = 30;   // "data/se/gre_launch.wav"
constexpr int SoundBlast = 31;    // "data/se/gre_baku.wav"

// Gravity per frame and the fall speed it approaches, single precision as tuned.
const double Gravity = double(0.16f);
// Widening the float keeps its rounding, about 6.4000001, so writing a plain 6.4 would slightly
// change the motion.
const double FallSpeedLimit = double(6.4f);

// Bullet kinds that other kinds make.
constexpr int KindBlast = 2;
constexpr int KindBeamSegment = 8;
constexpr int KindBeam = 9;
constexpr int KindBombBlast = 19;

// Flight frames 4-7, death frames 8-11.
constexpr int FirstFlightFrame = 4;
constexpr int LastFlightFrame = 7;
constexpr int FirstDeathFrame = 8;
constexpr int LastDeathFrame = 11;

// A halfAge this far on makes the off-view removal apply from the first frame.
constexpr short RemovableAtOnce = 99;

// What a kind sets when it starts flying.
struct ShotStart {
    int sound;
    short hitRadius;
    double radius;
    int damage;
    bool keepAngle;   // false: an unrotated picture
};

constexpr ShotStart AccelShotStart = {SoundShot, 3, 16, 70, false};
constexpr ShotStart PlainShotStart = {SoundShot, 3, 20, 70, true};
constexpr ShotStart HeavyShotStart = {SoundShot, 5, 32, 80, true};
constexpr ShotStart GrenadeStart = {SoundLaunch, 4, 20, 85, false};
constexpr ShotStart SmallShotStart = {SoundShot, 2, 20, 50, true};
// The bomb itself carries no damage; when it dies, BurstOnce fires a second bullet in its place.
// The rocket below works the same way.
constexpr ShotStart LobbedBombStart = {SoundLaunch, 4, 24, 0, false};
constexpr ShotStart RocketStart = {SoundShot, 3, 48, 0, true};
constexpr ShotStart BigShotStart = {SoundShot, 12, 32, 70, false};
constexpr ShotStart ArcShellStart = {SoundLaunch, 12, 32, 90, false};

void SetHitRadius(EnemyBullet* b, short radius) {
    b->circleRadius[0] = radius;
    b->circleOffsetX[0] = 0;
    b->circleOffsetY[0] = 0;
}

void StartShot(EnemyBullet* b, const ShotStart& s) {
    b->state = StateActive;
    RequestSoundEffect(s.sound);
    SetHitRadius(b, s.hitRadius);
    b->radius = s.radius;
    b->damage = s.damage;
    // Clearing the drawn angle leaves moveAngle alone, so an unrotated picture can still fly in
    // any direction.
    if (!s.keepAngle) b->angle = 0;
}

void MoveStraight(EnemyBullet* b) {
    b->x += b->velocityX;
    b->y += b->velocityY;
}

void AnimateFlight(EnemyBullet* b) {
    // The picture advances only on even ages, so the four-picture loop takes 8 frames. A bullet
    // launched with a lower frame first counts up to 7 and then stays in 4-7.
    if (b->age % 2 == 0 && ++b->frame > LastFlightFrame) b->frame = FirstFlightFrame;
}

void AnimateDeath(EnemyBullet* b) {
    // Lifts a flight picture to the first death picture once; after that the frame only climbs.
    // Dying lasts 10 to 12 calls: entered at age 30 it steps at 30, 33, 36 and 39 and is freed
    // there.
    if (b->frame < FirstDeathFrame) b->frame = FirstDeathFrame;
    if (b->age % 3 == 0) ++b->frame;
    if (b->frame > LastDeathFrame) b->state = StateFree;
}

// A bomb or rocket bursts once, in its first dying frame; one removed without
// dying never gets here and leaves nothing behind.
void BurstOnce(EnemyBullet* b, int blastKind) {
    // A nonzero param marks the burst as done. Without it each of the dying frames would fire
    // another blast. The firer must therefore leave param at 0, or no blast appears.
    if (b->param != 0) return;
    FireEnemyBullet(blastKind, 0, 0, 0, 0, b->x, b->y, 0, 0, 64, 0);
    b->param = 1;
}

// Straight shots keep the velocity they were fired with.
void RunStraightShot(EnemyBullet* b, const ShotStart& s) {
    switch (b->state) {
        case StateNew:
            StartShot(b, s);
            break;
        case StateActive:
            MoveStraight(b);
            AnimateFlight(b);
            break;
        case StateDying:
            AnimateDeath(b);
            break;
        default:
            break;
    }
}

// Shots that speed up from rest to their launch speed over `frames` frames.
void RunAccelShot(EnemyBullet* b, const ShotStart& s, double frames, int blastKind) {
    // Setup falls through into the active step, so the bullet already moves in its first frame.
    // The launch speed is kept in real1 as the goal and extra is the gain per frame: a speed of 5
    // over 25 frames gives 0.2.
    if (b->state == StateNew) {
        StartShot(b, s);
        b->real1 = b->speed;
        b->extra = b->speed / frames;
        b->speed = 0;
    }
    if (b->state == StateActive) {
        b->speed = Approach(b->speed, b->extra, b->real1);
        b->velocityX = b->speed * CosAt(b->moveAngle);
        b->velocityY = b->speed * SinAt(b->moveAngle);
        MoveStraight(b);
        AnimateFlight(b);
    } else if (b->state == StateDying) {
        // A negative kind means the shot dies without a blast.
        if (blastKind >= 0) BurstOnce(b, blastKind);
        AnimateDeath(b);
    }
}

// Grenade takes its gravity from the difficulty; the other two take it from extra, as set by the
// firer. Lobbed also turns moveAngle along its path and bursts when it dies.
enum class ShellFall { Grenade, Lobbed, Arc };

// Shells falling under gravity toward the fall speed limit.
void RunShell(EnemyBullet* b, const ShotStart& s, ShellFall fall) {
    switch (b->state) {
        case StateNew:
            StartShot(b, s);
            if (fall == ShellFall::Grenade) b->margin = 240;
            break;
        case StateActive: {
            // Grenades fall faster on higher difficulties: half of Gravity (0.08) at 0, two thirds
            // at 1 and five sixths at 2.
            const double g = fall == ShellFall::Grenade ? (Difficulty + 3) * Gravity / 6 : b->extra;
            b->velocityY = Approach(b->velocityY, g, FallSpeedLimit);
            if (fall == ShellFall::Grenade) b->moveAngle = b->angle;
            if (fall == ShellFall::Lobbed) b->moveAngle = AngleBetween(0, 0, b->velocityX, b->velocityY);
            MoveStraight(b);
            AnimateFlight(b);
            break;
        }
        case StateDying:
            if (fall == ShellFall::Lobbed) BurstOnce(b, KindBombBlast);
            AnimateDeath(b);
            break;
        default:
            break;
    }
}

// On entry param is the beam's width, with 0 asking for a thin aiming line. Setup reduces it to a
// flag, 1 for a beam and 0 for a line, and the code below the setup relies on that meaning.
void RunBeam(EnemyBullet* b, bool setsOwnPictures) {
    if (b->state == StateNew) {
        b->state = StateActive;
        b->margin = -1;
        b->radius = -1;
        b->blendAmount = 255;
        b->collides = 1;
        b->frame = -1;
        const bool aimLine = b->param == 0;
        b->muzzleFrame = aimLine ? RemovableAtOnce : 0;
        if (aimLine) b->blendAmount = 64;
        b->beamSprite = 0;
        b->beamLength = 0;
        b->drawStyle = 1;
        b->pivotX = b->pivotY = 48;
        // Must be read before param becomes the flag. A width of 48 gives a hit radius of 9,
        // damage 122 and a scale of 100 percent; the divisions for radius and damage drop their
        // fractions.
        const int w = aimLine ? 8 : b->param;
        b->beamHalfWidth = static_cast<short>(w);
        b->extra = w;
        b->param = aimLine ? 0 : 1;
        SetHitRadius(b, static_cast<short>(w / 5));
        b->damage = 90 + 2 * w / 3;
        b->scalePercent = w * 100.0 / 48;
    }
    const double step = b->param != 0 ? 16 : 8;
    if (b->state == StateActive) {
        // Beams of other kinds keep the auxInt2 they were given as their picture.
        if (setsOwnPictures) {
            b->auxInt2 = b->param == 0 ? 9 : 0;
            if (b->param == 0) b->blendMode = BlendAdditive;
            b->auxInt3 = 0;
        }
        b->beamSprite = static_cast<short>(b->auxInt2);
        UpdateBeamBullet(b, KindBeamSegment, 32, step);
    } else if (b->state == StateDying) {
        UpdateBeamBullet(b, KindBeamSegment, 32, step);
    }
    // A four-picture flash at the muzzle of a beam.
    if ((b->state == StateActive || b->state == StateDying) && b->param != 0) {
        // Taken from the global frame counter, so all beams flash in step, changing picture every
        // 2 frames.
        b->frame = 8 + (FrameCounter / 2) % 4;
    }
}

// Debris flies under gravity, bounces off the map losing speed and leaves a
// trail of effects; it is never drawn itself and never hurts.
void RunDebris(EnemyBullet* b, bool fire) {
    b->radius = 0;
    b->frame = -1;
    if (b->state == StateNew) {
        b->state = StateActive;
        SetHitRadius(b, 4);
        b->blendMode = BlendNone;
        b->muzzleFrame = RemovableAtOnce;
        if (IsOffScreenX(b->x, 128, 1.0) || IsOffScreenY(b->y, 128, 1.0)) {
            b->state = StateFree;
            return;
        }
        b->mapTest = 0;
        b->collides = 0;
        // The firer packs two values into param: the effect in the tens and the band in the last
        // digit, so 31 means effect 3, band 1. An effect that does not fit the debris type falls
        // back to the small one.
        int trail = b->param / 10;
        const int band = b->param % 10;
        int interval;
        if (fire) {
            b->speed = std::fabs(b->speed);
            b->baseSpeed = std::fabs(b->baseSpeed);
            if (trail == EffectExplosionLarge) {
                interval = 10;
            } else if (trail == EffectExplosionMedium) {
                interval = 8;
            } else {
                trail = EffectExplosionSmall;
                interval = 6;
            }
        } else if (trail == EffectBlastCloudLarge) {
            interval = 15;
        } else if (trail == EffectBlastCloudMedium) {
            interval = 12;
        } else {
            trail = EffectBlastCloudSmall;
            interval = 9;
        }
        // From here on param is the effect alone, and auxInt2 is the number of frames between two
        // puffs; larger effects are spaced further apart.
        b->param = trail;
        b->auxInt3 = band;
        b->auxInt2 = interval;
        // Wind is added once, at launch, and is not applied again in flight.
        b->velocityX = b->speed * CosAt(b->moveAngle) + WindVelocityX;
        b->velocityY = b->speed * SinAt(b->moveAngle) + WindVelocityY;
    }
    if (b->state != StateActive && b->state != StateDying) return;
    // The end point uses the velocity from before this frame's gravity, while the heading given to
    // the sweep already includes it.
    const double targetX = b->x + b->velocityX;
    const double targetY = b->y + b->velocityY;
    b->velocityY = Approach(b->velocityY, Gravity, FallSpeedLimit);
    short direction = AngleBetween(0, 0, b->velocityX, b->velocityY);
    const short answer = SweepPoint(&b->x, 0, 0, 0, 0, 1, targetX, targetY, 33, &b->y, &direction);
    if (answer == SweepBlocked) {
        b->state = StateFree;
        return;
    }
    if (answer >= 0) {
        // Share of the speed kept after a bounce, smaller for bigger debris: from 4, small keeps
        // 3, medium 2 and large 1.
        double keep = 0.75;
        if (b->param == EffectBlastCloudLarge || b->param == EffectExplosionLarge) keep = 0.25;
        if (b->param == EffectBlastCloudMedium || b->param == EffectExplosionMedium) keep = 0.5;
        b->speed = std::hypot(b->velocityX, b->velocityY) * keep;
        b->velocityX = b->speed * CosAt(direction);
        b->velocityY = b->speed * SinAt(direction);
    }
    // speed changes only at launch and at a bounce, not while falling, so debris at the top of its
    // arc is not removed. Medium debris bouncing at 3 drops to 1.5 and ends there.
    if (b->age > 96 || b->speed < 1.6) {
        b->state = StateFree;
        return;
    }
    // The band comes from the firer's parameter; SpawnEffect refuses one outside 0-2.
    if (b->auxInt2 > 0 && b->age % b->auxInt2 == 0) {
        SpawnEffect(b->x, b->y, static_cast<short>(NextRandom() % 1024), 0, 1.0, static_cast<short>(b->auxInt3),
                    static_cast<short>(b->param), 0);
    }
}

}  // namespace

void BulletCommonAccelShot(EnemyBullet* bullet) {
    RunAccelShot(bullet, AccelShotStart, 100, -1);
}

void BulletCommonShot(EnemyBullet* bullet) {
    RunStraightShot(bullet, PlainShotStart);
}

void BulletCommonBlast(EnemyBullet* bullet) {
    EnemyBullet* b = bullet;
    if (b->state == StateNew) {
        b->state = StateActive;
        RequestSoundEffect(SoundBlast);
        b->mapTest = 0;
        b->scalePercent = 20;
        b->frame = 0;
        b->muzzleFrame = RemovableAtOnce;
        b->blendMode = BlendAlpha;
        b->blendAmount = 192;
        b->angle = 0;
        SetHitRadius(b, 15);
        b->radius = 96;
        b->damage = b->kind == KindBlast ? 90 : 75;
        return;
    }
    if (b->state != StateActive && b->state != StateDying) return;
    // On the lowest difficulty the blast grows to 50 percent in 3 frames and changes picture every
    // 3. Otherwise it reaches 80 percent in 8 frames and changes every 4, so it is larger and
    // lasts longer.
    if (Difficulty == 0) {
        if (b->age % 3 == 0) ++b->frame;
        b->scalePercent = Approach(b->scalePercent, 10, 50);
    } else {
        if (b->age % 4 == 0) ++b->frame;
        b->scalePercent = Approach(b->scalePercent, 8, 80);
    }
    // The hit circle and radius follow the drawn size: 80 percent gives 51 (51.2 cut off) and
    // 76.8. The values from setup hold only for the first frame.
    b->circleRadius[0] = static_cast<short>(TruncToInt(b->scalePercent * 64 / 100));
    b->radius = b->scalePercent * 96 / 100;
    // It hurts only while young, and only once: a hit leaves it dying.
    if (b->frame > 5 || b->state == StateDying) b->collides = 0;
    if (b->frame > 7) b->state = StateFree;
}

void BulletCommonHeavyShot(EnemyBullet* bullet) {
    RunStraightShot(bullet, HeavyShotStart);
}

void BulletCommonGrenade(EnemyBullet* bullet) {
    RunShell(bullet, GrenadeStart, ShellFall::Grenade);
}

void BulletCommonSmallShot(EnemyBullet* bullet) {
    RunStraightShot(bullet, SmallShotStart);
}

void BulletCommonLobbedBomb(EnemyBullet* bullet) {
    RunShell(bullet, LobbedBombStart, ShellFall::Lobbed);
}

void BulletCommonRocket(EnemyBullet* bullet) {
    RunAccelShot(bullet, RocketStart, 25, KindBlast);
}

// One moving glow on a beam. It holds no position of its own but a distance along the beam, and it
// ends with the beam.
void BulletCommonBeamSegment(EnemyBullet* bullet) {
    EnemyBullet* b = bullet;
    const EnemyBullet* beam = BulletParentBeam(b);
    if (b->state == StateNew) {
        b->state = StateActive;
        b->margin = -1;
        // The given frame is the first of four pictures. It is saved here before the random start
        // picture replaces it, since the loop at the end returns to it.
        b->param = b->frame;
        b->auxInt2 = b->frame + 3;
        SetHitRadius(b, 0);
        b->collides = 0;
        b->muzzleFrame = RemovableAtOnce;
        b->frame = b->param + NextRandom() % 4;
        b->beamLength = 0;
        if (beam != nullptr) b->scalePercent = beam->scalePercent;
        b->pivotX = b->pivotY = 48;
        b->mapTest = 0;
        b->damage = 0;
        b->radius = 48 * b->scalePercent / 100;
        return;
    }
    if (b->state == StateDying) {
        b->state = StateFree;
        return;
    }
    if (b->state != StateActive) return;
    b->beamLength += 32;
    // The null test must come first, as the beam may be gone. The segment also ends 32 short of
    // the tip: on a beam of 320 it is last placed at 256 and freed on reaching 288.
    if (beam == nullptr || beam->state != StateActive || b->beamLength >= beam->beamLength - 32) {
        b->state = StateFree;
        return;
    }
    b->blendAmount = beam->blendAmount;
    b->scalePercent = beam->scalePercent;
    b->angle = beam->angle;
    // Worked out anew from the beam's origin and angle instead of being added up, so segments stay
    // on a beam that moves or turns.
    b->x = beam->originX + b->beamLength * CosAt(b->angle);
    b->y = beam->originY + b->beamLength * SinAt(b->angle);
    if (b->age % 4 == 0 && ++b->frame > b->auxInt2) b->frame = b->param;
}

void BulletCommonBeam(EnemyBullet* bullet) {
    RunBeam(bullet, bullet->kind == KindBeam);
}

void BulletCommonBigShot(EnemyBullet* bullet) {
    RunStraightShot(bullet, BigShotStart);
}

void BulletCommonArcShell(EnemyBullet* bullet) {
    RunShell(bullet, ArcShellStart, ShellFall::Arc);
}

void BulletCommonSmokeDebris(EnemyBullet* bullet) {
    RunDebris(bullet, false);
}

void BulletCommonFireDebris(EnemyBullet* bullet) {
    RunDebris(bullet, true);
}
