// The stage 10 boss through whole game frames: its floor slabs, its flight
// and attack cycle, its pieces' attacks, and its death through the core.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "state/difficulty.h"
#include "state/options.h"
#include "state/progress.h"
#include "state/sound.h"
#include "resting_shot.h"
#include "support/routine_harness.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/enemy_helpers.h"
#include "world/hit_tests.h"
#include "world/items.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int BossCode = 64 + 30;
constexpr int SlabCode = 64 + 31;
constexpr int GateCode = 64 + 32;
constexpr int CannonShotKind = 10;
constexpr int LargeShotKind = 20;
constexpr double SlabY = 800;   // the first slab rests here, its top level with the player's floor

// Entries of the boss's pieces in its lists.
constexpr int LeftForearm = 3, LeftGun = 4, LeftUpperClaw = 5, RightForearm = 10;
constexpr int Core = 0, Emitter = 1, LeftCannon = 2;

struct Fight {
    RoutineHarness h;
    Enemy* boss = nullptr;
    Enemy* slab = nullptr;
    Enemy* Start(short difficulty = 1, double playerX = 300, short mapHeight = 40) {
        RoutineSetup s;
        s.kindCode = BossCode;
        s.stageId = 10;
        s.difficulty = difficulty;
        s.x = 576;
        s.y = 64;
        s.playerX = playerX;
        s.floorRow = 24;
        s.playerY = 24 * 32 - 32;
        s.mapWidth = 36;
        s.mapHeight = mapHeight;
        boss = h.Start(s);
        slab = CreateEnemy(SlabCode, 0, 560, SlabY - 16, 0, 0, 0, 0, 0);
        SoundVolume = 100;
        for (int i = 0; i < SoundEffectCount; ++i) SoundEffectHandles[i] = i + 1;
        return boss;
    }
    const RoutineFrame& Step() {
        PlayerInvulnerableTimer = 64;
        return h.RunFrame();
    }
    EnemyPart* A(int n) const { return &EnemyPartPool[boss->partListA[n] < 0 ? 0 : boss->partListA[n]]; }
    EnemyPart* B(int n) const { return &EnemyPartPool[boss->partListB[n]]; }
    // Runs until the boss's phase is the given one (at most limit frames); the frames run, or -1.
    int RunToPhase(short phase, int limit = 3000) {
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (boss->phase == phase) return i;
        }
        return -1;
    }
};

bool Requested(const RoutineFrame& f, int sound) {
    for (int s : f.sounds)
        if (s == sound) return true;
    return false;
}

TEST(Stage10Slab, RegistersAndCarriesTheCameraLimit) {
    Fight f;
    f.Start();
    f.Step();
    EXPECT_EQ(f.slab->state, StateActive);
    EXPECT_DOUBLE_EQ(f.slab->y, SlabY);
    EXPECT_DOUBLE_EQ(f.slab->x, 576);
    EXPECT_EQ(StageWork[0], 1);
    EXPECT_EQ(StageWork[1], f.slab->slot);
    EXPECT_DOUBLE_EQ(CameraLimitBottom, SlabY);
    EXPECT_GE(f.slab->solidListIndex, 0);
}

TEST(Stage10Slab, TheBossFightsOverASlabInAnyEnemySlotTheFirstToo) {
    Fight f;
    f.Start();
    // The slab placed in the first band instead: it takes the pool's first slot.
    f.slab->state = StateFree;
    f.slab = CreateEnemy(SlabCode - 64, 0, 560, SlabY - 16, 0, 0, 0, 0, 0);
    ASSERT_NE(f.slab, nullptr);
    ASSERT_EQ(f.slab->slot, 0);
    ASSERT_GT(f.RunToPhase(2), 0);
    EXPECT_EQ(StageWork[1], 0);
    EXPECT_DOUBLE_EQ(f.boss->targetY, SlabY - 640) << "the wind-up 640 px above the slab";
    ASSERT_GT(f.RunToPhase(4), 0);
    EXPECT_DOUBLE_EQ(f.boss->targetY, SlabY) << "the dive onto it";
}

TEST(Stage10Slab, FallsFollowedByTheCameraAndCrumbles384Below) {
    Fight f;
    f.Start();
    f.Step();
    f.slab->phase = 1;
    double lastY = f.slab->y;
    int frames = 0;
    while (f.slab->state == StateActive && frames < 400) {
        f.Step();
        ++frames;
        EXPECT_GE(f.slab->y, lastY);
        EXPECT_LE(f.slab->velocityY, double(6.4f) + 1e-9);
        if (f.slab->state == StateActive) {
            EXPECT_DOUBLE_EQ(CameraLimitBottom, f.slab->y);
        }
        lastY = f.slab->y;
    }
    ASSERT_EQ(f.slab->state, StateDying);
    EXPECT_DOUBLE_EQ(f.slab->y, SlabY + 384);
    EXPECT_EQ(StageWork[0], 2);
    EXPECT_DOUBLE_EQ(CameraLimitTargetBottom, SlabY + 384 + 64);
    EXPECT_EQ(CameraLimitsChanged, 1);
    EXPECT_EQ(ShakeActive, 1);
    const RoutineFrame& crumble = f.Step();
    EXPECT_EQ(f.slab->state, StateFree);
    EXPECT_GT(crumble.effects, 10);
}

TEST(Stage10Boss, BeatenBossSlabsAndGateOnReturn) {
    struct Case {
        double playerDx, playerDy;
        bool moved;
    };
    const Case cases[] = {{50, 0, true}, {-64, 128, true}, {80, 0, false}, {0, 140, false}};
    for (const Case& c : cases) {
        Fight f;
        f.Start();
        SetAreaEventFlag(5);
        Enemy* gate = CreateEnemy(GateCode, 0, 200, 600, 0, 0, 0, 0, 0);
        PlayerX = 200 + c.playerDx;
        PlayerY = 600 + c.playerDy;
        const double before = PlayerX;
        f.Step();
        EXPECT_EQ(f.boss->state, StateFree);
        EXPECT_EQ(f.slab->state, StateFree);
        EXPECT_EQ(gate->state, StateFree);
        EXPECT_DOUBLE_EQ(CameraLimitBottom, 2816);
        EXPECT_DOUBLE_EQ(CameraLimitTargetBottom, 2816);
        EXPECT_EQ(BossFightActive, 0);
        if (c.moved) {
            EXPECT_NEAR(PlayerX, 200, 8) << c.playerDx << "," << c.playerDy;
        } else {
            EXPECT_NEAR(PlayerX, before, 8) << c.playerDx << "," << c.playerDy;
        }
    }
}

TEST(Stage10Boss, SetupRegistersWithTheCoreFeedingTheGauge) {
    Fight f;
    f.Start();
    f.Step();
    EXPECT_EQ(f.boss->state, StateActive);
    EXPECT_EQ(f.boss->hitPoints, -1);
    EXPECT_DOUBLE_EQ(f.boss->y, 128);
    EXPECT_EQ(f.boss->partCountA, 15);
    EXPECT_EQ(f.boss->partCountB, 4);
    EXPECT_EQ(BossCounter, 2);
    EXPECT_EQ(BossFightActive, 1);
    EXPECT_EQ(BossGaugeMax, 11000);
    EXPECT_EQ(f.A(1)->brightness, 192);
    // Shut until the boss arrives: no hit points, no gauge.
    f.Step();
    EXPECT_EQ(f.B(Core)->hitPoints, -1);
    EXPECT_EQ(BossGaugeHp, -1);
    ASSERT_GT(f.RunToPhase(-1), 0);
    for (int i = 0; i < 12; ++i) f.Step();
    EXPECT_EQ(f.B(Core)->frame, 3);
    EXPECT_EQ(f.B(Core)->hitPoints, 11000);
    EXPECT_EQ(BossGaugeHp, 11000);
}

// The body, the forearms, the claws and the shut core carry -1 hit points,
// which player shots leave alone; the open core takes them.
TEST(Stage10Boss, TheBodyStopsShotsOnItsThreeCirclesWithoutHarm) {
    // Circles of radius 85 at (-111, -57) and (111, -57) and of radius 80 at
    // (0, -46), on the body as it leans: a shot resting just inside the top of one
    // of them is spent on the body, one just above it flies on.
    struct Probe {
        double x, top;
        bool stops;
    };
    const Probe probes[] = {{-111, -57 - 85 + 0.5, true}, {-111, -57 - 85 - 1.5, false},
                            {111, -57 - 85 + 0.5, true},  {111, -57 - 85 - 1.5, false},
                            {0, -46 - 80 + 0.5, true},    {0, -46 - 80 - 1.5, false}};
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << "shot at (" << p.x << ", " << p.top << ")");
        Fight f;
        f.Start();
        ASSERT_GT(f.RunToPhase(0), 0);
        const double x = RotatedOffsetX(f.boss->x, p.x, p.top, f.boss->angle);
        const double y = RotatedOffsetY(f.boss->y + f.boss->bodyOffsetY, p.x, p.top, f.boss->angle);
        CameraY = -(f.boss->y - 250);   // the view over the body, shot and all
        PlaceRestingShot(5, x, y, 25, 1);
        f.Step();
        EXPECT_EQ(PlayerShots[5].endRequest != 0, p.stops) << "the shot spent on the body";
        EXPECT_EQ(f.boss->hitPoints, -1);
        EXPECT_EQ(f.boss->state, StateActive);
    }
}

TEST(Stage10Boss, OnlyTheOpenCoreCanBeHurt) {
    Fight f;
    f.Start();
    f.Step();
    f.Step();
    for (int n : {LeftForearm, LeftUpperClaw, LeftUpperClaw + 1, RightForearm, RightForearm + 2}) {
        EXPECT_EQ(f.A(n)->hitPoints, -1) << n;
        EXPECT_EQ(f.A(n)->hitMode, 2) << n;
        EXPECT_EQ(f.A(n)->shotGuard, 1) << n;
    }
    EXPECT_EQ(f.boss->hitPoints, -1);
    EXPECT_EQ(f.B(Core)->hitPoints, -1);
    EXPECT_EQ(f.B(LeftCannon)->hitPoints, 3900);
    ASSERT_GT(f.RunToPhase(0), 0);
    EXPECT_EQ(f.B(Core)->hitPoints, 11000);
    DamagePart(f.B(Core), 500, -1);
    f.Step();
    EXPECT_EQ(f.B(Core)->hitPoints, 10500);
    EXPECT_EQ(BossGaugeHp, 10500);
    EXPECT_EQ(f.boss->state, StateActive);
}

// One attack cycle for each side of the arena: the side, the slamming arm,
// the slab knocked loose, and the shortened hover and cannon intervals.
TEST(Stage10Boss, HoverHoldsItsMarkFor64FramesThenRisesToHover448AboveTheSlab) {
    // It arrives on its mark (560) and starts to hover there; after 64 frames on
    // the mark it takes its hover point, 448 px above the slab, in the 65th.
    Fight f;
    f.Start();
    ASSERT_GT(f.RunToPhase(0), 0);
    const double mark = f.boss->targetY;
    EXPECT_DOUBLE_EQ(mark, 560);
    int frames = 0;
    while (f.boss->targetY == mark && frames < 300) {
        f.Step();
        ++frames;
    }
    EXPECT_EQ(frames, 65);
    EXPECT_DOUBLE_EQ(f.boss->targetY, SlabY - 448);
    EXPECT_EQ(f.boss->phase, 0);
}

TEST(Stage10Boss, AttackCycleSlamsTheSlabBesideThePlayer) {
    struct Case {
        double playerX;
        short windUp, dive;
        int slamEntry, otherEntry;
    };
    const Case cases[] = {{300, 2, 4, LeftForearm, RightForearm}, {850, 3, 5, RightForearm, LeftForearm}};
    for (const Case& c : cases) {
        Fight f;
        f.Start(1, c.playerX);
        ASSERT_GT(f.RunToPhase(0), 0);
        EXPECT_EQ(f.boss->timer4, 640);
        int hover = f.RunToPhase(1);
        EXPECT_EQ(hover, 641) << c.playerX;
        EXPECT_EQ(f.boss->timer4, 608);
        ASSERT_GT(f.RunToPhase(c.windUp), 0) << c.playerX;
        EXPECT_DOUBLE_EQ(f.boss->targetX, c.playerX + (c.windUp == 2 ? 190 : -190));
        EXPECT_DOUBLE_EQ(f.boss->targetY, SlabY - 640);
        EXPECT_EQ(f.A(c.slamEntry)->contactDamage, 0);
        ASSERT_GT(f.RunToPhase(c.dive), 0) << c.playerX;
        EXPECT_DOUBLE_EQ(f.boss->targetY, SlabY);
        // The dive accelerates to 14.4 until the slamming forearm reaches the slab.
        double fastest = 0;
        while (f.boss->phase == c.dive) {
            f.Step();
            if (f.boss->speed > fastest) fastest = f.boss->speed;
            if (f.boss->phase == c.dive) {
                EXPECT_EQ(f.A(c.slamEntry)->contactDamage, 120);
                EXPECT_EQ(f.A(c.slamEntry + 2)->contactDamage, 120);
                EXPECT_LT(f.A(c.slamEntry)->y + 192, SlabY - 32);
            }
        }
        EXPECT_DOUBLE_EQ(fastest, 14.4);
        EXPECT_EQ(f.A(c.otherEntry)->contactDamage, 0);
        ASSERT_EQ(f.boss->phase, 6);
        f.Step();
        EXPECT_EQ(f.boss->phase, 7);
        EXPECT_DOUBLE_EQ(f.boss->speed, 0);
        EXPECT_GE(f.A(c.slamEntry)->y + 192, SlabY - 32);
        EXPECT_EQ(f.slab->phase, 1);
        EXPECT_EQ(ShakeActive, 1);
        EXPECT_EQ(f.boss->timer3, 144);
        ASSERT_GT(f.RunToPhase(8), 0);
        EXPECT_EQ(f.boss->timer, 0);
        ASSERT_GT(f.RunToPhase(0), 0);
        EXPECT_EQ(f.boss->timer3, 136);
        EXPECT_EQ(f.A(c.slamEntry)->contactDamage, 0);
    }
}

// The signed turn from angle a to angle b, in (-512, 512].
double TurnBetween(double a, double b) {
    double d = std::fmod(b - a, 1024.0);
    if (d > 512) d -= 1024;
    if (d <= -512) d += 1024;
    return d;
}

// While the boss winds up, both arms brace along its body: each shoulder, upper
// arm and forearm turns at 4.8 a frame to its braced angle on the boss's tilt
// (left 448, 256 and 64; right 64, 256 and 448). In a dive the body straightens
// faster than that, and the other arm keeps turning after it at 4.8 a frame.
TEST(Stage10Boss, ArmsBraceAlongTheBodyForTheWindUpAndTheOtherSidesDive) {
    struct Joint {
        int entry;
        int braced;   // on the boss's tilt
    };
    const Joint left[] = {{1, 448}, {2, 256}, {LeftForearm, 64}};
    const Joint right[] = {{8, 64}, {9, 256}, {RightForearm, 448}};
    struct Case {
        double playerX;
        short windUp, dive;
        const Joint* other;   // the arm that does not dive
    };
    const Case cases[] = {{300, 2, 4, right}, {850, 3, 5, left}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerX);
        Fight f;
        f.Start(1, c.playerX);
        ASSERT_GT(f.RunToPhase(c.windUp), 0);
        // The last frame of the wind-up: every joint of both arms is braced.
        while (f.boss->phase == c.windUp) {
            std::vector<double> now;
            for (const Joint* arm : {left, right})
                for (int j = 0; j < 3; ++j) now.push_back(f.A(arm[j].entry)->angle);
            const double tilt = f.boss->angle;
            f.Step();
            if (f.boss->phase != c.windUp) {
                int k = 0;
                for (const Joint* arm : {left, right}) {
                    for (int j = 0; j < 3; ++j, ++k) {
                        EXPECT_NEAR(TurnBetween(now[k], tilt + arm[j].braced), 0, 1e-9) << "joint " << arm[j].entry;
                    }
                }
            }
        }
        ASSERT_EQ(f.boss->phase, c.dive);
        int diveFrames = 0;
        while (f.boss->phase == c.dive && diveFrames < 200) {
            double before[3];
            for (int j = 0; j < 3; ++j) before[j] = f.A(c.other[j].entry)->angle;
            f.Step();
            ++diveFrames;
            if (f.boss->phase != c.dive) break;
            for (int j = 0; j < 3; ++j) {
                const double after = f.A(c.other[j].entry)->angle;
                const double ahead = TurnBetween(before[j], f.boss->angle + c.other[j].braced);
                ASSERT_GT(std::fabs(ahead), 4.8) << "the body straightens faster than the arm turns";
                EXPECT_NEAR(TurnBetween(before[j], after), ahead > 0 ? 4.8 : -4.8, 1e-9)
                    << "joint " << c.other[j].entry << ", dive frame " << diveFrames;
            }
        }
        EXPECT_GT(diveFrames, 4);
    }
}

// While the boss hovers, each arm reaches for the player: from the forearm's
// aim at the player's head, the upper arm turns toward that aim + 192 and the
// shoulder toward the aim + 384 (left arm; - 192 and - 384 for the right), each
// kept within 128 of its rest on the body. The forearm sets them in its frame; they
// turn in the next, and stand on them once they are close enough to stop.
TEST(Stage10Boss, HoveringArmsReachTowardThePlayerFromTheForearmsAim) {
    struct Joint {
        int entry, forearm, reach, rest;
    };
    const Joint joints[] = {
        {1, LeftForearm, 384, 480}, {2, LeftForearm, 192, 320}, {8, RightForearm, -384, 32}, {9, RightForearm, -192, 192}};
    for (const double playerX : {300.0, 560.0, 850.0}) {
        SCOPED_TRACE(playerX);
        Fight f;
        f.Start(1, playerX);
        ASSERT_GT(f.RunToPhase(0), 0);
        for (int i = 0; i < 60; ++i) f.Step();   // the player has landed and stands still
        int checked[4] = {0, 0, 0, 0};
        bool wasAiming[4] = {false, false, false, false};
        for (int i = 0; i < 600 && f.boss->phase == 0; ++i) {
            double aim[4], before[4];
            bool aiming[4];
            for (int k = 0; k < 4; ++k) {
                // The forearm aims while its hand gun is idle and it is not kicked back.
                const EnemyPart* forearm = f.A(joints[k].forearm);
                aim[k] = AngleBetween(forearm->x, forearm->y + forearm->bodyOffsetY, PlayerHeadX(), GetPlayerCircleY(2));
                const bool idle = forearm->phase == 0 && forearm->recoil == 0;
                aiming[k] = idle && wasAiming[k];
                wasAiming[k] = idle;
                before[k] = f.A(joints[k].entry)->angle;
            }
            f.Step();
            if (f.boss->phase != 0) break;
            for (int k = 0; k < 4; ++k) {
                const double now = f.A(joints[k].entry)->angle;
                if (!aiming[k] || std::fabs(TurnBetween(before[k], now)) > 1.5) continue;   // still turning
                ++checked[k];
                const short rest = static_cast<short>(WrapAngleInt(f.boss->angle + joints[k].rest));
                const double reach = ClampAngleToArc(rest, 896, 128, WrapAngle(aim[k] + joints[k].reach));
                EXPECT_NEAR(TurnBetween(reach, now), 0, 1e-9)
                    << "joint " << joints[k].entry << ", frame " << i;
            }
        }
        for (int k = 0; k < 4; ++k) EXPECT_GT(checked[k], 100) << "joint " << joints[k].entry;
    }
}

// The shoulder cannon's volley: one shot on EASY and NORMAL, three slowing shots on
// HARD and INSANE, all straight down the body's axis.
TEST(Stage10Boss, ShoulderCannonVolleyByDifficulty) {
    struct Case {
        short difficulty;
        int shots;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{2, 3}, Case{3, 3}}) {
        Fight f;
        f.Start(c.difficulty);
        ASSERT_GT(f.RunToPhase(0), 0);
        EnemyPart* cannon = f.B(LeftCannon);
        int guard = 0;
        while (cannon->phase != 1 && guard++ < 400) f.Step();
        ASSERT_EQ(cannon->phase, 1);
        std::vector<double> speeds;
        while (cannon->phase != 0 && guard++ < 800) {
            const RoutineFrame& fr = f.Step();
            for (const EnemyBullet& b : fr.bullets) {
                if (b.kind != CannonShotKind || b.age != 1) continue;
                if (b.x < f.boss->x) speeds.push_back(b.speed);
                EXPECT_EQ(b.moveAngle, (f.boss->angle + 256) % 1024);
            }
        }
        ASSERT_EQ(static_cast<int>(speeds.size()), c.shots) << c.difficulty;
        for (size_t i = 1; i < speeds.size(); ++i) EXPECT_LT(speeds[i], speeds[i - 1]);
        EXPECT_EQ(cannon->frame, 4);
    }
}

// The beam emitter: the second beam 130 frames after the charge with a fixed
// aim on EASY and NORMAL, 100 frames after it and sweeping on HARD and INSANE.
TEST(Stage10Boss, BeamTimingAndSweepByDifficulty) {
    struct Case {
        short difficulty;
        int gap;
        bool sweeps;
    };
    for (const Case& c : {Case{0, 130, false}, Case{1, 130, false}, Case{2, 100, true}, Case{3, 100, true}}) {
        Fight f;
        f.Start(c.difficulty);
        ASSERT_GT(f.RunToPhase(0), 0);
        int charge = -1, second = -1;
        double aimAtCharge = 0;
        bool moved = false;
        for (int i = 0; i < 800 && second < 0; ++i) {
            if (charge >= 0) PlayerX = 300 + (i - charge) * 2;   // the player runs
            const RoutineFrame& fr = f.Step();
            if (Requested(fr, 32) && charge < 0) {
                charge = i;
                aimAtCharge = f.B(Emitter)->aimAngle;
                EXPECT_EQ(CountNewBullets(fr, 9), 1);
            }
            if (charge >= 0 && f.B(Emitter)->aimAngle != aimAtCharge) moved = true;
            // The aim line starts 16 pixels out along the emitter's aim.
            const EnemyPart* emitter = f.B(Emitter);
            for (const EnemyBullet& b : fr.bullets) {
                if (b.kind != 9 || b.age < 2 || b.ownerPart != static_cast<int>(emitter - EnemyPartPool)) continue;
                EXPECT_NEAR(std::hypot(b.originX - emitter->x, b.originY - (emitter->y + emitter->bodyOffsetY)), 16.0,
                            1e-6)
                    << "difficulty " << c.difficulty << ", frame " << i;
            }
            if (Requested(fr, 35)) {
                second = i;
                EXPECT_EQ(CountNewBullets(fr, 9), 1);
            }
        }
        ASSERT_GE(charge, 0);
        EXPECT_EQ(second - charge, c.gap) << c.difficulty;
        EXPECT_EQ(moved, c.sweeps) << c.difficulty;
    }
}

// A destroyed shoulder cannon stays on as a wreck and its side's hand gun
// fires at the shorter interval.
TEST(Stage10Boss, HandGunIntervalShortensWithItsCannonDestroyed) {
    for (bool destroyed : {false, true}) {
        Fight f;
        f.Start();
        ASSERT_GT(f.RunToPhase(0), 0);
        EnemyPart* cannon = f.B(LeftCannon);
        if (destroyed) {
            DamagePart(cannon, 3900, -1);
            f.Step();
            EXPECT_EQ(cannon->state, 4);
            EXPECT_EQ(cannon->frame, 8);
        }
        std::vector<int> shots;
        for (int i = 0; i < 600 && f.boss->phase == 0; ++i) {
            const RoutineFrame& fr = f.Step();
            for (const EnemyBullet& b : fr.bullets) {
                if (b.kind == LargeShotKind && b.age == 1 && b.x < f.boss->x) shots.push_back(i);
            }
        }
        ASSERT_GE(shots.size(), 2u) << destroyed;
        EXPECT_EQ(shots[1] - shots[0], BalanceFrames(destroyed ? 96 : 256, 2)) << destroyed;
        if (destroyed) {
            EXPECT_EQ(cannon->state, 4);
            EXPECT_NEAR(std::hypot(cannon->x - f.boss->x, cannon->y - f.boss->y), std::hypot(107.0, 49.0), 1.0);
        }
    }
}

TEST(Stage10Boss, LargeShotFliesAndBursts) {
    Fight f;
    f.Start();
    f.Step();
    EnemyBullet* b = FireEnemyBullet(LargeShotKind, 1, 0, 0, 0, 300, 300, 4.4, 0, 192, 0);
    ASSERT_NE(b, nullptr);
    const RoutineFrame& first = f.Step();
    EXPECT_TRUE(Requested(first, 28));
    EXPECT_EQ(b->damage, 90);
    EXPECT_EQ(b->circleRadius[0], 28);
    EXPECT_DOUBLE_EQ(b->radius, 64);
    std::vector<int> frames;
    for (int i = 0; i < 8; ++i) {
        f.Step();
        frames.push_back(b->frame);
        EXPECT_GE(b->frame, 4);
        EXPECT_LE(b->frame, 7);
    }
    EXPECT_GT(b->x, 300 + 8 * 4);
    b->state = StateDying;
    int guard = 0;
    while (b->state != StateFree && guard++ < 20) {
        f.Step();
        if (b->state != StateFree) {
            EXPECT_GE(b->frame, 8);
        }
    }
    EXPECT_EQ(b->state, StateFree);
    EXPECT_LE(guard, 13);
}

// The core's death kills the boss; it falls through every remaining slab to
// the bottom of the shaft, bursts, pays its reward and fades.
TEST(Stage10Boss, DiesThroughTheCoreAndFallsThroughTheSlabs) {
    Fight f;
    f.Start(1, 300, 92);
    Enemy* second = CreateEnemy(SlabCode, 1, 560, SlabY + 384 + 96 - 16, 0, 0, 0, 0, 0);
    ASSERT_GT(f.RunToPhase(0), 0);
    EnemyPart* core = f.B(Core);
    DamagePart(core, 11000, -1);
    f.Step();
    EXPECT_EQ(core->state, StateFree);
    EXPECT_EQ(f.boss->state, StateDying);
    f.Step();
    EXPECT_EQ(f.boss->state, 4);
    f.Step();
    for (int n : {1, 2, 8, 9, 10}) EXPECT_EQ(f.A(n)->state, StateFree) << n;
    int frames = 0;
    bool firstLoose = false, secondLoose = false;
    while (f.boss->state == 4 && frames++ < 3000) {
        f.Step();
        firstLoose = firstLoose || f.slab->phase == 1;
        secondLoose = secondLoose || second->phase == 1;
        if (f.boss->state == 4) {
            EXPECT_LE(f.boss->velocityY, double(6.4f) + 1e-9);
        }
    }
    EXPECT_TRUE(firstLoose);
    EXPECT_TRUE(secondLoose);
    EXPECT_EQ(StageWork[0], 3);
    ASSERT_EQ(f.boss->state, 5);
    EXPECT_GE(f.boss->y + 32, 2784);
    EXPECT_LT(f.boss->y + 32, 2784 + 8);
    EXPECT_EQ(BossFightActive, 0);
    EXPECT_EQ(f.boss->blendAmount, 255);
    EXPECT_EQ(f.boss->blendMode, BlendAlpha);
    EXPECT_EQ(BossCounter, 1);
    int items = 0;
    for (const Item& it : ItemPool) items += it.state != StateFree ? 1 : 0;
    EXPECT_GT(items, 0);
    for (int i = 0; i < 40; ++i) f.Step();
    EXPECT_EQ(f.boss->state, StateFree);
}

}  // namespace

namespace {

// Between beams the emitter follows the player, but only within its arc: from
// 128 to 384 past the body's axis, whatever side the player runs to.
TEST(Stage10Boss, EmitterAimStaysWithinItsArcBelowTheBody) {
    struct Case {
        double playerX;
        int edge;   // past the body's axis
    };
    for (const Case& c : {Case{80, 384}, Case{1070, 128}}) {
        Fight f;
        f.Start(1, c.playerX);
        ASSERT_GT(f.RunToPhase(0), 0);
        int checked = 0;
        for (int i = 0; i < 400; ++i) {
            PlayerX = c.playerX;   // high on the wall, level with the emitter
            PlayerY = 480;
            const short bodyAngle = f.boss->angle;
            f.Step();
            const EnemyPart* emitter = f.B(Emitter);
            // Frames where the body holds its axis and the emitter is neither firing nor easing back.
            if (f.boss->phase != 0 || f.boss->angle != bodyAngle || emitter->phase != 0 || emitter->work3 != 0)
                continue;
            ++checked;
            EXPECT_DOUBLE_EQ(emitter->aimAngle, WrapAngleInt(f.boss->angle + c.edge))
                << "player at " << c.playerX << ", frame " << i;
        }
        EXPECT_GT(checked, 0) << c.playerX;
    }
}

}  // namespace
