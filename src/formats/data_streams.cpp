/*
 * Opens, reads, seeks and lists data files by path, whether they lie on disk or inside an archive
 * that stands in for a folder. A path is made absolute, then the folders on it below the working
 * directory are probed for an archive; a hit leads to the entry functions, a miss to the plain
 * file functions. Open archives are shared through reference-counted slots and stay open at count
 * zero until they are released. StreamLock guards opening and closing, while reads, seeks and
 * listing steps run without it, so no other thread may close a handle during them.
 */
#include "formats/data_streams.h"

#include <unistd.h>

#include <cstring>

ArchiveSlot ArchiveSlots[MaxArchiveSlots];
int UsedArchiveSlotCount = 0;
DataStreamRecord* DataStreams[MaxDataStreams];
int OpenDataStreamCount = 0;

namespace {

PlatformLock StreamLock{};
// Set once StreamLock has been initialised; opening and closing create the lock on demand, so
// InitDataStreams need not come first.
bool LockCreated = false;
// Every stream entry below this index is in use, so the search for the first
// empty one starts here.
int FirstFreeStreamHint = 0;

// The archive found last: later paths under the same folder skip the probe walk.
struct LastArchiveCache {
    // The key in ArchiveSlots. The first prefixLength bytes are the folder and the rest is the
    // extension: "/GAME/DATA.DXA" has a prefixLength of 10.
    char archivePath[DataPathCapacity];   // upper case, with the extension
    // The same path in the case it was first found with, needed to reopen the archive after its
    // slot has been released.
    char diskPath[DataPathCapacity];
    std::size_t prefixLength;             // 0: empty
    // Only a hint: the slot may have been emptied or reused since, so OpenSharedArchive compares
    // the path again.
    int slot;
};
LastArchiveCache Cache{};

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

// Changes ASCII letters only, so the result does not depend on the locale and bytes above 0x7F
// stay as they are.
char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The full path in its own case and in upper case (same length), "/"-separated.
bool BuildFullPath(const char* path, char* real, char* upper) {
    // Stays 0 for a path that starts with a separator; otherwise the working directory is the
    // start. A null path gives the working directory itself.
    std::size_t length = 0;
    if (path == nullptr || !IsSeparator(path[0])) {
        if (getcwd(real, DataPathCapacity) == nullptr) {
            return false;
        }
        length = std::strlen(real);
        // Each component is added with its own "/" in front, so a root working directory must
        // count as empty or the path would start with "//".
        if (length == 1 && real[0] == '/') {
            length = 0;
        }
    }
    real[length] = '\0';
    const char* p = path != nullptr ? path : "";
    while (*p != '\0') {
        while (IsSeparator(*p)) {
            ++p;
        }
        const char* start = p;
        // A double-byte character stays whole: its second byte may be 0x5C ("\\"),
        // as the archive's own lookup knows.
        while (*p != '\0' && !IsSeparator(*p)) {
            // The check of p[1] keeps a lead byte at the very end of the string from carrying p
            // past the terminator.
            p += IsArchiveDoubleByteLead(static_cast<unsigned char>(*p), ArchiveCharsetDefault) != 0 && p[1] != '\0' ? 2 : 1;
        }
        const std::size_t n = static_cast<std::size_t>(p - start);
        // An empty piece comes from a trailing separator. Both it and "." add nothing.
        if (n == 0 || (n == 1 && start[0] == '.')) {
            continue;
        }
        // Cuts the last component and then its separator: "/game/data" becomes "/game/" and then
        // "/game". At the root, length is already 0 and ".." has no effect.
        if (n == 2 && start[0] == '.' && start[1] == '.') {
            while (length > 0 && real[length - 1] != '/') {
                --length;
            }
            if (length > 0) {
                --length;
            }
            real[length] = '\0';
            continue;
        }
        // Counts the new separator and the component; ">=" keeps one byte for the terminator.
        if (length + 1 + n >= DataPathCapacity) {
            return false;
        }
        real[length++] = '/';
        std::memcpy(real + length, start, n);
        length += n;
        real[length] = '\0';
    }
    if (length == 0) {
        real[0] = '/';
        real[1] = '\0';
        length = 1;
    }
    // Second bytes of double-byte characters keep their case, as in the archive's names.
    for (std::size_t i = 0; i <= length; ++i) {
        upper[i] = UpperAscii(real[i]);
        if (IsArchiveDoubleByteLead(static_cast<unsigned char>(real[i]), ArchiveCharsetDefault) != 0 && i + 1 < length) {
            upper[i + 1] = real[i + 1];
            ++i;
        }
    }
    return true;
}

// A handle is the table index in the low 28 bits joined with DataStreamHandleBits. Returns null
// for a handle without those bits, an index out of range or an entry that is closed.
DataStreamRecord* StreamOf(DataStreamHandle stream) {
    if ((stream & DataStreamHandleBits) != DataStreamHandleBits) {
        return nullptr;
    }
    const std::uint32_t index = stream & 0x0FFFFFFFu;
    if (index >= static_cast<std::uint32_t>(MaxDataStreams)) {
        return nullptr;
    }
    return DataStreams[index];
}

// Only lowers the count and never below zero; the archive stays open for later paths until
// ReleaseUnusedArchives runs. Slot -1, used for disk files, is ignored.
void DropReference(int slot) {
    if (slot >= 0 && slot < MaxArchiveSlots && ArchiveSlots[slot].referenceCount > 0) {
        --ArchiveSlots[slot].referenceCount;
    }
}

void CreateLockOnce() {
    if (!LockCreated) {
        InitLock(&StreamLock);
        LockCreated = true;
        ReleaseUnusedArchives();
    }
}

// Joins the first prefixLength bytes of prefix with suffix. The result must fit with its
// terminator, otherwise out is left untouched.
bool SetCombined(char* out, const char* prefix, std::size_t prefixLength, const char* suffix) {
    const std::size_t suffixLength = std::strlen(suffix);
    if (prefixLength + suffixLength >= DataPathCapacity) {
        return false;
    }
    std::memcpy(out, prefix, prefixLength);
    std::memcpy(out + prefixLength, suffix, suffixLength + 1);
    return true;
}

}  // namespace

// Gives only the upper-case form, the one archive slots are compared by. The out buffer must hold
// DataPathCapacity bytes and becomes an empty string on failure.
int MakeFullPath(char* out, const char* path) {
    char real[DataPathCapacity];
    if (out == nullptr) {
        return -1;
    }
    if (!BuildFullPath(path, real, out)) {
        out[0] = '\0';
        return -1;
    }
    return 0;
}

// Returns a slot with one more reference, which the caller has to give back, or -1. Paths are
// compared byte for byte, so archivePath should be in the form MakeFullPath produces. An image
// opened under a key such as "/GAME/DATA.DXA" is then also found by FindArchiveForPath, because a
// slot that matches is used before the disk is tried.
int OpenSharedArchive(int slotHint, const char* archivePath, const char* diskPath, void* image,
                      std::uint64_t imageSize, bool copyImage, bool keepEnciphered) {
    if (archivePath == nullptr || std::strlen(archivePath) >= DataPathCapacity) {
        return -1;
    }
    if (slotHint >= 0 && slotHint < MaxArchiveSlots && ArchiveSlots[slotHint].archive != nullptr &&
        std::strcmp(ArchiveSlots[slotHint].path, archivePath) == 0) {
        ++ArchiveSlots[slotHint].referenceCount;
        return slotHint;
    }
    for (int i = 0; i < MaxArchiveSlots; ++i) {
        if (ArchiveSlots[i].archive != nullptr && std::strcmp(ArchiveSlots[i].path, archivePath) == 0) {
            ++ArchiveSlots[i].referenceCount;
            return i;
        }
    }
    // Archives nobody refers to still occupy slots, so they are closed only when a new archive
    // needs the room. If every slot is referenced, the open fails.
    if (UsedArchiveSlotCount >= MaxArchiveSlots) {
        ReleaseUnusedArchives();
        if (UsedArchiveSlotCount >= MaxArchiveSlots) {
            return -1;
        }
    }
    auto* archive = static_cast<ArchiveRecord*>(AllocateMemory(sizeof(ArchiveRecord)));
    if (archive == nullptr) {
        return -1;
    }
    ClearArchiveRecord(archive);
    // An image takes precedence over the disk; archivePath doubles as the file name when no
    // diskPath is given.
    const int opened = image != nullptr
                           ? OpenArchiveFromMemory(archive, image, imageSize, copyImage, keepEnciphered, archivePath)
                           : OpenArchiveFromFile(archive, diskPath != nullptr ? diskPath : archivePath);
    if (opened != 0) {
        FreeMemory(archive);
        return -1;
    }
    for (int i = 0; i < MaxArchiveSlots; ++i) {
        if (ArchiveSlots[i].archive == nullptr) {
            ArchiveSlots[i].archive = archive;
            ArchiveSlots[i].referenceCount = 1;
            std::strcpy(ArchiveSlots[i].path, archivePath);
            ++UsedArchiveSlotCount;
            return i;
        }
    }
    CloseArchive(archive);
    FreeMemory(archive);
    return -1;
}

// Takes no lock of its own. Closing an archive here invalidates its pointer, so whoever uses one
// must hold a reference.
void ReleaseUnusedArchives() {
    for (ArchiveSlot& slot : ArchiveSlots) {
        if (slot.archive != nullptr && slot.referenceCount <= 0) {
            CloseArchive(slot.archive);
            FreeMemory(slot.archive);
            slot = ArchiveSlot{};
            --UsedArchiveSlotCount;
        }
    }
}

// On success the slot carries a new reference for the caller to drop, and pathInside gets the rest
// of the path in its own case. With the working directory "/game", the path "data/bg/a.png"
// becomes "/game/data/bg/a.png"; the "/" at index 10 yields the key "/GAME/DATA.DXA", the disk
// file "/game/data.DXA" and the inner path "bg/a.png". The output buffers need DataPathCapacity
// bytes.
int FindArchiveForPath(const char* path, int* slot, char* archivePath, char* pathInside) {
    if (path == nullptr || slot == nullptr) {
        return -1;
    }
    char real[DataPathCapacity];
    char upper[DataPathCapacity];
    char cwd[DataPathCapacity];
    if (!BuildFullPath(path, real, upper) || getcwd(cwd, sizeof cwd) == nullptr) {
        return -1;
    }
    // Archives are looked for only below the working directory, never above it.
    std::size_t boundary = std::strlen(cwd);
    if (boundary == 1 && cwd[0] == '/') {
        boundary = 0;
    }
    // The byte after the working directory must be "/", so "/game2/x" does not count as being
    // below "/game".
    if (std::strncmp(real, cwd, boundary) != 0 || real[boundary] != '/') {
        return -1;
    }
    char localArchivePath[DataPathCapacity];
    char* outArchive = archivePath != nullptr ? archivePath : localArchivePath;

    // The separator test keeps "/GAME/DATA2/X" from matching a cached "/GAME/DATA". Comparing in
    // upper case lets paths that differ only in ASCII case share the archive.
    if (Cache.prefixLength > 0 && std::strncmp(upper, Cache.archivePath, Cache.prefixLength) == 0 &&
        upper[Cache.prefixLength] == '/') {
        const int found = OpenSharedArchive(Cache.slot, Cache.archivePath, Cache.diskPath, nullptr, 0, false, false);
        if (found < 0) {
            return -1;
        }
        Cache.slot = found;
        *slot = found;
        std::strcpy(outArchive, Cache.archivePath);
        if (pathInside != nullptr) {
            std::strcpy(pathInside, real + Cache.prefixLength + 1);
        }
        return 0;
    }

    // Goes from the outermost folder inwards, so the first archive that opens wins. The last
    // component has no "/" after it and is never tried as an archive. A plain byte search is
    // enough here, since 0x2F is not a second byte in Shift-JIS.
    for (std::size_t at = boundary + 1; real[at] != '\0'; ++at) {
        if (real[at] != '/') {
            continue;
        }
        char keyPath[DataPathCapacity];
        char diskPath[DataPathCapacity];
        if (!SetCombined(keyPath, upper, at, ".DXA") || !SetCombined(diskPath, real, at, ".DXA")) {
            return -1;
        }
        const int found = OpenSharedArchive(-1, keyPath, diskPath, nullptr, 0, false, false);
        // A missing archive and one that fails to open are treated alike: the next deeper folder
        // is tried.
        if (found < 0) {
            continue;
        }
        std::strcpy(Cache.archivePath, keyPath);
        std::strcpy(Cache.diskPath, diskPath);
        Cache.prefixLength = at;
        Cache.slot = found;
        *slot = found;
        std::strcpy(outArchive, keyPath);
        if (pathInside != nullptr) {
            std::strcpy(pathInside, real + at + 1);
        }
        return 0;
    }
    return -1;
}

// Returns 0 on failure. Each exit after the lock is taken must release it, and each failure after
// the record is allocated must free it, along with the archive reference if one was obtained.
DataStreamHandle OpenDataStream(const char* path, int diskRead, int async) {
    if (path == nullptr) {
        return 0;
    }
    CreateLockOnce();
    EnterLock(&StreamLock);
    if (OpenDataStreamCount >= MaxDataStreams) {
        LeaveLock(&StreamLock);
        AddLogText("同時に開けるファイルの数が限界を超えました\n");
        return 0;
    }
    // The entries passed over are in use, so setting the hint to index + 1 below keeps its rule.
    // With 0, 1 and 2 open the hint is 3; closing 1 lowers it to 1, and the next open takes entry
    // 1 again.
    int index = FirstFreeStreamHint;
    while (index < MaxDataStreams && DataStreams[index] != nullptr) {
        ++index;
    }
    if (index >= MaxDataStreams) {
        LeaveLock(&StreamLock);
        AddLogText("同時に開けるファイルの数が限界を超えました\n");
        return 0;
    }
    auto* record = static_cast<DataStreamRecord*>(AllocateMemory(sizeof(DataStreamRecord)));
    if (record == nullptr) {
        LeaveLock(&StreamLock);
        AddLogText("ファイルの情報を格納するメモリの確保に失敗しました\n");
        return 0;
    }
    *record = DataStreamRecord{};
    int slot = -1;
    char pathInside[DataPathCapacity];
    if (FindArchiveForPath(path, &slot, nullptr, pathInside) == 0) {
        // Inside an archive's folder the file must be in the archive: no disk fall-back.
        if (OpenArchiveEntry(&record->entry, ArchiveSlots[slot].archive, pathInside, async != 0) != 0) {
            DropReference(slot);
            FreeMemory(record);
            LeaveLock(&StreamLock);
            return 0;
        }
        record->insideArchive = 1;
        record->archiveSlot = slot;
    } else {
        record->file = OpenPlainFile(path, diskRead, async);
        if (record->file == 0) {
            FreeMemory(record);
            LeaveLock(&StreamLock);
            return 0;
        }
        record->archiveSlot = -1;
    }
    DataStreams[index] = record;
    FirstFreeStreamHint = index + 1;
    ++OpenDataStreamCount;
    LeaveLock(&StreamLock);
    return static_cast<DataStreamHandle>(index) | DataStreamHandleBits;
}

int CloseDataStream(DataStreamHandle stream) {
    CreateLockOnce();
    EnterLock(&StreamLock);
    DataStreamRecord* record = StreamOf(stream);
    if (record == nullptr) {
        LeaveLock(&StreamLock);
        return -1;
    }
    if (record->insideArchive) {
        // Dropping the reference closes nothing by itself, so the entry can still reach its
        // archive in the next call.
        DropReference(record->archiveSlot);
        CloseArchiveEntry(&record->entry);
    } else {
        ClosePlainFile(record->file);
    }
    FreeMemory(record);
    const int index = static_cast<int>(stream & 0x0FFFFFFFu);
    DataStreams[index] = nullptr;
    if (index < FirstFreeStreamHint) {
        FirstFreeStreamHint = index;
    }
    --OpenDataStreamCount;
    LeaveLock(&StreamLock);
    return 0;
}

long long TellDataStream(DataStreamHandle stream) {
    DataStreamRecord* record = StreamOf(stream);
    if (record == nullptr) {
        return -1;
    }
    return record->insideArchive ? TellArchiveEntry(&record->entry) : TellPlainFile(record->file);
}

int SeekDataStream(DataStreamHandle stream, long long offset, int origin) {
    DataStreamRecord* record = StreamOf(stream);
    if (record == nullptr) {
        return -1;
    }
    return record->insideArchive ? SeekArchiveEntry(&record->entry, offset, origin)
                                 : SeekPlainFile(record->file, offset, origin);
}

// Returns whole items, 0 for an empty request or -1 for a bad handle, which is checked first.
long long ReadDataStream(void* buffer, std::size_t itemSize, std::size_t itemCount, DataStreamHandle stream) {
    DataStreamRecord* record = StreamOf(stream);
    if (record == nullptr) {
        return -1;
    }
    if (itemSize == 0 || itemCount == 0 || buffer == nullptr) {
        return 0;
    }
    if (!record->insideArchive) {
        return static_cast<long long>(ReadPlainFile(buffer, itemSize, itemCount, record->file));
    }
    std::size_t total = 0;
    // The archive read takes one byte count, so a product that does not fit in size_t is refused
    // instead of wrapping to a smaller length.
    if (__builtin_mul_overflow(itemSize, itemCount, &total)) {
        return -1;
    }
    // Rounds down to whole items: 30 bytes read as items of 4 count as 7.
    return static_cast<long long>(ReadArchiveEntry(&record->entry, buffer, total) / itemSize);
}

// The value -1 means both "at the end" and "no such stream", so a loop that reads until the end
// also stops on a bad handle.
int IsDataStreamAtEnd(DataStreamHandle stream) {
    DataStreamRecord* record = StreamOf(stream);
    if (record == nullptr) {
        return -1;
    }
    if (record->insideArchive) {
        return IsArchiveEntryAtEnd(&record->entry);
    }
    return IsPlainFileAtEnd(record->file) ? -1 : 0;
}

int IsDataStreamIdle(DataStreamHandle stream) {
    DataStreamRecord* record = StreamOf(stream);
    if (record == nullptr) {
        return -1;
    }
    return record->insideArchive ? IsArchiveEntryIdle(&record->entry) : IsPlainFileIdle(record->file);
}

int SetDataDirectory(const char* path) {
    return (path != nullptr && chdir(path) == 0) ? 0 : -1;
}

// The buffer must hold DataPathCapacity bytes. If the directory cannot be determined the result is
// still 0, with an empty string in the buffer.
int GetDataDirectory(char* buffer) {
    if (buffer == nullptr) {
        return -1;
    }
    if (getcwd(buffer, DataPathCapacity) == nullptr) {
        buffer[0] = '\0';
    }
    return 0;
}

// The handle is the record's address, and -1 means failure or no match. A listing inside an
// archive keeps its reference until FindCloseDataFile, so the archive cannot be released as unused
// in between.
DataFindHandle FindFirstDataFile(const char* pattern, FileInformation* info) {
    if (pattern == nullptr || info == nullptr) {
        return -1;
    }
    CreateLockOnce();
    EnterLock(&StreamLock);
    auto* record = static_cast<DataFindRecord*>(AllocateMemory(sizeof(DataFindRecord)));
    if (record == nullptr) {
        LeaveLock(&StreamLock);
        return -1;
    }
    *record = DataFindRecord{};
    record->archiveSlot = -1;
    record->diskFind = -1;
    int slot = -1;
    char pathInside[DataPathCapacity];
    // As with opening, once an archive covers the folder the disk is not searched, even when
    // nothing in the archive matches.
    if (FindArchiveForPath(pattern, &slot, nullptr, pathInside) == 0) {
        record->archiveFind = FindFirstArchiveEntry(ArchiveSlots[slot].archive, pathInside, info);
        if (record->archiveFind == nullptr) {
            DropReference(slot);
            FreeMemory(record);
            LeaveLock(&StreamLock);
            return -1;
        }
        record->insideArchive = 1;
        record->archiveSlot = slot;
    } else {
        record->diskFind = FindFirstPlainFile(pattern, info);
        if (record->diskFind == -1) {
            FreeMemory(record);
            LeaveLock(&StreamLock);
            return -1;
        }
    }
    LeaveLock(&StreamLock);
    return reinterpret_cast<DataFindHandle>(record);
}

int FindNextDataFile(DataFindHandle find, FileInformation* info) {
    if (find == 0 || find == -1) {
        return -1;
    }
    auto* record = reinterpret_cast<DataFindRecord*>(find);
    return record->insideArchive ? FindNextArchiveEntry(record->archiveFind, info)
                                 : FindNextPlainFile(record->diskFind, info);
}

// Frees the record, so the handle must not be used or closed again. The failure value -1 and 0 are
// accepted and do nothing.
int FindCloseDataFile(DataFindHandle find) {
    if (find == 0 || find == -1) {
        return 0;
    }
    CreateLockOnce();
    EnterLock(&StreamLock);
    auto* record = reinterpret_cast<DataFindRecord*>(find);
    if (record->insideArchive) {
        CloseArchiveFind(record->archiveFind);
        DropReference(record->archiveSlot);
    } else {
        ClosePlainFind(record->diskFind);
    }
    FreeMemory(record);
    LeaveLock(&StreamLock);
    return 0;
}

// Filled by position, so the order must follow the fields of DataStreamFunctions.
const DataStreamFunctions DataStreamTable = {
    OpenDataStream, CloseDataStream, TellDataStream, SeekDataStream,
    ReadDataStream, IsDataStreamAtEnd, IsDataStreamIdle, SetDataDirectory,
    GetDataDirectory, FindFirstDataFile, FindNextDataFile, FindCloseDataFile,
};

// Also returns -1 when an earlier open or close has already created the lock.
int InitDataStreams() {
    if (LockCreated) {
        return -1;
    }
    CreateLockOnce();
    return 0;
}

// Closes only archives without references; open streams and their archives are left alone.
// ResetDataStreams is the one that closes those.
int TermDataStreams() {
    if (!LockCreated) {
        return -1;
    }
    ReleaseUnusedArchives();
    DeleteLock(&StreamLock);
    LockCreated = false;
    return 0;
}

// Closes streams first, since that still needs the lock, then forces the counts to zero so that
// archives held by listings are closed as well. Listings must therefore not be used beyond this
// point. The lock goes last.
void ResetDataStreams() {
    for (int i = 0; i < MaxDataStreams; ++i) {
        if (DataStreams[i] != nullptr) {
            CloseDataStream(static_cast<DataStreamHandle>(i) | DataStreamHandleBits);
        }
    }
    for (ArchiveSlot& slot : ArchiveSlots) {
        slot.referenceCount = 0;
    }
    ReleaseUnusedArchives();
    Cache = LastArchiveCache{};
    FirstFreeStreamHint = 0;
    OpenDataStreamCount = 0;
    UsedArchiveSlotCount = 0;
    if (LockCreated) {
        DeleteLock(&StreamLock);
        LockCreated = false;
    }
}

// On success the caller owns the buffer, which comes from AllocateMemory. On failure the outputs
// stay null and 0.
int ReadWholeDataFile(const char* path, unsigned char** bytes, std::size_t* size) {
    *bytes = nullptr;
    *size = 0;
    const DataStreamHandle stream = OpenDataStream(path, 0, 0);
    if (stream == 0) {
        return -1;
    }
    // Origin 2 seeks from the end, so the position told next is the file's length.
    SeekDataStream(stream, 0, 2);
    const long long length = TellDataStream(stream);
    SeekDataStream(stream, 0, 0);
    if (length < 0) {
        CloseDataStream(stream);
        return -1;
    }
    // The extra byte holds a zero so that text can be used as a C string; it is not counted in
    // size. An empty file thus gives a valid one-byte buffer and size 0.
    unsigned char* buffer = static_cast<unsigned char*>(AllocateMemory(static_cast<std::size_t>(length) + 1));
    if (buffer == nullptr) {
        CloseDataStream(stream);
        return -1;
    }
    const long long got = length == 0 ? 0 : ReadDataStream(buffer, 1, static_cast<std::size_t>(length), stream);
    CloseDataStream(stream);
    // A short read counts as failure, so a caller never gets part of a file.
    if (got != length) {
        FreeMemory(buffer);
        return -1;
    }
    buffer[length] = 0;
    *bytes = buffer;
    *size = static_cast<std::size_t>(length);
    return 0;
}
