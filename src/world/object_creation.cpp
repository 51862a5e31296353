/*
 * Claims free records in the object pools and fills them with starting values for the behaviour
 * routines. The makers share one pattern: find a slot, return null or -1 if there is none, remove
 * what the previous user left, then set StateNew and the fields. Parts need an existing owner,
 * because they take its position and refer to it by slot number; attaching also enters them in one
 * of the owner's lists. The remaining helpers deal with bullet links, random spread, wheel
 * rotation and leg pictures.
 */
#include "world/object_creation.h"

#include <cstdlib>

#include "state/difficulty.h"
#include "world/angles.h"
#include "world/enemy_update.h"
#include "world/map_layers.h"
#include "world/object_drawing.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/random.h"

Enemy* CreateEnemy(int code, short param, double x, double y, int angle, int mapColumn, int mapRow,
                   unsigned char fromMap, short startOffset) {
    code = std::abs(code);
    const int band = EnemyBandOfCode(code);
    Enemy* e = FindFreeEnemySlot(startOffset, code);
    if (e == nullptr) return nullptr;
    const int slot = e->slot;
    // A slot freed in this frame may not have been removed yet: its old
    // enemy's parts and solid-list entry must not stay with the new one.
    RemoveFreedEnemy(e);
    e->state = StateNew;
    // The mark is only raised here: slot 5 lifts a mark of 3 to 6 and leaves a mark of 8 alone.
    if (EnemyEndMarks[band] < slot + 1) EnemyEndMarks[band] = static_cast<short>(slot + 1);
    if (band == 0) e->collidable = 0;
    e->x = x;
    e->y = y;
    // Work targets start where the enemy is made, not at the cleared record's
    // origin: a formation target only moves in jumps of 64 px, so one left at 0
    // would hold a walker at the map's left edge.
    e->targetX = x;
    e->targetY = y;
    e->angle = static_cast<short>(angle);
    e->moveAngle = static_cast<double>(angle);
    // Takes the band's share out of the code: in band 2, code 130 leaves kind 2.
    e->kind = code - 64 * band;
    e->mapColumn = mapColumn;
    e->mapRow = mapRow;
    // An enemy's param becomes its starting frame, whereas a missile keeps it in a param field.
    e->frame = param;
    e->radius = 32.0;
    e->fromMap = fromMap;
    // The cell does not spawn again while its enemy lives.
    if (fromMap == 1 && IsMapCellInside(mapColumn, mapRow)) RespawnTimerMap[mapRow][mapColumn] = 999;
    // A stage that does not scroll on an axis activates its enemies regardless of that axis.
    e->activationMarginX = MapScrollsX == 0 ? -1.0 : 256.0;
    e->activationMarginY = MapScrollsY == 0 ? -1.0 : 512.0;
    return e;
}

Missile* CreateMissile(int kind, short param, double x, double y, double angle) {
    // The mask keeps bit 15 of small negative numbers, so -1 becomes 65535 and aims at the player.
    // A caller that wants a fixed direction must pass an angle from 0 to 32767.
    int a = static_cast<int>(angle) & 0xFFFF;
    if (a & 0x8000) {
        // A crouch of 32 lowers the aimed point by 30.
        a = AngleBetween(x, y, PlayerX + PlayerCircleDx[2], PlayerY + PlayerCircleDy[2] + PlayerCrouch * 30 / 32);
    }
    Missile* m = FindFreeMissileSlot();
    if (m == nullptr) return nullptr;
    ClearMissile(m);
    m->x = x;
    m->y = y;
    m->state = StateNew;
    m->kind = kind;
    m->param = param;
    m->direction = static_cast<double>(WrapAngleInt(a));
    m->margin = -1.0;  // never freed for leaving the view
    m->radius = 32.0;
    return m;
}

int CreatePart(Enemy* owner, short index, short kind, double offsetX, double offsetY, int angle, EnemyPart* parent,
               short frame) {
    for (int slot = 0; slot < EnemyPartPoolSize; ++slot) {
        EnemyPart* p = &EnemyPartPool[slot];
        if (p->state != StateFree) continue;
        ClearPart(p);
        p->state = StateNew;
        p->kind = kind;
        p->x = owner->x;
        p->y = owner->y;
        // Links between parts are slot numbers, not pointers; -1 stands for a part without a
        // parent.
        p->parent = parent ? PartSlotOf(parent) : -1;
        p->offsetX = offsetX;
        p->offsetY = offsetY;
        p->indexInOwner = index;
        p->owner = EnemySlotOf(owner);
        p->angle = static_cast<double>(angle);
        p->aimAngle = static_cast<double>(angle);
        p->radius = 32.0;
        p->ownerSlot = owner->slot;
        p->frame = frame;
        return slot;
    }
    return -1;
}

namespace {

// Enters a new part in one of the owner's lists; a full part pool frees the owner.
void AttachPart(Enemy* owner, short* list, short* count, int capacity, short n, short kind, double offsetX,
                double offsetY, int angle, EnemyPart* parent, short frame, bool bright) {
    if (n < 0 || n >= capacity) return;
    const int slot = CreatePart(owner, n, kind, offsetX, offsetY, angle, parent, frame);
    if (slot < 0) {
        // Nothing is returned, so a caller that attaches several parts finds the failure in the
        // owner's state.
        owner->state = StateFree;
        return;
    }
    list[n] = static_cast<short>(slot);
    // Entries may arrive out of order: n 3 on an empty list makes the count 4, while entries 0 to
    // 2 keep what they held.
    if (*count < n + 1) *count = static_cast<short>(n + 1);
    if (bright) EnemyPartPool[slot].brightness = 192;
}

}  // namespace

void AttachPartA(Enemy* owner, short n, short kind, double offsetX, double offsetY, int angle, EnemyPart* parent,
                 short frame) {
    AttachPart(owner, owner->partListA, &owner->partCountA, PartListACapacity, n, kind, offsetX, offsetY, angle,
               parent, frame, true);
}

void AttachPartB(Enemy* owner, short n, short kind, double offsetX, double offsetY, int angle, EnemyPart* parent,
                 short frame) {
    // Here the angle is wrapped and the brightness left as CreatePart made it; list A passes the
    // angle as given and sets 192.
    AttachPart(owner, owner->partListB, &owner->partCountB, PartListBCapacity, n, kind, offsetX, offsetY,
               WrapAngleInt(angle), parent, frame, false);
}

EnemyBullet* FireEnemyBullet(int kind, short preferBand1, unsigned char rawSpeed, int column, short param, double x,
                             double y, double speed, double angle, double margin, double extra) {
    // Wrapped to serve as an index into the sine and cosine tables. Bit 15 does not aim here as it
    // does in CreateMissile.
    const short a = WrapAngleInt(static_cast<int>(angle) & 0xFFFF);
    // Kept for baseSpeed, which holds the speed asked for, while speed and the velocity use the
    // balanced one.
    const double requested = speed;
    if (rawSpeed == 0) speed = BalanceBulletSpeed(speed, static_cast<short>(column));
    // Tested before a slot is sought, so a refused bullet takes none.
    if (margin >= 0.0 && (IsOffScreenX(x, margin, 1.0) || IsOffScreenY(y, margin, 1.0))) return nullptr;
    const int first = preferBand1 == 0 ? 0 : 1;
    short slot = -1;
    EnemyBullet* b = FindFreeEnemyBulletSlot(EnemyBulletBandStart[first], EnemyBulletBandEnd[first], first, &slot);
    if (b == nullptr) {
        const int other = 1 - first;
        b = FindFreeEnemyBulletSlot(EnemyBulletBandStart[other], EnemyBulletBandEnd[other], other, &slot);
    }
    if (b == nullptr) return nullptr;
    ClearEnemyBullet(b);
    // Set after ClearEnemyBullet, like the other fields, so the clear cannot undo it.
    b->slot = slot;
    b->x = x;
    b->y = y;
    b->originX = x;
    b->originY = y;
    b->state = StateNew;
    b->moveAngle = a;
    b->angle = a;
    b->spawnAngle = a;
    b->velocityX = CosineTable[a] * speed;
    b->velocityY = SineTable[a] * speed;
    b->circleRadius[0] = 2;
    b->kind = kind;
    b->speed = speed;
    b->baseSpeed = requested;
    b->beamSprite = -1;
    b->beamHalfWidth = -1;
    b->margin = margin;
    b->frame = 4;
    b->radius = 16.0;
    b->age = 0;
    b->muzzleFrame = 0;
    b->linkOffsetX = 0.0;
    b->linkOffsetY = 0.0;
    b->param = param;
    b->beamEndX = -999999.0;
    b->beamEndY = -999999.0;
    b->extra = extra;
    return b;
}

void LinkBulletToPart(EnemyBullet* bullet, EnemyPart* part, int param, double linkOffsetX, double linkOffsetY,
                      short relativeAngle) {
    // Lets a caller hand over the result of FireEnemyBullet unchecked, which is null when no
    // bullet was made.
    if (bullet == nullptr) return;
    bullet->ownerPart = PartSlotOf(part);
    bullet->param = param;
    bullet->linkOffsetX = linkOffsetX;
    bullet->linkOffsetY = linkOffsetY;
    // From here on moveAngle no longer holds the firing direction; angle, spawnAngle and the
    // velocity still do.
    bullet->moveAngle = relativeAngle;
}

double RandomSpread(double x) {
    // For x 5 the remainders 0 and 9999 give -5 and 4.999. A number is drawn even when x is 0, so
    // the random sequence still moves on.
    return static_cast<double>(NextRandom() % 10000) * (x + x) / 10000.0 - x;
}

void RollWheelAngle(short& angle, short radius, double velocity) {
    // Without this a resting wheel would turn, since the step below is at least 1.
    if (velocity == 0.0) return;
    const double speed = velocity < 0.0 ? -velocity : velocity;
    // Comes to 1 plus the whole part of 60 * speed / radius: speed 3 gives 10 for radius 20 and 5
    // for radius 40. The radius must not be 0.
    const int step = 1 - static_cast<int>(speed / 3.0 * -9.0 * (20.0 / radius));
    angle = WrapAngleInt(velocity > 0.0 ? angle + step : angle - step);
}

short GetLegFrame(short a, short facing) {
    // The sector around angle 0 and the one opposite mirror each other: with facing 0, angle 100
    // gives 7 and 500 gives 5, and facing 2 swaps them.
    if (a < 192 || a > 832) return (facing == 0 || facing == 1) ? 7 : 5;
    // The outer angles have already returned, so this catches 192 to 320 and 704 to 832, where the
    // facing does not matter.
    if (a <= 320 || a >= 704) return 6;
    return facing >= 2 ? 7 : 5;
}
