// Walkers over a pit: every ground enemy that falls after its death (the
// rifle and gatling walkers burst where they stand), and a live one whose
// floor gives way, is freed as soon as it has dropped out of the stage, and
// gives its enemy slot back.
#include <gtest/gtest.h>

#include <iterator>

#include "support/routine_harness.h"
#include "world/camera.h"
#include "world/hit_tests.h"
#include "world/map_layers.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int Band1 = 64;
constexpr int MapRows = 24;   // the bottom camera limit lies at y 768

struct Case {
    const char* what;
    int kind;
    double y;         // where it stands on its surface
    int floorRow;
    int ceilingRow;   // -1: none
};

// The walker on its floor (or under its ceiling), the player standing well away.
Enemy* StandWalker(RoutineHarness& h, const Case& c) {
    RoutineSetup s;
    s.kindCode = Band1 + c.kind;
    s.x = 560;
    s.y = c.y;
    s.playerX = 200;
    s.playerY = c.floorRow * 32 - 32;
    s.floorRow = c.floorRow;
    s.mapHeight = MapRows;
    Enemy* e = h.Start(s);
    if (e == nullptr) return nullptr;
    if (c.ceilingRow >= 0) {
        for (int col = 0; col < MapTableColumns; ++col) TerrainMap[c.ceilingRow][col] = 1;
    }
    for (int i = 0; i < 4; ++i) {
        PlayerInvulnerableTimer = 100;
        h.RunFrame();
    }
    return e;
}

// The floor opens under it.
void OpenThePit(const Enemy* e, const Case& c) {
    const int column = static_cast<int>(e->x) / 32;
    for (int col = column - 4; col <= column + 4; ++col) TerrainMap[c.floorRow][col] = 0;
}

// It falls and must be freed once it is out of the stage, not before, nor long after.
void ExpectFreedOnceFallenOut(RoutineHarness& h, const Enemy* e, int frames) {
    const int slot = e->slot;
    const double radius = e->radius;
    int freedAt = -1;
    double lowest = 0;
    for (int f = 0; f < frames && freedAt < 0; ++f) {
        PlayerInvulnerableTimer = 100;
        const RoutineFrame& r = h.RunFrame();
        if (EnemyPool[slot].state == StateFree) freedAt = f;
        else lowest = r.enemy.y;
    }
    ASSERT_GE(freedAt, 0) << "still falling at y " << EnemyPool[slot].y << " in state " << EnemyPool[slot].state;
    // Out of the map no floor is found; the search's far answer (twice the
    // map's height) must not serve as a landing place.
    EXPECT_GE(lowest, CameraLimitBottom) << "it went only once below the stage";
    EXPECT_LT(lowest, CameraLimitBottom + radius + 8) << "freed as soon as it fell out";
}

// Each walker stands on its floor, the floor opens under it (the player
// stands well away) and, when killed is set, it is shot down as it opens.
void RunPitCases(const Case* cases, int count, bool killed, int frames) {
    for (int i = 0; i < count; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        RoutineHarness h;
        Enemy* e = StandWalker(h, c);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->state, StateActive);
        OpenThePit(e, c);
        if (killed) {
            DamageEnemy(e, e->maxHitPoints + 1000, -1);
            ASSERT_EQ(e->state, StateDying);
        }
        ExpectFreedOnceFallenOut(h, e, frames);
    }
}

TEST(WalkerPitTest, WalkerKilledOverAPitIsFreedOnceItHasFallenOutOfTheStage) {
    const Case cases[] = {
        {"melee trooper", 0, 276, 10, -1},
        {"rifle trooper", 1, 260, 10, -1},
        {"missile walker", 10, 244, 12, -1},
        {"beam walker", 11, 244, 12, -1},
        {"mech walker", 16, 176, 10, -1},
        {"area beam walker", 20, 260, 10, -1},
        {"missile crawler", 23, 150, 13, 2},
    };
    RunPitCases(cases, static_cast<int>(std::size(cases)), true, 300);
}

TEST(WalkerPitTest, ALiveBeamWalkerWhoseFloorGivesWayIsFreedOnceItHasFallenOutOfTheStage) {
    // Its feet stay planted at the pit's edge, in the view.
    const Case cases[] = {
        {"beam walker", 11, 244, 12, -1},
        {"area beam walker", 20, 176, 10, -1},
    };
    RunPitCases(cases, static_cast<int>(std::size(cases)), false, 600);
}

}  // namespace
