#include "shell/area_sprites.h"

void FreeAreaSprites() {
    // placeholder until the area sheets are loaded
}

// placeholder until the area sheets are loaded: only the area and its area map,
// which the event flags and the automap need
#include "shell/stage_loading.h"

short CurrentArea = -1;

void LoadAreaSprites(short area) {
    CurrentArea = area;
    LoadAreaMap(area);
}
