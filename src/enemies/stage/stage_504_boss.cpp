// Stage 504, the giant on the bridge: the boss climbs out of the abyss beside
// the bridge, grips its left end, lifts it and then walks seven steps at a
// time toward the player, centres and throws the bridge (and the player on
// it) into the air; the bridge falls back into its hand. It dies when its
// core is destroyed and sinks back into the abyss. Its phase, published in
// StageWork[2], is the clock the bridge, the hands and the parts follow.
#include "enemies/stage/stage_504.h"
#include "enemies/stage/boss_protocol.h"

#include <cmath>

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

// Runs the boss, the bridge and the two hands, each through an entry routine that switches on its
// state and sets itself up before it acts. They keep no pointers to one another: StageWork[0] and
// StageWork[1] carry the slots of boss and bridge, StageWork[2] the phase the boss publishes.
// Control passes both ways, since the boss times its steps, centring and wind-up, while the bridge
// moves the boss's phase on when a lift, throw, flight or catch ends. A dying boss no longer
// publishes its phase, so the death values written there stay.
constexpr short BossFlag = 0;
constexpr int HandCode = 33 + 128;   // band 2
constexpr int SoundWalk = 47;        // "data/se/area6/stage504/enemy_walk0.wav"
constexpr int SoundCatch = 48;       // "data/se/area6/stage504/catch.wav"
constexpr int SoundThrow = 49;       // "data/se/area6/stage504/throw.wav"
constexpr int SoundBossDeath = 25;   // "data/se/boss_death.wav"

// Entered from BossStartDeath, so that the body goes on running after its StateDying frame instead
// of being freed at once.
constexpr short Sinking = 4;

// The boss's phases.
enum BossPhase : short {
    // While a negative phase holds, BossActive derives the vertical speed from moveAngle and
    // speed; from ChooseStep on, the steps set velocityY themselves.
    Climb = -3,
    Grab = -2,
    Lift = -1,
    ChooseStep = 0,
    StepLeft = 1,
    StepRight = 2,
    Centred = 3,
    WindUp = 4,
    Throw = 5,
    Flight = 6,
    Catch = 7,
};

// What the bridge reads in StageWork[2] besides the boss's phase.
constexpr short BridgeJustMade = -2;
// This and BridgeSettled lie below -9998, the lower end of the range in which BridgeActive
// recomputes its vertical speed, so a falling bridge keeps its own velocityY.
constexpr short BossDying = -9999;
constexpr short BridgeSettled = -10000;

// The grab's steps, in the boss's timer.
constexpr int TimerClimbing = -10000;
constexpr int TimerArmRaising = -9999;
// The order of the values counts: hands fade in once the boss's timer is at or above this one,
// which stays true for the ordinary counts from 0 up that follow.
constexpr int TimerArmLowering = -9998;
constexpr int TimerGripped = -9997;

constexpr double LastClimbY = 2560.0;
constexpr double ClimbStep = 96.0;
// Starting at x 576 with steps of 64, the body stands on 448, 512, 576, 640 or 704, so it can meet
// the centre exactly.
constexpr double LeftmostStep = 448.0;
constexpr double RightmostStep = 704.0;
constexpr double CentreX = 640.0;
constexpr int StepsPerCycle = 6;      // a cycle's later steps only head for the centre
constexpr int CentredSteps = 9999;
constexpr double SinkEndY = 3040.0;
constexpr double RewardY = 2592.0;

// Part kinds and list entries (Part roles in stage_504_parts.cpp).
constexpr short HeadKind = 30;
constexpr short ArmKind = 31;
constexpr short TurretKind = 32;
constexpr short LowerBodyKind = 33;
constexpr short PlankKind = 35;
constexpr short RightArmEndEntry = 6;
constexpr short HeadEntry = 14;
constexpr short CoreEntry = 15;

// A parent has to stand earlier in the table than its children, because BossSetup looks it up
// while attaching: arm entry 3 hangs on 1, entry 5 on 3, and the core (15) on the head (14).
struct PartPlace {
    bool listB;
    short entry;
    short kind;
    short sub;
    double x, y;
    int angle;
    short parentEntry;   // in the same list, -1 none
};

// In the order they are made: lower body, left arm, right arm, side guns,
// upper guns, top launchers, head, core.
constexpr PartPlace BossParts[] = {
    {false, 0, LowerBodyKind, 0, 0, 208, 0, -1},
    {false, 1, ArmKind, 0, -165, -29, 384, -1},
    {false, 3, ArmKind, 2, 112, 0, 192, 1},
    {false, 5, ArmKind, 4, 112, 0, 192, 3},
    {false, 2, ArmKind, 1, 165, -29, 128, -1},
    {false, 4, ArmKind, 3, 112, 0, 320, 2},
    {false, 6, ArmKind, 5, 112, 0, 320, 4},
    {true, 8, TurretKind, 0, -121, -112, 256, -1},
    {true, 9, TurretKind, 0, 121, -112, 256, -1},
    {true, 10, TurretKind, 0, -132, -76, 256, -1},
    {true, 11, TurretKind, 0, 132, -76, 256, -1},
    {true, 12, TurretKind, 0, -143, -41, 256, -1},
    {true, 13, TurretKind, 0, 143, -41, 256, -1},
    {true, 6, TurretKind, 6, -72, -152, 256, -1},
    {true, 7, TurretKind, 6, 72, -152, 256, -1},
    {true, 0, TurretKind, 12, -97, -217, 768, -1},
    {true, 1, TurretKind, 12, 97, -217, 768, -1},
    {true, 2, TurretKind, 12, -72, -217, 768, -1},
    {true, 3, TurretKind, 12, 72, -217, 768, -1},
    {true, 4, TurretKind, 12, -47, -217, 768, -1},
    {true, 5, TurretKind, 12, 47, -217, 768, -1},
    {true, HeadEntry, HeadKind, 4, 0, -48, 0, -1},
    {true, CoreEntry, HeadKind, 0, 0, 0, 0, HeadEntry},
};

// Turns a list entry into a live part; an entry past the count, a slot outside the pool and a
// freed part all give null, so callers must test the result.
EnemyPart* Entry(const Enemy* e, bool listB, int n) {
    const short* list = listB ? e->partListB : e->partListA;
    const short count = listB ? e->partCountB : e->partCountA;
    if (n < 0 || n >= count) return nullptr;
    const int slot = list[n];
    if (slot < 0 || slot >= EnemyPartPoolSize) return nullptr;
    EnemyPart* p = &EnemyPartPool[slot];
    return p->state == StateFree ? nullptr : p;
}

// A ramp toward a target d px away: within 16 px it slows in proportion (at
// least by the acceleration), farther away it speeds up to its top speed, with
// the step sound when it starts from rest (the bridge's ramps are silent).
void Ramp(Enemy* e, double d, bool sound) {
    // With a top speed of 0.8 and 4 px to go the speed is 4 x 0.8 / 16 = 0.2. The floor of work1
    // keeps the approach from shrinking without end.
    if (d < 16.0) {
        e->speed = std::fmax(d * e->work0 / 16.0, e->work1);
        return;
    }
    // Arrival sets the speed back to 0, so each pull of the climb and each walking step sounds
    // once.
    if (sound && e->speed == 0.0 && e->work0 != 0.0) RequestSoundEffect(SoundWalk);
    e->speed = Approach(e->speed, e->work1, e->work0);
}

// The body settles down to its rest height.
void Settle(Enemy* e) {
    // y grows downward, so the body sinks at up to 0.4 a frame until it is at or below work3, the
    // height stored during the lift.
    e->velocityY = Approach(e->velocityY, 0.1, 0.4);
    if (e->y >= e->work3) {
        e->y = e->work3;
        e->velocityY = 0.0;
    }
}

// 1 for each side gun still standing, 3 for each upper gun.
int GunScore(const Enemy* e) {
    // Entries 6 and 7 count 3 and entries 8 to 13 count 1, so the full score is 12; a gun that is
    // dying no longer counts.
    int score = 0;
    for (int n = 6; n <= 13; ++n) {
        const EnemyPart* gun = Entry(e, true, n);
        if (gun != nullptr && gun->state == StateActive) score += n <= 7 ? 3 : 1;
    }
    return score;
}

// A missing part counts as idle, otherwise a destroyed one would hold the boss in Centred for
// good.
bool Idle(const EnemyPart* p) { return p == nullptr || p->phase == 0; }

void BossSetup(Enemy* e) {
    if (FreeBeatenBoss(e, BossFlag)) return;
    e->radius = 256.0;
    e->hitPoints = e->maxHitPoints = -1;
    e->activationMarginX = -1;
    e->activationMarginY = -1;
    e->hitMode = HitNone;
    e->frame = 0;
    e->airborne = 1;
    e->state = StateActive;
    for (const PartPlace& p : BossParts) {
        EnemyPart* parent = p.parentEntry < 0 ? nullptr : Entry(e, p.listB, p.parentEntry);
        if (p.listB) AttachPartB(e, p.entry, p.kind, p.x, p.y, p.angle, parent, p.sub);
        else AttachPartA(e, p.entry, p.kind, p.x, p.y, p.angle, parent, p.sub);
        // Attaching can leave the boss itself free; setup then stops before the hands are made or
        // the slot is published.
        if (e->state == StateFree) return;
    }
    e->x = 576.0;
    e->y = 3136.0;
    e->phase = Climb;
    e->angle = 0;
    // The core carries the gauge: the body adds nothing to its full value.
    e->countsForBoss = 1;
    // The hands find the boss through this slot, so it is stored before they are created.
    StageWork[0] = e->slot;
    BossCounter = 2;
    BossFightActive = 1;
    CreateEnemy(HandCode, 2, e->x, e->y, 0, -1, -1, 0, 0);
    CreateEnemy(HandCode, 3, e->x, e->y, 0, -1, -1, 0, 0);
    e->speed = 0.0;
    e->timer = TimerClimbing;
    e->moveAngle = 768.0;
    e->timer2 = e->timer3 = e->timer4 = 0;
    e->work0 = 1.6;
    e->work1 = 0.1;
    e->brightness = 0;
    // During the climb work2 is the next height to pull up to, here one ClimbStep above the start:
    // 3136 - 96 = 3040.
    e->work2 = 3040.0;
    e->work3 = 0.0;
    StageWork[3] = 0;
    StageWork[4] = 0;
}

// Waits 33 frames, then picks the next x in work2 and the phase that walks there. timer2 counts
// the steps of the cycle and timer the pause; both must be 0 when a cycle begins.
void ChooseNextStep(Enemy* e) {
    ++e->timer;
    if (e->timer <= 32) return;
    ++e->timer2;
    if (e->timer2 >= CentredSteps) return;
    // After six steps the player no longer matters: the body walks toward 640 until it stands
    // there, which from 448 takes three more steps.
    if (e->timer2 > StepsPerCycle) {
        if (std::fabs(e->x - CentreX) < 8.0) {
            e->x = CentreX;
            e->timer2 = CentredSteps;
            e->timer = 0;
            e->phase = Centred;
            // Counts the throws begun; RiseRockets shortens its interval by it.
            ++StageWork[4];
            return;
        }
        e->work2 = e->x > CentreX ? e->x - 64.0 : e->x + 64.0;
    } else if (e->x > PlayerX) {
        // At the edge the step turns round: from 448 with the player to the left, 384 would be
        // below the limit, so the target becomes 512.
        e->work2 = e->x - 64.0 < LeftmostStep ? e->x + 64.0 : e->x - 64.0;
    } else {
        e->work2 = e->x + 64.0 > RightmostStep ? e->x - 64.0 : e->x + 64.0;
    }
    if (e->x > e->work2) {
        e->moveAngle = 512.0;
        e->phase = StepLeft;
    } else {
        e->moveAngle = 0.0;
        e->phase = StepRight;
    }
    // The lift left both values at zero, and Ramp would give no speed at all without them.
    e->work0 = 0.8;
    e->work1 = 0.05;
    Settle(e);
}

void TakeStep(Enemy* e) {
    // The test uses the position before this frame's move, so a step that overshoots is caught on
    // the next frame and put exactly on its target, which keeps x on the 64 px grid.
    const bool arrived = (e->phase == StepLeft && e->work2 >= e->x) || (e->phase == StepRight && e->work2 <= e->x);
    if (arrived) {
        e->x = e->work2;
        e->timer = 0;
        e->speed = 0.0;
        e->velocityX = 0.0;
        e->phase = ChooseStep;
        return;
    }
    const double d = std::fabs(e->work2 - e->x);
    if (d < 16.0) {
        Ramp(e, d, true);
        Settle(e);
    } else {
        Ramp(e, d, true);
        // The body rises at up to 0.2 a frame while it is 16 px or more from the target and
        // settles again over the rest, which gives the walk its bob.
        e->velocityY = Approach(e->velocityY, 0.05, -0.2);
    }
}

void BossPhaseStep(Enemy* e) {
    switch (e->phase) {
    case Climb: {
        // It fades in from the dark with height: 0 at y 2880 and below, 127 at 2720, full 255 at
        // 2560.
        const int b = static_cast<short>(TruncToInt((2880.0 - e->y) / 320.0 * 255.0));
        e->brightness = b < 0 ? 0 : (b > 255 ? 255 : b);
        if (e->y <= e->work2) {
            e->y = e->work2;
            e->speed = 0.0;
            // Six pulls of 96 lead from 3136 to 2560; each arrival moves the target up until the
            // last height is reached.
            if (e->work2 > LastClimbY) {
                e->work2 -= ClimbStep;
            } else {
                e->phase = Grab;
                e->brightness = 255;
                e->timer = TimerArmRaising;
                e->timer2 = 0;
            }
        } else {
            Ramp(e, e->y - e->work2, true);
        }
        break;
    }
    case Grab:
        // The body only waits here; the grip is reported by way of its timer.
        if (e->timer == TimerGripped) {
            e->phase = Lift;
            e->timer = 0;
            e->timer2 = 0;
        }
        break;
    case Lift:
        // Repeated on every frame of the lift, so the first ChooseStep starts with clean counters
        // and work3 holds the rest height for Settle. The bridge ends this phase.
        e->work0 = e->work1 = e->work2 = 0.0;
        e->timer = e->timer2 = e->timer3 = e->timer4 = 0;
        e->work3 = e->y;
        break;
    case ChooseStep: ChooseNextStep(e); break;
    case StepLeft:
    case StepRight: TakeStep(e); break;
    case Centred:
        ++e->timer;
        // Beyond the 64 frame minimum, the throw waits until the right arm's end, the head and the
        // core have finished what they are doing.
        if (e->timer > 64 && Idle(Entry(e, false, RightArmEndEntry)) && Idle(Entry(e, true, HeadEntry)) &&
            Idle(Entry(e, true, CoreEntry))) {
            e->timer = 0;
            e->timer2 = 0;
            e->phase = WindUp;
        }
        break;
    case WindUp:
        ++e->timer;
        if (e->timer > 32) {
            e->timer = 0;
            e->timer2 = 0;
            e->phase = Throw;
        }
        break;
    default:
        break;   // the throw, the flight and the catch are the bridge's
    }
}

void BossActive(Enemy* e) {
    StageWork[3] = static_cast<short>(GunScore(e));
    // Published before the step below can change it, so a new phase reaches the clock on the
    // boss's next active frame.
    StageWork[2] = e->phase;
    BossPhaseStep(e);
    e->velocityX = CosAt(e->moveAngle) * e->speed;
    if (e->phase < 0) e->velocityY = SinAt(e->moveAngle) * e->speed;
    e->x += e->velocityX;
    e->y += e->velocityY;
}

// Runs for one frame and hands over to BossSink. velocityX is left alone because the sinking
// brakes it, and timer3 has to be 0 to start with that braking.
void BossStartDeath(Enemy* e) {
    StageWork[2] = BossDying;
    e->state = Sinking;
    e->age = 0;
    SpawnExplosionHuge(1, 0, 0, e->x, e->y - 54.0);
    e->velocityY = 0.0;
    e->frame = 1;
    e->timer = e->timer2 = e->timer3 = 0;
}

// Enemy.timer3 the sub-step, work0 the base y, work1 the bob offset, timer4
// its amplitude, timer2 its way (0 up, 1 down).
void BossSink(Enemy* e) {
    ++e->timer;
    if (e->timer3 == 0) {
        // The leftover speed is braked to rest first, and the base height for the bob is taken
        // only then.
        e->velocityX = Approach(e->velocityX, 1.6, 0.0);
        e->velocityY = Approach(e->velocityY, 1.6, 0.0);
        e->x += e->velocityX;
        e->y += e->velocityY;
        if (e->velocityX == 0.0 && e->velocityY == 0.0) {
            e->timer3 = 1;
            e->work0 = e->y;
            e->timer2 = 0;
            e->timer4 = 0;
            e->work1 = 0.0;
        }
    } else {
        e->velocityY = Approach(e->velocityY, 0.8, 1.6);
        e->work0 += e->velocityY;
        e->y = e->work0 + e->work1;
        if (e->timer2 == 0) {
            // The offset grows by 2.0 a frame and shrinks by 0.5, and each full swing raises the
            // amplitude by 1 up to 16. At 16 that is 8 frames out and 32 back.
            e->work1 = Approach(e->work1, 2.0, e->timer4);
            if (e->work1 >= e->timer4) e->timer2 = 1;
        } else {
            e->work1 = Approach(e->work1, 0.5, 0.0);
            if (e->work1 <= 0.0) {
                if (e->timer4 < 16) ++e->timer4;
                e->timer2 = 0;
            }
        }
        if (e->y > SinkEndY) {
            SpawnExplosionHuge(1, 1, 1, e->x, e->y);
            SpawnEffect(e->x, e->y - 54.0, 0, 0.0, 1.0, 0, 4, 0);
            RequestSoundEffect(SoundBossDeath);
            e->state = StateFree;
            StartScreenShake(64);
            BossFightActive = 0;
            // The body is below 3040 by now, so the reward is given at a fixed height further up.
            RewardKill(32, 128, 1, e->x, RewardY);
            return;
        }
    }
    if (e->timer % 8 == 0) {
        StartScreenShake(8);
        // Both run from 0 to 320, which scatters the blasts 160 px to either side and from 214 px
        // above to 106 px below the body's centre.
        const int r1 = static_cast<int>(NextRandom() % 321);
        const int r2 = static_cast<int>(NextRandom() % 321);
        SpawnExplosionHuge(1, 0, 0, e->x + r2 - 160, e->y + r1 - 214);
    }
}

// ---- The bridge ------------------------------------------------------------
// Enemy.phase its sub-step, timer the pause, timer2 the rockets of a throw,
// timer3 1 once no more rockets come, work0 the top speed (the distance
// lifted while lifting), work1 the acceleration, work2 and work3 the upper
// and lower rest heights, activeAge the rocket timer.

constexpr int BurstRocketKind = 8;

// Gives null before the slot is valid or once the boss is free; the hands take that as their sign
// to go.
Enemy* Boss() {
    const int slot = StageWork[0];
    if (slot < 0 || slot >= EnemyPoolSize) return nullptr;
    Enemy* boss = &EnemyPool[slot];
    return boss->state == StateFree ? nullptr : boss;
}

// Changes only the boss's own field. StageWork[2] follows when the boss next runs, so the bridge
// may see the old clock until then.
void SetBossPhase(short phase) {
    if (Enemy* boss = Boss()) boss->phase = phase;
}

void BridgeSetup(Enemy* e) {
    e->radius = 64.0;
    e->activationMarginX = -1;
    e->activationMarginY = -1;
    e->hitMode = HitNone;
    e->hitPoints = e->maxHitPoints = -1;
    e->boxHalfWidth = 416;
    e->boxTop = 16;
    e->boxBottom = 16;
    RegisterSolidEnemy(e, 2);
    e->x += 16.0;
    e->angle = 0;
    e->speed = 0.0;
    e->frame = 1;
    e->velocityX = e->velocityY = 0.0;
    e->moveAngle = 256.0;
    static const double plankX[6] = {-128, 128, -256, 256, -384, 384};
    static const short plankSub[6] = {1, 1, 1, 1, 0, 2};
    for (int n = 0; n < 6; ++n) {
        AttachPartB(e, static_cast<short>(n), PlankKind, plankX[n], 0, 0, nullptr, plankSub[n]);
        // As with the boss, a failed attachment can free the bridge, and its slot must not be
        // published then.
        if (e->state == StateFree) return;
    }
    StageWorkReal[0] = 360.0;
    StageWork[1] = e->slot;
    for (int i = 1; i <= 4; ++i) StageWorkReal[i] = 0.0;
    StageWork[2] = BridgeJustMade;
    e->timer = e->timer2 = e->timer3 = 0;
    e->work0 = 0.8;
    e->work1 = 0.05;
    e->phase = 0;
    // The two rest heights lie 40 px apart, both above the height at setup, to which the bridge
    // falls back when the boss dies.
    e->work2 = e->y - 56.0;
    e->work3 = e->y - 16.0;
    e->state = StateActive;
}

// Sends at most 24 rockets per throw, and only while the bridge is above y 1600.
void RiseRockets(Enemy* e) {
    if (!(e->y < 1600.0 && e->timer2 < 24 && e->timer3 == 0)) return;
    const int cycles = StageWork[4];
    // The first throw counts as cycle 1 and uses 16; cycles 2 and 3 use 14, 4 and 5 use 12, later
    // ones 10.
    const int base = cycles < 2 ? 16 : cycles < 4 ? 14 : cycles < 6 ? 12 : 10;
    const int n = BalanceFrames(base, 2);
    // The division is in whole numbers: with n = 16 and Difficulty 1, 16 / 3 gives 5 and 2 x 5 / 3
    // gives 3, so a rocket comes every 16 - 6 = 10 counts.
    if (e->activeAge >= n - 2 * ((3 - Difficulty) * (n / 3) / 3)) {
        e->activeAge = 0;
        // The column is one of 25, from x 192 to 960 in steps of 32.
        CreateMissile(BurstRocketKind, 0, (NextRandom() % 25 + 6) * 32.0, e->y + 448.0, 768);
        ++e->timer2;
    }
}

// Moves the bridge with the speed of the previous frame, publishes its heights, then lets the
// clock choose the next speed.
void BridgeActive(Enemy* e) {
    e->targetX = e->x;
    e->targetY = e->y;
    const short clock = StageWork[2];
    // In Throw, Flight, Catch and after the boss's death, velocityY is driven directly and must
    // not be overwritten from speed.
    if (clock >= -9998 && clock <= 4) e->velocityY = SinAt(e->moveAngle) * e->speed;
    e->x += e->velocityX;
    e->y += e->velocityY;
    // Below these two heights the values follow the bridge; above them they keep their last value,
    // so a thrown bridge does not drag them along.
    if (e->y > 2450.0) StageWorkReal[1] = e->y - 54.0;
    if (e->y > 2688.0) StageWorkReal[2] = e->y - 108.0;
    StageWorkReal[4] = e->y;
    switch (clock) {
    case BossDying:
        e->velocityY = static_cast<float>(Approach(static_cast<float>(e->velocityY), 0.16f, 6.4f));
        // work3 + 16 is the height at setup, since work3 was taken 16 px above it.
        if (e->y >= e->work3 + 16.0) {
            e->y = e->work3 + 16.0;
            StartScreenShake(32);
            e->velocityY = 0.0;
            StageWork[2] = BridgeSettled;
        }
        break;
    case Lift:
        // moveAngle still points down, so negative speeds lift. From 0.8 the sum reaches 4.0 after
        // the first jerk, passes 48 after 37 frames of 1.2, and three steps of 0.4 then bring the
        // bridge to rest.
        e->work0 += std::fabs(e->speed);
        if (e->phase == 0) {
            e->speed = -3.2;
            e->phase = 1;
        } else if (e->phase == 1) {
            e->speed = -1.2;
            if (e->work0 > 48.0) e->phase = 2;
        } else {
            e->speed = Approach(e->speed, 0.4, 0.0);
            if (e->speed == 0.0) {
                SetBossPhase(ChooseStep);
                e->work0 = 0.8;
                e->phase = 2;
                e->timer = 0;
            }
        }
        return;   // the hand keeps its grip where it was
    case ChooseStep:
    case StepLeft:
    case StepRight:
        if (e->phase <= 1) {
            const bool up = e->phase == 0;
            const double target = up ? e->work2 : e->work3;
            e->moveAngle = up ? 768.0 : 256.0;
            e->work0 = 0.8;
            e->work1 = 0.05;
            const bool there = up ? e->y <= target : e->y >= target;
            if (there) {
                e->y = target;
                e->speed = 0.0;
                // Phases 0 and 1 move up and down, 2 and 3 rest at the top and bottom. After 96
                // frames of rest, 2 leads to 1 and 3 to 0.
                e->phase = static_cast<short>(e->phase + 2);
                e->timer = 0;
            } else {
                Ramp(e, std::fabs(e->y - target), false);
            }
        } else if (++e->timer >= 96) {
            e->phase = e->phase == 2 ? 1 : 0;
            e->timer = 0;
        }
        break;
    case Centred:
        e->speed = 0.0;
        // Stored while the bridge stands still, as the depth 16 px lower to which the wind-up
        // pulls it.
        StageWorkReal[3] = e->y + 16.0;
        break;
    case WindUp:
        e->moveAngle = 256.0;
        e->work0 = 1.6;
        e->work1 = 0.1;
        if (e->y >= StageWorkReal[3]) {
            // A speed other than 0 means it has just landed, so the shake comes once and not on
            // each frame of waiting.
            if (e->speed != 0.0) {
                StartScreenShake(32);
                e->velocityY = 0.0;
            }
            e->y = StageWorkReal[3];
            e->speed = 0.0;
            e->timer = 0;
        } else {
            Ramp(e, StageWorkReal[3] - e->y, false);
        }
        break;
    case Throw:
        // velocityY is zero or slightly downward only on the first frame of a throw; one step of
        // 0.4 makes it negative, so the sound is requested once.
        if (e->velocityY >= 0.0) RequestSoundEffect(SoundThrow);
        e->velocityY = Approach(e->velocityY, 0.4, -8.0);
        StageWorkReal[0] = Approach(StageWorkReal[0], 6.4, 256.0);
        // The boss does not time the throw: the bridge's height ends it, and the rocket counters
        // are cleared for the flight.
        if (e->y <= 960.0) {
            SetBossPhase(Flight);
            e->activeAge = 0;
            e->timer2 = 0;
            e->timer3 = 0;
        }
        break;
    case Flight:
        // From -8.0, steps of 0.16 let it rise for about 50 more frames before it falls. A burst
        // rocket shot down sets velocityY to 0 through StageWork[1], which lengthens the fall.
        e->velocityY = static_cast<float>(Approach(static_cast<float>(e->velocityY), 0.16f, 6.4f));
        if (e->y > 2450.0) {
            SetBossPhase(Catch);
            RequestSoundEffect(SoundCatch);
        }
        RiseRockets(e);
        if (e->y <= 600.0 && e->timer2 >= 2) e->timer3 = 1;
        break;
    case Catch:
        // From the full 6.4 this takes 86 frames and about 270 px before the boss may choose steps
        // again.
        e->velocityY = Approach(e->velocityY, 0.075, 0.0);
        if (e->velocityY == 0.0) SetBossPhase(ChooseStep);
        break;
    default:
        break;
    }
    // Outside a throw the value returns to 360 at half the rate at which the throw drew it down to
    // 256; the lift returns earlier and leaves it alone.
    if (clock != Throw) StageWorkReal[0] = Approach(StageWorkReal[0], 3.2, 360.0);
}

// ---- The hands -----------------------------------------------------------------

constexpr short LeftHand = 2;
constexpr short LeftArmEndEntry = 5;

void HandSetup(Enemy* e) {
    // The parameter arrives in frame, so it has to be saved before frame is cleared.
    e->timer = e->frame;   // the parameter: 2 left, 3 right
    e->frame = 0;
    const bool left = e->timer == LeftHand;
    e->radius = 96.0;
    SetEnemyCircle(e, 0, 22, 15, static_cast<short>(left ? -18 : 18));
    SetEnemyCircle(e, 1, 28, 33, static_cast<short>(left ? 19 : -19));
    e->circleRadius[2] = -1;
    e->hitPoints = e->maxHitPoints = -1;
    e->activationMarginX = -1;
    e->activationMarginY = -1;
    e->hitMode = HitNone;
    e->active = 1;
    e->blendMode = 2;
    e->blendAmount = 0;
    e->state = StateActive;
    // Only the right hand carries the gun, which HandActive links to the right arm's end.
    if (!left) AttachPartA(e, 0, 34, 64, -8, 0, nullptr, 0);
}

// Pins the hand to the end of its arm, fades it by the clock and passes the gun's orders; without
// an arm end it stays where it was.
void HandActive(Enemy* e) {
    Enemy* boss = Boss();
    if (boss == nullptr) {
        e->state = StateDying;
        return;
    }
    const bool left = e->timer == LeftHand;
    EnemyPart* end = Entry(boss, false, left ? LeftArmEndEntry : RightArmEndEntry);
    if (end != nullptr) {
        e->x = end->x;
        e->y = end->y;
        e->angle = static_cast<short>(TruncToInt(end->angle));
    }
    const short clock = StageWork[2];
    // The hand fades out in 32 frames while the bridge is in the air and comes back in 16.
    if (clock == Throw || clock == Flight) e->blendAmount = static_cast<short>(ApproachInt(e->blendAmount, 8, 0));
    else if (boss->timer >= TimerArmLowering)
        e->blendAmount = static_cast<short>(ApproachInt(e->blendAmount, 16, 255));
    // Only a fully shown hand can be hit or touched; the first step of a fade already switches
    // that off.
    e->hitMode = e->blendAmount == 255 ? HitContactAndShots : HitNone;
    if (boss->state >= StateDying) {
        e->state = StateDying;
        return;
    }
    if (left || end == nullptr) return;
    EnemyPart* gun = Entry(e, false, 0);
    if (gun == nullptr) return;
    // An idle gun takes over the arm end's phase. When the gun reaches 2, both return to 0, which
    // lets the boss's wait in Centred end.
    if (gun->phase == 0) gun->phase = end->phase;
    if (gun->phase == 2) {
        gun->phase = 0;
        end->phase = 0;
    }
}

}  // namespace

void EnemyStage504Boss(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: BossSetup(enemy); return;
    case StateActive: BossActive(enemy); return;
    case StateDying: BossStartDeath(enemy); return;
    case Sinking: BossSink(enemy); return;
    default: return;
    }
}

void EnemyStage504Bridge(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: BridgeSetup(enemy); return;
    case StateActive: BridgeActive(enemy); return;
    default: return;
    }
}

void EnemyStage504Hand(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: HandSetup(enemy); return;
    case StateActive: HandActive(enemy); return;
    // The hand spends one more update in state 4, which falls to the default case and frees it.
    case StateDying: enemy->state = 4; return;
    default: enemy->state = StateFree; return;
    }
}
