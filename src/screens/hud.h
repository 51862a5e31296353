// The overlay of a frame: staff roll, stage-exit black, boss gauge, fade,
// message window, the HUD strip with its gauges and weapon row, the heat
// overlay and the FPS and difficulty read-out.
#pragma once

#include "state/hud_state.h"

// The overlay pass of one frame, drawn after the scene.
void DrawHudAndMessage();
// "FPS+", the frame rate and the difficulty name at the top right.
void DrawFpsAndDifficulty();

