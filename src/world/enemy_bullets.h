// Enemy bullets: their update loop and world shift.
#pragma once

// Runs and draws the bullets of a band (0: slots 0-127, 1: 128-255).
void UpdateEnemyBullets(int band);
// Adds the world shift to the live bullets of slots first..end-1.
void ShiftEnemyBullets(int first, int end);
