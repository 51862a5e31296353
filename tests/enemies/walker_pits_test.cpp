// Walkers that die over a pit: every ground enemy that falls after its death
// (the rifle and gatling walkers burst where they stand) is freed as soon as
// it has dropped out of the stage, and gives its enemy slot back.
#include <gtest/gtest.h>

#include "support/routine_harness.h"
#include "world/camera.h"
#include "world/hit_tests.h"
#include "world/map_layers.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int Band1 = 64;
constexpr int MapRows = 24;   // the bottom camera limit lies at y 768

TEST(WalkerPitTest, WalkerKilledOverAPitIsFreedOnceItHasFallenOutOfTheStage) {
    const struct Case {
        const char* what;
        int kind;
        double y;      // where it stands on its surface
        int floorRow;
        int ceilingRow;   // -1: none
    } cases[] = {
        {"melee trooper", 0, 276, 10, -1},
        {"rifle trooper", 1, 260, 10, -1},
        {"missile walker", 10, 244, 12, -1},
        {"beam walker", 11, 244, 12, -1},
        {"mech walker", 16, 176, 10, -1},
        {"area beam walker", 20, 260, 10, -1},
        {"missile crawler", 23, 150, 13, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoutineHarness h;
        RoutineSetup s;
        s.kindCode = Band1 + c.kind;
        s.x = 560;
        s.y = c.y;
        s.playerX = 200;
        s.playerY = c.floorRow * 32 - 32;
        s.floorRow = c.floorRow;
        s.mapHeight = MapRows;
        Enemy* e = h.Start(s);
        ASSERT_NE(e, nullptr);
        if (c.ceilingRow >= 0) {
            for (int col = 0; col < MapTableColumns; ++col) TerrainMap[c.ceilingRow][col] = 1;
        }
        for (int i = 0; i < 4; ++i) {
            PlayerInvulnerableTimer = 100;
            h.RunFrame();
        }
        ASSERT_EQ(e->state, StateActive);
        // The floor opens under it (the player stands well away) and it is shot down.
        const int column = static_cast<int>(e->x) / 32;
        for (int col = column - 4; col <= column + 4; ++col) TerrainMap[c.floorRow][col] = 0;
        DamageEnemy(e, e->maxHitPoints + 1000, -1);
        ASSERT_EQ(e->state, StateDying);

        const int slot = e->slot;
        const double radius = e->radius;
        int freedAt = -1;
        double lowest = 0;
        for (int f = 0; f < 300 && freedAt < 0; ++f) {
            PlayerInvulnerableTimer = 100;
            const RoutineFrame& r = h.RunFrame();
            if (EnemyPool[slot].state == StateFree) freedAt = f;
            else lowest = r.enemy.y;
        }
        ASSERT_GE(freedAt, 0) << "still falling at y " << EnemyPool[slot].y;
        // Out of the map no floor is found; the search's far answer (twice the
        // map's height) must not serve as a landing place.
        EXPECT_GE(lowest, CameraLimitBottom) << "it went only once below the stage";
        EXPECT_LT(lowest, CameraLimitBottom + radius + 8) << "freed as soon as it fell out";
    }
}

}  // namespace

namespace {

TEST(WalkerPitTest, ALiveBeamWalkerWhoseFloorGivesWayIsFreedOnceItHasFallenOutOfTheStage) {
    const struct Case {
        const char* what;
        int kind;
        double y;
        int floorRow;
    } cases[] = {
        {"beam walker", 11, 244, 12},
        {"area beam walker", 20, 176, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoutineHarness h;
        RoutineSetup s;
        s.kindCode = Band1 + c.kind;
        s.x = 560;
        s.y = c.y;
        s.playerX = 200;
        s.playerY = c.floorRow * 32 - 32;
        s.floorRow = c.floorRow;
        s.mapHeight = MapRows;
        Enemy* e = h.Start(s);
        ASSERT_NE(e, nullptr);
        for (int i = 0; i < 4; ++i) {
            PlayerInvulnerableTimer = 100;
            h.RunFrame();
        }
        ASSERT_EQ(e->state, StateActive);
        const int column = static_cast<int>(e->x) / 32;
        for (int col = column - 4; col <= column + 4; ++col) TerrainMap[c.floorRow][col] = 0;
        const int slot = e->slot;
        const double radius = e->radius;
        int freedAt = -1;
        double lowest = 0;
        for (int f = 0; f < 600 && freedAt < 0; ++f) {
            PlayerInvulnerableTimer = 100;
            const RoutineFrame& r = h.RunFrame();
            if (EnemyPool[slot].state == StateFree) freedAt = f;
            else lowest = r.enemy.y;
        }
        ASSERT_GE(freedAt, 0) << "still falling at y " << EnemyPool[slot].y << " in state " << EnemyPool[slot].state;
        EXPECT_GE(lowest, CameraLimitBottom) << "it went only once below the stage";
        EXPECT_LT(lowest, CameraLimitBottom + radius + 8) << "freed as soon as it fell out";
    }
}

}  // namespace
