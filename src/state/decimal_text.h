// Decimal integers in the game's small text files: one or more values separated
// by single spaces, lines ended by CR LF; and printf-style formatting of names.
#pragma once

#include <cstdio>

#include "system/files.h"

// printf-style formatting into a buffer of size bytes, always terminated.
// Returns the length written, or -1 when the text did not fit (it is then cut).
int FormatText(char* buffer, int size, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Reads a decimal integer from text: leading white space skipped, an optional
// sign, then digits up to the first other character. Returns 1 and stores the
// value (saturated to the int range) when digits were found, else 0.
int ParseDecimal(const char* text, int* value);

// Reads decimal integers one after another from a plain file through a small
// buffer, as ReadDecimal does from a stream.
struct DecimalFileReader {
    PlainFileHandle file;
    unsigned char buffer[1024];
    int at;
    int count;
};
// false when the file cannot be opened.
bool OpenDecimalFile(DecimalFileReader* reader, const char* path);
void CloseDecimalFile(DecimalFileReader* reader);
// 1 and the value when the next text (after white space) is a number, else 0.
int ReadNextDecimal(DecimalFileReader* reader, int* value);
// true when nothing but white space is left.
bool IsDecimalFileAtEnd(DecimalFileReader* reader);

// Writes "v0 v1 ... vN-1" and CR LF into the file at path, replacing it only
// once the whole line is written.
// Returns 0, or -1 when the file cannot be written (a missing folder is never created).
int WriteDecimalLine(const char* path, const int* values, int count);

// What became of a settings file the game writes.
enum class SettingsWrite { Written, FolderMissing, Failed };
// WriteDecimalLine for the files the player keeps (options, the screenshot
// counter): a file whose folder is missing is lost without a word, for the
// game never creates its folders; a write that fails although the folder is
// there (read-only, full disk) is said on stderr, naming the file.
SettingsWrite WriteSettingsLine(const char* path, const int* values, int count);
