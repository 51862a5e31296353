// Text files read line by line through the data streams, with a fixed read
// buffer per open file.
#include "formats/data_streams.h"
#include "platform/platform.h"
#include "platform/sdl_platform.h"

#include <cstring>

namespace {

// Serves text lines from a fixed table of open files, each refilled from its data stream in blocks
// of up to 4096 bytes. A handle is the table index plus one, which leaves 0 to mean failure; a
// nonzero stream marks a record as taken.
constexpr int TextFileCapacity = 64;
constexpr int TextBufferSize = 4096;

struct TextFileRecord {
    DataStreamHandle stream;   // 0 when the record is free
    int filled;
    int position;
    bool ended;
    unsigned char buffer[TextBufferSize];
};
TextFileRecord TextFiles[TextFileCapacity];

TextFileRecord* FindTextFile(int handle) {
    if (handle < 1 || handle > TextFileCapacity) {
        return nullptr;
    }
    TextFileRecord* file = &TextFiles[handle - 1];
    return file->stream != 0 ? file : nullptr;
}

// The next byte, or -1 at the end of the file.
int NextByte(TextFileRecord* file) {
    if (file->position >= file->filled) {
        if (file->ended) {
            return -1;
        }
        const long long got = ReadDataStream(file->buffer, 1, TextBufferSize, file->stream);
        file->position = 0;
        file->filled = got > 0 ? static_cast<int>(got) : 0;
        if (file->filled == 0) {
            file->ended = true;
            return -1;
        }
    }
    return file->buffer[file->position++];
}

}  // namespace

void ResetTextFiles() {
    for (TextFileRecord& file : TextFiles) {
        if (file.stream != 0) {
            CloseDataStream(file.stream);
        }
        file.stream = 0;
        file.filled = 0;
        file.position = 0;
        file.ended = false;
    }
}

int OpenTextFile(const char* path) {
    if (path == nullptr) {
        return 0;
    }
    for (int i = 0; i < TextFileCapacity; ++i) {
        TextFileRecord& file = TextFiles[i];
        // The free record is found before the stream is opened, so a full table leaves no stream
        // to close.
        if (file.stream == 0) {
            const DataStreamHandle stream = OpenDataStream(path, 0, 0);
            if (stream == 0) {
                return 0;
            }
            file.stream = stream;
            file.filled = 0;
            file.position = 0;
            file.ended = false;
            return i + 1;
        }
    }
    return 0;
}

// Returns the stored length, 0 for an empty line and -1 at the end. A long line is cut but
// consumed whole: with size 4, "abcdef" gives "abc" and the next call starts on the following
// line.
int ReadTextLine(int handle, char* buffer, int size) {
    TextFileRecord* file = FindTextFile(handle);
    if (file == nullptr || buffer == nullptr || size < 1) {
        return -1;
    }
    int length = 0;
    long long total = 0;
    int last = -1;
    int byte = NextByte(file);
    while (byte >= 0 && byte != '\n') {
        if (length < size - 1) {
            buffer[length++] = static_cast<char>(byte);
        }
        total += 1;
        last = byte;
        byte = NextByte(file);
    }
    const bool any = total > 0 || byte == '\n';
    // The CR of a CR LF pair goes, but only when it is the line's own last byte.
    if (last == '\r' && total == length) {
        length -= 1;
    }
    buffer[length] = '\0';
    return any ? length : -1;
}

int CloseTextFile(int handle) {
    TextFileRecord* file = FindTextFile(handle);
    if (file == nullptr) {
        return -1;
    }
    CloseDataStream(file->stream);
    // Frees the record for OpenTextFile, which resets the other fields on reuse.
    file->stream = 0;
    return 0;
}
