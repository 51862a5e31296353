// The enemy update: the band loops, the per-enemy sequence around its
// behaviour routine, activation by the view and the world shift.
#pragma once

struct Enemy;

// Runs UpdateEnemy on every slot of a band below its end mark, re-reading the
// mark after each slot, then lowers the mark to one past the last live enemy.
void UpdateEnemyBand(short bandStart, short* endMark);
void UpdateEnemy(Enemy* enemy, unsigned char solidPass);
// A Free enemy leaves the world: its map cell may spawn again, its solid-list
// entry and the parts that still belong to it go with it, and the record is
// cleared. UpdateEnemy does it in the enemy's next update; CreateEnemy does it
// first when it takes a slot freed in this frame before that update came.
void RemoveFreedEnemy(Enemy* enemy);
// Adds the world shift to the enemies of slots first..end-1 and to their parts.
void ShiftEnemies(short first, short end);
// An enemy not from the map becomes active once the view reaches it and, when
// it despawns off the view, inactive again once the view leaves it.
void UpdateEnemyActivation(Enemy* enemy);
// Frees an enemy that lies off the view with none of its visible parts on it.
bool DespawnEnemyOffView(Enemy* enemy);
// Whether the enemy's position is off the view by its radius (0 when negative), at its depth.
bool IsEnemyBodyOffView(const Enemy* enemy);
