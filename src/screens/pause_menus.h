// The pause, status, upgrade and automap screens over the frozen scene, the
// HUD's minimap and the YES/NO confirm dialog.
#pragma once

extern unsigned char QuitDialogOpen;
extern unsigned char KeysReleasedLatch;
extern short StatusBlinkCounter;   // 0-11
extern int AutomapScrollX;

// Help texts of the pause menu and the status screen: 4 shown lines per entry.
constexpr int MenuTextLines = 4;
constexpr int MenuTextLineSize = 87;   // 86 bytes and the terminator
constexpr int PauseMenuTextCount = 2;
constexpr int InventoryTextCount = 20;
extern char PauseMenuTexts[PauseMenuTextCount][MenuTextLines][MenuTextLineSize];
extern char InventoryTexts[InventoryTextCount][MenuTextLines][MenuTextLineSize];

// Empties both tables and reads the help texts of the chosen language; a
// missing file leaves its entries empty. Called with the common sprite sheets.
void LoadMenuTexts();

// One frozen frame of the screen that MenuState names (0 pause, 1 status,
// 2 upgrade, 3 automap): reads the buttons, changes the state, draws.
void UpdateMenuScreen();
void UpdatePauseMenu();
void UpdateStatusScreen();
void UpdateUpgradeScreen();
void UpdateAutomap();

// The InventoryTexts entry the status screen explains at its cursor.
int StatusHelpTextEntry();

void DrawPauseMenu();
void DrawStatusScreen();
void DrawUpgradeScreen();
void DrawAreaMap();
// The 5 x 3 cells around the player at the right of the HUD strip.
void DrawMinimap();
// The YES/NO dialog: "overwrite?" for kind 1, "really?" otherwise.
void DrawConfirmDialog(int kind);
// The same dialog with a line of its own and no answers, for telling the
// player that something could not be done.
void DrawNoticeDialog(const char* text);

void ResetPauseMenusState();
