// The overlay of a frame: stage-exit black, fade, message window and HUD strip.
#pragma once

extern short HudFlashTimers[6];
extern short HudBlinkLevels[7];
// Nonzero hides the HUD strip; the play view is then 504 high.
extern short HudHiddenFlag;

void DrawHudAndMessage();

// Lines in the staff roll (0 none) and pixels it has scrolled.
extern short StaffRollCount;
extern short StaffRollScroll;
