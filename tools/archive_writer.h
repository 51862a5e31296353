// Writes data archives ("DXA") in the layout the game reads: for the demo
// data generator, the tests and the fuzz corpora. The game never links it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// 2020-01-01 00:00:00 UTC as a Windows file time.
constexpr std::uint64_t ArchiveWriterDefaultTime = 132223104000000000ull;

struct ArchiveWriterFile {
    std::string path;                   // inside the archive; "/" or "\" between folders; a final "/" makes an empty folder
    std::vector<unsigned char> bytes;
    bool pack = false;                  // packed (versions 2 and up), else stored
    std::uint64_t creationTime = ArchiveWriterDefaultTime;
    std::uint64_t lastWriteTime = ArchiveWriterDefaultTime;
};

struct ArchiveWriterOptions {
    int version = 6;                    // 0-6
    std::uint64_t codePage = 932;       // written by versions 4 and up
    bool secondKey = false;             // encipher with the second key
    bool encipher = true;               // false: leave the image plain (tests damage it, then encipher)
    std::size_t tablesPadding = 0;      // extra bytes at the end of the tables block
    unsigned char paddingByte = 0;
};

// Where the writer put things, so that tests can damage chosen fields.
struct ArchiveLayoutEntry {
    std::string path;                   // as given, "/"-separated; "" for the root
    bool folder = false;
    std::uint64_t fileEntryOffset = 0;  // in the file table
    std::uint64_t nameOffset = 0;       // in the name table
    std::uint64_t directoryOffset = 0;  // folders: in the directory table
    std::uint64_t dataOffset = 0;       // files: absolute offset of the stored data
    std::uint64_t storedSize = 0;
    std::uint64_t dataSize = 0;
    bool packed = false;
};

struct ArchiveLayout {
    int version = 0;
    std::uint64_t headerSize = 0;
    std::uint64_t dataOffset = 0;
    std::uint64_t tablesOffset = 0;
    std::uint64_t tablesSize = 0;
    std::uint64_t fileTableOffset = 0;        // from the start of the tables block
    std::uint64_t directoryTableOffset = 0;   // from the start of the tables block
    std::uint64_t fileEntrySize = 0;
    std::uint64_t directoryEntrySize = 0;
    std::vector<ArchiveLayoutEntry> entries;  // the root first
};

// Builds an archive image. False for an unsupported version or a bad path.
bool BuildArchiveImage(const std::vector<ArchiveWriterFile>& files, const ArchiveWriterOptions& options,
                       std::vector<unsigned char>* image, ArchiveLayout* layout = nullptr);
// Enciphers (or deciphers: the same XOR) a plain image by its layout.
void EncipherArchiveImage(std::vector<unsigned char>* image, const ArchiveLayout& layout, bool secondKey);
bool WriteArchiveFile(const std::string& path, const std::vector<ArchiveWriterFile>& files,
                      const ArchiveWriterOptions& options);

// Packs bytes into the archive's packed format: literals and back-references.
std::vector<unsigned char> PackArchiveData(const unsigned char* data, std::size_t size);

// Little-endian stores, for tests that patch images.
void PutArchiveU16(std::vector<unsigned char>* image, std::uint64_t at, std::uint16_t value);
void PutArchiveU32(std::vector<unsigned char>* image, std::uint64_t at, std::uint32_t value);
void PutArchiveU64(std::vector<unsigned char>* image, std::uint64_t at, std::uint64_t value);
