// One game frame: update and draw the world in one fixed walk, or only redraw it.
#pragma once

// Updates and draws everything; the order is at once the update and the drawing order.
void RunGameFrame();
// The draw half of the same order, changing nothing (pause, menus, message window).
void DrawFrozenScene();
// The automap cell under the player (column and row of the area map).
void GetPlayerAutomapCell(short* column, short* row);

// The overlay pass (the HUD and the message window) that ends a frozen frame.
// The screens above the world draw it; the shell installs it at start.
extern void (*DrawHudAndMessageHook)();
