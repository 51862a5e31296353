/*
 * Keeps the player's progress twice, as the live state and as the checkpoint's, with area event
 * flags and map completion worked out from it. The many short names are references into
 * LiveProgress, so code using them and code handling the whole struct see the same data. Area
 * numbers start at 1 and are turned into array indices here, with invalid ones rejected before any
 * access.
 */
#include "state/progress.h"

#include <cstring>

#include "state/area_map.h"
#include "state/area_sprites.h"

ProgressState LiveProgress;
ProgressState CheckpointProgress;

// These references stay bound to LiveProgress for the whole run. Assigning a whole ProgressState
// to it changes what all of them read, with no rebinding needed; CheckpointProgress has no such
// names and is reached through its members.
int (&AreaEventFlags)[AreaCount][2] = LiveProgress.areaEventFlags;
unsigned char (&VisitedCells)[AreaCount][VisitedColumns][VisitedRows] = LiveProgress.visitedCells;
short& ItemsCollected = LiveProgress.itemsCollected;
short& PlayerMaxHp = LiveProgress.playerMaxHp;
short& PlayerHp = LiveProgress.playerHp;
int& DropAccumulator = LiveProgress.dropAccumulator;
int& DropCounter = LiveProgress.dropCounter;
int& DropRate = LiveProgress.dropRate;
short& PlayerMaxFuel = LiveProgress.playerMaxFuel;
short& PlayerFuel = LiveProgress.playerFuel;
short& FuelRechargeDelay = LiveProgress.fuelRechargeDelay;
short& PlayerSpeedLevel = LiveProgress.playerSpeedLevel;
short& CurrentWeapon = LiveProgress.currentWeapon;
short (&WeaponEnergy)[WeaponCount] = LiveProgress.weaponEnergy;
short (&WeaponLevel)[WeaponCount] = LiveProgress.weaponLevel;
short (&WeaponBoostTimer)[WeaponCount] = LiveProgress.weaponBoostTimer;
short& UpgradePoints = LiveProgress.upgradePoints;
unsigned char& HasGlasses = LiveProgress.hasGlasses;
unsigned char& HasRolling = LiveProgress.hasRolling;
unsigned char& HasGlasses2 = LiveProgress.hasGlasses2;
short& KeyCount = LiveProgress.keyCount;
unsigned char (&AreaMapOwned)[AreaCount] = LiveProgress.areaMapOwned;
unsigned char& AutomapSeenFlag = LiveProgress.automapSeenFlag;

short CheckpointStageId = 0;
short CheckpointRecordedNumber = 0;
short CheckpointFacing = 0;
short CheckpointNumber = 0;
unsigned char SaveMarks[SavePointCount];

unsigned int PlayTime = 0;

namespace {

// The word and bit of flag n (0-61); bit 0 of both words stays unused.
void FlagBit(int n, int* word, unsigned int* bit) {
    if (n <= 30) {
        *word = 0;
        *bit = 1u << (n + 1);
    } else {
        *word = 1;
        *bit = 1u << (n - 30);
    }
}

int CurrentAreaIndex() {
    return CurrentArea >= 1 && CurrentArea <= AreaCount ? CurrentArea - 1 : -1;
}

}  // namespace

void SetAreaEventFlag(short n) {
    const int area = CurrentAreaIndex();
    // The cast makes a negative number large, -1 becoming 65535, so the single upper test rejects
    // it too.
    const unsigned short number = static_cast<unsigned short>(n);
    if (number >= AreaEventFlagCount || area < 0) {
        return;
    }
    int word = 0;
    unsigned int bit = 0;
    FlagBit(number, &word, &bit);
    AreaEventFlags[area][word] = static_cast<int>(static_cast<unsigned int>(AreaEventFlags[area][word]) | bit);
}

unsigned char TestAreaEventFlag(short n) { return TestAreaEventFlagOf(CurrentArea, n); }

unsigned char TestAreaEventFlagOf(short areaNumber, short n) {
    const int area = areaNumber >= 1 && areaNumber <= AreaCount ? areaNumber - 1 : -1;
    if (n < 0 || n >= AreaEventFlagCount || area < 0) {
        return 0;
    }
    int word = 0;
    unsigned int bit = 0;
    FlagBit(n, &word, &bit);
    return (static_cast<unsigned int>(AreaEventFlags[area][word]) & bit) != 0 ? 1 : 0;
}

// Averages the share of visited cells over all areas, rounding down at both divisions: 5 of 8
// cells is 62. It loads each area's map in turn, so the shared AreaMap variables no longer
// describe the map that was loaded before the call.
short ComputeMapPercent(unsigned char fromCheckpoint) {
    const ProgressState& progress = fromCheckpoint != 0 ? CheckpointProgress : LiveProgress;
    int sum = 0;
    for (short area = 1; area <= AreaCount; ++area) {
        // A missing area map would otherwise be counted with the previous area's cells.
        if (LoadAreaMap(area) == 0) {
            continue;
        }
        // The size given by the map is limited to the arrays' dimensions, so a larger map cannot
        // lead the loops past their ends.
        const int width = AreaMapWidth < AreaMapColumns ? AreaMapWidth : AreaMapColumns;
        const int height = AreaMapHeight < AreaMapRows ? AreaMapHeight : AreaMapRows;
        int present = 0;
        int visited = 0;
        for (int c = 0; c < width; ++c) {
            for (int r = 0; r < height; ++r) {
                // The layer is indexed by row then column, the visited cells by column then row. A
                // visit counts only where the map has a picture, so visited cannot exceed present.
                if (AreaMapLayers[0][r][c] >= 0) {
                    ++present;
                    if (progress.visitedCells[area - 1][c][r] == 1) {
                        ++visited;
                    }
                }
            }
        }
        // An area map without a single picture cell adds nothing (and divides by nothing).
        if (present > 0) {
            sum += visited * 100 / present;
        }
    }
    const int percent = sum / AreaCount;
    return static_cast<short>(percent < 0 ? 0 : percent > 100 ? 100 : percent);
}

// Clears the live and checkpoint copies together, along with the save marks and play time, so
// nothing of an earlier game remains in them.
void ResetProgressState() {
    std::memset(&LiveProgress, 0, sizeof LiveProgress);
    std::memset(&CheckpointProgress, 0, sizeof CheckpointProgress);
    CheckpointStageId = 0;
    CheckpointRecordedNumber = 0;
    CheckpointFacing = 0;
    CheckpointNumber = 0;
    std::memset(SaveMarks, 0, sizeof SaveMarks);
    PlayTime = 0;
}
