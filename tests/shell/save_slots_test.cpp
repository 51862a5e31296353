/*
 * Checks that a game saved to a numbered slot comes back unchanged, and that damaged, truncated or
 * half-written files neither load nor spoil what is already there. The fixture puts the global
 * game state at a known start and gives each test a work folder, where the slots lie under
 * Option/sav. A typical test fills the globals, writes a slot, disturbs the globals and reads the
 * slot back, comparing the state as one flat list of numbers. Saving and loading also move
 * CurrentSaveSlot and the checkpoint copy, so the order of these calls matters to what a
 * comparison finds.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "saves/save_slots.h"
#include "shell/stage_loading.h"
#include "state/area_sprites.h"
#include "state/difficulty.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/golden_files.h"
#include "support/work_dir.h"
#include "system/files.h"
#include "world/checkpoints.h"
#include "world/player.h"

namespace {

// Positions in the line (0-based) that the tests change.
constexpr int AtDifficulty = 5;
// The first five numbers are the date, so the header starts at 5. The map percent at 9 has no
// constant here; the golden test addresses it directly.
constexpr int AtStageId = 6;
constexpr int AtPlayTime = 7;
constexpr int AtItemsPercent = 8;
constexpr int AtCheckpoint = 10;
constexpr int AtFacing = 11;
// Each area stores its two event flags and then its cells, so the first area's flags take 12 and
// 13 and its cells start at 14.
constexpr int AtFirstCell = 14;
// Follows from the area blocks: 12 + 6 areas * (2 flags + 50 * 25 cells) = 7524.
constexpr int AtItemsCollected = 7524;
constexpr int AtDropCounter = 7528;
constexpr int AtSpeedLevel = 7533;
constexpr int AtCurrentWeapon = 7534;
// The weapons are stored one after another as energy, level and boost timer, so levels lie three
// apart: weapon 0 at 7536, weapon 4 at 7536 + 3 * 4 = 7548.
constexpr int AtFirstWeaponLevel = 7536;
// Eight weapons of three numbers fill 7535 to 7558 and the upgrade points take 7559, which puts
// the first key item at 7560.
constexpr int AtHasGlasses = 7560;
constexpr int AtKeyCount = 7563;

class SaveSlotsTest : public ::testing::Test {
protected:
    // The slots, progress and checkpoint are globals shared by the whole test program, so they are
    // reset before InitNewGame builds the start state. The stage stays 0 here, a value the slot
    // reader refuses: a test that wants to read its slot back has to set a stage first.
    void SetUp() override {
        ResetProgressState();
        ResetStageLoadingState();
        ResetAreaMapState();
        ResetStageSceneryState();
        ResetSaveSlots();
        CurrentStageId = 0;
        CurrentArea = -1;
        Difficulty = 1;
        PlayerFacing = 3;
        InitNewGame();
        // Saving does not create this folder itself, so without this step the writes in the tests
        // would fail.
        work_.MakeFolder("Option/sav");
    }
    void TearDown() override {
        // Lifts the simulated write limit, so that a test that ends early cannot make the saves of
        // later tests fail.
        FailPlainWritesAfter(-1);
        ResetProgressState();
        ResetStageLoadingState();
        ResetAreaMapState();
        ResetStageSceneryState();
        ResetSaveSlots();
        CurrentStageId = 0;
        Difficulty = 1;
    }

    // A game well into play: every field of the progress state off its start value.
    static void MakeGameInProgress() {
        // Nothing here touches the checkpoint copy. A test that compares the state before saving
        // with the state after loading must call RecordCheckpoint too, because the items percent
        // is worked out from that copy.
        Difficulty = 2;
        CurrentStageId = 415;
        CheckpointNumber = 3;
        PlayerFacing = 1;
        PlayTime = 123456;
        for (int a = 0; a < AreaCount; ++a) {
            AreaEventFlags[a][0] = -7 - a;          // every bit pattern survives, signs too
            AreaEventFlags[a][1] = 0x40000000 + a;
            for (int c = 0; c < VisitedColumns; ++c) {
                for (int r = 0; r < VisitedRows; ++r) {
                    // The last cell, [5][49][24], gives 5 + 147 + 24 = 176, a multiple of 4, so it
                    // is visited; a block read one place short would show there.
                    VisitedCells[a][c][r] = (a + c * 3 + r) % 4 == 0 ? 1 : 0;
                }
            }
        }
        ItemsCollected = 41;
        PlayerMaxHp = 450;
        PlayerHp = 77;
        DropAccumulator = -5000;
        DropCounter = 6;
        DropRate = 20;
        PlayerMaxFuel = 120;
        PlayerFuel = 33;
        FuelRechargeDelay = 12;
        PlayerSpeedLevel = 4;
        CurrentWeapon = 6;
        for (int w = 0; w < WeaponCount; ++w) {
            WeaponEnergy[w] = static_cast<short>(w % 3 == 0 ? -1 : 100 * w);
            // Runs through the whole range the reader accepts, -1 to 5: weapon 0 gets -1, weapon 1
            // gets 0, weapon 6 gets 5, and weapon 7 starts again at -1.
            WeaponLevel[w] = static_cast<short>(w % 7 - 1);
            WeaponBoostTimer[w] = static_cast<short>(60 * w);
        }
        UpgradePoints = 9;
        HasGlasses = 1;
        HasRolling = 0;
        HasGlasses2 = 1;
        KeyCount = 2;
        for (int a = 0; a < AreaCount; ++a) {
            AreaMapOwned[a] = a % 2 == 0 ? 1 : 0;
        }
        AutomapSeenFlag = 1;
    }

    // The whole game state a slot holds, in file order, without the date.
    static std::vector<int> GameValues() {
        // Static keeps the several thousand ints off the stack; the returned vector is a copy, so
        // a later call does not alter an earlier result.
        static int values[SaveSlotValueCount];
        CollectSaveSlotValues(values);
        // Skipping the five date numbers lets two snapshots taken in different minutes compare
        // equal.
        return std::vector<int>(values + 5, values + SaveSlotValueCount);
    }

    // Pads to two digits, so slot 7 is save07.dat and slot 12 is save12.dat.
    std::string Slot(int slot) const {
        return work_.ReadFile("Option/sav/save" + std::string(slot < 10 ? "0" : "") + std::to_string(slot) + ".dat");
    }

    // Stops at the first thing that is not an int, so stray text shows up as a count that is too
    // small rather than as an error.
    static std::vector<int> Numbers(const std::string& line) {
        std::istringstream in(line);
        std::vector<int> numbers;
        int n = 0;
        while (in >> n) {
            numbers.push_back(n);
        }
        return numbers;
    }

    // The inverse of Numbers for a well-formed slot. Comparing Line(Numbers(text)) with text
    // therefore also catches double spaces, leading zeros and a wrong line end.
    static std::string Line(const std::vector<int>& numbers) {
        std::string line;
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            line += (i == 0 ? "" : " ") + std::to_string(numbers[i]);
        }
        return line + "\r\n";
    }

    // Summary mode hands the date and header to the caller through the pointers. The values are
    // dropped here because the tests that use this helper ask just whether the slot is accepted.
    static bool ReadSummary(short slot) {
        int date[5] = {};
        short header[6] = {};
        return ReadSaveSlot(slot, true, &date[0], &date[1], &date[2], &date[3], &date[4], &header[0], &header[1],
                            &header[2], &header[3], &header[4], &header[5]);
    }
    // Full mode puts the values into the game state instead, so all eleven output pointers are
    // null.
    static bool ReadFull(short slot) {
        return ReadSaveSlot(slot, false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr);
    }

    ScopedWorkDir work_;
};

TEST_F(SaveSlotsTest, AFullProgressStateComesBackFromItsSlot) {
    MakeGameInProgress();
    // Must come before the snapshot: loading records a checkpoint, and the items percent follows
    // the checkpoint copy. Without this call the snapshot would hold the percent of the old copy
    // and differ from the loaded game.
    RecordCheckpoint();
    const std::vector<int> saved = GameValues();
    ASSERT_TRUE(WriteSaveSlot(7));
    EXPECT_EQ(CurrentSaveSlot, 7);

    // The file: one line of 7571 numbers with single spaces, then CR LF.
    const std::string text = Slot(7);
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    EXPECT_EQ(text.find("  "), std::string::npos);
    EXPECT_NE(text[0], ' ');
    EXPECT_EQ(text.find_first_not_of("-0123456789 \r\n"), std::string::npos);
    EXPECT_EQ(Numbers(text).size(), static_cast<std::size_t>(SaveSlotValueCount));
    EXPECT_TRUE(Line(Numbers(text)) == text);

    // The summary: the date of saving and the header, the game untouched.
    LocalDateTime now {};
    // Read after the save, so the minute may have turned over in between; the checks below compare
    // the date but leave out hour and minute.
    GetLocalDateTime(&now);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    short difficulty = 0, stage = 0, items = 0, map = 0, maxHp = 0, hp = 0;
    // Moves the globals away from the saved game, so a summary read that leaked values into them
    // would be noticed.
    InitNewGame();
    const std::vector<int> fresh = GameValues();
    ASSERT_TRUE(ReadSaveSlot(7, true, &year, &month, &day, &hour, &minute, &difficulty, &stage, &items, &map,
                             &maxHp, &hp));
    EXPECT_EQ(year, now.year);
    EXPECT_EQ(month, now.month);
    EXPECT_EQ(day, now.day);
    EXPECT_EQ(difficulty, 2);
    EXPECT_EQ(stage, 415);
    // Integer division: 4100 / 63 is 65, the fraction cut off.
    EXPECT_EQ(items, 41 * 100 / 63);
    EXPECT_EQ(map, 0);   // no area maps in this folder
    EXPECT_EQ(maxHp, 450);
    EXPECT_EQ(hp, 77);
    EXPECT_EQ(GameValues(), fresh);
    EXPECT_EQ(CurrentSaveSlot, 7);

    // The full read: every value back, recorded as the checkpoint.
    CurrentSaveSlot = -1;
    ASSERT_TRUE(ReadFull(7));
    EXPECT_EQ(GameValues(), saved);
    EXPECT_EQ(CurrentSaveSlot, 7);
    EXPECT_EQ(CheckpointStageId, 415);
    EXPECT_EQ(CheckpointRecordedNumber, 3);
    EXPECT_EQ(CheckpointFacing, 1);
    EXPECT_EQ(CheckpointProgress.playerHp, 77);
    EXPECT_EQ(CheckpointProgress.visitedCells[5][49][24], LiveProgress.visitedCells[5][49][24]);
    EXPECT_EQ(CheckpointProgress.areaEventFlags[3][1], 0x40000003);
}

// The golden slot: a game on HARD in stage 415, every field of the progress
// state a value of its own (the visited cells a pattern that no swap of areas,
// columns or rows keeps).
TEST_F(SaveSlotsTest, GoldenSlotReadsFieldByFieldAndWritesBackByteForByte) {
    const std::string golden = GoldenFile("Option/sav/save07.dat");
    work_.WriteFile("Option/sav/save07.dat", golden);
    const auto visited = [](int area, int column, int row) {
        // The different weights reveal mixed-up indexes: in area 0, column 0 row 1 gives 3 and is
        // visited, while column 1 row 0 gives 2 and is not.
        const int step = (area + 2 * column + 3 * row) % 7;
        return step == 0 || step == 3;
    };

    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    short difficulty = 0, stage = 0, items = 0, map = 0, maxHp = 0, hp = 0;
    ASSERT_TRUE(ReadSaveSlot(7, true, &year, &month, &day, &hour, &minute, &difficulty, &stage, &items, &map,
                             &maxHp, &hp));
    EXPECT_EQ(year, 2031);
    EXPECT_EQ(month, 7);
    EXPECT_EQ(day, 19);
    EXPECT_EQ(hour, 13);
    EXPECT_EQ(minute, 42);
    EXPECT_EQ(difficulty, 2);
    EXPECT_EQ(stage, 415);
    EXPECT_EQ(items, 65);
    EXPECT_EQ(map, 37);
    EXPECT_EQ(maxHp, 450);
    EXPECT_EQ(hp, 377);

    ASSERT_TRUE(ReadFull(7));
    EXPECT_EQ(Difficulty, 2);
    EXPECT_EQ(CurrentStageId, 415);
    EXPECT_EQ(PlayTime, 123457u);
    EXPECT_EQ(CheckpointNumber, 3);
    EXPECT_EQ(PlayerFacing, 1);
    // Counts mismatches and reports one number, since a shifted block would otherwise print
    // thousands of failures.
    int cellsOff = 0;
    for (int a = 0; a < AreaCount; ++a) {
        EXPECT_EQ(AreaEventFlags[a][0], -7001 - a) << "area " << a + 1;
        // The area number goes into two bytes at once: the third area (a = 2) holds 0x40000207.
        EXPECT_EQ(AreaEventFlags[a][1], 0x40000000 + 0x101 * a + 5) << "area " << a + 1;
        for (int c = 0; c < VisitedColumns; ++c) {
            for (int r = 0; r < VisitedRows; ++r) {
                cellsOff += VisitedCells[a][c][r] != (visited(a, c, r) ? 1 : 0);
            }
        }
    }
    EXPECT_EQ(cellsOff, 0) << "visited cells out of place";
    EXPECT_EQ(ItemsCollected, 41);
    EXPECT_EQ(PlayerMaxHp, 450);
    EXPECT_EQ(PlayerHp, 377);
    EXPECT_EQ(DropAccumulator, -5123);
    EXPECT_EQ(DropCounter, 6);
    EXPECT_EQ(DropRate, 37);   // above the floor a checkpoint in a new stage raises it to
    EXPECT_EQ(PlayerMaxFuel, 120);
    EXPECT_EQ(PlayerFuel, 88);
    EXPECT_EQ(FuelRechargeDelay, 12);
    EXPECT_EQ(PlayerSpeedLevel, 4);
    EXPECT_EQ(CurrentWeapon, 7);
    const short energy[WeaponCount] = {1000, 1111, -1, 1333, 1444, 1555, 1666, 1777};
    const short level[WeaponCount] = {5, 0, -1, 1, 2, 3, 4, 5};
    for (int w = 0; w < WeaponCount; ++w) {
        EXPECT_EQ(WeaponEnergy[w], energy[w]) << "weapon " << w;
        EXPECT_EQ(WeaponLevel[w], level[w]) << "weapon " << w;
        EXPECT_EQ(WeaponBoostTimer[w], 30 * w + 15) << "weapon " << w;
    }
    EXPECT_EQ(UpgradePoints, 19);
    EXPECT_EQ(HasGlasses, 1);
    EXPECT_EQ(HasRolling, 0);
    EXPECT_EQ(HasGlasses2, 1);
    EXPECT_EQ(KeyCount, 3);
    const unsigned char mapOwned[AreaCount] = {1, 0, 0, 1, 1, 0};
    for (int a = 0; a < AreaCount; ++a) {
        EXPECT_EQ(AreaMapOwned[a], mapOwned[a]) << "area " << a + 1;
    }
    EXPECT_EQ(AutomapSeenFlag, 1);

    // The codec gives the line back as it was.
    static int values[SaveSlotValueCount];
    // Goes straight from file to values to text without the game state, so a failure here points
    // to parsing or formatting, not to the globals.
    ASSERT_TRUE(ReadSaveSlotValues("Option/sav/save07.dat", values));
    static char line[SaveSlotLineCapacity];
    const int length = FormatSaveSlotLine(values, line, sizeof line);
    ASSERT_GT(length, 0);
    EXPECT_TRUE(std::string(line, static_cast<std::size_t>(length)) == golden);

    // Saved again, the game writes the same line but for the date of now and
    // the map percent of the area maps at hand (none here).
    LocalDateTime before {};
    // The clock is read on both sides of the write. If the minute turns during the save, the
    // stored date still matches one of the two readings.
    GetLocalDateTime(&before);
    // Emptied first, so the text compared below must come from the new write and not from the
    // golden file still lying there.
    work_.WriteFile("Option/sav/save07.dat", "");
    ASSERT_TRUE(WriteSaveSlot(7));
    LocalDateTime after {};
    GetLocalDateTime(&after);
    const std::vector<int> written = Numbers(Slot(7));
    ASSERT_EQ(written.size(), static_cast<std::size_t>(SaveSlotValueCount));
    const std::vector<int> dateBefore = {before.year, before.month, before.day, before.hour, before.minute};
    const std::vector<int> dateAfter = {after.year, after.month, after.day, after.hour, after.minute};
    const std::vector<int> date(written.begin(), written.begin() + 5);
    EXPECT_TRUE(date == dateBefore || date == dateAfter);
    std::vector<int> expected = Numbers(golden);
    std::copy(date.begin(), date.end(), expected.begin());
    // Index 9 is the map percent: 37 in the golden file, 0 when computed without area maps.
    expected[9] = 0;
    EXPECT_TRUE(Slot(7) == Line(expected));
}

TEST_F(SaveSlotsTest, ItemsPercentComesFromTheCheckpointCopy) {
    struct Case {
        short difficulty;
        short checkpointItems;
        int percent;
    } cases[] = {{0, 59, 98}, {1, 30, 50}, {2, 63, 100}, {3, 10, 15}, {0, 70, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty * 1000 + c.checkpointItems);
        Difficulty = c.difficulty;
        CurrentStageId = 1;
        CheckpointProgress.itemsCollected = c.checkpointItems;
        // Kept apart from the checkpoint counts, to show that the percent and the stored item
        // count have different sources.
        ItemsCollected = 5;
        ASSERT_TRUE(WriteSaveSlot(0));
        const std::vector<int> numbers = Numbers(Slot(0));
        ASSERT_EQ(numbers.size(), static_cast<std::size_t>(SaveSlotValueCount));
        EXPECT_EQ(numbers[AtItemsPercent], c.percent);
        EXPECT_EQ(numbers[AtItemsCollected], 5);   // the live count
    }
}

TEST_F(SaveSlotsTest, SlotNamesAndSlotsOutsideTheList) {
    CurrentStageId = 1;
    ASSERT_TRUE(WriteSaveSlot(7));
    EXPECT_TRUE(work_.Exists("Option/sav/save07.dat"));
    ASSERT_TRUE(WriteSaveSlot(59));
    EXPECT_TRUE(work_.Exists("Option/sav/save59.dat"));
    EXPECT_FALSE(WriteSaveSlot(60));
    EXPECT_FALSE(WriteSaveSlot(-1));
    // The two refused writes leave the current slot at the last one that succeeded.
    EXPECT_EQ(CurrentSaveSlot, 59);
    EXPECT_FALSE(ReadSummary(60));
    EXPECT_FALSE(ReadFull(-1));
    // Counts the folder's entries: a refused slot number must not leave a file under any name,
    // such as save60.dat.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("Option/sav"), std::filesystem::directory_iterator()),
              2);
}

TEST_F(SaveSlotsTest, ASlotWithAFileThatCannotBeReadIsThereButDamaged) {
    CurrentStageId = 1;
    ASSERT_TRUE(WriteSaveSlot(2));
    work_.WriteFile("Option/sav/save03.dat", "2026 1 2\r\n");
    work_.WriteFile("Option/sav/save04.dat", "");
    // Existence and readability are separate answers, so a damaged slot can be told from an empty
    // one.
    struct Case {
        short slot;
        bool exists;
        bool readable;
    };
    const Case cases[] = {{2, true, true}, {3, true, false}, {4, true, false}, {5, false, false},
                          {-1, false, false}, {60, false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(SaveSlotFileExists(c.slot), c.exists) << c.slot;
        EXPECT_EQ(ReadSummary(c.slot), c.readable) << c.slot;
    }
    std::filesystem::remove_all("Option");
    EXPECT_FALSE(SaveSlotFileExists(2)) << "without the folder";
}

TEST_F(SaveSlotsTest, WithoutTheFolderNothingIsWrittenOrCreated) {
    std::filesystem::remove_all("Option");
    CurrentStageId = 1;
    CurrentSaveSlot = 4;
    EXPECT_FALSE(WriteSaveSlot(3));
    EXPECT_FALSE(std::filesystem::exists("Option"));
    EXPECT_EQ(CurrentSaveSlot, 4);   // the play time keeps going to the slot that exists
    EXPECT_FALSE(ReadSummary(3));
}

TEST_F(SaveSlotsTest, DamagedSlotsAreRefusedAndChangeNothing) {
    MakeGameInProgress();
    ASSERT_TRUE(WriteSaveSlot(1));
    const std::string good = Slot(1);
    const std::vector<int> valid = Numbers(good);
    // Changes one number and rebuilds the line, so the count and layout stay valid and a refusal
    // can come only from that value.
    const auto with = [&valid](int at, int value) {
        std::vector<int> numbers = valid;
        numbers[at] = value;
        return Line(numbers);
    };
    std::vector<int> shorter(valid.begin(), valid.end() - 1);
    std::vector<int> longer = valid;
    longer.push_back(0);
    const std::string body = good.substr(0, good.size() - 2);

    struct Case {
        const char* what;
        std::string text;
        bool readable;
    };
    // Single-value cases sit at the edges of the accepted ranges, such as stage 599 against 600.
    // In the last case the first space from position 60 on lies among the one-digit cells, so
    // replacing one character swaps exactly one number and the count still fits.
    const Case cases[] = {
        {"the slot as written", good, true},
        {"no line break", body, true},
        {"LF only and trailing blanks", body + " \n\n", true},
        {"empty file", "", false},
        {"one number short", Line(shorter), false},
        {"one number too many", Line(longer), false},
        {"letters after the numbers", body + " x\r\n", false},
        {"letters inside a number", good.substr(0, 40) + "a" + good.substr(41), false},
        {"a lone minus sign", with(AtFirstCell, 0).replace(0, 0, "- "), false},
        {"negative difficulty", with(AtDifficulty, -1), false},
        {"difficulty 4", with(AtDifficulty, 4), false},
        {"stage 0", with(AtStageId, 0), false},
        {"stage of area 7", with(AtStageId, 600), false},
        {"stage 599", with(AtStageId, 599), true},
        {"negative play time", with(AtPlayTime, -1), false},
        {"play time past its limit", with(AtPlayTime, 0x10000000), false},
        {"checkpoint 9", with(AtCheckpoint, 9), false},
        {"checkpoint -1", with(AtCheckpoint, -1), false},
        {"facing 4", with(AtFacing, 4), false},
        {"drop counter 8", with(AtDropCounter, 8), false},
        {"speed level 6", with(AtSpeedLevel, 6), false},
        {"weapon 8", with(AtCurrentWeapon, 8), false},
        {"weapon -1", with(AtCurrentWeapon, -1), false},
        {"weapon level 6", with(AtFirstWeaponLevel + 3 * 4, 6), false},
        {"weapon level -2", with(AtFirstWeaponLevel, -2), false},
        {"four keys", with(AtKeyCount, 4), false},
        {"negative keys", with(AtKeyCount, -1), false},
        // Values that pick nothing from a table are taken as they come.
        {"negative item count", with(AtItemsCollected, -3), true},
        {"visited cell 5", with(AtFirstCell, 5), true},
        {"key item flag 2", with(AtHasGlasses, 2), true},
        {"a number past the int range", with(AtFirstCell, 0).replace(good.find(' ', 60) + 1, 1, "99999999999"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        work_.WriteFile("Option/sav/save02.dat", c.text);
        // Starts each case from a game unlike the one in the file, so even a partly loaded slot
        // would change the snapshot.
        InitNewGame();
        CurrentSaveSlot = 1;
        const std::vector<int> before = GameValues();
        EXPECT_EQ(ReadSummary(2), c.readable);
        // Holds for good slots too: a summary read leaves the game alone.
        EXPECT_EQ(GameValues(), before);
        EXPECT_EQ(ReadFull(2), c.readable);
        if (!c.readable) {
            // A refused slot must be checked in full before its first value reaches the game;
            // storing while parsing would fail here for errors late in the line.
            EXPECT_EQ(GameValues(), before);
            EXPECT_EQ(CurrentSaveSlot, 1);
        } else {
            EXPECT_EQ(CurrentSaveSlot, 2);
        }
    }

    // Read as the text says: a cell other than 0 is visited, only 1 sets a key item.
    work_.WriteFile("Option/sav/save02.dat", with(AtHasGlasses, 2));
    ASSERT_TRUE(ReadFull(2));
    EXPECT_EQ(HasGlasses, 0);
    work_.WriteFile("Option/sav/save02.dat", with(AtFirstCell, -5));
    ASSERT_TRUE(ReadFull(2));
    EXPECT_EQ(VisitedCells[0][0][0], 1);
}

TEST_F(SaveSlotsTest, ASlotCutShortAtAnyLengthIsRefused) {
    MakeGameInProgress();
    ASSERT_TRUE(WriteSaveSlot(0));
    const std::string good = Slot(0);
    // The file is cut in place through its path; each round shortens it further, so it need not be
    // written again.
    const std::string path = work_.Path() + "/Option/sav/save00.dat";
    // Every cut before the last digit loses at least one number; only the line
    // break may go missing. Both modes share one reader: the summary is tried
    // at the lengths around the end and at a spread of others.
    const std::size_t lastDigit = good.size() - 3;
    // Starts one byte short of the full file and ends at length 0. The lengths size - 1 and size -
    // 2 lose just line-break bytes and stay readable; size - 3 drops the last flag's one digit,
    // leaving a number too few.
    for (std::size_t length = good.size(); length-- > 0;) {
        ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(length)), 0);
        const bool readable = length > lastDigit;
        if (length + 8 > good.size() || length % 61 == 0) {
            ASSERT_EQ(ReadSummary(0), readable) << "cut at " << length;
        }
        ASSERT_EQ(ReadFull(0), readable) << "cut at " << length;
    }
}

TEST_F(SaveSlotsTest, AnInterruptedWriteLeavesTheOldSlotReadable) {
    MakeGameInProgress();
    // Aligns the checkpoint copy with the live game before the snapshot, as the final comparison
    // follows a full read, which records a checkpoint.
    RecordCheckpoint();
    ASSERT_TRUE(WriteSaveSlot(5));
    const std::string old = Slot(5);
    const std::vector<int> oldGame = GameValues();

    InitNewGame();
    CurrentStageId = 2;
    CurrentSaveSlot = 9;
    static int next[SaveSlotValueCount];
    CollectSaveSlotValues(next);
    static char line[SaveSlotLineCapacity];
    // Kept as long long because the braced list in the loop below needs a single type for all its
    // elements.
    const long long nextLength = FormatSaveSlotLine(next, line, sizeof line);
    // Makes sure the 4000-byte limit really falls inside the line and interrupts the write.
    ASSERT_GT(nextLength, 4000);
    // The limits fail the write before the first byte, after one byte, part way through and one
    // byte before the end.
    for (const long long allowed : {0LL, 1LL, 4000LL, nextLength - 1}) {
        SCOPED_TRACE(allowed);
        FailPlainWritesAfter(allowed);
        EXPECT_FALSE(WriteSaveSlot(5));
        FailPlainWritesAfter(-1);
        // A failed save must not make its slot the current one, or later play time updates would
        // go to slot 5.
        EXPECT_EQ(CurrentSaveSlot, 9);
        EXPECT_TRUE(Slot(5) == old);
        EXPECT_FALSE(work_.Exists("Option/sav/save05.dat.part"));
    }
    ASSERT_TRUE(ReadFull(5));
    EXPECT_EQ(GameValues(), oldGame);
}

TEST_F(SaveSlotsTest, WhatAKilledWriteLeftGoesWithTheNextWriteOrTheNextListing) {
    CurrentStageId = 1;
    ASSERT_TRUE(WriteSaveSlot(7));
    const std::string good = Slot(7);
    // A kill during the write leaves the part written so far beside the slot.
    work_.WriteFile("Option/sav/save07.dat.part", "2026 1 2");
    work_.WriteFile("Option/sav/save59.dat.part", "2026");
    work_.WriteFile("Option/sav/notes.part", "not a slot's");
    EXPECT_TRUE(ReadSummary(7)) << "the slot itself is whole";

    ASSERT_TRUE(WriteSaveSlot(7));
    EXPECT_FALSE(work_.Exists("Option/sav/save07.dat.part"));
    // A write clears the leftover of its own slot and leaves those of other slots for the listing
    // cleanup.
    EXPECT_TRUE(work_.Exists("Option/sav/save59.dat.part"));

    RemoveUnfinishedSaveSlotWrites();
    EXPECT_FALSE(work_.Exists("Option/sav/save59.dat.part"));
    EXPECT_TRUE(work_.Exists("Option/sav/notes.part")) << "only the slots' leftovers";
    EXPECT_TRUE(ReadSummary(7));
    // The leftover was deleted, not renamed into a slot.
    EXPECT_FALSE(work_.Exists("Option/sav/save59.dat"));

    // Takes the path of the slot itself, without the .part ending.
    EXPECT_EQ(DeleteUnfinishedPlainWrite("Option/sav/save07.dat"), 0) << "nothing left is no failure";
    EXPECT_TRUE(work_.Exists("Option/sav/save07.dat"));
    std::filesystem::remove_all("Option");
    RemoveUnfinishedSaveSlotWrites();   // without the folder: nothing to do
    EXPECT_FALSE(std::filesystem::exists("Option"));
}

TEST_F(SaveSlotsTest, PlayTimeUpdateChangesOnlyThePlayTime) {
    MakeGameInProgress();
    ASSERT_TRUE(WriteSaveSlot(3));
    std::vector<int> expected = Numbers(Slot(3));
    PlayTime = 999999;
    CurrentStageId = 1;   // the running game moved on; only the play time is rewritten
    // Works on CurrentSaveSlot, which the write above set to 3.
    UpdateSavePlayTime();
    expected[AtPlayTime] = 999999;
    EXPECT_TRUE(Slot(3) == Line(expected));

    // No slot, a missing file or a damaged one: nothing is written.
    CurrentSaveSlot = -1;
    UpdateSavePlayTime();
    EXPECT_TRUE(Slot(3) == Line(expected));
    CurrentSaveSlot = 4;
    UpdateSavePlayTime();
    EXPECT_FALSE(work_.Exists("Option/sav/save04.dat"));
    // Three numbers are no valid slot. The update has to leave such a file as it is, not rebuild a
    // line from it.
    work_.WriteFile("Option/sav/save04.dat", "1 2 3\r\n");
    UpdateSavePlayTime();
    EXPECT_EQ(Slot(4), "1 2 3\r\n");
}

}  // namespace
