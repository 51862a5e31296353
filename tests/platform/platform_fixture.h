// Shared set-up for the platform tests: a started platform in a fresh working
// folder, and small writers for the BMP, PNG and WAV files the tests load.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/test_seams.h"

namespace platform_test {

// Builds small media files in memory byte by byte, writes them to disk and runs each test on a
// platform started in an empty folder. Put16 and Put32 write the low byte first for BMP and WAV,
// Put32BigEndian the high byte first for PNG; the encoders return byte vectors that WriteBytes
// stores. PlatformTest changes the working folder before it starts the platform, so plain file
// names land in the temporary folder. It then notes the live handles in startHandles_, against
// which tests look for leaks. A derived fixture with its own SetUp must call this one first.
inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_NE(file, nullptr) << path;
    // An empty vector may have a null data pointer, so nothing is written and the file is left
    // with length zero.
    if (!bytes.empty()) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
    }
    std::fclose(file);
}

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    // A missing file and an empty one both give an empty vector.
    if (file == nullptr) {
        return bytes;
    }
    // An int, so that EOF stays distinct from the byte 0xFF.
    int c;
    while ((c = std::fgetc(file)) != EOF) {
        bytes.push_back(static_cast<std::uint8_t>(c));
    }
    std::fclose(file);
    return bytes;
}

// Low byte first; bits above the sixteenth are dropped, so 0x12345 is written as 45 23.
inline void Put16(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(value & 0xFF);
    out.push_back((value >> 8) & 0xFF);
}

inline void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

inline void Put32BigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back((value >> 24) & 0xFF);
    out.push_back((value >> 16) & 0xFF);
    out.push_back((value >> 8) & 0xFF);
    out.push_back(value & 0xFF);
}

// A picture as 0xRRGGBB values, row by row.
struct Picture {
    int width;
    int height;
    // Holds width times height values; pixel (x, y) is at y * width + x.
    std::vector<std::uint32_t> pixels;
};

inline Picture MakePicture(int width, int height, std::uint32_t color) {
    return Picture{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, color)};
}

// The right and bottom edges are exclusive: x1 = 2, x2 = 5 fills columns 2, 3 and 4. Nothing is
// clipped, so the rectangle must lie inside the picture.
inline void FillRect(Picture& picture, int x1, int y1, int x2, int y2, std::uint32_t color) {
    for (int y = y1; y < y2; ++y) {
        for (int x = x1; x < x2; ++x) {
            picture.pixels[static_cast<std::size_t>(y) * picture.width + x] = color;
        }
    }
}

// An uncompressed 24-bit bottom-up BMP.
inline std::vector<std::uint8_t> EncodeBmp(const Picture& picture) {
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes, and (15 + 3) & ~3
    // gives 16.
    const int rowBytes = (picture.width * 3 + 3) & ~3;
    const std::uint32_t dataSize = static_cast<std::uint32_t>(rowBytes * picture.height);
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    // The pixels start after a 14-byte file header and a 40-byte info header, 54 bytes in all.
    Put32(out, 54 + dataSize);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(picture.width));
    Put32(out, static_cast<std::uint32_t>(picture.height));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, dataSize);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    // A positive height in the header means the bottom row comes first.
    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t c = picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
            // BMP stores blue, green, red, the low byte of 0xRRGGBB first.
            out.push_back(c & 0xFF);
            out.push_back((c >> 8) & 0xFF);
            out.push_back((c >> 16) & 0xFF);
        }
        for (int pad = picture.width * 3; pad < rowBytes; ++pad) {
            out.push_back(0);
        }
    }
    return out;
}

inline std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            // Does without a branch: 0 - (crc & 1) is all ones when the low bit is set and zero
            // otherwise, so the polynomial is mixed in only for a set bit.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// The type must point to at least four characters. The length counts the data alone, while the
// checksum covers the type and the data, which is why both are joined in one body first.
inline void PutPngChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    Put32BigEndian(out, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    Put32BigEndian(out, Crc32(body.data(), body.size()));
}

// An RGB PNG whose zlib stream uses stored (uncompressed) blocks.
inline std::vector<std::uint8_t> EncodePng(const Picture& picture) {
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < picture.height; ++y) {
        raw.push_back(0);   // filter: none
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t c = picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
            raw.push_back((c >> 16) & 0xFF);
            raw.push_back((c >> 8) & 0xFF);
            raw.push_back(c & 0xFF);
        }
    }
    std::vector<std::uint8_t> zlib = {0x78, 0x01};
    std::size_t offset = 0;
    // A stored block holds at most 65535 bytes: 70000 bytes become one block of 65535 with flag 0
    // and one of 4465 with flag 1. The test at the end of the loop gives even an empty picture its
    // final block.
    do {
        const std::size_t length = std::min<std::size_t>(65535, raw.size() - offset);
        const bool last = offset + length == raw.size();
        zlib.push_back(last ? 1 : 0);
        Put16(zlib, static_cast<unsigned>(length));
        // Each stored length is followed by its complement: 5 is written as 05 00 FA FF.
        Put16(zlib, static_cast<unsigned>(~length & 0xFFFF));
        zlib.insert(zlib.end(), raw.begin() + static_cast<long>(offset), raw.begin() + static_cast<long>(offset + length));
        offset += length;
    } while (offset < raw.size());
    // The Adler-32 sum that closes a zlib stream. It runs over the raw rows, not over the block
    // headers; a single byte 1 gives a = 2 and b = 2.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    Put32BigEndian(zlib, (b << 16) | a);

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    Put32BigEndian(header, static_cast<std::uint32_t>(picture.width));
    Put32BigEndian(header, static_cast<std::uint32_t>(picture.height));
    // 8 bits per channel, colour type 2 for RGB, then the standard compression and filter methods
    // and no interlacing.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    PutPngChunk(out, "IHDR", header);
    PutPngChunk(out, "IDAT", zlib);
    PutPngChunk(out, "IEND", {});
    return out;
}

// A mono 16-bit PCM WAV of a square wave.
inline std::vector<std::uint8_t> EncodeWav(int milliseconds, int rate = 22050) {
    const int samples = rate * milliseconds / 1000;
    std::vector<std::uint8_t> out = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own first 8 bytes: the 44-byte header less 8 is 36, plus 2
    // bytes a sample.
    Put32(out, static_cast<std::uint32_t>(36 + samples * 2));
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, 1);
    Put32(out, static_cast<std::uint32_t>(rate));
    Put32(out, static_cast<std::uint32_t>(rate * 2));
    Put16(out, 2);
    Put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, static_cast<std::uint32_t>(samples * 2));
    for (int i = 0; i < samples; ++i) {
        // 25 samples at +8192, then 25 at -8192 (0xE000 as a signed value). A period of 50 samples
        // is 441 Hz at the default rate.
        Put16(out, (i / 25) % 2 == 0 ? 0x2000 : 0xE000);
    }
    return out;
}

// Colour part of a read-back pixel.
inline std::uint32_t Rgb(std::uint32_t argb) {
    return argb & 0x00FFFFFFu;
}

inline int Channel(std::uint32_t argb, int shift) {
    return static_cast<int>((argb >> shift) & 0xFF);
}

// A started platform in a fresh, empty working folder.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, because mkdtemp puts the generated name into it.
        char pattern[] = "/tmp/quelvaris-platform-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
        ASSERT_EQ(InitPlatform(), 0);
        // Taken after the start, so handles the platform holds for itself belong to the baseline.
        startHandles_ = CountLiveHandles();
    }

    void TearDown() override {
        ShutdownPlatform();
        // The working folder is left before it is deleted, and only after the platform has shut
        // down in it.
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        // With an error code the removal does not throw, so leftovers cannot fail a test.
        std::filesystem::remove_all(folder_, ignored);
    }

    // A target of the size, selected for drawing and cleared black.
    int MakeCanvas(int width, int height) {
        // Checks with EXPECT, as a fatal ASSERT cannot be used in a function that returns a value.
        // After a failure the caller still gets the bad handle.
        const int target = CreateRenderTarget(width, height, 1);
        EXPECT_GT(target, 0);
        EXPECT_EQ(SetRenderTarget(target), 0);
        EXPECT_EQ(ClearTarget(), 0);
        return target;
    }

    std::uint32_t PixelAt(int target, int x, int y) {
        std::uint32_t value = 0;
        EXPECT_EQ(ReadTargetPixels(target, x, y, 1, 1, &value), 0);
        return value;
    }

    std::filesystem::path folder_;
    std::filesystem::path previous_;
    int startHandles_ = 0;
};

}  // namespace platform_test
