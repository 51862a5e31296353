/*
 * Reads and writes small text files of decimal integers. One parser serves both strings and files:
 * each caller hands it a way to take the next character and a way to put one back, and the file
 * side does this over a refillable buffer. Writing builds the complete line in memory before the
 * file is touched, and the settings variant then sorts a failure into a missing folder or a real
 * error.
 */
#include "state/decimal_text.h"

#include "system/files.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool IsBlank(int c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Shared by the text and stream readers: next() gives the next character or -1.
template <typename Next, typename Back>
int ReadDecimalFrom(Next next, Back putBack, int* value) {
    int c = next();
    while (c >= 0 && IsBlank(c)) {
        c = next();
    }
    bool negative = false;
    // A sign without a digit after it stays consumed: "-x" returns 0 and leaves only the x to be
    // read next.
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = next();
    }
    if (c < '0' || c > '9') {
        if (c >= 0) {
            putBack(c);
        }
        return 0;
    }
    long long magnitude = 0;
    while (c >= '0' && c <= '9') {
        // Digits past this bound are still consumed but no longer added, so a long number cannot
        // overflow the 64-bit sum. The bound is INT_MAX + 1 because -2147483648 needs that
        // magnitude; 99999999999 stops growing at 9999999999 and is stored as 2147483647.
        if (magnitude <= static_cast<long long>(INT_MAX) + 1) {
            magnitude = magnitude * 10 + (c - '0');
        }
        c = next();
    }
    if (c >= 0) {
        putBack(c);
    }
    long long result = negative ? -magnitude : magnitude;
    if (result > INT_MAX) {
        result = INT_MAX;
    } else if (result < INT_MIN) {
        result = INT_MIN;
    }
    *value = static_cast<int>(result);
    return 1;
}

}  // namespace

int ParseDecimal(const char* text, int* value) {
    if (text == nullptr || value == nullptr) {
        return 0;
    }
    const char* p = text;
    // The pointer stays on the terminator, so reading again still gives -1. The cast keeps bytes
    // from 128 up from looking like the negative end mark.
    return ReadDecimalFrom([&p]() { return *p == '\0' ? -1 : static_cast<unsigned char>(*p++); },
                           [&p](int) { --p; }, value);
}

namespace {

int NextByte(DecimalFileReader* reader) {
    // Refills only once the buffer is used up. A byte that was returned therefore leaves at no
    // lower than 1, which is what lets the callers step back by one even right after a refill.
    if (reader->at >= reader->count) {
        reader->at = 0;
        reader->count = static_cast<int>(ReadPlainFile(reader->buffer, 1, sizeof reader->buffer, reader->file));
        if (reader->count <= 0) {
            reader->count = 0;
            return -1;
        }
    }
    return reader->buffer[reader->at++];
}

}  // namespace

bool OpenDecimalFile(DecimalFileReader* reader, const char* path) {
    reader->at = 0;
    reader->count = 0;
    reader->file = OpenPlainFile(path, 1, 0);
    return reader->file != 0;
}

void CloseDecimalFile(DecimalFileReader* reader) {
    if (reader->file != 0) {
        ClosePlainFile(reader->file);
        reader->file = 0;
    }
}

int ReadNextDecimal(DecimalFileReader* reader, int* value) {
    if (reader == nullptr || reader->file == 0 || value == nullptr) {
        return 0;
    }
    // The put-back character is always the one just taken, still in the buffer.
    return ReadDecimalFrom([reader]() { return NextByte(reader); }, [reader](int) { --reader->at; }, value);
}

bool IsDecimalFileAtEnd(DecimalFileReader* reader) {
    // White space passed here is gone for good, which costs nothing because ReadNextDecimal skips
    // it too; the first other byte is put back for it.
    int c = NextByte(reader);
    while (c >= 0 && IsBlank(c)) {
        c = NextByte(reader);
    }
    if (c >= 0) {
        --reader->at;
        return false;
    }
    return true;
}

int FormatText(char* buffer, int size, const char* format, ...) {
    if (buffer == nullptr || size < 1 || format == nullptr) {
        return -1;
    }
    std::va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(buffer, static_cast<std::size_t>(size), format, arguments);
    va_end(arguments);
    if (length < 0) {
        buffer[0] = '\0';
        return -1;
    }
    // vsnprintf returns the full length without the terminator, so a length equal to size is
    // already cut: "abcd" into 4 bytes leaves "abc" and gives -1.
    return length < size ? length : -1;
}

int WriteDecimalLine(const char* path, const int* values, int count) {
    // The whole line is made first and the file replaced in one step, so a
    // failed write (a full disk) never leaves a damaged or empty file behind.
    std::string line;
    // The longest piece is a space and -2147483648, 12 characters plus the terminator.
    char number[16];
    for (int i = 0; i < count; ++i) {
        const int length = std::snprintf(number, sizeof number, i == 0 ? "%d" : " %d", values[i]);
        line.append(number, static_cast<std::size_t>(length));
    }
    line += "\r\n";
    return WritePlainFile(path, line.data(), line.size());
}

SettingsWrite WriteSettingsLine(const char* path, const int* values, int count) {
    if (WriteDecimalLine(path, values, count) == 0) {
        return SettingsWrite::Written;
    }
    // "save/a.txt" is checked as "save", and a path without a slash as the working directory. An
    // empty folder, from a name too long or a slash only at the start, skips the check and counts
    // as Failed.
    char folder[512] = ".";
    const char* slash = std::strrchr(path, '/');
    if (slash != nullptr && FormatText(folder, sizeof folder, "%.*s", static_cast<int>(slash - path), path) < 0) {
        folder[0] = '\0';
    }
    if (folder[0] != '\0' && !IsPlainFolder(folder)) {
        return SettingsWrite::FolderMissing;
    }
    std::fprintf(stderr, "quelvaris: cannot write %s\n", path);
    return SettingsWrite::Failed;
}
