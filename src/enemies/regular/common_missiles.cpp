// The common missiles: the homing missile, the falling bomb, the shrapnel bomb
// that bursts into grenades, and the curving missile that flies a pattern
// before it homes in.
#include "enemies/regular/common_missiles.h"

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr int SoundMissileLaunch = 29;   // "data/se/missile.wav"
constexpr int SoundMissileDeath = 24;    // "data/se/enemy_death2.wav"

constexpr short EffectBandBack = 0;
constexpr short EffectBandMiddle = 1;

constexpr int BulletKindGrenade = 4;
// The shrapnel bomb's grenades, in the order they are fired: up-left, up-right, up.
constexpr short GrenadeAngles[] = {704, 832, 768};

// The bombs' gravity, single-precision values.
constexpr double FallStep = double(0.16f);
constexpr double FallSpeedLimit = double(6.4f);

// Homing flight: the launch speed holds for this many frames, then rises to
// half as much again while the turn rate fades away.
constexpr int HomingBoostAge = 128;

short WholeAngle(double angle) { return WrapAngleInt(TruncToInt(angle)); }

// Frames 0-7 once, then 4-7 over and over, a step every third frame.
void AnimateMissileFlame(Missile* m) {
    if (m->age % 3 != 0) return;
    ++m->frame;
    if (m->frame > 7) m->frame = 4;
}

// A puff 16 px behind the nose, every third frame while the missile is near the view.
void SpawnMissileTrail(Missile* m) {
    if (IsOffScreen(m->x, m->y, 16, 1.0) || m->age % 3 != 0) return;
    SpawnEffect(RotatedOffsetX(m->x, -16, 0, m->rotation), RotatedOffsetY(m->y, -16, 0, m->rotation), m->rotation,
                0.0, 1.0, EffectBandMiddle, EffectHomingTrail, 0);
}

// Pattern p = launch angle mod 64: the two turns of the curving missile, as
// offsets from the launch angle.
struct CurvePattern {
    short firstTurn, secondTurn;
};
constexpr CurvePattern CurvePatterns[] = {
    {128, -128}, {-64, 32}, {64, -192}, {144, -48}, {96, -16}, {256, -64},
};
constexpr CurvePattern CurvePatternOther = {16, -48};
constexpr int CurvePatternCount = static_cast<int>(sizeof CurvePatterns / sizeof CurvePatterns[0]);

enum CurvePhase : int {
    CurveFirstTurn = 0,
    CurveSecondTurn = 1,
    CurveHoming = 2,
};

}  // namespace

bool StartMissileSetup(Missile* m, double radius, double margin) {
    m->radius = radius;
    m->margin = margin;
    if (IsOffScreen(m->x, m->y, margin, 1.0)) {
        m->state = StateFree;
        return false;
    }
    return true;
}

void SetMissileBody(Missile* m, int hitPoints, short radius0, short x0, short y0, short radius1, short x1,
                    short y1) {
    m->hitPoints = hitPoints;
    m->circleRadius[0] = radius0;
    m->circleOffsetX[0] = x0;
    m->circleOffsetY[0] = y0;
    m->circleRadius[1] = radius1 > 0 ? radius1 : -1;
    m->circleOffsetX[1] = x1;
    m->circleOffsetY[1] = y1;
    for (int i = 2; i < MissileCircleCount; ++i) m->circleRadius[i] = -1;
}

void BurstMissile(Missile* m, short effectBand) {
    SpawnExplosionTiny(effectBand, m->x, m->y);
    RequestSoundEffect(SoundMissileDeath);
    m->state = StateFree;
}

void SetMissileVelocity(Missile* m, double speed, double angle) {
    m->velocityX = speed * CosAt(angle);
    m->velocityY = speed * SinAt(angle);
}

void FallMissile(Missile* m) {
    m->velocityY = Approach(m->velocityY, FallStep, FallSpeedLimit);
    m->x += m->velocityX;
    m->y += m->velocityY;
}

bool StartHomingMissile(Missile* m, int hitPoints, double launchSpeed, double peakTurnRate) {
    if (!StartMissileSetup(m, 16, 160)) return false;
    SetMissileBody(m, hitPoints, 8, 0, 0, 8, 8, 0);
    m->speed = BalanceBulletSpeed(launchSpeed, 1);
    m->frame = 0;
    m->work0 = 0;                              // turn rate
    m->work3 = BalanceSpeed(peakTurnRate, 2);  // its peak
    m->work1 = m->work3 / 160;                 // its step
    m->work2 = m->speed;                       // the launch speed
    m->rotation = WholeAngle(m->direction);
    m->state = StateActive;
    RequestSoundEffect(SoundMissileLaunch);
    return true;
}

void FlyHomingMissile(Missile* m) {
    AnimateMissileFlame(m);
    // Full turn rate after 20 frames; once boosted it fades to nothing over 160.
    if (m->age < HomingBoostAge) {
        m->work0 = Approach(m->work0, m->work1 * 8, m->work3);
    } else {
        m->work0 = Approach(m->work0, m->work1, 0);
    }
    SteerMissileTowardPlayer(m, m->work0);
    m->speed = Approach(m->speed, m->work2 / 16, m->age < HomingBoostAge ? m->work2 : 1.5 * m->work2);
    m->rotation = WholeAngle(m->direction);
    SpawnMissileTrail(m);
}

void MissileCommonHoming(Missile* m) {
    switch (m->state) {
        case StateNew:
            StartHomingMissile(m, 10, 2.4, 9.6);
            return;
        case StateActive:
            FlyHomingMissile(m);
            return;
        case StateDying:
            BurstMissile(m, EffectBandBack);
            return;
        default:
            return;
    }
}

void MissileCommonFallingBomb(Missile* m) {
    switch (m->state) {
        case StateNew: {
            if (!StartMissileSetup(m, 16, 240)) return;
            SetMissileBody(m, 10, 12, 0, 0, 0, 0, 0);
            m->speed = 6.4;
            m->frame = 0;
            SetMissileVelocity(m, m->speed, m->direction);
            m->rotation = WholeAngle(m->direction);
            m->state = StateActive;
            RequestSoundEffect(SoundMissileLaunch);
            return;
        }
        case StateActive:
            // The fins open over four steps; from then on it drops upright.
            if (m->age % 3 == 0 && m->frame < 4) ++m->frame;
            if (m->frame >= 4) {
                m->frame = 4;
                m->rotation = 0;
            }
            FallMissile(m);
            return;
        case StateDying:
            BurstMissile(m, EffectBandBack);
            return;
        default:
            return;
    }
}

void MissileCommonShrapnelBomb(Missile* m) {
    switch (m->state) {
        case StateNew: {
            if (!StartMissileSetup(m, 24, 240)) return;
            // The hit points stay as the creator gave them: none, so any hit destroys it.
            SetMissileBody(m, m->hitPoints, 11, 0, 0, 0, 0, 0);
            m->velocityX = 0;
            m->velocityY = 0;
            m->speed = 0;
            m->frame = 0;
            m->direction = 256;
            m->impactAngle = -1;
            m->state = StateActive;
            RequestSoundEffect(SoundMissileLaunch);
            return;
        }
        case StateActive:
            m->velocityY = Approach(m->velocityY, FallStep, FallSpeedLimit);
            m->y += m->velocityY;
            if (m->impactAngle >= 0) m->state = StateDying;
            return;
        case StateDying: {
            // Landed on terrain, or touched the player with hit points left: it bursts.
            // Shot down, it only explodes.
            if (m->hitPoints > 0) m->impactAngle = 768;
            if (m->impactAngle >= 0) {
                for (const short angle : GrenadeAngles) {
                    FireEnemyBullet(BulletKindGrenade, 1, 1, 0, 0, RotatedOffsetX(m->x, 10, 0, angle),
                                    RotatedOffsetY(m->y, 10, 0, angle), 5.6, angle, 240, 0);
                }
            }
            BurstMissile(m, EffectBandBack);
            return;
        }
        default:
            return;
    }
}

void MissileCommonCurving(Missile* m) {
    switch (m->state) {
        case StateNew: {
            if (!StartMissileSetup(m, 16, 320)) return;
            SetMissileBody(m, 10, 8, 0, 0, 8, 8, 0);
            m->speed = 5.6;
            // The creator puts the pattern in the low 6 bits of the launch angle.
            const int launch = TruncToInt(m->direction);
            const int pattern = launch % 64;
            const CurvePattern& turns = pattern >= 0 && pattern < CurvePatternCount ? CurvePatterns[pattern] : CurvePatternOther;
            m->timer = pattern;
            m->timer2 = CurveFirstTurn;
            m->work0 = WrapAngleInt(launch + turns.firstTurn);
            m->work1 = WrapAngleInt(launch + turns.secondTurn);
            m->frame = 0;
            const int start = launch & ~63;
            m->direction = start;
            m->rotation = static_cast<short>(start);
            m->state = StateActive;
            RequestSoundEffect(SoundMissileLaunch);
            return;
        }
        case StateActive: {
            AnimateMissileFlame(m);
            const int phase = m->timer2;
            switch (phase) {
                case CurveFirstTurn:
                    m->direction = TurnToward(m->work0, m->direction, 8);
                    if (m->direction == m->work0) m->timer2 = CurveSecondTurn;
                    break;
                case CurveSecondTurn:
                    m->direction = TurnToward(m->work1, m->direction, 8);
                    if (m->direction == m->work1) {
                        m->timer2 = CurveHoming;
                        m->work0 = BalanceSpeed(12.8, 2);        // turn rate
                        m->work1 = m->work0 / 240;               // its step
                        m->work2 = BalanceBulletSpeed(4.4, 1);   // final speed
                    }
                    break;
                default:
                    m->work0 = Approach(m->work0, m->work1, 0);
                    m->speed = Approach(m->speed, m->work2 / 80, m->work2);
                    SteerMissileTowardPlayer(m, m->work0);
                    // Spent: it goes as soon as it leaves the view.
                    if (m->work0 <= 0) m->margin = m->radius;
                    break;
            }
            if (phase == CurveFirstTurn || phase == CurveSecondTurn) {
                SetMissileVelocity(m, m->speed, m->direction);
                m->x += m->velocityX;
                m->y += m->velocityY;
            }
            m->rotation = WholeAngle(m->direction);
            SpawnMissileTrail(m);
            return;
        }
        case StateDying:
            BurstMissile(m, EffectBandMiddle);
            return;
        default:
            return;
    }
}
