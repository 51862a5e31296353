// Missiles: their update loop and world shift.
#pragma once

void UpdateMissiles();
// Adds the world shift to every live missile.
void ShiftMissiles();
