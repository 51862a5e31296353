/*
 * Runs the title screen's configuration states, one step per call. A step moves the shared
 * TitleScreen.cursor, applies the input straight to the global settings, and draws its menu unless
 * the input switched the state. Leaving with CANCEL therefore keeps what was changed. The key and
 * pad menus take their input from TitleScreen.scannedKey and TitleScreen.padButton, and the
 * display menu compares the settings with values stored by the CONFIG menu on entry. Submenus
 * return to the CONFIG row they were opened from.
 */
#include "screens/option_menus.h"

#include "platform/platform.h"
#include "saves/result_files.h"
#include "screens/bitmap_text.h"
#include "screens/choice_prompt.h"
#include "screens/menu_buttons.h"
#include "screens/pause_menus.h"
#include "screens/title_screen.h"
#include "state/input.h"
#include "state/options.h"
#include "state/presentation.h"
#include "state/sound.h"
#include "state/stage_flow.h"

// Row 0 and "none" share the value 0, so a restart requested from the first row leaves
// TitleScreen.cursor as it is.
short DisplayMenuCursor = 0;

// Maps key codes to the names shown in the key menu. It also covers keys that ScanKeyList leaves
// out, such as ESCAPE and the arrows, so a binding to one of them can still be displayed. Every
// code in ScanKeyList has an entry here; keep it so, or a newly bound key would show no name.
const KeyName KeyNameTable[KeyNameCount] = {
    {1, "ESCAPE"},      {2, "1"},           {3, "2"},          {4, "3"},          {5, "4"},
    {6, "5"},           {7, "6"},           {8, "7"},          {9, "8"},          {10, "9"},
    {11, "0"},          {12, "MINUS"},      {14, "BACK"},      {15, "TAB"},       {16, "Q"},
    {17, "W"},          {18, "E"},          {19, "R"},         {20, "T"},         {21, "Y"},
    {22, "U"},          {23, "I"},          {24, "O"},         {25, "P"},         {26, "LBRACKET"},
    {27, "RBRACKET"},   {28, "RETURN"},     {29, "LCONTROL"},  {30, "A"},         {31, "S"},
    {32, "D"},          {33, "F"},          {34, "G"},         {35, "H"},         {36, "J"},
    {37, "K"},          {38, "L"},          {39, "SEMICOLON"}, {42, "LSHIFT"},    {43, "BACKSLASH"},
    {44, "Z"},          {45, "X"},          {46, "C"},         {47, "V"},         {48, "B"},
    {49, "N"},          {50, "M"},          {51, "COMMA"},     {52, "PERIOD"},    {53, "SLASH"},
    {54, "RSHIFT"},     {55, "MULTIPLY"},   {56, "LALT"},      {57, "SPACE"},     {58, "CAPSLOCK"},
    {59, "F1"},         {60, "F2"},         {61, "F3"},        {62, "F4"},        {63, "F5"},
    {64, "F6"},         {65, "F7"},         {66, "F8"},        {67, "F9"},        {68, "F10"},
    {70, "SCROLL"},     {71, "NUMPAD7"},    {72, "NUMPAD8"},   {73, "NUMPAD9"},   {74, "SUBTRACT"},
    {75, "NUMPAD4"},    {76, "NUMPAD5"},    {77, "NUMPAD6"},   {78, "ADD"},       {79, "NUMPAD1"},
    {80, "NUMPAD2"},    {81, "NUMPAD3"},    {82, "NUMPAD0"},   {83, "DECIMAL"},   {87, "F11"},
    {88, "F12"},        {125, "YEN"},       {144, "PREVTRACK"}, {145, "AT"},      {146, "COLON"},
    {156, "NUMPADENTER"}, {157, "RCONTROL"}, {181, "DIVIDE"},  {183, "SYSRQ"},    {184, "RALT"},
    {197, "PAUSE"},     {199, "HOME"},      {200, "UP"},       {201, "PGUP"},     {203, "LEFT"},
    {205, "RIGHT"},     {207, "END"},       {208, "DOWN"},     {209, "PGDN"},     {210, "INSERT"},
    {211, "DELETE"},
};

// In priority order; the arrows, ESC, the function keys, ALT and CAPSLOCK are not here.
const int ScanKeyList[ScanKeyCount] = {
    14,  15,  28,  42,  54,  29,  157, 199, 207, 211, 209, 201, 57, 210, 12, 125, 144,
    52,  53,  70,  39,  146, 26,  27,  145, 43,  51,  183, 197, 82, 79,  80, 81,  75,
    76,  77,  71,  72,  73,  55,  78,  74,  83,  181, 156,
    30,  48,  46,  32,  18,  33,  34,  35,  23,  36,  37,  38,  50, 49,  24, 25,  16,
    19,  31,  20,  22,  47,  17,  45,  21,  44,
    11,  2,   3,   4,   5,   6,   7,   8,   9,   10,
};

namespace {

// Config menu rows.
constexpr short ConfigRowKeys = 0;
constexpr short ConfigRowPad = 1;
constexpr short ConfigRowSound = 2;
constexpr short ConfigRowDisplay = 3;
constexpr short ConfigRowReset = 4;
constexpr short ConfigRowErase = 5;
constexpr short ConfigRowReturn = 6;
// Indexed by the ConfigRow constants, so the order here and their values must change together, as
// must the row count 7 in UpdateConfigMenu.
constexpr const char* ConfigRowLabels[] = {
    "KEY CONFIG", "PAD CONFIG", "SOUND", "DISPLAY", "CONFIG RESET", "SAVE DATA ERASE ALL", "RETURN",
};

// Ties a menu row to its action, so the rows can be shown in an order independent of
// KeyCodeOfAction.
struct KeyConfigRow {
    const char* label;
    int entry;   // KeyCodeOfAction index, -1 none
};
// The order matters: the first four rows take DirectionSuffixes by index, rows 0 to 12 are
// bindable, and DEFAULT and RETURN sit at 13 and 14 to match the constants below.
constexpr KeyConfigRow KeyConfigRows[] = {
    {"LEFT", KeyActionLeft},
    {"RIGHT", KeyActionRight},
    {"UP", KeyActionUp},
    {"DOWN", KeyActionDown},
    {"SHOT AND OK", KeyActionShoot},
    {"JUMP AND CANCEL", KeyActionJump},
    {"ROCKET", KeyActionJet},
    {"CHANGE WEAPON LEFT", KeyActionPreviousWeapon},
    {"CHANGE WEAPON RIGHT", KeyActionNextWeapon},
    {"INVENTORY", KeyActionStatus},
    {"SCREEN SHOT", KeyActionScreenshot},
    {"RESET", KeyActionReset},
    {"PAUSE", KeyActionPause},
    {"DEFAULT", -1},
    {"RETURN", -1},
};
constexpr short KeyConfigRowCount = 15;
constexpr short KeyConfigActionRows = 13;
constexpr short KeyConfigRowDefault = 13;
constexpr short KeyConfigRowReturn = 14;
// Drawn at the same x as the key name; the leading blanks leave room for it.
constexpr const char* DirectionSuffixes[] = {
    "            AND LEFT", "            AND RIGHT", "            AND UP", "            AND DOWN",
};

// Row r belongs to PadSlotOfAction[4 + r], so the first eight labels must follow the slot order 4
// to 11.
constexpr const char* PadConfigLabels[] = {
    "SHOT AND OK", "JUMP AND CANCEL", "ROCKET", "CHANGE WEAPON LEFT", "CHANGE WEAPON RIGHT",
    "INVENTORY", "SCREEN SHOT", "PAUSE", "DEFAULT", "RETURN",
};
constexpr short PadConfigRowCount = 10;
constexpr short PadConfigActionRows = 8;
constexpr short PadConfigRowDefault = 8;
constexpr short PadConfigRowReturn = 9;
constexpr int FirstPadActionSlot = 4;
constexpr int LastPadActionSlot = 11;

constexpr const char* ResolutionNames[] = {
    "640*480(4:3)", "1024*768(4:3)", "1280*800(16:10)", "1280*720(16:9)",
};

int Style(bool selected) {
    return selected ? 1 : 0;
}

// The value column of the cursor row blinks in the key and pad menus.
bool ValueBlinkedOut(bool cursorRow) {
    // Visible for 8 frames, hidden for the next 8: counter values 0 to 7 show the value and 8 to
    // 15 hide it.
    return cursorRow && (FrameCounter / 8) % 2 == 1;
}

bool IsCancel() {
    return IsMenuCancel() || KeyHoldCounters[KeyEscape] == 1;
}

// Called after the input handling, to skip drawing a menu that has just been left.
bool StateLeft(short state) {
    return TitleScreen.state != state;
}

void BackToConfig(short cursor, int sound) {
    RequestSoundEffect(sound);
    SetTitleState(TitleConfigMenu, cursor);
}

void DrawArrows(int leftX, int rightX, int y) {
    DrawImage(leftX, y, TitleImages.leftArrow[0], 1);
    DrawImage(rightX, y, TitleImages.rightArrow[0], 1);
}

void DrawRows(const char* const* labels, int count, int y0, int pitch) {
    for (int row = 0; row < count; ++row) {
        DrawFontText(96, y0 + pitch * row, labels[row], Style(row == TitleScreen.cursor));
    }
}

// Keeps the volume within 0 to 100, one unit per step, with repeat while held. At a limit the
// value comes back unchanged, which tells the caller that there is nothing to apply.
short StepVolume(short volume) {
    if (IsMenuDirectionRepeat(PadActionLeft) && volume > 0) {
        return static_cast<short>(volume - 1);
    }
    if (IsMenuDirectionRepeat(PadActionRight) && volume < 100) {
        return static_cast<short>(volume + 1);
    }
    return volume;
}

// Looks for a counter of exactly 1, so a button that stays down after a binding does not bind
// again on the following frames.
bool AnyPadActionButtonJustPressed() {
    for (int slot = FirstPadActionSlot; slot <= LastPadActionSlot + 1; ++slot) {
        if (ButtonHoldCounters[slot] == 1) {
            return true;
        }
    }
    return false;
}

// A "really?" prompt: YES runs its action; any answer returns to the CONFIG
// menu on the prompt's row; the dialog shows while the prompt stays.
void RunConfigPrompt(short row, void (*onYes)()) {
    const short answer = UpdateChoicePrompt();
    if (answer == 0) {
        onYes();
    }
    if (answer != ChoiceUndecided) {
        SetTitleState(TitleConfigMenu, row);
        return;
    }
    DrawConfirmDialog(0);
}

}  // namespace

// With several keys down the list order decides: left shift (42) and A (30) together give 42. No
// listed code is 0, so 0 can stand for "no key".
int ScanPressedKey() {
    for (int code : ScanKeyList) {
        if (IsKeyDown(code) == 1) {
            return code;
        }
    }
    return 0;
}

const char* KeyNameOf(unsigned int code) {
    for (const KeyName& key : KeyNameTable) {
        if (static_cast<unsigned int>(key.code) == code) {
            return key.name;
        }
    }
    return nullptr;
}

// Codes without a name are skipped, so a null pointer does not reach the text drawing.
void DrawKeyName(int style, unsigned int code, int y) {
    const char* name = KeyNameOf(code);
    if (name != nullptr) {
        DrawFontText(416, y, name, style);
    }
}

void UpdateConfigMenu() {
    TitleScreen.cursor = MoveMenuCursor(TitleScreen.cursor, 7);
    const short cursor = TitleScreen.cursor;
    // Leaving is tested first, so OK on RETURN does not reach the switch below. If CANCEL and OK
    // arrive together, the cancel sound wins.
    if (IsCancel() || (IsMenuOk() && cursor == ConfigRowReturn)) {
        RequestSoundEffect(IsCancel() ? SoundMenuCancel : SoundMenuOk);
        SetTitleState(TitleMainMenu, 2);
    } else if (IsMenuOk()) {
        RequestSoundEffect(SoundMenuOk);
        switch (cursor) {
        case ConfigRowKeys:
            SetTitleState(TitleKeyConfig, 0);
            break;
        case ConfigRowPad:
            SetTitleState(TitlePadConfig, 0);
            break;
        case ConfigRowSound:
            SetTitleState(TitleSound, 0);
            break;
        case ConfigRowDisplay:
            // UpdateDisplayMenu compares against these values to detect a change, so they must be
            // stored before the state is entered.
            TitleScreen.entryWindowed = WindowedFlag;
            TitleScreen.entryScreenMode = ScreenMode;
            SetTitleState(TitleDisplay, 0);
            break;
        case ConfigRowReset:
        case ConfigRowErase:
            // Both prompts share this setup. The dialog cursor starts at 1, while the answer that
            // runs the action is 0.
            KeysReleasedLatch = 0;
            DialogCursor = 1;
            SetTitleState(cursor == ConfigRowReset ? TitleConfigResetPrompt : TitleEraseAllPrompt, 0);
            break;
        default:
            break;
        }
    }
    if (StateLeft(TitleConfigMenu)) {
        return;
    }
    DrawFontText(96, 136, "CONFIG", 1);
    DrawRows(ConfigRowLabels, 7, 190, 24);
}

void UpdateKeyConfig() {
    // The screenshot key is itself one of the rows, so a press here may be meant as a binding.
    ScreenshotsBlocked = 1;
    TitleScreen.cursor = MoveMenuCursor(TitleScreen.cursor, KeyConfigRowCount);
    const short cursor = TitleScreen.cursor;
    if (IsMenuOk() && cursor == KeyConfigRowReturn) {
        BackToConfig(ConfigRowKeys, SoundMenuOk);
        return;
    }
    // There is no return here, so the restored keys are drawn in this same step.
    if (IsMenuOk() && cursor == KeyConfigRowDefault) {
        RequestSoundEffect(SoundMenuOk);
        ResetKeyConfig();
    }
    const int key = TitleScreen.scannedKey;
    // The row test keeps the -1 entries of DEFAULT and RETURN from being used as an index. The
    // counter test accepts a key on its first frame only, so holding it does not rebind.
    if (cursor < KeyConfigActionRows && key != 0 && KeyHoldCounters[key] == 1) {
        const int entry = KeyConfigRows[cursor].entry;
        // Read before it is overwritten, because the swap needs it. With LEFT on 30 and RIGHT on
        // 32, choosing 32 for LEFT gives LEFT 32 and RIGHT 30. Keys that were distinct stay
        // distinct, and choosing the row's own key changes nothing.
        const std::uint32_t previous = KeyCodeOfAction[entry];
        KeyCodeOfAction[entry] = static_cast<std::uint32_t>(key);
        for (int row = 0; row < KeyConfigActionRows; ++row) {
            const int other = KeyConfigRows[row].entry;
            if (row != cursor && KeyCodeOfAction[other] == static_cast<std::uint32_t>(key)) {
                KeyCodeOfAction[other] = previous;   // the two actions swap keys
                break;
            }
        }
    }
    // ESC is not in ScanKeyList, so ScanPressedKey does not report it and it stays available for
    // leaving.
    if (IsCancel()) {
        BackToConfig(ConfigRowKeys, SoundMenuCancel);
        return;
    }
    DrawFontText(96, 14, "KEY CONFIG", 1);
    for (int row = 0; row < KeyConfigRowCount; ++row) {
        const int y = 68 + 16 * row;
        const bool selected = row == cursor;
        DrawFontText(96, y, KeyConfigRows[row].label, Style(selected));
        // DEFAULT and RETURN have no value to show, and the blink hides the direction suffix
        // together with the key name.
        if (KeyConfigRows[row].entry < 0 || ValueBlinkedOut(selected)) {
            continue;
        }
        DrawKeyName(Style(selected), KeyCodeOfAction[KeyConfigRows[row].entry], y);
        if (row < 4) {
            DrawFontText(416, y, DirectionSuffixes[row], Style(selected));
        }
    }
}

void UpdatePadConfig() {
    ScreenshotsBlocked = 1;
    TitleScreen.cursor = MoveMenuCursor(TitleScreen.cursor, PadConfigRowCount);
    const short cursor = TitleScreen.cursor;
    const unsigned int button = TitleScreen.padButton;
    // Binding comes before OK and CANCEL: on an action row a fresh press of a button in range is
    // assigned, even if it is the current OK or CANCEL button. On DEFAULT and RETURN the row test
    // fails, so those buttons work as usual.
    if (button >= FirstPadActionSlot && button <= LastPadActionSlot && cursor < PadConfigActionRows &&
        AnyPadActionButtonJustPressed()) {
        const int entry = FirstPadActionSlot + cursor;
        // The same swap as for keys: with slot 4 holding 4 and slot 5 holding 5, pressing button 5
        // on the first row leaves 5 in slot 4 and 4 in slot 5.
        const std::uint32_t previous = PadSlotOfAction[entry];
        PadSlotOfAction[entry] = button;
        for (int row = 0; row < PadConfigActionRows; ++row) {
            const int other = FirstPadActionSlot + row;
            if (row != cursor && PadSlotOfAction[other] == button) {
                PadSlotOfAction[other] = previous;   // the two actions swap buttons
                break;
            }
        }
    } else if (IsMenuOk() && cursor == PadConfigRowReturn) {
        BackToConfig(ConfigRowPad, SoundMenuOk);
        return;
    } else if (IsMenuOk() && cursor == PadConfigRowDefault) {
        RequestSoundEffect(SoundMenuOk);
        ResetPadConfig();
    } else if (IsCancel()) {
        BackToConfig(ConfigRowPad, SoundMenuCancel);
        return;
    }
    DrawFontText(96, 136, "PAD CONFIG", 1);
    for (int row = 0; row < PadConfigRowCount; ++row) {
        const int y = 190 + 28 * row;
        const bool selected = row == cursor;
        DrawFontText(96, y, PadConfigLabels[row], Style(selected));
        if (row >= PadConfigActionRows || ValueBlinkedOut(selected)) {
            continue;
        }
        // Buttons 4 to 11 are shown as 1 to 8. The wider signed type makes a stored value below 3
        // negative instead of wrapping to a huge number, and the range test then leaves it
        // undrawn.
        const long long number = static_cast<long long>(PadSlotOfAction[FirstPadActionSlot + row]) - 3;
        if (number >= 0 && number <= 0x7fffffff) {
            DrawFontNumber(static_cast<int>(number), 416, y, 1, Style(selected));
        }
    }
}

void UpdateSoundMenu() {
    TitleScreen.cursor = MoveMenuCursor(TitleScreen.cursor, 3);
    const short cursor = TitleScreen.cursor;
    if (cursor == 0) {
        const short volume = StepVolume(SoundVolume);
        // The volume is applied only on a real change, not on every frame the menu is open.
        if (volume != SoundVolume) {
            SoundVolume = volume;
            ApplySoundEffectVolumes(0, 1);
        }
    } else if (cursor == 1) {
        const short volume = StepVolume(MusicVolume);
        if (volume != MusicVolume) {
            MusicVolume = volume;
            ApplyMusicVolume();
        }
    }
    if (IsCancel()) {
        BackToConfig(ConfigRowSound, SoundMenuCancel);
        return;
    }
    // OK does nothing on the two volume rows.
    if (IsMenuOk() && cursor == 2) {
        BackToConfig(ConfigRowSound, SoundMenuOk);
        return;
    }
    DrawFontText(96, 136, "SOUND", 1);
    DrawFontText(96, 190, "SE VOLUME", Style(cursor == 0));
    DrawFontNumber(SoundVolume, 246, 190, 10, Style(cursor == 0));
    DrawArrows(347, 419, 182);
    DrawFontText(96, 226, "MUSIC VOLUME", Style(cursor == 1));
    DrawFontNumber(MusicVolume, 246, 226, 10, Style(cursor == 1));
    DrawArrows(347, 419, 218);
    DrawFontText(96, 262, "RETURN", Style(cursor == 2));
}

void UpdateDisplayMenu() {
    // Restored before the cursor moves, so that input in this step starts from the remembered row,
    // and cleared so that it applies once.
    if (DisplayMenuCursor != 0) {
        TitleScreen.cursor = DisplayMenuCursor;
        DisplayMenuCursor = 0;
    }
    TitleScreen.cursor = MoveMenuCursor(TitleScreen.cursor, 3);
    const short cursor = TitleScreen.cursor;
    // Left and right both toggle. MenuHorizontalStep ignores repeat, so holding a direction makes
    // one change, not one per frame.
    if (cursor == 0 && MenuHorizontalStep() != 0) {
        WindowedFlag = WindowedFlag != 0 ? 0 : 1;
    } else if (cursor == 1) {
        const int step = MenuHorizontalStep();
        if (step != 0) {
            // Wraps both ways over the four modes: left from 0 gives -1, then 3, and right from 3
            // gives 4, then 0.
            ScreenMode = static_cast<short>(((ScreenMode + step) % 4 + 4) % 4);
        }
    }
    if (IsCancel()) {
        BackToConfig(ConfigRowDisplay, SoundMenuCancel);
    } else if (IsMenuOk() && cursor == 2) {
        BackToConfig(ConfigRowDisplay, SoundMenuOk);
    }
    // Tested before the early return below, so a change made in the same step as CANCEL still
    // requests the restart.
    if (WindowedFlag != TitleScreen.entryWindowed || ScreenMode != TitleScreen.entryScreenMode) {
        // The title screen ends after this frame and the new pass reopens this menu here.
        RestartFlag = 1;
        DisplayMenuCursor = cursor;
    }
    if (StateLeft(TitleDisplay)) {
        return;
    }
    DrawFontText(96, 136, "DISPLAY", 1);
    DrawFontText(96, 190, "WINDOW MODE", Style(cursor == 0));
    DrawFontText(387, 190, WindowedFlag != 0 ? "ON" : "OFF", Style(cursor == 0));
    DrawArrows(357, 628, 182);
    DrawFontText(96, 226, "RESOLUTION", Style(cursor == 1));
    // A mode outside 0 to 2 shows the last name, so the index stays inside the table.
    DrawFontText(387, 226, ResolutionNames[ScreenMode >= 0 && ScreenMode < 3 ? ScreenMode : 3], Style(cursor == 1));
    DrawArrows(357, 628, 218);
    DrawFontText(96, 262, "RETURN", Style(cursor == 2));
}

// The row passed here is where the CONFIG cursor lands after either answer; ResetConfig runs only
// on YES.
void UpdateConfigResetPrompt() {
    RunConfigPrompt(ConfigRowReset, ResetConfig);
}

void UpdateEraseAllPrompt() {
    RunConfigPrompt(ConfigRowErase, EraseAllSaveData);
}

// Drops a remembered row, so the next display menu keeps the cursor it is opened with.
void ResetOptionMenusState() {
    DisplayMenuCursor = 0;
}
