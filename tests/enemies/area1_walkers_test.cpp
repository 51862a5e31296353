// The rifle, gatling and beam walkers of area 1 through whole game frames,
// each on a floor with the player standing at a known place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "state/difficulty.h"
#include "state/input.h"
#include "state/options.h"
#include "state/progress.h"
#include "state/sound.h"
#include "state/view_geometry.h"
#include "support/routine_harness.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"
#include "world/hit_tests.h"
#include "world/items.h"
#include "world/map_layers.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

// Sets a walker down near a floor, runs it frame by frame against a player who cannot be hurt, and
// checks its body, its gun and its bullets. Walker builds the setup, Step runs one frame, and
// NewBullets picks out the shots born in that frame, from which the tests take firing times and
// counts. Guns and legs are parts: a recorded frame lists those of list A first and those of list
// B after them, while the enemy's own lists hold indexes into EnemyPartPool. Tests steer the game
// by writing the player's position, map cells or timers between frames, so these writes must come
// before the Step they are meant for.
constexpr int Band1 = 64;
constexpr int RifleKind = 18;
constexpr int GatlingKind = 19;
constexpr int BeamKind = 20;
constexpr int HeavyShot = 3;
constexpr int BeamBullet = 9;
constexpr int Debris = 15;
constexpr int FloorRow = 10;
constexpr double FloorY = FloorRow * 32.0;

// The kind code carries the band: a plain kind lands in band 0, and Band1 added to it lands in
// band 1, whose first slot is 192. The slot decides how far the walker keeps from the player, so
// the band changes where it comes to stand.
RoutineSetup Walker(int kindCode, double x, double y, double playerX, short difficulty = 1, short param = 0) {
    RoutineSetup s;
    s.kindCode = kindCode;
    s.param = param;
    s.x = x;
    s.y = y;
    s.difficulty = difficulty;
    s.playerX = playerX;
    s.playerY = FloorY - 32.0;
    s.floorRow = FloorRow;
    return s;
}

// The player is kept out of harm's way, so he stands where he was put.
const RoutineFrame& Step(RoutineHarness& h) {
    // The timer is set again before each frame, so it never runs out, however long a test lasts.
    PlayerInvulnerableTimer = 100;
    return h.RunFrame();
}

std::vector<EnemyBullet> NewBullets(const RoutineFrame& f, int kind) {
    std::vector<EnemyBullet> out;
    for (const EnemyBullet& b : f.bullets) {
        // A bullet shows age 1 in the frame it appears and grows older after that. Without the age
        // test one shot would be counted again in each frame of its flight.
        if (b.kind == kind && b.age == 1) out.push_back(b);
    }
    return out;
}

// Counts up to the first circle without a radius, so circles in use must come first; one behind a
// gap would not be counted.
int Circles(const Enemy& e) {
    int n = 0;
    while (n < EnemyCircleCount && e.circleRadius[n] > 0) ++n;
    return n;
}

TEST(Area1WalkersTest, EachWalkerStandsOnTheFloorWithItsBodyAndParts) {
    struct Part {
        int kind;
        int frame;
        double offsetX, offsetY;   // where it hangs on the body
    };
    struct Case {
        int kind;
        int hitPoints;
        double radius;
        short circle0Radius;
        short boxTop, boxBottom;
        // The offsets are those after the first frame, when the legs and guns have been attached
        // and placed once.
        std::vector<Part> listA, listB;
    } const cases[] = {
        {RifleKind, 640, 40, 22, 16, 40, {{18, 0, 0, 8}, {14, -1, 16, -11}}, {{18, 0, 0, 8}, {18, 8, 3, -19}}},
        {GatlingKind, 880, 48, 27, 16, 43, {{19, 0, 0, 12}, {14, -1, 24, -11}}, {{19, 0, 0, 12}, {19, 8, 6, -24}}},
        // The beam walker's shins hang at the end of their 75 px thighs.
        {BeamKind, 2400, 96, 38, 16, 144, {{20, 0, 0, 0}, {20, 1, 75, 0}, {20, 2, 0, 0}, {20, 3, -40, -20}},
         {{20, 0, 0, 0}, {20, 1, 75, 0}, {20, 2, 0, 0}}},
    };
    for (const Case& c : cases) {
        RoutineHarness h;
        ASSERT_NE(h.Start(Walker(Band1 + c.kind, 600, FloorY - 60, 200)), nullptr);
        const RoutineFrame& f = Step(h);
        EXPECT_EQ(f.enemy.state, StateActive) << "kind " << c.kind;
        EXPECT_EQ(f.enemy.hitPoints, c.hitPoints) << "kind " << c.kind;
        EXPECT_EQ(f.enemy.maxHitPoints, c.hitPoints) << "kind " << c.kind;
        EXPECT_EQ(f.enemy.radius, c.radius) << "kind " << c.kind;
        EXPECT_EQ(Circles(f.enemy), 2) << "kind " << c.kind;
        EXPECT_EQ(f.enemy.circleRadius[0], c.circle0Radius) << "kind " << c.kind;
        EXPECT_EQ(f.enemy.boxTop, c.boxTop) << "kind " << c.kind;
        EXPECT_EQ(f.enemy.boxBottom, c.boxBottom) << "kind " << c.kind;
        // The walkers start at y 260 and are moved so that the bottom of the box meets the floor
        // at 320: the rifle walker goes down to 280, the beam walker up to 176.
        EXPECT_EQ(f.enemy.y, FloorY - c.boxBottom) << "kind " << c.kind << " is put on the floor";
        EXPECT_EQ(f.enemy.airborne, 0) << "kind " << c.kind;
        EXPECT_EQ(f.enemy.facing, 0) << "kind " << c.kind << " faces the player on its left";
        ASSERT_EQ(f.enemy.partCountA, static_cast<short>(c.listA.size())) << "kind " << c.kind;
        ASSERT_EQ(f.enemy.partCountB, static_cast<short>(c.listB.size())) << "kind " << c.kind;
        ASSERT_EQ(f.parts.size(), c.listA.size() + c.listB.size()) << "kind " << c.kind;
        for (std::size_t i = 0; i < f.parts.size(); ++i) {
            const bool a = i < c.listA.size();
            // An index past list A goes on in list B: with two parts in each list, index 3 is
            // entry 1 of list B, the gun of the rifle and gatling walkers. The beam walker has
            // four parts in list A, so index 3 is its cannon, the last of that list.
            const Part& want = a ? c.listA[i] : c.listB[i - c.listA.size()];
            EXPECT_EQ(f.parts[i].kind, want.kind) << "kind " << c.kind << " part " << i;
            EXPECT_EQ(f.parts[i].frame, want.frame) << "kind " << c.kind << " part " << i;
            // Parts of list A are drawn darker than those of list B.
            EXPECT_EQ(f.parts[i].brightness, a ? 192 : 255) << "kind " << c.kind << " part " << i;
            EXPECT_EQ(f.parts[i].state, StateActive) << "kind " << c.kind << " part " << i;
            EXPECT_EQ(f.parts[i].offsetX, want.offsetX) << "kind " << c.kind << " part " << i;
            EXPECT_EQ(f.parts[i].offsetY, want.offsetY) << "kind " << c.kind << " part " << i;
            if (want.kind == 14) {
                EXPECT_EQ(f.parts[i].scalePercent, 90.0) << "kind " << c.kind << ": the jet flame is drawn at 90 %";
            }
        }
    }
}

TEST(Area1WalkersTest, AWalkerHighAboveTheFloorDropsAndSquatsWhereItLands) {
    RoutineHarness h;
    // From y 60 the body is 220 px above its standing height of 280, too far to be put on the
    // floor at once as in the test before.
    ASSERT_NE(h.Start(Walker(Band1 + RifleKind, 600, 60, 200)), nullptr);
    const RoutineFrame& first = Step(h);
    EXPECT_EQ(first.enemy.airborne, 1);
    int landedAt = -1;
    for (int i = 0; i < 200 && landedAt < 0; ++i) {
        const RoutineFrame& f = Step(h);
        if (f.enemy.airborne == 0) {
            landedAt = i;
            EXPECT_EQ(f.enemy.y, FloorY - 40);
            EXPECT_EQ(f.enemy.stunTimer, 16) << "the far leg squats the body";
            // The squat is 16, so half of it is 8; the check allows more, as something else may
            // lower the body as well.
            EXPECT_GE(f.enemy.bodyOffsetY, 8) << "half the squat lowers the body";
        }
    }
    EXPECT_GE(landedAt, 0);
}

TEST(Area1WalkersTest, WalkersKeepTheirFormationDistanceBySlot) {
    // The two rifles stand 48 px apart and the two gatlings 72 px. With the player at 150 the
    // targets run from 334 for slot 0 to 502 for slot 3.
    struct Case {
        short slot;
        int kind;
        double distance;
    } const cases[] = {
        {0, RifleKind, 184}, {1, RifleKind, 232}, {2, GatlingKind, 280}, {3, GatlingKind, 352},
    };
    // Four walkers in the first slots of band 0, all coming in from the right.
    RoutineHarness h;
    ASSERT_NE(h.Start(Walker(cases[0].kind, 800, FloorY - 60, 150)), nullptr);
    for (int i = 1; i < 4; ++i) {
        // The harness made the walker of slot 0, and these fill slots 1 to 3 in order. The slot
        // check matters because the expected distance depends on it.
        Enemy* e = CreateEnemy(cases[i].kind, 0, 800 + 20 * i, FloorY - 60, 0, -1, -1, 0, 0);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->slot, cases[i].slot);
    }
    // 500 frames give the farthest walker time to cover its way: slot 3 starts at 860 and has
    // about 358 px to go.
    for (int i = 0; i < 500; ++i) Step(h);
    for (const Case& c : cases) {
        const Enemy& e = EnemyPool[c.slot];
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.targetX, PlayerX + c.distance) << "slot " << c.slot;
        EXPECT_NEAR(e.x, PlayerX + c.distance, 4.0 + 2.4) << "slot " << c.slot;
    }
}

TEST(Area1WalkersTest, GunWalkersHoldTheirTargetSixteenPixelsInsideTheViewEdge) {
    // Near an edge of the view the formation target is cut back to 16 px inside it.
    struct Case {
        int kind;
        double x, playerX;
        bool right;
    } const cases[] = {
        {RifleKind, 860, 800, true}, {RifleKind, 100, 200, false},
        {GatlingKind, 860, 800, true}, {GatlingKind, 100, 200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " at " << c.x);
        RoutineHarness h;
        Enemy* e = h.Start(Walker(c.kind, c.x, FloorY - 60, c.playerX));
        ASSERT_NE(e, nullptr);
        ScriptedInputMode = 2;   // the player stands where the test puts him
        Step(h);
        // Overwriting the target shows that it is worked out anew in the next frame; a routine
        // that kept the old value would stay at 500.
        e->targetX = 500;   // a stored target far from the new one
        Step(h);
        // A world position plus CameraX is the position in the view, so these are the view
        // positions ViewWidth - 16 and 16.
        EXPECT_DOUBLE_EQ(e->targetX, c.right ? ViewWidth - CameraX - 16 : 16 - CameraX);
    }
}

TEST(Area1WalkersTest, RifleFiresOneHeavyShotPerScaledIntervalAndStandsStillMeanwhile) {
    for (short difficulty = 0; difficulty < 4; ++difficulty) {
        RoutineHarness h;
        // Slot 192 keeps 208 px from the player: it walks in from far off.
        Enemy* e = h.Start(Walker(Band1 + RifleKind, 800, FloorY - 60, 200, difficulty));
        ASSERT_NE(e, nullptr);
        const int interval = BalanceFrames(72, 0);
        std::vector<int> shotFrames;
        int stillFrames = 0;
        int stoppedOnTheWay = 0;
        int movedWhileFiring = 0;
        // Shots can come at about interval, 2 x interval + 30 and 3 x interval + 60, so the run
        // leaves some 60 frames to spare for the third.
        for (int i = 0; i < 3 * interval + 120; ++i) {
            // The state of the gun is read before the frame runs, as it decides whether the walker
            // may move in that frame. The count is tested first because before the first frame the
            // walker has no parts and entry 1 of the list means nothing yet.
            const bool firing = e->partCountB > 1 && EnemyPartPool[e->partListB[1]].phase > 0;
            const double x = e->x;
            const short facing = e->facing;
            const RoutineFrame& f = Step(h);
            for (const EnemyBullet& b : NewBullets(f, HeavyShot)) {
                shotFrames.push_back(i);
                EXPECT_NEAR(b.speed, BalanceBulletSpeed(5.6, 0), 1e-9) << "difficulty " << difficulty;
                // The shot sets the recoil to 6, and the same frame already takes 0.5 back.
                EXPECT_EQ(f.parts[3].recoil, 6.0 - 0.5);
            }
            if (firing) {
                ++stillFrames;
                // More than 8 px from its target, the walker would still be walking, so a still
                // frame here is a stop made for the shot and not its arrival.
                if (std::fabs(x - f.enemy.targetX) > 8.0) ++stoppedOnTheWay;
                if (f.enemy.x != x || f.enemy.facing != facing) ++movedWhileFiring;
            }
        }
        ASSERT_GE(shotFrames.size(), 3u) << "difficulty " << difficulty;
        EXPECT_GE(shotFrames[0], interval) << "difficulty " << difficulty;
        for (std::size_t i = 1; i < shotFrames.size(); ++i) {
            // The 30 frames of the firing sequence hold the timer at 0.
            EXPECT_EQ(shotFrames[i] - shotFrames[i - 1], interval + 30) << "difficulty " << difficulty;
        }
        EXPECT_GT(stillFrames, 0);
        if (difficulty == 3) {
            // On this difficulty the interval runs out during the walk from 800 to 408, which is
            // 200 + 208.
            EXPECT_GT(stoppedOnTheWay, 0) << "its first shot comes before it reached its place";
        }
        EXPECT_EQ(movedWhileFiring, 0) << "difficulty " << difficulty;
    }
}

TEST(Area1WalkersTest, ATurningRifleWalkerKeepsItsLeftArcUntilHalfwayThroughItsTurn) {
    // Facing left, the player steps over to its right: in the first half of the turn (facing 1) the
    // rifle still faces left and swings 4.8 a frame toward its left arc's lower end; from the second
    // half (facing 2) it faces right.
    RoutineHarness h;
    Enemy* e = h.Start(Walker(Band1 + RifleKind, 500, FloorY - 60, 200, 1));
    ASSERT_NE(e, nullptr);
    // 60 frames let the rifle settle on the player at the left before he changes sides.
    for (int i = 0; i < 60; ++i) Step(h);
    ASSERT_EQ(e->facing, 0);
    PlayerX = 800;
    // The aim is kept from frame to frame so that the swing of a single frame can be measured.
    double aim = EnemyPartPool[e->partListB[1]].aimAngle;
    int firstHalf = 0, secondHalf = 0;
    for (int i = 0; i < 12; ++i) {
        const RoutineFrame& f = Step(h);
        const EnemyPart& rifle = f.parts[3];
        if (f.enemy.facing == 1) {
            ++firstHalf;
            EXPECT_NEAR(rifle.aimAngle - aim, 4.8, 1e-9) << "frame " << i;
            // A gun facing left is drawn half a turn from its aim, 512 of the 1024 that make a
            // full turn; one facing right is drawn at the aim itself.
            EXPECT_NEAR(rifle.angle, WrapAngle(rifle.aimAngle + 512.0), 1e-9) << "drawn facing left, frame " << i;
        } else if (f.enemy.facing >= 2) {
            ++secondHalf;
            EXPECT_EQ(rifle.angle, rifle.aimAngle) << "drawn facing right, frame " << i;
        }
        aim = rifle.aimAngle;
    }
    EXPECT_GT(firstHalf, 0);
    EXPECT_GT(secondHalf, 0);
    // Facing runs from 0, fully left, through the two halves of the turn, 1 and 2, to 3, fully
    // right.
    EXPECT_EQ(e->facing, 3);
}

TEST(Area1WalkersTest, GatlingBurstIsEightShotsFiveFramesApartAlongOneLine) {
    RoutineHarness h;
    Enemy* e = h.Start(Walker(Band1 + GatlingKind, 408, FloorY - 60, 200, 3));
    ASSERT_NE(e, nullptr);
    std::vector<int> frames;
    std::vector<short> angles;
    std::vector<int> barrelFrames;
    for (int i = 0; i < 400 && frames.size() < 8; ++i) {
        // The player rises while the burst runs: the line stays.
        if (!frames.empty()) PlayerY -= 2.0;
        const RoutineFrame& f = Step(h);
        for (const EnemyBullet& b : NewBullets(f, HeavyShot)) {
            frames.push_back(i);
            angles.push_back(b.moveAngle);
            EXPECT_NEAR(b.speed, BalanceBulletSpeed(6.0, 0), 1e-9);
        }
        if (f.parts[3].phase > 0) barrelFrames.push_back(f.parts[3].frame);
    }
    // The test stops here if shots are missing, before the loops below compare them.
    ASSERT_EQ(frames.size(), 8u);
    for (std::size_t i = 1; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i] - frames[i - 1], 5);
        EXPECT_EQ(angles[i], angles[0]) << "shot " << i;
    }
    bool spun[12] = {};
    for (int fr : barrelFrames) {
        // The bounds stop the test before a frame number outside 8-11 is used as an index into the
        // 12 entries of spun.
        ASSERT_GE(fr, 8);
        ASSERT_LE(fr, 11);
        spun[fr] = true;
    }
    EXPECT_TRUE(spun[8] && spun[9] && spun[10] && spun[11]) << "the barrels spin through frames 8-11";
    // The burst is over after its eighth shot, and the next one waits a whole interval.
    for (int i = 0; i < 8; ++i) Step(h);
    EXPECT_EQ(EnemyPartPool[e->partListB[1]].phase, 0);
    int more = 0;
    // With the 8 frames before it, this watches up to 4 frames short of a whole interval after the
    // last shot, so the next burst cannot fall into it.
    for (int i = 0; i < BalanceFrames(96, 0) - 12; ++i) more += static_cast<int>(NewBullets(Step(h), HeavyShot).size());
    EXPECT_EQ(more, 0);
}

TEST(Area1WalkersTest, GunsHoldTheirFireWhileAWallHidesThePlayer) {
    for (int kind : {RifleKind, GatlingKind}) {
        RoutineHarness h;
        Enemy* e = h.Start(Walker(Band1 + kind, 408, FloorY - 60, 200, 3));
        ASSERT_NE(e, nullptr);
        // Column 9 covers x 288 to 319, between the player at 200 and the walker at 408, and it is
        // filled from the top of the map down to the floor, so no line of sight passes over it.
        for (int row = 0; row < FloorRow; ++row) TerrainMap[row][9] = 1;
        int shots = 0;
        for (int i = 0; i < 400; ++i) shots += static_cast<int>(NewBullets(Step(h), HeavyShot).size());
        EXPECT_EQ(shots, 0) << "kind " << kind;
        // After 400 frames a running timer would be far higher, so the wall holds back the wait
        // itself and not just the shot.
        EXPECT_LT(EnemyPartPool[e->partListB[1]].timer, 4) << "kind " << kind << ": the attack timer is held";
        for (int row = 0; row < FloorRow; ++row) TerrainMap[row][9] = 0;
        for (int i = 0; i < 200; ++i) shots += static_cast<int>(NewBullets(Step(h), HeavyShot).size());
        EXPECT_GT(shots, 0) << "kind " << kind << " fires once the wall is gone";
    }
}

TEST(Area1WalkersTest, AWalkerDiesWithItsBurstRewardAndSoundWhenShotOrOnWater) {
    struct Case {
        int kind;
        bool onWater;
        int debris;
    } const cases[] = {
        {RifleKind, false, 3}, {GatlingKind, false, 5}, {RifleKind, true, 3}, {GatlingKind, true, 5},
    };
    for (const Case& c : cases) {
        RoutineHarness h;
        Enemy* e = h.Start(Walker(Band1 + c.kind, 408, FloorY - 60, 200));
        ASSERT_NE(e, nullptr);
        TurnSoundsOn();
        Step(h);
        // Rate and accumulator are set after the first frame and before the kill, so that the sum
        // at the end comes from this kill: a reward of 2 at a rate of 30 gives 60.
        DropRate = 30;
        DropAccumulator = 0;
        if (c.onWater) {
            // A standing water band through the walker's body.
            TerrainMap[FloorRow - 2][12] = 79;
            TerrainMap[FloorRow - 1][12] = 79;
        } else {
            // Damage equal to the full hit points kills at once, and the next frame must finish
            // the death; water may take one frame more.
            DamageEnemy(e, e->maxHitPoints, -1);
        }
        bool sound = false;
        int debris = 0;
        int frames = 0;
        while (e->state != StateFree && frames < 4) {
            const RoutineFrame& f = Step(h);
            sound = sound || Sounded(f, 23);
            for (const EnemyBullet& b : NewBullets(f, Debris)) debris += b.kind == Debris ? 1 : 0;
            ++frames;
        }
        EXPECT_EQ(e->state, StateFree) << "kind " << c.kind;
        EXPECT_LE(frames, c.onWater ? 2 : 1) << "kind " << c.kind;
        EXPECT_TRUE(sound) << "kind " << c.kind;
        EXPECT_EQ(debris, c.debris) << "kind " << c.kind;
        EXPECT_EQ(DropAccumulator, 2 * 30) << "kind " << c.kind;
    }
}

TEST(Area1WalkersTest, BeamWalkerNeedsAFloorWithinReachBelowItsFeet) {
    struct Case {
        // The first walker starts at 276, with the bottom of its box 100 px under the floor, and
        // is lifted to 176. The second starts at 20 and is freed in its first frame.
        double y;
        bool placed;
    } const cases[] = {{FloorY - 144 + 100, true}, {FloorY - 300, false}};
    for (const Case& c : cases) {
        RoutineHarness h;
        Enemy* e = h.Start(Walker(Band1 + BeamKind, 600, c.y, 200));
        ASSERT_NE(e, nullptr);
        Step(h);
        EXPECT_EQ(e->state != StateFree, c.placed) << "y " << c.y;
        if (c.placed) {
            EXPECT_EQ(e->y, FloorY - 144) << "y " << c.y;
        }
    }
}

TEST(Area1WalkersTest, BeamWalkerIsPlacedOnlyWhenTheFloorFoundIsLessThan256PxBelowItsFeet) {
    // No floor within the floor search's reach in a map 16 rows high: the search answers twice the
    // map's height, 1024. The walker's feet (box bottom 144, counted twice as for every walker) are
    // at y + 288; it is placed, on that answer, only while it lies less than 256 px below them.
    struct Case {
        double y;
        // At 480.5 the feet count as 768.5, which leaves 255.5 px to the answer of 1024, and the
        // walker is placed. At 480 the gap is exactly 256 and it is not.
        bool placed;
    } const cases[] = {{1024 - 288 - 255.5, true}, {1024 - 288 - 256, false}};
    for (const Case& c : cases) {
        RoutineHarness h;
        RoutineSetup s = Walker(Band1 + BeamKind, 600, c.y, 200);
        // Row -1 leaves the map without a floor, and 16 rows of 32 px make the 512 px that the
        // search doubles.
        s.floorRow = -1;
        s.mapHeight = 16;
        Enemy* e = h.Start(s);
        ASSERT_NE(e, nullptr);
        Step(h);
        EXPECT_EQ(e->state != StateFree, c.placed) << "y " << c.y;
    }
}

TEST(Area1WalkersTest, BeamCannonWarnsWithItsAimLineThenFiresItsBeamFromAStandstill) {
    RoutineHarness h;
    // Slot 192 keeps 416 - 48 = 368 px from the player's head: it stands where it spawns.
    Enemy* e = h.Start(Walker(Band1 + BeamKind, 568, FloorY - 144, 200, 1));
    ASSERT_NE(e, nullptr);
    TurnSoundsOn();
    const int cannonPart = 3;
    int trigger = -1;
    int lineFirst = -1, lineLast = -1, beamFirst = -1, beamLast = -1;
    int beamEndPhase = -1;
    double worstTurnWhileFiring = 0.0, worstTurnAfter = 0.0;
    bool turnedWhileFiring = false;
    double previousAim = -1;
    int sequenceEnd = -1;
    for (int i = 0; i < 900; ++i) {
        const double x = e->x;
        // The phase before the frame tells which step of the countdown this frame carries out. In
        // the first frame the cannon is not attached yet, so 0 stands in for it.
        const short phaseBefore = e->partCountA > cannonPart ? EnemyPartPool[e->partListA[cannonPart]].phase : 0;
        // The player steps close in the middle of the shot and back after it: the cannon follows slowly.
        if (phaseBefore == 150) PlayerX = 460;
        if (phaseBefore == 1) PlayerX = 200;
        const RoutineFrame& f = Step(h);
        const EnemyPart& cannon = f.parts[cannonPart];
        // The phase counts down from 203 and shows 202 at the end of the frame that starts the
        // sequence. Taking the first such frame alone keeps a later shot from moving the trigger.
        if (trigger < 0 && cannon.phase == 202) {
            trigger = i;
            EXPECT_EQ(f.enemy.velocityX, 0.0) << "it fires only standing still";
            EXPECT_TRUE(Sounded(f, 32));
        }
        if (trigger >= 0 && phaseBefore > 0) {
            EXPECT_EQ(f.enemy.x, x) << "frame " << i;
        }
        bool line = false, beam = false;
        for (const EnemyBullet& b : f.bullets) {
            if (b.kind != BeamBullet) continue;
            // Aim line and beam are bullets of the same kind and are told apart by extra: 8 for
            // the line, 24 for the beam.
            if (b.extra == 8 && b.state == StateActive) line = true;
            if (b.extra == 24 && b.state == StateActive) beam = true;
        }
        if (line) {
            if (lineFirst < 0) lineFirst = i;
            lineLast = i;
        }
        if (beam) {
            if (beamFirst < 0) {
                beamFirst = i;
                EXPECT_TRUE(Sounded(f, 35));
            }
            beamLast = i;
            beamEndPhase = cannon.phase;
        }
        if (trigger >= 0 && i > trigger) {
            const double turn = std::fabs(AngleDiff(cannon.aimAngle, previousAim));
            if (phaseBefore > 0) {
                worstTurnWhileFiring = std::max(worstTurnWhileFiring, turn);
                turnedWhileFiring = turnedWhileFiring || turn > 0.0;
            } else if (sequenceEnd < 0) {
                // The first frame that begins with the phase back at 0 ends the sequence, and the
                // 40 frames from there on are measured against the second turning limit.
                sequenceEnd = i;
            }
            if (sequenceEnd >= 0 && i < sequenceEnd + 40) worstTurnAfter = std::max(worstTurnAfter, turn);
        }
        previousAim = cannon.aimAngle;
        if (sequenceEnd >= 0 && i > sequenceEnd + 40) break;
    }
    ASSERT_GE(trigger, 0) << "the cannon fired";
    EXPECT_EQ(lineFirst, trigger);
    EXPECT_EQ(lineLast - lineFirst + 1, 103) << "phase 203 down to 101";
    // The line takes 203 - 101 + 1 = 103 frames, trigger to trigger + 102, and the beam follows it
    // without a gap.
    EXPECT_EQ(beamFirst, trigger + 103) << "the beam starts at phase 100";
    EXPECT_EQ(beamEndPhase, 3) << "the beam is gone once the phase reaches 2";
    // Keeps the limit below from passing with a cannon that simply did not turn.
    EXPECT_TRUE(turnedWhileFiring);
    EXPECT_LE(worstTurnWhileFiring, 0.3 + 1e-9);
    EXPECT_LE(worstTurnAfter, 0.4 + 1e-9);
    EXPECT_GT(beamLast, beamFirst);
}

TEST(Area1WalkersTest, BeamCannonPointsStraightAheadAtAPlayerBetweenItAndItsWalker) {
    // The walker faces the player, 200 px to its left or 900 px to its right; once it stands,
    // the player steps in behind the cannon's muzzle end, between it and the walker's middle.
    struct Case {
        // Left is 512 and right is 0. The offset leads from the cannon back toward the walker's
        // middle: 10 px to the right when it faces left, 10 px to the left when it faces right.
        double playerX;
        double behind;   // from the cannon's x
        double ahead;    // the aim straight ahead
    } const cases[] = {{200.0, 10.0, 512.0}, {900.0, -10.0, 0.0}};
    for (const Case& c : cases) {
        RoutineHarness h;
        Enemy* e = h.Start(Walker(Band1 + BeamKind, 568, FloorY - 144, c.playerX, 1));
        ASSERT_NE(e, nullptr);
        for (int i = 0; i < 40; ++i) Step(h);
        const short facing = e->facing;
        // A reference into the pool, so position and aim read through it are those of the latest
        // frame.
        const EnemyPart& cannon = EnemyPartPool[e->partListA[3]];
        PlayerX = cannon.x + c.behind;
        const double gap = std::fabs(AngleDiff(c.ahead, cannon.aimAngle));
        ASSERT_GT(gap, 4.8 * 5) << "it aimed down at the player before";
        // The aim closes in by 4.8 a frame and the last step is cut to what remains. A gap of 30
        // takes 7 frames: six full steps leave 1.2, and the seventh ends at exactly 0.
        const int frames = static_cast<int>(std::ceil(gap / 4.8));
        // Three frames more than needed show that the aim rests there and does not swing past.
        for (int f = 1; f <= frames + 3; ++f) {
            const double before = cannon.aimAngle;
            Step(h);
            ASSERT_EQ(e->facing, facing) << "the walker has not turned yet";
            const double left = std::fabs(AngleDiff(c.ahead, cannon.aimAngle));
            if (f < frames) {
                EXPECT_NEAR(std::fabs(AngleDiff(c.ahead, before)) - left, 4.8, 1e-9) << "frame " << f;
            } else {
                EXPECT_EQ(left, 0.0) << "straight ahead from frame " << frames << ", frame " << f;
            }
        }
    }
}

TEST(Area1WalkersTest, BeamCannonOnAWalkingWalkerFiresOnlyInAStandstill) {
    RoutineHarness h;
    // Far from its place it walks in, stopping for a moment at each footfall.
    Enemy* e = h.Start(Walker(Band1 + BeamKind, 860, FloorY - 144, 100, 3));
    ASSERT_NE(e, nullptr);
    TurnSoundsOn();
    constexpr int Footstep = 36;
    int triggers = 0;
    int movingFrames = 0;
    int footfalls = 0;
    Step(h);
    for (int i = 0; i < 400; ++i) {
        // A copy is taken because the feet of this frame are compared with those of the next one
        // after that has run.
        const RoutineFrame before = h.Trace().back();
        SoundCooldowns[Footstep] = 0;   // each footfall may be heard
        const RoutineFrame& f = Step(h);
        if (f.enemy.velocityX != 0.0) ++movingFrames;
        // Either foot (list A and list B entry 2) coming down on the floor is heard,
        // from its third frame on (the age counts on after the routine).
        bool fell = false;
        for (int foot : {2, 6}) {
            // A foot in the air has auxShort above 0, and the drop to 0 is its landing. Index 2 is
            // in list A; 6 is entry 2 of list B, behind the four parts of list A.
            fell |= before.parts[foot].auxShort > 0 && f.parts[foot].auxShort == 0 && f.parts[foot].age > 3;
        }
        footfalls += fell ? 1 : 0;
        EXPECT_EQ(Sounded(f, Footstep), fell) << "frame " << i;
        if (f.parts[3].phase == 202) {
            ++triggers;
            EXPECT_EQ(f.enemy.velocityX, 0.0) << "frame " << i;
        }
    }
    // Without enough moving frames the standstill check would prove nothing, as a walker that
    // stood still throughout would pass it.
    EXPECT_GT(movingFrames, 40);
    EXPECT_GT(triggers, 0);
    EXPECT_GE(footfalls, 2);
}

TEST(Area1WalkersTest, BeamWalkerFallsPuffingAndGivesItsRewardWhereItLands) {
    RoutineHarness h;
    Enemy* e = h.Start(Walker(Band1 + BeamKind, 600, FloorY - 144, 200, 1));
    ASSERT_NE(e, nullptr);
    TurnSoundsOn();
    for (int i = 0; i < 5; ++i) Step(h);
    DropRate = 30;
    // The accumulator starts at 60, and a reward of 3 at a rate of 30 adds 90, which reaches the
    // 150 that makes one drop.
    DropAccumulator = 150 - 3 * 30;   // this kill's reward makes one drop
    DamageEnemy(e, e->maxHitPoints, -1);
    std::vector<int> puffAges;
    std::set<int> puffSlots;
    int landedAt = -1;
    for (int i = 0; i < 200 && e->state != StateFree; ++i) {
        const RoutineFrame& f = Step(h);
        // State 4 is the fall and state 5 follows on landing; the reward belongs to the change
        // between them.
        if (f.enemy.state == 4) {
            EXPECT_EQ(f.items, 0) << "no reward before it lands";
            for (int s = 0; s < EffectPoolSize; ++s) {
                const Effect& fx = EffectPool[s];
                // The slot is entered into the set last, after the effect has proved to be a puff,
                // so other effects do not use up a slot. A puff is recorded at its first sight and
                // passed over while it lives on.
                if (fx.state != StateFree && fx.kind == EffectExplosionLarge && fx.speed == 0.8 &&
                    puffSlots.insert(s).second)
                    puffAges.push_back(f.enemy.age);
            }
        }
        if (f.enemy.state == 5 && landedAt < 0) {
            landedAt = i;
            // The body itself comes down to the floor line, from 176 to 320, and no longer stands
            // 144 px above it on its legs.
            EXPECT_NEAR(f.enemy.y, FloorY, 2.0) << "the body falls to the floor";
            ASSERT_EQ(f.items, 1);
            bool found = false;
            for (const Item& it : ItemPool) {
                if (it.state != 0 && it.x == f.enemy.x && it.y == f.enemy.y - 32) found = true;
            }
            EXPECT_TRUE(found) << "the drop lies 32 px above the landing point";
        }
    }
    EXPECT_EQ(e->state, StateFree);
    ASSERT_GE(landedAt, 40) << "a fall of 144 px";
    ASSERT_GE(puffAges.size(), 2u);
    // The age is that of the dying walker at the end of the frame, so puffs appear at ages such as
    // 1, 17 and 33.
    for (int age : puffAges) EXPECT_EQ(age % 16, 1) << "a puff every 16 frames while it falls";
}

}  // namespace
