#include <gtest/gtest.h>

#include <cmath>

#include "world/angles.h"
#include "world/map_layers.h"
#include "world/map_searches.h"

namespace {

class MapSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        BuildSinCosTables();
        ResetMapLayers();
        MapWidth = 8;
        MapHeight = 20;
    }
    void TearDown() override { ResetMapLayers(); }

    struct Floor {
        double y = 0, cosine = 0, ratio = 0, cellX = -5, leftY = 0, rightY = 0;
        short angle = -5, surface = -5;
        unsigned char objectFlag = 9;
    };
    static Floor FloorAt(double x, double y) {
        Floor f;
        f.y = FindFloorBelow(&f.cosine, &f.angle, &f.ratio, &f.cellX, &f.leftY, &f.rightY, &f.surface,
                             &f.objectFlag, x, y);
        return f;
    }
    static Floor CeilingAt(double x, double y) {
        Floor f;
        f.y = FindCeilingAbove(&f.cosine, &f.angle, &f.ratio, &f.cellX, &f.leftY, &f.rightY, &f.surface,
                               &f.objectFlag, x, y);
        return f;
    }
};

TEST_F(MapSearchTest, FloorSlopesGiveTheSurfaceUnderX) {
    // One floor code at a time in column 2, row 5 (cell top 160, left 64).
    struct Case { short code; double x; double y; short angle; double ratio; };
    const Case cases[] = {
        {1, 70.0, 160.0, 0, 0.0},
        {3, 72.0, 168.0, 128, 1.0},     // cellLeft + 8 on code 3 gives cellTop + 8
        {2, 72.0, 184.0, 896, -1.0},
        {4, 80.0, 184.0, 949, -0.5},
        {7, 64.0, 176.0, 75, 0.5},
        {8, 95.0, 160.0 + 32 - 8 * 31 / 32.0, 985, -0.25},
        {15, 64.0, 184.0, 39, 0.25},
        {1005, 80.0, 168.0, 949, -0.5},   // made solid by an object: same shape, flagged
    };
    for (const Case& c : cases) {
        TerrainMap[5][2] = c.code;
        SurfaceMap[5][2] = 7;
        const Floor f = FloorAt(c.x, 100.0);
        EXPECT_DOUBLE_EQ(f.y, c.y) << c.code;
        EXPECT_EQ(f.angle, c.angle) << c.code;
        EXPECT_DOUBLE_EQ(f.ratio, c.ratio) << c.code;
        EXPECT_DOUBLE_EQ(f.cosine, CosineTable[c.angle]) << c.code;
        EXPECT_DOUBLE_EQ(f.cellX, 64.0) << c.code;
        EXPECT_EQ(f.surface, 7) << c.code;
        EXPECT_EQ(f.objectFlag, c.code >= 1000 ? 1 : 0) << c.code;
        short fl = 0, fr = 0;
        TileShape(c.code % 1000, &fl, &fr, nullptr, nullptr);
        EXPECT_DOUBLE_EQ(f.leftY, 160.0 + fl) << c.code;
        EXPECT_DOUBLE_EQ(f.rightY, 160.0 + fr) << c.code;
    }
}

TEST_F(MapSearchTest, CeilingSlopesGiveTheSurfaceOverX) {
    // One ceiling code at a time in column 2, row 5 (cell top 160, left 64), searched from below.
    struct Case { short code; double x; double y; short angle; double ratio; };
    const Case cases[] = {
        {1, 70.0, 192.0, 0, 0.0},
        {18, 72.0, 168.0, 128, 1.0},
        {19, 72.0, 184.0, 896, -1.0},
        {20, 80.0, 168.0, 75, 0.5},
        {23, 64.0, 176.0, 949, -0.5},
        {24, 95.0, 160.0 + 8 * 31 / 32.0, 39, 0.25},
        {28, 80.0, 188.0, 985, -0.25},
        {31, 64.0, 168.0, 985, -0.25},
        {1021, 80.0, 184.0, 75, 0.5},   // made solid by an object: same shape, flagged
    };
    for (const Case& c : cases) {
        TerrainMap[5][2] = c.code;
        SurfaceMap[5][2] = 6;
        const Floor f = CeilingAt(c.x, 300.0);
        EXPECT_DOUBLE_EQ(f.y, c.y) << c.code;
        EXPECT_EQ(f.angle, c.angle) << c.code;
        EXPECT_DOUBLE_EQ(f.ratio, c.ratio) << c.code;
        EXPECT_DOUBLE_EQ(f.cosine, CosineTable[c.angle]) << c.code;
        EXPECT_DOUBLE_EQ(f.cellX, 64.0) << c.code;
        EXPECT_EQ(f.surface, 6) << c.code;
        EXPECT_EQ(f.objectFlag, c.code >= 1000 ? 1 : 0) << c.code;
        short cl = 0, cr = 0;
        TileShape(c.code % 1000, nullptr, nullptr, &cl, &cr);
        EXPECT_DOUBLE_EQ(f.leftY, 160.0 + cl) << c.code;
        EXPECT_DOUBLE_EQ(f.rightY, 160.0 + cr) << c.code;
    }
    // Floor slopes, markers and special tiles are no ceiling.
    for (short code : {2, 15, 16, 17, 72, 33}) {
        TerrainMap[5][2] = code;
        EXPECT_DOUBLE_EQ(CeilingAt(70.0, 300.0).y, -1280.0) << code;
    }
}

TEST_F(MapSearchTest, TopOfASolidColumnWinsWithinReach) {
    // Column 1: blocks in rows 6-12.
    for (int r = 6; r <= 12; ++r) TerrainMap[r][1] = 1;
    struct Case { double y; double expected; };
    const Case cases[] = {
        {40.0, 192.0},          // empty space above: the column's top
        {6 * 32 + 5.0, 192.0},  // inside the top block
        {9 * 32 + 5.0, 192.0},  // buried three blocks deep: the top is within six rows
        {12 * 32 + 5.0, 12 * 32 - 5 * 32.0},   // deeper: six rows up reach only row 7
        {0.0, 20 * 64.0},       // rows 0-5 are empty: no floor within six rows
        {13 * 32 + 1.0, 20 * 64.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(FloorAt(40.0, c.y).y, c.expected) << c.y;
    }
}

TEST_F(MapSearchTest, NoFloorWritesOnlyTheDefaults) {
    TerrainMap[3][0] = 18;   // ceiling shapes and markers are not floors
    TerrainMap[4][0] = 16;
    const Floor f = FloorAt(10.0, 10.0);
    EXPECT_DOUBLE_EQ(f.y, 1280.0);
    EXPECT_DOUBLE_EQ(f.leftY, 1280.0);
    EXPECT_DOUBLE_EQ(f.rightY, 1280.0);
    EXPECT_DOUBLE_EQ(f.cosine, 1.0);
    EXPECT_DOUBLE_EQ(f.ratio, 0.0);
    EXPECT_EQ(f.surface, 0);
    EXPECT_EQ(f.angle, -5);
    EXPECT_DOUBLE_EQ(f.cellX, -5);
    EXPECT_EQ(f.objectFlag, 9);
    // Points outside the map and far-away coordinates find nothing and touch nothing.
    for (double x : {-40.0, 8 * 32.0 + 1, 1e300, -1e300, std::nan("")}) {
        EXPECT_DOUBLE_EQ(FloorAt(x, 10.0).y, 1280.0) << x;
        EXPECT_DOUBLE_EQ(CeilingAt(x, 10.0).y, -1280.0) << x;
    }
    EXPECT_DOUBLE_EQ(FindFloorBelow(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 10, 10),
                     1280.0);
}

TEST_F(MapSearchTest, CeilingsMirrorTheFloorSearch) {
    for (int r = 2; r <= 4; ++r) TerrainMap[r][3] = 1;
    TerrainMap[5][3] = 19;   // ceiling 32 -> 0 under the column
    SurfaceMap[5][3] = 4;
    const Floor f = CeilingAt(3 * 32 + 8.0, 10 * 32.0);
    EXPECT_DOUBLE_EQ(f.y, 160.0 + 32 - 8.0);   // the lowest ceiling of the column wins
    EXPECT_EQ(f.angle, 896);
    EXPECT_DOUBLE_EQ(f.ratio, -1.0);
    EXPECT_DOUBLE_EQ(f.leftY, 192.0);
    EXPECT_DOUBLE_EQ(f.rightY, 160.0);
    EXPECT_EQ(f.surface, 4);
    EXPECT_DOUBLE_EQ(FindCeilingWithOffset(-3, 3 * 32 + 8.0, 10 * 32.0), f.y - 3);
    // A floor slope is not a ceiling.
    TerrainMap[8][5] = 3;
    EXPECT_DOUBLE_EQ(CeilingAt(5 * 32.0, 9 * 32.0).y, -1280.0);
}

TEST(ColumnSteps, CompareTheEdgesWhereAMoverCrosses) {
    struct Case {
        double x1, l1, r1, x2, l2, r2;
        unsigned char down, up;
        double step;
    };
    const Case cases[] = {
        {10, 100, 90, 40, 80, 70, 1, 0, -10},    // moving right onto a higher surface
        {10, 100, 90, 40, 95, 70, 0, 1, 5},      // moving right onto a lower one
        {40, 100, 90, 10, 80, 120, 0, 1, 20},    // moving left compares leftY1 with rightY2
        {40, 100, 90, 10, 80, 60, 1, 0, -40},
        {10, 100, 90, 20, 0, 0, 0, 0, 0},        // same column
        {10, 100, 100, 40, 100, 100, 0, 0, 0},   // level
    };
    for (const Case& c : cases) {
        double step = 77;
        EXPECT_EQ(CheckColumnStepDown(c.x1, c.l1, c.r1, c.x2, c.l2, c.r2, &step), c.down);
        EXPECT_DOUBLE_EQ(step, c.step);
        step = 77;
        EXPECT_EQ(CheckColumnStepUp(c.x1, c.l1, c.r1, c.x2, c.l2, c.r2, &step), c.up);
        EXPECT_DOUBLE_EQ(step, c.step);
    }
    EXPECT_EQ(CheckColumnStepDown(10, 100, 90, 40, 80, 70, nullptr), 1);
}

TEST(SegmentTests, IntersectionsAndNearness) {
    struct Case { double a[4], b[4]; unsigned char expected; };
    const Case cases[] = {
        {{0, 0, 10, 10}, {0, 10, 10, 0}, 1},    // crossing
        {{0, 0, 10, 0}, {10, 0, 20, 5}, 1},     // sharing an end point
        {{0, 0, 10, 0}, {0, 1, 10, 1}, 0},      // parallel
        {{0, 0, 10, 0}, {11, -5, 11, 5}, 0},    // apart in x
        {{10, 0, 0, 0}, {5, -5, 5, 5}, 1},      // reversed ends
        {{0, 0, 10, 10}, {6, 0, 10, 3}, 0},     // overlapping ranges, one side
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SegmentsIntersect(c.a[0], c.a[1], c.a[2], c.a[3], c.b[0], c.b[1], c.b[2], c.b[3]), c.expected);
    }
    EXPECT_EQ(PointNearSegment(0, 0, 10, 0, 5, 3, 3.0), 1);
    EXPECT_EQ(PointNearSegment(0, 0, 10, 0, 5, 3.1, 3.0), 0);
    EXPECT_EQ(PointNearSegment(0, 0, 10, 0, 13, 0, 3.0), 1);    // clamped to the end
    EXPECT_EQ(PointNearSegment(0, 0, 10, 0, -3.5, 0, 3.0), 0);
    EXPECT_EQ(PointNearSegment(2, 2, 2, 2, 2, 2, 5.0), 0);      // no length, never near
}

TEST(SegmentTests, MovingPointAgainstACircle) {
    double x = 20, y = 0;
    EXPECT_EQ(MovingPointHitsCircle(-20, 0, 0, 0, 5, &x, &y), 1);
    EXPECT_DOUBLE_EQ(x, -5.0);   // moved back to the point of entry
    EXPECT_DOUBLE_EQ(y, 0.0);
    x = 20;
    y = 10;
    EXPECT_EQ(MovingPointHitsCircle(-20, 10, 0, 0, 5, &x, &y), 0);
    EXPECT_DOUBLE_EQ(x, 20.0);
    x = 20;
    y = 0;
    EXPECT_EQ(MovingPointHitsCircle(1, 0, 0, 0, 5, &x, &y), 1);   // starting inside
    EXPECT_DOUBLE_EQ(x, 1.0);
    x = 3;
    y = 0;
    EXPECT_EQ(MovingPointHitsCircle(3, 0, 0, 0, 5, &x, &y), 1);   // no movement, inside
    x = 6;
    EXPECT_EQ(MovingPointHitsCircle(6, 0, 0, 0, 5, &x, &y), 0);
    EXPECT_EQ(MovingPointHitsCircle(-20, 0, 0, 0, -1, &x, &y), 0);
}

}  // namespace
