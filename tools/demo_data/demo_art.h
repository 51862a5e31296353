// The parts of the demo media that draw pictures: map chips and scenery by
// area, sprite sheets by the role of the table they load into, and fonts.
#pragma once

#include <set>
#include <string>

#include "demo_data/demo_file.h"
#include "demo_data/demo_pictures.h"
#include "state/sprite_sheet_lists.h"

// The picture drawn for a sheet file: its size, the cell grid of the use with
// the most cells, and the table and row of its first use (its role).
struct SheetPlan {
    int width = 0;
    int height = 0;
    int count = 0;
    int perRow = 1;
    int cellWidth = 0;
    int cellHeight = 0;
    SpriteTable table = SpriteTable::Count;
    int row = -1;
    int sheet = 0;       // player shots: the level sheet of the first use
    int firstCell = 0;   // the table cell that receives the sheet's first cell
};

// The plan a sheet file is drawn by; false for a file that is no sheet of the game.
bool DemoSheetPlanOf(const std::string& file, SheetPlan* plan);

// Adds the file unless a file of that path is already in the set.
void AddDemoFile(DemoFiles* files, std::set<std::string>* seen, const std::string& path,
                    demo_pictures::Bytes bytes);

// Map chip sheets (terrain and back layer), parallax sheets, skies, the storm
// pictures and the rain of every area.
void AddMapPictures(DemoFiles* files, std::set<std::string>* seen);

// Draws the sheet by its role into the canvas (already the plan's size, all
// transparent); false when the role has no drawing of its own.
bool DrawRoleSheet(const std::string& file, const SheetPlan& plan, demo_pictures::Canvas* canvas);

// The bitmap fonts: the glyph of character code c in cell c.
demo_pictures::Canvas DrawFontSheet(const std::string& file, const SheetPlan& plan);

// The cell number, small, in the cell's top-left corner.
void DrawCellNumber(const demo_pictures::Cell& cell, int number);
