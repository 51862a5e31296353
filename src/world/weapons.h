// Weapons and firing.
#pragma once

// The weapon in hand, 0-7.
extern short SelectedWeapon;

void ResetWeaponState();

// Full energy per weapon; 0 for the drill and the sub weapon, which use none.
extern const short WeaponMaxEnergyTable[8];

// Places the barrel of the weapon in hand for the player's pose.
void SetWeaponBarrel();
