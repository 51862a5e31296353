#include <gtest/gtest.h>

#include "state/difficulty.h"
#include "state/stage_flow.h"
#include "world/camera.h"
#include "world/enemy_update.h"
#include "world/map_layers.h"
#include "world/map_spawning.h"
#include "world/object_pools.h"
#include "world_fixture.h"

namespace {

class MapSpawningTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        MapWidth = 120;
        MapHeight = 60;
        MapScrollsX = 1;
        MapScrollsY = 1;
        FrameCounter = 2;
    }
    static void Mark(int column, int row, int kind, int mode) {
        SpawnKindMap[row][column] = kind;
        SpawnModeMap[row][column] = static_cast<short>(mode);
    }
    // The live enemy created for a cell, or none.
    static const Enemy* EnemyAt(int column, int row) {
        for (const Enemy& e : EnemyPool) {
            if (e.state != StateFree && e.x == column * 32 + 16.0 && e.y == row * 32 + 16.0) return &e;
        }
        return nullptr;
    }
};

TEST_F(MapSpawningTest, CellRules) {
    const struct {
        int kind, modeValue;
        short spawnMode;
        short timer;
        bool made;
        short param;
    } cases[] = {
        {12, 0, 0, 0, true, 0},      {12, 2, 2, 0, true, 0},      {12, 1531, 1, 0, true, 53},
        {12, 23, 2, 0, false, 0},    {12, 23, 1, 0, false, 0},    {12, 23, 0, 0, false, 0}, {12, 1, 2, 0, false, 0},     {-1, 0, 0, 0, false, 0},
        {1012, 0, 0, 0, false, 0},   {4094, 2, 2, 0, false, 0},   {999, 2, 2, 0, true, 0},
        {12, 2, 2, 5, false, 0},     {12, 0, 0, 5, true, 0},      {12, 2075, 0, 0, false, 0},
        {12, 2072, 2, 0, true, 7},
    };
    for (const auto& c : cases) {
        ResetObjectPoolsState();
        Mark(10, 5, c.kind, c.modeValue);
        RespawnTimerMap[5][10] = c.timer;
        SpawnMapEnemy(10, 5, c.spawnMode);
        const Enemy* e = EnemyAt(10, 5);
        EXPECT_EQ(e != nullptr, c.made) << c.kind << " " << c.modeValue << " " << c.spawnMode;
        if (e == nullptr) continue;
        EXPECT_EQ(e->frame, c.param);
        EXPECT_EQ(e->fromMap, c.spawnMode > 0 ? 1 : 0);
        EXPECT_EQ(e->mapColumn, 10);
        EXPECT_EQ(e->mapRow, 5);
    }
    Mark(0, 0, 1, 0);
    SpawnMapEnemy(-1, 0, 0);
    SpawnMapEnemy(MapWidth, 0, 0);
    SpawnMapEnemy(0, MapHeight, 0);
    EXPECT_EQ(EnemyAt(-1, 0), nullptr);
}

TEST_F(MapSpawningTest, DirectionCodeBecomesTheAngle) {
    Mark(10, 5, 1, 0);
    SpawnDirectionMap[5][10] = 4;
    Mark(11, 5, 1, 0);
    SpawnDirectionMap[5][11] = 20;
    SpawnMapEnemy(10, 5, 0);
    SpawnMapEnemy(11, 5, 0);
    ASSERT_NE(EnemyAt(10, 5), nullptr);
    ASSERT_NE(EnemyAt(11, 5), nullptr);
    EXPECT_EQ(EnemyAt(10, 5)->angle, 256);
    EXPECT_EQ(EnemyAt(11, 5)->angle, 0);
}

TEST_F(MapSpawningTest, ModeTwoInsideTheViewOnlyAtTheFirstFrame) {
    // View at (320, 320): columns 10-38, rows 10-24.
    Mark(20, 15, 1, 2);
    SpawnMapEnemiesAroundView(320, 320, 320, 320);
    EXPECT_EQ(EnemyAt(20, 15), nullptr) << "the hole never spawns after the first frame";
    FrameCounter = 1;
    SpawnMapEnemiesAroundView(320, 320, 320, 320);
    EXPECT_NE(EnemyAt(20, 15), nullptr);
}

TEST_F(MapSpawningTest, TheStagesFirstFrameLiftsTheNoReturnMarksAndSpawnsEveryMapEnemy) {
    Mark(100, 50, 1012, 0);   // marked: spawns as kind 12 from this stage start on
    Mark(101, 50, 999, 0);    // the highest kind code, not a mark
    Mark(102, 50, 12, 0);
    RespawnTimerMap[50][102] = 5;
    FrameCounter = 1;
    UpdateCamera();
    EXPECT_EQ(SpawnKindMap[50][100], 12);
    EXPECT_EQ(SpawnKindMap[50][101], 999);
    EXPECT_EQ(RespawnTimerMap[50][102], 0);
    for (int column = 100; column <= 102; ++column) EXPECT_NE(EnemyAt(column, 50), nullptr) << column;
}

TEST_F(MapSpawningTest, ModeTwoSpawnsOutsideTheHoleWithinTheOuterArea) {
    const struct {
        int column, row;
        bool made;
    } cells[] = {{7, 15, true},   {8, 15, false}, {3, 15, true}, {2, 15, false},  {39, 15, false}, {44, 15, true},
                 {45, 15, false}, {20, 3, true},  {20, 2, false}, {20, 30, true}, {20, 31, false}, {40, 26, true}};
    for (const auto& c : cells) Mark(c.column, c.row, 1, 2);
    SpawnMapEnemiesAroundView(320, 320, 320, 320);
    for (const auto& c : cells) EXPECT_EQ(EnemyAt(c.column, c.row) != nullptr, c.made) << c.column << "," << c.row;
}

TEST_F(MapSpawningTest, ModeOneSpawnsWhereARingLineMovesOutward) {
    // Column c1 + 2 = 40 for the view at 320; one column to the right it is 41.
    Mark(40, 12, 1, 1);
    Mark(41, 12, 1, 1);
    Mark(41, 4, 1, 1);   // the ring line runs through every row of the outer area
    Mark(7, 12, 1, 1);   // the left ring line moved inward: nothing
    SpawnMapEnemiesAroundView(320, 320, 320, 320);
    EXPECT_EQ(EnemyAt(40, 12), nullptr) << "a ring line that did not move spawns nothing";
    SpawnMapEnemiesAroundView(320, 320, 352, 320);
    EXPECT_EQ(EnemyAt(40, 12), nullptr);
    EXPECT_NE(EnemyAt(41, 12), nullptr);
    EXPECT_NE(EnemyAt(41, 4), nullptr);
    EXPECT_EQ(EnemyAt(7, 12), nullptr);
    // In the first frame every mode-1 cell within the ring's span spawns.
    FrameCounter = 1;
    SpawnMapEnemiesAroundView(352, 320, 352, 320);
    EXPECT_NE(EnemyAt(40, 12), nullptr);
}

TEST_F(MapSpawningTest, HorizontalOnlyStagesSpawnInEveryRow) {
    MapScrollsY = 0;
    Mark(5, 55, 1, 2);   // far below the view, in an outer column
    Mark(20, 55, 1, 2);  // below the view but in a skipped column
    SpawnMapEnemiesAroundView(320, 320, 320, 320);
    EXPECT_NE(EnemyAt(5, 55), nullptr);
    EXPECT_EQ(EnemyAt(20, 55), nullptr);
    MapScrollsX = 0;
    Mark(4, 55, 1, 2);
    SpawnMapEnemiesAroundView(320, 320, 320, 320);
    EXPECT_EQ(EnemyAt(4, 55), nullptr) << "a stage that does not scroll spawns nothing around the view";
}

TEST_F(MapSpawningTest, VerticalOnlyStagesSpawnInEveryColumn) {
    MapScrollsX = 0;
    Mark(100, 30, 1, 2);  // row r1 + 5 = 29 is the last one below
    Mark(100, 29, 1, 2);
    Mark(100, 4, 1, 2);
    SpawnMapEnemiesAroundView(320, 320, 320, 320);
    EXPECT_NE(EnemyAt(100, 29), nullptr);
    EXPECT_EQ(EnemyAt(100, 30), nullptr);
    EXPECT_NE(EnemyAt(100, 4), nullptr);
}

TEST_F(MapSpawningTest, RespawnTimersCountDownOnlyAtOrBeyondTheRing) {
    RespawnCellCount = 3;
    const struct {
        short column, row, before, after;
    } cells[] = {{7, 15, 10, 9}, {8, 15, 10, 10}, {60, 15, 0, 0}};
    for (int i = 0; i < 3; ++i) {
        RespawnCellColumns[i] = cells[i].column;
        RespawnCellRows[i] = cells[i].row;
        RespawnTimerMap[cells[i].row][cells[i].column] = cells[i].before;
    }
    SpawnMapEnemiesAroundView(320, 320, 320, 320);
    for (const auto& c : cells) EXPECT_EQ(RespawnTimerMap[c.row][c.column], c.after) << c.column;
}

TEST_F(MapSpawningTest, KilledMapEnemyComesBackAfterItsTimer) {
    Difficulty = 1;
    Mark(7, 15, 1, 2);
    RespawnCellCount = 1;
    RespawnCellColumns[0] = 7;
    RespawnCellRows[0] = 15;
    // Column 7 is the left ring line of a view at 320: outside the hole, so it spawns at once.
    SpawnMapEnemiesAroundView(320, 320, 320, 320);
    Enemy* e = const_cast<Enemy*>(EnemyAt(7, 15));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(RespawnTimerMap[15][7], 998) << "created at 999, then counted down in the same pass";
    e->state = StateActive;
    e->active = 0;  // its routine stays out of it: only the dispatcher's care of the cell counts here
    UpdateEnemy(e, 0);
    EXPECT_EQ(RespawnTimerMap[15][7], 192);
    e->state = StateFree;
    UpdateEnemy(e, 0);  // a mode-2 cell keeps its timer when its enemy goes
    EXPECT_EQ(RespawnTimerMap[15][7], 192);
    // With the view one column to the left the cell lies inside the ring lines: the timer holds.
    SpawnMapEnemiesAroundView(288, 320, 288, 320);
    EXPECT_EQ(RespawnTimerMap[15][7], 192);
    // Back at 320 it counts down, and the cell spawns again once it is 0.
    for (int i = 0; i < 192; ++i) SpawnMapEnemiesAroundView(320, 320, 320, 320);
    EXPECT_EQ(RespawnTimerMap[15][7], 0);
    EXPECT_EQ(EnemyAt(7, 15), nullptr);
    SpawnMapEnemiesAroundView(320, 320, 320, 320);
    EXPECT_NE(EnemyAt(7, 15), nullptr);
}

}  // namespace
