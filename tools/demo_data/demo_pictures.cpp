/*
 * Draws on canvases of one-byte palette indices and encodes them as BMP or PNG. Cell drawing works
 * in coordinates relative to the cell, clips to it, and passes on to the canvas, which clips again
 * to its own bounds. Colours exist only as indices until an encoder asks PaletteColor for all 256
 * entries, so both formats show an index alike. Magenta stands for the transparent background:
 * outlining takes it as empty, and no ramp may produce its exact colour. The small hash and
 * little-endian helpers here also serve the sound code.
 */
#include "demo_data/demo_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace demo_pictures {

namespace {

// Hue (degrees), saturation and value to a colour.
Rgb FromHsv(double hue, double saturation, double value) {
    // Position on the colour wheel in sixths; the whole part picks the case below. The hue must
    // not be negative. For hue 50, saturation 0.85 and value 1, h is 0.83, c 0.85, x 0.71 and m
    // 0.15, which gives 255, 219, 38.
    const double h = std::fmod(hue, 360.0) / 60.0;
    const double c = value * saturation;
    const double x = c * (1.0 - std::fabs(std::fmod(h, 2.0) - 1.0));
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(h)) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
    }
    // Raises all three channels equally, so that the strongest one equals the value.
    const double m = value - c;
    // Adding 0.5 before the cut rounds to the nearest byte; the clamp catches small floating-point
    // overshoots.
    auto byte = [](double v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); };
    return {byte(r + m), byte(g + m), byte(b + m)};
}

// Holds no brightness, because PaletteColor derives that from the shade number.
struct RampTone {
    double hue;
    double saturation;
};

// In the order of the Ramp names.
constexpr RampTone RampTones[RampCount] = {
    {0, 0.0},     {30, 0.14},  {25, 0.55},  {0, 0.78},   {26, 0.88},  {50, 0.85},  {68, 0.55},
    {100, 0.85}, {172, 0.62}, {188, 0.80}, {205, 0.50}, {222, 0.70}, {245, 0.50}, {272, 0.55},
    {305, 0.45}, {342, 0.60}, {195, 0.22}, {40, 0.35},  {215, 0.22}, {85, 0.35},  {8, 0.95},
};

}  // namespace

// The four named colours come first and the ramps start at index 4, the same layout that Shade
// computes in reverse. An index past the last ramp still gets a dark grey, as the encoders ask for
// all 256.
Rgb PaletteColor(int index) {
    if (index == Magenta) return {255, 0, 255};
    if (index == Black) return {0, 0, 0};
    if (index == White) return {255, 255, 255};
    if (index == Grey) return {128, 128, 128};
    const int k = index - 4;
    if (k < 0 || k >= RampCount * ShadeCount) return {64, 64, 64};
    const RampTone& tone = RampTones[k / ShadeCount];
    const int shade = k % ShadeCount;
    // Runs from 0 for the darkest shade to 1 for the lightest, so brightness goes from 0.10 to 1.0
    // and no ramp starts at pure black. At t = 1 the saturation is down to 0.52 of the tone's own.
    const double t = static_cast<double>(shade) / (ShadeCount - 1);
    const double value = 0.10 + 0.90 * t;
    // The lightest shades fade toward white, so each ramp also gives pastels.
    const double saturation = tone.saturation * (t > 0.7 ? 1.0 - (t - 0.7) * 1.6 : 1.0);
    Rgb c = FromHsv(tone.hue, saturation, value);
    if (c.r == 255 && c.g == 0 && c.b == 255) c.g = 1;   // never the transparent colour
    return c;
}

// Both arguments are clamped, not wrapped: a shade one too high would otherwise land on the
// darkest entry of the next ramp. Gradient relies on this at the ends of a ramp.
std::uint8_t Shade(int ramp, int shade) {
    ramp = std::clamp(ramp, 0, RampCount - 1);
    shade = std::clamp(shade, 0, ShadeCount - 1);
    return static_cast<std::uint8_t>(4 + ramp * ShadeCount + shade);
}

// The right and bottom bounds are exclusive, so x1 = 2, x2 = 5 fills three columns.
void Canvas::Fill(int x1, int y1, int x2, int y2, std::uint8_t c) {
    x1 = std::max(x1, 0);
    x2 = std::min(x2, width);
    // Must come before the memset, where a negative width would turn into a huge size.
    if (x2 <= x1) return;
    for (int y = std::max(y1, 0); y < std::min(y2, height); ++y) {
        std::memset(&pixels[static_cast<std::size_t>(y) * width + x1], c, static_cast<std::size_t>(x2 - x1));
    }
}

// Clips to the cell before shifting to canvas coordinates, so a shape that is too large cannot
// spill into the neighbouring cell. In a 32-pixel cell at x0 = 32, columns -5 to 10 become 32 to
// 42.
void Cell::Fill(int x1, int y1, int x2, int y2, std::uint8_t c) const {
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, w);
    y2 = std::min(y2, h);
    if (x2 > x1 && y2 > y1) canvas->Fill(x0 + x1, y0 + y1, x0 + x2, y0 + y2, c);
}

// Fills one span per row, measured at the row's centre. With centre 8, 8 and both radii 4, row 4
// has dy = -0.875 and a half width of 1.94, which fills columns 6 to 9.
void Cell::Ellipse(double cx, double cy, double rx, double ry, std::uint8_t c) const {
    if (rx <= 0 || ry <= 0) return;
    const int top = static_cast<int>(std::floor(cy - ry));
    const int bottom = static_cast<int>(std::ceil(cy + ry));
    for (int y = top; y <= bottom; ++y) {
        const double dy = (y + 0.5 - cy) / ry;
        // The range of rows is rounded outward, so the end rows may miss the shape; skipping them
        // also keeps the root from going negative.
        if (dy * dy > 1.0) continue;
        const double half = rx * std::sqrt(1.0 - dy * dy);
        const int left = static_cast<int>(std::lround(cx - half));
        const int right = static_cast<int>(std::lround(cx + half));
        Fill(left, y, right, y + 1, c);
    }
}

// Scanline fill with the even-odd rule; the last point joins the first. Where the outline overlaps
// itself, twice-covered areas stay empty. Fewer than three points draw nothing.
void Cell::Polygon(const std::vector<std::pair<double, double>>& points, std::uint8_t c) const {
    if (points.size() < 3) return;
    double top = points[0].second, bottom = points[0].second;
    for (const auto& p : points) {
        top = std::min(top, p.second);
        bottom = std::max(bottom, p.second);
    }
    std::vector<double> crossings;
    for (int y = static_cast<int>(std::floor(top)); y <= static_cast<int>(std::ceil(bottom)); ++y) {
        const double sy = y + 0.5;
        crossings.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const auto& a = points[i];
            const auto& b = points[(i + 1) % points.size()];
            // One end of the edge is inclusive and the other exclusive, so a corner lying exactly
            // on the scanline is not counted twice and the crossings come in pairs. Level edges
            // fail both tests, which also rules out a division by zero below.
            if ((a.second <= sy && b.second > sy) || (b.second <= sy && a.second > sy)) {
                crossings.push_back(a.first + (sy - a.second) * (b.first - a.first) / (b.second - a.second));
            }
        }
        std::sort(crossings.begin(), crossings.end());
        // Each pair bounds one inside stretch. A rectangle from 2, 2 to 6, 5 crosses row 2 at 2
        // and 6 and fills columns 2 to 5.
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            Fill(static_cast<int>(std::lround(crossings[i])), y, static_cast<int>(std::lround(crossings[i + 1])), y + 1,
                 c);
        }
    }
}

// Stamps discs about half a pixel apart, both ends included: a length of 10 takes 20 steps and 21
// discs. The minimum of one step avoids dividing by zero when both ends coincide.
void Cell::Line(double x1, double y1, double x2, double y2, double thickness, std::uint8_t c) const {
    const double length = std::hypot(x2 - x1, y2 - y1);
    const int steps = std::max(1, static_cast<int>(length * 2));
    const double r = std::max(0.5, thickness / 2.0);
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        Disc(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t, r, c);
    }
}

// Ordered dithering on a repeating 4 x 4 pattern. Thresholds run from 0.03 to 0.97, so a fraction
// of 0 never passes and 0.5 passes on 8 of the 16 pixels. The mask also works for negative
// coordinates.
double DitherThreshold(int x, int y) {
    static const int Bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (Bayer[y & 3][x & 3] + 0.5) / 16.0;
}

void Cell::Gradient(int x1, int y1, int x2, int y2, int ramp, double shadeTop, double shadeBottom) const {
    for (int y = std::max(y1, 0); y < std::min(y2, h); ++y) {
        // Measured from the unclipped y1, so a gradient that starts outside the cell keeps its
        // slope. The last row reaches shadeBottom exactly: five rows from 2 to 4 give 2, 2.5, 3,
        // 3.5, 4. A single row takes shadeTop.
        const double t = y2 - y1 > 1 ? static_cast<double>(y - y1) / (y2 - y1 - 1) : 0.0;
        const double shade = shadeTop + (shadeBottom - shadeTop) * t;
        const int low = static_cast<int>(std::floor(shade));
        const double frac = shade - low;
        for (int x = std::max(x1, 0); x < std::min(x2, w); ++x) {
            // The pattern is anchored to the canvas, not the cell, so gradients in adjoining cells
            // join without a seam.
            Put(x, y, Shade(ramp, frac > DitherThreshold(x0 + x, y0 + y) ? low + 1 : low));
        }
    }
}

void Cell::Outline(std::uint8_t c) const {
    // The cell's part of the canvas, read once; the sheets are large, so this
    // works on rows of plain bytes rather than pixel by pixel.
    const int left = std::max(0, x0), top = std::max(0, y0);
    const int right = std::min(canvas->width, x0 + w), bottom = std::min(canvas->height, y0 + h);
    // A cell wholly off the canvas ends here, before the row addresses below are formed from an
    // empty buffer.
    if (right <= left || bottom <= top) return;
    const int cw = right - left, ch = bottom - top;
    // Neighbours are read from this copy and results go to the canvas. Working in place, each new
    // outline pixel would count as part of the shape and the outline would spread across the row.
    std::vector<std::uint8_t> copy(static_cast<std::size_t>(cw) * ch);
    for (int y = 0; y < ch; ++y) {
        std::memcpy(&copy[static_cast<std::size_t>(y) * cw],
                    &canvas->pixels[static_cast<std::size_t>(top + y) * canvas->width + left], static_cast<std::size_t>(cw));
    }
    for (int y = 0; y < ch; ++y) {
        const std::uint8_t* row = &copy[static_cast<std::size_t>(y) * cw];
        // Null at the first and last row: neighbours outside the cell are ignored, so a shape
        // touching the border draws no line into the next cell.
        const std::uint8_t* above = y > 0 ? row - cw : nullptr;
        const std::uint8_t* below = y + 1 < ch ? row + cw : nullptr;
        std::uint8_t* out = &canvas->pixels[static_cast<std::size_t>(top + y) * canvas->width + left];
        for (int x = 0; x < cw; ++x) {
            // Only empty pixels can become outline, so the shape keeps its size and gains a line
            // around it. Diagonal neighbours do not count, which leaves corners open.
            if (row[x] != Magenta) continue;
            if ((x > 0 && row[x - 1] != Magenta) || (x + 1 < cw && row[x + 1] != Magenta) ||
                (above != nullptr && above[x] != Magenta) || (below != nullptr && below[x] != Magenta)) {
                out[x] = c;
            }
        }
    }
}

namespace {

// A 5 x 7 font for the codes 32-95, one byte per row, bit 4 the left column.
constexpr std::uint8_t Glyphs5x7[64][7] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04},
    {0x0A, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00}, {0x0A, 0x0A, 0x1F, 0x0A, 0x1F, 0x0A, 0x0A},
    {0x04, 0x0F, 0x14, 0x0E, 0x05, 0x1E, 0x04}, {0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03},
    {0x0C, 0x12, 0x14, 0x08, 0x15, 0x12, 0x0D}, {0x04, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}, {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08},
    {0x00, 0x04, 0x15, 0x0E, 0x15, 0x04, 0x00}, {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00},
    {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08}, {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}, {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x00},
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
    {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}, {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x04, 0x08},
    {0x02, 0x04, 0x08, 0x10, 0x08, 0x04, 0x02}, {0x00, 0x00, 0x1F, 0x00, 0x1F, 0x00, 0x00},
    {0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x08}, {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04},
    {0x0E, 0x11, 0x01, 0x0D, 0x15, 0x15, 0x0E}, {0x0E, 0x11, 0x11, 0x11, 0x1F, 0x11, 0x11},
    {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}, {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E},
    {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}, {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F},
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}, {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F},
    {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}, {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}, {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11},
    {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}, {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11},
    {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}, {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E},
    {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}, {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D},
    {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}, {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E},
    {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}, {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E},
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}, {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A},
    {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}, {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04},
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}, {0x0E, 0x08, 0x08, 0x08, 0x08, 0x08, 0x0E},
    {0x00, 0x10, 0x08, 0x04, 0x02, 0x01, 0x00}, {0x0E, 0x02, 0x02, 0x02, 0x02, 0x02, 0x0E},
    {0x04, 0x0A, 0x11, 0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F},
};

}  // namespace

// Small letters share the capitals. Other codes outside 32 to 95 and positions outside the 5 x 7
// grid read as blank, so callers need no checks of their own.
bool GlyphPixel(char ch, int column, int row) {
    // Through unsigned char, codes above 127 stay positive and fail the range test.
    int code = static_cast<unsigned char>(ch);
    if (code >= 'a' && code <= 'z') code -= 32;
    if (code < 32 || code > 95 || column < 0 || column > 4 || row < 0 || row > 6) return false;
    return (Glyphs5x7[code - 32][row] & (0x10 >> column)) != 0;
}

void DrawChar(Canvas& canvas, int x, int y, char ch, int scale, std::uint8_t color, bool edged) {
    // Pass 0 lays a black block of 3 x 3 font pixels behind each set one and pass 1 paints the
    // colour. In a single pass the black of one pixel would cover its painted neighbours. Without
    // an edge only pass 1 runs.
    for (int pass = edged ? 0 : 1; pass < 2; ++pass) {
        for (int r = 0; r < 7; ++r) {
            for (int c = 0; c < 5; ++c) {
                if (!GlyphPixel(ch, c, r)) continue;
                if (pass == 0) {
                    canvas.Fill(x + (c - 1) * scale, y + (r - 1) * scale, x + (c + 2) * scale, y + (r + 2) * scale,
                                Black);
                } else {
                    canvas.Fill(x + c * scale, y + r * scale, x + (c + 1) * scale, y + (r + 1) * scale, color);
                }
            }
        }
    }
}

void DrawTextCentered(Canvas& canvas, int cx, int cy, const std::string& text, int scale, std::uint8_t color) {
    // Each character advances 6 units, 5 of glyph and 1 of gap, and the last gap is left out. Two
    // characters at scale 2 are 22 wide and start 11 left of the centre. The black edges just fill
    // the gap between characters.
    const int width = static_cast<int>(text.size()) * 6 * scale - scale;
    int x = cx - width / 2;
    for (char ch : text) {
        DrawChar(canvas, x, cy - 7 * scale / 2, ch, scale, color, true);
        x += 6 * scale;
    }
}

// Here x, y is the top left corner of the first character, at scale 1 and without an edge.
void DrawTextAt(Canvas& canvas, int x, int y, const std::string& text, std::uint8_t color) {
    for (char ch : text) {
        DrawChar(canvas, x, y, ch, 1, color, false);
        x += 6;
    }
}

// FNV-1a, with the multiplication wrapping at 32 bits. Sheet hues, noise and melodies derive from
// it, so a change here alters the generated media.
std::uint32_t HashOf(const std::string& text) {
    std::uint32_t h = 2166136261u;
    for (char c : text) {
        // The cast gives bytes above 127 the same hash whether plain char is signed or not.
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return h;
}

bool EndsWith(const std::string& text, const char* suffix) {
    const std::size_t n = std::strlen(suffix);
    // The length test comes first, since the subtraction would wrap for a text shorter than the
    // suffix. Case matters.
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

// Bits above the low 16 are dropped.
void PutLe16(Bytes& out, unsigned v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
// Low half first: 0x12345678 is stored as 78 56 34 12.
void PutLe32(Bytes& out, std::uint32_t v) {
    PutLe16(out, v & 0xFFFF);
    PutLe16(out, v >> 16);
}
namespace {

// High byte first, as PNG fields and the zlib checksum need. The shift count must be signed for
// the loop to end below 0.
void PutBe32(Bytes& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back((v >> s) & 0xFF);
}

// The checksum PNG requires for each chunk. The first call fills a table with the remainder of
// every byte value, so later calls handle one byte per lookup.
std::uint32_t Crc32(const unsigned char* data, std::size_t size) {
    static std::uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        ready = true;
    }
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// The length counts the data alone, while the checksum covers type and data; joining both in body
// allows one checksum call. The type must have four characters. Empty data is valid and is how
// IEND is written.
void PutPngChunk(Bytes& out, const char* type, const Bytes& data) {
    PutBe32(out, static_cast<std::uint32_t>(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    PutBe32(out, Crc32(body.data(), body.size()));
}

}  // namespace

// An 8-bit palettized bottom-up BMP.
Bytes EncodeBmp8(const Canvas& canvas) {
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 takes 8, and 8 stays 8.
    const int rowBytes = (canvas.width + 3) & ~3;
    const std::uint32_t dataSize = static_cast<std::uint32_t>(rowBytes) * static_cast<std::uint32_t>(canvas.height);
    // File header, info header and 256 palette entries of 4 bytes put the pixels at byte 1078.
    const std::uint32_t offset = 14 + 40 + 256 * 4;
    Bytes out = {'B', 'M'};
    out.reserve(offset + dataSize);
    PutLe32(out, offset + dataSize);
    PutLe32(out, 0);
    PutLe32(out, offset);
    PutLe32(out, 40);
    PutLe32(out, static_cast<std::uint32_t>(canvas.width));
    // A positive height declares the rows bottom-up, which the loop from the last row to the first
    // below must match.
    PutLe32(out, static_cast<std::uint32_t>(canvas.height));
    PutLe16(out, 1);
    PutLe16(out, 8);
    PutLe32(out, 0);
    PutLe32(out, dataSize);
    PutLe32(out, 2835);
    PutLe32(out, 2835);
    PutLe32(out, 256);
    PutLe32(out, 0);
    for (int i = 0; i < 256; ++i) {
        const Rgb c = PaletteColor(i);
        // BMP palette entries are stored blue, green, red and a zero byte.
        out.insert(out.end(), {c.b, c.g, c.r, 0});
    }
    for (int y = canvas.height - 1; y >= 0; --y) {
        const std::uint8_t* row = &canvas.pixels[static_cast<std::size_t>(y) * canvas.width];
        out.insert(out.end(), row, row + canvas.width);
        for (int pad = canvas.width; pad < rowBytes; ++pad) out.push_back(0);
    }
    return out;
}

namespace {

// The zlib stream of stored blocks around the filtered rows.
Bytes StoredZlib(const Bytes& raw) {
    Bytes zlib = {0x78, 0x01};
    std::size_t offset = 0;
    // The body runs at least once, so empty input still gets the final block that the format
    // demands.
    do {
        // A stored block has a 16-bit length, hence the limit. 150000 bytes become blocks of
        // 65535, 65535 and 18930.
        const std::size_t length = std::min<std::size_t>(65535, raw.size() - offset);
        // 1 marks the last block; the remaining bits at 0 select stored data.
        zlib.push_back(offset + length == raw.size() ? 1 : 0);
        PutLe16(zlib, static_cast<unsigned>(length));
        // The length is repeated with its bits inverted, and readers reject the block if the two
        // disagree.
        PutLe16(zlib, static_cast<unsigned>(~length & 0xFFFF));
        zlib.insert(zlib.end(), raw.begin() + static_cast<long>(offset), raw.begin() + static_cast<long>(offset + length));
        offset += length;
    } while (offset < raw.size());
    // Adler-32 over the uncompressed bytes, not the blocks. Reducing at each step keeps both sums
    // far from overflow.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBe32(zlib, (b << 16) | a);
    return zlib;
}

Bytes PngStart(int width, int height, std::uint8_t colourType) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBe32(header, static_cast<std::uint32_t>(width));
    PutBe32(header, static_cast<std::uint32_t>(height));
    // Eight bits per channel or index, then the colour type: 3 for palette indices, 2 for plain
    // RGB. The zeros select standard compression and filtering and no interlacing.
    header.insert(header.end(), {8, colourType, 0, 0, 0});
    PutPngChunk(out, "IHDR", header);
    return out;
}

}  // namespace

// A palettized PNG whose zlib stream uses stored blocks (the PNG sheets are small).
Bytes EncodePng8(const Canvas& canvas) {
    Bytes raw;
    raw.reserve(static_cast<std::size_t>(canvas.width + 1) * canvas.height);
    for (int y = 0; y < canvas.height; ++y) {
        // Each PNG row starts with a filter byte; 0 means the bytes follow unchanged. It is why
        // raw reserves width + 1 per row.
        raw.push_back(0);
        const std::uint8_t* row = &canvas.pixels[static_cast<std::size_t>(y) * canvas.width];
        raw.insert(raw.end(), row, row + canvas.width);
    }
    const Bytes zlib = StoredZlib(raw);
    Bytes out = PngStart(canvas.width, canvas.height, 3);
    Bytes palette;
    for (int i = 0; i < 256; ++i) {
        const Rgb c = PaletteColor(i);
        palette.insert(palette.end(), {c.r, c.g, c.b});
    }
    // The palette has to precede the image data that refers to it.
    PutPngChunk(out, "PLTE", palette);
    PutPngChunk(out, "IDAT", zlib);
    PutPngChunk(out, "IEND", {});
    return out;
}

// Expects width * height * 3 bytes in rgb, rows from the top without padding; the size is not
// checked. True colour needs no palette chunk.
Bytes EncodePngRgb(int width, int height, const std::vector<std::uint8_t>& rgb) {
    Bytes raw;
    raw.reserve(static_cast<std::size_t>(width * 3 + 1) * height);
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const auto row = rgb.begin() + static_cast<long>(y) * width * 3;
        raw.insert(raw.end(), row, row + width * 3);
    }
    Bytes out = PngStart(width, height, 2);
    PutPngChunk(out, "IDAT", StoredZlib(raw));
    PutPngChunk(out, "IEND", {});
    return out;
}

// The path alone decides the format, and any ending other than .png yields a BMP.
Bytes EncodePicture(const std::string& path, const Canvas& canvas) {
    return EndsWith(path, ".png") ? EncodePng8(canvas) : EncodeBmp8(canvas);
}

}  // namespace demo_pictures
