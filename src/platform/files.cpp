/*
 * Thin wrappers put C stdio streams, malloc and a recursive mutex behind plain handles and
 * pointers. An open file's handle is its FILE pointer cast to an integer, so a null stream becomes
 * 0 and the file calls test for 0 before casting back. A lock works the same way through its impl
 * pointer, which InitLock fills and DeleteLock clears. Log text goes to stderr while one file-wide
 * switch is on.
 */
#include "platform/files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

bool LogFileOn = true;

}  // namespace

PlainFileHandle OpenPlainFile(const char* path, int /*diskRead*/, int /*async*/) {
    if (path == nullptr || path[0] == '\0') {
        return 0;
    }
    std::FILE* file = std::fopen(path, "rb");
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

// Counts whole items, not bytes: with 10 bytes left, size 4 and count 3 give 2.
std::size_t ReadPlainFile(void* buffer, std::size_t size, std::size_t count, PlainFileHandle file) {
    if (file == 0 || buffer == nullptr || size == 0) {
        return 0;
    }
    return std::fread(buffer, size, count, reinterpret_cast<std::FILE*>(file));
}

// The end flag is set only by a read that runs past the end. After reading exactly 10 bytes of a
// 10-byte file this still gives 0; the next read sets it.
int IsPlainFileAtEnd(PlainFileHandle file) {
    if (file == 0) {
        return 1;
    }
    return std::feof(reinterpret_cast<std::FILE*>(file)) ? 1 : 0;
}

int IsPlainFileIdle(PlainFileHandle /*file*/) {
    return 1;
}

PlainFindHandle FindFirstPlainFile(const char* /*pattern*/, FileInformation* /*info*/) {
    return -1;
}

int FindNextPlainFile(PlainFindHandle /*find*/, FileInformation* /*info*/) {
    return -1;
}

int ClosePlainFind(PlainFindHandle /*find*/) {
    return 0;
}

void* AllocateMemory(std::size_t size) {
    // malloc(0) may return null, so one byte is requested instead and null can only mean failure.
    return std::malloc(size == 0 ? 1 : size);
}

void FreeMemory(void* memory) {
    std::free(memory);
}

// impl must be null beforehand, since a non-null value is taken as an existing mutex and kept.
void InitLock(PlatformLock* lock) {
    if (lock != nullptr && lock->impl == nullptr) {
        lock->impl = new std::recursive_mutex();
    }
}

// The mutex is recursive: a thread may enter again while holding it, and needs one LeaveLock per
// EnterLock.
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
