/*
 * Holds the arrays and counters behind the HUD strip and the staff roll, and zeroes them together,
 * which also leaves the strip shown.
 */
#include "state/hud_state.h"

#include <cstring>

short HudFlashTimers[6];
short HudBlinkLevels[7];
short HudHiddenFlag = 0;
char StaffRollLines[StaffRollLineCount][StaffRollLineSize];
short StaffRollCount = 0;
short StaffRollScroll = 0;

void ResetHudState() {
    std::memset(HudFlashTimers, 0, sizeof HudFlashTimers);
    std::memset(HudBlinkLevels, 0, sizeof HudBlinkLevels);
    HudHiddenFlag = 0;
    std::memset(StaffRollLines, 0, sizeof StaffRollLines);
    StaffRollCount = 0;
    StaffRollScroll = 0;
}
