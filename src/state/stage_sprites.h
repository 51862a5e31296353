// Sprite sheets of the current stage: the stage rows of the enemy, part,
// missile, bullet and effect tables (bosses, set pieces, stage gimmicks).
#pragma once

// 1 after the sheets of a stage were loaded (also for a stage without sheets).
extern unsigned char StageSpritesLoaded;

// Releases the previous stage's rows, then loads the sheets of the stage id.
void LoadStageSprites(short stageId);
// Releases the stage rows; nothing while no stage's sheets are loaded.
void FreeStageSprites();

void ResetStageSpritesState();
