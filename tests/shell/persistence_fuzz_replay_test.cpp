/*
 * Replays the kept fuzz inputs as ordinary tests. Each test names a folder under the fixtures, and
 * Replay feeds every regular, non-hidden file in it to one fuzz entry, inside a ScopedWorkDir made
 * anew for each input. Files listed by name must give an exact answer; the others need only return
 * zero or more.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "fuzz_persistence.h"
#include "support/work_dir.h"

namespace {

std::vector<unsigned char> Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every kept input of a folder through an entry; the answers of the named seeds are checked.
void Replay(const std::string& folder, int (*entry)(const std::uint8_t*, std::size_t),
            const std::map<std::string, int>& expected) {
    const std::filesystem::path path = std::filesystem::path(QUELVARIS_FIXTURES_DIR) / "fuzz" / folder;
    // With an error code the iterator does not throw: a folder that cannot be opened gives an
    // empty loop. That suits the crash folders, which expect no named file.
    std::error_code error;
    int known = 0;
    for (const auto& file : std::filesystem::directory_iterator(path, error)) {
        const std::string name = file.path().filename().string();
        if (!file.is_regular_file() || name[0] == '.') {
            continue;
        }
        SCOPED_TRACE(file.path().string());
        const std::vector<unsigned char> bytes = Bytes(file.path());
        ScopedWorkDir work;
        const int result = entry(bytes.data(), bytes.size());
        const auto answer = expected.find(name);
        if (answer != expected.end()) {
            EXPECT_EQ(result, answer->second);
            ++known;
        } else {
            EXPECT_GE(result, 0);
        }
    }
    // Counting the named seeds catches a lost one: with four expected and three found, this fails
    // even though every file replayed well.
    EXPECT_EQ(known, static_cast<int>(expected.size()));
}

// A save slot through both read modes: loaded and saved back unchanged, or refused.
TEST(PersistenceFuzzReplay, SaveSlotInputs) {
    Replay("save_slot", RunSaveSlotFuzzInput,
           {{"new_game.dat", 1}, {"late_game.dat", 1}, {"short.dat", 0}, {"bad_stage.dat", 0}});
    Replay("save_slot-crashes", RunSaveSlotFuzzInput, {});
}

TEST(PersistenceFuzzReplay, ResultFilesInputs) {
    Replay("result_files", RunResultFilesFuzzInput,
           {{"results.dat", 0}, {"balance.txt", 0}, {"counter.dat", 0}, {"garbage.dat", 0}});
    Replay("result_files-crashes", RunResultFilesFuzzInput, {});
}

}  // namespace
