// Sprite sheets of the current area: the area rows of the enemy, part,
// missile, bullet and effect tables, loaded with the area's sounds and area map.
#pragma once

// The area whose sheets, sounds and area map are loaded (1-6), -1 none.
extern short CurrentArea;

// Nothing when the area is already loaded; otherwise the previous area is
// released and the area's sheets, sounds and area map are loaded.
void LoadAreaSprites(short area);
// Releases the area rows and the area sounds; nothing while no area is loaded.
void FreeAreaSprites();

void ResetAreaSpritesState();
