// Save slot files: "Option/sav/save%02d.dat", one line of 7571 decimal
// integers (a header for the slot lists, then the whole progress state).
#pragma once

constexpr int SaveSlotCount = 60;
constexpr int SaveSlotValueCount = 7571;
// The longest line the writer can make stays well below this.
constexpr int SaveSlotLineCapacity = 20000;

// The slot of the running game, 0-59, or -1.
extern short CurrentSaveSlot;

// "Option/sav/save%02d.dat"; false for a slot outside 0-59.
bool FormatSaveSlotPath(short slot, char* buffer, int size);

// Reads a slot. With summaryOnly the eleven out-values are filled and the game
// is untouched; without it they are not used (null is fine) and the slot
// becomes the running game (its checkpoint recorded, CurrentSaveSlot = slot).
// false, with nothing changed, when the file is missing or damaged: fewer or
// more than 7571 numbers, anything but numbers, or a value that the game would
// use as a table index out of its range.
bool ReadSaveSlot(short slot, bool summaryOnly, int* year, int* month, int* day, int* hour, int* minute,
                  short* difficulty, short* stageId, short* itemsPercent, short* mapPercent, short* maxHp,
                  short* hp);

// Whether the slot has a file at all, readable or not: a slot that ReadSaveSlot
// refuses while this is true is damaged, not empty.
bool SaveSlotFileExists(short slot);

// Removes what writes of slots cut off by a kill left beside the slot files
// (a later write of the same slot also takes its leftover away).
void RemoveUnfinishedSaveSlotWrites();

// Writes the running game into the slot and makes it CurrentSaveSlot. false
// when the file could not be written (a missing folder, a full disk): the old
// file then stays as it was and CurrentSaveSlot is not changed.
bool WriteSaveSlot(short slot);

// Rewrites the play time (value 8) of CurrentSaveSlot's file with PlayTime;
// nothing when there is no slot or its file is missing or damaged.
void UpdateSavePlayTime();

// The codec, for tests and tools: the values of the running game in file
// order; the line of a set of values (length, or -1 when it does not fit); and
// whether a set of values may be loaded.
void CollectSaveSlotValues(int (&values)[SaveSlotValueCount]);
int FormatSaveSlotLine(const int (&values)[SaveSlotValueCount], char* buffer, int size);
bool AreSaveSlotValuesValid(const int (&values)[SaveSlotValueCount]);
// Reads and checks a slot file; false when it is missing or damaged.
bool ReadSaveSlotValues(const char* path, int (&values)[SaveSlotValueCount]);

void ResetSaveSlots();
