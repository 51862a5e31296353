// Stage 10: the flying machine with two clawed arms that fights above a stack
// of floor slabs in the shaft, its slabs, its gate, its pieces (the core that
// holds its hit points, the beam emitter, the shoulder cannons, the hanging
// piece and the jointed arms) and the large shot of its hand guns.
#include "enemies/stage/stage_10.h"

#include <cmath>

#include "enemies/stage/boss_protocol.h"
#include "enemies/stage/stage_10_steps.h"
#include "world/object_pools.h"
#include "world/routine_services.h"

using namespace flying_machine;

namespace {

// Area event flag of this fight. Once it is set, the slabs remove themselves during setup, and the
// gate may first recentre the player.
constexpr short BossFlag = 5;
constexpr short BossPartKind = 30;
constexpr short ArmPartKind = 31;
constexpr int CoreHitPoints = 11000;
// Separate from the boss gauge: SetUpBodyPiece adds the core's points to BossGaugeMax but not
// these.
constexpr int CannonHitPoints = 3900;
constexpr int SlabCount = 4;

// Heights of the shaft's bottom, used once every slab is gone.
constexpr double BottomHoverY = 2304;
// Lies 192 above BottomHoverY, the same gap that AttackHeight and HoverHeight keep over a slab.
constexpr double BottomAttackY = 2112;
constexpr double BottomFloorLine = 2784;
constexpr double BeatenBottomLimit = 2816;

// Sounds.
constexpr int SoundCharge = 32;   // "data/se/enemy_charge.wav"
constexpr int SoundBeam = 35;     // "data/se/enemy_beam2.wav"
constexpr int SoundShot = 28;     // "data/se/enemy_shot2.wav"

// Bullet kinds.
constexpr int BeamKind = 9;
constexpr int CannonShotKind = 10;
constexpr int LargeShotKind = 20;

// Sub-kinds of the body pieces (part kind 30).
constexpr int CoreOpenFrame = 3;
// A piece's frame is both its sub-kind and its animation frame, so the ranges must not overlap:
// core 0 to 3, cannon 4 to 7 with 8 as its wreck, emitter 9, hanging piece 10. An extra opening
// frame for the core would turn it into a cannon.
constexpr int CannonFirst = 4;
constexpr int CannonOpenFrame = 7;
constexpr int CannonWreckFrame = 8;
constexpr int EmitterSubKind = 9;
constexpr int HangingSubKind = 10;

// Sub-kinds of the arm pieces (part kind 31).
constexpr int LeftShoulder = 0, LeftUpperArm = 1, LeftForearm = 2;
constexpr int RightShoulder = 3, RightUpperArm = 4, RightForearm = 5;
constexpr int UpperClaw = 6, LowerClaw = 7, HandGun = 8;

// List entries the pieces read.
constexpr short CoreEntry = 0;       // list B
constexpr short EmitterEntry = 1;    // list B
constexpr short LeftCannonEntry = 2; // list B, the right one follows
constexpr short LeftArmBase = 1;     // list A: shoulder, upper arm, forearm, gun, claws, cover
// An arm piece is found as base plus role: 0 shoulder, 1 upper arm, 2 forearm, 3 gun. IsLeftArm
// treats any entry below this base as left, so the left arm must stay the lower block. Entry 0 is
// the hanging piece.
constexpr short RightArmBase = 8;

// Boss phases after the impact.
constexpr short PhasePause = 7, PhaseReturn = 8;

// Widened from a float, so the value differs slightly from the double 0.16. The falling boss uses
// the same two constants as the slabs, which makes both gain speed alike.
const double SlabGravity = double(0.16f);
const double SlabFallSpeed = double(6.4f);

// One row per arm piece. The parent is looked up while the table is being walked, so a parent's
// row must come before the rows that hang from it.
struct ArmSpec {
    short entry;
    short parentEntry;   // -1: on the boss
    double offsetX, offsetY;
    int angle;
    short subKind;
};
// Angles count 1024 to a full turn, with 256 pointing straight down. The right arm mirrors the
// left as 512 minus the angle: shoulder 480 becomes 32, upper arm 320 becomes 192, forearm 192
// becomes 320.
constexpr ArmSpec ArmPieces[] = {
    {1, -1, -177, 25, 480, LeftShoulder}, {2, 1, 106, 0, 320, LeftUpperArm}, {3, 2, 92, 0, 192, LeftForearm},
    {4, 3, 120, 0, 0, HandGun},           {5, 3, 109, -36, 64, UpperClaw},   {6, 3, 109, 36, 960, LowerClaw},
    {7, 3, 0, 0, 0, 9},                   {8, -1, 177, 25, 32, RightShoulder}, {9, 8, 106, 0, 192, RightUpperArm},
    {10, 9, 92, 0, 320, RightForearm},    {11, 10, 120, 0, 0, HandGun},      {12, 10, 109, -36, 64, UpperClaw},
    {13, 10, 109, 36, 960, LowerClaw},    {14, 10, 0, 0, 0, 10},
};

bool IsHardOrAbove() { return Difficulty >= 2; }
bool PlayerAlive() { return PlayerDeathTimer == 0; }

// Returns null for an entry outside the list or a slot outside the pool, but does not look at the
// piece's state. RunHandGun depends on that to see a cannon that is already a wreck.
EnemyPart* PieceAt(const Enemy* boss, bool listB, short entry) {
    const short count = listB ? boss->partCountB : boss->partCountA;
    if (entry < 0 || entry >= count) return nullptr;
    const short slot = listB ? boss->partListB[entry] : boss->partListA[entry];
    return slot >= 0 && slot < EnemyPartPoolSize ? &EnemyPartPool[slot] : nullptr;
}

// A missing, dying or wrecked piece reads as phase 0, that is, idle. Without this a destroyed
// cannon could keep PiecesIdle false and hold the boss in PhasePrepare.
short PiecePhase(const Enemy* boss, bool listB, short entry) {
    const EnemyPart* p = PieceAt(boss, listB, entry);
    return p != nullptr && p->state == StateActive ? p->phase : 0;
}

// The emitter's phase counts down from 190 to 0 during a beam sequence, so this holds for the
// whole sequence, the gap between its two beams included.
bool BeamBusy(const Enemy* boss) { return PiecePhase(boss, true, EmitterEntry) != 0; }

// The slab the fight stands on: the one StageWork[0] names, while it lives.
Enemy* CurrentSlab() {
    // StageWork[0] is a number from 1 to 4, and StageWork[1] to StageWork[4] hold the slabs' pool
    // slots. After the fourth slab lands the number is 5, this returns null, and the height
    // functions fall back to the bottom constants.
    const short n = StageWork[0];
    if (n < 1 || n > SlabCount) return nullptr;
    const short slot = StageWork[n];
    if (slot < 0 || slot >= EnemyPoolSize) return nullptr;
    Enemy* slab = &EnemyPool[slot];
    return slab->state == StateFree ? nullptr : slab;
}

// With the slab at y 1000 the boss hovers at 552, winds up at 360 and finds the floor line at 968.
// The slab is read on each call, so the result moves while the slab falls.
double HoverHeight() {
    const Enemy* slab = CurrentSlab();
    return slab != nullptr ? slab->y - 448 : BottomHoverY;
}

double AttackHeight() {
    const Enemy* slab = CurrentSlab();
    return slab != nullptr ? slab->y - 640 : BottomAttackY;
}

// A slab's box reaches 32 above its centre, so this is its top surface.
double FloorLine() {
    const Enemy* slab = CurrentSlab();
    return slab != nullptr ? slab->y - 32 : BottomFloorLine;
}

// Setting the counter to 0 restarts a shake that is already running instead of adding to it.
void Shake() {
    ShakeActive = 1;
    ShakeCounter = 0;
    ShakeDuration = 64;
}

}  // namespace

// ---- The boss ------------------------------------------------------------------

namespace flying_machine {

// The left limit is applied last, so it wins if the camera range is narrower than twice the
// margin.
double ClampedTargetX(double margin) {
    double x = PlayerHeadX();
    if (x > CameraLimitRight - margin) x = CameraLimitRight - margin;
    if (x < CameraLimitLeft + margin) x = CameraLimitLeft + margin;
    return x;
}

// Aims from work0, the steady height, because y also carries the bobbing. The direction is fixed
// here and not corrected on the way, so the boss flies a straight line until the next call, and
// any change of target must go through this function.
void SetTarget(Enemy* boss, double x, double y) {
    boss->targetX = x;
    boss->targetY = y;
    boss->moveAngle = AngleBetween(boss->x, boss->work0, x, y);
}

double TargetDistance(const Enemy* boss) {
    const double dx = boss->targetX - boss->x;
    const double dy = boss->targetY - boss->work0;
    return std::sqrt(dx * dx + dy * dy);
}

// Full speed beyond the distance, proportional below it.
double SpeedFor(double full, double d, double within) { return d < within ? full * d / within : full; }

// The angle is stored as a short, so a fraction is dropped on each call. Callers therefore pass
// whole steps; a step below 1 could stall the turn.
void TiltToward(Enemy* boss, double target, double step) {
    boss->angle = static_cast<short>(TruncToInt(WrapAngle(TurnToward(target, boss->angle, step))));
}

// The body leans toward the player's head, within 64 either side of level.
void AimTilt(Enemy* boss) {
    // The body's own axis points down at 256, so subtracting 256 gives the tilt that would aim
    // that axis at the player. A player at angle 300 gives a tilt of 44; one at 400 would give 144
    // and is held at 64.
    const short toPlayer = AngleBetween(boss->x, boss->work0, PlayerHeadX(), GetPlayerCircleY(2));
    const double tilt = ClampAngleToArc(0, 960, 64, WrapAngleInt(toPlayer - 256));
    TiltToward(boss, tilt, 1.0);
}

// Covers both hand guns, the emitter and both cannons. PhasePrepare waits for it, so an attack
// does not begin while one of them is in the middle of firing.
bool PiecesIdle(const Enemy* boss) {
    return PiecePhase(boss, false, LeftArmBase + 3) == 0 && PiecePhase(boss, false, RightArmBase + 3) == 0 &&
           PiecePhase(boss, true, EmitterEntry) == 0 && PiecePhase(boss, true, LeftCannonEntry) == 0 &&
           PiecePhase(boss, true, LeftCannonEntry + 1) == 0;
}

void SetUpMachine(Enemy* boss, const MachineSetup& setup) {
    // A negative arrivalFlag skips the test for an already beaten boss, and the machine is set up
    // regardless.
    if (setup.arrivalFlag >= 0 && FreeBeatenBoss(boss, setup.arrivalFlag)) return;
    boss->state = StateActive;
    // The body has no hit points of its own; the boss dies when UpdateBodyPiece sees the core
    // dying and sets the boss's state.
    boss->hitPoints = -1;
    boss->maxHitPoints = -1;
    constexpr short circles[][3] = {{85, -111, -57}, {85, 111, -57}, {80, 0, -46}};
    for (int i = 0; i < 3; ++i) {
        boss->circleRadius[i] = circles[i][0];
        boss->circleOffsetX[i] = circles[i][1];
        boss->circleOffsetY[i] = circles[i][2];
    }
    // A radius of -1 follows the last circle in use, here and in the pieces' setups.
    boss->circleRadius[3] = -1;
    boss->radius = 224;
    boss->activationMarginX = -1;
    boss->activationMarginY = -1;
    boss->boxHalfWidth = 116;
    boss->boxTop = 48;
    boss->boxBottom = 48;
    boss->frame = 0;
    boss->airborne = 1;
    // A failed piece frees the boss; the others are still made.
    AttachPartA(boss, 0, BossPartKind, 0, 160, 0, nullptr, HangingSubKind);
    for (const ArmSpec& a : ArmPieces) {
        // A null parent means that the piece hangs on the boss itself, as both shoulders do.
        EnemyPart* parent = a.parentEntry >= 0 ? PieceAt(boss, false, a.parentEntry) : nullptr;
        const double offsetX = a.subKind == HandGun ? setup.handOffsetX : a.offsetX;
        AttachPartA(boss, a.entry, ArmPartKind, offsetX, a.offsetY, a.angle, parent, a.subKind);
    }
    struct BodySpec {
        double offsetX, offsetY;
        short subKind;
    };
    // The order gives the list B entries: core 0, emitter 1, left cannon 2, right cannon 3.
    // EmitterEntry and LeftCannonEntry rely on it.
    constexpr BodySpec body[] = {{0, 64, 0}, {0, 64, EmitterSubKind}, {-107, 49, CannonFirst}, {107, 49, CannonFirst}};
    for (short n = 0; n < 4; ++n) {
        const int slot = CreatePart(boss, n, BossPartKind, body[n].offsetX, body[n].offsetY, 0, nullptr, body[n].subKind);
        if (slot < 0) {
            boss->state = StateFree;
            continue;
        }
        boss->partListB[n] = static_cast<short>(slot);
        if (boss->partCountB < n + 1) boss->partCountB = static_cast<short>(n + 1);
    }
    boss->moveAngle = 0;
    boss->angle = 0;
    if (!setup.keepCreatedY) boss->y = 128;
    // From here on work0 holds the height without bobbing, work1 the bob's size and work2 its
    // angle. StepMotion rebuilds y from them each frame, so moving the boss means changing work0;
    // a write to y alone would be lost.
    boss->work0 = boss->y;
    boss->phase = PhaseEntry;
    boss->timer = 0;
    boss->work1 = 0;
    boss->work2 = 0;
    // timer2 counts the hover and later the wind-up, while timer counts frames spent near a
    // target. timer3 is the cannons' interval and timer4 the length of the hover.
    boss->timer2 = 0;
    // Drops by 8 after each attack until it reaches 64, which takes ten attacks.
    boss->timer3 = 144;
    // Drops by 32 at the end of each hover until it reaches 320, also ten steps.
    boss->timer4 = 640;
    boss->speed = 6.4;
    // The core brings the hit points to the gauge; the body adds none.
    boss->countsForBoss = 1;
    BossCounter = 2;
    BossFightActive = 1;
}

// Climbs to the attack height, leans, then starts the dive. diveX is passed in every frame but
// read just once, when the dive begins, so the player can still shift the strike during the
// wind-up.
void StepWindUp(Enemy* boss, double diveX) {
    const bool left = boss->phase == PhaseWindUpLeft;
    const double d = TargetDistance(boss);
    ++boss->timer2;
    // For the first 32 frames the speed is left alone. The boss has come to rest in PhasePrepare,
    // so it hangs still while it starts to lean.
    if (boss->timer2 > 32) {
        const double v = BeamBusy(boss) ? 0.0 : SpeedFor(12.8, d, 128);
        if (d > 8) {
            boss->speed = Approach(boss->speed, 0.8, v);
        } else {
            // Within 8 of the target the speed is at most 12.8 * 8 / 128 = 0.8, so the boss is
            // almost still during the 32 frames counted here.
            boss->speed = v;
            ++boss->timer;
        }
    }
    TiltToward(boss, left ? 64 : 960, 4.0);
    if (boss->timer >= 32) {
        // The centre is aimed 190 to the far side of the player so that the striking arm comes
        // down on him: the left shoulder sits 177 left of the centre, which leaves it 13 from the
        // player's x.
        SetTarget(boss, diveX + (left ? 190 : -190), CameraLimitBottom);
        // Relies on each dive phase being numbered two above the wind-up phase of the same side.
        boss->phase = static_cast<short>(boss->phase + 2);
    }
}

void StepDive(Enemy* boss, double topSpeed) {
    TiltToward(boss, boss->phase == PhaseDiveLeft ? 896 : 128, 8.0);
    boss->speed = Approach(boss->speed, 1.6, topSpeed);
}

void StepMotion(Enemy* boss) {
    const int a = WrapAngleInt(TruncToInt(boss->moveAngle));
    boss->velocityX = CosineTable[a] * boss->speed;
    boss->velocityY = SineTable[a] * boss->speed;
    boss->x += boss->velocityX;
    boss->work0 += boss->velocityY;
    // A step of 6.4 makes one bob last 160 frames. The angle keeps running when the bob has no
    // size.
    boss->work2 = WrapAngle(boss->work2 + 6.4);
    const bool bobbing = boss->phase == PhaseHover || boss->phase == PhasePrepare;
    // The size grows or shrinks by 1.6 a frame, so the bob fades in and out over ten frames and y
    // does not jump when the phase changes.
    boss->work1 = Approach(boss->work1, 1.6, bobbing ? 16.0 : 0.0);
    boss->y = boss->work0 + SineTable[WrapAngleInt(TruncToInt(boss->work2))] * boss->work1;
}

// Starts the fall from rest and moves on to state 4, in which FallThroughSlabs runs. Resetting age
// starts the rhythm of the effects in StepFall afresh.
void BeginFall(Enemy* boss) {
    boss->velocityY = 0;
    boss->state = 4;
    boss->age = 0;
    boss->frame = 1;
}

void Crash(Enemy* boss) {
    SpawnExplosionHuge(1, 0, 0, boss->x - 120, boss->y - 48);
    SpawnExplosionHuge(1, 0, 0, boss->x + 120, boss->y - 48);
    EndBoss(boss, 0, boss->y, BossRelease::Shake, boss->y - 128, true);
}

// Levels the body, drops an effect every sixth frame and gains speed at the slabs' rate, reaching
// 6.4 after 40 frames from rest. It moves y directly, since StepMotion no longer runs.
void StepFall(Enemy* boss) {
    TiltToward(boss, 0, 4.0);
    if (boss->age % 6 == 0) {
        const double dx = NextRandom() % 65 - 32;
        const double dy = NextRandom() % 65 - 32;
        SpawnEffect(boss->x + dx, boss->y + dy, static_cast<short>(NextRandom() & 1023), 0, 1.0, 1, 0, 0);
    }
    boss->velocityY = Approach(boss->velocityY, SlabGravity, SlabFallSpeed);
    boss->y += boss->velocityY;
}

}  // namespace flying_machine

namespace {

void StepPhase(Enemy* boss) {
    // Measured before the phase may choose a new target. PhaseHover can do so in the same frame
    // and therefore measures again.
    const double d = TargetDistance(boss);
    switch (boss->phase) {
    case PhaseEntry:
        // Sinks straight down from 128 at 6.4 a frame, reaching 480 after about 55 frames, then
        // brakes by 0.1 a frame over roughly 200 more units. The approach that follows corrects
        // the height to 560.
        boss->moveAngle = 256;
        if (boss->work0 >= 480) {
            AimTilt(boss);
            boss->speed = Approach(boss->speed, 0.1, 0.0);
            if (boss->speed == 0) {
                SetTarget(boss, ClampedTargetX(420), 560);
                boss->phase = PhaseApproach;
                boss->timer = 0;
            }
        }
        break;
    case PhaseApproach:
        boss->speed = SpeedFor(4.8, d, 128);
        AimTilt(boss);
        // The speed falls in proportion to the distance, so the target is approached ever more
        // slowly; within 8 counts as arrived. The boss must spend 8 frames there before it hovers.
        if (d <= 8 && ++boss->timer >= 8) {
            boss->phase = PhaseHover;
            boss->timer = 0;
            boss->timer2 = 0;
        }
        break;
    case PhaseHover: {
        // A new target is taken only after 64 frames near the old one, so the boss trails the
        // player instead of following every step.
        if (boss->timer >= 64) {
            SetTarget(boss, ClampedTargetX(420), HoverHeight());
            boss->timer = 0;
        }
        const double dh = TargetDistance(boss);
        // The boss brakes to a stop while a beam runs, which steadies the emitter.
        const double v = BeamBusy(boss) ? 0.0 : SpeedFor(4.8, dh, 256);
        boss->speed = Approach(boss->speed, 0.1, v);
        if (dh <= 8) ++boss->timer;
        AimTilt(boss);
        // Counts every frame of the hover, whether the boss has arrived or not, so a player who
        // keeps it moving cannot put off the attack.
        if (++boss->timer2 > boss->timer4) {
            boss->phase = PhasePrepare;
            if (boss->timer4 > 320) boss->timer4 -= 32;
        }
        break;
    }
    case PhasePrepare:
        boss->speed = Approach(boss->speed, 0.1, 0.0);
        // Waits for both a full stop and silent weapons. The exact comparison with 0 works because
        // Approach ends on its target value.
        if (boss->speed == 0 && PiecesIdle(boss)) {
            boss->timer2 = 0;
            boss->timer = 0;
            // The arm on the player's side attacks: the left one below x 576, the right one above
            // it, a random one at exactly 576.
            if (PlayerX < 576) {
                boss->phase = PhaseWindUpLeft;
            } else if (PlayerX > 576) {
                boss->phase = PhaseWindUpRight;
            } else {
                boss->phase = (NextRandom() & 1) != 0 ? PhaseWindUpRight : PhaseWindUpLeft;
            }
            SetTarget(boss, PlayerX + (boss->phase == PhaseWindUpLeft ? 190 : -190), AttackHeight());
        }
        break;
    case PhaseWindUpLeft:
    case PhaseWindUpRight:
        StepWindUp(boss, PlayerX);
        break;
    case PhaseDiveLeft:
    case PhaseDiveRight:
        StepDive(boss, 14.4);
        break;
    case PhaseImpact:
        boss->speed = 0;
        // Marks the slab as loose, and MoveSlab then lets it fall. With no slab left the blow just
        // shakes the screen. This phase lasts for one update of the boss.
        if (Enemy* slab = CurrentSlab()) slab->phase = 1;
        Shake();
        boss->phase = PhasePause;
        boss->timer = 0;
        break;
    case PhasePause:
        if (++boss->timer > 48) {
            // The slab needs about 80 frames to fall its 384 units, so after this pause of 49 it
            // is usually still falling and the height is that of the moment. PhaseHover reads it
            // again with its next target.
            SetTarget(boss, ClampedTargetX(320), HoverHeight());
            boss->phase = PhaseReturn;
            boss->timer = 0;
        }
        break;
    case PhaseReturn:
        boss->speed = SpeedFor(6.4, d, 128);
        if (d <= 8) ++boss->timer;
        TiltToward(boss, 0, 4.0);
        if (boss->timer >= 8) {
            boss->phase = PhaseHover;
            boss->timer = 0;
            boss->timer2 = 0;
            if (boss->timer3 > 64) boss->timer3 -= 8;
        }
        break;
    default:
        break;
    }
}

// The phase comes first, so a new speed or direction already applies to this frame's movement.
void MoveBoss(Enemy* boss) {
    StepPhase(boss);
    StepMotion(boss);
}

// Falls onto each remaining slab, knocks it loose and rides it down, until
// it reaches the bottom of the shaft, where it bursts and starts to fade.
void FallThroughSlabs(Enemy* boss) {
    // True once the boss is within 64 of the slab's centre. It can hold on several frames during
    // the ride; setting phase 1 again on a slab that is already falling changes nothing.
    if (boss->y + 32 >= FloorLine()) {
        if (Enemy* slab = CurrentSlab()) {
            slab->phase = 1;
            Shake();
        } else {
            Crash(boss);
        }
        // Each contact takes away the boss's speed, so it gathers speed again behind the slab
        // instead of dropping through it.
        boss->velocityY = 0;
    }
    StepFall(boss);
}

// ---- The floor slabs -------------------------------------------------------------

void DebrisAt(double x, double y, short kind) {
    const double speed = 9 + NextRandom() % 3;
    // Straight up is 768, so 704 to 831 is a fan of about 64 to either side of it.
    const short direction = static_cast<short>(704 + NextRandom() % 128);
    const short rotation = static_cast<short>(NextRandom() & 1023);
    SpawnEffectAtFrame(static_cast<short>(2 + NextRandom() % 2), x, y, speed, rotation, kind, direction);
}

// Bursts at five points 192 apart, which spreads the debris over the slab's width of 832. MoveSlab
// has already advanced StageWork[0], so freeing the slab here leaves the current one untouched.
void Crumble(Enemy* slab) {
    SpawnExplosionCloud(1, 1, slab->x, slab->y);
    DebrisAt(slab->x, slab->y, 23);
    for (int i = 0; i < 2; ++i) {
        DebrisAt(slab->x + NextRandom() % 65 - 32, slab->y + NextRandom() % 65 - 32, 24);
    }
    constexpr double offsets[] = {-384, -192, 192, 384};
    for (double off : offsets) {
        const unsigned char wide = off == -384 || off == 384 ? 1 : 0;
        const double x = slab->x + off;
        SpawnExplosionCloud(wide, wide, x, slab->y);
        DebrisAt(x, slab->y, 23);
        for (int i = 0; i < 2; ++i) DebrisAt(x + NextRandom() % 97 - 48, slab->y + NextRandom() % 65 - 32, 24);
    }
    slab->state = StateFree;
}

void SetUpSlab(Enemy* slab) {
    if (TestAreaEventFlag(BossFlag) != 0) {
        slab->state = StateFree;
        // With the boss beaten there are no slabs to hold the view, so the camera may go down to
        // the bottom of the shaft at once.
        CameraLimitBottom = BeatenBottomLimit;
        CameraLimitTargetBottom = BeatenBottomLimit;
        return;
    }
    // The creator passes the slab's number, 0 to 3, in frame. It must be read before frame is
    // cleared below, and a number outside that range would index past the slab entries of
    // StageWork.
    const short parameter = slab->frame;
    if (parameter < 0 || parameter >= SlabCount) {
        slab->state = StateFree;
        return;
    }
    slab->state = StateActive;
    RegisterSolidEnemy(slab, SolidBlock);
    slab->hitPoints = -1;
    slab->maxHitPoints = -1;
    slab->hitMode = 0;
    slab->radius = 32;
    slab->activationMarginX = -1;
    slab->activationMarginY = -1;
    slab->boxHalfWidth = 416;
    slab->boxTop = 32;
    slab->boxBottom = 32;
    // From here on timer is the slab's number counted from 1, which is also its index in
    // StageWork.
    slab->timer = parameter + 1;
    slab->x += 16;
    slab->y += 16;
    // The height at which the fall ends, taken after the shift by 16 above.
    slab->work0 = slab->y + 384;
    slab->phase = 0;
    StageWork[0] = 1;
    StageWork[slab->timer] = slab->slot;
    slab->velocityX = 0;
    slab->velocityY = 0;
    slab->frame = 0;
    slab->angle = 0;
    slab->targetX = slab->x;
    slab->targetY = slab->y;
    // Slab 0 is the first to be fought on, so it alone sets the camera's lower limit; each later
    // slab is revealed when the one before it lands.
    if (parameter == 0) {
        CameraLimitBottom = slab->y;
        CameraLimitTargetBottom = slab->y;
    }
}

void MoveSlab(Enemy* slab) {
    // Keeps the position from before this frame's movement, so the difference from x and y is the
    // distance just moved.
    slab->targetX = slab->x;
    slab->targetY = slab->y;
    slab->x += slab->velocityX;
    slab->y += slab->velocityY;
    if (slab->phase != 1) return;
    slab->velocityY = Approach(slab->velocityY, SlabGravity, SlabFallSpeed);
    // The camera's limit follows the slab down, so the view sinks together with the fight.
    CameraLimitBottom = slab->y;
    CameraLimitTargetBottom = slab->y;
    if (slab->y >= slab->work0) {
        slab->y = slab->work0;
        Shake();
        // The slab crumbles on its next update. The counter is advanced already here, so from now
        // on CurrentSlab gives the next slab, or null after the last.
        slab->state = StateDying;
        ++StageWork[0];
        CameraLimitsChanged = 1;
        // Moves the target alone, 64 below the landing height, and leaves the present limit at the
        // slab.
        CameraLimitTargetBottom = slab->y + 64;
    }
}

}  // namespace

// ---- The body pieces ---------------------------------------------------------------

namespace flying_machine {

// The tests run in ascending order of frame and each relies on the one before: below 4 core, below
// 9 cannon, exactly 9 emitter, anything else the hanging piece.
void SetUpBodyPiece(EnemyPart* p, int coreHitPoints) {
    p->state = StateActive;
    if (p->frame < CannonFirst) {
        p->radius = 48;
        // The real hit points wait in auxInt while the core is closed, and RunCore moves them to
        // hitPoints when it opens.
        p->auxInt = coreHitPoints;
        p->hitPoints = -1;
        p->angle = 0;
        p->circleRadius[0] = 64;
        p->circleOffsetX[0] = 0;
        p->circleOffsetY[0] = 0;
        p->circleRadius[1] = -1;
        p->hitMode = 2;
        p->shotGuard = 1;
        BossGaugeMax += coreHitPoints;
    } else if (p->frame < EmitterSubKind) {
        p->radius = 32;
        p->auxInt = CannonHitPoints;
        p->hitPoints = CannonHitPoints;
        p->circleRadius[0] = 48;
        p->circleOffsetX[0] = 0;
        p->circleOffsetY[0] = 0;
        p->circleRadius[1] = -1;
        p->hitMode = 2;
        p->shotGuard = 1;
    } else if (p->frame == EmitterSubKind) {
        p->radius = 0;
        p->aimAngle = 256;
    } else {
        p->radius = 128;
    }
}

// Opens once the boss has arrived; only the open core can be hurt, and its
// death is the boss's.
void RunCore(EnemyPart* p, Enemy* boss) {
    PlacePartOnOwner(p);
    p->angle = boss->angle;
    // Opens one frame every 4, so about 12 frames from the start of the approach. This relies on
    // every later phase being numbered above PhaseApproach.
    if (p->frame < CoreOpenFrame && boss->phase >= PhaseApproach && p->age % 4 == 0) {
        ++p->frame;
        // Happens once: at CoreOpenFrame the condition above fails for good, so damage already
        // taken cannot be refilled.
        if (p->frame == CoreOpenFrame) p->hitPoints = p->auxInt;
    }
    // Adds to a running sum instead of setting it, so the total has to be cleared between frames.
    BossGaugeHp += p->hitPoints;
}

// While the boss hovers, charges and fires a beam at the player's head, then a
// second one; on HARD and INSANE the beams sweep after him.
void RunEmitter(EnemyPart* p, const Enemy* boss) {
    PlacePartOnOwner(p);
    const short toPlayer = AngleBetween(p->x, p->y, PlayerHeadX(), GetPlayerCircleY(2));
    // Limits the beam to 128 either side of the body's downward axis, so a leaning boss also
    // shifts the range it can hit.
    const double aim = ClampAngleToArc(boss->angle, 128, 384, toPlayer);
    if (!PlayerAlive() || boss->phase != PhaseHover) {
        // Takes back one count, so the wait for the next beam stands still while the player is
        // dead or the boss is not hovering.
        --p->timer;
    } else if (p->timer >= BalanceFrames(160, 2)) {
        // The sequence counts down from 190 and starts in this same frame. The second beam follows
        // 100 frames later on the two upper difficulties, 130 on the others.
        p->phase = 190;
        p->timer = 0;
    }
    if (p->phase > 0) {
        const short secondBeam = IsHardOrAbove() ? 90 : 60;
        p->timer = 0;
        // Renewed throughout the sequence; afterwards it gives 40 frames of slow turning before
        // the aim snaps to the player again, which avoids a visible jump.
        p->work3 = 40;
        if (p->phase == 190) {
            RequestSoundEffect(SoundCharge);
            EnemyBullet* b = FireEnemyBullet(BeamKind, 0, 1, 0, 0, p->x, p->y, 15, p->aimAngle, -1, 0);
            LinkBulletToPart(b, p, 0, 16, 0, 0);
        }
        if (p->phase == secondBeam) {
            p->work4 = 1;
            RequestSoundEffect(SoundBeam);
            EnemyBullet* b = FireEnemyBullet(BeamKind, 0, 1, 0, 0, p->x, p->y, 15, p->aimAngle, -1, 0);
            LinkBulletToPart(b, p, 48, 16, 0, 0);
            p->recoil = 16;
        }
        // Turns by up to 0.6 over the last 90 frames, at most 54 units or about 19 degrees. Below
        // HARD the direction stays as it was when the sequence began.
        if (IsHardOrAbove() && p->phase <= 90) p->aimAngle = TurnToward(aim, p->aimAngle, 0.6);
        --p->phase;
    } else {
        p->work4 = 0;
        if (p->work3 > 0) {
            --p->work3;
            p->aimAngle = TurnToward(aim, p->aimAngle, 0.6);
        } else {
            p->aimAngle = aim;
        }
    }
    p->angle = p->aimAngle;
}

// At each interval (the boss's timer3, shrinking with every attack) opens
// and fires down the body's axis: one shot, or three of falling speed on
// HARD and INSANE; then closes.
void RunCannon(EnemyPart* p, const Enemy* boss) {
    PlacePartOnOwner(p);
    p->angle = boss->angle;
    if (p->timer >= BalanceFrames(boss->timer3, 2)) {
        // Cleared even if no shot may start, so an interval that ends outside the hover is skipped
        // and not saved up.
        p->timer = 0;
        if (PlayerAlive() && boss->phase == PhaseHover) {
            p->phase = 1;
            p->work1 = 0;
            p->work2 = 0;
        }
    }
    if (p->phase == 1) {
        ++p->work1;
        p->timer = 0;
        // One frame every 3 from 4 to 7, so the cannon is open after 9 frames. The timer is held
        // at 0 meanwhile.
        if (p->work1 % 3 == 0) ++p->frame;
        if (p->frame >= CannonOpenFrame) {
            p->frame = CannonOpenFrame;
            p->work1 = 0;
            p->phase = 2;
        }
    } else if (p->phase == 2) {
        ++p->work1;
        // The wait before each shot is an eighth of the interval, 18 frames at 144 before
        // balancing. The test for equality is sound because timer3 changes only in PhaseReturn,
        // and PhasePrepare has by then waited for the cannons to finish.
        if (p->work1 == BalanceFrames(boss->timer3 / 8, 2)) {
            p->work1 = 0;
            p->aimAngle = AngleBetween(p->x, p->y, PlayerHeadX(), GetPlayerCircleY(2));
            constexpr double speeds[] = {3.6, 3.2, 2.8};
            if (p->work2 >= 0 && p->work2 <= 2) {
                FireEnemyBullet(CannonShotKind, 1, 0, 0, 0, p->x, p->y, speeds[p->work2], WrapAngle(boss->angle + 256),
                                192, 0);
                // A step of 3 goes past the table after one shot, a step of 1 after three. Either
                // way one more wait passes before the cannon closes. On HARD the later shots are
                // slower, so they string out behind the first.
                p->work2 += IsHardOrAbove() ? 1 : 3;
            } else {
                p->phase = 3;
                p->work1 = 0;
            }
        }
    } else if (p->phase == 3) {
        ++p->work1;
        // Closes one frame every 4, slower than it opened. Phase 0 is what PiecesIdle waits for.
        if (p->work1 % 4 == 0) --p->frame;
        if (p->frame <= CannonFirst) {
            p->frame = CannonFirst;
            p->phase = 0;
        }
    }
}

void RunHangingPiece(EnemyPart* p, const Enemy* boss) {
    PlacePartOnOwnerSmoothly(p, 4);
    const int a = boss->angle;
    // Halves the tilt toward level on either side: 64 becomes 32, and 960, which is 64 the other
    // way, becomes 992. A plain a / 2 would turn 960 into 480, almost upside down.
    const int half = a <= 512 ? a / 2 : a + (1024 - a) / 2;
    p->angle = WrapAngle(TurnToward(WrapAngleInt(half), p->angle, 4.0));
}

// ---- The arms ------------------------------------------------------------------------

bool IsLeftArm(const EnemyPart* p) { return p->indexInOwner < RightArmBase; }

EnemyPart* ArmPiece(const EnemyPart* p, const Enemy* boss, short role) {
    return PieceAt(boss, false, static_cast<short>((IsLeftArm(p) ? LeftArmBase : RightArmBase) + role));
}

void SetUpArmPiece(EnemyPart* p, const Enemy* boss, const ArmRules& rules) {
    p->state = StateActive;
    switch (p->frame) {
    case LeftShoulder: case LeftUpperArm: case RightShoulder: case RightUpperArm:
        p->radius = 128;
        // real2 keeps the rest angle relative to the body, and RunShoulderOrUpperArm adds the
        // boss's tilt to it. real1 is the wanted angle that the forearm writes.
        p->real2 = p->aimAngle;
        p->angle = WrapAngle(p->real2 + boss->angle);
        break;
    case LeftForearm: case RightForearm: {
        p->radius = 0;
        p->hitPoints = -1;
        p->auxInt = -1;
        p->hitMode = 2;
        p->shotGuard = 1;
        p->auxByte = 1;
        // Mirrors the circles across the forearm's axis, since the two arms are mirror images.
        const short side = p->frame == LeftForearm ? -1 : 1;
        p->circleRadius[0] = 45;
        p->circleOffsetX[0] = -5;
        p->circleOffsetY[0] = static_cast<short>(12 * side);
        p->circleRadius[1] = 55;
        p->circleOffsetX[1] = 73;
        p->circleOffsetY[1] = static_cast<short>(8 * side);
        p->circleRadius[2] = -1;
        break;
    }
    case UpperClaw: case LowerClaw: {
        const bool upper = p->frame == UpperClaw;
        p->radius = 96;
        p->hitPoints = -1;
        p->hitMode = 2;
        p->shotGuard = 1;
        p->auxByte = 1;
        // Offsets from the forearm's angle: real1 for the closed claw, real2 for the open one. The
        // pair is swapped between the claws; 928 is 96 in the other direction.
        p->real1 = upper ? 96 : 928;
        p->real2 = upper ? 928 : 96;
        const short side = upper ? -1 : 1;
        p->circleRadius[0] = 23;
        p->circleOffsetX[0] = 25;
        p->circleOffsetY[0] = static_cast<short>(25 * side);
        p->circleRadius[1] = 14;
        p->circleOffsetX[1] = 64;
        p->circleOffsetY[1] = static_cast<short>(30 * side);
        p->circleRadius[2] = -1;
        break;
    }
    case HandGun:
        if (!rules.handGuns) {
            p->radius = 64;
            p->angle = 0;
            break;
        }
        p->radius = 32;
        // Starts the right gun halfway through the usual interval of 256, so the two guns take
        // turns instead of firing together.
        if (p->indexInOwner >= RightArmBase) p->timer = BalanceFrames(128, 2);
        break;
    default:
        p->radius = 128;
        break;
    }
}

// The boss's phase seen from one arm: its own dive, the other side's dive
// (or the wind-up), the frozen impact, or idle.
enum class ArmMode { Idle, Braced, OwnDive, Hold };

// Entry, approach, hover, prepare and return all count as Idle. During a dive just the arm of that
// side strikes, while the other stays braced.
ArmMode ArmModeOf(const EnemyPart* p, const Enemy* boss) {
    const short ownDive = IsLeftArm(p) ? PhaseDiveLeft : PhaseDiveRight;
    const short otherDive = IsLeftArm(p) ? PhaseDiveRight : PhaseDiveLeft;
    switch (boss->phase) {
    case PhaseImpact: case PhasePause: return ArmMode::Hold;
    case PhaseWindUpLeft: case PhaseWindUpRight: return ArmMode::Braced;
    default: break;
    }
    if (boss->phase == otherDive) return ArmMode::Braced;
    if (boss->phase == ownDive) return ArmMode::OwnDive;
    return ArmMode::Idle;
}

// Unlike TiltToward this keeps fractions, which lets the joints turn by steps such as 1.6 or 4.8.
void TurnJoint(EnemyPart* p, double target, double step) {
    p->angle = WrapAngle(TurnToward(WrapAngle(target), p->angle, step));
}

void RunShoulderOrUpperArm(EnemyPart* p, const Enemy* boss) {
    const bool shoulder = p->frame == LeftShoulder || p->frame == RightShoulder;
    const bool left = IsLeftArm(p);
    switch (ArmModeOf(p, boss)) {
    case ArmMode::Hold:
        break;
    case ArmMode::Braced:
        // Relative to the body, so the braced arm leans with it. 448 and 64 are mirror images, 512
        // minus each other.
        TurnJoint(p, boss->angle + (shoulder ? (left ? 448 : 64) : 256), 4.8);
        break;
    case ArmMode::OwnDive:
        // Absolute angles without the body's tilt, so the strike goes down the same way however
        // far the boss leans.
        TurnJoint(p, shoulder ? (left ? 320 : 192) : (left ? 288 : 224), 6.4);
        break;
    case ArmMode::Idle: {
        // The joint may stray 128 either side of its rest angle. Within that range it follows
        // real1, which the forearm derives from the player's position.
        const short rest = WrapAngleInt(boss->angle + TruncToInt(p->real2));
        TurnJoint(p, ClampAngleToArc(rest, 896, 128, p->real1), shoulder ? 1.6 : 2.0);
        break;
    }
    }
}

// Aims the arm at the player while idle, braces during the attack, and in
// its own dive swings down to slam the slab: the slam ends the boss's dive.
void RunForearm(EnemyPart* p, Enemy* boss, const ArmRules& rules) {
    const bool left = IsLeftArm(p);
    switch (ArmModeOf(p, boss)) {
    case ArmMode::Hold:
        break;
    case ArmMode::Braced:
        TurnJoint(p, boss->angle + (left ? 64 : 448), 4.8);
        break;
    case ArmMode::OwnDive:
        TurnJoint(p, 256, 6.4);
        // The damage stays on through the frozen impact and is cleared once the arm is idle again.
        p->contactDamage = 120;
        // Ends the dive for the whole boss. With a floor line of 968 this happens when the
        // forearm's y reaches 776.
        if (p->y + 192 >= rules.floorLine()) boss->phase = PhaseImpact;
        break;
    case ArmMode::Idle: {
        p->contactDamage = 0;
        // The hand gun copies its phase here, so the arm stops aiming while it fires, and the two
        // upper joints keep their last wanted angles.
        if (p->phase != 0) break;
        const short aim = AngleBetween(p->x, p->y + p->bodyOffsetY, PlayerHeadX(), GetPlayerCircleY(2));
        EnemyPart* upper = ArmPiece(p, boss, 1);
        EnemyPart* shoulder = ArmPiece(p, boss, 0);
        const int side = left ? 1 : -1;
        // Spreads the aim over the joints to bend the arm outward. With the player straight below
        // at 256, the left upper arm wants 448 and the shoulder 640; on the right it is 64 and
        // 896, the mirror image.
        if (upper != nullptr) upper->real1 = WrapAngleInt(aim + side * 192);
        if (shoulder != nullptr) shoulder->real1 = WrapAngleInt(aim + side * 384);
        const short base = upper != nullptr ? static_cast<short>(TruncToInt(upper->angle)) : 0;
        // The forearm may bend a quarter turn from the upper arm, and to one side only, so the
        // elbow does not fold backward.
        const double target = left ? ClampAngleToArc(base, 768, 0, aim) : ClampAngleToArc(base, 0, 256, aim);
        TurnJoint(p, target, 2.4);
        break;
    }
    }
}

void RunClaw(EnemyPart* p, const EnemyPart* forearm) {
    const bool upper = p->frame == UpperClaw;
    p->angle = WrapAngle(forearm->angle + p->aimAngle);
    const bool open = forearm->phase != 0;
    // The two positions are 192 apart through 0: the upper claw opens in 16 frames at 12 a frame,
    // the lower one in 24 at 8. Both are thus open before RunHandGun fires on its 28th frame.
    const double step = upper && open ? 12 : 8;
    p->aimAngle = WrapAngle(TurnToward(open ? p->real2 : p->real1, p->aimAngle, step));
    // Makes the claws hurt on contact during the slam just as the forearm does.
    p->contactDamage = forearm->contactDamage;
}

// Fires a large shot along the forearm at its interval, which shortens once
// the shoulder cannon of its side is destroyed.
void RunHandGun(EnemyPart* p, const Enemy* boss, EnemyPart* forearm) {
    ApplyPartRecoil(p, 0);
    p->angle = forearm->angle;
    p->aimAngle = forearm->angle;
    const EnemyPart* cannon = PieceAt(boss, true, static_cast<short>(LeftCannonEntry + (IsLeftArm(p) ? 0 : 1)));
    // Covers the dying state and the wreck in state 4, which keeps its slot. The test relies on
    // both being numbered above StateActive.
    const bool cannonGone = cannon != nullptr && cannon->state > StateActive;
    if (p->timer >= BalanceFrames(cannonGone ? 96 : 256, 2)) {
        p->timer = 0;
        if (PlayerAlive() && boss->phase == PhaseHover) {
            p->phase = 1;
            p->work1 = 0;
        }
    }
    if (p->phase == 1) {
        ++p->work1;
        // The shot leaves on the 28th frame and the phase ends on the 32nd. The recoil goes to the
        // gun and more strongly to the forearm.
        if (p->work1 == 28) {
            FireEnemyBullet(LargeShotKind, 1, 0, 0, 0, p->x, p->y, 4.4, p->aimAngle, 192, 0);
            p->recoil = 16;
            forearm->recoil = 32;
        }
        if (p->work1 >= 32) {
            p->phase = 0;
            p->work1 = 0;
        }
    }
    // Passes the phase on every frame, 0 included: it opens the claws and halts the forearm's aim,
    // and releases both afterwards.
    forearm->phase = p->phase;
}

void RunArmPiece(EnemyPart* p, Enemy* boss, const ArmRules& rules) {
    const bool shoulder = p->frame == LeftShoulder || p->frame == RightShoulder;
    if (shoulder) {
        // Shoulders take their place from the boss, every other piece from its parent, so a
        // movement travels down the arm joint by joint.
        PlacePartOnOwner(p);
    } else {
        PlacePartOnParent(p);
    }
    EnemyPart* forearm = ArmPiece(p, boss, 2);
    switch (p->frame) {
    case LeftShoulder: case LeftUpperArm: case RightShoulder: case RightUpperArm:
        RunShoulderOrUpperArm(p, boss);
        break;
    case LeftForearm: case RightForearm:
        RunForearm(p, boss, rules);
        break;
    case UpperClaw: case LowerClaw:
        if (forearm != nullptr) RunClaw(p, forearm);
        break;
    case HandGun:
        if (!rules.handGuns) {
            ApplyPartRecoil(p, 0);
            // Without hand guns this piece just spins, 48 units a frame, and does not fire.
            p->angle = WrapAngle(p->angle + 48);
        } else if (forearm != nullptr) {
            RunHandGun(p, boss, forearm);
        }
        break;
    default:
        // The covers, frames 9 and 10, copy the forearm's position and angle. Overriding the
        // placement above keeps them on it during its recoil.
        if (forearm != nullptr) {
            p->visible = 1;
            p->x = forearm->x;
            p->y = forearm->y;
            p->angle = forearm->angle;
        }
        break;
    }
}

void UpdateBodyPiece(EnemyPart* part, int coreHitPoints) {
    Enemy* boss = PartOwner(part);
    if (part->state == StateNew) {
        SetUpBodyPiece(part, coreHitPoints);
        return;
    }
    const bool cannon = part->frame >= CannonFirst && part->frame < EmitterSubKind;
    const bool wreck = cannon && part->frame == CannonWreckFrame;
    // Handled before the test for a missing boss, so a dying piece still bursts and frees its slot
    // when its owner is gone.
    if (part->state == StateDying) {
        if (part->frame < CannonFirst) {
            SpawnExplosionHuge(1, 0, 0, part->x, part->y);
            // Just an active boss is sent into its death, so one that is already falling does not
            // start over.
            if (boss != nullptr && boss->state == StateActive) boss->state = StateDying;
            part->state = StateFree;
        } else if (cannon && !wreck) {
            PlacePartOnOwner(part);
            SpawnExplosionLarge(1, 0, 0, part->x, part->y);
            // State 4 keeps the wreck attached, and it follows the boss without acting. Its slot
            // must stay in use, since the hand gun of that side reads this state to shorten its
            // interval.
            part->state = 4;
            part->frame = CannonWreckFrame;
            part->phase = 0;
        } else if (part->frame == HangingSubKind) {
            SpawnExplosionLarge(1, 0, 0, part->x, part->y);
            part->state = StateFree;
        } else {
            part->state = StateFree;
        }
        return;
    }
    if (boss == nullptr) return;
    if (part->state == 4) {
        PlacePartOnOwner(part);
        return;
    }
    if (part->state != StateActive) return;
    if (part->frame < CannonFirst) {
        RunCore(part, boss);
    } else if (part->frame < EmitterSubKind) {
        RunCannon(part, boss);
    } else if (part->frame == EmitterSubKind) {
        RunEmitter(part, boss);
    } else {
        RunHangingPiece(part, boss);
    }
}

void UpdateArmPiece(EnemyPart* part, const ArmRules& rules) {
    Enemy* boss = PartOwner(part);
    if (boss == nullptr) return;
    if (part->state == StateNew) {
        SetUpArmPiece(part, boss, rules);
        return;
    }
    if (part->state == StateDying) {
        // Frames 0 to 5, the shoulders, upper arms and forearms, explode; the claws, the gun and
        // the cover vanish without an effect.
        if (part->frame <= RightForearm) SpawnExplosionLarge(1, 0, 0, part->x, part->y);
        part->state = StateFree;
        return;
    }
    if (part->state != StateActive) return;
    // PhaseImpact is brief, so the left shoulder is dropped at the first blow it sees.
    if (rules.shedLeftArm && part->frame == LeftShoulder && boss->phase == PhaseImpact) {
        part->state = StateDying;
        return;
    }
    RunArmPiece(part, boss, rules);
}

}  // namespace flying_machine

namespace {

constexpr MachineSetup Stage10Setup = {BossFlag, false, 120};
// The floor line is handed over as a function and not a number, because the slab underfoot changes
// during the fight.
constexpr ArmRules Stage10Arms = {FloorLine, true, false};

}  // namespace

// The core's death sets StateDying. One update later the fall begins in state 4, and state 5 fades
// the boss out.
void EnemyStage10Boss(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew:
        SetUpMachine(enemy, Stage10Setup);
        break;
    case StateActive:
        MoveBoss(enemy);
        break;
    case StateDying:
        BeginFall(enemy);
        break;
    case 4:
        FallThroughSlabs(enemy);
        break;
    case 5:
        FadeOutBoss(enemy);
        break;
    default:
        break;
    }
}

void EnemyStage10FloorSlab(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew:
        SetUpSlab(enemy);
        break;
    case StateActive:
        MoveSlab(enemy);
        break;
    case StateDying:
        Crumble(enemy);
        break;
    default:
        break;
    }
}

void EnemyStage10BossGate(Enemy* enemy) {
    // Tested before UpdateBossGate, while the state is still StateNew, so it applies to the first
    // update. A player within 64 across and 128 up or down is moved to the gate's x.
    if (enemy->state == StateNew && TestAreaEventFlag(BossFlag) != 0) {
        const double dx = PlayerX - enemy->x;
        const double dy = PlayerY - enemy->y;
        if (dx >= -64 && dx <= 64 && dy >= -128 && dy <= 128) PlayerX = enemy->x;
    }
    UpdateBossGate(enemy, BossFlag);
}

void PartStage10BossCore(EnemyPart* part) { UpdateBodyPiece(part, CoreHitPoints); }

void PartStage10BossArm(EnemyPart* part) { UpdateArmPiece(part, Stage10Arms); }

void BulletStage10LargeShot(EnemyBullet* bullet) {
    switch (bullet->state) {
    case StateNew:
        bullet->state = StateActive;
        RequestSoundEffect(SoundShot);
        bullet->circleRadius[0] = 28;
        bullet->circleOffsetX[0] = 0;
        bullet->circleOffsetY[0] = 0;
        bullet->radius = 64;
        bullet->angle = 0;
        bullet->damage = 90;
        bullet->frame = 4;
        break;
    case StateActive:
        bullet->x += bullet->velocityX;
        bullet->y += bullet->velocityY;
        if (bullet->age % 2 == 0) ++bullet->frame;
        // Flight loops through frames 4 to 7, two ticks each.
        if (bullet->frame < 4 || bullet->frame > 7) bullet->frame = 4;
        break;
    case StateDying:
        // Jumps to the burst, frames 8 to 11 at three ticks each, and the slot is freed when it
        // has played through.
        if (bullet->frame < 8) bullet->frame = 8;
        if (bullet->age % 3 == 0) ++bullet->frame;
        if (bullet->frame > 11) bullet->state = StateFree;
        break;
    default:
        break;
    }
}
