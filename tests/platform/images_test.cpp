// Picture loading: the transparent colour, sheets cut into cells, handle
// bookkeeping, and broken files.
#include "platform_fixture.h"

namespace {

using platform_test::EncodeBmp;
using platform_test::EncodePng;
using platform_test::FillRect;
using platform_test::MakePicture;
using platform_test::Picture;
using platform_test::PlatformTest;
using platform_test::Put16;
using platform_test::Put32;
using platform_test::Put32BigEndian;
using platform_test::PutPngChunk;
using platform_test::Rgb;
using platform_test::WriteBytes;

// Tests here compare CountLiveHandles() with the inherited startHandles_, so a test has to release
// each handle it made before that last check, or it reports a leak.
class ImagesTest : public PlatformTest {};

// 4 x 4: a magenta left half and a yellow right half.
Picture KeyedPicture() {
    // Colours are written 0xRRGGBB. The rectangle runs from its left and top up to, but not
    // including, its right and bottom, so 2, 0, 4, 4 paints columns 2 and 3.
    Picture picture = MakePicture(4, 4, 0xFF00FF);
    FillRect(picture, 2, 0, 4, 4, 0xFFFF00);
    return picture;
}

TEST_F(ImagesTest, TransparentColourBecomesClearInPicturesLoadedAfterIt) {
    for (const char* name : {"keyed.bmp", "keyed.png"}) {
        const std::string path = name;
        // Both encoders get the same pixels, so one set of expected colours serves both formats.
        WriteBytes(path, path.ends_with(".png") ? EncodePng(KeyedPicture()) : EncodeBmp(KeyedPicture()));
        // A fresh start has no transparent colour.
        ShutdownPlatform();
        // Without the restart the PNG pass would begin with the magenta set in the BMP pass, and
        // its "before" picture would be keyed as well.
        ASSERT_EQ(InitPlatform(), 0);
        const int before = LoadImageFile(path.c_str());
        ASSERT_GT(before, 0) << path;
        SetTransparentColor(255, 0, 255);
        const int after = LoadImageFile(path.c_str());
        ASSERT_GT(after, 0) << path;

        const int canvas = MakeCanvas(32, 8);
        // Solid blue lies under the three 4 x 4 copies, drawn at x 0, 8 and 16. Each copy is read
        // at its own x for the magenta half and 2 further right for the yellow half: x 10 is
        // column 2 of the copy at 8.
        DrawRect(0, 0, 32, 8, PackColor(0, 0, 255), 1);
        DrawImage(0, 0, before, 1);
        DrawImage(8, 0, after, 1);
        DrawImage(16, 0, after, 0);
        EXPECT_EQ(Rgb(PixelAt(canvas, 0, 0)), 0xFF00FFu) << path << ": loaded before the colour was set";
        EXPECT_EQ(Rgb(PixelAt(canvas, 8, 0)), 0x0000FFu) << path << ": the background shows through";
        EXPECT_EQ(Rgb(PixelAt(canvas, 10, 0)), 0xFFFF00u) << path;
        EXPECT_EQ(Rgb(PixelAt(canvas, 16, 0)), 0xFF00FFu) << path << ": without the flag the picture is opaque";
        EXPECT_EQ(Rgb(PixelAt(canvas, 18, 0)), 0xFFFF00u) << path;
        ReleaseHandle(before);
        ReleaseHandle(after);
        ReleaseHandle(canvas);
        SetRenderTarget(BackBufferTarget);
    }
    EXPECT_EQ(CountLiveHandles(), startHandles_);
}

// 64 x 32: eight 16 x 16 cells, cell i filled with grey level 10 * (i + 1).
void WriteSheet(const char* path) {
    Picture picture = MakePicture(64, 32, 0);
    for (int i = 0; i < 8; ++i) {
        const std::uint32_t level = static_cast<std::uint32_t>(10 * (i + 1));
        // Cell i sits in column i % 4 and row i / 4. Cell 5 fills x 16 to 31 and y 16 to 31 with
        // level 60, so its colour is 0x3C3C3C. Each cell has its own grey, which shows up a
        // swapped or shifted cell.
        FillRect(picture, (i % 4) * 16, (i / 4) * 16, (i % 4) * 16 + 16, (i / 4) * 16 + 16,
                 (level << 16) | (level << 8) | level);
    }
    WriteBytes(path, EncodePng(picture));
}

TEST_F(ImagesTest, CellsAreCutLeftToRightTopToBottomAndOutsideCellsGetZero) {
    WriteSheet("sheet.png");
    int handles[10];
    // -7 is neither a handle nor the zero for an outside cell, so an entry that the call leaves
    // untouched fails whichever check follows.
    for (int& h : handles) h = -7;
    // Three rows of 16 need a height of 48 but the sheet has 32, so cells 8 and 9 begin at y 32,
    // outside it. The call still returns 0, because a grid that only partly fits is no failure.
    ASSERT_EQ(LoadImageCells("sheet.png", 10, 4, 3, 16, 16, handles), 0);
    for (int i = 0; i < 8; ++i) {
        EXPECT_GT(handles[i], 0) << "cell " << i;
        // Each cell needs a handle of its own, since callers release cells one at a time.
        for (int j = 0; j < i; ++j) {
            EXPECT_NE(handles[i], handles[j]);
        }
        int w = 0, h = 0;
        ASSERT_EQ(GetImageSize(handles[i], &w, &h), 0);
        EXPECT_EQ(w, 16);
        EXPECT_EQ(h, 16);
    }
    EXPECT_EQ(handles[8], 0) << "third row lies below the picture";
    EXPECT_EQ(handles[9], 0);
    // Only the eight real cells count; the two outside the picture take up no handle.
    EXPECT_EQ(CountLiveHandles(), startHandles_ + 8);

    const int canvas = MakeCanvas(16, 16);
    for (int i = 0; i < 8; ++i) {
        // Clearing between cells keeps the pixels of the previous cell from passing for this one.
        // The two opposite corners then show a cut that is off by even one pixel, as it would pick
        // up a neighbour's grey or the background.
        ClearTarget();
        DrawImage(0, 0, handles[i], 1);
        const std::uint32_t level = static_cast<std::uint32_t>(10 * (i + 1));
        EXPECT_EQ(Rgb(PixelAt(canvas, 0, 0)), (level << 16) | (level << 8) | level) << "cell " << i;
        EXPECT_EQ(Rgb(PixelAt(canvas, 15, 15)), (level << 16) | (level << 8) | level) << "cell " << i;
    }

    // Five to a row: the fifth cell of each row would start at x 64, outside.
    int wide[6];
    // Cell 4 is column 4 of row 0, at x 64, and gets zero. Cell 5 is column 0 of row 1, at x 0, y
    // 16, and is loaded. An outside cell thus keeps its place in the array, and the cells after it
    // do not move up.
    ASSERT_EQ(LoadImageCells("sheet.png", 6, 5, 2, 16, 16, wide), 0);
    EXPECT_GT(wide[3], 0);
    EXPECT_EQ(wide[4], 0);
    EXPECT_GT(wide[5], 0);
    for (int h : wide) {
        if (h != 0) ReleaseHandle(h);
    }
    ReleaseHandle(canvas);
    for (int i = 0; i < 10; ++i) {
        if (handles[i] != 0) {
            EXPECT_EQ(ReleaseHandle(handles[i]), 0);
            // Nothing is loaded between the two calls, so the number cannot have been given out
            // again and the second release has to be refused.
            EXPECT_EQ(ReleaseHandle(handles[i]), -1) << "released twice";
        }
    }
    EXPECT_EQ(CountLiveHandles(), startHandles_);
}

TEST_F(ImagesTest, ACellOutlivesItsSiblings) {
    WriteSheet("sheet.png");
    int handles[8];
    ASSERT_EQ(LoadImageCells("sheet.png", 8, 4, 2, 16, 16, handles), 0);
    // The first seven cells go before the last one is drawn. Its pixels must survive that, however
    // the cells of one sheet share their storage.
    for (int i = 0; i < 7; ++i) {
        ReleaseHandle(handles[i]);
    }
    const int canvas = MakeCanvas(16, 16);
    ASSERT_EQ(DrawImage(0, 0, handles[7], 1), 0);
    // Cell 7 has level 10 * 8 = 80, which is 0x50 in each channel.
    EXPECT_EQ(Rgb(PixelAt(canvas, 5, 5)), 0x505050u);
    ReleaseHandle(handles[7]);
    ReleaseHandle(canvas);
    EXPECT_EQ(CountLiveHandles(), startHandles_);
}

TEST_F(ImagesTest, ManyLoadAndReleasePassesLeaveNoHandles) {
    WriteSheet("sheet.png");
    WriteBytes("single.bmp", EncodeBmp(MakePicture(8, 8, 0x123456)));
    // Each pass makes ten handles: eight cells, one picture and one render target. Counting inside
    // the loop makes a leak show in the pass where it first happens, and not as a total at the
    // end.
    for (int pass = 0; pass < 300; ++pass) {
        int handles[8];
        ASSERT_EQ(LoadImageCells("sheet.png", 8, 4, 2, 16, 16, handles), 0);
        const int single = LoadImageFile("single.bmp");
        ASSERT_GT(single, 0);
        const int target = CreateRenderTarget(8, 8, 0);
        ASSERT_GT(target, 0);
        for (int h : handles) {
            ASSERT_EQ(ReleaseHandle(h), 0);
        }
        ASSERT_EQ(ReleaseHandle(single), 0);
        ASSERT_EQ(ReleaseHandle(target), 0);
        ASSERT_EQ(CountLiveHandles(), startHandles_) << "pass " << pass;
    }
    EXPECT_EQ(ReleaseHandle(0), -1);
    EXPECT_EQ(ReleaseHandle(-3), -1);
}

TEST_F(ImagesTest, BrokenPictureFilesFailCleanly) {
    const std::vector<std::uint8_t> png = EncodePng(MakePicture(16, 16, 0x336699));
    const std::vector<std::uint8_t> bmp = EncodeBmp(MakePicture(16, 16, 0x336699));
    std::vector<std::uint8_t> badCrc = png;
    // The IHDR checksum takes bytes 29 to 32, so flipping byte 30 leaves the declared size and
    // format intact and makes only the checksum wrong.
    badCrc[30] ^= 0xFF;   // inside the IHDR chunk
    std::vector<std::uint8_t> bmpHugeSize = bmp;
    bmpHugeSize[18] = 0xFF;   // width 0x...FF plus the height below, far beyond the data
    // Bytes 18 to 21 hold the width, lowest byte first. Changing the first and last of them turns
    // 16 into 0x7F0000FF, which is still positive as a signed number; the height stays 16.
    bmpHugeSize[21] = 0x7F;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // The cuts end at different stages: 8 bytes are just the PNG signature, 14 just the BMP file
    // header, and the truncated files stop further on.
    const Case cases[] = {
        {"empty.png", {}},
        {"garbage.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}},
        {"header-only.png", std::vector<std::uint8_t>(png.begin(), png.begin() + 8)},
        {"truncated.png", std::vector<std::uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2))},
        {"bad-crc.png", badCrc},
        {"header-only.bmp", std::vector<std::uint8_t>(bmp.begin(), bmp.begin() + 14)},
        {"truncated.bmp", std::vector<std::uint8_t>(bmp.begin(), bmp.begin() + 60)},
        {"huge.bmp", bmpHugeSize},
    };
    for (const Case& c : cases) {
        WriteBytes(c.name, c.bytes);
        EXPECT_EQ(LoadImageFile(c.name), -1) << c.name;
        // The fives show that a failed call itself writes zeros to the whole array, so a caller
        // cannot take stale numbers for handles.
        int handles[4] = {5, 5, 5, 5};
        EXPECT_EQ(LoadImageCells(c.name, 4, 2, 2, 8, 8, handles), -1) << c.name;
        for (int h : handles) {
            EXPECT_EQ(h, 0) << c.name;
        }
    }
    EXPECT_EQ(LoadImageFile("missing.png"), -1);
    EXPECT_EQ(LoadImageFile(nullptr), -1);
    EXPECT_EQ(CountLiveHandles(), startHandles_);
}

// A PNG with ancillary chunks (chromaticities, gamma, a text) ahead of its image data.
std::vector<std::uint8_t> PngWithAncillaryChunks() {
    const std::vector<std::uint8_t> plain = EncodePng(MakePicture(6, 5, 0x336699));
    // The signature has 8 bytes. The IHDR chunk has 25: 4 for the length, 4 for the type, 13 of
    // data and 4 for the checksum. New chunks go in at offset 33, since IHDR must stay first.
    const std::size_t ihdrEnd = 8 + 25;
    std::vector<std::uint8_t> out(plain.begin(), plain.begin() + static_cast<long>(ihdrEnd));
    std::vector<std::uint8_t> chrm;
    // The values are stored times 100000, so 31270 means 0.3127; the gamma below, 45455, is 1 /
    // 2.2 in the same form.
    for (std::uint32_t value : {31270u, 32900u, 64000u, 33000u, 30000u, 60000u, 15000u, 6000u}) {
        Put32BigEndian(chrm, value);
    }
    PutPngChunk(out, "cHRM", chrm);
    std::vector<std::uint8_t> gama;
    Put32BigEndian(gama, 45455);
    PutPngChunk(out, "gAMA", gama);
    PutPngChunk(out, "tEXt", {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'a', 'b', 'c'});
    out.insert(out.end(), plain.begin() + static_cast<long>(ihdrEnd), plain.end());
    return out;
}

TEST_F(ImagesTest, APngCutAnywhereFailsAtOnce) {
    const std::vector<std::uint8_t> png = PngWithAncillaryChunks();
    WriteBytes("whole.png", png);
    // The uncut file has to load first; otherwise the failures in the loop could come from the
    // added chunks instead of the cuts.
    const int whole = LoadImageFile("whole.png");
    ASSERT_GT(whole, 0);
    ReleaseHandle(whole);
    // The cuts run from an empty file to one that lacks just its last byte, so even a picture with
    // all its image data is refused while its end chunk is incomplete.
    for (std::size_t cut = 0; cut < png.size(); ++cut) {
        WriteBytes("cut.png", std::vector<std::uint8_t>(png.begin(), png.begin() + static_cast<long>(cut)));
        ASSERT_EQ(LoadImageFile("cut.png"), -1) << "cut at " << cut << " of " << png.size();
    }
    // Bytes after the end chunk are not part of the picture.
    std::vector<std::uint8_t> trailing = png;
    trailing.insert(trailing.end(), {1, 2, 3, 4, 5});
    WriteBytes("trailing.png", trailing);
    const int loaded = LoadImageFile("trailing.png");
    EXPECT_GT(loaded, 0);
    ReleaseHandle(loaded);
    EXPECT_EQ(CountLiveHandles(), startHandles_);
}

// A BMP header (14 + 40 bytes) with the size, bits per pixel, compression and palette entries.
std::vector<std::uint8_t> BmpHeader(std::int32_t width, std::int32_t height, int bits, int compression, int colors) {
    std::vector<std::uint8_t> out = {'B', 'M'};
    Put32(out, 0);   // file size, filled in by the caller's bytes
    Put32(out, 0);
    // The pixel data starts after the 54 header bytes and 4 bytes for each palette entry: with 256
    // colours that is 54 + 1024 = 1078.
    Put32(out, static_cast<std::uint32_t>(54 + 4 * colors));
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);
    Put16(out, static_cast<unsigned>(bits));
    Put32(out, static_cast<std::uint32_t>(compression));
    Put32(out, 0);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, static_cast<std::uint32_t>(colors));
    Put32(out, 0);
    for (int i = 0; i < colors; ++i) {
        // Entry i is the grey with level i in all three channels, so colour 7 is 0x070707.
        Put32(out, static_cast<std::uint32_t>(i * 0x010101));
    }
    return out;
}

// An 8-bit run-length coded BMP whose data ends the picture at once.
std::vector<std::uint8_t> RunLengthBmp(std::int32_t width, std::int32_t height) {
    // The file has 1078 + 4 = 1082 bytes whatever size it declares, so its length cannot show that
    // a declared size is wrong.
    std::vector<std::uint8_t> out = BmpHeader(width, height, 8, 1, 256);
    out.insert(out.end(), {4, 7, 0, 1});   // four pixels of colour 7, then the end of the picture
    return out;
}

// A PNG header declaring the size, with a little image data that could never hold it.
std::vector<std::uint8_t> PngClaiming(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> out = EncodePng(MakePicture(2, 2, 0x123456));
    for (int i = 0; i < 4; ++i) {
        // PNG numbers have the highest byte first: 60000 is 0xEA60 and becomes 00 00 EA 60. The
        // width starts at byte 16 and the height at byte 20.
        out[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
        out[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    // The checksum covers the 4 type bytes and 13 data bytes from offset 12. It must be worked out
    // after the size is patched in, or the file would be refused for a bad checksum and the size
    // would go untested.
    const std::uint32_t crc = platform_test::Crc32(out.data() + 12, 17);
    for (int i = 0; i < 4; ++i) {
        out[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    }
    return out;
}

TEST_F(ImagesTest, HugeDeclaredSizesAreRefusedBeforeDecoding) {
    std::vector<std::uint8_t> tallFlip = EncodeBmp(MakePicture(64, 64, 0xFF00FF));
    tallFlip[22 + 3] ^= 0x08;   // one bit: height 64 becomes 134,217,792
    std::vector<std::uint8_t> wideBmp = BmpHeader(60000, 60000, 24, 0, 0);
    wideBmp.resize(1024, 0x55);
    // 8000 x 8000 at 3 bytes a pixel needs 192,000,000 bytes, and the file has 3000.
    std::vector<std::uint8_t> fitsSideNotFile = BmpHeader(8000, 8000, 24, 0, 0);
    fitsSideNotFile.resize(3000, 0x55);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // 46341 is the smallest side whose square, 2,147,488,281, no longer fits a signed 32-bit
    // number. The 16 x 16385 picture has fewer pixels than the 640 x 480 one accepted below, so it
    // is its height that gets it refused.
    const Case refused[] = {
        {"rle-46341.bmp", RunLengthBmp(46341, 46341)},
        {"rle-tall.bmp", RunLengthBmp(16, 16385)},
        {"wide-60000.bmp", wideBmp},
        {"height-bit-flip.bmp", tallFlip},
        {"more-than-file.bmp", fitsSideNotFile},
        {"wide-60000.png", PngClaiming(60000, 60000)},
        {"more-than-data.png", PngClaiming(4096, 4096)},
        {"width-2-31.png", PngClaiming(0x80000000u, 1)},
    };
    WatchSdlAllocations(std::size_t{512} << 20);
    for (const Case& c : refused) {
        WriteBytes(c.name, c.bytes);
        EXPECT_EQ(LoadImageFile(c.name), -1) << c.name;
        int handles[2] = {3, 3};
        EXPECT_EQ(LoadImageCells(c.name, 2, 2, 1, 8, 8, handles), -1) << c.name;
        // The return value alone would not tell an early refusal from a late one. Decoding 8000 x
        // 8000 at 4 bytes a pixel would take 256,000,000 bytes, far above this bound of
        // 16,777,216.
        EXPECT_LT(TakeLargestSdlAllocation(), std::size_t{16} << 20) << c.name << ": decoded anyway";
    }
    WatchSdlAllocations(0);
    // Run-length coded pictures may be far larger than their files.
    WriteBytes("rle-small.bmp", RunLengthBmp(640, 480));
    const int small = LoadImageFile("rle-small.bmp");
    EXPECT_GT(small, 0);
    int w = 0, h = 0;
    EXPECT_EQ(GetImageSize(small, &w, &h), 0);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    ReleaseHandle(small);
    EXPECT_EQ(CountLiveHandles(), startHandles_);
}

TEST_F(ImagesTest, BadCellArgumentsFail) {
    WriteSheet("sheet.png");
    int handles[4];
    EXPECT_EQ(LoadImageCells("sheet.png", 4, 0, 1, 16, 16, handles), -1);
    EXPECT_EQ(LoadImageCells("sheet.png", 4, 4, 1, 0, 16, handles), -1);
    // A 100 x 100 cell is larger than the 64 x 32 sheet, so even the first cell falls outside.
    // With no cell loaded the call fails, unlike a grid that fits in part.
    EXPECT_EQ(LoadImageCells("sheet.png", 4, 4, 1, 100, 100, handles), -1) << "no cell fits";
    EXPECT_EQ(CountLiveHandles(), startHandles_);
}

}  // namespace
