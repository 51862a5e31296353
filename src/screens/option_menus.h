// The configuration menus of the title screen: keys, pad buttons, volumes,
// display, CONFIG RESET and SAVE DATA ERASE ALL.
#pragma once

// The DISPLAY cursor remembered across a display restart, 0 none.
extern short DisplayMenuCursor;

constexpr int KeyNameCount = 101;
struct KeyName {
    int code;
    const char* name;
};
extern const KeyName KeyNameTable[KeyNameCount];
constexpr int ScanKeyCount = 81;
extern const int ScanKeyList[ScanKeyCount];

// The first code of the scan list whose key is held now, else 0.
int ScanPressedKey();
// The key's name at (416, y); nothing for a code without a name.
void DrawKeyName(int style, unsigned int code, int y);
// The name of a key code, or null.
const char* KeyNameOf(unsigned int code);

// One step of a configuration state of the title screen (TitleScreen.state 3-9):
// reads the buttons, changes the state and draws the menu when it stayed.
void UpdateConfigMenu();
void UpdateKeyConfig();
void UpdatePadConfig();
void UpdateSoundMenu();
void UpdateDisplayMenu();
void UpdateConfigResetPrompt();
void UpdateEraseAllPrompt();

void ResetOptionMenusState();
