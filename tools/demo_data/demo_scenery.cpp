// Map chips, parallax scenery, skies and weather of the six areas. The terrain
// chips take their shape from the collision shape of the same code, so what
// the player sees is what the player stands on.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "demo_data/demo_art.h"
#include "demo_maps.h"
#include "world/map_layers.h"

using namespace demo_pictures;

namespace {

constexpr double Pi = 3.14159265358979;

enum class Surface { Bricks, Plates, Rock };
enum class Skyline { Peaks, Hills, Towers, Trees, Clouds, Crystals };

struct LayerLook {
    Skyline shape;
    int ramp;
    double shade;
    double horizon;    // y of the ridge line in the 512-pixel outdoor half
    double height;     // ridge amplitude
};

// The look of an area: the play field's blocks, the back layer, the sky and
// the three scenery layers (far to near), outdoors and indoors.
struct AreaStyle {
    Surface surface;
    int block;          // ramp of the front blocks
    int blockShade;     // their middle shade
    int edge;           // ramp of the light top edge
    int back;           // ramp of the back chip layer and of the indoor walls
    int sky;            // ramp of the sky
    double skyTop, skyBottom;
    int glow;           // ramp of the sun or the horizon glow
    LayerLook layers[3];
};

const AreaStyle AreaStyles[6] = {
    // 1: the frozen landing zone.
    {Surface::Bricks, RampSlate, 5, RampIce, RampSlate, RampSky, 5.5, 10.5, RampYellow,
     {{Skyline::Peaks, RampIce, 8.5, 250, 120}, {Skyline::Hills, RampSlate, 6.5, 330, 50},
      {Skyline::Trees, RampSlate, 4.0, 390, 60}}},
    // 2: flooded factory halls.
    {Surface::Plates, RampTeal, 4, RampCyan, RampTeal, RampTeal, 3.0, 8.0, RampCyan,
     {{Skyline::Towers, RampSlate, 6.5, 260, 110}, {Skyline::Towers, RampTeal, 4.5, 330, 70},
      {Skyline::Hills, RampTeal, 3.0, 400, 30}}},
    // 3: tunnels under the forest.
    {Surface::Rock, RampBrown, 4, RampMoss, RampBrown, RampOlive, 4.0, 9.0, RampOrange,
     {{Skyline::Hills, RampMoss, 6.5, 270, 70}, {Skyline::Trees, RampMoss, 4.5, 330, 90},
      {Skyline::Trees, RampOlive, 3.0, 390, 60}}},
    // 4: the tower above the clouds.
    {Surface::Bricks, RampSand, 6, RampSand, RampSand, RampBlue, 5.0, 10.5, RampYellow,
     {{Skyline::Clouds, RampIce, 10.0, 300, 40}, {Skyline::Towers, RampSand, 7.5, 300, 140},
      {Skyline::Clouds, RampSky, 9.0, 400, 30}}},
    // 5: furnaces of the old machine.
    {Surface::Plates, RampGrey, 4, RampOrange, RampStone, RampLava, 1.5, 5.5, RampOrange,
     {{Skyline::Peaks, RampRed, 3.5, 280, 100}, {Skyline::Towers, RampGrey, 3.0, 320, 100},
      {Skyline::Hills, RampGrey, 2.0, 400, 30}}},
    // 6: where it all began.
    {Surface::Rock, RampViolet, 4, RampPlum, RampIndigo, RampIndigo, 1.5, 6.0, RampPlum,
     {{Skyline::Crystals, RampViolet, 5.5, 260, 130}, {Skyline::Crystals, RampPlum, 4.0, 330, 90},
      {Skyline::Hills, RampIndigo, 2.5, 400, 30}}},
};

// A value in [0, 1) for integer coordinates, the same on every run.
double Noise(int x, int y, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFF) / 65536.0;
}

// ---- Terrain chips -------------------------------------------------------------

// Chips of the back layer that mark doors, checkpoints and save points
// (the demo maps place them; no collision code uses these numbers).
constexpr int FirstMarkChip = DemoDoorLeftLowerChip;

// The surface of a block pattern at a pixel: its shade offset from the middle.
int SurfaceShade(Surface surface, int x, int y, int seed) {
    switch (surface) {
    case Surface::Bricks: {
        const int row = y / 8;
        const int bx = x + (row % 2) * 8;
        if (y % 8 == 7 || bx % 16 == 15) return -2;                   // mortar
        return Noise(bx / 16, row, seed) < 0.3 ? -1 : (y % 8 == 0 ? 1 : 0);
    }
    case Surface::Plates: {
        const int px = x % 16, py = y % 16;
        if (px == 15 || py == 15) return -2;
        if (px == 0 || py == 0) return 1;
        if ((px == 3 || px == 12) && (py == 3 || py == 12)) return 2;  // rivets
        return 0;
    }
    case Surface::Rock:
    default: {
        const double n = Noise(x / 4, y / 4, seed) + 0.5 * Noise(x / 2, y / 2, seed + 1);
        return n < 0.35 ? -1 : (n > 1.2 ? 1 : 0);
    }
    }
}

void DrawTerrainChip(const Cell& cell, int code, const AreaStyle& style, bool backLayer, int seed) {
    int shapeCode = code;
    bool inner = false;   // a block inside a solid mass: no light edge
    if (code == DemoIceBlockChip && !backLayer) {
        AreaStyle ice = style;
        ice.surface = Surface::Plates;
        ice.block = RampIce;
        ice.blockShade = 8;
        ice.edge = RampIce;
        DrawTerrainChip(cell, 1, ice, false, seed);
        return;
    }
    if (code >= 33 && code <= 47) shapeCode = code - 32;
    if (code == 49) {
        shapeCode = 1;
        inner = true;
    }
    if (code >= 50 && code <= 63) shapeCode = code - 32;
    if (shapeCode < 1 || shapeCode > 31 || shapeCode == 16 || shapeCode == 17) return;
    short floorLeft = 0, floorRight = 0, ceilingLeft = 32, ceilingRight = 32;
    TileShape(shapeCode, &floorLeft, &floorRight, &ceilingLeft, &ceilingRight);
    const bool floorShape = shapeCode <= 15;
    const int middle = backLayer ? std::max(1, style.blockShade - 3) : style.blockShade;
    for (int x = 0; x < 32; ++x) {
        const double t = (x + 0.5) / 32.0;
        const double floorY = floorLeft + (floorRight - floorLeft) * t;
        const double ceilingY = ceilingLeft + (ceilingRight - ceilingLeft) * t;
        for (int y = 0; y < 32; ++y) {
            if (y + 0.5 < floorY || y + 0.5 >= ceilingY) continue;
            int shade = middle + (backLayer ? SurfaceShade(style.surface, x, y, seed) / 2
                                            : SurfaceShade(style.surface, x, y, seed));
            std::uint8_t color = Shade(style.block, shade);
            if (!backLayer) {
                // The walkable top edge is light, the underside of a ceiling dark.
                if (floorShape && !inner && y + 0.5 - floorY < 3.0) {
                    color = Shade(style.edge, y + 0.5 - floorY < 1.5 ? 11 : 9);
                } else if (!floorShape && ceilingY - (y + 0.5) < 2.0) {
                    color = Shade(style.block, 1);
                }
            } else {
                color = Shade(style.back, shade);
            }
            cell.Put(x, y, color);
        }
    }
}

// Pushing strips, hurting bands and water, in the regions where they act.
void DrawSpecialChip(const Cell& cell, int code) {
    auto stripes = [&](int x1, int y1, int x2, int y2, int rampA, int rampB) {
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) cell.Put(x, y, ((x + y) / 4) % 2 == 0 ? Shade(rampA, 9) : Shade(rampB, 1));
    };
    auto arrow = [&](double cx, double cy, int direction) {   // direction 0 right, 1 down, 2 left, 3 up
        const double s = 4;
        std::vector<std::pair<double, double>> p = {{s, 0}, {-s, -s}, {-s, s}};
        for (auto& q : p) {
            const double a = direction * Pi / 2;
            q = {cx + q.first * std::cos(a) - q.second * std::sin(a), cy + q.first * std::sin(a) + q.second * std::cos(a)};
        }
        cell.Polygon(p, White);
    };
    switch (code) {
    case 72: stripes(0, 24, 32, 32, RampYellow, RampGrey); arrow(16, 28, 3); break;
    case 73: stripes(0, 0, 32, 16, RampYellow, RampGrey); arrow(16, 8, 1); break;
    case 74: stripes(24, 0, 32, 32, RampYellow, RampGrey); arrow(28, 16, 2); break;
    case 75: stripes(0, 0, 8, 32, RampYellow, RampGrey); arrow(4, 16, 0); break;
    case 76:
    case 77: {
        const bool across = code == 76;
        for (int i = 0; i < 32; ++i) {
            for (int k = 8; k < 24; ++k) {
                const double wave = 16 + 5 * std::sin(i * Pi / 4);
                const int x = across ? i : k, y = across ? k : i;
                const std::uint8_t c = std::fabs(k - wave) < 1.5 ? White : Shade(RampRed, 6 + (k + i) % 3);
                cell.Put(x, y, c);
            }
        }
        break;
    }
    case 78:
    case 79: {
        const bool across = code == 78;
        for (int i = 0; i < 32; ++i) {
            for (int k = 8; k < 24; ++k) {
                const int x = across ? i : k, y = across ? k : i;
                const bool crest = k < 10 || ((i + k * 3) % 11 == 0);
                cell.Put(x, y, crest ? Shade(RampIce, 11) : Shade(RampBlue, 6 + ((i / 4 + k / 3) % 2)));
            }
        }
        break;
    }
    default: break;
    }
}

void DrawArrow(const Cell& cell, double cx, double cy, double size, bool left, std::uint8_t fill) {
    const double d = left ? -1 : 1;
    cell.Polygon({{cx + d * size, cy},
                  {cx, cy - size},
                  {cx, cy - size * 0.45},
                  {cx - d * size, cy - size * 0.45},
                  {cx - d * size, cy + size * 0.45},
                  {cx, cy + size * 0.45},
                  {cx, cy + size}},
                 fill);
}

// The marks of the back layer: door openings with their frames and arrows, the
// checkpoint pad and the save point terminal.
void DrawMarkChip(const Cell& cell, int index) {
    const int mark = index - FirstMarkChip;
    switch (mark) {
    case 0:   // lower half of a door leaving left: opening, frame on its inner side, arrow
    case 2: {
        const bool left = mark == 0;
        cell.Gradient(0, 0, 32, 32, RampIndigo, 1.0, 0.0);
        const int frameX = left ? 26 : 0;
        cell.Fill(frameX, 0, frameX + 6, 32, Shade(RampYellow, 8));
        cell.Fill(left ? frameX : frameX + 4, 0, left ? frameX + 2 : frameX + 6, 32, Shade(RampYellow, 4));
        cell.Fill(0, 30, 32, 32, Shade(RampYellow, 6));
        DrawArrow(cell, left ? 12 : 20, 14, 9, left, Shade(RampYellow, 11));
        break;
    }
    case 1:   // upper half of a door: the lintel with its lamp
    case 3: {
        const bool left = mark == 1;
        cell.Gradient(0, 0, 32, 32, RampIndigo, 2.0, 1.0);
        const int frameX = left ? 26 : 0;
        cell.Fill(frameX, 0, frameX + 6, 32, Shade(RampYellow, 8));
        cell.Fill(0, 0, 32, 6, Shade(RampYellow, 8));
        cell.Fill(0, 4, 32, 6, Shade(RampYellow, 4));
        cell.Disc(16, 14, 4, Shade(RampLime, 11));
        cell.Disc(16, 14, 2, White);
        break;
    }
    case 4: {   // checkpoint: a pad with a beacon
        cell.Fill(15, 8, 17, 28, Shade(RampGrey, 8));
        cell.Disc(16, 7, 4, Shade(RampCyan, 10));
        cell.Disc(16, 7, 2, White);
        cell.Ellipse(16, 29, 14, 3, Shade(RampCyan, 8));
        cell.Ellipse(16, 29, 9, 1.5, White);
        break;
    }
    case 5: {   // save point: the terminal body
        cell.Fill(4, 4, 28, 32, Shade(RampGrey, 7));
        cell.Fill(6, 6, 26, 20, Shade(RampYellow, 3));
        DrawTextAt(*cell.canvas, cell.x0 + 7, cell.y0 + 9, "SAV", Shade(RampYellow, 11));
        cell.Fill(8, 24, 24, 27, Shade(RampYellow, 9));
        cell.Fill(2, 30, 30, 32, Shade(RampGrey, 9));
        break;
    }
    case 6: {   // save point: the sign above it
        cell.Disc(16, 18, 10, Shade(RampYellow, 9));
        cell.Disc(16, 18, 7, Shade(RampYellow, 4));
        DrawChar(*cell.canvas, cell.x0 + 14, cell.y0 + 15, 'S', 1, White, false);
        cell.Fill(15, 28, 17, 32, Shade(RampGrey, 7));
        break;
    }
    default: break;
    }
}

Canvas DrawChipSheet(const AreaStyle& style, bool backLayer, int area, int brighten) {
    Canvas canvas(512, 512, Magenta);
    for (int index = 0; index < 256; ++index) {
        const Cell cell{&canvas, (index % 16) * 32, (index / 16) * 32, 32, 32};
        if (index >= FirstMarkChip && index < FirstMarkChip + DemoMarkChipCount) {
            DrawMarkChip(cell, index);
        } else if (index >= 72 && index <= 79) {
            DrawSpecialChip(cell, index);
        } else {
            AreaStyle lit = style;
            lit.blockShade += brighten;
            DrawTerrainChip(cell, brighten > 0 ? 1 : index, lit, backLayer, area * 31 + index);
        }
    }
    return canvas;
}

// ---- Scenery ---------------------------------------------------------------------

// A ridge line periodic over 1024 pixels, so the layers wrap without a seam.
double Ridge(const LayerLook& look, double x, int seed) {
    const double u = x * 2 * Pi / 1024.0;
    const double s = seed * 1.7;
    switch (look.shape) {
    case Skyline::Peaks: {
        double y = 0;
        for (int k : {3, 5, 8}) {
            const double phase = std::fmod(k * u + s * k, 2 * Pi) / (2 * Pi);
            y += (1.0 - 2.0 * std::fabs(phase - 0.5)) / k * 3.0;   // triangle waves: sharp peaks
        }
        return look.horizon - look.height * (y / 1.6 - 0.3);
    }
    case Skyline::Hills:
    case Skyline::Clouds:
        return look.horizon - look.height * (0.5 + 0.3 * std::sin(2 * u + s) + 0.2 * std::sin(5 * u + 2 * s));
    default:
        return look.horizon;
    }
}

// One outdoor layer into the top 512 rows of the sheet: the skyline and the
// ground below it, lighter at the top so the shapes read against each other.
void DrawOutdoorLayer(Canvas& sheet, const LayerLook& look, int seed) {
    const Cell all{&sheet, 0, 0, 1024, 512};
    for (int x = 0; x < 1024; ++x) {
        double top = Ridge(look, x, seed);
        if (look.shape == Skyline::Clouds) {
            top += 6 * std::sin(x * 2 * Pi / 64.0 + seed);
        }
        const int y0 = std::max(0, static_cast<int>(top));
        for (int y = y0; y < 512; ++y) {
            const double depth = std::min(1.0, (y - top) / 160.0);
            double shade = look.shade - 1.5 * depth;
            if (y - top < 2) shade += 1.5;
            const int low = static_cast<int>(std::floor(shade));
            sheet.Put(x, y, Shade(look.ramp, shade - low > DitherThreshold(x, y) ? low + 1 : low));
        }
    }
    auto shape = [&](double cx, double base, double w, double h, int kind) {
        const std::uint8_t body = Shade(look.ramp, look.shade - 0.5);
        const std::uint8_t light = Shade(look.ramp, look.shade + 1.5);
        for (int copy = -1; copy <= 1; ++copy) {
            const double x = cx + copy * 1024;
            if (kind == 0) {   // a tower with a flat roof and windows
                all.Fill(static_cast<int>(x - w / 2), static_cast<int>(base - h), static_cast<int>(x + w / 2),
                         static_cast<int>(base + 4), body);
                all.Fill(static_cast<int>(x - w / 2), static_cast<int>(base - h), static_cast<int>(x + w / 2),
                         static_cast<int>(base - h + 3), light);
                for (double wy = base - h + 12; wy < base - 8; wy += 16)
                    for (double wx = x - w / 2 + 6; wx < x + w / 2 - 6; wx += 12)
                        all.Fill(static_cast<int>(wx), static_cast<int>(wy), static_cast<int>(wx + 4),
                                 static_cast<int>(wy + 6), Shade(look.ramp, look.shade + 1));
            } else if (kind == 1) {   // a tree: trunk and a layered crown
                all.Fill(static_cast<int>(x - 3), static_cast<int>(base - h * 0.3), static_cast<int>(x + 3),
                         static_cast<int>(base + 4), Shade(RampBrown, look.shade - 1));
                for (int layer = 0; layer < 3; ++layer) {
                    const double ty = base - h * 0.25 - layer * h * 0.22;
                    all.Polygon({{x, ty - h * 0.38}, {x - w / 2 + layer * 3, ty}, {x + w / 2 - layer * 3, ty}},
                                layer == 2 ? light : body);
                }
            } else {   // a crystal spire
                all.Polygon({{x, base - h}, {x - w / 2, base + 4}, {x + w / 2, base + 4}}, body);
                all.Polygon({{x, base - h}, {x + w / 6, base + 4}, {x + w / 2, base + 4}}, light);
            }
        }
    };
    const int count = look.shape == Skyline::Towers ? 7 : look.shape == Skyline::Trees ? 14 : 6;
    for (int i = 0; i < count; ++i) {
        const double cx = (i + 0.3 * Noise(i, 1, seed)) * 1024.0 / count;
        const double h = look.height * (0.6 + 0.6 * Noise(i, 2, seed));
        const double base = Ridge(look, cx, seed) + 6;
        if (look.shape == Skyline::Towers) shape(cx, base, 40 + 40 * Noise(i, 3, seed), h, 0);
        if (look.shape == Skyline::Trees) shape(cx, base, 30 + 20 * Noise(i, 3, seed), h, 1);
        if (look.shape == Skyline::Crystals) shape(cx, base, 30 + 30 * Noise(i, 3, seed), h, 2);
    }
}

// Far clouds drifting in the sky half of the far layer.
void DrawClouds(Canvas& sheet, int ramp, int seed) {
    const Cell all{&sheet, 0, 0, 1024, 512};
    for (int i = 0; i < 7; ++i) {
        const double cx = i * 1024.0 / 7 + 60 * Noise(i, 5, seed);
        const double cy = 50 + 120 * Noise(i, 6, seed);
        for (int copy = -1; copy <= 1; ++copy) {
            for (int puff = 0; puff < 5; ++puff) {
                const double px = cx + copy * 1024 + (puff - 2) * 22;
                const double r = 14 + 10 * Noise(i, puff, seed + 3);
                all.Ellipse(px, cy - (puff == 2 ? 8 : 0), r * 1.3, r * 0.7, Shade(ramp, 10));
            }
            all.Ellipse(cx + copy * 1024, cy + 6, 60, 6, Shade(ramp, 9));
        }
    }
}

// The indoor half (rows 512-1023): the far layer is a whole wall of large,
// quiet panels; the nearer layers are pillars and girders with gaps between.
void DrawIndoorLayer(Canvas& sheet, const AreaStyle& style, int layer) {
    const Cell half{&sheet, 0, 512, 1024, 512};
    const int ramp = style.back;
    if (layer == 0) {
        half.Gradient(0, 0, 1024, 512, ramp, 2.6, 1.2);
        for (int py = 0; py < 512; py += 128) {
            for (int px = 0; px < 1024; px += 128) {
                half.Fill(px, py, px + 128, py + 2, Shade(ramp, 3));
                half.Fill(px, py, px + 2, py + 128, Shade(ramp, 3));
                half.Fill(px + 2, py + 126, px + 128, py + 128, Shade(ramp, 1));
                if (Noise(px, py, layer) < 0.3) {   // a dim lamp here and there
                    half.Disc(px + 64, py + 40, 5, Shade(style.glow, 6));
                }
            }
        }
    } else if (layer == 1) {
        for (int px = 64; px < 1024; px += 256) {
            half.Fill(px, 0, px + 40, 512, Shade(ramp, 3));
            half.Fill(px, 0, px + 4, 512, Shade(ramp, 4));
            half.Fill(px + 36, 0, px + 40, 512, Shade(ramp, 2));
            for (int y = 20; y < 512; y += 64) half.Fill(px - 4, y, px + 44, y + 8, Shade(ramp, 4));
        }
    } else {
        for (int px = 192; px < 1024; px += 512) {
            half.Fill(px, 0, px + 24, 512, Shade(ramp, 2));
            half.Fill(px, 0, px + 3, 512, Shade(ramp, 4));
        }
        for (int py = 0; py < 512; py += 256) {
            half.Fill(0, py + 24, 1024, py + 36, Shade(ramp, 2));
            half.Fill(0, py + 24, 1024, py + 26, Shade(ramp, 4));
            for (int px = 0; px < 1024; px += 32) half.Line(px, py + 36, px + 16, py + 24, 2, Shade(ramp, 2));
        }
    }
}

Canvas DrawParallaxSheet(const AreaStyle& style, int area, int layer) {
    Canvas sheet(1024, 1024, Magenta);
    if (layer == 0) DrawClouds(sheet, style.sky, area);
    DrawOutdoorLayer(sheet, style.layers[layer], area * 3 + layer);
    DrawIndoorLayer(sheet, style, layer);
    return sheet;
}

Canvas DrawSkyPicture(const AreaStyle& style, int area, int sky) {
    Canvas canvas(896, 504, Black);
    const Cell all{&canvas, 0, 0, 896, 504};
    // The second sky is dusk, the third night, the fourth a grey overcast.
    int ramp = style.sky;
    double top = style.skyTop, bottom = style.skyBottom;
    if (sky == 2) {
        ramp = RampRose;
        top -= 1.5;
    } else if (sky == 3) {
        top = 0.5;
        bottom = 4.0;
    } else if (sky == 4) {
        ramp = RampSlate;
    }
    all.Gradient(0, 0, 896, 504, ramp, top, bottom);
    if (sky == 3) {
        for (int i = 0; i < 120; ++i) {
            all.Put(static_cast<int>(Noise(i, 1, area) * 896), static_cast<int>(Noise(i, 2, area) * 300),
                    Shade(RampIce, 8 + i % 4));
        }
        all.Disc(700, 90, 26, Shade(RampIce, 10));
        all.Disc(690, 84, 24, Shade(ramp, top + 0.5));
    } else {
        const double sx = 160 + 90 * area, sy = 110 + sky * 20;
        all.Disc(sx, sy, 48, Shade(style.glow, 8));
        all.Disc(sx, sy, 34, Shade(style.glow, 10));
        all.Disc(sx, sy, 24, Shade(style.glow, 11));
    }
    return canvas;
}

// Area 1's storm pictures: dark clouds, the mountains before them, the rainbow.
Canvas DrawStormPicture(const std::string& which) {
    Canvas canvas(512, 256, Magenta);
    const Cell all{&canvas, 0, 0, 512, 256};
    if (which == "sky") {
        all.Gradient(0, 0, 512, 256, RampSlate, 2.0, 4.0);
        for (int i = 0; i < 18; ++i) {
            all.Ellipse(Noise(i, 1, 9) * 512, 40 + Noise(i, 2, 9) * 160, 50 + 40 * Noise(i, 3, 9), 20, Shade(RampSlate, 5));
        }
    } else if (which == "mt") {
        const LayerLook look{Skyline::Peaks, RampSlate, 3.0, 120, 90};
        for (int x = 0; x < 512; ++x) {
            const double top = Ridge(look, x * 2.0, 4);
            for (int y = std::max(0, static_cast<int>(top)); y < 256; ++y) all.Put(x, y, Shade(RampSlate, 2));
        }
    } else {
        static const int Bands[] = {RampRed, RampOrange, RampYellow, RampLime, RampCyan, RampBlue, RampViolet};
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 512; ++x) {
                const double d = std::hypot(x - 256.0, (y - 300.0) * 1.1);
                const int band = static_cast<int>((250 - d) / 10);
                if (band >= 0 && band < 7) all.Put(x, y, Shade(Bands[band], 9));
            }
        }
    }
    return canvas;
}

Canvas DrawRain() {
    Canvas rain(32, 64, Magenta);
    const Cell all{&rain, 0, 0, 32, 64};
    for (int k = 0; k < 3; ++k) all.Line(6 + k * 10, k * 18, 10 + k * 10, k * 18 + 16, 1, Shade(RampIce, 10));
    return rain;
}

}  // namespace

void AddMapPictures(DemoFiles* files, std::set<std::string>* seen) {
    static const int SkyCounts[6] = {4, 3, 1, 1, 1, 1};
    char path[64];
    for (int area = 1; area <= 6; ++area) {
        const AreaStyle& style = AreaStyles[area - 1];
        auto add = [&](const char* name, const Canvas& canvas) {
            std::snprintf(path, sizeof path, "data/map/area%02d/%s", area, name);
            AddDemoFile(files, seen, path, EncodeBmp8(canvas));
        };
        add("haikei.bmp", DrawChipSheet(style, true, area, 0));
        add("chikei.bmp", DrawChipSheet(style, false, area, 0));
        for (int layer = 0; layer < 3; ++layer) {
            char name[32];
            std::snprintf(name, sizeof name, "mapb%d.bmp", layer + 1);
            add(name, DrawParallaxSheet(style, area, layer));
        }
        if (area == 1) {
            // The storm-lit back chips: the back wall as the lightning shows it.
            add("haikei_anime.bmp", DrawChipSheet(style, true, area, 4));
            add("rain.bmp", DrawRain());
            for (const char* storm : {"sky", "mt", "rainbow"}) {
                AddDemoFile(files, seen, std::string("data/map/area01/") + storm + ".bmp",
                               EncodeBmp8(DrawStormPicture(storm)));
            }
        }
        for (int sky = 1; sky <= SkyCounts[area - 1]; ++sky) {
            char name[32];
            std::snprintf(name, sizeof name, "sky%02d.bmp", sky);
            add(name, DrawSkyPicture(style, area, sky));
        }
    }
}
