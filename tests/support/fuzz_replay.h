// Replays every kept input of a fuzz target (its seeds or its former crashes,
// in tests/fixtures/fuzz/<folder>/) through the target's entry function, so the
// sanitizer build checks them all. Header-only: test binaries of any layer use it.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The number of inputs replayed; each must make the entry return 0.
inline int ReplayFuzzFolder(const std::string& folder, int (*entry)(const unsigned char*, std::size_t)) {
    const std::filesystem::path path = std::filesystem::path(QUELVARIS_FIXTURES_DIR) / "fuzz" / folder;
    int replayed = 0;
    if (!std::filesystem::is_directory(path)) {
        return replayed;
    }
    for (const auto& file : std::filesystem::directory_iterator(path)) {
        if (!file.is_regular_file() || file.path().filename().string()[0] == '.') {
            continue;
        }
        SCOPED_TRACE(file.path().string());
        std::ifstream in(file.path(), std::ios::binary);
        const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(entry(bytes.data(), bytes.size()), 0);
        ++replayed;
    }
    return replayed;
}
