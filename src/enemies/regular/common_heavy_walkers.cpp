// The heavy missile walker and beam walker: large machines on jointed legs
// that the limb solvers pose against the floor. Both walk to a distance from
// the player, stand while they attack, and die by toppling, falling and
// bursting where they land.
#include "enemies/regular/common_enemies.h"
#include "enemies/regular/common_parts.h"

#include <cmath>

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

// Runs two large walking enemies and their attached limbs and guns, each through a small machine
// driven by its state field. The body's setup stands it on the floor and attaches its parts parent
// first; after that the body and each part are updated through separate entry functions. They talk
// through shared fields: the body reads the phase of its launcher, gun and feet to decide whether
// to stand, and a foot writes back how far the body sinks. A part's sub-kind lives in its frame
// field, so code that borrows frame for a helper has to restore it. On death the body falls with
// its parts still attached and bursts on landing.
constexpr int MissileWalkerPartKind = 10;
constexpr int BeamWalkerPartKind = 11;

// Missile walker sub-kinds: 0-5 legs (0/1 hips, 2/3 knees, 4/5 feet), 6-8 the
// arm from shoulder to hand, 9 the launcher head.
constexpr int MissileFootNear = 4;
constexpr int MissileFootFar = 5;
constexpr int ArmShoulder = 6;
constexpr int ArmElbow = 7;
constexpr int ArmHand = 8;
constexpr int LauncherSub = 9;

// Beam walker sub-kinds (plus 4 for the second look): thigh, shin, foot, gun.
constexpr int Thigh = 0;
constexpr int Shin = 1;
constexpr int Foot = 2;
constexpr int SweepGunSub = 3;
constexpr int BeamCannonSub = 7;
constexpr int SecondLookShift = 4;

// List entries the walkers read back.
constexpr int LauncherEntryB = 9;
constexpr int BeamFootEntry = 2;   // in both lists: A the far foot, B the near one
constexpr int BeamGunEntryB = 3;

constexpr int HomingMissileKind = 0;
constexpr int AimedShotKind = 1;
constexpr int BeamKind = 9;

constexpr int SoundCharge = 32;
constexpr int SoundBeam = 35;
constexpr int SoundHeavyStep = 36;
constexpr int SoundLightStep = 37;

// A walker set deeper than this above its floor is not wanted there.
constexpr double HighestPlacement = 256.0;
// Differs from both StateActive and StateDying, so a collapsed limb stays in its dead branch on
// later calls, without step sounds and without moving the body.
constexpr short LegStateCollapsed = 4;
// The body's sheet has 16 cells; its three turning pictures shifted by the
// parameter stay on it.
constexpr int LastLookFrameShift = 13;

bool PlayerIsDying() { return PlayerDeathTimer != 0; }
// Facing 0 is left, 1 and 2 are mid-turn, and above 2 is right. FacesLeft splits the turn in the
// middle, so a turning walker still counts as facing one side.
bool Turning(const Enemy* e) { return e->facing == 1 || e->facing == 2; }
bool FacesLeft(short facing) { return facing <= 1; }

void SetPartCircle(EnemyPart* p, int i, short radius, short dx, short dy) {
    p->circleRadius[i] = radius;
    p->circleOffsetX[i] = dx;
    p->circleOffsetY[i] = dy;
}

EnemyPart* ListPart(const short* list, short count, int capacity, int n) {
    // The count may not vouch for the array, so n is held against the capacity as well. A null
    // result means the part is missing, and callers have to cope with that.
    if (n < 0 || n >= count || n >= capacity) return nullptr;
    const int slot = list[n];
    if (slot < 0 || slot >= EnemyPartPoolSize) return nullptr;
    return &EnemyPartPool[slot];
}
EnemyPart* ListAPart(Enemy* e, int n) { return ListPart(e->partListA, e->partCountA, PartListACapacity, n); }
EnemyPart* ListBPart(Enemy* e, int n) { return ListPart(e->partListB, e->partCountB, PartListBCapacity, n); }

double AlongX(double x, double d, double angle) { return RotatedOffsetX(x, d, 0.0, angle); }
double AlongY(double y, double d, double angle) { return RotatedOffsetY(y, d, 0.0, angle); }

// The common setup of both bodies: hit points, box, and the walker stood on
// its floor; false when no floor is near enough below it (the walker is freed).
bool PlaceWalkerOnFloor(Enemy* e, int hitPoints, double radius, short boxBottom) {
    e->hitPoints = hitPoints;
    e->maxHitPoints = hitPoints;
    e->radius = radius;
    e->boxHalfWidth = 4;
    e->boxTop = 16;
    e->boxBottom = boxBottom;
    // The floor search starts at the bottom of the box rather than at the walker's centre.
    const double floorY = FindFloorBelow(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, e->x,
                                         e->y + e->boxBottom);
    // With y 100 and boxBottom 116 the search starts at 216. A floor at 588 gives 588 - 116 - 216
    // = 256 and the walker is freed; one at 587 gives 255 and it is kept.
    if (floorY - boxBottom - (e->y + e->boxBottom) >= HighestPlacement) {
        e->state = StateFree;
        return false;
    }
    // Puts the bottom of the box exactly on the floor: a floor at 587 and boxBottom 116 give y
    // 471.
    e->y = floorY - boxBottom;
    FaceEnemyToPlayer(e);
    return true;
}

// Ground enemies die on the special tiles under their box.
void ProbeHazards(Enemy* e) {
    short type = 0;
    if (ProbeSpecialSurface(e->boxTop, 0, e->x, e->y, e->boxBottom, e->boxHalfWidth, &type) >= 0)
        e->state = StateDying;
}

// Topple, fall and burst: state 3 starts the fall, state 4 falls with puffs
// and pays the reward on landing. Answers true when the walker has landed.
bool RunWalkerFall(Enemy* e, short puffKind) {
    if (e->state == StateDying) {
        e->velocityY = 0.0;
        e->work0 = 0.0;
        e->airborne = 1;
        // With no box below it, the falling body comes to rest with its centre at floor level
        // instead of at standing height.
        e->boxBottom = 0;
        e->age = 0;
        // The sink of the body is moved into y before it is cleared. y + bodyOffsetY stays the
        // same, so the body does not jump when the fall starts.
        e->y += e->bodyOffsetY;
        e->bodyOffsetY = 0;
        e->state = 4;
        return false;
    }
    if (FreeFallenDyingWalker(e)) return false;   // it fell into a pit
    // Sums the speed the walker had before this frame's gravity, so the order of these two lines
    // matters to the total.
    e->work0 += e->velocityY;
    ApplyEnemyGravity(e);
    if (e->airborne != 0) {
        if (e->age % 16 == 0) {
            const short rotation = static_cast<short>(NextRandom() % 1024);
            const short direction = static_cast<short>(NextRandom() % 1024);
            SpawnEffect(e->x, e->y, rotation, 0.8, 1.0, 0, puffKind, direction);
        }
        return false;
    }
    // Reached once airborne has been cleared. The caller has to leave state 4 on a true answer, or
    // explosion and reward would repeat on the next call.
    SpawnExplosionLarge(0, 1, 1, e->x, e->y);
    RewardKill(3, 0, 0, e->x, e->y - 32.0);
    return true;
}

// ---------------------------------------------------------------- missile walker

struct LimbEntry {
    // A row's position in the table is also its list index. A parent has to stand above its
    // children, because setup looks it up in the list while attaching them.
    short sub;
    double offsetX, offsetY;
    // Starting angles for list A and list B. In each row they lie 512 apart, half of the 1024-unit
    // turn, so the two sides start in opposite step.
    int angleA, angleB;
    int parent;   // list entry, -1 none
};

// The same nine limb pieces go into each list; the far side's angles differ.
constexpr LimbEntry MissileWalkerLimbs[9] = {
    {0, -16, 40, 256, 768, -1}, {2, 0, 0, 256, 768, 0}, {4, -56, 0, 256, 768, 1},
    {1, 16, 40, 512, 0, -1},    {3, 0, 0, 512, 0, 3},   {5, 56, 0, 512, 0, 4},
    {6, 0, 40, 768, 256, -1},   {7, 0, 0, 768, 256, 6}, {8, 0, 0, 768, 256, 7},
};

void MissileWalkerSetup(Enemy* e) {
    if (!PlaceWalkerOnFloor(e, 1600, 64.0, 116)) return;
    SetEnemyCircle(e, 0, 25, 27, 9);
    SetEnemyCircle(e, 1, 25, -27, 9);
    SetEnemyCircle(e, 2, 33, 0, 3);
    e->frame = 0;
    for (int list = 0; list < 2; ++list) {
        for (int n = 0; n < 9; ++n) {
            const LimbEntry& l = MissileWalkerLimbs[n];
            EnemyPart* parent = l.parent < 0 ? nullptr : (list == 0 ? ListAPart(e, l.parent) : ListBPart(e, l.parent));
            if (list == 0)
                AttachPartA(e, static_cast<short>(n), MissileWalkerPartKind, l.offsetX, l.offsetY, l.angleA, parent,
                            l.sub);
            else
                AttachPartB(e, static_cast<short>(n), MissileWalkerPartKind, l.offsetX, l.offsetY, l.angleB, parent,
                            l.sub);
            // Attaching can leave the walker at StateFree. Setup has to stop then, because its
            // last line would otherwise make the walker active again.
            if (e->state == StateFree) return;
        }
    }
    // Takes the entry right after the nine limbs, 0 to 8, which is where MissileWalkerActive looks
    // for it.
    AttachPartB(e, LauncherEntryB, MissileWalkerPartKind, 0.0, -20.0, 0, nullptr, LauncherSub);
    if (e->state == StateFree) return;
    e->state = StateActive;
}

void MissileWalkerActive(Enemy* e) {
    e->targetX = ClampTargetToView(e->x, e->targetX, 352.0, PlayerHeadX(), 16.0, 0.0);
    e->directionX = GetDirectionTo(e, 0, e->targetX, 4.0);
    // The body is held at one facing and never turns; directionX alone carries the way it walks.
    // The launcher copies this facing.
    e->facing = 0;
    const EnemyPart* launcher = ListBPart(e, LauncherEntryB);
    // The walker stands from the moment the launcher starts its sequence until its phase is back
    // at 0. Without a launcher it just keeps walking.
    const double speed = launcher != nullptr && launcher->phase >= 1 ? 0.0 : 3.5;
    MoveWalkerEnemy(e, 96, 1, speed, 0.1, 0.0, 0.0, 999.0);
    // The move may have ended the walker. Probing after that could turn a freed walker into a
    // dying one.
    if (e->state != StateActive) return;
    ProbeHazards(e);
}

// The launcher opens its hatch and sends five homing missiles straight up,
// one every 16 frames, while the walker stands.
void RunLauncher(EnemyPart* p, Enemy* owner) {
    if (p->state == StateNew) {
        p->radius = 32.0;
        p->state = StateActive;
        return;
    }
    if (p->state != StateActive) {
        p->state = StateFree;
        return;
    }
    p->facing = owner->facing;
    PlacePartOnOwner(p);
    ApplyPartRecoil(p, 0.0);
    if (p->phase == 0) {
        if (PlayerIsDying() || IsOffScreen(p->x, p->y, 32.0, 1.0)) {
            // Taking one off on a held frame delays the launch without throwing away the wait
            // already served.
            p->timer -= 1;
        } else if (p->timer >= BalanceFrames(80, 0)) {
            p->timer = 0;
            p->phase = 1;
            p->work1 = 0;     // missiles counter
            p->work2 = -12;   // launch offset
        }
    }
    // Not an else, so the sequence takes its first step in the call that starts it. Frame climbs
    // from 9 to 12 at phases 4, 8 and 12. Missiles leave at phases 24, 40, 56, 72 and 88 with
    // offsets -12, -6, 0, 6 and 12. At phase 104 the offset is 18 and the sequence ends.
    if (p->phase >= 1) {
        p->timer = 0;
        ++p->phase;
        if (p->phase % 4 == 0) {
            if (p->frame < 12) ++p->frame;
            if (p->frame == 12) {
                ++p->work1;
                if (p->work1 >= 4 && p->work1 % 4 == 0) {
                    if (p->work2 <= 12) {
                        CreateMissile(HomingMissileKind, 0, p->x + p->work2, p->y, 768.0);
                        p->work2 += 6;
                    } else {
                        p->phase = 0;
                        p->work1 = 0;
                    }
                }
            }
        }
    } else if (p->frame > LauncherSub) {
        // Closes the hatch one picture per four frames, 12 back to 9. It must stop at LauncherSub:
        // frame 8 would make the dispatcher treat the launcher as an arm piece.
        ++p->work1;
        if (p->work1 % 4 == 0) --p->frame;
    }
}

void MissileWalkerLeg(EnemyPart* p, Enemy* owner) {
    const int sub = p->frame;
    if (p->state == StateNew) {
        p->hitMode = HitContactAndShots;
        p->shotGuard = 0;
        p->radius = 64.0;
        p->drawWhileTurning = 1;
        if (sub <= 1) {
            p->work1 = 45;
            p->work2 = 45;
        } else if (sub <= 3) {
            const EnemyPart* parent = PartParent(p);
            // The knee sits at the far end of the hip piece, 45 along it. The value is what the
            // hip wrote in its own setup, so the hip has to be set up before the knee.
            p->offsetX = parent != nullptr ? parent->work1 : 0;
        } else {
            SetPartCircle(p, 0, 16, 0, 0);
            // The toe circles bend to opposite sides for the two feet, following the sign of their
            // y offsets.
            SetPartCircle(p, 1, 12, 29, sub == MissileFootNear ? -2 : 2);
            SetPartCircle(p, 2, 7, 47, sub == MissileFootNear ? -6 : 6);
            p->real1 = LegUnset;
            p->real2 = LegUnset;
            p->work1 = 54;
            p->work2 = 54;
            p->real3 = 54.0;
            p->work3 = -1;
            p->work4 = -1;
            p->phase = 0;
        }
        p->state = StateActive;
        return;
    }
    // Kept from before the solver runs, so that a change from lifted to 0 can be recognised
    // afterwards as the moment the foot touches down.
    const short liftBefore = p->auxShort;
    SolveTwoSegmentLimb(p, owner, 64, 24, 16, 1, 4.0, 28);
    if (p->state == StateDying) p->state = LegStateCollapsed;
    if (p->state != StateActive) return;
    const bool foot = sub == MissileFootNear || sub == MissileFootFar;
    if (foot && p->brightness >= 255 && p->age > 2) {
        // The body was in the air when the frame began and is not now, so it has just landed. The
        // stun makes it sink further for a while, through bodyOffsetY below.
        if (owner->airborne == 0 && owner->airborneAtFrameStart != 0) owner->stunTimer = 16;
        if (liftBefore > 0 && p->auxShort == 0) RequestSoundEffect(SoundLightStep);
    }
    // The same sub-kind is attached once in each list, so the number alone fits two feet. The
    // brightness test narrows it down, to keep two feet from writing the body's height in turn.
    if (sub == MissileFootNear && p->brightness < 255) {
        // The body bobs with the foot's roll angle: 16 down at angle 0 or 512, none at 256. A
        // fresh landing stun of 16 adds 4 more, so the deepest sink then is 20.
        owner->bodyOffsetY =
            static_cast<short>(TruncToInt(std::fabs(16.0 * CosAt(p->rollAngle))) + owner->stunTimer / 4);
    }
}

// The arm: three pieces whose hand steps along the floor in front; when the
// walker dies it folds up and the hand bursts.
void MissileWalkerArm(EnemyPart* p, Enemy* owner) {
    const int sub = p->frame;
    if (p->state == StateNew) {
        p->hitMode = HitNone;
        if (p->brightness >= 255) p->shotGuard = 0;
        p->radius = 64.0;
        p->drawWhileTurning = 1;
        if (sub == ArmShoulder) {
            p->work1 = 45;
        } else if (sub == ArmElbow) {
            const EnemyPart* parent = PartParent(p);
            // The elbow hangs at the end of the shoulder piece, 45 along it, and so depends on the
            // shoulder having been set up first.
            p->offsetX = parent != nullptr ? parent->work1 : 0;
        } else {
            p->real1 = LegUnset;
            p->real2 = LegUnset;
            p->real3 = 54.0;
        }
        p->state = StateActive;
        return;
    }
    if (p->state == StateActive) {
        // The segment helper is handed pieces numbered 0 to 2, while the arm uses 6 to 8. Frame
        // has to be put back afterwards, or the dispatcher would run this piece as a leg next
        // time.
        p->frame = sub - ArmShoulder;
        UpdateLimbSegment(p, owner);
        p->frame = sub;
        return;
    }
    if (p->state == StateDying) p->state = LegStateCollapsed;
    // Shoulder and elbow turn one unit per call toward 768 and 256, half a turn apart, so the
    // forearm ends up folded back along the upper arm. Both stay until their owner is gone.
    if (sub == ArmShoulder) {
        PlacePartOnOwnerUnmirrored(p);
        p->angle = TurnToward(768.0, p->angle, 1.0);
    } else if (sub == ArmElbow) {
        PlacePartOnParentUnmirrored(p);
        p->angle = TurnToward(256.0, p->angle, 1.0);
    } else {
        // The hand frees itself in the same call, so its two explosions happen once.
        SpawnExplosionSmall(0, 0, p->x, p->y + 40.0);
        SpawnExplosionSmall(0, 0, p->x, p->y + 80.0);
        p->state = StateFree;
    }
}

// ---------------------------------------------------------------- beam walker

short LookShift(const Enemy* owner) { return owner->timer3 != 0 ? SecondLookShift : 0; }

// The formation distance of the beam walker: several of them spread out.
double FormationDistance(const Enemy* e) {
    // Spreads walkers by pool slot using whole-number steps: -24, 0 or 24 from the first term and
    // 0 to 144 from the second. Slot 0 gets 416 - 24 + 0 - 48 = 344, slot 5 gets 416, and slot 7
    // gets 416 + 24 + 144 - 48 = 536. These are the extremes and a middle value.
    const int slot = e->slot;
    return 416 + ((slot / 3) % 3 - 1) * 48 / 2 + (slot % 4) * 48 - 48;
}

void BeamWalkerSetup(Enemy* e) {
    // The spawn parameter arrives in frame. It is read first because frame is cleared below and
    // then serves as the picture number.
    const short param = e->frame;
    if (!PlaceWalkerOnFloor(e, 1800, 96.0, 128)) return;
    SetEnemyCircle(e, 0, 25, -28, -40);
    SetEnemyCircle(e, 1, 29, 25, -50);
    SetEnemyCircle(e, 2, 22, 0, -8);
    // Has to be set before LookShift, which reads it to choose between the two sets of parts.
    e->timer3 = param;
    e->timer = 1;
    e->timer2 = 0;
    e->frame = 0;
    const short shift = LookShift(e);
    AttachPartA(e, 0, BeamWalkerPartKind, 0.0, 0.0, 256, nullptr, static_cast<short>(Thigh + shift));
    if (e->state == StateFree) return;
    // The shin's parent is fetched from the list, so the thigh must already be attached; the foot
    // depends on the shin in the same way.
    AttachPartA(e, 1, BeamWalkerPartKind, 0.0, 0.0, 256, ListAPart(e, 0), static_cast<short>(Shin + shift));
    if (e->state == StateFree) return;
    AttachPartA(e, 2, BeamWalkerPartKind, 0.0, 0.0, 256, ListAPart(e, 1), static_cast<short>(Foot + shift));
    if (e->state == StateFree) return;
    AttachPartB(e, 0, BeamWalkerPartKind, 0.0, 0.0, 768, nullptr, static_cast<short>(Thigh + shift));
    if (e->state == StateFree) return;
    AttachPartB(e, 1, BeamWalkerPartKind, 0.0, 0.0, 768, ListBPart(e, 0), static_cast<short>(Shin + shift));
    if (e->state == StateFree) return;
    AttachPartB(e, 2, BeamWalkerPartKind, 0.0, 0.0, 768, ListBPart(e, 1), static_cast<short>(Foot + shift));
    if (e->state == StateFree) return;
    // The shift also changes the weapon: 3 is the sweeping gun, and 3 + 4 = 7 is the beam cannon.
    AttachPartB(e, BeamGunEntryB, BeamWalkerPartKind, 47.0, -73.0, 0, nullptr,
                static_cast<short>(SweepGunSub + shift));
    if (e->state == StateFree) return;
    e->state = StateActive;
}

void BeamWalkerActive(Enemy* e) {
    // Its setup made every part; a walker without them walks unplanted and never attacks.
    EnemyPart* farFoot = ListAPart(e, BeamFootEntry);
    const EnemyPart* nearFoot = ListBPart(e, BeamFootEntry);
    const EnemyPart* gun = ListBPart(e, BeamGunEntryB);
    const short gunPhase = gun != nullptr ? gun->phase : 0;
    const short stepPhases = static_cast<short>((farFoot != nullptr ? farFoot->phase : 0) +
                                                (nearFoot != nullptr ? nearFoot->phase : 0));

    e->targetX = ClampTargetToView(e->x, e->targetX, FormationDistance(e), PlayerHeadX(), 64.0, 0.0);
    // The far foot's work1 tells whether the walker stands firmly. A new heading is chosen in that
    // case alone.
    const bool planted = farFoot != nullptr && farFoot->work1 == 1;
    short direction;
    if (planted) {
        // Within 64 of the goal the walker counts as arrived, which stops it from shuffling back
        // and forth around the exact spot.
        if (std::fabs(e->targetX - e->x) < 64.0) e->targetX = e->x;
        direction = GetDirectionTo(e, 1, e->targetX, 4.0);
        const double head = PlayerHeadX();
        const bool playerBehind = FacesLeft(e->facing) ? head > e->x : head < e->x;
        // With the player behind it, the walker goes on the way it faces. Facing left at x 500
        // with the player's head at 600, it gets direction -1.
        if (playerBehind) direction = FacesLeft(e->facing) ? -1 : 1;
        // The sign of backOffTimer names the direction that is barred for now; a heading with that
        // sign is reversed.
        if ((direction > 0 && e->backOffTimer > 0) || (direction < 0 && e->backOffTimer < 0))
            direction = static_cast<short>(-direction);
        // The heading is stored in the foot and read back while the walker is not planted, so a
        // step under way is finished in the direction it began.
        farFoot->work2 = direction;
    } else {
        direction = static_cast<short>(farFoot != nullptr ? farFoot->work2 : 0);
        if (direction == 0) direction = GetDirectionTo(e, 0, e->targetX, 4.0);
    }
    e->directionX = direction;

    // Turning waits for an idle gun, level ground and a planted foot, so it cannot swing the gun
    // round in the middle of an attack.
    const bool turnToPlayer = gunPhase == 0 && e->airborne == 0 && e->groundAngle == 0 && planted;
    UpdateEnemyTurn6(e, turnToPlayer ? 1 : 0, 0);
    // The second look's pictures follow the first's on the body's own sheet.
    const int lookFrames = e->timer3 < 0 ? 0 : (e->timer3 > LastLookFrameShift ? LastLookFrameShift : e->timer3);
    // Relies on the turn update having set frame afresh; otherwise the shift would add up from
    // call to call.
    e->frame = static_cast<short>(e->frame + lookFrames);

    double speed = 4.1;
    e->despawnOffView = 0;
    if (planted) {
        if (gunPhase > 0) {
            // The gun's phase is tested before the steps, so an attack always holds a planted
            // walker still and leaves despawnOffView at 0.
            speed = 0.0;
        } else if (stepPhases > 0) {
            speed = 0.0;
            e->despawnOffView = 1;
        }
    }
    // When the speed is zero the rate rises from 0.1 to 999, so the walker halts at once instead
    // of sliding. Both guns wait for a zero velocityX before they start.
    MoveWalkerEnemy(e, 96, 1, speed, speed == 0.0 ? 999.0 : 0.1, 0.0, 0.0, 999.0);
    if (e->state != StateActive) return;
    ProbeHazards(e);
}

void BeamWalkerLeg(EnemyPart* p, Enemy* owner) {
    const int sub = p->frame;
    // Maps the second look's 4, 5 and 6 onto thigh, shin and foot, so both looks share this code.
    const int piece = sub % SecondLookShift;
    if (p->state == StateNew) {
        p->hitMode = HitContactAndShots;
        p->shotGuard = 0;
        p->radius = 96.0;
        if (piece == Thigh) {
            SetPartCircle(p, 0, 10, 10, 6);
            SetPartCircle(p, 1, 12, 32, 5);
            SetPartCircle(p, 2, 12, 56, 5);
            p->work1 = 75;
            p->work2 = 88;
        } else if (piece == Shin) {
            const EnemyPart* parent = PartParent(p);
            // The knee joint lies 75 along the thigh, taken from what the thigh wrote in its
            // setup.
            p->offsetX = parent != nullptr ? parent->work1 : 0;
            SetPartCircle(p, 0, 16, 16, -7);
            SetPartCircle(p, 1, 17, 46, -9);
            SetPartCircle(p, 2, 14, 78, -2);
            p->phase = 0;
        } else {
            SetPartCircle(p, 0, 10, -11, 15);
            SetPartCircle(p, 1, 10, 8, 15);
            p->angle = 0.0;
            // The foot starts as not planted, so the body first follows the heading stored in
            // work2 just below.
            p->work1 = 0;
            p->real1 = LegUnset;
            p->real2 = LegUnset;
            p->work2 = owner->directionX;
            p->real3 = 23.0;
        }
        p->state = StateActive;
        return;
    }
    const short liftBefore = p->auxShort;
    // The solver is given the plain piece number. The full sub-kind is restored right after, since
    // the dispatcher and the look depend on it.
    p->frame = piece;
    SolveTwoSegmentLeg(p, owner, 4.0);
    p->frame = sub;
    if (p->state == StateDying) p->state = LegStateCollapsed;
    if (p->state != StateActive || piece != Foot) return;
    if (p->age > 2 && !Turning(owner) && liftBefore > 0 && p->auxShort == 0) RequestSoundEffect(SoundHeavyStep);
    if (p->brightness < 255) {
        // During a turn the body is held at a fixed sink of 32. Otherwise it follows the foot's
        // roll, 0 to 16, plus half the landing stun.
        owner->bodyOffsetY =
            Turning(owner) ? 32
                           : static_cast<short>(TruncToInt(std::fabs(16.0 * CosAt(p->rollAngle))) +
                                                owner->stunTimer / 2);
    }
}

double StraightAhead(short facing) { return FacesLeft(facing) ? 512.0 : 0.0; }

// What the gun and the cannon share each frame: placed on the walker, turned
// to its side, and the angle toward the player's head.
double PlaceWalkerGun(EnemyPart* p, Enemy* owner) {
    p->facing = owner->facing;
    PlacePartOnOwner(p);
    ApplyPartRecoil(p, 0.0);
    MirrorPartAnglesToFacing(p);
    // Measured from where the gun is shown, with the body's sink included, so the angle fits the
    // visible barrel.
    return AngleBetween(p->x, p->y + p->bodyOffsetY, PlayerHeadX(), PlayerHeadAimY());
}

// aimAngle is the true direction in the world. The picture is mirrored when facing left, so half a
// turn is added: an aim of 512, straight left, is drawn at 0.
void DrawnGunAngle(EnemyPart* p) { p->angle = WrapAngle(p->aimAngle + (FacesLeft(p->facing) ? 512.0 : 0.0)); }

void StartWalkerGun(EnemyPart* p, const Enemy* owner) {
    p->radius = 96.0;
    p->aimAngle = StraightAhead(owner->facing);
    // Begins halfway through the usual wait, so the first attack comes sooner than later ones.
    p->timer = BalanceFrames(56, 0) / 2;
    DrawnGunAngle(p);
    p->state = StateActive;
}

// The sweeping gun: five shots from straight ahead downward, 40 apart.
void RunSweepGun(EnemyPart* p, Enemy* owner) {
    if (p->state == StateNew) {
        StartWalkerGun(p, owner);
        p->real1 = BalanceSpeed(3.2, 1);   // sweep speed
        p->real2 = 0.0;                    // sweep offset
        p->real3 = 0.0;                    // sweep goal
        return;
    }
    const double toPlayer = PlaceWalkerGun(p, owner);
    const bool left = FacesLeft(p->facing);
    if (p->phase == 0) {
        const double mx = AlongX(p->x, 38.0, p->aimAngle);
        const double my = AlongY(p->y, 38.0, p->aimAngle);
        // The muzzle has to be on screen with a clear line to the player, and the walker standing
        // and not turning. Until then the timer is held back.
        const bool held = PlayerIsDying() || owner->velocityX != 0.0 || Turning(owner) ||
                          IsOffScreen(mx, my, 16.0, 1.0) || IsSightBlocked(toPlayer, mx, my) == 1;
        if (held) {
            p->timer -= 1;
        } else if (p->timer >= BalanceFrames(56, 0)) {
            p->timer = 0;
            p->real2 = 0.0;
            p->real3 = 0.0;
            p->phase = 1;
        }
    }
    if (p->phase >= 1) {
        p->timer = 0;
        p->aimAngle = WrapAngle(p->real2 + (left ? 512.0 : 0.0));
        // Exact equality works because Approach stops on the goal itself. Both values start at 0,
        // so the first shot leaves at once. Facing right, shots go at 0, 40, 80, 120 and 160; 160
        // is the first to reach 128 and ends the sweep. Facing left the offsets are negative,
        // giving aims from 512 down to 352.
        if (p->real2 == p->real3) {
            const double mx = AlongX(p->x, 38.0, p->aimAngle);
            const double my = AlongY(p->y, 38.0, p->aimAngle);
            FireEnemyBullet(AimedShotKind, 1, 0, 0, 0, mx, my, 4.8, p->aimAngle, 256.0, 0.0);
            p->recoil = 6.0;
            if (std::fabs(p->real3) >= 128.0) p->phase = 0;
            p->real3 += left ? -40.0 : 40.0;
        }
        // Runs in the same call as the shot, after the goal has moved on. At a step of 3.2, the
        // next 40 units take 13 calls.
        p->real2 = Approach(p->real2, p->real1, p->real3);
    } else {
        p->aimAngle = TurnToward(StraightAhead(p->facing), p->aimAngle, 6.4);
    }
    DrawnGunAngle(p);
}

// The beam cannon: an aim line while it charges for 100 frames, then a beam
// for the last 90 frames of the sequence, turning slowly after the player.
void RunBeamCannon(EnemyPart* p, Enemy* owner) {
    if (p->state == StateNew) {
        StartWalkerGun(p, owner);
        return;
    }
    const double toPlayer = PlaceWalkerGun(p, owner);
    const bool left = FacesLeft(p->facing);
    // Straight ahead includes the body's tilt, so on a slope the cannon's arc leans with the
    // walker.
    const double ahead = WrapAngle(owner->angle + (left ? 512.0 : 0.0));
    const double head = PlayerHeadX();
    const bool behind = left ? head > owner->x : head < owner->x;
    // The aim stays within 128 units, an eighth of a turn, to either side of ahead. A player
    // behind the walker is not followed; the cannon goes back to ahead.
    const double wanted = behind ? ahead : ClampAngleToArc(static_cast<short>(ahead), -128, 128, toPlayer);
    const double mx = AlongX(p->x, 82.0, p->aimAngle);
    const double my = AlongY(p->y, 82.0, p->aimAngle);
    if (p->phase == 0) {
        const bool held = PlayerIsDying() || Turning(owner) || std::fabs(AngleDiff(wanted, p->aimAngle)) > 64.0 ||
                          IsOffScreen(mx, my, 16.0, 1.0) || IsSightBlocked(toPlayer, mx, my) == 1;
        if (held) {
            // Walking does not hold the timer here, unlike with the sweeping gun. The wait can run
            // out on the move, and the attack then starts as soon as the walker stands.
            p->timer -= 1;
        } else if (p->timer >= BalanceFrames(56, 0) && owner->velocityX == 0.0) {
            p->phase = 190;
        }
    }
    // Phase counts down from 190 and is lowered after the comparisons, so 190 and 90 are each met
    // once per attack. The charge lasts 100 calls and the beam the remaining 90.
    if (p->phase > 0) {
        p->timer = 0;
        p->work3 = 40;
        if (p->phase == 190) {
            RequestSoundEffect(SoundCharge);
            EnemyBullet* line = FireEnemyBullet(BeamKind, 0, 1, 0, 0, mx, my, 15.0, p->aimAngle, -1.0, 0.0);
            LinkBulletToPart(line, p, 0, 82.0, 0.0, 0);
        } else if (p->phase == 90) {
            p->work4 = 1;   // ends the aim line
            RequestSoundEffect(SoundBeam);
            EnemyBullet* beam = FireEnemyBullet(BeamKind, 0, 1, 0, 0, mx, my, 15.0, p->aimAngle, -1.0, 0.0);
            LinkBulletToPart(beam, p, 18, 82.0, 0.0, 0);
            p->recoil = 16.0;
        }
        --p->phase;
        // At 0.3 per call the cannon turns at most 57 units over the whole 190-call attack, so the
        // player can outrun the beam.
        p->aimAngle = TurnToward(wanted, p->aimAngle, 0.3);
    } else {
        p->work4 = 0;
        // Counts down the 40 set during the attack. While it lasts the cannon turns at 0.4, then
        // at 4.8, so it lingers on its old aim after firing.
        p->work3 = ApproachInt(p->work3, 1, 0);
        p->aimAngle = TurnToward(wanted, p->aimAngle, p->work3 > 0 ? 0.4 : 4.8);
    }
    DrawnGunAngle(p);
}

void BurstWalkerGun(EnemyPart* p) {
    // Distances along the barrel, from near the muzzle back to the mount, so the bursts line up
    // with the gun's last aim.
    const double d[3] = {80.0, 40.0, 0.0};
    for (double along : d) {
        const short rotation = static_cast<short>(NextRandom() % 1024);
        SpawnEffect(AlongX(p->x, along, p->aimAngle), AlongY(p->y, along, p->aimAngle), rotation, 0.0, 1.0, 1, 2, 0);
    }
    p->state = StateFree;
}

}  // namespace

void EnemyCommonMissileWalker(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: MissileWalkerSetup(enemy); break;
    case StateActive: MissileWalkerActive(enemy); break;
    case StateDying:
        SpawnExplosionMedium(1, 1, enemy->x, enemy->y);
        // Called while the state is still StateDying, which makes it prepare the fall and move on
        // to state 4. The explosion above therefore happens once.
        RunWalkerFall(enemy, 5);
        break;
    case 4:
        if (RunWalkerFall(enemy, 5)) enemy->state = StateFree;
        break;
    default: enemy->state = StateFree; break;
    }
}

void EnemyCommonBeamWalker(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: BeamWalkerSetup(enemy); break;
    case StateActive: BeamWalkerActive(enemy); break;
    case StateDying:
        ResetEnemyTurn6(enemy);
        SpawnExplosionLarge(1, 1, 1, enemy->x, enemy->y);
        RunWalkerFall(enemy, 1);
        break;
    case 4:
        // State 5 has no case of its own, so the default branch frees the walker on the next call.
        if (RunWalkerFall(enemy, 1)) enemy->state = 5;
        break;
    default: enemy->state = StateFree; break;
    }
}

void PartCommonMissileWalker(EnemyPart* part) {
    Enemy* owner = PartOwner(part);
    if (owner == nullptr) {
        part->state = StateFree;
        return;
    }
    const int sub = part->frame;
    if (sub >= ArmShoulder && sub <= ArmHand) {
        MissileWalkerArm(part, owner);
    } else if (sub >= LauncherSub) {
        // The open-ended test is needed because the launcher's frame climbs to 12 while its hatch
        // opens.
        RunLauncher(part, owner);
    } else if (sub >= 0) {
        MissileWalkerLeg(part, owner);
    } else {
        part->state = StateFree;
    }
}

void PartCommonBeamWalker(EnemyPart* part) {
    Enemy* owner = PartOwner(part);
    if (owner == nullptr) {
        part->state = StateFree;
        return;
    }
    const int sub = part->frame;
    if (sub == SweepGunSub || sub == BeamCannonSub) {
        if (part->state == StateNew || part->state == StateActive) {
            if (sub == SweepGunSub) RunSweepGun(part, owner);
            else RunBeamCannon(part, owner);
        } else {
            // Any state other than new or active ends the gun here; the burst frees it, so this
            // runs once.
            BurstWalkerGun(part);
        }
    } else if (sub >= 0 && sub < 2 * SecondLookShift && sub % SecondLookShift != SweepGunSub) {
        BeamWalkerLeg(part, owner);
    } else {
        // Reached by negative numbers and by 8 and above, which fit no piece of either look.
        part->state = StateFree;
    }
}
