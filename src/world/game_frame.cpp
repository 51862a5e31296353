#include "world/game_frame.h"

void RunGameFrame() {
    // placeholder until the world update exists
}

void DrawFrozenScene() {
    // placeholder until the scene drawing exists
}
