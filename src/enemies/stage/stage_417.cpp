#include "enemies/stage/stage_417.h"

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr short BossFlag = 7;
constexpr int SoundMissile = 29;
constexpr int SoundEnemyDeath2 = 24;
constexpr double TorpedoMargin = 320;
constexpr double TorpedoLaunchSpeed = 4.4;

enum PlatformPhase : short { Waiting = 0, Rising = 1, Raised = 2 };
enum TorpedoStep : short { FirstTurn = 0, SecondTurn = 1, Homing = 2 };

}  // namespace

void EnemyStage417Boss(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}

// The scaffold that rises 32 px once the serpent is beaten, so that the player can go on.
void EnemyStage417Platform(Enemy* enemy) {
    Enemy* e = enemy;
    if (e->state == StateNew) {
        e->state = StateActive;
        e->radius = 96;
        e->activationMarginX = -1;
        e->activationMarginY = -1;
        e->hitMode = HitNone;
        e->hitPoints = -1;
        SetEnemyBox(e, 112, 32, 12);
        RegisterSolidEnemy(e, SolidBlock);
        if (e->state == StateFree) return;
        e->frame = 0;
        e->speed = 0;
        e->moveAngle = 256;
        e->velocityX = 0;
        e->velocityY = 0;
        e->angle = 0;
        e->active = 1;
        e->y += 16;
        e->work0 = e->y - 32;   // raised
        if (TestAreaEventFlag(BossFlag) != 0) {
            e->y = e->work0;   // the serpent is long beaten
            e->phase = Raised;
        }
        return;
    }
    if (e->state != StateActive) {
        if (e->state == StateDying) e->state = StateFree;
        return;
    }
    e->targetX = e->x;
    e->targetY = e->y;
    e->x += e->velocityX;
    e->y += e->velocityY;
    if (e->phase == Waiting) {
        if (BossCounter <= 1) {
            e->phase = Rising;
            e->moveAngle = 768;
        }
    } else if (e->phase == Rising) {
        e->speed = 1.6;
        e->velocityX = e->speed * CosAt(e->moveAngle);
        e->velocityY = e->speed * SinAt(e->moveAngle);
        if (e->y <= e->work0) {
            e->y = e->work0;
            e->speed = 0;
            e->velocityX = 0;
            e->velocityY = 0;
            e->phase = Raised;
        }
    }
}

void PartStage417BodySegment(EnemyPart* part) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (part->state == StateNew) part->state = StateActive;
}

void PartStage417Head(EnemyPart* part) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (part->state == StateNew) part->state = StateActive;
}

void MissileStage417Bubble(Missile* missile) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (missile->state == StateNew) missile->state = StateActive;
}

// Out of the gills it swings one way and the other at 4.4, then homes on the
// player with a turn that fades away while it speeds toward its top speed.
void MissileStage417Torpedo(Missile* missile) {
    Missile* m = missile;
    if (m->state == StateNew) {
        m->radius = 16;
        m->margin = TorpedoMargin;
        if (IsOffScreen(m->x, m->y, TorpedoMargin, 1.0)) {
            m->state = StateFree;
            return;
        }
        m->hitPoints = 128;
        m->velocityX = 0;
        m->velocityY = 0;
        m->state = StateActive;
        m->circleRadius[0] = 8;
        m->circleOffsetX[0] = 0;
        m->circleOffsetY[0] = 0;
        m->circleRadius[1] = 8;
        m->circleOffsetX[1] = 8;
        m->circleOffsetY[1] = 0;
        m->speed = TorpedoLaunchSpeed;
        m->rotation = static_cast<short>(WrapAngleInt(TruncToInt(m->direction)));
        const int side = NextRandom() % 2 == 1 ? 1 : -1;
        m->work0 = WrapAngle(m->direction - 64 * side);   // the first swing
        m->work1 = WrapAngle(m->direction + 64 * side);   // and the second
        m->frame = 0;
        m->direction = ((TruncToInt(m->direction) & 0xFFFF) / 64) * 64;
        m->phase = FirstTurn;
        RequestSoundEffect(SoundMissile);
        return;
    }
    if (m->state == StateActive) {
        if (m->age % 3 == 0) {
            ++m->frame;
            if (m->frame > 7) m->frame = 4;
        }
        if (m->phase == FirstTurn || m->phase == SecondTurn) {
            const double target = m->phase == FirstTurn ? m->work0 : m->work1;
            m->direction = TurnToward(target, m->direction, 8);
            if (m->direction == target) {
                if (m->phase == FirstTurn) {
                    m->phase = SecondTurn;
                } else {
                    m->phase = Homing;
                    m->work2 = BalanceSpeed(12.8, 2);   // the turn rate
                    m->work3 = m->work2 / 240;          // its decay
                }
            }
            m->velocityX = CosAt(m->direction) * TorpedoLaunchSpeed;
            m->velocityY = SinAt(m->direction) * TorpedoLaunchSpeed;
            m->x += m->velocityX;
            m->y += m->velocityY;
        } else {
            const double top = BalanceBulletSpeed(2.8, 1);
            m->work2 = Approach(m->work2, m->work3 / 2, 0);
            m->speed = Approach(m->speed, top / 80, top);
            SteerMissileTowardPlayer(m, m->work2);
            if (m->work2 == 0) m->margin = m->radius;   // gone soon after it leaves the view
        }
        m->rotation = static_cast<short>(WrapAngleInt(TruncToInt(m->direction)));
        if (m->age % 3 == 0 && !IsOffScreen(m->x, m->y, 0, 1.0)) {
            SpawnEffect(m->x - 16 * CosAt(m->direction), m->y - 16 * SinAt(m->direction), m->rotation, 0, 1.0, 1,
                        EffectHomingTrail, 0);
        }
        return;
    }
    if (m->state == StateDying) {
        SpawnExplosionTiny(1, m->x, m->y);   // shot down
        RequestSoundEffect(SoundEnemyDeath2);
        m->state = StateFree;
    }
}
