// The enemy update: the band loops, the per-enemy sequence and the world shift.
#pragma once

struct Enemy;

// Runs UpdateEnemy on every slot of a band below its end mark, re-reading the
// mark after each slot, then lowers the mark to one past the last live enemy.
void UpdateEnemyBand(short bandStart, short* endMark);
void UpdateEnemy(Enemy* enemy, unsigned char solidPass);
// Adds the world shift to the enemies of slots first..end-1 and to their parts.
void ShiftEnemies(short first, short end);
