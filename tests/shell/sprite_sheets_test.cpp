// Sprite sheets loaded from the demo set into the image-handle tables: the
// rows, cells and cell sizes each sheet fills, area and stage changes, the
// releasers, shared files, repeated passes and broken pictures.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "archive_writer.h"
#include "demo_media_fixture.h"
#include "screens/pause_menus.h"
#include "shell/common_sprites.h"
#include "state/sprite_sheet_lists.h"

namespace {

using demo_media_test::DemoMediaTest;

// One expected sheet: `count` neighbouring elements from `first` on. The pointer aims into the
// live global tables, so the same case can be checked after a load and again after a load without
// its file.
struct SheetCase {
    const char* what;
    const int* first;   // the first element the sheet fills
    int count;
    // With 0 here ExpectLoaded checks only that a handle exists and skips both size checks.
    int cellWidth;      // 0: a single picture, of whatever size
    int cellHeight;
    // Path relative to the working directory. It must be the very file the loader opens, because
    // the tests delete it and then expect the cells to stay empty.
    const char* file;
};

class SpriteSheetsTest : public DemoMediaTest {
protected:
    // The ASSERTs leave only this helper, not the calling test: the first bad cell ends the check
    // of this sheet, and the caller goes on with its next case.
    static void ExpectLoaded(const SheetCase& c) {
        for (int i = 0; i < c.count; ++i) {
            const int handle = c.first[i];
            ASSERT_GT(handle, 0) << c.what << " cell " << i;
            if (c.cellWidth > 0) {
                int width = 0;
                int height = 0;
                ASSERT_EQ(GetImageSize(handle, &width, &height), 0) << c.what;
                EXPECT_EQ(width, c.cellWidth) << c.what << " cell " << i;
                EXPECT_EQ(height, c.cellHeight) << c.what << " cell " << i;
            }
        }
    }

    // Proves something only if the table was zeroed before the load under test, so callers release
    // first. EXPECT lets it report every cell that is still filled, not just the first.
    static void ExpectEmpty(const SheetCase& c) {
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(c.first[i], 0) << c.what << " cell " << i << " without " << c.file;
        }
    }

    // The loaded sheets of each case, then again with the cases' files missing:
    // exactly their cells stay empty, which ties each file to its row.
    template <typename Load>
    void CheckCases(const std::vector<SheetCase>& cases, Load load, void (*release)()) {
        // First half: all files are present, so every case must show its handles and cell sizes.
        load();
        for (const SheetCase& c : cases) {
            ExpectLoaded(c);
        }
        // Releasing zeroes the cells, so that a handle from the first load cannot be mistaken for
        // one from the second.
        release();
        // Has to come before the deletions, which use the same relative paths as the loader. Each
        // test here that deletes or overwrites data files makes this call first.
        UsePrivateCopy();
        for (const SheetCase& c : cases) {
            // A path that does not exist makes remove return false rather than throw, so a
            // misspelt file name shows up later, as cells that are still filled.
            std::filesystem::remove(c.file);
        }
        load();
        for (const SheetCase& c : cases) {
            ExpectEmpty(c);
        }
        release();
    }

    // The (table, element) pairs that a list of sheets fills.
    static std::set<std::pair<int, int>> CellsOf(const SpriteSheet* sheets, std::size_t count) {
        // A set counts an element once even if two sheets name it. Comparing its size with the
        // live handles therefore exposes a sheet that overwrites another's cell.
        std::set<std::pair<int, int>> cells;
        for (std::size_t i = 0; i < count; ++i) {
            const int* first = SheetDestination(sheets[i]);
            const int table = static_cast<int>(sheets[i].table);
            // The index counts from the start of the whole table, not of the row: with 16 cells to
            // a row, row 2 cell 3 becomes 2 * 16 + 3 = 35. FilledKindCells must number its cells
            // the same way, or the sets cannot match.
            const int offset = static_cast<int>(first - SpriteTableStart(sheets[i].table));
            // A count of 0 marks a single picture, which still takes one element.
            for (int k = 0; k < (sheets[i].count == 0 ? 1 : sheets[i].count); ++k) {
                cells.insert({table, offset + k});
            }
        }
        return cells;
    }

    // The filled elements of the enemy, part, missile, bullet and effect tables.
    static std::set<std::pair<int, int>> FilledKindCells(bool stageRows) {
        std::set<std::pair<int, int>> cells;
        // Area and stage lists may name only these five tables for the comparison to hold. A sheet
        // aimed at another table would be in the set from CellsOf but never in this one.
        const SpriteTable tables[] = {SpriteTable::Enemy, SpriteTable::Part, SpriteTable::Missile,
                                      SpriteTable::Bullet, SpriteTable::Effect};
        for (SpriteTable table : tables) {
            const SpriteTableShape shape = ShapeOfSpriteTable(table);
            const int* start = SpriteTableStart(table);
            for (int row = 0; row < shape.rows; ++row) {
                // InRows takes a whole sheet, so a dummy one carries the table and the row and
                // leaves the rest zero. Callers pass false to look at the area rows and true for
                // the stage rows.
                SpriteSheet probe{table, static_cast<short>(row), 0, 0, 0, 0, 0, 0, 0, ""};
                if (!InRows(probe, stageRows)) {
                    continue;
                }
                for (int cell = 0; cell < shape.cells; ++cell) {
                    // The same flat numbering that CellsOf gets from its pointer difference.
                    const int index = row * shape.cells + cell;
                    if (start[index] != 0) {
                        cells.insert({static_cast<int>(table), index});
                    }
                }
            }
        }
        return cells;
    }

    // Each filled cell owns one handle, so this is the number of handles a load should add to
    // baseHandles_. The cast keeps the comparison with the handle count signed.
    static int LiveOf(const std::set<std::pair<int, int>>& cells) { return static_cast<int>(cells.size()); }
};

// The two loads that do not depend on an area or a stage. Tests that need those rows call
// LoadAreaSprites and LoadStageSprites afterwards.
void LoadPass() {
    LoadCommonSprites();
    LoadStandardEnemySprites();
}

// Both releasers are needed: the common one clears the effect rows, for example, which the enemy
// one leaves alone.
void FreePass() {
    FreeCommonSprites();
    FreeStandardEnemySprites();
}

TEST_F(SpriteSheetsTest, CommonSheetsFillTheirRowsAndCells) {
    // A sample of the sheets, with offsets where a file starts in the middle of a row:
    // `PlayerJetSprites + 3` with count 6 covers elements 3 to 8. The complete lists are checked
    // by the next test.
    const std::vector<SheetCase> cases = {
        {"player body", PlayerBodySprites, 6, 64, 64, "data/jiki/man/jikibody.bmp"},
        {"player arm", &PlayerArmImage, 1, 0, 0, "data/jiki/man/jikiarm.bmp"},
        {"player jet 3-8", PlayerJetSprites + 3, 6, 256, 32, "data/jiki/man/jiki_jet.bmp"},
        {"player pose 23-26", PlayerPoseSprites + 23, 4, 64, 96, "data/jiki/man/jiki_03.bmp"},
        {"arm weapons", ArmWeaponSprites, 8, 96, 32, "data/jiki/man/arm_weapons.bmp"},
        {"font", FontGlyphs, 96, 20, 20, "data/font.png"},
        {"small font", SmallFontGlyphs, 96, 16, 16, "data/font_small.png"},
        {"small font 2", SmallFont2Glyphs, 96, 20, 20, "data/font_small2.png"},
        {"mini font", MiniFontGlyphs, 96, 8, 8, "data/font_mini.bmp"},
        {"machine gun level 6", PlayerShotSprites[0][6], 10, 64, 64, "data/weapon/shot00_6.bmp"},
        {"drill sheet 1", PlayerShotSprites[1][1], 10, 160, 64, "data/weapon/drill_2.bmp"},
        {"lightning 8-11", PlayerShotSprites[5][0] + 8, 4, 96, 96, "data/weapon/laserhit.bmp"},
        {"rocket 8-11", PlayerShotSprites[7][0] + 8, 4, 40, 40, "data/weapon/parti.bmp"},
        {"disrupter trail", PlayerShotSprites[9][0], 1, 0, 0, "data/weapon/smarteff.bmp"},
        {"sub weapon sheet 1", PlayerShotSprites[12][1], 10, 64, 64, "data/weapon/handgun_2.bmp"},
        {"laser", &LaserImage, 1, 0, 0, "data/weapon/laser.bmp"},
        {"effect 5", EffectSprites[5], 6, 39, 39, "data/effect/bak5.bmp"},
        {"effect 8 cell 2", EffectSprites[8] + 2, 1, 0, 0, "data/effect/yakkyou3.bmp"},
        {"effect 21 cells 6-11", EffectSprites[21] + 6, 6, 64, 64, "data/jiki/man/jiki_2ndjump2.bmp"},
        {"effect 26", EffectSprites[26], 8, 48, 32, "data/effect/homing_k.bmp"},
        {"item 19", ItemSprites[19], 4, 48, 48, "data/item/items_life2.bmp"},
        {"item icons", ItemIconSprites, 16, 32, 32, "data/item/icons.bmp"},
        {"weapon frames", WeaponFrameSprites, 6, 36, 44, "data/item/icons2.bmp"},
        {"weapon flash", WeaponFlashSprites, 2, 36, 67, "data/item/icons5.bmp"},
        {"hud strip", &HudStripPicture, 1, 0, 0, "data/waku.bmp"},
        {"boss gauge", &BossGaugePicture, 1, 0, 0, "data/bossgeji.png"},
        {"message window", &MessageWindowPicture, 1, 0, 0, "data/demo/window.bmp"},
        {"automap cells", AutomapCellSprites, 128, 32, 16, "data/map/areamap.bmp"},
        {"automap icons", AutomapIconSprites, 32, 32, 16, "data/map/areamap_icon1.bmp"},
        {"automap hint", AutomapHintSprites, 2, 320, 32, "data/weapon/check.bmp"},
        {"weapon cursor", WeaponCursorSprites, 2, 88, 96, "data/weapon/sel_cursor.bmp"},
        {"upgrade", &UpgradePicture, 1, 0, 0, "data/weapon/upgrade.bmp"},
    };
    CheckCases(cases, LoadCommonSprites, FreeCommonSprites);
}

// Works from the sheet lists instead of hand-written cases: the elements the lists name and the
// nonzero elements found in the tables must be the same set, so a gap and a stray handle both
// fail.
TEST_F(SpriteSheetsTest, GraphicsPassFillsExactlyTheListedCells) {
    LoadPass();
    // The player sheets are added by hand because they are a list of their own, beside
    // CommonSheetLists.
    std::set<std::pair<int, int>> expected = CellsOf(PlayerSheets, std::size(PlayerSheets));
    for (const SpriteSheetList& list : CommonSheetLists) {
        const auto cells = CellsOf(list.sheets, list.count);
        expected.insert(cells.begin(), cells.end());
    }
    const auto standard = CellsOf(StandardEnemySheets, std::size(StandardEnemySheets));
    expected.insert(standard.begin(), standard.end());
    std::set<std::pair<int, int>> filled;
    // Walks the tables by number, which relies on the SpriteTable values running from 0 without
    // gaps and Count coming last.
    for (int t = 0; t < static_cast<int>(SpriteTable::Count); ++t) {
        const int* start = SpriteTableStart(static_cast<SpriteTable>(t));
        for (int i = 0; i < SpriteTableSize(static_cast<SpriteTable>(t)); ++i) {
            if (start[i] != 0) filled.insert({t, i});
        }
    }
    EXPECT_EQ(filled, expected);
    // The set comparison above cannot see a cell written twice, since it is nonzero either way.
    // The lost first handle would still be alive, though, and push this count one too high.
    EXPECT_EQ(CountLiveHandles(), baseHandles_ + LiveOf(expected)) << "one handle per listed cell, none overwritten";
    FreePass();
}

TEST_F(SpriteSheetsTest, CommonPassReadsTheMenuHelpTextsOfTheChosenLanguage) {
    UsePrivateCopy();
    std::filesystem::create_directories("data/txt/en");
    std::filesystem::create_directories("data/txt/jp");
    // Binary mode writes the \r\n pairs as they stand, without any line-end translation.
    auto write = [](const char* path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; };
    const std::string longLine(100, 'W');
    write("data/txt/en/PauseMenu.txt", "LOAD\r\nLoad 1\r\nLoad 2\r\n\r\nLoad 4\r\nQUIT\r\nQuit 1\r\n" + longLine +
                                           "\r\nQuit 3\r\nQuit 4\r\n");
    // Ends in the middle of the second group and without a line end, to test both the last line
    // and the entries after it.
    write("data/txt/en/inventory.txt", "DRILL\r\nDrill 1\r\nDrill 2\r\nDrill 3\r\nDrill 4\r\nSUB\r\nSub 1\r\nSub 2");
    write("data/txt/jp/PauseMenu.txt", "LOAD\r\n\x83\x8D\x81\x5B\x83\x68\r\n");
    // The language flag is a global shared with other tests. The checks below are all EXPECT,
    // which do not leave the test, so the restoring line at the end is reached even when one
    // fails.
    const unsigned char savedLanguage = JapaneseText;
    // Planted far behind the two groups the file holds, so that an empty string there later can
    // only come from the load clearing it.
    std::strcpy(InventoryTexts[7][2], "stale");

    JapaneseText = 0;
    LoadCommonSprites();
    EXPECT_STREQ(PauseMenuTexts[0][0], "Load 1") << "the title line is not shown";
    EXPECT_STREQ(PauseMenuTexts[0][2], "");
    EXPECT_STREQ(PauseMenuTexts[0][3], "Load 4");
    EXPECT_EQ(std::string(PauseMenuTexts[1][1]), longLine.substr(0, 86)) << "a line keeps 86 bytes";
    // The 14 bytes cut from the long line must be skipped too; otherwise they would turn up here
    // as a line of their own and shift the rest.
    EXPECT_STREQ(PauseMenuTexts[1][2], "Quit 3");
    EXPECT_STREQ(InventoryTexts[0][3], "Drill 4");
    EXPECT_STREQ(InventoryTexts[1][1], "Sub 2") << "the last line needs no line end";
    EXPECT_STREQ(InventoryTexts[1][2], "");
    EXPECT_STREQ(InventoryTexts[7][2], "") << "entries the file does not reach are emptied";
    FreeCommonSprites();

    // The second load runs over the English texts of the first, so the empty entries checked below
    // also show that nothing of the old language remains.
    JapaneseText = 1;
    LoadCommonSprites();
    EXPECT_STREQ(PauseMenuTexts[0][0], "\x83\x8D\x81\x5B\x83\x68");
    EXPECT_STREQ(PauseMenuTexts[1][1], "");
    EXPECT_STREQ(InventoryTexts[0][0], "") << "without a Japanese inventory file its entries stay empty";
    FreeCommonSprites();
    JapaneseText = savedLanguage;
    EXPECT_EQ(CountLiveHandles(), baseHandles_);
}

TEST_F(SpriteSheetsTest, StandardEnemySheetsFillTheirRowsAndCells) {
    // Several rows are put together from more than one file: row 7 takes cells 4-5 from one
    // picture and cell 8 from another. A wrong offset in a list shows up as an empty cell or a
    // wrong size.
    const std::vector<SheetCase> cases = {
        {"enemy 1", EnemySprites[1], 16, 96, 96, "data/enemy/standard1/teki01_00.bmp"},
        {"enemy 4 cells 4-7", EnemySprites[4] + 4, 4, 96, 64, "data/enemy/standard1/teki04_02.bmp"},
        {"enemy 7 cells 4-5", EnemySprites[7] + 4, 2, 48, 32, "data/enemy/standard1/teki07_02.bmp"},
        {"enemy 7 cell 8", EnemySprites[7] + 8, 1, 0, 0, "data/enemy/standard1/teki07_03.bmp"},
        {"enemy 12 cells 10-13", EnemySprites[12] + 10, 4, 64, 96, "data/item/tanmatsu.bmp"},
        {"enemy 13 cells 12-15", EnemySprites[13] + 12, 4, 32, 32, "data/map/area_end.png"},
        {"missile 1", MissileSprites[1], 8, 32, 32, "data/enemy/standard1/fly01.bmp"},
        {"part 3 cells 9-12", PartSprites[3] + 9, 4, 256, 192, "data/enemy/standard1/teki03_p02.bmp"},
        {"part 6 cells 3-6", PartSprites[6] + 3, 4, 48, 16, "data/enemy/standard1/teki06_01_p00.bmp"},
        {"part 10 cells 9-12", PartSprites[10] + 9, 4, 64, 32, "data/enemy/standard1/teki10_p02.bmp"},
        {"part 12 cells 11-14", PartSprites[12] + 11, 4, 64, 64, "data/enemy/standard1/zangai.bmp"},
        {"part 15", PartSprites[15], 4, 160, 128, "data/enemy/dash_eff.bmp"},
        {"bullet 2", BulletSprites[2], 8, 192, 192, "data/bullet/standard1/b02.bmp"},
        {"bullet 9 cells 8-11", BulletSprites[9] + 8, 4, 96, 96, "data/bullet/standard1/laser01hit.bmp"},
        {"bullet 12", BulletSprites[12], 12, 32, 32, "data/bullet/standard1/b12.bmp"},
        {"beam 9", BeamSprites + 9, 1, 0, 0, "data/bullet/standard1/laser2.bmp"},
    };
    CheckCases(cases, LoadStandardEnemySprites, FreeStandardEnemySprites);
}

TEST_F(SpriteSheetsTest, AreaSheetsFillTheAreaRows) {
    struct AreaCase {
        short area;
        SheetCase sheet;
    };
    // Sorted by area on purpose. Asking for the current area again loads nothing, so cases of one
    // area share a single load and the rows are replaced only where the number changes.
    const AreaCase cases[] = {
        {1, {"enemy 25", EnemySprites[25], 4, 128, 64, "data/enemy/area01/waterfall01.bmp"}},
        {1, {"part 22 cell 6", PartSprites[22] + 6, 1, 64, 64, "data/enemy/standard1/teki00_00.bmp"}},
        {1, {"part 29 cell 2", PartSprites[29] + 2, 1, 0, 0, "data/map/area01/rainbow.bmp"}},
        {1, {"bullet 19", BulletSprites[19], 8, 192, 192, "data/bullet/standard1/b02_2.bmp"}},
        {2, {"enemy 17 cell 4", EnemySprites[17] + 4, 1, 0, 0, "data/enemy/area02/teki17_04.bmp"}},
        {2, {"part 16", PartSprites[16], 16, 64, 64, "data/enemy/area02/teki16_p00.bmp"}},
        {3, {"missile 6", MissileSprites[6], 8, 32, 32, "data/enemy/area03/fly06.bmp"}},
        {3, {"effect 33 cells 6-11", EffectSprites[33] + 6, 6, 96, 128, "data/effect/area03/spray2.bmp"}},
        {4, {"bullet 16 cells 6-11", BulletSprites[16] + 6, 6, 64, 64, "data/bullet/area04/alarmTop.bmp"}},
        {4, {"enemy 22 cell 11", EnemySprites[22] + 11, 1, 0, 0, "data/enemy/area01/bossgate.bmp"}},
        {4, {"part 28", PartSprites[28], 5, 64, 32, "data/enemy/area04/teki28_p00.bmp"}},
        {5, {"enemy 24", EnemySprites[24], 16, 32, 64, "data/enemy/area05/teki24.bmp"}},
        {5, {"bullet 18", BulletSprites[18], 12, 40, 40, "data/bullet/area05/b18.bmp"}},
        {6, {"part 20", PartSprites[20], 6, 224, 160, "data/enemy/area06/teki17_hatch_p0.bmp"}},
        {6, {"part 26 cell 8", PartSprites[26] + 8, 1, 96, 96, "data/enemy/area06/teki01_00.bmp"}},
    };
    for (const AreaCase& c : cases) {
        LoadAreaSprites(c.area);
        ExpectLoaded(c.sheet);
    }
    // Leaves the rows empty and no area current, so the second half starts with a real load.
    FreeAreaSprites();
    UsePrivateCopy();
    // All files go before the first reload. Deleting one between two cases of the same area would
    // come too late, because the second call keeps what the first one loaded.
    for (const AreaCase& c : cases) {
        std::filesystem::remove(c.sheet.file);
    }
    for (const AreaCase& c : cases) {
        LoadAreaSprites(c.area);
        ExpectEmpty(c.sheet);
    }
    FreeAreaSprites();
}

TEST_F(SpriteSheetsTest, EachAreaFillsExactlyItsListedCells) {
    for (short area = 1; area <= 6; ++area) {
        // No release between the rounds: each load has to drop the area before it by itself.
        LoadAreaSprites(area);
        EXPECT_EQ(CurrentArea, area);
        // Areas count from 1 and the lists from 0.
        const SpriteSheetList& list = AreaSheetLists[area - 1];
        const auto expected = CellsOf(list.sheets, list.count);
        EXPECT_EQ(FilledKindCells(false), expected) << "area " << area;
        // The previous area's handles (sheets and sounds) were released, not left behind.
        const int areaSounds = (SoundEffectHandles[44] != 0) + (SoundEffectHandles[45] != 0);
        // Of sound slots 44 and 45, area 3 fills one, area 5 both and the others none. They are
        // counted apart because sounds are live handles too, but have no cell in the sprite
        // tables.
        EXPECT_EQ(areaSounds, area == 3 ? 1 : area == 5 ? 2 : 0) << "area " << area;
        EXPECT_EQ(CountLiveHandles(), baseHandles_ + LiveOf(expected) + areaSounds) << "area " << area;
    }
    // Edge rows: area 2 has no bullet 16 sheet; area 4 fills only cells 6-11 of it.
    LoadAreaSprites(2);
    for (int cell = 0; cell < BulletSpriteCells; ++cell) {
        EXPECT_EQ(BulletSprites[16][cell], 0) << cell;
    }
    LoadAreaSprites(4);
    for (int cell = 0; cell < BulletSpriteCells; ++cell) {
        // Expects every cell from 6 to the end of the row to be filled, which fits a row of 12
        // cells; a longer row would need an upper bound here.
        EXPECT_EQ(BulletSprites[16][cell] != 0, cell >= 6) << cell;
    }
}

TEST_F(SpriteSheetsTest, SameAreaLoadsNothingNewAndAnotherAreaReplacesTheRows) {
    LoadAreaSprites(2);
    // Remembered by value, both to show that a repeated load keeps the picture and to probe the
    // handle once its area is gone.
    const int kept = EnemySprites[16][0];
    const int live = CountLiveHandles();
    LoadAreaSprites(2);   // e.g. stage 105 after stage 104
    EXPECT_EQ(EnemySprites[16][0], kept);
    EXPECT_EQ(CountLiveHandles(), live);

    LoadAreaSprites(3);   // e.g. stage 201 after stage 120
    EXPECT_EQ(CurrentArea, 3);
    EXPECT_NE(EffectSprites[30][0], 0);
    EXPECT_EQ(PartSprites[16][0], 0) << "area 2's part 16 sheet is gone";
    // Area 3 has already loaded new pictures by now, so this also relies on an old handle number
    // not being given out again at once.
    EXPECT_EQ(GetImageSize(kept, nullptr, nullptr), -1) << "area 2's handles were released";

    FreeAreaSprites();
    // -1 stands for no area loaded.
    EXPECT_EQ(CurrentArea, -1);
    EXPECT_TRUE(FilledKindCells(false).empty());
    EXPECT_EQ(CountLiveHandles(), baseHandles_);
    FreeAreaSprites();   // a second call does nothing
    EXPECT_EQ(CurrentArea, -1);

    // An area outside 1-6 loads no sheet but is still recorded.
    LoadAreaSprites(9);
    EXPECT_EQ(CurrentArea, 9);
    EXPECT_TRUE(FilledKindCells(false).empty());
}

TEST_F(SpriteSheetsTest, StageSheetsFillTheStageRows) {
    struct StageCase {
        short stageId;
        SheetCase sheet;
    };
    // The folder in a path need not match the stage: 323 takes its lift from the stage201 folder
    // and 520 its bullet 24 from the stage119 one. Deleting a file can thus affect more than one
    // stage.
    const StageCase cases[] = {
        {1, {"part 30 cells 5-11", PartSprites[30] + 5, 7, 512, 64, "data/enemy/stage01/jet.bmp"}},
        {1, {"effect 34", EffectSprites[34], 8, 16, 16, "data/effect/area01/stage01/blood.bmp"}},
        {10, {"part 31 cells 3-4", PartSprites[31] + 3, 2, 256, 64, "data/enemy/stage10/boss_parts2.bmp"}},
        {119, {"bullet 22", BulletSprites[22], 4, 512, 32, "data/bullet/area02/stage119/zan1.bmp"}},
        {323, {"enemy 32 cell 0", EnemySprites[32], 1, 0, 0, "data/enemy/stage201/lift.bmp"}},
        {323, {"part 32 cells 0-1", PartSprites[32], 2, 256, 64, "data/enemy/stage201/lift_part.bmp"}},
        {412, {"effect 35", EffectSprites[35], 6, 96, 96, "data/effect/area05/stage412/bak35.bmp"}},
        {417, {"missile 9", MissileSprites[9], 8, 64, 32, "data/enemy/stage417/fly09.bmp"}},
        {504, {"enemy 30", EnemySprites[30], 2, 448, 512, "data/enemy/stage504/boss.bmp"}},
        {504, {"bullet 22", BulletSprites[22], 9, 128, 128, "data/bullet/area06/stage504/b22.bmp"}},
        {520, {"bullet 24", BulletSprites[24], 12, 320, 320, "data/bullet/area02/stage119/b24.bmp"}},
        {526, {"enemy 35", EnemySprites[35], 4, 160, 80, "data/noise.bmp"}},
    };
    for (const StageCase& c : cases) {
        LoadStageSprites(c.stageId);
        ExpectLoaded(c.sheet);
    }
    // Drops the pictures of the last case, so that no cell can look filled in the second half
    // because of an earlier load.
    FreeStageSprites();
    UsePrivateCopy();
    for (const StageCase& c : cases) {
        std::filesystem::remove(c.sheet.file);
    }
    for (const StageCase& c : cases) {
        LoadStageSprites(c.stageId);
        ExpectEmpty(c.sheet);
    }
    FreeStageSprites();
}

TEST_F(SpriteSheetsTest, EveryStageFillsExactlyItsListedCells) {
    std::vector<short> stageIds;
    for (const StageSheetList& list : StageSheetLists) {
        stageIds.push_back(list.stageId);
    }
    // Stages without sheets of their own, between ones with sheets.
    stageIds.insert(stageIds.begin() + 1, 2);
    stageIds.push_back(101);
    stageIds.push_back(0);
    for (short id : stageIds) {
        LoadStageSprites(id);
        // Set even for a stage that has no sheets, so it tells that a load ran, not that any cell
        // is filled.
        EXPECT_EQ(StageSpritesLoaded, 1);
        const SpriteSheetList list = StageSheetsOf(id);
        const auto expected = CellsOf(list.sheets, list.count);
        EXPECT_EQ(FilledKindCells(true), expected) << "stage " << id;
        // Stages follow each other without a release, so handles left over from the previous one
        // would raise this count.
        EXPECT_EQ(CountLiveHandles(), baseHandles_ + LiveOf(expected)) << "stage " << id;
    }
    // Stage 323 has two sheets more than the other stages of its list.
    LoadStageSprites(302);
    EXPECT_EQ(EnemySprites[32][0], 0);
    EXPECT_EQ(PartSprites[32][0], 0);
    LoadStageSprites(323);
    EXPECT_NE(EnemySprites[32][0], 0);
    // Cell 1 is the second half of the two-cell lift part, so the sheet has to be cut up and not
    // merely opened.
    EXPECT_NE(PartSprites[32][1], 0);

    FreeStageSprites();
    EXPECT_EQ(StageSpritesLoaded, 0);
    EXPECT_TRUE(FilledKindCells(true).empty());
    EXPECT_EQ(CountLiveHandles(), baseHandles_);
}

TEST_F(SpriteSheetsTest, ReleasersZeroEveryHandleLoadedOrNot) {
    LoadPass();
    LoadAreaSprites(5);
    LoadStageSprites(504);
    // Elements that no sheet filled, holding stale values, are cleared as well.
    PlayerShotSprites[10][3][5] = 31337;
    EffectSprites[31][10] = 31338;
    PartSprites[39][15] = 31339;
    BeamSprites[5] = 31340;

    FreeStageSprites();
    FreeStageSprites();   // releases once; the second call does nothing
    // Stage and area go first here, while their rows are still filled. The opposite order is
    // covered by the next test and by the repeated passes.
    FreeAreaSprites();
    FreePass();
    for (int t = 0; t < static_cast<int>(SpriteTable::Count); ++t) {
        const int* start = SpriteTableStart(static_cast<SpriteTable>(t));
        for (int i = 0; i < SpriteTableSize(static_cast<SpriteTable>(t)); ++i) {
            ASSERT_EQ(start[i], 0) << "table " << t << " element " << i;
        }
    }
    EXPECT_EQ(CountLiveHandles(), baseHandles_);
}

TEST_F(SpriteSheetsTest, FreeStandardEnemySpritesAlsoClearsAreaAndStageRows) {
    LoadPass();
    LoadAreaSprites(1);
    LoadStageSprites(1);
    // Makes sure that the zeros checked after the release are a change and not a load that never
    // happened.
    ASSERT_NE(EnemySprites[16][0], 0);
    ASSERT_NE(EnemySprites[30][0], 0);
    ASSERT_NE(EffectSprites[34][0], 0);
    // Clears the enemy table beyond the standard rows: row 16 came from the area load and row 30
    // from the stage load.
    FreeStandardEnemySprites();
    EXPECT_EQ(EnemySprites[16][0], 0);
    EXPECT_EQ(EnemySprites[30][0], 0);
    EXPECT_NE(EffectSprites[34][0], 0) << "effect rows belong to the common releaser";
    FreeCommonSprites();
    EXPECT_EQ(EffectSprites[34][0], 0);
    // The area and stage releasers that follow find their rows empty.
    FreeAreaSprites();
    FreeStageSprites();
    // A handle missed by all four releasers would leave this too high, even with every row reading
    // 0.
    EXPECT_EQ(CountLiveHandles(), baseHandles_);
}

TEST_F(SpriteSheetsTest, FilesLoadedTwiceGetHandlesOfTheirOwn) {
    LoadPass();
    std::set<int> keyHandles;
    // Four kinds of four cells give 16 handles. If two kinds shared a loaded picture the set would
    // be smaller, 12 for one shared pair.
    for (int kind : {1, 2, 12, 13}) {
        for (int cell = 0; cell < ItemSpriteCells; ++cell) {
            ASSERT_NE(ItemSprites[kind][cell], 0);
            keyHandles.insert(ItemSprites[kind][cell]);
        }
    }
    EXPECT_EQ(keyHandles.size(), 16u);
    EXPECT_NE(EffectSprites[18][0], PlayerShotSprites[13][0][0]);
    EXPECT_NE(EnemySprites[6][0], EnemySprites[9][0]);
    EXPECT_NE(MissileSprites[0][0], MissileSprites[3][0]);
    EXPECT_NE(BeamSprites[2], BeamSprites[3]);

    // Releasing one copy leaves the other drawable.
    const int shotAura = PlayerShotSprites[13][0][0];
    // Releases the effect row behind its owner's back. Had the loader handed out one shared
    // handle, the player's copy would now be invalid as well.
    ReleaseSpriteHandles(&EffectSprites[18][0], EffectSpriteCells);
    EXPECT_EQ(GetImageSize(shotAura, nullptr, nullptr), 0);

    // Cells no sheet fills stay 0.
    for (int cell = 4; cell < 8; ++cell) EXPECT_EQ(PlayerShotSprites[5][0][cell], 0);
    for (int cell = 1; cell < PlayerShotSpriteCells; ++cell) EXPECT_EQ(PlayerShotSprites[9][0][cell], 0);
    // Starts at 1 because kind 13 keeps its cells on sheet 0, as the checks above use them.
    for (int sheet = 1; sheet < PlayerShotSpriteSheets; ++sheet) {
        for (int cell = 0; cell < PlayerShotSpriteCells; ++cell) {
            EXPECT_EQ(PlayerShotSprites[13][sheet][cell], 0);
            EXPECT_EQ(PlayerShotSprites[10][sheet][cell], 0);
        }
    }
}

TEST_F(SpriteSheetsTest, RepeatedPassesLeaveNoHandlesBehind) {
    int firstPassHandle = 0;
    for (int pass = 0; pass < 12; ++pass) {
        LoadPass();
        // Goes through areas 1 to 6 twice in the 12 passes: pass 0 gives 1, pass 5 gives 6, pass 6
        // gives 1 again.
        LoadAreaSprites(static_cast<short>(pass % 6 + 1));
        // Steps through the list three entries at a time and wraps at its end, so the stages
        // paired with the areas vary.
        LoadStageSprites(StageSheetLists[pass * 3 % std::size(StageSheetLists)].stageId);
        if (pass == 0) {
            firstPassHandle = PlayerBodySprites[0];
        } else {
            EXPECT_NE(PlayerBodySprites[0], 0);
        }
        // Common and enemy sprites go first, so the area and stage releasers meet enemy rows that
        // are already zero and must not release anything twice.
        FreePass();
        FreeAreaSprites();
        FreeStageSprites();
        // Stops at the first pass that leaks, as all later ones would only repeat the failure.
        ASSERT_EQ(CountLiveHandles(), baseHandles_) << "pass " << pass;
    }
    EXPECT_EQ(GetImageSize(firstPassHandle, nullptr, nullptr), -1) << "no table keeps a handle of an old pass";
}

TEST_F(SpriteSheetsTest, BrokenAndSmallPicturesFailWithoutACrash) {
    UsePrivateCopy();
    auto writeBytes = [](const char* path, const std::vector<unsigned char>& bytes) {
        std::FILE* file = std::fopen(path, "wb");
        // ASSERT returns from the lambda alone, which is allowed because the lambda returns
        // nothing; the test itself carries on.
        ASSERT_NE(file, nullptr);
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    };
    // A file that cannot be opened gives an empty vector, which the size checks below turn into a
    // failure.
    auto readBytes = [](const char* path) {
        std::vector<unsigned char> bytes;
        std::FILE* file = std::fopen(path, "rb");
        for (int c; file != nullptr && (c = std::fgetc(file)) != EOF;) bytes.push_back(static_cast<unsigned char>(c));
        if (file != nullptr) std::fclose(file);
        return bytes;
    };
    const std::vector<unsigned char> bmp = readBytes("data/jiki/man/jikibody.bmp");
    const std::vector<unsigned char> png = readBytes("data/font.png");
    // Guards the slices and the index below, which would run outside a vector that is too short.
    ASSERT_GT(bmp.size(), 2000u);
    ASSERT_GT(png.size(), 2000u);
    // Enough for the usual bitmap headers but cut off at the start of what follows, so the failure
    // comes while reading on and not at the signature.
    writeBytes("data/jiki/man/jikibody.bmp", std::vector<unsigned char>(bmp.begin(), bmp.begin() + 60));
    // Begins like a bitmap and ends after nine bytes, before its header is complete.
    writeBytes("data/jiki/man/arm_weapons.bmp", {'B', 'M', 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3});
    writeBytes("data/font.png", std::vector<unsigned char>(png.begin(), png.begin() + png.size() / 2));
    std::vector<unsigned char> badPng = png;
    // Byte 20 lies in the size fields of the PNG header, and XOR with a nonzero value is certain
    // to change it. The stored checksum stays as it was.
    badPng[20] ^= 0x5A;   // the header's checksum no longer matches
    writeBytes("data/font_small.png", badPng);
    writeBytes("data/waku.bmp", {});
    // A 4 x 4 sheet of 64 x 64 cells that is only 2 cells wide and 2 high.
    std::filesystem::copy_file("data/jiki/man/jiki_02.bmp", "data/jiki/man/jiki_00.bmp",
                               std::filesystem::copy_options::overwrite_existing);

    LoadPass();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(PlayerBodySprites[i], 0);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(ArmWeaponSprites[i], 0);
    for (int i = 0; i < GlyphCount; ++i) EXPECT_EQ(FontGlyphs[i], 0);
    EXPECT_EQ(HudStripPicture, 0);
    // jiki_02 is 192 x 64: the first row's three cells fit, the rest stay empty.
    for (int i = 0; i < 16; ++i) {
        // The index follows the four columns the sheet asks for, not the width of the picture: 3
        // is the missing fourth column, and 4 already starts the missing second row.
        EXPECT_EQ(PlayerPoseSprites[i] != 0, i < 3) << i;
    }
    // Everything else loaded as usual.
    EXPECT_NE(PlayerPoseSprites[16], 0);
    EXPECT_NE(Font2Glyphs[65], 0);
    EXPECT_NE(EnemySprites[0][0], 0);
    FreePass();
    // Failed loads may not keep a handle either, not even for a picture that was read in part.
    EXPECT_EQ(CountLiveHandles(), baseHandles_);
}

TEST_F(SpriteSheetsTest, SheetsLoadFromADataArchive) {
    UsePrivateCopy();
    // The item pictures move into "data/item.DXA"; the folder itself is gone.
    std::vector<ArchiveWriterFile> entries;
    for (const auto& entry : std::filesystem::directory_iterator("data/item")) {
        ArchiveWriterFile file;
        // Only the bare name is stored, because the archive takes the place of the folder:
        // item.DXA answers for everything under data/item.
        file.path = entry.path().filename().string();
        std::FILE* in = std::fopen(entry.path().c_str(), "rb");
        ASSERT_NE(in, nullptr);
        // An int, not a char, so that a byte of 0xFF is not taken for the end of the file.
        for (int c; (c = std::fgetc(in)) != EOF;) file.bytes.push_back(static_cast<unsigned char>(c));
        std::fclose(in);
        // The size before push_back is the index of this entry, so the first is packed, the second
        // stored and so on. Which picture gets which depends on the directory order.
        file.pack = entries.size() % 2 == 0;   // packed and stored entries both
        entries.push_back(file);
    }
    ASSERT_TRUE(WriteArchiveFile("data/item.DXA", entries, ArchiveWriterOptions{}));
    // Without this the loose files would still be there, and the load could succeed without ever
    // opening the archive.
    std::filesystem::remove_all("data/item");

    LoadPass();
    // Pictures from both halves of the pass: the last one belongs to the standard enemies, so both
    // loaders have to find the archive.
    const SheetCase cases[] = {
        {"item 0", ItemSprites[0], 4, 48, 48, "data/item/item00.bmp"},
        {"item 13", ItemSprites[13], 4, 48, 48, "data/item/key.bmp"},
        {"item icons", ItemIconSprites, 16, 32, 32, "data/item/icons.bmp"},
        {"weapon out", &WeaponOutPicture, 1, 0, 0, "data/item/icons3.bmp"},
        {"enemy 12 cells 10-13", EnemySprites[12] + 10, 4, 64, 96, "data/item/tanmatsu.bmp"},
    };
    for (const SheetCase& c : cases) {
        ExpectLoaded(c);
    }
    FreePass();
}

// Writes the player sheets and area 1's enemy and part sheets, drawn cell by
// cell, into the view and saves it beside the test binary (for looking at).
TEST_F(SpriteSheetsTest, ScreenshotOfThePlayerAndAnAreaSheet) {
    LoadPass();
    LoadAreaSprites(1);
    const int view = CreateRenderTarget(896, 504, 0);
    ASSERT_GT(view, 0);
    SetRenderTarget(view);
    ClearTarget();
    DrawRect(0, 0, 896, 504, PackColor(40, 48, 64), 1);
    int x = 4;
    int y = 4;
    int rowHeight = 0;
    // Sets pictures from left to right with a gap of 4 and starts a new line when one would pass
    // 892, which leaves a margin of 4. Cells 256 wide land at x 4, 264 and 524; the fourth would
    // end at 1040, so it wraps.
    auto place = [&](int handle) {
        int width = 0;
        int height = 0;
        // Empty cells are passed over here: without a picture there is no size, and the position
        // does not move.
        if (GetImageSize(handle, &width, &height) != 0) return;
        if (x + width > 892) {
            x = 4;
            y += rowHeight + 4;
            rowHeight = 0;
        }
        DrawImage(x, y, handle, 1);
        x += width + 4;
        // The tallest picture decides how far down the next line starts.
        rowHeight = std::max(rowHeight, height);
    };
    for (int handle : PlayerPoseSprites) place(handle);
    for (int handle : PlayerBodySprites) place(handle);
    for (int handle : ArmWeaponSprites) place(handle);
    // Starts the enemy sheets on a fresh line, with a wider gap below the player's. The position
    // has to be reset by hand, since place only wraps when a picture does not fit.
    x = 4;
    y += rowHeight + 12;
    rowHeight = 0;
    for (int kind : {18, 19, 23, 24}) {
        for (int handle : EnemySprites[kind]) place(handle);
    }
    for (int kind : {17, 18, 21, 23}) {
        for (int handle : PartSprites[kind]) place(handle);
    }
    for (int handle : BulletSprites[16]) place(handle);

    // The error_code form reports a failure instead of throwing, so it can be asserted on. The
    // link under /proc exists on Linux.
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    ASSERT_FALSE(error);
    const std::string path = (exe.parent_path() / "sprite_sheets_view.bmp").string();
    ASSERT_EQ(SaveTargetImage(0, 0, 896, 504, path.c_str(), 0, 0, 0), 0);
    // 896 * 504 is 451584, so the file must hold more than one byte for each pixel; a bare header
    // would fail.
    EXPECT_GT(std::filesystem::file_size(path), 896u * 504u);
    ReleaseHandle(view);
}

}  // namespace
