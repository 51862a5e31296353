// Stage 523, the way up and the walls of the final base: the lift that
// carries the player to the arena level, the final lift whose arrival starts
// the boss fight and which then runs the fight's clocks and the spin of the
// boss's turret ring, the two boss gates, and the wall guns that open on the
// arena walls with their five barrels, the guided shell and its blast.
#include <cmath>

#include "enemies/regular/area_bullet_steps.h"
#include "enemies/stage/stage_523.h"
#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

// The shared values of the stage.
constexpr int FightRuns = 0;       // 1 once the final lift has arrived
constexpr int RingCycle = 1;       // 0-1023, +1 per fight frame
constexpr int RearmDelay = 2;      // 256 down to 64
// The re-arm and second delays reach their floors together: 192 steps at 8 frames each and 48
// steps at 32 frames each both take about 1536 fight frames.
constexpr int SecondDelay = 3;     // 64 down to 16
constexpr int BaseBossDead = 4;    // 1 from the base boss's death on
constexpr int RingAngle = 0;       // StageWorkReal: the ring's angle
constexpr int RingSpeed = 1;       // and its angular speed

constexpr int SoundShot2 = 28;     // "data/se/enemy_shot2.wav"
constexpr int SoundGrenadeBlast = 31;  // "data/se/gre_baku.wav"
constexpr int SoundCharge = 32;    // "data/se/enemy_charge.wav"
constexpr int SoundBeam = 35;      // "data/se/enemy_beam2.wav"

constexpr int HeavyShotKind = 3;
constexpr int SmallShotKind = 5;
constexpr int BeamKind = 9;
constexpr int GuidedShellKind = 23;
constexpr int BlastKind = 24;
constexpr short BarrelKind = 34;
constexpr short RingTurnedOff = 10;   // area event flag: the final base's boss gate opened

// Lifts: targetX/targetY the position before the move, work0 the top speed,
// work1 the acceleration (and least speed), work2 the top y, work3 the bottom y.
constexpr short LiftWaiting = 0;
constexpr short LiftRising = 1;
// In LiftArrived the lift stands at its top for one frame while Arrive decides between LiftParked
// and LiftReturning. Parked is final, since no branch here leaves it.
constexpr short LiftArrived = 2;
constexpr short LiftReturning = 3;
constexpr short LiftParked = 4;
constexpr double LiftTopSpeed = 3.2;
constexpr double LiftAcceleration = 0.2;
constexpr double LiftBrakeDistance = 16;
constexpr double LiftTopY = 1056;
constexpr double FinalLiftTopY = 560;
constexpr double FinalLiftCallY = 544;   // a player's legs this high call the final lift
constexpr double ParkedCameraBottom = 576;

// Call this with the lift at its resting place: the current y becomes the bottom stop in work3. An
// offset added to y afterwards would leave the lift returning to the wrong height.
void SetUpLiftMotion(Enemy* e, double topY) {
    e->targetX = e->x;
    e->targetY = e->y;
    e->speed = 0;
    e->work0 = LiftTopSpeed;
    e->work1 = LiftAcceleration;
    e->velocityX = e->velocityY = 0;
    e->frame = 0;
    e->angle = 0;
    e->phase = LiftWaiting;
    e->work2 = topY;
    e->work3 = e->y;
}

// Runs before the phase step, so it moves by the speed and angle chosen on the frame before. A
// stop can therefore be overshot by part of a step, which Rise and Return correct by setting y to
// the stop itself.
void MoveLift(Enemy* e) {
    e->targetX = e->x;
    e->targetY = e->y;
    e->velocityX = e->speed * CosAt(e->moveAngle);
    e->velocityY = e->speed * SinAt(e->moveAngle);
    e->x += e->velocityX;
    e->y += e->velocityY;
}

// The speed toward a stop that lies `left` px ahead: full speed until the
// last 16 px, then slowing in proportion, never below the least speed.
void SpeedToward(Enemy* e, double left) {
    // With a top speed of 3.2, a lift 8 px from its stop gets 8 * 3.2 / 16 = 1.6. At half a pixel
    // the formula gives 0.1, so the least speed of 0.2 takes over; without that floor the lift
    // would creep ever slower and not arrive.
    if (left >= LiftBrakeDistance) e->speed = Approach(e->speed, e->work1, e->work0);
    else e->speed = std::fmax(e->work1, left * e->work0 / LiftBrakeDistance);
}

// Up is falling y, so the distance left is y minus the top. The arrival test comes after the speed
// is set, because SpeedToward would otherwise give a lift at its stop the least speed again.
void Rise(Enemy* e) {
    SpeedToward(e, e->y - e->work2);
    if (e->y <= e->work2) {
        e->speed = 0;
        e->phase = LiftArrived;
        e->y = e->work2;
    }
}

// The mirror of Rise, toward the bottom stop. It ends in LiftWaiting, so the lift can be called
// again.
void Return(Enemy* e) {
    SpeedToward(e, e->work3 - e->y);
    if (e->y >= e->work3) {
        e->speed = 0;
        e->phase = LiftWaiting;
        e->y = e->work3;
    }
}

// At the top: parked, or back down when the player is below it. True when parked.
bool Arrive(Enemy* e) {
    // 256 is straight down in the 1024-step circle. It is set even when the lift parks, where a
    // speed of 0 keeps it from mattering.
    e->moveAngle = 256;
    e->speed = 0;
    e->phase = LiftParked;
    if (e->y < PlayerY) {
        e->phase = LiftReturning;
        return false;
    }
    return true;
}

void LiftSetup(Enemy* e) {
    e->radius = 192;
    e->state = StateActive;
    e->hitMode = HitNone;
    e->activationMarginX = e->activationMarginY = -1;
    e->hitPoints = e->maxHitPoints = -1;
    SetEnemyBox(e, 192, 32, 12);
    RegisterSolidEnemy(e, SolidBlock);
    // Registering as a solid can leave the lift free; the rest of the setup must not run on it
    // then.
    if (e->state == StateFree) return;
    e->x += 16;
    e->y += 16;
    SetUpLiftMotion(e, LiftTopY);
    // From a later checkpoint the lift starts at the top, already parked. The bottom stop keeps
    // the placed y because SetUpLiftMotion ran first.
    if (CheckpointNumber != 0) {
        e->y = LiftTopY;
        e->phase = LiftParked;
    }
}

void LiftActive(Enemy* e) {
    MoveLift(e);
    switch (e->phase) {
    case LiftWaiting:
        // 768 points straight up. The angle is set while waiting because a lift that came back
        // down still holds 256 from Arrive.
        e->moveAngle = 768;
        if (PlayerPlatformSlot == e->slot) e->phase = LiftRising;
        break;
    case LiftRising: Rise(e); break;
    case LiftArrived: Arrive(e); break;
    case LiftReturning: Return(e); break;
    default: break;
    }
}

void FinalLiftSetup(Enemy* e) {
    e->radius = 48;
    e->hitMode = HitNone;
    e->activationMarginX = e->activationMarginY = -1;
    e->state = StateActive;
    e->hitPoints = -1;
    SetEnemyBox(e, 48, 16, 16);
    RegisterSolidEnemy(e, SolidBlock);
    if (e->state == StateFree) return;
    SetUpLiftMotion(e, FinalLiftTopY);
    // A parked start skips LiftArrived, so FightRuns stays at -1 here while the parked branch
    // still runs the clocks. The wall guns, which wait for FightRuns, free themselves at such a
    // checkpoint.
    if (CheckpointNumber != 0) {
        e->y = FinalLiftTopY;
        e->phase = LiftParked;
        CameraLimitTargetBottom = CameraLimitBottom = ParkedCameraBottom;
    }
    StageWorkReal[RingAngle] = StageWorkReal[RingSpeed] = 0;
    StageWork[FightRuns] = -1;
    StageWork[RingCycle] = 0;
    StageWork[RearmDelay] = 256;
    StageWork[SecondDelay] = 64;
    StageWork[BaseBossDead] = 0;
}

// The ring rests, spins up one way, brakes and spins the other way, in a
// cycle of 1024 frames; the re-arm delays shrink as the fight goes on.
void RunFightClocks() {
    StageWork[RingCycle] = static_cast<short>((StageWork[RingCycle] + 1) & 1023);
    // The angle takes the speed of the frame before; the new speed is worked out below and counts
    // from the next frame.
    StageWorkReal[RingAngle] = WrapAngle(StageWorkReal[RingAngle] + StageWorkReal[RingSpeed]);
    const int c = StageWork[RingCycle];
    double target = 0, step = 0.1;
    // From 128 the speed climbs by 0.05 and needs 192 frames to reach 9.6, about count 320. From
    // 512 it brakes by 0.1 and rests near 608. From 640 it runs the other way, reaching -9.6 about
    // 832, and after the wrap to 0 it brakes again until about 96.
    if (c >= 128 && c < 512) target = 9.6, step = 0.05;
    else if (c >= 640) target = -9.6, step = 0.05;
    StageWorkReal[RingSpeed] = Approach(StageWorkReal[RingSpeed], step, target);
    if (FrameCounter % 8 == 0 && StageWork[RearmDelay] > 64) --StageWork[RearmDelay];
    if (FrameCounter % 32 == 0 && StageWork[SecondDelay] > 16) --StageWork[SecondDelay];
}

void FinalLiftActive(Enemy* e) {
    MoveLift(e);
    switch (e->phase) {
    case LiftWaiting:
        e->moveAngle = 768;
        // The second test calls the lift up without a rider when a player is already near the
        // arena level.
        if (PlayerPlatformSlot == e->slot || GetPlayerCircleY(0) <= FinalLiftCallY) e->phase = LiftRising;
        break;
    case LiftRising: Rise(e); break;
    case LiftArrived:
        // The fight starts only if the lift really parks. If the player is below it, Arrive sends
        // it back down and FightRuns is left alone, so a later ride can still start the fight.
        if (Arrive(e)) {
            StageWork[FightRuns] = 1;
            CameraLimitsChanged = 1;
            // The lift stands at 560, so the target is 576, the same bottom limit a checkpoint
            // start sets directly. Here the current limit is taken from the camera position
            // instead of being set to the target at once.
            CameraLimitTargetBottom = e->y + 16;
            CameraLimitBottom = 448 - CameraY;
        }
        break;
    case LiftReturning: Return(e); break;
    default: RunFightClocks(); break;
    }
}

// ---- Wall gun ---------------------------------------------------------------------
// work0/work1 its anchor, targetX its aim (a real angle), moveAngle its bob;
// timer the chosen pattern (while hidden the blink step), timer2 the pattern's
// interval (while hidden the blink counter), timer3 the appearance timer.

constexpr short GunHidden = -2;
constexpr short GunExtending = -1;
constexpr short GunAiming = 0;
// A value of the gun's state, not of its phase like the three above. The phase goes from hidden
// through extending to aiming, and 1 means that an attack is running.
constexpr short GunDestroyed = 4;
constexpr int GunHitPoints = 500;
constexpr int AppearUpper = 1520;   // warns 41 and opens 161 fight frames later
constexpr int AppearLower = 520;    // 1041 and 1161
constexpr int WarnAfter = 1560;
constexpr int OpenAfter = 1680;
constexpr double UpperGunBelowY = 288;
constexpr double BarrelIn = -16;
constexpr double BarrelOut = 16;
// Indexed by pattern: the aiming frames before an attack, still to be scaled by BalanceFrames.
constexpr int PatternIntervals[4] = {120, 96, 72, 112};

double HeadY() { return PlayerHeadAimY(); }

void GunSetup(Enemy* e) {
    if (CheckpointNumber != 0) {
        e->state = StateFree;
        return;
    }
    e->maxHitPoints = GunHitPoints;
    e->hitPoints = -1;
    e->state = StateActive;
    SetEnemyCircle(e, 0, 20, 0, 0);
    e->radius = 16;
    SetEnemyBox(e, 16, 16, 16);
    // Barrels 0 and 1 are the pair of pattern 0, set 12 px to either side of the axis; barrels 2,
    // 3 and 4 serve patterns 1, 2 and 3. The number goes in as the part's picture, and the barrel
    // moves it to work1 on its first frame.
    static constexpr short Patterns[5] = {0, 0, 1, 2, 3};
    static constexpr double OffsetY[5] = {-12, 12, 0, 0, 0};
    for (short i = 0; i < 5 && e->state != StateFree; ++i)
        AttachPartA(e, i, BarrelKind, BarrelIn, OffsetY[i], 0, nullptr, Patterns[i]);
    if (e->state == StateFree) return;
    e->x += 16;
    // The anchor is saved after the 16 px shift, because GunActive rebuilds the position from it
    // on each active frame.
    e->work0 = e->x;
    e->work1 = e->y;
    // The timer starts partway along: upper guns at 1520 and lower ones at 520, so the lower guns
    // open 1000 fight frames later.
    e->timer3 = e->y < UpperGunBelowY ? AppearUpper : AppearLower;
    e->targetX = 256;
    e->frame = -1;
    e->hitMode = HitNone;
    e->phase = GunHidden;
    e->activeAge = 0;
    e->angle = 256;
}

// Gives null for a barrel that was not attached or whose slot lies outside the pool, so callers
// must test the result.
EnemyPart* Barrel(Enemy* e, int i) {
    const int slot = i < e->partCountA ? e->partListA[i] : -1;
    return slot >= 0 && slot < EnemyPartPoolSize ? &EnemyPartPool[slot] : nullptr;
}

// Below half of the boss gauge the fourth pattern joins in. A roll of 1 then has one chance in
// three of becoming 3, so the chances are 1/4, 1/6, 1/4 and 1/3 for patterns 0 to 3.
void ChoosePattern(Enemy* e) {
    const bool weak = BossGaugeHp < BossGaugeMax / 2;
    int r = NextRandom() % (weak ? 4 : 3);
    if (weak && r == 1 && NextRandom() % 3 == 0) r = 3;
    e->timer = r;
    e->timer2 = PatternIntervals[r];
}

// Gives pictures 2 to 5. The barrels read a gun picture below 2 as closed and reset themselves, so
// an open gun must stay at 2 or above.
void GunAnimate(Enemy* e) { e->frame = static_cast<short>((e->age / 3) % 4 + 2); }

void GunHiddenFrame(Enemy* e) {
    for (int i = 0; i < 5; ++i)
        if (EnemyPart* b = Barrel(e, i)) b->offsetX = BarrelIn;
    // The appearance timer stands still until the final lift has arrived. Until then activeAge is
    // held at 0, so it counts from the start of the fight.
    if (StageWork[FightRuns] >= 1) ++e->timer3;
    else e->activeAge = 0;
    if (e->timer3 > OpenAfter) {
        // The gun becomes vulnerable only here, with full hit points; while hidden it has HitNone.
        // ChoosePattern must come last of the timer users, since it overwrites the blink values in
        // timer and timer2.
        e->hitPoints = GunHitPoints;
        e->hitMode = HitContactAndShots;
        e->phase = GunExtending;
        e->activeAge = 0;
        GunAnimate(e);
        e->timer3 = 0;
        ChoosePattern(e);
    } else if (e->timer3 > WarnAfter) {
        // The picture flips between 0 and 1 every third frame. Once activeAge passes 80, timer2
        // also counts 0 to 3 and shows picture 2, the first open one, on one frame in four.
        if (e->activeAge % 3 == 0) e->timer ^= 1;
        if (e->activeAge > 80) e->timer2 = (e->timer2 + 1) % 4;
        e->frame = static_cast<short>(e->timer2 == 3 ? 2 : e->timer);
    }
}

void GunExtends(Enemy* e) {
    GunAnimate(e);
    e->activeAge = 0;
    // Pattern 0 moves barrels 0 and 1; pattern n above 0 moves barrel n + 1 alone. From -16 to 16
    // at 1.6 a frame takes 20 frames.
    const int first = e->timer == 0 ? 0 : e->timer + 1;
    const int last = e->timer == 0 ? 1 : e->timer + 1;
    bool out = true;
    for (int i = first; i <= last; ++i) {
        EnemyPart* b = Barrel(e, i);
        // A missing barrel is passed over without clearing the flag, so it cannot hold the gun in
        // this phase.
        if (b == nullptr) continue;
        b->offsetX = Approach(b->offsetX, 1.6, BarrelOut);
        out = out && b->offsetX == BarrelOut;
    }
    if (out) e->phase = GunAiming;
}

void GunAttacks(Enemy* e) {
    GunAnimate(e);
    // While the player's death runs, the count is pushed back instead of tested, so no new attack
    // is ordered.
    if (PlayerDeathTimer != 0) {
        --e->activeAge;
        return;
    }
    // The gun only gives the order by setting phase 1. The barrel whose pattern was chosen carries
    // it out and puts the phase back to 0, and from then the aiming interval is counted anew.
    if (e->phase == GunAiming && e->activeAge >= BalanceFrames(e->timer2, 2)) {
        e->activeAge = 0;
        e->phase = 1;
    }
    if (e->phase > 0) e->activeAge = 0;
}

void GunActive(Enemy* e) {
    e->x = e->work0;
    // The bob swings 16 px either side of the anchor. The angle comes from the frame counter, so
    // active guns bob in step, one cycle in 512 frames.
    e->y = e->work1 + 16 * CosAt(e->moveAngle);
    e->moveAngle = WrapAngleInt(static_cast<int>(2 * FrameCounter % 1024));
    // The gun turns only while aiming, so its direction stays fixed during an attack. The aim is
    // kept as a real in targetX because the short angle would drop the fraction of each 1.6 step.
    if (e->phase == GunAiming) {
        e->targetX = TurnToward(AngleBetween(e->x, e->y, PlayerHeadX(), HeadY()), e->targetX, 1.6);
        e->angle = static_cast<short>(e->targetX);
    }
    if (e->phase == GunHidden) GunHiddenFrame(e);
    else if (e->phase == GunExtending) GunExtends(e);
    else GunAttacks(e);
    if (StageWork[BaseBossDead] == 1) e->state = StateDying;
}

void GunDies(Enemy* e) {
    SpawnExplosionSmall(1, 1, e->x, e->y);
    // Age 0 starts the re-arm wait that GunRearms measures. Picture -1 makes the barrels reset.
    e->age = 0;
    e->state = GunDestroyed;
    e->frame = -1;
    RewardKill(2, 0, 0, e->x, e->y);
    if (StageWork[BaseBossDead] == 1) e->state = StateFree;
}

void GunRearms(Enemy* e) {
    const double dx = PlayerHeadX() - e->x;
    const double dy = HeadY() - e->y;
    // The wait is one and a half times the shared delay: 384 frames at 256, 96 at 64. A gun also
    // stays away while the player's head is within 64 px, so it does not return on top of the
    // player.
    if (e->age < StageWork[RearmDelay] * 3 / 2 || dx * dx + dy * dy <= 64.0 * 64.0) return;
    e->targetX = 256;
    e->phase = GunHidden;
    e->state = StateActive;
    e->hitMode = HitNone;
    e->timer = e->timer2 = e->timer4 = 0;
    // Upper and lower guns alike come back with this value, so a re-armed gun opens 161 fight
    // frames later. Its hit points are refilled at that opening.
    e->timer3 = AppearUpper;
    e->activeAge = 0;
    e->frame = -1;
    e->angle = 256;
}

// ---- Barrel -------------------------------------------------------------------------
// work1 its pattern, real1 its swivel, real2 the swivel speed, real3 the swivel
// target, work2 the gun's phase seen last frame, work3 a shot count, work4 the
// beam flag (it ends the aim line).

constexpr int BeamChargeStart = 190;
// The beam barrel counts down from 190: 100 frames of aim line, then 90 frames of beam.
constexpr int BeamStart = 90;

// The shot starts at the muzzle, the given distance ahead of the barrel along its angle, not at
// the barrel's centre.
void BarrelFires(EnemyPart* p, int kind, double muzzle, double speed, double recoil) {
    const double mx = RotatedOffsetX(p->x, muzzle, 0, p->angle);
    const double my = RotatedOffsetY(p->y, muzzle, 0, p->angle);
    FireEnemyBullet(kind, 1, 0, 0, 0, mx, my, speed, p->angle, 64, 0);
    p->recoil = recoil;
}

void FanBarrel(EnemyPart* p, Enemy* gun) {
    // work2 still holds the gun's phase of the last frame, so this is true only on the frame the
    // order arrives. The gun's phase stays 1 through the volley and would otherwise restart it.
    if (gun->phase == 1 && p->work2 != 1) {
        p->real3 = 0;
        p->phase = 1;
        p->work3 = 0;
    }
    if (p->phase > 0) {
        gun->activeAge = 0;
        // Shots fall at swivels of 0, 48 and 96. The first goes at once if the barrel is back at
        // 0; for the others it waits out its recoil, then turns. The shot uses the angle placed
        // earlier in the frame, one turn step behind.
        if (p->recoil <= 0) p->real1 = TurnToward(p->real3, p->real1, p->real2);
        if (p->real1 == p->real3) {
            p->real3 += 48;
            ++p->work3;
            BarrelFires(p, SmallShotKind, 22, 2.4, 4);
            if (p->work3 >= 3) p->phase = 0;
        }
    } else {
        p->real1 = TurnToward(0, p->real1, 1.6);
        // The order is cleared on the frame after the third shot, not with it, so the first barrel
        // of the pair cannot end the attack before the second has had its turn.
        if (gun->phase > 0) gun->phase = 0;
    }
}

// One shot for one order: the gun's phase is cleared in the same call, so no comparison with the
// last frame is needed.
void ShotBarrel(EnemyPart* p, Enemy* gun, int kind, double recoil) {
    p->phase = gun->phase;
    if (p->phase > 0) {
        gun->activeAge = 0;
        gun->phase = 0;
        BarrelFires(p, kind, 27, 3.0, recoil);
        p->phase = 0;
    }
}

void BeamBarrel(EnemyPart* p, Enemy* gun) {
    if (gun->phase == 1 && p->work2 != 1) p->phase = BeamChargeStart;
    if (p->phase > 0) {
        gun->activeAge = 0;
        if (p->phase == BeamChargeStart) {
            RequestSoundEffect(SoundCharge);
            // The aim line and the later beam are the same bullet kind, linked with width 0 here
            // and 24 at BeamStart.
            EnemyBullet* line = FireEnemyBullet(BeamKind, 0, 1, 0, 0, p->x, p->y, 15, p->aimAngle, -1, 0);
            LinkBulletToPart(line, p, 0, 32, 0, 0);
        }
        if (p->phase == BeamStart) {
            p->work4 = 1;
            RequestSoundEffect(SoundBeam);
            EnemyBullet* beam = FireEnemyBullet(BeamKind, 0, 1, 0, 0, p->x, p->y, 15, p->aimAngle, -1, 0);
            LinkBulletToPart(beam, p, 24, 32, 0, 0);
            p->recoil = 16;
        }
        // The gun's phase is held at 1 for the whole countdown, which keeps the aim still, and is
        // released when the count reaches 0.
        if (--p->phase == 0) gun->phase = 0;
    } else {
        p->work4 = 0;
    }
}

}  // namespace

void EnemyStage523Lift(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: LiftSetup(enemy); break;
    case StateActive: LiftActive(enemy); break;
    case StateDying: enemy->state = StateFree; break;
    default: break;
    }
}

void EnemyStage523FinalLift(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: FinalLiftSetup(enemy); break;
    case StateActive: FinalLiftActive(enemy); break;
    case StateDying: enemy->state = StateFree; break;
    default: break;
    }
}

void EnemyStage523BossGate(Enemy* enemy) {
    if (CheckpointNumber != 0) {
        enemy->state = StateFree;
        return;
    }
    // The phase is read before the update so that the step to 1 can be seen. The flag test lets
    // the second gate pass without setting it again.
    const short before = enemy->phase;
    UpdateBossGate(enemy, -1);
    if (before < 1 && enemy->phase == 1 && TestAreaEventFlag(RingTurnedOff) == 0) SetAreaEventFlag(RingTurnedOff);
}

void EnemyStage523WallGun(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: GunSetup(enemy); break;
    case StateActive: GunActive(enemy); break;
    case StateDying: GunDies(enemy); break;
    case GunDestroyed: GunRearms(enemy); break;
    default: break;
    }
}

void PartStage523WallGunBarrel(EnemyPart* part) {
    Enemy* gun = PartOwner(part);
    if (gun == nullptr) return;
    if (part->state == StateNew) {
        part->radius = 32;
        part->work1 = part->frame >= 0 && part->frame <= 3 ? part->frame : 0;
        part->real1 = 0;
        part->state = StateActive;
        part->work2 = part->work3 = part->work4 = 0;
        part->frame = -1;
    } else if (part->state >= StateActive) {
        // The barrel above the axis swivels the opposite way to the one below, so the pair opens
        // like a fan.
        const double side = part->offsetY < 0 ? -1 : 1;
        part->angle = part->aimAngle = WrapAngle(side * part->real1 + gun->angle);
        PlacePartOnOwner(part);
        if (gun->frame >= 2) part->frame = part->work1;
        if (part->work1 == gun->timer) {
            switch (part->work1) {
            case 0: FanBarrel(part, gun); break;
            case 1: ShotBarrel(part, gun, HeavyShotKind, 6); break;
            case 2: BeamBarrel(part, gun); break;
            default: ShotBarrel(part, gun, GuidedShellKind, 11); break;
            }
        }
        // Saved after the pattern has run, so an order that was carried out and cleared this frame
        // is remembered as 0 and the next one counts as new.
        part->work2 = gun->phase;
    }
    // A closed gun cancels whatever the barrel was doing, a beam included. This is also the one
    // place that sets the swivel speed, so it must run before the gun opens.
    if (gun->frame < 2) {
        part->real1 = 0;
        part->work3 = part->work4 = 0;
        part->phase = 0;
        part->frame = -1;
        part->real3 = 0;
        part->real2 = BalanceSpeed(3.2, 2);
    }
    // The barrel takes over the gun's state and so is freed along with it. The test below comes
    // second so that the end of the fight wins over the copied state.
    part->state = gun->state;
    if (BossFightActive == 0) part->state = StateFree;
}

// Guided shell: real1 its start speed, real2 the distance to its target, extra
// the distance flown.
void BulletStage523GuidedShell(EnemyBullet* bullet) {
    EnemyBullet* b = bullet;
    if (b->state == StateNew) {
        StartAreaShot(b, {SoundShot2, 25, 48, 90, false});
        b->extra = 0;
        b->velocityX = b->speed * CosAt(b->moveAngle);
        b->velocityY = b->speed * SinAt(b->moveAngle);
        const double dx = PlayerHeadX() - b->x;
        const double dy = HeadY() - b->y;
        // The range to the player's head is measured once, at launch. The shell flies straight and
        // bursts at that distance even if the player has moved away.
        b->real2 = std::sqrt(dx * dx + dy * dy);
        b->real1 = b->speed;
    } else if (b->state == StateActive) {
        b->velocityX = b->speed * CosAt(b->moveAngle);
        b->velocityY = b->speed * SinAt(b->moveAngle);
        MoveAreaShot(b);
        b->extra += b->speed;
        // The last 16 px slow in proportion: with a start speed of 3 and 8 px left the speed is
        // 1.5. The floor of 1 makes sure the distance is reached.
        if (b->extra >= b->real2) b->state = StateDying;
        else if (b->real2 - b->extra <= 16) b->speed = std::fmax(1.0, (b->real2 - b->extra) * b->real1 / 16);
        AnimateAreaShotFlight(b);
    } else if (b->state == StateDying) {
        // The blast is released only while the picture is below 8, so this relies on the death
        // animation moving the picture on.
        if (b->frame < 8) FireEnemyBullet(BlastKind, 0, 0, 0, 0, b->x, b->y, 0, 0, -1, 0);
        AnimateAreaShotDeath(b);
    }
}

void BulletStage523Blast(EnemyBullet* bullet) {
    EnemyBullet* b = bullet;
    if (b->state == StateNew) {
        b->state = StateActive;
        RequestSoundEffect(SoundGrenadeBlast);
        b->blendMode = BlendAdditive;
        b->blendAmount = 255;
        b->mapTest = 0;
        b->frame = 0;
        b->muzzleFrame = 99;
        b->angle = static_cast<short>(NextRandom() & 1023);
        b->radius = 160;
        b->damage = 90;
        return;
    }
    if (b->state != StateActive && b->state != StateDying) return;
    // Pictures 0 to 3 play once, then 4 to 7 repeat. The hit circle grows with them and stays at
    // 144 from picture 4 on.
    if (b->age % 3 == 0 && ++b->frame > 7) b->frame = 4;
    static constexpr short Radii[5] = {24, 50, 64, 110, 144};
    b->circleRadius[0] = Radii[b->frame < 4 ? b->frame : 4];
    // After 32 frames the blast stops hurting and fades by 16 a frame, so 255 takes 16 frames. The
    // same code serves both states, which lets the fade go on after the change to dying.
    if (b->age > 32) {
        b->state = StateDying;
        b->collides = 0;
        b->blendAmount = ApproachShort(b->blendAmount, 16, 0);
        if (b->blendAmount == 0) b->state = StateFree;
    }
}
