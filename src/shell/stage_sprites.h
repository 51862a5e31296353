// Sprite sheets of the current stage.
#pragma once

// 1 after the sheets of a stage were loaded (also for a stage without sheets).
extern unsigned char StageSpritesLoaded;

void FreeStageSprites();

void LoadStageSprites(short stageId);
