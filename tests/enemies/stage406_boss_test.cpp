// The stage 406 boss, its pods and the bubble mine through whole game frames:
// the boss set up above the player, dropping in, hovering, its side guns and
// attacks, its end; the mines launched by hand at a known place.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "state/difficulty.h"
#include "state/input.h"
#include "state/stage_flow.h"
#include "support/routine_harness.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/effects.h"
#include "world/map_layers.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

// Added to a bare kind number to form the kind code handed to the harness, so the boss starts as
// 64 + 30 = 94. The pods it makes report the bare 30.
constexpr int Band1 = 64;
constexpr int BossKind = 30;
constexpr int NoRoutineKind = 33;   // nothing on stage 406
constexpr int MineKind = 8;
constexpr int SoundBossDeath = 25;
constexpr int SoundMissile = 29;
constexpr int SoundBurst = 45;
const char* const DifficultyName[4] = {"EASY", "NORMAL", "HARD", "INSANE"};

// Starts one object on a map of 64 by 40 cells. Cells are 32 px (column 16 begins at x 512), so x
// runs to 2048 and y to 1280. The player's place must match the one Step writes back, since the
// aim and dive checks are worked out from 448, 800.
RoutineSetup OnStage406(int kindCode, double x, double y, short difficulty) {
    RoutineSetup s;
    s.kindCode = kindCode;
    s.x = x;
    s.y = y;
    s.area = 5;
    s.stageId = 406;
    s.difficulty = difficulty;
    s.playerX = 448.0;
    s.playerY = 800.0;
    s.mapWidth = 64;
    s.mapHeight = 40;
    return s;
}

// The view over the arena, the player kept where he is and unhurt.
void FrameTheArena() {
    // The camera value is the negated world y of the top of the view.
    CameraY = -400.0;   // the view from y 400 down
    // Written again before each frame, so the timer never gets near its end however long a test
    // runs.
    PlayerInvulnerableTimer = 100;
}

// Runs one game frame under fixed conditions. The player is put back first because the frame
// before may have moved him, and shots and dives aim at him. Scripted input is on just for the
// frame itself. The tests call this once for the setup frame, which is why their loops mostly
// start counting at frame 2.
const RoutineFrame& Step(RoutineHarness& h) {
    FrameTheArena();
    ScriptedInputMode = 1;
    PlayerX = 448.0;
    PlayerY = 800.0;
    PlayerVelocityY = 0;
    const RoutineFrame& f = h.RunFrame();
    ScriptedInputMode = 0;
    return f;
}

// Starts the boss at x 432; its own setup frame then moves it to 448, straight above the player.
// The arena is framed here too, so the view is already right when that first frame runs.
Enemy* Boss(RoutineHarness& h, short difficulty) {
    Enemy* boss = h.Start(OnStage406(Band1 + BossKind, 432.0, 300.0, difficulty));
    FrameTheArena();
    return boss;
}

// Hovering at once, over the player.
void SkipTheDrop(RoutineHarness& h) {
    // Call this after the first Step. The setup frame leaves the boss in phase -2, the drop, so
    // the jump to phase 0 has to come after it.
    Enemy* b = &EnemyPool[h.Record()->slot];
    b->y = 560.0;
    b->velocityY = 0;
    b->phase = 0;
}

// The part lists hold slots in the shared part pool, not pointers. List A has entries 0 to 3 and
// list B 0 and 1; in a recorded frame the same pods are parts[0] to parts[3] and parts[4] to
// parts[5].
EnemyPart* Pod(const Enemy& boss, bool listB, int entry) {
    const int slot = listB ? boss.partListB[entry] : boss.partListA[entry];
    return &EnemyPartPool[slot];
}

TEST(Stage406BossTest, SetsUpWithItsSixPodsAndRegistersItsGauge) {
    RoutineHarness h;
    ASSERT_NE(Boss(h, 1), nullptr);
    const RoutineFrame f = Step(h);
    EXPECT_EQ(f.enemy.state, StateActive);
    EXPECT_EQ(f.enemy.hitPoints, 14000);
    EXPECT_EQ(f.enemy.circleRadius[0], 49);
    // A radius of -1 marks a circle that is not used, so the body has one circle besides its box.
    // The pods have -1 in their first circle and so none at all.
    EXPECT_EQ(f.enemy.circleRadius[1], -1);
    EXPECT_EQ(f.enemy.boxHalfWidth, 50);
    EXPECT_EQ(f.enemy.boxTop, 50);
    EXPECT_EQ(f.enemy.boxBottom, 50);
    EXPECT_EQ(f.enemy.x, 448.0) << "16 px right of its cell";
    EXPECT_EQ(f.enemy.phase, -2) << "it drops in";
    EXPECT_EQ(BossGaugeMax, 14000);
    // The count stands at 2 while the boss lives and is back at 1 after its end, which the test of
    // its end relies on.
    EXPECT_EQ(BossCounter, 2);
    EXPECT_EQ(BossFightActive, 1);
    EXPECT_EQ(f.enemy.countsForBoss, 1);
    ASSERT_EQ(f.enemy.partCountA, 4);
    ASSERT_EQ(f.enemy.partCountB, 2);
    struct PodCase {
        int subKind;
        double offsetX, offsetY;
        int brightness;
    };
    // List A comes first, then list B. The last two, at x -12 and 12, are the left and right wing
    // launchers; the fourth is the beam head.
    const PodCase pods[6] = {{4, 0, 32, 192}, {1, -32, 0, 192}, {0, 32, 0, 192},
                             {5, 0, 0, 192},  {3, -12, -37, 255}, {2, 12, -37, 255}};
    for (int i = 0; i < 6; ++i) {
        const EnemyPart& p = f.parts[i];
        EXPECT_EQ(p.kind, 30) << i;
        EXPECT_EQ(p.auxShort, pods[i].subKind) << i;
        EXPECT_EQ(p.offsetX, pods[i].offsetX) << i;
        EXPECT_EQ(p.brightness, pods[i].brightness) << i;
        EXPECT_EQ(p.circleRadius[0], -1) << "only the body is hit, " << i;
    }
}

TEST(Stage406BossTest, DropsInAtUpTo64ThenSettlesAndHovers) {
    RoutineHarness h;
    ASSERT_NE(Boss(h, 1), nullptr);
    Step(h);
    double y = 300.0, vy = 0.0;
    short phase = -2;
    int hoverAt = -1;
    // The model moves by the old speed first and raises the speed after, in the boss's own order.
    // Frame 2 therefore stays at 300, frame 3 is at 300.1, frame 66 at 508 with the full 6.4, and
    // frame 72 at about 546.4, the first place past 544.
    for (int frame = 2; frame <= 200 && hoverAt < 0; ++frame) {
        const RoutineFrame f = Step(h);
        y += vy;
        vy = std::min(6.4, vy + 0.1);
        if (phase == -1) vy = 0;   // replaced below
        ASSERT_NEAR(f.enemy.y, y, 1e-6) << frame;
        if (f.enemy.phase == -1 && phase == -2) {
            EXPECT_GE(f.enemy.y, 544.0);
            EXPECT_LT(f.enemy.y - f.enemy.velocityY, 544.0 + 6.4) << "it turns at 544";
            phase = -1;
            // From here on it brakes by 0.1 a frame.
            vy = f.enemy.velocityY;
            // This loop takes over the same frame count, y and speed, so the position is checked
            // without a gap through the turn. Braking from 6.4 by 0.1 takes about 64 frames, well
            // inside the limit of 200.
            for (int g = frame + 1; g <= 200 && hoverAt < 0; ++g) {
                const RoutineFrame s = Step(h);
                y += vy;
                vy = vy - 0.1 < 0 ? 0 : vy - 0.1;
                ASSERT_NEAR(s.enemy.y, y, 1e-6) << g;
                if (s.enemy.phase == 0) hoverAt = g;
            }
        }
    }
    EXPECT_GT(hoverAt, 0);
    EXPECT_NEAR(h.Trace().back().enemy.velocityY, 0.0, 1e-9);
}

// The side guns fire three shots each every BalanceFrames(96, 2) frames while
// the boss hovers with its cooldown run out and they point straight down.
TEST(Stage406BossTest, SideGunsFireThreeShotsEachOnTheirScaledInterval) {
    // The base of 96 is scaled by 1.6, 1.4, 1.2 and 1 from EASY to INSANE and the fraction
    // dropped: 153.6 gives 153. The other tables by difficulty in these tests follow the same
    // factors, such as 16, 14, 12 and 10 from a base of 10.
    const int interval[4] = {153, 134, 115, 96};
    for (short d = 0; d < 4; ++d) {
        SCOPED_TRACE(DifficultyName[d]);
        RoutineHarness h;
        ASSERT_NE(Boss(h, d), nullptr);
        Step(h);
        SkipTheDrop(h);
        int firedAt = -1;
        std::vector<EnemyBullet> shots;
        for (int frame = 2; frame <= 200 && firedAt < 0; ++frame) {
            const RoutineFrame f = Step(h);
            if (CountBullets(f, 0) > 0) {
                firedAt = frame;
                // Takes all bullets of the frame, not just those of kind 0, so the size check of
                // six also shows that nothing else fired.
                shots = f.bullets;
            }
        }
        // The count begins in frame 2, after the setup frame, so count 96 on INSANE falls in frame
        // 97.
        EXPECT_EQ(firedAt, interval[d] + 1);
        ASSERT_EQ(shots.size(), 6u) << "three from each gun";
        const Enemy& boss = EnemyPool[h.Record()->slot];
        // A quarter turn is 256 and y grows downward, so a boss at angle 0 has its guns aimed at
        // 256, straight down.
        const double aim = WrapAngle(boss.angle + 256.0);
        int aimed = 0;
        for (const EnemyBullet& b : shots) {
            const double off = AngleDiff(b.moveAngle, aim);
            // AngleDiff gives the signed turn between the two angles, so the check holds across
            // the wrap. Each gun gives one shot near 0 and two near 80 either way, hence two aimed
            // shots among the six.
            EXPECT_TRUE(std::abs(off) < 2 || std::abs(std::abs(off) - 80) < 2) << "aim, aim - 80, aim + 80: " << off;
            aimed += std::abs(off) < 2 ? 1 : 0;
        }
        EXPECT_EQ(aimed, 2);
    }
}

TEST(Stage406BossTest, SideGunsHoldWhileTheCooldownRuns) {
    RoutineHarness h;
    ASSERT_NE(Boss(h, 3), nullptr);   // INSANE: guns every 96, cooldown 64
    Step(h);
    SkipTheDrop(h);
    EnemyPool[h.Record()->slot].timer4 = 50;
    int firedAt = -1;
    for (int frame = 2; frame <= 200 && firedAt < 0; ++frame) {
        if (CountBullets(Step(h), 0) > 0) firedAt = frame;
    }
    // 50 frames of cooldown (ending in frame 50) hold the guns' count: 96 frames counted after them.
    EXPECT_EQ(firedAt, 97 + 49);
}

// Puts the launchers' normal salvo far beyond the length of any test, so its mines don't mix with
// what is measured. The big fan after the second dive still opens. The callers do this after the
// first Step, once the boss is set up.
void QuietLaunchers(RoutineHarness& h) {
    const Enemy& boss = EnemyPool[h.Record()->slot];
    for (int i = 0; i < 2; ++i) Pod(boss, true, i)->work2 = 100000;
}

// A hovering boss's wing launchers open on their interval and each lays its
// salvo of three mines, outward to its own side: parameters 5, 3 and 1 at
// the boss's angle - 256 turned by 256, 192 and 128 toward that side, the
// first BalanceFrames(10) after the launcher is open, then at 20 and 30.
TEST(Stage406BossTest, EachWingLauncherLaysThreeMinesOutwardToItsSide) {
    const int counts[4][3] = {{16, 32, 48}, {14, 28, 42}, {12, 24, 36}, {10, 20, 30}};
    for (short d = 0; d < 4; ++d) {
        SCOPED_TRACE(DifficultyName[d]);
        RoutineHarness h;
        ASSERT_NE(Boss(h, d), nullptr);
        Step(h);
        SkipTheDrop(h);
        // The boss's place and angle are stored with each mine from the same frame, because the
        // boss goes on moving and the launch point is relative to it.
        struct Launch {
            int frame;
            short param;
            double direction, x, y, bossX, bossY;
            short bossAngle;
        };
        std::vector<Launch> launches;
        int openAt[2] = {-1, -1};   // list B entries 0 (the left launcher) and 1 (the right one)
        for (int frame = 2; frame <= 800 && launches.size() < 6; ++frame) {
            const RoutineFrame f = Step(h);
            for (int i = 0; i < 2; ++i)
                if (openAt[i] < 0 && f.parts[4 + i].phase == 2) openAt[i] = frame;
            // Age 1 is a mine's first recorded frame, so each mine is taken once although it stays
            // in the list for many frames.
            for (const Missile& m : f.missiles)
                if (m.kind == MineKind && m.age == 1)
                    launches.push_back({frame, static_cast<short>(m.param), m.direction, m.x, m.y, f.enemy.x, f.enemy.y, f.enemy.angle});
        }
        ASSERT_EQ(launches.size(), 6u);
        ASSERT_GT(openAt[0], 0);
        EXPECT_EQ(openAt[1], openAt[0]) << "both open together";
        const short params[3] = {5, 3, 1};
        const int turns[3] = {256, 192, 128};
        int laid[2] = {0, 0};
        for (const Launch& l : launches) {
            // The launch point lies 32 px out on the launcher's own side, so comparing x with the
            // boss tells which launcher laid the mine.
            const int side = l.x > l.bossX ? 1 : -1;
            // A reference into the tally of that side: the increment at the end of the loop moves
            // on to the next expected mine of this launcher and leaves the other's alone.
            int& k = laid[side > 0 ? 1 : 0];
            SCOPED_TRACE(testing::Message() << "side " << side << " mine " << k);
            ASSERT_LT(k, 3);
            EXPECT_EQ(l.frame, openAt[0] + counts[d][k]);
            // The right launcher gives 5, 3, 1 and the left -5, -3, -1. Launch speed is 1.5 + 1.5
            // x the size of the parameter, so the three leave at 9, 6 and 3 px a frame.
            EXPECT_EQ(l.param, params[k] * side);
            // With the boss at angle 0, the right side gives 0, -64 and -128: the first mine goes
            // level outward and the next two climb more steeply. The left side mirrors this,
            // starting from -512.
            EXPECT_DOUBLE_EQ(l.direction, WrapAngleInt(l.bossAngle - 256 + turns[k] * side));
            // From (32, -8) on its side, turned with the boss.
            const double c = CosAt(l.bossAngle), sn = SinAt(l.bossAngle);
            // The offset (32 x side, -8) is rotated by the boss's angle. At angle 0 it comes to 32
            // px out and 8 px up.
            EXPECT_NEAR(l.x, l.bossX + 32.0 * side * c + 8.0 * sn, 1e-9);
            EXPECT_NEAR(l.y, l.bossY + 32.0 * side * sn - 8.0 * c, 1e-9);
            ++k;
        }
        EXPECT_EQ(laid[0], 3);
        EXPECT_EQ(laid[1], 3);
    }
}

TEST(Stage406BossTest, AfterSevenHundredFiftyActiveFramesItBrakesHoldsAndDivesAtThePlayer) {
    RoutineHarness h;
    ASSERT_NE(Boss(h, 1), nullptr);
    Step(h);
    SkipTheDrop(h);
    QuietLaunchers(h);
    int attackAt = -1;
    for (int frame = 2; frame <= 800 && attackAt < 0; ++frame) {
        const RoutineFrame f = Step(h);
        if (f.enemy.phase == 1) attackAt = frame;
    }
    // Frame 1 was the setup, so active age 750 is reached in frame 751.
    EXPECT_EQ(attackAt, 751) << "active age 750";
    int stillAt = -1, diveAt = -1;
    for (int frame = attackAt + 1; frame <= attackAt + 200 && diveAt < 0; ++frame) {
        const RoutineFrame f = Step(h);
        if (f.enemy.speed <= 0 && stillAt < 0) stillAt = frame;
        if (f.enemy.phase == 2) {
            diveAt = frame;
            EXPECT_DOUBLE_EQ(f.enemy.speed, 12.8);
            EXPECT_EQ(f.enemy.targetX, 448.0) << "at the player, within 352-800";
            EXPECT_EQ(f.enemy.targetY, 736.0);
            EXPECT_EQ(Pod(EnemyPool[h.Record()->slot], false, 3)->work1 >= 1, true) << "the beam head is triggered";
        }
    }
    ASSERT_GT(stillAt, 0);
    // The frame in which it is first still counts as the first of the 65, so the dive comes 64
    // frames later.
    EXPECT_EQ(diveAt, stillAt + 64) << "held still 65 frames";
    int waitAt = -1;
    for (int frame = diveAt + 1; frame <= diveAt + 60 && waitAt < 0; ++frame) {
        const RoutineFrame f = Step(h);
        if (f.enemy.phase == 3) {
            waitAt = frame;
            // The margin of 1.5 px is far below one step of 12.8, so the boss has to stop on its
            // target and not merely pass it.
            EXPECT_NEAR(f.enemy.y, 736.0, 1.5) << "it ends its dive at its target";
            EXPECT_NEAR(f.enemy.x, 448.0, 1.5);
        }
    }
    EXPECT_GT(waitAt, 0);
}

// The first dive triggers the beam head: it opens a frame every 3 counts,
// charges at once (sound 32) tracking the player for 132 frames, then beams
// (sound 35) sweeping for 180 frames; the boss waits for it.
TEST(Stage406BossTest, TheBeamHeadOpensChargesAndBeamsAfterTheFirstDive) {
    constexpr int SoundCharge = 32;
    constexpr int SoundBeam = 35;
    RoutineHarness h;
    TurnSoundsOn();
    ASSERT_NE(Boss(h, 1), nullptr);
    // Repeated after the start, so sounds are on for the recorded frames whatever the start did to
    // them.
    TurnSoundsOn();
    Step(h);
    SkipTheDrop(h);
    QuietLaunchers(h);
    int diveAt = -1;
    for (int frame = 2; frame <= 1000 && diveAt < 0; ++frame) {
        if (Step(h).enemy.phase == 2) diveAt = frame;
    }
    ASSERT_GT(diveAt, 0);
    int chargeAt = -1, beamAt = -1, hoverAt = -1;
    int beamBullets = 0;
    for (int frame = diveAt + 1; frame <= diveAt + 400 && hoverAt < 0; ++frame) {
        const RoutineFrame f = Step(h);
        // A later sounding would overwrite the frame, so the checks on chargeAt and beamAt also
        // fail if either sound plays again before the boss hovers.
        if (Sounded(f, SoundCharge)) chargeAt = frame;
        if (Sounded(f, SoundBeam)) {
            beamAt = frame;
            beamBullets = CountBullets(f, 9);
        }
        // If the head is open at count 9 in frame diveAt + 7, this frame is count 5: after the
        // change at count 3 and before the one at count 6.
        if (frame == diveAt + 3) {
            EXPECT_EQ(f.parts[3].frame, 6) << "opening";
        }
        if (f.enemy.phase == 0) hoverAt = frame;
    }
    EXPECT_EQ(chargeAt, diveAt + 7) << "open at the ninth count";
    EXPECT_EQ(beamAt, chargeAt + 132);
    EXPECT_GE(beamBullets, 1) << "the beam, linked to the head";
    // 312 is the 132 frames of charging plus the 180 of the beam.
    EXPECT_EQ(hoverAt, chargeAt + 312) << "the boss hovers again once the beam is over";
}

TEST(Stage406BossTest, TheSecondAttackDivesToTheFixedPointAndTheLaunchersFireTheBigFan) {
    RoutineHarness h;
    ASSERT_NE(Boss(h, 3), nullptr);
    Step(h);
    SkipTheDrop(h);
    QuietLaunchers(h);
    // timer3 picks which attack comes next. Setting it to 1 skips the first dive and its beam, so
    // the test needn't play through them.
    EnemyPool[h.Record()->slot].timer3 = 1;   // the second attack comes next
    int fanAt = -1;
    for (int frame = 2; frame <= 1200 && fanAt < 0; ++frame) {
        const RoutineFrame f = Step(h);
        if (f.enemy.phase == 13) {
            fanAt = frame;
            // The player stands at 448, 800, so arriving at 576, 896 shows that this dive does not
            // aim at him.
            EXPECT_NEAR(f.enemy.x, 576.0, 1.5);
            EXPECT_NEAR(f.enemy.y, 896.0, 1.5);
        }
    }
    ASSERT_GT(fanAt, 0);
    int mines = 0, backAt = -1;
    for (int frame = fanAt + 1; frame <= fanAt + 400 && backAt < 0; ++frame) {
        const RoutineFrame f = Step(h);
        // Counting mines at age 1 adds each one once, in the frame it appears.
        for (const Missile& m : f.missiles) mines += (m.kind == MineKind && m.age == 1) ? 1 : 0;
        if (f.enemy.phase == 0) backAt = frame;
    }
    EXPECT_EQ(mines, 18) << "nine mines from each launcher";
    EXPECT_GT(backAt, 0);
}

// After the second dive the launchers' big fan runs from the frame they are
// open to count BalanceFrames(100), when they turn back; a normal salvo ends
// at count BalanceFrames(40).
TEST(Stage406BossTest, TheLaunchersTurnBackAtTheEndCountOfTheirSalvo) {
    const int fanEnd[4] = {160, 140, 120, 100};
    const int salvoEnd[4] = {64, 56, 48, 40};
    for (short d = 0; d < 4; ++d) {
        SCOPED_TRACE(DifficultyName[d]);
        for (bool fan : {false, true}) {
            SCOPED_TRACE(fan ? "big fan" : "normal salvo");
            RoutineHarness h;
            ASSERT_NE(Boss(h, d), nullptr);
            Step(h);
            SkipTheDrop(h);
            if (fan) {
                QuietLaunchers(h);
                EnemyPool[h.Record()->slot].timer3 = 1;   // the second attack comes next
            }
            int openAt[2] = {-1, -1}, closeAt[2] = {-1, -1};
            for (int frame = 2; frame <= 2000 && (closeAt[0] < 0 || closeAt[1] < 0); ++frame) {
                const RoutineFrame f = Step(h);
                // For the big fan, frames are skipped until the boss reaches phase 13. Once the
                // first launcher is seen open the skip ends for good, so its closing is still
                // caught if the boss has left that phase by then.
                if (fan && f.enemy.phase != 13 && openAt[0] < 0) continue;
                for (int i = 0; i < 2; ++i) {
                    // A launcher is in phase 2 while open and in phase 3 while turning back. Only
                    // the distance between the two is compared, so the frame in which the salvo
                    // begins does not matter.
                    if (openAt[i] < 0 && f.parts[4 + i].phase == 2) openAt[i] = frame;
                    if (openAt[i] > 0 && closeAt[i] < 0 && f.parts[4 + i].phase == 3) closeAt[i] = frame;
                }
            }
            for (int i = 0; i < 2; ++i) {
                ASSERT_GT(closeAt[i], 0) << "launcher " << i;
                EXPECT_EQ(closeAt[i] - openAt[i], fan ? fanEnd[d] : salvoEnd[d]) << "launcher " << i;
            }
        }
    }
}

TEST(Stage406BossTest, ItsEndBurstsFor120FramesThenShakesAndPays) {
    RoutineHarness h;
    TurnSoundsOn();
    ASSERT_NE(Boss(h, 1), nullptr);
    TurnSoundsOn();
    Step(h);
    SkipTheDrop(h);
    // The state is set by hand in place of shooting down 14000 hit points. The next frame moves it
    // on to state 4, the bursts, and the count of 120 starts after that frame.
    EnemyPool[h.Record()->slot].state = StateDying;
    const RoutineFrame dying = Step(h);
    EXPECT_EQ(dying.enemy.state, 4);
    EXPECT_EQ(BossFightActive, 1) << "the music plays on through the bursts";
    int freedAt = -1;
    RoutineFrame end;
    for (int frame = 1; frame <= 130 && freedAt < 0; ++frame) {
        FrameTheArena();   // the player's own input: a scripted scene pays nothing
        const RoutineFrame f = h.RunFrame();
        if (f.enemy.state == StateFree) {
            freedAt = frame;
            // Keeps the frame in which the boss is freed, since the sound and the reward are
            // checked in that very frame.
            end = f;
        }
    }
    EXPECT_EQ(freedAt, 120);
    EXPECT_TRUE(Sounded(end, SoundBossDeath));
    EXPECT_EQ(BossFightActive, 0);
    EXPECT_EQ(ShakeDuration, 64);
    EXPECT_GT(end.items, 0) << "the boss reward";
    EXPECT_EQ(BossCounter, 1) << "counted out: the gate opens";
}

// ---- Bubble mine ------------------------------------------------------------

Missile* Mine(RoutineHarness& h, short difficulty, short param, double angle) {
    h.Start(OnStage406(Band1 + NoRoutineKind, 100.0, 100.0, difficulty));
    FrameTheArena();
    return CreateMissile(MineKind, param, 448.0, 600.0, angle);
}

TEST(Stage406BubbleMineTest, LaunchesAtItsParameterSpeedBrakesWarnsAndBurstsIntoAShot) {
    const int burst[4] = {128, 112, 96, 80};
    for (short d = 0; d < 4; ++d) {
        SCOPED_TRACE(DifficultyName[d]);
        RoutineHarness h;
        TurnSoundsOn();
        // The negative parameter shows that speed depends on its size alone: 1.5 + 1.5 x 3 = 6.
        // Angle 0 sends the mine to the right, so x alone can be followed.
        Missile* m = Mine(h, d, -3, 0.0);
        ASSERT_NE(m, nullptr);
        TurnSoundsOn();
        const RoutineFrame setup = Step(h);
        EXPECT_TRUE(Sounded(setup, SoundMissile));
        ASSERT_EQ(setup.missiles.size(), 1u);
        EXPECT_EQ(setup.missiles[0].hitPoints, 200);
        EXPECT_EQ(setup.missiles[0].circleRadius[0], 14);
        EXPECT_DOUBLE_EQ(setup.missiles[0].speed, 6.0) << "1.5 + 1.5 x |parameter|";
        double x = 448.0;
        int warnedAt = -1, dyingAt = -1;
        for (int frame = 2; frame <= 200 && dyingAt < 0; ++frame) {
            // Warning effects are counted before and after the step, so the first rise gives the
            // frame in which the warning appeared.
            const int before = [&] {
                int n = 0;
                for (const Effect& e : EffectPool) n += (e.state != StateFree && e.kind == EffectStageKind34) ? 1 : 0;
                return n;
            }();
            const RoutineFrame f = Step(h);
            ASSERT_EQ(f.missiles.size(), 1u) << frame;
            const Missile& now = f.missiles[0];
            // Frames 2 to 13 are twelve moves of 6 px, which take the mine from 448 to 520.
            if (frame <= 13) {
                x += 6.0;
                EXPECT_NEAR(now.x, x, 1e-9) << "full speed for 12 frames, frame " << frame;
            }
            int after = 0;
            for (const Effect& e : EffectPool) after += (e.state != StateFree && e.kind == EffectStageKind34) ? 1 : 0;
            if (after > before && warnedAt < 0) warnedAt = frame;
            if (now.state == StateDying) dyingAt = frame;
        }
        EXPECT_EQ(warnedAt, 13 + burst[d] - 18) << "the warning 18 frames before the burst";
        // On INSANE the warning comes in frame 75 and the dying state in frame 94. The frame after
        // that removes the mine, plays the burst and fires the shot.
        EXPECT_EQ(dyingAt, 14 + burst[d]);
        const RoutineFrame f = Step(h);
        EXPECT_EQ(f.missiles.size(), 0u);
        EXPECT_EQ(CountBullets(f, 16), 1) << "a shot at the player";
        EXPECT_TRUE(Sounded(f, SoundBurst));
    }
}

TEST(Stage406BubbleMineTest, BrakesBySpeedOverEightToHalfAPixel) {
    RoutineHarness h;
    ASSERT_NE(Mine(h, 1, 5, 0.0), nullptr);   // 9 px a frame
    for (int frame = 1; frame <= 13; ++frame) Step(h);
    double speed = 9.0;
    for (int k = 1; k <= 20; ++k) {
        const RoutineFrame f = Step(h);
        // The brake is an eighth of the launch speed, not of the current one, so it stays at 1.125
        // a frame. The speed goes 7.875, 6.75 and so on to 1.125 after seven frames; the eighth
        // would reach 0 and is held at 0.5.
        speed = std::max(0.5, speed - 9.0 / 8);
        EXPECT_NEAR(f.missiles[0].speed, speed, 1e-9) << k;
    }
}

TEST(Stage406BubbleMineTest, AMineShotDownBurstsWithoutItsShot) {
    RoutineHarness h;
    TurnSoundsOn();
    Missile* m = Mine(h, 1, 1, 0.0);
    ASSERT_NE(m, nullptr);
    TurnSoundsOn();
    Step(h);
    Step(h);
    // Stands in for a hit by the player, long before the burst count is reached. The burst sound
    // still plays but no shot follows, unlike a mine that runs its full time.
    m->hitPoints = 0;
    m->state = StateDying;
    const RoutineFrame f = Step(h);
    EXPECT_EQ(f.missiles.size(), 0u);
    EXPECT_EQ(CountBullets(f, 16), 0);
    EXPECT_TRUE(Sounded(f, SoundBurst));
}

TEST(Stage406BubbleMineTest, AMineThatHitsAWallSticksAndStillBurstsOnTime) {
    RoutineHarness h;
    Missile* m = Mine(h, 3, 3, 0.0);   // INSANE: bursts at count 80
    ASSERT_NE(m, nullptr);
    // Column 16 starts at x 512 and rows 15 to 22 span y 480 to 736, around the mine's 600. At 6
    // px a frame it covers the 64 px in 11 frames, before it would start to brake; without the
    // wall it would get to 520.
    for (int r = 15; r <= 22; ++r) TerrainMap[r][16] = 1;   // a wall 64 px to the right
    int dyingAt = -1;
    int stopped = 0;
    for (int frame = 1; frame <= 200 && dyingAt < 0; ++frame) {
        const RoutineFrame f = Step(h);
        EXPECT_LT(f.missiles[0].x, 512.0 - 2.0) << "it does not pass the wall, frame " << frame;
        // Normal braking stops at 0.5, so a speed of exactly 0 can only come from the wall.
        stopped += f.missiles[0].speed == 0.0 ? 1 : 0;
        if (f.missiles[0].state == StateDying) dyingAt = frame;
    }
    EXPECT_GT(stopped, 10) << "the wall stops it";
    // Frame 94, the same as for a mine in free flight on INSANE: sticking to the wall neither
    // stops nor restarts the count.
    EXPECT_EQ(dyingAt, 14 + 80);
}

}  // namespace
