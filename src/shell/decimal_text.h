// Decimal integers in the game's small text files: one or more values separated
// by single spaces, lines ended by CR LF; and printf-style formatting of names.
#pragma once

#include <cstdio>

// printf-style formatting into a buffer of size bytes, always terminated.
// Returns the length written, or -1 when the text did not fit (it is then cut).
int FormatText(char* buffer, int size, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Reads a decimal integer from text: leading white space skipped, an optional
// sign, then digits up to the first other character. Returns 1 and stores the
// value (saturated to the int range) when digits were found, else 0.
int ParseDecimal(const char* text, int* value);

// The same from a standard stream, at its current position.
int ReadDecimal(std::FILE* file, int* value);

// Writes "v0 v1 ... vN-1" and CR LF into the file at path, replacing it only
// once the whole line is written.
// Returns 0, or -1 when the file cannot be written (a missing folder is never created).
int WriteDecimalLine(const char* path, const int* values, int count);
