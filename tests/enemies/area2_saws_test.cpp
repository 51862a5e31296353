// The saws of area 2 through whole game frames: the saw hopper on a floor with
// the player standing at a known place, the rail saws on rails drawn into the
// direction layer, the launcher that releases them and the catcher.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "state/difficulty.h"
#include "state/input.h"
#include "state/progress.h"
#include "state/sound.h"
#include "support/routine_harness.h"
#include "world/angles.h"
#include "world/enemy_helpers.h"
#include "world/numeric.h"
#include "world/hit_tests.h"
#include "world/items.h"
#include "world/map_layers.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int Area = 2;
constexpr int Band1 = 64;
// The same saw can live in either band: 64 + 17 = 81 is a rail saw of band 1 and 128 + 17 = 145
// one of band 2. The catcher treats the two differently.
constexpr int Band2 = 128;
constexpr int HopperKind = 16;
constexpr int RailSawKind = 17;
constexpr int LauncherKind = 21;
constexpr int CatcherKind = 22;
constexpr int FloorRow = 10;
// Row 10 begins at y 320; InArea2 puts the player one tile higher, at y 288.
constexpr double FloorY = FloorRow * 32.0;
constexpr int SoundEnemyDeath2 = 24;

// The base setup for this area's enemies. The helpers and tests below change single fields
// afterwards, such as the player's x or the floor row, before they hand it to Start.
RoutineSetup InArea2(int kindCode, double x, double y, short difficulty = 1, short param = 0, int angle = 0) {
    RoutineSetup s;
    s.kindCode = kindCode;
    s.param = param;
    s.x = x;
    s.y = y;
    s.angle = angle;
    s.area = Area;
    s.stageId = 102;
    s.difficulty = difficulty;
    s.playerX = 200.0;
    s.playerY = FloorY - 32.0;
    s.floorRow = FloorRow;
    return s;
}

// Starts the hopper at y 280. Its box reaches 32 px down, so it begins 8 px above its resting
// height of 288 and the setup frame has to lower it.
RoutineSetup Hopper(double x, double playerX, short difficulty = 1) {
    RoutineSetup s = InArea2(Band1 + HopperKind, x, FloorY - 40.0, difficulty);
    s.playerX = playerX;
    return s;
}

// The player stands where he was put: no contact pushes him away.
const RoutineFrame& Step(RoutineHarness& h) {
    PlayerInvulnerableTimer = 100;
    // The scripted mode is on only for the duration of the frame and is put back to 0 before
    // returning, so it does not carry over into code that runs outside Step.
    ScriptedInputMode = 1;
    const RoutineFrame& f = h.RunFrame();
    ScriptedInputMode = 0;
    return f;
}

// The gravity that the aim of a leap is computed with. Difficulty 1 gives (4.4 + 1.2) * 0.02 =
// 0.112.
double LeapGravity(short difficulty) { return (4.4 + 1.2 * difficulty) * 0.02; }

// ---- Saw hopper -----------------------------------------------------------------

TEST(Area2SawHopperTest, StandsOnTheFloorWithTwoLegsAndItsBlade) {
    RoutineHarness h;
    ASSERT_NE(h.Start(Hopper(600, 400)), nullptr);
    const RoutineFrame& f = Step(h);
    EXPECT_EQ(f.enemy.state, StateActive);
    EXPECT_EQ(f.enemy.hitPoints, 72);
    EXPECT_EQ(f.enemy.maxHitPoints, 72);
    EXPECT_EQ(f.enemy.radius, 32.0);
    EXPECT_EQ(f.enemy.circleRadius[0], 20);
    EXPECT_EQ(f.enemy.circleOffsetX[0], 9);
    EXPECT_EQ(f.enemy.circleOffsetY[0], -4);
    EXPECT_EQ(f.enemy.circleRadius[1], 11);
    EXPECT_EQ(f.enemy.circleOffsetY[1], 21);
    // A radius of -1 marks the first unused hit circle, so the body has two.
    EXPECT_EQ(f.enemy.circleRadius[2], -1);
    EXPECT_EQ(f.enemy.boxHalfWidth, 4);
    EXPECT_EQ(f.enemy.boxTop, 8);
    EXPECT_EQ(f.enemy.boxBottom, 32);
    EXPECT_EQ(f.enemy.y, FloorY - 32.0) << "8 px above the floor it is put on it";
    EXPECT_EQ(f.enemy.airborne, 0);
    EXPECT_EQ(f.enemy.facing, 0) << "it faces the player on its left";
    // The recorded parts come as far leg, blade and near leg, and later tests rely on these
    // indices: 0 and 2 are legs, 1 is the blade.
    ASSERT_EQ(f.enemy.partCountA, 2);
    ASSERT_EQ(f.enemy.partCountB, 1);
    ASSERT_EQ(f.parts.size(), 3u);
    const int frames[3] = {0, 12, 0};
    const int brightness[3] = {192, 192, 255};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f.parts[i].kind, 16) << i;
        EXPECT_EQ(f.parts[i].frame, frames[i]) << i;
        EXPECT_EQ(f.parts[i].brightness, brightness[i]) << i;
        EXPECT_EQ(f.parts[i].state, StateActive) << i;
        EXPECT_EQ(f.parts[i].radius, 32.0) << i;
    }
    EXPECT_EQ(f.parts[0].offsetX, 12.0);
    EXPECT_EQ(f.parts[2].offsetX, 12.0) << "the near leg stands where the far one does";
    EXPECT_EQ(f.parts[2].offsetY, 0.0);
    EXPECT_EQ(f.parts[1].offsetX, -23.0);
    EXPECT_EQ(f.parts[1].offsetY, 3.0);
    const EnemyPart& blade = f.parts[1];
    EXPECT_EQ(blade.circleRadius[0], 22);
    EXPECT_EQ(blade.hitMode, HitContactOnly) << "it cuts, and shots pass through it";
    EXPECT_EQ(blade.contactDamage, 120);
}

// The box bottom lies 32 px below the middle. At y 240 it is 48 px above the floor and the hopper
// starts in the air; at y 241 it is 47 px above and the hopper is set down at 288. One pixel
// decides.
TEST(Area2SawHopperTest, AHopperHighAboveTheFloorStartsInTheAir) {
    RoutineHarness h;
    ASSERT_NE(h.Start(Hopper(600, 400)), nullptr);
    EnemyPool[h.Record()->slot].y = FloorY - 32.0 - 32.0 - 16.0;   // a 16 px gap under the box
    EXPECT_EQ(Step(h).enemy.airborne, 1);
    RoutineHarness g;
    ASSERT_NE(g.Start(Hopper(600, 400)), nullptr);
    EnemyPool[g.Record()->slot].y = FloorY - 32.0 - 32.0 - 15.0;
    const RoutineFrame& f = Step(g);
    EXPECT_EQ(f.enemy.airborne, 0);
    EXPECT_EQ(f.enemy.y, FloorY - 32.0);
}

TEST(Area2SawHopperTest, ItLeapsAtThePlayerOnAnArcThatScalesWithTheDifficulty) {
    for (short d = 0; d < 4; ++d) {
        SCOPED_TRACE(d);
        RoutineHarness h;
        // About 300 px separate the two, well inside the 448 px within which it leaps, so no
        // walking comes before the leap.
        ASSERT_NE(h.Start(Hopper(300, 600, d)), nullptr);
        Step(h);   // setup
        // The aim is taken from where the hopper stands before the leap frame moves it, so the
        // position is saved first.
        const double x = h.Record()->x;
        const double y = h.Record()->y;
        const RoutineFrame& f = Step(h);
        ASSERT_EQ(f.enemy.airborne, 1) << "its first active frame near the player is a leap";
        // The leap speed rises from 4.8 on difficulty 0 over 6.4 and 8.0 to 9.6 on difficulty 3.
        const double speed = 4.8 + 1.6 * d;
        // The leap is aimed 16 px left of the player's head, at the height of his hit circle 2.
        // The test calls the same ballistic function, so it checks the inputs of the aim rather
        // than its formula.
        const short aim = BallisticAimAngle(PlayerHeadX() - 16.0, GetPlayerCircleY(2), x, y, LeapGravity(d), speed);
        EXPECT_EQ(f.enemy.timer2, aim);
        EXPECT_EQ(f.enemy.airSpeedX, speed * CosAt(aim)) << "the air speed is the leap's x velocity";
        EXPECT_NEAR(f.enemy.velocityY, speed * SinAt(aim) + 0.16, 1e-9) << "then the walker's gravity pulls";
        EXPECT_EQ(f.enemy.lightGravity, 0);
    }
    // The gravity the arc is aimed for: 0.088 on EASY, 0.16 on INSANE.
    EXPECT_NEAR(LeapGravity(0), 0.088, 1e-12);
    EXPECT_NEAR(LeapGravity(3), 0.16, 1e-12);
}

TEST(Area2SawHopperTest, ItRestsAfterEachLandingSixtyFramesOnEasyAndNoneOnInsane) {
    for (short d = 0; d < 4; ++d) {
        SCOPED_TRACE(d);
        // The rest is 60, 40, 20 and 0 frames for difficulties 0 to 3.
        const int rest = 20 * (3 - d);
        RoutineHarness h;
        ASSERT_NE(h.Start(Hopper(300, 600, d)), nullptr);
        Step(h);
        int landed = -1;
        int nextLeap = -1;
        int movedWhileResting = 0;
        for (int i = 0; i < 300 && nextLeap < 0; ++i) {
            // Record() gives the live enemy, so the state before the frame has to be read ahead of
            // Step to recognise a landing or a new leap.
            const bool wasAirborne = h.Record()->airborne != 0;
            const double x = h.Record()->x;
            const RoutineFrame& f = Step(h);
            if (landed < 0 && wasAirborne && f.enemy.airborne == 0) {
                landed = i;
                EXPECT_EQ(f.enemy.timer4, rest);
                EXPECT_EQ(f.enemy.stunTimer, 16) << "the far leg squats it";
                const EnemyPart& far = f.parts[0];
                // The height follows the roll of the far leg, up to 8 px, plus the squat's share:
                // 16 / 3 is 5 in whole numbers.
                EXPECT_EQ(f.enemy.bodyOffsetY,
                          TruncToInt(std::fabs(8.0 * CosAt(far.rollAngle))) + 16 / 3)
                    << "a third of the squat lowers the body";
            } else if (landed >= 0 && !wasAirborne && f.enemy.airborne == 1) {
                nextLeap = i;
            } else if (landed >= 0 && i - landed >= 3 && i - landed <= rest && f.enemy.x != x) {
                ++movedWhileResting;
            }
        }
        ASSERT_GE(landed, 0);
        // It leaps again once its rest is over and the squat of 16 frames has passed.
        EXPECT_EQ(nextLeap - landed, std::max(rest + 1, 16));
        EXPECT_EQ(movedWhileResting, 0);
    }
}

// The hopper starts a little beyond the limit, so it has to walk a few pixels before it may leap.
// The distance is measured before each frame, as the choice between walking and leaping is made
// from there.
TEST(Area2SawHopperTest, FromFourHundredFortyEightPixelsOrMoreItOnlyWalksTowardThePlayer) {
    RoutineHarness h;
    ASSERT_NE(h.Start(Hopper(860, 400)), nullptr);
    Step(h);
    int leapsWhileFar = 0;
    int firstLeapDistance = -1;
    double lastX = h.Record()->x;
    for (int i = 0; i < 40 && firstLeapDistance < 0; ++i) {
        const double distance = std::fabs(h.Record()->x - PlayerHeadX());
        const RoutineFrame& f = Step(h);
        if (f.enemy.airborne == 1) {
            if (distance >= 448.0) ++leapsWhileFar;
            else firstLeapDistance = TruncToInt(distance);
        } else {
            EXPECT_LE(f.enemy.x, lastX) << "it walks left, toward the player";
            EXPECT_EQ(f.enemy.directionX, -1);
        }
        lastX = f.enemy.x;
    }
    EXPECT_EQ(leapsWhileFar, 0);
    ASSERT_GE(firstLeapDistance, 0);
    // Walking brings it over the limit by a few pixels at most, so a leap that came late would
    // show up as a smaller distance.
    EXPECT_GT(firstLeapDistance, 440) << "the first frame inside 448 px it leaps";

    // Exactly 448 px away it still counts as far.
    RoutineHarness g;
    ASSERT_NE(g.Start(Hopper(860, 400)), nullptr);
    // Puts it on the limit itself. The first step is the setup, and the second is the first frame
    // in which it could leap.
    g.Record()->x = PlayerHeadX() + 448.0;
    Step(g);
    EXPECT_EQ(Step(g).enemy.airborne, 0);
}

TEST(Area2SawHopperTest, WalkingItsLegsShowTheRunningPicturesAndTheBladeSpinsWithTheFacing) {
    RoutineHarness h;
    ASSERT_NE(h.Start(Hopper(1000, 400)), nullptr);
    // The hopper starts far to the right, so that it walks for the whole test, and the negative
    // margin goes in before the first frame to keep it running out there.
    EnemyPool[h.Record()->slot].activationMarginX = -1;
    Step(h);
    int running = 0;
    int standingPictures = 0;
    short lastBlade = 0;
    for (int i = 0; i < 20; ++i) {
        const RoutineFrame& f = Step(h);
        ASSERT_EQ(f.enemy.airborne, 0);
        // Indices 0 and 2 are the far and the near leg; the blade between them has pictures of its
        // own.
        for (int leg : {0, 2}) {
            if (f.parts[leg].frame >= 13 && f.parts[leg].frame <= 15) ++running;
            const int frame = f.parts[leg].frame;
            // A leg may show another picture while the hopper is not moving sideways, so the
            // running pictures are demanded only when it has a velocity.
            if (f.enemy.velocityX != 0.0 && (frame < 13 || frame > 15)) ++standingPictures;
        }
        const short blade = static_cast<short>(f.parts[1].angle);
        if (i > 0) {
            // The difference is wrapped because the angle passes through 0: from 16 back to 992 is
            // -976, which wraps to 48 in a turn of 1024.
            EXPECT_EQ(WrapAngleInt(lastBlade - blade), 48) << "facing left it spins back by 48";
        }
        lastBlade = blade;
    }
    EXPECT_GT(running, 0);
    EXPECT_EQ(standingPictures, 0) << "striding, only the running pictures 13-15";

    // Facing right, forward by 48.
    RoutineHarness g;
    // With the player about 700 px to the right it faces right and keeps walking, so no leap
    // disturbs the blade.
    ASSERT_NE(g.Start(Hopper(100, 800)), nullptr);
    Step(g);
    const short a = static_cast<short>(Step(g).parts[1].angle);
    EXPECT_EQ(Step(g).parts[1].angle, WrapAngleInt(a + 48));
}

TEST(Area2SawHopperTest, KilledItBurstsWithASoundAndAReward) {
    TurnSoundsOn();
    RoutineHarness h;
    // About 500 px from the player it only walks, so no leap comes before the damage is dealt.
    ASSERT_NE(h.Start(Hopper(600, 100)), nullptr);
    TurnSoundsOn();
    Step(h);
    DropRate = 30;
    DropAccumulator = 0;
    DamageEnemy(h.Record(), 71, -1);
    EXPECT_EQ(h.Record()->state, StateActive) << "72 hit points";
    DamageEnemy(h.Record(), 1, -1);
    // The last hit only marks it as dying. Burst, sound, reward and the freeing of its slot follow
    // in the next frame.
    ASSERT_EQ(h.Record()->state, StateDying);
    PlayerInvulnerableTimer = 100;
    const RoutineFrame& f = h.RunFrame();
    EXPECT_EQ(f.enemy.state, StateFree);
    EXPECT_TRUE(Sounded(f, SoundEnemyDeath2));
    // The exact list matters here: the check before it would also pass if a second sound played in
    // the same frame.
    EXPECT_EQ(f.sounds, std::vector<int>{SoundEnemyDeath2}) << "the small burst's sound, no other";
    EXPECT_GT(f.effects, 0);
    EXPECT_GT(CountBullets(f, 15), 0) << "shrapnel";
    EXPECT_EQ(DropAccumulator, 1 * 30) << "a small enemy's reward";
}

TEST(Area2SawHopperTest, OnAHazardTileItDiesInTheFrameItStandsThere) {
    RoutineHarness h;
    ASSERT_NE(h.Start(Hopper(600, 100)), nullptr);
    Step(h);
    // A water line across its legs.
    Enemy* water = CreateEnemy(CatcherKind, 0, 0, FloorY - 8, 0, -1, -1, 0, 0);
    ASSERT_NE(water, nullptr);
    WaterSurfaceSlot = water->slot;
    // Dying takes two frames: the first finds the hazard and marks the hopper, the second frees
    // it.
    EXPECT_EQ(Step(h).enemy.state, StateDying);
    EXPECT_EQ(Step(h).enemy.state, StateFree);
}

// ---- Rail saw ---------------------------------------------------------------------

RoutineSetup RailSaw(short param, int angle, double x = 320, double y = 112, short difficulty = 1, int band = Band2) {
    // The saw goes into band 2 unless a test asks for another, and the default y of 112 is the
    // centre line of row 3: 3 * 32 + 16.
    RoutineSetup s = InArea2(band + RailSawKind, x, y, difficulty, param, angle);
    // Replaces the floor row from InArea2, as the rail saws run without a floor.
    s.floorRow = -1;
    return s;
}

TEST(Area2RailSawTest, ItsSizeAndSpeedComeFromItsParameter) {
    // In the cases listed, each group of five parameters up to 14 shares a size, and the base
    // speed starts at 2.4 and grows by 0.8 per step: 7 is the third of its group, so 2.4 + 1.6 =
    // 4.0. The small saws count the same way from 16.
    struct Case {
        short param;
        double radius;
        short hitRadius;
        short picture;
        double share;   // of the base speed, through the bullet speed balance of the column
        double base;
        short column;
    } const cases[] = {
        {0, 32, 24, 0, 0.75, 2.4, 0},  {4, 32, 24, 0, 0.75, 5.6, 0},   {5, 64, 48, 1, 0.75, 2.4, 0},
        {7, 64, 48, 1, 0.75, 4.0, 0},  {12, 96, 72, 2, 0.75, 4.0, 0},  {14, 96, 72, 2, 0.75, 5.6, 0},
        {15, 32, -1, 15, 0.0, 0.0, 0}, {16, 16, 10, 4, 0.5, 2.4, 2},   {18, 16, 10, 4, 0.5, 4.0, 2},
    };
    for (short d = 0; d < 4; ++d) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "difficulty " << d << " parameter " << c.param);
            RoutineHarness h;
            ASSERT_NE(h.Start(RailSaw(c.param, 64, 320, 112, d)), nullptr);
            const RoutineFrame& f = h.RunFrame();
            ASSERT_EQ(f.enemy.state, StateActive);
            EXPECT_EQ(f.enemy.radius, c.radius);
            EXPECT_EQ(f.enemy.circleRadius[0], c.hitRadius);
            if (c.hitRadius > 0) {
                EXPECT_EQ(f.enemy.circleOffsetX[0], 1);
                EXPECT_EQ(f.enemy.circleOffsetY[0], 1);
            }
            EXPECT_EQ(f.enemy.frame, c.picture);
            // Parameter 7 gives 0.75 * 4.0 = 3.0 in column 0, and parameter 18 gives 0.5 * 4.0 =
            // 2.0 in column 2. The later tests use these two values directly.
            const double speed = c.share > 0 ? BalanceBulletSpeed(c.share * c.base, c.column) : 0.0;
            EXPECT_NEAR(f.enemy.speed, speed, 1e-9);
            EXPECT_NEAR(f.enemy.work0, speed, 1e-9);
            // An eighth of the full speed is kept apart. It is both the gain per frame after a
            // turn and the lowest speed while braking.
            EXPECT_NEAR(f.enemy.work1, speed / 8, 1e-9);
            EXPECT_EQ(f.enemy.hitMode, HitContactAndShots);
            EXPECT_EQ(f.enemy.hitPoints, -1) << "it cannot be hurt";
            EXPECT_EQ(f.enemy.contactDamage, 120);
            EXPECT_LT(f.enemy.activationMarginX, 0);
            EXPECT_LT(f.enemy.activationMarginY, 0);
            const RoutineFrame& g = h.RunFrame();
            // The setup frame leaves the saw where it is, so the second frame's distance from 320
            // is a single move.
            EXPECT_NEAR(g.enemy.x - 320, speed, 1e-9) << "the first frame it runs at full speed";
            EXPECT_EQ(g.enemy.y, 112);
        }
    }
}

TEST(Area2RailSawTest, ParameterFifteenHasNoHitCircleAndStaysPut) {
    RoutineHarness h;
    ASSERT_NE(h.Start(RailSaw(15, 320)), nullptr);
    h.RunFrames(30);
    const Enemy& e = h.Trace().back().enemy;
    EXPECT_EQ(e.state, StateActive);
    EXPECT_EQ(e.circleRadius[0], -1);
    EXPECT_EQ(e.x, 320);
    EXPECT_EQ(e.y, 112);
    // The query circle of 20 px sits right on the saw, so it could not miss if there were a hit
    // circle.
    EXPECT_EQ(HitTestEnemy(h.Record(), HitQueryContact, 320, 112, 20, nullptr, nullptr, nullptr, nullptr), HitNothing);
}

TEST(Area2RailSawTest, TheStartAngleGivesItsFirstDirectionAndSpin) {
    // A valid start angle lies 64 units off one of the four directions. The direction is the
    // nearest multiple of 256 and the side gives the spin: 320 = 256 + 64 runs down with spin 1,
    // 192 = 256 - 64 runs down with spin -1, and 960 = 1024 - 64 runs right with spin -1.
    struct Case {
        int angle;
        double dx, dy;
        int spin;
    } const cases[] = {
        {64, 1, 0, 1},   {192, 0, 1, -1},  {320, 0, 1, 1},  {448, -1, 0, -1},
        {576, -1, 0, 1}, {704, 0, -1, -1}, {832, 0, -1, 1}, {960, 1, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        RoutineHarness h;
        ASSERT_NE(h.Start(RailSaw(7, c.angle, 320, 240, 3)), nullptr);
        h.RunFrame();
        const RoutineFrame& f = h.RunFrame();
        const double speed = BalanceBulletSpeed(3.0, 0);
        EXPECT_NEAR(f.enemy.x - 320, c.dx * speed, 1e-9);
        EXPECT_NEAR(f.enemy.y - 240, c.dy * speed, 1e-9);
        EXPECT_EQ(f.enemy.timer, c.spin);
        EXPECT_EQ(f.enemy.angle, WrapAngleInt(c.angle + 48 * c.spin)) << "its picture spins 48 a frame";
    }
    // Angles that are not 64 units off a direction, the four directions themselves included, free
    // the saw in its first frame.
    for (int angle : {0, 256, 100, 512, 1000}) {
        RoutineHarness h;
        ASSERT_NE(h.Start(RailSaw(7, angle)), nullptr);
        EXPECT_EQ(h.RunFrame().enemy.state, StateFree) << "start angle " << angle;
    }
}

TEST(Area2RailSawTest, ItBrakesIntoATurnOnTheCellCentreAndSpeedsUpAgainAfterIt) {
    // Moving right along row 3; the cell of column 10 turns it down.
    constexpr int TurnColumn = 10;
    constexpr int Row = 3;
    // The centre of the turning cell is at x 336 and y 112.
    const double cx = TurnColumn * 32 + 16;
    const double cy = Row * 32 + 16;
    RoutineHarness h;
    ASSERT_NE(h.Start(RailSaw(7, 64, 0, cy, 3)), nullptr);
    const double full = BalanceBulletSpeed(3.0, 0);   // parameter 7
    // Placed one full-speed step ahead of the point 8 px before the centre, so the first moving
    // frame ends exactly at x 328.
    h.Record()->x = cx - 8 - full;
    // The map holds directions in units of 64, so code 4 stands for 4 * 64 = 256.
    SpawnDirectionMap[Row][TurnColumn] = 4;   // 256: down
    h.RunFrame();
    ASSERT_EQ(h.Trace().back().enemy.work0, full);
    const RoutineFrame& first = h.RunFrame();
    EXPECT_EQ(first.enemy.x, cx - 8);
    // Half a cell is 16 px, and with 8 of them left the saw has half its speed.
    EXPECT_EQ(first.enemy.speed, full / 2) << "8 px before the centre, half its full speed";
    EXPECT_EQ(first.enemy.timer2, 0);
    int turnedAt = -1;
    for (int i = 0; i < 60 && turnedAt < 0; ++i) {
        const double before = h.Record()->speed;
        const RoutineFrame& f = h.RunFrame();
        if (f.enemy.moveAngle == 256) {
            turnedAt = i;
            // The saw would otherwise overshoot and run down beside the rail, so x has to equal
            // the centre exactly and stay there for the frames below.
            EXPECT_EQ(f.enemy.x, cx) << "put on the centre line";
            EXPECT_EQ(f.enemy.speed, before) << "the turn frame keeps the speed";
        } else {
            EXPECT_LT(f.enemy.x, cx);
            EXPECT_GE(f.enemy.speed, full / 8) << "braking, never below an eighth";
            EXPECT_LE(f.enemy.speed, before);
        }
    }
    ASSERT_GE(turnedAt, 0);
    // Mirrors the saw's own order of work: it moves with the speed of the last frame and only then
    // gains an eighth, never beyond the full speed. Even from the lowest speed of an eighth, seven
    // gains reach the full speed, so ten frames are enough.
    double speed = h.Record()->speed;
    for (int i = 0; i < 10; ++i) {
        const double y = h.Record()->y;
        const RoutineFrame& f = h.RunFrame();
        EXPECT_EQ(f.enemy.x, cx);
        EXPECT_NEAR(f.enemy.y - y, speed, 1e-9) << "down at last frame's speed";
        speed = std::min(full, speed + full / 8);
        EXPECT_NEAR(f.enemy.speed, speed, 1e-9) << "an eighth of its full speed more each frame";
        // timer2 is 0 up to the turn and counts the frames after it.
        EXPECT_EQ(f.enemy.timer2, i + 1);
    }
    EXPECT_EQ(h.Record()->speed, full);
}

TEST(Area2RailSawTest, ARailAlongItsWayOrWithoutATurnLeavesItAlone) {
    RoutineHarness h;
    ASSERT_NE(h.Start(RailSaw(7, 64, 300, 112, 3)), nullptr);
    // Three codes that must not turn a saw moving right: 0 * 64 is the way it already goes, 2 * 64
    // = 128 is a diagonal, and 20 is outside the rail codes.
    SpawnDirectionMap[3][10] = 0;    // along its way
    SpawnDirectionMap[3][11] = 2;    // not a multiple of 256
    SpawnDirectionMap[3][12] = 20;   // no rail code
    h.RunFrames(40);
    const Enemy& e = h.Trace().back().enemy;
    EXPECT_EQ(e.moveAngle, 0);
    // Of the 40 frames the first is the setup, so 39 moves remain, each at full speed. A brake at
    // any of the three cells would leave it short.
    EXPECT_NEAR(e.x, 300 + 39 * BalanceBulletSpeed(3.0, 0), 1e-9);
    EXPECT_EQ(e.y, 112);
}

// ---- Saw catcher ------------------------------------------------------------------

TEST(Area2SawCatcherTest, ItCatchesBandTwoRailSawsThatCoastFortyEightPixelsAndVanish) {
    RoutineHarness h;
    ASSERT_NE(h.Start(RailSaw(18, 64, 200, 112, 3)), nullptr);
    // The catcher stands at y 113 because the small saw's hit circle lies 1 px below its middle at
    // 112, which makes the two level. Only the distance along x then counts.
    Enemy* catcher = CreateEnemy(Band1 + CatcherKind, 0, 400, 113, 0, -1, -1, 0, 0);
    ASSERT_NE(catcher, nullptr);
    // Starts at the same x with the same parameter but in band 1, so that the band is what
    // separates it from the saw that gets caught.
    Enemy* passer = CreateEnemy(Band1 + RailSawKind, 18, 200, 113, 64, -1, -1, 0, 0);
    ASSERT_NE(passer, nullptr);
    h.RunFrame();
    EXPECT_EQ(catcher->state, StateActive);
    EXPECT_EQ(catcher->frame, -1) << "not drawn";
    EXPECT_EQ(catcher->hitMode, HitNone);
    EXPECT_EQ(catcher->radius, 32.0);
    const double speed = h.Record()->speed;
    ASSERT_EQ(speed, BalanceBulletSpeed(2.0, 2));
    int caughtAt = -1;
    double caughtX = 0;
    int freedAt = -1;
    for (int i = 0; i < 200 && freedAt < 0; ++i) {
        const RoutineFrame& f = h.RunFrame();
        if (caughtAt < 0 && f.enemy.state != StateActive) {
            EXPECT_EQ(f.enemy.state, 4) << "caught, it coasts";
            caughtAt = i;
            caughtX = f.enemy.x;
            // Its circle, 10 px at (1, 1), and the catcher's 8 px reach.
            EXPECT_LT(400 - (f.enemy.x + 1), 10 + 8);
            EXPECT_GE(400 - (f.enemy.x - speed + 1), 10 + 8) << "the first frame it reaches it";
        }
        if (caughtAt >= 0 && f.enemy.state == StateFree) {
            freedAt = i;
            EXPECT_NEAR(f.enemy.x - caughtX, std::ceil(48.0 / speed) * speed, 1e-9) << "it coasts 48 px on";
        }
    }
    ASSERT_GE(caughtAt, 0);
    // The count is rounded up, since the saw moves in whole steps: at a speed of 2.0 it would
    // coast 24 frames, and at 2.5 it would take 20 and go 50 px.
    EXPECT_EQ(freedAt - caughtAt, static_cast<int>(std::ceil(48.0 / speed))) << "48 px at its speed";
    EXPECT_EQ(passer->state, StateActive) << "a saw of band 1 runs through";
    // Beyond the catcher by the full 18 px of reach, the band 1 saw has passed all of it unharmed.
    EXPECT_GT(passer->x, 400 + 18);
}

// ---- Saw launcher -----------------------------------------------------------------

std::vector<int> BandTwoSaws() {
    std::vector<int> slots;
    // Collects the live rail saws in slot order. Other kinds in the band are passed over, and the
    // end of the range is not part of it.
    for (int s = EnemyBandStart[2]; s < EnemyBandEnd[2]; ++s) {
        if (EnemyPool[s].state != StateFree && EnemyPool[s].kind == RailSawKind) slots.push_back(s);
    }
    return slots;
}

TEST(Area2SawLauncherTest, ItReleasesASmallRailSawEveryScaledInterval) {
    for (short d = 0; d < 4; ++d) {
        SCOPED_TRACE(d);
        RoutineHarness h;
        RoutineSetup s = InArea2(Band1 + LauncherKind, 64, 112, d, 0, 64);
        s.floorRow = -1;
        ASSERT_NE(h.Start(s), nullptr);
        // The interval depends on the difficulty. The loop below then runs long enough for three
        // releases and stops before a fourth.
        const int interval = BalanceFrames(108, 2);
        std::vector<int> releases;
        std::vector<int> opened;
        size_t count = 0;
        for (int i = 1; i <= 3 * interval + 60; ++i) {
            const RoutineFrame& f = h.RunFrame();
            if (i == 1) {
                EXPECT_EQ(f.enemy.timer3, interval);
                EXPECT_EQ(f.enemy.hitMode, HitNone);
                EXPECT_EQ(f.enemy.radius, 16.0);
            }
            if (f.enemy.frame == 1) opened.push_back(i);
            const std::vector<int> saws = BandTwoSaws();
            // A release shows as a growing number of saws. It is compared with the frame before,
            // so count has to follow along in each frame.
            if (saws.size() > count) {
                releases.push_back(i);
                const Enemy& saw = EnemyPool[saws.back()];
                // In the frame of its release the saw is already set up, with size, picture and
                // speed, but has not moved from the launcher yet.
                EXPECT_EQ(saw.x, 64);
                EXPECT_EQ(saw.y, 112);
                EXPECT_EQ(saw.frame, 4) << "a small saw";
                EXPECT_EQ(saw.radius, 16.0);
                EXPECT_NEAR(saw.speed, BalanceBulletSpeed(2.0, 2), 1e-9);
                EXPECT_EQ(saw.moveAngle, 0) << "sent along the launcher's angle";
            }
            count = saws.size();
        }
        ASSERT_EQ(releases.size(), 3u);
        // Half an interval after its start it opens; the saw leaves 43 frames later.
        EXPECT_EQ(releases[0], 1 + (interval - interval / 2) + 43);
        EXPECT_EQ(releases[1] - releases[0], interval);
        EXPECT_EQ(releases[2] - releases[1], interval);
        ASSERT_FALSE(opened.empty());
        // With an interval of 108 the open picture first shows in frame 1 + 54 + 3 = 58, 40 frames
        // before the saw.
        EXPECT_EQ(opened[0], 1 + (interval - interval / 2) + 3) << "its slot flickers open every third frame";
    }
}

TEST(Area2SawLauncherTest, TheForcedInsaneBalanceGivesItTheInsaneInterval) {
    RoutineHarness h;
    RoutineSetup s = InArea2(Band1 + LauncherKind, 64, 112, 0, 0, 64);
    s.floorRow = -1;
    ASSERT_NE(h.Start(s), nullptr);
    // The interval is stored in timer3 during the setup frame, so the switch has to be on for that
    // frame alone. It is cleared before the checks so that later tests run with their own
    // difficulty.
    ForceInsaneBalance = 1;
    const RoutineFrame& f = h.RunFrame();
    ForceInsaneBalance = 0;
    EXPECT_EQ(f.enemy.timer3, 108) << "on EASY, balanced as INSANE";
    // The age is set to 108 / 2 = 54 and the frame itself adds one, which makes 55.
    EXPECT_EQ(f.enemy.age, 108 / 2 + 1) << "half an interval in";
}

TEST(Area2SawLauncherTest, ItEmptiesTheBackChipOfItsCellAndItsSawsNeedARailSawAngle) {
    RoutineHarness h;
    RoutineSetup s = InArea2(Band1 + LauncherKind, 64, 112, 3, 0, 0);
    s.floorRow = -1;
    ASSERT_NE(h.Start(s), nullptr);
    // The map is indexed by row and then column. Row 3, column 2 is the cell from x 64 to 95 and y
    // 96 to 127, the one the second launcher is given as 2, 3.
    MapChipLayers[0][3][2] = 7;
    Enemy* launcher = CreateEnemy(Band1 + LauncherKind, 0, 80, 112, 64, 2, 3, 1, 0);
    ASSERT_NE(launcher, nullptr);
    h.RunFrame();
    EXPECT_EQ(MapChipLayers[0][3][2], -1);
    int sent = 0;
    int kept = 0;
    // On this difficulty the first release comes about 98 frames after the start, so 200 frames
    // are sure to contain one from each launcher.
    for (int i = 0; i < 200; ++i) {
        h.RunFrame();
        for (int slot : BandTwoSaws()) {
            // Where a saw stands tells its origin: the launcher at angle 0 is at x 64, while the
            // other's saws start at x 80 and run to the right. Both counters grow by one per saw
            // and frame, so they are not numbers of saws.
            if (EnemyPool[slot].x == 64) ++kept;
            else ++sent;
        }
    }
    EXPECT_GT(sent, 0) << "the launcher at angle 64 sends its saws";
    EXPECT_EQ(kept, 0) << "those of the launcher at angle 0 are freed at once";
}

}  // namespace
