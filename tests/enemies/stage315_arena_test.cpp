// The arena pieces of stage 315 through whole game frames: the wall blocks
// with their numbers, flags, map cells and breaking, the boss gate's
// placement of a returning player, and the elevator that waits for the won
// fight and then carries the player up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "state/input.h"
#include "state/progress.h"
#include "state/sound.h"
#include "support/routine_harness.h"
#include "world/effects.h"
#include "world/map_layers.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int BlockCode = 31 + 64 * 3;   // band 3, where the fortress's claw and ram look for them
constexpr int GateCode = 32 + 64 * 1;
constexpr int ElevatorCode = 33 + 64 * 1;
constexpr short BossFlag = 8;
constexpr int SoundWallCrumble = 39;
constexpr int ShardEffect = 11;

struct Arena {
    RoutineHarness h;
    Enemy* Start(int code, double x = 448, double y = 224) {
        RoutineSetup s;
        s.kindCode = code;
        s.area = 4;
        s.stageId = 315;
        s.x = x;
        s.y = y;
        s.playerX = 200;
        s.playerY = 400;
        s.floorRow = 14;
        s.mapWidth = 64;
        s.mapHeight = 120;
        Enemy* e = h.Start(s);
        TurnSoundsOn();
        return e;
    }
    const RoutineFrame& Step() {
        PlayerInvulnerableTimer = 64;
        return h.RunFrame();
    }
};

// A block placed from the map at a cell, as the stage's spawn list does.
Enemy* PlaceBlock(short column, short row) {
    return CreateEnemy(BlockCode, 0, column * 32.0, row * 32.0, 0, column, row, 1, 0);
}

TEST(Stage315Block, SetsUpAsALateSolidThatShotsCannotHurtAndFillsItsMapCell) {
    Arena a;
    a.Start(ElevatorCode, 448, 3500);   // something else as the harness's record
    Enemy* b = PlaceBlock(5, 10);
    a.Step();
    ASSERT_EQ(b->state, StateActive);
    EXPECT_EQ(b->timer, 9) << "the first block's flag";
    EXPECT_EQ(StageWork[0], 0);
    EXPECT_EQ(static_cast<int>(GetTerrainTile(5, 10)), 1001);
    EXPECT_DOUBLE_EQ(b->x, 5 * 32.0 + 16.0);
    EXPECT_DOUBLE_EQ(b->y, 10 * 32.0 + 16.0);
    EXPECT_EQ(b->hitMode, HitNone);
    EXPECT_EQ(b->solidType, SolidLateUpdate);
    EXPECT_EQ(b->hitPoints, -1);
    EXPECT_DOUBLE_EQ(b->radius, 32.0);
    EXPECT_EQ(b->boxHalfWidth, 32);
    EXPECT_EQ(b->boxTop, 32);
    EXPECT_EQ(b->boxBottom, 32);
    EXPECT_DOUBLE_EQ(b->activationMarginX, -1.0);
    EXPECT_DOUBLE_EQ(b->activationMarginY, -1.0);
    const short circles[5][3] = {{16, -16, -16}, {16, -16, 16}, {16, 16, -16}, {16, 16, 16}, {32, 0, 0}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(b->circleRadius[i], circles[i][0]) << i;
        EXPECT_EQ(b->circleOffsetX[i], circles[i][1]) << i;
        EXPECT_EQ(b->circleOffsetY[i], circles[i][2]) << i;
    }
}

TEST(Stage315Block, NumbersBlocksInOrderAndNeverShowsMoreThan42) {
    Arena a;
    a.Start(ElevatorCode, 448, 3500);
    Enemy* blocks[44];
    for (int i = 0; i < 44; ++i) blocks[i] = PlaceBlock(static_cast<short>(i % 40 + 1), static_cast<short>(20 + i / 40));
    a.Step();
    for (int i = 0; i < 42; ++i) {
        EXPECT_EQ(blocks[i]->state, StateActive) << i;
        EXPECT_EQ(blocks[i]->timer, i + 9) << i;
    }
    EXPECT_EQ(blocks[42]->state, StateFree);
    EXPECT_EQ(blocks[43]->state, StateFree);
    // The refused ones take their numbers back, and leave their cells empty.
    EXPECT_EQ(StageWork[0], 41);
    EXPECT_EQ(static_cast<int>(GetTerrainTile(3, 21)), 0);
}

TEST(Stage315Block, BreaksOnceWithShardsAndCrumbleAndStaysBrokenByItsFlag) {
    Arena a;
    a.Start(ElevatorCode, 448, 3500);
    Enemy* first = PlaceBlock(5, 10);
    Enemy* second = PlaceBlock(6, 10);
    a.Step();
    ASSERT_EQ(second->timer, 10);
    second->state = StateDying;
    const RoutineFrame& f = a.Step();
    EXPECT_EQ(second->state, StateFree);
    EXPECT_EQ(static_cast<int>(GetTerrainTile(6, 10)), 0);
    EXPECT_EQ(static_cast<int>(GetTerrainTile(5, 10)), 1001);
    EXPECT_TRUE(Sounded(f, SoundWallCrumble));
    EXPECT_NE(TestAreaEventFlag(10), 0);
    EXPECT_EQ(TestAreaEventFlag(9), 0);
    EXPECT_EQ(first->state, StateActive);
    int shards = 0;
    for (const Effect& e : EffectPool) {
        shards += e.state != 0 && e.kind == ShardEffect && e.x == 6 * 32.0 + 16.0 && e.y == 10 * 32.0 + 16.0;
    }
    EXPECT_EQ(shards, 1);
    // After a restart the numbering starts again: the second block finds its flag and stays away.
    StageWork[0] = -1;
    Enemy* again1 = PlaceBlock(5, 10);
    Enemy* again2 = PlaceBlock(6, 10);
    a.Step();
    EXPECT_EQ(again1->state, StateActive);
    EXPECT_EQ(again2->state, StateFree);
    EXPECT_EQ(StageWork[0], 1) << "a flagged block keeps its number";
    EXPECT_EQ(static_cast<int>(GetTerrainTile(6, 10)), 0);
}

struct GateCase {
    bool won;
    double playerX;
    double expectedX;
    bool gateStays;
};

TEST(Stage315Gate, PutsAReturningPlayerWithin64PxAtTheGateAndFollowsTheBossFlag) {
    const GateCase cases[] = {
        {true, 448 + 40, 448, false},
        {true, 448 - 64, 448, false},
        {true, 448 + 100, 448 + 100, false},
        {false, 448 + 40, 448 + 40, true},   // the fight is still to come: the gate shuts
    };
    for (const GateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.won << " " << c.playerX);
        Arena a;
        Enemy* gate = a.Start(GateCode, 448, 224);
        if (c.won) SetAreaEventFlag(BossFlag);
        PlayerX = c.playerX;
        a.Step();
        EXPECT_DOUBLE_EQ(PlayerX, c.expectedX);
        EXPECT_EQ(gate->state != StateFree, c.gateStays);
        if (c.gateStays) {
            EXPECT_EQ(ScriptedInputMode, 1) << "the gate holds the player's input while it shuts";
        }
    }
}

TEST(Stage315Elevator, SetsUpAsASolidOnItsCellsCentreAndWaitsForTheWonFight) {
    Arena a;
    Enemy* e = a.Start(ElevatorCode, 448, 3500);
    a.Step();
    ASSERT_EQ(e->state, StateActive);
    EXPECT_DOUBLE_EQ(e->x, 464);
    EXPECT_DOUBLE_EQ(e->radius, 64.0);
    EXPECT_EQ(e->hitMode, HitNone);
    EXPECT_EQ(e->hitPoints, -1);
    EXPECT_EQ(e->boxHalfWidth, 64);
    EXPECT_EQ(e->boxTop, 16);
    EXPECT_EQ(e->boxBottom, 16);
    EXPECT_EQ(e->solidType, SolidBlock);
    EXPECT_EQ(e->phase, -1);
    for (int i = 0; i < 300; ++i) a.Step();
    EXPECT_DOUBLE_EQ(e->y, 3500) << "it never moves before the boss is beaten";
    EXPECT_EQ(e->phase, -1);
}

TEST(Stage315Elevator, ComesUpTo3008OnceWonThenCarriesTheStandingPlayerTo608) {
    Arena a;
    Enemy* e = a.Start(ElevatorCode, 448, 3040);
    a.Step();
    SetAreaEventFlag(BossFlag);
    a.Step();   // the flag seen: speed 3.2 for the next move
    EXPECT_DOUBLE_EQ(e->speed, 3.2);
    a.Step();
    EXPECT_NEAR(e->y, 3040 - 3.2, 1e-9);
    EXPECT_NEAR(e->velocityY, -3.2, 1e-9);
    // It stops climbing on the first move that takes it to 3008 or above.
    double before = e->y;
    while (e->phase == -1 && e->y > 2900) {
        before = e->y;
        a.Step();
    }
    EXPECT_EQ(e->phase, 0);
    EXPECT_GT(before, 3008.0);
    EXPECT_LE(e->y, 3008.0);
    // It eases to a stop by 0.1 per frame and waits for the player.
    double last = e->speed;
    for (int i = 0; i < 60; ++i) {
        a.Step();
        EXPECT_NEAR(last - e->speed, last > 0.1 ? 0.1 : last, 1e-9);
        last = e->speed;
    }
    EXPECT_EQ(e->speed, 0.0);
    EXPECT_EQ(e->phase, 0);
    // The player on it: it speeds up by 0.1 per frame to 3.2 and stops rising at 608.
    e->y = 700;
    PlayerX = e->x;
    PlayerY = e->y - 16;
    for (int i = 0; i < 30 && e->phase == 0; ++i) a.Step();
    ASSERT_EQ(e->phase, 1) << "the player stands on it";
    ASSERT_EQ(PlayerPlatformSlot, e->slot);
    for (int i = 1; i <= 40; ++i) {
        a.Step();
        EXPECT_NEAR(e->speed, std::min(3.2, 0.1 * i), 1e-9) << i;
        if (e->phase != 1) break;
    }
    while (e->phase == 1) a.Step();
    EXPECT_EQ(e->phase, 2);
    EXPECT_LE(e->y, 608.0);
    EXPECT_GT(e->y, 608.0 - 3.3);
    const double speedAtTop = e->speed;
    a.Step();
    EXPECT_NEAR(e->speed, speedAtTop - 0.1, 1e-9);
}

TEST(Stage315Elevator, TurnsItsFourFramesOnEveryThirdFrame) {
    Arena a;
    Enemy* e = a.Start(ElevatorCode, 448, 3500);
    a.Step();
    int frame = e->frame;
    int changes = 0;
    for (int i = 0; i < 30; ++i) {
        const int age = e->age;
        a.Step();
        if (e->frame != frame) {
            EXPECT_EQ(age % 3, 0) << age;
            EXPECT_EQ(e->frame, (frame + 1) % 4);
            ++changes;
        }
        frame = e->frame;
    }
    EXPECT_EQ(changes, 10);
}

}  // namespace
