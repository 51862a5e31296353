// The default font: a Japanese-capable font found through fontconfig, drawn
// with SDL2_ttf through a glyph cache (a fill and an edge picture per glyph),
// so that a frame's text allocates nothing once its glyphs were seen.
// Strings are Shift-JIS (CP932), converted with one iconv converter.
#include "platform/platform.h"
#include "platform/sdl_platform.h"
#include "platform/test_seams.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace {

// Draws strings by converting them to UTF-32 and taking each code point's fill and edge pictures
// from an open-addressed hash table, rendering those not yet there. StartText finds the font file
// and opens the converter. The setters merely record values and mark the fonts dirty; the next
// DrawTextString that gets as far as EnsureFont reopens both fonts and empties the table. Queued
// draws may refer to cached pictures, so the draw queue is flushed before the pictures are freed.
constexpr int GlyphCacheSize = 4096;   // a power of two
constexpr int ConvertChunk = 256;

// A slot is marked used even when rendering failed, so such a code point costs one attempt per
// cache lifetime and not one per draw.
struct GlyphRecord {
    Uint32 codepoint;
    bool used;
    PixelImage fill;   // pixels null: nothing to draw
    PixelImage edge;
    int advance;
};
GlyphRecord Glyphs[GlyphCacheSize];
int GlyphsUsed = 0;

// Found once per process: the lookup is slow and its answer does not change.
char FontPath[1024];
int FontIndex = 0;
bool FontLookedUp = false;

TTF_Font* FillFont = nullptr;
TTF_Font* EdgeFont = nullptr;
// Starts true so that the first draw opens the fonts; afterwards it means that the open fonts and
// cached glyphs no longer match the settings.
bool FontDirty = true;
int FontSize = 16;
int FontWeight = 6;
int FontStyle = 0;

iconv_t Converter = reinterpret_cast<iconv_t>(-1);

void LookUpFont() {
    if (FontLookedUp) {
        return;
    }
    // Set before the work, so a failed search is not repeated either; FontPath then stays empty
    // and EnsureFont refuses.
    FontLookedUp = true;
    FontPath[0] = '\0';
    if (!FcInit()) {
        return;
    }
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=ja"));
    if (pattern != nullptr) {
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        if (match != nullptr) {
            FcChar8* file = nullptr;
            // The string belongs to the match pattern, so it is copied before that pattern is
            // destroyed. The strict length test leaves room for the terminating zero.
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr &&
                std::strlen(reinterpret_cast<const char*>(file)) < sizeof(FontPath)) {
                std::strcpy(FontPath, reinterpret_cast<const char*>(file));
                int index = 0;
                if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) {
                    FontIndex = index;
                }
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcFini();
}

void ClearGlyphs() {
    FlushDrawCommands();   // queued draws may still read the glyphs
    for (GlyphRecord& glyph : Glyphs) {
        FreePixels(glyph.fill.pixels);
        FreePixels(glyph.edge.pixels);
        glyph = GlyphRecord{};
    }
    GlyphsUsed = 0;
}

void CloseFonts() {
    ClearGlyphs();
    if (FillFont != nullptr) TTF_CloseFont(FillFont);
    if (EdgeFont != nullptr) TTF_CloseFont(EdgeFont);
    FillFont = nullptr;
    EdgeFont = nullptr;
    FontDirty = true;
}

bool EnsureFont() {
    if (!FontDirty) {
        return FillFont != nullptr;
    }
    CloseFonts();
    // Must follow CloseFonts, which sets the flag again.
    FontDirty = false;
    if (FontPath[0] == '\0') {
        return false;
    }
    FillFont = TTF_OpenFontIndex(FontPath, FontSize, FontIndex);
    EdgeFont = TTF_OpenFontIndex(FontPath, FontSize, FontIndex);
    if (FillFont == nullptr || EdgeFont == nullptr) {
        CloseFonts();
        FontDirty = false;   // do not retry every frame
        return false;
    }
    const int style = FontWeight >= 7 ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL;
    TTF_SetFontStyle(FillFont, style);
    TTF_SetFontStyle(EdgeFont, style);
    // The outline makes the edge picture one pixel larger on every side, which is why
    // DrawTextString places it at x - 1, y - 1.
    TTF_SetFontOutline(EdgeFont, 1);
    return true;
}

// A glyph in white, in the compositor's form.
PixelImage RenderGlyph(TTF_Font* font, Uint32 codepoint) {
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = FontStyle == 0 ? TTF_RenderGlyph32_Solid(font, codepoint, white)
                                           : TTF_RenderGlyph32_Blended(font, codepoint, white);
    if (rendered == nullptr) {
        return PixelImage{};
    }
    // The solid glyph's colour key becomes alpha 0 here.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (surface == nullptr) {
        return PixelImage{};
    }
    const PixelImage image = PixelImageOfSurface(surface);
    SDL_FreeSurface(surface);
    return image;
}

// The returned pointer holds until a later call empties the table. That happens at 2048 used
// slots, before the lookup, so at least half the slots are free and the probe loop ends.
const GlyphRecord* FindGlyph(Uint32 codepoint) {
    if (GlyphsUsed >= GlyphCacheSize / 2) {
        ClearGlyphs();   // keeps probes short; only a text-heavy scene ever gets here
    }
    // The product wraps at 32 bits and its low 12 bits pick the slot: code point 65 starts at slot
    // 1521. A taken slot moves the search one on, wrapping from 4095 to 0.
    int slot = static_cast<int>((codepoint * 2654435761u) & (GlyphCacheSize - 1));
    while (Glyphs[slot].used) {
        if (Glyphs[slot].codepoint == codepoint) {
            return &Glyphs[slot];
        }
        slot = (slot + 1) & (GlyphCacheSize - 1);
    }
    GlyphRecord& glyph = Glyphs[slot];
    glyph.used = true;
    glyph.codepoint = codepoint;
    GlyphsUsed += 1;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    // If the metrics fail, the advance stays 0 and the pen does not move for this glyph.
    if (TTF_GlyphMetrics32(FillFont, codepoint, &minX, &maxX, &minY, &maxY, &advance) == 0) {
        glyph.advance = advance;
    }
    glyph.fill = RenderGlyph(FillFont, codepoint);
    glyph.edge = RenderGlyph(EdgeFont, codepoint);
    return &glyph;
}

}  // namespace

int StartText() {
    LookUpFont();
    if (Converter == reinterpret_cast<iconv_t>(-1)) {
        // Naming the byte order keeps a byte order mark out of the output; DrawTextString swaps to
        // the machine's order itself.
        Converter = iconv_open("UTF-32LE", "CP932");
    }
    FontDirty = true;
    return FontPath[0] != '\0' && Converter != reinterpret_cast<iconv_t>(-1) ? 0 : -1;
}

void StopText() {
    CloseFonts();
    if (Converter != reinterpret_cast<iconv_t>(-1)) {
        iconv_close(Converter);
        Converter = reinterpret_cast<iconv_t>(-1);
    }
}

int SetDefaultFontSize(int size) {
    if (size < 1) {
        return -1;
    }
    if (size != FontSize) {
        FontSize = size;
        FontDirty = true;
    }
    return 0;
}

int SetDefaultFontWeight(int weight) {
    if (weight != FontWeight) {
        FontWeight = weight;
        FontDirty = true;
    }
    return 0;
}

int SetDefaultFontStyle(int style) {
    if (style != FontStyle) {
        // The style selects solid or blended rendering in RenderGlyph, so glyphs already cached in
        // the old style must go.
        FontStyle = style;
        FontDirty = true;
    }
    return 0;
}

int DrawTextString(int x, int y, const char* text, PackedColor color, PackedColor edgeColor) {
    TraceDraw(DrawOp::Text, 0, x, y, 0, 0, 1, 0, 0, 0, color);
    if (!PlatformStarted || text == nullptr || Converter == reinterpret_cast<iconv_t>(-1) || !EnsureFont()) {
        return -1;
    }
    // Returns the shared converter to its initial state, so nothing left by an earlier string
    // affects this one.
    iconv(Converter, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(text);
    std::size_t inLeft = std::strlen(text);
    int penX = x;
    while (inLeft > 0) {
        Uint32 codepoints[ConvertChunk];
        char* out = reinterpret_cast<char*>(codepoints);
        std::size_t outLeft = sizeof(codepoints);
        const std::size_t result = iconv(Converter, &in, &inLeft, &out, &outLeft);
        const int count = static_cast<int>((sizeof(codepoints) - outLeft) / 4);
        // A bad or cut-off character is skipped only when it comes first. For two good characters
        // and a bad byte, the first round draws the two and the next round, with a count of 0,
        // steps over the byte.
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG && count == 0) {
            // A byte that is no Shift-JIS character is skipped.
            in += 1;
            inLeft -= 1;
            iconv(Converter, nullptr, nullptr, nullptr, nullptr);
            continue;
        }
        // Edges first, so that no edge covers a neighbour's fill.
        const int startX = penX;
        for (int pass = 0; pass < 2; ++pass) {
            penX = startX;
            for (int i = 0; i < count; ++i) {
                const Uint32 codepoint = SDL_SwapLE32(codepoints[i]);
                // Control characters draw nothing and take no width, so a line feed does not start
                // a new line.
                if (codepoint < 0x20) {
                    continue;
                }
                const GlyphRecord* glyph = FindGlyph(codepoint);
                if (pass == 0) {
                    DrawColouredImage(&glyph->edge, penX - 1, y - 1, edgeColor);
                } else {
                    DrawColouredImage(&glyph->fill, penX, y, color);
                }
                penX += glyph->advance;
            }
        }
    }
    return 0;
}
