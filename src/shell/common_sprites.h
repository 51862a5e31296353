// Sprite sheets loaded once per graphics-mode pass.
#pragma once

void LoadCommonSprites();
void LoadStandardEnemySprites();
void FreeCommonSprites();
void FreeStandardEnemySprites();
