// The progress of the running game: one block, held as a live copy and as the
// copy taken at the last checkpoint, with the area event flags and the visited
// automap cells inside it.
#pragma once

constexpr int AreaCount = 6;
constexpr int AreaEventFlagCount = 62;
constexpr int VisitedColumns = 50;
constexpr int VisitedRows = 25;
constexpr int WeaponCount = 8;
constexpr int SavePointCount = 9;

struct ProgressState {
    int areaEventFlags[AreaCount][2];
    unsigned char visitedCells[AreaCount][VisitedColumns][VisitedRows];   // column-major
    short itemsCollected;
    short playerMaxHp;
    short playerHp;
    int dropAccumulator;
    int dropCounter;
    int dropRate;              // not carried by checkpoints
    short playerMaxFuel;
    short playerFuel;
    short fuelRechargeDelay;
    short playerSpeedLevel;
    short currentWeapon;
    short weaponEnergy[WeaponCount];
    short weaponLevel[WeaponCount];        // -1 not owned
    short weaponBoostTimer[WeaponCount];
    short upgradePoints;
    unsigned char hasGlasses;
    unsigned char hasRolling;
    unsigned char hasGlasses2;
    short keyCount;
    unsigned char areaMapOwned[AreaCount];
    unsigned char automapSeenFlag;
};

extern ProgressState LiveProgress;
extern ProgressState CheckpointProgress;

// The live copy's fields under the names the game uses everywhere.
extern int (&AreaEventFlags)[AreaCount][2];
extern unsigned char (&VisitedCells)[AreaCount][VisitedColumns][VisitedRows];
extern short& ItemsCollected;
extern short& PlayerMaxHp;
extern short& PlayerHp;
extern int& DropAccumulator;
extern int& DropCounter;
extern int& DropRate;
extern short& PlayerMaxFuel;
extern short& PlayerFuel;
extern short& FuelRechargeDelay;
extern short& PlayerSpeedLevel;
extern short& CurrentWeapon;
extern short (&WeaponEnergy)[WeaponCount];
extern short (&WeaponLevel)[WeaponCount];
extern short (&WeaponBoostTimer)[WeaponCount];
extern short& UpgradePoints;
extern unsigned char& HasGlasses;
extern unsigned char& HasRolling;
extern unsigned char& HasGlasses2;
extern short& KeyCount;
extern unsigned char (&AreaMapOwned)[AreaCount];
extern unsigned char& AutomapSeenFlag;

// The recorded checkpoint.
extern short CheckpointStageId;
extern short CheckpointRecordedNumber;
extern short CheckpointFacing;
// The checkpoint of the current stage at which the player starts.
extern short CheckpointNumber;
// 1 once the game was saved at save point n; cleared at every stage load.
extern unsigned char SaveMarks[SavePointCount];

// Frames played in this game; stops at 0x0FFFFFFF.
extern unsigned int PlayTime;

// Flags 0-61 of CurrentArea; other numbers (and an area outside 1-6) do nothing / read 0.
void SetAreaEventFlag(short n);
unsigned char TestAreaEventFlag(short n);
// Flag n of the given area (1-6), whatever the current area.
unsigned char TestAreaEventFlagOf(short area, short n);
// Map completion 0-100 from the live (0) or checkpoint (1) visited cells; reads
// all six area maps and leaves area 6's loaded.
short ComputeMapPercent(unsigned char fromCheckpoint);

void ResetProgressState();
