// Drawing of the player, its drill and the weapon-out banner.
#pragma once

void DrawPlayer();
void DrawPlayerDrill();
void DrawWeaponOutBanner();
