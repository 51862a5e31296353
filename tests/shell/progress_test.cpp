/*
 * Checks the progress block, its checkpoint copy, the event flags, the save points and the map
 * percentage. These all live in globals, so a fixture resets them before and after each test.
 * Tests change the live values, call a function such as RecordCheckpoint or RestoreCheckpoint, and
 * compare the live side with the recorded one. The map tests also write small area map files into
 * a scratch folder, because the percentage sets visited cells against the cells a map file holds.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "shell/stage_loading.h"
#include "state/area_sprites.h"
#include "state/difficulty.h"
#include "state/input.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/work_dir.h"
#include "world/checkpoints.h"
#include "world/player.h"

namespace {

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgressState();
        ResetStageLoadingState();
        ResetAreaMapState();
        ResetStageSceneryState();
        ResetInputMappingState();
        CurrentStageId = 0;
        CurrentArea = 1;
        Difficulty = 1;
    }
    void TearDown() override {
        ResetProgressState();
        ResetStageLoadingState();
        ResetAreaMapState();
        ResetStageSceneryState();
        ResetInputMappingState();
        CurrentStageId = 0;
        CurrentArea = -1;
    }
};

TEST_F(ProgressTest, NewGameState) {
    PlayTime = 500;
    CheckpointStageId = 12;
    InitNewGame();
    EXPECT_EQ(PlayerHp, 300);
    EXPECT_EQ(PlayerMaxHp, 300);
    EXPECT_EQ(PlayerFuel, 30);
    EXPECT_EQ(PlayerMaxFuel, 30);
    EXPECT_EQ(CurrentWeapon, 1);
    EXPECT_EQ(DropRate, 45);
    EXPECT_EQ(WeaponLevel[1], 0);
    EXPECT_EQ(WeaponEnergy[1], 0);
    // Only weapon 1 starts at level 0. The others hold -1 in both arrays, so 0 and -1 are
    // different states here.
    for (int w : {0, 2, 7}) {
        EXPECT_EQ(WeaponLevel[w], -1);
        EXPECT_EQ(WeaponEnergy[w], -1);
    }
    EXPECT_EQ(PlayTime, 0u);
    EXPECT_EQ(PlayerFacing, 3);
    EXPECT_EQ(PlayerCircleDy[2], -14);
    // The checkpoint recorded at once, while the stage id is still 0.
    EXPECT_EQ(CheckpointStageId, 0);
    EXPECT_EQ(CheckpointProgress.playerHp, 300);
}

TEST_F(ProgressTest, RetryRestoresEveryFieldButTheDropRate) {
    InitNewGame();
    CurrentStageId = 5;
    PlayerFacing = 0;
    CheckpointNumber = 2;
    // A recognisable value in every byte of the block.
    unsigned char* bytes = reinterpret_cast<unsigned char*>(&LiveProgress);
    // Neighbouring bytes differ (1, 14, 27 and so on), and the pattern repeats only after 256
    // bytes, so a field that is skipped or shifted shows in the memcmp below.
    for (std::size_t i = 0; i < sizeof LiveProgress; ++i) bytes[i] = static_cast<unsigned char>(i * 13 + 1);
    // Set after the fill, which covers the drop rate too; the other order would leave a pattern
    // value here.
    DropRate = 20;
    RecordCheckpoint();
    EXPECT_EQ(DropRate, 30);   // a checkpoint in a new stage lifts a low drop rate
    EXPECT_EQ(CheckpointStageId, 5);
    ProgressState recorded = LiveProgress;

    // Wipes the live block so that a match afterwards can come only from the checkpoint. PlayTime
    // is changed as well, but a retry does not wind it back.
    for (std::size_t i = 0; i < sizeof LiveProgress; ++i) bytes[i] = 0xEE;
    PlayerMaxHp = 999;
    CurrentStageId = 9;
    PlayerFacing = 3;
    CheckpointNumber = 7;
    PlayTime = 1234;
    RestoreCheckpoint();

    EXPECT_EQ(CurrentStageId, 5);
    EXPECT_EQ(PlayerFacing, 0);
    EXPECT_EQ(CheckpointNumber, 2);
    EXPECT_EQ(DropRate, 45);
    EXPECT_EQ(PlayTime, 1234u);
    // The restore sets the drop rate to 45 where 30 was recorded, so the expected copy takes that
    // one change before the whole blocks are compared.
    recorded.dropRate = 45;
    EXPECT_EQ(std::memcmp(&recorded, &LiveProgress, sizeof recorded), 0);
}

TEST_F(ProgressTest, CheckpointInTheSameStageKeepsTheDropRate) {
    CurrentStageId = 5;
    CheckpointStageId = 5;
    DropRate = 20;
    RecordCheckpoint();
    EXPECT_EQ(DropRate, 20);
}

TEST_F(ProgressTest, EventFlagBits) {
    struct Case { short flag; int word; unsigned int bit; };
    // Each word holds 31 flags and leaves bit 0 unused: the word is flag / 31 and the bit is flag
    // % 31 + 1. Flag 53 gives word 1 and 53 - 31 + 1 = bit 23. The first index is the area number
    // less one.
    const Case cases[] = {{0, 0, 1u << 1}, {30, 0, 1u << 31}, {31, 1, 1u << 1}, {53, 1, 1u << 23},
                          {54, 1, 1u << 24}, {61, 1, 1u << 31}};
    for (const Case& c : cases) {
        std::memset(LiveProgress.areaEventFlags, 0, sizeof LiveProgress.areaEventFlags);
        CurrentArea = 2;
        SetAreaEventFlag(c.flag);
        EXPECT_EQ(static_cast<unsigned int>(AreaEventFlags[1][c.word]), c.bit) << c.flag;
        EXPECT_EQ(AreaEventFlags[1][1 - c.word], 0) << c.flag;
        EXPECT_EQ(TestAreaEventFlag(c.flag), 1) << c.flag;
        CurrentArea = 3;
        EXPECT_EQ(TestAreaEventFlag(c.flag), 0) << c.flag;
    }
}

TEST_F(ProgressTest, OutOfRangeFlagsDoNothing) {
    // Two words of 31 flags end at flag 61, so 62 is the first number out of range.
    for (short n : {62, -1, -32768, 1000, 32767}) {
        SetAreaEventFlag(n);
        EXPECT_EQ(TestAreaEventFlag(n), 0) << n;
    }
    CurrentArea = -1;   // no area loaded
    SetAreaEventFlag(3);
    EXPECT_EQ(TestAreaEventFlag(3), 0);
    CurrentArea = 7;
    SetAreaEventFlag(3);
    ProgressState clean{};
    // Compares the flags of all areas with a zeroed block, so a write that strayed into another
    // area's words would show too.
    EXPECT_EQ(std::memcmp(LiveProgress.areaEventFlags, clean.areaEventFlags, sizeof clean.areaEventFlags), 0);
}

TEST_F(ProgressTest, SavePointRecordsOnceAndIgnoresBadNumbers) {
    InitNewGame();
    CurrentStageId = 7;
    SaveMarks[3] = 1;
    PlayerHp = 120;
    ActivateSavePoint(3, 0);
    EXPECT_EQ(SaveMarks[3], 0);
    EXPECT_EQ(CheckpointNumber, 3);
    EXPECT_EQ(CheckpointStageId, 7);
    EXPECT_EQ(CheckpointProgress.playerHp, 120);
    PlayerHp = 50;
    ActivateSavePoint(3, 1);   // later frames do not record again
    EXPECT_EQ(CheckpointProgress.playerHp, 120);
    for (short n : {-1, 9, 200}) {
        ActivateSavePoint(n, 0);
        EXPECT_EQ(CheckpointNumber, 3) << n;
    }
    // With this mode set, even a valid save point, number 4, records nothing.
    ScriptedInputMode = 2;
    ActivateSavePoint(4, 0);
    EXPECT_EQ(CheckpointNumber, 3);
}

TEST_F(ProgressTest, SavePointEventsSetTheirFlagOnce) {
    CurrentStageId = 415;
    CurrentArea = 5;
    ActivateSavePoint(0, 0);
    EXPECT_EQ(TestAreaEventFlag(12), 1);
    CurrentStageId = 416;
    ActivateSavePoint(0, 0);
    EXPECT_EQ(TestAreaEventFlag(8), 0);
}

// Area maps of 16-bit cells with layer 0 present where the mask says so.
void WriteAreaMap(const ScopedWorkDir& dir, int area, int width, int height, int presentCells) {
    std::string bytes = "FMF_";
    auto u32 = [&bytes](unsigned v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(v >> (8 * i)));
    };
    // The header gives the data size first: three layers of two-byte cells, so an 8 x 5 map has 40
    // * 3 * 2 = 240 bytes. Numbers go out low byte first.
    const int cells = width * height;
    u32(static_cast<unsigned>(cells * 3 * 2));
    u32(static_cast<unsigned>(width));
    u32(static_cast<unsigned>(height));
    bytes += std::string{32, 32, 3, 16};
    // The layers follow one another whole, each row by row. Only layer 0 decides which cells are
    // present; the other two are filled with 0xFFFF.
    for (int layer = 0; layer < 3; ++layer) {
        for (int i = 0; i < cells; ++i) {
            // A picture value whose palette column is 8 or more draws nothing.
            const int v = layer == 0 ? (i < presentCells ? 1 : 0x08) : 0xFFFF;
            bytes.push_back(static_cast<char>(v & 0xFF));
            bytes.push_back(static_cast<char>(v >> 8));
        }
    }
    char path[64];
    std::snprintf(path, sizeof path, "data_noenc/map/easy/area%02d/areamap.fmf", area);
    dir.WriteFile(path, bytes);
}

TEST_F(ProgressTest, MapPercentAddsAreaPercentagesOverSix) {
    ScopedWorkDir dir;
    // Area 1: 40 present cells (8 x 5, row-major fill of 40), 10 visited: 25.
    WriteAreaMap(dir, 1, 8, 5, 40);
    // VisitedCells is indexed by area less one, then column, then row. The ten cells are the whole
    // first row and two of the second, and 10 * 100 / 40 gives 25.
    for (int i = 0; i < 10; ++i) VisitedCells[0][i % 8][i / 8] = 1;
    VisitedCells[0][7][4] = 0;
    // Area 2: 3 present cells, all visited, plus visited cells that are not present: 100.
    WriteAreaMap(dir, 2, 4, 4, 3);
    for (int c = 0; c < 4; ++c) VisitedCells[1][c][0] = 1;
    VisitedCells[1][3][3] = 1;
    // Area 3: an area map without a picture cell adds 0 and divides by nothing.
    WriteAreaMap(dir, 3, 4, 4, 0);
    VisitedCells[2][0][0] = 1;
    // Areas 4-6 have no area map file: they add 0, not the previous area's count.
    for (int c = 0; c < 4; ++c) VisitedCells[3][c][0] = 1;
    // The sum is divided by six even though three areas have no file: 125 / 6 is 20 in whole
    // numbers.
    EXPECT_EQ(ComputeMapPercent(0), (25 + 100) / 6);
    // The checkpoint copy is counted separately.
    EXPECT_EQ(ComputeMapPercent(1), 0);
    RecordCheckpoint();
    EXPECT_EQ(ComputeMapPercent(1), (25 + 100) / 6);
}

TEST_F(ProgressTest, MapPercentIsLimitedToTheTable) {
    ScopedWorkDir dir;
    // An area map wider than the automap keeps its first 50 x 25 cells.
    WriteAreaMap(dir, 1, 60, 30, 60 * 30);
    for (int c = 0; c < 50; ++c)
        for (int r = 0; r < 25; ++r) VisitedCells[0][c][r] = 1;
    // Both sides of the ratio must be cut to 1250 cells. Measured against all 1800, the area would
    // count 69 and the result would be 11, not 16.
    EXPECT_EQ(ComputeMapPercent(0), 100 / 6);
    EXPECT_EQ(AreaMapWidth, 50);
    EXPECT_EQ(AreaMapHeight, 25);
}

}  // namespace
