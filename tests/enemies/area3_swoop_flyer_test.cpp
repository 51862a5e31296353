// The swoop flyer of areas 3 and 5 through whole game frames: the hidden nest
// that releases one flyer at a time, the flyer's launch, steering and wall
// bounces, and its gun.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "state/difficulty.h"
#include "state/input.h"
#include "state/progress.h"
#include "support/routine_harness.h"
#include "world/angles.h"
#include "world/enemy_helpers.h"
#include "world/items.h"
#include "world/map_layers.h"
#include "world/numeric.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int Band2 = 128;
constexpr int FlyerKind = 17;
// The flyer and its gun share the number 17 without clashing, because one is a kind of enemy and
// the other a kind of enemy part, each kept in its own pool.
constexpr int GunKind = 17;
constexpr int GunShot = 12;
constexpr int FloorRow = 13;
constexpr double FloorY = FloorRow * 32.0;
constexpr int SoundEnemyDeath2 = 24;

// The param selects the role: 0 makes the hidden nest, 4 a flyer. Angles run to 1024 for a full
// turn with y growing downward, so 0 points right, 256 down, 512 left and 768 up. The player is
// placed 32 px above the floor's top edge, at 416 - 32 = 384.
RoutineSetup InArea(short area, short param, double x, double y, int angle, double playerX, short difficulty = 1) {
    RoutineSetup s;
    s.kindCode = Band2 + FlyerKind;
    s.param = param;
    s.x = x;
    s.y = y;
    s.angle = angle;
    s.area = area;
    s.stageId = area == 3 ? 202 : 402;
    s.difficulty = difficulty;
    s.playerX = playerX;
    s.playerY = FloorY - 32.0;
    s.floorRow = FloorRow;
    return s;
}

// Starts a flyer directly, without a nest. It stays where it is placed, while a nest shifts by 16
// in x in its first frame.
RoutineSetup Flyer(double x, double y, int angle, double playerX, short difficulty = 1) {
    return InArea(3, 4, x, y, angle, playerX, difficulty);
}

const RoutineFrame& Step(RoutineHarness& h) {
    PlayerInvulnerableTimer = 100;
    // Scripted input is on only for the length of the frame. No rewards are handed out under it,
    // so a test about rewards has to call RunFrame itself.
    ScriptedInputMode = 1;
    const RoutineFrame& f = h.RunFrame();
    ScriptedInputMode = 0;
    return f;
}

std::vector<EnemyBullet> NewShots(const RoutineFrame& f) {
    std::vector<EnemyBullet> out;
    for (const EnemyBullet& b : f.bullets) {
        // A shot stays in the pool for many frames, but its age is 1 in only one of them, so each
        // shot is counted once.
        if (b.kind == GunShot && b.age == 1) out.push_back(b);
    }
    return out;
}

int LiveFlyers(const Enemy* nest) {
    int n = 0;
    // The nest has the same kind as its flyers and must be left out by address. A dying flyer
    // still counts, since only a free record is skipped.
    for (const Enemy& e : EnemyPool) n += e.state != StateFree && e.kind == FlyerKind && &e != nest;
    return n;
}

// ---- Nest ----------------------------------------------------------------

TEST(Area3SwoopFlyerNestTest, ItReleasesAFlyerAlongItsAngleTheFrameAfterItsIntervalInAreasThreeAndFive) {
    for (short area : {3, 5}) {
        for (short d = 0; d < 4; ++d) {
            SCOPED_TRACE(testing::Message() << "area " << area << " difficulty " << d);
            RoutineHarness h;
            Enemy* nest = h.Start(InArea(area, 0, 400, 200, 128, 700, d));
            ASSERT_NE(nest, nullptr);
            const RoutineFrame& setup = Step(h);
            // Asked for after Start, because the interval is scaled by the difficulty of the case.
            const int interval = BalanceFrames(120, 0);
            EXPECT_EQ(setup.enemy.timer3, interval);
            EXPECT_EQ(setup.enemy.frame, -1) << "hidden";
            EXPECT_EQ(setup.enemy.x, 416.0);
            EXPECT_EQ(setup.enemy.hitMode, HitNone);
            int created = 0;
            // The setup frame was frame 1, so the count goes on from 2. With an interval of 120
            // the flyer would appear in frame 122: one frame of setup, 120 of waiting, and the
            // release in the next.
            for (int n = 2; n <= interval + 2; ++n) {
                Step(h);
                if (created == 0 && LiveFlyers(nest) == 1) created = n;
            }
            EXPECT_EQ(created, interval + 2);
            for (const Enemy& e : EnemyPool) {
                if (e.state == StateFree || e.kind != FlyerKind || &e == nest) continue;
                // The loop ends on the release frame, so the flyer has run exactly one frame. Its
                // move angle is the nest's own 128, down and to the right.
                EXPECT_EQ(e.age, 1);
                EXPECT_EQ(e.moveAngle, 128.0);
                EXPECT_EQ(e.hitPoints, 64);
                EXPECT_EQ(e.fromMap, 1);
            }
        }
    }
}

TEST(Area3SwoopFlyerNestTest, WhileItsFlyerLivesOrItsCellWaitsItLetsItsIntervalPass) {
    RoutineHarness h;
    ASSERT_NE(h.Start(InArea(3, 0, 400, 200, 128, 700)), nullptr);
    // A nest as the map places it: from cell (12, 6), but not held as a map
    // enemy itself (its spawn mode is 0).
    h.Record()->state = StateFree;
    Enemy* nest = CreateEnemy(Band2 + FlyerKind, 0, 400, 200, 128, 12, 6, 0, 0);
    ASSERT_NE(nest, nullptr);
    // The map is indexed by row and then column, so cell (12, 6) is [6][12]. Above 0 the cell is
    // held or waiting, and the nest releases nothing.
    RespawnTimerMap[6][12] = 0;
    const int interval = BalanceFrames(120, 0);
    for (int n = 1; n <= interval + 2; ++n) Step(h);
    ASSERT_EQ(LiveFlyers(nest), 1);
    EXPECT_GT(RespawnTimerMap[6][12], 0) << "the flyer holds the nest's cell";
    for (int n = 0; n < 3 * interval; ++n) Step(h);
    EXPECT_EQ(LiveFlyers(nest), 1) << "one at a time";
    // Its flyer gone, the cell's wait still runs: no release while it is above 0.
    for (Enemy& e : EnemyPool) {
        if (e.state != StateFree && e.kind == FlyerKind && &e != nest) e.state = StateDying;
    }
    Step(h);
    Step(h);   // the freed record is cleared, and with it the cell's hold
    EXPECT_EQ(RespawnTimerMap[6][12], 0);
    // More than the frames waited below, so the cell stays blocked throughout even though no flyer
    // is alive.
    RespawnTimerMap[6][12] = 10000;
    for (int n = 0; n < 2 * interval; ++n) Step(h);
    EXPECT_EQ(LiveFlyers(nest), 0);
    RespawnTimerMap[6][12] = 0;
    // The nest goes on counting its interval while it is blocked, so it may be at any point of it
    // when the cell comes free. One interval and a frame is enough to reach the next release, and
    // the cell is cleared before each frame to keep it from blocking.
    for (int n = 0; n < interval + 1; ++n) {
        RespawnTimerMap[6][12] = 0;
        Step(h);
    }
    EXPECT_EQ(LiveFlyers(nest), 1);
}

// ---- Flyer ----------------------------------------------------------------

TEST(Area3SwoopFlyerTest, ItCarriesItsGunOnTheSideItFaces) {
    struct Case {
        double playerX;
        short facing;
        double gunAngle;
    } const cases[] = {{700, 3, 0}, {100, 0, 512}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerX);
        RoutineHarness h;
        ASSERT_NE(h.Start(Flyer(400, 200, 768, c.playerX)), nullptr);
        const RoutineFrame& f = Step(h);
        ASSERT_EQ(f.enemy.state, StateActive);
        EXPECT_EQ(f.enemy.frame, 4);
        EXPECT_EQ(f.enemy.radius, 24.0);
        EXPECT_EQ(f.enemy.hitPoints, 64);
        EXPECT_EQ(f.enemy.maxHitPoints, 64);
        EXPECT_EQ(f.enemy.circleRadius[0], 12);
        EXPECT_EQ(f.enemy.circleOffsetX[0], 0);
        EXPECT_EQ(f.enemy.boxHalfWidth, 18);
        EXPECT_EQ(f.enemy.boxTop, 12);
        EXPECT_EQ(f.enemy.boxBottom, 12);
        EXPECT_EQ(f.enemy.airborne, 1);
        // Two speeds are kept: 4.8 drives the launch, and work0 holds the 3.8 that limits it once
        // it steers. Tests that need it to hover set work0 to 0.
        EXPECT_EQ(f.enemy.speed, 4.8);
        EXPECT_EQ(f.enemy.work0, 3.8);
        // The phase is -1 during the launch and 0 while it steers; a bounce sets it to 64, from
        // where it counts back down to 0.
        EXPECT_EQ(f.enemy.phase, -1);
        EXPECT_EQ(f.enemy.angle, 0);
        EXPECT_EQ(f.enemy.facing, c.facing);
        ASSERT_EQ(f.parts.size(), 1u);
        EXPECT_EQ(f.enemy.partCountB, 1);
        EXPECT_EQ(f.parts[0].kind, GunKind);
        EXPECT_EQ(f.parts[0].offsetX, 5.0);
        EXPECT_EQ(f.parts[0].offsetY, 8.0);
        EXPECT_EQ(f.parts[0].radius, 16.0);
        EXPECT_EQ(f.parts[0].state, StateActive);
    }
}

TEST(Area3SwoopFlyerTest, ItsLaunchPassesThroughWallsAndBrakesAfterThirtyTwoPixels) {
    RoutineHarness h;
    ASSERT_NE(h.Start(Flyer(400, 300, 768, 700)), nullptr);
    for (int r = 0; r < FloorRow; ++r) {
        for (int c = 11; c <= 14; ++c) TerrainMap[r][c] = 0;
    }
    // Row 8 covers y 256 to 287. The flyer's box reaches 12 px up from 300, to 288, so it meets
    // the ceiling with its first step.
    for (int c = 11; c <= 14; ++c) TerrainMap[8][c] = 1;   // a ceiling 44 px above it
    Step(h);
    double y = 300.0, speed = 4.8, flown = 0.0;
    int settled = 0, stopped = 0;
    for (int k = 1; k <= 30 && settled == 0; ++k) {
        const RoutineFrame& f = Step(h);
        // It moves by the speed of the frame before and brakes afterwards. Seven frames of 4.8
        // make 33.6 px, the first total above 32, so the seventh already drops to 4.4 and the
        // eighteenth to 0. The braking adds 26.4 px, which ends the launch near y 240.
        y -= speed;
        flown += speed;
        if (flown > 32.0) speed = Approach(speed, 0.4, 0.0);
        if (speed == 0.0 && stopped == 0) stopped = k;
        ASSERT_NEAR(f.enemy.y, y, 1e-9) << k;
        ASSERT_NEAR(f.enemy.speed, speed, 1e-9) << k;
        EXPECT_TRUE(NewShots(f).empty()) << "no shot during the launch";
        if (f.enemy.phase == 0) settled = k;
        else EXPECT_EQ(f.enemy.phase, -1);
    }
    EXPECT_EQ(settled, stopped) << "it steers from the frame its speed reaches 0";
    EXPECT_GE(settled, 18) << "7 frames at 4.8, then 0.4 less each frame down to 0";
    // One frame of slack, since repeated steps of 0.4 may leave a tiny remainder instead of 0.
    EXPECT_LE(settled, 19);
    EXPECT_LT(y, 8 * 32 + 32 + 12) << "inside or above the ceiling it flew through";
    const int orbit = h.Trace().back().enemy.timer;
    EXPECT_GE(orbit, 512) << "facing right, its point lies left of the player";
    EXPECT_LE(orbit, 576);
}

TEST(Area3SwoopFlyerTest, ItPicksItsPointOnItsOwnSideAndANewOneEveryThreeHundredTwentyFrames) {
    struct Case {
        double playerX;
        // The angles are seen from the player's head. Facing right, 512 to 576 runs from level on
        // his left to somewhat above; facing left, 960 to 1024 mirrors that on his right, 1024
        // being the same direction as 0.
        int lowest, highest;
    } const cases[] = {{700, 512, 576}, {100, 960, 1024}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerX);
        RoutineHarness h;
        ASSERT_NE(h.Start(Flyer(400, 150, 768, c.playerX)), nullptr);
        h.Record()->hitPoints = -1;
        std::vector<int> changes;
        int last = -1;
        short lastPhase = -1;
        for (int i = 0; i < 1000; ++i) {
            // The point is taken from where the player is before he moves.
            const double headX = PlayerHeadX();
            const double headY = GetPlayerCircleY(2);
            // The angle is read before the frame because the target is worked out from the old
            // angle, even in a frame that then picks a new one.
            const int before = h.Record()->timer;
            const RoutineFrame& f = Step(h);
            EnemyPartPool[f.enemy.partListB[0]].timer = -10000;   // its gun keeps quiet
            const short phaseBefore = lastPhase;
            lastPhase = f.enemy.phase;
            if (f.enemy.phase < 0) continue;
            const int t = f.enemy.timer;
            EXPECT_TRUE(t >= c.lowest && t <= c.highest) << t;
            // Both this frame and the last must be plain steering, which leaves out the end of the
            // launch and the slow frames after a bounce. For an angle of 512 the target lies 288
            // px left of the head, level with it.
            if (f.enemy.phase == 0 && phaseBefore == 0) {
                EXPECT_NEAR(f.enemy.targetX, headX + 288.0 * CosAt(before), 1e-9);
                EXPECT_NEAR(f.enemy.targetY, headY + 288.0 * SinAt(before), 1e-9);
            }
            // A bounce also picks a new point, at no fixed time, so frames with phase 64 are left
            // out. The age has already been raised when the frame is recorded, hence the 1 taken
            // off.
            if (last >= 0 && t != last && f.enemy.phase != 64) changes.push_back(f.enemy.age - 1);
            last = t;
        }
        // Ages 320, 640 and 960 fall within the run, but a pick that happens to repeat the old
        // angle can't be seen as a change, so two are enough.
        ASSERT_GE(changes.size(), 2u);
        for (int age : changes) EXPECT_EQ(age % 320, 0) << age;
    }
}

TEST(Area3SwoopFlyerTest, AWallHalvesItsSpeedAndItCreepsAtAQuarterForSixtyFourFrames) {
    RoutineHarness h;
    ASSERT_NE(h.Start(Flyer(300, 200, 768, 400)), nullptr);
    for (int r = 0; r < FloorRow; ++r) TerrainMap[r][5] = 1;   // a wall at x 160-191
    Step(h);
    Enemy* e = h.Record();
    EnemyPartPool[e->partListB[0]].timer = -10000;
    // The launch passes through walls, so it must be skipped for a bounce to happen at all.
    e->phase = 0;
    e->x = 230;
    int bounced = -1;
    for (int i = 0; i < 20 && bounced < 0; ++i) {
        // At full speed straight at its point, 288 px left of the player's head, beyond the wall.
        e->y = GetPlayerCircleY(2);
        e->timer = 512;
        e->moveAngle = 512;
        // Everything is set again before each frame, so that steering can't turn or slow it on the
        // way. From x 230 to contact near 209 takes about six frames at 3.8.
        e->speed = 3.8;
        const RoutineFrame& f = Step(h);
        if (f.enemy.phase == 64) {
            bounced = i;
            EXPECT_NEAR(f.enemy.speed, 1.9, 1e-12) << "half its speed";
            EXPECT_EQ(f.enemy.moveAngle, 0.0) << "back the way it came";
            EXPECT_EQ(f.enemy.bobAngle, 0);
            EXPECT_GE(f.enemy.x, 191.0 + 18.0 - 1.0);
            EXPECT_GE(f.enemy.timer, 512) << "and a new point";
            EXPECT_LE(f.enemy.timer, 576);
        } else {
            EXPECT_NEAR(f.enemy.speed, 3.8, 1e-12);
        }
    }
    ASSERT_GE(bounced, 0);
    for (int i = 1; i <= 64; ++i) {
        const RoutineFrame& f = Step(h);
        EXPECT_EQ(f.enemy.phase, 64 - i);
        // From 1.9 it loses 0.19 a frame, a twentieth of 3.8, and after five frames stays at 0.95,
        // a quarter of it, for the rest of the 64.
        EXPECT_NEAR(f.enemy.speed, std::max(0.95, 1.9 - 0.19 * i), 1e-9) << i;
    }
}

TEST(Area3SwoopFlyerTest, AFullBlockCrushesItAndItsDeathExplodesAndRewards) {
    RoutineHarness h;
    ASSERT_NE(h.Start(Flyer(400, 200, 768, 700)), nullptr);
    TurnSoundsOn();
    Step(h);
    Enemy* e = h.Record();
    e->phase = 0;
    e->speed = 3.8;
    // Walled in on every side.
    for (int r = 4; r <= 8; ++r) {
        // The solid cells cover x 320 to 479 and y 128 to 287, so the flyer's whole box at (400,
        // 200) is inside them. Phase 0 was set first because a launching flyer would ignore them.
        for (int c = 10; c <= 14; ++c) TerrainMap[r][c] = 1;
    }
    // With the accumulator at 0 and a rate of 30, the sum afterwards shows the size of the reward
    // directly.
    DropRate = 30;
    DropAccumulator = 0;
    bool exploded = false;
    for (int i = 0; i < 3 && e->state != StateFree; ++i) {
        // The position is set back each frame, in case the walls have pushed it before the crush
        // takes effect.
        e->x = 400;
        e->y = 200;
        e->moveAngle = 256;
        PlayerInvulnerableTimer = 100;
        const RoutineFrame& f = h.RunFrame();   // rewards are handed out only in play
        exploded = exploded || Sounded(f, SoundEnemyDeath2);
    }
    EXPECT_EQ(e->state, StateFree);
    EXPECT_TRUE(exploded);
    EXPECT_EQ(DropAccumulator, 1 * 30) << "a reward of 1";
}

TEST(Area3SwoopFlyerTest, ItTurnsToThePlayerWithAnExtraFacingStepOnEveryEvenFrame) {
    RoutineHarness h;
    ASSERT_NE(h.Start(Flyer(400, 200, 768, 100)), nullptr);
    h.Record()->hitPoints = -1;
    Step(h);
    Enemy* e = h.Record();
    EnemyPartPool[e->partListB[0]].timer = -10000;
    e->phase = 0;
    // Without any speed of its own it stays in place, so the player remains behind it for the
    // whole turn.
    e->work0 = 0;
    ASSERT_EQ(e->facing, 0);
    PlayerX = 700;   // now behind it
    std::vector<int> stepAges;
    short last = e->facing;
    for (int i = 0; i < 30 && last != 3; ++i) {
        const RoutineFrame& f = Step(h);
        if (f.enemy.facing != last) stepAges.push_back(f.enemy.age - 1);
        // The facing goes from 0 on the left to 3 on the right; the values between them are the
        // turn itself and have their own picture.
        EXPECT_EQ(f.enemy.frame, (f.enemy.facing == 0 || f.enemy.facing == 3) ? 4 : 5) << "4 level, 5 turning";
        last = f.enemy.facing;
    }
    ASSERT_EQ(last, 3) << "it has turned";
    bool evenOnly = false;
    for (int age : stepAges) {
        EXPECT_TRUE(age % 2 == 0 || age % 3 == 0) << age;
        // An age such as 4 can only come from the extra step. An age of 6 proves nothing, since
        // the step of every third frame falls on it too.
        evenOnly = evenOnly || (age % 2 == 0 && age % 3 != 0);
    }
    EXPECT_TRUE(evenOnly) << "a step on an even frame besides those of every third";
}

// ---- Gun ----------------------------------------------------------------

TEST(Area3SwoopFlyerGunTest, ItTriggersAtAScaledIntervalShortenedOnAFifthSlotAndFiresSixteenScaledFramesLater) {
    struct Case {
        short difficulty;
        short startOffset;   // 1: slot 385; 0: slot 384, a fifth slot
        // A slot that leaves 4 when divided by 5 halves the interval, but not below 90: 300
        // becomes 150 and 180 becomes 90, while 120 would give 60 and stays at 90.
        int interval;
    } const cases[] = {{0, 1, 300}, {1, 1, 240}, {2, 1, 180}, {3, 1, 120},
                       {0, 0, 150}, {1, 0, 120}, {2, 0, 90},  {3, 0, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " offset " << c.startOffset);
        RoutineHarness h;
        RoutineSetup s = Flyer(500, 280, 768, 200, c.difficulty);
        s.startOffset = c.startOffset;
        ASSERT_NE(h.Start(s), nullptr);
        ASSERT_EQ(h.Record()->slot % 5 == 4, c.startOffset == 0);
        h.Record()->hitPoints = -1;
        Step(h);
        Enemy* e = h.Record();
        EnemyPart* gun = &EnemyPartPool[e->partListB[0]];
        // It hangs level with the player's head, to his right, facing him.
        e->phase = 0;
        e->speed = 0;
        e->work0 = 0;
        e->y = PlayerHeadAimY();
        gun->timer = 0;
        gun->aimAngle = 512;
        std::vector<int> triggers, shots, ends;
        int lastPhase = 0;
        // Long enough for two full waits and the firing sequence between them, so the restart of
        // the timer can be measured as well.
        for (int i = 1; i <= 2 * c.interval + 200; ++i) {
            const RoutineFrame& f = Step(h);
            const EnemyPart& g = f.parts[0];
            // A sequence begins when the gun's phase leaves 0 and ends when it is back at 0, so
            // comparing with the phase of the frame before finds both edges.
            if (g.phase > 0 && lastPhase == 0) triggers.push_back(i);
            if (g.phase == 0 && lastPhase > 0) ends.push_back(i);
            lastPhase = g.phase;
            for (const EnemyBullet& b : NewShots(f)) {
                shots.push_back(i);
                EXPECT_NEAR(b.speed, BalanceBulletSpeed(3.2, 0), 1e-9);
                EXPECT_GE(b.moveAngle, 448);
                EXPECT_LE(b.moveAngle, 512);
                // The recoil starts at 6 and has already eased by 0.5 in the frame that first
                // shows the shot.
                EXPECT_EQ(g.recoil, 6.0 - 0.5);
            }
        }
        const int fireAt = BalanceFrames(16, 0);
        // Only the 32 is scaled by difficulty; the 8 frames after it are the same on all four.
        const int endAt = BalanceFrames(32, 0) + 8;
        ASSERT_GE(triggers.size(), 2u);
        ASSERT_GE(shots.size(), 2u);
        ASSERT_GE(ends.size(), 1u);
        // The timer, counted from 0 and raised after each frame, reaches the interval.
        EXPECT_EQ(triggers[0], c.interval + 1);
        // The trigger frame already takes the sequence's first step.
        EXPECT_EQ(shots[0] - triggers[0], fireAt - 2);
        EXPECT_EQ(ends[0] - triggers[0], endAt - 2);
        // The timer counts anew from the end of the sequence, not from the shot, so the time
        // between two triggers is the interval plus the sequence.
        EXPECT_EQ(triggers[1] - ends[0], c.interval);
    }
}

TEST(Area3SwoopFlyerGunTest, ItAimsForwardAndUpToSixtyFourBelowOnTheSideItFaces) {
    struct Case {
        double playerX, playerHeadDy;   // the head relative to the flyer
        double aim;
    } const cases[] = {
        {700, -150, 0},   // above and to the right: the level end of the arc
        {700, 400, 64},   // far below: the low end
        {100, -150, 512},
        {100, 400, 448},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.playerX << " " << c.playerHeadDy);
        RoutineHarness h;
        ASSERT_NE(h.Start(Flyer(400, 200, 768, c.playerX)), nullptr);
        Step(h);
        Enemy* e = h.Record();
        e->phase = 0;
        e->work0 = 0;
        e->speed = 0;
        EnemyPartPool[e->partListB[0]].timer = -10000;
        // The gun swings gradually, so it gets 80 frames to reach the end of its arc, and the
        // flyer's height is corrected in each to keep the head at the same offset.
        for (int i = 0; i < 80; ++i) {
            e->y = PlayerHeadAimY() - c.playerHeadDy;
            Step(h);
        }
        const EnemyPart& g = h.Trace().back().parts[0];
        EXPECT_NEAR(g.aimAngle, c.aim, 1e-9);
        // Facing left, the drawn angle is half a turn from the aim: 512 wraps to 0 and 448 becomes
        // 960.
        EXPECT_NEAR(g.angle, c.playerX > 400 ? c.aim : WrapAngle(c.aim + 512), 1e-9) << "drawn mirrored facing left";
    }
}

TEST(Area3SwoopFlyerGunTest, WhileItFiresTheFlyerBrakesToAStandstill) {
    RoutineHarness h;
    ASSERT_NE(h.Start(Flyer(600, 280, 768, 200, 1)), nullptr);
    h.Record()->hitPoints = -1;
    Step(h);
    Enemy* e = h.Record();
    EnemyPart* gun = &EnemyPartPool[e->partListB[0]];
    e->phase = 0;
    e->y = PlayerHeadAimY();
    gun->aimAngle = 512;
    gun->timer = -1000;
    Step(h);
    e->speed = 3.8;
    // Putting the timer at a full interval makes the very next frame the trigger, while the flyer
    // is still at its top speed.
    gun->timer = BalanceFrames(120, 0);
    const RoutineFrame& trig = Step(h);
    ASSERT_GT(trig.parts[0].phase, 0);
    double speed = trig.enemy.speed;
    for (int i = 0; i < 30; ++i) {
        const RoutineFrame& f = Step(h);
        if (f.parts[0].phase == 0) break;
        // The brake takes 0.19 a frame, so a full 3.8 is gone in 20 frames. The comparison begins
        // with the speed left by the trigger frame, and the loop stops with the sequence, after
        // which the flyer may speed up again.
        EXPECT_NEAR(f.enemy.speed, std::max(0.0, speed - 0.19), 1e-9) << i;
        speed = f.enemy.speed;
    }
}

}  // namespace
