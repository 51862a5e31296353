// The dive bomber (a small drone that circles and dives at the player, or a
// carrier that brings a bomb over him) and the hop bomb that jumps at him.
#include "enemies/regular/common_enemies.h"

#include <cmath>

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr short FirstCarrierParam = 4;
constexpr short FirstUnknownParam = 8;
constexpr int BlastKind = 2;
constexpr int BatteryGunKind = 6;
constexpr short CarrierBombSub = 7;
constexpr int FollowerKind = 5;
constexpr double CarrierTopSpeed = 4.8;

// Angles count 1024 steps to a full turn: 0 points right, 512 left and 768 straight up, since y
// grows downward. These two helpers split a length at such an angle into its x and y parts.
double AlongX(double d, double angle) { return RotatedOffsetX(0.0, d, 0.0, angle); }
double AlongY(double d, double angle) { return RotatedOffsetY(0.0, d, 0.0, angle); }

double DistanceBetween(double x1, double y1, double x2, double y2) {
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

// A drone only ever shows frames 0-3; a carrier keeps its parameter 4-7 as
// its frame and only opens its bay further, up to 7.
bool IsCarrier(const Enemy* e) { return e->frame >= FirstCarrierParam; }

// Views 1 and 2 are passed through between the settled left view (0) and the settled right one.
bool Turning(const Enemy* e) { return e->facing == 1 || e->facing == 2; }

// A blast where a kamikaze enemy bursts.
void Burst(Enemy* e) {
    FireEnemyBullet(BlastKind, 0, 0, 0, 0, e->x, e->y, 0.0, 0.0, 64.0, 0.0);
    SpawnExplosionTiny(1, e->x, e->y);
}

// A new leg of the drone's flight toward (x, y).
void StartLeg(Enemy* e, double x, double y) {
    e->targetX = x;
    e->targetY = y;
    e->moveAngle = AngleBetween(e->x, e->y, x, y);
    // The length of the leg goes into work0 and the distance flown so far into work1. DroneActive
    // ends a leg by comparing the two and never tests the position, so a narrowly missed target
    // cannot hold the drone up.
    e->work0 = DistanceBetween(e->x, e->y, x, y);
    e->work1 = 0.0;
}

// Moves the flyer along its velocity through the map; answers the sweep's result.
short SweepFlyer(Enemy* e, double step) {
    double x = e->x;
    double y = e->y;
    // SweepPoint takes the heading in and hands the rebound heading back through this variable, so
    // the fractional moveAngle is cut to a whole step and wrapped first. Callers must set
    // velocityX and velocityY beforehand, as they give the end point.
    short direction = static_cast<short>(WrapAngleInt(TruncToInt(e->moveAngle)));
    const short hit = SweepPoint(&x, e->boxHalfWidth, e->boxTop, e->boxBottom, 0, 1, e->x + e->velocityX,
                                 e->y + e->velocityY, step, &y, &direction);
    e->x = x;
    e->y = y;
    if (hit >= 0) {
        e->moveAngle = direction;
        e->bobAngle = direction;
    }
    return hit;
}

void DroneSetup(Enemy* e) {
    e->state = StateActive;
    e->radius = 48.0;
    e->hitPoints = e->maxHitPoints = 32;
    e->circleRadius[0] = 15;
    e->circleOffsetX[0] = 0;
    e->circleOffsetY[0] = 0;
    e->speed = 2.4;
    SetEnemyBox(e, 12, 12, 12);
    e->airborne = 1;
    FaceEnemyToPlayer(e);
    e->contactDamage = -1;
    e->angle = 0;
    // The first leg ends 160 above the player and 128 short of him, on the side the drone comes
    // from. It depends on the facing, so it has to follow FaceEnemyToPlayer.
    StartLeg(e, PlayerHeadX() + (e->facing == 0 ? 128.0 : -128.0), PlayerHeadAimY() - 160.0);
}

// Loops through four phases: fly a leg to a point above the player, brake, dive at where he was
// when the braking ended, brake again. Velocity is built from the speed and heading the previous
// frame left, so a leg started here shows in the movement one frame later.
void DroneActive(Enemy* e) {
    e->velocityX = AlongX(e->speed, e->moveAngle);
    e->velocityY = AlongY(e->speed, e->moveAngle);
    UpdateEnemyTurn(e, 1, 0);
    const double cruise = 1.6 + 0.8 * Difficulty;
    const double dive = 2.8 + 1.4 * Difficulty;
    switch (e->phase) {
    case 0:
        // Adds the speed that built this frame's velocity, before Approach changes it, so work1
        // matches the distance flown.
        e->work1 += e->speed;
        if (e->work1 >= e->work0) e->phase = 1;
        e->speed = Approach(e->speed, cruise / 16.0, cruise);
        break;
    case 1:
        // Losing 0.05 a frame, a drone at 2.4 takes 48 frames and drifts about 58 further before
        // it rests. The test against exactly 0.0 relies on Approach ending on its target value.
        e->speed = Approach(e->speed, 0.05, 0.0);
        if (e->speed == 0.0) {
            e->phase = 2;
            StartLeg(e, PlayerHeadX(), PlayerHeadAimY());
        }
        break;
    case 2:
        e->work1 += e->speed;
        if (e->work1 >= e->work0) e->phase = 3;
        e->speed = Approach(e->speed, dive / 24.0, dive);
        break;
    default:
        e->speed = Approach(e->speed, 0.05, 0.0);
        if (e->speed == 0.0) {
            e->phase = 0;
            // The sign is the reverse of the one in DroneSetup: the drone now climbs to a point 64
            // beyond the player in the direction it faces.
            StartLeg(e, PlayerHeadX() + (e->facing == 0 ? -64.0 : 64.0), PlayerHeadAimY() - 160.0);
        }
        break;
    }
    const short hit = SweepFlyer(e, 33.0);
    if (hit == SweepBlocked) e->state = StateDying;
    if (hit >= 0) {
        // Off a wall: a fresh approach at half speed.
        e->phase = 0;
        e->speed *= 0.5;
        // SweepFlyer has already put the rebound heading into moveAngle, so only a length is
        // needed: the drone flies 160 that way before braking.
        e->work0 = 160.0;
        e->work1 = 0.0;
    }
    if (e->age % 2 == 0) StepEnemyFacing(e);
    e->frame = Turning(e) ? 3 : static_cast<short>((e->age / 4) % 4);
    ProbeEnemySurface(e);
}

void CarrierSetup(Enemy* e) {
    e->radius = 48.0;
    e->hitPoints = e->maxHitPoints = 96;
    e->state = StateActive;
    e->circleRadius[0] = 17;
    e->circleOffsetX[0] = -14;
    e->circleOffsetY[0] = -4;
    e->circleRadius[1] = 17;
    e->circleOffsetX[1] = 14;
    e->circleOffsetY[1] = -4;
    e->speed = 0.0;
    SetEnemyBox(e, 16, 16, 16);
    e->airborne = 1;
    const int slot = CreatePart(e, 0, BatteryGunKind, 0.0, 26.0, 0, nullptr, CarrierBombSub);
    // A negative slot means the bomb part could not be made. The carrier then frees itself, so
    // none flies in without a bomb.
    if (slot < 0) {
        e->state = StateFree;
        return;
    }
    e->partListB[0] = static_cast<short>(slot);
    if (e->partCountB < 1) e->partCountB = 1;
    e->moveAngle = AngleBetween(e->x, e->y, PlayerHeadX(), PlayerHeadAimY() - 192.0);
    e->timer = e->timer2 = e->timer3 = 0;
    e->work0 = CarrierTopSpeed;
    e->work1 = 0.0;
    e->work2 = 0.0;
}

// Bomb states of the carrier (Enemy.timer2).
constexpr int Carrying = 0;
// Holding keeps the wanted speed at zero over the player, BombGone brakes the carrier to rest, and
// Leaving sends it away. CarrierActive itself only makes the step from BombGone to Leaving.
constexpr int Holding = 1;
constexpr int BombGone = 2;
constexpr int Leaving = 3;

void CarrierActive(Enemy* e) {
    const double top = e->work0;
    e->velocityX = AlongX(e->speed, e->moveAngle);
    // Every carrier bobs in step with the stage clock.
    e->work1 = CosineTable[WrapAngleInt((FrameCounter * 8) % 1024)] * e->work2;
    e->velocityY = e->work1 + AlongY(e->speed, e->moveAngle);
    double wanted = 0.0;
    // For 64 frames after a bump the carrier drifts along its rebound heading at a quarter of its
    // top speed (1.2), without steering. This is tested before the bomb states, so departure waits
    // for it too.
    if (e->phase > 0) {
        --e->phase;
        wanted = e->timer2 == Holding ? 0.0 : top / 4.0;
    } else if (e->timer2 == BombGone) {
        wanted = 0.0;
        if (e->speed == 0.0) e->timer2 = Leaving;
    } else if (e->timer2 == Leaving) {
        e->moveAngle = 768.0;
        wanted = 6.4;
    } else {
        e->targetX = PlayerHeadX();
        e->targetY = PlayerHeadAimY() - 192.0;
        const double toGoal = AngleBetween(e->x, e->y, e->targetX, e->targetY);
        e->moveAngle = TurnToward(toGoal, e->moveAngle, 6.4);
        const double dx = std::fabs(e->x - e->targetX);
        // Slows down over the last 128 units: 160 * 4.8 / 160 gives the full 4.8 at the edge, so
        // there is no jump, and 0.96 remains right above the player.
        wanted = dx < 128.0 ? (dx + 32.0) * top / 160.0 : top;
        // The factor is 1 on course and 32/544 when heading exactly away, so a carrier that must
        // turn round slows down but keeps moving.
        wanted *= (544.0 - std::fabs(AngleDiff(toGoal, e->moveAngle))) / 544.0;
        if (e->timer2 == Holding) wanted = 0.0;
    }
    e->speed = Approach(e->speed, top / 20.0, wanted);
    // The bobbing grows to 0.8 while the carrier is meant to stand still and fades once it flies.
    // One full swing takes 128 frames.
    e->work2 = Approach(e->work2, 0.1, wanted == 0.0 ? 0.8 : 0.0);
    if (e->timer >= 1) {
        // The bomb bay opens after the drop.
        ++e->timer;
        if (e->timer % 3 == 0 && e->frame < 7) ++e->frame;
    }
    const short hit = SweepFlyer(e, 32.0);
    if (hit == SweepBlocked) e->state = StateDying;
    if (hit >= 0) {
        e->phase = 64;
        e->speed *= 0.5;
        if (e->timer2 >= BombGone) {
            // After the drop the first contact is already enough to kill the carrier; before it,
            // an ordinary contact only turns it back.
            ++e->timer3;
            if (e->timer3 >= 1) e->state = StateDying;
        }
    }
    // Once 96 units out of view, a departing carrier is freed directly, with no explosion and no
    // kill reward. One still bringing its bomb may be off screen.
    if (e->timer2 >= BombGone && IsOffScreen(e->x, e->y, e->radius * 2.0, 1.0)) {
        e->state = StateFree;
        return;
    }
    ProbeEnemySurface(e);
}

void HopBombSetup(Enemy* e) {
    e->radius = 16.0;
    e->state = StateActive;
    e->hitPoints = e->maxHitPoints = 32;
    e->circleRadius[0] = 12;
    e->circleOffsetX[0] = 0;
    e->circleOffsetY[0] = 4;
    SetEnemyBox(e, 4, 8, 16);
    SnapEnemyToFloor(e, 16.0, 1);
    e->speed = 1.0;
    FaceEnemyToPlayer(e);
    e->contactDamage = -1;
    e->velocityX = e->directionX * 1.6;
    AttachPartB(e, 0, FollowerKind, 0.0, 0.0, 0, nullptr, 0);
    if (e->state == StateFree) return;
    // Counts the bomb as having been outside hop range, so one placed close to the player can hop
    // in its first active frame.
    e->work0 = 80.0;
}

void HopBombActive(Enemy* e) {
    double walk = 2.4 + 0.4 * (Difficulty < 2 ? Difficulty : 2);
    const double d = std::fabs(e->x - PlayerHeadX());
    const double facingDirection = e->facing >= 2 ? 0.0 : 512.0;
    const double toPlayer = AngleBetween(e->x, e->y, PlayerHeadX(), PlayerHeadAimY());
    // Hops only on the frame the distance drops below 80: 82 then 79 triggers it, 70 then 60 does
    // not. It must also be grounded, not turning, and have the player within 96 angle steps (about
    // 34 degrees) of its facing.
    if (e->work0 >= 80.0 && d < 80.0 && e->airborne == 0 && !Turning(e) &&
        std::fabs(AngleDiff(toPlayer, facingDirection)) <= 96.0 && IsFacingPlayer(e)) {
        e->velocityY = -2.4;
        e->airborne = 1;
        e->lightGravity = 1;
        walk *= 1.5;
        e->airSpeedX = walk * e->directionX;
        e->velocityX = e->airSpeedX;
    }
    e->work0 = d;
    if (e->phase > 0 || Turning(e)) walk = 0.0;
    MoveWalkerEnemy(e, 16, 1, walk, 3.2, 4.8, 64.0, 3.6);
    // The walk can end the active state, and the steps below must not run on such a record.
    if (e->state != StateActive) return;
    // Within 128 units the direction is not chosen anew here, so the bomb runs on past the player.
    if (d > 128.0 && e->airborne == 0) e->directionX = GetDirectionTo(e, 0, PlayerHeadX(), 4.0);
    if (e->age % 2 == 0) StepEnemyFacing(e);
    if (Turning(e)) {
        e->frame = 3;
    } else if (e->airborne == 0) {
        if (std::fabs(e->velocityX) >= 1.0) {
            AnimateEnemyFrames(e, 4, 15, 3);
        } else {
            AnimateEnemyIdle(e, 0);
        }
    } else {
        AnimateEnemyWalk(e);
    }
    e->timer = (e->timer + 1) % 0x0FFFFFFF;
    short type = 0;
    if (ProbeSpecialSurface(e->boxTop, 0, e->x, e->y, e->boxBottom, e->boxHalfWidth, &type) >= 0 ||
        StageTransitionCounter == 1) {
        e->state = StateDying;
    }
}

}  // namespace

void EnemyCommonDiveBomber(Enemy* enemy) {
    const short param = enemy->frame;
    // One state is handled per call, so a change made here takes effect on the next call.
    switch (enemy->state) {
    case StateNew:
        if (param < FirstCarrierParam) {
            DroneSetup(enemy);
        } else if (param < FirstUnknownParam) {
            CarrierSetup(enemy);
        }
        // Parameters of 8 and up name no bomber: the record stays as it is.
        break;
    case StateActive:
        if (IsCarrier(enemy)) {
            CarrierActive(enemy);
        } else {
            DroneActive(enemy);
        }
        break;
    case StateDying:
        if (IsCarrier(enemy)) {
            // The carrier burns for one frame before it bursts.
            enemy->state = 4;
        } else {
            Burst(enemy);
            enemy->state = StateFree;
            RewardKill(1, 0, 0, enemy->x, enemy->y);
        }
        break;
    case 4:
        SpawnExplosionSmall(1, 1, enemy->x, enemy->y);
        RewardKill(1, 0, 0, enemy->x, enemy->y);
        enemy->state = StateFree;
        break;
    default:
        break;
    }
}

void EnemyCommonHopBomb(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew:
        HopBombSetup(enemy);
        break;
    case StateActive:
        HopBombActive(enemy);
        break;
    case StateDying:
        Burst(enemy);
        RewardKill(1, 0, 0, enemy->x, enemy->y);
        enemy->state = StateFree;
        break;
    default:
        break;
    }
}
