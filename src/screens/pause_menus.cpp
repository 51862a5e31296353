/*
 * Runs the screens shown while the game is paused, and draws the HUD's minimap. UpdateMenuScreen
 * picks an update function by MenuState; that function reads the buttons, changes the shared
 * cursors and then draws its own screen, so input and picture stay in step within a frame. The
 * screens share MenuCursor and MenuSubCursor, whose meaning depends on the current screen, so a
 * switch between the status and upgrade screens has to set MenuCursor anew. KeysReleasedLatch
 * keeps a direction still held across such a switch from moving the next cursor. The help texts
 * stay blank until LoadMenuTexts has filled their tables.
 */
#include "screens/pause_menus.h"

#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "screens/bitmap_text.h"
#include "screens/choice_prompt.h"
#include "screens/menu_buttons.h"
#include "screens/save_screens.h"
#include "state/area_map.h"
#include "state/area_sprites.h"
#include "state/hud_state.h"
#include "state/input.h"
#include "state/options.h"
#include "state/progress.h"
#include "state/sprite_tables.h"
#include "state/stage_flow.h"
#include "state/view_geometry.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/game_frame.h"
#include "world/numeric.h"
#include "world/weapons.h"

unsigned char QuitDialogOpen = 0;
// 0 blocks cursor movement until the directions are let go; 1 allows it. Once set it stays set, so
// a held direction can go on reaching the cursor functions until a screen change clears it.
unsigned char KeysReleasedLatch = 0;
short StatusBlinkCounter = 0;
// Screen x of map column 0, in pixels. UpdateAutomap keeps it at zero or below; more negative
// values show cells further right.
int AutomapScrollX = 0;
// Indexed directly by the pause menu's MenuCursor.
char PauseMenuTexts[PauseMenuTextCount][MenuTextLines][MenuTextLineSize];
// Indexed by the result of StatusHelpTextEntry, whose numbers must match the order of blocks in
// inventory.txt.
char InventoryTexts[InventoryTextCount][MenuTextLines][MenuTextLineSize];

namespace {

constexpr int DarkenLevel = 192;

// Status screen rows and item columns.
constexpr short StatusRowWeapons = 0;
constexpr short StatusRowMap = 1;
constexpr short StatusRowUpgrade = 2;
constexpr short StatusRowItems = 3;
// Columns 0-2 show fuel, speed and life, which the player always has, so only the columns from
// here on can be missing.
constexpr short ItemColumnKeys = 3;
constexpr short ItemColumnGlasses = 4;
constexpr short ItemColumnRolling = 5;

// Upgrade screen rows: 0-5 the weapons 2-7.
constexpr short UpgradeWeaponRows = 6;
constexpr short UpgradeRowSpeed = 6;
constexpr short UpgradeRowLife = 7;
constexpr short UpgradeRowBack = 8;
constexpr short UpgradeRows = 9;
// Levels count from 0, so the top level is drawn as six squares.
constexpr int UpgradeTopLevel = 5;
// Life runs from 300 to 600 in steps of 60, which gives levels 0-5, the same range as weapons and
// speed.
constexpr int LifeLimit = 600;
constexpr int LifeStep = 60;
constexpr int LifeBase = 300;

// Automap cells.
constexpr int AutomapEmptyCell = 123;
constexpr int AutomapPlayerCell = 127;
// Added to a cell's picture number to get its sprite for a mapped but unvisited cell: picture 10
// is then drawn with sprite 14.
constexpr int AutomapDimOffset = 4;
// 28 rows of 16 pixels fill 448 pixels of height, and 28 columns of 32 pixels fill 896 of width.
constexpr int AutomapViewRows = 28;
constexpr int AutomapViewColumns = 28;
constexpr int AutomapCellWidth = 32;
constexpr int AutomapCellHeight = 16;

constexpr int GlyphPointer = '>';

// While the HUD is visible the black cover stops at the playfield's height, so the HUD strip keeps
// its brightness. Blending is a drawing state that lasts, so it is switched off again before
// anything else is drawn.
void DarkenPlayView() {
    SetBlending(DrawBlendAlpha, DarkenLevel);
    DrawRect(0, 0, ViewWidth, HudHiddenFlag != 0 ? ViewHeight : PlayfieldHeight, PackColor(0, 0, 0), 1);
    SetBlending(DrawBlendNone, 0);
}

void DrawHelpLines(const char (*lines)[MenuTextLineSize], int x, int y, int pitch) {
    for (int i = 0; i < MenuTextLines; ++i) {
        DrawTextString(x, y + pitch * i, lines[i], PackColor(255, 255, 255), PackColor(0, 0, 0));
    }
}

// Each entry is a block of five lines: a title that is not shown, then the
// four lines shown. Reading stops at the end of the file.
void ReadMenuTextFile(const char* name, char (*entries)[MenuTextLines][MenuTextLineSize], int count) {
    char path[64];
    std::snprintf(path, sizeof path, "data/txt/%s/%s", JapaneseText == 1 ? "jp" : "en", name);
    const int file = OpenTextFile(path);
    // The entries keep what the caller put there, which is why LoadMenuTexts clears the tables
    // first.
    if (file == 0) {
        return;
    }
    char title[MenuTextLineSize];
    bool more = true;
    for (int entry = 0; entry < count && more; ++entry) {
        // The title still has to be read to keep the blocks aligned: entry 2 begins at the
        // eleventh line of the file. The first failed read clears more, which ends both loops but
        // still reaches the close below.
        more = ReadTextLine(file, title, sizeof title) >= 0;
        for (int line = 0; line < MenuTextLines && more; ++line) {
            more = ReadTextLine(file, entries[entry][line], MenuTextLineSize) >= 0;
        }
    }
    CloseTextFile(file);
}

bool LatchOpen() {
    return KeysReleasedLatch == 1;
}

bool UpAndDownReleased() {
    return !IsMenuDirectionHeld(PadActionUp) && !IsMenuDirectionHeld(PadActionDown);
}

// Only ever opens the latch. The callers run it after moving the cursor, so the frame in which the
// keys are released does not move anything yet.
void UpdateLatchUpDown() {
    if (UpAndDownReleased()) {
        KeysReleasedLatch = 1;
    }
}

bool IsWeaponOwned(int weapon) {
    // Level 0 is an owned weapon without upgrades; a negative level means it is not owned.
    return WeaponLevel[weapon] >= 0;
}

// Weapons 2-7 can be chosen only while they have energy; the drill and the sub
// weapon whenever they are owned.
bool IsWeaponChoosable(int weapon) {
    if (weapon <= WeaponSub) {
        return IsWeaponOwned(weapon);
    }
    // Ownership is not tested here, so a weapon that is not owned must not hold positive energy.
    return WeaponEnergy[weapon] > 0;
}

short NextChoosableWeapon(short from, int step) {
    int weapon = from;
    // Bounded: with no choosable weapon at all the choice stays.
    for (int tries = 0; tries < WeaponKindCount; ++tries) {
        // Adding the count before the remainder keeps the value from going negative: weapon 0 with
        // step -1 becomes WeaponKindCount - 1.
        weapon = (weapon + step + WeaponKindCount) % WeaponKindCount;
        if (IsWeaponChoosable(weapon)) {
            return static_cast<short>(weapon);
        }
    }
    return from;
}

bool IsItemColumnHeld(int column) {
    switch (column) {
    case ItemColumnKeys:
        return KeyCount > 0;
    case ItemColumnGlasses:
        // Both kinds of glasses share one column, so either is enough.
        return HasGlasses != 0 || HasGlasses2 != 0;
    case ItemColumnRolling:
        return HasRolling != 0;
    default:
        return true;
    }
}

short SkipMissingItems(short previous, short column) {
    // A move of one to the right searches onward to the right and wraps to column 0 past the last
    // item. From column 2 with no keys but with glasses, column 3 is passed over and the result is
    // 4; with none of the three items it is 0.
    if (column == previous + 1) {
        while (column <= ItemColumnRolling && !IsItemColumnHeld(column)) {
            ++column;
        }
        return column > ItemColumnRolling ? 0 : column;
    }
    // Handles moves to the left and both wraps. Coming from column 0 to column 5, the search goes
    // down and ends at column 2 at the latest, since the first three columns always exist. A wrap
    // from 5 to 0 skips the loop.
    while (column >= ItemColumnKeys && !IsItemColumnHeld(column)) {
        --column;
    }
    return column;
}

int LifeLevel() {
    // 300 gives level 0, 420 gives level 2 and 600 gives level 5.
    return (PlayerMaxHp - LifeBase) / LifeStep;
}

// The price of a row and whether it can be bought now.
int UpgradePrice(int row) {
    if (row < UpgradeWeaponRows) {
        // An upgrade costs as many points as the level it leads to: going from level 2 to 3 costs
        // 3. Row 0 is weapon 2, hence the offset.
        return WeaponLevel[row + 2] + 1;
    }
    if (row == UpgradeRowSpeed) {
        return PlayerSpeedLevel + 1;
    }
    return LifeLevel() + 1;
}

bool IsUpgradeAtLimit(int row) {
    if (row < UpgradeWeaponRows) {
        return WeaponLevel[row + 2] >= UpgradeTopLevel;
    }
    if (row == UpgradeRowSpeed) {
        return PlayerSpeedLevel >= UpgradeTopLevel;
    }
    return PlayerMaxHp >= LifeLimit;
}

bool IsUpgradeBuyable(int row) {
    // A weapon not owned has level -1 and so a price of 0, which would pass the points test below;
    // it has to be ruled out first.
    if (row < UpgradeWeaponRows && !IsWeaponOwned(row + 2)) {
        return false;
    }
    // The Back row has no price of its own: UpgradePrice would answer with the one for life.
    if (row > UpgradeRowLife) {
        return false;
    }
    return UpgradePoints >= UpgradePrice(row) && !IsUpgradeAtLimit(row);
}

void BuyUpgrade(int row) {
    // Read before the level changes, because the price follows from the level and would be one
    // point too high afterwards. The caller must have checked IsUpgradeBuyable; no limit or
    // balance is tested here.
    const int price = UpgradePrice(row);
    if (row < UpgradeWeaponRows) {
        const int weapon = row + 2;
        WeaponLevel[weapon] = static_cast<short>(WeaponLevel[weapon] + 1);
        // Upgrading also refills the weapon, and it does so after the level has been raised.
        WeaponEnergy[weapon] = static_cast<short>(GetWeaponMaxEnergy(weapon));
    } else if (row == UpgradeRowSpeed) {
        PlayerSpeedLevel = static_cast<short>(PlayerSpeedLevel + 1);
    } else {
        PlayerMaxHp = static_cast<short>(PlayerMaxHp + LifeStep);
        // Current life grows by the same step as the maximum, so the amount missing stays equal:
        // 180 of 300 becomes 240 of 360.
        PlayerHp = static_cast<short>(PlayerHp + LifeStep);
    }
    UpgradePoints = static_cast<short>(UpgradePoints - price);
}

// Skips the rows of weapons not owned in the direction the cursor came from.
short SkipUnownedWeaponRows(short previous, short cursor) {
    if (cursor == previous || cursor >= UpgradeWeaponRows) {
        return cursor;
    }
    // Wrapping from Back to row 0 is a downward move although the row number falls, so it needs
    // its own test.
    const bool down = cursor > previous || (previous == UpgradeRowBack && cursor == 0);
    // With only weapon 4 owned (row 2), going down from Back lands on row 2, and going up from
    // there passes rows 1 and 0 and ends at Back. Going down past the last weapon stops at the
    // speed row, which can always be chosen.
    while (cursor < UpgradeWeaponRows && !IsWeaponOwned(cursor + 2)) {
        if (down) {
            ++cursor;
        } else if (cursor == 0) {
            return UpgradeRowBack;
        } else {
            --cursor;
        }
    }
    return cursor;
}

int BlinkLevel() {
    // The mask wraps the phase into 0-1023, so the counter may grow past the table. A result of
    // zero or below leaves the icon undrawn.
    return TruncToInt(CosineTable[AutomapBlinkPhase & 1023] * 255);
}

bool AreaIndexValid() {
    // Areas count from 1 while the per-area arrays count from 0; this must hold before CurrentArea
    // - 1 is used as an index.
    return CurrentArea >= 1 && CurrentArea <= AreaCount;
}

bool IsCellInsideAreaMap(int column, int row) {
    // Tests both the current map's size and the fixed size of the arrays, so a map that claims to
    // be larger than the arrays cannot cause a read past them.
    return column >= 0 && column < AreaMapWidth && column < AreaMapColumns && row >= 0 && row < AreaMapHeight &&
           row < AreaMapRows;
}

// The picture and icon a cell of the area map shows; false for a cell that
// shows nothing (empty, or unexplored without the area's map).
bool AutomapCellPicture(int column, int row, int* cell, int* icon) {
    // No bounds are checked here, so callers pass only cells inside the map. Layer 0 holds the
    // picture and layer 1 the icon, with a negative value meaning none.
    const int picture = AreaMapLayers[0][row][column];
    if (picture < 0 || !AreaIndexValid()) {
        return false;
    }
    *icon = AreaMapLayers[1][row][column];
    // The index order differs: VisitedCells takes column then row, the map layers row then column.
    if (VisitedCells[CurrentArea - 1][column][row] != 0) {
        *cell = picture;
        return true;
    }
    if (AreaMapOwned[CurrentArea - 1] != 0) {
        *cell = picture + AutomapDimOffset;
        return true;
    }
    return false;
}

int CellSprite(int cell) {
    // A dimmed picture number can pass the end of the table once the offset is added; such a cell
    // gets handle 0 instead of a read outside the table.
    return cell >= 0 && cell < 128 ? AutomapCellSprites[cell] : 0;
}

int IconSprite(int icon) {
    return icon >= 0 && icon < 32 ? AutomapIconSprites[icon] : 0;
}

// The full map passes true for drawEmpty to cover its whole background; the minimap passes false,
// so the HUD shows through where nothing is known.
void DrawAutomapCell(int column, int row, int x, int y, bool drawEmpty) {
    int cell = 0;
    int icon = -1;
    if (AutomapCellPicture(column, row, &cell, &icon)) {
        DrawImage(x, y, CellSprite(cell), 1);
        if (icon >= 0) {
            DrawImage(x, y, IconSprite(icon), 1);
        }
    } else if (drawEmpty) {
        DrawImage(x, y, AutomapCellSprites[AutomapEmptyCell], 1);
    }
}

void DrawBlinkingPlayerIcon(int column, int row, int x, int y) {
    // The bounds test comes first because it guards the array read after it. A player standing on
    // an empty map cell gets no icon.
    if (!IsCellInsideAreaMap(column, row) || AreaMapLayers[0][row][column] < 0) {
        return;
    }
    const int level = BlinkLevel();
    if (level <= 0) {
        return;
    }
    SetBlending(DrawBlendAlpha, level);
    DrawImage(x, y, AutomapCellSprites[AutomapPlayerCell], 1);
    SetBlending(DrawBlendNone, 0);
}

void DrawPointer(int x, int y, int style) {
    static constexpr char pointer[2] = {static_cast<char>(GlyphPointer), 0};
    DrawFontText(x, y, pointer, style);
}

void DrawGreySquare(int x, int y, PackedColor inner) {
    // A filled grey block with a smaller block over it leaves a border one pixel wide.
    DrawRect(x, y, x + 8, y + 16, PackColor(192, 192, 192), 1);
    DrawRect(x + 1, y + 1, x + 7, y + 15, inner, 1);
}

void DrawSquareRow(int x, int count, PackedColor inner) {
    for (int i = 0; i < count; ++i) {
        DrawGreySquare(x + 16 * i, 318, inner);
    }
}

void DrawStatusWeapon(int weapon) {
    const int x0 = 88 * weapon;
    const PackedColor green = PackColor(0, 192, 0);
    const PackedColor grey = PackColor(192, 192, 192);
    const PackedColor levelColor = PackColor(2, 218, 216);
    DrawImage(x0 + 104, 80, ItemIconSprites[weapon], 1);
    // These two weapons have no energy to measure, so they get a full bar, one level mark and the
    // infinity picture.
    if (weapon <= WeaponSub) {
        DrawRect(x0 + 105, 121, x0 + 175, 135, green, 1);
        DrawRect(x0 + 104, 121, x0 + 176, 135, grey, 0);
        DrawRect(x0 + 105, 145, x0 + 111, 159, levelColor, 1);
        DrawImage(weapon == WeaponDrill ? 124 : 212, 120, InfinityPicture, 1);
        return;
    }
    const int energy = WeaponEnergy[weapon];
    const int full = WeaponMaxEnergyTable[weapon];
    const int half = WeaponHalfEnergyTable[weapon];
    if (energy > 0) {
        // 280 energy fills the 70 pixels of the bar, so 140 gives 35. The minimum of one pixel
        // keeps a weapon with 1-3 energy from looking empty.
        int width = energy * 70 / 280;
        if (width < 1) {
            width = 1;
        }
        DrawRect(x0 + 105, 121, x0 + 105 + width, 135, green, 1);
        // The frame is scaled by the weapon's own maximum, so weapons with a smaller store show a
        // shorter bar.
        DrawRect(x0 + 104, 121, x0 + 106 + full * 70 / 280, 135, grey, 0);
    } else {
        // At zero or below, the bar turns red and shows how far energy has climbed from -half
        // towards 0. With half at 140 and energy at -100, refill is 40 and the bar 20 pixels; at
        // -half or lower no bar is drawn inside the frame.
        const int refill = energy + half;
        if (refill > 0) {
            int width = refill * 70 / 140;
            if (width < 1) {
                width = 1;
            }
            DrawRect(x0 + 105, 121, x0 + 105 + width, 135, PackColor(255, 0, 0), 1);
        }
        DrawRect(x0 + 104, 121, x0 + 106 + half * 70 / 140, 135, grey, 0);
    }
    // The loop includes the level itself, so level 0 shows one mark.
    for (int i = 0; i <= WeaponLevel[weapon]; ++i) {
        DrawRect(x0 + 105 + 13 * i, 145, x0 + 111 + 13 * i, 159, levelColor, 1);
    }
    if (energy <= 0) {
        DrawImage(x0 + 104, 80, WeaponOutPicture, 1);
    }
}

}  // namespace

int StatusHelpTextEntry() {
    switch (MenuCursor) {
    case StatusRowWeapons:
        // On the weapon row the sub cursor is the weapon number, which is also the entry number.
        return MenuSubCursor;
    case StatusRowMap:
        return 8;
    case StatusRowUpgrade:
        return 9;
    default:
        break;
    }
    switch (MenuSubCursor) {
    case ItemColumnKeys:
        // The text depends on how many keys are held: one key gives entry 13, three give 15. Four
        // would run into entry 16, the glasses.
        return 12 + KeyCount;
    case ItemColumnGlasses:
        // With both kinds held, the second one is explained, matching DrawStatusScreen, which
        // draws its icon on top.
        return HasGlasses2 == 1 ? 19 : 16;
    case ItemColumnRolling:
        return 17;
    default:
        return 10 + MenuSubCursor;
    }
}

namespace {

void DrawStatusHelp() {
    const int entry = StatusHelpTextEntry();
    // Guards the table read, since the entry is computed from cursors and the key count.
    if (entry < 0 || entry >= InventoryTextCount) {
        return;
    }
    if (MenuCursor == StatusRowWeapons && entry >= WeaponMachineGun && entry < WeaponKindCount) {
        // The weapon's level follows its name.
        char first[MenuTextLineSize + 8];
        // The extra eight bytes make room for the space and the level; a longer result is cut off
        // at the buffer's end.
        std::snprintf(first, sizeof first, "%s %d", InventoryTexts[entry][0], WeaponLevel[entry]);
        DrawTextString(96, 355, first, PackColor(255, 255, 255), PackColor(0, 0, 0));
        for (int i = 1; i < MenuTextLines; ++i) {
            DrawTextString(96, 355 + 19 * i, InventoryTexts[entry][i], PackColor(255, 255, 255), PackColor(0, 0, 0));
        }
        return;
    }
    DrawHelpLines(InventoryTexts[entry], 96, 355, 19);
}

void DrawUpgradeRow(int row, int y, int iconX, int iconY, int iconSprite, int squares, PackedColor squareColor,
                    bool owned) {
    const PackedColor dim = PackColor(0, 24, 72);
    // A half-transparent cover laid over the row, so it has to be drawn after the icon and the
    // squares it is meant to dim.
    const auto dimRow = [&] {
        SetBlending(DrawBlendAlpha, 128);
        DrawRect(328, iconY, 472, iconY + 32, dim, 1);
        SetBlending(DrawBlendNone, 0);
    };
    if (!owned) {
        dimRow();
        return;
    }
    DrawImage(iconX, iconY, iconSprite, 1);
    for (int k = 0; k < squares; ++k) {
        DrawRect(377 + 16 * k, y, 383 + 16 * k, y + 14, squareColor, 1);
    }
    const int price = UpgradePrice(row);
    // A row is dimmed when it is too expensive or already at its limit. At the limit the price is
    // left out as well, so a dim row with a price is one the player lacks points for.
    if (price > UpgradePoints || IsUpgradeAtLimit(row)) {
        dimRow();
    }
    if (!IsUpgradeAtLimit(row)) {
        DrawFontNumber(price, 545, y - 3, 2, price <= UpgradePoints ? 1 : 0);
    }
}

void CloseDialogLatch() {
    KeysReleasedLatch = 0;
}

}  // namespace

void LoadMenuTexts() {
    std::memset(PauseMenuTexts, 0, sizeof PauseMenuTexts);
    std::memset(InventoryTexts, 0, sizeof InventoryTexts);
    ReadMenuTextFile("inventory.txt", InventoryTexts, InventoryTextCount);
    ReadMenuTextFile("PauseMenu.txt", PauseMenuTexts, PauseMenuTextCount);
}

void UpdateMenuScreen() {
    // A change of MenuState takes effect in the next frame: the screen that made the change still
    // draws itself once more. Any value outside 0-3 does nothing.
    switch (MenuState) {
    case 0:
        UpdatePauseMenu();
        break;
    case 1:
        UpdateStatusScreen();
        break;
    case 2:
        UpdateUpgradeScreen();
        break;
    case 3:
        UpdateAutomap();
        break;
    default:
        break;
    }
}

void UpdatePauseMenu() {
    if (QuitDialogOpen == 1) {
        const short answer = UpdateChoicePrompt();
        // Any decision closes the dialog, but only answer 0, the YES, ends the stage below.
        if (answer != ChoiceUndecided) {
            QuitDialogOpen = 0;
        }
        if (answer == 0) {
            Paused = 0;
            StageEndFlag = 1;
            StageExitReason = ExitReasonNone;
            CurrentStageId = 0;
        }
    } else {
        if (LatchOpen()) {
            MenuCursor = MoveMenuCursor(MenuCursor, 2);
        }
        UpdateLatchUpDown();
        // Tested only while no dialog is open, so the OK that opens the dialog is not also read as
        // its answer in this frame.
        if (IsMenuOk()) {
            if (MenuCursor == 0) {
                unsigned char cancelled = 1;
                // Runs the whole load screen with its own frame loop before returning.
                // ContinueFlag becomes 0 when the window was closed during it.
                ContinueFlag = static_cast<unsigned char>(RunLoadScreen(&cancelled));
                // Cancelling or a failed load leaves the game paused. Closing the window before
                // either also arrives here with cancelled at 0, and is told apart by ContinueFlag.
                if (cancelled == 0) {
                    Paused = 0;
                    StageEndFlag = 1;
                    StageExitReason = ExitReasonSlotLoaded;
                }
            } else {
                QuitDialogOpen = 1;
                // Starts on NO, so pressing OK twice in a row does not quit.
                DialogCursor = 1;
                CloseDialogLatch();
            }
        }
    }
    DrawPauseMenu();
    // Checked again after the update, so a dialog opened in this frame is already visible and an
    // answered one is gone.
    if (QuitDialogOpen == 1) {
        DrawConfirmDialog(0);
    }
}

void DrawPauseMenu() {
    DarkenPlayView();
    DrawFontText(88, 84, " PAUSE", 1);
    DrawFontText(88, 124, " LOAD CHECKPOINT", MenuCursor == 0 ? 1 : 0);
    DrawFontText(88, 144, " QUIT", MenuCursor == 1 ? 1 : 0);
    DrawPointer(84, 124 + 20 * MenuCursor, 1);
    // The cursor is used as an index into the texts, so it is checked first.
    if (MenuCursor >= 0 && MenuCursor < PauseMenuTextCount) {
        DrawHelpLines(PauseMenuTexts[MenuCursor], 88, 204, 20);
    }
}

void DrawNoticeDialog(const char* text) {
    // Covers the whole view including the HUD strip, unlike DarkenPlayView. Over the pause menu
    // this darkens the scene a second time.
    SetBlending(DrawBlendAlpha, DarkenLevel);
    DrawRect(0, 0, ViewWidth, ViewHeight, PackColor(0, 0, 0), 1);
    SetBlending(DrawBlendNone, 0);
    DrawImage(224, 168, DialogPicture, 1);
    DrawFontText(274, 187, text, 1);
}

void DrawConfirmDialog(int kind) {
    DrawNoticeDialog(kind == 1 ? "overwrite?" : "really?");
    // Row 0 is YES and row 1 is NO, the same numbers that callers compare the prompt's answer
    // with.
    DrawFontText(304, 223, "YES", DialogCursor == 0 ? 1 : 0);
    DrawFontText(304, 247, "NO", DialogCursor == 1 ? 1 : 0);
    DrawPointer(284, 223 + 24 * DialogCursor, 1);
}

void UpdateStatusScreen() {
    // Read once, so a release noticed further down cannot let the cursor move before the next
    // frame.
    const bool latch = LatchOpen();
    if (latch) {
        const short previous = MenuCursor;
        MenuCursor = MoveMenuCursor(MenuCursor, 4);
        if (MenuCursor != previous) {
            // Entering the weapon row puts the sub cursor on the weapon in use; other rows start
            // at their first column.
            MenuSubCursor = MenuCursor == StatusRowWeapons ? SelectedWeapon : 0;
        }
    }
    if (MenuCursor == StatusRowWeapons && latch) {
        const int step = MenuHorizontalStep();
        if (step != 0) {
            // The weapon changes as soon as the cursor moves; OK on this row merely resumes the
            // game.
            SelectedWeapon = NextChoosableWeapon(SelectedWeapon, step);
            MenuSubCursor = SelectedWeapon;
        }
    } else if (MenuCursor == StatusRowMap || MenuCursor == StatusRowUpgrade) {
        MenuSubCursor = 0;
    } else if (MenuCursor == StatusRowItems && latch) {
        // A sub cursor past the last item column counts as column 5, so that SkipMissingItems
        // judges the direction from a real column.
        const short previous = MenuSubCursor >= 6 ? 5 : MenuSubCursor;
        const short moved = MoveRowCursor();
        MenuSubCursor = moved != previous ? SkipMissingItems(previous, moved) : moved;
    }
    // Left and right count here too, because this screen also moves sideways.
    if (UpAndDownReleased() && !IsMenuDirectionHeld(PadActionLeft) && !IsMenuDirectionHeld(PadActionRight)) {
        KeysReleasedLatch = 1;
    }
    if (IsMenuOk()) {
        switch (MenuCursor) {
        case StatusRowWeapons:
            Paused = 0;
            break;
        case StatusRowMap:
            MenuState = 3;
            // The current view's place on the map comes near the screen centre.
            AutomapScrollX = 432 - 32 * StageAutomapColumn - TruncToInt((-CameraX - AutomapOriginX) / 28);
            // UpdateAutomap scrolls on held directions without consulting the latch or setting it.
            // It is therefore still closed on the way back, and a direction held from scrolling
            // does not move the status cursor.
            KeysReleasedLatch = 0;
            // Ends the hint that DrawStatusScreen shows until the map has been opened.
            AutomapSeenFlag = 1;
            break;
        case StatusRowUpgrade:
            MenuState = 2;
            // Starting on Back means that another OK returns to the status screen instead of
            // spending points.
            MenuCursor = UpgradeRowBack;
            KeysReleasedLatch = 0;
            break;
        default:
            break;
        }
    }
    DrawStatusScreen();
}

void DrawStatusScreen() {
    DarkenPlayView();
    DrawImage(0, 0, StatusPicture, 1);
    for (int weapon = 0; weapon < WeaponKindCount; ++weapon) {
        if (IsWeaponOwned(weapon)) {
            DrawStatusWeapon(weapon);
        }
    }
    DrawImage(128, 236, ItemIconSprites[8], 1);
    DrawFontNumber(UpgradePoints, 178, 246, 2, 1);
    DrawImage(128, 282, ItemIconSprites[13], 1);
    DrawImage(249, 282, ItemIconSprites[14], 1);
    DrawImage(370, 282, ItemIconSprites[15], 1);
    // One square per 30 units of fuel: a maximum of 30 gives 1 square, 90 gives 3.
    DrawSquareRow(128, (PlayerMaxFuel - 30) / 30 + 1, PackColor(0, 227, 241));
    DrawSquareRow(249, PlayerSpeedLevel + 1, PackColor(232, 253, 77));
    DrawSquareRow(370, LifeLevel() + 1, PackColor(21, 255, 20));
    if (KeyCount > 0) {
        DrawImage(491, 282, ItemIconSprites[9], 1);
        for (int j = 0; j < KeyCount; ++j) {
            DrawRect(491 + 32 * j, 318, 515 + 32 * j, 334, PackColor(192, 192, 192), 1);
            DrawRect(492 + 32 * j, 319, 514 + 32 * j, 333, PackColor(255, 0, 0), 1);
        }
    }
    if (HasGlasses == 1) {
        DrawImage(612, 282, ItemIconSprites[12], 1);
    }
    // Drawn at the same place as the first glasses and after them, so it covers them when both are
    // held.
    if (HasGlasses2 == 1) {
        DrawImage(612, 282, Glasses2IconPicture, 1);
    }
    if (HasRolling == 1) {
        DrawImage(733, 282, ItemIconSprites[11], 1);
    }
    // The steady frame marks the weapon in use even while the cursor is on another row or in the
    // hidden part of its blink.
    DrawImage(96 + 88 * SelectedWeapon, 72, WeaponCursorSprites[1], 1);
    // With the counter running 0-11, the cursor is visible for nine steps and hidden for three.
    if (StatusBlinkCounter < 9) {
        if (MenuCursor == StatusRowWeapons) {
            DrawImage(96 + 88 * MenuSubCursor, 72, WeaponCursorSprites[0], 1);
        } else if (MenuCursor == StatusRowUpgrade) {
            DrawPointer(104, 238, 1);
        } else {
            // Rows are 42 pixels apart, which puts the map row at 196 and the items row at 280;
            // item columns are 121 apart.
            DrawPointer(104 + 121 * MenuSubCursor, 154 + 42 * MenuCursor, 1);
        }
    }
    DrawStatusHelp();
    if (AutomapSeenFlag == 0) {
        // The hint slides from x 323 at count 0 to 320 at count 9 and above, and swaps its picture
        // every three counts.
        DrawImage(320 + (12 - StatusBlinkCounter) / 4, 192, AutomapHintSprites[(StatusBlinkCounter / 3) % 2], 1);
    }
}

void UpdateUpgradeScreen() {
    if (LatchOpen()) {
        const short previous = MenuCursor;
        // MoveMenuCursor may land on a weapon that is not owned; the old row is passed along so
        // the skip continues in the same direction.
        MenuCursor = SkipUnownedWeaponRows(previous, MoveMenuCursor(MenuCursor, UpgradeRows));
    }
    UpdateLatchUpDown();
    if (IsMenuOk()) {
        if (MenuCursor == UpgradeRowBack) {
            // Puts the cursor back on the row this screen was opened from.
            MenuState = 1;
            MenuSubCursor = 0;
            MenuCursor = StatusRowUpgrade;
        } else if (IsUpgradeBuyable(MenuCursor)) {
            BuyUpgrade(MenuCursor);
        }
    }
    DrawUpgradeScreen();
}

void DrawUpgradeScreen() {
    DarkenPlayView();
    DrawImage(0, 0, UpgradePicture, 1);
    for (int row = 0; row < UpgradeWeaponRows; ++row) {
        // Rows are 36 pixels apart. The speed and life rows below continue the series at 313 and
        // 349, so a change of spacing must be made there and in the pointer too.
        const int y = 97 + 36 * row;
        const int weapon = row + 2;
        DrawUpgradeRow(row, y, 328, y - 9, ItemIconSprites[weapon], WeaponLevel[weapon] + 1, PackColor(2, 218, 216),
                       IsWeaponOwned(weapon));
    }
    DrawUpgradeRow(UpgradeRowSpeed, 313, 328, 304, ItemIconSprites[14], PlayerSpeedLevel + 1,
                   PackColor(232, 253, 77), true);
    DrawUpgradeRow(UpgradeRowLife, 349, 328, 340, ItemIconSprites[15], LifeLevel() + 1, PackColor(21, 255, 20), true);
    DrawImage(495, 376, ItemIconSprites[8], 1);
    DrawFontNumber(UpgradePoints, 545, 386, 2, 1);
    // The pointer changes style when OK would have no effect on the current row.
    const bool selectable = MenuCursor == UpgradeRowBack || IsUpgradeBuyable(MenuCursor);
    DrawPointer(301, 95 + 36 * MenuCursor, selectable ? 1 : 0);
}

void UpdateAutomap() {
    if (IsMenuOkPad()) {
        // MenuCursor is left alone while the map is open, so the status screen comes back on its
        // map row.
        MenuState = 1;
    }
    if (IsMenuDirectionHeld(PadActionLeft)) {
        // Moving the map to the right brings the cells on its left into view; the step repeats
        // each frame while the direction is held.
        AutomapScrollX += 8;
    } else if (IsMenuDirectionHeld(PadActionRight)) {
        AutomapScrollX -= 8;
    }
    // A map narrower than the view stays at the left edge.
    int lowest = (AutomapViewColumns - AreaMapWidth) * AutomapCellWidth;
    // A map 40 columns wide can scroll down to (28 - 40) * 32 = -384. One of 20 columns would give
    // 256, which is cut to 0.
    if (lowest > 0) {
        lowest = 0;
    }
    // Also brings the start position set by the status screen into range, so it has to run before
    // the map is drawn.
    if (AutomapScrollX > 0) {
        AutomapScrollX = 0;
    } else if (AutomapScrollX < lowest) {
        AutomapScrollX = lowest;
    }
    DrawAreaMap();
}

void DrawAreaMap() {
    short column = 0;
    short row = 0;
    GetPlayerAutomapCell(&column, &row);
    // Limits the loops to cells that exist in the arrays, whatever size the map reports.
    const int width = AreaMapWidth < AreaMapColumns ? AreaMapWidth : AreaMapColumns;
    const int height = AreaMapHeight < AreaMapRows ? AreaMapHeight : AreaMapRows;
    for (int cx = 0; cx < width; ++cx) {
        const int x = AutomapCellWidth * cx + AutomapScrollX;
        for (int cy = 0; cy < height; ++cy) {
            DrawAutomapCell(cx, cy, x, AutomapCellHeight * cy, true);
        }
        // Fills the rows below a low map with empty cells, so the frozen scene does not show
        // through.
        for (int cy = height < 0 ? 0 : height; cy < AutomapViewRows; ++cy) {
            DrawImage(x, AutomapCellHeight * cy, AutomapCellSprites[AutomapEmptyCell], 1);
        }
    }
    // A map narrower than the view: the columns right of it are empty too.
    for (int cx = width < 0 ? 0 : width; cx < AutomapViewColumns; ++cx) {
        for (int cy = 0; cy < AutomapViewRows; ++cy) {
            DrawImage(AutomapCellWidth * cx + AutomapScrollX, AutomapCellHeight * cy,
                      AutomapCellSprites[AutomapEmptyCell], 1);
        }
    }
    // Drawn last so that no cell covers it.
    DrawBlinkingPlayerIcon(column, row, AutomapCellWidth * column + AutomapScrollX, AutomapCellHeight * row);
}

void DrawMinimap() {
    if (StageExitFlag == 1) {
        return;
    }
    short column = 0;
    short row = 0;
    GetPlayerAutomapCell(&column, &row);
    // The player's cell stays at 796, 468 and its neighbours are placed around it, from 732, 452
    // at the top left. Cells beyond the map's edge are skipped.
    for (int cy = row - 1; cy <= row + 1; ++cy) {
        for (int cx = column - 2; cx <= column + 2; ++cx) {
            if (IsCellInsideAreaMap(cx, cy)) {
                DrawAutomapCell(cx, cy, 796 + 32 * (cx - column), 468 + 16 * (cy - row), false);
            }
        }
    }
    DrawBlinkingPlayerIcon(column, row, 796, 468);
}

void ResetPauseMenusState() {
    QuitDialogOpen = 0;
    KeysReleasedLatch = 0;
    StatusBlinkCounter = 0;
    AutomapScrollX = 0;
    // Empties the help texts as well, so LoadMenuTexts has to run again before they can be shown.
    std::memset(PauseMenuTexts, 0, sizeof PauseMenuTexts);
    std::memset(InventoryTexts, 0, sizeof InventoryTexts);
}
