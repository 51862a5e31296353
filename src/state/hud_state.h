// What the HUD and the staff roll show that the world and the routines set:
// the weapon flashes and bar blinks, the hidden strip, and the staff roll's
// lines and scroll. The HUD of src/screens/ draws them.
#pragma once

// Flash of weapons 2-7 above their icons (entry weapon - 2), counted down per running frame.
extern short HudFlashTimers[6];
// Blink toward white of the energy bars of weapons 2-7 (entries 0-5) and of the hit-point bar (entry 6).
extern short HudBlinkLevels[7];
// Nonzero hides the HUD strip; the play view is then 504 high.
extern short HudHiddenFlag;

// The staff roll of the ending: its lines, the count (0 none) and the pixels it has scrolled.
constexpr int StaffRollLineCount = 64;
constexpr int StaffRollLineSize = 64;
extern char StaffRollLines[StaffRollLineCount][StaffRollLineSize];
extern short StaffRollCount;
extern short StaffRollScroll;

void ResetHudState();
