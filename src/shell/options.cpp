/*
 * Keeps the player's settings in memory and in small files that hold one decimal number each.
 * ReadOptions sets defaults for the controls and the screen, then lets each readable file replace
 * its own value, so a missing or bad file costs one setting only. WriteOptions stores the same
 * values in the same form. The key and pad tables it fills are shared with the input code.
 */
#include "shell/options.h"

#include <climits>
#include <cstdio>

#include "shell/decimal_text.h"
#include "shell/input.h"
#include "shell/stage_flow.h"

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
// The eight pad files belong to consecutive actions from this one on; actions before it have no
// file and keep their defaults.
constexpr int FirstPadActionOfFiles = PadActionShoot;

// Leaves the value untouched on failure. A number outside the range of short counts as a failure:
// 40000 is refused, not wrapped to -25536.
bool ReadShortOption(const char* path, short* value) {
    int number = 0;
    if (!ReadOptionFile(path, &number) || number < SHRT_MIN || number > SHRT_MAX) {
        return false;
    }
    *value = static_cast<short>(number);
    return true;
}

}  // namespace

bool ReadOptionFile(const char* path, int* value) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    const bool read = ReadDecimal(file, value) == 1;
    std::fclose(file);
    return read;
}

bool WriteOptionFile(const char* path, int value) {
    return WriteDecimalLine(path, &value, 1) == 0;
}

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

// Changes memory only. RestartFlag 1 asks WinMain for another pass, which reads the files again,
// so the new values must be written before that pass starts.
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
    ResetKeyConfig();
    for (int action = 0; action < PadActionCount; ++action) {
        PadSlotOfAction[action] = DefaultPadSlotOfAction[action];
    }
    ScreenMode = 0;
    WindowedFlag = 0;

    // The volumes and the language get no default here; without a usable file they keep the value
    // they had.
    ReadShortOption("Option/volumese.dat", &SoundVolume);
    ReadShortOption("Option/volumemusic.dat", &MusicVolume);
    short screen = 0;
    if (ReadShortOption("Option/screen.dat", &screen)) {
        // The last digit is the window flag and the rest is the mode: 31 means mode 3 in a window,
        // 30 means mode 3 on the full screen.
        ScreenMode = static_cast<short>(screen / 10);
        WindowedFlag = screen % 10 != 0 ? 1 : 0;
    }
    short language = 0;
    if (ReadShortOption("Option/jap.dat", &language)) {
        JapaneseText = language != 0 ? 1 : 0;
    }
    for (int file = 0; file < KeyActionCount; ++file) {
        int code = 0;
        if (ReadOptionFile(KeyFilePaths[file], &code)) {
            KeyCodeOfAction[KeyActionOfFile[file]] = static_cast<std::uint32_t>(code);
        }
    }
    for (int file = 0; file < 8; ++file) {
        int slot = 0;
        if (ReadOptionFile(PadFilePaths[file], &slot)) {
            PadSlotOfAction[FirstPadActionOfFiles + file] = static_cast<std::uint32_t>(slot);
        }
    }
}

// Packs the mode and the flag the way ReadOptions splits them: mode 3 in a window gives 31.
void WriteScreenOption() {
    WriteOptionFile("Option/screen.dat", ScreenMode * 10 + (WindowedFlag != 0 ? 1 : 0));
}

void WriteOptions() {
    WriteOptionFile("Option/volumese.dat", SoundVolume);
    WriteOptionFile("Option/volumemusic.dat", MusicVolume);
    WriteScreenOption();
    WriteOptionFile("Option/jap.dat", JapaneseText != 0 ? 1 : 0);
    // Written as signed ints so that any value read from a file reads back the same.
    for (int file = 0; file < KeyActionCount; ++file) {
        WriteOptionFile(KeyFilePaths[file], static_cast<int>(KeyCodeOfAction[KeyActionOfFile[file]]));
    }
    for (int file = 0; file < 8; ++file) {
        WriteOptionFile(PadFilePaths[file], static_cast<int>(PadSlotOfAction[FirstPadActionOfFiles + file]));
    }
}

// These are the values at program start, not the defaults of ResetConfig, and the key and pad
// tables are not touched.
void ResetOptionsState() {
    SoundVolume = 0;
    MusicVolume = 0;
    ScreenMode = 0;
    WindowedFlag = 0;
    JapaneseText = 0;
    ConfigResetPending = 0;
}
