#include <gtest/gtest.h>

#include <cmath>

#include "world/camera.h"
#include "world/enemy_helpers.h"
#include "world/map_layers.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/walker_movement.h"
#include "world_fixture.h"

namespace {

// A floor along row 10 (top at y 320) over a 40 x 20 map; a walker with a
// box 8 wide each side, 24 above and 16 below stands at y 304.
class WalkerMovementTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        MapWidth = 40;
        MapHeight = 20;
        for (int c = 0; c < 40; ++c) TerrainMap[10][c] = 1;
        CameraX = 0;
        CameraY = 0;
        CameraLimitBottom = 640;
        CameraLimitTop = 0;
        PlayerX = 1000;
        PlayerY = 300;
        PlayerCrouch = 0;
        PlayerCircleDx[2] = 0;
        PlayerCircleDy[2] = 0;
    }
    static Enemy* Walker(double x, double y = 304) {
        Enemy* e = PlaceEnemy(10, 1, x, y);
        e->boxHalfWidth = 8;
        e->boxTop = 24;
        e->boxBottom = 16;
        e->speed = 1.0;
        e->standSlot = -1;
        e->facing = 3;
        e->directionX = 1;
        e->hitPoints = e->maxHitPoints = 10;
        return e;
    }
    // One frame as a trooper walks: the routine keeps wanting to go its way.
    static void Step(Enemy* e, short want, double stepLimit = 64.0, double jumpSpeed = 4.8, short gravity = 1) {
        e->airborneAtFrameStart = e->airborne;
        e->directionX = want;
        MoveWalkerEnemy(e, 16, gravity, 1.0, 3.2, jumpSpeed, stepLimit, 3.6);
    }
};

TEST_F(WalkerMovementTest, WalksAlongTheFloorAtItsSpeed) {
    Enemy* e = Walker(100);
    for (int i = 0; i < 50; ++i) Step(e, 1);
    EXPECT_NEAR(e->x, 150, 1e-9);
    EXPECT_DOUBLE_EQ(e->y, 304);
    EXPECT_EQ(e->airborne, 0);
    EXPECT_EQ(e->recentMoveX, 16) << "the memory of motion is refreshed while it walks";
    // Standing in a turning frame it does not walk.
    e->facing = 1;
    Step(e, 1);
    EXPECT_DOUBLE_EQ(e->velocityX, 0);
}

TEST_F(WalkerMovementTest, StepsUpToTheLimitAreJumpedHigherOnesBlock) {
    struct Case { const char* what; int stepHeight; double stepLimit; bool jumps; };
    const Case cases[] = {{"a step of 32", 32, 64, true}, {"a step of 64, the limit", 64, 64, true},
                          {"a step of 64 one above the limit", 64, 63, false}, {"a wall of 96", 96, 64, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetMapLayers();
        MapWidth = 40;
        MapHeight = 20;
        for (int col = 0; col < 40; ++col) TerrainMap[10][col] = 1;
        for (int h = 1; h <= c.stepHeight / 32; ++h)
            for (int col = 15; col < 40; ++col) TerrainMap[10 - h][col] = 1;
        Enemy* e = Walker(400);
        bool jumped = false, backedOff = false;
        for (int i = 0; i < 120 && !jumped; ++i) {
            Step(e, 1, c.stepLimit);
            jumped = e->airborne == 1;
            backedOff = backedOff || e->backOffTimer != 0;
        }
        EXPECT_EQ(jumped, c.jumps);
        if (c.jumps) {
            EXPECT_LT(e->velocityY, -4.5) << "jump speed 4.8 less one frame of gravity at most";
        } else {
            EXPECT_LT(e->x, 480 - 8) << "does not enter the wall";
            EXPECT_EQ(e->turnLock, 1);
            EXPECT_TRUE(backedOff);
        }
    }
}

TEST_F(WalkerMovementTest, WithoutAStepLimitALedgeBlocksAndTheWalkerBacksOff) {
    // The ledge on either side: the floor ends at column 15 to the right, or
    // at column 10 to the left, of a walker at x 400 who keeps wanting to go there.
    for (short side : {1, -1}) {
        SCOPED_TRACE(testing::Message() << "ledge on side " << side);
        for (int col = 0; col < 40; ++col) TerrainMap[10][col] = (side == 1 ? col < 15 : col >= 10) ? 1 : 0;
        Enemy* e = Walker(400);
        int i = 0;
        for (; i < 120 && e->backOffTimer == 0; ++i) Step(e, side, 0.0);
        ASSERT_NE(e->backOffTimer, 0) << "the drop read as blocked";
        EXPECT_EQ(e->blockedSide, side);
        EXPECT_EQ(e->airborne, 0);
        const double edge = e->x;
        for (int k = 0; k < 10; ++k) Step(e, side, 0.0);
        EXPECT_LT((e->x - edge) * side, 0.0) << "it walks away from the blocked side while the timer runs";
        EXPECT_LT(e->x, 480);
        EXPECT_GT(e->x, 320);
    }
}

// While it backs off, the blocked side refuses the way toward it (the
// routine reads the direction it is left with) and a way off it clears it.
TEST_F(WalkerMovementTest, WhileItBacksOffTheBlockedSideRefusesTheWayTowardIt) {
    const struct {
        short blocked, want, directionAfter, blockedAfter;
    } cases[] = {{-1, -1, 0, -1}, {-1, 1, 1, 0}, {1, 1, 0, 1}, {1, -1, -1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "blocked " << c.blocked << " wanting " << c.want);
        Enemy* e = Walker(400);
        e->blockedSide = c.blocked;
        e->backOffTimer = c.blocked == 1 ? 20 : -20;
        Step(e, c.want);
        EXPECT_EQ(e->directionX, c.directionAfter);
        EXPECT_EQ(e->blockedSide, c.blockedAfter);
    }
}

TEST_F(WalkerMovementTest, DeepDropCodeBlocksUntilThePlayerIsOnThatSide) {
    // The ledge at column 15 drops three cells; its code says: deep drop to the right.
    for (int col = 15; col < 40; ++col) {
        TerrainMap[10][col] = 0;
        TerrainMap[13][col] = 1;
    }
    PlayerX = 100;   // behind the walker
    Enemy* e = Walker(400);
    for (int i = 0; i < 120 && e->blockedSide == 0; ++i) Step(e, 1);
    EXPECT_EQ(e->blockedSide, 1);
    EXPECT_EQ(e->turnLock, 1);
    EXPECT_EQ(e->airborne, 0);
    EXPECT_EQ(e->trailX[TrailLength - 1], 11) << "the last jump code";
    // The player comes around to the right: the lock goes and the walker jumps.
    PlayerX = 700;
    PlayerY = 330;
    bool jumped = false;
    for (int i = 0; i < 200 && !jumped; ++i) {
        Step(e, 1);
        jumped = e->airborne == 1;
    }
    EXPECT_TRUE(jumped);
    EXPECT_EQ(e->turnLock, 0);
}

TEST_F(WalkerMovementTest, AWalkerThatStandsLockedAtADeepDropFollowsThePlayerOnceHeIsOnThatSide) {
    // As the troopers walk: GetDirectionTo the player's head, which refuses the
    // locked side, so a walker locked at the drop stands and meets no code.
    for (int col = 15; col < 40; ++col) {
        TerrainMap[10][col] = 0;
        TerrainMap[13][col] = 1;
    }
    PlayerX = 700;
    PlayerY = -200;   // to the right but high up: not in the right-hand arc
    Enemy* e = Walker(400);
    const auto steer = [&] {
        e->airborneAtFrameStart = e->airborne;
        e->directionX = GetDirectionTo(e, 0, PlayerHeadX(), 4);
        MoveWalkerEnemy(e, 16, 1, 1.0, 3.2, 4.8, 64.0, 3.6);
    };
    for (int i = 0; i < 120 && e->turnLock == 0; ++i) steer();
    ASSERT_EQ(e->turnLock, 1);
    ASSERT_EQ(e->trailX[TrailLength - 1], 11) << "the last jump code: a deep drop to the right";
    for (int i = 0; i < 40; ++i) steer();
    EXPECT_EQ(e->turnLock, 1) << "the player is still out of the arc";
    EXPECT_EQ(e->directionX, 0) << "it stands, refusing the locked side";
    const double standing = e->x;

    // The player comes down to the walker's height on the far side of the drop.
    PlayerY = 330;
    steer();
    EXPECT_EQ(e->turnLock, 0) << "released in the first frame he is in the arc";
    EXPECT_DOUBLE_EQ(e->x, standing);
    int jumpedAt = -1;
    for (int i = 1; i <= 300 && jumpedAt < 0; ++i) {
        steer();
        if (e->airborne == 1) jumpedAt = i;
    }
    // It backed off 16 px at 1 px a frame; it walks them back and jumps off.
    EXPECT_EQ(jumpedAt, 17);
}

TEST_F(WalkerMovementTest, MapCodesMakeTheWalkerJump) {
    struct Case { const char* what; short code; short want; bool jumps; bool straightUp; };
    const Case cases[] = {
        {"jump right when walking right", 10, 1, true, false},
        {"straight up", 13, 1, true, true},
        {"a right code does not count walking left", 10, -1, false, false},
        {"jump left when walking left", 3, -1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetMapLayers();
        MapWidth = 40;
        MapHeight = 20;
        for (int col = 0; col < 40; ++col) TerrainMap[10][col] = 1;
        SurfaceMap[10][12] = c.code;
        Enemy* e = Walker(c.want > 0 ? 300 : 500);
        e->facing = c.want > 0 ? 3 : 0;
        bool jumped = false;
        for (int i = 0; i < 150 && !jumped; ++i) {
            Step(e, c.want);
            jumped = e->airborne == 1;
        }
        EXPECT_EQ(jumped, c.jumps);
        if (jumped) {
            EXPECT_EQ(e->verticalJump, c.straightUp ? 1 : 0);
            EXPECT_DOUBLE_EQ(e->airSpeedX, c.straightUp ? 0.0 : c.want * 1.0);
        }
    }
}

TEST_F(WalkerMovementTest, AWalkerPinchedBetweenARisingPlatformAndACeilingIsCrushed) {
    // A platform 64 wide rises 10 pixels under a walker whose head touches the
    // ceiling (bottom y 128); without the ceiling it carries the walker up.
    struct Case { bool ceiling; int hitPoints; double y; };
    const Case cases[] = {{true, -1, 0}, {false, 10, 166 - 8 - 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ceiling);
        ResetObjectPoolsState();
        for (int col = 0; col < 40; ++col) TerrainMap[3][col] = c.ceiling ? 1 : 0;
        Enemy* platform = PlaceEnemy(600, 20, 400, 166);
        platform->solidType = SolidBlock;
        platform->boxHalfWidth = 32;
        platform->boxTop = 8;
        platform->boxBottom = 8;
        platform->targetX = 400;
        platform->targetY = 176;
        SolidEnemyList[0] = 600;
        SolidEnemyCount = 1;
        Enemy* e = Walker(400, 152);
        e->standSlot = 600;
        Step(e, 0);
        if (c.ceiling) {
            EXPECT_LE(e->hitPoints, 0) << "more than its whole strength";
            EXPECT_EQ(e->state, StateDying);
        } else {
            EXPECT_EQ(e->hitPoints, c.hitPoints);
            EXPECT_DOUBLE_EQ(e->y, c.y);
            EXPECT_EQ(e->state, StateActive);
        }
    }
}

TEST_F(WalkerMovementTest, CeilingWalkerHangsAndWalks) {
    for (int c = 0; c < 40; ++c) TerrainMap[2][c] = 1;   // underside at y 96
    Enemy* e = Walker(200, 96 + 24);
    for (int i = 0; i < 30; ++i) Step(e, -1, 64, 4.8, -1);
    EXPECT_NEAR(e->x, 170, 1e-9);
    EXPECT_DOUBLE_EQ(e->y, 120);
    EXPECT_EQ(e->airborne, 0);
    // Let go: it "falls" upward... onto nothing below it, it rises.
    Enemy* f = Walker(200, 200);
    f->airborne = 1;
    Step(f, 0, 64, 4.8, -1);
    EXPECT_LT(f->velocityY, 0);
}

TEST_F(WalkerMovementTest, AWalkerBelowTheStageGoesOnceUnseen) {
    CameraLimitBottom = 300;
    CameraY = -2000;   // the view is far away
    Enemy* e = Walker(100);
    e->radius = 0;
    Step(e, 1);
    EXPECT_EQ(e->state, StateFree);
}

TEST_F(WalkerMovementTest, DirectionRefusesTheLockedSide) {
    struct Case { short lock; double targetX; short result; short lockAfter; };
    const Case cases[] = {
        {0, 50, -1, 0}, {0, 150, 1, 0}, {0, 105, 0, 0},   // dead zone 8
        {-1, 50, 0, -1}, {-1, 150, 1, 0}, {1, 150, 0, 1}, {1, 50, -1, 0},
    };
    for (const Case& c : cases) {
        Enemy* e = PlaceEnemy(5, 1, 100, 100);
        e->turnLock = c.lock;
        e->backOffTimer = 9;
        EXPECT_EQ(GetDirectionTo(e, 1, c.targetX, 8), c.result);
        EXPECT_EQ(e->turnLock, c.lockAfter);
        EXPECT_EQ(e->backOffTimer, c.lock != 0 ? 0 : 9);
    }
}

TEST_F(WalkerMovementTest, FormationTargetStaysInTheViewAndMovesInJumps) {
    PlayerX = 400;
    PlayerCircleDx[0] = 0;
    CameraX = 0;
    struct Case { double x, current, distance, centre, recent, result; };
    const Case cases[] = {
        {500, 0, 200, 400, 0, 600},       // right of the player: centre + distance
        {500, 0, 600, 400, 0, 880},       // held inside the right edge less the margin
        {500, 580, 200, 400, 0, 580},     // less than 64 from the old target: kept
        {500, 536, 200, 400, 0, 600},     // 64 away: moves
        {500, 0, 200, 400, -3, 500},      // walking back toward it and already short of it
        {300, 0, 200, 400, 0, 200},       // left side
        {300, 200, 600, 400, 0, 16},      // held inside the left edge
        {380, 0, 50, 400, 5, 380},        // walking on and already past it
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ClampTargetToView(c.x, c.current, c.distance, c.centre, 16, c.recent), c.result)
            << c.x << " " << c.current << " " << c.distance;
}

TEST_F(WalkerMovementTest, CrawlerStartsFromItsSpawnAngle) {
    struct Case { short angle; short facing, sense, side, base; double dx, dy; short drawn; };
    const Case cases[] = {
        {64, 0, -1, -1, 0, 0, -16, 512}, {192, 3, 1, -2, 256, -16, 0, 256}, {576, 0, -1, 1, 512, 0, 16, 0},
        {960, 3, 1, 1, 0, 0, 16, 0},
    };
    for (const Case& c : cases) {
        Enemy* e = PlaceEnemy(5, 1, 100, 100);
        e->angle = c.angle;
        e->speed = 1.5;
        InitWallCrawler(e);
        EXPECT_EQ(e->facing, c.facing);
        EXPECT_EQ(e->timer, c.sense);
        EXPECT_EQ(e->timer2, c.side);
        EXPECT_EQ(e->timer3, c.base);
        EXPECT_DOUBLE_EQ(e->x, 100 + c.dx);
        EXPECT_DOUBLE_EQ(e->y, 100 + c.dy);
        EXPECT_EQ(e->angle, c.drawn);
        EXPECT_DOUBLE_EQ(e->work0, 3.0);
    }
    Enemy* bad = PlaceEnemy(6, 1, 100, 100);
    bad->angle = 0;
    InitWallCrawler(bad);
    EXPECT_EQ(bad->state, StateFree);
}

TEST_F(WalkerMovementTest, CrawlerGoesAllTheWayAroundABlock) {
    // A lone block of 3 x 3 cells (x 320-416, y 160-256) in an empty map.
    ResetMapLayers();
    MapWidth = 40;
    MapHeight = 20;
    for (int r = 5; r < 8; ++r)
        for (int c = 10; c < 13; ++c) TerrainMap[r][c] = 1;
    Enemy* e = PlaceEnemy(5, 1, 368, 144);
    e->angle = 960;   // on the top, crawling to the right
    e->speed = 1.5;
    InitWallCrawler(e);
    ASSERT_DOUBLE_EQ(e->y, 160);
    bool seen[5] = {};
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (int i = 0; i < 2000; ++i) {
        MoveWallCrawler(e, 1.5, 1.5, 0.1, 0.1);
        ASSERT_EQ(e->phase, 0) << "stopped at frame " << i << " at " << e->x << "," << e->y;
        seen[e->timer2 + 2] = true;
        minX = std::fmin(minX, e->x);
        maxX = std::fmax(maxX, e->x);
        minY = std::fmin(minY, e->y);
        maxY = std::fmax(maxY, e->y);
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[3] && seen[4]) << "floor, both walls and the underside";
    EXPECT_NEAR(minX, 320, 2);
    EXPECT_NEAR(maxX, 416, 2);
    EXPECT_NEAR(minY, 160, 2);
    EXPECT_NEAR(maxY, 256, 2);
}

TEST_F(WalkerMovementTest, CrawlerGoesAllTheWayRoundTheInsideOfARoomEitherWay) {
    // Solid all round a room of 3 x 3 cells (x 320-416, y 160-256).
    for (const short angle : {576, 960}) {   // on the floor, crawling left or right
        SCOPED_TRACE(angle);
        ResetMapLayers();
        MapWidth = 40;
        MapHeight = 20;
        for (int r = 0; r < 20; ++r)
            for (int c = 0; c < 40; ++c) TerrainMap[r][c] = (r >= 5 && r < 8 && c >= 10 && c < 13) ? 0 : 1;
        Enemy* e = PlaceEnemy(5, 1, 368, 240);
        e->angle = angle;
        e->speed = 1.5;
        InitWallCrawler(e);
        ASSERT_DOUBLE_EQ(e->y, 256);
        bool seen[5] = {};
        double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
        for (int i = 0; i < 2000; ++i) {
            MoveWallCrawler(e, 1.5, 1.5, 0.1, 0.1);
            ASSERT_EQ(e->phase, 0) << "stopped at frame " << i << " at " << e->x << "," << e->y;
            ASSERT_NE(e->timer2, 0) << "frame " << i << " at " << e->x << "," << e->y;
            seen[e->timer2 + 2] = true;
            minX = std::fmin(minX, e->x);
            maxX = std::fmax(maxX, e->x);
            minY = std::fmin(minY, e->y);
            maxY = std::fmax(maxY, e->y);
        }
        EXPECT_TRUE(seen[0] && seen[1] && seen[3] && seen[4]) << "floor, both walls and the ceiling";
        EXPECT_NEAR(minX, 320, 2);
        EXPECT_NEAR(maxX, 416, 2);
        EXPECT_NEAR(minY, 160, 2);
        EXPECT_NEAR(maxY, 256, 2);
    }
}

}  // namespace
