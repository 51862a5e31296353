// What the operating system gives the game: plain disk files, folder listings, memory, locks,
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

// Game paths may use "\" and differ in letter case from the disk (the data was
// made on Windows). Turns "\" into "/" and, where a component does not exist as
// written, takes the entry of its folder that matches it without regard to the
// case of "a"-"z". A relative path never leaves the working directory's tree:
// a ".." that climbs above it fails. 0, or -1 when nothing matches or the
// result would not fit into outSize bytes.
int ResolvePlainPath(const char* path, char* out, std::size_t outSize);

// True when the path is a folder on disk (same path rules as above).
bool IsPlainFolder(const char* path);
// True when anything (a file, a folder, a link) is on disk at the path (same
// path rules as above, so a name that differs only in case counts).
bool PlainPathExists(const char* path);

// Writes a whole file through a temporary file in the same folder, synced to
// disk before it is renamed over the old file, and the folder synced after the
// rename: the old file stays whole until the new one is complete. A missing
// folder is not created (the write fails). 0 or -1.
int WritePlainFile(const char* path, const void* bytes, std::size_t size);
// Deletes the temporary file that WritePlainFile leaves beside path only when
// the program is killed during the write (a finished or failed write leaves
// none). 0 when none is left, -1 when one could not be removed.
int DeleteUnfinishedPlainWrite(const char* path);
// Deletes a file (never a folder); same path rules as above. 0 or -1.
int DeletePlainFile(const char* path);

// Test seam: every following write may put only this many more bytes on disk
// and then fails as on a full disk; -1 switches it off.
void FailPlainWritesAfter(long long bytes);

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

// Wildcard match of listings, on disk and in archives: "?" matches any one
// character; "*" (runs of "*" count as one) matches the rest when it ends the
// pattern, and otherwise skips the name up to the first occurrence of the next
// pattern character (no backtracking); other characters must match exactly;
// pattern and name must end together. doubleByteRule says which bytes start a
// two-byte character, taken whole: 0 none, 1 0x81-0x9F and 0xE0-0xFC
// (Shift-JIS), 2 every byte of 0x80 or above. Returns 1 on a match, else 0.
int MatchWildcardBytes(const char* pattern, const char* name, int doubleByteRule);
// Whether a byte starts a two-byte character under the given rule.
bool IsDoubleByteLead(unsigned char byte, int doubleByteRule);

// A disk folder listing; -1 means failure. The pattern is a folder and a
// wildcard name ("data/txt/*.TXT"); names match without regard to case.
using PlainFindHandle = std::intptr_t;
PlainFindHandle FindFirstPlainFile(const char* pattern, FileInformation* info);
int FindNextPlainFile(PlainFindHandle find, FileInformation* info);   // 0, or -1 when there is no more
int ClosePlainFind(PlainFindHandle find);                             // 0

// ---- Memory, locks, log ------------------------------------------------------

void* AllocateMemory(std::size_t size);   // nullptr when out of memory
void FreeMemory(void* memory);            // nullptr is accepted
// Test seam: the largest size AllocateMemory was asked for since the last reset.
std::size_t LargestMemoryRequest();
void ResetLargestMemoryRequest();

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
// Test seam: while a moment is set, GetLocalDateTime reads it instead of the
// calendar (nullptr: the calendar again), so that a save file of a test run
// comes out the same on every run.
void UseFixedLocalDateTime(const LocalDateTime* moment);
// The local date and time of a moment given in seconds since 1970 (all zero when it has none).
void LocalDateTimeOfSeconds(long long seconds, LocalDateTime* out);
// Waits about the given number of milliseconds (under the test clock: advances it).
void SleepMilliseconds(int milliseconds);
// Sleeps until GetMilliseconds reads the deadline (at once when it is not in the
// future), without watching the clock in a loop; the test clock moves to it.
void SleepUntilMilliseconds(int deadline);

// Test seam: a clock that does not wait. While it is on, GetMilliseconds reads
// the test clock and SleepMilliseconds advances it instead of sleeping.
void UseTestClock(int startMilliseconds);
void AdvanceTestClock(int milliseconds);
void UseRealClock();
bool IsTestClockOn();
