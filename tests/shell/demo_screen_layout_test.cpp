// The demo set's screen pictures placed where the game draws them: every
// opaque pixel stays inside the region the picture may cover (the view above
// the HUD, the strip, one row of the save list), and where the game writes a
// text line or draws a bar over a picture, the picture is one plain colour,
// so nothing drawn in it competes with the text.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "demo_bmp.h"
#include "demo_data/demo_screen_pictures.h"

namespace {

using demo_bmp::Transparent;

struct Rect {
    int x1, y1, x2, y2;   // [x1, x2) x [y1, y2) in view pixels
};

struct Placement {
    const char* file;
    int x, y;                    // where the game draws the picture
    Rect bounds;                 // what it may cover
    std::vector<Rect> plain;     // text lines and bars drawn over it
};

Rect Line(int x, int y, int width, int height) {
    return {x, y, x + width, y + height};
}

std::vector<Placement> Placements() {
    std::vector<Placement> cases;
    // The stage message window: 16 lines of the 16-pixel font from (220, 60),
    // 20 pixels apart, up to its right edge, and the two button hints.
    Placement message{"data/demo/window.bmp", 176, 24, {0, 0, 896, 448}, {}};
    for (int i = 0; i < 16; ++i) message.plain.push_back(Line(220, 60 + 20 * i, 640, 18));
    message.plain.push_back(Line(560, 410, 308, 36));
    cases.push_back(message);
    Placement item{"data/demo/window03.bmp", 176, 176, {0, 0, 896, 448}, {}};
    for (int i = 0; i < 4; ++i) item.plain.push_back(Line(220, 200 + 20 * i, 640, 18));
    cases.push_back(item);
    // The dialog: the question, YES and NO in the 20-pixel font, the cursor at x 284.
    cases.push_back({"data/dialog.bmp", 224, 168, {0, 0, 896, 448},
                     {Line(274, 187, 176, 20), Line(274, 223, 96, 20), Line(274, 247, 96, 20)}});
    // The HUD strip: the two bars, the weapon row and the minimap.
    cases.push_back({"data/waku.bmp", 0, 448, {0, 448, 896, 504},
                     {Line(125, 457, 303, 17), Line(125, 479, 303, 17), Line(448, 454, 272, 44),
                      Line(732, 452, 160, 48)}});
    // The status screen: the weapons' bars and levels, the points and the help lines.
    Placement status{"data/weapon/select.bmp", 0, 0, {0, 0, 896, 448}, {}};
    for (int k = 0; k < 8; ++k) status.plain.push_back(Line(104 + 88 * k, 121, 73, 39));
    status.plain.push_back(Line(178, 236, 48, 20));
    for (int i = 0; i < 4; ++i) status.plain.push_back(Line(96, 355 + 19 * i, 700, 17));
    cases.push_back(status);
    // The upgrade screen: the level squares and the prices of every row.
    Placement upgrade{"data/weapon/upgrade.bmp", 0, 0, {0, 0, 896, 448}, {}};
    for (int r = 0; r < 8; ++r) {
        upgrade.plain.push_back(Line(377, 88 + 36 * r + 9, 80, 16));
        upgrade.plain.push_back(Line(545, 88 + 36 * r + 6, 56, 20));
    }
    upgrade.plain.push_back(Line(545, 386, 56, 20));
    cases.push_back(upgrade);
    // The save list's cursor, drawn at (14, y - 8) on the row of y = 112 + 38 i:
    // the row reaches half way to the rows above and below its 16-pixel text.
    for (int i = 0; i < 10; ++i) {
        const int y = 112 + 38 * i;
        cases.push_back({"data/save_select.bmp", 14, y - 8, {0, y - 11, 896, y + 27}, {}});
    }
    return cases;
}

TEST(DemoScreenLayoutTest, PicturesStayInTheirPlaceAndLeaveTheTextsOnPlainGround) {
    DemoFiles files;
    AddScreenPictures(&files);
    for (const Placement& c : Placements()) {
        const DemoFile* file = demo_bmp::FindFile(files, c.file);
        ASSERT_NE(file, nullptr) << c.file;
        ASSERT_EQ(demo_bmp::BitsPerPixel(*file), 8) << c.file;
        const demo_bmp::IndexedPicture p = demo_bmp::Picture(*file);
        int outside = 0;
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                const int vx = c.x + x, vy = c.y + y;
                if (p.Index(x, y) != Transparent &&
                    (vx < c.bounds.x1 || vx >= c.bounds.x2 || vy < c.bounds.y1 || vy >= c.bounds.y2)) {
                    ++outside;
                }
            }
        }
        EXPECT_EQ(outside, 0) << c.file << " drawn at (" << c.x << ", " << c.y << ") has " << outside
                              << " opaque pixels outside its place";
        for (const Rect& r : c.plain) {
            int first = -1, other = 0;
            for (int vy = r.y1; vy < r.y2; ++vy) {
                for (int vx = r.x1; vx < r.x2; ++vx) {
                    const int x = vx - c.x, y = vy - c.y;
                    if (x < 0 || y < 0 || x >= p.width || y >= p.height) continue;
                    const int index = p.Index(x, y);
                    if (first < 0) first = index;
                    other += index != first;
                }
            }
            EXPECT_EQ(other, 0) << c.file << ": " << other << " pixels under the text or bar at (" << r.x1 << ", "
                                << r.y1 << ")-(" << r.x2 << ", " << r.y2 << ") differ from its ground";
        }
    }
}

}  // namespace
