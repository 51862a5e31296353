/*
 * Finds the parts a boss owns, sets them on its body and runs their doors. Parts live in the
 * shared EnemyPartPool and an owner keeps only slot numbers, which OwnerListPart turns into
 * pointers. The door routines keep their progress in the part's own counters, so each call moves a
 * door on by one step.
 */
#include "enemies/stage/stage_parts.h"

#include <cmath>

#include "world/object_pools.h"
#include "world/routine_services.h"

EnemyPart* OwnerListPart(const Enemy* owner, bool listB, int n) {
    const short count = listB ? owner->partCountB : owner->partCountA;
    const int capacity = listB ? PartListBCapacity : PartListACapacity;
    // The count comes from the owner's fields, so the list's fixed capacity is tested as well
    // before the list is indexed.
    if (n < 0 || n >= count || n >= capacity) return nullptr;
    const int slot = listB ? owner->partListB[n] : owner->partListA[n];
    if (slot < 0 || slot >= EnemyPartPoolSize) return nullptr;
    return &EnemyPartPool[slot];
}

void PlaceAimingPart(EnemyPart* part, Enemy* owner, double sideShift) {
    part->facing = owner->facing;
    PlacePartOnOwner(part);
    ApplyPartRecoil(part, sideShift);
    MirrorPartAnglesToFacing(part);
    owner->angle = 0;
    if (owner->facing != 1 && owner->facing != 2) TiltOwnerToPartAim(part);
}

void BobOwnerOnBackLeg(const EnemyPart* leg, Enemy* owner) {
    if (leg->brightness >= 255) return;
    if (owner->airborne == 0 && owner->airborneAtFrameStart == 1) owner->stunTimer = 16;
    const bool turning = owner->facing == 1 || owner->facing == 2;
    // With a cosine of 1 and stunTimer at 16 the offset is 8 + 8 = 16.
    owner->bodyOffsetY = turning ? 0
                                 : static_cast<short>(TruncToInt(std::fabs(8.0 * CosAt(leg->rollAngle))) +
                                                      owner->stunTimer / 2);
    owner->bobAngle = leg->rollAngle;
}

double AlongAimX(const EnemyPart* part, double length) {
    return RotatedOffsetX(part->x, length, 0, part->aimAngle);
}

double AlongAimY(const EnemyPart* part, double length) {
    return RotatedOffsetY(part->y, length, 0, part->aimAngle);
}

bool OpenPartDoor(EnemyPart* part, int openFrame) {
    ++part->work1;
    if (part->frame < openFrame && part->work1 % 3 == 0) ++part->frame;
    if (part->frame < openFrame) return false;
    ++part->work3;
    return true;
}

void ClosePartDoor(EnemyPart* part, int shutFrame) {
    ++part->work3;
    // OpenPartDoor counts in work3 too, so a count left over from there shortens this wait.
    if (part->work3 >= 8 && part->frame > shutFrame) {
        ++part->work1;
        if (part->work1 % 3 == 0) --part->frame;
    }
}
