/*
 * Converts the running game's progress to one line of decimal numbers per slot and back. Saving
 * collects the globals into an array, formats it as text and writes it; loading parses the text,
 * checks it and then copies it into the globals, so a refused file leaves the game alone. Both
 * directions share the position constants, which therefore define the file format. They also share
 * one scratch array, so a slot's values last just until the next read or write.
 */
#include "saves/save_slots.h"

#include "state/area_map.h"
#include "state/area_sprites.h"
#include "state/decimal_text.h"
#include "state/difficulty.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "system/files.h"
#include "world/checkpoints.h"
#include "world/map_layers.h"
#include "world/player.h"

// At -1 the path formatter refuses the slot, which is how UpdateSavePlayTime does nothing for a
// game without one.
short CurrentSaveSlot = -1;

namespace {

// Positions of the values in the line (0-based).
constexpr int AtYear = 0;
constexpr int AtMonth = 1;
constexpr int AtDay = 2;
constexpr int AtHour = 3;
constexpr int AtMinute = 4;
constexpr int AtDifficulty = 5;
constexpr int AtStageId = 6;
constexpr int AtPlayTime = 7;
// This percent, the map percent and the date are for the slot lists; ApplySaveSlotValues does not
// read them back.
constexpr int AtItemsPercent = 8;
constexpr int AtMapPercent = 9;
constexpr int AtCheckpoint = 10;
constexpr int AtFacing = 11;
constexpr int AtAreas = 12;
// Per area, two event flag words come first, then one number for each map cell.
constexpr int AreaBlockSize = 2 + VisitedColumns * VisitedRows;
// From here each position builds on the one before, so a value put in between shifts all later
// ones and existing files no longer read correctly.
constexpr int AtItemsCollected = AtAreas + AreaCount * AreaBlockSize;
constexpr int AtMaxHp = AtItemsCollected + 1;
constexpr int AtHp = AtMaxHp + 1;
constexpr int AtDropAccumulator = AtHp + 1;
constexpr int AtDropCounter = AtDropAccumulator + 1;
constexpr int AtDropRate = AtDropCounter + 1;
constexpr int AtMaxFuel = AtDropRate + 1;
constexpr int AtFuel = AtMaxFuel + 1;
constexpr int AtFuelDelay = AtFuel + 1;
constexpr int AtSpeedLevel = AtFuelDelay + 1;
constexpr int AtCurrentWeapon = AtSpeedLevel + 1;
// Weapon w starts at AtWeapons + 3 * w; the level of weapon 2, for example, is at AtWeapons + 7.
constexpr int AtWeapons = AtCurrentWeapon + 1;   // energy, level, boost per weapon
constexpr int AtUpgradePoints = AtWeapons + 3 * WeaponCount;
constexpr int AtHasGlasses = AtUpgradePoints + 1;
constexpr int AtHasRolling = AtHasGlasses + 1;
constexpr int AtHasGlasses2 = AtHasRolling + 1;
constexpr int AtKeyCount = AtHasGlasses2 + 1;
constexpr int AtAreaMapOwned = AtKeyCount + 1;
constexpr int AtAutomapSeen = AtAreaMapOwned + AreaCount;
static_assert(AtAutomapSeen + 1 == SaveSlotValueCount, "the line holds 7571 values");

// Fits a signed int, so the casts between the unsigned PlayTime and the int array keep any value
// up to here. At 60 frames a second it is about 1242 hours.
constexpr int PlayTimeLimit = 0x0FFFFFFF;
// With six areas this is 599. The check starts at 1 because stage id 0 stands for the title.
constexpr int StageIdLimit = AreaCount * 100 - 1;   // areas 1-6
constexpr int HighestWeaponLevel = 5;
constexpr int HighestSpeedLevel = 5;
constexpr int HighestDropCounter = 7;
constexpr int HighestKeyCount = 3;

// Scratch space of the readers and the writer; saving and loading happen
// outside play, one at a time.
int SlotValues[SaveSlotValueCount];
char SlotLine[SaveSlotLineCapacity];

// The area is counted from 0 here, unlike CurrentArea, which starts at 1.
int AreaAt(int area) {
    return AtAreas + area * AreaBlockSize;
}

// Cells go column by column: the next row is one position on, the next column VisitedRows
// positions on. The 2 skips the event flag words.
int CellAt(int area, int column, int row) {
    return AreaAt(area) + 2 + column * VisitedRows + row;
}

// Both ends are allowed.
bool InRange(int value, int low, int high) {
    return value >= low && value <= high;
}

// Counts the items recorded at the checkpoint, not the live ItemsCollected. The division rounds
// down: 30 items give 50 percent of 60, but 47 percent of 63. The result is held to 0-100.
short ItemsPercentOfCheckpoint() {
    const int divisor = Difficulty >= 2 ? 63 : 60;
    const int percent = CheckpointProgress.itemsCollected * 100 / divisor;
    return static_cast<short>(percent < 0 ? 0 : percent > 100 ? 100 : percent);
}

// Puts the checked values into the game.
void ApplySaveSlotValues(const int (&v)[SaveSlotValueCount]) {
    // Expects values that passed AreSaveSlotValuesValid: the narrowing to short is lossless for
    // the range-checked ones, while unchecked ones such as hit points are simply cut to 16 bits.
    Difficulty = static_cast<short>(v[AtDifficulty]);
    CurrentStageId = static_cast<short>(v[AtStageId]);
    PlayTime = static_cast<unsigned int>(v[AtPlayTime]);
    CheckpointNumber = static_cast<short>(v[AtCheckpoint]);
    PlayerFacing = static_cast<short>(v[AtFacing]);
    for (int a = 0; a < AreaCount; ++a) {
        AreaEventFlags[a][0] = v[AreaAt(a)];
        AreaEventFlags[a][1] = v[AreaAt(a) + 1];
        for (int c = 0; c < VisitedColumns; ++c) {
            for (int r = 0; r < VisitedRows; ++r) {
                // Any number other than 0 counts as visited, so the table holds just 0 and 1 after
                // a load.
                VisitedCells[a][c][r] = v[CellAt(a, c, r)] != 0 ? 1 : 0;
            }
        }
    }
    ItemsCollected = static_cast<short>(v[AtItemsCollected]);
    PlayerMaxHp = static_cast<short>(v[AtMaxHp]);
    PlayerHp = static_cast<short>(v[AtHp]);
    DropAccumulator = v[AtDropAccumulator];
    DropCounter = v[AtDropCounter];
    DropRate = v[AtDropRate];
    PlayerMaxFuel = static_cast<short>(v[AtMaxFuel]);
    PlayerFuel = static_cast<short>(v[AtFuel]);
    FuelRechargeDelay = static_cast<short>(v[AtFuelDelay]);
    PlayerSpeedLevel = static_cast<short>(v[AtSpeedLevel]);
    CurrentWeapon = static_cast<short>(v[AtCurrentWeapon]);
    for (int w = 0; w < WeaponCount; ++w) {
        WeaponEnergy[w] = static_cast<short>(v[AtWeapons + 3 * w]);
        WeaponLevel[w] = static_cast<short>(v[AtWeapons + 3 * w + 1]);
        WeaponBoostTimer[w] = static_cast<short>(v[AtWeapons + 3 * w + 2]);
    }
    UpgradePoints = static_cast<short>(v[AtUpgradePoints]);
    // The ownership flags are set by exactly 1; any other number in the file reads as not owned.
    HasGlasses = v[AtHasGlasses] == 1 ? 1 : 0;
    HasRolling = v[AtHasRolling] == 1 ? 1 : 0;
    HasGlasses2 = v[AtHasGlasses2] == 1 ? 1 : 0;
    KeyCount = static_cast<short>(v[AtKeyCount]);
    for (int a = 0; a < AreaCount; ++a) {
        AreaMapOwned[a] = v[AtAreaMapOwned + a] == 1 ? 1 : 0;
    }
    AutomapSeenFlag = v[AtAutomapSeen] == 1 ? 1 : 0;
}

bool WriteSaveSlotValues(short slot, const int (&values)[SaveSlotValueCount]) {
    char path[32];
    if (!FormatSaveSlotPath(slot, path, sizeof path)) {
        return false;
    }
    const int length = FormatSaveSlotLine(values, SlotLine, sizeof SlotLine);
    // The test for a positive length also catches the -1 of a line that did not fit, before the
    // cast would turn it into a huge size.
    return length > 0 && WritePlainFile(path, SlotLine, static_cast<std::size_t>(length)) == 0;
}

}  // namespace

// The range check keeps the number to two digits, so a path takes 21 characters and the callers'
// 32-byte buffers are enough.
bool FormatSaveSlotPath(short slot, char* buffer, int size) {
    if (slot < 0 || slot >= SaveSlotCount) {
        return false;
    }
    return FormatText(buffer, size, "Option/sav/save%02d.dat", slot) >= 0;
}

// Not a pure read: working out the map percent loads area maps, so the current area's map is
// loaded again before the rest is collected.
void CollectSaveSlotValues(int (&v)[SaveSlotValueCount]) {
    // Zeroed first, so the date fields are defined even if the clock call fills none of them.
    LocalDateTime now {};
    GetLocalDateTime(&now);
    v[AtYear] = now.year;
    v[AtMonth] = now.month;
    v[AtDay] = now.day;
    v[AtHour] = now.hour;
    v[AtMinute] = now.minute;
    v[AtDifficulty] = Difficulty;
    v[AtStageId] = CurrentStageId;
    v[AtPlayTime] = static_cast<int>(PlayTime);
    v[AtItemsPercent] = ItemsPercentOfCheckpoint();
    v[AtMapPercent] = ComputeMapPercent(1);
    // The map percent read every area map; the current area's is needed again.
    if (CurrentArea >= 1 && CurrentArea <= AreaCount) {
        LoadAreaMap(CurrentArea);
    }
    v[AtCheckpoint] = CheckpointNumber;
    v[AtFacing] = PlayerFacing;
    for (int a = 0; a < AreaCount; ++a) {
        v[AreaAt(a)] = AreaEventFlags[a][0];
        v[AreaAt(a) + 1] = AreaEventFlags[a][1];
        for (int c = 0; c < VisitedColumns; ++c) {
            for (int r = 0; r < VisitedRows; ++r) {
                v[CellAt(a, c, r)] = VisitedCells[a][c][r] == 1 ? 1 : 0;
            }
        }
    }
    v[AtItemsCollected] = ItemsCollected;
    v[AtMaxHp] = PlayerMaxHp;
    v[AtHp] = PlayerHp;
    v[AtDropAccumulator] = DropAccumulator;
    v[AtDropCounter] = DropCounter;
    v[AtDropRate] = DropRate;
    v[AtMaxFuel] = PlayerMaxFuel;
    v[AtFuel] = PlayerFuel;
    v[AtFuelDelay] = FuelRechargeDelay;
    v[AtSpeedLevel] = PlayerSpeedLevel;
    v[AtCurrentWeapon] = CurrentWeapon;
    for (int w = 0; w < WeaponCount; ++w) {
        v[AtWeapons + 3 * w] = WeaponEnergy[w];
        v[AtWeapons + 3 * w + 1] = WeaponLevel[w];
        v[AtWeapons + 3 * w + 2] = WeaponBoostTimer[w];
    }
    v[AtUpgradePoints] = UpgradePoints;
    v[AtHasGlasses] = HasGlasses == 1 ? 1 : 0;
    v[AtHasRolling] = HasRolling == 1 ? 1 : 0;
    v[AtHasGlasses2] = HasGlasses2 == 1 ? 1 : 0;
    v[AtKeyCount] = KeyCount;
    for (int a = 0; a < AreaCount; ++a) {
        v[AtAreaMapOwned + a] = AreaMapOwned[a] == 1 ? 1 : 0;
    }
    v[AtAutomapSeen] = AutomapSeenFlag == 1 ? 1 : 0;
}

// Values are joined by single spaces and closed by a line break, which is part of the returned
// length. Values 12 and 5 at the start give "12 5".
int FormatSaveSlotLine(const int (&values)[SaveSlotValueCount], char* buffer, int size) {
    int length = 0;
    for (int i = 0; i < SaveSlotValueCount; ++i) {
        // Each piece is written at the end of the last with the room still left, so a piece that
        // does not fit is reported here and ends the whole line with -1.
        const int n = FormatText(buffer + length, size - length, i == 0 ? "%d" : " %d", values[i]);
        if (n < 0) {
            return -1;
        }
        length += n;
    }
    const int n = FormatText(buffer + length, size - length, "\r\n");
    return n < 0 ? -1 : length + n;
}

// The gate between the parsed numbers and the game's tables. A new value that is used as an index
// needs its range added here, since ApplySaveSlotValues checks nothing itself.
bool AreSaveSlotValuesValid(const int (&v)[SaveSlotValueCount]) {
    // Values the game uses to pick from its tables (difficulty rows, stage and
    // area, checkpoints, facings, weapon and level tables, speed steps, drop
    // and key counts) must name an entry; the rest are taken as they come.
    if (!InRange(v[AtDifficulty], 0, 3) || !InRange(v[AtStageId], 1, StageIdLimit) ||
        !InRange(v[AtPlayTime], 0, PlayTimeLimit) || !InRange(v[AtCheckpoint], 0, CheckpointSlots - 1) ||
        !InRange(v[AtFacing], 0, 3) || !InRange(v[AtDropCounter], 0, HighestDropCounter) ||
        !InRange(v[AtSpeedLevel], 0, HighestSpeedLevel) || !InRange(v[AtCurrentWeapon], 0, WeaponCount - 1) ||
        !InRange(v[AtKeyCount], 0, HighestKeyCount)) {
        return false;
    }
    for (int w = 0; w < WeaponCount; ++w) {
        // Level -1 is valid: it marks a weapon the player does not have, and the HUD leaves such
        // weapons out.
        if (!InRange(v[AtWeapons + 3 * w + 1], -1, HighestWeaponLevel)) {
            return false;
        }
    }
    return true;
}

// On failure the array may already be partly overwritten, so callers must not use it after false.
bool ReadSaveSlotValues(const char* path, int (&values)[SaveSlotValueCount]) {
    DecimalFileReader file;
    if (!OpenDecimalFile(&file, path)) {
        return false;
    }
    bool whole = true;
    // Stops at the first number that cannot be read, which covers both a short file and stray
    // text.
    for (int i = 0; i < SaveSlotValueCount && whole; ++i) {
        whole = ReadNextDecimal(&file, &values[i]) == 1;
    }
    // Nothing may follow the last value but the line break.
    whole = whole && IsDecimalFileAtEnd(&file);
    CloseDecimalFile(&file);
    // The ranges are checked only for a whole file; otherwise the array could still hold numbers
    // of an earlier read.
    return whole && AreSaveSlotValuesValid(values);
}

// Both modes parse and check the entire slot first, so a slot that shows a summary also passes the
// checks for loading.
bool ReadSaveSlot(short slot, bool summaryOnly, int* year, int* month, int* day, int* hour, int* minute,
                  short* difficulty, short* stageId, short* itemsPercent, short* mapPercent, short* maxHp,
                  short* hp) {
    char path[32];
    if (!FormatSaveSlotPath(slot, path, sizeof path) || !ReadSaveSlotValues(path, SlotValues)) {
        return false;
    }
    if (summaryOnly) {
        // A null out-pointer is skipped, so a caller can ask for just some of the summary.
        const auto put = [](int* out, int value) {
            if (out != nullptr) {
                *out = value;
            }
        };
        const auto putShort = [](short* out, int value) {
            if (out != nullptr) {
                *out = static_cast<short>(value);
            }
        };
        put(year, SlotValues[AtYear]);
        put(month, SlotValues[AtMonth]);
        put(day, SlotValues[AtDay]);
        put(hour, SlotValues[AtHour]);
        put(minute, SlotValues[AtMinute]);
        putShort(difficulty, SlotValues[AtDifficulty]);
        putShort(stageId, SlotValues[AtStageId]);
        putShort(itemsPercent, SlotValues[AtItemsPercent]);
        putShort(mapPercent, SlotValues[AtMapPercent]);
        putShort(maxHp, SlotValues[AtMaxHp]);
        putShort(hp, SlotValues[AtHp]);
        return true;
    }
    ApplySaveSlotValues(SlotValues);
    // Follows the apply step because the checkpoint has to be recorded from the loaded progress,
    // not from the game that ran before.
    RecordCheckpoint();
    CurrentSaveSlot = slot;
    return true;
}

// Just resolves the path and drops the result; the contents are not looked at.
bool SaveSlotFileExists(short slot) {
    char path[32];
    char resolved[64];
    return FormatSaveSlotPath(slot, path, sizeof path) && ResolvePlainPath(path, resolved, sizeof resolved) == 0;
}

void RemoveUnfinishedSaveSlotWrites() {
    char path[32];
    // Goes through all slots, as nothing records which write was cut off.
    for (short slot = 0; slot < SaveSlotCount; ++slot) {
        if (FormatSaveSlotPath(slot, path, sizeof path)) {
            DeleteUnfinishedPlainWrite(path);
        }
    }
}

bool WriteSaveSlot(short slot) {
    // Tested before collecting, so a bad slot number does not cause the area maps to be loaded for
    // nothing.
    if (slot < 0 || slot >= SaveSlotCount) {
        return false;
    }
    CollectSaveSlotValues(SlotValues);
    if (!WriteSaveSlotValues(slot, SlotValues)) {
        return false;
    }
    // Set after the write succeeded, so a failed save leaves the game tied to its former slot.
    CurrentSaveSlot = slot;
    return true;
}

// Starts from the values in the file, not from the running game, so progress made since the last
// save is not stored and the date of that save stays.
void UpdateSavePlayTime() {
    char path[32];
    if (!FormatSaveSlotPath(CurrentSaveSlot, path, sizeof path) || !ReadSaveSlotValues(path, SlotValues)) {
        return;
    }
    SlotValues[AtPlayTime] = static_cast<int>(PlayTime);
    WriteSaveSlotValues(CurrentSaveSlot, SlotValues);
}

// Unties the game from its slot; the slot files are not touched.
void ResetSaveSlots() {
    CurrentSaveSlot = -1;
}
