#include "state/progress.h"

#include <cstring>

#include "state/area_sprites.h"
#include "state/input.h"
#include "screens/save_screens.h"
#include "state/stage_flow.h"
#include "shell/stage_loading.h"
#include "world/object_creation.h"
#include "world/player.h"
#include "world/weapons.h"

ProgressState LiveProgress;
ProgressState CheckpointProgress;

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

constexpr int StartingHp = 300;
constexpr int StartingFuel = 30;
constexpr int NewGameDropRate = 45;
constexpr int NewStageDropRateFloor = 30;
constexpr int MessageSignKind = 15;

// Everything but the drop rate, which each copy keeps for itself.
void CopyProgress(ProgressState* to, const ProgressState& from) {
    const int keptDropRate = to->dropRate;
    *to = from;
    to->dropRate = keptDropRate;
}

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

struct SavePointEvent {
    short stageId;
    short flag;
};
constexpr SavePointEvent SavePointEvents[] = {{2, 16}, {415, 12}, {501, 8}};

}  // namespace

void InitNewGame() {
    SetPlayerBodyCircles();
    CurrentStageId = 0;
    CheckpointNumber = 0;
    PlayerFacing = 3;
    std::memset(LiveProgress.areaEventFlags, 0, sizeof LiveProgress.areaEventFlags);
    std::memset(LiveProgress.visitedCells, 0, sizeof LiveProgress.visitedCells);
    FuelRechargeDelay = 0;
    PlayerSpeedLevel = 0;
    PlayerHp = StartingHp;
    PlayerMaxHp = StartingHp;
    ItemsCollected = 0;
    CurrentWeapon = 1;
    DropAccumulator = 0;
    DropCounter = 0;
    DropRate = NewGameDropRate;
    PlayerMaxFuel = StartingFuel;
    PlayerFuel = StartingFuel;
    for (int w = 0; w < WeaponCount; ++w) {
        WeaponLevel[w] = -1;
        WeaponEnergy[w] = -1;
        WeaponBoostTimer[w] = 0;
    }
    WeaponLevel[CurrentWeapon] = 0;
    WeaponEnergy[CurrentWeapon] = WeaponMaxEnergyTable[CurrentWeapon];
    UpgradePoints = 0;
    HasGlasses = 0;
    HasRolling = 0;
    HasGlasses2 = 0;
    KeyCount = 0;
    std::memset(LiveProgress.areaMapOwned, 0, sizeof LiveProgress.areaMapOwned);
    AutomapSeenFlag = 0;
    PlayTime = 0;
    RecordCheckpoint();
}

void RecordCheckpoint() {
    if (CheckpointStageId <= 0) {
        CheckpointStageId = 1;
    }
    CheckpointFacing = PlayerFacing;
    CheckpointRecordedNumber = CheckpointNumber;
    CopyProgress(&CheckpointProgress, LiveProgress);
    if (CheckpointStageId != CurrentStageId && DropRate < NewStageDropRateFloor) {
        DropRate = NewStageDropRateFloor;
    }
    CheckpointStageId = CurrentStageId;
}

void RestoreCheckpoint() {
    CurrentStageId = CheckpointStageId;
    PlayerFacing = CheckpointFacing;
    CheckpointNumber = CheckpointRecordedNumber;
    CopyProgress(&LiveProgress, CheckpointProgress);
    DropRate = NewGameDropRate;
}

void SetAreaEventFlag(short n) {
    const int area = CurrentAreaIndex();
    const unsigned short number = static_cast<unsigned short>(n);
    if (number >= AreaEventFlagCount || area < 0) {
        return;
    }
    int word = 0;
    unsigned int bit = 0;
    FlagBit(number, &word, &bit);
    AreaEventFlags[area][word] = static_cast<int>(static_cast<unsigned int>(AreaEventFlags[area][word]) | bit);
}

unsigned char TestAreaEventFlag(short n) {
    const int area = CurrentAreaIndex();
    if (n < 0 || n >= AreaEventFlagCount || area < 0) {
        return 0;
    }
    int word = 0;
    unsigned int bit = 0;
    FlagBit(n, &word, &bit);
    return (static_cast<unsigned int>(AreaEventFlags[area][word]) & bit) != 0 ? 1 : 0;
}

short ComputeMapPercent(unsigned char fromCheckpoint) {
    const ProgressState& progress = fromCheckpoint != 0 ? CheckpointProgress : LiveProgress;
    int sum = 0;
    for (short area = 1; area <= AreaCount; ++area) {
        // A missing area map would otherwise be counted with the previous area's cells.
        if (LoadAreaMap(area) == 0) {
            continue;
        }
        const int width = AreaMapWidth < AreaMapColumns ? AreaMapWidth : AreaMapColumns;
        const int height = AreaMapHeight < AreaMapRows ? AreaMapHeight : AreaMapRows;
        int present = 0;
        int visited = 0;
        for (int c = 0; c < width; ++c) {
            for (int r = 0; r < height; ++r) {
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

void ActivateSavePoint(short n, unsigned char alreadyRecorded) {
    // The number indexes the save marks: anything outside 0-8 is no save point.
    if (n < 0 || n >= SavePointCount) {
        return;
    }
    SaveMarks[n] = 0;
    if (ScriptedInputMode == 2) {
        return;
    }
    for (const SavePointEvent& event : SavePointEvents) {
        if (event.stageId == CurrentStageId && TestAreaEventFlag(event.flag) == 0) {
            SetAreaEventFlag(event.flag);
            CreateEnemy(MessageSignKind, 0, 0.0, 0.0, 0, -1, -1, 0, 0);
        }
    }
    if (alreadyRecorded == 0) {
        CheckpointNumber = n;
        RecordCheckpoint();
    }
    if (GetActionCounter(2) == 1) {
        unsigned char saved = 0;
        RunSaveScreen(&saved);
        if (saved != 0) {
            SaveMarks[n] = 1;
        }
    }
}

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
