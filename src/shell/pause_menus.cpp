#include "shell/pause_menus.h"

unsigned char QuitDialogOpen = 0;
unsigned char KeysReleasedLatch = 0;
short StatusBlinkCounter = 0;
int AutomapScrollX = 0;

void UpdatePauseMenu() {
    // placeholder until the pause menu exists
}

void UpdateStatusScreen() {
    // placeholder until the status screen exists
}

void UpdateUpgradeScreen() {
    // placeholder until the upgrade screen exists
}

void UpdateAutomap() {
    // placeholder until the automap exists
}
