// Sprite sheets of the current area.
#pragma once

void FreeAreaSprites();

// The area whose sheets, sounds and area map are loaded (1-6), -1 none.
extern short CurrentArea;
void LoadAreaSprites(short area);
