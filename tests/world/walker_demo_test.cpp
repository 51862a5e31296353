// A walker that no routine drives, moved each frame by the walker movement
// the troopers use, toward the player on the demo hub stage: it keeps to the
// floors of the real map, jumps the step of the lower corridor (the icy
// blocks of columns 31 and 32, 32 pixels high), and stops beside the player
// once he stands.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "demo_data/demo_files.h"
#include "support/headless_runner.h"
#include "support/replay_fixture.h"
#include "support/work_dir.h"
#include "world/map_layers.h"
#include "world/map_searches.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/walker_movement.h"

namespace {

// An area kind with no routine in area 1, so nothing but this test moves it.
constexpr int WalkerKind = 26;
constexpr int WalkerCode = WalkerKind + 128;
constexpr short Top = 24, Bottom = 16;
constexpr double DeadZone = 24;
constexpr int SpawnFrame = 100;
constexpr double StepLeft = 31 * 32, StepRight = 33 * 32, StepTop = 13 * 32;

struct Watch {
    int slot = -1;
    bool lost = false;          // freed or killed on the way
    int framesInWall = 0;       // its box centre inside a block
    int framesOffFloor = 0;     // on the ground but not standing on the surface below it
    int takeOffs = 0;
    double takeOffX = 0;
    bool clearedStep = false;   // in the air above the step
    double lastX = 0, lastPlayerX = 0, lastVelocityX = 0;
    unsigned char lastAirborne = 1;
};
Watch W;

bool SolidAt(double x, double y) {
    const int c = MapCellOf(x), r = MapCellOf(y);
    return IsMapCellInside(c, r) && TerrainMap[r][c] % 1000 == 1;
}

void OnFrame(int frame) {
    // The hub's own enemies are taken away as they appear: its troopers would
    // stand in the player's way and shoot at him, and the script would not
    // leave him standing where it does.
    for (Enemy& e : EnemyPool) {
        if (e.state != StateFree && e.mapColumn >= 0) e.state = StateFree;
    }
    if (frame < SpawnFrame || W.lost) return;
    if (W.slot < 0) {
        // Behind the player, feet on the lower corridor's floor.
        Enemy* e = FindFreeEnemySlot(0, WalkerCode);
        ASSERT_NE(e, nullptr);
        const short slot = e->slot;
        ClearEnemy(e);
        e->slot = slot;
        e->state = StateActive;
        e->kind = WalkerKind;
        e->x = PlayerX - 160;
        e->y = PlayerY;
        e->boxHalfWidth = 8;
        e->boxTop = Top;
        e->boxBottom = Bottom;
        e->hitMode = HitNone;   // the player's shots pass through it
        e->collidable = 0;
        e->despawnOffView = 0;
        e->hitPoints = e->maxHitPoints = 10;
        e->speed = 1.0;
        e->standSlot = -1;
        e->facing = 3;
        e->airborne = 1;
        if (EnemyEndMarks[2] <= slot) EnemyEndMarks[2] = static_cast<short>(slot + 1);
        W.slot = slot;
        return;
    }
    Enemy* e = &EnemyPool[W.slot];
    if (e->state != StateActive || e->kind != WalkerKind) {
        W.lost = true;
        return;
    }
    // The routine: walk toward the player as a trooper does.
    e->airborneAtFrameStart = e->airborne;
    e->directionX = GetDirectionTo(e, 0, PlayerX, DeadZone);
    e->facing = e->directionX < 0 ? 0 : e->directionX > 0 ? 3 : e->facing;
    MoveWalkerEnemy(e, 16, 1, 2.0, 3.2, 4.8, 64.0, 3.6);
    if (e->state != StateActive) {
        W.lost = true;
        return;
    }
    if (SolidAt(e->x, e->y)) ++W.framesInWall;
    if (e->airborne == 0) {
        const double floorY =
            FindFloorBelow(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, e->x, e->y);
        if (std::fabs(floorY - (e->y + Bottom)) > 1.0) ++W.framesOffFloor;
    } else {
        if (e->airborneAtFrameStart == 0) {
            ++W.takeOffs;
            W.takeOffX = e->x;
        }
        if (e->x >= StepLeft && e->x < StepRight && e->y + Bottom < StepTop) W.clearedStep = true;
    }
    W.lastX = e->x;
    W.lastPlayerX = PlayerX;
    W.lastVelocityX = e->velocityX;
    W.lastAirborne = e->airborne;
}

TEST(WalkerDemoTest, AWalkerFollowsTheMapAndThePlayerOnTheHubStage) {
    ReplayFixture fixture;
    ASSERT_TRUE(ReadReplayFixture(std::string(QUELVARIS_FIXTURES_DIR) + "/replay/player_demo_stage.txt", &fixture));
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    W = Watch{};
    HeadlessRun run;
    run.frames = 700;   // the player walks right, jumps the step and stands still from frame 460
    run.events = fixture.events;
    run.startStageId = static_cast<short>(fixture.stage);
    run.difficulty = static_cast<short>(fixture.difficulty);
    run.onFrame = OnFrame;
    EXPECT_EQ(RunHeadless(run).exitCode, 0);
    ASSERT_GE(W.slot, 0);
    EXPECT_FALSE(W.lost);
    EXPECT_EQ(W.framesInWall, 0) << "never inside a block";
    EXPECT_EQ(W.framesOffFloor, 0) << "on the ground it stands on the floor under it";
    EXPECT_EQ(W.takeOffs, 1) << "one jump, for the step";
    EXPECT_GE(W.takeOffX, StepLeft - 48);
    EXPECT_LT(W.takeOffX, StepLeft) << "taken off just before the step";
    EXPECT_TRUE(W.clearedStep);
    EXPECT_GT(W.lastX, StepRight) << "it went after the player past the step";
    EXPECT_LE(std::fabs(W.lastX - W.lastPlayerX), DeadZone + 2.0) << "and stopped beside him";
    EXPECT_EQ(W.lastAirborne, 0);
    EXPECT_EQ(W.lastVelocityX, 0.0) << "and stands there";
}

}  // namespace
