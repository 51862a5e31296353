/*
 * Swaps the stage-owned rows of the sprite tables when the stage changes, with StageSpritesLoaded
 * recording whether there is anything to release.
 */
#include "state/stage_sprites.h"

#include "state/sprite_sheet_lists.h"
#include "state/sprite_tables.h"

unsigned char StageSpritesLoaded = 0;

namespace {

// Both row bounds are inclusive: rows 30 to 39 of 16 cells release 160 handles from element 480.
void ReleaseRows(int* table, int firstRow, int lastRow, int cells) {
    ReleaseSpriteHandles(table + firstRow * cells, (lastRow - firstRow + 1) * cells);
}

}  // namespace

void LoadStageSprites(short stageId) {
    // Must run before loading, which would otherwise overwrite the old handles unreleased.
    FreeStageSprites();
    const SpriteSheetList list = StageSheetsOf(stageId);
    LoadSpriteSheets(list.sheets, list.count);
    StageSpritesLoaded = 1;
}

void FreeStageSprites() {
    if (StageSpritesLoaded != 1) {
        return;
    }
    ReleaseRows(&EnemySprites[0][0], 30, 39, SpriteKindCells);
    ReleaseRows(&MissileSprites[0][0], 8, 9, SpriteKindCells);
    ReleaseRows(&PartSprites[0][0], 30, 39, SpriteKindCells);
    ReleaseRows(&BulletSprites[0][0], 20, 25, BulletSpriteCells);
    ReleaseRows(&EffectSprites[0][0], 34, 35, EffectSpriteCells);
    StageSpritesLoaded = 0;
}

// Clears only the flag; the next FreeStageSprites then releases nothing.
void ResetStageSpritesState() {
    StageSpritesLoaded = 0;
}
