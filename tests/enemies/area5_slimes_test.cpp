// The bubbles and slimes of area 5 through whole game frames: the hidden
// bubble vent and the bubbles it lets out, their splitting and bursting, the
// slime spawner with its stage-417 timing, the slimes on a floor, and the
// catcher that swallows them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "state/input.h"
#include "state/stage_flow.h"
#include "support/routine_harness.h"
#include "world/angles.h"
#include "world/effects.h"
#include "world/map_layers.h"
#include "world/numeric.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

// Each test starts a harness with one enemy of area 5, runs whole frames one at a time, and checks
// the frame snapshots or the live pool records. Frame 1 is the enemy's setup frame, which is why
// most loops count from 2 and most expected frames have the form 1 + n. A vent or spawner creates
// bubbles or slimes in EnemyPool, so these are found by scanning the pool by kind, and bursts are
// counted in EffectPool. Deaths are forced by writing StateDying into a record; the next frame
// then carries out the burst.
constexpr int Area = 5;
// A kind code is a band offset plus the kind: 64 puts the enemy in pool band 1 and 128 in band 2.
// The pool record keeps the bare kind, so 128 + 26 is still found as kind 26.
constexpr int Band1 = 64;
constexpr int Band2 = 128;
constexpr int VentKind = 25;
constexpr int BubbleKind = 26;
constexpr int SpawnerKind = 27;
constexpr int SlimeKind = 28;
constexpr int FloorRow = 10;
constexpr double FloorY = FloorRow * 32.0;
constexpr int SoundBurst = 45;
const char* const DifficultyName[4] = {"EASY", "NORMAL", "HARD", "INSANE"};

// The player stands at x 100 with his y 32 px above the floor surface, 320 - 32 = 288. Angles run
// 1024 to the turn: 0 is right, 256 down and 512 left.
RoutineSetup InArea5(int kindCode, double x, double y, short difficulty, short param = 0, int angle = 0,
                     short stage = 405) {
    RoutineSetup s;
    s.kindCode = kindCode;
    s.param = param;
    s.x = x;
    s.y = y;
    s.angle = angle;
    s.area = Area;
    s.stageId = stage;
    s.difficulty = difficulty;
    s.playerX = 100.0;
    s.playerY = FloorY - 32.0;
    s.floorRow = FloorRow;
    return s;
}

// Every frame of these tests goes through here. The invulnerability timer is refilled before each
// frame so that it cannot run out in a long test, and scripted input is on only while the frame
// runs, so the mode does not leak into the next test.
const RoutineFrame& Step(RoutineHarness& h) {
    PlayerInvulnerableTimer = 100;
    ScriptedInputMode = 1;
    const RoutineFrame& f = h.RunFrame();
    ScriptedInputMode = 0;
    return f;
}

// Any state but StateFree counts as live, so a dying enemy is still listed. The result is in pool
// order, not in order of creation, and the pointers go on naming the same slots after their
// enemies are freed.
std::vector<Enemy*> Live(int kind) {
    std::vector<Enemy*> out;
    for (Enemy& e : EnemyPool) {
        if (e.state != StateFree && e.kind == kind) out.push_back(&e);
    }
    return out;
}

// Counts the effects alive at this moment, not those ever created, so a test has to ask in the
// frame of the burst.
int CountEffects(short kind) {
    int n = 0;
    for (const Effect& e : EffectPool) n += (e.state != StateFree && e.kind == kind) ? 1 : 0;
    return n;
}

// ---- Bubble vent ----------------------------------------------------------------

// Interval 280 and spacing 48, both scaled by column 0.
TEST(Area5BubbleVentTest, LetsOutThreeLargeBubblesFastestFirstEveryScaledInterval) {
    // The rows run from EASY to INSANE. Column 0 multiplies the base by 2.5, 2, 1.5 and 1: 280
    // becomes 700, 560, 420 and 280, and 48 becomes 120, 96, 72 and 48.
    const int interval[4] = {700, 560, 420, 280};
    const int spacing[4] = {120, 96, 72, 48};
    for (short d = 0; d < 4; ++d) {
        SCOPED_TRACE(DifficultyName[d]);
        RoutineHarness h;
        ASSERT_NE(h.Start(InArea5(Band1 + VentKind, 400.0, 200.0, d, 0, 512)), nullptr);
        const RoutineFrame& first = Step(h);
        EXPECT_EQ(first.enemy.x, 416.0) << "a vent facing left of right sits 16 px right";
        EXPECT_EQ(first.enemy.y, 216.0);
        EXPECT_EQ(first.enemy.frame, -1) << "hidden";
        EXPECT_EQ(first.enemy.hitMode, HitNone);
        // Its first run comes after half an interval.
        const int runAt = interval[d] / 2 + 1;
        std::vector<int> createdAt;
        std::vector<double> speeds;
        // On INSANE the run starts in frame 280 / 2 + 1 = 141 and the bubbles come in frames 188,
        // 236 and 284. The loop goes on to frame 287, so it also sees the vent at rest after the
        // third.
        for (int frame = 2; frame <= runAt + 3 * spacing[d] + 2; ++frame) {
            // A creation shows as growth of the live count within one frame, so the count has to
            // be taken before the step.
            const size_t before = Live(BubbleKind).size();
            const RoutineFrame& f = Step(h);
            if (frame == runAt) {
                EXPECT_EQ(f.enemy.phase, 1) << "the run starts";
            }
            if (frame == runAt - 1) {
                EXPECT_EQ(f.enemy.phase, 0);
            }
            const std::vector<Enemy*> now = Live(BubbleKind);
            if (now.size() > before) {
                createdAt.push_back(frame);
                // The last entry is the bubble in the highest slot. It is the new one as long as
                // later bubbles take later slots.
                const Enemy* b = now.back();
                speeds.push_back(b->speed);
                EXPECT_EQ(b->slot >= EnemyBandStart[2] && b->slot < EnemyBandEnd[2], true) << "band 2";
                EXPECT_EQ(b->moveAngle, 512.0) << "out the way the vent faces";
                EXPECT_EQ(b->fromMap, 1);
            }
        }
        ASSERT_EQ(createdAt.size(), 3u);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(createdAt[i], runAt + (i + 1) * spacing[d] - 1) << i;
        // Parameters 10, 9, 8: speeds (p - 8) x 0.6 + 1.2.
        EXPECT_DOUBLE_EQ(speeds[0], 2.4);
        EXPECT_DOUBLE_EQ(speeds[1], 1.8);
        EXPECT_DOUBLE_EQ(speeds[2], 1.2);
        EXPECT_EQ(h.Trace().back().enemy.phase, 0) << "after the third the vent rests";
    }
}

TEST(Area5BubbleVentTest, SkipsARunWhileMoreThanSixteenBubblesLive) {
    // Sixteen other bubbles is the highest number that still allows a run and seventeen the first
    // that blocks it, so the two cases pin the limit from both sides.
    for (int others : {16, 17}) {
        RoutineHarness h;
        ASSERT_NE(h.Start(InArea5(Band1 + VentKind, 400.0, 200.0, 3)), nullptr);   // INSANE: 280
        // Bubbles far away that wait for the view: they live, and count.
        for (int i = 0; i < others; ++i) {
            Enemy* b = CreateEnemy(Band2 + BubbleKind, 0, 9000.0, 9000.0, 0, -1, -1, 0, 100);
            ASSERT_NE(b, nullptr);
            // Made active by hand, these bubbles count as live. With the active flag at 0, no
            // activation margin and a place at 9000, they keep waiting for the view and so cannot
            // move, burst or change the count during the test.
            b->state = StateActive;
            b->active = 0;
            b->activationMarginX = 0.0;
            b->activationMarginY = 0.0;
        }
        // 141 is the frame in which an INSANE vent decides on its first run, 280 / 2 + 1. Stopping
        // right there shows the decision itself, before any bubble is let out.
        for (int frame = 1; frame <= 141; ++frame) Step(h);
        EXPECT_EQ(h.Trace().back().enemy.phase, others <= 16 ? 1 : 0) << others << " other bubbles";
        // The skipped run is not put off until the number drops: the interval counter restarts in
        // both cases.
        EXPECT_EQ(h.Trace().back().enemy.age, 1) << "either way a new interval begins";
    }
}

// The vent is placed at x 1361 and gets the same 141 frames that start a run on INSANE when it is
// near the view. A phase still at 0 therefore means the run was refused, not that it was not yet
// due.
TEST(Area5BubbleVentTest, DoesNotRunFarOffTheView) {
    RoutineHarness h;
    ASSERT_NE(h.Start(InArea5(Band1 + VentKind, 896.0 + 448.0 + 17.0, 200.0, 3)), nullptr);
    for (int frame = 1; frame <= 141; ++frame) Step(h);
    EXPECT_EQ(h.Trace().back().enemy.phase, 0);
}

// ---- Bubbles --------------------------------------------------------------------

Enemy* Bubble(RoutineHarness& h, short param, double x, double y, int angle, double speed = 0.0) {
    // Difficulty is fixed at NORMAL. Floor row 20 has its surface at y 640, far below the starting
    // heights used here, so a bubble has free air under it.
    RoutineSetup s = InArea5(Band2 + BubbleKind, x, y, 1, param, angle);
    s.floorRow = 20;
    Enemy* e = h.Start(s);
    // Only medium and small bubbles take the speed given here. From parameter 8 up the parameter
    // itself sets the speed, (p - 8) x 0.6 + 1.2, so the argument is ignored for large ones.
    if (e != nullptr && param < 8) e->speed = speed;
    return e;
}

TEST(Area5BubbleTest, EachSizeHasItsHitPointsCircleBoxAndFrames) {
    struct Case {
        short param;
        int hp;
        double radius;
        short circle, box;
        short firstFrame, lastFrame;
    };
    // The parameter selects the size: 8 and up is large, 4 to 7 medium, 0 to 3 small. Both ends of
    // the medium and small ranges are listed, so a limit shifted by one would fail.
    const Case cases[] = {{10, 128, 64.0, 28, 20, 8, 11}, {8, 128, 64.0, 28, 20, 8, 11}, {7, 64, 48.0, 21, 15, 4, 7},
                          {4, 64, 48.0, 21, 15, 4, 7},    {3, 32, 32.0, 14, 10, 0, 3},  {0, 32, 32.0, 14, 10, 0, 3}};
    for (const Case& c : cases) {
        RoutineHarness h;
        ASSERT_NE(Bubble(h, c.param, 400.0, 200.0, 0, 2.0), nullptr);
        const RoutineFrame& f = Step(h);
        EXPECT_EQ(f.enemy.hitPoints, c.hp) << c.param;
        EXPECT_EQ(f.enemy.radius, c.radius) << c.param;
        EXPECT_EQ(f.enemy.circleRadius[0], c.circle) << c.param;
        EXPECT_EQ(f.enemy.boxHalfWidth, c.box) << c.param;
        EXPECT_EQ(f.enemy.boxTop, c.box) << c.param;
        EXPECT_EQ(f.enemy.boxBottom, c.box) << c.param;
        // Any of the size's four frames is accepted as the first one; the test does not fix where
        // the cycle begins.
        EXPECT_GE(f.enemy.frame, c.firstFrame) << c.param;
        EXPECT_LE(f.enemy.frame, c.firstFrame + 3) << c.param;
        EXPECT_EQ(f.enemy.timer3, c.lastFrame) << c.param;
        EXPECT_EQ(f.enemy.contactDamage, -120) << "it hurts the player and bursts";
        EXPECT_EQ(f.enemy.activationMarginX, 448.0);
        // The frames cycle through the size's four, one step every 5 frames.
        for (int i = 0; i < 30; ++i) {
            // A full cycle is 4 frames of 5 steps, 20 game frames, so 30 of them take the
            // animation past its last frame and back to the first at least once.
            const RoutineFrame& g = Step(h);
            EXPECT_GE(g.enemy.frame, c.firstFrame);
            EXPECT_LE(g.enemy.frame, c.lastFrame);
        }
    }
}

TEST(Area5BubbleTest, ALargeBubbleLeavesTheVentUnshootableAtHalfSpeedThenSpeedsUp) {
    RoutineHarness h;
    ASSERT_NE(Bubble(h, 10, 400.0, 200.0, 0), nullptr);   // speed 2.4 to the right
    const RoutineFrame& setup = Step(h);
    // The phases of a large bubble climb towards zero: -2 while it leaves the vent, -1 while it
    // speeds up, 0 once it drifts. Its full speed is kept in work1 meanwhile, since the velocity
    // holds only half of it.
    EXPECT_EQ(setup.enemy.phase, -2);
    EXPECT_DOUBLE_EQ(setup.enemy.velocityX, 1.2) << "half its speed";
    EXPECT_DOUBLE_EQ(setup.enemy.work1, 2.4);
    double distance = 0.0;
    int shootableAt = -1;
    int speedingAt = -1;
    for (int frame = 2; frame <= 40 && speedingAt < 0; ++frame) {
        const RoutineFrame& f = Step(h);
        distance += 1.2;
        EXPECT_EQ(f.enemy.y, 200.0) << "straight out of the vent";
        // Compared in every frame, so being shootable too early fails as well as too late. At 1.2
        // px a frame, 34 steps make 40.8 px and 35 make 42, the first beyond 41; 37 steps make
        // 44.4, the first beyond 44.
        EXPECT_EQ(f.enemy.hitMode == HitContactAndShots, distance > 41.0) << frame;
        if (f.enemy.hitMode == HitContactAndShots && shootableAt < 0) shootableAt = frame;
        if (f.enemy.phase == -1) speedingAt = frame;
    }
    EXPECT_EQ(shootableAt, 1 + 35) << "shootable once 41 px out";
    EXPECT_EQ(speedingAt, 1 + 37) << "speeding up once 44 px out";
    // A sixteenth of its speed each frame up to the full 2.4.
    int driftAt = -1;
    // Counting starts in the frame after the phase changed, because the bubble still moved at half
    // speed in the frame that changed it.
    for (int frame = speedingAt + 1; frame <= speedingAt + 20 && driftAt < 0; ++frame) {
        const RoutineFrame& f = Step(h);
        if (f.enemy.phase == 0) driftAt = frame;
    }
    // From 1.2 to 2.4 by 0.15 a frame: eight steps fall short of 2.4 by rounding, the ninth reaches it.
    EXPECT_EQ(driftAt, speedingAt + 9);
    EXPECT_DOUBLE_EQ(h.Trace().back().enemy.velocityX, 2.4);
}

TEST(Area5BubbleTest, ADriftingBubbleFallsUnderSlowGravity) {
    RoutineHarness h;
    ASSERT_NE(Bubble(h, 4, 400.0, 200.0, 0, 1.0), nullptr);
    Step(h);
    double vy = 0.0;
    for (int frame = 2; frame <= 20; ++frame) {
        const RoutineFrame& f = Step(h);
        // The setup frame adds no gravity, so the sum starts with frame 2. After the nineteen
        // steps up to frame 20 the fall speed is about 0.507 px a frame, while the sideways speed
        // stays as it was.
        vy += 0.026666665;
        EXPECT_NEAR(f.enemy.velocityY, vy, 1e-9) << frame;
        EXPECT_DOUBLE_EQ(f.enemy.velocityX, 1.0);
    }
}

TEST(Area5BubbleTest, ALargeBubbleBurstsIntoTwoMediumAndEachMediumIntoTwoSmall) {
    RoutineHarness h;
    TurnSoundsOn();
    ASSERT_NE(Bubble(h, 10, 400.0, 200.0, 0), nullptr);
    TurnSoundsOn();
    // Sixty frames are enough to reach the drift: the bubble begins to speed up in frame 38 and
    // drifts from frame 47.
    for (int i = 0; i < 60; ++i) Step(h);
    Enemy* large = h.Record();
    ASSERT_EQ(large->phase, 0);
    // Speed and angle are read before the burst because the record is freed in it. By now the
    // bubble has fallen for a while, so the speed handed on is the length of the whole velocity,
    // not the 2.4 it left the vent with.
    const double speed = std::sqrt(large->velocityX * large->velocityX + large->velocityY * large->velocityY);
    const double angle = large->moveAngle;
    large->state = StateDying;
    const RoutineFrame& burst = Step(h);
    EXPECT_EQ(burst.enemy.state, StateFree);
    EXPECT_TRUE(Sounded(burst, SoundBurst));
    EXPECT_EQ(CountEffects(EffectAreaKind30), 1) << "the large burst";
    EXPECT_EQ(burst.items, 0) << "no reward";
    std::vector<Enemy*> mediums = Live(BubbleKind);
    ASSERT_EQ(mediums.size(), 2u);
    // The halves fly off an eighth of a turn, 128 units, to either side of the parent's angle,
    // which is cut to a whole number first. The wrap keeps the sum comparable when it passes the
    // end of the turn.
    const double expected[2] = {WrapAngle(TruncToInt(angle) - 128.0), WrapAngle(TruncToInt(angle) + 128.0)};
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(mediums[i]->slot >= EnemyBandStart[1] && mediums[i]->slot < EnemyBandEnd[1]) << "band 1";
        EXPECT_EQ(mediums[i]->moveAngle, expected[i]);
        EXPECT_DOUBLE_EQ(mediums[i]->speed, speed) << "at the parent's speed";
        EXPECT_EQ(mediums[i]->frame, 4) << "parameter 4: a medium bubble";
    }
    // New bubbles need one frame of their own before their hit points are set. The small ones get
    // the same extra frame further down before they are killed.
    Step(h);
    for (Enemy* m : mediums) {
        EXPECT_EQ(m->hitPoints, 64);
        EXPECT_GE(m->frame, 4);
        EXPECT_LE(m->frame, 7);
        m->state = StateDying;
    }
    Step(h);
    EXPECT_EQ(CountEffects(EffectAreaKind31), 2);
    std::vector<Enemy*> smalls = Live(BubbleKind);
    ASSERT_EQ(smalls.size(), 4u);
    Step(h);
    for (Enemy* s : smalls) {
        EXPECT_EQ(s->hitPoints, 32);
        s->state = StateDying;
    }
    Step(h);
    EXPECT_EQ(CountEffects(EffectAreaKind32), 4) << "seven bursts in all";
    EXPECT_EQ(Live(BubbleKind).size(), 0u) << "a small bubble leaves nothing";
}

TEST(Area5BubbleTest, ABubbleTouchingWaterBursts) {
    for (short code : {78, 79}) {
        RoutineHarness h;
        TurnSoundsOn();
        ASSERT_NE(Bubble(h, 0, 404.0, 200.0, 0, 0.5), nullptr);
        TurnSoundsOn();
        TerrainMap[6][12] = code;   // the cell at (404, 200): its box reaches the band of either code
        // The bubble takes three frames: the setup frame leaves it active although it already lies
        // in the water cell, the second finds the water and marks it dying, and the third plays
        // the sound and frees it.
        const RoutineFrame& setup = Step(h);
        ASSERT_EQ(setup.enemy.state, StateActive);
        const RoutineFrame& touched = Step(h);
        EXPECT_EQ(touched.enemy.state, StateDying) << code;
        const RoutineFrame& burst = Step(h);
        EXPECT_EQ(burst.enemy.state, StateFree) << code;
        EXPECT_TRUE(Sounded(burst, SoundBurst));
    }
}

TEST(Area5BubbleTest, ABubbleThatDoesNotMoveBurstsAfterNineStillFrames) {
    // A large bubble let out straight down has no sideways speed to leave the vent with.
    RoutineHarness h;
    ASSERT_NE(Bubble(h, 8, 400.0, 200.0, 256), nullptr);
    Step(h);
    int dyingAt = -1;
    for (int frame = 2; frame <= 40 && dyingAt < 0; ++frame) {
        const RoutineFrame& f = Step(h);
        if (f.enemy.state == StateDying) {
            dyingAt = frame;
        } else {
            // The counter reads 1 in frame 2 and 8 in frame 9. Frame 10 would make it 9, and there
            // the bubble is dying instead.
            EXPECT_EQ(f.enemy.timer4, frame - 1) << "still frames counted";
        }
    }
    EXPECT_EQ(dyingAt, 10) << "eight still frames are allowed, the ninth bursts it";
}

// ---- Slime spawner --------------------------------------------------------------

// A spawner on the floor: angle 960 lets its slimes crawl right along the floor.
RoutineSetup Spawner(short difficulty, short stage = 405, double x = 400.0) {
    // With y 304 and x 400 the spawner sits in the middle of the cell at row 9, column 12,
    // directly above the floor row.
    return InArea5(Band1 + SpawnerKind, x, FloorY - 16.0, difficulty, 0, 960, stage);
}

// Returns the frame in which the first slime is live, or -1 if none comes by the limit. It counts
// from 2, so the caller should have run the setup frame already for the number to match the
// harness. It stops at that frame, which lets a caller go on timing from there.
int FirstSlimeFrame(RoutineHarness& h, int limit) {
    for (int frame = 2; frame <= limit; ++frame) {
        Step(h);
        if (!Live(SlimeKind).empty()) return frame;
    }
    return -1;
}

TEST(Area5SlimeSpawnerTest, LetsOutASlimeEveryScaledInterval) {
    // 28 scaled by column 1, times 3 / 2: 85, 70, 55, 42.
    const int interval[4] = {85, 70, 55, 42};
    for (short d = 0; d < 4; ++d) {
        SCOPED_TRACE(DifficultyName[d]);
        RoutineHarness h;
        ASSERT_NE(h.Start(Spawner(d)), nullptr);
        const RoutineFrame& setup = Step(h);
        EXPECT_EQ(setup.enemy.timer3, interval[d]);
        // One enemy kind serves as both spawner and catcher. The timer field tells them apart: it
        // holds the door marker of the enemy's cell, or -1 when there is none.
        EXPECT_EQ(setup.enemy.timer, -1) << "no door marker: a spawner";
        EXPECT_EQ(setup.enemy.frame, -1);
        EXPECT_EQ(FirstSlimeFrame(h, 200), interval[d] + 2) << "the slime comes the frame after it is due";
        // The next one a whole interval later.
        const int first = static_cast<int>(h.Trace().size());
        int second = -1;
        for (int frame = first + 1; frame <= first + 200 && second < 0; ++frame) {
            const size_t before = Live(SlimeKind).size();
            Step(h);
            if (Live(SlimeKind).size() > before) second = frame;
        }
        // The extra frames apply only to the first slime. On INSANE the first comes in frame 42 +
        // 2 = 44 and the second in frame 44 + 42 = 86.
        EXPECT_EQ(second, first + interval[d]);
    }
}

TEST(Area5SlimeSpawnerTest, InStage417ItWaits192FramesThenUsesTheScaled160OfColumn2) {
    // BalanceFrames(160, 2): 256, 224, 192, 160.
    const int interval[4] = {256, 224, 192, 160};
    for (short d = 0; d < 4; ++d) {
        SCOPED_TRACE(DifficultyName[d]);
        RoutineHarness h;
        ASSERT_NE(h.Start(Spawner(d, 417)), nullptr);
        const RoutineFrame& setup = Step(h);
        EXPECT_EQ(setup.enemy.timer2, 192);
        EXPECT_EQ(setup.enemy.timer3, interval[d]);
        // The wait and the first interval run side by side, and the later one decides. On EASY
        // that is the interval, 257 against 193, so the slime appears in frame 258. On INSANE the
        // interval would be over at 161, but the wait holds the slime back until frame 194.
        const int due = std::max(193, interval[d] + 1);
        EXPECT_EQ(FirstSlimeFrame(h, 400), due + 1);
    }
}

TEST(Area5SlimeSpawnerTest, FarOffTheViewItLetsOutNothing) {
    RoutineHarness h;
    // INSANE has the shortest interval, with a first slime in frame 44 when the spawner is near
    // the view, so the limit of 120 leaves ample time for one to appear by mistake.
    ASSERT_NE(h.Start(Spawner(3, 405, 896.0 + 896.0 + 20.0)), nullptr);
    EXPECT_EQ(FirstSlimeFrame(h, 120), -1);
}

// ---- Slimes ---------------------------------------------------------------------

TEST(Area5SlimeTest, LeavesTheSpawnerSixteenPxAtItsStageSpeedUnshootableForTwelveFrames) {
    struct Case {
        short stage;
        double speed;
    };
    for (const Case& c : {Case{405, 1.067}, Case{417, 1.6}}) {
        RoutineHarness h;
        ASSERT_NE(h.Start(InArea5(Band2 + SlimeKind, 400.0, FloorY - 16.0, 1, 0, 960, c.stage)), nullptr);
        const RoutineFrame& setup = Step(h);
        EXPECT_EQ(setup.enemy.hitPoints, 40);
        EXPECT_EQ(setup.enemy.circleRadius[0], 14);
        EXPECT_EQ(setup.enemy.circleOffsetY[0], -11);
        EXPECT_EQ(setup.enemy.contactDamage, -120);
        // The slime is created in the middle of the cell at y 304 and setup moves it down 16 px,
        // because its y is the surface it crawls on.
        EXPECT_EQ(setup.enemy.y, FloorY) << "on the floor surface";
        EXPECT_EQ(setup.enemy.phase, -1);
        EXPECT_DOUBLE_EQ(setup.enemy.speed, c.speed);
        double x = 400.0;
        // At 1.067 px a frame the 16 px out of the spawner take 15 steps, at 1.6 px ten, so 30
        // frames hold both the way out and the start of the crawl in either stage.
        for (int frame = 2; frame <= 30; ++frame) {
            const RoutineFrame& f = Step(h);
            // Twelve frames from its setup frame on it cannot be shot.
            EXPECT_EQ(f.enemy.hitMode, frame <= 12 ? HitNone : HitContactAndShots) << c.stage << " frame " << frame;
            if (f.enemy.phase == -1) {
                x += c.speed;
                EXPECT_DOUBLE_EQ(f.enemy.x, x) << c.stage << " frame " << frame;
            } else {
                EXPECT_DOUBLE_EQ(f.enemy.speed, 1.067) << "then it crawls at 1.067 in every stage";
            }
        }
        EXPECT_GT(h.Trace().back().enemy.x, 400.0 + 16.0);
    }
}

TEST(Area5SlimeTest, ASlimeThatLosesItsSurfaceBursts) {
    RoutineHarness h;
    TurnSoundsOn();
    RoutineSetup s = InArea5(Band2 + SlimeKind, 400.0, FloorY - 16.0, 1, 0, 960);
    // No floor row at all, so the slime finds nothing to cling to.
    s.floorRow = -1;
    ASSERT_NE(h.Start(s), nullptr);
    TurnSoundsOn();
    bool burst = false;
    // The exact frame is left open; the burst only has to come within 40 frames. It uses the same
    // effect kind as a small bubble.
    for (int frame = 1; frame <= 40 && !burst; ++frame) {
        const RoutineFrame& f = Step(h);
        if (f.enemy.state == StateFree) {
            burst = true;
            EXPECT_TRUE(Sounded(f, SoundBurst));
            EXPECT_EQ(CountEffects(EffectAreaKind32), 1);
            EXPECT_EQ(f.items, 0) << "no reward";
        }
    }
    EXPECT_TRUE(burst);
}

TEST(Area5SlimeTest, ACatcherOnADoorMarkerSwallowsASlimeSilently) {
    RoutineHarness h;
    TurnSoundsOn();
    ASSERT_NE(h.Start(Spawner(1, 405, 400.0)), nullptr);
    TurnSoundsOn();
    Enemy* catcher = h.Record();
    // Cell and marker have to be in place before the first step, since the setup frame reads the
    // marker and so decides that this is a catcher.
    catcher->mapColumn = 12;
    catcher->mapRow = FloorRow - 1;
    DoorMarkerMap[FloorRow - 1][12] = 3;
    Step(h);
    EXPECT_EQ(EnemyPool[catcher->slot].timer, 3) << "its cell's door marker";
    Enemy* slime = CreateEnemy(Band2 + SlimeKind, 0, 400.0, FloorY - 16.0, 960, -1, -1, 0, 0);
    ASSERT_NE(slime, nullptr);
    // The slot is remembered so that the record can still be read after the slime has been freed.
    const int slot = slime->slot;
    bool caught = false;
    int freedAt = -1;
    for (int frame = 1; frame <= 40 && freedAt < 0; ++frame) {
        const RoutineFrame& f = Step(h);
        const Enemy& s = EnemyPool[slot];
        if (s.state == StateFree) {
            freedAt = frame;
            EXPECT_FALSE(Sounded(f, SoundBurst)) << "no burst";
            // A freed slime alone would not prove a catch, because a burst frees it too. The
            // missing sound and effect rule out the burst, and the caught phase -2 must have been
            // seen in an earlier frame.
            EXPECT_EQ(CountEffects(EffectAreaKind32), 0);
        } else if (s.phase == -2) {
            caught = true;
            EXPECT_EQ(s.timer4, 99);
            EXPECT_EQ(s.hitMode, HitNone) << "never shootable once caught";
        }
    }
    EXPECT_TRUE(caught);
    EXPECT_GT(freedAt, 0);
    EXPECT_EQ(Live(SlimeKind).size(), 0u);
    EXPECT_TRUE(Live(SpawnerKind).size() == 1 && Live(SlimeKind).empty()) << "a catcher lets out nothing";
}

}  // namespace
