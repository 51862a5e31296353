// The save and load screens: the list of the 60 save slots, each with its own
// frame loop over a black view.
#pragma once

#include "saves/save_slots.h"

constexpr int SaveListRows = 10;

// The summary of one slot as the lists show it.
struct SaveDirectoryEntry {
    unsigned char occupied;     // 1 when the slot's file was read
    unsigned char damaged;      // 1 when the slot has a file that cannot be read
    char dateText[20];          // "%04d/%02d/%02d %02d:%02d"
    char descriptionText[60];   // difficulty name and the third line of the area name
    short difficulty;           // 4 for an empty slot
    short hp;
    short maxHp;
    short itemsPercent;
    short mapPercent;
};

extern SaveDirectoryEntry SaveDirectory[SaveSlotCount];

// Reads every slot's summary. A slot without a file is empty; one whose file
// cannot be read is damaged: listed as such, asked about before it is written
// over, and refused by the load screen. What a write cut off by a kill left
// beside the slots is removed first.
void RefreshSaveDirectory();
// The list of slots first .. first + 9; cursor -1 highlights no row.
void DrawSaveSlotList(int first, int cursor, int isSave);

// 0 when the window was closed, else 1. cancelled is 1 when no slot was
// loaded (left, or the load failed), 0 after a load (the whole progress is
// then the slot's and CurrentSaveSlot is the slot). A load that failed says
// "could not load" over the list for 64 frames before the screen ends.
int RunLoadScreen(unsigned char* cancelled);
// 0 when the window was closed, else 1; saved is 1 when a slot was written.
// A write that failed says "could not save" over the list for the 64 frames
// that would have shown the saved slot.
int RunSaveScreen(unsigned char* saved);

void ResetSaveScreens();
