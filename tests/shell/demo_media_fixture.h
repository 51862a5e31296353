// The demo pictures, sounds and music written once per test binary into a
// temporary folder, and a fixture that runs each test there on a started
// platform with the sound and sprite state cleared.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <vector>
#include <string>

#include "archive_writer.h"
#include "demo_data/demo_media.h"
#include "platform/platform.h"
#include "platform/test_seams.h"
#include "state/area_sprites.h"
#include "state/options.h"
#include "state/sound.h"
#include "state/sprite_tables.h"
#include "state/stage_sprites.h"

namespace demo_media_test {

// The set is written once beside the test binary and reused by every test
// process of the same build (ctest runs each test in a process of its own);
// a set written by an older binary is replaced.
struct MediaFolder {
    std::string path;
    bool written = false;
    MediaFolder() {
        namespace fs = std::filesystem;
        std::error_code error;
        const fs::path exe = fs::read_symlink("/proc/self/exe", error);
        if (error) {
            return;
        }
        const fs::path folder = exe.parent_path() / "demo-media";
        const std::string stamp = std::to_string(fs::last_write_time(exe, error).time_since_epoch().count());
        // One process writes the set while the others wait on the lock, so none
        // of them ever sees a half-written or half-replaced folder.
        const std::string lockPath = (exe.parent_path() / "demo-media.lock").string();
        const int lock = open(lockPath.c_str(), O_CREAT | O_RDWR, 0644);
        if (lock < 0 || flock(lock, LOCK_EX) != 0) {
            if (lock >= 0) close(lock);
            return;
        }
        if (ReadStamp(folder) != stamp) {
            fs::remove_all(folder, error);
            fs::create_directories(folder, error);
            if (WriteDemoMedia(folder.string().c_str()) == 0) {
                std::ofstream(folder / ".stamp") << stamp;
            }
        }
        flock(lock, LOCK_UN);
        close(lock);
        path = folder.string();
        written = ReadStamp(folder) == stamp;
    }
    static std::string ReadStamp(const std::filesystem::path& folder) {
        std::ifstream in(folder / ".stamp");
        std::string text;
        std::getline(in, text);
        return text;
    }
};

inline const MediaFolder& DemoMedia() {
    static const MediaFolder folder;
    return folder;
}

class DemoMediaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(DemoMedia().written);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(DemoMedia().path);
        ASSERT_EQ(InitPlatform(), 0);
        SetTransparentColor(255, 0, 255);
        ResetSoundState();
        ResetSpriteTables();
        ResetAreaSpritesState();
        ResetStageSpritesState();
        SoundVolume = 100;
        MusicVolume = 100;
        baseHandles_ = CountLiveHandles();
    }

    // A private copy of the set as the working folder, for tests that change files.
    void UsePrivateCopy() {
        char pattern[] = "/tmp/quelvaris-media-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        privateCopy_ = pattern;
        std::filesystem::copy(DemoMedia().path, privateCopy_, std::filesystem::copy_options::recursive);
        std::filesystem::current_path(privateCopy_);
    }

    void TearDown() override {
        ShutdownPlatform();
        ResetSoundState();
        ResetSpriteTables();
        ResetAreaSpritesState();
        ResetStageSpritesState();
        UseRealClock();
        std::filesystem::current_path(previous_);
        if (!privateCopy_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(privateCopy_, ignored);
        }
    }

    std::filesystem::path previous_;
    std::filesystem::path privateCopy_;
    int baseHandles_ = 0;
};

// Moves files out of the way for a while and puts them back at the end.
class HiddenFiles {
public:
    explicit HiddenFiles(std::initializer_list<const char*> files) {
        for (const char* file : files) {
            std::error_code error;
            std::filesystem::rename(file, std::string(file) + ".hidden", error);
            if (!error) {
                hidden_.push_back(file);
            }
        }
    }
    ~HiddenFiles() {
        for (const std::string& file : hidden_) {
            std::error_code error;
            std::filesystem::rename(file + ".hidden", file, error);
        }
    }
    HiddenFiles(const HiddenFiles&) = delete;
    HiddenFiles& operator=(const HiddenFiles&) = delete;

    std::size_t Count() const { return hidden_.size(); }

private:
    std::vector<std::string> hidden_;
};

// Moves a folder of the working copy, with its subfolders, into the data
// archive beside it ("data/se" becomes "data/se.DXA"), its entries packed or
// stored. False when a file could not be read or written.
inline bool PackFolderIntoArchive(const std::string& folder, bool packed) {
    namespace fs = std::filesystem;
    std::vector<ArchiveWriterFile> entries;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        ArchiveWriterFile file;
        file.path = fs::relative(entry.path(), folder).generic_string();
        std::ifstream in(entry.path(), std::ios::binary);
        file.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) {
            return false;
        }
        file.pack = packed;
        entries.push_back(std::move(file));
    }
    if (error || entries.empty() || !WriteArchiveFile(folder + ".DXA", entries, ArchiveWriterOptions{})) {
        return false;
    }
    fs::remove_all(folder, error);
    return !error;
}

}  // namespace demo_media_test
