/*
 * Builds small map files in a scratch folder, runs LoadStage on them and compares the global
 * tables it fills with values worked out by hand. A test sets CurrentStageId, Difficulty and
 * sometimes PreviousStageId first, because these choose the files and the arrival point, then
 * writes the map and loads it. The fixture supplies the background maps, without which a load
 * fails, and resets the shared globals around each test. Two tests call HasEasyMapVariant and
 * InitStageParallax directly and need no stage map.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>

#include "shell/stage_loading.h"
#include "stage_map_builder.h"
#include "state/area_sprites.h"
#include "state/difficulty.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/work_dir.h"
#include "system/files.h"
#include "world/camera.h"
#include "world/map_layers.h"

namespace {

// Layer numbers in file order, given as the first argument of TestMap::Set. A map built with fewer
// layers lacks the later ones: with three, Terrain and Attributes are absent.
constexpr int Back = 0, Front = 1, Kinds = 2, Terrain = 3, Attributes = 4;

class StageLoadingTest : public ::testing::Test {
protected:
    // Prepares stage 5 of area 1 at difficulty 1, which is the stage whose map WriteStage writes
    // by default. PreviousStageId 0 makes the loader look for door 0 unless a test changes it.
    void SetUp() override {
        UseTestClock(0);
        ResetStageLoadingState();
        ResetAreaMapState();
        ResetStageSceneryState();
        ResetAreaSpritesState();   // each test enters its area afresh
        ResetProgressState();
        CurrentStageId = 5;
        PreviousStageId = 0;
        KeepStageAssets = 0;
        KeepCheckpointFlag = 0;
        Difficulty = 1;
        // The same background map for every variant of area 1.
        TestMap background(4, 3, 3, 8, 0);
        background.Set(0, 1, 0, 7);
        background.Set(2, 3, 2, 200);
        // The stage number picks one of these files, for example variant 3 for stage 5, so writing
        // all six lets tests switch stages without running into a missing background.
        for (char variant = '1'; variant <= '6'; ++variant) {
            background.Write(dir, std::string("data_noenc/map/area01/mapbg0") + variant + ".fmf");
        }
    }
    // The tables and ids are process-wide, so they are put back here for later tests, and the real
    // clock replaces the test clock started in SetUp.
    void TearDown() override {
        ResetStageLoadingState();
        ResetAreaMapState();
        ResetStageSceneryState();
        ResetMapLayers();
        ResetProgressState();
        CurrentStageId = 0;
        PreviousStageId = 0;
        KeepCheckpointFlag = 0;
        Difficulty = 1;
        UseRealClock();
    }
    // The default path only fits stage 5 at difficulty 1. A test that changes CurrentStageId or
    // Difficulty has to name the matching file itself.
    void WriteStage(const TestMap& map, const char* path = "data_noenc/map/easy/area01/map05.fmf") {
        map.Write(dir, path);
    }
    // Being a member, it is created before SetUp and destroyed after TearDown, so the relative
    // data_noenc paths hold for the whole test.
    ScopedWorkDir dir;
};

// Puts one sample of each kind of cell code on a single map, each in a cell of its own so that
// results cannot mix. Set takes column before row, while the tables are indexed row first: the
// chip set at column 2, row 1 is read back from [1][2].
TEST_F(StageLoadingTest, LayersFillTheTables) {
    TestMap map(40, 20);
    map.Set(Back, 2, 1, TestMap::Chip(37));
    map.Set(Front, 3, 1, TestMap::Chip(255));
    map.Set(Front, 4, 1, 0x0120);                    // low byte 32: no chip
    map.Set(Kinds, 5, 2, TestMap::Chip(9));          // kind 8
    map.Set(Kinds, 6, 2, 0);                         // chip 0: no enemy
    map.Set(Terrain, 1, 3, TestMap::Chip(1));
    map.Set(Terrain, 2, 3, TestMap::Chip(67));       // not a kept terrain code
    map.Set(Terrain, 3, 3, TestMap::Chip(75));
    map.Set(Terrain, 4, 3, 0x0020);                  // no chip index: ignored
    map.Set(Attributes, 1, 3, 33 + 4);               // surface 5
    map.Set(Attributes, 2, 3, 48 + 20);              // direction 20
    map.Set(Attributes, 3, 3, 80 + 175);             // door marker 175
    map.Set(Terrain, 10, 5, TestMap::Chip(123));     // exit down on a marker cell
    map.Set(Terrain, 11, 5, TestMap::Chip(141));     // exit up, terrain kept
    map.Set(Terrain, 12, 5, TestMap::Chip(154));     // exit right on marker 17
    map.Set(Terrain, 13, 5, TestMap::Chip(170));     // spawn parameter 10
    map.Set(Terrain, 14, 5, TestMap::Chip(227));     // parameter 14 and kind 13
    map.Set(Terrain, 15, 5, TestMap::Chip(200));     // parameter 24 and kind 76
    map.Set(Terrain, 16, 5, TestMap::Chip(230));     // parameter 54 and kind 204
    map.Set(Terrain, 17, 5, TestMap::Chip(240));
    map.Set(Attributes, 18, 5, 14);
    map.Set(Attributes, 30, 15, 15);
    WriteStage(map);
    ASSERT_EQ(LoadStage(), 1);

    EXPECT_EQ(MapWidth, 40);
    EXPECT_EQ(MapHeight, 20);
    // Chip 37 is stored as palette row 2, column 5, that is 0x0205, and comes back as 2 x 16 + 5.
    EXPECT_EQ(MapChipLayers[0][1][2], 37);
    EXPECT_EQ(MapChipLayers[1][1][3], 255);
    EXPECT_EQ(MapChipLayers[1][1][4], -1);
    EXPECT_EQ(MapChipLayers[0][0][0], -1);
    // Kinds are stored one lower than their chip, so chip 9 gives 8 and chip 0 gives -1, the same
    // value as a cell without a chip.
    EXPECT_EQ(SpawnKindMap[2][5], 8);
    EXPECT_EQ(SpawnKindMap[2][6], -1);
    EXPECT_EQ(SpawnKindMap[2][7], -1);
    EXPECT_EQ(TerrainMap[3][1], 1);
    EXPECT_EQ(TerrainMap[3][2], 0);
    EXPECT_EQ(TerrainMap[3][3], 75);
    EXPECT_EQ(TerrainMap[3][4], 0);
    // Attribute codes are read as raw numbers in ranges: 37 lies 4 above 33, the code of surface
    // 1, and so gives surface 5, while 68 - 48 gives direction 20 and 255 - 80 gives door 175.
    EXPECT_EQ(SurfaceMap[3][1], 5);
    EXPECT_EQ(SpawnDirectionMap[3][2], 20);
    EXPECT_EQ(DoorMarkerMap[3][3], 175);
    // An exit chip can write two tables at once. Chip 123 gives event 256 and terrain 16, chip 154
    // gives event 0 and terrain 17, and chip 141 gives event 768 but leaves the terrain at 0.
    // Event 0 is therefore a real event and not an empty cell, which holds -1.
    EXPECT_EQ(EventMap[5][10], 256);
    EXPECT_EQ(TerrainMap[5][10], 16);
    EXPECT_EQ(EventMap[5][11], 768);
    EXPECT_EQ(TerrainMap[5][11], 0);
    EXPECT_EQ(EventMap[5][12], 0);
    EXPECT_EQ(TerrainMap[5][12], 17);
    // The spawn mode is ten times the parameter: chip 170 carries 10 and gives 100, chip 230
    // carries 54 and gives 540.
    EXPECT_EQ(SpawnModeMap[5][13], 100);
    EXPECT_EQ(SpawnModeMap[5][14], 140);
    EXPECT_EQ(SpawnKindMap[5][14], 13);
    EXPECT_EQ(SpawnModeMap[5][15], 240);
    EXPECT_EQ(SpawnKindMap[5][15], 76);
    EXPECT_EQ(SpawnModeMap[5][16], 540);
    EXPECT_EQ(SpawnKindMap[5][16], 204);
    EXPECT_EQ(BackgroundWrapX, 0);
    EXPECT_EQ(BackgroundWrapY, 1);
    // Attribute 14 marks the top left cell of the region and 15 the bottom right one, both kept as
    // cell numbers and not as pixels.
    EXPECT_EQ(WrapRegionLeft, 18);
    EXPECT_EQ(WrapRegionTop, 5);
    EXPECT_EQ(WrapRegionRight, 30);
    EXPECT_EQ(WrapRegionBottom, 15);
    // The background map's raw values, -1 beyond its size.
    EXPECT_EQ(BackgroundMapWidth, 4);
    EXPECT_EQ(BackgroundMapHeight, 3);
    EXPECT_EQ(BackgroundMapLayers[0][0][1], 7);
    // The value 200 would have no chip index, since its low byte is above 15. Getting it back
    // unchanged shows that background cells skip the chip decoding.
    EXPECT_EQ(BackgroundMapLayers[2][2][3], 200);
    EXPECT_EQ(BackgroundMapLayers[0][3][0], -1);
    EXPECT_DOUBLE_EQ(RainDriftX, -9.6);
    EXPECT_DOUBLE_EQ(RainDriftY, 19.2);
    EXPECT_EQ(StageAssetsLoaded, 1);
}

// The editor stores a chip as palette row x 256 + column; only columns 0-15 are chips.
TEST_F(StageLoadingTest, ChipIndexOfEditorValues) {
    struct Case { int raw; int chip; };   // chip -1: the value has no chip index
    // The index is the high byte times 16 plus the low byte, valid only while the low byte is
    // below 16: 0x030F gives 3 x 16 + 15 = 63, and 0x0010 gives -1. The high byte may pass 15, as
    // 0x100A gives 266.
    const Case cases[] = {
        {0x0000, 0},   {0x0005, 5},     {0x000F, 15},  {0x0100, 16},  {0x030F, 63},
        {0x0F0F, 255}, {0x100A, 266},   {0x0010, -1},  {0x00FF, -1},  {0x0A20, -1}, {0xFFFF, -1},
    };
    TestMap map(16, 2);
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        map.Set(Back, i, 0, cases[i].raw);
        map.Set(Kinds, i, 0, cases[i].raw);
        map.Set(Terrain, i, 1, cases[i].raw);
    }
    WriteStage(map);
    ASSERT_EQ(LoadStage(), 1);
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(MapChipLayers[0][0][i], c.chip) << std::hex << c.raw;
        // Chip 0 and a value without a chip index both end as -1 here, whereas a missing layer
        // gives -2, as the second load below checks.
        EXPECT_EQ(SpawnKindMap[0][i], c.chip >= 0 ? c.chip - 1 : -1) << std::hex << c.raw;
        // Terrain takes chip indices only: 0x0005 is floor code 5, 0x00FF is nothing.
        EXPECT_EQ(TerrainMap[1][i], c.chip >= 1 && c.chip <= 66 ? c.chip : 0) << std::hex << c.raw;
    }

    // A map without the enemy layer reads it as absent: chip index -1, kind -2 (no enemy).
    TestMap twoLayers(4, 2, 2);
    WriteStage(twoLayers);
    ASSERT_EQ(LoadStage(), 1);
    EXPECT_EQ(SpawnKindMap[1][3], -2);
    EXPECT_EQ(MapChipLayers[1][1][3], -1);
}

// Follows checkpoint chips into the event, terrain and position tables, then checks the three ways
// a load settles CheckpointNumber: by arrival door, by door 0 for a new game, and by a number kept
// for a retry.
TEST_F(StageLoadingTest, CheckpointsSavePointsAndTheArrivalDoor) {
    TestMap map(30, 16);
    struct Mark { int column, row, terrain, door; };
    const Mark marks[] = {
        {2, 10, 96 + 0, 80 + 0},    // checkpoint 0, door 0
        {5, 10, 112 + 3, 80 + 7},   // checkpoint 3, door 7, marker 17
        {8, 10, 128 + 8, -1},       // checkpoint 8, terrain kept
        {9, 10, 144 + 2, 80 + 7},   // save point 2, also door 7 but later in the scan
    };
    // A door of -1 writes no attribute, so checkpoint 8 has no door and can only be reached
    // through a kept number.
    for (const Mark& m : marks) {
        map.Set(Terrain, m.column, m.row, TestMap::Chip(m.terrain));
        if (m.door >= 0) map.Set(Attributes, m.column, m.row, m.door);
    }
    map.Set(Kinds, 9, 10, TestMap::Chip(40));   // the save point overrides the enemy layer
    map.Set(Terrain, 8, 9, TestMap::Chip(1));
    map.Set(Terrain, 8, 10, TestMap::Chip(128 + 8));
    WriteStage(map);

    PreviousStageId = 7;   // arriving from stage 7: door 7
    ASSERT_EQ(LoadStage(), 1);
    // Door 7 stands on checkpoint 3 at column 5 and on save point 2 at column 9. The first one
    // found decides, hence 3 and not 2.
    EXPECT_EQ(CheckpointNumber, 3);
    // Positions are the pixel centre of a 32-pixel cell: column 2 gives 80 and row 10 gives 336. A
    // number that no cell uses keeps -1, as entry 5 shows.
    EXPECT_DOUBLE_EQ(CheckpointX[0], 2 * 32 + 16);
    EXPECT_DOUBLE_EQ(CheckpointY[0], 10 * 32 + 16);
    EXPECT_DOUBLE_EQ(CheckpointX[3], 5 * 32 + 16);
    EXPECT_DOUBLE_EQ(CheckpointX[2], 9 * 32 + 16);
    EXPECT_DOUBLE_EQ(CheckpointX[5], -1.0);
    EXPECT_EQ(EventMap[10][2], 10000);
    EXPECT_EQ(TerrainMap[10][2], 16);
    EXPECT_EQ(EventMap[10][5], 10003);
    EXPECT_EQ(TerrainMap[10][5], 17);
    // Events are 10000 plus the number for a checkpoint and 20000 plus the number for a save
    // point. Both share the position table, so save point 2 fills entry 2.
    EXPECT_EQ(EventMap[10][9], 20002);
    EXPECT_EQ(SpawnKindMap[10][9], 76);
    EXPECT_EQ(SpawnModeMap[10][9], 600);
    EXPECT_EQ(GetCheckpointCell(9, 10), 1002);

    // A new game arrives at door 0; a retry keeps its checkpoint number.
    PreviousStageId = 0;
    ASSERT_EQ(LoadStage(), 1);
    EXPECT_EQ(CheckpointNumber, 0);
    CheckpointNumber = 8;
    // The flag works for one load only, as LoadStage clears it. PreviousStageId is still 0 here,
    // so without the flag the door search would put the number back to 0.
    KeepCheckpointFlag = 1;
    ASSERT_EQ(LoadStage(), 1);
    EXPECT_EQ(CheckpointNumber, 8);
    EXPECT_EQ(KeepCheckpointFlag, 0);
}

// The map has checkpoint 1 behind door 9 and nothing for door 0. The number then falls back to 0,
// and entry 0 gets the centre of the top left cell, 16 and 16, instead of staying at -1.
TEST_F(StageLoadingTest, WithoutItsCheckpointThePlayerStartsAtTheFirstCell) {
    TestMap map(30, 16);
    map.Set(Terrain, 4, 4, TestMap::Chip(96 + 1));
    map.Set(Attributes, 4, 4, 80 + 9);
    WriteStage(map);
    ASSERT_EQ(LoadStage(), 1);
    EXPECT_EQ(CheckpointNumber, 0);
    EXPECT_DOUBLE_EQ(CheckpointX[0], 16.0);
    EXPECT_DOUBLE_EQ(CheckpointY[0], 16.0);
    // A kept number that no checkpoint can have starts at checkpoint 0.
    CheckpointNumber = 42;
    KeepCheckpointFlag = 1;
    ASSERT_EQ(LoadStage(), 1);
    EXPECT_EQ(CheckpointNumber, 0);
}

// Attribute 12 sets the left and top limits at its cell's near edges, and 13 sets the right and
// bottom limits at its far edges: column 2 gives 64, column 49 gives 50 x 32. Without them the
// frame lies four cells inside the map, so a width of 60 gives 128 to 56 x 32.
TEST_F(StageLoadingTest, CameraFrameFromTheStartAndExitCells) {
    struct Case {
        int width, height;
        int startColumn, startRow;     // -1: no start cell
        int exitColumn, exitRow;       // -1: no exit reference
        double left, top, right, bottom;
        unsigned char scrollsX, scrollsY;
    };
    // An axis scrolls only when the frame is longer than 28 cells. Rows 3 to 30 span exactly 28
    // and stay fixed, rows 3 to 31 span 29 and scroll, and columns 2 to 29 span 28 and stay fixed
    // again.
    const Case cases[] = {
        {60, 40, -1, -1, -1, -1, 128, 128, 56 * 32, 36 * 32, 1, 1},
        {60, 24, -1, -1, -1, -1, 128, 128, 56 * 32, 20 * 32, 1, 0},
        {60, 40, 2, 3, 49, 30, 64, 96, 50 * 32, 31 * 32, 1, 0},    // 28 rows apart: no vertical scroll
        {60, 40, 2, 3, 49, 31, 64, 96, 50 * 32, 32 * 32, 1, 1},
        {60, 40, 2, 3, 29, 31, 64, 96, 30 * 32, 32 * 32, 0, 1},
    };
    for (const Case& c : cases) {
        TestMap map(c.width, c.height);
        if (c.startColumn >= 0) map.Set(Attributes, c.startColumn, c.startRow, 12);
        if (c.exitColumn >= 0) map.Set(Attributes, c.exitColumn, c.exitRow, 13);
        WriteStage(map);
        ASSERT_EQ(LoadStage(), 1);
        EXPECT_DOUBLE_EQ(CameraLimitLeft, c.left);
        EXPECT_DOUBLE_EQ(CameraLimitTop, c.top);
        EXPECT_DOUBLE_EQ(CameraLimitRight, c.right);
        EXPECT_DOUBLE_EQ(CameraLimitBottom, c.bottom);
        // The target limits must equal the current ones right after a load.
        EXPECT_DOUBLE_EQ(CameraLimitTargetRight, c.right);
        EXPECT_DOUBLE_EQ(CameraLimitTargetBottom, c.bottom);
        EXPECT_DOUBLE_EQ(AutomapOriginX, c.left);
        EXPECT_DOUBLE_EQ(AutomapOriginY, c.top);
        EXPECT_EQ(MapScrollsX, c.scrollsX);
        EXPECT_EQ(MapScrollsY, c.scrollsY);
    }
}

// Attribute marks add a value to the spawn mode of their own cell or of a neighbour, so two marks
// can meet in one cell. Codes 27 to 30 bound the camera spans, for which there are four slots.
TEST_F(StageLoadingTest, SpawnMarksSpansAndTheirLimits) {
    TestMap map(20, 10);
    map.Set(Attributes, 5, 5, 1);    // +1 on the cell itself
    map.Set(Attributes, 6, 5, 7);    // +2 on the cell to the right
    map.Set(Attributes, 8, 5, 20);   // +1000 on the cell to the left
    map.Set(Attributes, 9, 5, 26);   // +2000 on the cell above
    map.Set(Attributes, 0, 0, 9);    // +2 to the left: off the map, ignored
    map.Set(Attributes, 19, 9, 3);   // +1 below: off the map, ignored
    for (int i = 0; i < 5; ++i) {    // five span starts and ends: the fifth is ignored
        map.Set(Attributes, 2 + i, 8, 27);
        map.Set(Attributes, 12 + i, 8, 28);
    }
    map.Set(Attributes, 3, 1, 29);
    map.Set(Attributes, 7, 1, 30);
    WriteStage(map);
    ASSERT_EQ(LoadStage(), 1);
    EXPECT_EQ(SpawnModeMap[5][5], 1);
    EXPECT_EQ(SpawnModeMap[5][7], 1002);   // +2 from its left and +1000 from its right neighbour add up
    EXPECT_EQ(SpawnModeMap[5][6], 0);
    EXPECT_EQ(SpawnModeMap[5][8], 0);
    EXPECT_EQ(SpawnModeMap[4][9], 2000);
    EXPECT_EQ(SpawnModeMap[0][0], 0);
    // The cells with +1 and +2 are listed once each. The cell that received only +2000 is not in
    // the list.
    ASSERT_EQ(RespawnCellCount, 2);
    EXPECT_EQ(RespawnCellColumns[0], 5);
    EXPECT_EQ(RespawnCellColumns[1], 7);
    EXPECT_EQ(RespawnCellRows[1], 5);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(CameraBottomSpans[i].startColumn, 2 + i);
        // A span's end is one past its marker, so column 12 gives 13. Bottom spans also store the
        // row below the marker, 9 for row 8, while top spans keep the marker's own row.
        EXPECT_EQ(CameraBottomSpans[i].endColumn, 13 + i);
        EXPECT_EQ(CameraBottomSpans[i].row, 9);
    }
    EXPECT_EQ(CameraTopSpans[0].startColumn, 3);
    EXPECT_EQ(CameraTopSpans[0].endColumn, 8);
    EXPECT_EQ(CameraTopSpans[0].row, 1);
    // A start column of -1 marks an unused slot.
    EXPECT_EQ(CameraTopSpans[1].startColumn, -1);
}

// A mark of +1000 alone changes the mode but adds no respawn cell. In the test before, the same
// cell was listed because of the +2 from its other neighbour.
TEST_F(StageLoadingTest, LeftMarkLandsOnTheLeftNeighbour) {
    TestMap map(20, 10);
    map.Set(Attributes, 8, 5, 20);
    WriteStage(map);
    ASSERT_EQ(LoadStage(), 1);
    EXPECT_EQ(SpawnModeMap[5][7], 1000);
    EXPECT_EQ(RespawnCellCount, 0);
}

// The list has room for 128 cells and is filled from the left, so the 72 marks after column 127
// are left out of it.
TEST_F(StageLoadingTest, RespawnListKeepsItsRoom) {
    TestMap map(200, 2);
    for (int c = 0; c < 200; ++c) map.Set(Attributes, c, 0, 1);
    WriteStage(map);
    ASSERT_EQ(LoadStage(), 1);
    EXPECT_EQ(RespawnCellCount, 128);
    EXPECT_EQ(RespawnCellColumns[127], 127);
    EXPECT_EQ(SpawnModeMap[0][199], 1);   // the mark itself still counts
}

// An 8-bit cell has no high byte, so its chip index can only be 0 to 15. Terrain 96 therefore
// makes no checkpoint here, although chip 96 does in a 16-bit map, while attributes work in both
// because they are read raw.
TEST_F(StageLoadingTest, EightBitMapsUseAttributeValuesRaw) {
    TestMap map(10, 5, 5, 8, 0);
    map.Set(Attributes, 1, 1, 80 + 3);   // raw code 83: door marker 3
    map.Set(Attributes, 2, 1, 12);
    map.Set(Terrain, 1, 1, 96 + 0);      // 96 has no chip index in 8-bit form (low byte 96)
    map.Set(Terrain, 2, 2, 5);
    WriteStage(map);
    ASSERT_EQ(LoadStage(), 1);
    EXPECT_EQ(DoorMarkerMap[1][1], 3);
    EXPECT_EQ(EventMap[1][1], -1);
    EXPECT_EQ(TerrainMap[2][2], 5);
    EXPECT_DOUBLE_EQ(CameraLimitLeft, 64.0);
}

// Three layers leave out Terrain and Attributes, whose tables must then hold their own empty
// values, 0 and -1.
TEST_F(StageLoadingTest, FewerLayersReadAsEmpty) {
    TestMap map(10, 5, 3);
    map.Set(Back, 0, 0, 3);
    WriteStage(map);
    ASSERT_EQ(LoadStage(), 1);
    EXPECT_EQ(MapChipLayers[0][0][0], 3);
    EXPECT_EQ(TerrainMap[0][0], 0);
    EXPECT_EQ(DoorMarkerMap[0][0], -1);
}

// Stage maps are cut to 512 x 192 cells and background maps to 256 x 256. Cell 511, 191 is the
// last one kept, so it shows that the cut neither drops nor shifts the edge.
TEST_F(StageLoadingTest, OversizedMapsKeepTheirTopLeftPart) {
    TestMap map(600, 200, 5, 8, 0);
    map.Set(Terrain, 511, 191, 1);
    map.Set(Terrain, 599, 199, 1);
    WriteStage(map);
    TestMap background(300, 260, 3, 8, 9);
    background.Write(dir, "data_noenc/map/area01/mapbg03.fmf");   // stage 5: variant 3
    ASSERT_EQ(LoadStage(), 1);
    EXPECT_EQ(MapWidth, 512);
    EXPECT_EQ(MapHeight, 192);
    EXPECT_EQ(TerrainMap[191][511], 1);
    EXPECT_EQ(BackgroundMapWidth, 256);
    EXPECT_EQ(BackgroundMapHeight, 256);
    EXPECT_EQ(BackgroundMapLayers[2][255][255], 9);
}

// Each step leaves a single file missing or unreadable, so each 0 has one cause. The background is
// read before the main map, which means a failed load can already have changed the background
// tables.
TEST_F(StageLoadingTest, MissingMapsFailTheLoad) {
    EXPECT_EQ(LoadStage(), 0);                           // no main map
    EXPECT_EQ(BackgroundMapLayers[0][0][1], 7);           // the background was read already
    WriteStage(TestMap(10, 5));
    std::remove("data_noenc/map/area01/mapbg03.fmf");
    EXPECT_EQ(LoadStage(), 0);                           // no background map
    dir.WriteFile("data_noenc/map/area01/mapbg03.fmf", "FMF_broken");
    EXPECT_EQ(LoadStage(), 0);
}

TEST_F(StageLoadingTest, MapFileByDifficulty) {
    // Stage 9 of area 1 has an easier map; each candidate file has its own width.
    TestMap(30, 5).Write(dir, "data_noenc/map/easy/area01/map09e.fmf");
    TestMap(31, 5).Write(dir, "data_noenc/map/easy/area01/map09.fmf");
    TestMap(32, 5).Write(dir, "data_noenc/map/hard/area01/map09.fmf");
    TestMap(33, 5).Write(dir, "data_noenc/map/easy/area01/map08.fmf");
    struct Case { short difficulty; short stage; short width; };
    // The width tells which file was opened. Difficulty 0 takes the map with the e suffix only
    // where the stage has one, so stage 8 falls to the plain file, and difficulties 2 and 3 share
    // the hard folder.
    const Case cases[] = {{0, 9, 30}, {1, 9, 31}, {2, 9, 32}, {3, 9, 32}, {0, 8, 33}, {1, 8, 33}};
    for (const Case& c : cases) {
        Difficulty = c.difficulty;
        CurrentStageId = c.stage;
        ASSERT_EQ(LoadStage(), 1) << c.difficulty << " " << c.stage;
        EXPECT_EQ(MapWidth, c.width) << c.difficulty << " " << c.stage;
    }
    Difficulty = 2;
    CurrentStageId = 8;
    // The easy folder does hold a map of stage 8, but it is not used as a substitute.
    EXPECT_EQ(LoadStage(), 0);   // no hard map of stage 8
}

// Stage and area count together: stage 9 has a variant in area 1 but not in area 2, and stage 25
// in areas 1 and 6 but not in 5. Above difficulty 0 the answer is 0 even for listed pairs.
TEST_F(StageLoadingTest, EasyVariants) {
    struct Case { short stage; short area; };
    const Case easy[] = {{9, 1}, {17, 1}, {18, 1}, {25, 1}, {29, 1}, {3, 2}, {4, 2}, {6, 2},
                         {10, 2}, {7, 3}, {23, 4}, {25, 6}, {27, 6}};
    const Case notEasy[] = {{8, 1}, {9, 2}, {7, 5}, {23, 6}, {25, 5}, {1, 1}};
    for (short difficulty = 0; difficulty <= 3; ++difficulty) {
        Difficulty = difficulty;
        for (const Case& c : easy) EXPECT_EQ(HasEasyMapVariant(c.stage, c.area), difficulty == 0 ? 1 : 0);
        for (const Case& c : notEasy) EXPECT_EQ(HasEasyMapVariant(c.stage, c.area), 0);
    }
}

// The returned area is the stage number divided by 100, rounded down, plus 1, so 320 gives 4. The
// cases run without a reset between them, so each call has to overwrite what the last one left,
// such as the rain of stage 3 before stage 4.
TEST_F(StageLoadingTest, ParallaxByStage) {
    struct Case { short stage; double d0, d1, d2; unsigned char rain; short area; };
    const Case cases[] = {
        {1, 8, 6, 4, 1, 1},        {3, 8, 6, 4, 1, 1},    {4, 4.5, 3, 1.5, 0, 1}, {2, 1.25, 1, 1, 0, 1},
        {9, 8, 4, 2, 0, 1},        {101, 1.25, 1, 1, 0, 2}, {102, 8, 4, 2, 0, 2},
        {307, 1.25, 1.125, 1, 0, 4}, {320, 1.25, 1.125, 1, 0, 4}, {301, 1.75, 1.5, 1.25, 0, 4},
        {501, 4, 1, 1, 0, 6},      {503, 1.25, 1, 1, 0, 6}, {524, 1.25, 1, 1, 0, 6}, {523, 1, 2, 1, 0, 6},
        {504, 8, 4, 2, 0, 6},      {700, 8, 4, 2, 0, 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InitStageParallax(c.stage), c.area) << c.stage;
        EXPECT_DOUBLE_EQ(ParallaxDivisors[0], c.d0) << c.stage;
        EXPECT_DOUBLE_EQ(ParallaxDivisors[1], c.d1) << c.stage;
        EXPECT_DOUBLE_EQ(ParallaxDivisors[2], c.d2) << c.stage;
        EXPECT_DOUBLE_EQ(ParallaxDivisors[3], 1.0) << c.stage;
        EXPECT_EQ(RainActive, c.rain) << c.stage;
    }
    // A stale drift is planted first. Stage 11 must replace it, and stage 12, which has none, must
    // set it back to 0.
    BackgroundDriftX = 3.0;
    InitStageParallax(11);
    EXPECT_DOUBLE_EQ(BackgroundDriftX, -1.6);
    InitStageParallax(12);
    EXPECT_DOUBLE_EQ(BackgroundDriftX, 0.0);
}

TEST_F(StageLoadingTest, SkyKeyAndAutomapCell) {
    // Area map pictures count eight to a palette row, so 0x0102 gives 1 x 8 + 2 = 10. The fill
    // value 0x08 is column 8, just past that range, which keeps untouched cells from matching the
    // stage.
    TestMap area(6, 3, 3, 16, 0x08);
    // Layer 2 holds stage numbers, and the loader searches it for the current stage, 1, to find
    // the automap cell.
    area.Set(2, 4, 2, TestMap::Chip(1));
    area.Set(2, 5, 2, TestMap::Chip(1));   // the first matching cell wins
    area.Set(0, 1, 1, 0x0102);             // palette row 1 column 2: picture 10
    area.Set(1, 1, 1, 0x0009);             // palette column 9: no picture
    // The other tests load without this file, so a missing area map does not fail a load.
    area.Write(dir, "data_noenc/map/easy/area01/areamap.fmf");
    CurrentStageId = 1;
    WriteStage(TestMap(10, 5), "data_noenc/map/easy/area01/map01.fmf");
    ASSERT_EQ(LoadStage(), 1);
    EXPECT_EQ(LoadedSkyPicture, 11);   // area 1, sky 1
    EXPECT_EQ(CurrentArea, 1);
    EXPECT_EQ(StageAutomapColumn, 4);
    EXPECT_EQ(StageAutomapRow, 2);
    EXPECT_EQ(AreaMapLayers[0][1][1], 10);
    EXPECT_EQ(AreaMapLayers[1][1][1], -1);
    EXPECT_EQ(AreaMapWidth, 6);
    // Stage 2 has no sky.
    CurrentStageId = 2;
    WriteStage(TestMap(10, 5), "data_noenc/map/easy/area01/map02.fmf");
    ASSERT_EQ(LoadStage(), 1);
    // The key of the first load, 11, must not survive into a stage without a sky.
    EXPECT_EQ(LoadedSkyPicture, -1);
}

}  // namespace
