#include "world/weapons.h"

short SelectedWeapon = 0;

void ResetWeaponState() {
    SelectedWeapon = 0;
}

const short WeaponMaxEnergyTable[8] = {0, 0, 280, 220, 180, 140, 120, 100};

void SetWeaponBarrel() {
    // placeholder until the weapons exist
}
