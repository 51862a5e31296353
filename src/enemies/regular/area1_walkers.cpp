// The rifle, gatling and beam walkers of area 1, with their parts: two-legged
// robots that keep a formation distance from the player and stop to shoot.
#include "enemies/regular/area1_enemies.h"
#include "enemies/regular/area1_parts.h"
#include "enemies/regular/walker_legs.h"

#include <cmath>

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

// Runs three walkers as small state machines, one call per object per frame: set up, act, die. The
// rifle and gatling walkers share one body routine and one gun routine, told apart by constant
// tables; the beam walker has its own body, cannon and jointed legs. Setup attaches the parts to
// fixed list entries, and the body later reads its gun or feet from those entries to decide
// whether to walk, stand or turn. In return the parts write the body's tilt and bob into their
// owner, and a part without an owner frees itself.
constexpr short JetFlameKind = 14;
constexpr short RifleWalkerKind = 18;
constexpr short GatlingWalkerKind = 19;
constexpr short BeamWalkerKind = 20;
constexpr int HeavyShotKind = 3;
constexpr int BeamKind = 9;
// Sub-kinds (frames at creation) of the parts.
constexpr int GunFirstFrame = 8;
// Frames 8 to 11 are the gatling's spinning barrels, so the whole range has to count as the gun;
// the rifle uses frame 8 alone.
constexpr int GatlingLastFrame = 11;
constexpr int ThighSub = 0;
constexpr int ShinSub = 1;
constexpr int FootSub = 2;
constexpr int CannonSub = 3;
// The second leg's 4, 5 and 6 are reduced by 4 to thigh, shin and foot. The cannon's 3 lies
// between the two legs and must stay outside both ranges.
constexpr int SecondLegFirstSub = 4;
constexpr int SecondLegLastSub = 6;

constexpr int SoundEnemyDeath1 = 23;
constexpr int SoundCharge = 32;
constexpr int SoundBeam = 35;
constexpr int SoundFootstep = 36;

// Facing 1 and 2 are the middle of a turn. The side flips between them, as FacesRight starts at 2,
// so a walker can be turning and already count as facing right.
bool Turning(const Enemy* e) { return e->facing == 1 || e->facing == 2; }
bool FacesRight(short facing) { return facing >= 2; }

void SetPartCircle(EnemyPart* p, int i, short radius, short dx, short dy) {
    p->circleRadius[i] = radius;
    p->circleOffsetX[i] = dx;
    p->circleOffsetY[i] = dy;
}

// Gives null when the entry lies past the count or holds no valid pool slot, so callers have to
// cope with a walker that lacks a part. The index must not be negative.
EnemyPart* ListPart(const short* list, short count, int i) {
    if (i >= count) return nullptr;
    const int slot = list[i];
    if (slot < 0 || slot >= EnemyPartPoolSize) return nullptr;
    return &EnemyPartPool[slot];
}
EnemyPart* PartA(const Enemy* e, int i) { return ListPart(e->partListA, e->partCountA, i); }
EnemyPart* PartB(const Enemy* e, int i) { return ListPart(e->partListB, e->partCountB, i); }

// Walkers spread out by slot so that several of one kind do not stand together.
int FormationDistance(const Enemy* e, int base) {
    // The offset runs from -72 to +120 and repeats every 36 slots. Slot 0 gives -24 - 48 = -72;
    // slot 7 gives 24 + 144 - 48 = +120, so with base 256 these two keep 184 and 376 pixels.
    return base + 24 * ((e->slot / 3) % 3 - 1) + 48 * (e->slot % 4) - 48;
}

// A full turn is 1024 units: 0 points right, 512 left, and 64 is 22.5 degrees.
short RandomAngle() { return static_cast<short>(NextRandom() % 1024); }

// ---- Rifle and gatling walkers ------------------------------------------------

struct GunWalkerShape {
    short partKind;
    double radius;
    int hitPoints;
    // Each circle is a radius followed by its x and y offset; the box is half width, top and
    // bottom.
    short circle0[3];
    short circle1[3];
    short box[3];
    double legY;
    double flameX;
    double gunX, gunY;
};

constexpr GunWalkerShape RifleShape{RifleWalkerKind, 40.0, 640, {22, 0, -8}, {16, 0, 24}, {4, 16, 40},
                                    8.0, 16.0, 3.0, -19.0};
constexpr GunWalkerShape GatlingShape{GatlingWalkerKind, 48.0, 880, {27, 5, -17}, {20, 3, 29}, {4, 16, 43},
                                      12.0, 24.0, 6.0, -24.0};

void GunWalkerSetup(Enemy* e, const GunWalkerShape& s) {
    e->radius = s.radius;
    e->hitPoints = e->maxHitPoints = s.hitPoints;
    SetEnemyCircle(e, 0, s.circle0[0], s.circle0[1], s.circle0[2]);
    SetEnemyCircle(e, 1, s.circle1[0], s.circle1[1], s.circle1[2]);
    SetEnemyBox(e, s.box[0], s.box[1], s.box[2]);
    // Spawned well above the floor it starts in the air and drops.
    SnapEnemyToFloor(e, 16.0, 1);
    FaceEnemyToPlayer(e);
    // The state is set before the parts are attached because a failed attach changes it to
    // StateFree. Setting it afterwards would bring a walker with missing parts to life.
    e->state = StateActive;
    // A part that cannot be made frees the walker (the attach calls do).
    AttachPartA(e, 0, s.partKind, 0.0, s.legY, 256, nullptr, 0);
    if (e->state == StateFree) return;
    AttachPartA(e, 1, JetFlameKind, s.flameX, -11.0, 160, nullptr, 90);
    if (e->state == StateFree) return;
    // The legs start at 256 and 768, half a cycle of 512 apart, so they swing in opposition.
    AttachPartB(e, 0, s.partKind, 0.0, s.legY, 768, nullptr, 0);
    if (e->state == StateFree) return;
    // The gun must stay entry 1 of list B, where GunWalkerActive looks for it.
    AttachPartB(e, 1, s.partKind, s.gunX, s.gunY, 0, nullptr, GunFirstFrame);
}

void GunWalkerActive(Enemy* e) {
    e->targetX = ClampTargetToView(e->x, e->targetX, FormationDistance(e, 256), PlayerX, 16.0, e->recentMoveX);
    e->directionX = GetDirectionTo(e, 0, e->targetX, 4.0);

    const EnemyPart* gun = PartB(e, 1);
    // A missing gun counts as idle, so the walker goes on walking. With a gun, any phase above
    // zero holds it still and stops it from starting a turn until the attack is over.
    const bool gunIdle = gun == nullptr || gun->phase == 0;
    double walk = gunIdle ? 2.4 : 0.0;
    if (e->airborne != 0) {
        walk = 2.8;
        // In the air the speed is forced to 2.8 in the direction it already has; a standstill
        // counts as moving right.
        e->airSpeedX = e->airSpeedX < 0.0 ? -2.8 : 2.8;
    }
    UpdateEnemyTurn(e, gunIdle && e->airborne == 0 ? 1 : 0, 0);
    MoveWalkerEnemy(e, 16, 1, walk, 3.2, 5.6, 64.0, 3.6);
    // The move can end the walker's active state, and the surface probe below must not overwrite
    // that result with StateDying.
    if (e->state != StateActive) return;
    short type = 0;
    // Touching a special surface kills the walker whatever hit points it has left; the death
    // itself runs on its next call.
    if (ProbeSpecialSurface(e->boxTop, 0, e->x, e->y, e->boxBottom, e->boxHalfWidth, &type) >= 0) {
        e->state = StateDying;
    }
}

// Death takes a single call: effects, reward and sound, then the slot is freed, so the reward is
// paid once.
void GunWalkerDeath(Enemy* e, bool gatling) {
    SpawnEffect(e->x, e->y, RandomAngle(), 0.0, 1.0, 0, 1, RandomAngle());
    if (gatling) SpawnExplosionMedium(1, 1, e->x, e->y);
    else SpawnExplosionSmall(1, 1, e->x, e->y);
    RewardKill(2, 0, 0, e->x, e->y);
    RequestSoundEffect(SoundEnemyDeath1);
    e->state = StateFree;
}

void RunGunWalker(Enemy* e, const GunWalkerShape& s) {
    switch (e->state) {
    case StateNew: GunWalkerSetup(e, s); break;
    case StateActive: GunWalkerActive(e); break;
    case StateDying: GunWalkerDeath(e, s.partKind == GatlingWalkerKind); break;
    default: break;
    }
}

struct GunRules {
    double radius;
    // Both distances are measured in the gun's own frame and turn with the aim.
    double side;      // the pivot's offset across the aim
    double barrel;    // muzzle distance along the aim
    int interval;     // attack interval before balancing
};
constexpr GunRules RifleGun{48.0, 11.0, 51.0, 72};
constexpr GunRules GatlingGun{88.0, 5.0, 86.0, 96};

void RunWalkerGun(EnemyPart* part, Enemy* owner, const GunRules& r, bool gatling) {
    part->facing = owner->facing;
    PlacePartOnOwner(part);
    // Placement and recoil come before the muzzle is worked out, so shots start from where the gun
    // really is in this frame.
    ApplyPartRecoil(part, 2.0);
    MirrorPartAnglesToFacing(part);
    // The tilt is cleared first, so a turning walker stands upright; otherwise the gun's aim tilts
    // the body again at once.
    owner->angle = 0;
    if (!Turning(owner)) TiltOwnerToPartAim(part);

    const bool right = FacesRight(part->facing);
    // The sign flips with the facing to keep the pivot on the same side of the body. For the
    // rifle, aim 0 with +11 and aim 512 with -11 both put it 11 pixels below the part.
    const double side = right ? r.side : -r.side;
    const double aim = part->aimAngle;
    const double y = part->y + part->bodyOffsetY;
    const double pivotX = RotatedOffsetX(part->x, 0.0, side, aim);
    const double pivotY = RotatedOffsetY(y, 0.0, side, aim);
    const double muzzleX = RotatedOffsetX(part->x, r.barrel, side, aim);
    const double muzzleY = RotatedOffsetY(y, r.barrel, side, aim);

    const double toHead = AngleBetween(pivotX, pivotY, PlayerHeadX(), PlayerHeadAimY());
    // The gun may swing 64 units either way from straight ahead, which is 0 to the right and 512
    // to the left, shifted by the body's tilt.
    const double wanted = right ? ClampAngleToArc(owner->angle, 960, 64, toHead)
                                : ClampAngleToArc(owner->angle, 448, 576, toHead);

    // An attack may start only while the player is alive, the walker is not turning, the aim is
    // within 64 units of the wanted angle, and the muzzle is on screen with a clear line of fire.
    const bool ready = PlayerDeathTimer == 0 && !Turning(owner) && std::fabs(AngleDiff(wanted, aim)) <= 64.0 &&
                       !IsOffScreen(muzzleX, muzzleY, 16.0, 1.0) && IsSightBlocked(aim, muzzleX, muzzleY) == 0;
    if (ready) {
        if (part->timer >= BalanceFrames(r.interval, 0)) {
            part->timer = 0;
            part->phase = 1;
            if (gatling) part->work1 = 0;
        }
    } else {
        // Cancels this frame's rise of the timer, so the wait pauses while there is no shot to
        // take and resumes where it stopped.
        part->timer -= 1;
    }

    if (part->phase > 0) {
        // Holding the timer at zero makes the next wait start when the attack ends, not when it
        // began.
        part->timer = 0;
        // Phase is set to 1 and raised to 2 in the same call, so the rifle's shot at phase 16
        // comes 14 frames after the attack starts. The walker then stands until phase 32.
        ++part->phase;
        if (!gatling) {
            if (part->phase == 16) {
                FireEnemyBullet(HeavyShotKind, 1, 0, 0, 0, muzzleX, muzzleY, 5.6, aim, 64.0, 0.0);
                part->recoil = 6.0;
                SpawnExhaustSpark(part);
            }
            if (part->phase >= 32) part->phase = 0;
        } else {
            // The barrels spin while the burst runs.
            if (part->phase % 3 == 0) {
                ++part->frame;
                if (part->frame > GatlingLastFrame) part->frame = GunFirstFrame;
            }
            // Shots fall on phases 5, 10, 15 and so on up to 40, where the eighth one ends the
            // burst.
            if (part->phase > 4 && part->phase % 5 == 0) {
                FireEnemyBullet(HeavyShotKind, 1, 0, 0, 0, muzzleX, muzzleY, 6.0, aim, 64.0, 0.0);
                part->recoil = 6.0;
                SpawnExhaustSpark(part);
                ++part->work1;
                if (part->work1 >= 8) part->phase = 0;
            }
        }
    }
    // The rifle follows the player while it fires; a burst keeps its line.
    if (!gatling || part->phase == 0) part->aimAngle = TurnToward(wanted, part->aimAngle, 4.8);
    // The picture angle is measured from the facing: aim 8 to the right gives 8, and aim 520 to
    // the left gives 520 + 512 = 1032, which wraps to 8 as well.
    part->angle = WrapAngle(part->aimAngle + (right ? 0.0 : 512.0));
}

void RunWalkerLeg(EnemyPart* part, Enemy* owner) {
    UpdateLegPart(part, owner, 5, 8, 1);
    BobOwnerOnFarLeg(part, owner, 2);
}

void RunGunWalkerPart(EnemyPart* part, const GunRules& gun, bool gatling) {
    Enemy* owner = PartOwner(part);
    if (owner == nullptr) {
        part->state = StateFree;
        return;
    }
    // The gatling's frame changes as it spins, so testing for the first frame alone would turn the
    // gun into a leg in the middle of a burst.
    const bool isGun = gatling ? (part->frame >= GunFirstFrame && part->frame <= GatlingLastFrame)
                               : part->frame == GunFirstFrame;
    if (isGun) {
        switch (part->state) {
        case StateNew:
            part->radius = gun.radius;
            part->state = StateActive;
            break;
        case StateActive: RunWalkerGun(part, owner, gun, gatling); break;
        case StateDying: part->state = StateFree; break;
        default: break;
        }
        return;
    }
    if (part->state == StateNew) {
        part->radius = 32.0;
        part->state = StateActive;
        // The attach angle is the leg's starting point in the step cycle and is kept in rollAngle.
        part->rollAngle = static_cast<short>(TruncToInt(part->angle));
        return;
    }
    // Legs keep running in the states after StateActive too, while the gun frees itself as soon as
    // it is dying.
    if (part->state >= StateActive) RunWalkerLeg(part, owner);
}

// ---- Beam walker ------------------------------------------------------------

bool FootPlanted(const EnemyPart* foot) { return foot != nullptr && foot->work1 == 1; }

void BeamWalkerSetup(Enemy* e) {
    e->radius = 96.0;
    e->hitPoints = e->maxHitPoints = 2400;
    SetEnemyCircle(e, 0, 38, -12, -24);
    SetEnemyCircle(e, 1, 24, 34, -40);
    SetEnemyBox(e, 4, 16, 144);
    // With no floor near below its feet it is not placed at all.
    SnapEnemyToFloor(e, 256.0, 0);
    if (e->state == StateFree) return;
    FaceEnemyToPlayer(e);
    e->state = StateActive;
    AttachPartA(e, 0, BeamWalkerKind, 0.0, 0.0, 256, nullptr, ThighSub);
    if (e->state == StateFree) return;
    // Each piece hangs on the one before it, so thigh, shin and foot have to be attached in this
    // order for the parent pointer to exist.
    AttachPartA(e, 1, BeamWalkerKind, 0.0, 0.0, 256, PartA(e, 0), ShinSub);
    if (e->state == StateFree) return;
    AttachPartA(e, 2, BeamWalkerKind, 0.0, 0.0, 256, PartA(e, 1), FootSub);
    if (e->state == StateFree) return;
    // The cannon is entry 3 and the feet are entry 2 of their lists; BeamWalkerActive reads them
    // by these numbers.
    AttachPartA(e, 3, BeamWalkerKind, -40.0, -20.0, 0, nullptr, CannonSub);
    if (e->state == StateFree) return;
    AttachPartB(e, 0, BeamWalkerKind, 0.0, 0.0, 768, nullptr, ThighSub);
    if (e->state == StateFree) return;
    AttachPartB(e, 1, BeamWalkerKind, 0.0, 0.0, 768, PartB(e, 0), ShinSub);
    if (e->state == StateFree) return;
    AttachPartB(e, 2, BeamWalkerKind, 0.0, 0.0, 768, PartB(e, 1), FootSub);
    if (e->state == StateFree) return;
    e->timer = 1;
    e->timer2 = 0;
}

void BeamWalkerActive(Enemy* e) {
    e->targetX = ClampTargetToView(e->x, e->targetX, FormationDistance(e, 416), PlayerHeadX(), 64.0, 0.0);
    EnemyPart* farFoot = PartA(e, 2);
    const EnemyPart* nearFoot = PartB(e, 2);
    const EnemyPart* cannon = PartA(e, 3);
    const short cannonPhase = cannon != nullptr ? cannon->phase : 0;
    const bool planted = FootPlanted(farFoot);

    // A new step is chosen only with the far foot on the ground.
    if (planted) {
        // A target less than 64 pixels away is replaced by its own position, so a small error does
        // not set off a whole step.
        if (std::fabs(e->targetX - e->x) < 64.0) e->targetX = e->x;
        short direction = GetDirectionTo(e, 1, e->targetX, 4.0);
        // It walks on forward past the player before it turns round.
        const double head = PlayerHeadX();
        if (!FacesRight(e->facing) && head > e->x) direction = -1;
        if (FacesRight(e->facing) && head < e->x) direction = 1;
        // The timer's sign names a refused direction: with 10 left, a step of 1 becomes -1, while
        // -1 and 0 pass unchanged.
        if (e->backOffTimer * direction > 0) direction = static_cast<short>(-direction);
        // The choice is stored in the foot, so the frames in mid-step repeat it and the walker
        // cannot reverse with a leg in the air.
        farFoot->work2 = direction;
        e->directionX = direction;
    } else if (farFoot != nullptr && farFoot->work2 != 0) {
        e->directionX = static_cast<short>(farFoot->work2);
    } else {
        // Without a stored direction it heads for the target, and never gets 0, so a step under
        // way is always carried through.
        e->directionX = e->targetX < e->x ? -1 : 1;
    }

    // A turn may start only with the cannon idle, the far foot planted and the walker on level
    // ground.
    UpdateEnemyTurn6(e, cannonPhase == 0 && e->airborne == 0 && e->groundAngle == 0 && planted ? 1 : 0, 0);
    if (Turning(e)) e->angle = 0;

    double walk = 4.1;
    const int footfalls = (farFoot != nullptr ? farFoot->phase : 0) + (nearFoot != nullptr ? nearFoot->phase : 0);
    const bool betweenSteps = planted && footfalls > 0;
    // It stops only with the far foot planted, so a shot begun in mid-step still lets the step
    // finish. The stop has to be immediate, as the cannon waits for a velocity of exactly zero.
    if (planted && (cannonPhase > 0 || footfalls > 0)) walk = 0.0;
    e->despawnOffView = betweenSteps && cannonPhase == 0 ? 1 : 0;
    // It speeds up gently and stops dead.
    MoveWalkerEnemy(e, 96, 1, walk, walk != 0.0 ? 0.1 : 999.0, 0.0, 0.0, 999.0);
}

// Dying runs from StateDying through 4, the fall, to 5, the last call before the slot is freed.
void BeamWalkerDying(Enemy* e) {
    switch (e->state) {
    case StateDying:
        e->velocityY = 0.0;
        e->work0 = 0.0;
        e->state = 4;
        e->airborne = 1;
        // With the bottom of the box at zero, the body itself reaches the ground instead of
        // stopping at leg height.
        e->boxBottom = 0;
        e->work1 = e->angle;
        e->age = 0;
        // The bob is moved into the real position before it is cleared, so the body does not jump
        // as the fall begins.
        e->y += e->bodyOffsetY;
        e->bodyOffsetY = 0;
        ResetEnemyTurn6(e);
        SpawnExplosionLarge(1, 1, 1, e->x, e->y);
        break;
    case 4: {
        if (FreeFallenDyingWalker(e)) break;   // it fell into a pit
        // It rights itself as it falls and bursts where it lands.
        e->work1 = TurnToward(0.0, e->work1, 8.0);
        e->angle = static_cast<short>(TruncToInt(e->work1));
        e->work0 += e->velocityY;
        const unsigned char wasAirborne = e->airborne;
        ApplyEnemyGravity(e);
        // Only the change from airborne to landed counts, which pays the reward once.
        if (wasAirborne != 0 && e->airborne == 0) {
            SpawnExplosionLarge(0, 1, 1, e->x, e->y);
            e->state = 5;
            RewardKill(3, 0, 0, e->x, e->y - 32.0);
        } else if (e->airborne != 0 && e->age % 16 == 0) {
            SpawnEffect(e->x, e->y, RandomAngle(), 0.8, 1.0, 0, 1, RandomAngle());
        }
        break;
    }
    case 5: e->state = StateFree; break;
    default: break;
    }
}

void RunBeamCannon(EnemyPart* part, Enemy* owner) {
    part->facing = owner->facing;
    PlacePartOnOwner(part);
    ApplyPartRecoil(part, 0.0);
    MirrorPartAnglesToFacing(part);

    const bool right = FacesRight(part->facing);
    const double headX = PlayerHeadX();
    const double toHead = AngleBetween(owner->x, owner->y + owner->bodyOffsetY - 20.0, headX, PlayerHeadAimY());
    // The arc is centred on 0 and not on the owner's angle, because this routine copies the
    // cannon's tilt into that angle at its end and would feed its own result back.
    double wanted = right ? ClampAngleToArc(0, 960, 64, toHead) : ClampAngleToArc(0, 448, 576, toHead);
    // A player behind the cannon gets it straight ahead.
    if (right && part->x > headX) wanted = 0.0;
    if (!right && part->x < headX) wanted = 512.0;

    const double aim = part->aimAngle;
    const double muzzleX = RotatedOffsetX(part->x, 82.0, 0.0, aim);
    const double muzzleY = RotatedOffsetY(part->y, 82.0, 0.0, aim);
    const bool ready = PlayerDeathTimer == 0 && !Turning(owner) && std::fabs(AngleDiff(wanted, aim)) <= 64.0 &&
                       !IsOffScreen(muzzleX, muzzleY, 16.0, 1.0) && IsSightBlocked(aim, muzzleX, muzzleY) == 0;
    if (ready) {
        // It fires only while the walker stands exactly still.
        if (part->timer >= BalanceFrames(56, 0) && owner->velocityX == 0.0) {
            // Phase counts down from 203. The aiming line appears in this same call, the beam
            // follows at phase 100, 103 frames later, and the cannon stays busy for the rest of
            // the count.
            part->phase = 203;
            part->timer = 0;
        }
    } else {
        part->timer -= 1;
    }

    double rate = 4.8;
    if (part->phase > 0) {
        part->timer = 0;
        // Refilled throughout the attack, so the 40 slow frames are counted from its end.
        part->work3 = 40;
        if (part->phase == 203) {
            RequestSoundEffect(SoundCharge);
            // The beam routine moves a linked beam onto its part at once.
            EnemyBullet* line = FireEnemyBullet(BeamKind, 0, 1, 0, 0, 40.0, 0.0, 15.0, aim, -1.0, 0.0);
            // The link distance of 82 equals the muzzle distance above, so the line starts at the
            // barrel's end.
            LinkBulletToPart(line, part, 0, 82.0, 0.0, 0);
        }
        if (part->phase == 100) {
            part->work4 = 1;
            RequestSoundEffect(SoundBeam);
            EnemyBullet* beam = FireEnemyBullet(BeamKind, 0, 1, 0, 0, 40.0, 0.0, 15.0, aim, -1.0, 0.0);
            LinkBulletToPart(beam, part, 24, 82.0, 0.0, 0);
            part->recoil = 16.0;
        }
        --part->phase;
        // While charging and firing the cannon barely follows: 203 frames at 0.3 come to about 61
        // units, so a player who keeps moving can leave the beam's line.
        rate = 0.3;
    } else {
        part->work4 = 0;
        // Slow for 40 frames after a shot, then quick again.
        rate = part->work3 > 0 ? 0.4 : 4.8;
        if (part->work3 > 0) --part->work3;
    }
    part->aimAngle = TurnToward(wanted, part->aimAngle, rate);
    part->angle = WrapAngle(part->aimAngle + (right ? 0.0 : 512.0));
    // The whole body tilts with the cannon.
    if (!Turning(owner)) owner->angle = static_cast<short>(TruncToInt(part->angle));
}

void BeamCannonDeath(EnemyPart* part) {
    // Three bursts are spread along the barrel, from near the muzzle back to the mount.
    const double along[3] = {80.0, 40.0, 0.0};
    for (double d : along) {
        SpawnEffect(RotatedOffsetX(part->x, d, 0.0, part->aimAngle), RotatedOffsetY(part->y, d, 0.0, part->aimAngle),
                    RandomAngle(), 0.0, 1.0, 1, 2, 0);
    }
    part->state = StateFree;
}

void BeamLegSetup(EnemyPart* part, const Enemy* owner, int sub) {
    part->state = StateActive;
    part->hitMode = HitContactAndShots;
    part->shotGuard = 0;
    // The cycle start is saved before the foot's case clears the angle; in the other order the
    // foot would lose its half-cycle offset.
    part->rollAngle = static_cast<short>(TruncToInt(part->angle));
    part->radius = 96.0;
    switch (sub) {
    case ThighSub:
        SetPartCircle(part, 0, 25, 19, 0);
        SetPartCircle(part, 1, 19, 60, -5);
        part->real1 = part->real2 = 0.0;
        part->work1 = 75;   // thigh length
        part->work2 = 88;   // shin length
        break;
    case ShinSub: {
        SetPartCircle(part, 0, 16, 19, -5);
        SetPartCircle(part, 1, 12, 46, -6);
        SetPartCircle(part, 2, 12, 69, -6);
        const EnemyPart* thigh = PartParent(part);
        // The shin hangs at the thigh's far end, 75 pixels along. This reads the thigh's work1, so
        // the thigh has to run its own setup first.
        part->offsetX = thigh != nullptr ? thigh->work1 : 0;
        part->real1 = part->real2 = 0.0;
        part->auxByte = 0;
        part->phase = 0;
        break;
    }
    default:
        SetPartCircle(part, 0, 17, -1, 8);
        part->angle = 0.0;
        // The foot starts off the ground, so the first step takes its direction from the value
        // stored in work2 below.
        part->work1 = 0;
        part->real1 = part->real2 = LegUnset;
        part->work2 = owner->directionX;
        part->auxByte = 0;
        part->real3 = 23.0;
        break;
    }
}

void RunBeamLeg(EnemyPart* part, Enemy* owner, int sub) {
    if (part->state == StateNew) {
        BeamLegSetup(part, owner, sub);
        return;
    }
    // The solver changes the lift, so the old value is kept to recognise the frame in which the
    // foot comes down.
    const short liftBefore = part->auxShort;
    // The second leg's pieces pose as the first leg's.
    const int frame = part->frame;
    part->frame = sub;
    SolveTwoSegmentLeg(part, owner, 4.0);
    // The real frame has to be put back, or the second leg's pieces would be taken for the first
    // leg's from then on.
    part->frame = frame;
    if (sub == FootSub) {
        if (part->age > 2 && liftBefore > 0 && part->auxShort == 0 && !Turning(owner)) {
            RequestSoundEffect(SoundFootstep);
        }
        // Only the far leg, drawn darker, moves the body, so the two feet do not overwrite each
        // other. The bob is 16 at roll 0, 0 at 256 and 16 again at 512; a stun timer of 8 adds 4
        // more.
        if (part->brightness < 255) {
            owner->bodyOffsetY =
                Turning(owner) ? 48
                               : static_cast<short>(TruncToInt(std::fabs(16.0 * CosAt(part->rollAngle))) +
                                                    owner->stunTimer / 2);
        }
    }
    // Moves the leg past StateDying after one call; it goes on being solved in state 4.
    if (part->state == StateDying) part->state = 4;
}

}  // namespace

void EnemyArea1RifleWalker(Enemy* enemy) { RunGunWalker(enemy, RifleShape); }

void EnemyArea1GatlingWalker(Enemy* enemy) { RunGunWalker(enemy, GatlingShape); }

void PartArea1RifleWalker(EnemyPart* part) { RunGunWalkerPart(part, RifleGun, false); }

void PartArea1GatlingWalker(EnemyPart* part) { RunGunWalkerPart(part, GatlingGun, true); }

void EnemyArea1BeamWalker(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: BeamWalkerSetup(enemy); break;
    case StateActive: BeamWalkerActive(enemy); break;
    // All states other than new and active go to the dying routine, which ignores those it does
    // not know.
    default: BeamWalkerDying(enemy); break;
    }
}

void PartArea1BeamWalker(EnemyPart* part) {
    Enemy* owner = PartOwner(part);
    if (owner == nullptr) {
        part->state = StateFree;
        return;
    }
    int sub = part->frame;
    if (sub >= SecondLegFirstSub && sub <= SecondLegLastSub) sub -= SecondLegFirstSub;
    if (sub == CannonSub) {
        switch (part->state) {
        case StateNew:
            part->radius = 96.0;
            part->aimAngle = FacesRight(owner->facing) ? 0.0 : 512.0;
            // Starting at half the wait brings the first shot sooner: with a balanced wait of 56
            // the timer begins at 28.
            part->timer = BalanceFrames(56, 0) / 2;
            part->state = StateActive;
            break;
        case StateActive: RunBeamCannon(part, owner); break;
        case StateDying: BeamCannonDeath(part); break;
        default: break;
        }
        return;
    }
    if (sub < ThighSub || sub > FootSub) {
        // No piece of the walker has this frame.
        part->state = StateFree;
        return;
    }
    RunBeamLeg(part, owner, sub);
}
