/*
 * Checks MoveBoxWithCollision, which moves a box through a tile map and past solid enemies and
 * writes the outcome back through pointers. Each test lays out terrain codes in TerrainMap, and
 * the enemy tests also register one platform. A Move then holds the box's state, its Run asks for
 * a new position, and the test compares the corrected position, speed and contact flags. Cells are
 * 32 pixels wide and high and y grows downward, so a floor in row 10 has its surface at 320 and a
 * standing box rests at y 288. The map and the enemy list are globals, so they must be set before
 * Run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "world/box_movement.h"
#include "world/map_layers.h"
#include "world/object_pools.h"
#include "world_fixture.h"

namespace {

// The player's box.
constexpr short HalfWidth = 6;
constexpr short Above = 24;
constexpr short Below = 32;
// The most a grounded box may drop along a slope in one move; a steeper descent makes it airborne.
constexpr double MaxSlopeDrop = 3.6;

class BoxMovementTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        MapWidth = 40;
        MapHeight = 20;
    }
    // Full blocks over columns [c0, c1] of a row.
    static void Floor(int row, int c0, int c1, short code = 1) {
        for (int c = c0; c <= c1; ++c) TerrainMap[row][c] = code;
    }
};

// The box's state between moves. Run passes the addresses of these fields, so a second Run on the
// same object continues from the corrected state, as the platform tests need over several frames.
// A stand of -1 means no enemy underfoot; otherwise it is the index of the enemy that carries the
// box. The first five fields have no useful defaults and are given in braces in declaration order.
struct Move {
    double x, y;
    unsigned char airborne;
    double vx, vy;
    short stand = -1;
    short wall = 0;
    short angle = 0;
    double cosine = 1.0;
    double clearance = 0.0;
    unsigned char headClear = 1;
    unsigned char crushed = 0;

    void Run(double newX, double newY, short sign = 1) {
        crushed = MoveBoxWithCollision(&angle, &cosine, &x, &y, &airborne, &headClear, HalfWidth, Above, Below, &stand,
                                       &wall, &vx, &vy, sign, &clearance, newX, newY, MaxSlopeDrop);
    }
};

// A standing box dropped by one pixel settles on the surface of each floor shape.
TEST_F(BoxMovementTest, StandingBoxFollowsEveryFloorSlopeFamily) {
    struct Case {
        short code;
        double offsetInCell;
        double surfaceBelowTop;
        short angle;
    };
    // Surfaces are measured down from the top of the cell. For {3, 16, 16, 128} the cell spans y
    // 288 to 320, so the surface under x 176 is at 304 and the box must rest at y 272. Code 3
    // appears at two offsets to show that the height changes along the slope while the angle stays
    // the same.
    const Case cases[] = {
        {1, 16, 0, 0},    {2, 16, 16, 896}, {3, 16, 16, 128}, {3, 8, 8, 128},  {4, 16, 24, 949},
        {5, 16, 8, 949},  {6, 16, 8, 75},   {7, 16, 24, 75},  {8, 16, 28, 985}, {11, 16, 4, 985},
        {12, 16, 4, 39},  {15, 16, 28, 39},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ResetMapLayers();
        MapWidth = 40;
        MapHeight = 20;
        Floor(10, 0, 39);
        TerrainMap[9][5] = c.code;
        const double x = 5 * 32 + c.offsetInCell;
        const double surface = 9 * 32 + c.surfaceBelowTop;
        // The feet start two pixels above the surface and the move asks for one pixel above, so
        // the last pixel must come from the snap to the ground and not from the requested
        // position.
        Move m{x, surface - Below - 2, 0, 0, 1};
        m.Run(x, surface - Below - 1);
        EXPECT_DOUBLE_EQ(m.y, surface - Below);
        EXPECT_EQ(m.airborne, 0);
        EXPECT_EQ(m.angle, c.angle);
        EXPECT_DOUBLE_EQ(m.cosine, CosineTable[c.angle]);
        EXPECT_EQ(m.vy, 0.0);
    }
}

TEST_F(BoxMovementTest, FlatFloorLandingAndWalking) {
    Floor(10, 0, 39);
    Move fall{100, 270, 1, 0, 6};
    // The feet would end at 322, two pixels inside the floor, so the box is lifted back to 288.
    fall.Run(100, 290);
    EXPECT_EQ(fall.y, 288);
    EXPECT_EQ(fall.airborne, 0);
    EXPECT_EQ(fall.vy, 0.0);
    Move walk{100, 288, 0, 3, 0.5};
    // The extra half pixel plays the part of gravity on a standing box; the floor takes it back
    // and the horizontal move is kept.
    walk.Run(103, 288.5);
    EXPECT_EQ(walk.x, 103);
    EXPECT_EQ(walk.y, 288);
    EXPECT_EQ(walk.vx, 3) << "a free walk keeps its speed";
    EXPECT_EQ(walk.wall, 0);
    Move still{100, 288, 0, 0, 0};
    still.vx = 2;
    still.Run(100, 288);
    EXPECT_EQ(still.vx, 0.0) << "no motion and no platform: the horizontal speed stops";
}

TEST_F(BoxMovementTest, FastDescentLeavesASlope) {
    Floor(10, 0, 39);
    for (int c = 5; c < 8; ++c) TerrainMap[9][c] = 3;   // 45 degrees down to the right, repeated
    // On the slope at x 176: surface 304.
    Move slow{176, 272, 0, 2, 0};
    // Two pixels along the 45 degree slope drop the box by 2 x 0.71 = 1.41, below the limit, so it
    // follows the surface from 304 to 306.
    slow.Run(178, 272);
    EXPECT_EQ(slow.airborne, 0);
    EXPECT_DOUBLE_EQ(slow.y, 274);
    EXPECT_EQ(slow.angle, 128);
    Move fast{176, 272, 0, 6, 0};
    fast.Run(182, 272);
    EXPECT_EQ(fast.airborne, 1) << "6 x sin(45 degrees) = 4.24 is above the 3.6 the box may drop";
    EXPECT_EQ(fast.y, 272);
    EXPECT_EQ(fast.angle, 0);
}

TEST_F(BoxMovementTest, StepsUpToTenPixelsAreClimbedHigherOnesStop) {
    struct Case {
        short code;        // shape of the cell the box walks into (its left edge sets the step)
        double stepHeight;
        bool climbed;
    };
    // Heights are those of the shape's left edge above the floor. Code 15 is 8 high there and can
    // be climbed, code 7 is 16 high and the full block 32, and both of these stop the box.
    const Case cases[] = {{15, 8, true}, {7, 16, false}, {1, 32, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ResetMapLayers();
        MapWidth = 40;
        MapHeight = 20;
        Floor(10, 0, 39);
        TerrainMap[9][5] = c.code;
        Move m{150, 288, 0, 4, 0};
        // The right edge arrives at 154 + 6 = 160, the first pixel of column 5, while the centre
        // is still in column 4. The step is therefore judged by the leading edge.
        m.Run(154, 288);
        if (c.climbed) {
            EXPECT_EQ(m.x, 154);
            EXPECT_EQ(m.y, 288 - c.stepHeight);
            EXPECT_EQ(m.wall, 0);
            EXPECT_EQ(m.airborne, 0);
        } else {
            EXPECT_DOUBLE_EQ(m.x, 160 - HalfWidth - 0.01);
            EXPECT_EQ(m.y, 288);
            EXPECT_EQ(m.wall, -1);
            EXPECT_EQ(m.vx, 0.0);
        }
    }
    // The clearance of a blocked step tells how far the box would have to rise.
    ResetMapLayers();
    MapWidth = 40;
    MapHeight = 20;
    Floor(10, 0, 39);
    TerrainMap[9][5] = 7;
    double x = 150, y = 288, vx = 4, vy = 0, clearance = 0;
    unsigned char airborne = 0;
    short stand = -1, wall = 0, angle = 0;
    double cosine = 0;
    // The head flag is passed as null here, so the function has to accept callers that do not want
    // it. The clearance is the floor at 320 minus the slope's left edge at 304.
    MoveBoxWithCollision(&angle, &cosine, &x, &y, &airborne, nullptr, HalfWidth, Above, Below, &stand, &wall, &vx,
                         &vy, 1, &clearance, 154, 288, MaxSlopeDrop);
    EXPECT_EQ(clearance, 16);
}

TEST_F(BoxMovementTest, BoxWalksOffALedgeOnlyWhenItsTrailingEdgeCrosses) {
    Floor(10, 0, 4);
    // The ledge covers columns 0 to 4 and ends at x 160. The centre is past that in both moves, so
    // the left edge alone decides whether the box is still supported.
    Move onEdge{163, 288, 0, 2, 0};
    onEdge.Run(165, 288);   // left edge 159: still over the ledge's column
    EXPECT_EQ(onEdge.airborne, 0);
    EXPECT_EQ(onEdge.y, 288);
    Move off{165, 288, 0, 2, 0};
    off.Run(167, 288.5);   // left edge 161 crosses into the empty column
    EXPECT_EQ(off.airborne, 1);
    EXPECT_EQ(off.y, 288.5);
    EXPECT_EQ(off.x, 167);
}

TEST_F(BoxMovementTest, CeilingsStopARisingBox) {
    Floor(5, 0, 39);          // ceiling bottom at y 192
    TerrainMap[5][10] = 19;   // a ceiling slope: 32 at the left edge, 0 at the right
    Move m{100, 230, 1, 0, -20};
    // The head would reach 210 - 24 = 186, six pixels into the ceiling. The box is put back to 216
    // and stays airborne, as a ceiling gives no support with the normal sign.
    m.Run(100, 210);
    EXPECT_EQ(m.y, 192 + Above);
    EXPECT_EQ(m.headClear, 0);
    EXPECT_EQ(m.vy, 0.0);
    EXPECT_EQ(m.airborne, 1);
    // The centre, 8 pixels into the cell, picks the surface: 32 - 8 = 24. Taken at the left edge,
    // 2 pixels in, it would be 30.
    Move under{10 * 32 + 8, 260, 1, 0, -20};
    under.Run(10 * 32 + 8, 200);
    EXPECT_EQ(under.y, 160 + 24 + Above) << "the slope's surface 24 below the cell top at x + 8";
}

TEST_F(BoxMovementTest, WallsStopTheBoxOnEitherSide) {
    Floor(10, 0, 39);
    for (int r = 0; r < 10; ++r) {
        TerrainMap[r][8] = 1;
        TerrainMap[r][2] = 1;
    }
    // A wall on the right gives -1 and one on the left gives 1, so the sign points away from the
    // wall. The gap of 0.01 keeps the right edge at 255.99, still in column 7, since 256 already
    // belongs to the block. On the left no gap is needed, because x 96 is the first pixel outside
    // column 2.
    Move right{248, 288, 0, 4, 0};
    right.Run(252, 288);
    EXPECT_DOUBLE_EQ(right.x, 256 - HalfWidth - 0.01) << "0.01 short of the block's left side";
    EXPECT_EQ(right.wall, -1);
    EXPECT_EQ(right.vx, 0.0);
    Move left{104, 288, 0, -4, 0};
    left.Run(100, 288);
    EXPECT_DOUBLE_EQ(left.x, 96 + HalfWidth) << "exactly against the block's right side";
    EXPECT_EQ(left.wall, 1);
    EXPECT_EQ(left.vx, 0.0);
}

TEST_F(BoxMovementTest, FallingPastAWallFaceDoesNotLandOnItsTop) {
    Floor(10, 0, 39);
    for (int r = 8; r < 10; ++r) TerrainMap[r][6] = 1;   // a pillar 64 high right of the box
    // The right edge is already over the pillar's column at 194. The feet at 302 are 46 pixels
    // below the pillar's top at 256, so lifting the box onto it would be a jump and not a landing.
    Move m{188, 270, 1, 2, 8};
    m.Run(190, 278);
    EXPECT_EQ(m.airborne, 1) << "the pillar top is far above the floor under the old x";
    EXPECT_EQ(m.y, 278);
}

// Adds one solid platform in enemy slot 600, with its top at y 192, its bottom at 208 and its
// sides at x 368 and 432.
class SolidEnemyTest : public BoxMovementTest {
protected:
    Enemy* platform = nullptr;
    void SetUp() override {
        BoxMovementTest::SetUp();
        platform = PlaceEnemy(600, 20, 400, 200);
        platform->solidType = SolidBlock;
        platform->boxHalfWidth = 32;
        platform->boxTop = 8;
        platform->boxBottom = 8;
        // The tests use the target as the platform's position before this frame's move. Equal
        // values mean it has not moved.
        platform->targetX = platform->x;
        platform->targetY = platform->y;
        SolidEnemyList[0] = 600;
        SolidEnemyCount = 1;
    }
};

TEST_F(SolidEnemyTest, BoxLandsOnAndRidesAPlatform) {
    Move m{400, 150, 1, 0, 10};
    m.Run(400, 165);
    EXPECT_EQ(m.y, 200 - 8 - Below);
    EXPECT_EQ(m.airborne, 0);
    EXPECT_EQ(m.stand, 600);
    EXPECT_EQ(m.vy, 0.0);
    platform->velocityX = 2;
    // The target must take the old x before x changes, so that the pair describes this frame's
    // step. Three steps of 2 carry the box from 400 to 406 while its own speed stays 0.
    for (int frame = 0; frame < 3; ++frame) {
        platform->targetX = platform->x;
        platform->x += 2;
        m.Run(m.x, m.y + 0.5);
        EXPECT_EQ(m.stand, 600);
    }
    EXPECT_EQ(m.x, 406);
    EXPECT_EQ(m.vx, 0.0);
    EXPECT_EQ(m.airborne, 0);
}

// A box standing on a lift is set on the lift's top each frame, before the
// lift's box is tested, so it stays there on a thin plank too.
TEST_F(SolidEnemyTest, ABoxRidingALiftStaysOnItsTopGoingUpOrDown) {
    for (const short half : {8, 2}) {
        // At 12 pixels a frame the lift moves farther than the 4 pixel plank is thick, so a plain
        // overlap test could miss it.
        for (const double lift : {-6.0, 0.0, 12.0}) {
            SCOPED_TRACE(testing::Message() << "lift " << 2 * half << " px thick moving " << lift);
            platform->boxTop = platform->boxBottom = half;
            platform->x = platform->targetX = 400;
            platform->y = platform->targetY = 200;
            Move m{400, 200.0 - half - Below, 0, 0, 0};
            m.stand = 600;
            for (int frame = 1; frame <= 3; ++frame) {
                platform->targetY = platform->y;
                platform->y += lift;
                m.Run(m.x, m.y + 0.5);
                EXPECT_EQ(m.y, platform->y - half - Below) << "frame " << frame;
                EXPECT_EQ(m.airborne, 0);
                EXPECT_EQ(m.stand, 600);
            }
        }
    }
}

TEST_F(SolidEnemyTest, SidesOfASolidEnemyActAsWalls) {
    Move fromLeft{355, 200, 1, 4, 0};
    // The right edge would reach 371, past the side at 368, so x goes back to 361.
    fromLeft.Run(365, 200);
    EXPECT_EQ(fromLeft.x, 400 - 32 - HalfWidth - 1) << "one pixel away from the left side";
    EXPECT_EQ(fromLeft.wall, -1);
    EXPECT_EQ(fromLeft.vx, 0.0);
    Move fromRight{445, 200, 1, -4, 0};
    fromRight.Run(435, 200);
    EXPECT_EQ(fromRight.x, 400 + 32 + HalfWidth) << "touching the right side";
    EXPECT_EQ(fromRight.wall, 1);
}

TEST_F(SolidEnemyTest, PinchedBetweenPlatformAndCeilingIsCrushed) {
    // The platform rises into a box that is held under a ceiling.
    Floor(3, 0, 39);   // ceiling bottom at y 128
    platform->targetY = 200;
    // The platform's top rises from 192 to 182. That leaves 54 pixels below the ceiling at 128 for
    // a box 56 high.
    platform->y = 190;
    Move m{400, 160, 0, 0, 0};
    m.stand = 600;
    m.Run(400, 160);
    EXPECT_EQ(m.crushed, 1);
    EXPECT_EQ(m.wall, 0);
}

TEST_F(SolidEnemyTest, PushedIntoAWallByASolidEnemyIsCrushed) {
    Floor(10, 0, 39);
    for (int r = 0; r < 10; ++r) TerrainMap[r][8] = 1;   // a wall from x 256
    // A pusher as tall as the box moves right into it while it stands at the wall.
    platform->boxHalfWidth = 16;
    platform->boxTop = 40;
    platform->boxBottom = 40;
    platform->y = 288;
    platform->targetY = 288;
    platform->targetX = 248 - HalfWidth - 16 - 2;
    // The pusher's right side moves from 240 to 250, leaving 6 pixels before the wall at 256 for a
    // box 12 wide.
    platform->x = platform->targetX + 10;
    platform->velocityX = 10;
    Move m{248, 288, 0, 0, 0};
    m.Run(248, 288);
    EXPECT_EQ(m.crushed, 1) << "walls on both sides";
    EXPECT_EQ(m.wall, 0) << "a crushed box reports no wall side";
}

TEST_F(BoxMovementTest, MirroredBoxClingsToCeilings) {
    Floor(5, 0, 39);   // ceiling bottom at y 192
    Move m{100, 230, 1, 0, -6};
    // With sign -1 the contact that would end a rise and clear the head flag counts as a landing
    // instead.
    m.Run(100, 212, -1);
    EXPECT_EQ(m.y, 192 + Above);
    EXPECT_EQ(m.airborne, 0) << "for a mirrored box the ceiling is its floor";
    EXPECT_EQ(m.headClear, 1);
    EXPECT_EQ(m.vy, 0.0);
}

}  // namespace
