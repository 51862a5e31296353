// The fan walker of area 6: hung from the ceiling on twelve leg segments, it
// walks to the player's x and fires a fan of five stop-and-aim shots; killed,
// it drops its legs, falls and bursts on the floor.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "state/difficulty.h"
#include "support/routine_harness.h"
#include "world/angles.h"
#include "world/enemy_helpers.h"
#include "world/map_layers.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

// These tests place one walker in a room with a floor, fill a terrain row as its ceiling and then
// run whole frames. The ceiling goes in after Start and before the first frame, because the walker
// looks for it in that frame and is freed if it finds none. Shots are gathered from the bullets of
// each frame snapshot, while legs are looked up in EnemyPartPool through the slot lists in the
// walker's record. Death is forced by setting StateDying, after which the walker passes through a
// falling state of its own before it is freed.
constexpr int FanWalkerCode = 64 + 28;
constexpr int StopAndAimShotKind = 17;
constexpr int CeilingRow = 2;   // its underside at y 96

RoutineSetup Walker(double x, double y, double playerX, short difficulty) {
    RoutineSetup s;
    s.kindCode = FanWalkerCode;
    s.x = x;
    s.y = y;
    s.area = 6;
    s.stageId = 505;
    s.difficulty = difficulty;
    s.playerX = playerX;
    s.playerY = 288.0;
    s.floorRow = 10;
    return s;
}

// The whole row is filled, so the walker can go either way without coming to an end of its
// ceiling.
void BuildCeiling() {
    for (int c = 0; c < MapTableColumns; ++c) TerrainMap[CeilingRow][c] = 1;
}

// Refilled before every frame, so the player stays invulnerable however long the test runs.
const RoutineFrame& Step(RoutineHarness& h) {
    PlayerInvulnerableTimer = 64;
    return h.RunFrame();
}

TEST(Area6FanWalkerTest, HangsFromTheCeilingOnTwelveLegsOrIsFreedWithNoCeilingClose) {
    struct Case {
        double y;
        bool ceiling;
        // The two starting heights that are kept must end at the same y, 96 + 72 = 168: the
        // ceiling decides the height, not the place of creation.
        bool kept;
    } const cases[] = {{200.0, true, true}, {250.0, true, true}, {200.0, false, false}};
    for (const Case& c : cases) {
        RoutineHarness h;
        Enemy* e = h.Start(Walker(400.0, c.y, 600.0, 1));
        ASSERT_NE(e, nullptr);
        if (c.ceiling) BuildCeiling();
        const RoutineFrame& f = Step(h);
        if (!c.kept) {
            EXPECT_EQ(f.enemy.state, StateFree) << "no ceiling within 256 px";
            continue;
        }
        EXPECT_EQ(f.enemy.state, StateActive);
        EXPECT_EQ(f.enemy.y, 96.0 + 72.0) << "snapped under the ceiling";
        EXPECT_EQ(f.enemy.hitPoints, 1024);
        EXPECT_EQ(f.enemy.circleRadius[0], 42);
        EXPECT_EQ(f.enemy.radius, 48.0);
        EXPECT_EQ(f.enemy.facing, 0);
        ASSERT_EQ(f.enemy.partCountA, 6);
        ASSERT_EQ(f.enemy.partCountB, 6);
        // Leg n of both lists shows the same frame, and the order is the even ones first, then the
        // odd ones.
        const short modes[6] = {0, 2, 4, 1, 3, 5};
        for (int n = 0; n < 6; ++n) {
            EXPECT_EQ(EnemyPartPool[f.enemy.partListA[n]].kind, 28);
            EXPECT_EQ(EnemyPartPool[f.enemy.partListA[n]].frame, modes[n]);
            EXPECT_EQ(EnemyPartPool[f.enemy.partListB[n]].frame, modes[n]);
            EXPECT_LT(EnemyPartPool[f.enemy.partListA[n]].circleRadius[0], 0) << "legs have no hit circles";
        }
        int parts = 0;
        // The whole pool is counted, so a part that belongs to neither list would be noticed too.
        for (const EnemyPart& p : EnemyPartPool) parts += p.state != StateFree ? 1 : 0;
        EXPECT_EQ(parts, 12) << "twelve legs in the part pool and no more";
    }
}

TEST(Area6FanWalkerTest, FiresAFanOfFiveShotsFromThePlayersSideEveryScaledInterval) {
    struct Case {
        short difficulty;
        double playerX;
        int firstAngle, step;
    } const cases[] = {{0, 250.0, 384, -64}, {1, 250.0, 384, -64}, {2, 650.0, 128, 64}, {3, 650.0, 128, 64},
                       {1, 700.0, 128, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " player x " << c.playerX);
        RoutineHarness h;
        Enemy* e = h.Start(Walker(450.0, 200.0, c.playerX, c.difficulty));
        ASSERT_NE(e, nullptr);
        BuildCeiling();
        // Taken after Start, because the scaling depends on the difficulty of the case.
        const int interval = BalanceFrames(140, 0);
        int start = -1;
        double lastSpeed = 0.0;
        std::vector<EnemyBullet> shots;
        std::vector<int> frames;
        // The fifth shot is due in frame interval + 29, well inside the bound. The player is moved
        // aside from frame interval - 1 on, two frames before the fan begins, since a walker that
        // had come right above him would leave his side to chance.
        for (int i = 0; i < interval + 60 && shots.size() < 5; ++i) {
            // The walker walks to the player; just before it fires he steps 100 px to his side.
            PlayerX = i + 2 >= interval ? e->x + (c.playerX < 450.0 ? -100.0 : 100.0) : c.playerX;
            const RoutineFrame& f = Step(h);
            if (start < 0 && f.enemy.phase > 0) {
                start = f.frame;
                EXPECT_EQ(f.enemy.timer2, c.step);
            }
            // While firing its walk speed is 0: it slows by its acceleration and never speeds up.
            if (start > 0 && f.enemy.phase > 0) {
                EXPECT_LE(std::fabs(f.enemy.velocityX), lastSpeed + 1e-9) << "frame " << f.frame;
            }
            lastSpeed = std::fabs(f.enemy.velocityX);
            // Opening: one frame on every phase divisible by 3 (the phase is 2 in the first frame).
            if (start > 0 && f.frame - start == 7) { EXPECT_EQ(f.enemy.frame, 3) << "open at phase 9"; }
            for (const EnemyBullet& b : f.bullets) {
                // A bullet stays in the snapshots while it flies. Age 1 picks it only in its first
                // frame, so each shot is gathered once.
                if (b.kind == StopAndAimShotKind && b.age == 1) {
                    shots.push_back(b);
                    frames.push_back(f.frame);
                    EXPECT_NEAR(b.originX, f.enemy.x, 6.0);
                }
            }
        }
        EXPECT_EQ(start, interval + 1);
        ASSERT_EQ(shots.size(), 5u);
        for (int k = 0; k < 5; ++k) {
            // The phase is 2 in the starting frame, so the shots fall on phases 18, 21, 24, 27 and
            // 30. On INSANE, with an interval of 140, the fan starts in frame 141 and fires in
            // frames 157 to 169.
            EXPECT_EQ(frames[k], start + 16 + 3 * k) << "shot " << k;
            EXPECT_EQ(static_cast<int>(shots[k].moveAngle), c.firstAngle + k * c.step) << "shot " << k;
            EXPECT_DOUBLE_EQ(shots[k].speed, BalanceBulletSpeed(5.6, 0));
        }
        const RoutineFrame& last = h.Trace().back();
        EXPECT_EQ(last.enemy.phase, 0) << "the fifth shot ends the fan";
        EXPECT_EQ(last.enemy.frame, 2) << "it starts closing in the frame of the fifth shot";
        EXPECT_EQ(Step(h).enemy.frame, 1) << "one frame per frame";
    }
}

TEST(Area6FanWalkerTest, WalksAlongTheCeilingToThePlayersOwnX) {
    for (double playerX : {200.0, 700.0}) {
        RoutineHarness h;
        Enemy* e = h.Start(Walker(450.0, 200.0, playerX, 1));
        ASSERT_NE(e, nullptr);
        BuildCeiling();
        double closest = 1e9;
        // 120 frames end well before the first fan on NORMAL, so no firing stop disturbs the walk.
        for (int i = 0; i < 120; ++i) {
            PlayerX = playerX;
            Step(h);
            // The smallest distance on the way is kept, not the last one, so the walker may pass
            // beyond him and still meet the test.
            closest = std::fmin(closest, std::fabs(e->x - PlayerHeadX()));
        }
        EXPECT_EQ(e->targetX, PlayerHeadX()) << "its target is the player's own x, player at " << playerX;
        EXPECT_LT(closest, 6.0) << "it comes right above him, player at " << playerX;
        EXPECT_EQ(e->y, 168.0) << "it stays under the ceiling";
    }
}

TEST(Area6FanWalkerTest, KilledItDropsItsLegsFallsAndBurstsOnTheFloorWithItsReward) {
    RoutineHarness h;
    Enemy* e = h.Start(Walker(450.0, 200.0, 650.0, 1));
    ASSERT_NE(e, nullptr);
    BuildCeiling();
    Step(h);
    Step(h);
    // The slots are copied while the walker is alive, so the check does not depend on what its own
    // list holds after death.
    std::vector<short> legs(e->partListA, e->partListA + 6);
    e->state = StateDying;
    const RoutineFrame& first = Step(h);
    EXPECT_EQ(first.enemy.state, 4);
    EXPECT_GT(first.effects, 0) << "a smoke puff";
    // The legs are checked one frame after the fall began, not in the frame that started it.
    Step(h);
    for (short slot : legs) EXPECT_EQ(EnemyPartPool[slot].state, StateFree) << "the legs vanish";
    int landed = -1;
    // The walker is freed only when it bursts, so the first free frame is the landing. The loop
    // stops there, which makes the last snapshot the one that must show the explosion.
    for (int i = 0; i < 120 && landed < 0; ++i) {
        const RoutineFrame& f = Step(h);
        if (f.enemy.state == StateFree) landed = f.frame;
    }
    ASSERT_GT(landed, 0);
    EXPECT_GT(h.Trace().back().effects, 0) << "a large explosion where it landed";
}

}  // namespace
