// Stage 307, the walker boss: a two-legged walking machine that keeps its
// distance from the player, attacks from a fixed ring of attacks (twin gun
// sweep, grenade turret, hatch and mortar, crouch and jump) and crushes what
// is below it as it lands; its legs, cannons, plates and turret, and the
// rolling grenade the turret fires.
#include "enemies/stage/stage_307.h"

#include <cmath>

#include "enemies/regular/area_bullet_steps.h"
#include "enemies/stage/boss_protocol.h"
#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

// Runs one enemy whose phase picks the attack, and a set of parts that carry it out. The boss
// starts an attack by writing phase into a part, and for the gun also frame, then waits until that
// part has put its phase back to 0. During the mortar attack the boss's timer2 is a relay between
// the hatch and the mortar. The legs in turn write the boss's bodyOffsetY, which the crouch and
// the landing wait for. On death timer2 changes its meaning and tells the legs whether to burst or
// collapse.
constexpr short BossFlag = 2;
constexpr short BossMusicChannel = 1;
constexpr int BossHitPoints = 22400;

constexpr short LegKind = 30;
constexpr short HatchKind = 31;
constexpr short CannonKind = 32;
constexpr short ArmorKind = 33;

constexpr int GrenadeKind = 20;
constexpr int TrailKind = 21;
constexpr int MortarShellKind = 22;
constexpr int GuidedShellKind = 23;
constexpr int TwinGunShotKind = 3;

constexpr int SoundGuidedShot = 28;   // "data/se/enemy_shot2.wav"
constexpr int SoundGrenade = 30;      // "data/se/gre_launch.wav"
constexpr int SoundFootstep = 36;     // "data/se/enemy_walk0.wav"
constexpr int SoundJump = 46;         // "data/se/area4/stage307/jump.wav"
constexpr int SoundLanding = 47;      // "data/se/area4/stage307/landing.wav"
constexpr int SoundBossDeath = 25;    // "data/se/boss_death.wav"

// Leg sub-kinds: 0/1 hips, 2/3 knees, 4/5 feet (even: the -x leg).
constexpr int FootMinus = 4;
constexpr int FootPlus = 5;
// Cannon modes, its picture: 0 mortar; 1-5 twin gun; 6-10 long shot.
constexpr int TwinGunFirst = 1;
constexpr int TwinGunOpen = 5;
constexpr int LongShotFirst = 6;
constexpr int LongShotOpen = 10;
// Armour sub-kinds.
constexpr int TurretSubKind = 0;
constexpr int FootPlateSubKind = 4;
constexpr int BodyPlateSubKind = 5;
constexpr int TurretOpen = 3;

// List entries the boss reads.
constexpr short CannonEntry = 6;   // A: mortar, B: twin gun / long shot
constexpr short HatchEntry = 7;    // A
constexpr short TurretEntry = 7;   // B

// Boss phases.
enum BossPhase : short {
    Walk = 0,
    TwinGun = 1,
    Grenades = 2,
    Mortar = 3,
    Halt = 4,
    // The phases from here on follow one another after Halt; the ring never names them, so they
    // are not valid values for Enemy.timer.
    Crouch = 101,
    Jump = 102,
    Air = 103,
    Land = 104,
};

// The ring of attacks after the first one.
constexpr short AttackRing[8] = {0, Halt, Grenades, Halt, Mortar, Halt, Grenades, Halt};
constexpr int AttackRingLength = 8;

short FirstAttack() { return Difficulty >= 2 ? TwinGun : Grenades; }

// Slot 0 of the ring is a placeholder: index 0, like one out of range, gives FirstAttack, so the
// difficulty is looked at again on each round.
short AttackAt(int index) {
    if (index <= 0 || index >= AttackRingLength) return FirstAttack();
    return AttackRing[index];
}

constexpr double CloseRange = 180.0;     // a player this near the twin gun gets its sweep
constexpr double KeepDistance = 576.0;
// These two bound the walk target and are also the points the jump aims for.
constexpr double TargetLeftmost = 704.0;
constexpr double TargetRightmost = 1344.0;
constexpr double WalkSpeed = 4.4;
// Must stay a multiple of the legs' step of 4 and above the 55 that Land tests for, since both the
// crouch and the landing wait for the body to get here.
constexpr double CrouchedBody = 56.0;
constexpr double ShakeBelowY = 772.0;    // a falling boss shakes the view below this
constexpr double CrushBelowY = 660.0;    // and its plates crush below this
constexpr int CrushDamage = 120;
// The arena's floor at its two ends, where the long shot and guided shells go.
constexpr double ArenaLeftX = 304.0;
constexpr double ArenaRightX = 1744.0;
constexpr double ArenaFloorY = 976.0;

// Used by the aim calculation and handed to each shell as its extra value; the two must agree or
// the aim no longer fits the flight.
constexpr double MortarGravity = 0.10666666;

// One part to attach. The part routines read subKind back from EnemyPart.frame, where it selects
// the behaviour as well as the picture.
struct PieceSpec {
    bool listB;
    short entry;
    short kind;
    short subKind;
    double offsetX, offsetY;
    int angle;
    short parentEntry;   // -1: on the boss; else the entry in the same list
};

// A list, then the same entries of B for the legs; created in this order.
constexpr PieceSpec LegPieces[] = {
    {false, 0, LegKind, 0, -103, -11, 256, -1}, {false, 1, LegKind, 2, 0, 0, 256, 0},
    {false, 2, LegKind, 4, -176, 0, 256, 1},    {false, 3, LegKind, 1, 103, -11, 512, -1},
    {false, 4, LegKind, 3, 0, 0, 512, 3},       {false, 5, LegKind, 5, 176, 0, 512, 4},
    {true, 0, LegKind, 0, -103, -11, 768, -1},  {true, 1, LegKind, 2, 0, 0, 768, 0},
    {true, 2, LegKind, 4, -176, 0, 768, 1},     {true, 3, LegKind, 1, 103, -11, 0, -1},
    {true, 4, LegKind, 3, 0, 0, 0, 3},          {true, 5, LegKind, 5, 176, 0, 0, 4},
};
// The foot plates name entry 2 or 5 of their own list as parent, which are the feet. The body
// plates come in mirrored pairs that run from 95 px out at height 13 to 5 px out at height 59, a V
// along the underside.
constexpr PieceSpec BodyPieces[] = {
    {false, 6, CannonKind, 0, 0, 0, 768, -1},
    {true, 6, CannonKind, TwinGunFirst, 0, 0, 768, -1},
    {false, 7, HatchKind, 0, 0, -76, 0, -1},
    {true, 7, ArmorKind, TurretSubKind, 0, 0, 768, -1},
    {false, 8, ArmorKind, FootPlateSubKind, 131, 33, 0, 2},
    {false, 9, ArmorKind, FootPlateSubKind, 131, -33, 0, 5},
    {true, 8, ArmorKind, FootPlateSubKind, 131, 33, 0, 2},
    {true, 9, ArmorKind, FootPlateSubKind, 131, -33, 0, 5},
    {true, 10, ArmorKind, BodyPlateSubKind, -95, 13, 0, -1},
    {true, 11, ArmorKind, BodyPlateSubKind, 95, 13, 0, -1},
    {true, 12, ArmorKind, BodyPlateSubKind, -68, 34, 0, -1},
    {true, 13, ArmorKind, BodyPlateSubKind, 68, 34, 0, -1},
    {true, 14, ArmorKind, BodyPlateSubKind, -40, 55, 0, -1},
    {true, 15, ArmorKind, BodyPlateSubKind, 40, 55, 0, -1},
    {true, 16, ArmorKind, BodyPlateSubKind, -5, 59, 0, -1},
    {true, 17, ArmorKind, BodyPlateSubKind, 5, 59, 0, -1},
};

EnemyPart* PieceAt(const Enemy* boss, bool listB, short entry) { return BossPart(boss, listB, entry); }

// A missing part reads as phase 0, the same as a finished one, so an attack whose part is gone
// ends instead of waiting for ever.
short PiecePhase(const Enemy* boss, bool listB, short entry) {
    const EnemyPart* p = PieceAt(boss, listB, entry);
    return p != nullptr ? p->phase : 0;
}

// The parent is looked up at this moment, so it has to be attached earlier than its child; with no
// parent found the part is attached with a null one.
void AttachPiece(Enemy* boss, const PieceSpec& s) {
    EnemyPart* parent = s.parentEntry >= 0 ? PieceAt(boss, s.listB, s.parentEntry) : nullptr;
    if (s.listB) AttachPartB(boss, s.entry, s.kind, s.offsetX, s.offsetY, s.angle, parent, s.subKind);
    else AttachPartA(boss, s.entry, s.kind, s.offsetX, s.offsetY, s.angle, parent, s.subKind);
}

// Only the horizontal distance counts, and exactly 180 px is still near.
bool PlayerNear(double x) { return std::fabs(PlayerX - x) <= CloseRange; }

// ---- The boss ------------------------------------------------------------------

void SetUpBoss(Enemy* e) {
    if (FreeBeatenBoss(e, BossFlag)) return;
    e->state = StateActive;
    e->hitPoints = e->maxHitPoints = BossHitPoints;
    e->radius = 128.0;
    e->activationMarginX = -1.0;
    e->activationMarginY = -1.0;
    SetEnemyCircle(e, 0, 80, 0, 0);
    SetEnemyCircle(e, 1, 40, -87, -7);
    SetEnemyCircle(e, 2, 40, 87, -7);
    SetEnemyBox(e, 4, 16, 144);
    SnapEnemyToFloor(e, 256.0, 0);
    if (e->state == StateFree) return;   // too far above the floor
    FaceEnemyToPlayer(e);
    e->facing = 0;
    e->turnTarget = 0;
    e->facing6 = 0;
    // Timer holds the next attack, timer2 the step inside the current one, timer3 the base wait
    // between attacks and timer4 the place in the ring.
    e->timer = FirstAttack();
    e->timer2 = 0;
    e->timer3 = 64;
    e->timer4 = 0;
    e->activeAge = 0;
    StageWork[0] = 0;
    // A failed part frees the boss; the others are still made and the boss still registers.
    for (const PieceSpec& s : LegPieces) AttachPiece(e, s);
    // Has to follow the leg loop, because the foot plates look up the feet as their parents.
    for (const PieceSpec& s : BodyPieces) AttachPiece(e, s);
    RegisterBoss(e, BossMusicChannel);
}

// Where the boss wants to stand: 576 px from the player, inside the view and the arena.
void ChooseWalkTarget(Enemy* e) {
    double wanted;
    if (PlayerX < e->x) {
        wanted = PlayerX + KeepDistance;
        // CameraX is subtracted to get from view to arena coordinates, so this is 16 px inside the
        // right edge of the view.
        const double rightEdge = ViewWidth - CameraX - 16.0;
        if (wanted > rightEdge) wanted = rightEdge;
    } else {
        wanted = PlayerX - KeepDistance;
        const double leftEdge = 16.0 - CameraX;
        if (wanted < leftEdge) wanted = leftEdge;
    }
    // The old target is kept until the new one differs by at least 64 px, so small steps of the
    // player do not make the boss shuffle. With the player at 500 and to the left, the target is
    // 1076; it moves again only once the player has gone 64 px, view limit aside.
    if (std::fabs(wanted - e->targetX) >= 64.0) {
        e->targetX = wanted;
        if (e->targetX < TargetLeftmost) e->targetX = TargetLeftmost;
        if (e->targetX > TargetRightmost) e->targetX = TargetRightmost;
    }
    e->directionX = GetDirectionTo(e, 0, e->targetX, 4.0);
}

// Looks at entries 2 and 5 of both lists, the four feet. A nonzero auxShort means a lifted foot; a
// missing foot counts as planted, so it cannot hold up the jump.
bool AllFeetPlanted(const Enemy* e) {
    constexpr short feet[2] = {2, 5};
    for (int list = 0; list < 2; ++list) {
        for (short entry : feet) {
            const EnemyPart* f = PieceAt(e, list == 1, entry);
            if (f != nullptr && f->auxShort != 0) return false;
        }
    }
    return true;
}

// Begins the attack stored in timer and then stores the one after it. The wait is timer3 passed
// through BalanceFrames, halved when Halt is next: the first attack has a base of 64, the Halt
// after it 63 / 2 = 31. Each attack takes 1 off timer3 down to 16, so the fight speeds up.
void StartNextAttack(Enemy* e) {
    const int k = e->timer == Halt ? 2 : 1;
    if (e->age <= 192 || e->activeAge < BalanceFrames(e->timer3 / k, 2)) return;
    e->phase = static_cast<short>(e->timer);
    e->timer2 = 0;
    if (e->timer3 > 16) --e->timer3;
    e->timer4 = (e->timer4 + 1) % AttackRingLength;
    e->timer = AttackAt(e->timer4);
    const EnemyPart* gun = PieceAt(e, true, CannonEntry);
    // A player close to the gun replaces the chosen attack with the sweep. The ring has already
    // moved on, so the replaced attack is skipped, not postponed. StageWork[0] prevents a second
    // forced sweep until a grenade, mortar or halt phase has cleared it.
    if (gun != nullptr && PlayerNear(gun->x) && StageWork[0] == 0) {
        e->phase = TwinGun;
        StageWork[0] = 1;
    }
}

// An attack whose piece runs on its own until its phase is back to 0.
void RunPieceAttack(Enemy* e, bool listB, short entry) {
    if (e->timer2 == 0) {
        if (EnemyPart* p = PieceAt(e, listB, entry)) p->phase = 1;
        e->timer2 = 1;
        return;
    }
    // Tests only the part's phase, since timer2 may be 1, 2 or 3 here: the hatch and the mortar
    // move it on during the mortar attack.
    if (PiecePhase(e, listB, entry) == 0) {
        e->activeAge = 0;
        e->phase = Walk;
    }
}

void RunPhase(Enemy* e) {
    switch (e->phase) {
    case Walk:
        // Takes time off the wait on each frame that PlayerDeathTimer runs, which holds back the
        // next attack.
        if (PlayerDeathTimer != 0) --e->activeAge;
        StartNextAttack(e);
        break;
    case TwinGun:
        if (e->timer2 == 0) {
            if (EnemyPart* gun = PieceAt(e, true, CannonEntry)) {
                // Writing frame switches the shared gun part to its twin gun pictures; RunCannon
                // goes by this number to choose the routine.
                gun->frame = TwinGunFirst;
                gun->phase = 1;
                // Tells the gun to sweep low under the boss instead of from above; the gun clears
                // it once it has closed again.
                if (PlayerNear(gun->x)) gun->work3 = 1;
            }
            e->timer2 = 1;
        } else if (PiecePhase(e, true, CannonEntry) == 0) {
            e->activeAge = 0;
            e->phase = Walk;
        }
        break;
    case Grenades:
        StageWork[0] = 0;
        RunPieceAttack(e, true, TurretEntry);
        break;
    case Mortar:
        StageWork[0] = 0;
        RunPieceAttack(e, false, HatchEntry);
        break;
    case Halt:
        StageWork[0] = 0;
        // WalkSpeedFor gives 0 in this phase, so the boss brakes first and crouches only when it
        // stands still on all feet.
        if (e->velocityX == 0.0 && AllFeetPlanted(e)) {
            e->phase = Crouch;
            e->timer2 = 0;
        }
        break;
    case Crouch:
        e->velocityX = 0.0;
        if (e->timer2 == 0) {
            EnemyPart* gun = PieceAt(e, true, CannonEntry);
            if (gun != nullptr) {
                // The same gun part now becomes the long shot. It opens, fires and finishes in
                // about 45 frames, well inside the 80 the crouch lasts at least.
                gun->frame = LongShotFirst;
                gun->phase = 1;
            }
            if (e->x > PlayerX) {
                // The x speed that covers the way to the chosen limit in 179 frames: from 1344 to
                // 704 it is -640 / 179, about -3.58 px a frame. The jump goes toward the player's
                // side, and the shell is sent to the same end.
                e->work0 = (TargetLeftmost - e->x) / 179.0;
            } else {
                e->work0 = (TargetRightmost - e->x) / 179.0;
                if (gun != nullptr) gun->work3 = 1;
            }
        }
        ++e->timer2;
        // Both conditions are needed: the time lets the long shot finish, and the body offset,
        // moved by a leg part, shows that the crouch is complete.
        if (e->timer2 > 80 && e->bodyOffsetY >= CrouchedBody) e->phase = Jump;
        break;
    case Jump:
        e->velocityX = e->work0;
        e->airborne = 1;
        e->velocityY = -12.8;
        e->airSpeedX = e->work0;
        RequestSoundEffect(SoundJump);
        e->phase = Air;
        break;
    case Air:
        // Y grows downward, so this is the last stretch of the fall. The counter is restarted on
        // every such frame, so the shake does not run out before the landing.
        if (e->velocityY > 0.0 && e->y > ShakeBelowY) {
            ShakeActive = 1;
            ShakeCounter = 0;
            ShakeDuration = 16;
        }
        if (e->airborne == 0) {
            e->phase = Land;
            e->velocityX = 0.0;
            RequestSoundEffect(SoundLanding);
        }
        break;
    case Land:
        e->velocityX = 0.0;
        // The -x far foot lowers the body to 56 during this phase; reaching it ends the landing,
        // and the wait for the next attack starts from 0.
        if (e->bodyOffsetY > 55) {
            e->activeAge = 0;
            e->phase = Walk;
        }
        break;
    default:
        break;
    }
}

double WalkSpeedFor(const Enemy* e) {
    switch (e->phase) {
    case Walk:
    case TwinGun:
    case Grenades:
    case Mortar:
    case Jump:
        return WalkSpeed;
    case Air:
        return e->airborne != 0 ? WalkSpeed : 0.0;
    default:
        return 0.0;
    }
}

// The order matters: the phase may change in RunPhase, and the move must use the speed of the new
// phase.
void RunBoss(Enemy* e) {
    ChooseWalkTarget(e);
    RunPhase(e);
    MoveWalkerEnemy(e, 224, 1, WalkSpeedFor(e), 0.1, 0.0, 0.0, 999.0);
}

// The first frame of the death: the body drops to where the legs held it and falls.
// Enemy.timer2 keeps whether it died in the air, for its feet.
void StartDeath(Enemy* e) {
    // Has to be read before airborne is set to 1 below, or every death would count as one in the
    // air.
    e->timer2 = e->airborne != 0 ? 1 : 0;
    e->velocityY = 0.0;
    // Until now this held the jump's x speed; from here FallToDeath adds up the distance fallen in
    // it.
    e->work0 = 0.0;
    e->state = 4;
    e->airborne = 1;
    e->boxBottom = 0;
    e->age = 0;
    // The offset is moved into y and then cleared, so the body stays where it was seen: y 700 with
    // offset 32 becomes 732 with offset 0.
    e->y += e->bodyOffsetY;
    e->bodyOffsetY = 0;
    SpawnExplosionMedium(0, 0, e->x, e->y);
}

// Falls until the gravity step reports the ground, with a small effect every 16 frames, then does
// the final explosion and the reward once. State 5 lasts until the next call, which frees the
// boss, and that gap is when collapsing feet see it and burst.
void FallToDeath(Enemy* e) {
    e->work0 += e->velocityY;
    ApplyEnemyGravity(e);
    if (e->airborne != 0) {
        if (e->age % 16 == 0) {
            const short rotation = static_cast<short>(NextRandom() % 1024);
            const short direction = static_cast<short>(NextRandom() % 1024);
            SpawnEffect(e->x, e->y, rotation, 0.8, 1.0, 0, 2, direction);
        }
        return;
    }
    SpawnExplosionHuge(1, 1, 1, e->x, e->y - 32.0);
    SpawnEffect(e->x, e->y, 0, 0.0, 1.0, 0, 4, 0);
    RequestSoundEffect(SoundBossDeath);
    BossFightActive = 0;
    e->state = 5;
    RewardKill(32, 128, 1, e->x, e->y - 128.0);
}

// ---- The legs --------------------------------------------------------------------

bool IsFoot(const EnemyPart* p) { return p->frame == FootMinus || p->frame == FootPlus; }

// The sub-kind in frame decides which joint this is. Hips and feet store their own lengths, 48 and
// 146, while a knee takes its offset from its hip.
void SetUpLeg(EnemyPart* p) {
    p->state = StateActive;
    p->radius = 160.0;
    p->hitMode = HitContactAndShots;   // the limb solver clears it on the far side
    p->shotGuard = 0;
    p->rollAngle = static_cast<short>(WrapAngleInt(TruncToInt(p->angle)));
    p->drawWhileTurning = 1;
    if (p->frame == 0 || p->frame == 1) {
        p->work1 = p->work2 = 48;
        p->real1 = p->real2 = 0.0;
    } else if (p->frame == 2 || p->frame == 3) {
        const EnemyPart* hip = PartParent(p);
        // Reads 48 only when the hip has been through its own set-up, so a hip must be set up
        // before its knee.
        p->offsetX = hip != nullptr ? hip->work1 : 0;
        p->real1 = p->real2 = 0.0;
    } else {
        // The -x foot's circles; the +x foot has them mirrored in y.
        const short side = p->frame == FootMinus ? 1 : -1;
        constexpr short circles[4][3] = {{36, -16, -8}, {48, 37, 11}, {31, 102, 29}, {16, 131, 33}};
        for (int i = 0; i < 4; ++i) {
            p->circleRadius[i] = circles[i][0];
            p->circleOffsetX[i] = circles[i][1];
            p->circleOffsetY[i] = static_cast<short>(circles[i][2] * side);
        }
        p->real1 = p->real2 = LegUnset;
        p->work1 = p->work2 = 146;
        p->real3 = 146.0;
        p->work3 = p->work4 = -1;
        p->workArrayB[0] = 64;
        p->workArrayB[1] = 16;
        p->phase = 0;
    }
}

void BurstFoot(const EnemyPart* p) {
    if (IsFoot(p)) SpawnExplosionHuge(1, 1, 1, p->x, p->y - 32.0);
}

// Handles the boss's death first, then lets the limb solver place the joint, and last adds the
// step sound and the body's movement. The boss must have run StartDeath before a leg is seen
// dying, because until then timer2 is an attack step.
void RunLeg(EnemyPart* p, Enemy* boss) {
    if (p->state == StateDying) {
        // Timer2 of a dying boss: 1 when it died in the air.
        if (boss->timer2 != 0) {
            BurstFoot(p);
            p->state = StateFree;
            return;
        }
        p->state = LegCollapseState;
    }
    // Saved before the solver runs, so that the change from lifted to planted can be seen
    // afterwards and gives one footstep sound.
    const short liftBefore = p->auxShort;
    SolveTwoSegmentLimb(p, boss, 192, 48, 0, 1, 4.0, 32);
    if (p->state >= LegCollapseState) {
        if (boss->state == 5) BurstFoot(p);
        return;
    }
    if (p->state != StateActive) return;
    const bool nearSide = p->brightness >= 255;
    if (IsFoot(p) && nearSide && p->age > 2 && liftBefore > 0 && p->auxShort == 0) RequestSoundEffect(SoundFootstep);
    // The far foot of the -x leg lifts the body with its step, or lets it crouch.
    if (p->frame == FootMinus && !nearSide) {
        // While walking the body offset follows the leg's roll, from 0 at angle 256 to 32 at angle
        // 0. The offset changes by 4 a frame, so going from 0 to the crouched 56 takes 14 frames.
        // Letting a single foot do this keeps the step from being applied several times a frame.
        const short target = (boss->phase == Crouch || boss->phase == Land)
                                 ? static_cast<short>(CrouchedBody)
                                 : static_cast<short>(TruncToInt(std::fabs(32.0 * CosAt(p->rollAngle))));
        boss->bodyOffsetY = ApproachShort(boss->bodyOffsetY, 4, target);
    }
}

// ---- The cannons ----------------------------------------------------------------

double MuzzleX(const EnemyPart* p, double length) { return p->x + length * CosAt(p->aimAngle); }
double MuzzleY(const EnemyPart* p, double length) { return p->y + length * SinAt(p->aimAngle); }

bool RightOfPlayer(const EnemyPart* p) { return p->x > PlayerX; }

// With timer3 at 64 the base is (48 / 3 + 16) * 5 / 4 = 40 frames, and at its lowest, 16, it is
// 20; BalanceFrames then adjusts it.
int MortarVolleyPeriod(const Enemy* boss) { return BalanceFrames(((boss->timer3 - 16) / 3 + 16) * 5 / 4, 2); }

// Fires a fan of five shells around the aim. Volleys repeat in threes that get faster and
// narrower: the base speed goes 6, 7, 8, the inner pair stands 64, 48, 32 off the aim and the
// outer pair 128, 96, 64. The middle shell is the fastest and the outer ones the slowest.
void FireMortarVolley(EnemyPart* p) {
    const double mx = MuzzleX(p, 66.0);
    const double my = MuzzleY(p, 66.0);
    const int v = p->work1 % 3;
    const double s = 6.0 + v;
    const double aim = p->aimAngle;
    const double narrow = 64 - 16 * v;
    const double wide = 128 - 32 * v;
    const struct {
        double speed, angle;
    } shells[5] = {{1.25 * s, aim},          {s, aim - narrow},         {s, aim + narrow},
                   {0.75 * s, aim - wide},   {0.75 * s, aim + wide}};
    for (const auto& shell : shells)
        FireEnemyBullet(MortarShellKind, 0, 1, 0, 0, mx, my, shell.speed, WrapAngle(shell.angle), 256.0,
                        MortarGravity);
    ++p->work1;
}

void RunMortar(EnemyPart* p, Enemy* boss) {
    switch (p->phase) {
    case 0:
        p->aimAngle = 768.0;
        // Waits for the hatch, which sets timer2 to 2 once it is open; otherwise the barrel would
        // rise through a closed hatch.
        if (boss->phase == Mortar && boss->timer2 == 2) {
            p->phase = 1;
            p->real1 = RightOfPlayer(p) ? 704.0 : 832.0;
            p->work1 = p->work2 = 0;
        }
        break;
    case 1:
        // Rising 64 px at 1.6 takes 40 frames and the turn of 64 units at 3.2 only 20, so the rise
        // sets the pace.
        p->offsetY = Approach(p->offsetY, 1.6, -64.0);
        p->aimAngle = TurnToward(p->real1, p->aimAngle, 3.2);
        if (p->offsetY == -64.0 && p->aimAngle == p->real1) {
            p->phase = 2;
            p->timer = 0;
        }
        break;
    case 2: {
        // Solved for speed 6, the base speed of the first volley in each three; the other two fly
        // faster on the same aim.
        const short wanted = BallisticAimAngle(PlayerHeadX(), PlayerHeadAimY(), MuzzleX(p, 66.0), MuzzleY(p, 66.0),
                                               MortarGravity, 6.0);
        p->aimAngle = ClampAngleToArc(640, 0, 256, TurnToward(wanted, p->aimAngle, 6.4));
        const int period = MortarVolleyPeriod(boss);
        // The first test keeps a volley from going off at timer 0, where the remainder is also 0,
        // and the second keeps the division from having a zero period.
        if (p->timer >= 1 && period > 0 && p->timer % period == 0) {
            FireMortarVolley(p);
            if (p->work1 >= 9) p->phase = 3;
        }
        break;
    }
    case 3:
        p->aimAngle = TurnToward(768.0, p->aimAngle, 4.8);
        if (p->aimAngle == 768.0) p->phase = 4;
        break;
    case 4:
        p->offsetY = Approach(p->offsetY, 3.2, 0.0);
        if (p->offsetY == 0.0) {
            p->phase = 0;
            // Lets the hatch close. Since the value is 3 and no longer 2, the mortar does not
            // start again in the same attack.
            boss->timer2 = 3;
        }
        break;
    default:
        break;
    }
    p->angle = p->aimAngle;
}

// Twin gun: a sweep of paired shots across the player's side of the arena.
void RunTwinGun(EnemyPart* p) {
    switch (p->phase) {
    case 1: {
        p->phase = 2;
        p->work1 = p->work2 = BalanceFrames(16, 2);   // delay and hold
        const bool right = RightOfPlayer(p);
        // Angles run to 1024, with 256 pointing down and 768 up. Beside a player on the left, a
        // near sweep goes from 448 through straight down to 64, and a far one from 704 above to
        // 320 below. On the other side they are mirrored, so 832 + 384 = 1216 wraps to 192.
        const double start = p->work3 != 0 ? (right ? 448.0 : 64.0) : (right ? 704.0 : 832.0);
        p->aimAngle = start;
        p->real1 = WrapAngle(start + (right ? -384.0 : 384.0));
        break;
    }
    case 2:
        if (p->frame < TwinGunOpen) {
            if (p->age % 3 == 0) ++p->frame;
        } else if (--p->work2 <= 0) {
            p->phase = 3;
        }
        break;
    case 3:
        // The gun already fires while this delay runs, at the starting angle. The sweep of 384
        // units at 4.4 a frame then takes 88 frames.
        if (p->work1 > 0) --p->work1;
        else p->aimAngle = TurnToward(p->real1, p->aimAngle, 4.4);
        if (p->age % 4 == 0) {
            constexpr short sides[2] = {-10, 10};
            for (short side : sides)
                FireEnemyBullet(TwinGunShotKind, 1, 0, 0, 0, RotatedOffsetX(p->x, 65, side, p->aimAngle),
                                RotatedOffsetY(p->y, 65, side, p->aimAngle), 9.6, p->aimAngle, 192.0, 0.0);
            p->recoil = 10.0;
        }
        if (p->aimAngle == p->real1) p->phase = 0;
        break;
    default:
        // The near flag is cleared only when the gun is back on its first picture. Closing stops
        // at 1, since picture 0 would make RunCannon treat the part as the mortar.
        if (p->frame == TwinGunFirst) p->work3 = 0;
        else if (p->frame > TwinGunFirst && p->age % 3 == 0) --p->frame;
        break;
    }
}

// Long shot: one guided shell to the far end of the arena, aimed at its floor.
void RunLongShot(EnemyPart* p) {
    // The shell works out its own end point from the sign of its x velocity, so these ends and the
    // floor height must match the constants it uses in stage_307.cpp.
    p->aimAngle = p->work3 == 0 ? AngleBetween(p->x, p->y, ArenaLeftX, ArenaFloorY)
                                : AngleBetween(p->x, p->y, ArenaRightX, ArenaFloorY);
    switch (p->phase) {
    case 1:
        p->phase = 2;
        p->work1 = p->work2 = 0;
        break;
    case 2:
        ++p->work1;
        if (p->frame < LongShotOpen && p->work1 % 3 == 0) ++p->frame;
        if (p->frame >= LongShotOpen) p->phase = 3;
        break;
    case 3:
        ++p->work2;
        // Tested for equality so that one shell leaves per attack; the gun stays open for 8 more
        // frames before it reports the end.
        if (p->work2 == 24) {
            FireEnemyBullet(GuidedShellKind, 1, 0, 2, 0, MuzzleX(p, 65.0), MuzzleY(p, 65.0), 5.6, p->aimAngle, -1.0,
                            0.0);
            p->recoil = 10.0;
        }
        if (p->work2 >= 32) p->phase = 0;
        break;
    default:
        if (p->frame == LongShotFirst) p->work3 = 0;
        else if (p->frame > LongShotFirst && p->age % 3 == 0) --p->frame;
        break;
    }
}

// One routine serves both cannon parts, and frame selects the mode: 0 or less mortar, 1 to 5 twin
// gun, 6 and up long shot. The recoil and position come first, so muzzle points are taken from
// this frame's place.
void RunCannon(EnemyPart* p, Enemy* boss) {
    PlacePartOnOwner(p);
    ApplyPartRecoil(p, 0.0);
    if (p->frame <= 0) {
        RunMortar(p, boss);
        return;
    }
    if (p->frame < LongShotFirst) RunTwinGun(p);
    else RunLongShot(p);
    p->angle = p->aimAngle;
}

// ---- Plates and turret ---------------------------------------------------------

void SetUpArmor(EnemyPart* p) {
    p->state = StateActive;
    if (p->frame == TurretSubKind) {
        p->radius = 64.0;
        return;
    }
    p->radius = 0.0;
    p->hitPoints = -1;
    p->auxInt = -1;
    p->hitMode = HitContactOnly;
    p->shotGuard = 1;
    p->circleRadius[0] = static_cast<short>(p->frame == FootPlateSubKind ? 22 : 27);
    p->circleOffsetX[0] = 0;
    p->circleOffsetY[0] = 0;
    p->auxByte = 1;
}

bool CrashingDown(const Enemy* boss) { return boss->phase == Air && boss->velocityY > 0.0 && boss->y > CrushBelowY; }

// Contact damage is cleared on each call and set again only while it applies. All plates crush
// during the low part of the fall; body plates go on doing so while the boss settles in Land, foot
// plates do not.
void RunPlate(EnemyPart* p, const Enemy* boss) {
    p->contactDamage = 0;
    if (p->frame == FootPlateSubKind) {
        PlacePartOnParent(p);
    } else {
        PlacePartOnOwner(p);
        ApplyPartRecoil(p, 0.0);
        if (boss->phase == Land) p->contactDamage = CrushDamage;
    }
    if (CrashingDown(boss)) p->contactDamage = CrushDamage;
}

void RunTurret(EnemyPart* p) {
    PlacePartOnOwner(p);
    ApplyPartRecoil(p, 0.0);
    // It faces level left or right. A half turn of 512 units at 12.8 takes 40 frames, and no
    // grenade leaves until the turn is complete.
    const double target = RightOfPlayer(p) ? 512.0 : 0.0;
    p->aimAngle = TurnToward(target, p->aimAngle, 12.8);
    p->angle = p->aimAngle;
    if (p->phase <= 0) {
        p->work1 = 0;
        if (p->frame > 0 && p->age % 3 == 0) --p->frame;
        return;
    }
    if (p->frame < TurretOpen) {
        if (p->age % 3 == 0) ++p->frame;
        // Held at 0 while the turret opens, so the wait before the throw is counted from the fully
        // open picture.
        p->timer = 0;
        return;
    }
    if (p->work1 == 0) {
        if (p->timer >= BalanceFrames(8, 2) && p->aimAngle == target) {
            FireEnemyBullet(GrenadeKind, 1, 0, 2, 0, MuzzleX(p, 32.0), MuzzleY(p, 32.0), 4.9, p->aimAngle, 256.0,
                            0.0);
            p->work1 = 1;
        }
    } else if (++p->work1 >= 8) {
        p->phase = 0;   // 7 frames after the throw
    }
}

}  // namespace

void EnemyStage307Boss(Enemy* enemy) {
    Enemy* e = enemy;
    switch (e->state) {
    case StateNew: SetUpBoss(e); break;
    case StateActive: RunBoss(e); break;
    case StateDying: StartDeath(e); break;
    case 4: FallToDeath(e); break;
    case 5: e->state = StateFree; break;
    default: break;
    }
    // Runs after the state has been handled, in every state, so the gauge is fed during the fall
    // as well.
    FeedBossGauge(e);
}

void PartStage307Leg(EnemyPart* part) {
    Enemy* boss = PartOwner(part);
    if (boss == nullptr) {
        part->state = StateFree;
        return;
    }
    if (part->state == StateNew) {
        SetUpLeg(part);
        return;
    }
    RunLeg(part, boss);
}

void PartStage307Cannon(EnemyPart* part) {
    Enemy* boss = PartOwner(part);
    if (part->state == StateNew) {
        part->state = StateActive;
        part->radius = 96.0;
        part->aimAngle = 768.0;
        return;
    }
    // A cannon has no death of its own: any state but active, or the loss of the boss, frees it at
    // once.
    if (part->state != StateActive || boss == nullptr) {
        part->state = StateFree;
        return;
    }
    RunCannon(part, boss);
}

void PartStage307Armor(EnemyPart* part) {
    const Enemy* boss = PartOwner(part);
    if (part->state == StateNew) {
        SetUpArmor(part);
        return;
    }
    if (part->state != StateActive || boss == nullptr) {
        part->state = StateFree;
        return;
    }
    // The turret's pictures 0-3 lie below the plates' sub-kinds.
    if (part->frame == FootPlateSubKind || part->frame == BodyPlateSubKind) RunPlate(part, boss);
    else RunTurret(part);
}

// Rolls along the map with a box of its own, carrying the ground data between frames: param is the
// airborne flag, auxInt2 the stand slot and extra the slope factor that scales its x step. A wall
// or being crushed makes it die.
void BulletStage307RollingGrenade(EnemyBullet* bullet) {
    EnemyBullet* b = bullet;
    switch (b->state) {
    case StateNew:
        StartAreaShot(b, {SoundGrenade, 4, 192.0, 90, false});
        b->extra = 1.0;        // slope factor
        b->mapTest = 0;
        b->real1 = b->velocityX;   // it rolls on at its launch speed
        b->param = 1;          // airborne
        b->auxInt2 = -1;       // stand slot
        break;
    case StateActive: {
        AnimateAreaShotFlight(b);
        unsigned char airborne = static_cast<unsigned char>(b->param != 0 ? 1 : 0);
        short standSlot = static_cast<short>(b->auxInt2);
        short wallSide = 0;
        short groundAngle = 0;
        double slope = 1.0;
        const unsigned char crushed =
            MoveBoxWithCollision(&groundAngle, &slope, &b->x, &b->y, &airborne, nullptr, 0, 8, 8, &standSlot,
                                 &wallSide, &b->velocityX, &b->velocityY, 1, nullptr, b->x + b->velocityX * b->extra,
                                 b->y + b->velocityY, 999.0);
        b->auxInt2 = standSlot;
        b->param = airborne;
        b->extra = slope;
        b->moveAngle = groundAngle;
        if (crushed == 1 || wallSide != 0) b->state = StateDying;
        // The collision step may alter the x velocity, so the launch speed is put back each frame
        // and the grenade never slows down.
        b->velocityX = b->real1;
        if (b->param != 0) {
            // Only in the air: 0.32 a frame up to 12.8, reached after 40 frames from rest. The
            // angle then follows the flight instead of the ground.
            b->velocityY = Approach(b->velocityY, 0.32, 12.8);
            b->moveAngle = AngleBetween(0.0, 0.0, b->velocityX, b->velocityY);
        }
        FireEnemyBullet(TrailKind, 1, 0, 0, 0, b->x, b->y, 0.0, 0.0, 256.0, 0.0);
        break;
    }
    case StateDying: AnimateAreaShotDeath(b); break;
    default: break;
    }
}
