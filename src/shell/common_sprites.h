// Sprite sheets loaded once per graphics-mode pass: the player, shots,
// effects 0-29, items, HUD, menus, fonts, automap, and the common enemies
// with their parts, missiles, bullets and beams.
#pragma once

#include "state/sprite_tables.h"

// The player sheets, then the common sheets in load order, reading the menu help texts on the way.
void LoadCommonSprites();
void LoadPlayerSprites();
void LoadStandardEnemySprites();
// Releases the common tables (the area and stage rows of EffectSprites too).
void FreeCommonSprites();
void FreePlayerSprites();
// Releases every row of the enemy, part, missile, bullet and beam tables.
void FreeStandardEnemySprites();
