// The calls that lower layers make into the layers above them, through hooks
// they declare: the HUD and message window after a frozen frame, the save
// screen of a save point, and what a window closed while presenting does.
#pragma once

// Wires every hook; at the program's start and in every whole-state reset.
void InstallGameHooks();
