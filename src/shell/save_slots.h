// Save slot files.
#pragma once

// The slot of the running game, 0-59, or -1.
extern short CurrentSaveSlot;

void UpdateSavePlayTime();
