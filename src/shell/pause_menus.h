// The pause, status, upgrade and automap screens over the frozen scene.
#pragma once

extern unsigned char QuitDialogOpen;
extern unsigned char KeysReleasedLatch;
extern short StatusBlinkCounter;   // 0-11
extern int AutomapScrollX;

// One frozen frame of the screen that MenuState names.
void UpdatePauseMenu();
void UpdateStatusScreen();
void UpdateUpgradeScreen();
void UpdateAutomap();
