// The save and load screens.
#pragma once

// 0 when the window was closed, else 1; saved is 1 when a slot was written.
int RunSaveScreen(unsigned char* saved);
// 0 when the window was closed, else 1; cancelled is 1 when no slot was loaded.
int RunLoadScreen(unsigned char* cancelled);
