// The stage 213 boss and its pieces through whole game frames: the body set up
// over the player in a wide arena, its drift and tilt, the volleys of the side
// guns and the chain arms on the escalating interval, the cannon of HARD and
// INSANE, the belly hatch, and its end.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "state/difficulty.h"
#include "state/input.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/routine_harness.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/hit_tests.h"
#include "world/items.h"
#include "world/numeric.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int BossCode = 64 + 30;
constexpr int HopBombKind = 5;
constexpr int CannonShotKind = 10;
constexpr int SeekerKind = 20;
constexpr int ArmShotKind = 1;
constexpr int SoundBossDying = 23;
constexpr int SoundBossDeath = 25;
constexpr int SoundSeekerLaunch = 30;

// Pieces in the trace: list A entries 0-14, then list B entry 0.
constexpr int Hatch = 2, LeftGun = 3, RightGun = 4, LeftRoot = 5, LeftEnd = 9, RightRoot = 10, RightEnd = 14;
constexpr int Cannon = 15;

double playerX = 1024.0;
constexpr double PlayerRow = 800.0;

RoutineSetup OnStage213(double x, double y, short difficulty) {
    RoutineSetup s;
    s.kindCode = BossCode;
    s.x = x;
    s.y = y;
    s.area = 3;
    s.stageId = 213;
    s.difficulty = difficulty;
    s.playerX = playerX;
    s.playerY = PlayerRow;
    s.floorRow = 30;
    s.mapWidth = 80;
    s.mapHeight = 40;
    return s;
}

void FrameTheArena() {
    CameraX = -704.0;   // the view from x 704 on
    CameraY = -300.0;   // and from y 300 down
    CameraLimitLeft = 128.0;
    CameraLimitRight = 2432.0;
}

// One frame with the player held in place and out of harm's way (while his
// input is held, a boss kill pays no reward), every sound off its cooldown.
const RoutineFrame& Step(RoutineHarness& h, bool inputHeld = true) {
    FrameTheArena();
    TurnSoundsOn();
    ScriptedInputMode = inputHeld ? 1 : 0;
    PlayerX = playerX;
    PlayerY = PlayerRow;
    PlayerVelocityY = 0;
    PlayerInvulnerableTimer = 100;
    const RoutineFrame& f = h.RunFrame();
    ScriptedInputMode = 0;
    return f;
}

void Steps(RoutineHarness& h, int n) {
    for (int i = 0; i < n; ++i) Step(h);
}

Enemy* Boss(RoutineHarness& h, short difficulty, double x = 1024.0, double px = 1024.0) {
    playerX = px;
    Enemy* boss = h.Start(OnStage213(x, 500.0, difficulty));
    FrameTheArena();
    TurnSoundsOn();
    return boss;
}

std::vector<const EnemyBullet*> NewBullets(const RoutineFrame& f, int kind) {
    std::vector<const EnemyBullet*> out;
    for (const EnemyBullet& b : f.bullets)
        if (b.kind == kind && b.age <= 1) out.push_back(&b);
    return out;
}

int Interval(int perStep, short d) { return perStep * (13 - d); }

TEST(Stage213BossTest, SetUpBuildsTheBodyArmsAndPiecesAndRegistersTheBoss) {
    for (short d = 0; d < 4; ++d) {
        SCOPED_TRACE(d);
        RoutineHarness h;
        ASSERT_NE(Boss(h, d), nullptr);
        const RoutineFrame& f = Step(h);
        EXPECT_EQ(f.enemy.state, StateActive);
        EXPECT_EQ(f.enemy.hitPoints, 14400);
        EXPECT_EQ(f.enemy.maxHitPoints, 14400);
        EXPECT_DOUBLE_EQ(f.enemy.radius, 160);
        EXPECT_EQ(f.enemy.circleRadius[0], 128);
        EXPECT_EQ(f.enemy.circleRadius[1], 40);
        EXPECT_EQ(f.enemy.circleOffsetX[1], -113);
        EXPECT_EQ(f.enemy.circleOffsetY[2], 44);
        EXPECT_LE(f.enemy.circleRadius[3], 0);
        EXPECT_EQ(f.enemy.boxHalfWidth, 192);
        EXPECT_EQ(f.enemy.boxTop, 64);
        EXPECT_EQ(f.enemy.boxBottom, 64);
        EXPECT_EQ(f.enemy.airborne, 1);
        EXPECT_EQ(f.enemy.timer2, 48 * (13 - d)) << "the first volley interval";
        EXPECT_EQ(f.enemy.timer3, 0);
        EXPECT_EQ(f.enemy.countsForBoss, 1);
        EXPECT_EQ(BossCounter, 2);
        EXPECT_EQ(BossFightActive, 1);
        EXPECT_EQ(BossGaugeMax, 14400);
        EXPECT_EQ(BossGaugeHp, 14400) << "fed in the setup frame";

        struct Piece { int kind, subKind; double offsetX, offsetY; int angle; int parent; };
        const Piece pieces[] = {
            {30, 0, -127, 75, 64, -1}, {30, 0, 127, 75, 960, -1},  {30, 6, 0, 123, 0, -1},
            {30, 10, -80, 32, 512, -1}, {30, 10, 80, 32, 0, -1},   {32, 0, -136, 32, 576, -1},
            {32, 0, 38, 0, 576, 5},     {32, 0, 38, 0, 576, 6},    {32, 0, 38, 0, 576, 7},
            {32, 1, 38, 0, 576, 8},     {32, 0, 136, 32, 960, -1}, {32, 0, 38, 0, 960, 10},
            {32, 0, 38, 0, 960, 11},    {32, 0, 38, 0, 960, 12},   {32, 1, 38, 0, 960, 13},
            {30, 2, 0, 10, 256, -1},
        };
        ASSERT_EQ(f.parts.size(), 16u);
        const Enemy& e = *h.Record();
        for (int i = 0; i < 16; ++i) {
            SCOPED_TRACE(i);
            const EnemyPart& p = f.parts[i];
            EXPECT_EQ(p.kind, pieces[i].kind);
            EXPECT_DOUBLE_EQ(p.offsetX, pieces[i].offsetX);
            EXPECT_DOUBLE_EQ(p.offsetY, pieces[i].offsetY);
            EXPECT_EQ(TruncToInt(p.aimAngle), pieces[i].angle);
            EXPECT_EQ(p.brightness, i < 2 || i == 15 ? 255 : 192) << "list A parts are drawn at 192, the rotors at full";
            const int parentSlot = pieces[i].parent < 0 ? -1 : e.partListA[pieces[i].parent];
            EXPECT_EQ(p.parent, parentSlot);
        }
    }
}

TEST(Stage213BossTest, PiecesTakeTheirRolesAndTheArmLinksStopShotsWithoutHarm) {
    RoutineHarness h;
    ASSERT_NE(Boss(h, 1), nullptr);
    Steps(h, 2);
    const RoutineFrame& f = h.Trace().back();
    EXPECT_EQ(f.parts[0].blendMode, BlendAdditive);
    EXPECT_DOUBLE_EQ(f.parts[0].scalePercent, 200);
    EXPECT_EQ(f.parts[0].brightnessOverride, 255);
    EXPECT_DOUBLE_EQ(f.parts[0].radius, 96);
    EXPECT_DOUBLE_EQ(f.parts[Hatch].radius, 32);
    EXPECT_DOUBLE_EQ(f.parts[LeftGun].radius, 64);
    EXPECT_DOUBLE_EQ(f.parts[Cannon].radius, 64);
    for (int i : {0, 1, Hatch, LeftGun, RightGun, Cannon}) EXPECT_EQ(f.parts[i].hitMode, HitNone) << i;
    for (int i = LeftRoot; i <= RightEnd; ++i) {
        SCOPED_TRACE(i);
        const EnemyPart& p = f.parts[i];
        EXPECT_EQ(p.state, StateActive);
        EXPECT_DOUBLE_EQ(p.radius, 48);
        EXPECT_EQ(p.hitMode, 2);
        EXPECT_EQ(p.shotGuard, 1) << "player shots stop on the links";
        EXPECT_EQ(p.hitPoints, -1) << "and do them no harm";
        EXPECT_EQ(p.circleRadius[0], 15);
        EXPECT_EQ(p.circleOffsetX[0], 20);
        EXPECT_EQ(p.circleOffsetY[0], 0);
    }
    // The blades flicker between pictures 0 and 1 with the frame counter.
    for (int k = 0; k < 6; ++k) {
        const RoutineFrame& g = Step(h);
        EXPECT_EQ(g.parts[0].frame, ((FrameCounter - 1) / 2) % 2) << "the counter of the frame it ran in";
        EXPECT_EQ(TruncToInt(g.parts[1].angle), WrapAngleInt(g.enemy.angle + 960));
    }
}

TEST(Stage213BossTest, ABeatenBossStaysAwayAndAFullPartPoolFreesIt) {
    {
        RoutineHarness h;
        ASSERT_NE(Boss(h, 1), nullptr);
        SetAreaEventFlag(8);
        const RoutineFrame& f = Step(h);
        EXPECT_EQ(f.enemy.state, StateFree);
        EXPECT_TRUE(f.parts.empty());
        EXPECT_EQ(BossCounter, 0);
        EXPECT_EQ(BossFightActive, 0);
        EXPECT_EQ(BossGaugeMax, 0);
    }
    {
        RoutineHarness h;
        ASSERT_NE(Boss(h, 1), nullptr);
        // Room for ten parts only.
        for (int i = 10; i < EnemyPartPoolSize; ++i) EnemyPartPool[i].state = StateActive;
        const RoutineFrame& f = Step(h);
        EXPECT_EQ(f.enemy.state, StateFree);
        for (int i = 0; i < 10; ++i) EXPECT_NE(EnemyPartPool[i].state, StateActive);
    }
}

TEST(Stage213BossTest, ItDriftsTowardThePlayerWithinTheArenaLeaningIntoItsMotion) {
    // The player far left: the target is held 384 px inside the left camera limit.
    RoutineHarness h;
    ASSERT_NE(Boss(h, 0, 1400.0, 200.0), nullptr);
    Steps(h, 500);
    const auto& t = h.Trace();
    EXPECT_DOUBLE_EQ(t[0].enemy.velocityX, 0) << "the setup frame does not move";
    EXPECT_NEAR(t[1].enemy.velocityX, -0.1, 1e-9) << "it speeds up by 0.1 a frame";
    EXPECT_NEAR(t[10].enemy.velocityX, -1.0, 1e-9);
    EXPECT_NEAR(t[64].enemy.velocityX, -6.4, 1e-9);
    EXPECT_EQ(t[30].enemy.angle, 1024 - 24) << "leans 0.8 a frame into its motion";
    EXPECT_EQ(t[60].enemy.angle, 1024 - 39) << "up to 38.4 units";
    const double stop = 128.0 + 384.0;
    int near = -1;
    for (int i = 1; i < 400 && near < 0; ++i)
        if (t[i].enemy.prevX - stop < 256) near = i;
    ASSERT_GT(near, 64);
    EXPECT_NEAR(t[near - 1].enemy.velocityX, -6.4, 1e-9);
    EXPECT_NEAR(t[near].enemy.velocityX, -6.4 * (t[near].enemy.prevX - stop) / 256, 1e-9)
        << "within 256 px the speed follows the distance at once";
    double lowest = 1e9;
    for (const RoutineFrame& f : t) lowest = std::min(lowest, f.enemy.x);
    EXPECT_GE(lowest, stop - 1e-6) << "it never follows the player into the arena's edge";
    EXPECT_LT(t.back().enemy.x, stop + 2);
    EXPECT_LT(std::abs(AngleDiffInt(t.back().enemy.angle, 0)), 3) << "straightened at its stop";
    // The bob: 0.4 x sin(4 x frame), a period of 256 frames.
    for (int i : {40, 41, 200}) EXPECT_NEAR(t[i].enemy.y - t[i].enemy.prevY, 0.4 * SineTable[(4 * t[i].frame) % 1024], 1e-9);
}

// The frames in which the right side gun fired a seeker shot, and where.
struct GunShot { int frame; double angle, speed, x, y, gunX, gunY, bossAngle; };

TEST(Stage213BossTest, SideGunsFireSeekersOnTheEscalatingVolleyInterval) {
    for (short d = 0; d < 4; ++d) {
        SCOPED_TRACE(d);
        RoutineHarness h;
        ASSERT_NE(Boss(h, d), nullptr);
        const int frames = Interval(48 * 2 + 40 * 2 + 32, d) + 200;
        std::vector<int> left, right;
        for (int i = 0; i < frames; ++i) {
            const RoutineFrame& f = Step(h);
            const auto shots = NewBullets(f, SeekerKind);
            if (!shots.empty()) {
                EXPECT_TRUE(Sounded(f, SoundSeekerLaunch));
            }
            for (const EnemyBullet* b : shots) {
                EXPECT_DOUBLE_EQ(b->baseSpeed, 3.8);
                const bool isLeft = b->x < f.enemy.x;
                const EnemyPart& gun = f.parts[isLeft ? LeftGun : RightGun];
                (isLeft ? left : right).push_back(f.frame);
                // Out along the gun's aim, straight to its side of the body.
                const int aim = isLeft ? WrapAngleInt(f.enemy.angle + 512) : f.enemy.angle;
                EXPECT_LE(std::abs(AngleDiffInt(b->moveAngle, static_cast<short>(aim))), 7);
                EXPECT_DOUBLE_EQ(gun.recoil, 23.5) << "a 24 px kick, eased by 0.5 in its frame";
                EXPECT_DOUBLE_EQ(gun.offsetX, isLeft ? -112 : 112) << "fired while out";
            }
        }
        // The volley in the frame after 48 x (13 - d) active frames; each gun is out
        // in 16 frames (that one the first) and fires when its count, from 1 in the
        // next frame, reaches 64. The intervals shorten after the 2nd and 4th volley.
        const int first = Interval(48, d) + 1 + 15 + 63;
        const std::vector<int> expected = {first, first + Interval(48, d), first + Interval(48 + 40, d),
                                           first + Interval(48 + 80, d), first + Interval(48 + 80 + 32, d)};
        EXPECT_EQ(left, expected);
        EXPECT_EQ(right, expected);
    }
}

TEST(Stage213BossTest, SideGunsSlideOutAndBackWellBeforeTheNextVolley) {
    RoutineHarness h;
    ASSERT_NE(Boss(h, 3), nullptr);
    const int volley = Interval(48, 3) + 1;
    Steps(h, volley + 200);
    const auto& t = h.Trace();
    const EnemyPart& atRest = t[volley - 2].parts[LeftGun];
    EXPECT_DOUBLE_EQ(atRest.offsetX, -80);
    EXPECT_DOUBLE_EQ(atRest.offsetY, 32) << "at its creation offset before the first volley";
    EXPECT_EQ(t[volley - 1].parts[LeftGun].phase, 1) << "triggered in the volley frame";
    // Out by 2 px a frame: x arrives after 16 frames (y has gone 32 of its 64 px).
    // (Trace entry i is frame i + 1: the volley frame is entry volley - 1.)
    EXPECT_DOUBLE_EQ(t[volley - 1].parts[LeftGun].offsetX, -82);
    EXPECT_DOUBLE_EQ(t[volley + 14].parts[LeftGun].offsetX, -112);
    EXPECT_DOUBLE_EQ(t[volley + 13].parts[LeftGun].offsetX, -110);
    EXPECT_DOUBLE_EQ(t[volley + 14].parts[LeftGun].offsetY, 0);
    EXPECT_DOUBLE_EQ(t[volley + 14].parts[RightGun].offsetX, 112);
    // Its count reaches 80 in the 79th frame after; back within 16 frames, resting at y -32.
    const int back = volley + 14 + 79 + 16;
    EXPECT_DOUBLE_EQ(t[back].parts[LeftGun].offsetX, -80);
    EXPECT_DOUBLE_EQ(t[back].parts[LeftGun].offsetY, -32);
    EXPECT_DOUBLE_EQ(t[back - 1].parts[LeftGun].offsetX, -82);
    EXPECT_DOUBLE_EQ(t.back().parts[RightGun].offsetX, 80);
    EXPECT_DOUBLE_EQ(t.back().parts[RightGun].offsetY, -32);
    EXPECT_EQ(t.back().parts[RightGun].phase, 0);
}

// The body-relative angle of a link (its aim less the body's tilt).
int Relative(const RoutineFrame& f, int i) { return WrapAngleInt(TruncToInt(f.parts[i].aimAngle + 0.5) - f.enemy.angle); }

TEST(Stage213BossTest, ChainArmsRestCurledAndSwingOutAndBackOnEachVolley) {
    RoutineHarness h;
    ASSERT_NE(Boss(h, 1, 1024.0, 1024.0), nullptr);
    const int volley = Interval(48, 1) + 1;
    Steps(h, volley + Interval(48, 1) + 400);
    const auto& t = h.Trace();
    const int curledLeft[5] = {480, 384, 288, 192, 96}, curledRight[5] = {32, 128, 224, 320, 416};
    const int outLeft[5] = {560, 544, 528, 512, 496}, outRight[5] = {976, 992, 1008, 0, 16};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(Relative(t[volley - 2], LeftRoot + k), curledLeft[k]) << k;
        EXPECT_EQ(Relative(t[volley - 2], RightRoot + k), curledRight[k]) << k;
    }
    // The volley: 32 frames' wait, then the root turns out by 5.6 a frame.
    const EnemyPart& root = t[volley - 1].parts[LeftRoot];
    EXPECT_EQ(root.phase, 1);
    EXPECT_DOUBLE_EQ(t[volley + 29].parts[LeftRoot].real4, 480) << "still waiting";
    EXPECT_DOUBLE_EQ(t[volley + 30].parts[LeftRoot].real4, 560) << "out on the 32nd frame";
    EXPECT_NEAR(t[volley + 31].parts[LeftRoot].real3, 485.6, 1e-9);
    // Fully out: every link on its extended angle.
    const int out = volley + 30 + 72;
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(Relative(t[out], LeftRoot + k), outLeft[k]) << k;
        EXPECT_EQ(Relative(t[out], RightRoot + k), outRight[k]) << k;
    }
    // Out, the root holds 32 frames (the one it arrives in the first), waits 32 and
    // turns back in on the last of them; curled again, it holds 32 frames and the
    // swing is over.
    int arrived = -1, curled = -1;
    for (int i = volley + 31; i < static_cast<int>(t.size()) && curled < 0; ++i) {
        const EnemyPart& r = t[i].parts[LeftRoot];
        if (arrived < 0 && r.real3 == r.real2 && r.real4 == r.real2) arrived = i;
        if (arrived >= 0 && r.real4 == r.real1 && r.real3 == r.real1) curled = i;
    }
    ASSERT_GT(arrived, 0);
    ASSERT_GT(curled, 0);
    EXPECT_DOUBLE_EQ(t[arrived + 62].parts[LeftRoot].real4, t[arrived].parts[LeftRoot].real2);
    EXPECT_DOUBLE_EQ(t[arrived + 63].parts[LeftRoot].real4, t[arrived].parts[LeftRoot].real1) << "back in";
    EXPECT_EQ(t[curled + 30].parts[LeftRoot].phase, 1);
    EXPECT_EQ(t[curled + 31].parts[LeftRoot].phase, 0) << "the swing is over";
    // Back curled in and at rest before the next volley, and out again on it.
    const int next = volley + Interval(48, 1);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(Relative(t[next - 2], LeftRoot + k), curledLeft[k]) << k;
    EXPECT_EQ(t[next - 2].parts[LeftRoot].phase, 0) << "the swing is over";
    EXPECT_DOUBLE_EQ(t[next + 30].parts[RightRoot].real4, t[next + 30].parts[RightRoot].real2)
        << "the second volley swings the arms out again";
    EXPECT_EQ(Relative(t[next + 30 + 72], RightEnd), 16);
}

TEST(Stage213BossTest, EndLinksSprayShotsWhileOutAtAScaledRate) {
    struct Case { short difficulty; int gap; };
    for (const Case c : {Case{0, 12}, Case{1, 11}, Case{2, 9}, Case{3, 8}}) {
        SCOPED_TRACE(c.difficulty);
        RoutineHarness h;
        ASSERT_NE(Boss(h, c.difficulty), nullptr);
        const int volley = Interval(48, c.difficulty) + 1;
        std::vector<int> frames[2];
        for (int i = 0; i < volley + 400; ++i) {
            const RoutineFrame& f = Step(h);
            for (const EnemyBullet* b : NewBullets(f, ArmShotKind)) {
                const bool left = b->x < f.enemy.x;
                const EnemyPart& end = f.parts[left ? LeftEnd : RightEnd];
                frames[left ? 0 : 1].push_back(f.frame);
                EXPECT_DOUBLE_EQ(b->baseSpeed, 3.2);
                EXPECT_EQ(b->moveAngle, WrapAngleInt(TruncToInt(end.aimAngle)));
                EXPECT_DOUBLE_EQ(end.recoil, 7.5) << "an 8 px kick";
                EXPECT_EQ(end.real4, end.real2) << "only while the arm is on its way out or out";
                EXPECT_EQ(end.phase, 1);
            }
        }
        for (const auto& arm : frames) {
            ASSERT_GE(arm.size(), 4u);
            EXPECT_GT(arm.front(), volley + 30) << "not before the arm swings out";
            for (size_t i = 1; i < arm.size(); ++i) EXPECT_EQ(arm[i] - arm[i - 1], c.gap) << i;
        }
        EXPECT_EQ(frames[0], frames[1]) << "both arms spray together";
        // Out from its 32nd frame until 32 frames after the root's 32-frame hold.
        const int outAt = volley + 30, backAt = outAt + 15 + 31 + 32;
        // The end link's timer, cleared every frame before and counted after its
        // routine, reads 1 in the frame the arm goes out.
        EXPECT_EQ(frames[0].front(), outAt + c.gap);
        EXPECT_LE(frames[0].back(), backAt);
        EXPECT_GT(frames[0].back(), backAt - c.gap);
    }
}

TEST(Stage213BossTest, CannonFiresNarrowingFansOnlyOnHardAndInsane) {
    // The cannon's timer starts at half its scaled interval of 960 frames.
    struct Case { short difficulty; int frames; int firstFan; };
    // It opens in the frame its timer reaches 1152 (HARD) or 960 (INSANE), and the
    // first fan leaves when its open count reaches the scaled 32 frames (38, 32).
    const Case cases[] = {{0, 1800, -1}, {1, 1600, -1}, {2, 1000, 1 + 576 + 38 - 1}, {3, 800, 1 + 480 + 32 - 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        RoutineHarness h;
        ASSERT_NE(Boss(h, c.difficulty), nullptr);
        std::vector<int> fans, spreads;
        for (int i = 0; i < c.frames; ++i) {
            const RoutineFrame& f = Step(h);
            const auto shots = NewBullets(f, CannonShotKind);
            if (shots.empty()) continue;
            ASSERT_EQ(shots.size(), 3u);
            fans.push_back(f.frame);
            spreads.push_back(std::abs(AngleDiffInt(shots[0]->moveAngle, shots[1]->moveAngle)) / 2);
            // 2.1 a frame, quickened by the difficulty: x1.275 on HARD, x1.5 on INSANE.
            const double flies = c.difficulty == 2 ? 2.6775 : 3.15;
            for (const EnemyBullet* b : shots) {
                EXPECT_DOUBLE_EQ(b->baseSpeed, 2.1);
                EXPECT_DOUBLE_EQ(b->speed, flies);
            }
            EXPECT_EQ(shots[2]->moveAngle, TruncToInt(f.parts[Cannon].aimAngle)) << "the middle shot on the aim";
        }
        if (c.firstFan < 0) {
            EXPECT_TRUE(fans.empty()) << "it never opens on EASY and NORMAL";
            continue;
        }
        ASSERT_EQ(fans.size(), 3u);
        const int gap = BalanceFrames(32, 2);
        EXPECT_EQ(fans, (std::vector<int>{c.firstFan, c.firstFan + gap, c.firstFan + 2 * gap}));
        EXPECT_EQ(spreads, (std::vector<int>{144, 96, 48}));
    }
}

TEST(Stage213BossTest, TheDriftStopsAtOnceWhileTheCannonOrTheHatchIsBusy) {
    RoutineHarness h;
    ASSERT_NE(Boss(h, 2, 2000.0, 200.0), nullptr);
    Steps(h, 700);
    const auto& t = h.Trace();
    for (int piece : {Hatch, Cannon}) {
        SCOPED_TRACE(piece);
        int busy = -1;
        for (int i = 1; i < 700 && busy < 0; ++i)
            if (t[i].parts[piece].phase != 0 && t[i - 1].parts[Hatch].phase == 0 && t[i - 1].parts[Cannon].phase == 0)
                busy = i;
        ASSERT_GT(busy, 64);
        EXPECT_NE(t[busy].enemy.velocityX, 0);
        EXPECT_DOUBLE_EQ(t[busy + 1].enemy.velocityX, 0) << "it halts the frame after";
        int done = busy + 1;
        while (done < 699 && t[done].parts[piece].phase != 0) ++done;
        EXPECT_DOUBLE_EQ(t[done].enemy.velocityX, 0) << "and stays for the whole attack";
    }
}

TEST(Stage213BossTest, TheHatchDropsHopBombsWhileFewerThanFourAreAbout) {
    struct Case { short difficulty; int wait; int hold; };
    for (const Case c : {Case{0, 256, 51}, Case{1, 224, 44}, Case{2, 384, 38}, Case{3, 320, 32}}) {
        SCOPED_TRACE(c.difficulty);
        RoutineHarness h;
        ASSERT_NE(Boss(h, c.difficulty), nullptr);
        auto bombs = [] {
            int n = 0;
            for (int i = EnemyBandStart[1]; i < EnemyBandEnd[1]; ++i)
                n += EnemyPool[i].state != StateFree && EnemyPool[i].kind == HopBombKind ? 1 : 0;
            return n;
        };
        int firstDrop = -1;
        for (int i = 0; i < c.wait + 100 && firstDrop < 0; ++i) {
            Step(h);
            if (bombs() > 0) firstDrop = h.Trace().back().frame;
        }
        // Due in the frame its timer reaches the wait; open on the 9th count (that
        // frame the first), then the drop on its hold-th frame open.
        EXPECT_EQ(firstDrop, 1 + c.wait + 8 + c.hold - 1);
        for (int i = EnemyBandStart[1]; i < EnemyBandEnd[1]; ++i) {
            const Enemy& e = EnemyPool[i];
            if (e.state == StateFree || e.kind != HopBombKind) continue;
            EXPECT_EQ(e.fromMap, 0);
            EXPECT_NEAR(e.x, h.Trace().back().parts[Hatch].x, 1e-9);
        }
        // Four about: nothing more, and the wait is held.
        for (int k = 0; k < 3; ++k) CreateEnemy(64 + HopBombKind, 0, 900 + 50 * k, 600, 0, -1, -1, 0, 0);
        for (int i = 0; i < 2 * c.wait; ++i) {
            Step(h);
            ASSERT_LE(bombs(), 4) << i;
        }
        EXPECT_EQ(h.Trace().back().parts[Hatch].phase, 0);
    }
}

TEST(Stage213BossTest, AttacksAreHeldWhileThePlayerIsDying) {
    RoutineHarness h;
    ASSERT_NE(Boss(h, 3), nullptr);
    int shots = 0;
    for (int i = 0; i < 900; ++i) {
        PlayerDeathTimer = 10;
        const RoutineFrame& f = Step(h);
        shots += static_cast<int>(NewBullets(f, CannonShotKind).size());
    }
    EXPECT_EQ(shots, 0) << "the cannon waits";
    for (int i = EnemyBandStart[1]; i < EnemyBandEnd[1]; ++i)
        EXPECT_FALSE(EnemyPool[i].state != StateFree && EnemyPool[i].kind == HopBombKind) << "the hatch waits";
}

TEST(Stage213BossTest, DeathFallsBurstsAndEndsWithTheArenaReleaseAndTheReward) {
    RoutineHarness h;
    Enemy* boss = Boss(h, 1);
    ASSERT_NE(boss, nullptr);
    Steps(h, 10);
    DamageEnemy(boss, 14000, -1);
    Step(h);
    EXPECT_EQ(BossGaugeHp, 400);
    boss->state = StateDying;
    const size_t dyingAt = h.Trace().size();
    int end = -1;
    for (int i = 0; i < 600 && end < 0; ++i) {
        const RoutineFrame& f = Step(h, false);
        if (f.enemy.state == StateFree) end = static_cast<int>(h.Trace().size()) - 1;
        if (end < 0) {
            EXPECT_EQ(BossGaugeHp, 0) << "no gauge once dying";
            EXPECT_EQ(BossFightActive, 1) << "the music plays on through the fall";
        }
    }
    ASSERT_GT(end, 0);
    const auto& t = h.Trace();
    const RoutineFrame& first = t[dyingAt];
    EXPECT_EQ(first.enemy.state, 4);
    EXPECT_TRUE(Sounded(first, SoundBossDying));
    EXPECT_EQ(first.enemy.boxBottom, 0);
    EXPECT_DOUBLE_EQ(first.enemy.velocityY, 0) << "still, then falling";
    EXPECT_DOUBLE_EQ(t[dyingAt + 1].enemy.velocityY, 0.16) << "heavy gravity";
    for (const EnemyPart& p : t[dyingAt + 2].parts) EXPECT_EQ(p.state, StateFree) << "the pieces end with it";
    int landed = -1;
    for (size_t i = dyingAt; i < t.size() && landed < 0; ++i)
        if (t[i].enemy.airborne == 0) landed = static_cast<int>(i);
    ASSERT_GT(landed, 0);
    EXPECT_EQ(end - landed, 64) << "65 counted frames on the ground";
    const RoutineFrame& last = t[end];
    EXPECT_TRUE(Sounded(last, SoundBossDeath));
    EXPECT_EQ(BossFightActive, 0);
    EXPECT_DOUBLE_EQ(CameraLimitTargetLeft, 128.0);
    EXPECT_EQ(CameraLimitsChanged, 1);
    EXPECT_EQ(ShakeActive, 0) << "no screen shake";
    EXPECT_EQ(BossCounter, 1) << "counted out; the gate opens on 1";
    EXPECT_EQ(StageExitFlag, 0);
    int drops = 0;
    for (const Item& it : ItemPool) {
        if (it.state == 0) continue;
        ++drops;
        EXPECT_LE(std::hypot(it.x - last.enemy.x, it.y - (last.enemy.y - 128)), 128.0);
    }
    EXPECT_GE(drops, 6);
}

}  // namespace
