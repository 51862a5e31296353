// Disk-only data streams; archives come later.
#include "formats/data_streams.h"

#include <unistd.h>

#include <cstring>

namespace {

constexpr int MaxStreams = 32768;
PlainFileHandle StreamFiles[MaxStreams];
bool Initialised = false;

PlainFileHandle FileOf(DataStreamHandle stream) {
    if ((stream & 0xF0000000u) != 0xF0000000u) {
        return 0;
    }
    const std::uint32_t index = stream & 0x0FFFFFFFu;
    if (index >= static_cast<std::uint32_t>(MaxStreams)) {
        return 0;
    }
    return StreamFiles[index];
}

}  // namespace

DataStreamHandle OpenDataStream(const char* path, int diskRead, int async) {
    for (int i = 0; i < MaxStreams; ++i) {
        if (StreamFiles[i] == 0) {
            const PlainFileHandle file = OpenPlainFile(path, diskRead, async);
            if (file == 0) {
                return 0;
            }
            StreamFiles[i] = file;
            return static_cast<DataStreamHandle>(i) | 0xF0000000u;
        }
    }
    return 0;
}

int CloseDataStream(DataStreamHandle stream) {
    const PlainFileHandle file = FileOf(stream);
    if (file == 0) {
        return -1;
    }
    ClosePlainFile(file);
    StreamFiles[stream & 0x0FFFFFFFu] = 0;
    return 0;
}

long long TellDataStream(DataStreamHandle stream) {
    const PlainFileHandle file = FileOf(stream);
    return file == 0 ? -1 : TellPlainFile(file);
}

int SeekDataStream(DataStreamHandle stream, long long offset, int origin) {
    const PlainFileHandle file = FileOf(stream);
    return file == 0 ? -1 : SeekPlainFile(file, offset, origin);
}

long long ReadDataStream(void* buffer, std::size_t itemSize, std::size_t itemCount, DataStreamHandle stream) {
    const PlainFileHandle file = FileOf(stream);
    if (file == 0) {
        return -1;
    }
    return static_cast<long long>(ReadPlainFile(buffer, itemSize, itemCount, file));
}

int IsDataStreamAtEnd(DataStreamHandle stream) {
    const PlainFileHandle file = FileOf(stream);
    if (file == 0) {
        return -1;
    }
    return IsPlainFileAtEnd(file) ? -1 : 0;
}

int IsDataStreamIdle(DataStreamHandle stream) {
    const PlainFileHandle file = FileOf(stream);
    return file == 0 ? -1 : IsPlainFileIdle(file);
}

int SetDataDirectory(const char* path) {
    return chdir(path) == 0 ? 0 : -1;
}

int GetDataDirectory(char* buffer) {
    if (getcwd(buffer, 512) == nullptr) {
        buffer[0] = '\0';
    }
    return 0;
}

DataFindHandle FindFirstDataFile(const char* pattern, FileInformation* info) {
    return FindFirstPlainFile(pattern, info);
}

int FindNextDataFile(DataFindHandle find, FileInformation* info) {
    return FindNextPlainFile(find, info);
}

int FindCloseDataFile(DataFindHandle find) {
    return ClosePlainFind(find);
}

const DataStreamFunctions DataStreamTable = {
    OpenDataStream, CloseDataStream, TellDataStream, SeekDataStream,
    ReadDataStream, IsDataStreamAtEnd, IsDataStreamIdle, SetDataDirectory,
    GetDataDirectory, FindFirstDataFile, FindNextDataFile, FindCloseDataFile,
};

int InitDataStreams() {
    if (Initialised) {
        return -1;
    }
    Initialised = true;
    return 0;
}

int TermDataStreams() {
    if (!Initialised) {
        return -1;
    }
    Initialised = false;
    return 0;
}

int ReadWholeDataFile(const char* path, unsigned char** bytes, std::size_t* size) {
    *bytes = nullptr;
    *size = 0;
    const DataStreamHandle stream = OpenDataStream(path, 0, 0);
    if (stream == 0) {
        return -1;
    }
    SeekDataStream(stream, 0, 2);
    const long long length = TellDataStream(stream);
    SeekDataStream(stream, 0, 0);
    if (length < 0) {
        CloseDataStream(stream);
        return -1;
    }
    unsigned char* buffer = static_cast<unsigned char*>(AllocateMemory(static_cast<std::size_t>(length) + 1));
    if (buffer == nullptr) {
        CloseDataStream(stream);
        return -1;
    }
    const long long got = ReadDataStream(buffer, 1, static_cast<std::size_t>(length), stream);
    CloseDataStream(stream);
    if (got != length) {
        FreeMemory(buffer);
        return -1;
    }
    buffer[length] = 0;
    *bytes = buffer;
    *size = static_cast<std::size_t>(length);
    return 0;
}
