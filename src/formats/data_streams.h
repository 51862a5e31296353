// Data streams: every data file that the platform reads (images, sounds,
// music, texts) is opened by path here, from inside a "DXA" archive named
// after one of the path's folders when one exists, else from disk.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/files.h"

// A stream handle: the stream table index with the top four bits set; 0 is failure.
using DataStreamHandle = std::uint32_t;
// A listing; -1 is failure.
using DataFindHandle = std::intptr_t;

DataStreamHandle OpenDataStream(const char* path, int diskRead, int async);
int CloseDataStream(DataStreamHandle stream);
long long TellDataStream(DataStreamHandle stream);
int SeekDataStream(DataStreamHandle stream, long long offset, int origin);
long long ReadDataStream(void* buffer, std::size_t itemSize, std::size_t itemCount, DataStreamHandle stream);
int IsDataStreamAtEnd(DataStreamHandle stream);   // -1 at the end (and for a bad handle), 0 otherwise
int IsDataStreamIdle(DataStreamHandle stream);    // 1 idle, 0 busy, -1 bad handle
int SetDataDirectory(const char* path);
int GetDataDirectory(char* buffer);               // buffer of at least 512 characters
DataFindHandle FindFirstDataFile(const char* pattern, FileInformation* info);
int FindNextDataFile(DataFindHandle find, FileInformation* info);
int FindCloseDataFile(DataFindHandle find);

// The twelve file operations of the platform's file layer, in this order.
struct DataStreamFunctions {
    DataStreamHandle (*open)(const char* path, int diskRead, int async);
    int (*close)(DataStreamHandle stream);
    long long (*tell)(DataStreamHandle stream);
    int (*seek)(DataStreamHandle stream, long long offset, int origin);
    long long (*read)(void* buffer, std::size_t itemSize, std::size_t itemCount, DataStreamHandle stream);
    int (*isAtEnd)(DataStreamHandle stream);
    int (*isIdle)(DataStreamHandle stream);
    int (*setDirectory)(const char* path);
    int (*getDirectory)(char* buffer);
    DataFindHandle (*findFirst)(const char* pattern, FileInformation* info);
    int (*findNext)(DataFindHandle find, FileInformation* info);
    int (*findClose)(DataFindHandle find);
};
extern const DataStreamFunctions DataStreamTable;

int InitDataStreams();   // 0, -1 when already initialised
int TermDataStreams();   // 0, -1 when not initialised

// Reads a whole data file into memory allocated with AllocateMemory; the
// caller frees it with FreeMemory. Returns 0, or -1 when it cannot be read.
int ReadWholeDataFile(const char* path, unsigned char** bytes, std::size_t* size);
