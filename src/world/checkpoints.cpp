/*
 * Sets up a new game and moves progress between the live state and the checkpoint copy. A save
 * point records the checkpoint when its caller reports it as not yet recorded, and can then open
 * the save screen through a hook. Facing, checkpoint number and stage travel beside the progress
 * block, so RecordCheckpoint and RestoreCheckpoint have to handle the same set of values.
 */
#include "world/checkpoints.h"

#include <cstring>

#include "state/input.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "world/object_creation.h"
#include "world/player.h"
#include "world/weapons.h"

int (*RunSaveScreenHook)(unsigned char* saved) = nullptr;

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

// Save points whose first use in a stage sets an area event flag and puts up a message sign.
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
    // Each slot gets level -1 and energy -1 first; weapon 1 receives level 0 and full energy
    // afterwards, or the loop would erase them.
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
    // Comes last, so that a restart before the first save point gives back these starting values.
    RecordCheckpoint();
}

void RecordCheckpoint() {
    if (CheckpointStageId <= 0) {
        CheckpointStageId = 1;
    }
    CheckpointFacing = PlayerFacing;
    CheckpointRecordedNumber = CheckpointNumber;
    CopyProgress(&CheckpointProgress, LiveProgress);
    // Compares with the previous checkpoint's stage, so it must run before the id is overwritten
    // below. A rate of 20 rises to 30 when the stage differs, while 45 stays.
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

void ActivateSavePoint(short n, unsigned char alreadyRecorded) {
    // The number indexes the save marks: anything outside 0-8 is no save point.
    if (n < 0 || n >= SavePointCount) {
        return;
    }
    SaveMarks[n] = 0;
    // In this mode the mark is cleared, but no sign, checkpoint or save screen follows.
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
    // Only a count of exactly 1 opens the screen, so higher counts do not reopen it. Without a
    // hook, saved stays 0 and the mark stays cleared.
    if (GetActionCounter(2) == 1) {
        unsigned char saved = 0;
        if (RunSaveScreenHook != nullptr) RunSaveScreenHook(&saved);
        if (saved != 0) {
            SaveMarks[n] = 1;
        }
    }
}
