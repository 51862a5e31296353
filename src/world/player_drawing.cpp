#include "world/player_drawing.h"

void DrawPlayer() {
    // placeholder until the player drawing exists
}

void DrawPlayerDrill() {
    // placeholder until the player drawing exists
}

void DrawWeaponOutBanner() {
    // placeholder until the player drawing exists
}
