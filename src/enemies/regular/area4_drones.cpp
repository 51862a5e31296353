// The drone hatch of area 4 and its dart drones: the hatch opens at intervals
// and lets out six drones, one after another; each flies out, brakes, fires
// one shot if its gun bears on the player, and then charges at where he was,
// dying against the first wall.
#include <cmath>

#include "enemies/regular/area4_enemies.h"
#include "enemies/regular/area4_parts.h"
#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

// The first term is the drone's kind number, as DiveBomberCode in the gunship source is built on
// DiveBomberKind.
constexpr int DartDroneCode = 17 + 64 * 2;
constexpr short DroneGunKind = 17;
constexpr int DronesPerCycle = 6;
constexpr short DoorOpen = 5;
constexpr double DroneSpeed = 2.8;
// Braking from 2.8 to rest, or winding up again for the charge, takes 2.8 / 0.175 = 16 frames.
constexpr double DroneAcceleration = 0.175;
constexpr double FlyOutDistance = 96.0;
constexpr double FreeFlight = 32.0;   // no wall stops a drone this close to its hatch
constexpr int SmallShotKind = 5;
constexpr int SoundEnemyDeath2 = 24;

double HeadY() { return GetPlayerCircleY(2); }

// ---- Drone hatch ----------------------------------------------------------------

void HatchSetup(Enemy* e) {
    e->radius = 32.0;
    e->hitPoints = e->maxHitPoints = 640;
    SetEnemyCircle(e, 0, 12, 4, -12);
    SetEnemyCircle(e, 1, 12, 4, 12);
    SetEnemyCircle(e, 2, 18, 16, 0);
    SetEnemyBox(e, 16, 16, 16);
    // The hatch moves 16 px back against its facing and 16 px along the other axis. At angle 0 it
    // ends 16 px left and 16 px down, at angle 256 (down) 16 px up and 16 px right.
    e->x -= 16.0 * CosAt(e->angle);
    e->y -= 16.0 * SinAt(e->angle);
    if (e->angle % 512 == 256) e->x += 16.0;
    if (e->angle % 512 == 0) e->y += 16.0;
    e->timer3 = BalanceFrames(244, 0);
    e->state = StateActive;
}

// phase is both the "cycle running" flag and the clock of the door. It starts at 1 and the door
// gains a frame on each multiple of 3, so frame 5 comes at phase 15; the launches follow, and then
// the same count closes the door.
void HatchActive(Enemy* e) {
    if (e->phase > 0) {
        ++e->phase;
        if (e->timer2 < DronesPerCycle && e->frame < DoorOpen) {
            if (e->phase % 3 == 0) ++e->frame;
        } else if (e->timer2 < DronesPerCycle) {
            ++e->timer;
            const int interval = BalanceFrames(12, 0);
            // The first condition skips the first multiple, so the door stands open for two
            // intervals before a drone leaves. With an interval of 12 the launches fall on timer
            // 24, 36, 48, 60, 72 and 84.
            if (e->timer > interval && e->timer % interval == 0) {
                CreateEnemy(DartDroneCode, 0, e->x, e->y, e->angle, e->mapColumn, e->mapRow, 1, 0);
                // After the last drone the door's closing count starts.
                if (++e->timer2 == DronesPerCycle) e->phase = 1;
            }
        } else {
            if (e->phase % 3 == 0 && e->frame > 0) --e->frame;
            if (e->frame == 0) e->phase = 0;
        }
    }
    // A cycle that falls due off screen or while the player is dying is skipped.
    if (e->age >= e->timer3 && e->age % e->timer3 == 0) {
        // age is the cycle clock and restarts even when the cycle is skipped, so the next chance
        // comes a whole period later. The >= test above keeps age 0, which divides evenly, from
        // starting a cycle.
        e->age = 0;
        if (PlayerDeathTimer == 0 && !IsOffScreen(e->x, e->y, e->radius, 1.0)) {
            e->phase = 1;
            e->timer = 0;
            e->timer2 = 0;
        }
    }
    // The middle circle has its radius of 18 only while the door is fully shut. The two side
    // circles stay as they are.
    e->circleRadius[2] = static_cast<short>(e->frame == 0 ? 18 : 0);
}

void HatchDeath(Enemy* e) {
    SpawnExplosionSmall(1, 1, e->x, e->y);
    e->state = StateFree;
    // The reward point lies 16 px ahead, which undoes the step back taken along the facing in
    // HatchSetup.
    RewardKill(1, 0, 0, e->x + 16.0 * CosAt(e->angle), e->y + 16.0 * SinAt(e->angle));
}

// ---- Dart drone -----------------------------------------------------------------

void DroneSetup(Enemy* e) {
    e->radius = 24.0;
    e->hitPoints = e->maxHitPoints = 12;
    e->activationMarginX = -1.0;
    e->activationMarginY = -1.0;
    SetEnemyCircle(e, 0, 14, 0, 0);
    SetEnemyBox(e, 16, 16, 16);
    // Set before the attach, because a later write would bring back a drone that the attach had
    // freed.
    e->state = StateActive;
    AttachPartB(e, 0, DroneGunKind, 0.0, 0.0, AngleBetween(e->x, e->y, PlayerHeadX(), HeadY()), nullptr, 0);
    if (e->state == StateFree) return;
    e->work0 = DroneSpeed;
    e->speed = DroneSpeed;
    e->work1 = DroneAcceleration;
    // Length of path flown so far; it decides when the drone brakes and when walls begin to count.
    e->work2 = 0.0;
    e->frame = 0;
    e->airborne = 1;
    e->active = 1;
}

// Phases: 0 flies out, 1 brakes, 2 waits for the gun, 3 takes aim for one frame, 4 charges. The
// velocity is worked out before the phase is handled, so a change of speed or heading moves the
// drone from the next frame on.
void DroneActive(Enemy* e) {
    e->despawnOffView = 0;
    e->velocityX = e->speed * CosAt(e->moveAngle);
    e->velocityY = e->speed * SinAt(e->moveAngle);
    e->work2 += e->speed;
    switch (e->phase) {
    case 0:
        // At 2.8 px a frame this is passed on frame 35, with 98 px flown.
        if (e->work2 > FlyOutDistance) e->phase = 1;
        break;
    case 1:
        e->speed = Approach(e->speed, DroneAcceleration, 0.0);
        if (e->speed == 0.0) e->phase = 2;
        break;
    case 3:
        e->phase = 4;
        // The player's position is read once, so the charge is a straight line that he can step
        // out of.
        e->moveAngle = AngleBetween(e->x, e->y, PlayerHeadX(), HeadY());
        break;
    case 4: e->speed = Approach(e->speed, DroneAcceleration, DroneSpeed); break;
    default: break;   // 2: its gun ends the wait
    }
    // The first 11 frames (30.8 px) move the drone without a wall test; the sweep starts on the
    // twelfth.
    if (e->work2 <= FreeFlight) {
        e->x += e->velocityX;
        e->y += e->velocityY;
    } else {
        double x = e->x;
        double y = e->y;
        short direction = WrapAngleInt(TruncToInt(e->moveAngle));
        const short hit = SweepPoint(&x, e->boxHalfWidth, e->boxTop, e->boxBottom, 0, 1, e->x + e->velocityX,
                                     e->y + e->velocityY, 33.0, &y, &direction);
        e->x = x;
        e->y = y;
        if (hit >= 0) e->state = StateDying;
    }
    // The spin is separate from the flight, which follows moveAngle.
    e->angle = WrapAngleInt(e->angle + 48);
    ProbeEnemySurface(e);
}

// A drone that flew into a wall ends here too, so RewardKill is called for it just as for one shot
// down.
void DroneDeath(Enemy* e) {
    SpawnExplosionTiny(1, e->x, e->y);
    e->state = StateFree;
    RequestSoundEffect(SoundEnemyDeath2);
    RewardKill(1, 0, 0, e->x, e->y);
}

// ---- The drone's gun --------------------------------------------------------------

// A 16-frame sequence of four beats once the drone has waited: the shot on
// the second beat, the charge on the fourth.
void GunActive(EnemyPart* p, Enemy* owner) {
    PlacePartOnOwner(p);
    // Until the charge the gun follows the player; from phase 3 on it swings to the line of the
    // charge.
    const double target =
        owner->phase > 2 ? owner->moveAngle : AngleBetween(p->x, p->y, PlayerHeadX(), HeadY());
    const double muzzleX = p->x + 13.0 * CosAt(p->aimAngle);
    const double muzzleY = p->y + 13.0 * SinAt(p->aimAngle);
    // The wait counts only while the drone hangs still. The drone never returns to phase 2, so the
    // sequence runs once in its life.
    if (owner->phase != 2) p->timer = 0;
    if (p->timer >= BalanceFrames(24, 0)) {
        p->timer = 0;
        p->phase = 1;
        p->work1 = 0;
    }
    if (p->phase > 0) {
        p->timer = 0;
        ++p->phase;
        // phase goes from 1 to 2 in the starting call, and the beats fall on 4, 8, 12 and 16.
        // work1 numbers them from 0, so the shot is at 8 and the charge at 16.
        if (p->phase % 4 == 0) {
            const int beat = p->work1;
            // A shot that fails these tests is lost, not postponed: the beats run on and the
            // charge still comes. 64 is a sixteenth of the 1024-unit circle, or 22.5 degrees to
            // either side.
            if (beat == 1 && PlayerDeathTimer == 0 && owner->phase == 2 &&
                std::abs(AngleDiff(target, p->aimAngle)) <= 64.0 && !IsOffScreen(muzzleX, muzzleY, 16.0, 1.0)) {
                FireEnemyBullet(SmallShotKind, 1, 0, 0, 0, muzzleX, muzzleY, 4.0, p->aimAngle, 64.0, 0.0);
                p->recoil = 6.0;
            }
            if (beat == 3) {
                p->phase = 0;
                // This releases the drone from phase 2, which DroneActive does not leave by
                // itself.
                owner->phase = 3;
            }
            p->work1 = beat + 1;
        }
    }
    // Turning comes last, so the shot above left along the aim of the previous call.
    p->aimAngle = TurnToward(target, p->aimAngle, 4.4);
    p->angle = p->aimAngle;
}

}  // namespace

void EnemyArea4DroneHatch(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: HatchSetup(enemy); break;
    case StateActive: HatchActive(enemy); break;
    case StateDying: HatchDeath(enemy); break;
    default: break;
    }
}

void EnemyArea4DartDrone(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: DroneSetup(enemy); break;
    case StateActive: DroneActive(enemy); break;
    case StateDying: DroneDeath(enemy); break;
    default: break;
    }
}

void PartArea4DartDroneGun(EnemyPart* part) {
    Enemy* owner = PartOwner(part);
    // The gun does not outlive its drone: once the owner is gone, the part frees itself on its
    // next call.
    if (owner == nullptr || part->state == StateDying) {
        part->state = StateFree;
        return;
    }
    if (part->state == StateNew) {
        part->radius = 16.0;
        part->state = StateActive;
        return;
    }
    if (part->state == StateActive) GunActive(part, owner);
}
