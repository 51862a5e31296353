/*
 * Loads maps with LoadFmf and checks single cells through GetFmfCell, first on two stored fixtures
 * and then on maps built byte by byte. FmfBytes makes a header and payload whose stated and
 * written sizes can differ, Write puts them on disk, and LoadFmf reads them back from the working
 * directory that FmfMapTest made for the test. A load gives 1 or 0 and an unreadable cell gives
 * -1, so a refused map is checked by its result, its null payload and a read from it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "formats/fmf_map.h"

namespace {

// Builds a 20-byte header: magic at 0, payload size at 4, width at 8, height at 12, two bytes of
// 32 at 16, then layers at 18 and bits at 19. payloadSize is only what the header claims, while
// payloadBytesWritten is what follows it, so a test can make the two disagree.
std::vector<unsigned char> FmfBytes(std::uint32_t width, std::uint32_t height, int layers, int bits,
                                    std::uint32_t payloadSize, std::size_t payloadBytesWritten) {
    std::vector<unsigned char> bytes = {'F', 'M', 'F', '_'};
    // The payload size comes before width and height in the header, unlike in the parameter list.
    for (std::uint32_t v : {payloadSize, width, height}) {
        // Low byte first: a width of 0x10000 goes out as 00 00 01 00.
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }
    bytes.push_back(32);
    bytes.push_back(32);
    bytes.push_back(static_cast<unsigned char>(layers));
    bytes.push_back(static_cast<unsigned char>(bits));
    for (std::size_t i = 0; i < payloadBytesWritten; ++i) bytes.push_back(static_cast<unsigned char>(i * 7 + 1));
    return bytes;
}

class FmfMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(getcwd(oldDir_, sizeof oldDir_), nullptr);
        // mkdtemp overwrites the X's in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/fmf_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        ASSERT_EQ(chdir(dir_.c_str()), 0);
    }
    void TearDown() override {
        // Step out first, so that the working directory is not the one being removed.
        ASSERT_EQ(chdir(oldDir_), 0);
        std::string cmd = "rm -rf '" + dir_ + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    // Opening the stream truncates, so a name can be reused in a loop, and its destructor closes
    // the file before the caller loads it.
    static void Write(const char* name, const std::vector<unsigned char>& bytes) {
        std::ofstream out(name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    char oldDir_[PATH_MAX]{};
    std::string dir_;
};

TEST(FmfFixtures, EightBitCellsByLayerRowAndColumn) {
    FmfFile map;
    ASSERT_EQ(LoadFmf(&map, QUELVARIS_FIXTURES_DIR "/fmf/small8.fmf"), 1);
    EXPECT_EQ(map.header.width, 3u);
    EXPECT_EQ(map.header.height, 2u);
    EXPECT_EQ(map.header.layerCount, 2);
    EXPECT_EQ(map.header.payloadSize, 12u);
    struct Case { int layer, column, row, value; };
    // Cells run row by row within a layer: column 0 of row 1 is index 1 * 3 + 0 = 3 and holds 4.
    // The whole payload is 3 * 2 * 2 = 12 bytes.
    const Case cases[] = {
        {0, 0, 0, 1}, {0, 2, 0, 3}, {0, 0, 1, 4}, {0, 2, 1, 6},
        {1, 0, 0, 250}, {1, 2, 1, 255},
        {2, 0, 0, -1}, {4, 1, 1, -1}, {-1, 0, 0, -1},   // layers beyond the count
        {0, 3, 0, -1}, {0, 0, 2, -1}, {0, -1, 0, -1},   // cells outside the map
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetFmfCell(&map, c.layer, c.column, c.row), c.value)
            << "layer " << c.layer << " cell " << c.column << "," << c.row;
    }
}

TEST(FmfFixtures, SixteenBitCellsAreLittleEndianAndUnsigned) {
    FmfFile map;
    ASSERT_EQ(LoadFmf(&map, QUELVARIS_FIXTURES_DIR "/fmf/small16.fmf"), 1);
    struct Case { int layer, column, row, value; };
    // 0xFFFF and 0x8000 would turn negative if read as signed, and 0xFFFF would then look like the
    // -1 of a cell that is not there.
    const Case cases[] = {
        {0, 0, 0, 0x0102}, {0, 1, 1, 0x0405},
        {1, 0, 0, 0xFFFF}, {1, 1, 0, 0x8000}, {1, 1, 1, 0x1F0F},
        {2, 0, 1, 3}, {2, 1, 1, 4},
        {3, 0, 0, -1}, {4, 0, 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetFmfCell(&map, c.layer, c.column, c.row), c.value)
            << "layer " << c.layer << " cell " << c.column << "," << c.row;
    }
    FreeFmf(&map);
    EXPECT_EQ(map.payload, nullptr);
    EXPECT_EQ(GetFmfCell(&map, 0, 0, 0), -1);
}

TEST_F(FmfMapTest, DamagedMapsAreRefusedAndHoldNoPayload) {
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    std::vector<unsigned char> badMagic = FmfBytes(2, 2, 1, 8, 4, 4);
    badMagic[3] = 'X';
    std::vector<unsigned char> headerOnly = FmfBytes(2, 2, 1, 8, 4, 0);
    // Nineteen bytes, one short of a full header.
    std::vector<unsigned char> shortHeader(headerOnly.begin(), headerOnly.begin() + 19);
    // Most rows break one rule. 3 x 2 cells need 6 bytes and get 5, five layers of 4 need 20 and
    // get 16, and 4 two-byte cells need 8 and get 7. The row past FmfMaxSide has a payload that
    // fits, so only the side limit can refuse it. 0x10000 * 0x10000 is 0 in 32 bits, so a product
    // that wrapped would pass the size check.
    const Case cases[] = {
        {"empty file", {}},
        {"short header", shortHeader},
        {"wrong magic", badMagic},
        {"payload shorter than its size", FmfBytes(2, 2, 1, 8, 4, 3)},
        {"no payload at all", headerOnly},
        {"zero width", FmfBytes(0, 2, 1, 8, 4, 4)},
        {"zero height", FmfBytes(2, 0, 1, 8, 4, 4)},
        {"zero layers", FmfBytes(2, 2, 0, 8, 4, 4)},
        {"more cells than payload (8 bit)", FmfBytes(3, 2, 1, 8, 5, 5)},
        {"more layers than payload", FmfBytes(2, 2, 5, 8, 16, 16)},
        {"two-byte cells beyond payload", FmfBytes(2, 2, 1, 16, 7, 7)},
        {"garbage bits read as two bytes", FmfBytes(2, 2, 1, 3, 4, 4)},
        {"huge size field", FmfBytes(2, 2, 1, 8, 0xFFFFFFF0u, 4)},
        {"width beyond every table", FmfBytes(FmfMaxSide + 1, 1, 1, 8, FmfMaxSide + 1, FmfMaxSide + 1)},
        {"width times height overflows 32 bits", FmfBytes(0x10000, 0x10000, 1, 8, 4, 4)},
    };
    for (const Case& c : cases) {
        Write("bad.fmf", c.bytes);
        FmfFile map;
        EXPECT_EQ(LoadFmf(&map, "bad.fmf"), 0) << c.what;
        EXPECT_EQ(map.payload, nullptr) << c.what;
        EXPECT_EQ(GetFmfCell(&map, 0, 0, 0), -1) << c.what;
    }
}

TEST_F(FmfMapTest, MissingFileFailsAndAFailedLoadDropsTheOldPayload) {
    FmfFile map;
    // The working directory has changed by now, so the fixture path has to be absolute.
    ASSERT_EQ(LoadFmf(&map, QUELVARIS_FIXTURES_DIR "/fmf/small8.fmf"), 1);
    ASSERT_NE(map.payload, nullptr);
    // The map still holds the first payload here, so the null below shows that the failed load
    // itself drops it.
    EXPECT_EQ(LoadFmf(&map, "data_noenc/map/none.fmf"), 0);
    EXPECT_EQ(map.payload, nullptr);
    EXPECT_EQ(LoadFmf(&map, nullptr), 0);
}

TEST_F(FmfMapTest, ExactSizesLoadAndSixteenBitLayersFollowEachOther) {
    // A payload exactly as long as its cells, two layers of two-byte cells.
    std::vector<unsigned char> bytes = FmfBytes(2, 1, 2, 16, 8, 0);
    // Two cells in each of two layers, two bytes each, fill the 8 bytes exactly. Layer 1 starts at
    // byte 4, with 0x0A0B.
    for (int v : {0x0001, 0x0203, 0x0A0B, 0xFFFE}) {
        bytes.push_back(static_cast<unsigned char>(v & 0xFF));
        bytes.push_back(static_cast<unsigned char>(v >> 8));
    }
    Write("ok.fmf", bytes);
    FmfFile map;
    ASSERT_EQ(LoadFmf(&map, "ok.fmf"), 1);
    EXPECT_EQ(GetFmfCell(&map, 0, 0, 0), 0x0001);
    EXPECT_EQ(GetFmfCell(&map, 0, 1, 0), 0x0203);
    EXPECT_EQ(GetFmfCell(&map, 1, 0, 0), 0x0A0B);
    EXPECT_EQ(GetFmfCell(&map, 1, 1, 0), 0xFFFE);
}

TEST_F(FmfMapTest, AnyBitsFieldButEightReadsTwoByteCellsInTwoByteLayers) {
    // A bits field of 0, 24 or 32 would stretch or fold the layers; the cells stay
    // two bytes wide and so do the layers, so every read stays inside the payload.
    for (int bits : {0, 24, 32}) {
        std::vector<unsigned char> bytes = FmfBytes(2, 1, 2, bits, 8, 0);
        for (int v : {0x0102, 0x0304, 0x0506, 0x0708}) {
            bytes.push_back(static_cast<unsigned char>(v & 0xFF));
            bytes.push_back(static_cast<unsigned char>(v >> 8));
        }
        Write("bits.fmf", bytes);
        FmfFile map;
        ASSERT_EQ(LoadFmf(&map, "bits.fmf"), 1) << bits;
        EXPECT_EQ(GetFmfCell(&map, 0, 1, 0), 0x0304) << bits;
        EXPECT_EQ(GetFmfCell(&map, 1, 0, 0), 0x0506) << bits;
        EXPECT_EQ(GetFmfCell(&map, 1, 1, 0), 0x0708) << bits;
    }
}

}  // namespace
