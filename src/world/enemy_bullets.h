// Enemy bullets: their update loop, the beams that parts hold, and the world shift.
#pragma once

struct EnemyBullet;

// Runs and draws the bullets of a band (0: slots 0-127, 1: 128-255) below its
// end mark, then lowers the mark to one past the last live bullet.
void UpdateEnemyBullets(int band);
// What follows a bullet's kind routine: aging, drawing, the dash cancel, the
// hit on the player, the map sweep from where the routine found it, freeing off
// screen and with its owner part.
void FinishEnemyBullet(EnemyBullet* bullet, double beforeX, double beforeY);
// A beam held by its owner part, called by the beam kinds once per frame:
// fades with the part's phase, marches to the first obstacle, emits segments,
// is cut by the dash and by the player.
void UpdateBeamBullet(EnemyBullet* bullet, short segmentKind, double growth, double step);
// Adds the world shift to the live bullets of slots first..end-1.
void ShiftEnemyBullets(int first, int end);
