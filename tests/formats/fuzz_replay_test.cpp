// Replays every kept fuzz input (seeds and former crashes) through the same
// entry functions as the fuzz targets, so the sanitizer build checks them all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/fuzz_entries.h"

namespace {

int ReplayFolder(const std::string& name, int (*entry)(const unsigned char*, std::size_t)) {
    const std::filesystem::path folder = std::filesystem::path(QUELVARIS_FIXTURES_DIR) / "fuzz" / name;
    int replayed = 0;
    if (!std::filesystem::is_directory(folder)) {
        return replayed;
    }
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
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

}  // namespace

TEST(FuzzReplay, ArchiveInputs) {
    EXPECT_GT(ReplayFolder("archive", FuzzArchiveImage), 0);   // the seeds are there
    ReplayFolder("archive-crashes", FuzzArchiveImage);
}

TEST(FuzzReplay, PackedDataInputs) {
    EXPECT_GT(ReplayFolder("decode", FuzzDecodeArchiveData), 0);
    ReplayFolder("decode-crashes", FuzzDecodeArchiveData);
}
