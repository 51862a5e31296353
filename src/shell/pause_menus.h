// The pause, status, upgrade and automap screens over the frozen scene.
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

// One frozen frame of the screen that MenuState names.
void UpdatePauseMenu();
void UpdateStatusScreen();
void UpdateUpgradeScreen();
void UpdateAutomap();
