// Missiles: their update loop, one missile's frame, and the world shift.
#pragma once

struct Missile;

// Every missile below the end mark through UpdateMissile, then its contact
// with the player; the mark is lowered to one past the last live missile.
void UpdateMissiles();
// One missile's frame: flash decay, dash latch, behaviour, aging, freeing off
// screen, the player's shots, the map sweep, the end of a missile its routine
// put in state 4, and drawing.
void UpdateMissile(Missile* missile);
// What follows the behaviour routine, with the position the routine found the missile at.
void FinishMissile(Missile* missile, double beforeX, double beforeY);
// Adds the world shift to every live missile.
void ShiftMissiles();
