// How the walkers of area 1 that keep a formation target steer around a way
// the map blocks: the side MoveWalkerEnemy locked stays refused until the
// walker wants the other way, so a walker whose target lies past the block
// stops in front of it instead of walking into it again and again.
#include <gtest/gtest.h>

#include "support/routine_harness.h"
#include "world/map_layers.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int Band1 = 64;
constexpr int BlockedRight = 8;   // the map's code: the way to the right is blocked

TEST(WalkerSteeringTest, AWalkerStopsInFrontOfAWayTheMapBlocksWhileItsTargetLiesBeyond) {
    const struct Case {
        const char* what;
        int kind;
        double y;        // where it stands on (or hangs under) its surface
        int surfaceRow;  // the row whose cells carry the code
        int floorRow;
        int ceilingRow;  // -1: none
    } cases[] = {
        {"rifle walker", 18, 280, 10, 10, -1},
        {"gatling walker", 19, 277, 10, 10, -1},
        {"mech walker", 16, 176, 10, 10, -1},
        {"missile crawler", 23, 144, 2, 13, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoutineHarness h;
        RoutineSetup s;
        s.kindCode = Band1 + c.kind;
        s.x = 160;
        s.y = c.y;
        // The player far to the right: every target lies right of the code's cells.
        s.playerX = 860;
        s.playerY = c.floorRow * 32 - 32;
        s.floorRow = c.floorRow;
        Enemy* e = h.Start(s);
        ASSERT_NE(e, nullptr);
        if (c.ceilingRow >= 0) {
            for (int col = 0; col < MapTableColumns; ++col) TerrainMap[c.ceilingRow][col] = 1;
        }
        // From x 384 on the way to the right is blocked.
        for (int col = 12; col < MapTableColumns; ++col) SurfaceMap[c.surfaceRow][col] = BlockedRight;

        int blocks = 0;
        for (int f = 0; f < 600; ++f) {
            const short before = e->backOffTimer;
            PlayerInvulnerableTimer = 100;
            h.RunFrame();
            ASSERT_EQ(e->state, StateActive);
            if (before == 0 && e->backOffTimer != 0) ++blocks;
        }
        EXPECT_EQ(blocks, 1) << "it walked into the blocked way again";
        EXPECT_EQ(e->turnLock, 1);
        EXPECT_EQ(e->directionX, 0) << "it stands, refusing the locked side";
    }
}

}  // namespace
