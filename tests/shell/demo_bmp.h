// Reading the 8-bit BMP files of the demo set in tests: palette indices by pixel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "demo_data/demo_file.h"

namespace demo_bmp {

constexpr int Transparent = 0;   // palette index of the magenta key colour

// An 8-bit bottom-up BMP as the demo set writes it.
struct IndexedPicture {
    int width = 0;
    int height = 0;
    const unsigned char* data = nullptr;
    std::uint32_t offset = 0;
    int Index(int x, int y) const {
        const int rowBytes = (width + 3) & ~3;
        return data[offset + static_cast<std::size_t>(height - 1 - y) * rowBytes + x];
    }
};

inline std::uint32_t Le32(const std::vector<unsigned char>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

inline const DemoFile* FindFile(const DemoFiles& files, const std::string& path) {
    for (const DemoFile& f : files) {
        if (f.path == path) return &f;
    }
    return nullptr;
}

inline IndexedPicture Picture(const DemoFile& file) {
    IndexedPicture p;
    p.data = file.bytes.data();
    p.offset = Le32(file.bytes, 10);
    p.width = static_cast<int>(Le32(file.bytes, 18));
    p.height = static_cast<int>(Le32(file.bytes, 22));
    return p;
}

// Bits per pixel of the file (8 for the pictures the demo set draws as BMP).
inline int BitsPerPixel(const DemoFile& file) {
    return static_cast<int>(Le32(file.bytes, 28) & 0xFFFF);
}

}  // namespace demo_bmp
