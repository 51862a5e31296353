/*
 * Gives enemy, missile and part behaviours their shared steps, each working directly on the fields
 * of the object passed in. Turning is split in two: some functions only choose turnTarget, while
 * UpdateEnemyTurn, UpdateEnemyTurn6 and StepEnemyFacing move the facing toward it. Angles run over
 * 1024 steps with 0 to the right and 256 down, so mirroring left and right is 512 minus the angle.
 * Part helpers look up the owner first and leave the part alone when there is none; the wheel
 * updaters are handed their owner instead. Gravity, snapping and the knock-down share the enemy's
 * box and airborne flag.
 */
#include "world/enemy_helpers.h"

#include <cmath>

#include "state/difficulty.h"
#include "world/angles.h"
#include "world/box_movement.h"
#include "world/effects.h"
#include "world/hit_tests.h"
#include "world/map_searches.h"
#include "world/numeric.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/part_update.h"
#include "world/player.h"
#include "world/point_sweeps.h"
#include "world/random.h"
#include "world/walker_movement.h"

namespace {

// Settled side of a four-step facing: 0 for 0-1, 3 for 2-3.
short SettledSide(short facing) { return facing <= 1 ? 0 : 3; }

short StepToward(short value, short target) {
    if (value < target) return static_cast<short>(value + 1);
    if (value > target) return static_cast<short>(value - 1);
    return value;
}

// The move uses the velocity from before this frame's gain, which counts from the next frame on.
// Falling speed levels off at 6.4: from rest that takes 80 frames at a step of 0.08 and 40 at
// 0.16. The collision move receives position, velocity, airborne flag and ground angle by pointer,
// so callers must read them again afterwards.
void ApplyGravityWith(Enemy* enemy, double step, double targetX) {
    enemy->bodyOffsetY = 0;
    const double targetY = enemy->y + enemy->velocityY;
    enemy->velocityY = Approach(enemy->velocityY, step, 6.4);
    short standSlot = -1;
    double slopeCosine = 1.0;
    MoveBoxWithCollision(&enemy->groundAngle, &slopeCosine, &enemy->x, &enemy->y, &enemy->airborne, nullptr, 0, 2,
                         2, &standSlot, nullptr, &enemy->velocityX, &enemy->velocityY, 1, nullptr, targetX, targetY,
                         999.0);
}

// Reflects an angle about the vertical when it points into the half the
// owner does not face; 256 and 768 themselves stay.
double MirrorIntoFacing(short ownerFacing, double angle) {
    const bool pointsLeft = angle > 256 && angle < 768;
    const bool pointsRight = angle < 256 || angle > 768;
    // Facing right, 400 becomes 112; facing left, 900 becomes -388, which wraps to 636. The
    // vertical part of the direction is unchanged.
    if ((ownerFacing >= 2 && pointsLeft) || (ownerFacing <= 1 && pointsRight)) return WrapAngle(512 - angle);
    return angle;
}

}  // namespace

double PlayerHeadX() { return PlayerX + PlayerCircleDx[2]; }

// The crouch is scaled by 30/32, so a PlayerCrouch of 16 lowers the aim point by 15.
double PlayerHeadAimY() { return PlayerY + PlayerCircleDy[2] + PlayerCrouch * 30 / 32; }

// A directionX already set to -1 or 1 is kept, even if the player is on the other side; any other
// value is replaced by the player's side. Facing and target are set together, so no turning frames
// are shown.
void FaceEnemyToPlayer(Enemy* enemy) {
    if (enemy->directionX != -1 && enemy->directionX != 1) enemy->directionX = PlayerHeadX() < enemy->x ? -1 : 1;
    const bool left = enemy->directionX == -1;
    enemy->facing = left ? 0 : 3;
    enemy->turnTarget = left ? 0 : 3;
    enemy->facing6 = left ? 0 : 5;
}

// False during the turning frames 1 and 2, and also when the head is exactly at the enemy's x.
bool IsFacingPlayer(const Enemy* enemy) {
    const double head = PlayerHeadX();
    return (head > enemy->x && enemy->facing == 3) || (head < enemy->x && enemy->facing == 0);
}

// Only a settled enemy gets a new target, so a turn under way is finished before the player's side
// is looked at again.
void SetTurnTowardPlayer(Enemy* enemy) {
    const double head = PlayerHeadX();
    if (head < enemy->x && enemy->facing == 3) enemy->turnTarget = 0;
    else if (head > enemy->x && enemy->facing == 0) enemy->turnTarget = 3;
}

// The target stays in the four-step scale, 0 or 3, even though facing6 runs from 0 to 5;
// UpdateEnemyTurn6 translates it.
void SetTurnTowardPlayer6(Enemy* enemy) {
    const double head = PlayerHeadX();
    if (head < enemy->x && enemy->facing6 == 5) enemy->turnTarget = 0;
    else if (head > enemy->x && enemy->facing6 == 0) enemy->turnTarget = 3;
}

// Standing still leaves the target as it was.
void SetTurnByVelocity(Enemy* enemy) {
    if (enemy->velocityX < 0 && enemy->facing == 3) enemy->turnTarget = 0;
    else if (enemy->velocityX > 0 && enemy->facing == 0) enemy->turnTarget = 3;
}

void SetTurnByVelocity6(Enemy* enemy) {
    if (enemy->velocityX < 0 && enemy->facing6 == 5) enemy->turnTarget = 0;
    else if (enemy->velocityX > 0 && enemy->facing6 == 0) enemy->turnTarget = 3;
}

// A negative target means none, and is replaced by the side the enemy is nearest to. Turning
// toward the player takes precedence over turning by velocity. With one step every third age, a
// full turn from 0 to 3 needs three steps.
void UpdateEnemyTurn(Enemy* enemy, unsigned char towardPlayer, unsigned char byVelocity) {
    if (enemy->turnTarget < 0) enemy->turnTarget = SettledSide(enemy->facing);
    if (towardPlayer == 1) SetTurnTowardPlayer(enemy);
    else if (byVelocity == 1) SetTurnByVelocity(enemy);
    if (enemy->age % 3 == 0) enemy->facing = StepToward(enemy->facing, enemy->turnTarget);
    // Both sides share pictures: facing 0 and 3 show frame 0, facing 1 and 2 show frame 1.
    enemy->frame = enemy->facing <= 1 ? enemy->facing : static_cast<short>(3 - enemy->facing);
}

void UpdateEnemyTurn6(Enemy* enemy, unsigned char towardPlayer, unsigned char byVelocity) {
    if (enemy->turnTarget < 0) enemy->turnTarget = enemy->facing6 <= 2 ? 0 : 3;
    if (towardPlayer == 1) SetTurnTowardPlayer6(enemy);
    else if (byVelocity == 1) SetTurnByVelocity6(enemy);
    if (enemy->age % 3 == 0) enemy->facing6 = StepToward(enemy->facing6, enemy->turnTarget == 0 ? 0 : 5);
    const short f6 = enemy->facing6;
    // Keeps the four-step facing in line for code that reads only that: facing6 values 0, 1-2, 3-4
    // and 5 become 0, 1, 2 and 3. The frames run 0, 1, 2, 2, 1, 0 across the turn.
    enemy->facing = f6 == 0 ? 0 : f6 <= 2 ? 1 : f6 <= 4 ? 2 : 3;
    enemy->frame = f6 <= 2 ? f6 : static_cast<short>(5 - f6);
}

// Drops a half-finished turn by jumping to the end of the side that facing is on; turnTarget is
// not touched.
void ResetEnemyTurn6(Enemy* enemy) {
    enemy->frame = 0;
    enemy->facing6 = enemy->facing >= 2 ? 5 : 0;
}

void AnimateEnemyWalk(Enemy* enemy) {
    if (enemy->velocityX != 0) enemy->turnTarget = enemy->velocityX > 0 ? 3 : 0;
    // Entering from another animation restarts at 16. Setting the timer to 1 prevents a step in
    // this same call, which a multiple of 4 would cause. The sequence holds on 19 and does not
    // loop.
    if (enemy->frame < 16 || enemy->frame > 19) {
        enemy->frame = 16;
        enemy->timer = 1;
    }
    if (enemy->timer % 4 == 0 && enemy->frame < 19) ++enemy->frame;
}

void AnimateEnemyFrames(Enemy* enemy, short firstFrame, short lastFrame, short stepFrames) {
    if (enemy->velocityX != 0) enemy->turnTarget = enemy->velocityX > 0 ? 3 : 0;
    if (enemy->frame < firstFrame || enemy->frame > lastFrame) {
        enemy->frame = firstFrame;
        enemy->timer = 1;
    }
    if (stepFrames <= 0 || enemy->timer % stepFrames != 0) return;
    // Moving the way it faces plays the frames forward, anything else backward. With a range of 4
    // to 7, a step forward from 7 wraps to 4 and a step back from 4 wraps to 7.
    const bool forward = (enemy->velocityX < 0 && enemy->facing <= 1) || (enemy->velocityX > 0 && enemy->facing >= 2);
    enemy->frame = static_cast<short>(enemy->frame + (forward ? 1 : -1));
    if (enemy->frame > lastFrame) enemy->frame = firstFrame;
    if (enemy->frame < firstFrame) enemy->frame = lastFrame;
}

// Only the target is set here; facing itself changes when one of the turn functions runs. The four
// frames repeat every 16 timer ticks.
void AnimateEnemyIdle(Enemy* enemy, unsigned char facePlayer) {
    if (facePlayer == 1) enemy->turnTarget = PlayerHeadX() < enemy->x ? 0 : 3;
    else enemy->turnTarget = SettledSide(enemy->facing);
    if (enemy->frame < 0 || enemy->frame > 3) {
        enemy->frame = 0;
        enemy->timer = 1;
    }
    if (enemy->timer % 4 == 0) enemy->frame = static_cast<short>((enemy->frame + 1) % 4);
}

void RegisterSolidEnemy(Enemy* enemy, short solidType) {
    enemy->solidType = solidType;
    for (short i = 0; i < SolidEnemyListSize; ++i) {
        // An entry of -1 is free. The index is kept in the enemy so its entry can be found again,
        // and SolidEnemyCount is raised to at least one past that index.
        if (SolidEnemyList[i] != -1) continue;
        SolidEnemyList[i] = enemy->slot;
        enemy->solidListIndex = i;
        if (SolidEnemyCount < i + 1) SolidEnemyCount = static_cast<short>(i + 1);
        return;
    }
    enemy->state = StateFree;
}

void KnockDownEnemy(Enemy* enemy, short hopFrame, short lieFrame) {
    switch (enemy->state) {
    case StateDying:
        // Thrown backward, away from the side it faces. With the heavy gravity the hop rises about
        // 5 units before it turns down.
        enemy->velocityX = enemy->facing <= 1 ? 1.6 : -1.6;
        enemy->boxTop = 0;
        enemy->boxBottom = 0;
        enemy->age = 0;
        enemy->velocityY = -1.2;
        // The body offset is folded into y before it is cleared, so the enemy does not jump on
        // screen; the gravity step would otherwise zero the offset and lose it.
        enemy->y += enemy->bodyOffsetY;
        enemy->bodyOffsetY = 0;
        enemy->airborne = 1;
        enemy->frame = hopFrame;
        enemy->facing = SettledSide(enemy->facing);
        enemy->state = 4;
        break;
    case 4: {
        // Knocked down over a pit it never lands: it goes once it has fallen out of the stage.
        if (FreeFallenDyingWalker(enemy)) break;
        enemy->work0 += enemy->velocityY;
        // Landing is the change from airborne to grounded within this one move, so the flag has to
        // be saved beforehand.
        const unsigned char wasAirborne = enemy->airborne;
        ApplyEnemyGravityHeavy(enemy);
        if (wasAirborne != 0 && enemy->airborne == 0) {
            enemy->state = 5;
            enemy->blendMode = BlendAlpha;
            enemy->angle = enemy->groundAngle;
            enemy->frame = lieFrame;
        }
        break;
    }
    case 5:
        // From a blend amount of 255 the fade takes 16 frames, and the slot is freed in the frame
        // that reaches 0.
        enemy->blendAmount = ApproachShort(enemy->blendAmount, 16, 0);
        if (enemy->blendAmount == 0) enemy->state = StateFree;
        break;
    default:
        break;
    }
}

// Passes the current x as the target, so this moves the enemy only vertically by its own request;
// the heavy form below also carries it by velocityX.
void ApplyEnemyGravity(Enemy* enemy) { ApplyGravityWith(enemy, 0.08, enemy->x); }

void ApplyEnemyGravityHeavy(Enemy* enemy) { ApplyGravityWith(enemy, 0.16, enemy->x + enemy->velocityX); }

// With y 100, boxBottom 20 and a floor at 150, the compared gap is 130 - 120 = 10, so a maxGap of
// 16 puts the enemy at y 130. An enemy already below that height gives a negative gap and is
// lifted. Snapping does not clear the airborne flag.
void SnapEnemyToFloor(Enemy* enemy, double maxGap, unsigned char markAirborne) {
    const double floor =
        FindFloorBelow(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, enemy->x, enemy->y);
    // The box bottom counts twice, as the walkers were tuned with it.
    if ((floor - enemy->boxBottom) - (enemy->y + enemy->boxBottom) < maxGap) {
        enemy->y = floor - enemy->boxBottom;
    } else if (markAirborne == 1) {
        enemy->airborne = 1;
    } else {
        enemy->state = StateFree;
    }
}

// The same measure turned upward, with boxTop as a positive distance: y 100, boxTop 10 and a
// ceiling at 60 compare 90 - 70 = 20. There is no airborne fallback; too wide a gap frees the
// enemy.
void SnapEnemyToCeiling(Enemy* enemy, double maxGap) {
    const double ceiling =
        FindCeilingAbove(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, enemy->x, enemy->y);
    if ((enemy->y - enemy->boxTop) - (ceiling + enemy->boxTop) < maxGap) enemy->y = ceiling + enemy->boxTop;
    else enemy->state = StateFree;
}

void ProbeEnemySurface(Enemy* enemy) {
    short type = 0;
    if (ProbeSpecialSurface(enemy->boxTop, 0, enemy->x, enemy->y, enemy->boxBottom, enemy->boxHalfWidth, &type) < 0)
        return;
    if (type == SpecialWater) enemy->state = StateDying;
    else if (enemy->age % 4 == 0) DamageEnemy(enemy, 8, -1);
}

// While PlayerDeathTimer runs, the missile stops turning but flies on. Velocity is rebuilt from
// direction and speed on each call, so changes made to it elsewhere do not last. The returned
// angle is measured before the move.
short SteerMissileTowardPlayer(Missile* missile, double turnRate) {
    const short toPlayer = AngleBetween(missile->x, missile->y, PlayerHeadX(), PlayerHeadAimY());
    if (PlayerDeathTimer == 0) missile->direction = TurnToward(toPlayer, missile->direction, turnRate);
    missile->velocityX = CosAt(missile->direction) * missile->speed;
    missile->velocityY = SinAt(missile->direction) * missile->speed;
    missile->x += missile->velocityX;
    missile->y += missile->velocityY;
    return toPlayer;
}

void SpawnExhaustSpark(EnemyPart* part) {
    const Enemy* owner = PartOwner(part);
    if (owner == nullptr) return;
    const bool right = owner->facing == 3;
    const double x = owner->facing == 0 ? owner->x + 8 : owner->x - 8;
    const double y = owner->y + owner->bodyOffsetY - 8;
    // A spread of 8 either way: 696-712 when facing right, 824-840 otherwise. Both point upward,
    // and both stay in the 0-1023 that SpawnEffect requires.
    const short angle = static_cast<short>((right ? 704 : 832) - 8 + NextRandom() % 17);
    SpawnEffect(x, y, angle, 3.6, 1.0, 0, EffectShellCasing, angle);
}

void ApplyPartRecoil(EnemyPart* part, double sideShift) {
    const Enemy* owner = PartOwner(part);
    if (owner == nullptr) return;
    // A quarter turn is added to the bob angle, and another half turn on the left side. At bob
    // angle 0 facing right, a sideShift of 3 gives no sideways shift and raises the part by 6.
    const short theta = WrapAngleInt(owner->bobAngle + 256 + (part->facing <= 1 ? 512 : 0));
    double shiftX = 0, shiftY = 0;
    if (sideShift != 0) {
        shiftX = sideShift * CosineTable[theta];
        shiftY = 2 * std::fabs(sideShift * SineTable[theta]);
    }
    // The shifts are added to the position, so the part must be placed on its owner afresh before
    // each call or they pile up. Recoil pushes against the aim: at aim angle 0 the part moves
    // left.
    part->x += shiftX - part->recoil * CosAt(part->aimAngle);
    part->y += owner->bodyOffsetY - shiftY - part->recoil * SinAt(part->aimAngle);
}

void MirrorPartAnglesToFacing(EnemyPart* part) {
    const Enemy* owner = PartOwner(part);
    if (owner == nullptr) return;
    part->aimAngle = MirrorIntoFacing(owner->facing, part->aimAngle);
    part->angle = MirrorIntoFacing(owner->facing, part->angle);
}

short MirrorAngleToFacing(EnemyPart* part, short angle) {
    const Enemy* owner = PartOwner(part);
    if (owner == nullptr) return angle;
    return static_cast<short>(MirrorIntoFacing(owner->facing, angle));
}

// The owner leans by a quarter of the part's aim: facing right, an aim of 100 gives 25 and an aim
// of 924 gives 999. Aims within 4 steps of horizontal leave the owner's last tilt in place.
void TiltOwnerToPartAim(EnemyPart* part) {
    Enemy* owner = PartOwner(part);
    if (owner == nullptr) return;
    const double a = part->aimAngle;
    const bool right = owner->facing == 3;
    if (a > 4 && a < 508) {
        owner->angle = static_cast<short>(TruncToInt(right ? a * 0.25 : 1024 - (512 - a) * 0.25));
    } else if (a > 516 && a < 1020) {
        owner->angle = static_cast<short>(TruncToInt(right ? 1024 - (1024 - a) * 0.25 : 1024 - (512 - a) * 0.25));
    }
}

bool StartWheelPart(EnemyPart* part) {
    if (part->state != StateNew) return false;
    part->state = StateActive;
    part->age = 0;
    part->phase = 0;
    part->work1 = 0;
    part->work2 = 0;
    return true;
}

void UpdateWheelPart(EnemyPart* part, Enemy* owner, short radius, unsigned char unmirrored) {
    if (StartWheelPart(part)) return;
    if (unmirrored == 1) PlacePartOnOwnerUnmirrored(part);
    else PlacePartOnOwner(part);
    // The wheel turns only by rolling on the ground, so it keeps its angle in the air and during a
    // dash.
    if (part->state == StateActive && owner->airborne == 0 && owner->dashing == 0)
        RollWheelAngle(part->rollAngle, radius, owner->velocityX);
}

void UpdateWheelPartSnapped(EnemyPart* part, Enemy* owner, short radius, unsigned char unmirrored) {
    const short before = part->rollAngle;
    UpdateWheelPart(part, owner, radius, unmirrored);
    const short after = part->rollAngle;
    const auto in = [](short a, int lo, int hi) { return a >= lo && a <= hi; };
    // Passing from 505 to 520 stops at 512, and from 1000 to 20 stops at 0. The stop lasts one
    // update, since a start at exactly 0 or 512 matches no range and the leg can swing on. A step
    // that begins or ends outside these ranges is not caught.
    if ((in(before, 449, 511) && in(after, 513, 575)) || (in(before, 513, 575) && in(after, 449, 511)))
        part->rollAngle = 512;
    else if ((before > 960 && in(after, 1, 63)) || (in(before, 1, 63) && after > 960))
        part->rollAngle = 0;
}

void SetEnemyCircle(Enemy* enemy, int i, short radius, short dx, short dy) {
    // An index outside the circle arrays is ignored, so nothing is written past them.
    if (i < 0 || i >= EnemyCircleCount) return;
    enemy->circleRadius[i] = radius;
    enemy->circleOffsetX[i] = dx;
    enemy->circleOffsetY[i] = dy;
}

void SetEnemyBox(Enemy* enemy, short halfWidth, short top, short bottom) {
    enemy->boxHalfWidth = halfWidth;
    enemy->boxTop = top;
    enemy->boxBottom = bottom;
}

int FifthSlotFrames(const Enemy* enemy, int frames, int fifthBelowInsane, int fifthOnInsane) {
    // Applies to slots 4, 9, 14 and so on. The replacement comes before the balance scaling, so
    // the shortened interval is scaled as well.
    if (enemy->slot % 5 == 4) frames = Difficulty < 3 ? fifthBelowInsane : fifthOnInsane;
    return BalanceFrames(frames, 0);
}

// Steps on every call without looking at age, so the caller sets the pace, and it leaves the frame
// unchanged.
void StepEnemyFacing(Enemy* enemy) {
    if (enemy->turnTarget < 0) return;
    enemy->facing = StepToward(enemy->facing, enemy->turnTarget);
}
