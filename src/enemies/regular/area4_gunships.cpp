// More area 4 enemies: the gunship that holds station 352 px beside the
// player at his height and fires bursts of three heavy shots straight ahead;
// the invisible drop spawner that rains dive bombers across a 384-px band; and
// the bobbing cross turret whose four guns fire and turn an eighth of a turn,
// which can be knocked out but materialises again.
#include <cmath>

#include "enemies/regular/area4_enemies.h"
#include "enemies/regular/area4_parts.h"
#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

// ---- Gunship ----------------------------------------------------------------------

constexpr double GunshipTopSpeed = 4.8;
// Kept to the right of the player by a gunship that faces left, and to his left by the other.
constexpr double StationDistance = 352.0;
constexpr double MuzzleAhead = 55.0;
constexpr int HeavyShotKind = 3;

bool FacesLeft(const Enemy* e) { return e->directionX < 0; }
double HeadY() { return GetPlayerCircleY(2); }

void GunshipSetup(Enemy* e) {
    e->radius = 64.0;
    e->hitPoints = e->maxHitPoints = 1280;
    SetEnemyCircle(e, 0, 33, -7, 0);
    e->speed = 0.0;
    SetEnemyBox(e, 24, 24, 24);
    e->airborne = 1;
    // It keeps the side it was made on for its whole life.
    e->directionX = static_cast<short>(e->x >= 576.0 ? -1 : 1);
    e->facing = e->turnTarget = static_cast<short>(FacesLeft(e) ? 0 : 3);
    e->facing6 = static_cast<short>(FacesLeft(e) ? 0 : 5);
    // The first heading aims at a point 192 px from the player on the gunship's own side;
    // GunshipActive then steers for the full station distance.
    e->moveAngle = AngleBetween(e->x, e->y, PlayerHeadX() + (FacesLeft(e) ? 192.0 : -192.0), HeadY());
    e->timer = 0;
    e->work0 = GunshipTopSpeed;
    e->state = StateActive;
}

// phase > 0 counts the frames left after a bounce, timer > 0 means a burst is running, timer2
// counts its shots, and activeAge is the reload clock. That clock is not counted up here, only
// held back or cleared.
void GunshipActive(Enemy* e) {
    e->velocityX = e->speed * CosAt(e->moveAngle);
    e->velocityY = e->speed * SinAt(e->moveAngle);
    double wanted;
    if (e->phase <= 0) {
        double stationX = PlayerHeadX() + (FacesLeft(e) ? StationDistance : -StationDistance);
        // The station is kept on the gunship's side of the area. With the player at x 300, a
        // left-facing gunship would want 652 but holds 768; with him at 800, a right-facing one
        // would want 448 but holds 384.
        if (FacesLeft(e) && stationX < 768.0) stationX = 768.0;
        if (!FacesLeft(e) && stationX > 384.0) stationX = 384.0;
        e->targetX = stationX;
        e->targetY = HeadY();
        const short toStation = AngleBetween(e->x, e->y, e->targetX, e->targetY);
        e->moveAngle = TurnToward(toStation, e->moveAngle, GunshipTopSpeed);
        // Full speed heading straight for it, slower the more it must turn.
        const short off = AngleDiffInt(toStation, WrapAngleInt(TruncToInt(e->moveAngle)));
        // Straight ahead gives the full 4.8, a quarter turn off (256) about 2.67, and dead astern
        // (512) about 0.53, so it keeps moving while it comes round.
        wanted = (576 - std::abs(off)) * GunshipTopSpeed / 576.0;
    } else {
        // After a bounce it does not steer for its station, but drifts on the new heading at a
        // wanted speed of 1.2 until the count runs out.
        --e->phase;
        wanted = GunshipTopSpeed / 4.0;
    }
    // The step is 0.24 a frame, so a gunship at full speed needs 20 frames to stop. It brakes to a
    // halt for as long as a burst runs.
    e->speed = Approach(e->speed, GunshipTopSpeed / 20.0, e->timer > 0 ? 0.0 : wanted);
    double x = e->x;
    double y = e->y;
    short direction = WrapAngleInt(TruncToInt(e->moveAngle));
    // The sweep takes copies of the position and heading and changes them; the results are stored
    // back below, and direction then holds the heading after the bounce.
    const short hit = SweepPoint(&x, e->boxHalfWidth, e->boxTop, e->boxBottom, 0, 1, e->x + e->velocityX,
                                 e->y + e->velocityY, 33.0, &y, &direction);
    e->x = x;
    e->y = y;
    // Being blocked is fatal, while a plain wall hit only turns the gunship away.
    if (hit == SweepBlocked) e->state = StateDying;
    if (hit >= 0) {
        e->moveAngle = direction;
        e->bobAngle = direction;   // the last bounce
        e->phase = 64;
        e->speed *= 0.5;
    }
    const double muzzleX = e->x + (FacesLeft(e) ? -MuzzleAhead : MuzzleAhead);
    const double ahead = FacesLeft(e) ? 512.0 : 0.0;
    // The player must be within 22.5 degrees (64 of 1024 units) of straight ahead, seen from the
    // muzzle and not from the hull.
    const bool sighted = PlayerDeathTimer == 0 &&
                         std::fabs(AngleDiff(AngleBetween(muzzleX, e->y, PlayerHeadX(), HeadY()), ahead)) <= 64.0 &&
                         !IsOffScreen(muzzleX, e->y, 0.0, 1.0);
    // Keeps the firing block from also running in the frame that starts the burst, so timer is
    // still 1 when the next call begins.
    bool burstStarts = false;
    if (!sighted) {
        --e->activeAge;   // held
    } else if (e->activeAge >= FifthSlotFrames(e, 64, 32, 48)) {
        e->activeAge = 0;
        e->timer = 1;
        e->timer2 = 0;
        burstStarts = true;
    }
    // A burst that has begun is finished even if the player leaves the sights. The reload clock
    // stays at 0 until it is over.
    if (!burstStarts && e->timer > 0) {
        e->activeAge = 0;
        ++e->timer;
        // The test against 8 drops the multiple at 6, so the three shots fall on timer 12, 18 and
        // 24, and the third ends the burst.
        if (e->timer > 8 && e->timer % 6 == 0) {
            FireEnemyBullet(HeavyShotKind, 1, 0, 0, 0, muzzleX, e->y, 5.6, ahead, 64.0, 0.0);
            if (++e->timer2 >= 3) e->timer = 0;
        }
    }
    e->frame = static_cast<short>((e->age / 3) % 12);
    ProbeEnemySurface(e);
}

// ---- Drop spawner -----------------------------------------------------------------

constexpr int DiveBomberCode = 4 + 64 * 2;
// Index into EnemyCensus; the same number is the first term of DiveBomberCode.
constexpr int DiveBomberKind = 4;
constexpr int MostBombers = 24;
constexpr int DropsPerRun = 10;
constexpr double DropStep = 96.0;
constexpr double DropReach = 192.0;

void SpawnerSetup(Enemy* e) {
    e->radius = 96.0;
    e->hitMode = HitNone;
    e->activationMarginX = -1.0;
    e->activationMarginY = -1.0;
    e->frame = -1;
    e->timer3 = BalanceFrames(160, 0);
    e->timer = 0;
    e->work0 = 0.0;
    e->work1 = DropStep;
    e->state = StateActive;
}

// work0 is the sideways offset of the next drop and work1 the signed step to the one after it. A
// run drops at 0, 96, 192, 96, 0, -96, -192, -96, 0 and 96. Neither field is reset, so the
// following run carries on at 192.
void SpawnerActive(Enemy* e) {
    if (e->phase > 0) {
        ++e->phase;
        // At the limit the beat passes without a drop and is not counted, so the run lasts longer
        // instead of losing bombers.
        if (e->phase % 8 == 0 && EnemyCensus[DiveBomberKind][1] < MostBombers) {
            // The bomber appears 32 px above the top of the view, at angle 256, which is straight
            // down.
            CreateEnemy(DiveBomberCode, 0, e->x + e->work0, -CameraY - 32.0, 256, e->mapColumn, e->mapRow, 1, 0);
            ++e->timer;
            e->work0 += e->work1;
            if (e->work0 >= DropReach) e->work1 = -DropStep;
            if (e->work0 <= -DropReach) e->work1 = DropStep;
        }
        if (e->timer >= DropsPerRun) e->phase = 0;
    }
    // age is cleared whether or not a run starts, so a spawner that is off screen when its time
    // comes waits a full period again.
    if (e->age >= e->timer3 && e->age % e->timer3 == 0) {
        e->age = 0;
        if (!IsOffScreenX(e->x, 96.0, 1.0)) {
            e->phase = 1;
            e->timer = 0;
        }
    }
}

// ---- Cross turret -----------------------------------------------------------------

constexpr short CrossGunKind = 28;
constexpr short AwakeFrame = 4;
constexpr short WreckFrame = 5;
// A state of this turret alone. It shares a switch with the common states and is copied to the
// guns, so it must differ from those.
constexpr short StateWreck = 4;
constexpr int TurretHitPoints = 32;

void TurretSetup(Enemy* e) {
    e->hitPoints = e->maxHitPoints = TurretHitPoints;
    SetEnemyCircle(e, 0, 12, 0, 0);
    e->radius = 16.0;
    SetEnemyBox(e, 8, 16, 16);
    e->state = StateActive;
    // The four guns start a quarter turn apart. An attach can free the turret, which ends the loop
    // and then the setup.
    for (short i = 0; i < 4 && e->state != StateFree; ++i) AttachPartA(e, i, CrossGunKind, 0.0, 0.0, 256 * i, nullptr, 0);
    if (e->state == StateFree) return;
    // The spawn angle serves only to choose a half-cell shift: 0 moves right, 256 down and 128
    // both ways. It is cleared below once it has been used.
    if (e->angle == 0) e->x += 16.0;
    if (e->angle == 256) e->y += 16.0;
    if (e->angle == 128) {
        e->x += 16.0;
        e->y += 16.0;
    }
    e->work0 = e->x;
    e->work1 = e->y;
    e->frame = AwakeFrame;
    e->angle = 0;
    e->hitMode = HitNone;
    e->timer = e->timer2 = 0;
    e->activeAge = 0;
    // phase -1 means dormant: the turret cannot be hit and its guns stay in. TurretActive sets 0
    // once it has fully appeared.
    e->phase = -1;
}

void TurretActive(Enemy* e) {
    // Every cross turret of a stage bobs in step with the frame counter.
    e->x = e->work0;
    // moveAngle advances 2 units a frame, so one bob of 16 px up and down takes 512 frames.
    e->y = e->work1 + 16.0 * CosAt(e->moveAngle);
    e->moveAngle = WrapAngleInt(2 * FrameCounter);
    if (e->phase != -1) return;
    if (e->activeAge > 160) {
        e->hitMode = HitContactAndShots;
        e->phase = 0;
        e->activeAge = 0;
        e->frame = AwakeFrame;
        return;
    }
    // Materialising: it flickers into view.
    if (e->activeAge % 3 == 0) e->timer = (e->timer + 1) % 4;
    // In the last 40 frames timer2 runs round 0 to 3, so the awake picture flashes up on one frame
    // in four among the pictures that timer chooses.
    if (e->activeAge >= 121) e->timer2 = (e->timer2 + 1) % 4;
    e->frame = static_cast<short>(e->timer2 == 3 ? AwakeFrame : e->timer);
}

void TurretWreck(Enemy* e) {
    const double dx = PlayerHeadX() - e->x, dy = HeadY() - e->y;
    // It returns only when its time is up and the player is more than 32 px away, so it does not
    // appear on top of him.
    if (e->age < BalanceFrames(160, 1) || std::sqrt(dx * dx + dy * dy) <= 32.0) return;
    e->hitPoints = TurretHitPoints;
    e->state = StateActive;
    e->hitMode = HitNone;
    e->timer = e->timer2 = 0;
    e->activeAge = 0;
    e->phase = -1;
}

void CrossGunActive(EnemyPart* p, const Enemy* owner) {
    PlacePartOnOwner(p);
    ApplyPartRecoil(p, 0.0);
    const double muzzleX = p->x + 26.0 * CosAt(p->aimAngle);
    const double muzzleY = p->y + 26.0 * SinAt(p->aimAngle);
    const bool dormant = owner->phase == -1;
    // A held gun takes one off its timer each frame to stand still, so the wait is paused and not
    // lost.
    const bool held = PlayerDeathTimer != 0 || dormant || IsOffScreen(owner->x, owner->y, 16.0, 1.0);
    if (held) --p->timer;
    if (!dormant && p->age % 3 == 0 && p->frame < 4) ++p->frame;   // the barrel slides out
    // The reload starts only when the barrel is fully out at frame 4, which takes four steps of
    // three frames after waking.
    if (dormant || p->frame < 4) {
        p->timer = 0;
    } else if (!held && p->timer >= FifthSlotFrames(owner, 64, 32, 48)) {
        p->timer = 0;
        p->phase = 1;
        // The next angle is chosen as the shot begins, but the turn waits until phase is 0 again.
        // The guns thus fire along 0, 256, 512 and 768 first, then along 128, 384, 640 and 896.
        p->real1 = WrapAngle(p->aimAngle + 128);
    }
    if (p->phase > 0 && owner->state == StateActive) {
        p->timer = 0;
        ++p->phase;
        // The shot comes in the middle of the 32-count sequence, which leaves time for the recoil
        // before the barrel turns.
        if (p->phase == 16) {
            FireEnemyBullet(12, 1, 0, 0, 0, muzzleX, muzzleY, 2.2, p->aimAngle, 64.0, 0.0);
            p->recoil = 6.0;
        }
        if (p->phase >= 32) p->phase = 0;
    }
    // Between shots it turns an eighth of a turn.
    if (p->phase == 0) p->aimAngle = TurnToward(p->real1, p->aimAngle, BalanceSpeed(9.6, 0));
}

}  // namespace

void EnemyArea4Gunship(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: GunshipSetup(enemy); break;
    case StateActive: GunshipActive(enemy); break;
    case StateDying:
        SpawnExplosionSmall(1, 1, enemy->x, enemy->y);
        enemy->state = StateFree;
        RewardKill(1, 0, 0, enemy->x, enemy->y);
        break;
    default: break;
    }
}

void EnemyArea4DropSpawner(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: SpawnerSetup(enemy); break;
    case StateActive: SpawnerActive(enemy); break;
    case StateDying: enemy->state = StateFree; break;
    default: break;
    }
}

void EnemyArea4CrossTurret(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: TurretSetup(enemy); break;
    case StateActive: TurretActive(enemy); break;
    case StateDying:
        // Knocked out: a wreck that comes back, and no reward.
        SpawnExplosionTiny(1, enemy->x, enemy->y);
        // TurretWreck measures its wait with age, so it must start from 0 here.
        enemy->age = 0;
        enemy->state = StateWreck;
        enemy->frame = WreckFrame;
        break;
    case StateWreck: TurretWreck(enemy); break;
    default: break;
    }
}

void PartArea4CrossTurretGun(EnemyPart* part) {
    const Enemy* owner = PartOwner(part);
    if (owner == nullptr) {
        part->state = StateFree;
        return;
    }
    if (part->state == StateNew) {
        part->radius = 32.0;
        part->state = StateActive;
        part->real1 = part->aimAngle;   // the angle it turns to next
        return;
    }
    if (part->state == StateActive) {
        CrossGunActive(part, owner);
    } else {
        // Down with the turret: the barrel in, the aim where it was going.
        PlacePartOnOwner(part);
        ApplyPartRecoil(part, 0.0);
        // A turn that was cut short is completed at once, so the gun comes back on one of its
        // eight directions.
        part->aimAngle = part->real1;
        part->timer = 0;
        part->phase = 0;
        // With the barrel drawn in, the gun must slide it out again after the turret returns.
        part->frame = 0;
    }
    part->angle = part->aimAngle;
    // The gun takes over the turret's state: it goes down with it, stays down during the wreck,
    // and becomes active again when the turret does.
    if (owner->state > StateNew) part->state = owner->state;
}
