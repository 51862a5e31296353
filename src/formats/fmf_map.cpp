/*
 * Loads an FMF map into a caller's FmfFile and looks up single cells in it. LoadFmf decodes the
 * header field by field, has HeaderIsUsable weigh it against the payload size, and hands the
 * buffer over only once it is completely read. GetFmfCell depends on that check: it tests its
 * indices against the header, not against the buffer's size.
 */
#include "formats/fmf_map.h"

#include <cstring>

#include "system/files.h"

namespace {

// Little-endian on every host: bytes 20, 1, 0, 0 give 276.
std::uint32_t ReadU32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

int BytesPerCell(const FmfHeader& header) {
    return header.bitsPerCell == 8 ? 1 : 2;
}

// The header must describe a non-empty map whose layers all fit in the payload,
// so that every later cell read stays inside the buffer.
bool HeaderIsUsable(const FmfHeader& header) {
    if (std::memcmp(header.magic, "FMF_", 4) != 0) {
        return false;
    }
    if (header.width == 0 || header.height == 0 || header.layerCount == 0) {
        return false;
    }
    if (header.width > FmfMaxSide || header.height > FmfMaxSide) {
        return false;
    }
    // Needs 64 bits: 4096 x 4096 cells in 255 layers at two bytes come to 8556380160. A 20 x 15
    // map with 2 two-byte layers needs 1200 bytes.
    const std::uint64_t cells = static_cast<std::uint64_t>(header.width) * header.height * header.layerCount;
    return cells * static_cast<std::uint64_t>(BytesPerCell(header)) <= header.payloadSize;
}

}  // namespace

FmfFile::~FmfFile() {
    FreeFmf(this);
}

void FreeFmf(FmfFile* file) {
    if (file == nullptr) {
        return;
    }
    FreeMemory(file->payload);
    // Cleared so that the destructor or a later load does not free the same buffer again.
    file->payload = nullptr;
}

int LoadFmf(FmfFile* file, const char* path) {
    if (file == nullptr) {
        return 0;
    }
    // A failed load therefore loses the previous map too. Its header stays behind, so only the
    // payload pointer tells whether a map is held.
    FreeFmf(file);
    if (path == nullptr) {
        return 0;
    }
    const PlainFileHandle handle = OpenPlainFile(path, 1, 0);
    if (handle == 0) {
        return 0;
    }
    int result = 0;
    unsigned char raw[FmfHeaderSize];
    if (ReadPlainFile(raw, FmfHeaderSize, 1, handle) == 1) {
        FmfHeader header{};
        std::memcpy(header.magic, raw, 4);
        header.payloadSize = ReadU32(raw + 4);
        header.width = ReadU32(raw + 8);
        header.height = ReadU32(raw + 12);
        header.chipWidth = raw[16];
        header.chipHeight = raw[17];
        header.layerCount = raw[18];
        header.bitsPerCell = raw[19];
        // The length is checked before allocating, so a garbage size field
        // cannot ask for more memory than the file could ever fill.
        long long fileLength = -1;
        if (HeaderIsUsable(header) && SeekPlainFile(handle, 0, 2) == 0) {
            fileLength = TellPlainFile(handle);
        }
        // A refused header or failed seek leaves the length at -1, which fails here. Extra bytes
        // after the payload are accepted. Measuring moved the position to the end, hence the seek
        // back.
        if (fileLength >= FmfHeaderSize + static_cast<long long>(header.payloadSize) &&
            SeekPlainFile(handle, FmfHeaderSize, 0) == 0) {
            unsigned char* payload = static_cast<unsigned char*>(AllocateMemory(header.payloadSize));
            if (payload != nullptr) {
                // Read as one item, so a short read does not count as 1.
                if (ReadPlainFile(payload, header.payloadSize, 1, handle) == 1) {
                    file->header = header;
                    file->payload = payload;
                    result = 1;
                } else {
                    FreeMemory(payload);
                }
            }
        }
    }
    ClosePlainFile(handle);
    return result;
}

int GetFmfCell(const FmfFile* file, int layer, int column, int row) {
    if (file == nullptr || file->payload == nullptr) {
        return -1;
    }
    const FmfHeader& header = file->header;
    if (layer < 0 || layer >= header.layerCount || column < 0 || row < 0 ||
        static_cast<std::uint32_t>(column) >= header.width || static_cast<std::uint32_t>(row) >= header.height) {
        return -1;
    }
    // Layers follow one another, each row by row: in a 20 x 15 map, layer 1, column 3, row 2 is
    // index 300 + 43 = 343, or byte 686 at two bytes per cell.
    const std::size_t layerCells = static_cast<std::size_t>(header.width) * header.height;
    const std::size_t cell = static_cast<std::size_t>(row) * header.width + static_cast<std::size_t>(column);
    if (BytesPerCell(header) == 1) {
        return file->payload[static_cast<std::size_t>(layer) * layerCells + cell];
    }
    // Every layer of a two-byte map is two bytes per cell, whatever the bits field says.
    const unsigned char* at = file->payload + (static_cast<std::size_t>(layer) * layerCells + cell) * 2;
    return at[0] | at[1] << 8;
}
