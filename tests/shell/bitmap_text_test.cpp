// The bitmap fonts: which glyph each byte draws and where.
#include <gtest/gtest.h>

#include <vector>

#include "platform/test_seams.h"
#include "screens/bitmap_text.h"
#include "state/sprite_tables.h"

namespace {

// Draws texts and numbers with invented glyph handles and compares the recorded draws with tables
// of expected cells and centres. The fixture gives each cell the handle base + code, so a handle
// tells both the font and the cell. Trace records a single drawing call and turns its entries into
// Glyph values in drawing order. The tables list the large font only; the expected small-font
// draws are computed from them, so a new case covers both fonts.
constexpr int FontBase = 1000;
constexpr int Font2Base = 2000;
constexpr int SmallBase = 3000;

// A glyph draw: the cell it took (handle - base) and its centre.
struct Glyph {
    int handle;
    double x;
    double y;
    // Exact comparison of doubles works here because the expected centres are whole numbers.
    bool operator==(const Glyph& o) const { return handle == o.handle && x == o.x && y == o.y; }
};

// GoogleTest finds this by argument-dependent lookup, so a failed comparison prints handles and
// centres instead of raw bytes.
void PrintTo(const Glyph& g, std::ostream* os) {
    *os << "{" << g.handle << ", " << g.x << ", " << g.y << "}";
}

class BitmapTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSpriteTables();
        // 'A' is code 65, so its handles are 1065, 2065 and 3065 in the three fonts; no picture
        // needs to be loaded.
        for (int i = 0; i < GlyphCount; ++i) {
            FontGlyphs[i] = FontBase + i;
            Font2Glyphs[i] = Font2Base + i;
            SmallFontGlyphs[i] = SmallBase + i;
        }
    }
    void TearDown() override { ResetSpriteTables(); }

    // Glyph keeps only handle and centre, so the other draw settings are checked here for each
    // entry: no scaling, turning or mirroring, and transparency on. These are EXPECT checks
    // because ASSERT needs a function that returns void.
    template <typename F>
    static std::vector<Glyph> Trace(F draw) {
        StartDrawTrace();
        draw();
        StopDrawTrace();
        std::vector<Glyph> glyphs;
        for (int i = 0; i < DrawTraceCount(); ++i) {
            const DrawTraceEntry& e = DrawTraceEntries()[i];
            EXPECT_EQ(e.op, DrawOp::ImageRotated);
            EXPECT_EQ(e.scale, 1.0);
            EXPECT_EQ(e.angle, 0.0);
            EXPECT_EQ(e.transparent, 1);
            EXPECT_EQ(e.mirror, 0);
            glyphs.push_back({e.handle, e.x, e.y});
        }
        return glyphs;
    }
};

TEST_F(BitmapTextTest, TextFoldsCaseSharesOneGlyphForCodes91To96AndSkipsOtherBytesInPlace) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<Glyph> large;   // at (100, 50), style 1
    };
    // A large glyph's centre is 8 right and 10 below the start, plus 16 per place. In the "{|}~"
    // case five skipped bytes put B at place 5: 100 + 8 + 5 * 16 = 188. Its literal is split
    // because "\x7fB" would read B as another hex digit.
    const Case cases[] = {
        {"capitals and digits", "A1", {{FontBase + 'A', 108, 60}, {FontBase + '1', 124, 60}}},
        {"lower case as capitals", "az", {{FontBase + 'A', 108, 60}, {FontBase + 'Z', 124, 60}}},
        {"codes 91-96 draw cell 91", "[\\]^_`",
         {{FontBase + 91, 108, 60}, {FontBase + 91, 124, 60}, {FontBase + 91, 140, 60},
          {FontBase + 91, 156, 60}, {FontBase + 91, 172, 60}, {FontBase + 91, 188, 60}}},
        {"codes above 96 after folding are skipped", "{|}~\x7f" "B", {{FontBase + 'B', 188, 60}}},
        {"codes below 17 are skipped, 17 is drawn", "\x10\x11 ", {{FontBase + 17, 124, 60}, {FontBase + ' ', 140, 60}}},
        // "Aあい B": both bytes of these Shift-JIS pairs are 128 or more; they take their places but draw nothing.
        {"Shift-JIS bytes are skipped", "A\x82\xA0\x82\xA2 B", {{FontBase + 'A', 108, 60}, {FontBase + ' ', 188, 60},
                                                                {FontBase + 'B', 204, 60}}},
        // The rule goes by bytes: a second byte below 128 ("ド" is 0x83 0x68) is drawn as the letter it codes.
        {"a second byte below 128 is a letter", "\x83\x68", {{FontBase + 'H', 124, 60}}},
        {"an empty text", "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Trace([&] { DrawFontText(100, 50, c.text, 1); }), c.large) << c.name;
        // The small font: the same cells, 11 pixels apart, centred 5 and 8 pixels in.
        std::vector<Glyph> small;
        for (const Glyph& g : c.large) {
            // The place comes from x and not from the list index, because skipped bytes hold their
            // places. For x = 188 it is (188 - 108) / 16 = 5, so the small glyph is centred at 100
            // + 55 + 5 = 160.
            const int position = static_cast<int>(g.x - 108) / 16;
            small.push_back({g.handle - FontBase + SmallBase, 100 + 11.0 * position + 5, 58});
        }
        EXPECT_EQ(Trace([&] { DrawSmallText(100, 50, c.text); }), small) << c.name;
    }
}

TEST_F(BitmapTextTest, StyleOneSelectsTheFirstFontAndAnyOtherStyleTheSecond) {
    for (int style : {-1, 0, 1, 2}) {
        const std::vector<Glyph> glyphs = Trace([&] { DrawFontText(0, 0, "Q", style); });
        ASSERT_EQ(glyphs.size(), 1u);
        EXPECT_EQ(glyphs[0].handle, (style == 1 ? FontBase : Font2Base) + 'Q') << style;
        // Zero places still draw one digit, and numbers follow the same style rule as text.
        const std::vector<Glyph> digits = Trace([&] { DrawFontNumber(4, 0, 0, 0, style); });
        ASSERT_EQ(digits.size(), 1u);
        EXPECT_EQ(digits[0].handle, (style == 1 ? FontBase : Font2Base) + '4') << style;
    }
}

TEST_F(BitmapTextTest, NumbersAreRightAlignedWithoutLeadingZerosAndLoseDigitsBeyondTheirPlaces) {
    struct Case {
        int value;
        int places;
        std::vector<Glyph> large;   // at (10, 20), style 1
    };
    // Digits are drawn from the ones leftwards, and the table keeps that order. The ones digit is
    // centred at x + 8 + 16 * places, so places + 1 digits fit: 12345 with 2 places draws 5 at 10
    // + 8 + 32 = 50, then 4 and 3, and drops 2 and 1.
    const Case cases[] = {
        {7, 2, {{FontBase + '7', 50, 30}}},
        {0, 3, {{FontBase + '0', 66, 30}}},
        {10, 1, {{FontBase + '0', 34, 30}, {FontBase + '1', 18, 30}}},
        {12345, 2, {{FontBase + '5', 50, 30}, {FontBase + '4', 34, 30}, {FontBase + '3', 18, 30}}},
        {2147483647, 9, {{FontBase + '7', 162, 30}, {FontBase + '4', 146, 30}, {FontBase + '6', 130, 30},
                         {FontBase + '3', 114, 30}, {FontBase + '8', 98, 30}, {FontBase + '4', 82, 30},
                         {FontBase + '7', 66, 30}, {FontBase + '4', 50, 30}, {FontBase + '1', 34, 30},
                         {FontBase + '2', 18, 30}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Trace([&] { DrawFontNumber(c.value, 10, 20, c.places, 1); }), c.large) << c.value;
        std::vector<Glyph> small;
        for (const Glyph& g : c.large) {
            // The same conversion as for text, from the first centre 18: x = 50 gives place 2 and
            // a small centre of 10 + 22 + 5 = 37.
            const int position = static_cast<int>(g.x - 18) / 16;
            small.push_back({g.handle - FontBase + SmallBase, 10 + 11.0 * position + 5, 28});
        }
        EXPECT_EQ(Trace([&] { DrawSmallNumber(c.value, 10, 20, c.places); }), small) << c.value;
    }
}

}  // namespace
