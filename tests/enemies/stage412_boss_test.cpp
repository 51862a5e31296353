// The stage 412 boss and its pieces through whole game frames: the boss set
// up over the player in a wide arena, following, its attacks taking turns
// between the mine launchers and the tentacle ends on the escalating
// interval, its gun, its hatch, and its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "state/difficulty.h"
#include "state/input.h"
#include "state/stage_flow.h"
#include "support/routine_harness.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

// Drives the boss through a scripted arena and checks its behaviour by frame number. Boss starts
// the harness, and each Step puts the view, the camera limits and the player back to fixed values
// before running one frame, so a test steers the boss by writing the shared playerX. Frame 1 is
// the setup, which is why the loops count from 2. The tests watch the phases of the boss's parts
// leave 0 and return to it, and compare those frames with values from BalanceFrames, which follow
// the difficulty given at the start.
constexpr int Band1 = 64;
// Enemies, parts, missiles and enemy bullets each have a kind field of their own, so a number
// means nothing without its pool: 30 is the boss among the enemies and also a body piece among its
// parts.
constexpr int BossKind = 30;
constexpr int MineKind = 8;
constexpr int BigBubbleKind = 9;
constexpr int GunBulletKind = 10;
constexpr int TrooperKind = 5;
constexpr int SoundBossDying = 23;
constexpr int SoundBossDeath = 25;
// Indices into the parts of a frame, in the order of the piece table further down: the launchers
// sit 60 px either side of the centre, and each tip is the last link of a chain of four tentacle
// pieces.
constexpr int LeftLauncher = 3, RightLauncher = 4, LeftTip = 8, RightTip = 12, Hatch = 2;
const char* const DifficultyName[4] = {"EASY", "NORMAL", "HARD", "INSANE"};

// Shared by the whole file: Step copies it into PlayerX before every frame and Boss puts it back
// to 1024, so a value left by one test does not reach the next.
double playerX = 1024.0;

// Reads the shared playerX, so that has to be set before this is called.
RoutineSetup OnStage412(double x, double y, short difficulty) {
    RoutineSetup s;
    s.kindCode = Band1 + BossKind;
    s.x = x;
    s.y = y;
    s.area = 5;
    s.stageId = 412;
    s.difficulty = difficulty;
    s.playerX = playerX;
    s.playerY = 800.0;
    s.floorRow = 30;
    s.mapWidth = 80;
    s.mapHeight = 40;
    return s;
}

// Applied before each frame rather than once, so that whatever a frame does to the camera or the
// invulnerability timer, the next one starts from the same arena. The limits 128 and 2432 are the
// values the following test measures the boss's stopping place from.
void FrameTheArena() {
    CameraX = -576.0;   // the view from x 576 on
    CameraY = -300.0;   // and from y 300 down
    CameraLimitLeft = 128.0;
    CameraLimitRight = 2432.0;
    PlayerInvulnerableTimer = 100;
}

// Scripted input is on just for the frame itself and is switched off again before returning. The
// vertical speed is cleared along with the position, or the player would gather falling speed
// while being held at y 800. The result is the reference RunFrame gives, so a test that needs a
// frame after later ones keeps a copy.
const RoutineFrame& Step(RoutineHarness& h) {
    FrameTheArena();
    ScriptedInputMode = 1;
    PlayerX = playerX;
    PlayerY = 800.0;
    PlayerVelocityY = 0;
    const RoutineFrame& f = h.RunFrame();
    ScriptedInputMode = 0;
    return f;
}

Enemy* Boss(RoutineHarness& h, short difficulty, double x = 1024.0) {
    // Must come before OnStage412, which takes the player's starting place from it.
    playerX = 1024.0;
    Enemy* boss = h.Start(OnStage412(x, 500.0, difficulty));
    FrameTheArena();
    return boss;
}

int CountMissiles(const RoutineFrame& f, int kind) {
    int n = 0;
    for (const Missile& m : f.missiles) n += m.kind == kind ? 1 : 0;
    return n;
}

// No trooper ever comes out: the census reads four of them.
void KeepTheHatchShut() {
    // The tests call this before each Step, not once at the start, so the count of four still
    // stands if a frame takes the census afresh.
    EnemyCensus[TrooperKind][0] = 4;
    EnemyCensus[TrooperKind][1] = 4;
}

TEST(Stage412BossTest, SetsUpWithItsPiecesAndRegistersItsGauge) {
    // Written out for EASY to INSANE: 48 x 13 = 624 down to 48 x 10 = 480.
    const int interval[4] = {624, 576, 528, 480};
    for (short d = 0; d < 4; ++d) {
        RoutineHarness h;
        ASSERT_NE(Boss(h, d), nullptr);
        const RoutineFrame f = Step(h);
        SCOPED_TRACE(DifficultyName[d]);
        EXPECT_EQ(f.enemy.state, StateActive);
        EXPECT_EQ(f.enemy.hitPoints, 16000);
        EXPECT_EQ(f.enemy.timer2, interval[d]) << "48 x (13 - difficulty)";
        EXPECT_EQ(f.enemy.timer, 1) << "the launchers attack first";
        EXPECT_EQ(BossGaugeMax, 16000);
        EXPECT_EQ(BossCounter, 2);
        EXPECT_EQ(BossFightActive, 1);
        EXPECT_EQ(f.enemy.countsForBoss, 1);
        // Each row is radius, x offset and y offset: a large circle in the middle and two smaller
        // ones mirrored at 113 px to either side.
        const short circles[3][3] = {{128, 0, 0}, {40, -113, 44}, {40, 113, 44}};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(f.enemy.circleRadius[i], circles[i][0]) << i;
            EXPECT_EQ(f.enemy.circleOffsetX[i], circles[i][1]) << i;
            EXPECT_EQ(f.enemy.circleOffsetY[i], circles[i][2]) << i;
        }
        // A negative radius ends the list of circles; the piece test counts circles by the same
        // rule.
        EXPECT_EQ(f.enemy.circleRadius[3], -1);
        EXPECT_EQ(f.enemy.boxHalfWidth, 192);
        EXPECT_EQ(f.enemy.boxTop, 64);
        EXPECT_EQ(f.enemy.boxBottom, 64);
        // The 13 entries of list A are parts 0 to 12 of a frame, and the single entry of list B is
        // part 13, the gun. The fixed indices used by the other tests rest on these two counts.
        ASSERT_EQ(f.enemy.partCountA, 13);
        ASSERT_EQ(f.enemy.partCountB, 1);
    }
}

TEST(Stage412BossTest, ItsPiecesAndTheirHitCircles) {
    RoutineHarness h;
    ASSERT_NE(Boss(h, 1), nullptr);
    Step(h);
    // The pieces are read after a second frame, once they have run with the boss already set up.
    const RoutineFrame f = Step(h);
    struct PieceCase {
        int kind;
        double offsetX, offsetY;
        int parentEntry;   // -1 on the boss
        int circles;       // hit circles; 0: none
    };
    // The row number is the index into the frame's parts. Rows 5 to 8 and 9 to 12 are the two
    // tentacles: the first link hangs on the boss and each later one on the row before it, 64 px
    // further along. The last link of each has one hit circle instead of two.
    const PieceCase cases[14] = {
        {30, -127, 75, -1, 0}, {30, 127, 75, -1, 0}, {30, 0, 123, -1, 0}, {30, -60, 104, -1, 0},
        {30, 60, 104, -1, 0},  {32, -128, -32, -1, 2}, {32, 64, 0, 5, 2},   {32, 64, 0, 6, 2},
        {32, 64, 0, 7, 1},     {32, 128, -32, -1, 2},  {32, 64, 0, 9, 2},   {32, 64, 0, 10, 2},
        {32, 64, 0, 11, 1},    {30, 0, 10, -1, 0},
    };
    for (int i = 0; i < 14; ++i) {
        const EnemyPart& p = f.parts[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(p.kind, cases[i].kind);
        EXPECT_EQ(p.offsetX, cases[i].offsetX);
        EXPECT_EQ(p.offsetY, cases[i].offsetY);
        // The first two pieces are the glowing ones, which are checked by their own fields after
        // the loop.
        if (i >= 2) {
            EXPECT_EQ(p.brightness, i < 13 ? 192 : 255);
        }
        // A part stores its parent as a pool index, not as a list entry, so the entry is
        // translated through partListA: row 6 names entry 5 and must hold whatever pool index
        // partListA[5] has.
        const int parent = cases[i].parentEntry < 0 ? -1 : f.enemy.partListA[cases[i].parentEntry];
        EXPECT_EQ(p.parent, parent);
        int circles = 0;
        while (circles < PartCircleCount && p.circleRadius[circles] >= 0) ++circles;
        EXPECT_EQ(circles, cases[i].circles);
        if (p.kind == 32) {
            EXPECT_EQ(p.hitMode, 2) << "the tentacles stop shots and take no damage";
            EXPECT_EQ(p.hitPoints, -1);
            EXPECT_EQ(p.circleRadius[0], 24);
            EXPECT_EQ(p.circleOffsetX[0], 12);
            if (circles == 2) {
                EXPECT_EQ(p.circleOffsetX[1], 59);
            }
        }
    }
    EXPECT_EQ(f.parts[0].scalePercent, 200) << "the glowing pieces";
    EXPECT_EQ(f.parts[0].blendMode, 1);
    EXPECT_EQ(f.parts[1].brightnessOverride, 255);
}

// The frames (from the boss's setup) at which each attacker's phase first
// rises, and the frames at which all of them are back at 0.
struct AttackLog {
    // The two lists pair up by index: attack i runs from starts[i] up to ends[i], the first frame
    // in which all four attackers are idle again.
    std::vector<int> starts, ends;
    // Grows together with starts; true where the launchers made the attack, false where the
    // tentacle ends did.
    std::vector<bool> launchers;
};

// Expects the setup frame to have been run already. It finds attacks by comparing each frame with
// the one before: idle to busy logs a start, busy to idle logs an end. It gives up at frame 6000,
// so the caller has to check how many ends it got before indexing the lists.
AttackLog RunAttacks(RoutineHarness& h, int attacks) {
    AttackLog log;
    bool attacking = false;
    for (int frame = 2; frame < 6000 && static_cast<int>(log.ends.size()) < attacks; ++frame) {
        KeepTheHatchShut();
        const RoutineFrame& f = Step(h);
        const bool l = f.parts[LeftLauncher].phase > 0 || f.parts[RightLauncher].phase > 0;
        const bool t = f.parts[LeftTip].phase > 0 || f.parts[RightTip].phase > 0;
        if (!attacking && (l || t)) {
            log.starts.push_back(frame);
            log.launchers.push_back(l);
            EXPECT_EQ(f.parts[LeftLauncher].phase > 0, f.parts[RightLauncher].phase > 0) << "both launchers";
            EXPECT_EQ(f.parts[LeftTip].phase > 0, f.parts[RightTip].phase > 0) << "both tentacle ends";
        }
        if (attacking && !l && !t) log.ends.push_back(frame);
        // Updated last, because both comparisons above need the state of the previous frame.
        attacking = l || t;
    }
    return log;
}

TEST(Stage412BossTest, AttacksTakeTurnsOnTheEscalatingInterval) {
    for (short d = 0; d < 4; ++d) {
        RoutineHarness h;
        ASSERT_NE(Boss(h, d), nullptr);
        Step(h);
        SCOPED_TRACE(DifficultyName[d]);
        const AttackLog log = RunAttacks(h, 5);
        ASSERT_EQ(log.ends.size(), 5u);
        // The factor shared by all intervals: on INSANE it is 10, so the first attack starts in
        // frame 481 and the later gaps are 480, 400, 400 and 320 frames.
        const int per = 13 - d;
        EXPECT_EQ(log.starts[0], 48 * per + 1) << "the first after 48 x (13 - difficulty) active frames";
        const int gaps[4] = {48, 40, 40, 32};
        for (int i = 0; i < 4; ++i) {
            // Measured from the end of the previous attack, not from its start, so the length of
            // an attack does not enter into the interval.
            EXPECT_EQ(log.starts[i + 1] - log.ends[i], gaps[i] * per) << "attack " << i + 2;
        }
        for (int i = 0; i < 5; ++i) EXPECT_EQ(log.launchers[i], i % 2 == 0) << "launchers first, " << i;
    }
}

TEST(Stage412BossTest, TheLaunchersFireThreeMinesEachAtTheirScaledSteps) {
    for (short d = 0; d < 4; ++d) {
        RoutineHarness h;
        ASSERT_NE(Boss(h, d), nullptr);
        Step(h);
        SCOPED_TRACE(DifficultyName[d]);
        // Has to follow Boss: BalanceFrames takes no difficulty argument and works from the one
        // the start has put in place.
        const int step = BalanceFrames(24, 2);
        int start = -1, end = -1;
        std::vector<int> mineFrames;
        std::vector<short> params;
        int seen = 0;
        for (int frame = 2; frame < 1200 && end < 0; ++frame) {
            KeepTheHatchShut();
            const RoutineFrame& f = Step(h);
            if (start < 0 && f.parts[LeftLauncher].phase > 0) start = frame;
            // Asks for a start first, since both launchers also rest at phase 0 before the attack.
            if (start > 0 && f.parts[LeftLauncher].phase == 0 && f.parts[RightLauncher].phase == 0) end = frame;
            const int mines = CountMissiles(f, MineKind);
            // A volley shows as a rise in the number of live mines. The count is stored again
            // every frame, falls included, so a mine that goes between volleys does not hide the
            // next rise.
            if (mines > seen) {
                mineFrames.push_back(frame);
                EXPECT_EQ(mines - seen, 2) << "one from each launcher";
                for (const Missile& m : f.missiles) {
                    // An age of at most 1 picks the mines made in this frame and leaves out those
                    // of earlier volleys.
                    if (m.kind == MineKind && m.age <= 1) params.push_back(m.param);
                }
            }
            seen = mines;
        }
        ASSERT_EQ(mineFrames.size(), 3u);
        // The launchers are out already: the count starts the frame after the boss's call.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(mineFrames[k] - start, (k + 2) * step - 1) << k;
        // With a step of 24 the mines come 47, 71 and 95 frames after the start, and the launchers
        // rest again after 119.
        EXPECT_EQ(end - start, 5 * step - 1);
        ASSERT_EQ(params.size(), 6u);
        // Each volley adds two parameters, so indices 0, 2 and 4 are the first mine of each
        // volley.
        EXPECT_EQ(params[0], 3);
        EXPECT_EQ(params[2], 2);
        EXPECT_EQ(params[4], 1);
    }
}

TEST(Stage412BossTest, TheTentacleEndsBlowThreeBigBubblesEachOnTheSecondAttack) {
    for (short d : {1, 3}) {
        RoutineHarness h;
        ASSERT_NE(Boss(h, d), nullptr);
        Step(h);
        SCOPED_TRACE(DifficultyName[d]);
        const int step = BalanceFrames(24, 2);
        int start = -1, end = -1, seen = 0;
        std::vector<int> frames;
        // The launchers attack first, so the loop has to run through their whole attack and
        // another interval before the ends have their turn.
        for (int frame = 2; frame < 3000 && end < 0; ++frame) {
            KeepTheHatchShut();
            const RoutineFrame& f = Step(h);
            if (start < 0 && f.parts[LeftTip].phase > 0) start = frame;
            if (start > 0 && f.parts[LeftTip].phase == 0 && f.parts[RightTip].phase == 0) end = frame;
            const int bubbles = CountMissiles(f, BigBubbleKind);
            if (bubbles > seen) {
                frames.push_back(frame);
                EXPECT_EQ(bubbles - seen, 2) << "one from each end";
            }
            seen = bubbles;
        }
        ASSERT_GT(start, 0);
        ASSERT_EQ(frames.size(), 3u);
        // One frame sooner than the launchers' pattern would give: with a step of 24 the bubbles
        // come at 22, 46 and 70, and the ends rest after 94.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(frames[k] - start, (k + 1) * step - 2) << "the count starts in the boss's frame, " << k;
        EXPECT_EQ(end - start, 4 * step - 2);
    }
}

TEST(Stage412BossTest, TheTentacleEndsCannotAimPastTheirArcs) {
    RoutineHarness h;
    ASSERT_NE(Boss(h, 1), nullptr);
    Step(h);
    playerX = 2400.0;   // right of the right end, outside its arc of 192-448 from the tilt
    int checked = 0;
    for (int frame = 2; frame < 3000 && checked < 60; ++frame) {
        KeepTheHatchShut();
        const RoutineFrame& f = Step(h);
        if (f.parts[RightTip].phase <= 0) continue;
        ++checked;
        // The tilt is taken off because the arcs turn with the boss, and the result is wrapped
        // since the subtraction can fall below 0. The two arcs mirror each other about straight
        // down, 256: 512 - 64 = 448 and 512 - 320 = 192.
        const int left = WrapAngleInt(static_cast<int>(f.parts[LeftTip].real1) - f.enemy.angle);
        const int right = WrapAngleInt(static_cast<int>(f.parts[RightTip].real1) - f.enemy.angle);
        EXPECT_TRUE(left >= 64 && left <= 320) << left;
        EXPECT_TRUE(right >= 192 && right <= 448) << right;
    }
    // Without this the test would pass even if the ends had never attacked.
    EXPECT_EQ(checked, 60);
}

TEST(Stage412BossTest, TheGunFiresThreeFansOfThreeAfterHalfAnInterval) {
    for (short d = 0; d < 4; ++d) {
        RoutineHarness h;
        ASSERT_NE(Boss(h, d), nullptr);
        Step(h);
        SCOPED_TRACE(DifficultyName[d]);
        int opened = -1;
        std::vector<int> volleys;
        for (int frame = 2; frame < 1200 && volleys.size() < 3; ++frame) {
            KeepTheHatchShut();
            const RoutineFrame& f = Step(h);
            if (opened < 0 && f.parts[13].phase == 1) opened = frame;
            int fresh = 0;
            // Age separates the new volley from shots of the earlier ones still in flight.
            for (const EnemyBullet& b : f.bullets) fresh += b.kind == GunBulletKind && b.age <= 1 ? 1 : 0;
            if (fresh > 0) {
                EXPECT_EQ(fresh, 3) << frame;
                volleys.push_back(frame);
                std::vector<short> angles;
                for (const EnemyBullet& b : f.bullets) {
                    if (b.kind == GunBulletKind && b.age <= 1) angles.push_back(b.moveAngle);
                }
                // All three leave the muzzle, 32 px along the gun's aim.
                const EnemyPart& gun = f.parts[13];
                // The tolerance is tiny because a shot is still at the muzzle in the frame it
                // appears, and the gun's place and aim come from that same frame.
                for (const EnemyBullet& b : f.bullets) {
                    if (b.kind != GunBulletKind || b.age > 1) continue;
                    EXPECT_NEAR(b.x, gun.x + 32.0 * CosAt(gun.aimAngle), 1e-6) << frame;
                    EXPECT_NEAR(b.y, gun.y + 32.0 * SinAt(gun.aimAngle), 1e-6) << frame;
                }
                // The widest gap between any two shots is the full width of the fan. At most it is
                // 288, less than half a turn of 512, so the shortest difference between two angles
                // is still the true one.
                int widest = 0;
                for (short a : angles) {
                    for (short b : angles) widest = std::max(widest, std::abs(AngleDiffInt(a, b)));
                }
                // The volley has been added already, so sizes 1, 2 and 3 give 144, 96 and 48.
                const int spread = 144 - 48 * static_cast<int>(volleys.size() - 1);
                EXPECT_NEAR(widest, 2 * spread, 1) << "fans of 144, 96 and 48 either side";
            }
        }
        EXPECT_EQ(opened, BalanceFrames(960, 2) - BalanceFrames(480, 2) + 1);
        ASSERT_EQ(volleys.size(), 3u);
        EXPECT_EQ(volleys[1] - volleys[0], BalanceFrames(32, 2));
        EXPECT_EQ(volleys[2] - volleys[1], BalanceFrames(32, 2));
    }
}

TEST(Stage412BossTest, FollowsThePlayerInsideTheArenaAndStopsWhileTheGunFires) {
    RoutineHarness h;
    ASSERT_NE(Boss(h, 1), nullptr);
    Step(h);
    const int gunOpens = BalanceFrames(960, 2) - BalanceFrames(480, 2) + 1;
    playerX = 200.0;   // far left: the boss stops 448 px inside the left limit
    double minX = 1e9, fastest = 0;
    bool stoppedForTheGun = false;
    short gunPhase = 0;   // as the boss sees it: the gun runs after the boss
    for (int frame = 2; frame < gunOpens + 20; ++frame) {
        // Set before Step, so the boss sees the new place in this very frame and has about 40
        // frames to speed up before the gun stops it.
        if (frame == gunOpens - 40) playerX = 2400.0;   // off to the right again, speeding up by 0.1
        KeepTheHatchShut();
        const RoutineFrame& f = Step(h);
        minX = std::min(minX, f.enemy.x);
        // Tests the phase kept from the previous frame; with the phase of this frame the check
        // would ask the boss to stop one frame too early.
        if (gunPhase != 0) {
            stoppedForTheGun = true;
            EXPECT_EQ(f.enemy.velocityX, 0) << "it stops at once, " << frame;
        } else if (frame >= gunOpens - 40) {
            fastest = std::max(fastest, f.enemy.velocityX);
        }
        gunPhase = f.parts[13].phase;
        EXPECT_LE(std::fabs(f.enemy.velocityX), 6.4 + 1e-9);
    }
    EXPECT_TRUE(stoppedForTheGun);
    EXPECT_NEAR(fastest, 4.0, 0.11) << "40 frames of 0.1";
    EXPECT_GE(minX, 128.0 + 448.0) << "448 px inside the left limit";
    // Together with the line above this pins the turning point between x 576 and 577: it must not
    // go past the limit, nor stop well short of it.
    EXPECT_LT(minX, 128.0 + 448.0 + 1.0) << "slowing as it nears the end";
}

TEST(Stage412BossTest, TheHatchLetsTroopersOutUnlessFourAreAbout) {
    for (short d : {1, 2}) {
        for (bool crowded : {false, true}) {
            RoutineHarness h;
            ASSERT_NE(Boss(h, d), nullptr);
            Step(h);
            SCOPED_TRACE(DifficultyName[d]);
            int opened = -1, out = -1;
            // The limit has to lie beyond the later opening, the one on HARD, or the test without
            // a crowd would end before a trooper is out.
            for (int frame = 2; frame < 500 && out < 0; ++frame) {
                if (crowded) KeepTheHatchShut();
                const RoutineFrame& f = Step(h);
                if (opened < 0 && f.parts[Hatch].phase == 1) opened = frame;
                // The harness frame carries the boss, so troopers are looked for in the enemy pool
                // itself.
                for (int i = 0; i < EnemyPoolSize; ++i) {
                    if (EnemyPool[i].state != StateFree && EnemyPool[i].kind == TrooperKind) out = frame;
                }
            }
            if (crowded) {
                EXPECT_EQ(opened, -1);
                EXPECT_EQ(out, -1);
            } else {
                EXPECT_EQ(opened, BalanceFrames(d <= 1 ? 160 : 320, 2) + 1);
                ASSERT_GT(out, 0);
            }
        }
    }
}

// Every time the hatch opens (from shut) a trooper comes out the same number of frames later.
TEST(Stage412BossTest, EachTrooperLeavesTheHatchTheSameFramesAfterItStartsToOpen) {
    // The shut door takes 7 frames to open, then it holds open for its balanced 32 frames.
    for (short d : {1, 2}) {
        RoutineHarness h;
        ASSERT_NE(Boss(h, d), nullptr);
        Step(h);
        // Counted from the frame in which the phase goes to 1 until it is back at 0, which is when
        // the trooper leaves. The census is left alone here, so the hatch is free to open a second
        // time.
        const int frames = 7 + BalanceFrames(32, 2);
        SCOPED_TRACE(DifficultyName[d]);
        std::vector<int> opens, outs;
        short phase = 0;
        for (int frame = 2; frame < 1400 && outs.size() < 2; ++frame) {
            const RoutineFrame& f = Step(h);
            const short now = f.parts[Hatch].phase;
            if (phase == 0 && now == 1) opens.push_back(frame);
            if (phase == 1 && now == 0) outs.push_back(frame);
            phase = now;
        }
        ASSERT_EQ(outs.size(), 2u);
        ASSERT_EQ(opens.size(), 2u);
        EXPECT_EQ(outs[0] - opens[0], frames);
        EXPECT_EQ(outs[1] - opens[1], frames);
    }
}

TEST(Stage412BossTest, ItsEndFallsBurstsThenReleasesTheArenaAndPays) {
    RoutineHarness h;
    TurnSoundsOn();
    ASSERT_NE(Boss(h, 1), nullptr);
    TurnSoundsOn();
    Step(h);
    // Written into the pool, because the enemy in a frame is a copy and changing it would not
    // touch the boss.
    EnemyPool[h.Record()->slot].state = StateDying;
    const RoutineFrame dying = Step(h);
    EXPECT_EQ(dying.enemy.state, 4);
    EXPECT_TRUE(Sounded(dying, SoundBossDying));
    EXPECT_EQ(BossFightActive, 1) << "the music plays on through the fall";
    int landed = -1, freedAt = -1;
    RoutineFrame end;
    for (int frame = 1; frame <= 400 && freedAt < 0; ++frame) {
        // Uses RunFrame directly, so during the fall the player is neither pinned in place nor
        // under scripted input; just the arena is held.
        FrameTheArena();
        const RoutineFrame& f = h.RunFrame();
        if (landed < 0 && f.enemy.airborne == 0) landed = frame;
        if (f.enemy.state == StateFree) {
            freedAt = frame;
            // Copied, as the sound and the items of this last frame are checked after the loop.
            end = f;
        }
    }
    ASSERT_GT(landed, 0);
    EXPECT_EQ(freedAt - landed, 64) << "64 counts after the landing frame";
    EXPECT_TRUE(Sounded(end, SoundBossDeath));
    EXPECT_EQ(BossFightActive, 0);
    EXPECT_EQ(CameraLimitTargetLeft, 128.0) << "the arena release";
    EXPECT_EQ(CameraLimitsChanged, 1);
    EXPECT_GT(end.items, 0) << "the boss reward";
    // The fight had raised it to 2 at setup.
    EXPECT_EQ(BossCounter, 1);
}

}  // namespace
