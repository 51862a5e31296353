#include "screens/save_screens.h"

#include <cstring>
#include <initializer_list>

#include "platform/platform.h"
#include "screens/bitmap_text.h"
#include "screens/choice_prompt.h"
#include "screens/menu_buttons.h"
#include "screens/pause_menus.h"
#include "state/decimal_text.h"
#include "state/input.h"
#include "state/options.h"
#include "state/presentation.h"
#include "state/sound.h"
#include "state/sprite_tables.h"
#include "state/stage_flow.h"

SaveDirectoryEntry SaveDirectory[SaveSlotCount];

namespace {

constexpr short EmptySlotDifficulty = 4;
constexpr int ListFirstRowY = 112;
constexpr int ListRowHeight = 38;
constexpr int LifeGaugeWidth = 160;
constexpr int LifeGaugeFullHp = 600;
constexpr int ListStartFrames = 2;       // the list takes input from the third frame on
constexpr int FramesCounterCap = 8;
constexpr int DrillSound = 10;
constexpr int LightningSound = 17;

// Saved: the list after the write, with this notice over it when the write failed.
enum SaveScreenMode { Choosing = 0, OverwritePrompt = 1, Saved = 2 };

// Drawn in the bitmap fonts, which have Latin letters only: the same texts in both languages.
constexpr const char* SaveFailedText = "could not save";
constexpr const char* LoadFailedText = "could not load";
constexpr const char* DamagedSlotText = "DAMAGED";
constexpr int NoticeFrames = 64;

// The up and down arrows of the list, loaded for the time a screen is open.
int ArrowUpCells[2];
int ArrowDownCells[2];

void LoadArrows() {
    std::memset(ArrowUpCells, 0, sizeof ArrowUpCells);
    std::memset(ArrowDownCells, 0, sizeof ArrowDownCells);
    LoadImageCells("data/selectU.bmp", 2, 2, 1, 32, 32, ArrowUpCells);
    LoadImageCells("data/selectD.bmp", 2, 2, 1, 32, 32, ArrowDownCells);
}

void ReleaseArrows() {
    for (int* cells : {ArrowUpCells, ArrowDownCells}) {
        for (int i = 0; i < 2; ++i) {
            if (cells[i] != 0) {
                ReleaseHandle(cells[i]);
                cells[i] = 0;
            }
        }
    }
}

void DrawArrows() {
    DrawImage(432, 54, ArrowUpCells[0], 1);
    DrawImage(432, 471, ArrowDownCells[0], 1);
}

bool UpOrDownHeld() {
    return IsMenuDirectionHeld(PadActionUp) || IsMenuDirectionHeld(PadActionDown);
}

// The list cursor of both screens: the hold latch, the move and the scrolling.
struct ListCursor {
    short cursor = 0;
    int first = 0;
    bool latched = false;

    void Update() {
        if (latched) {
            // A direction held when the screen opened does not move the cursor.
            latched = UpOrDownHeld();
            return;
        }
        cursor = MoveMenuCursor(cursor, SaveSlotCount);
        if (cursor >= first + SaveListRows) {
            first = cursor - (SaveListRows - 1);
        } else if (cursor < first) {
            first = cursor;
        }
    }
};

// What both screens do as they open: the list read, the arrows loaded, and the
// latch set while a direction is still held.
ListCursor OpenSlotList() {
    RefreshSaveDirectory();
    LoadArrows();
    ListCursor list;
    list.latched = UpOrDownHeld();
    return list;
}

// A slot with a file, readable or not: it is written over only after a YES,
// and OK on it in the load screen tries to load it.
bool IsSlotUsed(short slot) {
    return SaveDirectory[slot].occupied == 1 || SaveDirectory[slot].damaged == 1;
}

bool EscapePressed() {
    return KeyHoldCounters[KeyEscape] == 1;
}

// Ends the frame of a modal screen; false when the window was closed.
bool EndScreenFrame() {
    FlushSoundRequests();
    if (PresentFrame() == 0) {
        StageEndFlag = 1;
        CurrentStageId = 0;
        return false;
    }
    return true;
}

void StopLoopingWeaponSounds() {
    if (SoundVolume <= 0) {
        return;
    }
    for (const int sound : {DrillSound, LightningSound}) {
        const int handle = SoundEffectHandles[sound];
        if (handle != 0 && IsSoundPlaying(handle) == 1) {
            StopSoundHandle(handle);
        }
    }
}

}  // namespace

void RefreshSaveDirectory() {
    RemoveUnfinishedSaveSlotWrites();
    for (short slot = 0; slot < SaveSlotCount; ++slot) {
        SaveDirectoryEntry& entry = SaveDirectory[slot];
        entry = SaveDirectoryEntry{};
        entry.difficulty = EmptySlotDifficulty;
        int year = 0, month = 0, day = 0, hour = 0, minute = 0;
        short difficulty = 0, stageId = 0, items = 0, map = 0, maxHp = 0, hp = 0;
        if (!ReadSaveSlot(slot, true, &year, &month, &day, &hour, &minute, &difficulty, &stageId, &items, &map,
                          &maxHp, &hp)) {
            entry.damaged = SaveSlotFileExists(slot) ? 1 : 0;
            continue;
        }
        // The reader has checked the difficulty (0-3) and the stage's area (1-6).
        entry.occupied = 1;
        entry.difficulty = difficulty;
        entry.hp = hp;
        entry.maxHp = maxHp;
        entry.itemsPercent = items;
        entry.mapPercent = map;
        FormatText(entry.dateText, sizeof entry.dateText, "%04d/%02d/%02d %02d:%02d", year, month, day, hour,
                   minute);
        FormatText(entry.descriptionText, sizeof entry.descriptionText, "%s %s", DifficultyNames[difficulty],
                   AreaNames[stageId / 100][2]);
    }
}

void DrawSaveSlotList(int first, int cursor, int isSave) {
    DrawFontText(415, 20, isSave != 0 ? "SAVE" : "LOAD", 1);
    DrawSmallText(20, 86, "FILE");
    DrawSmallText(82, 86, "DATE");
    DrawSmallText(283, 86, "AREA");
    DrawSmallText(570, 86, "LIFE");
    DrawSmallText(720, 86, "ITEMS");
    DrawSmallText(801, 86, "MAP");
    for (int i = 0; i < SaveListRows; ++i) {
        const int slot = first + i;
        if (slot < 0 || slot >= SaveSlotCount) {
            continue;
        }
        const SaveDirectoryEntry& entry = SaveDirectory[slot];
        const int y = ListFirstRowY + ListRowHeight * i;
        if (slot == cursor) {
            SetBlending(DrawBlendAlpha, 192);
            DrawImage(14, y - 8, SaveSelectPicture, 1);
            SetBlending(DrawBlendNone, 0);
        }
        DrawSmallNumber(slot + 1, 23, y, 2);
        if (entry.damaged == 1) {
            // Neither a save nor an empty slot: no life or percents to show.
            DrawSmallText(82, y, DamagedSlotText);
            continue;
        }
        DrawSmallText(82, y, entry.dateText);
        DrawSmallText(283, y, entry.descriptionText);
        if (entry.maxHp > 0) {
            const int right = 567 + entry.maxHp * LifeGaugeWidth / LifeGaugeFullHp;
            DrawRect(565, y, right, y + 16, PackColor(96, 96, 96), 1);
            DrawRect(565, y, right, y + 16, PackColor(255, 255, 255), 0);
            if (entry.hp > 0) {
                int width = entry.hp * LifeGaugeWidth / LifeGaugeFullHp;
                if (width < 1) {
                    width = 1;
                }
                DrawRect(566, y + 1, 566 + width, y + 15, PackColor(0, 255, 0), 1);
            }
        }
        char percent[16];
        FormatText(percent, sizeof percent, "%3d%%", entry.itemsPercent);
        DrawSmallText(730, y, percent);
        FormatText(percent, sizeof percent, "%3d%%", entry.mapPercent);
        DrawSmallText(790, y, percent);
    }
}

int RunLoadScreen(unsigned char* cancelled) {
    unsigned char cancelledFlag = 0;
    ListCursor list = OpenSlotList();
    StopAllSoundEffects();
    int frames = 0;
    int refusedFrames = -1;   // counts the frames of the failure notice once a load failed
    int result = 1;
    for (bool done = false; !done;) {
        PollInput(1);
        if (refusedFrames >= 0) {
            // The list without its cursor under the notice; input is ignored meanwhile.
            DrawSaveSlotList(list.first, -1, 0);
            DrawNoticeDialog(LoadFailedText);
            done = ++refusedFrames >= NoticeFrames;
        } else {
            list.Update();
        }
        if (refusedFrames < 0 && frames >= ListStartFrames) {
            DrawSaveSlotList(list.first, list.cursor, 0);
            DrawArrows();
            if (IsMenuOk() && IsSlotUsed(list.cursor)) {
                UpdateSavePlayTime();
                if (ReadSaveSlot(list.cursor, false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, nullptr)) {
                    RequestSoundEffect(SoundMenuOk);
                    done = true;
                } else {
                    // Nothing of the game changed; the screen says so before it ends.
                    cancelledFlag = 1;
                    RequestSoundEffect(SoundMenuCancel);
                    refusedFrames = 0;
                }
            } else if (EscapePressed() || KeyCounterOf(KeyCodeOfAction[KeyActionReset]) == 1 || IsMenuCancel()) {
                cancelledFlag = 1;
                RequestSoundEffect(SoundMenuCancel);
                done = true;
            }
        }
        if (!EndScreenFrame()) {
            result = 0;
            done = true;
        }
        if (frames < FramesCounterCap) {
            ++frames;
        }
    }
    ReleaseArrows();
    if (cancelled != nullptr) {
        *cancelled = cancelledFlag;
    }
    return result;
}

int RunSaveScreen(unsigned char* saved) {
    unsigned char savedFlag = 0;
    int mode = Choosing;
    ListCursor list = OpenSlotList();
    StopLoopingWeaponSounds();
    short chosenSlot = 0;
    int frames = 0;
    int exitTimer = 0;
    int result = 1;

    // Saves into a slot, bringing the play time of the slot the game came from up to date first.
    const auto save = [&](short slot) {
        if (slot != CurrentSaveSlot) {
            UpdateSavePlayTime();
        }
        // A slot that could not be written is not reported as saved; the list shows what is on disk.
        savedFlag = WriteSaveSlot(slot) ? 1 : 0;
        RefreshSaveDirectory();
        mode = Saved;
        frames = 0;
        RequestSoundEffect(savedFlag == 1 ? SoundMenuOk : SoundMenuCancel);
    };

    while (exitTimer < NoticeFrames) {
        PollInput(1);
        if (mode == Choosing) {
            list.Update();
            DrawSaveSlotList(list.first, list.cursor, 1);
            DrawArrows();
            if (frames >= ListStartFrames) {
                if (IsMenuOk()) {
                    if (IsSlotUsed(list.cursor)) {
                        chosenSlot = list.cursor;
                        mode = OverwritePrompt;
                        frames = 0;
                        DialogCursor = 1;
                        KeysReleasedLatch = 0;
                        RequestSoundEffect(SoundMenuOk);
                    } else {
                        save(list.cursor);
                    }
                } else if (EscapePressed() || IsMenuCancel()) {
                    RequestSoundEffect(SoundMenuCancel);
                    exitTimer = NoticeFrames;
                }
            }
        } else if (mode == OverwritePrompt) {
            short answer = ChoiceUndecided;
            if (frames >= ListStartFrames) {
                answer = UpdateChoicePrompt();
            }
            if (answer == 0) {
                save(chosenSlot);
            } else if (answer == 1 || answer == ChoiceCancelled) {
                mode = Choosing;
                frames = 0;
            }
            DrawSaveSlotList(list.first, -1, 1);
            if (mode == OverwritePrompt) {
                DrawArrows();
                DrawConfirmDialog(1);
            }
        } else {
            DrawSaveSlotList(list.first, -1, 1);
            if (savedFlag == 0) {
                DrawNoticeDialog(SaveFailedText);
            }
            ++exitTimer;
        }
        if (!EndScreenFrame()) {
            result = 0;
            break;
        }
        if (frames < FramesCounterCap) {
            ++frames;
        }
    }
    ReleaseArrows();
    if (saved != nullptr) {
        *saved = savedFlag;
    }
    return result;
}

void ResetSaveScreens() {
    std::memset(SaveDirectory, 0, sizeof SaveDirectory);
    for (SaveDirectoryEntry& entry : SaveDirectory) {
        entry.difficulty = EmptySlotDifficulty;
    }
    // Handles of a platform that has been shut down are not released, only forgotten.
    std::memset(ArrowUpCells, 0, sizeof ArrowUpCells);
    std::memset(ArrowDownCells, 0, sizeof ArrowDownCells);
}
