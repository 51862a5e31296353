#include "screens/bitmap_text.h"

#include "platform/platform.h"
#include "state/sprite_tables.h"

namespace {

// How a font lays out its glyphs: the centre of position i is (x + advance * i + offsetX, y + offsetY).
struct FontLayout {
    const int* glyphs;
    int advance;
    int offsetX;
    int offsetY;
};

FontLayout LargeFont(int style) {
    return {style == 1 ? FontGlyphs : Font2Glyphs, 16, 8, 10};
}

FontLayout SmallFont() {
    return {SmallFontGlyphs, 11, 5, 8};
}

// The glyph cell of a byte, or -1 for a byte that is skipped.
int GlyphCellOf(unsigned char code) {
    if (code >= 128) {
        return -1;
    }
    int cell = code;
    if (cell >= 'a' && cell <= 'z') {
        cell -= 'a' - 'A';
    }
    if (cell >= 91 && cell <= 96) {
        cell = 91;
    }
    if (cell < 17 || cell > 96) {
        return -1;
    }
    return cell;
}

void DrawGlyph(const FontLayout& font, int cell, int x, int y, int position) {
    DrawImageRotated(x + font.advance * position + font.offsetX, y + font.offsetY, 1.0, 0.0, font.glyphs[cell], 1, 0);
}

void DrawText(const FontLayout& font, int x, int y, const char* text) {
    if (text == nullptr) {
        return;
    }
    for (int i = 0; text[i] != '\0'; ++i) {
        const int cell = GlyphCellOf(static_cast<unsigned char>(text[i]));
        if (cell >= 0) {
            DrawGlyph(font, cell, x, y, i);
        }
    }
}

void DrawNumber(const FontLayout& font, int value, int x, int y, int places) {
    int digits = 1;
    for (long long power = 10; power <= value; power *= 10) {
        ++digits;
    }
    long long divisor = 1;
    for (int j = 0; j <= places && j < digits; ++j) {
        // A negative value is no number of the game; its digits still name cells of the font.
        const int digit = static_cast<int>((value / divisor) % 10);
        DrawGlyph(font, '0' + digit, x, y, places - j);
        divisor *= 10;
    }
}

}  // namespace

void DrawFontText(int x, int y, const char* text, int style) {
    DrawText(LargeFont(style), x, y, text);
}

void DrawFontNumber(int value, int x, int y, int places, int style) {
    DrawNumber(LargeFont(style), value, x, y, places);
}

void DrawSmallText(int x, int y, const char* text) {
    DrawText(SmallFont(), x, y, text);
}

void DrawSmallNumber(int value, int x, int y, int places) {
    DrawNumber(SmallFont(), value, x, y, places);
}
