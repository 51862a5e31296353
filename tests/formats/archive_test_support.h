// Shared pieces of the archive and data stream tests: a temporary working
// folder, archive building and whole-entry reads.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive_writer.h"
#include "formats/data_archive.h"
#include "formats/data_streams.h"

// Makes a fresh folder, works inside it, and goes back and removes it at the end.
class TemporaryWorkFolder {
public:
    // The old current folder is noted before the change, so the destructor can return there.
    // Relative paths such as "test.DXA" then land in the fresh folder.
    TemporaryWorkFolder() {
        previous_ = std::filesystem::current_path();
        // mkdtemp writes the final name over the X characters, so the pattern must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/quelvaris-formats-XXXXXX";
        const char* made = mkdtemp(pattern);
        EXPECT_NE(made, nullptr);
        path_ = made != nullptr ? made : "/tmp";
        std::filesystem::current_path(path_);
    }
    // The streams are reset while the folder still exists, and the process leaves it before it is
    // removed.
    ~TemporaryWorkFolder() {
        ResetDataStreams();
        std::filesystem::current_path(previous_);
        // With an error code the removal reports a failure instead of throwing, which would end
        // the program inside a destructor.
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    // A copy would restore and remove the same folder a second time.
    TemporaryWorkFolder(const TemporaryWorkFolder&) = delete;
    TemporaryWorkFolder& operator=(const TemporaryWorkFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

// The bytes hold the characters without a terminating zero: "bmp" gives 3.
inline std::vector<unsigned char> TextBytes(const std::string& text) {
    return std::vector<unsigned char>(text.begin(), text.end());
}

// Bytes that pack well but not trivially: runs, repeats at many distances, noise.
inline std::vector<unsigned char> PatternBytes(std::size_t size, unsigned seed) {
    // The same size and seed give the same bytes, so a test can call this again to get the
    // expected data. From index 64 on, about three bytes in four repeat one from 1 to 61 places
    // back; at 64 the farthest source is index 3, so it never reaches before the start.
    std::vector<unsigned char> bytes(size);
    unsigned state = seed * 2654435761u + 1;
    for (std::size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        const unsigned r = state >> 16;
        if (i >= 64 && r % 4 != 0) {
            bytes[i] = bytes[i - 1 - (r % 61)];
        } else {
            bytes[i] = static_cast<unsigned char>(r);
        }
    }
    return bytes;
}

// A bare file name has an empty parent path, which becomes the current folder. An older file of
// that name is replaced.
inline void WriteDiskFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    std::filesystem::create_directories(path.parent_path().empty() ? "." : path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// With encipher false the image stays plain, for tests that apply the key themselves. The layout
// is optional.
inline std::vector<unsigned char> BuildImage(const std::vector<ArchiveWriterFile>& files, int version,
                                             ArchiveLayout* layout = nullptr, bool encipher = true) {
    ArchiveWriterOptions options;
    options.version = version;
    options.encipher = encipher;
    std::vector<unsigned char> image;
    EXPECT_TRUE(BuildArchiveImage(files, options, &image, layout));
    return image;
}

// Reads a whole entry in odd-sized pieces; fails the test when it cannot be opened.
inline std::vector<unsigned char> ReadEntry(ArchiveRecord* archive, const std::string& path, bool async = false) {
    ArchiveEntryStream stream{};
    std::vector<unsigned char> bytes;
    if (OpenArchiveEntry(&stream, archive, path.c_str(), async) != 0) {
        ADD_FAILURE() << "cannot open " << path;
        return bytes;
    }
    // A 5000-byte entry takes six full reads and one of 338 bytes; the read after that returns 0
    // and ends the loop.
    unsigned char buffer[777];
    while (true) {
        const std::uint64_t got = ReadArchiveEntry(&stream, buffer, sizeof buffer);
        // An asynchronous read completes in this check, so it must come before the buffer is
        // copied.
        EXPECT_EQ(IsArchiveEntryIdle(&stream), 1);
        if (got == 0) {
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    EXPECT_EQ(IsArchiveEntryAtEnd(&stream), -1);
    CloseArchiveEntry(&stream);
    return bytes;
}

// A failed read and an empty file both come back as no bytes.
inline std::vector<unsigned char> ReadStream(const char* path) {
    unsigned char* bytes = nullptr;
    std::size_t size = 0;
    std::vector<unsigned char> result;
    if (ReadWholeDataFile(path, &bytes, &size) == 0) {
        result.assign(bytes, bytes + size);
        FreeMemory(bytes);
    }
    return result;
}
