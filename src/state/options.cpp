/*
 * Keeps the player's settings in globals and moves them to and from small files holding one number
 * each. ReadOptions first puts defaults in place for keys, pad and screen, then lets each readable
 * file override its value. WriteOptions stores the same set again through WriteOption. Both sides
 * share the UnreadOptions list: a file that is there but could not be read is noted with the value
 * used in its place, and a later write of that same value leaves the file alone.
 */
#include "state/options.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "state/decimal_text.h"
#include "state/input.h"
#include "state/stage_flow.h"
#include "system/files.h"

short SoundVolume = 0;
short MusicVolume = 0;
short ScreenMode = 0;
unsigned char WindowedFlag = 0;
unsigned char JapaneseText = 0;
unsigned char ConfigResetPending = 0;

namespace {

const char* const KeyFilePaths[KeyActionCount] = {
    "Option/confKey0.dat", "Option/confKey1.dat", "Option/confKey2.dat", "Option/confKey3.dat",
    "Option/confKey4.dat", "Option/confKey5.dat", "Option/confKey6.dat", "Option/confKey7.dat",
    "Option/confKey8.dat", "Option/confKey9.dat", "Option/confKey10.dat", "Option/confKey11.dat",
    "Option/confKey12.dat",
};
// The key files number right before up; KeyCodeOfAction stores up before right.
constexpr int KeyActionOfFile[KeyActionCount] = {0, 2, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

const char* const PadFilePaths[8] = {
    "Option/confPad0.dat", "Option/confPad1.dat", "Option/confPad2.dat", "Option/confPad3.dat",
    "Option/confPad4.dat", "Option/confPad5.dat", "Option/confPad6.dat", "Option/confPad7.dat",
};
// The eight pad files cover actions 4 to 11, shoot to pause. The four directions have no file and
// keep their default slots.
constexpr int FirstPadActionOfFiles = PadActionShoot;

// Option files that exist but could not be read, with the value the game fell
// back to: such a file keeps its content until the player changes that value.
struct UnreadOption {
    char path[64];
    int fallback;
};
constexpr int MaxUnreadOptions = 32;
UnreadOption UnreadOptions[MaxUnreadOptions];
int UnreadOptionCount = 0;

int FindUnreadOption(const char* path) {
    for (int i = 0; i < UnreadOptionCount; ++i) {
        if (std::strcmp(UnreadOptions[i].path, path) == 0) {
            return i;
        }
    }
    return -1;
}

// Said once per file, however often the options are read again.
void NoteUnreadOption(const char* path, int fallback) {
    if (FindUnreadOption(path) >= 0 || UnreadOptionCount >= MaxUnreadOptions ||
        std::strlen(path) >= sizeof UnreadOptions[0].path) {
        return;
    }
    UnreadOption& unread = UnreadOptions[UnreadOptionCount++];
    std::strcpy(unread.path, path);
    unread.fallback = fallback;
    std::fprintf(stderr, "quelvaris: cannot read %s; it is kept as it is\n", path);
}

// Reads into an int first so that a number such as 40000 is refused instead of being cut down to a
// short. On false the caller's value is unchanged.
bool ReadShortOption(const char* path, short* value) {
    int number = *value;
    if (!ReadOptionFile(path, &number) || number < SHRT_MIN || number > SHRT_MAX) {
        return false;
    }
    *value = static_cast<short>(number);
    return true;
}

}  // namespace

// The caller passes the current value in *value. It is left alone on false and is what gets noted
// as the fallback, so it must hold the default before the call.
bool ReadOptionFile(const char* path, int* value) {
    DecimalFileReader reader;
    if (!OpenDecimalFile(&reader, path)) {
        // Missing is fine (the default holds); there but unreadable is kept.
        char resolved[1024];
        if (ResolvePlainPath(path, resolved, sizeof resolved) == 0) {
            NoteUnreadOption(path, *value);
        }
        return false;
    }
    int number = 0;
    // An empty file also gives no number, but it is at its end, so it is not noted as unreadable
    // and can be written normally. The end test needs the open file and therefore comes before the
    // close.
    const bool read = ReadNextDecimal(&reader, &number) == 1;
    // Nothing came and the end was not reached: the read itself failed.
    const bool failed = !read && reader.count == 0 && IsPlainFileAtEnd(reader.file) == 0;
    CloseDecimalFile(&reader);
    if (failed) {
        NoteUnreadOption(path, *value);
    }
    if (read) {
        *value = number;
    }
    return read;
}

namespace {

// Nothing the player chose over an unreadable file counts as written: the
// file keeps what it holds.
SettingsWrite WriteOption(const char* path, int value) {
    const int unread = FindUnreadOption(path);
    if (unread >= 0 && UnreadOptions[unread].fallback == value) {
        return SettingsWrite::Written;
    }
    return WriteSettingsLine(path, &value, 1);
}

}  // namespace

bool WriteOptionFile(const char* path, int value) {
    return WriteOption(path, value) == SettingsWrite::Written;
}

// Starts at shoot, so the direction slots are not touched; ReadOptions resets all twelve itself.
void ResetPadConfig() {
    for (int action = PadActionShoot; action < PadActionCount; ++action) {
        PadSlotOfAction[action] = DefaultPadSlotOfAction[action];
    }
}

void ResetKeyConfig() {
    for (int action = 0; action < KeyActionCount; ++action) {
        KeyCodeOfAction[action] = DefaultKeyCodeOfAction[action];
    }
}

// Changes the settings in memory without writing a file. The values differ from those ReadOptions
// falls back to: screen mode 3 in a window here, mode 0 in full screen there. While RestartFlag is
// 1, PresentFrame returns 0 without drawing.
void ResetConfig() {
    SoundVolume = 50;
    MusicVolume = 50;
    ResetPadConfig();
    ResetKeyConfig();
    ScreenMode = 3;
    WindowedFlag = 1;
    JapaneseText = 1;
    RestartFlag = 1;
    ConfigResetPending = 1;
}

void ReadOptions() {
    // Defaults go in before any file is read, so a missing file means the default and not a value
    // left from an earlier read. The volumes and the language are not reset here: without their
    // files they keep what they had.
    ResetKeyConfig();
    for (int action = 0; action < PadActionCount; ++action) {
        PadSlotOfAction[action] = DefaultPadSlotOfAction[action];
    }
    ScreenMode = 0;
    WindowedFlag = 0;

    ReadShortOption("Option/volumese.dat", &SoundVolume);
    ReadShortOption("Option/volumemusic.dat", &MusicVolume);
    // Mode and window flag share one number, the mode times ten plus the flag: 31 is mode 3 in a
    // window and 20 is mode 2 in full screen.
    short screen = static_cast<short>(ScreenMode * 10 + (WindowedFlag != 0 ? 1 : 0));
    if (ReadShortOption("Option/screen.dat", &screen)) {
        ScreenMode = static_cast<short>(screen / 10);
        WindowedFlag = screen % 10 != 0 ? 1 : 0;
    }
    short language = JapaneseText;
    if (ReadShortOption("Option/jap.dat", &language)) {
        JapaneseText = language != 0 ? 1 : 0;
    }
    for (int file = 0; file < KeyActionCount; ++file) {
        int code = static_cast<int>(KeyCodeOfAction[KeyActionOfFile[file]]);
        if (ReadOptionFile(KeyFilePaths[file], &code)) {
            KeyCodeOfAction[KeyActionOfFile[file]] = static_cast<std::uint32_t>(code);
        }
    }
    for (int file = 0; file < 8; ++file) {
        int slot = static_cast<int>(PadSlotOfAction[FirstPadActionOfFiles + file]);
        if (ReadOptionFile(PadFilePaths[file], &slot)) {
            PadSlotOfAction[FirstPadActionOfFiles + file] = static_cast<std::uint32_t>(slot);
        }
    }
}

// Counts every outcome but Failed as success, whereas WriteOptionFile accepts Written alone.
bool WriteScreenOption() {
    return WriteOption("Option/screen.dat", ScreenMode * 10 + (WindowedFlag != 0 ? 1 : 0)) != SettingsWrite::Failed;
}

bool WriteOptions() {
    // Every file is tried, whatever became of the one before.
    bool failed = false;
    // The |= operator evaluates its right side even when failed is already true; a || here would
    // skip the remaining files after the first failure.
    failed |= WriteOption("Option/volumese.dat", SoundVolume) == SettingsWrite::Failed;
    failed |= WriteOption("Option/volumemusic.dat", MusicVolume) == SettingsWrite::Failed;
    failed |= !WriteScreenOption();
    failed |= WriteOption("Option/jap.dat", JapaneseText != 0 ? 1 : 0) == SettingsWrite::Failed;
    // Written as signed ints so that any value read from a file reads back the same.
    for (int file = 0; file < KeyActionCount; ++file) {
        failed |= WriteOption(KeyFilePaths[file], static_cast<int>(KeyCodeOfAction[KeyActionOfFile[file]])) ==
                SettingsWrite::Failed;
    }
    for (int file = 0; file < 8; ++file) {
        failed |= WriteOption(PadFilePaths[file], static_cast<int>(PadSlotOfAction[FirstPadActionOfFiles + file])) ==
                SettingsWrite::Failed;
    }
    return !failed;
}

// Emptying the unread list also ends the protection of those files: WriteOption then writes them
// like the others. The key and pad tables belong to the input state and are not reset here.
void ResetOptionsState() {
    UnreadOptionCount = 0;
    SoundVolume = 0;
    MusicVolume = 0;
    ScreenMode = 0;
    WindowedFlag = 0;
    JapaneseText = 0;
    ConfigResetPending = 0;
}
