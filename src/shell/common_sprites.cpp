#include "shell/common_sprites.h"

void LoadCommonSprites() {
    // placeholder until the common sheets are loaded
}

void LoadStandardEnemySprites() {
    // placeholder until the common enemy sheets are loaded
}

void FreeCommonSprites() {
    // placeholder until the common sheets are loaded
}

void FreeStandardEnemySprites() {
    // placeholder until the common enemy sheets are loaded
}
