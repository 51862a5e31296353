// The fan walker of area 6: a four-legged machine that walks upside down along
// the ceiling to the player's x, stops, opens and fires a fan of five
// stop-and-aim shots downward; destroyed, it drops its legs, falls and bursts
// on the floor.
#include "enemies/regular/area6_enemies.h"
#include "enemies/regular/area6_parts.h"

#include <cmath>

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr short LegPartKind = 28;
constexpr int StopAndAimShotKind = 17;

// Leg modes (the sub-kind at creation).
constexpr short FrontUpperLeg = 0;
constexpr short BackUpperLeg = 1;
constexpr short FrontMiddleLeg = 2;
constexpr short BackMiddleLeg = 3;
constexpr short FrontFoot = 4;
constexpr short BackFoot = 5;

constexpr short FanShots = 5;
constexpr short OpenFrame = 3;
// The phase goes up by one each frame and shots need a multiple of 3, so the five shots leave at
// phases 18, 21, 24, 27 and 30. The body, which opens a step at 3, 6 and 9, is fully open by then.
constexpr short FirstShotPhase = 16;
constexpr double WalkSpeed = 4.8;
constexpr double CeilingReach = 256.0;
constexpr short SegmentLength = 27;
// A state of the walker's own, entered from StateDying; it must differ from the shared states
// handled in the same switch.
constexpr short Falling = 4;

struct LegEntry {
    short mode;
    short entry;
    double offsetX, offsetY;
    int parentEntry;   // in the same list, -1 none
};

// Each parent stands before its child, because the setup looks the parent up in the list while it
// is still being filled.
constexpr LegEntry Legs[6] = {
    {FrontUpperLeg, 0, -24, -18, -1}, {FrontMiddleLeg, 1, 0, 0, 0}, {FrontFoot, 2, -48, 0, 1},
    {BackUpperLeg, 3, 24, -18, -1},   {BackMiddleLeg, 4, 0, 0, 3},  {BackFoot, 5, 48, 0, 4},
};

// Null covers an entry that was not attached as well as a bad slot, so a leg whose parent is
// missing is attached without one.
EnemyPart* ListEntry(const short* list, short count, int capacity, int n) {
    if (n < 0 || n >= count || n >= capacity) return nullptr;
    const int slot = list[n];
    if (slot < 0 || slot >= EnemyPartPoolSize) return nullptr;
    return &EnemyPartPool[slot];
}

void Puff(double x, double y, short kind) {
    SpawnEffect(x, y, static_cast<short>(NextRandom() % 1024), 0.0, 1.0, 1, kind, 0);
}

void WalkerSetup(Enemy* e) {
    e->radius = 48.0;
    e->hitPoints = e->maxHitPoints = 1024;
    SetEnemyCircle(e, 0, 42, 0, 0);
    SetEnemyBox(e, 4, 72, 16);
    SnapEnemyToCeiling(e, CeilingReach);
    // The snap can free the walker, and then no legs may be attached.
    if (e->state == StateFree) return;
    FaceEnemyToPlayer(e);
    e->facing = 0;
    e->state = StateActive;
    // A leg that cannot be made frees the walker; the others are still made.
    for (int side = 0; side < 2; ++side) {
        const bool listB = side == 1;
        for (const LegEntry& l : Legs) {
            // List and count are read again for each leg, since the parent attached just before
            // must already be counted.
            const short* list = listB ? e->partListB : e->partListA;
            const short count = listB ? e->partCountB : e->partCountA;
            const int capacity = listB ? PartListBCapacity : PartListACapacity;
            EnemyPart* parent = l.parentEntry < 0 ? nullptr : ListEntry(list, count, capacity, l.parentEntry);
            if (listB) AttachPartB(e, l.entry, LegPartKind, l.offsetX, l.offsetY, 768, parent, l.mode);
            else AttachPartA(e, l.entry, LegPartKind, l.offsetX, l.offsetY, 256, parent, l.mode);
        }
    }
}

void WalkerActive(Enemy* e) {
    e->targetX = ClampTargetToView(e->x, e->targetX, 0.0, PlayerHeadX(), 16.0, 0.0);
    e->directionX = GetDirectionTo(e, 0, e->targetX, 4.0);
    e->facing = 0;

    if (e->phase == 0) {
        if (PlayerDeathTimer != 0 || IsOffScreen(e->x, e->y, 32.0, 1.0)) {
            // Takes back one count, so the wait for the next fan stands still, rather than
            // starting over, while the player is dead or the walker is off the view.
            e->activeAge -= 1;
        } else if (e->activeAge >= BalanceFrames(140, 0)) {
            e->activeAge = 0;
            e->phase = 1;
            e->timer = 0;
            const bool playerLeft = PlayerHeadX() < e->x;
            // The fan starts on the player's side and sweeps across straight down, which is 256.
            // With the player to the left the angles are 384, 320, 256, 192 and 128; to the right,
            // the same in reverse.
            e->timer2 = playerLeft ? -64 : 64;
            e->timer3 = playerLeft ? 384 : 128;
        }
    }
    if (e->phase > 0) {
        e->activeAge = 0;
        ++e->phase;
        if (e->phase % 3 == 0 && e->frame < OpenFrame) ++e->frame;
        if (e->phase >= FirstShotPhase && e->phase % 3 == 0 && e->timer < FanShots) {
            FireEnemyBullet(StopAndAimShotKind, 1, 0, 0, static_cast<short>(e->timer), e->x, e->y + 31.0, 5.6,
                            e->timer3, 256.0, 0.0);
            e->timer3 = WrapAngleInt(e->timer3 + e->timer2);
            ++e->timer;
            // Ending the fan here lets the phase 0 test below start closing the body and walking
            // in this same frame.
            if (e->timer >= FanShots) e->phase = 0;
        }
    }
    // Speed stays 0 through the whole fan, so the walker stands still while it opens and fires.
    double speed = 0.0;
    if (e->phase == 0) {
        if (e->frame > 0) --e->frame;
        speed = WalkSpeed;
    }
    MoveWalkerEnemy(e, 64, -1, speed, 0.1, 0.0, 0.0, 999.0);
    if (e->state != StateActive) return;
    ProbeEnemySurface(e);
}

void WalkerStartFall(Enemy* e) {
    e->velocityY = 0.0;
    e->work0 = 0.0;
    e->state = Falling;
    // The bob is folded into y before it is cleared, so the body does not jump as the fall begins.
    e->y += e->bodyOffsetY;
    e->bodyOffsetY = 0;
    e->airborne = 1;
    e->boxBottom = 0;
    e->age = 0;
    e->timer = 0;
    Puff(e->x, e->y, 2);
}

void WalkerFall(Enemy* e) {
    e->work0 += e->velocityY;
    ApplyEnemyGravity(e);
    // WalkerStartFall set airborne to 1, so finding it 0 after the gravity step means the body has
    // landed. The walker is then freed and no trailing puff is made.
    if (e->airborne == 0) {
        SpawnExplosionLarge(0, 1, 1, e->x, e->y);
        e->state = StateFree;
        RewardKill(2, 0, 0, e->x, e->y - 32.0);
        return;
    }
    if (e->age % 8 == 0) Puff(e->x, e->y, 3);
}

void LegSetup(EnemyPart* p) {
    const short mode = p->frame;
    p->state = StateActive;
    if (mode == FrontUpperLeg || mode == BackUpperLeg) {
        p->real1 = p->real2 = 0.0;
        p->work1 = p->work2 = SegmentLength;
    } else if (mode == FrontMiddleLeg || mode == BackMiddleLeg) {
        const EnemyPart* parent = PartParent(p);
        // The middle leg hangs at the far end of the upper one, whose length is in work1; the
        // fallback is the same 27.
        p->offsetX = parent != nullptr ? parent->work1 : SegmentLength;
        p->real1 = p->real2 = 0.0;
    } else {
        p->real1 = p->real2 = LegUnset;
        p->work1 = p->work2 = 48;
        p->work3 = p->work4 = -1;
        p->real3 = 48.0;
        p->phase = 0;
    }
    p->radius = 48.0;
    p->rollAngle = static_cast<short>(WrapAngleInt(TruncToInt(p->angle)));
    p->drawWhileTurning = 1;
}

}  // namespace

void EnemyArea6FanWalker(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: WalkerSetup(enemy); break;
    case StateActive: WalkerActive(enemy); break;
    case StateDying: WalkerStartFall(enemy); break;
    case Falling: WalkerFall(enemy); break;
    default: enemy->state = StateFree; break;
    }
}

// The first call only sets the leg up. Later calls solve the limb, and one front foot, picked by
// its brightness, then drives the body's bob: 24 * cos of its roll, made negative, so the offset
// runs from -24 to 0 and only lifts. The owner must be active, or a leg could overwrite the offset
// that the fall has cleared.
void PartArea6FanWalkerLeg(EnemyPart* part) {
    Enemy* owner = PartOwner(part);
    if (owner == nullptr) {
        part->state = StateFree;
        return;
    }
    if (part->state == StateNew) {
        LegSetup(part);
        return;
    }
    if (part->state == StateDying) {
        // The legs vanish when the walker dies; the body falls alone.
        SolveTwoSegmentLimb(part, owner, 64, 18, 0, -1, 4.0, 21);
        part->age = 0;
        Puff(part->x, part->y, 2);
        part->state = StateFree;
        return;
    }
    if (part->state != StateActive) return;
    SolveTwoSegmentLimb(part, owner, 64, 18, 0, -1, 4.0, 21);
    // The body rises and falls with the far front foot's step cycle.
    if (part->frame == FrontFoot && part->brightness < 255 && owner->state == StateActive)
        owner->bodyOffsetY = static_cast<short>(-TruncToInt(std::fabs(24.0 * CosAt(part->rollAngle))));
}
