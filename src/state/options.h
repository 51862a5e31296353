// The player's settings and their files under "Option/", one decimal integer each.
#pragma once

extern short SoundVolume;          // 0-100; 0 = no sound effects
extern short MusicVolume;          // 0-100; 0 = no music
extern short ScreenMode;           // 0 640x480, 1 1024x768, 2 1280x800, 3 (and any other) 1280x720
extern unsigned char WindowedFlag; // 1 windowed, 0 full screen
extern unsigned char JapaneseText; // 1 texts from "data/txt/jp", 0 from "data/txt/en"
extern unsigned char ConfigResetPending;

void ReadOptions();
// false when a file could not be written although its folder is there (said
// on stderr); a missing folder loses the writes without a word.
bool WriteOptions();
bool WriteScreenOption();
void ResetPadConfig();
void ResetKeyConfig();
void ResetConfig();

// The option codec, usable without a window.
// Reads the number of one option file (leading white space, an optional sign,
// digits up to the first other character; saturated to the int range); false
// when the file is missing or does not begin with a number.
bool ReadOptionFile(const char* path, int* value);
// Writes value and CR LF, replacing the file; false when it could not be written.
bool WriteOptionFile(const char* path, int value);

void ResetOptionsState();
