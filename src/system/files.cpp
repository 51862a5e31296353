#include "system/files.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

namespace {

bool LogFileOn = true;

constexpr std::size_t PathCapacity = 512;

char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameIgnoringCase(const char* a, const char* b) {
    while (*a != '\0' && *b != '\0') {
        if (UpperAscii(*a) != UpperAscii(*b)) {
            return false;
        }
        ++a;
        ++b;
    }
    return *a == *b;
}

// Appends "/" (unless the path is empty or already ends in one) and a component.
bool AppendComponent(char* path, std::size_t* length, const char* component, std::size_t componentLength) {
    std::size_t at = *length;
    if (at > 0 && path[at - 1] != '/') {
        if (at + 1 >= PathCapacity) {
            return false;
        }
        path[at++] = '/';
    }
    if (at + componentLength >= PathCapacity) {
        return false;
    }
    std::memcpy(path + at, component, componentLength);
    at += componentLength;
    path[at] = '\0';
    *length = at;
    return true;
}

// Finds the entry of a folder whose name equals the component without regard to case.
bool FindEntryIgnoringCase(const char* folder, const char* component, char* found, std::size_t foundSize) {
    DIR* dir = opendir(folder[0] == '\0' ? "." : folder);
    if (dir == nullptr) {
        return false;
    }
    bool ok = false;
    while (dirent* entry = readdir(dir)) {
        if (SameIgnoringCase(entry->d_name, component) && std::strlen(entry->d_name) < foundSize) {
            std::strcpy(found, entry->d_name);
            ok = true;
            break;
        }
    }
    closedir(dir);
    return ok;
}

struct PlainFind {
    DIR* dir;
    char folder[PathCapacity];
    char pattern[260];
};

// Fills the information of a disk entry; false when it cannot be examined.
bool DescribeEntry(const char* folder, const char* name, FileInformation* info) {
    char path[PathCapacity];
    std::size_t length = 0;
    path[0] = '\0';
    if (!AppendComponent(path, &length, folder, std::strlen(folder)) ||
        !AppendComponent(path, &length, name, std::strlen(name))) {
        return false;
    }
    struct statx st {};
    if (statx(AT_FDCWD, path, 0, STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_BTIME, &st) != 0) {
        return false;
    }
    *info = FileInformation{};
    std::snprintf(info->name, sizeof info->name, "%s", name);
    info->isFolder = S_ISDIR(st.stx_mode) ? 1 : 0;
    info->size = info->isFolder ? 0 : static_cast<long long>(st.stx_size);
    LocalDateTimeOfSeconds(static_cast<long long>(st.stx_mtime.tv_sec), &info->lastWriteTime);
    // Not every file system records a birth time; the last write stands in for it.
    const bool hasBirth = (st.stx_mask & STATX_BTIME) != 0;
    LocalDateTimeOfSeconds(static_cast<long long>(hasBirth ? st.stx_btime.tv_sec : st.stx_mtime.tv_sec),
                    &info->creationTime);
    return true;
}

int NextPlainMatch(PlainFind* find, FileInformation* info) {
    while (dirent* entry = readdir(find->dir)) {
        char upper[260];
        std::size_t i = 0;
        for (; entry->d_name[i] != '\0' && i + 1 < sizeof upper; ++i) {
            upper[i] = UpperAscii(entry->d_name[i]);
        }
        upper[i] = '\0';
        if (MatchWildcardBytes(find->pattern, upper, 0) && DescribeEntry(find->folder, entry->d_name, info)) {
            return 0;
        }
    }
    return -1;
}

}  // namespace

bool IsDoubleByteLead(unsigned char byte, int doubleByteRule) {
    if (doubleByteRule == 1) {
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    }
    if (doubleByteRule == 2) {
        return byte >= 0x80;
    }
    return false;
}

namespace {

// Length of the character at s: 0 at the end, 2 for a lead byte with a
// second byte after it, else 1 (a lead byte just before the end stands alone).
int CharacterLength(const unsigned char* s, int doubleByteRule) {
    if (*s == 0) {
        return 0;
    }
    return (IsDoubleByteLead(*s, doubleByteRule) && s[1] != 0) ? 2 : 1;
}

}  // namespace

int MatchWildcardBytes(const char* pattern, const char* name, int doubleByteRule) {
    if (pattern == nullptr || name == nullptr) {
        return 0;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(pattern);
    const auto* n = reinterpret_cast<const unsigned char*>(name);
    while (*p != 0) {
        if (*p == '*') {
            while (*p == '*') {
                ++p;
            }
            if (*p == 0) {
                return 1;
            }
            if (*p == '?') {
                continue;
            }
            const int pl = CharacterLength(p, doubleByteRule);
            while (*n != 0) {
                const int nl = CharacterLength(n, doubleByteRule);
                if (nl == pl && std::memcmp(n, p, static_cast<std::size_t>(pl)) == 0) {
                    break;
                }
                n += nl;
            }
            if (*n == 0) {
                return 0;
            }
            continue;
        }
        if (*n == 0) {
            return 0;
        }
        const int pl = CharacterLength(p, doubleByteRule);
        const int nl = CharacterLength(n, doubleByteRule);
        if (*p == '?') {
            p += 1;
            n += nl;
            continue;
        }
        if (pl != nl || std::memcmp(p, n, static_cast<std::size_t>(pl)) != 0) {
            return 0;
        }
        p += pl;
        n += nl;
    }
    return *n == 0 ? 1 : 0;
}

int ResolvePlainPath(const char* path, char* out, std::size_t outSize) {
    if (path == nullptr || out == nullptr || outSize == 0) {
        return -1;
    }
    const std::size_t length = std::strlen(path);
    if (length == 0 || length >= PathCapacity) {
        return -1;
    }
    // A "\" separates components, except as the second byte of a Shift-JIS
    // character (as in 0x95 0x5C), which stays part of the name.
    char work[PathCapacity];
    for (std::size_t i = 0; i <= length; ++i) {
        if (IsDoubleByteLead(static_cast<unsigned char>(path[i]), 1) && path[i + 1] != '\0') {
            work[i] = path[i];
            work[i + 1] = path[i + 1];
            ++i;
            continue;
        }
        work[i] = path[i] == '\\' ? '/' : path[i];
    }
    const bool absolute = work[0] == '/';

    // A relative game path stays inside the working directory's tree.
    if (!absolute) {
        int depth = 0;
        const char* c = work;
        while (*c != '\0') {
            const char* end = std::strchr(c, '/');
            const std::size_t n = end ? static_cast<std::size_t>(end - c) : std::strlen(c);
            if (n == 2 && c[0] == '.' && c[1] == '.') {
                if (--depth < 0) {
                    return -1;
                }
            } else if (n > 0 && !(n == 1 && c[0] == '.')) {
                ++depth;
            }
            c += n;
            if (*c == '/') {
                ++c;
            }
        }
    }

    struct stat st {};
    if (stat(work, &st) == 0) {
        if (length >= outSize) {
            return -1;
        }
        std::memcpy(out, work, length + 1);
        return 0;
    }

    char result[PathCapacity];
    std::size_t resultLength = 0;
    result[0] = '\0';
    if (absolute) {
        result[0] = '/';
        result[1] = '\0';
        resultLength = 1;
    }
    const char* c = work;
    while (*c != '\0') {
        const char* end = std::strchr(c, '/');
        const std::size_t n = end ? static_cast<std::size_t>(end - c) : std::strlen(c);
        char component[PathCapacity];
        std::memcpy(component, c, n);
        component[n] = '\0';
        c += n;
        if (*c == '/') {
            ++c;
        }
        if (n == 0 || (n == 1 && component[0] == '.')) {
            continue;
        }
        const std::size_t before = resultLength;
        if (!AppendComponent(result, &resultLength, component, n)) {
            return -1;
        }
        if (std::strcmp(component, "..") == 0 || lstat(result, &st) == 0) {
            continue;
        }
        // Not there as written: look for it in the folder reached so far.
        result[before] = '\0';
        resultLength = before;
        char folder[PathCapacity];
        std::memcpy(folder, result, before + 1);
        char found[256];
        if (!FindEntryIgnoringCase(folder, component, found, sizeof found) ||
            !AppendComponent(result, &resultLength, found, std::strlen(found))) {
            return -1;
        }
    }
    if (resultLength == 0 || resultLength >= outSize) {
        return -1;
    }
    std::memcpy(out, result, resultLength + 1);
    return 0;
}

bool IsPlainFolder(const char* path) {
    char resolved[PathCapacity];
    struct stat st {};
    return ResolvePlainPath(path, resolved, sizeof resolved) == 0 && stat(resolved, &st) == 0 &&
           S_ISDIR(st.st_mode);
}

bool PlainPathExists(const char* path) {
    char resolved[PathCapacity];
    return ResolvePlainPath(path, resolved, sizeof resolved) == 0;
}

namespace {

// Test seam: above -1, the number of bytes a write may still put on disk
// before it fails as a full disk would.
long long WriteFailAfterBytes = -1;

// Writes all of the bytes, retrying short writes; false on any failure.
bool WriteAll(int fd, const unsigned char* bytes, std::size_t size) {
    while (size > 0) {
        std::size_t chunk = size;
        if (WriteFailAfterBytes >= 0) {
            if (WriteFailAfterBytes == 0) {
                errno = ENOSPC;
                return false;
            }
            if (static_cast<long long>(chunk) > WriteFailAfterBytes) {
                chunk = static_cast<std::size_t>(WriteFailAfterBytes);
            }
        }
        const ssize_t written = ::write(fd, bytes, chunk);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (WriteFailAfterBytes >= 0) {
            WriteFailAfterBytes -= written;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Makes a folder's entries (a rename into it) durable.
void SyncFolderOf(const char* path) {
    char folder[PathCapacity];
    const char* slash = std::strrchr(path, '/');
    if (slash == nullptr) {
        std::strcpy(folder, ".");
    } else if (slash == path) {
        std::strcpy(folder, "/");
    } else {
        const std::size_t length = static_cast<std::size_t>(slash - path);
        if (length >= sizeof folder) {
            return;
        }
        std::memcpy(folder, path, length);
        folder[length] = '\0';
    }
    const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    ::fsync(fd);
    ::close(fd);
}

// The file a write goes into before it takes the file's name.
bool TemporaryPathOf(const char* path, char* out, std::size_t size) {
    return std::snprintf(out, size, "%s.part", path) < static_cast<int>(size);
}

}  // namespace

void FailPlainWritesAfter(long long bytes) {
    WriteFailAfterBytes = bytes < 0 ? -1 : bytes;
}

int WritePlainFile(const char* path, const void* bytes, std::size_t size) {
    if (path == nullptr || (bytes == nullptr && size > 0) || std::strlen(path) >= PathCapacity) {
        return -1;
    }
    // Write beside the file, make it durable, then rename it over the old one
    // and make the rename durable: a failed write or a power cut leaves the old
    // file or the new one, never a part of either. No folder is ever created.
    char temporary[PathCapacity + 8];
    if (!TemporaryPathOf(path, temporary, sizeof temporary)) {
        return -1;
    }
    const int fd = ::open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return -1;
    }
    const bool written = WriteAll(fd, static_cast<const unsigned char*>(bytes), size);
    const bool synced = written && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (written && synced && closed) {
        SyncFolderOf(path);   // the temporary file's entry, before it takes the old name
    }
    if (!written || !synced || !closed || std::rename(temporary, path) != 0) {
        ::unlink(temporary);
        return -1;
    }
    // The new file is in place. Some file systems cannot sync a folder; the
    // write has still succeeded then, as far as anything can tell.
    SyncFolderOf(path);
    return 0;
}

int DeleteUnfinishedPlainWrite(const char* path) {
    char temporary[PathCapacity + 8];
    if (path == nullptr || std::strlen(path) >= PathCapacity || !TemporaryPathOf(path, temporary, sizeof temporary)) {
        return -1;
    }
    // Named exactly as the write names it, which does not resolve the path.
    return ::unlink(temporary) == 0 || errno == ENOENT ? 0 : -1;
}

int DeletePlainFile(const char* path) {
    char resolved[PathCapacity];
    if (path == nullptr || ResolvePlainPath(path, resolved, sizeof resolved) != 0) {
        return -1;
    }
    struct stat st {};
    if (lstat(resolved, &st) != 0 || S_ISDIR(st.st_mode)) {
        return -1;
    }
    return ::unlink(resolved) == 0 ? 0 : -1;
}

PlainFileHandle OpenPlainFile(const char* path, int /*diskRead*/, int /*async*/) {
    char resolved[PathCapacity];
    if (ResolvePlainPath(path, resolved, sizeof resolved) != 0) {
        return 0;
    }
    // Opened without blocking and taken only when it is a regular file: a
    // named pipe or a device in a file's place would otherwise hold the
    // game before its window opens.
    const int fd = ::open(resolved, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return 0;
    }
    struct stat st {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return 0;
    }
    std::FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr) {
        ::close(fd);
        return 0;
    }
    return reinterpret_cast<PlainFileHandle>(file);
}

int ClosePlainFile(PlainFileHandle file) {
    if (file == 0) {
        return -1;
    }
    std::fclose(reinterpret_cast<std::FILE*>(file));
    return 0;
}

long long TellPlainFile(PlainFileHandle file) {
    if (file == 0) {
        return -1;
    }
    return static_cast<long long>(::ftello(reinterpret_cast<std::FILE*>(file)));
}

int SeekPlainFile(PlainFileHandle file, long long offset, int origin) {
    if (file == 0) {
        return -1;
    }
    int whence = SEEK_SET;
    if (origin == 1) {
        whence = SEEK_CUR;
    } else if (origin == 2) {
        whence = SEEK_END;
    } else if (origin != 0) {
        return -1;
    }
    return ::fseeko(reinterpret_cast<std::FILE*>(file), static_cast<off_t>(offset), whence) == 0 ? 0 : -1;
}

std::size_t ReadPlainFile(void* buffer, std::size_t size, std::size_t count, PlainFileHandle file) {
    if (file == 0 || buffer == nullptr || size == 0) {
        return 0;
    }
    return std::fread(buffer, size, count, reinterpret_cast<std::FILE*>(file));
}

int IsPlainFileAtEnd(PlainFileHandle file) {
    if (file == 0) {
        return 1;
    }
    // Like an archive entry: at the end once a read has run into it.
    return std::feof(reinterpret_cast<std::FILE*>(file)) ? 1 : 0;
}

int IsPlainFileIdle(PlainFileHandle /*file*/) {
    return 1;
}

PlainFindHandle FindFirstPlainFile(const char* pattern, FileInformation* info) {
    if (pattern == nullptr || info == nullptr) {
        return -1;
    }
    const std::size_t length = std::strlen(pattern);
    if (length == 0 || length >= PathCapacity) {
        return -1;
    }
    std::size_t split = length;
    for (std::size_t i = 0; i < length; ++i) {
        if (pattern[i] == '/' || pattern[i] == '\\') {
            split = i;
        }
    }
    char folder[PathCapacity];
    const char* namePattern = pattern;
    if (split == length) {
        std::strcpy(folder, ".");
    } else {
        std::memcpy(folder, pattern, split);
        folder[split] = '\0';
        if (split == 0) {
            std::strcpy(folder, "/");
        }
        namePattern = pattern + split + 1;
    }
    if (std::strlen(namePattern) >= 260) {
        return -1;
    }
    auto* find = static_cast<PlainFind*>(AllocateMemory(sizeof(PlainFind)));
    if (find == nullptr) {
        return -1;
    }
    std::size_t i = 0;
    for (; namePattern[i] != '\0'; ++i) {
        find->pattern[i] = UpperAscii(namePattern[i]);
    }
    find->pattern[i] = '\0';
    find->dir = nullptr;
    if (ResolvePlainPath(folder, find->folder, sizeof find->folder) != 0 ||
        (find->dir = opendir(find->folder)) == nullptr) {
        FreeMemory(find);
        return -1;
    }
    if (NextPlainMatch(find, info) != 0) {
        closedir(find->dir);
        FreeMemory(find);
        return -1;
    }
    return reinterpret_cast<PlainFindHandle>(find);
}

int FindNextPlainFile(PlainFindHandle find, FileInformation* info) {
    if (find == 0 || find == -1 || info == nullptr) {
        return -1;
    }
    return NextPlainMatch(reinterpret_cast<PlainFind*>(find), info);
}

int ClosePlainFind(PlainFindHandle find) {
    if (find == 0 || find == -1) {
        return 0;
    }
    auto* record = reinterpret_cast<PlainFind*>(find);
    closedir(record->dir);
    FreeMemory(record);
    return 0;
}

namespace {
std::atomic<std::size_t> LargestRequest{0};
}  // namespace

void* AllocateMemory(std::size_t size) {
    std::size_t seen = LargestRequest.load(std::memory_order_relaxed);
    while (size > seen && !LargestRequest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
    return std::malloc(size == 0 ? 1 : size);
}

std::size_t LargestMemoryRequest() {
    return LargestRequest.load(std::memory_order_relaxed);
}

void ResetLargestMemoryRequest() {
    LargestRequest.store(0, std::memory_order_relaxed);
}

void FreeMemory(void* memory) {
    std::free(memory);
}

void InitLock(PlatformLock* lock) {
    if (lock != nullptr && lock->impl == nullptr) {
        lock->impl = new std::recursive_mutex();
    }
}

void EnterLock(PlatformLock* lock) {
    if (lock != nullptr && lock->impl != nullptr) {
        static_cast<std::recursive_mutex*>(lock->impl)->lock();
    }
}

void LeaveLock(PlatformLock* lock) {
    if (lock != nullptr && lock->impl != nullptr) {
        static_cast<std::recursive_mutex*>(lock->impl)->unlock();
    }
}

void DeleteLock(PlatformLock* lock) {
    if (lock != nullptr && lock->impl != nullptr) {
        delete static_cast<std::recursive_mutex*>(lock->impl);
        lock->impl = nullptr;
    }
}

int EnableLogFile(int enabled) {
    LogFileOn = enabled != 0;
    return 0;
}

int AddLogText(const char* text) {
    // The game switches the log off before start-up; while on, the log goes to stderr.
    if (LogFileOn && text != nullptr) {
        std::fputs(text, stderr);
    }
    return 0;
}
