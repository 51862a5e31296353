#include "demo_data/demo_media.h"


#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "ogg_encoder.h"
#include "shell/sound_lists.h"
#include "shell/sprite_sheet_lists.h"

namespace {

using Bytes = std::vector<unsigned char>;

// ---- Pictures: 8-bit canvases over one fixed palette ------------------------------

constexpr std::uint8_t Magenta = 0;   // the transparent colour
constexpr std::uint8_t Black = 1;
constexpr std::uint8_t White = 2;
constexpr int HueCount = 42;
constexpr int ShadeCount = 6;
constexpr std::uint8_t FirstHue = 4;

struct Rgb {
    std::uint8_t r, g, b;
};

Rgb PaletteColor(int index) {
    if (index == Magenta) return {255, 0, 255};
    if (index == Black) return {0, 0, 0};
    if (index == White) return {255, 255, 255};
    if (index < FirstHue) return {64, 64, 64};
    const int k = index - FirstHue;
    const int hue = k % HueCount;
    const int shade = k / HueCount;
    // Hues at moderate saturation and value, so none can be the transparent magenta.
    const double h = hue * 6.0 / HueCount;
    const double value = 0.45 + 0.08 * shade;
    const double saturation = 0.7;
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
    const double m = value - c;
    return {static_cast<std::uint8_t>((r + m) * 255), static_cast<std::uint8_t>((g + m) * 255),
            static_cast<std::uint8_t>((b + m) * 255)};
}

std::uint8_t Color(int hue, int shade) {
    return static_cast<std::uint8_t>(FirstHue + ((shade % ShadeCount + ShadeCount) % ShadeCount) * HueCount +
                                     (hue % HueCount + HueCount) % HueCount);
}

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    Canvas(int w, int h, std::uint8_t fill) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}

    void Put(int x, int y, std::uint8_t c) {
        if (x >= 0 && y >= 0 && x < width && y < height) {
            pixels[static_cast<std::size_t>(y) * width + x] = c;
        }
    }
    void Fill(int x1, int y1, int x2, int y2, std::uint8_t c) {
        for (int y = std::max(y1, 0); y < std::min(y2, height); ++y) {
            std::memset(&pixels[static_cast<std::size_t>(y) * width + std::max(x1, 0)], c,
                        static_cast<std::size_t>(std::max(0, std::min(x2, width) - std::max(x1, 0))));
        }
    }
};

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

// One character at (x, y) scaled, with a one-scale-unit black edge when edged.
void DrawChar(Canvas& canvas, int x, int y, char ch, int scale, std::uint8_t color, bool edged) {
    int code = static_cast<unsigned char>(ch);
    if (code >= 'a' && code <= 'z') code -= 32;
    if (code < 32 || code > 95) return;
    const std::uint8_t* rows = Glyphs5x7[code - 32];
    for (int pass = edged ? 0 : 1; pass < 2; ++pass) {
        for (int r = 0; r < 7; ++r) {
            for (int c = 0; c < 5; ++c) {
                if ((rows[r] & (0x10 >> c)) == 0) continue;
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
    const int width = static_cast<int>(text.size()) * 6 * scale - scale;
    int x = cx - width / 2;
    for (char ch : text) {
        DrawChar(canvas, x, cy - 7 * scale / 2, ch, scale, color, true);
        x += 6 * scale;
    }
}

// A plain shape in the cell: a box, a disc or a diamond, filled and outlined,
// and the cell number over it.
void DrawCell(Canvas& canvas, int x0, int y0, int w, int h, int cell, int hue) {
    const int inset = std::max(1, std::min(w, h) / 16);
    const int outline = std::min(w, h) >= 64 ? 2 : 1;
    const std::uint8_t fill = Color(hue + cell * 5, 1 + cell % 4);
    const double cx = x0 + w / 2.0;
    const double cy = y0 + h / 2.0;
    const double rx = w / 2.0 - inset;
    const double ry = h / 2.0 - inset;
    const int shape = cell % 3;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            const double dx = std::fabs(x + 0.5 - cx);
            const double dy = std::fabs(y + 0.5 - cy);
            double d;   // 1 on the shape's edge
            if (shape == 0) {
                d = std::max(dx / rx, dy / ry);
            } else if (shape == 1) {
                d = std::sqrt((dx * dx) / (rx * rx) + (dy * dy) / (ry * ry));
            } else {
                d = dx / rx + dy / ry;
            }
            const double edge = outline / std::max(1.0, std::min(rx, ry));
            if (d <= 1.0 - edge) {
                canvas.Put(x, y, fill);
            } else if (d <= 1.0) {
                canvas.Put(x, y, Black);
            }
        }
    }
    const std::string number = std::to_string(cell);
    // Big enough to read, small enough to leave the shape visible around it.
    int scale = std::max(1, std::min(w / (6 * static_cast<int>(number.size()) + 2), h / 9) * 2 / 3);
    scale = std::min(scale, 4);
    DrawTextCentered(canvas, x0 + w / 2, y0 + h / 2, number, scale, White);
}

std::uint32_t HashOf(const std::string& text) {
    std::uint32_t h = 2166136261u;
    for (char c : text) {
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return h;
}

void PutLe16(Bytes& out, unsigned v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
void PutLe32(Bytes& out, std::uint32_t v) {
    PutLe16(out, v & 0xFFFF);
    PutLe16(out, v >> 16);
}
void PutBe32(Bytes& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back((v >> s) & 0xFF);
}

// An 8-bit palettized bottom-up BMP.
Bytes EncodeBmp8(const Canvas& canvas) {
    const int rowBytes = (canvas.width + 3) & ~3;
    const std::uint32_t dataSize = static_cast<std::uint32_t>(rowBytes) * static_cast<std::uint32_t>(canvas.height);
    const std::uint32_t offset = 14 + 40 + 256 * 4;
    Bytes out = {'B', 'M'};
    out.reserve(offset + dataSize);
    PutLe32(out, offset + dataSize);
    PutLe32(out, 0);
    PutLe32(out, offset);
    PutLe32(out, 40);
    PutLe32(out, static_cast<std::uint32_t>(canvas.width));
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
        out.insert(out.end(), {c.b, c.g, c.r, 0});
    }
    for (int y = canvas.height - 1; y >= 0; --y) {
        const std::uint8_t* row = &canvas.pixels[static_cast<std::size_t>(y) * canvas.width];
        out.insert(out.end(), row, row + canvas.width);
        for (int pad = canvas.width; pad < rowBytes; ++pad) out.push_back(0);
    }
    return out;
}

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

void PutPngChunk(Bytes& out, const char* type, const Bytes& data) {
    PutBe32(out, static_cast<std::uint32_t>(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    PutBe32(out, Crc32(body.data(), body.size()));
}

// A palettized PNG whose zlib stream uses stored blocks (the PNG sheets are small).
Bytes EncodePng8(const Canvas& canvas) {
    Bytes raw;
    raw.reserve(static_cast<std::size_t>(canvas.width + 1) * canvas.height);
    for (int y = 0; y < canvas.height; ++y) {
        raw.push_back(0);
        const std::uint8_t* row = &canvas.pixels[static_cast<std::size_t>(y) * canvas.width];
        raw.insert(raw.end(), row, row + canvas.width);
    }
    Bytes zlib = {0x78, 0x01};
    std::size_t offset = 0;
    do {
        const std::size_t length = std::min<std::size_t>(65535, raw.size() - offset);
        zlib.push_back(offset + length == raw.size() ? 1 : 0);
        PutLe16(zlib, static_cast<unsigned>(length));
        PutLe16(zlib, static_cast<unsigned>(~length & 0xFFFF));
        zlib.insert(zlib.end(), raw.begin() + static_cast<long>(offset), raw.begin() + static_cast<long>(offset + length));
        offset += length;
    } while (offset < raw.size());
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBe32(zlib, (b << 16) | a);

    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBe32(header, static_cast<std::uint32_t>(canvas.width));
    PutBe32(header, static_cast<std::uint32_t>(canvas.height));
    header.insert(header.end(), {8, 3, 0, 0, 0});
    PutPngChunk(out, "IHDR", header);
    Bytes palette;
    for (int i = 0; i < 256; ++i) {
        const Rgb c = PaletteColor(i);
        palette.insert(palette.end(), {c.r, c.g, c.b});
    }
    PutPngChunk(out, "PLTE", palette);
    PutPngChunk(out, "IDAT", zlib);
    PutPngChunk(out, "IEND", {});
    return out;
}

bool EndsWith(const std::string& text, const char* suffix) {
    const std::size_t n = std::strlen(suffix);
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

Bytes EncodePicture(const std::string& path, const Canvas& canvas) {
    return EndsWith(path, ".png") ? EncodePng8(canvas) : EncodeBmp8(canvas);
}

// ---- The sheet catalogue ---------------------------------------------------------

struct SheetPlan {
    int width = 0;
    int height = 0;
    // The grid drawn into the picture: the use with the most cells.
    int count = 0;
    int perRow = 1;
    int cellWidth = 0;
    int cellHeight = 0;
};

// Sizes of the single pictures that are no cell grid (the rest are 64 x 64).
struct PictureSize {
    const char* file;
    int width;
    int height;
};
constexpr PictureSize PictureSizes[] = {
    {"data/waku.bmp", 896, 56},
    {"data/demo/window.bmp", 800, 160},
    {"data/demo/window03.bmp", 640, 96},
    {"data/save_select.bmp", 640, 400},
    {"data/dialog.bmp", 480, 160},
    {"data/weapon/select.bmp", 896, 448},
    {"data/weapon/upgrade.bmp", 896, 448},
    {"data/weapon/infini.bmp", 32, 16},
    {"data/weapon/laser.bmp", 64, 16},
    {"data/weapon/smarteff.bmp", 32, 32},
    {"data/bossgeji.png", 80, 24},
    {"data/bossgeji_frame.bmp", 244, 22},
    {"data/item/icons3.bmp", 32, 32},
    {"data/item/icons4.bmp", 32, 32},
    {"data/item/wp_out.bmp", 256, 48},
    {"data/effect/boss_death.png", 256, 256},
    {"data/titleback.bmp", 896, 504},
    {"data/titleback_3.bmp", 896, 504},
    {"data/enemy/stage526/black.bmp", 896, 504},
    {"data/map/area01/sky.bmp", 512, 256},
    {"data/map/area01/mt.bmp", 512, 256},
    {"data/map/area01/rainbow.bmp", 512, 256},
    {"data/enemy/area01/bossgate.bmp", 64, 192},
    {"data/bullet/standard1/laser1.bmp", 256, 32},
    {"data/bullet/standard1/laser2.bmp", 256, 32},
    {"data/bullet/standard1/laser3.bmp", 256, 32},
};

void AddUse(std::map<std::string, SheetPlan>& plans, const SpriteSheet& sheet) {
    SheetPlan& plan = plans[sheet.file];
    if (sheet.count == 0) {
        return;   // a single picture takes whatever size the file has
    }
    plan.width = std::max(plan.width, sheet.perRow * sheet.cellWidth);
    plan.height = std::max(plan.height, sheet.rows * sheet.cellHeight);
    if (sheet.count > plan.count) {
        plan.count = sheet.count;
        plan.perRow = sheet.perRow;
        plan.cellWidth = sheet.cellWidth;
        plan.cellHeight = sheet.cellHeight;
    }
}

void AddList(std::map<std::string, SheetPlan>& plans, const SpriteSheet* sheets, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        AddUse(plans, sheets[i]);
    }
}

bool IsFontSheet(const std::string& file) {
    return file == "data/font.png" || file == "data/font2.png" || file == "data/font_small.png" ||
           file == "data/font_small2.png" || file == "data/font_mini.bmp";
}

const std::map<std::string, SheetPlan>& SheetPlans() {
    static const std::map<std::string, SheetPlan> plans = [] {
        std::map<std::string, SheetPlan> p;
        AddList(p, PlayerSheets, std::size(PlayerSheets));
        for (const SpriteSheetList& list : CommonSheetLists) AddList(p, list.sheets, list.count);
        AddList(p, StandardEnemySheets, std::size(StandardEnemySheets));
        for (const SpriteSheetList& list : AreaSheetLists) AddList(p, list.sheets, list.count);
        for (const StageSheetList& list : StageSheetLists) AddList(p, list.sheets, list.count);
        for (auto& [file, plan] : p) {
            if (plan.count == 0) {
                plan.width = 64;
                plan.height = 64;
                for (const PictureSize& size : PictureSizes) {
                    if (file == size.file) {
                        plan.width = size.width;
                        plan.height = size.height;
                    }
                }
                plan.count = 1;
                plan.perRow = 1;
                plan.cellWidth = plan.width;
                plan.cellHeight = plan.height;
            }
        }
        return p;
    }();
    return plans;
}

Canvas DrawSheet(const std::string& file, const SheetPlan& plan) {
    Canvas canvas(plan.width, plan.height, Magenta);
    const int hue = static_cast<int>(HashOf(file) % HueCount);
    for (int cell = 0; cell < plan.count; ++cell) {
        DrawCell(canvas, (cell % plan.perRow) * plan.cellWidth, (cell / plan.perRow) * plan.cellHeight,
                 plan.cellWidth, plan.cellHeight, cell, hue);
    }
    return canvas;
}

// Fonts: the glyph of character code c in cell c (16 to a row); codes below 32 stay empty.
Canvas DrawFont(const std::string& file, const SheetPlan& plan) {
    Canvas canvas(plan.width, plan.height, Magenta);
    const int scale = plan.cellHeight >= 16 ? 2 : 1;
    const std::uint8_t color = file == "data/font2.png" || file == "data/font_small2.png" ? Color(7, 5) : White;
    for (int code = 32; code < 96; ++code) {
        const int x = (code % 16) * plan.cellWidth + (plan.cellWidth - 5 * scale) / 2;
        const int y = (code / 16) * plan.cellHeight + (plan.cellHeight - 7 * scale) / 2;
        DrawChar(canvas, x, y, static_cast<char>(code), scale, color, scale > 1);
    }
    return canvas;
}

void AddFile(DemoFiles* files, std::set<std::string>* seen, const std::string& path, Bytes bytes) {
    if (seen->insert(path).second) {
        files->push_back({path, std::move(bytes), true});
    }
}

void AddSheets(DemoFiles* files, std::set<std::string>* seen) {
    for (const auto& [file, plan] : SheetPlans()) {
        if (seen->count(file) != 0) continue;
        const Canvas canvas = IsFontSheet(file) ? DrawFont(file, plan) : DrawSheet(file, plan);
        AddFile(files, seen, file, EncodePicture(file, canvas));
    }
}

// Map chip sheets and skies of every area.
void AddMapPictures(DemoFiles* files, std::set<std::string>* seen) {
    static const int SkyCounts[6] = {4, 3, 1, 1, 1, 1};
    char path[64];
    for (int area = 1; area <= 6; ++area) {
        const int hue = area * 7;
        auto chips = [&](const char* name, int cellSize) {
            std::snprintf(path, sizeof path, "data/map/area%02d/%s", area, name);
            if (seen->count(path) != 0) return;
            Canvas canvas(16 * cellSize, 16 * cellSize, Magenta);
            for (int cell = 0; cell < 256; ++cell) {
                DrawCell(canvas, (cell % 16) * cellSize, (cell / 16) * cellSize, cellSize, cellSize, cell, hue);
            }
            AddFile(files, seen, path, EncodeBmp8(canvas));
        };
        chips("haikei.bmp", 32);
        chips("chikei.bmp", 32);
        chips("mapb1.bmp", 64);
        chips("mapb2.bmp", 64);
        chips("mapb3.bmp", 64);
        if (area == 1) {
            chips("haikei_anime.bmp", 32);
            Canvas rain(32, 64, Magenta);
            for (int y = 0; y < 64; ++y) {
                rain.Put(16 + y / 8, y, Color(24, 5));
            }
            AddFile(files, seen, "data/map/area01/rain.bmp", EncodeBmp8(rain));
        }
        for (int sky = 1; sky <= SkyCounts[area - 1]; ++sky) {
            std::snprintf(path, sizeof path, "data/map/area%02d/sky%02d.bmp", area, sky);
            Canvas canvas(896, 504, Black);
            for (int band = 0; band < 12; ++band) {
                canvas.Fill(0, band * 42, 896, band * 42 + 42, Color(hue + sky * 3, band / 2));
            }
            char label[32];
            std::snprintf(label, sizeof label, "AREA %d SKY %02d", area, sky);
            DrawTextCentered(canvas, 448, 252, label, 6, White);
            AddFile(files, seen, path, EncodeBmp8(canvas));
        }
    }
}

// ---- Sounds ------------------------------------------------------------------------

constexpr int SoundRate = 22050;

Bytes EncodeWav(const std::vector<std::int16_t>& samples) {
    Bytes out = {'R', 'I', 'F', 'F'};
    PutLe32(out, static_cast<std::uint32_t>(36 + samples.size() * 2));
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLe32(out, 16);
    PutLe16(out, 1);
    PutLe16(out, 1);
    PutLe32(out, SoundRate);
    PutLe32(out, SoundRate * 2);
    PutLe16(out, 2);
    PutLe16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLe32(out, static_cast<std::uint32_t>(samples.size() * 2));
    for (std::int16_t s : samples) PutLe16(out, static_cast<std::uint16_t>(s));
    return out;
}

// A tone that slides from one pitch to another, or a noise burst, with a decaying envelope.
std::vector<std::int16_t> Synthesize(double seconds, double startHz, double endHz, bool noise, std::uint32_t seed) {
    const int count = static_cast<int>(seconds * SoundRate);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
    double phase = 0.0;
    std::uint32_t state = seed | 1u;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / count;
        const double envelope = std::min(1.0, i / 200.0) * (1.0 - t) * (1.0 - t);
        double value;
        if (noise) {
            state = state * 1664525u + 1013904223u;
            value = (static_cast<double>(state >> 8) / 8388608.0 - 1.0);
        } else {
            phase += 2.0 * 3.14159265358979 * (startHz + (endHz - startHz) * t) / SoundRate;
            value = std::sin(phase) >= 0.0 ? 0.6 : -0.6;   // square wave: clearly audible
        }
        samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(value * envelope * 12000.0);
    }
    return samples;
}

Bytes EffectSound(int index, const std::string& file) {
    // Explosions, deaths, walls breaking, rain and the like are noise; the rest tones, one pitch per index.
    static const char* const NoiseWords[] = {"baku", "death", "houkai", "bokan", "don", "volcano", "fall", "rain", "saw"};
    bool noise = false;
    for (const char* word : NoiseWords) noise = noise || file.find(word) != std::string::npos;
    const double base = 220.0 * std::pow(2.0, (index % 24) / 12.0);
    const double length = 0.12 + 0.02 * (index % 5);
    return EncodeWav(Synthesize(length, base, base * (index % 2 == 0 ? 1.5 : 0.75), noise, HashOf(file)));
}

void AddSounds(DemoFiles* files, std::set<std::string>* seen) {
    for (int i = 0; i < CommonSoundCount; ++i) {
        AddFile(files, seen, CommonSoundFiles[i], EffectSound(i, CommonSoundFiles[i]));
    }
    for (const AreaSoundList& list : AreaSoundLists) {
        for (int k = 0; k < list.count; ++k) {
            AddFile(files, seen, list.effects[k].file, EffectSound(list.effects[k].index, list.effects[k].file));
        }
    }
    for (const StageSoundList& list : StageSoundLists) {
        for (int k = 0; k < list.count; ++k) {
            AddFile(files, seen, list.effects[k].file, EffectSound(list.effects[k].index, list.effects[k].file));
        }
    }
}

// ---- Music -------------------------------------------------------------------------

constexpr int MusicRate = 22050;

// A short looping melody: an arpeggio whose notes depend on the piece.
Bytes EncodeMusic(std::uint32_t seed, double seconds) {
    static const int Scale[8] = {0, 2, 4, 7, 9, 12, 14, 16};
    const int noteLength = MusicRate / 6;
    const double root = 110.0 * std::pow(2.0, (seed % 12) / 12.0);
    double phase = 0.0;
    // Samples come in order, so the phase can run on from one to the next.
    return EncodeOggVorbis(
        1, MusicRate, 0.0f, static_cast<int>(seed & 0x7FFFFFFF), static_cast<int>(seconds * MusicRate),
        [&](int, int n) {
            const int note = n / noteLength;
            const int degree = Scale[(note * 3 + static_cast<int>(seed >> 4) + note / 8) % 8];
            const double hz = root * std::pow(2.0, degree / 12.0);
            phase += 2.0 * 3.14159265358979 * hz / MusicRate;
            const double within = static_cast<double>(n % noteLength) / noteLength;
            return static_cast<float>(0.25 * std::sin(phase) * (1.0 - 0.7 * within));
        });
}

void AddMusic(DemoFiles* files, std::set<std::string>* seen) {
    for (const auto& set : MusicSets) {
        for (const MusicChannelFile& channel : set) {
            if (channel.file == nullptr || seen->count(channel.file) != 0) continue;
            const std::string file = channel.file;
            if (EndsWith(file, ".wav")) {
                // The rain of area 1 is a noise loop on a music channel.
                AddFile(files, seen, file, EncodeWav(Synthesize(2.0, 0, 0, true, HashOf(file))));
            } else {
                AddFile(files, seen, file, EncodeMusic(HashOf(file), 3.0));
            }
        }
    }
}

}  // namespace

bool DemoSheetSize(const char* file, int* width, int* height) {
    const auto& plans = SheetPlans();
    const auto found = plans.find(file);
    if (found == plans.end()) {
        return false;
    }
    *width = found->second.width;
    *height = found->second.height;
    return true;
}

void AddDemoMedia(DemoFiles* files) {
    std::set<std::string> seen;
    for (const DemoFile& file : *files) {
        seen.insert(file.path);
    }
    AddSheets(files, &seen);
    AddMapPictures(files, &seen);
    AddSounds(files, &seen);
    AddMusic(files, &seen);
}

int WriteDemoMedia(const char* dataRoot) {
    namespace fs = std::filesystem;
    DemoFiles files;
    AddDemoMedia(&files);
    for (const DemoFile& file : files) {
        const fs::path path = fs::path(dataRoot) / file.path;
        std::error_code error;
        fs::create_directories(path.parent_path(), error);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
        if (!out) {
            std::fprintf(stderr, "demo media: cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    return 0;
}
