// The boss of stage 115: a flying buzz-saw machine. It drops into the arena,
// hovers above the player and follows him, firing three-way volleys from two
// guns and releasing drones from two launchers on its back; every 560 frames
// of chasing it spins up its saw and charges at the player in a straight line
// until it meets a wall, each charge a little faster than the one before.
#include "enemies/stage/stage_115.h"

#include <cmath>

#include "enemies/regular/common_missiles.h"
#include "enemies/stage/boss_protocol.h"
#include "enemies/stage/stage_111.h"
#include "enemies/stage/stage_parts.h"
#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

// The body and its parts steer each other through a few shared fields. The body walks through its
// phases and writes the saw's phase, while the guns and the lower piece read the body's phase to
// swing aside or retract. A launcher whose own phase is above 0 makes the chasing body stand still
// and puts off the next charge. The body's timer3 in turn holds back guns and launchers, and its
// tilt carries into their aim. Drones fly on their own once created. Angles count 1024 to a full
// turn, 0 pointing right and 256 straight down, since y grows downward.
constexpr short BossFlag = 8;
constexpr short PartKind = 30;
constexpr int DroneKind = 8;
constexpr int ShotKind = 0;
constexpr int SoundMissile = 29;
constexpr int SoundBossDeath = 25;
constexpr short EffectShockRing = 4;

// Sub-kinds of the parts.
constexpr int RightGun = 0;
constexpr int LeftGun = 1;
constexpr int RightLauncher = 2;
constexpr int LeftLauncher = 3;
constexpr int LowerPiece = 4;
constexpr int BuzzSaw = 5;

// Phases of the body.
constexpr short DroppingIn = -2;
constexpr short Braking = -1;
constexpr short Chasing = 0;
// Keep the order of these values: the guns and the lower piece test phase < 1 to tell entry and
// chase from the saw attack.
constexpr short SpinningUp = 1;
constexpr short Charging = 2;

constexpr int ChaseFrames = 560;
constexpr int RecoilFrames = 64;

// A launcher counts as busy from the start of its opening until it is back in its rest pose, not
// just while drones leave. A launcher that does not exist counts as idle.
bool LauncherBusy(const Enemy* e) {
    for (int n = 0; n < 2; ++n) {
        const EnemyPart* p = OwnerListPart(e, true, n);
        if (p != nullptr && p->phase > 0) return true;
    }
    return false;
}

// Slot 3 of the A list must stay the saw's slot in BossSetup, just as LauncherBusy relies on B
// slots 0 and 1 being the launchers.
EnemyPart* SawOf(const Enemy* e) { return OwnerListPart(e, false, 3); }

void BossSetup(Enemy* e) {
    // A true result ends the setup here, before any part is attached or the boss is registered.
    if (FreeBeatenBoss(e, BossFlag)) return;
    e->radius = 64.0;
    e->hitPoints = e->maxHitPoints = 14000;
    e->activationMarginX = -1;
    e->activationMarginY = -1;
    SetEnemyCircle(e, 0, 49, 0, 0);
    e->speed = 0.0;
    e->x += 16.0;
    SetEnemyBox(e, 50, 50, 50);
    e->airborne = 1;
    e->state = StateActive;
    // A part that cannot be made frees the boss; the others are still made.
    AttachPartA(e, 0, PartKind, 0, 32, 0, nullptr, LowerPiece);
    AttachPartA(e, 1, PartKind, -32, 0, 256, nullptr, LeftGun);
    AttachPartA(e, 2, PartKind, 32, 0, 256, nullptr, RightGun);
    AttachPartA(e, 3, PartKind, 0, 0, 0, nullptr, BuzzSaw);
    AttachPartB(e, 0, PartKind, -12, -37, 256, nullptr, LeftLauncher);
    AttachPartB(e, 1, PartKind, 12, -37, 256, nullptr, RightLauncher);
    e->work0 = 0.0;
    e->work1 = 8.0;
    RegisterBoss(e, 1);
    e->phase = DroppingIn;
    e->timer = e->timer2 = e->timer3 = 0;
}

void Chase(Enemy* e) {
    const double headX = PlayerHeadX();
    const double headY = PlayerHeadAimY();
    e->targetX = headX;
    // The hover point lies 288 above the head but no higher than y 576: a head at 1000 gives 712,
    // a head at 800 gives 576 instead of 512.
    e->targetY = std::fmax(headY - 288.0, 576.0);
    const double dx = e->targetX - e->x;
    const double dy = e->targetY - e->y;
    const short toTarget = AngleBetween(e->x, e->y, e->targetX, e->targetY);
    e->moveAngle = TurnToward(toTarget, e->moveAngle, 6.4);
    const double distance = std::sqrt(dx * dx + dy * dy);
    // Full speed is 4 from a distance of 32 on, 1 inside that and 0.25 inside 16, so the boss
    // settles on its hover point instead of swinging across it.
    double base = distance < 32.0 ? 1.0 : 4.0;
    if (distance < 16.0) base *= 0.25;
    const double off = std::fabs(static_cast<double>(AngleDiffInt(toTarget, WrapAngleInt(TruncToInt(e->moveAngle)))));
    // Flying the wrong way costs speed while the heading turns: at a base of 4, an error of 272
    // gives 2, and a half turn of 512 still leaves about 0.24.
    double targetSpeed = base * (544.0 - off) / 544.0;
    EnemyPart* saw = SawOf(e);
    // Rewritten on each chase frame, this lets the saw run down after a charge. Recoil skips
    // Chase, so the saw keeps spinning until the recoil ends.
    if (saw != nullptr) saw->phase = 0;
    if (LauncherBusy(e)) {
        targetSpeed = 0.0;
    } else if (e->activeAge >= ChaseFrames) {
        e->timer2 = 0;
        e->phase = SpinningUp;
        if (saw != nullptr) saw->phase = 1;
    }
    e->speed = Approach(e->speed, 0.2, targetSpeed);
}

void SpinUp(Enemy* e) {
    e->speed = Approach(e->speed, 0.16, 0.0);
    // The wait counts from standstill: braking from speed 4 takes about 25 frames, then the 65th
    // frame at rest starts the charge.
    if (e->speed <= 0.0) ++e->timer2;
    if (e->timer2 > 64) {
        e->phase = Charging;
        // The aim is taken once and not corrected during the charge. The target sets just the
        // direction, not a stopping point; clamping x to 224-928 keeps a player near a side from
        // drawing the charge further outward.
        e->targetX = std::fmin(std::fmax(PlayerHeadX(), 224.0), 928.0);
        e->targetY = PlayerHeadAimY();
        e->moveAngle = AngleBetween(e->x, e->y, e->targetX, e->targetY);
        e->speed = e->work1;
        // The raised speed counts for the next charge: the first runs at 8, the second at 8.4, and
        // growth stops once the value is no longer below 10.4.
        if (e->work1 < 10.4) e->work1 += 0.4;
    }
}

void BossActive(Enemy* e) {
    if (e->timer3 > 0) --e->timer3;
    // The cooldown is reloaded on each frame of entry, spin-up, charge or launch, so it runs down
    // only in a chase with both launchers closed.
    if (LauncherBusy(e) || e->phase != Chasing) e->timer3 = BalanceFrames(64, 2);
    // Entry and braking move y directly without a map sweep, so walls do not stop them. Braking
    // from the full 6.4 takes about 64 frames and 208 units of height.
    if (e->phase == DroppingIn) {
        e->y += e->velocityY;
        e->velocityY = Approach(e->velocityY, 0.1, 6.4);
        if (e->y >= 544.0) e->phase = Braking;
    } else if (e->phase == Braking) {
        e->y += e->velocityY;
        e->velocityY = Approach(e->velocityY, 0.1, 0.0);
        if (e->velocityY <= 0.0) e->phase = Chasing;
    } else {
        // Velocity is taken before the phase steps below, so a speed or heading they set moves the
        // boss from the next frame on.
        e->velocityX = e->speed * CosAt(e->moveAngle);
        e->velocityY = e->speed * SinAt(e->moveAngle);
        // Recoil goes before the phases and ends in Chasing whichever was running. A charge at 8
        // rebounds at 4 and slows to 1, so the timer ends it; a slow bump that leaves the speed
        // under 1 ends after one frame. A spin-up cut short restarts soon, as its age was not
        // reset.
        if (e->timer > 0) {
            --e->timer;   // bounce recoil
            e->speed = Approach(e->speed, 0.2, LauncherBusy(e) ? 0.0 : 1.0);
            if (e->timer == 0 || e->speed < 1.0) e->phase = Chasing;
        } else if (e->phase == Chasing) {
            Chase(e);
        } else if (e->phase == SpinningUp) {
            SpinUp(e);
        } else if (e->phase == Charging) {
            // Held at 0 during the charge, the age starts again at the wall hit, so the recoil is
            // part of the next 560 frames.
            e->activeAge = 0;
        }
        double x = e->x;
        double y = e->y;
        short direction = static_cast<short>(WrapAngleInt(TruncToInt(e->moveAngle)));
        // The sweep takes the heading in direction and moves x and y as far as the way is free;
        // after a hit, direction holds the heading for the rebound.
        const short hit = SweepPoint(&x, e->boxHalfWidth, e->boxTop, e->boxBottom, 0, 1, e->x + e->velocityX,
                                     e->y + e->velocityY, 33, &y, &direction);
        e->x = x;
        e->y = y;
        if (hit >= 0) {   // a surface, or blocked (1024)
            e->moveAngle = direction;
            e->auxShort = direction;
            e->timer = RecoilFrames;
            e->speed /= 2.0;
        }
    }
    const double toHead = AngleBetween(e->x, e->y, PlayerHeadX(), PlayerHeadAimY());
    // The tilt is 0 when the player is straight below and stays within 128, an eighth of a turn,
    // to either side. It is kept as a double in work0 because steps of 3.2 would lose their
    // fraction in the short angle.
    e->work0 = ClampAngleToArc(0, 896, 128, WrapAngle(TurnToward(WrapAngle(toHead - 256.0), e->work0, 3.2)));
    e->angle = static_cast<short>(TruncToInt(e->work0));
}

void BossExplode(Enemy* e) {
    // Until the final blast, a burst appears every 6 frames at a random point up to 120 to either
    // side and 50 above or below the centre.
    if (e->age % 6 == 0) {
        const double a = NextRandom() % 241;
        const double b = NextRandom() % 101;
        SpawnExplosionLarge(1, 0, 0, e->x + a - 120.0, e->y + b - 50.0);
    }
    if (e->age < 120) return;
    e->age = 0;
    e->state = StateFree;
    e->frame = -1;
    SpawnExplosionLarge(1, 1, 1, e->x, e->y);
    SpawnEffect(e->x, e->y, 0, 0.0, 1.0, 0, EffectShockRing, 0);
    RequestSoundEffect(SoundBossDeath);
    ShakeActive = 1;
    ShakeCounter = 0;
    ShakeDuration = 64;
    BossFightActive = 0;
    RewardKill(32, 128, 1, e->x, e->y);
}

// ---- Parts -----------------------------------------------------------------------

// The guns and launchers start an attack only while the player lives, the
// part stands in its rest pose and the body's cooldown is over; otherwise
// their timers are held.
bool MayStart(const EnemyPart* p, const Enemy* owner) {
    // The exact comparison with 256 relies on TurnToward ending on its target value, as do the
    // pose tests in RunLauncher.
    return PlayerDeathTimer == 0 && p->real1 == 256.0 && owner->timer3 <= 0;
}

void RunGun(EnemyPart* p, Enemy* owner, int sub) {
    PlacePartOnOwner(p);
    ApplyPartRecoil(p, 0.0);
    p->angle = p->aimAngle = WrapAngle(owner->angle + p->real1);
    if (owner->phase < 1) p->real1 = TurnToward(256.0, p->real1, 8.0);
    else p->real1 = TurnToward(sub == LeftGun ? 0.0 : 512.0, p->real1, 4.0);
    const double side = sub == LeftGun ? 17.0 : -17.0;
    const double mx = RotatedOffsetX(p->x, 54.0, side, p->aimAngle);
    const double my = RotatedOffsetY(p->y, 54.0, side, p->aimAngle);
    if (MayStart(p, owner)) {
        if (p->timer >= BalanceFrames(96, 2)) {
            p->timer = 0;
            p->phase = 1;
        }
    } else {
        // Taking one off cancels the frame's own count, so a held gun resumes its wait where it
        // stopped instead of starting over.
        p->timer -= 1;
    }
    // Reached in the same frame that sets the phase, so a volley takes one frame. All three shots
    // leave one muzzle, the outer two 80, about 28 degrees, to either side.
    if (p->phase == 1) {
        p->timer = 0;
        constexpr double Spreads[3] = {-80.0, 80.0, 0.0};
        for (double spread : Spreads) {
            FireEnemyBullet(ShotKind, 1, 0, 0, 0, mx, my, 3.3, WrapAngle(p->aimAngle + spread), 64.0, 0.0);
        }
        p->recoil = 6.0;
        p->phase = 0;
    }
}

// The phases run from rest (0) through opening (1) and releasing (2) to closing (3). MayStart
// guards just the first step, so a launch under way finishes even if the player dies. Turning 256
// at 8 a frame takes 32 frames each way.
void RunLauncher(EnemyPart* p, Enemy* owner, int sub) {
    PlacePartOnOwner(p);
    p->angle = p->aimAngle = WrapAngle(owner->angle + p->real1);
    if (MayStart(p, owner)) {
        if (p->timer >= BalanceFrames(p->work2, 2)) {
            p->timer = 0;
            p->phase = 1;
            // Each launch shortens the next wait by 8, from 192 down to 96 after twelve launches.
            if (p->work2 > 96) p->work2 -= 8;
        }
    } else {
        p->timer -= 1;
    }
    if (p->phase == 1) {
        p->timer = 0;
        p->real1 = TurnToward(p->real2, p->real1, 8.0);
        if (p->real1 == p->real2) {
            p->phase = 2;
            p->work1 = 0;
        }
    } else if (p->phase == 2) {
        ++p->work1;
        p->timer = 0;
        const int s = sub == RightLauncher ? 1 : -1;
        const double lx = RotatedOffsetX(owner->x, 32.0 * s, -8.0, owner->angle);
        const double ly = RotatedOffsetY(owner->y, 32.0 * s, -8.0, owner->angle);
        // This base points to the body's top. With the body upright, the right launcher's headings
        // are 0, 960 and 896: level, then 22.5 and 45 degrees upward. The left launcher mirrors
        // them through s.
        const int base = owner->angle - 256;
        // Three drones, ever slower and wider.
        if (p->work1 == BalanceFrames(20, 2)) CreateMissile(DroneKind, static_cast<short>(5 * s), lx, ly, WrapAngleInt(base + 256 * s));
        if (p->work1 == BalanceFrames(60, 2)) CreateMissile(DroneKind, static_cast<short>(3 * s), lx, ly, WrapAngleInt(base + 192 * s));
        if (p->work1 == BalanceFrames(100, 2)) CreateMissile(DroneKind, static_cast<short>(s), lx, ly, WrapAngleInt(base + 128 * s));
        // The steps are matched by equality, so work1 must rise by exactly one a frame: a skipped
        // value would lose a drone or, here, leave the launcher open and the boss standing.
        if (p->work1 == BalanceFrames(120, 2)) p->phase = 3;
    } else if (p->phase == 3) {
        p->real1 = TurnToward(256.0, p->real1, 8.0);
        if (p->real1 == 256.0) p->phase = 0;
    }
}

void RunLowerPiece(EnemyPart* p, const Enemy* owner) {
    PlacePartOnOwnerSmoothly(p, 3);
    ApplyPartRecoil(p, 0.0);
    // Turning at half the body's 3.2 a frame, the piece trails behind when the body tilts.
    p->angle = TurnToward(owner->angle, p->angle, 1.6);
    p->offsetY = Approach(p->offsetY, 3.2, owner->phase < 1 ? 32.0 : 0.0);   // retracted while charging
}

}  // namespace

void EnemyStage115Boss(Enemy* enemy) {
    switch (enemy->state) {
        case StateNew: BossSetup(enemy); break;
        case StateActive: BossActive(enemy); break;
        case StateDying:
            SpawnExplosionLarge(1, 0, 0, enemy->x, enemy->y);
            enemy->state = 4;
            // The death sequence times itself by age, so it must start from 0 here.
            enemy->age = 0;
            break;
        case 4: BossExplode(enemy); break;
        default: break;
    }
    FeedBossGauge(enemy);
}

void PartStage115Boss(EnemyPart* part) {
    Enemy* owner = PartOwner(part);
    if (owner == nullptr) return;
    // The sub-kind is read from frame on every call, so the part routines must not use frame for
    // animation.
    const int sub = part->frame;
    if (part->state == StateNew) {
        if (sub == BuzzSaw) {
            StartBossBuzzSaw(part);
            part->brightnessOverride = 255;
            return;
        }
        part->radius = sub == LowerPiece ? 64.0 : 96.0;
        part->real1 = part->angle;   // the pose angle, 256 for guns and launchers
        if (sub == RightLauncher || sub == LeftLauncher) {
            part->real2 = sub == LeftLauncher ? 512.0 : 0.0;   // the launch pose
            part->work1 = 0;
            part->work2 = 192;   // launch interval
        }
        part->state = StateActive;
        return;
    }
    if (part->state == StateDying) {
        if (sub == BuzzSaw) StopBossSawLoop();   // it ends with its owner
        else part->state = StateFree;
        return;
    }
    if (part->state != StateActive) return;
    switch (sub) {
        case RightGun:
        case LeftGun: RunGun(part, owner, sub); break;
        case RightLauncher:
        case LeftLauncher: RunLauncher(part, owner, sub); break;
        case LowerPiece: RunLowerPiece(part, owner); break;
        case BuzzSaw:
            part->facing = owner->facing;
            RunBossBuzzSaw(part, owner, true);
            break;
        default: break;
    }
}

void MissileStage115Drone(Missile* missile) {
    Missile* m = missile;
    // The size of param sets speed and waiting time, its sign just the spin: 5, 3 and 1 give
    // launch speeds of 9, 6 and 3.
    const int p = m->param < 0 ? -m->param : m->param;
    if (m->state == StateNew) {
        m->radius = 32.0;
        m->margin = -1.0;
        SetMissileBody(m, -1, 25, 0, 0, 0, 0, 0);
        m->contactDamage = 150;
        m->velocityX = m->velocityY = 0.0;
        m->frame = 0;
        m->timer = 0;
        m->speed = 1.5 + 1.5 * p;
        m->work0 = m->speed;
        m->timer2 = m->param >= 0 ? 1 : -1;   // its spin's sense
        // An eighth of the launch speed per frame stops any drone in 8 frames, whatever its speed.
        m->work1 = m->speed * 0.125;
        m->rotation = static_cast<short>(WrapAngleInt(TruncToInt(m->direction)));
        RequestSoundEffect(SoundMissile);
        m->state = StateActive;
    } else if (m->state == StateActive) {
        m->velocityX = m->speed * CosAt(m->direction);
        m->velocityY = m->speed * SinAt(m->direction);
        m->x += m->velocityX;
        m->y += m->velocityY;
        UnfoldAndSpinDrone(m, m->timer2);
        if (m->phase == 0) {
            if (++m->timer >= 12) {
                m->phase = 1;
                m->timer = 0;
            }
        } else if (m->phase == 1) {
            m->speed = Approach(m->speed, m->work1, 0.0);
            if (m->velocityY == 0.0) ++m->timer;
            // The limits are 96, 112 and 128 frames for a param of 5, 3 and 1.
            if (m->timer > 8 * (17 - p)) {   // it hangs longer the slower it was launched
                m->phase = 2;
                m->timer = 0;
                // The player is aimed at once, here; afterwards the drone flies straight on.
                m->direction = AngleBetween(m->x, m->y, PlayerHeadX(), PlayerHeadAimY());
            }
        } else {
            // The second flight is slower than the launch: a drone launched at 9 gains 1.125 a
            // frame up to 7.2.
            m->speed = Approach(m->speed, m->work1, 0.8 * m->work0);
        }
    } else if (m->state == StateDying) {
        BurstMissile(m, 1);
    }
}
