// FMF map files: a 20-byte header and the cell values of one or more layers.
// Maps are read as plain files (never through the data archives) and decoded
// at once by their callers, which free the payload right afterwards.
#pragma once

#include <cstdint>

struct FmfHeader {
    char magic[4];              // "FMF_"
    std::uint32_t payloadSize;  // bytes after the header
    std::uint32_t width;        // cells per row
    std::uint32_t height;       // rows
    std::uint8_t chipWidth;     // pixels; not used by the readers
    std::uint8_t chipHeight;
    std::uint8_t layerCount;
    std::uint8_t bitsPerCell;   // 8, or anything else for 16
};

constexpr int FmfHeaderSize = 20;

// The header and the payload buffer, which the file owns.
struct FmfFile {
    FmfHeader header{};
    unsigned char* payload = nullptr;

    FmfFile() = default;
    FmfFile(const FmfFile&) = delete;
    FmfFile& operator=(const FmfFile&) = delete;
    ~FmfFile();
};

// 1 when the whole file was read, else 0 with no payload held. A header that
// promises more cells than its payload holds, a payload longer than the file,
// a map with no cells and sizes beyond FmfMaxSide are refused.
int LoadFmf(FmfFile* file, const char* path);
// Frees the payload, if any.
void FreeFmf(FmfFile* file);

// Largest width or height accepted; no table of the game is wider than this.
constexpr std::uint32_t FmfMaxSide = 4096;

// Cell value of layer k at (column, row): 0-255 or 0-65535, -1 for a layer
// beyond the layer count, a cell outside the map, or a file without payload.
int GetFmfCell(const FmfFile* file, int layer, int column, int row);
