// The pictures of the screens that lie over the play view: the message
// windows, the save list's cursor bar, the YES/NO dialog, the HUD strip and
// its weapon frames, the boss gauge, the status and upgrade screens, their
// cursors and hint, and the area map's cells and icons. Each is drawn for the
// place the game draws it at, so that no picture covers a text line or runs
// off the view, and each says what it stands for.
#include "demo_data/demo_screen_pictures.h"

#include <string>
#include <vector>

#include "demo_data/demo_pictures.h"

using namespace demo_pictures;

namespace {

void Add(DemoFiles* files, const std::string& path, const Canvas& canvas) {
    files->push_back({path, EncodePicture(path, canvas), true});
}

// Text with its top-left corner at (x, y), scale as DrawChar, edged in black.
void TextAt(Canvas& canvas, int x, int y, const std::string& text, int scale, std::uint8_t color) {
    for (char ch : text) {
        DrawChar(canvas, x, y, ch, scale, color, true);
        x += 6 * scale;
    }
}

int TextWidth(const std::string& text, int scale) {
    return static_cast<int>(text.size()) * 6 * scale - scale;
}

// A panel: an outer dark edge, a light border of the given width and a filled inside.
void Panel(const Cell& cell, int x1, int y1, int x2, int y2, int border, std::uint8_t edge, std::uint8_t fill) {
    cell.Fill(x1, y1, x2, y2, Black);
    cell.Fill(x1 + 1, y1 + 1, x2 - 1, y2 - 1, edge);
    cell.Fill(x1 + 1 + border, y1 + 1 + border, x2 - 1 - border, y2 - 1 - border, fill);
}

// A rectangle outline of the given thickness, the inside left as it is.
void Frame(const Cell& cell, int x1, int y1, int x2, int y2, int thickness, std::uint8_t color) {
    cell.Fill(x1, y1, x2, y1 + thickness, color);
    cell.Fill(x1, y2 - thickness, x2, y2, color);
    cell.Fill(x1, y1, x1 + thickness, y2, color);
    cell.Fill(x2 - thickness, y1, x2, y2, color);
}

// ---- Message windows ----------------------------------------------------------------

// The stage message window, drawn at (176, 24): its lines start at x 220 and
// y 60 and run 16 lines down in 20-pixel steps; the button hints sit at
// (560, 410) and (560, 430). The panel reaches from x 176 to 876 and down to
// the HUD at y 448, with a title bar above the first line and a rule above
// the hints. The inside is left plain so that the text reads over it.
constexpr int MessageWindowWidth = 700;
constexpr int MessageWindowHeight = 424;

Canvas MessageWindow() {
    Canvas canvas(MessageWindowWidth, MessageWindowHeight, Magenta);
    const Cell cell{&canvas, 0, 0, MessageWindowWidth, MessageWindowHeight};
    // A thin border: the second hint's glyphs (430-446) reach down to it.
    Panel(cell, 0, 0, MessageWindowWidth, MessageWindowHeight, 1, Shade(RampSky, 8), Shade(RampIndigo, 1));
    cell.Fill(3, 3, MessageWindowWidth - 3, 28, Shade(RampIndigo, 4));   // title bar, above the first line (y 60)
    cell.Fill(3, 28, MessageWindowWidth - 3, 30, Shade(RampSky, 8));
    // A speaker's badge in the title bar: a link mark and the word MESSAGE.
    cell.Disc(18, 15, 7, Shade(RampSky, 9));
    cell.Disc(18, 15, 4, Shade(RampIndigo, 4));
    cell.Disc(18, 15, 2, White);
    TextAt(canvas, 32, 9, "MESSAGE", 2, Shade(RampSky, 11));
    // The rule between the text (last line 360-376) and the hints (410-446).
    cell.Fill(340, 376, MessageWindowWidth - 12, 378, Shade(RampSky, 6));
    return canvas;
}

// The item text window, drawn at (176, 176): up to four lines from y 200.
constexpr int ItemWindowWidth = 700;
constexpr int ItemWindowHeight = 112;

Canvas ItemMessageWindow() {
    Canvas canvas(ItemWindowWidth, ItemWindowHeight, Magenta);
    const Cell cell{&canvas, 0, 0, ItemWindowWidth, ItemWindowHeight};
    Panel(cell, 0, 0, ItemWindowWidth, ItemWindowHeight, 2, Shade(RampYellow, 8), Shade(RampBrown, 1));
    cell.Fill(3, 3, ItemWindowWidth - 3, 20, Shade(RampBrown, 4));   // above the first line (y 200)
    TextAt(canvas, 12, 5, "ITEM", 2, Shade(RampYellow, 11));
    return canvas;
}

// ---- Save list and dialog -----------------------------------------------------------

// The save list's cursor, drawn at (14, y - 8) on the row of y: the rows are
// 38 pixels apart and their text is 16 pixels high from y, so a bar 32 pixels
// high covers the row's text with 3 pixels to spare above and below and stays
// clear of the rows around it. It spans the columns from FILE to MAP.
constexpr int SaveCursorWidth = 868;
constexpr int SaveCursorHeight = 32;

Canvas SaveCursor() {
    Canvas canvas(SaveCursorWidth, SaveCursorHeight, Magenta);
    const Cell cell{&canvas, 0, 0, SaveCursorWidth, SaveCursorHeight};
    cell.Fill(0, 0, SaveCursorWidth, SaveCursorHeight, Shade(RampCyan, 9));
    cell.Gradient(2, 2, SaveCursorWidth - 2, SaveCursorHeight - 2, RampCyan, 4.0, 2.0);
    // A pointer at the left end, before the slot number (x 23).
    cell.Polygon({{2, 6}, {8, 16}, {2, 26}}, White);
    return canvas;
}

// The YES/NO dialog, drawn at (224, 168): the question at (274, 187), YES and
// NO at (304, 223) and (304, 247), the cursor at x 284.
constexpr int DialogWidth = 448;
constexpr int DialogHeight = 120;

Canvas Dialog() {
    Canvas canvas(DialogWidth, DialogHeight, Magenta);
    const Cell cell{&canvas, 0, 0, DialogWidth, DialogHeight};
    Panel(cell, 0, 0, DialogWidth, DialogHeight, 3, Shade(RampYellow, 8), Shade(RampSlate, 1));
    cell.Fill(10, 44, 260, 46, Shade(RampYellow, 6));   // under the question (187-207)
    // A question mark sign at the right, clear of the texts (x 274-450 in the view).
    cell.Disc(380, 60, 34, Shade(RampYellow, 7));
    cell.Disc(380, 60, 30, Shade(RampSlate, 2));
    DrawTextCentered(canvas, 380, 60, "?", 5, Shade(RampYellow, 10));
    return canvas;
}

// ---- HUD ---------------------------------------------------------------------------

// The strip at (0, 448), 896 x 56. The hit point bar runs over x 125-427,
// y 457-473 and the fuel bar over y 479-495 (strip rows 9-25 and 31-47): the
// labels stand to the left of them. The weapon row takes x 448-720, the
// minimap x 732-892.
constexpr int StripWidth = 896;
constexpr int StripHeight = 56;

Canvas HudStrip() {
    Canvas canvas(StripWidth, StripHeight, Magenta);
    const Cell cell{&canvas, 0, 0, StripWidth, StripHeight};
    cell.Gradient(0, 0, StripWidth, StripHeight, RampSlate, 3.0, 1.0);
    cell.Fill(0, 0, StripWidth, 2, Shade(RampSlate, 8));
    // Recesses behind the two bars and their labels.
    cell.Fill(6, 7, 432, 27, Shade(RampSlate, 0));
    cell.Fill(6, 29, 432, 49, Shade(RampSlate, 0));
    TextAt(canvas, 14, 11, "HP", 2, Shade(RampLime, 9));
    TextAt(canvas, 14, 33, "FUEL", 2, Shade(RampCyan, 9));
    // The weapon row's tray and the minimap's frame.
    cell.Fill(444, 4, 724, 52, Shade(RampSlate, 0));
    Frame(cell, 728, 2, 894, 54, 2, Shade(RampSlate, 7));
    cell.Fill(730, 4, 892, 52, Shade(RampIndigo, 0));
    return canvas;
}

// The weapon frames, 3 x 2 cells of 36 x 44, drawn at (x0 + 448, 454) over the
// icon at (x0 + 450, 456) and, for weapons with energy, above the energy bar
// on rows 489-495 (cell rows 35-41). The inside is open so the icon shows.
Canvas WeaponFrames() {
    Canvas canvas(108, 88, Magenta);
    for (int i = 0; i < 6; ++i) {
        const Cell cell{&canvas, (i % 3) * 36, (i / 3) * 44, 36, 44};
        const bool energy = i >= 3;
        const int kind = i % 3;   // 0 plain, 1 and 2 selected (blinking)
        const std::uint8_t color = kind == 0 ? Shade(RampSlate, 7) : kind == 1 ? Shade(RampYellow, 10) : White;
        Frame(cell, 0, 0, 36, 36, 2, color);
        if (energy) {
            Frame(cell, 0, 34, 36, 44, 1, color);
        }
        if (kind != 0) {
            cell.Fill(14, 0, 22, 2, Shade(RampOrange, 8));   // the notch of the selected weapon
        }
    }
    return canvas;
}

// Drawn over the icon of a weapon out of energy: a red bar across it with OUT.
Canvas WeaponOut() {
    Canvas canvas(32, 32, Magenta);
    const Cell cell{&canvas, 0, 0, 32, 32};
    cell.Line(3, 3, 28, 28, 3, Shade(RampRed, 8));
    cell.Fill(0, 11, 32, 21, Shade(RampRed, 5));
    TextAt(canvas, 7, 13, "OUT", 1, White);
    return canvas;
}

// The two flash cells above a weapon that a pickup made usable again, drawn at
// (x0 + 448, 431): a glow around the frame and an up arrow above it.
Canvas WeaponFlash() {
    Canvas canvas(72, 67, Magenta);
    for (int i = 0; i < 2; ++i) {
        const Cell cell{&canvas, i * 36, 0, 36, 67};
        const std::uint8_t color = Shade(RampLime, i == 0 ? 11 : 8);
        cell.Polygon({{18, 2}, {30, 15}, {22, 15}, {22, 21}, {14, 21}, {14, 15}, {6, 15}}, color);
        Frame(cell, 0, 23, 36, 67, 1, color);
    }
    return canvas;
}

// The boss gauge's frame at (6, 424), its bar (95-245, 429-441) left open, and
// the label at (14, 423).
Canvas BossGaugeFrame() {
    Canvas canvas(244, 22, Magenta);
    const Cell cell{&canvas, 0, 0, 244, 22};
    cell.Fill(0, 0, 244, 22, Shade(RampRed, 2));
    Frame(cell, 0, 0, 244, 22, 2, Shade(RampRose, 8));
    cell.Fill(88, 4, 240, 18, Magenta);
    Frame(cell, 87, 3, 241, 19, 1, Shade(RampRose, 9));
    return canvas;
}

Canvas BossGaugeLabel() {
    Canvas canvas(80, 24, Magenta);
    TextAt(canvas, 6, 5, "BOSS", 2, Shade(RampRose, 10));
    return canvas;
}

// The icon of the second glasses, in the look of the item icons.
Canvas Glasses2Icon() {
    Canvas canvas(32, 32, Magenta);
    const Cell cell{&canvas, 0, 0, 32, 32};
    cell.Fill(2, 2, 30, 30, Shade(RampTeal, 4));
    cell.Fill(2, 2, 30, 4, Shade(RampTeal, 8));
    cell.Outline(Black);
    DrawTextCentered(canvas, 16, 16, "G2", 2, White);
    return canvas;
}

// The banner shown while a weapon is out of energy.
Canvas WeaponOutBanner() {
    Canvas canvas(256, 48, Magenta);
    const Cell cell{&canvas, 0, 0, 256, 48};
    Panel(cell, 0, 6, 256, 42, 2, Shade(RampRed, 8), Shade(RampRed, 2));
    DrawTextCentered(canvas, 128, 24, "WEAPON OUT", 2, White);
    return canvas;
}

// ---- Status and upgrade screens ---------------------------------------------------

constexpr int ScreenWidth = 896;
constexpr int ScreenHeight = 448;

// The panel of a full screen over the view, with its title bar (the bar in
// shade 3 of titleRamp).
void ScreenPanel(Canvas& canvas, int borderRamp, int titleRamp, const std::string& title) {
    const Cell cell{&canvas, 0, 0, ScreenWidth, ScreenHeight};
    Panel(cell, 8, 8, ScreenWidth - 8, ScreenHeight - 4, 2, Shade(borderRamp, 7), Shade(RampIndigo, 1));
    cell.Fill(11, 11, ScreenWidth - 11, 40, Shade(titleRamp, 3));
    TextAt(canvas, 24, 18, title, 2, White);
}

// A label in the left column of the status screen, its text centred on y.
void RowLabel(Canvas& canvas, int y, const std::string& text) {
    TextAt(canvas, 18, y - 7, text, 2, Shade(RampSky, 10));
}

// The status screen at (0, 0) over the darkened view. Its rows: the weapons
// (icons at y 80, bars 121-135, levels 145-159, the cursor box 72-168), the
// area map (the cursor at y 196), the upgrade points (icon at (128, 236)) and
// the items (icons at y 282, counters 318-334); the help lines from y 355.
Canvas StatusScreen() {
    Canvas canvas(ScreenWidth, ScreenHeight, Magenta);
    const Cell cell{&canvas, 0, 0, ScreenWidth, ScreenHeight};
    ScreenPanel(canvas, RampSky, RampIndigo, "STATUS");
    const std::string hint = "SPACE: BACK TO THE GAME";
    TextAt(canvas, ScreenWidth - 24 - TextWidth(hint, 1) , 22, hint, 1, Shade(RampSky, 9));
    // Section bands behind the rows.
    cell.Fill(94, 48, 810, 170, Shade(RampIndigo, 2));
    cell.Fill(94, 180, 810, 214, Shade(RampIndigo, 2));
    cell.Fill(94, 222, 810, 266, Shade(RampIndigo, 2));
    cell.Fill(94, 274, 810, 342, Shade(RampIndigo, 2));
    cell.Fill(88, 348, 810, 436, Shade(RampSlate, 0));   // the help lines (355-431)
    RowLabel(canvas, 110, "WEAPON");
    RowLabel(canvas, 197, "MAP");
    RowLabel(canvas, 244, "POWER");
    RowLabel(canvas, 298, "ITEMS");
    TextAt(canvas, 104, 52, "WEAPONS: LEFT / RIGHT TO CHOOSE", 1, Shade(RampSky, 9));
    TextAt(canvas, 124, 190, "AREA MAP", 2, Shade(RampSky, 11));
    TextAt(canvas, 240, 240, "UPGRADE POINTS", 2, Shade(RampSky, 11));
    // Names over the item columns (icons at x 128, 249, 370, 491, 612, 733).
    static const char* const Items[6] = {"FUEL", "SPEED", "LIFE", "KEYS", "GLASSES", "ROLL"};
    for (int i = 0; i < 6; ++i) {
        TextAt(canvas, 128 + 121 * i + 36, 292, Items[i], 1, Shade(RampSky, 9));
    }
    return canvas;
}

// The upgrade screen at (0, 0): weapon rows at y = 97 + 36 r (icons at x 328,
// level squares from x 377, prices at x 545), then speed (y 304-336) and life
// (340-372), the points at (495, 376) and (545, 386), and BACK, the cursor at
// x 301.
Canvas UpgradeScreen() {
    Canvas canvas(ScreenWidth, ScreenHeight, Magenta);
    const Cell cell{&canvas, 0, 0, ScreenWidth, ScreenHeight};
    ScreenPanel(canvas, RampViolet, RampViolet, "UPGRADE");
    TextAt(canvas, 545, 60, "PRICE", 2, Shade(RampViolet, 10));
    TextAt(canvas, 377, 60, "LEVEL", 2, Shade(RampViolet, 10));
    static const char* const Rows[8] = {"MACHINE GUN", "SHOTGUN", "ROCKETS", "HOMING", "LIGHTNING", "DISRUPTER",
                                        "SPEED", "LIFE"};
    for (int r = 0; r < 8; ++r) {
        const int top = 88 + 36 * r;
        if (r % 2 == 0) cell.Fill(60, top, 640, top + 34, Shade(RampIndigo, 2));
        TextAt(canvas, 292 - TextWidth(Rows[r], 2) - 8, top + 10, Rows[r], 2, Shade(RampViolet, 11));
    }
    TextAt(canvas, 320, 388, "BACK", 2, Shade(RampViolet, 11));
    TextAt(canvas, 604, 392, "POINTS LEFT", 1, Shade(RampViolet, 10));
    return canvas;
}

// The weapon cursor (cell 0, blinking: corner brackets) and the frame of the
// weapon in use (cell 1), 88 x 96 each, drawn at (96 + 88 k, 72) around the
// weapon's column.
Canvas WeaponCursor() {
    Canvas canvas(176, 96, Magenta);
    const Cell cursor{&canvas, 0, 0, 88, 96};
    const std::uint8_t yellow = Shade(RampYellow, 10);
    for (int corner = 0; corner < 4; ++corner) {
        const int x = corner % 2 == 0 ? 0 : 88 - 16;
        const int y = corner / 2 == 0 ? 0 : 96 - 16;
        const int vx = corner % 2 == 0 ? 0 : 88 - 3;
        const int hy = corner / 2 == 0 ? 0 : 96 - 3;
        cursor.Fill(x, hy, x + 16, hy + 3, yellow);
        cursor.Fill(vx, y, vx + 3, y + 16, yellow);
    }
    const Cell selected{&canvas, 88, 0, 88, 96};
    Frame(selected, 4, 4, 84, 92, 2, Shade(RampLime, 8));
    selected.Fill(30, 2, 58, 6, Shade(RampLime, 10));
    return canvas;
}

// The hint at the map row while the area map was never opened, drawn at
// about (320, 192): two cells that alternate.
Canvas AutomapHint() {
    Canvas canvas(320, 64, Magenta);
    for (int i = 0; i < 2; ++i) {
        const Cell cell{&canvas, 0, 32 * i, 320, 32};
        const std::uint8_t color = Shade(RampYellow, i == 0 ? 11 : 7);
        cell.Polygon({{4, 16}, {16, 6}, {16, 26}}, color);
        TextAt(canvas, 24, 32 * i + 9, "OK: OPEN THE AREA MAP", 2, color);
    }
    return canvas;
}

// The sign of no energy limit, drawn at (124, 120) and (212, 120) over the
// drill's and the sub weapon's bars.
Canvas Infinity() {
    Canvas canvas(32, 16, Magenta);
    const Cell cell{&canvas, 0, 0, 32, 16};
    for (int side = 0; side < 2; ++side) {
        const double cx = side == 0 ? 10.5 : 21.5;
        cell.Ellipse(cx, 8, 7, 5, White);
        cell.Ellipse(cx, 8, 4, 2.5, Magenta);
    }
    cell.Outline(Black);
    return canvas;
}

// The hint above save points, terminals and signs ("press up"). It pops in at
// ten times its size and shrinks to it, so the arrow is kept small: 20 pixels
// in a 32-pixel picture.
Canvas PressUpHint() {
    Canvas canvas(32, 32, Magenta);
    const Cell cell{&canvas, 0, 0, 32, 32};
    cell.Polygon({{16, 6}, {26, 16}, {20, 16}, {20, 26}, {12, 26}, {12, 16}, {6, 16}}, Shade(RampYellow, 10));
    cell.Outline(Black);
    return canvas;
}

// ---- Area map --------------------------------------------------------------------

// The cells of the area map, 8 x 16 cells of 32 x 16: a room that was visited
// (cell v), its dim form for a room known from the map item but not visited
// (cell v + 4), the empty cell 123 and the player's marker 127. Rooms are
// teal, doors (the icons) orange and the player's marker red and white.
bool IsDimCell(int v) {
    return (v / 4) % 2 == 1;
}

void DrawRoomCell(const Cell& cell, int v) {
    const bool dim = IsDimCell(v);
    cell.Fill(0, 0, 32, 16, Shade(RampIndigo, 0));
    cell.Fill(1, 1, 31, 15, dim ? Shade(RampSlate, 4) : Shade(RampTeal, 9));
    cell.Fill(3, 3, 29, 13, dim ? Shade(RampSlate, 2) : Shade(RampTeal, 6));
    // Cells of the same room join: the variant v mod 4 opens the left and right walls.
    const int variant = v % 4;
    const std::uint8_t inside = dim ? Shade(RampSlate, 2) : Shade(RampTeal, 6);
    if (variant == 1 || variant == 3) cell.Fill(0, 3, 3, 13, inside);
    if (variant == 2 || variant == 3) cell.Fill(29, 3, 32, 13, inside);
}

void DrawEmptyCell(const Cell& cell) {
    cell.Fill(0, 0, 32, 16, Shade(RampIndigo, 0));
    cell.Put(0, 0, Shade(RampIndigo, 3));   // a faint grid dot, one per cell
}

void DrawPlayerMarker(const Cell& cell) {
    cell.Polygon({{16, 1}, {25, 8}, {16, 15}, {7, 8}}, White);
    cell.Polygon({{16, 4}, {21, 8}, {16, 12}, {11, 8}}, Shade(RampRed, 8));
}

Canvas AreaMapCells() {
    Canvas canvas(256, 256, Magenta);
    for (int v = 0; v < 128; ++v) {
        const Cell cell{&canvas, (v % 8) * 32, (v / 8) * 16, 32, 16};
        if (v == 127) {
            DrawPlayerMarker(cell);
        } else if (v >= 123) {
            DrawEmptyCell(cell);
        } else {
            DrawRoomCell(cell, v);
        }
    }
    return canvas;
}

// The icons drawn over a room cell, 8 x 4 cells of 32 x 16: the bits of the
// icon number mark the room's doors, 1 left, 2 right, 4 up and 8 down, in
// orange, and 16 adds a save terminal, a yellow dot.
Canvas AreaMapIcons() {
    Canvas canvas(256, 64, Magenta);
    const std::uint8_t door = Shade(RampOrange, 9);
    for (int k = 0; k < 32; ++k) {
        const Cell cell{&canvas, (k % 8) * 32, (k / 8) * 16, 32, 16};
        if (k & 1) cell.Fill(0, 5, 4, 11, door);
        if (k & 2) cell.Fill(28, 5, 32, 11, door);
        if (k & 4) cell.Fill(12, 0, 20, 3, door);
        if (k & 8) cell.Fill(12, 13, 20, 16, door);
        if (k & 16) cell.Disc(16, 8, 3, Shade(RampYellow, 10));
    }
    return canvas;
}

}  // namespace

void AddScreenPictures(DemoFiles* files) {
    Add(files, "data/demo/window.bmp", MessageWindow());
    Add(files, "data/demo/window03.bmp", ItemMessageWindow());
    Add(files, "data/save_select.bmp", SaveCursor());
    Add(files, "data/dialog.bmp", Dialog());
    Add(files, "data/waku.bmp", HudStrip());
    Add(files, "data/item/icons2.bmp", WeaponFrames());
    Add(files, "data/item/icons3.bmp", WeaponOut());
    Add(files, "data/item/icons4.bmp", Glasses2Icon());
    Add(files, "data/item/icons5.bmp", WeaponFlash());
    Add(files, "data/item/wp_out.bmp", WeaponOutBanner());
    Add(files, "data/bossgeji_frame.bmp", BossGaugeFrame());
    Add(files, "data/bossgeji.png", BossGaugeLabel());
    Add(files, "data/weapon/select.bmp", StatusScreen());
    Add(files, "data/weapon/upgrade.bmp", UpgradeScreen());
    Add(files, "data/weapon/sel_cursor.bmp", WeaponCursor());
    Add(files, "data/weapon/check.bmp", AutomapHint());
    Add(files, "data/weapon/infini.bmp", Infinity());
    Add(files, "data/map/up.bmp", PressUpHint());
    Add(files, "data/map/areamap.bmp", AreaMapCells());
    Add(files, "data/map/areamap_icon1.bmp", AreaMapIcons());
}
