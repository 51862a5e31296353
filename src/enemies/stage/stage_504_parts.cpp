// The parts of the stage 504 giant: the head with its charged beam and the
// core under it (the one vulnerable point, which fires rings of curving
// orbs and carries the boss gauge), the two three-segment arms (the left one
// grips the bridge, the right one carries the hand gun's aim), the side and
// upper guns, the top launchers, the lower body and the right hand's gun.
#include "enemies/stage/stage_504.h"

#include <cmath>

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr int SoundCharge = 32;   // "data/se/enemy_charge.wav"
constexpr int SoundBeam = 35;     // "data/se/enemy_beam2.wav"
constexpr int SoundCatch = 48;    // "data/se/area6/stage504/catch.wav"

constexpr int CommonShotKind = 1;
constexpr int BeamKind = 9;
constexpr int BigShotKind = 10;
constexpr int OrbKind = 20;
constexpr int HandShotKind = 21;
// This has the same number as BeamKind but goes to CreateMissile, not FireEnemyBullet, so the two
// constants are unrelated and must stay separate.
constexpr int TopRocketKind = 9;

constexpr int CoreHitPoints = 32000;
constexpr short Wreck = 4;

// The boss's phases and the grab's steps in its timer (stage_504_boss.cpp).
constexpr short PhaseThrow = 5;
// The three values rise by one in the order of the steps. RunLeftEnd relies on that, as its test
// for TimerArmLowering or above also covers the gripped step.
constexpr int TimerArmRaising = -9999;
constexpr int TimerArmLowering = -9998;
constexpr int TimerGripped = -9997;

double HeadPointX() { return PlayerX + PlayerCircleDx[2]; }
double HeadPointY() { return GetPlayerCircleY(2); }

// The interval threshold: shorter on the lower difficulties.
int Threshold(int n) { return n - 2 * ((3 - Difficulty) * (n / 3) / 3); }

// The parts attack only while the boss walks its first seven steps and the
// player lives.
bool BossAllowsAttack(const Enemy* boss) { return boss->phase >= 0 && boss->phase <= 2 && boss->timer2 <= 6; }
// BossAllowsAttack is kept apart from this test because the head goes on following its target
// after the player dies, while the attack timers stop.
bool AttackAllowed(const Enemy* boss) { return BossAllowsAttack(boss) && PlayerDeathTimer == 0; }

// An attack timer that may run this frame, or is held where it is.
bool RunTimer(EnemyPart* p, const Enemy* boss) {
    if (AttackAllowed(boss)) return true;
    // Nothing in these routines counts a part's timer up, so this step back cancels the increase
    // made elsewhere for the frame.
    p->timer -= 1;
    return false;
}

// A part with hit points of its own holds -1 until the boss has climbed
// into view; then they are its stored value and it can be shot (not touched).
void BecomeVulnerable(EnemyPart* p, const Enemy* boss) {
    // This must run before CopyBrightness in the same frame. Once the part's own brightness has
    // been set to 255 the middle test fails, and the part would keep its -1 hit points and could
    // never be shot. The test on hitPoints also keeps later calls from refilling a damaged part.
    if (boss->brightness == 255 && p->brightness < 255 && p->hitPoints < 0) {
        p->hitPoints = p->auxInt;
        p->hitMode = HitShotsOnly;
    }
}

void CopyBrightness(EnemyPart* p, const Enemy* boss) {
    p->brightness = boss->brightness;
    p->brightnessOverride = boss->brightness;
}

void SetNoCircles(EnemyPart* p) {
    for (int i = 0; i < PartCircleCount; ++i) p->circleRadius[i] = -1;
}

void SetOneCircle(EnemyPart* p, short radius) {
    SetNoCircles(p);
    p->circleRadius[0] = radius;
    p->circleOffsetX[0] = 0;
    p->circleOffsetY[0] = 0;
}

void HoldShotPoints(EnemyPart* p, int points) {
    // The real points wait in auxInt until BecomeVulnerable moves them to hitPoints, so auxInt
    // must not be used for anything else on these parts.
    p->auxInt = points;
    p->hitPoints = -1;
    p->hitMode = HitNone;
}

// ---- Head and core ---------------------------------------------------------------
// Head: work3 the hold counter after a beam, work4 1 while the beam is out.
// Core: work1 the count of a phase, work2 the orb parameter, work3 the
// interval base.

void RunHead(EnemyPart* p, Enemy* boss) {
    if (p->state == StateNew) {
        p->radius = 96.0;
        SetNoCircles(p);
        p->hitMode = HitNone;
        p->aimAngle = 256.0;
        p->angle = 256.0;
        p->state = StateActive;
        return;
    }
    if (p->state >= StateDying) {
        p->state = StateFree;
        return;
    }
    PlacePartOnOwner(p);
    CopyBrightness(p, boss);
    double target = ClampAngleToArc(0, 64, 448, AngleBetween(p->x, p->y + p->bodyOffsetY, HeadPointX(), HeadPointY()));
    // Angles run 1024 to the turn with y growing downward, so 256 is straight down, the rest pose
    // the head returns to when the boss is not in its attacking walk.
    if (!BossAllowsAttack(boss)) target = 256.0;
    const bool running = RunTimer(p, boss);
    const int n = BalanceFrames(192 + 16 * StageWork[3], 2);
    // With n at 384, Threshold gives 128, 214, 300 or 384 frames for Difficulty 0 to 3. Phase then
    // serves as a countdown from 190, and the block below already handles its first step in this
    // frame.
    if (running && p->phase == 0 && p->timer >= Threshold(n)) {
        p->phase = 190;
        p->timer = 0;
    }
    if (p->phase > 0) {
        // Clearing the timer on each frame of the countdown makes the next interval start only
        // when the beam is over. The countdown itself does not look at running, so a beam once
        // begun is played to its end.
        p->timer = 0;
        p->work3 = 40;
        if (p->phase == 190) {
            RequestSoundEffect(SoundCharge);
            EnemyBullet* charge = FireEnemyBullet(BeamKind, 0, 1, 0, 0, p->x, p->y, 15.0, p->angle, -1, 0);
            LinkBulletToPart(charge, p, 0, 50, 0, 0);
        }
        // The beam follows the charge by 100 frames when Difficulty is 2 or more (190 to 90) and
        // by 130 below that (190 to 60). The rest of the countdown is the time the head stays
        // committed to it.
        if (p->phase == (Difficulty >= 2 ? 90 : 60)) {
            p->work4 = 1;
            RequestSoundEffect(SoundBeam);
            EnemyBullet* beam = FireEnemyBullet(BeamKind, 0, 1, 0, 0, p->x, p->y, 15.0, p->angle, -1, 0);
            LinkBulletToPart(beam, p, 64, 52, 0, 0);
            p->recoil = 16.0;
        }
        --p->phase;
        // On HARD and INSANE the end of the charge and the beam track the player.
        if (Difficulty >= 2 && p->phase <= 90) p->aimAngle = TurnToward(target, p->aimAngle, 0.6);
    } else {
        p->work4 = 0;
        // Work3 was refilled to 40 on each frame of the countdown, so the head stays still for 40
        // frames after it and only then turns again, four times as fast as during a beam.
        if (p->work3 > 0) --p->work3;
        else p->aimAngle = TurnToward(target, p->aimAngle, 2.4);
    }
    p->angle = p->aimAngle;
}

struct Ring {
    int count;
    int first;
    int step;
};

// The core's ring by the walk cycles done.
Ring RingOf(int cycles) {
    // Each step is a full turn of 1024 divided by the count and rounded, so the last gap may
    // differ by a unit or two. Five orbs from 768 in steps of 205 leave at 768, 973, 154, 359 and
    // 564 once wrapped.
    if (cycles <= 1) return {4, 128, 256};
    if (cycles <= 3) return {5, 768, 205};
    if (cycles <= 5) return {6, 256, 171};
    if (cycles <= 7) return {7, 768, 146};
    return {8, 64, 128};
}

// The core runs a four-phase cycle: 0 waits on the timer, 1 opens the frames, 2 fires the ring and
// 3 closes them. It is placed on the head and copies its angle, and its destruction is what starts
// the boss's death.
void RunCore(EnemyPart* p, Enemy* boss) {
    if (p->state == StateNew) {
        p->radius = 64.0;
        HoldShotPoints(p, CoreHitPoints);
        p->angle = 256.0;
        SetOneCircle(p, 54);
        // The maximum is added once at set-up, while the current points are added on each active
        // frame at the end of this routine.
        BossGaugeMax += CoreHitPoints;
        p->work1 = 0;
        p->work2 = 0;
        p->work3 = 384;
        // The timer starts part of the way through the interval, so the first ring comes sooner
        // than the later ones.
        p->timer = 192;
        p->state = StateActive;
        return;
    }
    if (p->state == StateDying) {
        SpawnExplosionHuge(1, 0, 0, p->x, p->y);
        // Only an active boss is moved to dying, so a death already under way is not started
        // again.
        if (boss->state == StateActive) boss->state = StateDying;
        p->state = StateFree;
        return;
    }
    if (p->state != StateActive) return;
    PlacePartOnParent(p);
    if (const EnemyPart* head = PartParent(p)) p->angle = head->angle;
    BecomeVulnerable(p, boss);
    CopyBrightness(p, boss);
    // The orbs start 20 units behind the core's centre along its angle. With the core facing
    // straight down that is 20 units above it.
    const double originX = RotatedOffsetX(p->x, -20.0, 0.0, p->angle);
    const double originY = RotatedOffsetY(p->y, -20.0, 0.0, p->angle);
    const bool running = RunTimer(p, boss);
    // The base grows by 16 frames for each step of StageWork[3]: 0 gives 192, 12 gives 384 and 24
    // gives 576, the same values as the head's formula.
    const int n = BalanceFrames(384 + (StageWork[3] - 12) * 384 / 24, 2);
    if (p->phase == 0 && p->timer >= Threshold(n)) {
        p->timer = 0;
        // The timer is cleared even when attacks are held, so an interval that ends at such a
        // moment is lost and a whole new one has to pass.
        if (running) {
            p->phase = 1;
            p->work1 = 0;
            // The parameter handed to the orbs flips between 1 and 0 from one ring to the next,
            // starting with 1.
            p->work2 ^= 1;
        }
    }
    switch (p->phase) {
    case 1:
        ++p->work1;
        p->timer = 0;
        // One frame every 3 counts takes the core from frame 0 to 3 in 9 counts. The ring comes at
        // count 48 of the next phase, 57 frames after the cycle began.
        if (p->work1 % 3 == 0) ++p->frame;
        if (p->frame >= 3) {
            p->phase = 2;
            p->work1 = 0;
        }
        break;
    case 2: {
        ++p->work1;
        if (p->work1 == 48) {
            const Ring ring = RingOf(StageWork[4]);
            for (int k = 0; k < ring.count; ++k) {
                FireEnemyBullet(OrbKind, 1, 1, 0, static_cast<short>(p->work2), originX, originY, 2.4,
                                WrapAngleInt(ring.first + k * ring.step), 192, 0);
            }
        }
        if (p->work1 >= 60) {
            p->phase = 3;
            p->work1 = 0;
        }
        break;
    }
    // Closing takes one frame every 4 counts, so 12 in all. The timer has been counting since the
    // opening ended, so phases 2 and 3 are part of the next interval.
    case 3:
        ++p->work1;
        if (p->work1 % 4 == 0 && p->frame > 0) --p->frame;
        if (p->frame <= 0) p->phase = 0;
        break;
    default:
        break;
    }
    // While the core is still held its hitPoints is -1, and that is what goes into the gauge's
    // sum.
    if (p->state == StateActive) BossGaugeHp += p->hitPoints;
}

// ---- Arms ------------------------------------------------------------------------
// real1, real2 the target point that the arm end writes; the right arm end
// keeps its aim in aimAngle and its interval base in work3.

constexpr short LeftUpper = 0;
constexpr short RightUpper = 1;
constexpr short LeftForearm = 2;
constexpr short RightForearm = 3;
constexpr short LeftEnd = 4;
constexpr short RightEnd = 5;

// The comparison is exact, so it relies on TurnToward landing on the target itself. If the turn
// stopped just short, the grab would never move to its next step.
bool Reached(double a, double b) { return a == b; }

// From boss phase -1 on, the arm is solved as a triangle of two equal sides of 112 units, the
// upper arm and the forearm, with the arm end as its far corner. Before that the left arm plays
// the grab, passing its progress on through the boss's timer, and the right arm keeps its angle.
void RunUpperArm(EnemyPart* p, Enemy* boss, bool left) {
    PlacePartOnOwner(p);
    if (boss->phase >= -1) {
        double d = std::hypot(p->real1 - p->x, p->real2 - p->y);
        if (d == 0.0) d = 1.0;
        // Half the distance over 112 is the cosine of the angle at the shoulder, hence d / 224. At
        // d = 112 that is 60 degrees, or 170 units after truncation. Beyond 224 the end is out of
        // reach, acos would have no result, and the arm simply points straight at it.
        const int e = d > 224.0 ? 0 : TruncToInt(std::acos(d / 224.0) * 512.0 / 3.14159265358979323846);
        const int toward = AngleBetween(p->x, p->y, p->real1, p->real2);
        // The opposite signs bend the two elbows to opposite sides.
        p->angle = WrapAngleInt(left ? toward + e : toward - e);
        return;
    }
    if (!left) return;
    if (boss->timer == TimerArmRaising) {
        p->angle = TurnToward(448.0, p->angle, 3.2);
        if (Reached(p->angle, 448.0)) boss->timer = TimerArmLowering;
    } else if (boss->timer == TimerArmLowering) {
        p->angle = TurnToward(384.0, p->angle, 6.4);
        if (Reached(p->angle, 384.0)) {
            // Moving the timer on also ends this branch, so the shake and the sound happen once.
            boss->timer = TimerGripped;
            StartScreenShake(16);
            RequestSoundEffect(SoundCatch);
        }
    }
}

// The arm end drives the chain from the far side: it writes its place into real1 and real2 of the
// forearm and the upper arm, which bend to meet it. An arm piece that runs before the end in a
// frame uses the end's place from the frame before.
void TellParents(EnemyPart* end) {
    EnemyPart* forearm = PartParent(end);
    if (forearm == nullptr) return;
    forearm->real1 = end->x;
    forearm->real2 = end->y;
    if (EnemyPart* upper = PartParent(forearm)) {
        upper->real1 = end->x;
        upper->real2 = end->y;
    }
}

// During the grab the end hangs on the forearm. From boss phase -1 on the dependence is reversed:
// the end is pinned to the point in StageWorkReal[0] and [1], and the arm follows it. The parents
// are told in both cases, so their target is already current at the change.
void RunLeftEnd(EnemyPart* p, const Enemy* boss) {
    if (boss->phase < -1) {
        PlacePartOnParent(p);
        if (boss->timer >= TimerArmLowering) p->angle = TurnToward(256.0, p->angle, 6.4);
    } else {
        p->x = StageWorkReal[0];
        p->y = StageWorkReal[1];
        if (boss->phase == PhaseThrow) p->angle = TurnToward(512.0, p->angle, 4.0);
        else if (boss->phase >= 0) p->angle = TurnToward(256.0, p->angle, 6.4);
    }
    TellParents(p);
}

void RunRightEnd(EnemyPart* p, const Enemy* boss) {
    if (boss->phase < -1) {
        PlacePartOnParent(p);
    } else {
        double tx = boss->x + 320.0;
        if (tx > 928.0) tx = 928.0;
        double ty = StageWorkReal[2];
        const double apart = std::fabs(tx - PlayerX);
        // The hand lifts as the player comes within 192 units sideways of its target: at 64 units
        // apart it rises by 64, and directly in line by 96.
        if (apart < 192.0) ty -= (192.0 - apart) / 2.0;
        p->x = Approach(p->x, 2.4, tx);
        p->y = Approach(p->y, 2.4, ty);
        // The aim turns only in phase 0. Once the interval below has set phase 1 it stays frozen
        // until the phase is put back from outside this routine.
        if (p->phase == 0) {
            const double wanted = ClampAngleToArc(0, 240, 512, AngleBetween(p->x, p->y, HeadPointX(), HeadPointY()));
            p->aimAngle = TurnToward(wanted, p->aimAngle, 4.8);
        }
        p->angle = p->aimAngle;
        const bool running = RunTimer(p, boss);
        // StageWork[3] at 0, 12 or 24 gives a base of 256, 512 or 768 frames.
        const int n = BalanceFrames(512 + (StageWork[3] - 12) * 512 / 24, 2);
        if (p->timer >= Threshold(n)) {
            p->timer = 0;
            if (running) p->phase = 1;
        }
    }
    TellParents(p);
}

void RunArm(EnemyPart* p, Enemy* boss) {
    // An arm piece's frame is its role number, not an animation step, and must stay unchanged for
    // the life of the part.
    const short sub = static_cast<short>(p->frame);
    if (p->state == StateNew) {
        // The role numbers are ordered so that the four segments come before the two ends, and
        // this kind of comparison depends on it.
        p->radius = sub <= RightForearm ? 160.0 : 96.0;
        SetNoCircles(p);
        p->hitMode = HitNone;
        // A segment is created with an angle relative to the boss, which is made absolute here
        // once. The ends keep the angle they were given.
        if (sub <= RightForearm) p->angle = WrapAngleInt(TruncToInt(p->angle) + boss->angle);
        p->aimAngle = p->angle;
        if (sub == RightEnd) {
            p->work3 = 512;
            p->timer = 256;
        }
        p->state = StateActive;
        return;
    }
    if (p->state == StateDying) {
        SpawnExplosionLarge(1, 0, 0, p->x, p->y);
        p->state = StateFree;
        return;
    }
    if (p->state != StateActive) return;
    CopyBrightness(p, boss);
    switch (sub) {
    case LeftUpper:
    case RightUpper: RunUpperArm(p, boss, sub == LeftUpper); break;
    case LeftForearm:
    case RightForearm:
        // The forearm has to be placed first, since its angle is measured from the elbow where it
        // now sits.
        PlacePartOnParent(p);
        if (boss->phase >= -1) p->angle = AngleBetween(p->x, p->y, p->real1, p->real2);
        break;
    case LeftEnd: RunLeftEnd(p, boss); break;
    case RightEnd: RunRightEnd(p, boss); break;
    default: p->state = StateFree; break;
    }
}

// ---- Turrets ---------------------------------------------------------------------
// work1 the count of a phase, work4 a side gun's wait before it opens.

constexpr short SideGun = 0;
// The role numbers are also the first animation frame of each kind of turret, so a new turret's
// frame tells which kind it is.
constexpr short UpperGun = 6;
constexpr short Launcher = 12;

struct GunRole {
    short radius;
    int hitPoints;
    double muzzle;
    int intervalBase;
    short firstFrame, lastFrame, wreckFrame;
};
constexpr GunRole SideGunRole = {16, 4000, 7.0, 192, 0, 3, 4};
constexpr GunRole UpperGunRole = {32, 12000, 14.0, 512, 6, 9, 10};

// The muzzle distances here match those in the two roles, which RunGun aims from, so they need to
// change together.
void FireGun(const EnemyPart* p, bool upper) {
    const double mx = RotatedOffsetX(p->x, upper ? 14.0 : 7.0, 0.0, p->aimAngle);
    const double my = RotatedOffsetY(p->y, upper ? 14.0 : 7.0, 0.0, p->aimAngle);
    if (!upper) {
        FireEnemyBullet(CommonShotKind, 1, 0, 0, 0, mx, my, 2.4, p->aimAngle, 192, 0);
        return;
    }
    // The big shots leave in a fan, one straight ahead and one 96 units, about 34 degrees, to each
    // side.
    static const double spread[3] = {-96.0, 96.0, 0.0};
    for (double da : spread) {
        FireEnemyBullet(BigShotKind, 1, 0, 0, 0, mx, my, 3.6, WrapAngle(p->aimAngle + da), 192, 0);
    }
}

void RunGun(EnemyPart* p, Enemy* boss, bool upper) {
    const GunRole& role = upper ? UpperGunRole : SideGunRole;
    if (p->state == StateNew) {
        p->radius = role.radius;
        SetOneCircle(p, role.radius);
        HoldShotPoints(p, role.hitPoints);
        p->aimAngle = p->angle;
        p->state = StateActive;
        return;
    }
    if (p->state == StateDying) {
        if (upper) SpawnExplosionLarge(1, 0, 0, p->x, p->y);
        else SpawnExplosionSmall(1, 0, p->x, p->y);
        // A destroyed gun stays in place as a wreck that can't be hit, and is freed only when the
        // boss's own frame becomes 1.
        p->frame = role.wreckFrame;
        p->state = Wreck;
        p->phase = 0;
        p->hitMode = HitNone;
        return;
    }
    if (p->state == Wreck) {
        PlacePartOnOwner(p);
        if (boss->frame == 1) p->state = StateFree;
        return;
    }
    if (p->state != StateActive) return;
    PlacePartOnOwner(p);
    BecomeVulnerable(p, boss);
    CopyBrightness(p, boss);
    const double mx = RotatedOffsetX(p->x, role.muzzle, 0.0, p->aimAngle);
    const double my = RotatedOffsetY(p->y, role.muzzle, 0.0, p->aimAngle);
    // The aim is measured from the muzzle, whose place comes from the previous frame's aim, so the
    // shot's line and not the gun's centre points at the player.
    p->aimAngle = TurnToward(AngleBetween(mx, my, HeadPointX(), HeadPointY()), p->aimAngle, 4.8);
    p->angle = p->aimAngle;
    const bool running = RunTimer(p, boss);
    if (p->timer >= Threshold(BalanceFrames(role.intervalBase, 2))) {
        p->timer = 0;
        if (running) {
            p->phase = 1;
            p->work1 = 0;
            p->work2 = 0;
            if (!upper) p->work4 = 0;
        }
    }
    switch (p->phase) {
    case 1:
        // Side guns open in pairs, one after the other: indices 12 and 13 start at once, 10 and 11
        // wait 24 frames, 8 and 9 wait 48. Their timer keeps running during the wait, while an
        // upper gun's is held at 0 as it opens.
        if (!upper && p->work4 < ((13 - p->indexInOwner) / 2) * 24) {
            ++p->work4;
            break;
        }
        ++p->work1;
        if (upper) p->timer = 0;
        if (p->work1 % 3 == 0) ++p->frame;
        if (p->frame >= role.lastFrame) {
            p->phase = 2;
            p->work1 = 0;
        }
        break;
    case 2:
        ++p->work1;
        if (p->work1 == 8) FireGun(p, upper);
        if (p->work1 >= 12) {
            p->phase = 3;
            p->work1 = 0;
        }
        break;
    case 3:
        ++p->work1;
        // The guard stops the closing at the role's first frame, since the frames below an upper
        // gun's 6 do not belong to it.
        if (p->work1 % 4 == 0 && p->frame > role.firstFrame) --p->frame;
        if (p->frame <= role.firstFrame) p->phase = 0;
        break;
    default:
        break;
    }
}

void RunLauncher(EnemyPart* p, const Enemy* boss) {
    if (p->state == StateNew) {
        p->radius = 32.0;
        SetNoCircles(p);
        p->hitMode = HitNone;
        p->state = StateActive;
        return;
    }
    if (p->state >= StateDying) {
        // The effect gets a random direction out of the whole turn of 1024.
        SpawnEffect(p->x, p->y, static_cast<short>(NextRandom() % 1024), 0.0, 1.0, 0, 2, 0);
        p->state = StateFree;
        return;
    }
    PlacePartOnOwner(p);
    CopyBrightness(p, boss);
    // It opens while the bridge is thrown up high, and shuts again after.
    if (p->age % 4 == 0) {
        // The frame moves by one step every 4 frames between 12 and 15, so the hatch can reverse
        // halfway if the height crosses the limit again.
        if (StageWorkReal[4] <= 2464.0) {
            if (p->frame < Launcher + 3) ++p->frame;
        } else if (p->frame > Launcher) {
            --p->frame;
        }
    }
    // The count restarts whenever the hatch is not fully open, so each opening launches again. As
    // it then only rises, each of the two launching hatches, 0 and 5, fires once per opening, and
    // the others just open and shut.
    if (p->frame != Launcher + 3) {
        p->work1 = 0;
        return;
    }
    ++p->work1;
    if ((p->indexInOwner == 0 && p->work1 == 16) || (p->indexInOwner == 5 && p->work1 == 24)) {
        CreateMissile(TopRocketKind, 0, p->x, p->y - 32.0, 768);
    }
}

}  // namespace

// The same routine serves two parts, told apart by whether they have a parent. Either one is freed
// as soon as its owner is gone.
void PartStage504Head(EnemyPart* part) {
    Enemy* boss = PartOwner(part);
    if (boss == nullptr) {
        part->state = StateFree;
        return;
    }
    if (part->parent >= 0) RunCore(part, boss);   // the core hangs on the head
    else RunHead(part, boss);
}

void PartStage504Arm(EnemyPart* part) {
    Enemy* boss = PartOwner(part);
    if (boss == nullptr) {
        part->state = StateFree;
        return;
    }
    RunArm(part, boss);
}

void PartStage504Turret(EnemyPart* part) {
    Enemy* boss = PartOwner(part);
    if (boss == nullptr) {
        part->state = StateFree;
        return;
    }
    const int sub = part->state == StateNew ? part->frame : part->auxShort;
    // The role has to be saved on the first call, because frame is animated from then on and would
    // no longer tell the kinds apart.
    if (part->state == StateNew) part->auxShort = static_cast<short>(part->frame);
    switch (sub) {
    case SideGun: RunGun(part, boss, false); break;
    case UpperGun: RunGun(part, boss, true); break;
    case Launcher: RunLauncher(part, boss); break;
    default: part->state = StateFree; break;
    }
}

void PartStage504LowerBody(EnemyPart* part) {
    Enemy* boss = PartOwner(part);
    if (boss == nullptr) {
        part->state = StateFree;
        return;
    }
    // There is no return after the set-up, so the piece is already placed and lit on its first
    // frame.
    if (part->state == StateNew) {
        part->radius = 160.0;
        SetNoCircles(part);
        part->hitMode = HitNone;
        part->state = StateActive;
    }
    // A drawn piece only: it stays under the boss through its death.
    PlacePartOnOwner(part);
    CopyBrightness(part, boss);
}

// A volley runs while phase is 1, which has to be set from outside this routine. The gun then
// opens, fires five rounds and sets phase 2 to show that it is done. In other phases it closes and
// clears its counters, ready for the next volley.
void PartStage504HandGun(EnemyPart* part) {
    Enemy* hand = PartOwner(part);
    if (hand == nullptr || part->state >= StateDying) {
        part->state = StateFree;
        return;
    }
    EnemyPart* p = part;
    if (p->state == StateNew) {
        p->radius = 48.0;
        SetNoCircles(p);
        p->hitMode = HitNone;
        p->blendMode = 2;
        p->work1 = p->work2 = p->work3 = 0;
        p->state = StateActive;
        return;
    }
    PlacePartOnOwner(p);
    p->angle = hand->angle;
    p->blendAmount = hand->blendAmount;
    if (p->phase != 1) {
        p->work1 = p->work2 = p->work3 = 0;
        if (p->age % 3 == 0 && p->frame > 0) --p->frame;
        return;
    }
    ++p->work1;
    if (p->frame < 3) {
        if (p->work1 % 3 == 0) ++p->frame;
        return;
    }
    ++p->work3;
    // From a closed gun, frame 3 is reached at work1 = 9 and work3 passes 16 at work1 = 26. The
    // rounds then fall on 30, 36, 42, 48 and 54.
    if (p->work3 > 16 && p->work1 % 6 == 0) {
        // Each pair is a muzzle's place relative to the gun, turned with it. All five shots leave
        // along the same angle, so they fly side by side.
        static const double muzzles[5][2] = {{11, -34}, {19, -22}, {20, -10}, {20, 4}, {20, 38}};
        for (const auto& m : muzzles) {
            FireEnemyBullet(HandShotKind, 1, 0, 0, 0, RotatedOffsetX(p->x, m[0], m[1], p->angle),
                            RotatedOffsetY(p->y, m[0], m[1], p->angle), 2.8, p->angle, 192, 0);
        }
        if (++p->work2 >= 5) p->phase = 2;
    }
}
