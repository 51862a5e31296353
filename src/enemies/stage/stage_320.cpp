// The raider boss of stages 320 and 520: a man-sized hovering walker that
// dashes between points around the player while its guns fire, and in its
// charge cycle fades out, reappears beside the player and charges through the
// player's place, leaving blasts behind. While it charges only the rolling
// dash hurts it, and each dash hit knocks it down; every second knock-down it
// rises and flies its three hover combinations (ring shots, a spray, an energy
// orb) before charging again. On stage 320 the fight is lost by design: the
// blasts stop at 12 hit points, the defeat script takes over and the boss
// lands and stands. Also the wall block, the gate and the after-fight sign.
#include "enemies/stage/stage_320.h"

#include <algorithm>
#include <cmath>

#include "enemies/regular/area_bullet_steps.h"
#include "enemies/regular/common_enemies.h"
#include "enemies/stage/boss_protocol.h"
#include "enemies/stage/stage_parts.h"
#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

// BossFlag picks between these two by stage. The gate and the after-fight sign always test this
// one directly.
constexpr short Stage320Flag = 54;   // the scripted end of stage 320 was played
constexpr short Stage520Flag = 6;    // the rematch on stage 520 was won
constexpr int HitPoints = 28500;
constexpr short MusicChannel = 2;

constexpr short GunsKind = 30;
constexpr short ChargeFlashKind = 31;
// A sub-kind arrives in the part's frame field, where PartSetup reads it. The glow also starts its
// animation from that number, so its value 10 is its first picture as well.
constexpr int GunSub = 8, EmitterSub = 9, GlowSub = 10;
// These must match the index numbers that BossSetup passes to AttachPartB, because Gun, Emitter
// and Flash look the parts up by them.
constexpr int GunEntry = 1, EmitterEntry = 2, FlashEntry = 4;

constexpr int ShotKind = 20;
constexpr int BlastKind = 21;
constexpr int SlashBeamKind = 22;
constexpr int SmallShotKind = 23;
constexpr int OrbKind = 24;
constexpr int OrbArcKind = 25;
constexpr int CommonShotKind = 3;
constexpr int CommonSprayKind = 4;

constexpr int SoundShot1 = 27;
constexpr int SoundShot2 = 28;
constexpr int SoundBossDeath = 25;

// Boss phases.
constexpr short Hover = 0;
// The numeric order of the phases matters. BossActive fades the boss in for everything up to
// OrbHover, and UpdatePose treats 1 to 9 as the dash poses, so a new phase number has to respect
// both ranges.
constexpr short DashA = 1, PauseA = 2;
constexpr short DashB = 3, PauseB = 4;
constexpr short DashC = 5, OrbHover = 6;
constexpr short Rise = 13;
constexpr short FadeAndTeleport = 14;
constexpr short Charge = 15;
constexpr short AfterCharge = 16;
constexpr short KnockedDown = 17;
constexpr short AfterTeleport = 18;
constexpr short Recharge = 19;
constexpr short DyingBobbing = 4;   // the boss's own dying state after its first death frame

constexpr double DashSpeed = 32.0;
constexpr double BobAmplitude = 6.4;
// The bob swells and dies down by this step each frame, so the full 6.4 px takes four frames
// either way.
constexpr double BobStep = 1.6;
constexpr int DeathFrames = 128;
constexpr int SparkFrames = 48;
constexpr int ChargesPerCycle = 6;
constexpr int KnockDownsPerCycle = 2;
constexpr int CombinationsPerRise = 3;

// Enemy.trailX / trailY entries.
constexpr int SinceTeleport = 0;   // trailX
// Holds the teleport spot to use next, 0 to 3, and outlives the charge cycle, so the spots keep
// rotating through the whole fight.
constexpr int NextSpot = 1;        // trailX
constexpr int DashPose = 0;        // trailY
// Counts frames since the dash pose was fully reached. The emitter holds its fire until this is at
// least 8.
constexpr int PoseHeld = 1;        // trailY
constexpr int KnockDowns = 2;      // trailY
constexpr int SparksLeft = 3;      // trailY
// Remembers whether the dash-hit latch was set on the previous frame, so that a latch staying at 1
// starts the sparks only once.
constexpr int LatchBefore = 4;     // trailY
constexpr int Selector = 7;        // trailY

// StageWork / StageWorkReal entries.
constexpr int DefeatPhase = 0;   // written by the defeat script of stage 320
// A signal from the orb to the boss: 0 while the orb is held, 1 once it is launched. RunOrbHover
// starts its countdown on it.
constexpr int OrbLaunched = 5;
// The emitter writes its position here each frame, and a held orb copies it, so the orb needs no
// pointer to the boss or the part.
constexpr int EmitterX = 4, EmitterY = 5;

bool FacesLeft(short facing) { return facing <= 1; }
short BossFlag() { return CurrentStageId == 320 ? Stage320Flag : Stage520Flag; }
// The stage test comes first because the stage work entry has this meaning only on stage 320. On
// stage 520 the answer is always false.
bool DefeatScripted() { return CurrentStageId == 320 && StageWork[DefeatPhase] >= 2; }
double PlayerHeadY() { return GetPlayerCircleY(2); }

void FadeBy(Enemy* e, int step, int target) {
    e->blendAmount = static_cast<short>(ApproachInt(e->blendAmount, step, target));
}
void FadeBy(EnemyPart* p, int step, int target) {
    p->blendAmount = static_cast<short>(ApproachInt(p->blendAmount, step, target));
}

EnemyPart* Gun(const Enemy* e) { return OwnerListPart(e, true, GunEntry); }
EnemyPart* Emitter(const Enemy* e) { return OwnerListPart(e, true, EmitterEntry); }
EnemyPart* Flash(const Enemy* e) { return OwnerListPart(e, true, FlashEntry); }
// A missing emitter counts as dark. Waits for 0 then pass, while the charge and the dash hit,
// which need 255, do not happen.
short EmitterBlend(const Enemy* e) {
    const EnemyPart* p = Emitter(e);
    return p != nullptr ? p->blendAmount : 0;
}
// A missing flash counts as finished, so the wait before a charge does not hang on it.
short FlashPhase(const Enemy* e) {
    const EnemyPart* p = Flash(e);
    return p != nullptr ? p->phase : 0;
}
void StartFlash(Enemy* e) {
    EnemyPart* p = Flash(e);
    if (p != nullptr) p->phase = 1;
}

// ---- Movement -------------------------------------------------------------------

void Bob(Enemy* e) { e->y = e->work0 + e->work1 * SinAt(WrapAngleInt(e->age * 16)); }
void RaiseBob(Enemy* e) { e->work1 = Approach(e->work1, BobStep, BobAmplitude); }
void LowerBob(Enemy* e) { e->work1 = Approach(e->work1, BobStep, 0.0); }

void StandOnFloor(Enemy* e) { MoveWalkerEnemy(e, 16, 1, 0.0, 3.2, 5.6, 64.0, 3.6); }

// Sets up a straight move: work1 becomes its length and work2 the distance covered so far. The
// same work1 is the bob amplitude while hovering, so a phase must let the bob die down to 0 before
// aiming and MoveStep must clear it afterwards.
void AimMove(Enemy* e, double tx, double ty) {
    // Keeps the goal inside the arena's width; a goal at x 100 becomes 192. The height is not
    // limited here, so callers supply a usable one.
    tx = std::clamp(tx, 192.0, 1856.0);
    const double dy = ty - e->y;
    double dx = tx - e->x;
    e->work1 = std::sqrt(dx * dx + dy * dy);
    e->work2 = 0.0;
    // A goal straight above or below would divide by zero in the slope; the tiny value keeps the
    // angle practically vertical.
    if (dx == 0.0) dx = 0.0001;
    e->moveAngle = FixAngleQuadrant(TruncToInt(std::atan(dy / dx) * 512.0 / M_PI), dx, dy);
    e->velocityX = e->speed * CosAt(e->moveAngle);
    e->velocityY = e->speed * SinAt(e->moveAngle);
    // The facing jumps across the middle at once so that FacesLeft already agrees with the
    // direction of travel. This applies to charges only: the other waypoints aim with speed 0,
    // which leaves velocityX at 0 and skips both branches.
    if (e->velocityX > 0.0) {
        e->turnTarget = 3;
        if (e->facing <= 1) e->facing = 2;
    } else if (e->velocityX < 0.0) {
        e->turnTarget = 0;
        if (e->facing >= 2) e->facing = 1;
    }
}

// The charge runs through the player's legs and 288 px on; against a grounded
// player low in the arena it runs flat, and never backward through the boss's
// own facing.
void AimCharge(Enemy* e) {
    const double ax = PlayerX, ay = GetPlayerCircleY(0);
    double a = AngleBetween(e->x, e->y, ax, ay);
    const double d = std::sqrt((ax - e->x) * (ax - e->x) + (ay - e->y) * (ay - e->y));
    // Angle 512 points left and 0 points right. With the boss at (1000, 490) and the legs of a
    // standing player at (700, 490), the distance is 300, the length 588 and the goal x 412.
    if (PlayerAirState == 0 && e->y >= 488.0) a = ax < e->x ? 512 : 0;
    double length = d + 288.0;
    // When the player is behind the boss it makes a short 64 px lunge straight ahead instead of
    // turning round.
    if (FacesLeft(e->facing) && CosAt(a) > 0.0) {
        a = 512;
        length = 64.0;
    } else if (!FacesLeft(e->facing) && CosAt(a) < 0.0) {
        a = 0;
        length = 64.0;
    }
    const double tx = e->x + length * CosAt(a);
    const double ty = std::clamp(e->y + length * SinAt(a), 210.0, 494.0);
    AimMove(e, tx, ty);
}

// Patterns 0 to 7 are hover points relative to the player, and 10 is the charge. The far side is
// the one beyond the player as seen from the boss, worked out afresh on each call. With the boss
// at x 1200 and the player at 800, pattern 0 aims 12 cells of 32 px past the player, at x 416 and
// height 256.
void SetStage320BossWaypoint(Enemy* e, int pattern) {
    e->speed = 0.0;
    const double far = PlayerX < e->x ? -1.0 : 1.0;
    const double near = -far;
    struct Point {
        double side;   // 1 far side, -1 near side
        double cells;
        double y;
    };
    static constexpr Point Points[8] = {{1, 12, 256}, {-1, 9, 512}, {1, 3, 160},  {-1, 9, 512},
                                        {1, 6, 160},  {1, 9, 416},  {-1, 12, 256}, {1, 12, 256}};
    if (pattern == 10) {
        // The speed must be set before aiming, because AimMove derives the velocity from it and
        // MoveStep does not recompute it during a charge.
        e->speed = DashSpeed;
        AimCharge(e);
        return;
    }
    if (pattern < 0 || pattern >= 8) return;
    const Point& p = Points[pattern];
    const double side = p.side > 0 ? far : near;
    AimMove(e, PlayerX + side * p.cells * 32.0, p.y);
}

// One frame of a move; true when it ended (reached, or blocked by the map).
bool MoveStep(Enemy* e) {
    // Dashes start from rest and gain 0.8 per frame, reaching 32 after 40 frames. A charge skips
    // this and keeps the full speed and velocity it was aimed with.
    if (e->phase != Charge) {
        e->speed = std::min(e->speed + 0.8, DashSpeed);
        e->velocityX = e->speed * CosAt(e->moveAngle);
        e->velocityY = e->speed * SinAt(e->moveAngle);
    }
    double x = e->x, y = e->y;
    short direction = WrapAngleInt(TruncToInt(e->moveAngle));
    // The sweep carries the boss's box from the old position towards the new one and hands back in
    // x and y where it got to, so the boss takes over that position even when the map stopped it.
    const short hit = SweepPoint(&x, e->boxHalfWidth, e->boxTop, e->boxBottom, 0, 1, e->x + e->velocityX,
                                 e->y + e->velocityY, 33, &y, &direction);
    e->x = x;
    e->y = y;
    bool ended = hit != SweepFree;
    if (!ended) {
        // Progress is the sum of the speeds, so a move can overshoot its goal by less than one
        // step. A charge of 588 px at 32 per frame ends on its 19th frame, after 608 px.
        e->work2 += e->speed;
        ended = e->work2 >= e->work1;
    }
    // Prepares the hover that follows: the bob centres on the height reached and starts with no
    // amplitude. If work1 kept the move's length, the boss would swing by hundreds of pixels.
    if (ended) {
        e->speed = 1.0;
        e->timer = 0;
        e->work0 = e->y;
        e->work1 = e->work2 = 0.0;
    }
    return ended;
}

// Steps through four spots in turn: 256 px right of the player at height 288, then twice 352 px
// left and once 352 px right at height 430.
void Teleport(Enemy* e) {
    const int spot = e->trailX[NextSpot] & 3;
    double x = spot == 0 ? PlayerX + 256.0 : spot == 3 ? PlayerX + 352.0 : PlayerX - 352.0;
    const double y = std::clamp(spot == 0 ? 288.0 : 430.0, 210.0, 494.0);
    // A spot outside the arena is moved to the other side of the player. With the player at x
    // 1700, the right-hand spot 2052 is past 1838, so the boss appears at 1348.
    if (x < 210.0) x = PlayerX + 352.0;
    else if (x > 1838.0) x = PlayerX - 352.0;
    e->x = std::clamp(x, 210.0, 1838.0);
    e->y = y;
    e->trailX[NextSpot] = (spot + 1) & 3;
}

void EndCombination(Enemy* e, bool orbCombination) {
    // RunRise sets timer3 to 1 for the first combination. The first two endings raise it to 2 and
    // 3, and the third finds it at 3, clears it and sends the boss back to charging.
    if (e->timer3 >= CombinationsPerRise) {
        e->work0 = e->y;
        e->work1 = 0.0;
        e->phase = FadeAndTeleport;
        e->timer3 = 0;
    } else {
        ++e->timer3;
        e->phase = Hover;
    }
    e->timer2 = 0;
    e->speed = 1.0;
    e->velocityX = e->velocityY = 0.0;
    e->timer = orbCombination ? 0 : 1;
}

// Starts the next combination in the fixed order ring, spray, orb. The selector starts at -1, so
// the first one is the ring combination. Pattern 0 is aimed for all three, and the spray
// combination then replaces it with pattern 6.
void StartCombination(Enemy* e) {
    e->timer2 = 0;
    SetStage320BossWaypoint(e, 0);
    // The first dash is aimed already, so RunPause goes on counting from 1.
    e->timer2 = 1;
    e->trailY[Selector] = e->trailY[Selector] >= 2 ? 0 : e->trailY[Selector] + 1;
    // The volley intervals of the emitter derive from timer4. It starts at 48 and loses 1 per
    // combination down to 16, so the boss fires faster the longer the fight lasts.
    if (e->timer4 > 16) --e->timer4;
    switch (e->trailY[Selector]) {
        case 0: e->phase = DashA; break;
        case 1:
            SetStage320BossWaypoint(e, 6);
            e->phase = DashB;
            break;
        default: e->phase = DashC; break;
    }
}

// ---- Phases ---------------------------------------------------------------------

void RunHover(Enemy* e) {
    Bob(e);
    EnemyPart* gun = Gun(e);
    // The timer stands still while the gun is firing, so the hover lasts longer by the length of
    // the burst. Once the burst ends the timer moves past the trigger value, so one hover gives
    // one burst.
    if (gun != nullptr && gun->phase == 0) {
        ++e->timer;
        if (e->timer == ShortenedBossInterval(16)) {
            gun->phase = 1;
            e->turnTarget = PlayerX >= e->x ? 3 : 0;
        }
    }
    if (e->timer < ShortenedBossInterval(64)) {
        RaiseBob(e);
    } else {
        LowerBob(e);
        // The dash waits until the bob has died down completely, because aiming reuses work1 for
        // the length of the move.
        if (e->work1 == 0.0) StartCombination(e);
    }
}

// The pause between two dashes of a combination.
void RunPause(Enemy* e, int moves, bool alternate) {
    // timer2 is the number of dashes already started. With 6 moves and no alternation the pauses
    // aim patterns 1 to 5 after the opening pattern 0. With 4 moves alternating they aim 7, 6 and
    // 7 after the opening 6.
    Bob(e);
    ++e->timer;
    if (e->timer <= 8) {
        RaiseBob(e);
        return;
    }
    LowerBob(e);
    if (e->work1 != 0.0) return;
    if (e->timer2 >= moves) {
        EndCombination(e, false);
        return;
    }
    SetStage320BossWaypoint(e, alternate ? (e->timer2 % 2 == 0 ? 6 : 7) : e->timer2);
    ++e->timer2;
    e->phase = alternate ? DashB : DashA;
}

void RunOrbHover(Enemy* e) {
    Bob(e);
    // The timer stays at 0 until the orb reports its launch. From then it gains 2 per frame while
    // the flag is 1, so a limit of 64 would be reached in 32 frames.
    if (StageWork[OrbLaunched] == 1) ++e->timer;
    if (e->timer > 0) ++e->timer;
    if (e->timer < BalanceFrames(ShortenedBossInterval(64), 2)) {
        RaiseBob(e);
        return;
    }
    // Clears the launch signal now that it is used. The timer is above 0 by this time, so the
    // countdown does not depend on it any more.
    StageWork[OrbLaunched] = 0;
    LowerBob(e);
    if (e->work1 == 0.0) EndCombination(e, true);
}

void RunRise(Enemy* e) {
    e->y -= e->velocityY;
    e->velocityY = Approach(e->velocityY, 0.16, 0.0);
    if (e->velocityY == 0.0) {
        // Counts the first combination of this rise in advance; EndCombination relies on timer3
        // starting at 1.
        ++e->timer3;
        e->speed = 1.0;
        e->phase = Hover;
        e->work0 = e->y;
        e->timer = e->timer2 = 0;
    }
}

void RunFadeAndTeleport(Enemy* e) {
    // Once the defeat script has taken over, the boss stays in this phase, lands and becomes solid
    // again instead of teleporting.
    if (DefeatScripted()) {
        StandOnFloor(e);
        FadeBy(e, 8, 255);
        return;
    }
    ++e->timer;
    FadeBy(e, 8, 0);
    // Besides the delay, the emitter has to be dark, so that it lights up afresh at the new place
    // as the warning for the charge.
    if (e->timer > 128 && EmitterBlend(e) == 0) {
        StartFlash(e);
        e->trailX[SinceTeleport] = 0;
        // timer2 now counts charges. Every teleport starts a new series of up to six.
        e->timer2 = 0;
        Teleport(e);
        e->work0 = e->y;
        e->work1 = 0.0;
        e->phase = AfterTeleport;
    }
}

// Shared by the wait after a teleport and the shorter one between two charges. Only the first bobs
// and keeps a minimum delay.
void RunAfterTeleport(Enemy* e, bool wait) {
    if (e->y > 494.0) e->y = 494.0;
    ++e->trailX[SinceTeleport];
    e->activationMarginX = e->activationMarginY = -1.0;
    if (wait) {
        RaiseBob(e);
        Bob(e);
    }
    FadeBy(e, 32, 0);
    // The delay is 96 frames at Difficulty 0 and shrinks by 32 per step to none at 3. The flash
    // must also have ended and the emitter must be fully lit, so the slower of these conditions
    // decides.
    const bool waited = !wait || e->trailX[SinceTeleport] >= (3 - Difficulty) * 32;
    if (FlashPhase(e) == 0 && EmitterBlend(e) == 255 && waited) {
        e->work1 = 0.0;
        e->phase = Charge;
        SetStage320BossWaypoint(e, 10);
    }
}

void RunCharge(Enemy* e) {
    const bool ended = MoveStep(e);
    FireEnemyBullet(BlastKind, 1, 0, 0, 0, e->x, e->y, 0.0, e->moveAngle, 64.0, 0.0);
    // A second blast lies ahead of the boss, a full step across but only half a step in height,
    // which closes the gaps in the trail at 32 px per frame.
    FireEnemyBullet(BlastKind, 1, 0, 0, 0, e->x + 32.0 * CosAt(e->moveAngle), e->y + 16.0 * SinAt(e->moveAngle),
                    0.0, e->moveAngle, 64.0, 0.0);
    FadeBy(e, 64, 0);
    if (!ended) return;
    ++e->timer2;
    // The defeat script is asked first, so a running series of charges is cut short and the boss
    // goes on to land.
    if (DefeatScripted()) e->phase = FadeAndTeleport;
    else e->phase = e->timer2 < ChargesPerCycle ? AfterCharge : FadeAndTeleport;
    e->speed = 1.0;
    e->velocityX = e->velocityY = 0.0;
}

void RunAfterCharge(Enemy* e) {
    Bob(e);
    FadeBy(e, 8, 0);
    ++e->timer;
    // The emitter must go dark first, since the next charge begins only after it has lit up again
    // from there. MoveStep left the amplitude at 0 and nothing raises it here, so the boss hangs
    // still.
    if (e->timer <= 8 || EmitterBlend(e) != 0) return;
    LowerBob(e);
    if (e->work1 != 0.0) return;
    // A player still flashing from a hit gets a breather; one who can take
    // the next charge (or is rolling into it) meets it at once.
    if (PlayerInvulnerableTimer < 2 || IsDashAlive()) {
        e->phase = Recharge;
        StartFlash(e);
        // Recharge attacks again from where the boss is and leaves timer2 alone, so the series
        // continues towards six. The other branch teleports, and that starts the count again.
        e->trailX[SinceTeleport] = 0;
    } else {
        e->phase = FadeAndTeleport;
    }
}

void RunKnockedDown(Enemy* e) {
    StandOnFloor(e);
    FadeBy(e, 32, 255);
    ++e->timer;
    // Lies on the floor for more than 128 frames. Being fully opaque, it takes shots and contact
    // during this time, because BossActive ties the hit mode to the blend amount.
    if (e->blendAmount == 255 && e->timer > 128) {
        e->timer = 0;
        if (++e->trailY[KnockDowns] >= KnockDownsPerCycle) {
            e->trailY[KnockDowns] = 0;
            e->phase = Rise;
        } else {
            e->phase = FadeAndTeleport;
        }
    }
}

// While it charges only the rolling dash hurts it, and only while its emitter
// is fully lit; each hit knocks it down.
void TakeDashHit(Enemy* e) {
    // Recharge is not included, so between charges at the same spot the boss cannot be knocked
    // down until the charge itself starts.
    if (e->phase != Charge && e->phase != AfterTeleport) return;
    if (EmitterBlend(e) != 255 || e->blendAmount >= 255 || !IsDashAlive()) return;
    double cx = 0.0, cy = 0.0;
    // The boss's first circle is mirrored according to its facing before it is compared with the
    // dash, which lives in its own fixed slot among the player's shots.
    HitCircleCentre(e->x, e->y + e->bodyOffsetY, e->circleOffsetX[0], e->circleOffsetY[0], e->angle, e->facing >= 2,
                    &cx, &cy);
    const PlayerShot& dash = PlayerShots[DashShotSlot];
    if (CirclesOverlap(e->circleRadius[0], dash.boxRadius[0], cx, cy, dash.x, dash.y) == 0) return;
    DamageEnemy(e, dash.power, DashShotSlot);
    if (e->hitPoints <= 0) {
        e->state = StateDying;
        return;
    }
    // Clears everything the interrupted move or hover was using. timer must start at 0 for the
    // time on the floor, and timer2 drops the count of charges made so far.
    e->work0 = e->work1 = e->work2 = 0.0;
    e->velocityX = e->velocityY = 0.0;
    e->timer = e->timer2 = 0;
    e->phase = KnockedDown;
    SpawnExplosionLarge(1, 0, 1, e->x, e->y);
}

void SpawnSpark(const Enemy* e, short kind) {
    const short rotation = static_cast<short>(NextRandom() % 1024);
    const short direction = static_cast<short>(NextRandom() % 1024);
    SpawnEffect(e->x, e->y, rotation, 0.8 + RandomSpread(2.4), 1.0, 1, kind, direction);
}

void UpdateSparks(Enemy* e) {
    // Reacts only to the latch going from 0 to 1. It then sparks on every second frame for 48
    // frames, which gives 24 sparks.
    if (e->dashHitLatch == 1 && e->trailY[LatchBefore] == 0) e->trailY[SparksLeft] = SparkFrames;
    e->trailY[LatchBefore] = e->dashHitLatch == 1 ? 1 : 0;
    if (e->trailY[SparksLeft] <= 0) return;
    --e->trailY[SparksLeft];
    if (e->age % 2 == 0) SpawnSpark(e, 3);
}

// Opens the dash pose by one step every third frame up to 3 and then counts how long it is held.
// The count runs on through the pauses between dashes, so only the first volley of a combination
// has to wait for the pose.
void UpdatePose(Enemy* e) {
    if (e->phase >= 1 && e->phase <= 9) {
        if (e->trailY[DashPose] < 3) {
            if (e->age % 3 == 0) ++e->trailY[DashPose];
        } else {
            ++e->trailY[PoseHeld];
        }
    } else {
        if (e->age % 3 == 0 && e->trailY[DashPose] > 0) --e->trailY[DashPose];
        e->trailY[PoseHeld] = 0;
    }
    // Shows the pose only when the frame is 0, so a frame already chosen for turning is kept. Pose
    // steps 1 to 3 become frames 2 to 4.
    if (e->frame == 0 && e->trailY[DashPose] > 0) e->frame = static_cast<short>(e->trailY[DashPose] + 1);
}

void UpdateTurn(Enemy* e) {
    bool towardPlayer = false;
    switch (e->phase) {
        case Hover: {
            const EnemyPart* gun = Gun(e);
            // The boss does not turn during a burst, which keeps the gun's arc on the side it was
            // aimed to.
            towardPlayer = gun == nullptr || gun->phase == 0;
            break;
        }
        case OrbHover:
        case Rise:
        case FadeAndTeleport:
        case KnockedDown: towardPlayer = true; break;
        case AfterCharge: towardPlayer = EmitterBlend(e) == 0; break;
        default: break;
    }
    const bool moving = e->phase == DashA || e->phase == DashB || e->phase == DashC || e->phase == Charge;
    UpdateEnemyTurn(e, towardPlayer ? 1 : 0, moving ? 1 : 0);
}

// The order matters: the phase runs first, then the dash hit, which may change the phase or the
// state, and only then are hit mode, turn and pose derived from the result.
void BossActive(Enemy* e) {
    UpdateSparks(e);
    EnemyPart* gun = Gun(e);
    // Withdrawn every frame and set again below, so the guns go back to aiming as soon as the
    // phase no longer calls for pointing ahead.
    if (gun != nullptr) gun->work2 = 0;
    if (e->phase <= OrbHover || e->phase == Rise) FadeBy(e, 16, 255);
    switch (e->phase) {
        case Hover: RunHover(e); break;
        case DashA:
            if (MoveStep(e)) e->phase = PauseA;
            break;
        case PauseA: RunPause(e, 6, false); break;
        case DashB:
            if (MoveStep(e)) e->phase = PauseB;
            break;
        case PauseB: RunPause(e, 4, true); break;
        case DashC:
            if (MoveStep(e)) {
                e->phase = OrbHover;
                // An orb from an earlier round raises this flag again when it fades. Without the
                // reset that old signal would start the countdown before the new orb is launched.
                StageWork[OrbLaunched] = 0;
            }
            break;
        case OrbHover: RunOrbHover(e); break;
        case Rise: RunRise(e); break;
        case FadeAndTeleport: RunFadeAndTeleport(e); break;
        case AfterTeleport: RunAfterTeleport(e, true); break;
        case Recharge: RunAfterTeleport(e, false); break;
        case Charge: RunCharge(e); break;
        case AfterCharge: RunAfterCharge(e); break;
        case KnockedDown: RunKnockedDown(e); break;
        default: break;
    }
    // The guns point straight ahead while it stands, fades or hovers after a charge.
    if (gun != nullptr && (e->phase == FadeAndTeleport || e->phase == AfterCharge || e->phase == KnockedDown)) {
        gun->work2 = 1;
    }
    TakeDashHit(e);
    // A fatal hit has just set the dying state, so hit mode, turn and pose are left alone.
    if (e->state != StateActive) return;
    // The boss can be shot or touched only while fully opaque. Fading out for the charge therefore
    // turns off ordinary hits.
    e->hitMode = e->blendAmount == 255 ? HitContactAndShots : HitNone;
    UpdateTurn(e);
    UpdatePose(e);
}

void BossSetup(Enemy* e) {
    if (FreeBeatenBoss(e, BossFlag())) return;
    e->hitPoints = e->maxHitPoints = HitPoints;
    e->radius = 32.0;
    SetEnemyCircle(e, 0, 18, 8, -1);
    SetEnemyCircle(e, 1, 9, 11, 20);
    SetEnemyBox(e, 8, 16, 48);
    SnapEnemyToFloor(e, 16.0, 1);
    // The target keeps the floor position at the placed spot, while the boss itself starts 384 px
    // further right and 128 px up.
    e->targetX = e->x;
    e->targetY = e->y;
    e->x += 384.0;
    e->y -= 128.0;
    FaceEnemyToPlayer(e);
    e->directionX = -1;
    e->blendMode = BlendAlpha;
    e->blendAmount = 255;
    e->airborne = 1;
    StageWork[OrbLaunched] = 0;
    // The fight opens with the charge cycle: the boss fades out for more than 128 frames, then
    // teleports and charges.
    e->phase = FadeAndTeleport;
    e->timer = e->timer2 = e->timer3 = 0;
    e->timer4 = 48;
    // StartCombination advances the selector before using it, so -1 makes the first combination
    // number 0.
    e->trailY[Selector] = -1;
    e->work0 = e->y;
    e->state = StateActive;
    // A part that cannot be made frees the boss.
    AttachPartA(e, 0, GunsKind, 0, 16, 512, nullptr, 0);
    AttachPartB(e, 0, GunsKind, 0, 16, 0, nullptr, 0);
    AttachPartB(e, 1, GunsKind, 0, 0, 0, nullptr, GunSub);
    AttachPartB(e, 2, GunsKind, 0, 0, 0, nullptr, EmitterSub);
    AttachPartB(e, 3, GunsKind, 12, 16, 0, nullptr, GlowSub);
    AttachPartB(e, 4, ChargeFlashKind, 0, 0, 0, nullptr, 0);
    RegisterBoss(e, MusicChannel);
}

void BossDying(Enemy* e) {
    // Moving to the separate bobbing state makes this block run once; staying in StateDying would
    // repeat the burst and reset the timer every frame.
    if (e->state == StateDying) {
        static constexpr short Kinds[6] = {1, 2, 2, 3, 3, 3};
        for (short kind : Kinds) SpawnSpark(e, kind);
        e->work0 = e->y;
        e->work1 = 0.0;
        e->timer = 0;
        e->state = DyingBobbing;
    }
    // The wreck keeps bobbing for 128 frames with small effects up to 16 px off its centre. Only
    // then do the explosion, the end of the fight and the reward follow, all on the frame that
    // frees it.
    FaceEnemyToPlayer(e);
    FadeBy(e, 8, 255);
    e->frame = 0;
    RaiseBob(e);
    Bob(e);
    if (e->age % 3 == 0) {
        const double dx = static_cast<int>(NextRandom() % 33) - 16;
        const double dy = static_cast<int>(NextRandom() % 33) - 16;
        SpawnEffect(e->x + dx, e->y + dy, static_cast<short>(NextRandom() % 1024), 0.0, 1.0, 1, 2, 0);
    }
    if (++e->timer < DeathFrames) return;
    SpawnEffect(e->x, e->y, 0, 0.0, 1.0, 1, 4, 0);
    RequestSoundEffect(SoundBossDeath);
    SpawnExplosionLarge(1, 1, 1, e->x, e->y);
    BossFightActive = 0;
    RewardKill(32, 128, 1, e->x, e->y - 128.0);
    e->state = StateFree;
}

// ---- Parts ----------------------------------------------------------------------

int PartInterval(int frames) { return ShortenedBossInterval(frames); }

void RunLeg(EnemyPart* p, Enemy* owner) {
    UpdateLegPart(p, owner, 4, 8, 1);
    p->blendAmount = owner->blendAmount;
    BobOwnerOnBackLeg(p, owner);
}

void RunGun(EnemyPart* p, Enemy* owner) {
    p->facing = owner->facing;
    PlacePartOnOwner(p);
    ApplyPartRecoil(p, 0.0);
    MirrorPartAnglesToFacing(p);
    p->blendAmount = owner->blendAmount;
    const bool left = FacesLeft(p->facing);
    if (p->state == StateActive) {
        const double mx = p->x + 32.0 * CosAt(p->aimAngle);
        const double my = p->y + p->bodyOffsetY + 32.0 * SinAt(p->aimAngle);
        double target = AngleBetween(mx, my, PlayerHeadX(), PlayerHeadY());
        // The aim is held within 128 units, an eighth of a turn, to either side of straight ahead:
        // 384 to 640 facing left, and 896 through 0 to 128 facing right.
        target = left ? ClampAngleToArc(owner->angle, 384, 640, target)
                      : ClampAngleToArc(owner->angle, 896, 128, target);
        if (p->work2 == 1) target = left ? 512.0 : 0.0;
        // At phase 0 the gun follows its target by at most 4.4 units per frame. RunHover sets
        // phase 1 to start a burst, during which the aim stays frozen.
        if (p->phase < 1) {
            p->aimAngle = TurnToward(target, p->aimAngle, 4.4);
            p->work1 = 0;
        } else {
            ++p->phase;
            // The phase doubles as the frame counter of the burst. With an interval of 8 it fires
            // at 8, 16, 24, 32 and 40, and the fifth shot returns it to 0, which lets the boss's
            // hover timer run again.
            if (p->phase % PartInterval(8) == 0) {
                FireEnemyBullet(CommonShotKind, 1, 0, 0, 0, mx, my, 9.6, p->aimAngle, 512.0, 0.0);
                p->recoil = 6.0;
                if (++p->work1 >= 5) p->phase = 0;
            }
        }
    } else {
        // On a dying boss the gun droops diagonally towards the floor on the side it faces.
        p->aimAngle = left ? 384.0 : 128.0;
    }
    // The picture is mirrored when facing left, so its angle is turned by half a circle to lie
    // along the aim.
    p->angle = left ? WrapAngle(p->aimAngle + 512.0) : p->aimAngle;
}

void FireRingVolley(EnemyPart* p, double mx, double my) {
    // The first volley of a combination aims at the player's head and picks the turning direction.
    // Later ones turn by 64 units, a sixteenth of a circle, towards that side without aiming
    // again.
    if (p->work2 == 0) {
        p->real1 = AngleBetween(mx, my, PlayerHeadX(), PlayerHeadY());
        p->real2 = mx < PlayerX ? 64.0 : -64.0;
        ++p->work3;
        p->work2 = 1;
    } else {
        p->real1 = WrapAngle(p->real1 + p->real2);
    }
    for (int k = 0; k < 4; ++k) {
        FireEnemyBullet(ShotKind, 1, 0, 0, 0, mx, my, 3.6, WrapAngle(p->real1 + 256.0 * k), 256.0, 0.0);
    }
    // work3 counts the ring and spray combinations together. If each gets a volley off, rings are
    // numbers 1, 3 and 5, so the eight small shots begin with the third ring combination.
    const bool eight = p->work3 > 3;
    const int count = eight ? 8 : 4;
    // The small shots fill the gaps between the four large ones, which are 256 apart: four sit
    // midway at 128, and eight sit at 64 and 192 within each gap.
    const double first = eight ? 64.0 : 128.0, step = eight ? 128.0 : 256.0;
    for (int k = 0; k < count; ++k) {
        FireEnemyBullet(SmallShotKind, 1, 0, 0, 0, mx, my, 1.8, WrapAngle(p->real1 + first + step * k), 256.0, 0.0);
    }
}

void FireSprayVolley(EnemyPart* p, double mx, double my) {
    if (p->work2 == 0) {
        ++p->work3;
        p->work2 = 1;
    }
    auto spray = [&](int count, double speed) {
        for (int k = 0; k < count; ++k) {
            // Angles from 512 to 1024 run from left through straight up to right, so the spray
            // goes out over the upper half circle.
            const double angle = 512 + static_cast<int>(NextRandom() % 513);
            FireEnemyBullet(CommonSprayKind, 1, 0, 0, 0, mx, my, speed, angle, 256.0, 0.0);
        }
    };
    spray(3, 3.6);
    // Five shots normally, nine once work3 has reached 3, a count shared with the ring volleys.
    if (p->work3 >= 3) spray(4, 4.8);
    spray(2, 2.4);
}

bool ChargePhase(short phase) { return phase == Charge || phase == AfterTeleport || phase == Recharge; }

void RunEmitter(EnemyPart* p, Enemy* owner) {
    PlacePartOnOwner(p);
    ApplyPartRecoil(p, 2.0);
    p->angle = 0.0;
    p->facing = owner->facing;
    StageWorkReal[EmitterX] = p->x;
    StageWorkReal[EmitterY] = p->y;
    // Keeps the old phase before taking over the boss's, so the emitter can tell when a charge
    // phase has just begun.
    const short before = p->phase;
    p->phase = owner->phase;
    if (ChargePhase(owner->phase)) {
        p->work1 = 1;   // the slash beams follow it while this is 1
        if (owner->phase == Charge) {
            p->blendAmount = 255;
        } else {
            const EnemyPart* flash = Flash(owner);
            const int frame = flash != nullptr ? flash->frame : -1;
            // Lighting up waits for the flash to reach frame 4, or to show none, and then takes
            // 32, 16 or 8 frames depending on Difficulty. RunAfterTeleport waits for full light,
            // so this also sets how much warning the player gets.
            if (frame == -1 || frame >= 4) FadeBy(p, Difficulty <= 0 ? 8 : Difficulty == 1 ? 16 : 32, 255);
        }
        // Each entry into a charge phase fires one beam, so there is one when the emitter starts
        // to light up and another when the charge begins.
        if (p->phase != before) {
            EnemyBullet* beam = FireEnemyBullet(SlashBeamKind, 1, 0, 0, 0, p->x, p->y, 0.0, 0.0, -1.0, 0.0);
            if (beam != nullptr) {
                LinkBulletToPart(beam, p, 0, 0.0, 0.0, 0);
                beam->moveAngle = 0;
            }
        }
        p->hitMode = p->blendAmount == 255 ? HitShotsOnly : HitNone;
    } else {
        p->work1 = 0;
        p->hitMode = HitNone;
        FadeBy(p, 32, 0);
    }
    // Hover lies between combinations; clearing work2 here makes the next volley count as a first
    // one, with a new aim.
    if (owner->phase == Hover) p->work2 = 0;

    const double mx = FacesLeft(p->facing) ? p->x + 4.0 : p->x - 4.0;
    const double my = p->y - 12.0;
    const bool posed = owner->trailY[PoseHeld] >= 8;
    auto due = [&](int interval) {
        // The timer is not reset while the pose is still opening, so the first volley comes as
        // soon as the pose has been held for 8 frames.
        if (p->timer < interval || !posed) return false;
        p->timer = 0;
        return true;
    };
    switch (p->phase) {
        case DashA:
        case PauseA:
            // timer4 is 47 in the first combination, which gives 23 frames before shortening, and
            // its lower limit of 16 gives 8. The spray divides by 4 instead and goes from 11 down
            // to 4.
            if (due(PartInterval(owner->timer4 / 2))) FireRingVolley(p, mx, my);
            break;
        case DashB:
        case PauseB:
            if (due(PartInterval(owner->timer4 / 4))) FireSprayVolley(p, mx, my);
            break;
        case DashC:
            // Holding the timer at 0 during the dash makes the delay before the orb count from the
            // arrival, and clearing work4 allows one orb for this hover.
            p->timer = 0;
            p->work4 = 0;
            break;
        case OrbHover:
            if (due(PartInterval(owner->timer4 / 4)) && p->work4 == 0) {
                // The position passed here does not matter, because the orb takes the emitter's
                // published position while it is held.
                FireEnemyBullet(OrbKind, 0, 0, 0, 0, 0.0, 0.0, 12.8, 0.0, -1.0, 0.0);
                p->work4 = 1;
            }
            break;
        default: break;
    }
}

void PlaceLikeEmitter(EnemyPart* p, const Enemy* owner) {
    PlacePartOnOwner(p);
    ApplyPartRecoil(p, 2.0);
    p->angle = 0.0;
    p->facing = owner->facing;
}

void RunGlow(EnemyPart* p, const Enemy* owner) {
    PlaceLikeEmitter(p, owner);
    FadeBy(p, 16, 0);
    // Loops over frames 10 to 12, changing every third frame.
    if (p->age % 3 == 0 && ++p->frame > 12) p->frame = 10;
}

void RunDyingLight(EnemyPart* p, const Enemy* owner) {
    PlacePartOnOwner(p);
    ApplyPartRecoil(p, 2.0);
    p->angle = owner->moveAngle;
    p->phase = owner->phase;
    FadeBy(p, 64, 0);
}

void PartSetup(EnemyPart* p) {
    p->work1 = p->work2 = p->work3 = p->work4 = 0;
    p->real1 = p->real2 = 0.0;
    // During setup the frame still holds the sub-kind. Afterwards it serves as the picture number,
    // so this choice can be made only here.
    switch (p->frame) {
        case GunSub:
            p->radius = 16.0;
            p->blendMode = BlendAlpha;
            p->blendAmount = 255;
            break;
        case EmitterSub:
            p->radius = 64.0;
            p->blendMode = BlendAdditive;
            p->blendAmount = 0;
            p->hitPoints = -1;
            p->auxInt = -1;
            p->hitMode = HitNone;
            p->circleRadius[0] = 26;
            p->circleOffsetX[0] = 0;
            p->circleOffsetY[0] = 0;
            StageWorkReal[EmitterX] = p->x;
            StageWorkReal[EmitterY] = p->y;
            break;
        case GlowSub:
            p->radius = 64.0;
            p->blendMode = BlendAdditive;
            p->blendAmount = 0;
            StageWorkReal[EmitterX] = p->x;
            StageWorkReal[EmitterY] = p->y;
            break;
        default:   // a leg
            p->radius = 32.0;
            p->rollAngle = WrapAngleInt(TruncToInt(p->angle));
            p->blendMode = BlendAlpha;
            p->blendAmount = 255;
            break;
    }
    p->state = StateActive;
}

// ---- Bullets --------------------------------------------------------------------

void LimitBlastOnStage320(EnemyBullet* b) {
    if (CurrentStageId != 320) return;
    // With 200 hit points left the damage drops from 300 to 188, which leaves 12. With 400 it
    // stays at 300. A result below 1 is raised to 1, so the blast always does some damage.
    if (PlayerHp - 12 < b->damage) b->damage = PlayerHp - 12;
    if (b->damage <= 1) b->damage = 1;
}

// The start of the blasts and the orb: a glowing picture from its first cell,
// through walls, freed off the view from the first frame.
void StartGlowingBullet(EnemyBullet* b) {
    RequestSoundEffect(SoundShot1);
    b->blendMode = BlendAdditive;
    b->blendAmount = 255;
    b->mapTest = 0;
    b->frame = 0;
    b->muzzleFrame = 99;
}

// The arc stores its orb's slot number, not a pointer, so the result has to be checked before use:
// the slot may be free or hold a different bullet.
EnemyBullet* OrbOf(const EnemyBullet* arc) { return BulletParentBeam(arc); }

int OrbHitRadius(int frame) {
    static constexpr int Radii[4] = {40, 70, 100, 130};
    // The radius grows with the picture over frames 0 to 3 and stays at 130 beyond that, which
    // covers the looping frames 4 and 5.
    return Radii[frame < 0 ? 0 : frame > 3 ? 3 : frame];
}

}  // namespace

void EnemyStage320Boss(Enemy* enemy) {
    switch (enemy->state) {
        case StateNew: BossSetup(enemy); break;
        case StateActive: BossActive(enemy); break;
        case StateDying:
        case DyingBobbing: BossDying(enemy); break;
        default: break;
    }
    FeedBossGauge(enemy);
}

void EnemyStage320WallBlock(Enemy* enemy) {
    Enemy* e = enemy;
    // Registered as a solid block once during setup, after which nothing here moves it. It takes
    // no hits and leaves only through the dying state.
    if (e->state == StateNew) {
        e->radius = 64.0;
        e->activationMarginX = e->activationMarginY = -1.0;
        e->hitMode = HitNone;
        e->hitPoints = -1;
        SetEnemyBox(e, 16, 64, 64);
        RegisterSolidEnemy(e, SolidBlock);
        e->frame = 0;
        e->y += 16.0;
        e->angle = 0;
        e->active = 1;
        e->speed = 0.0;
        e->moveAngle = 256.0;
        e->state = StateActive;
    } else if (e->state == StateActive) {
        e->targetX = e->x;
        e->targetY = e->y;
    } else if (e->state == StateDying) {
        e->state = StateFree;
    }
}

void EnemyStage320BossGate(Enemy* enemy) { UpdateBossGate(enemy, Stage320Flag); }

void EnemyStage320AfterBossSign(Enemy* enemy) {
    // Tested on every call, so the sign stays only if the scripted end of stage 320 has already
    // been played.
    if (TestAreaEventFlag(Stage320Flag) == 0) {
        enemy->state = StateFree;
        return;
    }
    EnemyCommonMessageSign(enemy);
}

// Legs (sub-kind 0), aimed gun (8), emitter (9) and glow (10) of the boss; after
// setup the list index tells them apart (0 legs, 1 gun, 2 emitter, 3 glow).
void PartStage320BossGuns(EnemyPart* part) {
    Enemy* owner = PartOwner(part);
    // Without an owner there is nothing to be placed on, and every routine below reads the owner.
    if (owner == nullptr) return;
    if (part->state == StateNew) {
        PartSetup(part);
        return;
    }
    if (part->state != StateActive && part->state != StateDying) return;
    const bool dying = part->state == StateDying;
    switch (part->indexInOwner) {
        case 0: RunLeg(part, owner); break;
        case 1: RunGun(part, owner); break;
        case 2:
            if (dying) RunDyingLight(part, owner);
            else RunEmitter(part, owner);
            break;
        case 3:
            if (dying) RunDyingLight(part, owner);
            else RunGlow(part, owner);
            break;
        default: break;
    }
}

void BulletStage320Shot(EnemyBullet* bullet) { RunAreaStraightShot(bullet, {SoundShot2, 8, 32.0, 90, false}); }

void BulletStage320SmallShot(EnemyBullet* bullet) {
    RunAreaStraightShot(bullet, {SoundShot2, 4, 16.0, 80, false});
}

// A burst left behind a charge: it stays where it was laid and can be rolled
// through with the dash only while it is young.
void BulletStage320Blast(EnemyBullet* bullet) {
    EnemyBullet* b = bullet;
    if (b->state == StateNew) {
        StartGlowingBullet(b);
        b->circleRadius[0] = 16;
        b->circleOffsetX[0] = 0;
        b->circleOffsetY[0] = 0;
        b->radius = 48.0;
        b->damage = 300;
        LimitBlastOnStage320(b);
        b->state = StateActive;
        return;
    }
    if (b->state != StateActive && b->state != StateDying) return;
    // The player's hit points can fall while the blast lies there, so the limit is applied again
    // each frame. It only ever lowers the damage.
    LimitBlastOnStage320(b);
    // A new picture every fourth frame: the blast stops hitting at picture 3 and is freed at
    // picture 6, so it remains visible for about as long again after it has become harmless.
    if (b->age % 4 == 0) ++b->frame;
    if (b->frame >= 3 || b->state == StateDying) b->collides = 0;
    if (b->frame > 5) b->state = StateFree;
}

// Held at the emitter while it grows, then hurled at the player. The orb keeps
// its target speed in extra, its acceleration in real1, the frames held in
// auxInt2, 1 in auxInt3 once launched and 1 in param once it fades.
void BulletStage320EnergyOrb(EnemyBullet* bullet) {
    EnemyBullet* b = bullet;
    if (b->state == StateNew) {
        StartGlowingBullet(b);
        b->angle = static_cast<short>(NextRandom() % 1024);
        b->circleRadius[0] = static_cast<short>(TruncToInt(0.78 * b->scalePercent));
        b->circleOffsetX[0] = 0;
        b->circleOffsetY[0] = 0;
        b->radius = 160.0;
        b->damage = 90;
        b->margin = -1.0;
        // The launch speed is put aside and the orb starts at rest. Fired at 12.8 it gains 0.4 per
        // frame after launch and needs 32 frames to reach full speed.
        b->extra = b->speed;
        b->real1 = b->speed / 32.0;
        b->speed = 0.0;
        b->auxInt2 = b->auxInt3 = 0;
        b->param = 0;
        b->state = StateActive;
        return;
    }
    if (b->state != StateActive && b->state != StateDying) return;
    if (b->auxInt3 == 0) {
        b->x = StageWorkReal[EmitterX];
        b->y = StageWorkReal[EmitterY];
        StageWork[OrbLaunched] = 0;
        // The direction is fixed at the moment of launch, so the orb flies straight and does not
        // follow the player afterwards.
        if (++b->auxInt2 >= BalanceFrames(64, 2)) {
            b->auxInt3 = 1;
            b->margin = 640.0;
            StageWork[OrbLaunched] = 1;
            b->moveAngle = AngleBetween(b->x, b->y, PlayerHeadX(), PlayerHeadY());
        }
        // The boss is gone: a held orb fades where it is.
        if (BossCounter == 1) b->state = StateDying;
    } else {
        b->speed = Approach(b->speed, b->real1, b->extra);
        b->velocityX = b->speed * CosAt(b->moveAngle);
        b->velocityY = b->speed * SinAt(b->moveAngle);
        b->x += b->velocityX;
        b->y += b->velocityY;
    }
    if (b->state == StateActive) {
        // Grows through the pictures up to 5 and then alternates between 4 and 5, with the hit
        // circle following on the next line.
        if (b->age % 4 == 0 && ++b->frame > 5) b->frame = 4;
        b->circleRadius[0] = static_cast<short>(OrbHitRadius(b->frame));
        // Adds three arcs every sixth frame, each tied to this orb by slot number. If no bullet
        // can be made, that arc is simply left out.
        if (b->age % 6 == 0) {
            const short orbSlot = static_cast<short>(EnemyBulletSlotOf(b));
            for (int k = 0; k < 3; ++k) {
                EnemyBullet* arc = FireEnemyBullet(OrbArcKind, 1, 0, 0, 0, b->x, b->y, 0.0,
                                                   static_cast<double>(NextRandom() % 1024), -1.0, 0.0);
                if (arc != nullptr) arc->parentBeam = orbSlot;
            }
        }
        return;
    }
    // With a target speed of 0, an orb already in flight brakes while it fades.
    b->extra = 0.0;
    // Runs once at the start of the fade. The pictures then continue from the current one, a step
    // every second frame, until they pass 11 and the orb is freed.
    if (b->param == 0) {
        StageWork[OrbLaunched] = 1;
        b->param = 1;
        b->age = 0;
    }
    b->collides = 0;
    if (b->age % 2 == 0) ++b->frame;
    if (b->frame > 11) b->state = StateFree;
}

// A crackle around an energy orb: it lives and dies with its orb. The turn
// rate is kept in extra, the frames at full light in auxInt2, done in auxInt3.
void BulletStage320OrbArc(EnemyBullet* bullet) {
    EnemyBullet* b = bullet;
    if (b->state == StateNew) {
        b->margin = -1.0;
        b->radius = 192.0;
        b->circleRadius[0] = 0;
        b->collides = 0;
        b->muzzleFrame = 99;
        b->frame = static_cast<int>(NextRandom() % 4);
        b->mapTest = 0;
        b->damage = 0;
        b->blendMode = BlendAdditive;
        b->blendAmount = 0;
        b->extra = RandomSpread(16.0);
        b->auxInt2 = b->auxInt3 = 0;
        b->state = StateActive;
        return;
    }
    const EnemyBullet* orb = OrbOf(b);
    // The kind is compared too, because the slot may have been given to another bullet after the
    // orb was freed.
    if (orb == nullptr || orb->kind != OrbKind || orb->state == StateFree) {
        b->state = StateFree;
        return;
    }
    // The orb's state replaces the arc's own each frame, so a fading orb sends its arcs into the
    // fading branch below.
    b->state = orb->state;
    b->x = orb->x;
    b->y = orb->y;
    if (b->age % 2 == 0 && ++b->frame > 3) b->frame = 0;
    if (b->state == StateActive) {
        if (b->auxInt3 != 0) {
            b->state = StateDying;
        } else {
            b->blendAmount = ApproachShort(b->blendAmount, 32, 255);
            if (b->blendAmount == 255 && ++b->auxInt2 > 7) b->auxInt3 = 1;
        }
        b->angle = WrapAngleInt(TruncToInt(b->angle + b->extra));
    } else {
        b->blendAmount = ApproachShort(b->blendAmount, 32, 0);
        if (b->blendAmount == 0) b->state = StateFree;
        b->angle = WrapAngleInt(TruncToInt(2.0 * b->extra));
    }
}
