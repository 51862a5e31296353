// Builds small FMF stage maps for the stage loading tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/work_dir.h"

// Keeps all layers in one flat cell array and serialises it only when asked, so edits made after
// construction reach the written file.
struct TestMap {
    int width;
    int height;
    int layers;
    int bits;
    std::vector<std::uint16_t> cells;

    TestMap(int w, int h, int l = 5, int b = 16, std::uint16_t fill = 0x10)
        : width(w), height(h), layers(l), bits(b), cells(static_cast<std::size_t>(w) * h * l, fill) {}

    void Set(int layer, int column, int row, int value) {
        // Layers follow one another, each row by row: in a 20 x 15 map, layer 1, column 3, row 2
        // is cell (15 + 2) * 20 + 3 = 343. Nothing checks the range.
        cells[(static_cast<std::size_t>(layer) * height + row) * width + column] = static_cast<std::uint16_t>(value);
    }
    // The editor's form of a chip index.
    static int Chip(int index) { return (index / 16) * 256 + index % 16; }

    std::string Bytes() const {
        std::string out = "FMF_";
        const int size = bits == 8 ? 1 : 2;
        auto u32 = [&out](unsigned v) {
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
        };
        // Counts cell bytes only, without the 20-byte header: 20 x 15 x 5 cells at 16 bits give
        // 3000.
        u32(static_cast<unsigned>(cells.size() * size));
        u32(static_cast<unsigned>(width));
        u32(static_cast<unsigned>(height));
        out += std::string{32, 32, static_cast<char>(layers), static_cast<char>(bits)};
        for (std::uint16_t v : cells) {
            // Low byte first; with 8 bits the high byte is dropped, so 0x0110 becomes 0x10.
            out.push_back(static_cast<char>(v & 0xFF));
            if (size == 2) out.push_back(static_cast<char>(v >> 8));
        }
        return out;
    }
    void Write(const ScopedWorkDir& dir, const std::string& path) const { dir.WriteFile(path, Bytes()); }
};
