// The area title card shown when a finished stage leads into another area.
#pragma once

constexpr int AreaTitleFrames = 96;

// Lines 0 and 1 of the area's names for 96 frames. A quit key or ESC still
// held from the last poll, or a closed window, ends the card at once and the
// stage with it, back to the title.
void ShowAreaTitle(int area);
