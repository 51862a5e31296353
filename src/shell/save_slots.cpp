#include "shell/save_slots.h"

short CurrentSaveSlot = -1;

void UpdateSavePlayTime() {
    // placeholder until save slots exist
}
