/*
 * Steps one enemy part through a frame and places parts at their offsets from an owner or a parent
 * part. UpdatePart saves the old position, runs the behaviour routine, tests player shots and then
 * takes over the end of life from owner and parent. The placement functions all end in PlaceAround
 * and differ in the anchor, the mirroring and, in one case, the easing.
 */
#include "world/part_update.h"

#include "world/angles.h"
#include "world/behaviour_dispatch.h"
#include "world/hit_tests.h"
#include "world/object_pools.h"
#include "world/player_shots.h"

namespace {

constexpr int AgeWrap = 0x0FFFFFFF;

// The owner's scale for its parts: scale percent times depth, as a fraction.
double OwnerScale(const Enemy* owner) { return owner->scalePercent * owner->depth / 100.0; }

// The side factor flips only the x offset, before the turn. With offsetX 10, scale 50 percent and
// depth 1, a mirrored part lies at -5 on the turned x axis.
void PlaceAround(EnemyPart* part, double originX, double originY, double angle, double side, const Enemy* owner) {
    const double s = OwnerScale(owner);
    const double a = side * part->offsetX * s;
    const double b = part->offsetY * s;
    part->visible = 1;
    part->x = RotatedOffsetX(originX, a, b, angle);
    part->y = RotatedOffsetY(originY, a, b, angle);
}

// Facings 0 and 1 keep the offsets as drawn; 2 and 3 mirror them.
double SideOf(short facing) { return (facing == 0 || facing == 1) ? 1.0 : -1.0; }

void PlaceOnOwner(EnemyPart* part, bool mirrored) {
    const Enemy* owner = PartOwner(part);
    if (owner == nullptr) return;
    PlaceAround(part, owner->x, owner->y, owner->angle, mirrored ? SideOf(owner->facing) : 1.0, owner);
}

void PlaceOnParent(EnemyPart* part, bool mirrored) {
    const Enemy* owner = PartOwner(part);
    const EnemyPart* parent = PartParent(part);
    // On an early return the part keeps its last position and visibility.
    if (owner == nullptr || parent == nullptr || parent->state < StateActive) return;
    PlaceAround(part, parent->x, parent->y, parent->angle, mirrored ? SideOf(parent->facing) : 1.0, owner);
}

}  // namespace

void UpdatePart(EnemyPart* part) {
    if (part->state == StateFree) {
        ClearPart(part);
        return;
    }
    const Enemy* owner = PartOwner(part);
    // An active part waits, without ageing or being hit, until its owner has left StateNew.
    if (owner != nullptr && owner->state == StateNew && part->state == StateActive) return;
    // The timer moves 16 a frame towards 0 from either side without crossing it: 20 becomes 4,
    // then 0.
    if (part->flashTimer > 0) part->flashTimer = static_cast<short>(part->flashTimer > 16 ? part->flashTimer - 16 : 0);
    if (part->flashTimer < 0) part->flashTimer = static_cast<short>(part->flashTimer < -16 ? part->flashTimer + 16 : 0);
    if (PlayerShots[DashShotSlot].power == 0) part->dashHitLatch = 0;
    part->prevX = part->x;
    part->prevY = part->y;
    RunPartBehaviour(part);
    part->age = (part->age + 1) % AgeWrap;
    if (part->recoil > 0.0) part->recoil = Approach(part->recoil, 0.5, 0.0);
    part->timer = (part->timer + 1) % AgeWrap;
    const EnemyPart* parent = PartParent(part);
    if (parent != nullptr) {
        part->flipLayerA = parent->flipLayerA;
        part->flipLayerB = parent->flipLayerB;
    }
    TakePlayerShotsOnPart(part);
    // Freeing is settled before dying, because the dying step looks only at new and active parts
    // and so cannot bring a freed part back.
    if (part->state != StateFree) {
        if (owner != nullptr && owner->state == StateFree) part->state = StateFree;
        if (part->state != StateFree && parent != nullptr && parent->state == StateFree) part->state = StateFree;
    }
    if (part->state == StateNew || part->state == StateActive) {
        if (owner != nullptr && owner->state >= StateDying) part->state = StateDying;
        if (part->state != StateDying && parent != nullptr && parent->state >= StateDying) part->state = StateDying;
    }
}

void PlacePartOnOwner(EnemyPart* part) { PlaceOnOwner(part, true); }

void PlacePartOnOwnerUnmirrored(EnemyPart* part) { PlaceOnOwner(part, false); }

// The plain placement supplies the goal, then a share of the distance is taken: from x 100 to 140
// with n 4 the part lands on 110. The early return also keeps n from dividing by zero.
void PlacePartOnOwnerSmoothly(EnemyPart* part, short n) {
    if (part->age <= 1 || n == 0) {
        PlacePartOnOwner(part);
        return;
    }
    const double oldX = part->x;
    const double oldY = part->y;
    PlacePartOnOwner(part);
    part->x = oldX + (part->x - oldX) / n;
    part->y = oldY + (part->y - oldY) / n;
}

void PlacePartOnParent(EnemyPart* part) { PlaceOnParent(part, true); }

void PlacePartOnParentUnmirrored(EnemyPart* part) { PlaceOnParent(part, false); }
