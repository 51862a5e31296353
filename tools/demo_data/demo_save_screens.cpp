// The pictures that only the save and load screens load: the list's up and
// down arrows, two 32 x 32 cells each (the second a dimmed copy), drawn on the
// transparent magenta.
#include <cstdint>
#include <string>
#include <vector>

#include "demo_data/demo_files.h"

namespace {

constexpr int CellSide = 32;
constexpr int Cells = 2;

struct Colour {
    std::uint8_t r, g, b;
};
constexpr Colour Magenta {255, 0, 255};
constexpr Colour Bright {255, 230, 96};
constexpr Colour Dim {150, 130, 60};
constexpr Colour Edge {32, 24, 8};

void PutLe(std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
}

// A triangle pointing up or down in each cell, outlined so it reads on any background.
Colour ArrowPixel(int x, int y, bool up) {
    const int cell = x / CellSide;
    const int cx = x % CellSide;
    const int row = up ? y : CellSide - 1 - y;   // 0 at the tip
    const int top = 6;
    const int bottom = 25;
    if (row < top || row > bottom) {
        return Magenta;
    }
    const int half = (row - top) * 13 / (bottom - top);
    const int distance = cx < 16 ? 15 - cx : cx - 16;
    if (distance > half + 1) {
        return Magenta;
    }
    if (distance > half - 1 || row == bottom) {
        return Edge;
    }
    return cell == 0 ? Bright : Dim;
}

// An uncompressed 24-bit BMP, rows bottom-up, padded to four bytes.
std::vector<unsigned char> ArrowSheet(bool up) {
    const int width = CellSide * Cells;
    const int height = CellSide;
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    const std::uint32_t dataSize = static_cast<std::uint32_t>(rowBytes * height);
    std::vector<unsigned char> out = {'B', 'M'};
    PutLe(out, 54 + dataSize, 4);
    PutLe(out, 0, 4);
    PutLe(out, 54, 4);
    PutLe(out, 40, 4);
    PutLe(out, static_cast<std::uint32_t>(width), 4);
    PutLe(out, static_cast<std::uint32_t>(height), 4);
    PutLe(out, 1, 2);
    PutLe(out, 24, 2);
    PutLe(out, 0, 4);
    PutLe(out, dataSize, 4);
    PutLe(out, 2835, 4);
    PutLe(out, 2835, 4);
    PutLe(out, 0, 4);
    PutLe(out, 0, 4);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const Colour c = ArrowPixel(x, y, up);
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
        }
        for (int pad = width * 3; pad < rowBytes; ++pad) {
            out.push_back(0);
        }
    }
    return out;
}

}  // namespace

void AddSaveScreenPictures(DemoFiles* files) {
    files->push_back({"data/selectU.bmp", ArrowSheet(true), true});
    files->push_back({"data/selectD.bmp", ArrowSheet(false), true});
}
