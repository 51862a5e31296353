// Drawing of the player, its drill, the weapon-out banner and the shots.
#pragma once

constexpr int PlayerDrawMargin = 32;

// Overlay 1 draws the same picture again without the flame and the flashes.
void DrawPlayer(int overlay = 0);
void DrawPlayerDrill();
void DrawWeaponOutBanner();
int GetPlayerScreenX();
int GetPlayerScreenY();
