/*
 * Drives the pause, status, upgrade and automap screens frame by frame with scripted pad input,
 * then checks the globals they change and what they draw. A test prepares the game state, selects
 * a screen, mostly with Open, and gives RunScreens a list of frames, each of which ends in one
 * UpdateMenuScreen call. Results are read from MenuState, the cursors and the player's values, or
 * from the draw trace recorded between StartDrawTrace and StopDrawTrace. Drawing tests fill the
 * sprite tables with numbers from separate ranges, so a traced handle tells which picture was
 * drawn.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/test_seams.h"
#include "screens/choice_prompt.h"
#include "screens/hud.h"
#include "screens/pause_menus.h"
#include "shell/stage_loading.h"
#include "state/area_sprites.h"
#include "state/input.h"
#include "state/progress.h"
#include "state/sprite_tables.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/checkpoints.h"
#include "world/player.h"
#include "world/weapons.h"

namespace {

// One frame of input: the pad actions held and for how many frames.
using Held = std::vector<std::pair<int, int>>;

// Short names for the frame scripts. In the menus the shoot action serves as OK and the jump
// action as cancel.
constexpr int Up = PadActionUp;
constexpr int Down = PadActionDown;
constexpr int Left = PadActionLeft;
constexpr int Right = PadActionRight;
constexpr int Ok = PadActionShoot;
constexpr int Cancel = PadActionJump;

// Replaces the whole input state: both tables are cleared first, so an action not listed counts as
// released. A count of 1 is the frame of the press, a higher one a button still held. The counters
// are indexed by pad slot, so an action goes through PadSlotOfAction first.
void SetHeld(const Held& held) {
    std::memset(ButtonHoldCounters, 0, sizeof ButtonHoldCounters);
    std::memset(KeyHoldCounters, 0, sizeof KeyHoldCounters);
    for (const auto& [action, count] : held) {
        ButtonHoldCounters[PadSlotOfAction[action]] = count;
    }
}

// Runs the open screen for one frozen frame per entry, as the frame loop does.
void RunScreens(std::initializer_list<Held> frames) {
    for (const Held& held : frames) {
        SetHeld(held);
        UpdateMenuScreen();
    }
    // Leaves everything released, so the last frame's input does not leak into functions a test
    // calls directly afterwards.
    SetHeld({});
}

// Starts from a new game paused in stage 101. Table-driven tests call SetUp again for a case, so
// it must also work on top of a state that has been used.
class PauseMenusTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameState();
        ResetSpriteTables();
        // The blink test compares a blend level with CosineTable, so the tables must be filled
        // before a screen draws.
        BuildSinCosTables();
        InitNewGame();
        CurrentStageId = 101;
        Paused = 1;
        MenuCursor = 0;
        MenuSubCursor = 0;
        KeysReleasedLatch = 0;
    }
    void TearDown() override {
        ResetGameState();
        ResetSpriteTables();
    }

    // Screen 0 is the pause menu, 1 the status screen, 2 the upgrades and 3 the automap. With the
    // latch at 0 the cursor waits for a frame without Up and Down, which is why many scripts begin
    // with an empty frame.
    static void Open(short state) {
        MenuState = state;
        MenuCursor = 0;
        // Taken from SelectedWeapon, so a test that wants another weapon has to set that before it
        // calls Open.
        MenuSubCursor = SelectedWeapon;
        KeysReleasedLatch = 0;
    }
    // Level -1 marks a weapon as not owned; the listed ones get level 0 and the given energy. What
    // InitNewGame handed out is lost too, so the sub weapon, number 1, has to be listed when a
    // test needs it.
    static void OwnOnly(std::initializer_list<std::pair<int, int>> weapons) {
        for (int w = 0; w < WeaponCount; ++w) {
            WeaponLevel[w] = -1;
            WeaponEnergy[w] = 0;
        }
        for (const auto& [weapon, energy] : weapons) {
            WeaponLevel[weapon] = 0;
            WeaponEnergy[weapon] = static_cast<short>(energy);
        }
    }
};

TEST_F(PauseMenusTest, PauseCursorWaitsForUpAndDownToBeReleased) {
    Open(0);
    // Down held while the menu opened does not move the cursor.
    RunScreens({{{Down, 5}}, {{Down, 6}}, {{Down, 20}}});
    EXPECT_EQ(MenuCursor, 0);
    EXPECT_EQ(KeysReleasedLatch, 0);
    // The empty frame sets the latch, and the new press then moves the cursor at once.
    RunScreens({{}, {{Down, 1}}});
    EXPECT_EQ(MenuCursor, 1);
    RunScreens({{}, {{Down, 1}}});
    EXPECT_EQ(MenuCursor, 0) << "two rows wrap";
}

TEST_F(PauseMenusTest, QuitAsksAndYesEndsTheStageToTheTitle) {
    struct Case {
        const char* name;
        std::initializer_list<Held> answer;
        bool quits;
    };
    // An answer begins with an empty frame, so the OK that opened the prompt has been let go
    // before. Since the prompt starts on NO, yes takes Up and then OK, while no takes OK alone.
    // The undecided case shows that moving the cursor without OK ends nothing.
    const Case cases[] = {
        {"yes", {{}, {{Up, 1}}, {}, {{Ok, 1}}}, true},
        {"no", {{}, {{Ok, 1}}}, false},
        {"cancel", {{}, {{Cancel, 1}}}, false},
        {"undecided", {{}, {{Down, 1}}, {}}, false},
    };
    for (const Case& c : cases) {
        // The yes case clears Paused and CurrentStageId, so the next case needs a fresh state.
        SetUp();
        Open(0);
        RunScreens({{}, {{Down, 1}}, {{Ok, 1}}});
        ASSERT_EQ(QuitDialogOpen, 1) << c.name;
        EXPECT_EQ(DialogCursor, 1) << "the prompt starts on NO";
        RunScreens(c.answer);
        if (c.quits) {
            EXPECT_EQ(Paused, 0) << c.name;
            EXPECT_EQ(StageEndFlag, 1) << c.name;
            EXPECT_EQ(StageExitReason, 0) << c.name;
            EXPECT_EQ(CurrentStageId, 0) << c.name;
        } else {
            EXPECT_EQ(Paused, 1) << c.name;
            EXPECT_EQ(StageEndFlag, 0) << c.name;
            EXPECT_EQ(CurrentStageId, 101) << c.name;
        }
    }
}

// Left and Right walk the weapon numbers in a circle and stop at the next owned weapon with energy
// above 0; weapons 0 and 1 qualify at 0 as well. From 2 to the right, 3 is not owned and 4 is
// empty, so 5 is chosen; from 5 the walk passes 6 and 7 and wraps to 0. When nothing qualifies,
// the search must still end and keep the choice.
TEST_F(PauseMenusTest, StatusWeaponChoicePassesOverWeaponsWithoutEnergy) {
    struct Case {
        std::initializer_list<std::pair<int, int>> owned;
        short selected;
        int direction;
        short expected;
    };
    const Case cases[] = {
        {{{1, 0}, {3, 0}}, 1, Left, 1},    // weapon 3 is out of energy: stays on the sub weapon
        {{{1, 0}, {3, 0}}, 1, Right, 1},
        {{{0, 0}, {1, 0}, {2, 100}, {4, 0}, {5, 50}}, 1, Right, 2},
        {{{0, 0}, {1, 0}, {2, 100}, {4, 0}, {5, 50}}, 2, Right, 5},
        {{{0, 0}, {1, 0}, {2, 100}, {4, 0}, {5, 50}}, 5, Right, 0},
        {{{0, 0}, {1, 0}, {2, 100}, {4, 0}, {5, 50}}, 0, Left, 5},
        {{{1, 0}, {7, -10}}, 1, Right, 1},   // recharging from below zero is out too
        {{{3, 0}}, 3, Right, 3},              // a saved game without the sub weapon: the choice stays
    };
    for (const Case& c : cases) {
        SetUp();
        OwnOnly(c.owned);
        SelectedWeapon = c.selected;
        Open(1);
        RunScreens({{}, {{c.direction, 1}}});
        EXPECT_EQ(SelectedWeapon, c.expected) << "from " << c.selected;
        // On the weapon row the sub cursor moves together with the selected weapon, so both must
        // agree.
        EXPECT_EQ(MenuSubCursor, c.expected) << "from " << c.selected;
    }
}

// The status screen shows one square per key held beside the key icon: a grey
// square (491 + 32 j, 318)-(515 + 32 j, 334) with a red inside one pixel in;
// none without keys.
TEST_F(PauseMenusTest, StatusScreenShowsASquarePerKeyHeld) {
    const PackedColor grey = PackColor(192, 192, 192);
    const PackedColor red = PackColor(255, 0, 0);
    for (short keys : {short(0), short(1), short(3)}) {
        SetUp();
        KeyCount = keys;
        Open(1);
        StartDrawTrace();
        RunScreens({{}});
        StopDrawTrace();
        std::vector<std::vector<int>> squares;   // x1, y1, x2, y2, filled, 0 grey / 1 red
        for (int i = 0; i < DrawTraceCount(); ++i) {
            const DrawTraceEntry& e = DrawTraceEntries()[i];
            // The left limit and the two colours pick the key squares out of everything else the
            // screen draws. For a rectangle the transparent field is read as the filled flag.
            if (e.op == DrawOp::Rect && e.x >= 491 && (e.color == grey || e.color == red)) {
                squares.push_back({static_cast<int>(e.x), static_cast<int>(e.y), static_cast<int>(e.x2),
                                   static_cast<int>(e.y2), e.transparent, e.color == red ? 1 : 0});
            }
        }
        std::vector<std::vector<int>> expected;
        // Grey comes before red, as the red inside has to be drawn on top. The second key, j = 1,
        // gives grey from x 523 to 547 and red from 524 to 546.
        for (int j = 0; j < keys; ++j) {
            expected.push_back({491 + 32 * j, 318, 515 + 32 * j, 334, 1, 0});
            expected.push_back({492 + 32 * j, 319, 514 + 32 * j, 333, 1, 1});
        }
        EXPECT_EQ(squares, expected) << keys << " keys";
    }
}

// Columns 0 to 2 can be reached without any item, while 3 needs a key, 4 the glasses and 5
// rolling. The cursor passes over the missing ones and wraps at both ends: with rolling alone,
// Right from 2 skips 3 and 4 and lands on 5, and Left from 0 lands there too.
TEST_F(PauseMenusTest, StatusItemRowSkipsItemsNotHeld) {
    struct Case {
        short keys;
        unsigned char glasses;
        unsigned char rolling;
        short column;
        int direction;
        short expected;
    };
    const Case cases[] = {
        {0, 0, 0, 0, Right, 1}, {0, 0, 0, 2, Right, 0}, {0, 0, 0, 0, Left, 2},
        {1, 0, 0, 2, Right, 3}, {1, 0, 0, 3, Right, 0}, {1, 0, 0, 0, Left, 3},
        {0, 0, 1, 2, Right, 5}, {0, 0, 1, 5, Left, 2},  {0, 0, 1, 0, Left, 5},
        {0, 1, 0, 2, Right, 4}, {2, 1, 1, 5, Left, 4},  {2, 1, 1, 5, Right, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        KeyCount = c.keys;
        HasGlasses = c.glasses;
        HasRolling = c.rolling;
        Open(1);
        MenuCursor = 3;
        MenuSubCursor = c.column;
        RunScreens({{}, {{c.direction, 1}}});
        // The two flags are cast to int because a stream prints an unsigned char as a character.
        EXPECT_EQ(MenuSubCursor, c.expected)
            << "keys " << c.keys << " glasses " << int(c.glasses) << " rolling " << int(c.rolling) << " from "
            << c.column;
    }
}

// One continuous walk through the screens: a step starts on the row and screen where the last one
// ended, so changing a step shifts those after it.
TEST_F(PauseMenusTest, StatusRowsOpenTheOtherScreens) {
    // Row changes take the sub cursor to the weapon on row 0 and to 0 elsewhere.
    SelectedWeapon = 1;
    Open(1);
    // Placed by hand on 4, away from both 0 and 1, so that the row changes have to set the sub
    // cursor.
    MenuSubCursor = 4;
    RunScreens({{}, {{Down, 1}}});
    EXPECT_EQ(MenuCursor, 1);
    EXPECT_EQ(MenuSubCursor, 0);
    // No empty frame is needed, because the latch stays set while the same screen is open.
    RunScreens({{{Up, 1}}});
    EXPECT_EQ(MenuCursor, 0);
    EXPECT_EQ(MenuSubCursor, 1);

    // Map row: the automap opens around the current view.
    StageAutomapColumn = 3;
    CameraX = -2000;
    AutomapOriginX = 100;
    AutomapSeenFlag = 0;
    RunScreens({{{Down, 1}}, {{Ok, 1}}});
    EXPECT_EQ(MenuState, 3);
    // The 96 is stage column 3 times the cell width of 32. The view is 1900 beyond the origin, and
    // 1900 / 28 in whole numbers is 67, so the scroll becomes 432 - 96 - 67 = 269.
    EXPECT_EQ(AutomapScrollX, 432 - 96 - (2000 - 100) / 28);
    EXPECT_EQ(AutomapSeenFlag, 1);
    // The latch is cleared with the change of screen, yet the pad's OK further down closes the
    // automap without a release frame first.
    EXPECT_EQ(KeysReleasedLatch, 0);
    // The automap takes only the pad's OK.
    KeyHoldCounters[KeyReturn] = 1;
    // Called directly, because RunScreens would clear the KeyReturn count through SetHeld before
    // the screen could see it.
    UpdateAutomap();
    EXPECT_EQ(MenuState, 3);
    RunScreens({{{Ok, 1}}});
    EXPECT_EQ(MenuState, 1);

    // Upgrade row: the upgrade screen opens on BACK, and BACK returns to this row.
    RunScreens({{}, {{Down, 1}}, {{Ok, 1}}});
    EXPECT_EQ(MenuState, 2);
    EXPECT_EQ(MenuCursor, 8);
    RunScreens({{{Ok, 1}}});
    EXPECT_EQ(MenuState, 1);
    EXPECT_EQ(MenuCursor, 2);
    EXPECT_EQ(MenuSubCursor, 0);

    // Weapon row: OK closes the screens.
    RunScreens({{}, {{Up, 1}}, {{Up, 1}}, {{Ok, 1}}});
    EXPECT_EQ(Paused, 0);
}

// Row 0 gives the weapon's number, rows 1 and 2 give 8 and 9, and row 3 starts at 10. The key
// column adds the number of keys to 12, so one key gives 13 and three give 15. The glasses column
// changes from 16 to 19 with HasGlasses2. The entry follows from these globals, so no frame has to
// run.
TEST_F(PauseMenusTest, StatusHelpTextFollowsTheCursor) {
    struct Case {
        short row;
        short column;
        short keys;
        unsigned char glasses2;
        int entry;
    };
    const Case cases[] = {
        {0, 3, 0, 0, 3}, {1, 0, 0, 0, 8},  {2, 0, 0, 0, 9},  {3, 0, 0, 0, 10}, {3, 1, 0, 0, 11}, {3, 2, 0, 0, 12},
        {3, 3, 1, 0, 13}, {3, 3, 3, 0, 15}, {3, 4, 0, 0, 16}, {3, 4, 0, 1, 19}, {3, 5, 0, 0, 17},
    };
    for (const Case& c : cases) {
        MenuCursor = c.row;
        MenuSubCursor = c.column;
        KeyCount = c.keys;
        HasGlasses2 = c.glasses2;
        EXPECT_EQ(StatusHelpTextEntry(), c.entry) << "row " << c.row << " column " << c.column;
    }
}

// Rows 0 to 5 sell weapons 2 to 7, row 6 speed, row 7 life, and row 8 is BACK. A step costs the
// level it leads to, so 2 to 3 costs 3. Life counts in steps of 60 from 300: at 540 the price is
// (540 - 300) / 60 + 1 = 5. By the same rule a weapon at -1 would cost 0, so ownership must be
// checked apart from the price.
TEST_F(PauseMenusTest, UpgradePricesAndLimits) {
    struct Case {
        const char* name;
        short row;
        short points;
        short level;    // weapon level or speed level; max hp for the life row
        bool bought;
        short pointsAfter;
        short levelAfter;
    };
    const Case cases[] = {
        {"machine gun 2 -> 3 for 3", 0, 3, 2, true, 0, 3},
        {"machine gun short of points", 0, 2, 2, false, 2, 2},
        {"machine gun at the top", 0, 99, 5, false, 99, 5},
        {"disrupter 0 -> 1 for 1", 5, 1, 0, true, 0, 1},
        {"speed 4 -> 5 for 5", 6, 7, 4, true, 2, 5},
        {"speed at the top", 6, 99, 5, false, 99, 5},
        {"life 540 -> 600 for 5", 7, 5, 540, true, 0, 600},
        {"life 300 -> 360 for 1", 7, 1, 300, true, 0, 360},
        {"life 480 short of points", 7, 3, 480, false, 3, 480},
        {"life full", 7, 99, 600, false, 99, 600},
        {"a weapon not owned is never sold", 1, 99, -1, false, 99, -1},
    };
    for (const Case& c : cases) {
        SetUp();
        OwnOnly({{1, 0}, {2, 10}, {7, 0}});
        UpgradePoints = c.points;
        // The level lives in a different global for weapons, speed and life, so the one table
        // field goes to whichever the row uses. The weapon's level is set after OwnOnly, which
        // would overwrite it.
        if (c.row < 6) {
            WeaponLevel[c.row + 2] = c.level;
        } else if (c.row == 6) {
            PlayerSpeedLevel = c.level;
        } else {
            PlayerMaxHp = c.level;
            PlayerHp = 100;
        }
        Open(2);
        MenuCursor = c.row;
        // The cursor is placed by hand, and setting the latch as well spares the script its empty
        // release frame.
        KeysReleasedLatch = 1;
        RunScreens({{{Ok, 1}}});
        EXPECT_EQ(UpgradePoints, c.pointsAfter) << c.name;
        if (c.row < 6) {
            const int weapon = c.row + 2;
            EXPECT_EQ(WeaponLevel[weapon], c.levelAfter) << c.name;
            if (c.bought) {
                // Buying a weapon level also fills the weapon's energy to its maximum; the machine
                // gun starts this test with just 10.
                EXPECT_EQ(WeaponEnergy[weapon], WeaponMaxEnergyTable[weapon]) << c.name << ": refilled";
            }
        } else if (c.row == 6) {
            EXPECT_EQ(PlayerSpeedLevel, c.levelAfter) << c.name;
        } else {
            EXPECT_EQ(PlayerMaxHp, c.levelAfter) << c.name;
            // A life step raises the current hp by the same 60 as the maximum, so 100 becomes 160
            // and not a full refill.
            EXPECT_EQ(PlayerHp, c.bought ? 160 : 100) << c.name;
        }
        EXPECT_EQ(MenuState, 2) << c.name;
    }
}

// Below the top level each row shows its price at x 545, in the bright font
// when the points pay for it (the price exactly, or more) and in the dark one
// when they do not; a row at the top shows none.
TEST_F(PauseMenusTest, UpgradePriceIsBrightWhenAffordableDarkWhenNotAndGoneAtTheTop) {
    // Separate handle ranges let a traced handle tell both font and character: 1051 is character
    // code 51, the digit 3, in the first font, and 2051 the same digit in the second. The ranges
    // stay apart as long as GlyphCount is at most 1000.
    constexpr int FontBase = 1000;
    constexpr int Font2Base = 2000;
    struct Case {
        const char* name;
        short row;
        short points;
        short level;        // weapon level or speed level; max hp for the life row
        const char* price;  // the digits shown, "" none
        bool bright;
    };
    const Case cases[] = {
        {"machine gun, points exactly the price", 0, 3, 2, "3", true},
        {"machine gun, more than the price", 0, 99, 2, "3", true},
        {"machine gun, a point short", 0, 2, 2, "3", false},
        {"machine gun at the top", 0, 99, 5, "", false},
        {"speed, exactly", 6, 5, 4, "5", true},
        {"speed, short", 6, 4, 4, "5", false},
        {"speed at the top", 6, 99, 5, "", false},
        {"life 300, exactly", 7, 1, 300, "1", true},
        {"life 300, no points", 7, 0, 300, "1", false},
        {"life full", 7, 99, 600, "", false},
    };
    for (const Case& c : cases) {
        SetUp();
        // Filled after SetUp, which resets the sprite tables and would wipe these numbers.
        for (int i = 0; i < GlyphCount; ++i) {
            FontGlyphs[i] = FontBase + i;
            Font2Glyphs[i] = Font2Base + i;
        }
        OwnOnly({{1, 0}, {2, 10}, {7, 0}});
        UpgradePoints = c.points;
        if (c.row < 6) {
            WeaponLevel[c.row + 2] = c.level;
        } else if (c.row == 6) {
            PlayerSpeedLevel = c.level;
        } else {
            PlayerMaxHp = c.level;
        }
        Open(2);
        // Row 0 has its price at 97 - 3 = 94 and the rows are 36 apart; the 310 and 346 of the
        // last two rows continue the same spacing.
        const int priceY = c.row < 6 ? 97 + 36 * c.row - 3 : c.row == 6 ? 310 : 346;
        StartDrawTrace();
        RunScreens({{}});
        StopDrawTrace();
        std::string shown;
        int bright = 0;
        int dark = 0;
        for (int i = 0; i < DrawTraceCount(); ++i) {
            const DrawTraceEntry& e = DrawTraceEntries()[i];
            // Text appears in the trace as rotated images whose y is 10 more than the row's text
            // position, so the price of row 0 is looked for at 104. The x limit leaves out what
            // the row shows further left.
            if (e.op != DrawOp::ImageRotated || e.x < 545 || e.y != priceY + 10) continue;
            const bool first = e.handle >= FontBase && e.handle < FontBase + GlyphCount;
            shown += static_cast<char>(e.handle - (first ? FontBase : Font2Base));
            (first ? bright : dark) += 1;
        }
        EXPECT_EQ(shown, c.price) << c.name;
        // A row at the top draws no glyph, so there is no font to judge. For a price both counts
        // are checked, so a number drawn partly in each font would fail.
        if (!shown.empty()) {
            EXPECT_EQ(bright > 0, c.bright) << c.name;
            EXPECT_EQ(dark > 0, !c.bright) << c.name;
        }
    }
}

// Each row of the upgrade screen shows the icon of what it upgrades: the
// weapons 2-7 their own items, the speed row the speed item (14), the life
// row the life item (15), and the points the points item (8).
TEST_F(PauseMenusTest, UpgradeRowsShowTheIconOfWhatTheyUpgrade) {
    constexpr int IconBase = 3000;
    for (int i = 0; i < 16; ++i) ItemIconSprites[i] = IconBase + i;
    // Weapons 2 to 7 are all owned, so that none of the six weapon rows is without its icon.
    OwnOnly({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}});
    Open(2);
    StartDrawTrace();
    RunScreens({{}});
    StopDrawTrace();
    struct Icon { int item, x, y; };
    // The rows are 36 apart from y 88 on: weapon 7 is at 268, speed at 304 and life at 340. The
    // points icon stands by itself at x 495.
    const Icon icons[] = {
        {2, 328, 88}, {3, 328, 124}, {4, 328, 160}, {5, 328, 196}, {6, 328, 232}, {7, 328, 268},
        {14, 328, 304}, {15, 328, 340}, {8, 495, 376},
    };
    for (const Icon& icon : icons) {
        int drawn = 0;
        for (int i = 0; i < DrawTraceCount(); ++i) {
            const DrawTraceEntry& e = DrawTraceEntries()[i];
            if (e.op == DrawOp::Image && e.x == icon.x && e.y == icon.y && e.handle >= IconBase &&
                e.handle < IconBase + 16) {
                EXPECT_EQ(e.handle - IconBase, icon.item) << "the icon at " << icon.x << ", " << icon.y;
                ++drawn;
            }
        }
        // Exactly one item icon may be drawn at a position; a second one under or over the right
        // one would fail here.
        EXPECT_EQ(drawn, 1) << "item " << icon.item;
    }
}

// Five steps cost 1 + 2 + 3 + 4 + 5 = 15. Eight presses are three more than there are steps, so
// the test also proves that nothing is charged at the top level.
TEST_F(PauseMenusTest, UpgradeCostsFifteenPointsPerWeaponAndSpeedAndLife) {
    OwnOnly({{1, 0}, {4, 0}});
    PlayerMaxHp = 300;
    // Row 2 is weapon 4, which is why that weapon is owned and checked at the end; rows 6 and 7
    // are speed and life.
    for (short row : {short(2), short(6), short(7)}) {
        UpgradePoints = 200;
        Open(2);
        MenuCursor = row;
        KeysReleasedLatch = 1;
        for (int i = 0; i < 8; ++i) {
            RunScreens({{{Ok, 1}}});
        }
        EXPECT_EQ(UpgradePoints, 200 - 15) << "row " << row;
    }
    EXPECT_EQ(WeaponLevel[4], 5);
    EXPECT_EQ(PlayerSpeedLevel, 5);
    EXPECT_EQ(PlayerMaxHp, 600);
}

// Rows 6 to 8 can be reached whatever is owned, while rows 0 to 5 need weapons 2 to 7. With
// weapons 2 and 5 the cursor stops at rows 0 and 3 among the first six. With weapon 1 alone, Down
// from BACK passes six rows and stops on speed, and Up from speed goes back to BACK.
TEST_F(PauseMenusTest, UpgradeCursorSkipsWeaponsNotOwned) {
    struct Case {
        std::initializer_list<std::pair<int, int>> owned;
        short from;
        int direction;
        short expected;
    };
    const Case cases[] = {
        {{{1, 0}, {2, 0}, {5, 0}}, 8, Down, 0},   // wraps onto the machine gun
        {{{1, 0}, {2, 0}, {5, 0}}, 0, Down, 3},   // on to the homing missiles
        {{{1, 0}, {2, 0}, {5, 0}}, 3, Down, 6},   // no weapon after: speed
        {{{1, 0}, {2, 0}, {5, 0}}, 6, Up, 3},
        {{{1, 0}, {2, 0}, {5, 0}}, 3, Up, 0},
        {{{1, 0}, {3, 0}}, 1, Up, 8},             // past row 0 to BACK
        {{{1, 0}}, 8, Down, 6},
        {{{1, 0}}, 6, Up, 8},
        {{{1, 0}}, 7, Down, 8},
    };
    for (const Case& c : cases) {
        SetUp();
        OwnOnly(c.owned);
        Open(2);
        MenuCursor = c.from;
        KeysReleasedLatch = 1;
        RunScreens({{{c.direction, 1}}});
        EXPECT_EQ(MenuCursor, c.expected) << "from " << c.from;
    }
}

// The view is 28 cells of 32 pixels wide, so the scroll runs from 0 down to -(width - 28) * 32:
// -384 for width 40 and -704 for 50. A frame moves it by 8, and the last step is cut at the limit,
// so -380 ends at -384. A start beyond the limit, such as -1000, is pulled back even when moving
// the other way.
TEST_F(PauseMenusTest, AutomapScrollStaysWithinTheMap) {
    struct Case {
        short width;
        int start;
        int direction;
        int expected;
    };
    const Case cases[] = {
        {40, 0, Left, 0},         {40, -8, Left, 0},        {40, -100, Right, -108},
        {40, -380, Right, -384},  {40, -384, Right, -384},  {28, 0, Right, 0},
        {28, 0, Left, 0},         {50, -700, Right, -704},  {40, -1000, Left, -384},
        {12, 0, Right, 0},        {12, 40, Left, 0},        // narrower than the view: never scrolls
    };
    for (const Case& c : cases) {
        AreaMapWidth = c.width;
        // Set directly, because opening the automap from the status screen computes a scroll of
        // its own and would replace the start value.
        MenuState = 3;
        AutomapScrollX = c.start;
        // A count of 3 is a button held, not a new press, so this also shows that scrolling goes
        // on while the direction is down.
        RunScreens({{{c.direction, 3}}});
        EXPECT_EQ(AutomapScrollX, c.expected) << "width " << c.width << " from " << c.start;
    }
}

// Adds an empty map of 30 by 20 cells with the stage at column 10, row 5. The player at (100, 100)
// is in the cell where the stage begins, so the player's map cell is that same one. Cell pictures
// are numbered from 1000 and icons from 2000.
class AutomapDrawTest : public PauseMenusTest {
protected:
    void SetUp() override {
        // Has to come first, since it resets the sprite tables that are filled next.
        PauseMenusTest::SetUp();
        for (int i = 0; i < 128; ++i) {
            AutomapCellSprites[i] = 1000 + i;
        }
        for (int i = 0; i < 32; ++i) {
            AutomapIconSprites[i] = 2000 + i;
        }
        // A cell of -1 has no picture. With both layers blank, a test shows just the cells it sets
        // itself.
        for (auto& layer : AreaMapLayers) {
            for (auto& row : layer) {
                for (int& cell : row) {
                    cell = -1;
                }
            }
        }
        AreaMapWidth = 30;
        AreaMapHeight = 20;
        // Areas count from 1 while the tables of visited cells and owned maps count from 0, so the
        // tests use index 0.
        CurrentArea = 1;
        StageAutomapColumn = 10;
        StageAutomapRow = 5;
        AutomapOriginX = 0;
        AutomapOriginY = 0;
        PlayerX = 100;
        PlayerY = 100;
        AutomapBlinkPhase = 0;
    }
    void TearDown() override {
        StopDrawTrace();
        PauseMenusTest::TearDown();
    }
    // Reduces the trace to plain images as (handle, (x, y)) and keeps the drawing order, which
    // decides what covers what.
    static std::vector<std::pair<int, std::pair<int, int>>> Images() {
        std::vector<std::pair<int, std::pair<int, int>>> images;
        for (int i = 0; i < DrawTraceCount(); ++i) {
            const DrawTraceEntry& e = DrawTraceEntries()[i];
            if (e.op == DrawOp::Image) {
                images.push_back({e.handle, {static_cast<int>(e.x), static_cast<int>(e.y)}});
            }
        }
        return images;
    }
};

TEST_F(AutomapDrawTest, MinimapShowsVisitedAndOwnedCellsAroundTheBlinkingPlayer) {
    AreaMapLayers[0][5][10] = 7;        // the player's cell, visited
    // Mind the order of the indexes: the map layers take [layer][row][column], the visited cells
    // [area][column][row]. Swapping them marks a different cell.
    VisitedCells[0][10][5] = 1;
    AreaMapLayers[0][5][11] = 8;        // visited, with an icon
    AreaMapLayers[1][5][11] = 3;
    VisitedCells[0][11][5] = 1;
    AreaMapLayers[0][4][9] = 2;         // not visited: shows only with the area's map
    AreaMapLayers[0][6][20] = 9;        // visited but outside the 5 x 3 window
    VisitedCells[0][20][6] = 1;

    StartDrawTrace();
    DrawMinimap();
    StopDrawTrace();
    using Entry = std::pair<int, std::pair<int, int>>;
    // Cell values index the picture table, so 7 appears as 1007. The icon 3 of the second layer,
    // 2003, lies over its cell 8 at the same place, and the player's marker, 1127, is drawn last.
    // The cell not visited and the one outside the window are absent.
    EXPECT_EQ(Images(), (std::vector<Entry>{{1007, {796, 468}}, {1008, {828, 468}}, {2003, {828, 468}},
                                            {1127, {796, 468}}}));

    AreaMapOwned[0] = 1;
    StartDrawTrace();
    DrawMinimap();
    StopDrawTrace();
    // Cells are 32 by 16 pixels on the minimap, so one column left and one row above the player is
    // (796 - 32, 468 - 16). An owned map shows the unvisited cell as 1006, where a visited one
    // would use 1002.
    EXPECT_EQ(Images().front(), (Entry{1006, {764, 452}})) << "dim form of cell 2 when the map is owned";

    // A player cell without a picture has no icon; a stage exit shows nothing.
    AreaMapLayers[0][5][10] = -1;
    StartDrawTrace();
    DrawMinimap();
    StopDrawTrace();
    for (const Entry& image : Images()) {
        EXPECT_NE(image.first, 1127);
    }
    StageExitFlag = 1;
    StartDrawTrace();
    DrawMinimap();
    StopDrawTrace();
    // The whole trace must be empty, not just the images, so a leftover frame or background would
    // fail too.
    EXPECT_EQ(DrawTraceCount(), 0);
}

TEST_F(AutomapDrawTest, TheHudStripShowsTheMinimap) {
    AreaMapLayers[0][5][10] = 7;
    VisitedCells[0][10][5] = 1;
    FrameCounter = 20;
    // Looks for the player's cell at its minimap position, since the rest of the strip is drawn
    // into the same trace.
    const auto minimapDrawn = [] {
        StartDrawTrace();
        DrawHudAndMessage();
        StopDrawTrace();
        for (int i = 0; i < DrawTraceCount(); ++i) {
            const DrawTraceEntry& e = DrawTraceEntries()[i];
            if (e.handle == 1007 && e.x == 796 && e.y == 468) {
                return true;
            }
        }
        return false;
    };
    HudHiddenFlag = 0;
    EXPECT_TRUE(minimapDrawn());
    HudHiddenFlag = 2;
    EXPECT_FALSE(minimapDrawn()) << "no strip, no minimap";
}

// The phase has 1024 steps to a turn, so 256 is a quarter and 512 a half. The marker is drawn with
// the cosine times 255 as its blend level, and left out when that is 0 or below. At 128 the cosine
// is about 0.707, which gives level 180.
TEST_F(AutomapDrawTest, PlayerIconBlinksWithThePhase) {
    AreaMapLayers[0][5][10] = 7;
    VisitedCells[0][10][5] = 1;
    // Returns the marker's blend level, or -1 when the marker was not drawn at all.
    const auto iconDrawn = [] {
        StartDrawTrace();
        DrawMinimap();
        StopDrawTrace();
        for (int i = 0; i < DrawTraceCount(); ++i) {
            if (DrawTraceEntries()[i].handle == 1127) {
                return DrawTraceEntries()[i].blendLevel;
            }
        }
        return -1;
    };
    AutomapBlinkPhase = 0;
    EXPECT_EQ(iconDrawn(), 255);
    AutomapBlinkPhase = 256;   // cos = 0
    EXPECT_EQ(iconDrawn(), -1);
    AutomapBlinkPhase = 512;   // cos = -1
    EXPECT_EQ(iconDrawn(), -1);
    AutomapBlinkPhase = 128;
    EXPECT_EQ(iconDrawn(), static_cast<int>(CosineTable[128] * 255));
}

// The view is 28 by 28 cells. A width of 28 fills it exactly, so no scrolling is involved, while a
// height of 25 leaves three rows beyond the map that must still be covered.
TEST_F(AutomapDrawTest, FullMapFillsEmptyAndUnexploredCellsAndRowsBelowTheMap) {
    AreaMapWidth = 28;
    AreaMapHeight = 25;
    AreaMapLayers[0][0][0] = 4;
    VisitedCells[0][0][0] = 1;
    AreaMapLayers[0][0][1] = 5;         // unexplored, no map: empty cell
    AutomapScrollX = 0;
    StartDrawTrace();
    DrawAreaMap();
    StopDrawTrace();
    const auto images = Images();
    int empty = 0;
    for (const auto& image : images) {
        empty += image.first == 1123 ? 1 : 0;
    }
    // Picture 123 of the table fills an empty cell. Of 784 cells one is visited, which leaves 783;
    // the unexplored cell with picture 5 counts among them.
    EXPECT_EQ(empty, 28 * 28 - 1) << "every cell but the visited one, rows 25-27 included";
    // Drawing starts at the top left, so the visited cell there, picture 4, comes first.
    EXPECT_EQ(images.front().first, 1004);
}

}  // namespace
