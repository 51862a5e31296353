#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include <set>

#include "demo_data/demo_art.h"
#include "demo_bmp.h"
#include "demo_maps.h"
#include "world/map_layers.h"

namespace {

using demo_bmp::FindFile;
using demo_bmp::IndexedPicture;
using demo_bmp::Picture;
using demo_bmp::Transparent;

// The terrain chips of every area have exactly the collision shape of their
// code: each pixel clearly inside the solid part is drawn, each one clearly
// outside is transparent, so what the player sees is what the player stands on.
TEST(DemoPicturesTest, TerrainChipsHaveTheShapeOfTheirCollision) {
    DemoFiles files;
    std::set<std::string> seen;
    AddMapPictures(&files, &seen);
    for (int area = 1; area <= 6; ++area) {
        char path[64];
        std::snprintf(path, sizeof path, "data/map/area%02d/chikei.bmp", area);
        const DemoFile* file = FindFile(files, path);
        ASSERT_NE(file, nullptr) << path;
        const IndexedPicture chips = Picture(*file);
        ASSERT_EQ(chips.width, 512);
        ASSERT_EQ(chips.height, 512);
        for (int code = 1; code < 32; ++code) {
            if (code == 16 || code == 17) continue;
            short floorLeft = 0, floorRight = 0, ceilingLeft = 0, ceilingRight = 0;
            TileShape(code, &floorLeft, &floorRight, &ceilingLeft, &ceilingRight);
            int wrong = 0;
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 32; ++x) {
                    const double t = (x + 0.5) / 32.0;
                    const double top = floorLeft + (floorRight - floorLeft) * t;
                    const double bottom = ceilingLeft + (ceilingRight - ceilingLeft) * t;
                    const double py = y + 0.5;
                    const bool inside = py > top + 1.0 && py < bottom - 1.0;
                    const bool outside = py < top - 1.0 || py > bottom + 1.0;
                    const bool drawn = chips.Index((code % 16) * 32 + x, (code / 16) * 32 + y) != Transparent;
                    if ((inside && !drawn) || (outside && drawn)) ++wrong;
                }
            }
            EXPECT_EQ(wrong, 0) << path << " chip " << code;
        }
        // The marks and the block variants the maps place are drawn too.
        for (int chip : {DemoInnerBlockChip, DemoIceBlockChip, DemoDoorLeftLowerChip, DemoDoorRightUpperChip,
                         DemoCheckpointChip, DemoSaveLowerChip}) {
            std::snprintf(path, sizeof path, "data/map/area%02d/haikei.bmp", area);
            const DemoFile* sheet = FindFile(files, chip == DemoInnerBlockChip || chip == DemoIceBlockChip
                                                        ? std::string(file->path)
                                                        : std::string(path));
            ASSERT_NE(sheet, nullptr);
            const IndexedPicture p = Picture(*sheet);
            int drawn = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) drawn += p.Index((chip % 16) * 32 + x, (chip / 16) * 32 + y) != Transparent;
            EXPECT_GT(drawn, 100) << sheet->path << " chip " << chip;
        }
    }
}

// Parallax sheets: the outdoor half is open sky above its skyline and solid
// below (the ground row the background maps repeat under it), and the far
// layer's indoor half is a whole wall, so no stage without a sky shows a hole.
TEST(DemoPicturesTest, ParallaxSheetsHaveSkyAboveGroundBelowAndAWholeIndoorWall) {
    DemoFiles files;
    std::set<std::string> seen;
    AddMapPictures(&files, &seen);
    for (int area = 1; area <= 6; ++area) {
        for (int layer = 1; layer <= 3; ++layer) {
            char path[64];
            std::snprintf(path, sizeof path, "data/map/area%02d/mapb%d.bmp", area, layer);
            const DemoFile* file = FindFile(files, path);
            ASSERT_NE(file, nullptr) << path;
            const IndexedPicture p = Picture(*file);
            ASSERT_EQ(p.width, 1024);
            ASSERT_EQ(p.height, 1024);
            int openTop = 0, openGround = 0, openWall = 0;
            for (int x = 0; x < 1024; ++x) {
                openTop += p.Index(x, 0) == Transparent;
                for (int y = (DemoIndoorTileRow - 1) * 64; y < DemoIndoorTileRow * 64; ++y) {
                    openGround += p.Index(x, y) == Transparent;
                }
                if (layer == 1) {
                    for (int y = DemoIndoorTileRow * 64; y < 1024; y += 7) openWall += p.Index(x, y) == Transparent;
                }
            }
            EXPECT_EQ(openTop, 1024) << path << ": the top of the outdoor half is sky";
            EXPECT_EQ(openGround, 0) << path << ": the ground row of the outdoor half is whole";
            EXPECT_EQ(openWall, 0) << path << ": the indoor wall is whole";
        }
    }
}

bool IsPlayerGreen(int index) {
    const demo_pictures::Rgb c = demo_pictures::PaletteColor(index);
    return c.g > 140 && c.g > c.r + 50 && c.g > c.b + 50;
}

// Sprites by role: the player's sheets are mostly its bright green and no
// enemy, part, missile or enemy bullet wears it; enemy bullets are small in
// their cells; items are round (corners empty, middle drawn).
TEST(DemoPicturesTest, SpritesAreToldApartByRole) {
    struct Case {
        const char* file;
        bool player;      // mostly the player's green, else none of it
        double maxFill;   // most of a cell that may be drawn
        bool round;
    };
    const Case cases[] = {
        {"data/jiki/man/jiki_00.bmp", true, 1.0, false},      {"data/jiki/man/jikibody.bmp", true, 1.0, false},
        {"data/enemy/standard1/teki00_00.bmp", false, 1.0, false}, {"data/enemy/area01/teki18.bmp", false, 1.0, false},
        {"data/enemy/standard1/teki01_01.bmp", false, 1.0, false}, {"data/enemy/standard1/fly00.bmp", false, 1.0, false},
        {"data/bullet/standard1/b00.bmp", false, 0.3, false},  {"data/bullet/standard1/b06.bmp", false, 0.3, false},
        {"data/item/weapon02.bmp", false, 1.0, true},          {"data/item/key.bmp", false, 1.0, true},
    };
    for (const Case& k : cases) {
        SheetPlan plan;
        ASSERT_TRUE(DemoSheetPlanOf(k.file, &plan)) << k.file;
        demo_pictures::Canvas canvas(plan.width, plan.height, demo_pictures::Magenta);
        ASSERT_TRUE(DrawRoleSheet(k.file, plan, &canvas)) << k.file;
        for (int cell = 0; cell < plan.count; ++cell) {
            const int x0 = (cell % plan.perRow) * plan.cellWidth, y0 = (cell / plan.perRow) * plan.cellHeight;
            int drawn = 0, green = 0;
            for (int y = 0; y < plan.cellHeight; ++y) {
                for (int x = 0; x < plan.cellWidth; ++x) {
                    const int index = canvas.At(x0 + x, y0 + y);
                    if (index == Transparent) continue;
                    if (x < 16 && y < 8) continue;   // the cell number
                    ++drawn;
                    green += IsPlayerGreen(index);
                }
            }
            ASSERT_GT(drawn, 0) << k.file << " cell " << cell;
            if (k.player) {
                EXPECT_GT(green * 2, drawn) << k.file << " cell " << cell << " is not the player's colour";
            } else {
                EXPECT_EQ(green, 0) << k.file << " cell " << cell << " wears the player's colour";
            }
            EXPECT_LE(drawn, k.maxFill * plan.cellWidth * plan.cellHeight) << k.file << " cell " << cell;
            if (k.round) {
                const int w = plan.cellWidth, h = plan.cellHeight;
                EXPECT_EQ(canvas.At(x0 + w - 2, y0 + h - 2), Transparent) << k.file << " cell " << cell;
                EXPECT_EQ(canvas.At(x0 + 1, y0 + h - 2), Transparent) << k.file << " cell " << cell;
                EXPECT_NE(canvas.At(x0 + w / 2, y0 + h / 2 + h / 4), Transparent) << k.file << " cell " << cell;
            }
        }
    }
}

}  // namespace
