// Data archives ("DXA"): a folder of data files packed into one enciphered
// file, optionally compressed per file. The reader opens an archive from a
// file (only the header and the tables stay in memory) or from an image in
// memory, finds files by path, streams them and lists folders.
//
// Every offset, size and count read from an archive is checked against the
// archive's real size before use: a damaged archive fails to open, or a read
// from it fails, by return value.
#pragma once

#include <cstddef>
#include <cstdint>

#include "system/files.h"

constexpr int ArchiveKeyLength = 12;
// Key position "the file offset at which the read starts" (versions 0-4).
constexpr std::uint64_t ArchiveFilePosition = ~0ull;
// A packed size with every bit set marks a file stored unpacked.
constexpr std::uint64_t ArchiveNotPacked = ~0ull;
constexpr std::uint32_t ArchiveFolderAttribute = 0x10;
constexpr int ArchiveMaxVersion = 6;
constexpr int ArchivePathCapacity = 512;
// Longest path component that names can be compared on.
constexpr int ArchiveNameCapacity = 256;

// Character set of the names: which bytes start a double-byte character.
enum ArchiveCharset : int {
    ArchiveCharsetDefault = 0,    // Shift-JIS lead bytes (versions 0-3 and unknown code pages)
    ArchiveCharsetShiftJis = 1,   // code page 932
    ArchiveCharsetKorean = 2,     // code page 949
    ArchiveCharsetBig5 = 3,       // code page 950
    ArchiveCharsetGbk = 4,        // code page 936
};

// One file table entry, widened to the 64-bit layout.
struct ArchiveFileEntry {
    std::uint64_t nameOffset;      // of its name entry in the name table
    std::uint64_t attributes;      // 0x10 = folder
    std::uint64_t creationTime;    // Windows file times (UTC)
    std::uint64_t accessTime;
    std::uint64_t lastWriteTime;
    std::uint64_t dataOffset;      // file: from the data area; folder: its directory entry
    std::uint64_t dataSize;        // unpacked size
    std::uint64_t packedSize;      // ArchiveNotPacked when stored
};

// One directory table entry, widened to the 64-bit layout.
struct ArchiveDirectoryEntry {
    std::uint64_t entryOffset;         // the folder's own file entry
    std::uint64_t parentOffset;        // all bits set for the root
    std::uint64_t entryCount;
    std::uint64_t firstEntryOffset;    // in the file table
};

// One name entry of the name table, as read: the upper-case name (units x 4
// bytes, zero-padded) and the stored name (its own case, zero-terminated).
struct ArchiveNameEntry {
    std::uint16_t units;           // length of the upper-case name in 4-byte units
    std::uint16_t check;           // sum of its bytes modulo 65536
    const unsigned char* upper;
    const char* original;
};

// The search form of one name: upper case, zero-padded to whole 4-byte units.
struct ArchiveNormalizedName {
    unsigned char bytes[ArchiveNameCapacity + 4];
    std::uint16_t units;
    std::uint16_t check;
};

struct ArchiveRecord {
    std::uint16_t magic;
    std::uint16_t version;
    std::uint32_t tablesSize;
    std::uint64_t dataOffset;             // start of the file data area
    std::uint64_t tablesOffset;
    std::uint64_t fileTableOffset;        // from the start of the tables block
    std::uint64_t directoryTableOffset;   // from the start of the tables block
    std::uint64_t codePage;
    int charset;
    int oldLayout;                        // 1 for versions 0-5
    std::uint64_t archiveSize;            // real size of the file or image
    PlainFileHandle file;                 // archives read from a file
    unsigned char* image;                 // archives in memory
    std::uint64_t imageSize;
    int imageCopied;                      // the image is a private copy
    int imageEnciphered;                  // left enciphered: data deciphered on every read
    int imageDecipheredInPlace;           // the caller's image, deciphered; enciphered again on close
    unsigned char* tables;                // the tables block
    int tablesAllocated;
    unsigned char* nameTable;
    unsigned char* fileTable;
    std::uint64_t rootFolder;             // directory table offsets
    std::uint64_t currentFolder;
    char path[ArchivePathCapacity];
    unsigned char key[ArchiveKeyLength];
    int inUse;
};

enum ArchiveReadState : int {
    ArchiveReadNone = 0,
    ArchiveReadPendingPacked = 1,
    ArchiveReadPendingPlain = 2,
};

struct ArchiveEntryStream {
    ArchiveRecord* archive;
    ArchiveFileEntry entry;
    unsigned char* decoded;       // packed files, decoded whole at open
    unsigned char* packedCopy;
    PlainFileHandle file;         // the stream's own handle on the archive file
    std::uint64_t position;
    int atEnd;
    int asynchronous;
    int broken;                   // a pending packed read failed to decode
    int readState;
    unsigned char* readBuffer;
    std::uint64_t readLength;
    std::uint64_t readKeyPosition;
    int inUse;
};

struct ArchiveFindState {
    ArchiveRecord* archive;
    std::uint64_t folder;
    char pattern[ArchiveNameCapacity + 4];
    std::uint64_t nextIndex;      // 0 ".", 1 "..", then entry index + 2
};

// ---- Key and cipher ------------------------------------------------------------

void BuildArchiveKey(unsigned char key[ArchiveKeyLength]);
void BuildSecondArchiveKey(unsigned char key[ArchiveKeyLength]);
// XORs byte k with key byte (start + k) mod 12; applying it twice restores the data.
void ApplyArchiveKey(void* buffer, std::uint64_t length, std::uint64_t start, const unsigned char* key);
// Reads at the file's position and deciphers from the key position (ArchiveFilePosition:
// the file offset of the read). Returns the bytes read.
std::uint64_t ReadArchiveBytes(PlainFileHandle file, void* buffer, std::uint64_t length,
                               const unsigned char* key, std::uint64_t position);

// ---- Packed data ---------------------------------------------------------------

// Decodes packed data of packedLength bytes into output (outputCapacity bytes).
// With no output it only returns the unpacked size of the header. Returns the
// unpacked size, or -1 when the header or the codes do not fit their input or
// output or do not produce exactly the unpacked size.
long long DecodeArchiveData(const void* packed, std::size_t packedLength, void* output,
                            std::size_t outputCapacity);

// ---- Names and folders ---------------------------------------------------------

int IsArchiveDoubleByteLead(unsigned char byte, int charset);
// The search form of the component of name up to "\", "/" or the end. Returns
// the characters of name used, or -1 when the component is too long.
int NormalizeEntryName(const char* name, const ArchiveRecord* archive, ArchiveNormalizedName* out);
int EnterArchiveSubdirectory(ArchiveRecord* archive, const ArchiveNormalizedName* name);
// "." stays, "/" or "\" alone goes to the root, ".." alone to the parent; else the
// path is walked folder by folder. 0 or -1 (the folder stays where the walk stopped).
int ChangeArchiveDirectory(ArchiveRecord* archive, const char* path);
// The file entry at path (from the current folder); folders are not found. 0 or -1.
int FindArchiveEntry(ArchiveRecord* archive, const char* path, ArchiveFileEntry* entry);
// Splits at the last "/", "\" or ":" into the folder part (with its separator)
// and the name, both upper-cased. 0, or -1 when a part does not fit.
int SplitPathName(const char* path, int charset, char* folder, std::size_t folderSize, char* name,
                  std::size_t nameSize);
int MatchWildcard(const char* pattern, const char* name, int charset);   // 1 on a match
// Deciphers in place the stored data of every file under the folder (memory images).
int DecipherArchiveFiles(ArchiveRecord* archive, std::uint64_t folder);

// ---- Archives ------------------------------------------------------------------

void ClearArchiveRecord(ArchiveRecord* archive);
int OpenArchiveFromFile(ArchiveRecord* archive, const char* path);
// copy: work on a private copy; keepEnciphered: leave the image enciphered and
// decipher on every read. Otherwise the caller's image is deciphered in place
// and enciphered again by CloseArchive.
int OpenArchiveFromMemory(ArchiveRecord* archive, void* image, std::uint64_t size, bool copy,
                          bool keepEnciphered, const char* path);
void CloseArchive(ArchiveRecord* archive);
int GetArchiveEntryInfo(ArchiveRecord* archive, const char* path, std::uint64_t* position,
                        std::uint64_t* size);
const void* GetArchiveImage(const ArchiveRecord* archive);

// ---- Entry streams -------------------------------------------------------------

int OpenArchiveEntry(ArchiveEntryStream* stream, ArchiveRecord* archive, const char* path, bool asynchronous);
void CloseArchiveEntry(ArchiveEntryStream* stream);
std::uint64_t ReadArchiveEntry(ArchiveEntryStream* stream, void* buffer, std::uint64_t length);
int SeekArchiveEntry(ArchiveEntryStream* stream, long long offset, int origin);
long long TellArchiveEntry(const ArchiveEntryStream* stream);
int IsArchiveEntryAtEnd(const ArchiveEntryStream* stream);   // -1 once a read found the end
int IsArchiveEntryIdle(ArchiveEntryStream* stream);          // 1 idle, 0 while a read runs

// ---- Listings ------------------------------------------------------------------

// nullptr when the folder is missing or nothing matches.
ArchiveFindState* FindFirstArchiveEntry(ArchiveRecord* archive, const char* pattern, FileInformation* info);
int FindNextArchiveEntry(ArchiveFindState* state, FileInformation* info);   // 0, or -1 at the end
void CloseArchiveFind(ArchiveFindState* state);
