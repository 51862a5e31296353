#include "shell/stage_sprites.h"

unsigned char StageSpritesLoaded = 0;

void FreeStageSprites() {
    // placeholder until the stage sheets are loaded: only the bookkeeping
    StageSpritesLoaded = 0;
}

void LoadStageSprites(short stageId) {
    // placeholder until the stage sheets are loaded
}
