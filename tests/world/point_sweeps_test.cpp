// Special-surface probes and point sweeps: every scan ends, including those
// whose box edges are fractional near the map's left and top edges.
#include <cmath>
#include <limits>

#include "world/point_sweeps.h"
#include "world_fixture.h"

namespace {

class PointSweepsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        MapWidth = 40;
        MapHeight = 20;
    }
};

struct ProbeCase {
    const char* what;
    double x, y;
    short above, below, halfWidth;
    unsigned char stripsToo;
    int column, row, code;   // one special tile, or code 0 for none
    short direction;
    short type;
};

TEST_F(PointSweepsTest, ProbeEndsAndFindsTheTileUnderTheBox) {
    const ProbeCase cases[] = {
        // The edge x + halfWidth - 1 lies in the first cell with a fraction: the scan must end.
        {"fractional right edge in the first column", 1.2081488945287804, 448, 24, 32, 6, 1, 0, 0, 0, -1, SpecialNone},
        {"fractional bottom edge in the first row", 300, 0.7193, 4, 8, 6, 1, 0, 0, 0, -1, SpecialNone},
        {"fractional edges in the first cell", 0.1, 0.3, 1, 16, 16, 1, 0, 0, 0, -1, SpecialNone},
        {"half block in the first column", 1.2081488945287804, 448, 24, 32, 6, 1, 0, 14, 76, 768, SpecialHalfBlock},
        // Only the clamped last point (x 92.3) reaches the strip's right 8 pixels.
        {"strip met only by the clamped last point", 50.3, 100, 4, 4, 43, 1, 2, 3, 74, 512, SpecialStrip},
        {"strips not looked for", 50.3, 100, 4, 4, 43, 0, 2, 3, 74, -1, SpecialNone},
        {"empty vertical range scans nothing", 16, 112, 0, 0, 6, 1, 0, 3, 76, -1, SpecialNone},
    };
    for (const ProbeCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResetMapLayers();
        MapWidth = 40;
        MapHeight = 20;
        if (c.code != 0) TerrainMap[c.row][c.column] = static_cast<TerrainCode>(c.code);
        short type = -7;
        EXPECT_EQ(ProbeSpecialSurface(c.above, c.stripsToo, c.x, c.y, c.below, c.halfWidth, &type), c.direction);
        EXPECT_EQ(type, c.type);
    }
}

// A point falling onto a floor slope, or rising into a ceiling slope, bounces off that
// slope's own angle, for every slope shape of both families.
TEST_F(PointSweepsTest, SlopesAnswerTheirOwnAngle) {
    const int column = 5, row = 10;
    const double left = column * 32.0, top = row * 32.0, middle = left + 16;
    int slopesSeen = 0;
    for (int code = 2; code <= 31; ++code) {
        const bool floorFamily = code <= 15;
        if (!floorFamily && code < 18) continue;
        short fl = -1, fr = -1, cl = -1, cr = -1;
        TileShape(code, &fl, &fr, &cl, &cr);
        const short l = floorFamily ? fl : cl, r = floorFamily ? fr : cr;
        if (l < 0 || r < 0) continue;
        const double surface = top + (l + r) / 2.0;
        // Only shapes whose surface crosses the cell's middle column can be met there.
        if (surface <= top + 1 || surface >= top + 31) continue;
        SCOPED_TRACE(code);
        TerrainMap[row][column] = static_cast<TerrainCode>(code);
        double x = middle, y = floorFamily ? top - 12 : top + 44;
        const double toY = floorFamily ? top + 31 : top + 1;
        EXPECT_EQ(SweepPoint(&x, 0, 0, 0, 0, 1, middle, toY, 4, &y, nullptr), SlopeAngle(l, r));
        if (l != r) ++slopesSeen;
        TerrainMap[row][column] = 0;
    }
    EXPECT_GE(slopesSeen, 6) << "every slope family should have been met";
}

TEST_F(PointSweepsTest, SweepsThatCannotAdvanceStillEnd) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    double x = 100, y = 100;
    // A target that is not a number is one step; the sweep must come back.
    EXPECT_EQ(SweepPoint(&x, 0, 0, 0, 0, 0, nan, 100, 8, &y, nullptr), SweepFree);

    x = 100;
    y = 100;
    double length = 100;
    // A zero step marches the whole length at once.
    MarchRay(&x, &y, 1, &length, 0, 0);
    EXPECT_EQ(length, 100);
    EXPECT_DOUBLE_EQ(x, 200);
    EXPECT_DOUBLE_EQ(y, 100);
}

TEST_F(PointSweepsTest, MarchRayTakesWholeStepsAndAShortLastOne) {
    double x = 100, y = 100, length = 100;
    MarchRay(&x, &y, 1, &length, 0, 16);
    EXPECT_EQ(length, 100);
    EXPECT_DOUBLE_EQ(x, 200);
}

}  // namespace

namespace {

class SweepSurfacesTest : public PointSweepsTest {
protected:
    void SetUp() override {
        PointSweepsTest::SetUp();
        for (int r = 0; r < 15; ++r) TerrainMap[r][10] = 1;         // a wall at x 320-352
        for (int c = 0; c < 40; ++c) TerrainMap[15][c] = 1;         // a floor at y 480
        for (int c = 20; c < 30; ++c) TerrainMap[5][c] = 1;         // a ceiling block at y 160-192
    }
};

TEST_F(SweepSurfacesTest, EachSurfaceAnswersItsDirection) {
    struct Case {
        const char* what;
        double fromX, fromY, toX, toY;
        short bounce;
        short answer;
    } cases[] = {
        {"free", 100, 100, 160, 100, 1, SweepFree},
        {"wall side", 300, 100, 340, 100, 1, 768},
        {"floor", 100, 470, 100, 490, 1, 0},
        {"ceiling", 700, 200, 700, 185, 1, 0},
        {"no bounce blocks", 300, 100, 340, 100, 0, SweepBlocked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double x = c.fromX, y = c.fromY;
        EXPECT_EQ(SweepPoint(&x, 0, 0, 0, 0, c.bounce, c.toX, c.toY, 8, &y, nullptr), c.answer);
        if (c.answer != SweepFree) {
            EXPECT_FALSE(x == c.toX && y == c.toY) << "stopped short of the surface";
        }
    }
}

TEST_F(SweepSurfacesTest, SolidEnemyBoxSidesTopAndBottom) {
    Enemy* e = &EnemyPool[4];
    e->slot = 4;
    ClearEnemy(e);
    e->state = StateActive;
    e->solidType = SolidBlock;
    e->x = e->targetX = 600;
    e->y = e->targetY = 300;
    e->boxHalfWidth = 20;
    e->boxTop = 20;
    e->boxBottom = 20;
    SolidEnemyList[0] = 4;
    SolidEnemyCount = 1;
    struct Case {
        const char* what;
        double fromX, fromY, toX, toY;
        unsigned char mode;
        short answer;
    } cases[] = {
        {"left side", 560, 300, 590, 300, 0, 768},
        {"right side", 640, 300, 610, 300, 0, 768},
        {"top", 600, 260, 600, 290, 0, 0},
        {"bottom", 600, 340, 600, 310, 0, 0},
        {"shootable enemies are passed in mode 1", 560, 300, 590, 300, 1, SweepFree},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        e->hitMode = 2;
        double x = c.fromX, y = c.fromY;
        EXPECT_EQ(SweepPoint(&x, 0, 0, 0, c.mode, 1, c.toX, c.toY, 48, &y, nullptr), c.answer);
    }
}

TEST_F(SweepSurfacesTest, APointOnTheSeamOfTwoStackedBoxesIsWedgedWhicheverComesFirst) {
    // An upper box whose bottom (y 320) touches the top of a lower box; a point slides along that seam.
    const struct {
        int slot;
        double y;
    } boxes[] = {{4, 300}, {5, 340}};
    for (const auto& b : boxes) {
        Enemy* e = &EnemyPool[b.slot];
        e->slot = static_cast<short>(b.slot);
        ClearEnemy(e);
        e->state = StateActive;
        e->solidType = SolidBlock;
        e->x = e->targetX = 600;
        e->y = e->targetY = b.y;
        e->boxHalfWidth = 20;
        e->boxTop = 20;
        e->boxBottom = 20;
    }
    for (const bool lowerFirst : {false, true}) {
        SCOPED_TRACE(lowerFirst ? "lower box listed first" : "upper box listed first");
        SolidEnemyList[0] = lowerFirst ? 5 : 4;
        SolidEnemyList[1] = lowerFirst ? 4 : 5;
        SolidEnemyCount = 2;
        double tx = 606, ty = 320;
        EXPECT_EQ(SweepStepSolidEnemies(&tx, &ty, 0, 0, 0, 0, 1, 600, 320), SweepBlocked);
        // Either box alone only stops it on its face.
        SolidEnemyCount = 1;
        tx = 606;
        ty = 320;
        EXPECT_EQ(SweepStepSolidEnemies(&tx, &ty, 0, 0, 0, 0, 1, 600, 320), 0);
        EXPECT_DOUBLE_EQ(ty, 320);
    }
}

}  // namespace
