// Text drawn with the default font: ASCII and Shift-JIS strings, the edge
// colour, and bytes that are no Shift-JIS character.
#include "platform_fixture.h"

namespace {

using platform_test::Channel;
using platform_test::PlatformTest;

// Draws strings on a black canvas and judges them by the pixels read back, without comparing exact
// glyph shapes. Fill and edge are drawn in white and pure red, so that CountColours can tell them
// apart. MakeCanvas both creates the target and selects it for drawing, so it must come before
// DrawTextString. The last test works apart from this fixture, in a process of its own where no
// font can be found.
class TextTest : public PlatformTest {
protected:
    struct Counts {
        int fill = 0;   // pixels in the fill colour (white)
        int edge = 0;   // pixels in the edge colour (pure red)
    };

    Counts CountColours(int target, int width, int height) {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
        EXPECT_EQ(ReadTargetPixels(target, 0, 0, width, height, pixels.data()), 0);
        Counts counts;
        for (std::uint32_t p : pixels) {
            const int r = Channel(p, 16), g = Channel(p, 8), b = Channel(p, 0);
            // Blended pixels between the two colours fall outside both tests: (255, 128, 128)
            // counts as neither fill nor edge.
            if (r > 200 && g > 200 && b > 200) counts.fill += 1;
            if (r > 200 && g < 30 && b < 30) counts.edge += 1;
        }
        return counts;
    }
};

TEST_F(TextTest, AsciiAndShiftJisStringsDrawFillAndEdge) {
    SetDefaultFontSize(16);
    SetDefaultFontWeight(3);
    SetDefaultFontStyle(2);
    struct Case {
        const char* what;
        const char* text;
    };
    const Case cases[] = {
        {"ASCII", "Hello"},
        {"Shift-JIS katakana", "\x83\x65\x83\x58\x83\x67"},   // "テスト"
        {"Shift-JIS kanji and ASCII", "\x93\xfa\x96\x7b Text"},
    };
    for (const Case& c : cases) {
        // A new canvas for each case, so pixels of an earlier string cannot raise the counts.
        const int canvas = MakeCanvas(160, 32);
        ASSERT_EQ(DrawTextString(4, 4, c.text, PackColor(255, 255, 255), PackColor(255, 0, 0)), 0) << c.what;
        const Counts counts = CountColours(canvas, 160, 32);
        EXPECT_GT(counts.fill, 20) << c.what;
        EXPECT_GT(counts.edge, 20) << c.what;
        ReleaseHandle(canvas);
    }
}

TEST_F(TextTest, LaterCharactersAdvanceToTheRight) {
    const int canvas = MakeCanvas(200, 32);
    // 81 40 is the full-width space in Shift-JIS. Four of them clear the 40-pixel strip checked
    // below if each advances by at least 10 pixels.
    DrawTextString(0, 0, "\x81\x40\x81\x40\x81\x40\x81\x40WW", PackColor(255, 255, 255), PackColor(255, 0, 0));
    // Four full-width spaces push the letters past the left part of the line.
    std::vector<std::uint32_t> left(40 * 32);
    ASSERT_EQ(ReadTargetPixels(canvas, 0, 0, 40, 32, left.data()), 0);
    for (std::uint32_t p : left) {
        EXPECT_EQ(platform_test::Rgb(p), 0u);
    }
    const Counts counts = CountColours(canvas, 200, 32);
    // Without this check the test would also pass if nothing had been drawn at all.
    EXPECT_GT(counts.fill, 10);
}

TEST_F(TextTest, BrokenAndEmptyStringsDoNotCrash) {
    const int canvas = MakeCanvas(64, 32);
    EXPECT_EQ(DrawTextString(0, 0, "", PackColor(255, 255, 255), 0), 0);
    EXPECT_EQ(DrawTextString(0, 0, "\x81", PackColor(255, 255, 255), 0), 0) << "a lead byte at the end";
    EXPECT_EQ(DrawTextString(0, 0, "\xff\xfe\xa0\x80", PackColor(255, 255, 255), 0), 0);
    // The string ends at the zero byte, so 85 is a lead byte with nothing after it, this time
    // behind a good character.
    EXPECT_EQ(DrawTextString(0, 0, "A\x85\x00", PackColor(255, 255, 255), 0), 0);
    EXPECT_EQ(DrawTextString(0, 0, nullptr, PackColor(255, 255, 255), 0), -1);
    EXPECT_GT(CountColours(canvas, 64, 32).fill, 0) << "the A before the broken byte is drawn";
}

TEST_F(TextTest, FontSizeChangesTheHeight) {
    // Returns the lowest row with a lit pixel, or 0 when nothing was drawn. Fill and edge are both
    // white here, so the edge counts towards the height.
    auto rowsUsed = [&](int size) {
        SetDefaultFontSize(size);
        const int canvas = MakeCanvas(200, 80);
        DrawTextString(0, 0, "Hj", PackColor(255, 255, 255), PackColor(255, 255, 255));
        std::vector<std::uint32_t> pixels(200 * 80);
        ReadTargetPixels(canvas, 0, 0, 200, 80, pixels.data());
        int last = 0;
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 200; ++x) {
                if (platform_test::Rgb(pixels[y * 200 + x]) != 0) last = y;
            }
        }
        ReleaseHandle(canvas);
        return last;
    };
    const int small = rowsUsed(12);
    const int large = rowsUsed(32);
    EXPECT_GT(small, 4);
    // The size grows by 20, and the lowest row has to move down by at least 9, which leaves room
    // for differences between fonts.
    EXPECT_GT(large, small + 8);
}

}  // namespace

namespace {

// Without any font the text draws nothing and nothing breaks. The font is
// looked up once per process, so this runs in a fresh process of its own.
void DrawWithoutFonts() {
    char folder[] = "/tmp/quelvaris-nofont-XXXXXX";
    // Each exit code names the step that failed: 4 the folder, 2 the platform start, 3 the
    // drawing. The parent accepts only 0.
    if (mkdtemp(folder) == nullptr) std::exit(4);
    const std::string config = std::string(folder) + "/no-fonts.conf";
    std::FILE* file = std::fopen(config.c_str(), "w");
    std::fputs("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n", file);
    std::fclose(file);
    // Has to be set before the platform starts and any font is looked up, as fontconfig reads its
    // configuration from the file named here.
    setenv("FONTCONFIG_FILE", config.c_str(), 1);
    if (InitPlatform() != 0) std::exit(2);
    const int canvas = CreateRenderTarget(64, 32, 0);
    SetRenderTarget(canvas);
    ClearTarget();
    const int result = DrawTextString(0, 0, "Hello", PackColor(255, 255, 255), PackColor(255, 0, 0));
    std::uint32_t pixels[64 * 32];
    ReadTargetPixels(canvas, 0, 0, 64, 32, pixels);
    int lit = 0;
    for (std::uint32_t p : pixels) {
        // Alpha is masked off, so an opaque black pixel does not count as lit.
        if ((p & 0xFFFFFF) != 0) lit += 1;
    }
    ShutdownPlatform();
    std::filesystem::remove_all(folder);
    // Success needs both signs: the call reports -1 and the canvas has stayed black. The process
    // has to end here, because the parent checks its exit code.
    std::exit(result == -1 && lit == 0 ? 0 : 3);
}

TEST(TextWithoutFontTest, TextDrawsNothing) {
    // This style runs the test program anew for the child, so it inherits neither threads nor a
    // font already looked up by an earlier test.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(DrawWithoutFonts(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
