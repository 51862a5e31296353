// The way up and the walls of the final base through whole game frames: the
// lift and the final lift (their ride, their return when the player drops
// below, the fight clocks and the ring spin), the boss gates, the wall guns
// (appearance, their four barrel patterns, death with the base boss and
// re-arming) and the guided shell with its blast.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "state/area_sprites.h"
#include "state/difficulty.h"
#include "state/progress.h"
#include "state/input.h"
#include "state/sound.h"
#include "state/stage_flow.h"
#include "support/routine_harness.h"
#include "world/camera.h"
#include "world/hit_tests.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int LiftCode = 64 + 31;
constexpr int GateCode = 64 + 32;
constexpr int FinalLiftCode = 64 + 33;
constexpr int GunCode = 64 + 34;
constexpr int HeavyShotKind = 3, SmallShotKind = 5, BeamKind = 9, ShellKind = 23, BlastKind = 24;

struct Bench {
    RoutineHarness h;
    Enemy* e = nullptr;
    Enemy* Start(int code, double x, double y, double playerX, double playerY, short difficulty = 1,
                 short checkpoint = 0, short mapHeight = 60, int floorRow = -1) {
        RoutineSetup s;
        s.kindCode = code;
        s.area = 6;
        s.stageId = 523;
        s.difficulty = difficulty;
        s.x = x;
        s.y = y;
        s.playerX = playerX;
        s.playerY = playerY;
        s.mapWidth = 30;
        s.mapHeight = mapHeight;
        // The player stands on a floor: far below the lifts' stops, or in the view for the guns.
        s.floorRow = floorRow >= 0 ? floorRow : mapHeight - 2;
        CheckpointNumber = checkpoint;
        e = h.Start(s);
        CheckpointNumber = checkpoint;
        TurnSoundsOn();
        return e;
    }
    const RoutineFrame& Step() {
        PlayerInvulnerableTimer = 64;
        return h.RunFrame();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
};

// ---- Lifts --------------------------------------------------------------------------

// A player held just above the lift's deck lands on it.
void StandOn(const Enemy* lift) {
    PlayerX = lift->x;
    PlayerY = lift->y - lift->boxTop - PlayerBoxBottom - 1;
    PlayerVelocityY = 0;
}

TEST(Stage523Lift, RidesUpFromTheBottomToY1056AndParks) {
    Bench b;
    b.Start(LiftCode, 400, 1500, 100, 300);
    b.Step();
    ASSERT_EQ(b.e->state, StateActive);
    EXPECT_DOUBLE_EQ(b.e->x, 416);
    EXPECT_DOUBLE_EQ(b.e->y, 1516);
    EXPECT_EQ(b.e->boxHalfWidth, 192);
    b.Steps(30);
    EXPECT_EQ(b.e->phase, 0);   // it waits for the player
    EXPECT_DOUBLE_EQ(b.e->y, 1516);
    StandOn(b.e);
    int rising = -1;
    std::vector<double> speeds;
    for (int i = 1; i <= 400 && b.e->phase != 2 && b.e->phase != 4; ++i) {
        b.Step();
        if (b.e->phase == 1) {
            if (rising < 0) rising = i;
            speeds.push_back(b.e->speed);
        }
        if (b.e->phase == 1) StandOn(b.e);
    }
    ASSERT_GT(rising, 0);
    ASSERT_GE(speeds.size(), 20u);
    EXPECT_NEAR(speeds[1], 0.2, 1e-9);
    EXPECT_NEAR(speeds[2], 0.4, 1e-9);
    EXPECT_NEAR(speeds[17], 3.2, 1e-9);   // full speed after 16 steps of 0.2
    b.Step();
    EXPECT_DOUBLE_EQ(b.e->y, 1056);
    EXPECT_EQ(b.e->phase, 4);
    b.Steps(10);
    EXPECT_DOUBLE_EQ(b.e->y, 1056);
}

TEST(Stage523Lift, GoesBackDownWhenThePlayerIsBelowAtTheTop) {
    Bench b;
    b.Start(LiftCode, 400, 1500, 100, 300);
    b.Step();
    b.e->phase = 1;   // as if the player had stepped on
    for (int i = 0; i < 400 && b.e->phase == 1; ++i) b.Step();
    ASSERT_EQ(b.e->phase, 2);
    PlayerY = 1700;   // dropped below it
    b.Step();
    EXPECT_EQ(b.e->phase, 3);
    for (int i = 0; i < 400 && b.e->phase == 3; ++i) {
        b.Step();
        PlayerY = 1700;
    }
    EXPECT_EQ(b.e->phase, 0);
    EXPECT_DOUBLE_EQ(b.e->y, 1516);
    // Back at the bottom it waits there for the player again.
    for (int i = 0; i < 60; ++i) {
        b.Step();
        PlayerY = 1700;
        ASSERT_EQ(b.e->phase, 0) << i;
        EXPECT_DOUBLE_EQ(b.e->y, 1516) << i;
    }
}

TEST(Stage523Lift, ParkedAtTheTopAfterACheckpoint) {
    for (int code : {LiftCode, FinalLiftCode}) {
        Bench b;
        b.Start(code, 400, 1500, 100, 300, 1, 1);
        b.Step();
        EXPECT_EQ(b.e->phase, 4) << code;
        EXPECT_DOUBLE_EQ(b.e->y, code == LiftCode ? 1056 : 560) << code;
        if (code == FinalLiftCode) {
            EXPECT_DOUBLE_EQ(CameraLimitBottom, 576);
            EXPECT_DOUBLE_EQ(CameraLimitTargetBottom, 576);
        }
    }
}

// The final lift rises for a player on it or with his legs at y 544 or above
// (flown up with the jet pack), and its arrival with the player above starts the fight.
TEST(Stage523FinalLift, LegsAt544CallItAndItsArrivalStartsTheFight) {
    struct Case {
        double legsY;
        bool rises;
    };
    // The player falls a little in each frame before the lift looks, so the
    // cases stand a few pixels clear of the line.
    const Case cases[] = {{530, true}, {560, false}};
    for (const Case& c : cases) {
        Bench b;
        b.Start(FinalLiftCode, 400, 1000, 100, 1700);
        b.Step();
        EXPECT_EQ(b.e->phase, 0);
        EXPECT_EQ(StageWork[0], -1);
        EXPECT_EQ(StageWork[2], 256);
        EXPECT_EQ(StageWork[3], 64);
        EXPECT_EQ(StageWork[4], 0);
        for (int i = 0; i < 2; ++i) {
            PlayerX = 100;
            PlayerY += c.legsY - GetPlayerCircleY(0);
            PlayerVelocityY = 0;
            b.Step();
        }
        EXPECT_EQ(b.e->phase == 1, c.rises) << c.legsY;
        if (!c.rises) continue;
        for (int i = 0; i < 400 && b.e->phase == 1; ++i) {
            PlayerY = 300;
            b.Step();
        }
        EXPECT_EQ(b.e->phase, 2);
        b.Step();
        EXPECT_DOUBLE_EQ(b.e->y, 560);
        EXPECT_EQ(b.e->phase, 4);
        EXPECT_EQ(StageWork[0], 1);
        EXPECT_DOUBLE_EQ(CameraLimitTargetBottom, 576);
        EXPECT_EQ(CameraLimitsChanged, 1);
    }
}

// The ring rests 128 frames, spins up toward 9.6 by 0.05, brakes from 512 and
// spins the other way from 640; the re-arm delay falls every 8th frame to 64.
TEST(Stage523FinalLift, FightClocksAndTheRingSpinCycle) {
    Bench b;
    b.Start(FinalLiftCode, 400, 1000, 100, 300);
    b.Step();
    b.e->phase = 4;
    StageWork[0] = 1;
    std::vector<double> speed(1100), angle(1100);
    std::vector<int> delay(1100);
    const int frame0 = FrameCounter;
    for (int t = 1; t < 1100; ++t) {
        b.Step();
        speed[t] = StageWorkReal[1];
        angle[t] = StageWorkReal[0];
        delay[t] = StageWork[2];
    }
    EXPECT_DOUBLE_EQ(speed[127], 0);
    EXPECT_NEAR(speed[128], 0.05, 1e-9);
    EXPECT_NEAR(speed[128 + 191], 9.6, 1e-9);   // 192 steps of 0.05
    EXPECT_NEAR(speed[511], 9.6, 1e-9);
    EXPECT_NEAR(speed[512], 9.5, 1e-9);
    EXPECT_NEAR(speed[639], 0, 1e-9);
    EXPECT_NEAR(speed[640], -0.05, 1e-9);
    EXPECT_NEAR(speed[1023], -9.6, 1e-9);
    EXPECT_NEAR(speed[1024], -9.5, 1e-9);   // the cycle starts over at rest
    EXPECT_EQ(StageWork[1], 1099 & 1023);
    EXPECT_NEAR(angle[200], std::fmod(angle[199] + speed[199], 1024.0), 1e-9);
    // 256 - 1 on every FrameCounter divisible by 8.
    int drops = 0;
    for (int t = 1; t < 1100; ++t) drops += (frame0 + t - 1) % 8 == 0 && t > 0 ? 1 : 0;
    EXPECT_EQ(delay[1099], std::max(64, 256 - drops));
    EXPECT_EQ(delay[1099], 119);
    EXPECT_EQ(StageWork[3], 64 - 1099 / 32);
}

TEST(Stage523BossGate, AbsentAfterACheckpointAndMarksTheBaseWhenItOpens) {
    {
        Bench b;
        b.Start(GateCode, 400, 300, 100, 300, 1, 1);
        b.Step();
        EXPECT_EQ(b.e->state, StateFree);
        EXPECT_EQ(ScriptedInputMode, 0);
    }
    Bench b;
    b.Start(GateCode, 400, 300, 100, 300);
    BossCounter = 2;
    b.Steps(60);
    EXPECT_EQ(b.e->phase, 0);
    EXPECT_EQ(TestAreaEventFlag(10), 0);
    BossCounter = 1;
    b.Step();
    EXPECT_EQ(b.e->phase, 1);
    EXPECT_EQ(TestAreaEventFlag(10), 1);
}

// ---- Wall guns ----------------------------------------------------------------------

struct GunBench : Bench {
    Enemy* StartGun(double y, short difficulty = 1) {
        Start(GunCode, 800, y, 200, 300, difficulty, 0, 20, 13);
        BossFightActive = 2;
        Step();
        StageWork[0] = 1;
        StageWork[2] = 256;
        StageWork[4] = 0;
        return e;
    }
    EnemyPart* Barrel(int i) const { return &EnemyPartPool[e->partListA[i]]; }
    // Runs until the gun is extended and aiming; the frames run.
    int RunToAiming(int pattern, int interval) {
        int t = 0;
        while (e->phase == -2 && t < 1300) {
            Step();
            ++t;
        }
        e->timer = pattern;
        e->timer2 = interval;
        while (e->phase == -1 && t < 1400) {
            Step();
            ++t;
        }
        return t;
    }
};

TEST(Stage523WallGun, UpperGunsWarnAt41AndOpenAt161LowerOnesAt1041And1161) {
    struct Case {
        double y;
        int warn, open;
    };
    const Case cases[] = {{160, 41, 161}, {287, 41, 161}, {288, 1041, 1161}, {400, 1041, 1161}};
    for (const Case& c : cases) {
        GunBench g;
        g.StartGun(c.y);
        EXPECT_EQ(g.e->frame, -1);
        EXPECT_EQ(g.e->hitPoints, -1);
        EXPECT_EQ(g.e->partCountA, 5);
        // Five barrels drawn in: the two fan barrels 12 px above and below, the other three level.
        const double barrelY[5] = {-12, 12, 0, 0, 0};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(g.Barrel(i)->offsetX, -16.0) << i;
            EXPECT_EQ(g.Barrel(i)->offsetY, barrelY[i]) << i;
        }
        int warn = -1, open = -1;
        for (int t = 1; t <= 1200 && open < 0; ++t) {
            g.Step();
            if (warn < 0 && g.e->frame != -1) warn = t;
            if (open < 0 && g.e->phase == -1) open = t;
        }
        EXPECT_EQ(warn, c.warn) << c.y;
        EXPECT_EQ(open, c.open) << c.y;
        EXPECT_EQ(g.e->hitPoints, 500);
        EXPECT_EQ(g.e->hitMode, HitContactAndShots);
    }
}

TEST(Stage523WallGun, HiddenWhileTheFightHasNotStarted) {
    GunBench g;
    g.StartGun(160);
    StageWork[0] = -1;
    g.Steps(400);
    EXPECT_EQ(g.e->phase, -2);
    EXPECT_EQ(g.e->frame, -1);
    EXPECT_EQ(g.e->timer3, 1520);
}

// The gun holds its aim straight down while hidden and while its barrels come
// out, then turns toward the player at 1.6 a frame while it aims.
TEST(Stage523WallGun, TurnsTowardThePlayerOnlyWhileAiming) {
    GunBench g;
    g.StartGun(160);
    for (int t = 0; t < 100; ++t) {
        g.Step();
        ASSERT_EQ(g.e->phase, -2);
        EXPECT_EQ(g.e->targetX, 256.0) << t;
        EXPECT_EQ(g.e->angle, 256) << t;
    }
    g.RunToAiming(0, 120);
    ASSERT_EQ(g.e->phase, 0);
    EXPECT_EQ(g.e->targetX, 256.0) << "held while the barrels came out";
    double aim = g.e->targetX;
    for (int t = 1; t <= 20; ++t) {
        g.Step();
        ASSERT_EQ(g.e->phase, 0);
        EXPECT_NEAR(g.e->targetX - aim, 1.6, 1e-9) << "toward the player, down and to the left: " << t;
        EXPECT_EQ(g.e->angle, static_cast<short>(g.e->targetX)) << t;
        aim = g.e->targetX;
    }
}

// Each pattern fires when the aiming time reaches BalanceFrames(interval, column 2).
TEST(Stage523WallGun, PatternIntervalsOnEveryDifficulty) {
    struct Case {
        short difficulty;
        int pattern, interval, expected;
    };
    const Case cases[] = {
        {0, 1, 96, 153}, {1, 1, 96, 134}, {2, 1, 96, 115}, {3, 1, 96, 96},
        {0, 0, 120, 192}, {1, 0, 120, 168}, {2, 3, 112, 134}, {3, 2, 72, 72},
    };
    static constexpr int FirstKind[4] = {SmallShotKind, HeavyShotKind, BeamKind, ShellKind};
    for (const Case& c : cases) {
        GunBench g;
        g.StartGun(160, c.difficulty);
        g.RunToAiming(c.pattern, c.interval);
        ASSERT_EQ(g.e->phase, 0);
        int fired = -1;
        for (int t = 1; t <= 400 && fired < 0; ++t) {
            const RoutineFrame& f = g.Step();
            if (CountNewBullets(f, FirstKind[c.pattern]) > 0) fired = t;
        }
        EXPECT_EQ(fired, c.expected) << c.difficulty << " " << c.pattern;
    }
}

// The fan's small shots fly at 2.4, the heavy shot and the guided shell at 3.0,
// each scaled by the difficulty's bullet speed.
TEST(Stage523WallGun, EachPatternsShotsFlyAtTheirScaledSpeedOnEveryDifficulty) {
    struct Case {
        int pattern, interval, kind;
        double speed;
    } const cases[] = {{0, 120, SmallShotKind, 2.4}, {1, 96, HeavyShotKind, 3.0}, {3, 112, ShellKind, 3.0}};
    for (short difficulty = 0; difficulty <= 3; ++difficulty) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "difficulty " << difficulty << ", pattern " << c.pattern);
            GunBench g;
            g.StartGun(160, difficulty);
            g.RunToAiming(c.pattern, c.interval);
            ASSERT_EQ(g.e->phase, 0);
            int shots = 0;
            for (int t = 1; t <= 400 && shots == 0; ++t) {
                const RoutineFrame& f = g.Step();
                for (const EnemyBullet& b : f.bullets) {
                    if (b.kind != c.kind || b.age != 1) continue;
                    ++shots;
                    EXPECT_NEAR(b.speed, BalanceBulletSpeed(c.speed, 0), 1e-9);
                }
            }
            EXPECT_GT(shots, 0);
        }
    }
}

// The barrels swivel apart by 48 between shots, one turning up and one down;
// each shot leaves along the angle the barrel had at the start of its frame,
// one swivel step (3.2 on INSANE) short of 48 and 96.
TEST(Stage523WallGun, FanPatternFiresTwoFansOfThreeSwivellingApart) {
    GunBench g;
    g.StartGun(160, 3);
    g.RunToAiming(0, 120);
    std::vector<int> offsets;
    for (int t = 0; t < 400; ++t) {
        const RoutineFrame& f = g.Step();
        for (const EnemyBullet& b : f.bullets)
            if (b.kind == SmallShotKind && b.age == 1)
                offsets.push_back(((b.spawnAngle - g.e->angle) % 1024 + 1024 + 512) % 1024 - 512);
        if (offsets.size() >= 6 && g.e->phase == 0) break;
    }
    std::multiset<int> got(offsets.begin(), offsets.end());
    EXPECT_EQ(got, (std::multiset<int>{-93, -45, 0, 0, 44, 92}));
    EXPECT_EQ(g.e->phase, 0);
}

TEST(Stage523WallGun, BeamPatternChargesAHundredFramesThenBeamsNinety) {
    GunBench g;
    g.StartGun(160, 3);
    g.RunToAiming(2, 72);
    int charge = -1, beam = -1, over = -1;
    for (int t = 1; t <= 500 && over < 0; ++t) {
        const RoutineFrame& f = g.Step();
        if (charge < 0 && Sounded(f, 32)) {
            charge = t;
            EXPECT_EQ(CountNewBullets(f, BeamKind), 1);
        }
        if (beam < 0 && Sounded(f, 35)) {
            beam = t;
            EXPECT_EQ(CountNewBullets(f, BeamKind), 1);
        }
        if (beam > 0 && g.e->phase == 0) over = t;
    }
    EXPECT_EQ(charge, 72);
    EXPECT_EQ(beam - charge, 100);
    EXPECT_EQ(over - beam, 89);   // the beam's 90 frames, its first one included
}

// The shell flies as far as the player's head was when it left, slowing over
// the last 16 px (never below 1), and bursts into a blast there.
TEST(Stage523WallGun, GuidedShellFliesTheDistanceToThePlayerAndBursts) {
    GunBench g;
    g.StartGun(160, 3);
    // A longer wait than the pattern's own, so that the aim has come round to the player.
    g.RunToAiming(3, 400);
    int shot = -1, blast = -1, slot = -1;
    double originX = 0, originY = 0, target = 0, blastDistance = -1, lastSpeed = 0;
    for (int t = 1; t <= 600 && blast < 0; ++t) {
        const RoutineFrame& f = g.Step();
        for (const EnemyBullet& b : f.bullets) {
            if (shot < 0 && b.kind == ShellKind && b.age == 1) {
                shot = t;
                slot = b.slot;
                originX = b.originX;
                originY = b.originY;
                const double dx = PlayerX + PlayerCircleDx[2] - b.x, dy = GetPlayerCircleY(2) - b.y;
                target = std::hypot(dx, dy);
                EXPECT_TRUE(Sounded(f, 28));
                EXPECT_EQ(b.damage, 90);
            }
            if (b.slot == slot && b.kind == ShellKind && b.state == StateActive) lastSpeed = b.speed;
            if (b.kind == BlastKind && b.age == 1) {
                blast = t;
                EXPECT_TRUE(Sounded(f, 31));
                blastDistance = std::hypot(b.x - originX, b.y - originY);
            }
        }
    }
    EXPECT_EQ(shot, 400);
    ASSERT_GT(blast, 0);
    EXPECT_NEAR(blastDistance, target, 2.0);
    EXPECT_LT(lastSpeed, 4.5);   // slowed from its INSANE speed of 4.5
    EXPECT_GE(lastSpeed, 1.0);
}

TEST(Stage523WallGun, ShellPatternOnlyOnceTheGaugeIsBelowHalf) {
    for (bool weak : {false, true}) {
        Bench b;
        b.Start(GunCode, 800, 100, 200, 300, 1, 0, 20);
        BossFightActive = 2;
        std::vector<Enemy*> guns{b.e};
        for (int i = 1; i < 60; ++i) guns.push_back(CreateEnemy(GunCode, 0, 100 + 12 * i, 100, 0, -1, -1, 0, 0));
        b.Step();
        StageWork[0] = 1;
        // No boss adds to the gauge here: 0 against a full gauge of 1000 is below half.
        BossGaugeMax = weak ? 1000 : 0;
        b.Steps(161);
        std::set<int> patterns;
        int counts[4] = {};
        for (Enemy* g : guns) {
            ASSERT_EQ(g->phase, -1);
            patterns.insert(g->timer);
            ++counts[g->timer & 3];
        }
        if (weak) {
            EXPECT_EQ(patterns, (std::set<int>{0, 1, 2, 3}));
            // A quarter of the draws give 3 outright and a third of the 1s become 3:
            // the shell comes about twice as often as the heavy shot.
            EXPECT_GT(counts[3], counts[1]);
        } else {
            EXPECT_EQ(patterns, (std::set<int>{0, 1, 2}));
        }
    }
}

TEST(Stage523WallGun, DiesWithTheBaseBossAndIsGone) {
    GunBench g;
    g.StartGun(160);
    g.Steps(170);
    StageWork[4] = 1;
    g.Step();
    const RoutineFrame& f = g.Step();
    EXPECT_EQ(g.e->state, StateFree);
    EXPECT_GT(f.effects, 0);
}

TEST(Stage523WallGun, RearmsAfterHalfAgainTheDelayOnlyWithThePlayerAway) {
    struct Case {
        double playerDistance;
        bool rearms;
    };
    const Case cases[] = {{200, true}, {40, false}};
    for (const Case& c : cases) {
        GunBench g;
        g.StartGun(160);
        g.Steps(170);
        StageWork[2] = 100;
        DamageEnemy(g.e, 500, -1);
        g.Step();
        ASSERT_EQ(g.e->state, 4);
        int back = -1;
        for (int t = 1; t <= 400 && back < 0; ++t) {
            PlayerX = g.e->x - c.playerDistance - PlayerCircleDx[2];
            PlayerY += g.e->y - GetPlayerCircleY(2);
            PlayerVelocityY = 0;
            StageWork[2] = 100;
            g.Step();
            if (g.e->state == StateActive) back = t;
        }
        if (c.rearms) {
            EXPECT_EQ(back, 150);
            EXPECT_EQ(g.e->phase, -2);
            EXPECT_EQ(g.e->timer3, 1520);
        } else {
            EXPECT_EQ(back, -1);
        }
    }
}

// ---- Blast ----------------------------------------------------------------------------

TEST(Stage523Blast, GrowsWithItsFramesAndStopsHurtingAfter33Frames) {
    Bench b;
    b.Start(GunCode, 800, 100, 200, 300, 1, 0, 20);
    BossFightActive = 2;
    EnemyBullet* blast = FireEnemyBullet(BlastKind, 0, 0, 0, 0, 600, 200, 0, 0, -1, 0);
    ASSERT_NE(blast, nullptr);
    struct Case {
        int frame;
        int radius;
    };
    std::vector<int> radii, states;
    for (int t = 1; t <= 40; ++t) {
        b.Step();
        radii.push_back(blast->circleRadius[0]);
        states.push_back(blast->state);
    }
    const Case cases[] = {{2, 24}, {4, 50}, {7, 64}, {10, 110}, {13, 144}, {30, 144}};
    for (const Case& c : cases) EXPECT_EQ(radii[c.frame - 1], c.radius) << c.frame;
    EXPECT_EQ(states[32], StateActive);
    EXPECT_EQ(states[33], StateDying);
    EXPECT_EQ(blast->collides, 0);
}

}  // namespace
