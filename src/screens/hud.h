// The overlay of a frame: staff roll, stage-exit black, boss gauge, fade,
// message window, the HUD strip with its gauges and weapon row, the heat
// overlay and the FPS and difficulty read-out.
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

// The overlay pass of one frame, drawn after the scene.
void DrawHudAndMessage();
// "FPS+", the frame rate and the difficulty name at the top right.
void DrawFpsAndDifficulty();

void ResetHud();
