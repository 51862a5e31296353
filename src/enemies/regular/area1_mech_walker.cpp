// The mech walker of areas 1 and 6: a gun platform on two pairs of jointed
// legs that keeps 256 pixels from the player, stands to fire a rising fan of
// six arcing shells, and on death topples, falls and bursts where it lands.
// Its legs, hip box and gun are parts of one kind; only the gun's timing
// differs between the two areas.
#include "enemies/regular/area1_enemies.h"
#include "enemies/regular/area1_parts.h"
#include "enemies/regular/area6_parts.h"

#include <cmath>

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr short MechPartKind = 16;

// Part modes (the sub-kind at creation).
constexpr short FrontUpperLeg = 0;
constexpr short BackUpperLeg = 1;
constexpr short FrontMiddleLeg = 2;
constexpr short BackMiddleLeg = 3;
constexpr short FrontFoot = 4;
constexpr short BackFoot = 5;
constexpr short HipBox = 6;
constexpr short Gun = 7;

constexpr int GunEntryA = 7;

constexpr int ArcingShellKind = 11;
constexpr int SoundFootstep = 37;   // "data/se/enemy_walk1.wav"

constexpr double TargetDistance = 256.0;
constexpr double TargetViewMargin = 16.0;
constexpr double WalkSpeed = 3.2;
constexpr double HighestPlacement = 256.0;
constexpr short BoxBottom = 144;

constexpr double MuzzleLength = 76.0;
constexpr double GunTurnSpeed = 6.4;
constexpr double ShellSpeed = 6.4;
constexpr double ShellMargin = 192.0;
constexpr double ShellGravity = 0.16;
constexpr int ShellsPerBurst = 6;
constexpr short LegCollapsed = 4;

// One row of the part table: the mode, the list and entry, the offset in the
// picture's own frame, the start of the step cycle and the parent's entry.
struct MechPartEntry {
    short mode;
    bool listB;
    short entry;
    double offsetX, offsetY;
    int angle;
    int parentEntry;   // in the same list, -1 none
};

// The far pair (list A, drawn behind the body) and the near pair (list B, in
// front) run half a cycle apart; the front and back leg of a side a quarter.
constexpr MechPartEntry MechParts[14] = {
    {FrontUpperLeg, false, 0, -12, 73, 256, -1}, {FrontMiddleLeg, false, 1, 0, 0, 256, 0},
    {FrontFoot, false, 2, -64, 0, 256, 1},       {BackUpperLeg, false, 3, 12, 73, 512, -1},
    {BackMiddleLeg, false, 4, 0, 0, 512, 3},     {BackFoot, false, 5, 64, 0, 512, 4},
    {HipBox, false, 6, 0, 63, 0, -1},            {Gun, false, 7, 0, -10, 512, -1},
    {FrontUpperLeg, true, 0, -12, 73, 768, -1},  {FrontMiddleLeg, true, 1, 0, 0, 768, 0},
    {FrontFoot, true, 2, -64, 0, 768, 1},        {BackUpperLeg, true, 3, 12, 73, 0, -1},
    {BackMiddleLeg, true, 4, 0, 0, 0, 3},        {BackFoot, true, 5, 64, 0, 0, 4},
};

// The gun's timing per area: frames between bursts and the sweep per frame.
struct GunTiming {
    int burstInterval;
    double sweepSpeed;
};
constexpr GunTiming Area1Gun = {128, 3.6};
constexpr GunTiming Area6Gun = {96, 4.8};

bool FacesLeft(short facing) { return facing <= 1; }

EnemyPart* ListEntry(const short* list, short count, int capacity, int n) {
    if (n < 0 || n >= count || n >= capacity) return nullptr;
    const int slot = list[n];
    if (slot < 0 || slot >= EnemyPartPoolSize) return nullptr;
    return &EnemyPartPool[slot];
}

void SetCircle(short* radius, short* dx, short* dy, int i, short r, short x, short y) {
    radius[i] = r;
    dx[i] = x;
    dy[i] = y;
}

void MechSetup(Enemy* e) {
    e->radius = 128.0;
    e->hitPoints = 1920;
    e->maxHitPoints = 1920;
    const short circleY[3] = {-9, 20, 84};
    for (int i = 0; i < 3; ++i) SetCircle(e->circleRadius, e->circleOffsetX, e->circleOffsetY, i, 36, 0, circleY[i]);
    e->boxHalfWidth = 4;
    e->boxTop = 16;
    e->boxBottom = BoxBottom;
    const double floorY =
        FindFloorBelow(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, e->x, e->y);
    if ((floorY - BoxBottom) - (e->y + BoxBottom) >= HighestPlacement) {
        e->state = StateFree;
        return;
    }
    e->y = floorY - BoxBottom;
    // The turn target keeps the player's side: the walker turns to him in its first frames.
    FaceEnemyToPlayer(e);
    e->facing = 0;
    e->state = StateActive;
    // A part that cannot be made frees the walker; the others are still made.
    for (const MechPartEntry& p : MechParts) {
        const short* list = p.listB ? e->partListB : e->partListA;
        const short count = p.listB ? e->partCountB : e->partCountA;
        const int capacity = p.listB ? PartListBCapacity : PartListACapacity;
        EnemyPart* parent = p.parentEntry < 0 ? nullptr : ListEntry(list, count, capacity, p.parentEntry);
        if (p.listB) AttachPartB(e, p.entry, MechPartKind, p.offsetX, p.offsetY, p.angle, parent, p.mode);
        else AttachPartA(e, p.entry, MechPartKind, p.offsetX, p.offsetY, p.angle, parent, p.mode);
    }
}

void MechActive(Enemy* e) {
    e->targetX = ClampTargetToView(e->x, e->targetX, TargetDistance, PlayerX, TargetViewMargin, 0.0);
    // The side MoveWalkerEnemy locked stays refused until the walker heads the other way.
    e->directionX = GetDirectionTo(e, 0, e->targetX, 4.0);
    const EnemyPart* gun = ListEntry(e->partListA, e->partCountA, PartListACapacity, GunEntryA);
    const short gunPhase = gun != nullptr ? gun->phase : 0;
    UpdateEnemyTurn(e, gunPhase == 0 ? 1 : 0, 0);
    MoveWalkerEnemy(e, 96, 1, gunPhase <= 0 ? WalkSpeed : 0.0, 0.1, 0.0, 0.0, 999.0);
}

// The first frame of dying: the body drops its bob and starts to fall.
void MechStartFall(Enemy* e) {
    e->velocityY = 0.0;
    e->work0 = 0.0;
    e->y += e->bodyOffsetY;
    e->bodyOffsetY = 0;
    e->airborne = 1;
    e->boxBottom = 0;
    e->age = 0;
    e->state = 4;
    SpawnExplosionMedium(1, 1, e->x, e->y);
}

// Falls with a smoke puff every 16 frames; bursts and pays where it lands.
void MechFall(Enemy* e) {
    if (FreeFallenDyingWalker(e)) return;   // it fell into a pit
    e->work0 += e->velocityY;
    ApplyEnemyGravity(e);
    if (e->airborne == 0) {
        SpawnExplosionLarge(0, 1, 1, e->x, e->y);
        e->state = StateFree;
        RewardKill(3, 0, 0, e->x, e->y - 32.0);
        return;
    }
    if (e->age % 16 == 0) {
        const short rotation = static_cast<short>(NextRandom() % 1024);
        const short direction = static_cast<short>(NextRandom() % 1024);
        SpawnEffect(e->x, e->y, rotation, 0.8, 1.0, 0, 2, direction);
    }
}

void LegSetup(EnemyPart* p) {
    const short mode = p->frame;
    p->state = StateActive;
    p->hitMode = HitContactAndShots;   // the limb solver clears it on the far pair
    p->shotGuard = 0;                  // a near leg is part of the walker's body
    p->radius = 64.0;
    p->rollAngle = static_cast<short>(WrapAngleInt(TruncToInt(p->angle)));
    p->drawWhileTurning = 1;
    if (mode == FrontUpperLeg || mode == BackUpperLeg) {
        p->real1 = p->real2 = 0.0;
        p->work1 = p->work2 = 40;
    } else if (mode == FrontMiddleLeg || mode == BackMiddleLeg) {
        const EnemyPart* parent = PartParent(p);
        p->offsetX = parent != nullptr ? parent->work1 : 0;
        p->real1 = p->real2 = 0.0;
    } else {
        const short side = mode == FrontFoot ? -1 : 1;
        SetCircle(p->circleRadius, p->circleOffsetX, p->circleOffsetY, 0, 12, 4, static_cast<short>(5 * side));
        SetCircle(p->circleRadius, p->circleOffsetX, p->circleOffsetY, 1, 10, 25, static_cast<short>(9 * side));
        SetCircle(p->circleRadius, p->circleOffsetX, p->circleOffsetY, 2, 8, 40, static_cast<short>(5 * side));
        p->real1 = p->real2 = LegUnset;
        p->work1 = p->work2 = 48;
        p->real3 = 48.0;
        p->work3 = p->work4 = -1;
        p->phase = 0;
    }
}

void RunLeg(EnemyPart* p, Enemy* owner) {
    if (p->state == StateNew) {
        LegSetup(p);
        return;
    }
    const short mode = p->frame;
    const short liftBefore = p->auxShort;
    SolveTwoSegmentLimb(p, owner, 64, 24, 0, 1, 4.0, 28);
    if (p->state == StateDying) p->state = LegCollapsed;
    // Footsteps and the bob belong to the walking machine, not to its fall.
    if (p->state != StateActive) return;
    const bool foot = mode == FrontFoot || mode == BackFoot;
    const bool nearSide = p->brightness >= 255;
    if (foot && nearSide && p->age > 2 && liftBefore > 0 && p->auxShort == 0) RequestSoundEffect(SoundFootstep);
    // The body bobs with the far front foot's step cycle.
    if (mode == FrontFoot && !nearSide && owner->state == StateActive)
        owner->bodyOffsetY = static_cast<short>(TruncToInt(std::fabs(16.0 * CosAt(p->rollAngle))));
}

void RunHipBox(EnemyPart* p) {
    if (p->state == StateNew) {
        p->radius = 48.0;
        p->state = StateActive;
    } else if (p->state != StateActive) {
        p->state = StateFree;
        return;
    }
    p->facing = 0;
    PlacePartOnOwnerUnmirrored(p);
    ApplyPartRecoil(p, 0.0);
}

// The gun rests level toward the walker's front. A burst sweeps it upward
// from there on either facing, one shell every BalanceFrames(8) frames.
void RunGun(EnemyPart* p, Enemy* owner, const GunTiming& timing) {
    if (p->state == StateNew) {
        p->radius = 80.0;
        p->state = StateActive;
        p->aimAngle = 512.0;
    } else if (p->state != StateActive) {
        p->state = StateFree;
        return;
    }
    p->facing = owner->facing;
    PlacePartOnOwner(p);
    ApplyPartRecoil(p, 0.0);
    MirrorPartAnglesToFacing(p);
    const bool left = FacesLeft(owner->facing);
    const double rest = left ? 512.0 : 0.0;
    const auto muzzleX = [&] { return p->x + MuzzleLength * CosAt(p->aimAngle); };
    const auto muzzleY = [&] { return p->y + p->bodyOffsetY + MuzzleLength * SinAt(p->aimAngle); };

    if (p->phase <= 0) {
        if (PlayerDeathTimer != 0 || IsOffScreen(muzzleX(), muzzleY(), 32.0, 1.0)) {
            p->timer -= 1;   // cancels this frame's rise
        } else if (p->timer >= BalanceFrames(timing.burstInterval, 0)) {
            p->timer = 0;
            p->phase = 1;
            p->work1 = 0;
            const double sweep = BalanceSpeed(timing.sweepSpeed, 0);
            p->real1 = left ? sweep : -sweep;
        }
    }
    if (p->phase > 0) {
        ++p->phase;
        p->timer = 0;
        const int every = BalanceFrames(8, 0);
        if (every > 0 && p->phase % every == 0) {
            FireEnemyBullet(ArcingShellKind, 0, 1, 0, 0, muzzleX(), muzzleY(), ShellSpeed, p->aimAngle, ShellMargin,
                            ShellGravity);
            p->recoil = 8.0;
            ++p->work1;
            if (p->work1 >= ShellsPerBurst) p->phase = 0;
        }
        p->aimAngle = WrapAngle(p->aimAngle + p->real1);
    } else {
        p->aimAngle = TurnToward(rest, p->aimAngle, GunTurnSpeed);
    }
    p->angle = WrapAngle(p->aimAngle + (left ? 512.0 : 0.0));
}

void RunMechPart(EnemyPart* part, const GunTiming& timing) {
    Enemy* owner = PartOwner(part);
    if (owner == nullptr) {
        part->state = StateFree;
        return;
    }
    const short mode = part->frame;
    if (mode >= FrontUpperLeg && mode <= BackFoot) RunLeg(part, owner);
    else if (mode == HipBox) RunHipBox(part);
    else if (mode == Gun) RunGun(part, owner, timing);
    else part->state = StateFree;
}

}  // namespace

void EnemyArea1MechWalker(Enemy* enemy) {
    switch (enemy->state) {
        case StateNew: MechSetup(enemy); break;
        case StateActive: MechActive(enemy); break;
        case StateDying: MechStartFall(enemy); break;
        case 4: MechFall(enemy); break;
        default: enemy->state = StateFree; break;
    }
}

void PartArea1MechWalker(EnemyPart* part) { RunMechPart(part, Area1Gun); }

void PartArea6MechWalker(EnemyPart* part) { RunMechPart(part, Area6Gun); }
