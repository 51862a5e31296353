// Drawing for the demo pictures: 8-bit canvases over one fixed palette of
// colour ramps, a few shape primitives, a 5 x 7 pixel font, and the BMP and
// PNG encoders. Every picture of the demo set is drawn with these.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace demo_pictures {

using Bytes = std::vector<unsigned char>;

// The fixed palette: 0 the transparent magenta, 1 black, 2 white, 3 grey,
// then RampCount ramps of ShadeCount shades each, darkest first.
constexpr std::uint8_t Magenta = 0;
constexpr std::uint8_t Black = 1;
constexpr std::uint8_t White = 2;
constexpr std::uint8_t Grey = 3;
constexpr int RampCount = 21;
constexpr int ShadeCount = 12;

// The ramps by name.
enum Ramp : int {
    RampGrey,
    RampStone,    // warm grey
    RampBrown,
    RampRed,
    RampOrange,
    RampYellow,
    RampOlive,
    RampLime,     // the player's colour
    RampTeal,
    RampCyan,
    RampSky,
    RampBlue,
    RampIndigo,
    RampViolet,
    RampPlum,
    RampRose,
    RampIce,
    RampSand,
    RampSlate,
    RampMoss,
    RampLava,
};

struct Rgb {
    std::uint8_t r, g, b;
};

Rgb PaletteColor(int index);
// Shade 0 (darkest) to ShadeCount - 1 (lightest) of a ramp; out-of-range shades are clamped.
std::uint8_t Shade(int ramp, int shade);

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    Canvas(int w, int h, std::uint8_t fill) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}

    std::uint8_t At(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height ? pixels[static_cast<std::size_t>(y) * width + x] : Magenta;
    }
    void Put(int x, int y, std::uint8_t c) {
        if (x >= 0 && y >= 0 && x < width && y < height) {
            pixels[static_cast<std::size_t>(y) * width + x] = c;
        }
    }
    // The rectangle [x1, x2) x [y1, y2), clipped to the canvas.
    void Fill(int x1, int y1, int x2, int y2, std::uint8_t c);
};

// A clip rectangle: shapes drawn through a Cell never leave it, so one
// sheet cell cannot spill into its neighbours.
struct Cell {
    Canvas* canvas;
    int x0, y0, w, h;

    void Put(int x, int y, std::uint8_t c) const {
        if (x >= 0 && y >= 0 && x < w && y < h) canvas->Put(x0 + x, y0 + y, c);
    }
    std::uint8_t At(int x, int y) const {
        return x >= 0 && y >= 0 && x < w && y < h ? canvas->At(x0 + x, y0 + y) : Magenta;
    }
    void Fill(int x1, int y1, int x2, int y2, std::uint8_t c) const;
    // Ellipse with centre (cx, cy) and radii rx, ry (cell coordinates, doubles).
    void Ellipse(double cx, double cy, double rx, double ry, std::uint8_t c) const;
    void Disc(double cx, double cy, double r, std::uint8_t c) const { Ellipse(cx, cy, r, r, c); }
    // A filled polygon (even-odd rule).
    void Polygon(const std::vector<std::pair<double, double>>& points, std::uint8_t c) const;
    // A line of the given thickness (round ends).
    void Line(double x1, double y1, double x2, double y2, double thickness, std::uint8_t c) const;
    // A vertical gradient over [x1, x2) x [y1, y2) from one shade of a ramp to
    // another, ordered-dithered between neighbouring shades.
    void Gradient(int x1, int y1, int x2, int y2, int ramp, double shadeTop, double shadeBottom) const;
    // Every transparent pixel that touches a drawn one (4 neighbours) becomes c:
    // a one-pixel outline around everything drawn in the cell.
    void Outline(std::uint8_t c) const;
};

// The 4 x 4 ordered dither threshold of a pixel, in [0, 1).
double DitherThreshold(int x, int y);

// 5 x 7 pixel glyphs for the codes 32-95 (lower case is drawn as upper case);
// scale multiplies each pixel, edged adds a one-unit black edge around it.
void DrawChar(Canvas& canvas, int x, int y, char ch, int scale, std::uint8_t color, bool edged);
// Text centred on (cx, cy), edged; scale as DrawChar.
void DrawTextCentered(Canvas& canvas, int cx, int cy, const std::string& text, int scale, std::uint8_t color);
// Text at the top-left corner (x, y) without edge, one pixel per glyph pixel.
void DrawTextAt(Canvas& canvas, int x, int y, const std::string& text, std::uint8_t color);
bool GlyphPixel(char ch, int column, int row);

std::uint32_t HashOf(const std::string& text);
bool EndsWith(const std::string& text, const char* suffix);

// Little-endian integers appended to a byte string.
void PutLe16(Bytes& out, unsigned v);
void PutLe32(Bytes& out, std::uint32_t v);

// An 8-bit palettized bottom-up BMP.
Bytes EncodeBmp8(const Canvas& canvas);
// A palettized PNG (zlib stored blocks).
Bytes EncodePng8(const Canvas& canvas);
// A truecolour PNG of rows of r, g, b bytes, top row first (zlib stored blocks).
Bytes EncodePngRgb(int width, int height, const std::vector<std::uint8_t>& rgb);
// PNG for a ".png" path, else BMP.
Bytes EncodePicture(const std::string& path, const Canvas& canvas);

}  // namespace demo_pictures
