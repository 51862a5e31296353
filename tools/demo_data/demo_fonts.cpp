// The bitmap fonts, drawn from the 5 x 7 glyphs scaled to fill each font's
// cells, with a dark edge where the cell leaves room for one.
#include <algorithm>

#include "demo_data/demo_art.h"

using namespace demo_pictures;

namespace {

// One glyph sampled into a box of gw x gh pixels at (x, y), in colour c, with a
// shadow colour below its strokes and an edge of the given width around them.
void DrawScaledGlyph(Canvas& canvas, int x, int y, int gw, int gh, char ch, std::uint8_t c, std::uint8_t shadow,
                     int edge) {
    auto on = [&](int px, int py) {
        return px >= 0 && py >= 0 && px < gw && py < gh && GlyphPixel(ch, px * 5 / gw, py * 7 / gh);
    };
    if (edge > 0) {
        for (int py = -edge; py < gh + edge; ++py) {
            for (int px = -edge; px < gw + edge; ++px) {
                bool near = false;
                for (int dy = -edge; dy <= edge && !near; ++dy)
                    for (int dx = -edge; dx <= edge && !near; ++dx) near = on(px + dx, py + dy);
                if (near) canvas.Put(x + px, y + py, Black);
            }
        }
    }
    for (int py = 0; py < gh; ++py) {
        for (int px = 0; px < gw; ++px) {
            if (on(px, py)) canvas.Put(x + px, y + py, py >= gh * 3 / 4 ? shadow : c);
        }
    }
}

}  // namespace

Canvas DrawFontSheet(const std::string& file, const SheetPlan& plan) {
    Canvas canvas(plan.width, plan.height, Magenta);
    // The first style is white, the second (the entries not selected) a quiet blue grey.
    const bool second = file == "data/font2.png" || file == "data/font_small2.png";
    const std::uint8_t color = second ? Shade(RampSky, 9) : White;
    const std::uint8_t shadow = second ? Shade(RampSky, 7) : Shade(RampIce, 9);
    int gw = 5, gh = 7, edge = 0;
    if (plan.cellHeight >= 20) {
        gw = 10, gh = 14, edge = 2;
    } else if (plan.cellHeight >= 16) {
        gw = 8, gh = 12, edge = 1;
    }
    for (int code = 32; code < 96 && code < plan.count; ++code) {
        const int x = (code % plan.perRow) * plan.cellWidth + (plan.cellWidth - gw) / 2;
        const int y = (code / plan.perRow) * plan.cellHeight + (plan.cellHeight - gh) / 2;
        DrawScaledGlyph(canvas, x, y, gw, gh, static_cast<char>(code), color, edge > 0 ? shadow : color, edge);
    }
    return canvas;
}
