// Best results per difficulty and ending, the balance table file and the
// screenshot counter file, and the erasing of all save data.
#pragma once

// Rows by difficulty 0-3; three (time in frames, items percent, map percent)
// triples for NORMAL END, GOOD END and PERFECT END. A time of 0 means none yet.
extern int BestResults[4][9];

void ReadResults();
void WriteResult(short difficulty, short ending, int time, short itemsPercent, short mapPercent);
void EraseResults();

// The built-in factors, then "data/balance.txt" over them.
// The built-in factors of every difficulty, as when the game has no balance file.
void SetDefaultBalance();
void LoadBalance();

void ReadScreenshotCounter();
// false when the file could not be written although Option/ is there (said on stderr).
bool WriteScreenshotCounter();

// Deletes every file (not the sub-folders) directly inside a folder on disk.
void DeletePlainFiles(const char* folder);
// SAVE DATA ERASE ALL: results, save slots and screenshots; numbering restarts at 1.
void EraseAllSaveData();

void ResetResultFiles();
