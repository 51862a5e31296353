// The stage 315 flying fortress through whole game frames: its entry and
// flight, the attack tables by difficulty and pass, each part's attack
// (missile pod, rotating turret, claw-gun spread, charge beam, shell, ram
// charge through the wall blocks), and its death through the core.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "state/difficulty.h"
#include "state/options.h"
#include "state/progress.h"
#include "state/sound.h"
#include "support/routine_harness.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/hit_tests.h"
#include "world/items.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int BossCode = 64 + 30;
constexpr int BlockCode = 192 + 31;   // the wall blocks live in band 3
constexpr int SpreadKind = 1, BeamKind = 9, RingKind = 10, ShellKind = 20;
constexpr int MissileKind = 8;
constexpr int SoundBossDeath = 25, SoundCharge = 32, SoundBeam = 35, SoundMissile = 29, SoundLargeBurst = 23;

// Entries of list B.
constexpr int Claw = 0, Hull = 1, Pod = 2, Turret = 3, Root = 4, Gun = 5, UpperJaw = 6, LowerJaw = 7, Housing = 8,
              Link = 9, Ram = 10;

// The harness's view stays at the map's top left: the fight keeps to its top 448 px.
constexpr double FloorY = 12 * 32;

struct Fight {
    RoutineHarness h;
    Enemy* boss = nullptr;
    Enemy* Start(short difficulty = 1, double playerX = 400, double bossX = 1100, double bossY = 240) {
        RoutineSetup s;
        s.kindCode = BossCode;
        s.area = 4;
        s.stageId = 315;
        s.difficulty = difficulty;
        s.x = bossX;
        s.y = bossY;
        s.playerX = playerX;
        s.floorRow = 12;
        s.playerY = FloorY - 32;
        s.mapWidth = 64;
        s.mapHeight = 32;
        boss = h.Start(s);
        TurnSoundsOn();
        return boss;
    }
    const RoutineFrame& Step() {
        PlayerInvulnerableTimer = 64;
        return h.RunFrame();
    }
    EnemyPart* A(int n) const { return &EnemyPartPool[boss->partListA[n]]; }
    EnemyPart* B(int n) const { return &EnemyPartPool[boss->partListB[n]]; }
    int RunToPhase(short phase, int limit = 3000) {
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (boss->phase == phase) return i;
        }
        return -1;
    }
};

int NewMissiles(const RoutineFrame& f) {
    int n = 0;
    for (const Missile& m : f.missiles) n += m.kind == MissileKind && m.age == 1 ? 1 : 0;
    return n;
}

TEST(Stage315Boss, SetupBuildsTheFortressAndTheCoreFeedsTheGauge) {
    Fight f;
    f.Start();
    f.Step();
    ASSERT_EQ(f.boss->state, StateActive);
    EXPECT_EQ(f.boss->hitPoints, -1);
    EXPECT_EQ(f.boss->boxHalfWidth, 118);
    EXPECT_EQ(f.boss->circleRadius[0], 65);
    EXPECT_EQ(f.boss->circleRadius[1], 50);
    EXPECT_EQ(f.boss->circleRadius[2], -1);
    EXPECT_EQ(f.boss->partCountA, 1);
    EXPECT_EQ(f.boss->partCountB, 11);
    EXPECT_EQ(BossCounter, 2);
    EXPECT_EQ(BossFightActive, 1);
    EXPECT_EQ(BossGaugeMax, 18000);
    EXPECT_EQ(f.A(0)->brightness, 192);
    struct Piece {
        int entry, kind, frame;
        double offsetX, offsetY;
    };
    const Piece pieces[] = {{Claw, 30, 4, -59, 98},   {Hull, 30, 5, 19, 65},  {Pod, 31, 0, 0, -50},
                            {Turret, 31, 4, 0, 0},    {Root, 32, 0, 0, 48},   {Gun, 32, 2, 96, 0},
                            {UpperJaw, 32, 6, 144, -16}, {LowerJaw, 32, 7, 144, 16}, {Housing, 32, 5, 96, 0},
                            {Link, 32, 1, 0, 0},      {Ram, 33, 0, 176, 0}};
    for (const Piece& p : pieces) {
        EXPECT_EQ(f.B(p.entry)->kind, p.kind) << p.entry;
        EXPECT_EQ(f.B(p.entry)->frame, p.frame) << p.entry;
        if (p.entry != Claw && p.entry != Hull && p.entry != Root && p.entry != Gun) {
            EXPECT_DOUBLE_EQ(f.B(p.entry)->offsetX, p.offsetX) << p.entry;
        }
    }
    EXPECT_EQ(f.B(Ram)->contactDamage, 0);
    EXPECT_EQ(f.B(Ram)->hitMode, 1);
    // Shut during the entry: no hit points, the gauge reads -1.
    f.Step();
    EXPECT_EQ(f.A(0)->hitPoints, -1);
    EXPECT_EQ(BossGaugeHp, -1);
}

// The hull takes the player's shots in its two circles, 65 px round (-1, -50)
// and 50 px round (-2, 60) from its centre (a shot of radius 1 hits when the
// centres are less than r + 1 apart), and nowhere else.
TEST(Stage315Boss, TheHullTakesShotsInItsTwoCircles) {
    Fight f;
    f.Start(1, 200, 400, 240);
    f.Step();   // the setup; it starts level
    ASSERT_EQ(f.boss->state, StateActive);
    ASSERT_EQ(f.boss->angle, 0);
    struct Point {
        double dx, dy;
        bool hit;
    };
    const Point points[] = {
        {-1, -50, true},     {-1, -115, true},  {-1, -116, false},   // circle 0, its top
        {64, -50, true},     {65, -50, false},  {-66, -50, true},    {-67, -50, false},
        {-1, 15, true},                                               // circle 0's bottom, inside circle 1
        {-2, 110, true},     {-2, 111, false},                        // circle 1, its bottom
        {48, 60, true},      {49, 60, false},   {-52, 60, true},     {-53, 60, false},
        {100, 0, false},     {-100, 0, false},
    };
    for (const Point& p : points) {
        EXPECT_EQ(HitTestEnemyBody(f.boss, f.boss->x + p.dx, f.boss->y + p.dy, -1, nullptr, nullptr, nullptr), p.hit)
            << p.dx << ", " << p.dy;
    }
}

// The arm root stops shots and touches in its three circles along the arm:
// 24 px round -50, 32 px round 0 and 32 px round 32 px along it (a touch of
// radius 1 meets a circle within r + 1 of its centre).
TEST(Stage315Boss, TheArmRootTouchesInItsThreeCirclesAlongTheArm) {
    Fight f;
    f.Start(1, 200, 400, 240);
    f.Step();
    f.Step();
    EnemyPart* root = f.B(Root);
    ASSERT_EQ(root->state, StateActive);
    EXPECT_EQ(root->hitMode, HitContactAndShots);
    EXPECT_EQ(root->shotGuard, 1);
    const double side = root->facing >= 2 ? -1.0 : 1.0;
    const double ax = CosAt(root->angle) * side, ay = SinAt(root->angle) * side;   // along the arm
    const double cx = root->x, cy = root->y + root->bodyOffsetY;
    struct Point {
        double along, across;
        bool hit;
    };
    const Point points[] = {
        {0, 0, true},     {0, 32.5, true},  {0, 33.5, false}, {0, -32.5, true}, {0, -33.5, false},
        {64.5, 0, true},  {65.5, 0, false},                                       // the far end of the 32 px one at 32
        {-74.5, 0, true}, {-75.5, 0, false},                                      // the back of the 24 px one at -50
        {-50, 24.5, true}, {-50, 25.5, false},
    };
    for (const Point& p : points) {
        const double x = cx + p.along * ax - p.across * ay;
        const double y = cy + p.along * ay + p.across * ax;
        EXPECT_EQ(HitTestPart(root, x, y, -1, nullptr, nullptr, nullptr) != HitNothing, p.hit)
            << p.along << ", " << p.across;
    }
}

// The lower claw touches in a chain of five circles down its length: radius
// 20, 18, 18, 16 and 9 round (1, 6), (1, 39), (2, 69), (6, 101) and (10, 132).
TEST(Stage315Boss, TheLowerClawTouchesInItsChainOfFiveCircles) {
    Fight f;
    f.Start(1, 200, 400, 240);
    f.Step();
    f.Step();
    EnemyPart* claw = f.B(Claw);
    ASSERT_EQ(claw->state, StateActive);
    const struct {
        double radius, x, y;
    } circles[] = {{20, 1, 6}, {18, 1, 39}, {18, 2, 69}, {16, 6, 101}, {9, 10, 132}};
    const double side = claw->facing >= 2 ? -1.0 : 1.0;
    const double cx = claw->x, cy = claw->y + claw->bodyOffsetY;
    for (const auto& c : circles) {
        for (double across : {-1.0, 1.0}) {
            for (double reach : {c.radius + 0.5, c.radius + 1.5}) {
                const double lx = side * (c.x + across * reach);
                const double x = RotatedOffsetX(cx, lx, c.y, claw->angle), y = RotatedOffsetY(cy, lx, c.y, claw->angle);
                EXPECT_EQ(HitTestPart(claw, x, y, -1, nullptr, nullptr, nullptr) != HitNothing, reach < c.radius + 1)
                    << "circle round " << c.x << ", " << c.y << " at " << across * reach;
            }
        }
    }
}

// The lower claw swings between angles 0 and 32, from 16 toward 32 first;
// the lower hull piece between 1008 and 16, from 0 toward 1008 first; both
// by 0.4 a frame, turning back on reaching an end.
TEST(Stage315Boss, TheClawAndTheHullPieceSwingBetweenTheirEndsBy0Point4AFrame) {
    struct Swing {
        int entry;
        double first, second;   // the ends, signed from angle 0
        int firstAt;            // frames after the setup to reach the first
    };
    const Swing swings[] = {{Claw, 32, 0, 40}, {Hull, -16, 16, 40}};
    for (const Swing& w : swings) {
        SCOPED_TRACE(w.entry);
        Fight f;
        f.Start(1, 400, 1100);
        f.Step();   // the setup
        std::vector<int> endsAt;
        std::vector<double> ends;
        double lo = 1e9, hi = -1e9;
        for (int i = 1; i <= 280; ++i) {
            f.Step();
            const double a = AngleDiff(f.B(w.entry)->angle, 0.0);
            lo = std::min(lo, a);
            hi = std::max(hi, a);
            if (std::fabs(a - w.first) < 1e-9 || std::fabs(a - w.second) < 1e-9) {
                endsAt.push_back(i);
                ends.push_back(a);
            }
        }
        EXPECT_NEAR(lo, std::min(w.first, w.second), 1e-9);
        EXPECT_NEAR(hi, std::max(w.first, w.second), 1e-9);
        // At its ends in turn, the first one first, reached after 16 / 0.4 frames.
        ASSERT_GE(ends.size(), 3u);
        EXPECT_EQ(endsAt[0], w.firstAt);
        double last = ends[0];
        int turns = 0;
        for (size_t k = 1; k < ends.size(); ++k) {
            if (std::fabs(ends[k] - last) < 1e-6) continue;
            last = ends[k];
            ++turns;
        }
        EXPECT_NEAR(ends[0], w.first, 1e-9);
        EXPECT_GE(turns, 2);
    }
}

TEST(Stage315Boss, BeatenFortressStaysAway) {
    Fight f;
    f.Start();
    SetAreaEventFlag(8);
    f.Step();
    EXPECT_EQ(f.boss->state, StateFree);
    EXPECT_EQ(BossFightActive, 0);
    EXPECT_EQ(BossGaugeMax, 0);
    EXPECT_EQ(BossCounter, 0);
}

// It flies in from the right at 4.8, slows by 0.1 once left of x 964 and
// opens its core (a frame every 4th frame of its age) once the entry is over.
TEST(Stage315Boss, EntryThenTheCoreOpens) {
    Fight f;
    f.Start(1, 400, 1100);
    f.Step();
    f.Step();
    EXPECT_DOUBLE_EQ(f.boss->speed, 4.8);
    EXPECT_DOUBLE_EQ(f.boss->x, 1100 - 4.8);
    EXPECT_EQ(f.boss->angle, 996);
    while (f.boss->x - 4.8 >= 964) {
        EXPECT_DOUBLE_EQ(f.boss->speed, 4.8);
        f.Step();
    }
    // The frame that takes it left of 964 already slows it.
    f.Step();
    EXPECT_LT(f.boss->x, 964);
    EXPECT_NEAR(f.boss->speed, 4.7, 1e-9);
    const int open = f.RunToPhase(0);
    ASSERT_GT(open, 0);
    EXPECT_DOUBLE_EQ(f.boss->speed, 0);
    EXPECT_EQ(f.A(0)->hitPoints, -1);
    int opened = 0;
    for (int i = 1; i <= 16 && opened == 0; ++i) {
        f.Step();
        if (f.A(0)->frame == 3) opened = i;
    }
    EXPECT_GE(opened, 9);
    EXPECT_LE(opened, 12);
    EXPECT_EQ(f.A(0)->hitPoints, 18000);
    EXPECT_EQ(BossGaugeHp, 18000);
}

// Its flight point: 256 px right of the player, but never left of x 880 nor
// right of 1686; 64 px above the player.
TEST(Stage315Boss, PicksAPoint256PxRightOfThePlayerBetween880And1686) {
    struct Case {
        double playerX, targetX;
    };
    const Case cases[] = {{100, 880},   {623.5, 880}, {624, 880},    {624.5, 880.5},
                          {1000, 1256}, {1430, 1686}, {1430.5, 1686}, {1600, 1686}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerX);
        Fight f;
        f.Start(1, 400, 1100);
        ASSERT_GT(f.RunToPhase(0), 0);
        PlayerX = c.playerX;
        f.Step();
        EXPECT_DOUBLE_EQ(f.boss->targetX, c.targetX);
        EXPECT_DOUBLE_EQ(f.boss->targetY, PlayerY - 64);
    }
}

// The attacks in order, 45 of them (three passes), by difficulty: EASY its own
// table, NORMAL table N with the turret replaced by the beam; HARD and INSANE
// H1, then H2, then N with the turret kept.
TEST(Stage315Boss, AttackTablesByDifficultyAndPass) {
    const std::vector<short> e = {1, 5, 3, 4, 1, 5, 6, 4, 1, 5, 3, 4, 1, 3, 6};
    const std::vector<short> n = {1, 5, 3, 4, 1, 5, 5, 6, 1, 5, 3, 4, 1, 3, 5};
    const std::vector<short> h1 = {1, 3, 2, 3, 4, 3, 5, 3, 6, 3, 3, 2, 3, 4, 3};
    const std::vector<short> h2 = {1, 3, 2, 4, 3, 5, 6, 3, 1, 2, 3, 4, 1, 5, 6};
    const std::vector<short> hn = {1, 2, 3, 4, 1, 5, 2, 6, 1, 2, 3, 4, 1, 3, 5};
    struct Case {
        short difficulty;
        std::vector<std::vector<short>> passes;
    };
    const Case cases[] = {{0, {e, e, e}}, {1, {n, n, n}}, {2, {h1, h2, hn}}, {3, {h1, h2, hn}}};
    for (const Case& c : cases) {
        Fight f;
        f.Start(c.difficulty);
        ASSERT_GT(f.RunToPhase(0), 0);
        std::vector<short> seen;
        for (int k = 0; k < 45; ++k) {
            f.boss->age = 1000;
            f.boss->timer2 = 0;
            f.boss->activeAge = 10000;
            f.boss->phase = 2;
            f.Step();
            seen.push_back(static_cast<short>(f.boss->timer2));
        }
        std::vector<short> want;
        for (const auto& p : c.passes) want.insert(want.end(), p.begin(), p.end());
        EXPECT_EQ(seen, want) << "difficulty " << c.difficulty;
        EXPECT_EQ(f.boss->trailX[0], 3);
        EXPECT_EQ(f.boss->timer3, 192 - 45);
    }
}

// The first attack waits until the fortress is older than 160 frames; each
// next one comes BalanceFrames(period / 4) active frames after the last ended,
// the period shrinking by 1 per attack.
TEST(Stage315Boss, AttackTimingByDifficulty) {
    for (short d = 0; d < 4; ++d) {
        Fight f;
        f.Start(d, 400, 900);
        int first = 0;
        for (int i = 1; i <= 400 && first == 0; ++i) {
            f.Step();
            if (f.boss->timer2 != 0) first = i;
        }
        // Age 161 is the first age above 160 (the age counts from 0 at setup).
        EXPECT_EQ(first, 162) << d;
        EXPECT_EQ(f.boss->timer2, 1) << d;
        EXPECT_EQ(f.boss->timer3, 191);
        // Wait for the pod to close.
        int end = 0;
        for (int i = 1; i <= 400 && end == 0; ++i) {
            f.Step();
            if (f.boss->timer2 == 0) end = i;
        }
        ASSERT_GT(end, 0);
        int next = 0;
        for (int i = 1; i <= 400 && next == 0; ++i) {
            f.Step();
            if (f.boss->timer2 != 0) next = i;
        }
        EXPECT_EQ(next, BalanceFrames(191 / 4, 2)) << d;
    }
}

// Attack 1: the pod opens (a frame every third count), launches five homing
// missiles BalanceFrames(16) frames after it opened and closes at BalanceFrames(32).
TEST(Stage315Boss, MissilePodLaunchesFiveHomingMissiles) {
    for (short d = 0; d < 4; ++d) {
        Fight f;
        f.Start(d, 400, 900);
        ASSERT_GT(f.RunToPhase(0), 0);
        EnemyPart* pod = f.B(Pod);
        pod->phase = 1;
        int opened = 0, launched = 0, closed = 0;
        for (int i = 1; i <= 200 && closed == 0; ++i) {
            const RoutineFrame& fr = f.Step();
            if (opened == 0 && pod->frame == 3) opened = i;
            const int m = NewMissiles(fr);
            if (m > 0) {
                EXPECT_EQ(m, 5) << d;
                EXPECT_TRUE(Sounded(fr, SoundMissile));
                EXPECT_EQ(launched, 0);
                launched = i;
                for (const Missile& ms : fr.missiles) {
                    if (ms.age == 1) {
                        EXPECT_LT(ms.x, pod->x) << "the missiles leave from the pod's left side";
                        EXPECT_LT(ms.y, pod->y + pod->bodyOffsetY);
                        // Each leaves its own hole of the pod's fan, headed outward from it.
                        const struct {
                            double dx, dy, direction;
                        } holes[] = {{-11, -48, 768}, {-50, -9, 512}, {-24, -43, 704}, {-44, -22, 576}, {-36, -34, 640}};
                        int matched = 0;
                        for (const auto& hole : holes)
                            matched += ms.x == pod->x + hole.dx && ms.y == pod->y + pod->bodyOffsetY + hole.dy &&
                                               ms.direction == hole.direction
                                           ? 1
                                           : 0;
                        EXPECT_EQ(matched, 1) << ms.x - pod->x << ", " << ms.y - pod->y - pod->bodyOffsetY;
                    }
                }
            }
            if (pod->phase == 0) closed = i;
        }
        ASSERT_GT(opened, 0);
        EXPECT_GE(opened, 7);
        EXPECT_LE(opened, 9);
        EXPECT_EQ(launched - opened, BalanceFrames(16, 2)) << d;
        EXPECT_EQ(closed - opened, BalanceFrames(32, 2)) << d;
    }
}

// Attack 2: the turret opens to frame 7 and, turning by BalanceSpeed(6.4) a
// frame, fires four ring shots 26 px out every 16 of turn over a quarter turn.
TEST(Stage315Boss, RotatingTurretVolleys) {
    for (short d = 0; d < 4; ++d) {
        Fight f;
        f.Start(d, 400, 900);
        ASSERT_GT(f.RunToPhase(0), 0);
        EnemyPart* turret = f.B(Turret);
        turret->phase = 1;
        int volleys = 0, firstVolley = 0, secondVolley = 0, done = 0;
        for (int i = 1; i <= 400 && done == 0; ++i) {
            const RoutineFrame& fr = f.Step();
            const int shots = CountNewBullets(fr, RingKind);
            if (shots > 0) {
                EXPECT_EQ(shots, 4);
                ++volleys;
                if (firstVolley == 0) {
                    firstVolley = i;
                } else if (secondVolley == 0) {
                    secondVolley = i;
                }
                for (const EnemyBullet& b : fr.bullets) {
                    if (b.kind == RingKind && b.age == 1) {
                        EXPECT_DOUBLE_EQ(b.speed, BalanceBulletSpeed(5.6, 0));
                    }
                }
            }
            if (turret->phase == 0) done = i;
        }
        EXPECT_EQ(volleys, 17) << d;
        const int gap = static_cast<int>(std::ceil(16.0 / BalanceSpeed(6.4, 1) - 1e-9));
        EXPECT_EQ(secondVolley - firstVolley, gap) << d;
        EXPECT_DOUBLE_EQ(turret->angle, 768) << d;
    }
}

// Runs an arm attack from its trigger to the jaws opening; returns the frame
// the gun fired on (the root's phase turning 4).
int RunArmAttack(Fight& f, short attack, std::vector<RoutineFrame>* frames) {
    f.boss->timer2 = 0;
    f.boss->activeAge = 10000;
    // Place the wanted attack next by letting the boss pick, then override.
    f.Step();
    f.boss->timer2 = attack;
    f.B(Root)->work1 = attack - 2;
    f.B(Root)->phase = 1;
    f.boss->phase = 6;
    for (int i = 1; i <= 600; ++i) {
        const RoutineFrame& fr = f.Step();
        if (frames != nullptr) frames->push_back(fr);
        if (f.B(Root)->phase == 4) return i;
    }
    return -1;
}

// While the arm works an attack of the claw gun (4-6) the gun slides out from
// 96 to 144 px by 4 a frame, and back to 96 the same way once the arm rests.
TEST(Stage315Boss, TheClawGunSlidesOutTo144By4AFrameAndBack) {
    for (short attack : {4, 5, 6}) {
        SCOPED_TRACE(attack);
        Fight f;
        f.Start(1, 400, 900);
        ASSERT_GT(f.RunToPhase(0), 0);
        std::vector<RoutineFrame> frames;
        ASSERT_GT(RunArmAttack(f, attack, &frames), 0);
        std::vector<double> out;
        double last = 96.0;
        for (const RoutineFrame& fr : frames) {
            const double x = fr.parts[1 + Gun].offsetX;
            if (x != last) out.push_back(x);
            last = x;
        }
        ASSERT_EQ(out.size(), 12u);
        for (int k = 0; k < 12; ++k) EXPECT_DOUBLE_EQ(out[k], 96.0 + 4.0 * (k + 1)) << k;
        // Back once the root is at rest.
        std::vector<double> back;
        for (int i = 1; i <= 600 && f.B(Gun)->offsetX != 96.0; ++i) {
            f.Step();
            if (f.B(Gun)->offsetX != last) back.push_back(f.B(Gun)->offsetX);
            last = f.B(Gun)->offsetX;
        }
        ASSERT_EQ(back.size(), 12u);
        for (int k = 0; k < 12; ++k) EXPECT_DOUBLE_EQ(back[k], 144.0 - 4.0 * (k + 1)) << k;
    }
}

TEST(Stage315Boss, ClawGunSpreadByDifficulty) {
    struct Case {
        short difficulty;
        int shots, lowest, highest;
    };
    const Case cases[] = {{0, 7, 476, 548}, {1, 11, 452, 572}, {2, 15, 428, 596}, {3, 15, 428, 596}};
    for (const Case& c : cases) {
        Fight f;
        f.Start(c.difficulty, 400, 900);
        ASSERT_GT(f.RunToPhase(0), 0);
        std::vector<RoutineFrame> frames;
        ASSERT_GT(RunArmAttack(f, 4, &frames), 0);
        const RoutineFrame& fr = frames.back();
        EXPECT_EQ(CountNewBullets(fr, SpreadKind), c.shots) << c.difficulty;
        int lo = 1024, hi = 0;
        for (const EnemyBullet& b : fr.bullets) {
            if (b.kind != SpreadKind || b.age != 1) continue;
            lo = std::min<int>(lo, b.moveAngle);
            hi = std::max<int>(hi, b.moveAngle);
            EXPECT_DOUBLE_EQ(b.speed, BalanceBulletSpeed(4.8, 0));
        }
        EXPECT_EQ(lo, c.lowest) << c.difficulty;
        EXPECT_EQ(hi, c.highest) << c.difficulty;
        EXPECT_EQ(f.B(Gun)->frame, 2);
        // Past 16 frames of the root's count the arm and the fortress go back.
        int back = 0;
        for (int i = 1; i <= 40 && back == 0; ++i) {
            f.Step();
            if (f.B(Root)->phase == 0) back = i;
        }
        EXPECT_EQ(back, 17);
        EXPECT_EQ(f.boss->phase, 0);
    }
}

TEST(Stage315Boss, ShellFromTheClawGun) {
    for (short d = 0; d < 4; ++d) {
        Fight f;
        f.Start(d, 400, 900);
        ASSERT_GT(f.RunToPhase(0), 0);
        std::vector<RoutineFrame> frames;
        ASSERT_GT(RunArmAttack(f, 6, &frames), 0);
        EXPECT_EQ(CountNewBullets(frames.back(), ShellKind), 1);
        EXPECT_EQ(f.B(Gun)->frame, 4);
    }
}

// The charge beam: charge sound and bullet when the jaws open, the beam 125
// frames later on EASY and NORMAL (100 on HARD and INSANE), the sweep 15
// frames after that, the beam off 160 (90) frames after it came on.
TEST(Stage315Boss, ChargeBeamTimingByDifficulty) {
    struct Case {
        short difficulty;
        int beamOn, beamLength;
    };
    const Case cases[] = {{0, 125, 160}, {1, 125, 160}, {2, 100, 90}, {3, 100, 90}};
    for (const Case& c : cases) {
        Fight f;
        f.Start(c.difficulty, 400, 900);
        ASSERT_GT(f.RunToPhase(0), 0);
        std::vector<RoutineFrame> frames;
        const int fired = RunArmAttack(f, 5, &frames);
        ASSERT_GT(fired, 0);
        EXPECT_TRUE(Sounded(frames.back(), SoundCharge)) << c.difficulty;
        EXPECT_EQ(CountNewBullets(frames.back(), BeamKind), 1);
        int on = 0, sweep = 0, off = 0;
        for (int i = 1; i <= 400 && off == 0; ++i) {
            const RoutineFrame& fr = f.Step();
            if (on == 0 && f.B(Gun)->work4 == 1) {
                on = i;
                EXPECT_TRUE(Sounded(fr, SoundBeam));
                EXPECT_EQ(CountNewBullets(fr, BeamKind), 1);
            }
            if (sweep == 0 && (f.boss->phase == 9 || f.boss->phase == 10)) sweep = i;
            if (on != 0 && f.B(Gun)->work4 == 0) off = i;
        }
        EXPECT_EQ(on, c.beamOn) << c.difficulty;
        EXPECT_EQ(sweep - on, 15) << c.difficulty;
        EXPECT_EQ(off - on, c.beamLength) << c.difficulty;
    }
}

// The sweep heads 640 px toward the player's side of the arm (clamped to
// y 160-2880), at 5.6 on HARD and INSANE and 3.2 below.
TEST(Stage315Boss, BeamSweepSpeedAndDirection) {
    struct Case {
        short difficulty;
        double speed;
        bool playerBelow;
    };
    const Case cases[] = {{0, 3.2, true}, {1, 3.2, false}, {2, 5.6, true}, {3, 5.6, false}};
    for (const Case& c : cases) {
        Fight f;
        f.Start(c.difficulty, 400, 900);
        ASSERT_GT(f.RunToPhase(0), 0);
        ASSERT_GT(RunArmAttack(f, 5, nullptr), 0);
        double rootY = 0;
        int sweep = -1;
        for (int i = 1; i <= 300 && sweep < 0; ++i) {
            rootY = f.B(Root)->y;
            PlayerY = rootY + (c.playerBelow ? 100 : -100);
            f.Step();
            if (f.boss->phase == 10) sweep = i;
        }
        ASSERT_GT(sweep, 0);
        EXPECT_DOUBLE_EQ(f.boss->speed, c.speed) << c.difficulty;
        EXPECT_DOUBLE_EQ(f.boss->work1, c.speed) << c.difficulty;
        if (c.playerBelow) {
            EXPECT_DOUBLE_EQ(f.boss->targetY, rootY + 640) << c.difficulty;
            EXPECT_NEAR(f.boss->moveAngle, 256, 1);
        } else {
            EXPECT_DOUBLE_EQ(f.boss->targetY, 160) << "clamped at the top";
            EXPECT_NEAR(f.boss->moveAngle, 768, 1);
        }
    }
}

// The ram charge: to (1024, player y + 32), then left at up to 7.2; the claw
// and the ram break the blocks on the way (each once); the ram hurts by 120
// once the arm is thrust out; at x 192 the charge ends with a shake.
TEST(Stage315Boss, RamChargeBreaksBlocksAndEndsAtTheWall) {
    Fight f;
    f.Start(1, 600, 1100, 700);
    ASSERT_GT(f.RunToPhase(0), 0);
    std::vector<Enemy*> blocks;
    struct Cell {
        int column, row;
    };
    const Cell cells[] = {{7, 13}, {9, 14}, {11, 13}};   // on the path of the ram
    for (const Cell& c : cells) {
        Enemy* b = CreateEnemy(BlockCode, 0, c.column * 32, c.row * 32, 0, c.column, c.row, 0, 0);
        ASSERT_NE(b, nullptr);
        blocks.push_back(b);
    }
    f.Step();
    f.boss->timer2 = 3;
    f.boss->timer4 = 0;
    f.boss->activeAge = 0;
    ASSERT_GT(f.RunToPhase(4, 400), 0);
    EXPECT_DOUBLE_EQ(f.boss->targetX, 1024);
    EXPECT_DOUBLE_EQ(f.boss->targetY, PlayerY + 32);
    ASSERT_GT(f.RunToPhase(5, 400), 0);
    double fastest = 0;
    int hurt = 0;
    while (f.boss->phase == 5) {
        f.Step();
        fastest = std::max(fastest, f.boss->speed);
        if (f.B(Ram)->contactDamage == 120) ++hurt;
        if (f.B(Ram)->contactDamage == 120) {
            EXPECT_LE(f.B(Root)->offsetX, -32);
        }
    }
    EXPECT_DOUBLE_EQ(fastest, 7.2);
    EXPECT_GT(hurt, 0);
    EXPECT_EQ(f.boss->phase, 100);
    EXPECT_LE(f.B(Ram)->x, 192);
    EXPECT_EQ(ShakeActive, 1);
    f.Step();
    for (Enemy* b : blocks) EXPECT_EQ(b->state, StateFree);
    for (int k = 0; k < 3; ++k) EXPECT_NE(TestAreaEventFlag(static_cast<short>(9 + k)), 0) << k;
    EXPECT_EQ(f.boss->phase, 101);
    EXPECT_DOUBLE_EQ(f.boss->targetX, 1024);
    ASSERT_GT(f.RunToPhase(0, 600), 0);
    EXPECT_EQ(f.B(Ram)->contactDamage, 0);
}

// The core destroyed: the fortress bursts every 6th frame for 120 frames (a
// large burst, with its sound), then goes with the death sound, a 64-frame
// shake, the end of the boss music and the boss reward, which never drops
// right of x 512.
TEST(Stage315Boss, DeathThroughTheCore) {
    struct Case {
        double deathX;    // where the fortress is when it goes
        double rewardX;   // the point the reward spreads from
    };
    for (const Case& c : {Case{900, 512}, Case{300, 300}}) {
        Fight f;
        f.Start(1, 200, 1100, 240);
        ASSERT_GT(f.RunToPhase(0), 0);
        for (int i = 0; i < 16; ++i) f.Step();
        ASSERT_EQ(f.A(0)->hitPoints, 18000);
        DamagePart(f.A(0), 18000, -1);
        int dying = 0;
        for (int i = 1; i <= 5 && dying == 0; ++i) {
            f.Step();
            if (f.boss->state == 4) dying = i;
        }
        ASSERT_EQ(dying, 2) << "the core goes in the frame after the hit, the fortress in the next";
        EXPECT_EQ(BossGaugeHp, 0);
        EXPECT_EQ(BossFightActive, 1);
        f.boss->x = c.deathX;
        int freed = 0, bursts = 0;
        bool deathSound = false;
        int effectsBefore = f.h.Trace().back().effects;
        std::vector<int> burstAt;
        for (int i = 1; i <= 200 && freed == 0; ++i) {
            TurnSoundsOn();
            const RoutineFrame& fr = f.Step();
            if (Sounded(fr, SoundLargeBurst)) burstAt.push_back(i);
            if (Sounded(fr, SoundBossDeath)) {
                deathSound = true;
                EXPECT_EQ(f.boss->state, StateFree);
            }
            if (fr.effects > effectsBefore) ++bursts;
            effectsBefore = fr.effects;
            if (f.boss->state == StateFree) freed = i;
        }
        EXPECT_EQ(freed, 120);
        // A large burst over the hull on every sixth frame, the last with the final blasts.
        std::vector<int> everySixth;
        for (int i = 6; i <= 120; i += 6) everySixth.push_back(i);
        EXPECT_EQ(burstAt, everySixth);
        EXPECT_TRUE(deathSound);
        EXPECT_EQ(BossFightActive, 0);
        EXPECT_EQ(ShakeActive, 1);
        EXPECT_EQ(ShakeDuration, 64);
        EXPECT_EQ(BossCounter, 1);
        int items = 0;
        for (int i = 0; i < ItemPoolSize; ++i) {
            if (ItemPool[i].state == 0) continue;
            ++items;
            EXPECT_NEAR(ItemPool[i].x, c.rewardX, 128 + 16) << c.deathX;
        }
        EXPECT_GE(items, 6);
    }
}

}  // namespace
