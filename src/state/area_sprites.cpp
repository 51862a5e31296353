/*
 * Keeps the sheets and sounds of one area loaded at a time, with CurrentArea as the record of
 * which. A change releases the old area before the new one is loaded, and a repeated request
 * returns early.
 */
#include "state/area_sprites.h"

#include "state/area_map.h"
#include "state/sound.h"
#include "state/sprite_sheet_lists.h"
#include "state/sprite_tables.h"

short CurrentArea = -1;

namespace {

// Both row bounds are included: rows 16 to 29 release 14 * cells handles.
void ReleaseRows(int* table, int firstRow, int lastRow, int cells) {
    ReleaseSpriteHandles(table + firstRow * cells, (lastRow - firstRow + 1) * cells);
}

}  // namespace

void LoadAreaSprites(short area) {
    if (CurrentArea >= 0) {
        if (CurrentArea == area) {
            return;
        }
        FreeAreaSprites();
    }
    if (area >= 1 && area <= 6) {
        const SpriteSheetList& list = AreaSheetLists[area - 1];
        LoadSpriteSheets(list.sheets, list.count);
    }
    LoadAreaSounds(area);
    CurrentArea = area;
    LoadAreaMap(area);
}

void FreeAreaSprites() {
    if (CurrentArea < 0) {
        return;
    }
    ReleaseRows(&EnemySprites[0][0], 16, 29, SpriteKindCells);
    ReleaseRows(&MissileSprites[0][0], 6, 7, SpriteKindCells);
    ReleaseRows(&PartSprites[0][0], 16, 29, SpriteKindCells);
    ReleaseRows(&BulletSprites[0][0], 16, 19, BulletSpriteCells);
    ReleaseRows(&EffectSprites[0][0], 30, 33, EffectSpriteCells);
    FreeAreaSounds();
    CurrentArea = -1;
}

// Forgets the area without releasing anything; FreeAreaSprites does nothing afterwards, so handles
// still held must be released before this.
void ResetAreaSpritesState() {
    CurrentArea = -1;
}
