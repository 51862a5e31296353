#include "shell/pause_menus.h"

#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "shell/options.h"

unsigned char QuitDialogOpen = 0;
unsigned char KeysReleasedLatch = 0;
short StatusBlinkCounter = 0;
int AutomapScrollX = 0;
char PauseMenuTexts[PauseMenuTextCount][MenuTextLines][MenuTextLineSize];
char InventoryTexts[InventoryTextCount][MenuTextLines][MenuTextLineSize];

namespace {

// Each entry is a block of five lines: a title that is not shown, then the
// four lines shown. Reading stops at the end of the file.
void ReadMenuTextFile(const char* name, char (*entries)[MenuTextLines][MenuTextLineSize], int count) {
    char path[64];
    std::snprintf(path, sizeof path, "data/txt/%s/%s", JapaneseText == 1 ? "jp" : "en", name);
    const int file = OpenTextFile(path);
    if (file == 0) {
        return;
    }
    char title[MenuTextLineSize];
    bool more = true;
    for (int entry = 0; entry < count && more; ++entry) {
        more = ReadTextLine(file, title, sizeof title) >= 0;
        for (int line = 0; line < MenuTextLines && more; ++line) {
            more = ReadTextLine(file, entries[entry][line], MenuTextLineSize) >= 0;
        }
    }
    CloseTextFile(file);
}

}  // namespace

void LoadMenuTexts() {
    std::memset(PauseMenuTexts, 0, sizeof PauseMenuTexts);
    std::memset(InventoryTexts, 0, sizeof InventoryTexts);
    ReadMenuTextFile("inventory.txt", InventoryTexts, InventoryTextCount);
    ReadMenuTextFile("PauseMenu.txt", PauseMenuTexts, PauseMenuTextCount);
}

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
