// The platform's file half: plain disk files, folder listings, memory, locks,
// the log switch, and time. Nothing here touches SDL; the data streams of
// src/formats/ are built on top of it.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- Plain disk files --------------------------------------------------------

// An open disk file; 0 means "no file".
using PlainFileHandle = std::intptr_t;

// Opens a file for reading. diskRead and async are accepted for the callers'
// sake; reads here are always synchronous. Returns 0 on failure.
PlainFileHandle OpenPlainFile(const char* path, int diskRead, int async);
int ClosePlainFile(PlainFileHandle file);                       // 0, or -1 for a bad handle
long long TellPlainFile(PlainFileHandle file);                  // position, -1 for a bad handle
int SeekPlainFile(PlainFileHandle file, long long offset, int origin);  // origin 0 start, 1 current, 2 end; 0 or -1
std::size_t ReadPlainFile(void* buffer, std::size_t size, std::size_t count, PlainFileHandle file);  // whole items read
int IsPlainFileAtEnd(PlainFileHandle file);                     // 1 at the end, 0 otherwise
int IsPlainFileIdle(PlainFileHandle file);                      // 1 idle (always, reads are synchronous)

// ---- Dates and folder listings ---------------------------------------------

struct LocalDateTime {
    int year;
    int month;
    int day;
    int hour;
    int minute;
    int second;
};

struct FileInformation {
    char name[260];            // the stored name, in its own case
    int isFolder;              // 1 for a folder
    long long size;
    LocalDateTime creationTime;
    LocalDateTime lastWriteTime;
};

// A disk folder listing; -1 means failure.
using PlainFindHandle = std::intptr_t;
PlainFindHandle FindFirstPlainFile(const char* pattern, FileInformation* info);
int FindNextPlainFile(PlainFindHandle find, FileInformation* info);   // 0, or -1 when there is no more
int ClosePlainFind(PlainFindHandle find);                             // 0

// ---- Memory, locks, log ------------------------------------------------------

void* AllocateMemory(std::size_t size);   // nullptr when out of memory
void FreeMemory(void* memory);            // nullptr is accepted

struct PlatformLock {
    void* impl;
};
void InitLock(PlatformLock* lock);
void EnterLock(PlatformLock* lock);
void LeaveLock(PlatformLock* lock);
void DeleteLock(PlatformLock* lock);

// The log file is off for this game; AddLogText writes only while it is on.
int EnableLogFile(int enabled);
int AddLogText(const char* text);

// ---- Time --------------------------------------------------------------------

// Milliseconds of a monotonic clock.
int GetMilliseconds();
// Local calendar date and time.
void GetLocalDateTime(LocalDateTime* out);
// Waits about the given number of milliseconds (under the test clock: advances it).
void SleepMilliseconds(int milliseconds);

// Test seam: a clock that does not wait. While it is on, GetMilliseconds reads
// the test clock and SleepMilliseconds advances it instead of sleeping.
void UseTestClock(int startMilliseconds);
void AdvanceTestClock(int milliseconds);
void UseRealClock();
bool IsTestClockOn();
