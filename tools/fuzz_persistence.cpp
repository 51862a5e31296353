/*
 * Writes raw fuzz bytes to the files the game reads, relative to the working folder, and runs the
 * game's own readers on them. The slot entry reads one file in both modes, range-checks the loaded
 * globals, then saves to a second slot and compares the reloaded values. The results entry only
 * drives its readers. Both work on global state, so they reset it around the reads.
 */
#include "fuzz_persistence.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "saves/result_files.h"
#include "saves/save_slots.h"
#include "state/difficulty.h"
#include "state/presentation.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "world/player.h"

namespace {

// Plain stdio: the game's own safe write syncs to disk, far too slow per input.
bool WriteScratch(const char* path, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    // The file is closed even after a short write, and a failed close counts as failure because
    // buffered bytes may only reach the file then.
    return std::fclose(file) == 0 && written;
}

void Check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

}  // namespace

int RunSaveSlotFuzzInput(const std::uint8_t* data, std::size_t size) {
    mkdir("Option", 0755);
    mkdir("Option/sav", 0755);
    if (!WriteScratch("Option/sav/save00.dat", data, size)) {
        return -1;
    }
    ResetProgressState();
    ResetSaveSlots();
    int date[5] = {};
    short header[6] = {};
    const bool summary = ReadSaveSlot(0, true, &date[0], &date[1], &date[2], &date[3], &date[4], &header[0],
                                      &header[1], &header[2], &header[3], &header[4], &header[5]);
    // The summary read must leave no slot selected, unlike a successful full read, which selects
    // slot 0.
    Check(CurrentSaveSlot == -1);
    const bool full = ReadSaveSlot(0, false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr);
    Check(summary == full);
    if (!full) {
        Check(CurrentSaveSlot == -1);
        return 0;
    }
    // What was loaded indexes the game's tables safely and survives a save.
    Check(CurrentSaveSlot == 0);
    Check(Difficulty == header[0] && CurrentStageId == header[1]);
    Check(Difficulty >= 0 && Difficulty <= 3 && CurrentStageId >= 1 && CurrentStageId <= 599);
    Check(CheckpointNumber >= 0 && CheckpointNumber <= 8 && PlayerFacing >= 0 && PlayerFacing <= 3);
    Check(CurrentWeapon >= 0 && CurrentWeapon < WeaponCount);
    static int loaded[SaveSlotValueCount];
    static int again[SaveSlotValueCount];
    CollectSaveSlotValues(loaded);
    Check(WriteSaveSlot(1));
    // Cleared so that the values compared below come from slot 1's file and not from the first
    // load.
    ResetProgressState();
    Check(ReadSaveSlot(1, false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr));
    CollectSaveSlotValues(again);
    // The date is the time of each save; everything after it must be the same.
    Check(std::memcmp(loaded + 5, again + 5, sizeof loaded - 5 * sizeof loaded[0]) == 0);
    // Puts the globals back, so the next input in this process does not start from this one's
    // slot.
    ResetProgressState();
    ResetSaveSlots();
    CurrentStageId = 0;
    Difficulty = 1;
    return 1;
}

int RunResultFilesFuzzInput(const std::uint8_t* data, std::size_t size) {
    mkdir("Option", 0755);
    mkdir("data", 0755);
    const char* paths[] = {"Option/results0.dat", "Option/results1.dat", "Option/results2.dat",
                           "Option/results3.dat", "Option/savess.dat",   "data/balance.txt"};
    // Every reader gets the same bytes, so one input exercises all the formats.
    for (const char* path : paths) {
        if (!WriteScratch(path, data, size)) {
            return -1;
        }
    }
    ReadResults();
    LoadBalance();
    ScreenshotNumber = 0;
    ReadScreenshotCounter();
    ResetResultFiles();
    ScreenshotNumber = 0;
    return 0;
}
