// Weapons and firing: the eight weapons, switching with its animation, the
// fire request, the barrel tip and the shots each weapon puts out.
#pragma once

enum Weapon : short {
    WeaponDrill = 0,
    WeaponSub = 1,
    WeaponMachineGun = 2,
    WeaponShotgun = 3,
    WeaponRocket = 4,
    WeaponHoming = 5,
    WeaponLightning = 6,
    WeaponDisrupter = 7,
};
constexpr int WeaponKindCount = 8;
constexpr int EffectiveLevelCount = 7;   // levels 0-5, and 6 while boosted

// The weapon chosen with the previous/next buttons; the hand follows it.
extern short SelectedWeapon;
extern double WeaponSwitchProgress;    // 0..32, the weapon drawn pulled back
extern short FireCooldown;
extern short FireRequestTimer;
// Weapon x 1000 + frames left of the weapon-out banner.
extern short WeaponOutBannerTimer;
extern double WeaponRecoil;
extern short WeaponBarrelLength;
extern short WeaponBarrelSide;
extern short DrillReach;
extern short DrillSide;
extern short LightningReach;
extern short LightningSide;
// 128 while held; after release capped at 30 and lowered by 2 per frame.
extern short DrillTimer;
extern short LightningTimer;
extern short DrillAimAngle;
extern short LightningAimAngle;
// 0 when the barrel tip is inside a wall this frame.
extern unsigned char MuzzleClear;

// Full energy per weapon; 0 for the drill and the sub weapon, which use none.
extern const int WeaponMaxEnergyTable[WeaponKindCount];
// An emptied weapon's energy becomes minus this.
extern const int WeaponHalfEnergyTable[WeaponKindCount];
extern const short FireIntervalTable[WeaponKindCount][EffectiveLevelCount];
extern const short BarrelLengthTable[WeaponKindCount];
extern const short ShotgunPelletOffsets[EffectiveLevelCount][11];

// Weapon state at a stage start (the aim gives the drill and beam direction).
void InitWeaponState(short aim);
void ResetWeaponState();

// True for a weapon number 0-7.
bool IsWeaponNumber(int weapon);
// Level + 1 while boosted, clamped to 0-6; 0 for a weapon number outside 0-7.
int GetEffectiveWeaponLevel(int weapon);
// Frames between shots at the effective level; 64 for another weapon number.
int GetFireInterval(int weapon);
// -1 while not owned, else the weapon's full energy (0 also for other numbers).
int GetWeaponMaxEnergy(int weapon);

void FireWeapon();
void SwitchWeapon();
// Places the barrel of the weapon in hand.
void SetWeaponBarrel();
void FireShotFromMuzzle(int slot, short offset, int kind, short level, double x, double y);
void CapDrillTimer();
void CapLightningTimer();
