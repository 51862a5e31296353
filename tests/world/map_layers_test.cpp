/*
 * Checks the map's cell tables and the functions that read them: cell lookup, reset values,
 * bounds, terrain codes, exits, checkpoints, spawn directions, tile shapes and slope angles. The
 * tests write straight into global arrays indexed [row][column] and then call getters that take
 * the column first. Since that state is shared, the fixture resets it before and after each of its
 * tests. The TileShapes tests pass everything as arguments and need no fixture.
 */
#include <gtest/gtest.h>

#include "state/input.h"
#include "world/map_layers.h"

namespace {

class MapLayersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetMapLayers();
        ResetInputMappingState();
        // The size has to follow the reset, which puts MapWidth back to 0 and would leave every
        // cell outside the map.
        MapWidth = 10;
        MapHeight = 6;
    }
    void TearDown() override {
        ResetMapLayers();
        ResetInputMappingState();
    }
};

TEST_F(MapLayersTest, CellOfAPointTruncatesTowardZero) {
    struct Case { double coordinate; int cell; };
    // Dividing by 32 and truncating makes column 0 cover everything between -32 and 32: -31.9 / 32
    // is about -0.99 and gives 0, where rounding down would give -1. Huge coordinates are limited
    // to the int range before the division, so 1e300 gives 67108863.
    const Case cases[] = {{0.0, 0}, {31.9, 0}, {32.0, 1}, {-10.0, 0}, {-31.9, 0}, {-32.0, -1}, {-63.0, -1},
                          {-64.5, -2}, {1e300, 0x7FFFFFFF / 32}, {-1e300, -0x7FFFFFFF / 32}};
    for (const Case& c : cases) {
        EXPECT_EQ(MapCellOf(c.coordinate), c.cell) << c.coordinate;
    }
    // A point at x = -10 lies in column 0 and reads that column's tile.
    TerrainMap[0][0] = 1;
    EXPECT_EQ(GetTerrainTile(static_cast<short>(MapCellOf(-10.0)), 0), 1);
}

TEST_F(MapLayersTest, FillValuesAfterReset) {
    ResetMapLayers();
    EXPECT_EQ(MapWidth, 0);
    // Row 191 and column 511 lie far beyond the fixture's 10 by 6 map, so the fill has to cover
    // the tables and not just the current map. Layers in which 0 is a meaningful code, such as
    // exit event 0 or direction 0, use -1 for empty.
    for (int r : {0, 191}) {
        for (int c : {0, 511}) {
            EXPECT_EQ(TerrainMap[r][c], 0);
            EXPECT_EQ(EventMap[r][c], -1);
            EXPECT_EQ(DoorMarkerMap[r][c], -1);
            EXPECT_EQ(SurfaceMap[r][c], 0);
            EXPECT_EQ(SpawnKindMap[r][c], -1);
            EXPECT_EQ(SpawnModeMap[r][c], 0);
            EXPECT_EQ(SpawnDirectionMap[r][c], -1);
            EXPECT_EQ(RespawnTimerMap[r][c], 0);
            EXPECT_EQ(MapChipLayers[0][r][c], -1);
            EXPECT_EQ(MapChipLayers[1][r][c], -1);
        }
    }
}

TEST_F(MapLayersTest, ResetClearsTheStageTablesAndKeepsTheBackground) {
    CheckpointX[8] = 100;
    CheckpointY[0] = 200;
    RespawnCellColumns[127] = 5;
    RespawnCellCount = 3;
    CameraBottomSpans[3] = {1, 2, 3};
    CameraTopSpans[0] = {4, 5, 6};
    WrapRegionLeft = WrapRegionTop = WrapRegionRight = WrapRegionBottom = 7;
    // These flags go to 0 because the reset turns them back on; starting from 1 would prove
    // nothing.
    MapScrollsX = MapScrollsY = 0;
    BackgroundWrapX = BackgroundWrapY = 0;
    BackgroundMapLayers[2][255][255] = 9;
    BackgroundMapWidth = 4;
    ResetMapLayers();
    EXPECT_EQ(CheckpointX[8], -1.0);
    EXPECT_EQ(CheckpointY[0], -1.0);
    EXPECT_EQ(RespawnCellColumns[127], 0);
    EXPECT_EQ(RespawnCellCount, 0);
    EXPECT_EQ(CameraBottomSpans[3].startColumn, -1);
    EXPECT_EQ(CameraBottomSpans[3].row, -1);
    EXPECT_EQ(CameraTopSpans[0].endColumn, -1);
    EXPECT_EQ(WrapRegionLeft, -1);
    EXPECT_EQ(WrapRegionBottom, -1);
    EXPECT_EQ(MapScrollsX, 1);
    EXPECT_EQ(MapScrollsY, 1);
    EXPECT_EQ(BackgroundWrapX, 1);
    EXPECT_EQ(BackgroundWrapY, 1);
    // The background map is decoded before the main map and stays.
    EXPECT_EQ(BackgroundMapLayers[2][255][255], 9);
    EXPECT_EQ(BackgroundMapWidth, 4);
    // Clearing the background takes this separate call, since ResetMapLayers leaves it alone.
    ResetBackgroundMap();
    EXPECT_EQ(BackgroundMapLayers[2][255][255], -1);
    EXPECT_EQ(BackgroundMapLayers[0][0][0], -1);
    EXPECT_EQ(BackgroundMapWidth, 0);
    EXPECT_EQ(BackgroundMapHeight, 0);
}

TEST_F(MapLayersTest, GettersAnswerForCellsOutsideTheMap) {
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 10; ++c) {
            TerrainMap[r][c] = 1;
            // 768 is an exit that needs no held direction, so the in-map check further down works
            // without any scripted input.
            EventMap[r][c] = 768;
            DoorMarkerMap[r][c] = 5;
            SurfaceMap[r][c] = 3;
            SpawnDirectionMap[r][c] = 4;
        }
    }
    // Also cells beyond MapWidth that the table holds: they are outside the map.
    TerrainMap[0][10] = 1;
    struct Cell { short column, row; };
    // The list has cells just past each edge, one still inside the tables (511, 191), and columns
    // no table index could hold, such as -32768 and 600.
    const Cell outside[] = {{-1, 0}, {0, -1}, {10, 0}, {0, 6}, {511, 191}, {-32768, 0}, {600, 3}};
    for (const Cell& cell : outside) {
        EXPECT_EQ(GetTerrainTile(cell.column, cell.row), 0);
        EXPECT_EQ(GetExitCell(cell.column, cell.row), -1);
        EXPECT_EQ(GetCheckpointCell(cell.column, cell.row), -1);
        EXPECT_EQ(GetDoorMarker(cell.column, cell.row), -1);
        EXPECT_EQ(GetSurfaceAttribute(cell.column, cell.row), 0);
        // Outside the map the direction is 0 even in strict mode, while an unusable code inside
        // the map gives -1 there.
        EXPECT_EQ(GetSpawnDirection(cell.column, cell.row, 0), 0);
        SetTerrainTile(5, cell.column, cell.row);   // writes nothing, and stays in the table
    }
    EXPECT_EQ(TerrainMap[0][10], 1);
    EXPECT_EQ(GetTerrainTile(9, 5), 1);
    EXPECT_EQ(GetExitCell(9, 5), 768);
    EXPECT_EQ(GetDoorMarker(9, 5), 5);
    EXPECT_EQ(GetSurfaceAttribute(9, 5), 3);
    EXPECT_EQ(GetSpawnDirection(9, 5, 0), 256);
}

TEST_F(MapLayersTest, TerrainCodesReadStoredAndDecoded) {
    struct Case {
        int code;
        short read;       // GetTerrainTile after storing the code directly
        short stored;     // what SetTerrainTile keeps
        short decoded;    // DecodeTerrainTile
    };
    // Reading hides only the markers 16 and 17. Storing turns codes such as 67 to 71, 80 and 1000
    // into 0. Decoding takes 1000 off codes from 1001 up, so 1066 becomes 66, although a plain 66
    // decodes to 0.
    const Case cases[] = {
        {0, 0, 0, 0},       {1, 1, 1, 1},       {15, 15, 15, 15},   {16, 0, 16, 16},
        {17, 0, 17, 17},    {18, 18, 18, 18},   {31, 31, 31, 31},   {32, 32, 32, 0},
        {66, 66, 66, 0},    {67, 67, 0, 0},     {70, 70, 0, 0},     {71, 71, 0, 0},
        {72, 72, 72, 0},    {79, 79, 79, 0},    {80, 80, 0, 0},     {999, 999, 0, 0},
        {1000, 1000, 0, 0}, {1001, 1001, 1001, 1}, {1005, 1005, 1005, 5}, {1066, 1066, 1066, 66},
        {1067, 1067, 0, 67}, {1079, 1079, 1079, 79}, {1080, 1080, 0, 80}, {-5, -5, 0, -5},
    };
    for (const Case& c : cases) {
        TerrainMap[2][3] = static_cast<short>(c.code);
        EXPECT_EQ(GetTerrainTile(3, 2), c.read) << c.code;
        // 99 is not an expected result, so a stored 0 must have been written by SetTerrainTile and
        // not left over.
        TerrainMap[2][3] = 99;
        SetTerrainTile(static_cast<short>(c.code), 3, 2);
        EXPECT_EQ(TerrainMap[2][3], c.stored) << c.code;
        EXPECT_EQ(DecodeTerrainTile(c.code), c.decoded) << c.code;
    }
}

TEST_F(MapLayersTest, ExitsToTheSidesNeedTheirDirectionHeld) {
    struct Case {
        int event;
        int leftHeld, rightHeld;
        int expected;
    };
    // Event 0 answers only while right is held and event 512 only while left is held; the opposite
    // button does not count. 256, 768 and 1023 need no button, and 1024 is already past the exits.
    const Case cases[] = {
        {0, 0, 0, -1},     {0, 0, 1, 0},     {0, 5, 0, -1},
        {512, 0, 0, -1},   {512, 1, 0, 512}, {512, 0, 9, -1},
        {256, 0, 0, 256},  {768, 0, 0, 768}, {1023, 0, 0, 1023},
        {1024, 0, 1, -1},  {-1, 1, 1, -1},   {10002, 1, 1, -1},
    };
    for (const Case& c : cases) {
        EventMap[1][1] = c.event;
        // Scripted mode makes the held directions come from ScriptedButtons, where index 0 is left
        // and 1 is right, instead of from a real device.
        ScriptedInputMode = 1;
        for (short& b : ScriptedButtons) b = 0;
        ScriptedButtons[0] = static_cast<short>(c.leftHeld);
        ScriptedButtons[1] = static_cast<short>(c.rightHeld);
        EXPECT_EQ(GetExitCell(1, 1), c.expected) << c.event << " left " << c.leftHeld << " right " << c.rightHeld;
    }
}

TEST_F(MapLayersTest, CheckpointAndSavePointCells) {
    struct Case { int event; int expected; };
    // From 10000 the result is the event minus 10000. From 20000 numbering restarts at 1000, so
    // 20003 gives 1003.
    const Case cases[] = {{10000, 0}, {10002, 2}, {10008, 8}, {19999, 9999}, {20000, 1000},
                          {20003, 1003}, {9999, -1}, {768, -1}, {-1, -1}};
    for (const Case& c : cases) {
        EventMap[4][7] = c.event;
        EXPECT_EQ(GetCheckpointCell(7, 4), c.expected) << c.event;
    }
}

TEST_F(MapLayersTest, SpawnDirectionCodes) {
    struct Case { short code; short strict; short lenient; };
    // Codes 0 to 15 are sixteenths of a 1024-unit turn, so 15 gives 15 * 64 = 960. For other codes
    // the last argument decides: 0 reports -1, 1 falls back to angle 0.
    const Case cases[] = {{0, 0, 0}, {1, 64, 64}, {8, 512, 512}, {15, 960, 960},
                          {16, -1, 0}, {20, -1, 0}, {31, -1, 0}, {-1, -1, 0}};
    for (const Case& c : cases) {
        SpawnDirectionMap[0][0] = c.code;
        EXPECT_EQ(GetSpawnDirection(0, 0, 0), c.strict) << c.code;
        EXPECT_EQ(GetSpawnDirection(0, 0, 1), c.lenient) << c.code;
    }
}

TEST(TileShapes, TableAndAliases) {
    struct Case { int code; short fl, fr, cl, cr; };
    // Values are offsets down from the cell's top at its left and right edges, floor pair first,
    // then ceiling pair. Floor slopes keep a flat ceiling at 32, and ceiling slopes a flat floor
    // at 0. The aliases listed repeat the shape 32 codes lower, as 47 does 15, except 49, which is
    // a full block like 1.
    const Case cases[] = {
        {1, 0, 0, 32, 32},    {2, 32, 0, 32, 32},   {3, 0, 32, 32, 32},   {4, 32, 16, 32, 32},
        {5, 16, 0, 32, 32},   {6, 0, 16, 32, 32},   {7, 16, 32, 32, 32},  {8, 32, 24, 32, 32},
        {9, 24, 16, 32, 32},  {10, 16, 8, 32, 32},  {11, 8, 0, 32, 32},   {12, 0, 8, 32, 32},
        {13, 8, 16, 32, 32},  {14, 16, 24, 32, 32}, {15, 24, 32, 32, 32},
        {18, 0, 0, 0, 32},    {19, 0, 0, 32, 0},    {20, 0, 0, 0, 16},    {21, 0, 0, 16, 32},
        {22, 0, 0, 32, 16},   {23, 0, 0, 16, 0},    {24, 0, 0, 0, 8},     {25, 0, 0, 8, 16},
        {26, 0, 0, 16, 24},   {27, 0, 0, 24, 32},   {28, 0, 0, 32, 24},   {29, 0, 0, 24, 16},
        {30, 0, 0, 16, 8},    {31, 0, 0, 8, 0},
        {33, 0, 0, 32, 32},  {35, 0, 32, 32, 32}, {47, 24, 32, 32, 32}, {49, 0, 0, 32, 32},
        {50, 0, 0, 0, 32},   {63, 0, 0, 8, 0},
    };
    for (const Case& c : cases) {
        // No shape uses -7, so an output that still holds it was not written.
        short fl = -7, fr = -7, cl = -7, cr = -7;
        TileShape(c.code, &fl, &fr, &cl, &cr);
        EXPECT_EQ(fl, c.fl) << c.code;
        EXPECT_EQ(fr, c.fr) << c.code;
        EXPECT_EQ(cl, c.cl) << c.code;
        EXPECT_EQ(cr, c.cr) << c.code;
    }
    // Codes without a shape leave the outputs untouched, so callers must preset them. 1001 is
    // among them: the 1000 has to be taken off before the call.
    for (int code : {0, 16, 17, 32, 48, 64, 72, 1001, -1}) {
        short fl = -7, fr = -7, cl = -7, cr = -7;
        TileShape(code, &fl, &fr, &cl, &cr);
        EXPECT_EQ(fl, -7) << code;
        EXPECT_EQ(cr, -7) << code;
    }
    TileShape(5, nullptr, nullptr, nullptr, nullptr);   // null outputs are skipped
}

TEST(TileShapes, SlopeAngles) {
    struct Case { int left, right; short angle; };
    // Offsets grow downward and a turn has 1024 units. From 0 to 8 over 32 pixels is about 14
    // degrees, or 39.9 units, cut to 39; the mirrored slope is 1024 - 39 = 985. Differences that
    // match no slope step, such as 24 or -3, give 0 instead of a computed angle.
    const Case cases[] = {{32, 0, 896}, {16, 0, 949}, {8, 0, 985}, {5, 5, 0}, {0, 8, 39},
                          {0, 16, 75}, {0, 32, 128}, {0, 24, 0}, {3, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(SlopeAngle(c.left, c.right), c.angle) << c.left << "->" << c.right;
    }
}

}  // namespace
