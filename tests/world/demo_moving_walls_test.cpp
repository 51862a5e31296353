// Demo stage 8 through the real game loop: its shuttle walls sweep to and
// fro, and its crusher slams onto the player who stands under it.
#include <gtest/gtest.h>

#include "demo_data/demo_files.h"
#include "support/headless_runner.h"
#include "support/work_dir.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

struct Seen {
    double shuttleMinX = 1e9, shuttleMaxX = -1e9;
    double shuttleY = -1;
    int crusherSlams = 0;
    int deathFrame = -1;
};
Seen Watch;

void OnFrame(int frame) {
    if (frame == 2) PlayerY = 416.0;   // on the floor, not on top of the crusher
    if (frame >= 2 && Watch.deathFrame < 0) {
        // Standing under the crusher, whose column is centred on x 672.
        PlayerX = 680.0;
        if (PlayerDeathTimer > 0) Watch.deathFrame = frame;
    }
    for (const Enemy& e : EnemyPool) {
        if (e.state != StateActive || e.mapColumn < 0) continue;
        if (e.kind == 30 && e.mapColumn == 10) {
            Watch.shuttleMinX = std::min(Watch.shuttleMinX, e.x);
            Watch.shuttleMaxX = std::max(Watch.shuttleMaxX, e.x);
            Watch.shuttleY = e.y;
        }
        if (e.kind == 31 && e.phase == -1 && e.timer == 0) ++Watch.crusherSlams;
    }
}

TEST(DemoMovingWallsTest, StageEightWallsMoveAndTheCrusherCrushesThePlayerUnderIt) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    Watch = Seen{};
    HeadlessRun run;
    run.frames = 500;
    run.startStageId = 8;
    run.difficulty = 1;
    run.onFrame = OnFrame;
    EXPECT_EQ(RunHeadless(run).exitCode, 0);
    EXPECT_NEAR(Watch.shuttleMaxX - Watch.shuttleMinX, 256.0, 1e-6) << "the shuttle runs between its ends";
    // Set half a cell off its spawn point in column 10, it sweeps from x 352 to 608
    // at y 160.
    EXPECT_DOUBLE_EQ(Watch.shuttleMinX, 352.0);
    EXPECT_DOUBLE_EQ(Watch.shuttleMaxX, 608.0);
    EXPECT_DOUBLE_EQ(Watch.shuttleY, 160.0);
    EXPECT_GE(Watch.crusherSlams, 1);
    EXPECT_GT(Watch.deathFrame, 0) << "crushed between the wall and the floor";
}

}  // namespace
