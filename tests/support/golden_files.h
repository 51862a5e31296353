// The golden files of the formats the game writes, kept under
// tests/fixtures/golden/ as the game lays them out in its working directory
// (Option/..., Option/sav/...). Each was written by hand from the file's layout
// with a distinct value in every field wherever the field's range allows, so a
// reader and a writer that agree with each other but not with the layout
// (two fields swapped in both) are caught. Header-only: any test binary uses it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// The bytes of a golden file, by its path in the working directory; a missing
// file fails the test that asks for it.
inline std::string GoldenFile(const std::string& relative) {
    const std::filesystem::path path = std::filesystem::path(QUELVARIS_FIXTURES_DIR) / "golden" / relative;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "no golden file " << path.string();
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
