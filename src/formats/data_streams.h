// Data streams: every data file that the platform reads (images, sounds,
// music, texts) is opened by path here, from inside a "DXA" archive named
// after one of the path's folders when one exists, else from disk.
#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/data_archive.h"
#include "system/files.h"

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

// ---- The tables behind the streams -------------------------------------------

constexpr int MaxArchiveSlots = 4096;
constexpr int MaxDataStreams = 32768;
constexpr int DataPathCapacity = 512;
constexpr DataStreamHandle DataStreamHandleBits = 0xF0000000u;

// One open archive, shared by every stream and listing inside it. Archives
// stay open after their last stream closes until ReleaseUnusedArchives.
struct ArchiveSlot {
    int referenceCount;
    ArchiveRecord* archive;            // nullptr: the slot is empty
    char path[DataPathCapacity];       // full path of the archive, upper case
};
extern ArchiveSlot ArchiveSlots[MaxArchiveSlots];
extern int UsedArchiveSlotCount;

struct DataStreamRecord {
    int insideArchive;
    PlainFileHandle file;              // a file on disk
    int archiveSlot;                   // a file inside an archive
    ArchiveEntryStream entry;
};
extern DataStreamRecord* DataStreams[MaxDataStreams];
extern int OpenDataStreamCount;

struct DataFindRecord {
    int insideArchive;
    int archiveSlot;
    ArchiveFindState* archiveFind;
    PlainFindHandle diskFind;
};

// The full path of a game path, upper case, "/"-separated, with "." and ".."
// resolved against the working directory (nullptr: the working directory).
// 0, or -1 when it does not fit into DataPathCapacity.
int MakeFullPath(char* out, const char* path);
// When an archive named after one of the path's folders below the working
// directory exists (the shortest such folder wins), opens or shares it and
// gives its slot, its full path and the path inside it. 0, or -1 for none.
int FindArchiveForPath(const char* path, int* slot, char* archivePath, char* pathInside);
// Shares the archive of archivePath (upper-case full path) or opens it: from
// diskPath (archivePath when nullptr), or from an image when one is given.
// Every success counts one reference. Slot index, or -1.
int OpenSharedArchive(int slotHint, const char* archivePath, const char* diskPath, void* image,
                      std::uint64_t imageSize, bool copyImage, bool keepEnciphered);
// Closes every archive that no stream or listing uses.
void ReleaseUnusedArchives();
// Closes every stream and archive and forgets the cache and the lock (tests).
void ResetDataStreams();

// Reads a whole data file into memory allocated with AllocateMemory; the
// caller frees it with FreeMemory. Returns 0, or -1 when it cannot be read.
int ReadWholeDataFile(const char* path, unsigned char** bytes, std::size_t* size);
