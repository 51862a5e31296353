// The drones of area 2: the orbit drone that circles toward a point around
// the player with one gun aimed into the arc below it, and the hover drone that
// stays above the player and sweeps two fan guns down at him.
#include "enemies/regular/area2_enemies.h"
#include "enemies/regular/area2_parts.h"

#include <cmath>
#include <cstdlib>

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr short OrbitGunKind = 19;
constexpr short FanGunKind = 20;
constexpr int GunShotKind = 1;
constexpr double DroneFullSpeed = 4.0;

bool FacesRight(const Enemy* e) { return e->facing >= 2; }

// Looks up the gun in the first part slot. It gives null when the drone has no parts or the stored
// index lies outside the pool, so callers must test the result.
EnemyPart* FirstGun(const Enemy* e) {
    if (e->partCountA < 1) return nullptr;
    const int slot = e->partListA[0];
    if (slot < 0 || slot >= EnemyPartPoolSize) return nullptr;
    return &EnemyPartPool[slot];
}

// A gun's phase is above zero from the start of its attack to the end, not just on the tick of a
// shot. This is how the drones know when to slow down or stop.
bool FirstGunFiring(const Enemy* e) {
    const EnemyPart* gun = FirstGun(e);
    return gun != nullptr && gun->phase > 0;
}

// Size of the turn still missing between the flight direction and the wanted one, without its
// sign. Angles run 1024 to the circle, with 0 to the right and 256 straight down, so 512 is the
// worst case.
int TurnLeft(double toward, double moveAngle) {
    return std::abs(AngleDiffInt(static_cast<short>(toward), WrapAngleInt(TruncToInt(moveAngle))));
}

void DroneBody(Enemy* e) {
    e->speed = 0.0;
    SetEnemyBox(e, 16, 16, 16);
    e->airborne = 1;
    // Both flight routines read their full speed back from work0 each tick and derive their other
    // speeds and the acceleration from it.
    e->work0 = DroneFullSpeed;
}

// The flight step of both drones after their steering: the swept move that
// bounces off walls (and kills in a full block), the propeller pictures and
// the special tiles. Answers whether it bounced.
bool FlyDrone(Enemy* e) {
    // The sweep works on copies and changes them through pointers. The caller must have set the
    // velocity for this tick first; a direction changed here takes effect in the next tick's
    // velocity.
    double x = e->x;
    double y = e->y;
    short direction = WrapAngleInt(TruncToInt(e->moveAngle));
    const short hit = SweepPoint(&x, e->boxHalfWidth, e->boxTop, e->boxBottom, 0, 1, e->x + e->velocityX,
                                 e->y + e->velocityY, 33.0, &y, &direction);
    e->x = x;
    e->y = y;
    bool bounced = false;
    // A full block is tested first because it gives no direction to bounce in. The dying state is
    // handled on the drone's next tick.
    if (hit == SweepBlocked) {
        e->state = StateDying;
    } else if (hit >= 0) {
        e->moveAngle = direction;
        e->bobAngle = direction;
        // While phase is above zero the drones skip their steering, so the bounce direction holds
        // for 64 ticks instead of being turned straight back into the wall.
        e->phase = 64;
        e->speed *= 0.5;
        bounced = true;
    }
    e->frame = static_cast<short>((e->age / 3) % 4);
    ProbeEnemySurface(e);
    return bounced;
}

// ---- Orbit drone ----------------------------------------------------------------

// Its wanted point lies 288 px from the player's head at this angle: above and
// left of him for a drone facing right, above and right for one facing left.
void PickOrbitAngle(Enemy* e) { e->timer = 640 + NextRandom() % 129 + (FacesRight(e) ? 0 : 128); }

void OrbitDroneSetup(Enemy* e) {
    e->radius = 24.0;
    e->hitPoints = e->maxHitPoints = 256;
    SetEnemyCircle(e, 0, 14, -8, -7);
    SetEnemyCircle(e, 1, 10, 13, -5);
    DroneBody(e);
    e->state = StateActive;
    AttachPartA(e, 0, OrbitGunKind, 0.0, 0.0, 256, nullptr, 0);
    // If attaching the gun freed the drone, the setup must stop. The active state is set before
    // the attachment so that it can't overwrite that result.
    if (e->state == StateFree) return;
    e->moveAngle = FacesRight(e) ? 128.0 : 384.0;
    PickOrbitAngle(e);
}

// Steers at a point on a circle around the player, which moves with him while the angle in timer
// stays the same until it is picked again. The velocity comes from last tick's angle and speed,
// and the steering below prepares the next one.
void OrbitDroneActive(Enemy* e) {
    const double full = e->work0;
    const bool firing = FirstGunFiring(e);
    e->velocityX = RotatedOffsetX(0.0, e->speed, 0.0, e->moveAngle);
    e->velocityY = RotatedOffsetY(0.0, e->speed, 0.0, e->moveAngle);
    if (e->phase > 0) {
        // Slow flight after a bounce.
        --e->phase;
        e->speed = Approach(e->speed, full / 20.0, firing ? full / 2.0 : full / 4.0);
    } else {
        e->targetX = RotatedOffsetX(PlayerHeadX(), 288.0, 0.0, e->timer);
        e->targetY = RotatedOffsetY(PlayerHeadAimY(), 288.0, 0.0, e->timer);
        const short toward = AngleBetween(e->x, e->y, e->targetX, e->targetY);
        e->moveAngle = TurnToward(toward, e->moveAngle, 4.8);
        // The further the drone still has to turn, the slower it flies, which tightens its curve.
        // With full speed 4.0, a turn of 144 left gives 4.0 * 432 / 576 = 3.0. The divisor lies
        // above 512, so even a half turn leaves some speed.
        const double wanted = firing ? full / 2.0 : full * (576 - TurnLeft(toward, e->moveAngle)) / 576.0;
        e->speed = Approach(e->speed, full / 20.0, wanted);
        if (e->age % 320 == 0) PickOrbitAngle(e);
    }
    // A bounce means the way to the old point was blocked, so another is chosen for when steering
    // resumes.
    if (FlyDrone(e)) PickOrbitAngle(e);
}

// Tracks the player within its arc and fires single shots. An attack needs a clear shot to begin,
// but once phase is above zero it runs to its end even if the view is lost.
void RunOrbitGun(EnemyPart* part, Enemy* owner) {
    part->facing = 0;
    PlacePartOnOwner(part);
    ApplyPartRecoil(part, 0.0);
    const double toHead = AngleBetween(part->x, part->y + part->bodyOffsetY, PlayerHeadX(), PlayerHeadAimY());
    // It aims into the lower half turn only.
    const double wanted = ClampAngleToArc(owner->angle, 64, 448, toHead);
    const double aim = part->aimAngle;
    const double muzzleX = RotatedOffsetX(part->x, 17.0, 0.0, aim);
    const double muzzleY = RotatedOffsetY(part->y, 17.0, 0.0, aim);
    // The gun must be within 64 of the wanted angle, which also rules out a player too far outside
    // the arc, since wanted is then clamped to its edge but the sight test follows the real aim.
    const bool ready = PlayerDeathTimer == 0 && std::fabs(AngleDiff(wanted, aim)) <= 64.0 &&
                       !IsOffScreen(muzzleX, muzzleY, 16.0, 1.0) && IsSightBlocked(aim, muzzleX, muzzleY) == 0;
    if (!ready) {
        part->timer -= 1;
    } else if (part->timer >= BalanceFrames(50, 0)) {
        part->timer = 0;
        part->phase = 1;
    }
    if (part->phase > 0) {
        part->timer = 0;
        // Phase is raised in the same tick that sets it to 1. If fireAt is 24, the shot leaves at
        // phase 24 and the attack ends at 48, so wind-up and recovery are about equally long.
        ++part->phase;
        const int fireAt = BalanceFrames(24, 0);
        if (part->phase == fireAt) {
            FireEnemyBullet(GunShotKind, 1, 0, 0, 0, muzzleX, muzzleY, 4.8, aim, 64.0, 0.0);
            part->recoil = 6.0;
        }
        if (part->phase >= 2 * fireAt) part->phase = 0;
    }
    part->aimAngle = TurnToward(wanted, part->aimAngle, 4.8);
    part->angle = part->aimAngle;
}

// ---- Hover drone ----------------------------------------------------------------

constexpr double HoverHeight = 192.0;

void HoverDroneSetup(Enemy* e) {
    e->radius = 32.0;
    e->hitPoints = e->maxHitPoints = 512;
    SetEnemyCircle(e, 0, 15, -14, -1);
    SetEnemyCircle(e, 1, 13, 0, -1);
    SetEnemyCircle(e, 2, 12, 18, -1);
    DroneBody(e);
    // Speed is set after DroneBody, which zeroes it.
    e->speed = 3.2;
    e->state = StateActive;
    // The sign of the x offset later decides each gun's base angle and sweep direction. The left
    // gun goes in first and is the one FirstGunFiring watches.
    AttachPartA(e, 0, FanGunKind, -23.0, 11.0, 256, nullptr, 0);
    if (e->state == StateFree) return;
    AttachPartA(e, 1, FanGunKind, 23.0, 11.0, 256, nullptr, 0);
    if (e->state == StateFree) return;
    e->targetX = PlayerHeadX() + (FacesRight(e) ? 16.0 : -16.0);
    e->targetY = PlayerHeadAimY() - HoverHeight;
    e->moveAngle = AngleBetween(e->x, e->y, PlayerHeadX(), PlayerHeadAimY() - HoverHeight);
}

void HoverDroneActive(Enemy* e) {
    const double full = e->work0;
    e->velocityX = RotatedOffsetX(0.0, e->speed, 0.0, e->moveAngle);
    e->velocityY = RotatedOffsetY(0.0, e->speed, 0.0, e->moveAngle);
    double wanted = full / 4.0;
    if (e->phase > 0) {
        --e->phase;
    } else {
        e->targetX = PlayerHeadX();
        e->targetY = PlayerHeadAimY() - HoverHeight;
        const short toward = AngleBetween(e->x, e->y, e->targetX, e->targetY);
        e->moveAngle = TurnToward(toward, e->moveAngle, 6.4);
        // Close to its place the drone brakes in two steps, from 4.0 to 1.0 inside 32 px and to
        // 0.25 inside 16 px, so it settles instead of shooting past. The turn then scales this:
        // 136 left at full speed gives 4.0 * 408 / 544 = 3.0.
        const double distance = std::hypot(e->targetX - e->x, e->targetY - e->y);
        double top = full;
        if (distance < 16.0) top = full / 16.0;
        else if (distance < 32.0) top = full / 4.0;
        wanted = top * (544 - TurnLeft(toward, e->moveAngle)) / 544.0;
    }
    // It stops in the air while its first gun fires.
    if (FirstGunFiring(e)) wanted = 0.0;
    e->speed = Approach(e->speed, full / 20.0, wanted);
    // The bounce result isn't needed here, because the target is taken anew from the player
    // whenever the drone steers.
    FlyDrone(e);
}

void HoverDroneDeath(Enemy* e) {
    SpawnEffect(e->x, e->y, static_cast<short>(NextRandom() % 1024), 0.0, 1.0, 0, 1,
                static_cast<short>(NextRandom() % 1024));
    SpawnExplosionSmall(1, 1, e->x, e->y);
    e->state = StateFree;
    RewardKill(2, 0, 0, e->x, e->y);
}

// The fan gun keeps its sweep in its reals: the sweep speed signed by its side,
// the current offset from its base angle, the offset of its next shot, and the
// base angle itself.
constexpr double SweepStep = 40.0;
constexpr double SweepEnd = 160.0;

void StartFanGun(EnemyPart* part) {
    part->radius = 32.0;
    part->state = StateActive;
    const bool rightSide = part->offsetX >= 0.0;
    const double speed = BalanceSpeed(1.8, 2);
    part->real1 = rightSide ? speed : -speed;
    // The two bases mirror each other around 256, straight down. A sweep of 160 takes the right
    // gun from 96 to 256 and the left from 416 to 256, so both close inward and end pointing down.
    part->real4 = rightSide ? 96.0 : 416.0;
    part->real2 = 0.0;
    part->real3 = 0.0;
    part->aimAngle = part->real4;
    part->angle = part->real4;
}

void RunFanGun(EnemyPart* part, Enemy* owner) {
    part->facing = 0;
    PlacePartOnOwner(part);
    ApplyPartRecoil(part, 0.0);
    const double muzzleX = RotatedOffsetX(part->x, 16.0, 0.0, part->aimAngle);
    const double muzzleY = RotatedOffsetY(part->y, 16.0, 0.0, part->aimAngle);
    const double base = part->real4;
    if (PlayerDeathTimer == 0 && !IsOffScreen(owner->x, owner->y, 16.0, 1.0)) {
        // Due, it waits until the drone is right above the player.
        if (part->timer >= BalanceFrames(100, 0) && std::fabs(owner->x - PlayerHeadX()) <= 16.0 &&
            PlayerHeadAimY() > owner->y) {
            part->real2 = 0.0;
            part->real3 = 0.0;
            part->timer = 0;
            part->phase = 1;
        }
    } else {
        part->timer -= 1;
    }
    if (part->phase > 0) {
        part->timer = 0;
        part->aimAngle = WrapAngle(base + part->real2);
        // This exact comparison relies on Approach landing precisely on its target. Shots fall at
        // offsets 0, 40, 80, 120 and 160, five in all; for the right gun that is 96, 136, 176, 216
        // and 256. At 160 phase drops to 0, and the next offset of 200 is never fired because a
        // new sweep clears it.
        if (part->real2 == part->real3) {
            FireEnemyBullet(GunShotKind, 1, 0, 0, 0, muzzleX, muzzleY, 3.6, part->aimAngle, 256.0, 0.0);
            part->recoil = 6.0;
            if (std::fabs(part->real3) >= SweepEnd) part->phase = 0;
            part->real3 = part->real2 + (part->offsetX >= 0.0 ? SweepStep : -SweepStep);
        }
        part->real2 = Approach(part->real2, std::fabs(part->real1), part->real3);
    } else {
        // Between sweeps the gun swings back to its base angle.
        part->aimAngle = TurnToward(base, part->aimAngle, 6.4);
    }
    part->angle = part->aimAngle;
}

// Shared life cycle of both gun kinds, with the kind's own start and run routines filled in at
// compile time. The owner is looked up anew each tick, and a gun without one frees itself before
// either routine can use it. The starting tick only sets up; running begins on the next.
template <void (*Start)(EnemyPart*), void (*Run)(EnemyPart*, Enemy*)>
void RunDroneGun(EnemyPart* part) {
    Enemy* owner = PartOwner(part);
    if (owner == nullptr || part->state == StateDying) {
        part->state = StateFree;
        return;
    }
    if (part->state == StateNew) Start(part);
    else if (part->state == StateActive) Run(part, owner);
}

void StartOrbitGun(EnemyPart* part) {
    part->radius = 32.0;
    part->state = StateActive;
}

}  // namespace

void EnemyArea2OrbitDrone(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: OrbitDroneSetup(enemy); break;
    case StateActive: OrbitDroneActive(enemy); break;
    // Reached by way of FlyDrone too, when the drone is caught in a full block, so that death
    // explodes and pays its reward like any other.
    case StateDying:
        SpawnExplosionSmall(1, 1, enemy->x, enemy->y);
        enemy->state = StateFree;
        RewardKill(1, 0, 0, enemy->x, enemy->y);
        break;
    default: break;
    }
}

void EnemyArea2HoverDrone(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: HoverDroneSetup(enemy); break;
    case StateActive: HoverDroneActive(enemy); break;
    case StateDying: HoverDroneDeath(enemy); break;
    default: break;
    }
}

void PartArea2OrbitDroneGun(EnemyPart* part) { RunDroneGun<StartOrbitGun, RunOrbitGun>(part); }

void PartArea2HoverDroneGun(EnemyPart* part) { RunDroneGun<StartFanGun, RunFanGun>(part); }
