// Stage 315, the flying fortress: a body that cannot be hurt, flying to points
// beside the player and picking its attacks from tables by difficulty, and its
// parts: the core whose death is the fortress's, the swinging lower claw and
// hull piece, the missile pod with its rotating turret, the arm (root, link,
// claw gun, housing and jaws) and the ram that charges the left wall.
//
// Work fields of the parts: turn, swing step and turn rate in auxReal; rest
// offsets, end and next angles in real1 and real2; the bob angle in real3;
// modes, counts and swing ends in work1-work4; the stored hit points in auxInt.
#include <cmath>

#include "enemies/stage/stage_315.h"
#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

// Must equal the flag that the boss gate and the elevator of this stage test, since each file
// keeps its own constant.
constexpr short BossFlag = 8;
constexpr short BlockKind = 31;
// Kept in the core's auxInt while it is shut and moved to hitPoints once it has opened.
constexpr int CoreHitPoints = 18000;
constexpr double TargetTop = 160.0, TargetBottom = 2880.0;

// Sounds.
constexpr int SoundBossDeath = 25;   // "data/se/boss_death.wav"
constexpr int SoundCharge = 32;      // "data/se/enemy_charge.wav"
constexpr int SoundBeam = 35;        // "data/se/enemy_beam2.wav"

// Bullet and missile kinds.
constexpr int SpreadShotKind = 1;
constexpr int BeamKind = 9;
constexpr int RingShotKind = 10;
constexpr int ShellKind = 20;
constexpr int HomingMissileKind = 8;

// Part kinds and the list B entries the parts read.
constexpr short BodyPartKind = 30, LauncherPartKind = 31, ArmPartKind = 32, RamPartKind = 33;
constexpr short ClawEntry = 0, HullEntry = 1, PodEntry = 2, TurretEntry = 3, RootEntry = 4;

// Sub-kinds.
constexpr int CoreOpenFrame = 3;
// A part's frame is both its picture and its sub-kind, so the ranges must not meet: the core uses
// 0-3, and every test for it is frame < LowerClaw.
constexpr int LowerClaw = 4, HullPiece = 5;
// The same split for the launcher: the pod animates through frames 0-3 and the turret through 4-7.
constexpr int TurretFirstFrame = 4, TurretOpenFrame = 7, PodOpenFrame = 3;
// Frames 2-4 all belong to the claw gun, one for each of its attacks, which is why the housing
// starts at 5.
constexpr int ArmRoot = 0, ArmLink = 1, ClawGun = 2, ClawHousing = 5, UpperJaw = 6, LowerJaw = 7;

// Attacks.
constexpr short AttackPod = 1, AttackTurret = 2, AttackRam = 3, AttackSpread = 4, AttackBeam = 5, AttackShell = 6;

// Movement phases.
constexpr short PhaseEntry = -1, PhasePick = 0, PhaseFly = 1, PhaseHover = 2, PhaseToRam = 3, PhaseRamApproach = 4,
                PhaseRamCharge = 5, PhaseToArm = 6, PhaseArmApproach = 7, PhaseArmHold = 8, PhaseSweep = 9,
                PhaseSweepApproach = 10, PhaseRamReturn = 100, PhaseReturnApproach = 101;

// Entries are attack numbers. A 2 stands for the turret only from HARD up; NextAttack turns it
// into the beam below that, so EASY meets the beam although no 5 is listed here.
constexpr short TableEasy[15] = {1, 2, 3, 4, 1, 2, 6, 4, 1, 2, 3, 4, 1, 3, 6};
constexpr short TableNormal[15] = {1, 2, 3, 4, 1, 5, 2, 6, 1, 2, 3, 4, 1, 3, 5};
constexpr short TableHardFirst[15] = {1, 3, 2, 3, 4, 3, 5, 3, 6, 3, 3, 2, 3, 4, 3};
constexpr short TableHardSecond[15] = {1, 3, 2, 4, 3, 5, 6, 3, 1, 2, 3, 4, 1, 5, 6};

bool HardOrAbove() { return Difficulty >= 2; }

// Gives null for an entry beyond the attached parts or a slot outside the pool, so callers test
// the result before using it.
EnemyPart* PartB(const Enemy* boss, short entry) {
    if (entry < 0 || entry >= boss->partCountB) return nullptr;
    const short slot = boss->partListB[entry];
    return slot >= 0 && slot < EnemyPartPoolSize ? &EnemyPartPool[slot] : nullptr;
}

Enemy* OwnerOf(const EnemyPart* p) { return PartOwner(p); }

void Shake(int frames) { StartScreenShake(frames); }

int BobIndex(const EnemyPart* p) { return WrapAngleInt(TruncToInt(p->real3)); }

// A bob: the angle grows by 8 a frame and the picture rises and falls by the height.
void Bob(EnemyPart* p, double height) {
    // 1024 units make a full turn, so one bob lasts 128 frames. The sine is taken of 1024 minus
    // the angle, which flips its sign: at angle 256 the offset is -height, the top of the rise.
    p->real3 = WrapAngle(p->real3 + 8.0);
    p->bodyOffsetY = static_cast<short>(TruncToInt(SineTable[WrapAngleInt(1024 - BobIndex(p))] * height));
}

// ---- The body ------------------------------------------------------------------

void AimAt(Enemy* boss, double x, double y) {
    // The height is clamped before the angle is taken, so the heading leads to the point really
    // kept as target. Speed is left alone; a caller that wants movement sets it as well.
    if (y < TargetTop) y = TargetTop;
    if (y > TargetBottom) y = TargetBottom;
    boss->targetX = x;
    boss->targetY = y;
    boss->moveAngle = AngleBetween(boss->x, boss->y, x, y);
}

// Straight-line distance to the stored target, not to the player, who may have moved since AimAt.
double TargetDistance(const Enemy* boss) {
    const double dx = boss->targetX - boss->x;
    const double dy = boss->targetY - boss->y;
    return std::sqrt(dx * dx + dy * dy);
}

// Slows down over the last 32 px; true once it has stopped there.
bool Arrive(Enemy* boss) {
    // work1 must hold the cruising speed, as StartFlight leaves it. At 5.6, a distance of 16 gives
    // 16 * 5.6 / 32 = 2.8. A result above the present speed means the distance has grown again, so
    // the target was passed and the flight ends there too. The position is not snapped to the
    // target.
    const double d = TargetDistance(boss);
    if (d >= 32.0) return false;
    const double v = d * boss->work1 / 32.0;
    if (d <= 0.2 || v <= 0.2 || v > boss->speed) {
        boss->speed = 0.0;
        return true;
    }
    boss->speed = v;
    return false;
}

// The heading is fixed here and not corrected on the way, so the flight is a straight line to
// where the target was at the start. Phases that end through Arrive must begin here, because it
// needs work1.
void StartFlight(Enemy* boss, double x, double y, double speed, short nextPhase) {
    AimAt(boss, x, y);
    boss->speed = speed;
    boss->work1 = speed;
    boss->phase = nextPhase;
}

void SetUpBoss(Enemy* boss) {
    // Beaten already: the fortress stays away (the first word of the area's flags).
    if (TestAreaEventFlag(BossFlag) != 0) {
        boss->state = StateFree;
        return;
    }
    boss->state = StateActive;
    // -1 marks the body as not to be hurt; the damage that ends the fight is taken by the core
    // part.
    boss->hitPoints = -1;
    boss->maxHitPoints = -1;
    boss->radius = 128.0;
    boss->activationMarginX = -1.0;
    boss->activationMarginY = -1.0;
    boss->circleRadius[0] = 65;
    boss->circleOffsetX[0] = -1;
    boss->circleOffsetY[0] = -50;
    boss->circleRadius[1] = 50;
    boss->circleOffsetX[1] = -2;
    boss->circleOffsetY[1] = 60;
    // A radius of -1 closes the list, so just two circles belong to the body. The ram's block test
    // relies on that count.
    boss->circleRadius[2] = -1;
    boss->boxHalfWidth = 118;
    boss->boxTop = 64;
    boss->boxBottom = 64;
    boss->airborne = 1;
    boss->speed = 4.8;
    boss->moveAngle = 512.0;   // it flies in from the right
    boss->phase = PhaseEntry;
    boss->work0 = 0.0;
    boss->work1 = 0.0;
    boss->timer = 0;
    boss->timer2 = 0;     // the attack running
    // A quarter of this is the wait between attacks, before balancing: 48 frames at first. It
    // falls by one with each attack down to 80, a wait of 20.
    boss->timer3 = 192;   // the attack period
    boss->timer4 = 0;     // set once the attack has triggered its part
    boss->auxShort = 0;   // index into the attack table
    boss->trailX[0] = 0;  // passes through the table

    AttachPartA(boss, 0, BodyPartKind, -101, -12, 0, nullptr, 0);
    AttachPartB(boss, ClawEntry, BodyPartKind, -59, 98, 0, nullptr, LowerClaw);
    AttachPartB(boss, HullEntry, BodyPartKind, 19, 65, 0, nullptr, HullPiece);
    AttachPartB(boss, PodEntry, LauncherPartKind, 0, -50, 0, nullptr, 0);
    // The pod has to be attached first, because PartB reads the slot that the previous call stored
    // in list B.
    AttachPartB(boss, TurretEntry, LauncherPartKind, 0, 0, 0, PartB(boss, PodEntry), TurretFirstFrame);
    AttachPartB(boss, RootEntry, ArmPartKind, 0, 48, 512, nullptr, ArmRoot);
    // Fetched only after the root is attached; the claw gun, jaws, housing, link and ram all take
    // it as their parent and so follow its thrusts.
    EnemyPart* root = PartB(boss, RootEntry);
    AttachPartB(boss, 5, ArmPartKind, 96, 0, 0, root, ClawGun);
    AttachPartB(boss, 6, ArmPartKind, 144, -16, 0, root, UpperJaw);
    AttachPartB(boss, 7, ArmPartKind, 144, 16, 0, root, LowerJaw);
    AttachPartB(boss, 8, ArmPartKind, 96, 0, 0, root, ClawHousing);
    AttachPartB(boss, 9, ArmPartKind, 0, 0, 0, root, ArmLink);
    AttachPartB(boss, 10, RamPartKind, 176, 0, 0, root, 0);

    // The core brings the hit points to the gauge; the body adds none.
    boss->countsForBoss = 1;
    BossCounter = 2;
    BossFightActive = 1;
}

// Steps through a table of 15 entries and counts the passes in trailX[0]. From HARD up the first
// pass uses one table, the second another, and later passes the NORMAL one.
short NextAttack(Enemy* boss) {
    const short* table = TableNormal;
    if (Difficulty == 0) {
        table = TableEasy;
    } else if (HardOrAbove() && boss->trailX[0] == 0) {
        table = TableHardFirst;
    } else if (HardOrAbove() && boss->trailX[0] == 1) {
        table = TableHardSecond;
    }
    const short index = boss->auxShort >= 0 && boss->auxShort < 15 ? boss->auxShort : 0;
    short attack = table[index];
    // On NORMAL the table's opening 1, 2, 3, 4 is therefore played as pod, beam, ram, spread.
    if (attack == AttackTurret && !HardOrAbove()) attack = AttackBeam;
    boss->auxShort = static_cast<short>(index + 1);
    if (boss->auxShort >= 15) {
        boss->auxShort = 0;
        ++boss->trailX[0];
    }
    return attack;
}

// The ram and the three gun attacks share the root, which tells them apart by its work1.
EnemyPart* TriggeredPart(const Enemy* boss) {
    switch (boss->timer2) {
    case AttackPod: return PartB(boss, PodEntry);
    case AttackTurret: return PartB(boss, TurretEntry);
    default: return PartB(boss, RootEntry);
    }
}

void ChooseAndRunAttack(Enemy* boss) {
    // activeAge is cleared when an attack is picked and again when it ends, so the wait counts
    // from the end of the last attack. The age test keeps the first 160 frames free of attacks.
    if (boss->timer2 == 0 && boss->age > 160 && boss->activeAge >= BalanceFrames(boss->timer3 / 4, 2)) {
        boss->timer2 = NextAttack(boss);
        if (boss->timer3 > 80) --boss->timer3;
        boss->timer4 = 0;
        boss->activeAge = 0;
    }
    if (boss->timer2 == 0) return;
    EnemyPart* part = TriggeredPart(boss);
    // The attack is started once, in the same call that picked it; later calls only wait for the
    // part. With no part, the next call finds null below and drops the attack.
    if (boss->timer4 == 0) {
        boss->timer4 = 1;
        if (part == nullptr) return;
        part->phase = 1;
        // The root's mode becomes 1 for the ram and 2, 3 or 4 for spread, beam and shell. The
        // body's phase has to change in this same call, since the root takes PhasePick as the end
        // of a ram attack. Pod and turret attacks leave the phase alone, so the fortress keeps
        // flying.
        if (boss->timer2 >= AttackRam) {
            part->work1 = boss->timer2 - 2;   // the arm's mode
            boss->phase = boss->timer2 == AttackRam ? PhaseToRam : PhaseToArm;
        }
        return;
    }
    // A part reports that it is done by setting its phase back to 0.
    if (part == nullptr || part->phase == 0) {
        boss->activeAge = 0;
        boss->timer2 = 0;
    }
}

// Chooses speed and heading for the next frame, as the body has already moved. Some changes of
// phase come from the parts: the root ends gun attacks, the claw gun starts the sweep and the ram
// ends the charge.
void StepPhase(Enemy* boss) {
    switch (boss->phase) {
    case PhaseEntry:
        // Written over the tilt that MoveBoss has just computed, so the fortress leans fully from
        // its first frame. work0 turns to 996 meanwhile, and no jump shows when this phase ends.
        boss->angle = 996;
        // From 4.8 at 0.1 a frame, braking takes 48 frames. The test against 0.0 needs Approach to
        // land exactly on its goal, as do the other braking phases.
        if (boss->x < 964.0) {
            boss->speed = Approach(boss->speed, 0.1, 0.0);
            if (boss->speed == 0.0) {
                AimAt(boss, 880.0, PlayerY - 64.0);
                boss->phase = PhasePick;
            }
        }
        break;
    case PhasePick: {
        // Aims 256 px to the right of the player, kept within 880-1686: a player at 500 gives 880,
        // one at 1500 gives 1686. If that point is within 32 px, the phase stays and asks again
        // next frame.
        double x = PlayerX + 256.0 > 880.0 ? PlayerX + 256.0 : 880.0;
        if (x > 1686.0) x = 1686.0;
        AimAt(boss, x, PlayerY - 64.0);
        if (TargetDistance(boss) > 32.0) {
            boss->speed = 5.6;
            boss->phase = PhaseFly;
        }
        break;
    }
    case PhaseFly:
        if (TargetDistance(boss) < 64.0) {
            boss->phase = PhaseHover;
            boss->timer = 0;
        }
        break;
    case PhaseHover:
        boss->speed = Approach(boss->speed, 0.2, 0.0);
        if (boss->speed == 0.0) {
            ++boss->timer;
            // With the player at x 624 or less the goal's x stays at 880, so only his height can
            // matter and a new pick waits 128 frames. Further right, it is picked at once.
            if (boss->timer >= 128 || PlayerX + 256.0 > 880.0) boss->phase = PhasePick;
        }
        break;
    case PhaseToRam:
        // Brakes to a standstill before StartFlight, which replaces the heading in one step. The
        // height aimed at is the player's at the moment the flight starts.
        boss->speed = Approach(boss->speed, 0.2, 0.0);
        if (boss->speed == 0.0) StartFlight(boss, 1024.0, PlayerY + 32.0, 5.6, PhaseRamApproach);
        break;
    case PhaseRamApproach:
        if (Arrive(boss)) {
            boss->phase = PhaseRamCharge;
            boss->moveAngle = 512.0;
        }
        break;
    case PhaseRamCharge:
        // Has no end of its own: PartStage315Ram moves the phase on when the ram reaches the left
        // wall.
        boss->speed = Approach(boss->speed, 0.2, 7.2);
        break;
    case PhaseToArm:
        boss->speed = Approach(boss->speed, 0.2, 0.0);
        if (boss->speed == 0.0) StartFlight(boss, 896.0, PlayerY - 32.0, 5.6, PhaseArmApproach);
        break;
    case PhaseArmApproach:
        if (Arrive(boss)) boss->phase = PhaseArmHold;
        break;
    // Lasts one call and starts a vertical flight towards the player's side, so the beam sweeps
    // across him. On HARD about 92 frames remain, some 515 px at 5.6, so the root usually ends the
    // attack before the 640 px are flown; near the ends of the shaft the clamped target can be
    // reached first.
    case PhaseSweep: {
        const EnemyPart* root = PartB(boss, RootEntry);
        const double rootY = root != nullptr ? root->y : boss->y;
        const double y = PlayerY > rootY ? rootY + 640.0 : rootY - 640.0;
        StartFlight(boss, boss->x, y, HardOrAbove() ? 5.6 : 3.2, PhaseSweepApproach);
        break;
    }
    case PhaseSweepApproach:
        if (Arrive(boss)) boss->phase = PhaseArmHold;
        break;
    case PhaseRamReturn:
        // Flies back at the same height; reaching PhasePick afterwards is what tells the root that
        // the ram attack is over.
        StartFlight(boss, 1024.0, boss->y, 5.6, PhaseReturnApproach);
        break;
    case PhaseReturnApproach:
        if (Arrive(boss)) boss->phase = PhasePick;
        break;
    default:   // PhaseArmHold: the arm works
        break;
    }
}

void MoveBoss(Enemy* boss) {
    // Moves first with the speed and heading of the last call, then updates the tilt, the phase
    // and the attack. The attack comes last so that a phase it sets is not stepped until the next
    // frame.
    const int a = WrapAngleInt(TruncToInt(boss->moveAngle));
    boss->velocityX = CosineTable[a] * boss->speed;
    boss->velocityY = SineTable[a] * boss->speed;
    boss->x += boss->velocityX;
    boss->y += boss->velocityY;
    // It leans forward while flying left.
    double tilt = 0.0;
    if (boss->moveAngle > 320.0 && boss->moveAngle < 704.0 && boss->speed > 0.0) {
        tilt = boss->phase == PhaseRamCharge ? 960.0 : 996.0;
    }
    // work0 keeps the fraction that the whole-number angle would lose at 0.8 a frame. Leaning from
    // 0 to 996 is a turn of 28 units and takes 35 frames.
    boss->work0 = WrapAngle(TurnToward(tilt, boss->work0, 0.8));
    boss->angle = static_cast<short>(TruncToInt(boss->work0));
    StepPhase(boss);
    ChooseAndRunAttack(boss);
}

// The end: 120 frames of bursts over the hull, then the last blasts at the
// body, the claw and the hull piece.
void BurstBoss(Enemy* boss) {
    // age was set to 0 on entering this state, so it counts from the start of the bursts. The odd
    // divisors make the spread even on both sides: 0-240 becomes -120 to 120.
    if (boss->age % 6 == 0) {
        const double dx = static_cast<double>(NextRandom() % 241) - 120.0;
        const double dy = static_cast<double>(NextRandom() % 257) - 128.0;
        SpawnExplosionLarge(1, 0, 0, boss->x + dx, boss->y + dy);
    }
    if (boss->age < 120) return;
    boss->frame = -1;
    boss->state = StateFree;
    SpawnExplosionHuge(1, 1, 1, boss->x - 7.0, boss->y - 42.0);
    SpawnEffect(boss->x, boss->y, 0, 0.0, 1.0, 0, 4, 0);
    // Looking up the parts still works with the body set free, since PartB only reads the boss's
    // list and the pool.
    const EnemyPart* claw = PartB(boss, ClawEntry);
    const EnemyPart* hull = PartB(boss, HullEntry);
    if (claw != nullptr) {
        SpawnExplosionLarge(1, 0, 0, RotatedOffsetX(claw->x, 0, 96, claw->angle),
                            RotatedOffsetY(claw->y, 0, 96, claw->angle));
        if (hull != nullptr) {
            SpawnExplosionHuge(1, 0, 0, RotatedOffsetX(hull->x, 80, 104, claw->angle),
                               RotatedOffsetY(hull->y, 80, 104, claw->angle));
        }
    }
    RequestSoundEffect(SoundBossDeath);
    Shake(64);
    BossFightActive = 0;
    // The reward never drops right of x 512.
    RewardKill(32, 128, 1, boss->x < 512.0 ? boss->x : 512.0, boss->y);
}

// ---- The core and the lower pieces --------------------------------------------

void SetUpBodyPiece(EnemyPart* p) {
    p->state = StateActive;
    // Unused circles must be negative, because the loops over them stop at the first radius that
    // is not positive.
    for (int i = 0; i < PartCircleCount; ++i) p->circleRadius[i] = -1;
    if (p->frame == 0) {
        p->radius = 64.0;
        p->circleRadius[0] = 50;
        p->circleOffsetX[0] = 37;
        p->circleOffsetY[0] = 0;
        // Added once for the core alone; the claw and the hull piece leave the gauge as it is.
        BossGaugeMax += CoreHitPoints;
        p->auxInt = CoreHitPoints;
        p->hitPoints = -1;   // shut
        p->hitMode = HitContactAndShots;
        p->shotGuard = 1;
        return;
    }
    const bool claw = p->frame == LowerClaw;
    constexpr short clawCircles[][3] = {{20, 1, 6}, {18, 1, 39}, {18, 2, 69}, {16, 6, 101}, {9, 10, 132}};
    constexpr short hullCircles[][3] = {{58, 47, 52}, {20, 39, 129}, {11, 48, 157}};
    const int n = claw ? 5 : 3;
    for (int i = 0; i < n; ++i) {
        const short* c = claw ? clawCircles[i] : hullCircles[i];
        p->circleRadius[i] = c[0];
        p->circleOffsetX[i] = c[1];
        p->circleOffsetY[i] = c[2];
    }
    p->radius = claw ? 224.0 : 288.0;
    p->hitPoints = -1;
    p->auxInt = -1;
    p->hitMode = HitContactAndShots;
    p->shotGuard = 1;
    p->auxReal = 0.4;   // swing step
    // The rest position is saved because RunSwingingPiece rewrites both offsets each frame and
    // would otherwise drift.
    p->real1 = p->offsetX;
    p->real2 = p->offsetY;
    // The claw swings between 0 and 32 and starts in the middle, heading for 32. The hull piece
    // swings between 1008 and 16, that is 16 either side of 0, and starts towards 1008. At 0.4 a
    // frame both need 80 frames from end to end.
    if (claw) {
        p->angle = 16.0;
        p->work1 = 0;
        p->work2 = 32;
        p->work3 = 1;
    } else {
        p->aimAngle = p->angle;
        p->auxShort = static_cast<short>(TruncToInt(p->angle));
        p->angle = 0.0;
        p->work1 = 1008;
        p->work2 = 16;
        p->work3 = 0;
    }
}

// Opens once the fortress has arrived; only the open core can be hurt, and
// its death is the fortress's.
void RunCore(EnemyPart* p, Enemy* boss) {
    PlacePartOnOwner(p);
    p->bodyOffsetY = boss->bodyOffsetY;
    p->angle = boss->angle;
    // The entry phase is -1, so the core stays shut until the flight in is over. The hit points
    // are handed over just once, on the step to the open frame; after that the frame test fails
    // and damage taken is not refilled.
    if (boss->phase >= PhasePick && p->frame < CoreOpenFrame && p->age % 4 == 0) {
        ++p->frame;
        if (p->frame == CoreOpenFrame) p->hitPoints = p->auxInt;
    }
    BossGaugeHp += p->hitPoints;
}

// The blocks of band 3 that the test touches go Dying, with a short shake.
template <typename Touches>
void SmashBlocks(Touches touches) {
    // The blocks set themselves to HitNone, so the mode is opened for the length of the test and
    // closed again whatever the result. Only active blocks are looked at, so one that is already
    // Dying does not shake the screen twice. BlockDying then clears its tile and sets its flag.
    const int end = EnemyEndMarks[3];
    for (int i = EnemyBandStart[3]; i < end && i < EnemyPoolSize; ++i) {
        Enemy* block = &EnemyPool[i];
        if (block->state != StateActive || block->kind != BlockKind) continue;
        block->hitMode = HitContactAndShots;
        if (touches(block)) {
            block->state = StateDying;
            Shake(16);
        }
        block->hitMode = HitNone;
    }
}

bool Touch(Enemy* block, double x, double y, short radius) {
    return HitTestEnemy(block, HitQueryContact, x, y, radius, nullptr, nullptr, nullptr, nullptr) != HitNothing;
}

void RunSwingingPiece(EnemyPart* p, Enemy* boss) {
    // Placed with the offsets of the last call; the ones computed below show a frame later.
    PlacePartOnOwner(p);
    const double end = p->work3 == 0 ? p->work1 : p->work2;
    p->angle = WrapAngle(TurnToward(end, p->angle, p->auxReal));
    // Turns round on exact equality, which needs TurnToward to stop on the end and not step over
    // it.
    if (p->angle == end) p->work3 = p->work3 == 0 ? 1 : 0;
    p->real3 = WrapAngle(p->real3 + 8.0);
    const int bob = BobIndex(p);
    // The piece circles its rest position, 2 px to each side and 5 px up and down, once in 128
    // frames.
    p->offsetX = CosineTable[bob] * 2.0 + p->real1;
    p->offsetY = SineTable[bob] * 5.0 + p->real2;
    if (p->frame != LowerClaw) return;
    // Only the claw drives the body's bob, so that it is written once a frame. The sign is
    // reversed: the body rises while the claw sinks. RunCore copies the value.
    boss->bodyOffsetY = static_cast<short>(TruncToInt(SineTable[WrapAngleInt(1024 - bob)] * 6.0));
    // Blocks are broken only during the charge; in other phases the claw passes them without
    // effect.
    if (boss->phase != PhaseRamCharge) return;
    SmashBlocks([p](Enemy* block) {
        for (int i = 0; i < PartCircleCount && p->circleRadius[i] > 0; ++i) {
            double cx, cy;
            HitCircleCentre(p->x, p->y, p->circleOffsetX[i], p->circleOffsetY[i], p->angle, false, &cx, &cy);
            if (Touch(block, cx, cy, p->circleRadius[i])) return true;
        }
        return false;
    });
}

// ---- The launcher: missile pod and rotating turret -----------------------------

void RunPod(EnemyPart* p) {
    // work1 is the clock of the opening and closing, one picture every 3 frames. timer is held at
    // 0 until the pod is open, and the equality tests on it make the launch happen on a single
    // frame. Setting phase to 0 ends the attack, and the pod closes afterwards.
    PlacePartOnOwnerSmoothly(p, 2);
    Bob(p, 8.0);
    ++p->work1;
    const bool step = p->work1 % 3 == 0;
    if (p->phase == 0) {
        if (step && p->frame > 0) --p->frame;
        return;
    }
    if (p->frame < PodOpenFrame) {
        if (step) ++p->frame;
        p->timer = 0;
        return;
    }
    if (p->timer == BalanceFrames(16, 2)) {
        const double y = p->y + p->bodyOffsetY;
        struct Launch {
            double dx, dy;
            int angle;
        };
        // Five missiles fan out 64 units apart, from 512, straight left, to 768, straight up, each
        // from its own tube.
        constexpr Launch launches[] = {{-11, -48, 768}, {-50, -9, 512}, {-24, -43, 704}, {-44, -22, 576}, {-36, -34, 640}};
        for (const Launch& l : launches) CreateMissile(HomingMissileKind, 0, p->x + l.dx, y + l.dy, l.angle);
    }
    if (p->timer == BalanceFrames(32, 2)) p->phase = 0;
}

void RunTurret(EnemyPart* p) {
    PlacePartOnParent(p);
    const EnemyPart* pod = PartParent(p);
    if (pod != nullptr) p->bodyOffsetY = pod->bodyOffsetY;
    ++p->work1;
    const bool step = p->work1 % 3 == 0;
    if (p->phase == 0) {
        if (step && p->frame > TurretFirstFrame) --p->frame;
        return;
    }
    if (p->frame < TurretOpenFrame) {
        if (step) ++p->frame;
        p->timer = 0;
        // Refreshed until the turret is open: real1 is where the quarter turn ends, and real2
        // equals the present angle so that the first volley is fired at once.
        p->real1 = WrapAngle(p->angle - 256.0);
        p->real2 = p->angle;
    } else {
        // Fires four shots at right angles, then sets the next stop 16 units back. From angle 0
        // the stops are 0, 1008, 992 and so on to 768: 17 volleys, 68 shots.
        if (p->angle == p->real2) {
            for (int k = 0; k < 4; ++k) {
                const double a = WrapAngle(p->angle + 256.0 * k);
                FireEnemyBullet(RingShotKind, 1, 0, 0, 0, p->x + CosAt(a) * 26.0, p->y + SinAt(a) * 26.0, 5.6, a,
                                256.0, 0.0);
            }
            p->real2 = WrapAngle(p->angle - 16.0);
        }
        // Tested after the volley, so the last stop still fires. With the phase at 0 the turn
        // below is skipped and the angle stays exactly there for the next attack.
        if (p->angle == p->real1) p->phase = 0;
    }
    if (p->phase != 0) p->angle = WrapAngle(TurnToward(p->real2, p->angle, p->auxReal));
}

// ---- The arm ---------------------------------------------------------------------

void RunRoot(EnemyPart* p, Enemy* boss) {
    // The root's phase leads a gun attack: 1 waits for the body to arrive, 2 lets the jaws open, 3
    // tells the gun to fire, 4 waits for it to finish, and 0 is idle. In ram mode it stays 1
    // throughout.
    PlacePartOnOwnerSmoothly(p, 3);
    Bob(p, 10.0);
    if (p->phase == 0) {
        p->offsetX = Approach(p->offsetX, 4.0, 0.0);
        return;
    }
    if (p->work1 == 1) {
        // The ram charge follows the body's phases.
        if (boss->phase == PhasePick) {
            p->phase = 0;
        } else if (boss->phase == PhaseToRam || boss->phase == PhaseRamApproach) {
            // Draws back to 48 during the approach and thrusts to -96 in the charge, 144 px at 4 a
            // frame, so 36 frames. The phases on the way back match no branch, and the arm stays
            // out until PhasePick.
            p->offsetX = Approach(p->offsetX, 4.0, 48.0);
        } else if (boss->phase == PhaseRamCharge) {
            p->offsetX = Approach(p->offsetX, 4.0, -96.0);
        }
        return;
    }
    if (p->phase == 1 && boss->phase == PhaseArmHold) {
        p->phase = 2;
        p->work2 = 0;
    }
    // Counts only in phase 4 and ends on the 17th call. The gun keeps work2 at 0 while its beam
    // runs, so the wait starts after the beam.
    if (p->phase == 4 && ++p->work2 > 16) {
        p->phase = 0;
        boss->phase = PhasePick;
    }
}

void FireGunBeam(EnemyPart* gun, int linkParam) {
    // aimAngle was set to 512 at setup, so the beam points left whatever the gun's own angle is.
    EnemyBullet* b = FireEnemyBullet(BeamKind, 0, 1, 0, 0, gun->x, gun->y, 15, gun->aimAngle, -1, 0);
    LinkBulletToPart(b, gun, linkParam, 52, 0, 0);
}

void RunClawGun(EnemyPart* p, EnemyPart* root, Enemy* boss) {
    const short attack = static_cast<short>(boss->timer2);
    // Attacks 4, 5 and 6 give frames 2, 3 and 4. In other attacks the gun keeps the frame it had
    // last.
    if (attack >= AttackSpread && attack <= AttackShell) p->frame = attack - 2;
    // In a gun attack it slides 48 px further out, which takes 12 frames.
    const double rest = root->phase != 0 && attack > AttackRam ? 144.0 : 96.0;
    p->offsetX = Approach(p->offsetX, 4.0, rest);
    const double muzzleX = p->x - 41.0;
    const double muzzleY = p->y + p->bodyOffsetY;
    const bool hard = HardOrAbove();
    if (root->phase == 3) {
        if (p->frame == 2) {
            const int pairs = Difficulty == 0 ? 3 : Difficulty == 1 ? 5 : 7;
            // NORMAL: 452, 464, 476, 488 and 500, their mirror images 572 down to 524, and the
            // centre shot at 512 make 11 shots.
            const int first = 512 - 12 * pairs;   // EASY 476, NORMAL 452, HARD and INSANE 428
            for (int i = 0; i < pairs; ++i) {
                FireEnemyBullet(SpreadShotKind, 1, 0, 0, 0, muzzleX, muzzleY, 4.8, first + 12 * i, 192.0, 0.0);
                FireEnemyBullet(SpreadShotKind, 1, 0, 0, 0, muzzleX, muzzleY, 4.8, 1024 - first - 12 * i, 192.0, 0.0);
            }
            FireEnemyBullet(SpreadShotKind, 1, 0, 0, 0, muzzleX, muzzleY, 4.8, 512, 192.0, 0.0);
            p->recoil = 16.0;
        } else if (p->frame == 3) {
            // The gun's phase is a countdown. It starts in this call, since the block below
            // already sees the full value.
            p->phase = static_cast<short>(hard ? 190 : 285);
        } else if (p->frame == 4) {
            FireEnemyBullet(ShellKind, 1, 0, 0, 0, muzzleX, muzzleY, 6.4, 512, 192.0, 0.0);
            p->recoil = 16.0;
        }
        // Leaving phase 3 at once keeps the gun to one firing per attack.
        root->phase = 4;
    }
    if (p->phase >= 1) {
        p->timer = 0;
        p->work3 = 40;
        // On HARD and above the charge begins at 190, the beam follows at 90 and the sweep at 75.
        // Below that the marks are 285, 160 and 145, a warning of 125 frames in place of 100. Each
        // start value must match the one set above, or the charge is missed.
        if (p->phase == (hard ? 190 : 285)) {
            RequestSoundEffect(SoundCharge);
            FireGunBeam(p, 0);
        }
        if (p->phase == (hard ? 90 : 160)) {
            p->work4 = 1;
            RequestSoundEffect(SoundBeam);
            FireGunBeam(p, 48);
            p->recoil = 16.0;
        }
        if (p->phase == (hard ? 75 : 145)) boss->phase = PhaseSweep;
        --p->phase;
        root->work2 = 0;
    } else {
        p->work4 = 0;
    }
}

void RunJaw(EnemyPart* p, EnemyPart* root) {
    if (p->frame == ClawHousing) return;
    // The jaws open only in phases 2-4, so they stay shut in a ram attack. Each turns 128 units at
    // 4.8 a frame, 27 frames, and the first to be fully open moves the root on to firing. The
    // check for phase 2 stops it from firing again.
    if (root->phase >= 2 && root->phase <= 4) {
        const double open = p->frame == UpperJaw ? 896.0 : 128.0;
        p->auxReal = WrapAngle(TurnToward(open, p->auxReal, 4.8));
        if (root->phase == 2 && p->auxReal == open) root->phase = 3;
    } else {
        p->auxReal = WrapAngle(TurnToward(0.0, p->auxReal, 4.8));
    }
}

void RunArmPiece(EnemyPart* p, Enemy* boss) {
    EnemyPart* root = PartParent(p);
    PlacePartOnParent(p);
    ApplyPartRecoil(p, 0);
    // Without a root there is neither a bob nor an attack phase to follow, so the piece is only
    // placed.
    if (root == nullptr) return;
    p->bodyOffsetY = root->bodyOffsetY;
    // The link matches neither range and just follows the root; its turn stays 0, as does the
    // gun's.
    if (p->frame >= ClawGun && p->frame < ClawHousing) {
        RunClawGun(p, root, boss);
    } else if (p->frame >= ClawHousing) {
        RunJaw(p, root);
    }
    p->angle = WrapAngle(root->angle + p->auxReal);
}

void SetUpArmPiece(EnemyPart* p) {
    p->state = StateActive;
    p->auxReal = 0.0;   // turn
    if (p->frame == ArmRoot) {
        p->radius = 96.0;
        constexpr short circles[][3] = {{24, -50, 0}, {32, 0, 0}, {32, 32, 0}};
        for (int i = 0; i < 3; ++i) {
            p->circleRadius[i] = circles[i][0];
            p->circleOffsetX[i] = circles[i][1];
            p->circleOffsetY[i] = circles[i][2];
        }
        p->circleRadius[3] = -1;
        p->hitPoints = -1;
        p->hitMode = HitContactAndShots;
        p->shotGuard = 1;
        p->work1 = 0;   // mode
        p->work2 = 0;   // count
    } else if (p->frame == ArmLink) {
        p->radius = 144.0;
    } else if (p->frame < ClawHousing) {
        p->radius = 64.0;
        p->aimAngle = 512.0;
    } else {
        p->radius = 96.0;
    }
}

}  // namespace

void EnemyStage315Boss(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: SetUpBoss(enemy); break;
    case StateActive: MoveBoss(enemy); break;
    // Lasts one call. State 4 is the fortress's own extra state, and the age starts again from 0
    // because BurstBoss times itself by it.
    case StateDying:
        SpawnExplosionHuge(1, 0, 0, enemy->x, enemy->y);
        enemy->state = 4;
        enemy->age = 0;
        break;
    case 4: BurstBoss(enemy); break;
    default: break;
    }
}

void PartStage315Core(EnemyPart* part) {
    Enemy* boss = OwnerOf(part);
    if (boss == nullptr) return;
    switch (part->state) {
    case StateNew: SetUpBodyPiece(part); break;
    case StateActive:
        if (part->frame < LowerClaw) {
            RunCore(part, boss);
        } else {
            RunSwingingPiece(part, boss);
        }
        break;
    case StateDying:
        if (part->frame < LowerClaw) {
            SpawnExplosionHuge(1, 0, 0, part->x, part->y);
            // Only an active body is sent to its death, so a burst already under way is not
            // started over.
            if (boss->state == StateActive) boss->state = StateDying;
            part->state = StateFree;
        } else {
            // The claw and hull piece stay attached while dying, so their positions are still
            // right when BurstBoss places the last blasts on them.
            PlacePartOnOwner(part);
        }
        break;
    default: break;
    }
}

void PartStage315Launcher(EnemyPart* part) {
    const bool turret = part->frame >= TurretFirstFrame;
    switch (part->state) {
    case StateNew:
        part->state = StateActive;
        if (turret) {
            part->radius = 32.0;
            // Turn rate of the turret. At an unbalanced 6.4 the 16 units between volleys take 3
            // frames, the last of them cut short.
            part->auxReal = BalanceSpeed(6.4, 1);
            part->real1 = 0.0;
            part->real2 = part->angle;
        } else {
            part->radius = 96.0;
            part->aimAngle = part->angle;
            part->auxShort = static_cast<short>(TruncToInt(part->angle));
            part->angle = 0.0;
            part->work1 = 0;
        }
        break;
    case StateActive:
        if (turret) {
            RunTurret(part);
        } else {
            RunPod(part);
        }
        break;
    case StateDying:
        if (turret) {
            part->state = StateFree;
        } else {
            PlacePartOnOwner(part);
        }
        break;
    default: break;
    }
}

void PartStage315Arm(EnemyPart* part) {
    Enemy* boss = OwnerOf(part);
    if (boss == nullptr) return;
    switch (part->state) {
    case StateNew: SetUpArmPiece(part); break;
    case StateActive:
        if (part->frame == ArmRoot) {
            RunRoot(part, boss);
        } else {
            RunArmPiece(part, boss);
        }
        break;
    case StateDying:
        // The root keeps following the body while it dies; the pieces hanging on it are freed at
        // once.
        if (part->frame == ArmRoot) {
            PlacePartOnOwner(part);
        } else {
            part->state = StateFree;
        }
        break;
    default: break;
    }
}

void PartStage315Ram(EnemyPart* part) {
    Enemy* boss = OwnerOf(part);
    if (boss == nullptr) return;
    switch (part->state) {
    case StateNew:
        part->state = StateActive;
        part->radius = 0.0;
        part->hitMode = HitContactOnly;
        part->hitPoints = -1;
        part->shotGuard = 1;
        part->circleRadius[0] = 45;
        part->circleOffsetX[0] = 0;
        part->circleOffsetY[0] = 0;
        part->circleRadius[1] = -1;
        part->auxByte = 1;
        break;
    case StateActive: {
        PlacePartOnParent(part);
        ApplyPartRecoil(part, 0);
        // Cleared every frame so that the damage lasts only as long as the charge. It needs the
        // arm thrust out to -32 or beyond, which from 48 takes 20 frames.
        part->contactDamage = 0;
        if (boss->phase != PhaseRamCharge) break;
        const EnemyPart* root = PartParent(part);
        if (root != nullptr && root->offsetX <= -32.0) part->contactDamage = 120;
        // The ram's tip and both body circles break blocks, so the fortress clears a path as wide
        // as itself; the claw adds its own circles in RunSwingingPiece.
        SmashBlocks([part, boss](Enemy* block) {
            if (Touch(block, part->x, part->y, 40)) return true;
            for (int i = 0; i < 2; ++i) {
                double cx, cy;
                HitCircleCentre(boss->x, boss->y, boss->circleOffsetX[i], boss->circleOffsetY[i], boss->angle, false,
                                &cx, &cy);
                if (Touch(block, cx, cy, boss->circleRadius[i])) return true;
            }
            return false;
        });
        if (part->x <= 192.0) {
            // The charge ends at the left wall.
            Shake(16);
            boss->phase = PhaseRamReturn;
        }
        break;
    }
    case StateDying:
        SpawnExplosionLarge(1, 0, 0, part->x, part->y);
        part->state = StateFree;
        break;
    default: break;
    }
}
