// Where every sprite sheet comes from: file, cell grid and the table row that
// receives its handles. Plain data with no dependencies, so the demo data
// generator draws exactly the sheets that the loaders cut.
#pragma once

#include <cstddef>
#include <iterator>

// The image-handle tables a sheet can be loaded into.
enum class SpriteTable : unsigned char {
    // A value here names a destination table, not a picture. Its size comes from
    // ShapeOfSpriteTable, so a new table that holds more than one cell needs a case there too;
    // without it the table counts as a single cell and SheetFits rejects a larger sheet.
    PlayerBody,
    PlayerArm,
    PlayerJet,
    PlayerPose,
    ArmWeapon,
    PlayerShot,
    Laser,
    Effect,
    Item,
    ItemIcon,
    Glasses2Icon,
    WeaponFrame,
    WeaponOut,
    WeaponOutBanner,
    WeaponFlash,
    Font,
    Font2,
    SmallFont,
    SmallFont2,
    MiniFont,
    HudStrip,
    BossGauge,
    BossGaugeFrame,
    MessageWindow,
    ItemMessageWindow,
    SaveSelect,
    Dialog,
    Status,
    Upgrade,
    Infinity,
    AutomapHint,
    WeaponCursor,
    AutomapCell,
    AutomapIcon,
    Enemy,
    // Enemy and Part have the same shape, and the lists often use the same row number in both for
    // pieces that belong together. That is a habit of the data and no check enforces it: a part
    // row may exist without an enemy row, and the other way round.
    Part,
    Missile,
    Bullet,
    Beam,
    // The number of tables, 39, because the enumerators count up from 0. It must stay last and is
    // not a destination for a sheet.
    Count,
};

// Shape of a table: rows (kinds), sheets per row (player shots only) and cells per sheet.
struct SpriteTableShape {
    // Exclusive upper bound for SpriteSheet::row: a table with 40 rows takes rows 0-39.
    int rows;
    // Exclusive upper bound for SpriteSheet::sheet. It is 7 for the player shots and 1 for the
    // other tables, whose entries therefore keep sheet at 0.
    int sheets;
    // Capacity of one sheet slot in handles. Several files may share the slot, so it bounds
    // firstCell plus the number of cells, not the count of a single file.
    int cells;
};

// The one place where table sizes are written down in this header. It is constexpr so that
// SheetFits can call it from the static_asserts below, which turns a sheet that is too large into
// a build error.
constexpr SpriteTableShape ShapeOfSpriteTable(SpriteTable table) {
    switch (table) {
    case SpriteTable::PlayerBody: return {1, 1, 6};
    // Two files share these cells: three from the first sheet and six from the second, 3 + 6 = 9.
    case SpriteTable::PlayerJet: return {1, 1, 9};
    // Filled by four files one after the other: 16 + 4 + 3 + 4 = 27 cells.
    case SpriteTable::PlayerPose: return {1, 1, 27};
    case SpriteTable::ArmWeapon: return {1, 1, 8};
    // The only table with more than one sheet per row: 14 * 7 * 12 = 1176 cells in total. Many of
    // them are not filled, since several rows have one or two sheets.
    case SpriteTable::PlayerShot: return {14, 7, 12};
    // Rows 0-29 belong to the common effects, 30-33 to the area and 34-35 to the stage, as InRows
    // lays down for the last two groups.
    case SpriteTable::Effect: return {36, 1, 12};
    case SpriteTable::Item: return {20, 1, 4};
    case SpriteTable::ItemIcon: return {1, 1, 16};
    case SpriteTable::WeaponFrame: return {1, 1, 6};
    case SpriteTable::WeaponFlash: return {1, 1, 2};
    case SpriteTable::Font:
    case SpriteTable::Font2:
    case SpriteTable::SmallFont:
    case SpriteTable::SmallFont2:
    // The five fonts share one shape, so a cell number valid for one is valid for the others. The
    // cell sizes in pixels differ and are given by the sheets.
    case SpriteTable::MiniFont: return {1, 1, 96};
    case SpriteTable::AutomapHint:
    case SpriteTable::WeaponCursor: return {1, 1, 2};
    case SpriteTable::AutomapCell: return {1, 1, 128};
    case SpriteTable::AutomapIcon: return {1, 1, 32};
    case SpriteTable::Enemy:
    // Rows 0-15 are used by the standard enemies, 16-29 by the area and 30-39 by the stage. A
    // sheet with 4 x 4 cells fills a row completely.
    case SpriteTable::Part: return {40, 1, 16};
    // The standard list uses rows 0-3, area lists may use 6-7 and stage lists 8-9. Rows 4 and 5
    // belong to none of the lists here.
    case SpriteTable::Missile: return {10, 1, 16};
    // The standard list uses rows 0-12, area lists may use 16-19 and stage lists 20-25. A full
    // bullet sheet has 4 x 3 = 12 cells.
    case SpriteTable::Bullet: return {26, 1, 12};
    // A single row whose cells come from separate pictures. The standard list fills cells 0-3, 8
    // and 9 and leaves 4-7 alone.
    case SpriteTable::Beam: return {1, 1, 10};
    // Covers the tables without a case above, for instance PlayerArm, Laser and HudStrip. A sheet
    // for one of these has to use row 0, sheet 0 and cell 0.
    default: return {1, 1, 1};   // the single pictures
    }
}

// One sheet: count 0 is a single picture (LoadImageFile); otherwise count
// cells of cellWidth x cellHeight, perRow to a row, written from firstCell on.
struct SpriteSheet {
    // Selects the destination, and with it the limits that the next three fields must respect.
    SpriteTable table;
    // The kind within the table. Several sheets may name the same row as long as they fill
    // different cells; SheetFits looks at one sheet at a time and does not notice an overlap.
    short row;
    short sheet;       // player shots: the sheet (level) within the row
    // Where this file starts within the row, which lets several files share it. The second jet
    // sheet of the player starts at 3 because the first one used cells 0-2.
    short firstCell;
    // 1 is not the same as 0. With 1, a single cell of the given size is cut from a larger sheet;
    // with 0, the whole file is one picture and the grid fields below are left at 0.
    short count;
    // Together with rows it gives the grid of the file. The grid may have more places than count
    // uses, but not fewer.
    short perRow;
    short rows;
    // Pixels of one cell. The part of the file covered by the grid is perRow * cellWidth wide and
    // rows * cellHeight high: 6 cells of 64 in one row need 384 x 64.
    short cellWidth;
    short cellHeight;
    // The same file may appear in several entries and lists, once for each place that needs
    // handles of it.
    const char* file;
};

// A view of one of the static arrays in this header. It does not own the entries, and copying it
// copies a pointer and a length.
struct SpriteSheetList {
    const SpriteSheet* sheets;
    std::size_t count;
};

// Ties a view to a stage id. Stages that need the same sheets point at the same array, so editing
// that array changes the sheets of each of them.
struct StageSheetList {
    short stageId;
    const SpriteSheet* sheets;
    std::size_t count;
};

// The two jet files have different cell sizes, 384 x 64 for cells 0-2 and 256 x 32 for cells 3-8,
// so code that draws from this row cannot assume one size. The pose row is similar: its last four
// cells, 23-26, are 96 high while the first 23 are 64. This list is not part of CommonSheetLists,
// so going through that one does not reach these sheets.
inline constexpr SpriteSheet PlayerSheets[] = {
    {SpriteTable::PlayerBody, 0, 0, 0, 6, 6, 1, 64, 64, "data/jiki/man/jikibody.bmp"},
    {SpriteTable::PlayerArm, 0, 0, 0, 0, 0, 0, 0, 0, "data/jiki/man/jikiarm.bmp"},
    {SpriteTable::PlayerJet, 0, 0, 0, 3, 1, 3, 384, 64, "data/jiki/man/jiki_jet0.bmp"},
    {SpriteTable::PlayerJet, 0, 0, 3, 6, 1, 6, 256, 32, "data/jiki/man/jiki_jet.bmp"},
    {SpriteTable::PlayerPose, 0, 0, 0, 16, 4, 4, 64, 64, "data/jiki/man/jiki_00.bmp"},
    {SpriteTable::PlayerPose, 0, 0, 16, 4, 4, 1, 64, 64, "data/jiki/man/jiki_01.bmp"},
    {SpriteTable::PlayerPose, 0, 0, 20, 3, 3, 1, 64, 64, "data/jiki/man/jiki_02.bmp"},
    {SpriteTable::PlayerPose, 0, 0, 23, 4, 4, 1, 64, 96, "data/jiki/man/jiki_03.bmp"},
    {SpriteTable::ArmWeapon, 0, 0, 0, 8, 2, 4, 96, 32, "data/jiki/man/arm_weapons.bmp"},
};

// The five font sheets have the same 16 x 6 grid, and their pixel sizes follow from the cell: 320
// x 120 for 20-pixel cells, 256 x 96 for 16 and 128 x 48 for 8. SmallFont2 has cells of 20 pixels
// like Font and Font2, not 16 like SmallFont. The first two entries are whole pictures and come
// first in the list that CommonSheetLists puts first.
inline constexpr SpriteSheet MenuFontSheets[] = {
    {SpriteTable::SaveSelect, 0, 0, 0, 0, 0, 0, 0, 0, "data/save_select.bmp"},
    {SpriteTable::Dialog, 0, 0, 0, 0, 0, 0, 0, 0, "data/dialog.bmp"},
    {SpriteTable::Font, 0, 0, 0, 96, 16, 6, 20, 20, "data/font.png"},
    {SpriteTable::SmallFont, 0, 0, 0, 96, 16, 6, 16, 16, "data/font_small.png"},
    {SpriteTable::Font2, 0, 0, 0, 96, 16, 6, 20, 20, "data/font2.png"},
    {SpriteTable::SmallFont2, 0, 0, 0, 96, 16, 6, 20, 20, "data/font_small2.png"},
    {SpriteTable::MiniFont, 0, 0, 0, 96, 16, 6, 8, 8, "data/font_mini.bmp"},
};

// Rows 0 and 4 have seven sheets each, rows 1 and 12 have two, and the other rows listed have one.
// Row 5 receives two files in the same sheet, cells 0-3 and 8-11, with 4-7 left unfilled between
// them. Row 7 is packed instead: eight cells of 96 pixels, then four of 40 from cell 8 on. Row 10
// has no entry. The last line goes to the separate Laser table, so this list is not limited to
// player shots.
inline constexpr SpriteSheet PlayerShotSheets[] = {
    {SpriteTable::PlayerShot, 0, 0, 0, 10, 5, 2, 64, 64, "data/weapon/shot00_0.bmp"},
    {SpriteTable::PlayerShot, 0, 1, 0, 10, 5, 2, 64, 64, "data/weapon/shot00_1.bmp"},
    {SpriteTable::PlayerShot, 0, 2, 0, 10, 5, 2, 64, 64, "data/weapon/shot00_2.bmp"},
    {SpriteTable::PlayerShot, 0, 3, 0, 10, 5, 2, 64, 64, "data/weapon/shot00_3.bmp"},
    {SpriteTable::PlayerShot, 0, 4, 0, 10, 5, 2, 64, 64, "data/weapon/shot00_4.bmp"},
    {SpriteTable::PlayerShot, 0, 5, 0, 10, 5, 2, 64, 64, "data/weapon/shot00_5.bmp"},
    {SpriteTable::PlayerShot, 0, 6, 0, 10, 5, 2, 64, 64, "data/weapon/shot00_6.bmp"},
    {SpriteTable::PlayerShot, 1, 0, 0, 10, 2, 5, 96, 64, "data/weapon/drill.bmp"},
    {SpriteTable::PlayerShot, 1, 1, 0, 10, 2, 5, 160, 64, "data/weapon/drill_2.bmp"},
    {SpriteTable::PlayerShot, 2, 0, 0, 8, 4, 2, 192, 192, "data/weapon/exp02.bmp"},
    {SpriteTable::PlayerShot, 3, 0, 0, 8, 4, 2, 192, 192, "data/weapon/ele.bmp"},
    {SpriteTable::PlayerShot, 4, 0, 0, 10, 5, 2, 64, 64, "data/weapon/shot01_0.bmp"},
    {SpriteTable::PlayerShot, 4, 1, 0, 10, 5, 2, 64, 64, "data/weapon/shot01_1.bmp"},
    {SpriteTable::PlayerShot, 4, 2, 0, 10, 5, 2, 64, 64, "data/weapon/shot01_2.bmp"},
    {SpriteTable::PlayerShot, 4, 3, 0, 10, 5, 2, 64, 64, "data/weapon/shot01_3.bmp"},
    {SpriteTable::PlayerShot, 4, 4, 0, 10, 5, 2, 64, 64, "data/weapon/shot01_4.bmp"},
    {SpriteTable::PlayerShot, 4, 5, 0, 10, 5, 2, 64, 64, "data/weapon/shot01_5.bmp"},
    {SpriteTable::PlayerShot, 4, 6, 0, 10, 5, 2, 64, 64, "data/weapon/shot01_6.bmp"},
    {SpriteTable::PlayerShot, 5, 0, 0, 4, 2, 2, 96, 96, "data/weapon/lasermaz.bmp"},
    {SpriteTable::PlayerShot, 5, 0, 8, 4, 2, 2, 96, 96, "data/weapon/laserhit.bmp"},
    {SpriteTable::PlayerShot, 6, 0, 0, 4, 2, 2, 96, 96, "data/weapon/lasereff.bmp"},
    {SpriteTable::PlayerShot, 7, 0, 0, 8, 4, 2, 96, 96, "data/weapon/rocket.bmp"},
    {SpriteTable::PlayerShot, 7, 0, 8, 4, 2, 2, 40, 40, "data/weapon/parti.bmp"},
    {SpriteTable::PlayerShot, 8, 0, 0, 10, 5, 2, 64, 64, "data/weapon/shot08.bmp"},
    {SpriteTable::PlayerShot, 9, 0, 0, 0, 0, 0, 0, 0, "data/weapon/smarteff.bmp"},
    {SpriteTable::PlayerShot, 11, 0, 0, 12, 4, 3, 32, 32, "data/weapon/homing.bmp"},
    {SpriteTable::PlayerShot, 12, 0, 0, 10, 5, 2, 64, 64, "data/weapon/handgun.bmp"},
    {SpriteTable::PlayerShot, 12, 1, 0, 10, 5, 2, 64, 64, "data/weapon/handgun_2.bmp"},
    {SpriteTable::PlayerShot, 13, 0, 0, 8, 2, 4, 256, 256, "data/weapon/tokko.bmp"},
    {SpriteTable::Laser, 0, 0, 0, 0, 0, 0, 0, 0, "data/weapon/laser.bmp"},
};

// Fills rows 0-29, the ones below the range that the area lists may use. Row 8 is built from four
// whole pictures in cells 0-3, while row 21 joins two files of six cells, 64 x 128 in cells 0-5
// and 64 x 64 in cells 6-11. Row 18 cuts the same file as player shot row 13, with the same grid,
// so a change to that picture shows in both tables.
inline constexpr SpriteSheet EffectSheets[] = {
    {SpriteTable::Effect, 0, 0, 0, 12, 3, 4, 200, 200, "data/effect/bak0.bmp"},
    {SpriteTable::Effect, 1, 0, 0, 12, 3, 4, 96, 96, "data/effect/bak1.bmp"},
    {SpriteTable::Effect, 2, 0, 0, 12, 3, 4, 48, 48, "data/effect/bak2.bmp"},
    {SpriteTable::Effect, 3, 0, 0, 12, 3, 4, 32, 32, "data/effect/bak3.bmp"},
    {SpriteTable::Effect, 4, 0, 0, 0, 0, 0, 0, 0, "data/effect/boss_death.png"},
    {SpriteTable::Effect, 5, 0, 0, 6, 1, 6, 39, 39, "data/effect/bak5.bmp"},
    {SpriteTable::Effect, 6, 0, 0, 6, 1, 6, 24, 24, "data/effect/bak6.bmp"},
    {SpriteTable::Effect, 7, 0, 0, 6, 1, 6, 24, 24, "data/effect/bak7.bmp"},
    {SpriteTable::Effect, 8, 0, 0, 0, 0, 0, 0, 0, "data/effect/yakkyou1.bmp"},
    {SpriteTable::Effect, 8, 0, 1, 0, 0, 0, 0, 0, "data/effect/yakkyou2.bmp"},
    {SpriteTable::Effect, 8, 0, 2, 0, 0, 0, 0, 0, "data/effect/yakkyou3.bmp"},
    {SpriteTable::Effect, 8, 0, 3, 0, 0, 0, 0, 0, "data/effect/yakkyou4.bmp"},
    {SpriteTable::Effect, 9, 0, 0, 4, 2, 2, 192, 192, "data/effect/tokkoend.bmp"},
    {SpriteTable::Effect, 10, 0, 0, 12, 3, 4, 256, 256, "data/effect/bakkaabe.bmp"},
    {SpriteTable::Effect, 11, 0, 0, 12, 3, 4, 128, 128, "data/effect/bakkaabe2.bmp"},
    {SpriteTable::Effect, 12, 0, 0, 12, 3, 4, 64, 64, "data/effect/bakkaabe3.bmp"},
    {SpriteTable::Effect, 13, 0, 0, 6, 3, 2, 96, 96, "data/effect/bak13.bmp"},
    {SpriteTable::Effect, 14, 0, 0, 6, 3, 2, 64, 64, "data/effect/bak14.bmp"},
    {SpriteTable::Effect, 15, 0, 0, 6, 3, 2, 48, 48, "data/effect/bak15.bmp"},
    {SpriteTable::Effect, 16, 0, 0, 4, 2, 2, 32, 32, "data/effect/bak16_01.bmp"},
    {SpriteTable::Effect, 17, 0, 0, 8, 4, 2, 192, 192, "data/effect/tokkoeff.bmp"},
    {SpriteTable::Effect, 18, 0, 0, 8, 2, 4, 256, 256, "data/weapon/tokko.bmp"},
    {SpriteTable::Effect, 19, 0, 0, 6, 3, 2, 64, 64, "data/effect/bak19.png"},
    {SpriteTable::Effect, 20, 0, 0, 6, 3, 2, 48, 48, "data/effect/bak20.png"},
    {SpriteTable::Effect, 21, 0, 0, 6, 3, 2, 64, 128, "data/jiki/man/jiki_2ndjump.bmp"},
    {SpriteTable::Effect, 21, 0, 6, 6, 2, 3, 64, 64, "data/jiki/man/jiki_2ndjump2.bmp"},
    {SpriteTable::Effect, 22, 0, 0, 4, 4, 1, 64, 64, "data/effect/houkai0.bmp"},
    {SpriteTable::Effect, 23, 0, 0, 4, 4, 1, 48, 48, "data/effect/houkai1.bmp"},
    {SpriteTable::Effect, 24, 0, 0, 4, 4, 1, 24, 24, "data/effect/houkai2.bmp"},
    {SpriteTable::Effect, 25, 0, 0, 9, 3, 3, 32, 32, "data/effect/itemeff.bmp"},
    {SpriteTable::Effect, 26, 0, 0, 8, 4, 2, 48, 32, "data/effect/homing_k.bmp"},
    {SpriteTable::Effect, 27, 0, 0, 6, 3, 2, 256, 256, "data/effect/hiteff2.bmp"},
    {SpriteTable::Effect, 28, 0, 0, 6, 3, 2, 64, 64, "data/effect/hiteff_b.bmp"},
    {SpriteTable::Effect, 29, 0, 0, 6, 3, 2, 64, 64, "data/effect/hiteff.bmp"},
};

// One file per row for rows 0-19, each a 2 x 2 grid of 48-pixel cells, which makes a 96 x 96
// picture. The row number is the item kind, so the order matters. Rows 1, 2, 12 and 13 cut the
// same key picture: these kinds look alike but keep rows of their own, and a lookup by kind needs
// no special case. Rows 4-10 take the weapon pictures, whose file numbers skip 01 and therefore do
// not run in step with the rows.
inline constexpr SpriteSheet ItemSheets[] = {
    {SpriteTable::Item, 0, 0, 0, 4, 2, 2, 48, 48, "data/item/item00.bmp"},
    {SpriteTable::Item, 1, 0, 0, 4, 2, 2, 48, 48, "data/item/key.bmp"},
    {SpriteTable::Item, 2, 0, 0, 4, 2, 2, 48, 48, "data/item/key.bmp"},
    {SpriteTable::Item, 3, 0, 0, 4, 2, 2, 48, 48, "data/item/glasses.bmp"},
    {SpriteTable::Item, 4, 0, 0, 4, 2, 2, 48, 48, "data/item/weapon00.bmp"},
    {SpriteTable::Item, 5, 0, 0, 4, 2, 2, 48, 48, "data/item/weapon02.bmp"},
    {SpriteTable::Item, 6, 0, 0, 4, 2, 2, 48, 48, "data/item/weapon03.bmp"},
    {SpriteTable::Item, 7, 0, 0, 4, 2, 2, 48, 48, "data/item/weapon04.bmp"},
    {SpriteTable::Item, 8, 0, 0, 4, 2, 2, 48, 48, "data/item/weapon05.bmp"},
    {SpriteTable::Item, 9, 0, 0, 4, 2, 2, 48, 48, "data/item/weapon06.bmp"},
    {SpriteTable::Item, 10, 0, 0, 4, 2, 2, 48, 48, "data/item/weapon07.bmp"},
    {SpriteTable::Item, 11, 0, 0, 4, 2, 2, 48, 48, "data/item/powup.bmp"},
    {SpriteTable::Item, 12, 0, 0, 4, 2, 2, 48, 48, "data/item/key.bmp"},
    {SpriteTable::Item, 13, 0, 0, 4, 2, 2, 48, 48, "data/item/key.bmp"},
    {SpriteTable::Item, 14, 0, 0, 4, 2, 2, 48, 48, "data/item/items_life.bmp"},
    {SpriteTable::Item, 15, 0, 0, 4, 2, 2, 48, 48, "data/item/rolling.bmp"},
    {SpriteTable::Item, 16, 0, 0, 4, 2, 2, 48, 48, "data/item/glasses2.bmp"},
    {SpriteTable::Item, 17, 0, 0, 4, 2, 2, 48, 48, "data/item/powup2.bmp"},
    {SpriteTable::Item, 18, 0, 0, 4, 2, 2, 48, 48, "data/item/powup3.bmp"},
    {SpriteTable::Item, 19, 0, 0, 4, 2, 2, 48, 48, "data/item/items_life2.bmp"},
};

// Six of these nine entries are whole pictures in tables of one cell. The other three fill their
// tables completely: 4 x 4 icons of 32 pixels, 3 x 2 frames of 36 x 44 and two flashes of 36 x 67.
// Frame and flash agree in width but not in height. Because the tables are full, another cell for
// one of them also needs a larger shape in ShapeOfSpriteTable.
inline constexpr SpriteSheet HudSheets[] = {
    {SpriteTable::ItemIcon, 0, 0, 0, 16, 4, 4, 32, 32, "data/item/icons.bmp"},
    {SpriteTable::Glasses2Icon, 0, 0, 0, 0, 0, 0, 0, 0, "data/item/icons4.bmp"},
    {SpriteTable::WeaponFrame, 0, 0, 0, 6, 3, 2, 36, 44, "data/item/icons2.bmp"},
    {SpriteTable::WeaponOut, 0, 0, 0, 0, 0, 0, 0, 0, "data/item/icons3.bmp"},
    {SpriteTable::WeaponOutBanner, 0, 0, 0, 0, 0, 0, 0, 0, "data/item/wp_out.bmp"},
    {SpriteTable::WeaponFlash, 0, 0, 0, 2, 2, 1, 36, 67, "data/item/icons5.bmp"},
    {SpriteTable::HudStrip, 0, 0, 0, 0, 0, 0, 0, 0, "data/waku.bmp"},
    {SpriteTable::BossGauge, 0, 0, 0, 0, 0, 0, 0, 0, "data/bossgeji.png"},
    {SpriteTable::BossGaugeFrame, 0, 0, 0, 0, 0, 0, 0, 0, "data/bossgeji_frame.bmp"},
};

// The map cells and map icons are both 32 x 16 pixels, so an icon covers exactly one map cell. The
// cell sheet is 8 x 16 cells, a picture of 256 x 256, and the icon sheet is 8 x 4, a picture of
// 256 x 64. The hint sheet stacks its two cells, making 320 x 64, while the two cursor cells stand
// side by side in 176 x 96. The remaining five entries are whole pictures.
inline constexpr SpriteSheet MenuSheets[] = {
    {SpriteTable::MessageWindow, 0, 0, 0, 0, 0, 0, 0, 0, "data/demo/window.bmp"},
    {SpriteTable::ItemMessageWindow, 0, 0, 0, 0, 0, 0, 0, 0, "data/demo/window03.bmp"},
    {SpriteTable::AutomapCell, 0, 0, 0, 128, 8, 16, 32, 16, "data/map/areamap.bmp"},
    {SpriteTable::AutomapIcon, 0, 0, 0, 32, 8, 4, 32, 16, "data/map/areamap_icon1.bmp"},
    {SpriteTable::Status, 0, 0, 0, 0, 0, 0, 0, 0, "data/weapon/select.bmp"},
    {SpriteTable::AutomapHint, 0, 0, 0, 2, 1, 2, 320, 32, "data/weapon/check.bmp"},
    {SpriteTable::Infinity, 0, 0, 0, 0, 0, 0, 0, 0, "data/weapon/infini.bmp"},
    {SpriteTable::Upgrade, 0, 0, 0, 0, 0, 0, 0, 0, "data/weapon/upgrade.bmp"},
    {SpriteTable::WeaponCursor, 0, 0, 0, 2, 2, 1, 88, 96, "data/weapon/sel_cursor.bmp"},
};

// Covers the low rows that area and stage lists may not use: enemies 0-14, missiles 0-3, parts
// 0-15 without 4 and 13, bullets 0-12 and the beam row. Some rows mix pictures of different sizes
// and leave gaps: enemy row 12 holds wholes at 0-2, a cut sheet at 3-6, wholes at 8-9 and another
// sheet at 10-13, with cell 7 unfilled. Fixed cell numbers like these mean files cannot simply be
// packed closer. The list is checked for fit below but not by InRows.
inline constexpr SpriteSheet StandardEnemySheets[] = {
    {SpriteTable::Enemy, 0, 0, 0, 16, 4, 4, 64, 64, "data/enemy/standard1/teki00_00.bmp"},
    {SpriteTable::Enemy, 1, 0, 0, 16, 4, 4, 96, 96, "data/enemy/standard1/teki01_00.bmp"},
    {SpriteTable::Enemy, 2, 0, 0, 16, 4, 4, 64, 64, "data/enemy/standard1/teki02_00.bmp"},
    {SpriteTable::Enemy, 3, 0, 0, 16, 4, 4, 96, 96, "data/enemy/standard1/teki03_00.bmp"},
    {SpriteTable::Enemy, 4, 0, 0, 4, 2, 2, 64, 48, "data/enemy/standard1/teki04_01.bmp"},
    {SpriteTable::Enemy, 4, 0, 4, 4, 2, 2, 96, 64, "data/enemy/standard1/teki04_02.bmp"},
    {SpriteTable::Enemy, 5, 0, 0, 16, 4, 4, 32, 32, "data/enemy/standard1/teki05_00.bmp"},
    {SpriteTable::Enemy, 6, 0, 0, 0, 0, 0, 0, 0, "data/enemy/standard1/teki06_00.bmp"},
    {SpriteTable::Enemy, 6, 0, 1, 0, 0, 0, 0, 0, "data/enemy/standard1/teki06_01.bmp"},
    {SpriteTable::Enemy, 7, 0, 4, 2, 2, 1, 48, 32, "data/enemy/standard1/teki07_02.bmp"},
    {SpriteTable::Enemy, 7, 0, 8, 0, 0, 0, 0, 0, "data/enemy/standard1/teki07_03.bmp"},
    {SpriteTable::Enemy, 7, 0, 12, 2, 2, 1, 96, 96, "data/enemy/standard1/teki07_04.bmp"},
    {SpriteTable::Enemy, 8, 0, 0, 16, 4, 4, 64, 64, "data/enemy/standard1/teki08_00.bmp"},
    {SpriteTable::Enemy, 9, 0, 0, 0, 0, 0, 0, 0, "data/enemy/standard1/teki06_00.bmp"},
    {SpriteTable::Enemy, 9, 0, 1, 0, 0, 0, 0, 0, "data/enemy/standard1/teki09_02.bmp"},
    {SpriteTable::Enemy, 10, 0, 0, 0, 0, 0, 0, 0, "data/enemy/standard1/teki10.bmp"},
    {SpriteTable::Enemy, 11, 0, 0, 3, 3, 1, 192, 192, "data/enemy/standard1/teki11_00.bmp"},
    {SpriteTable::Enemy, 11, 0, 3, 3, 3, 1, 192, 192, "data/enemy/standard1/teki11_01.bmp"},
    {SpriteTable::Enemy, 12, 0, 0, 0, 0, 0, 0, 0, "data/map/gate_1.bmp"},
    {SpriteTable::Enemy, 12, 0, 1, 0, 0, 0, 0, 0, "data/map/gate_2.bmp"},
    {SpriteTable::Enemy, 12, 0, 2, 0, 0, 0, 0, 0, "data/map/gate_3.bmp"},
    {SpriteTable::Enemy, 12, 0, 3, 4, 2, 2, 64, 64, "data/enemy/standard1/gemini.bmp"},
    {SpriteTable::Enemy, 12, 0, 8, 0, 0, 0, 0, 0, "data/map/chkpt.bmp"},
    {SpriteTable::Enemy, 12, 0, 9, 0, 0, 0, 0, 0, "data/map/chkpt2.bmp"},
    {SpriteTable::Enemy, 12, 0, 10, 4, 2, 2, 64, 96, "data/item/tanmatsu.bmp"},
    {SpriteTable::Enemy, 13, 0, 0, 0, 0, 0, 0, 0, "data/map/break1_1.bmp"},
    {SpriteTable::Enemy, 13, 0, 11, 0, 0, 0, 0, 0, "data/map/simbol.bmp"},
    {SpriteTable::Enemy, 13, 0, 12, 4, 4, 1, 32, 32, "data/map/area_end.png"},
    {SpriteTable::Enemy, 14, 0, 0, 0, 0, 0, 0, 0, "data/enemy/standard1/lift00.bmp"},
    {SpriteTable::Missile, 0, 0, 0, 8, 4, 2, 32, 32, "data/enemy/standard1/fly00.bmp"},
    {SpriteTable::Missile, 1, 0, 0, 8, 4, 2, 32, 32, "data/enemy/standard1/fly01.bmp"},
    {SpriteTable::Missile, 2, 0, 0, 0, 0, 0, 0, 0, "data/enemy/standard1/fly02.bmp"},
    {SpriteTable::Missile, 3, 0, 0, 8, 4, 2, 32, 32, "data/enemy/standard1/fly00.bmp"},
    {SpriteTable::Part, 0, 0, 0, 4, 2, 2, 64, 64, "data/enemy/standard1/teki00_01.bmp"},
    {SpriteTable::Part, 0, 0, 4, 4, 2, 2, 128, 64, "data/enemy/standard1/teki00_02.bmp"},
    {SpriteTable::Part, 0, 0, 8, 2, 2, 1, 64, 64, "data/enemy/standard1/teki00_03.bmp"},
    {SpriteTable::Part, 1, 0, 0, 4, 2, 2, 96, 96, "data/enemy/standard1/teki01_01.bmp"},
    {SpriteTable::Part, 1, 0, 4, 3, 3, 1, 96, 96, "data/enemy/standard1/teki01_02.bmp"},
    {SpriteTable::Part, 1, 0, 7, 2, 2, 1, 96, 96, "data/enemy/standard1/teki01_03.bmp"},
    {SpriteTable::Part, 2, 0, 0, 4, 2, 2, 64, 64, "data/enemy/standard1/teki02_01.bmp"},
    {SpriteTable::Part, 2, 0, 4, 3, 3, 1, 64, 64, "data/enemy/standard1/teki02_02.bmp"},
    {SpriteTable::Part, 2, 0, 7, 0, 0, 0, 0, 0, "data/enemy/standard1/teki02_03.bmp"},
    {SpriteTable::Part, 2, 0, 8, 2, 2, 1, 64, 64, "data/enemy/standard1/teki02_04.bmp"},
    {SpriteTable::Part, 3, 0, 0, 4, 2, 2, 96, 96, "data/enemy/standard1/teki03_01.bmp"},
    {SpriteTable::Part, 3, 0, 4, 3, 3, 1, 96, 96, "data/enemy/standard1/teki03_02.bmp"},
    {SpriteTable::Part, 3, 0, 7, 2, 2, 1, 96, 96, "data/enemy/standard1/teki03_03.bmp"},
    {SpriteTable::Part, 3, 0, 9, 4, 2, 2, 256, 192, "data/enemy/standard1/teki03_p02.bmp"},
    {SpriteTable::Part, 5, 0, 0, 4, 2, 2, 32, 32, "data/enemy/standard1/teki05_01.bmp"},
    {SpriteTable::Part, 6, 0, 0, 0, 0, 0, 0, 0, "data/enemy/standard1/teki06_00_p00.bmp"},
    {SpriteTable::Part, 6, 0, 3, 4, 1, 4, 48, 16, "data/enemy/standard1/teki06_01_p00.bmp"},
    {SpriteTable::Part, 6, 0, 7, 0, 0, 0, 0, 0, "data/enemy/standard1/fly02.bmp"},
    {SpriteTable::Part, 7, 0, 1, 0, 0, 0, 0, 0, "data/enemy/standard1/teki07_02_p00.bmp"},
    {SpriteTable::Part, 7, 0, 2, 0, 0, 0, 0, 0, "data/enemy/standard1/teki07_03_p00.bmp"},
    {SpriteTable::Part, 7, 0, 3, 0, 0, 0, 0, 0, "data/enemy/standard1/teki07_04_p00.bmp"},
    {SpriteTable::Part, 8, 0, 0, 4, 2, 2, 64, 64, "data/enemy/standard1/teki08_01.bmp"},
    {SpriteTable::Part, 8, 0, 4, 4, 2, 2, 64, 64, "data/enemy/standard1/teki08_02.bmp"},
    {SpriteTable::Part, 8, 0, 8, 2, 2, 1, 64, 64, "data/enemy/standard1/teki08_03.bmp"},
    {SpriteTable::Part, 9, 0, 0, 0, 0, 0, 0, 0, "data/enemy/standard1/teki06_00_p00.bmp"},
    {SpriteTable::Part, 9, 0, 1, 0, 0, 0, 0, 0, "data/enemy/standard1/teki09_01_p02.bmp"},
    {SpriteTable::Part, 9, 0, 2, 0, 0, 0, 0, 0, "data/enemy/standard1/teki09_02_p01.bmp"},
    {SpriteTable::Part, 9, 0, 3, 0, 0, 0, 0, 0, "data/enemy/standard1/teki09_02_p02.bmp"},
    {SpriteTable::Part, 10, 0, 0, 6, 2, 3, 128, 64, "data/enemy/standard1/teki10_p00.bmp"},
    {SpriteTable::Part, 10, 0, 6, 3, 1, 3, 128, 64, "data/enemy/standard1/teki10_p01.bmp"},
    {SpriteTable::Part, 10, 0, 9, 4, 2, 2, 64, 32, "data/enemy/standard1/teki10_p02.bmp"},
    {SpriteTable::Part, 11, 0, 0, 3, 1, 3, 192, 96, "data/enemy/standard1/teki11_00_p00.bmp"},
    {SpriteTable::Part, 11, 0, 3, 0, 0, 0, 0, 0, "data/enemy/standard1/teki11_00_p01.bmp"},
    {SpriteTable::Part, 11, 0, 4, 3, 1, 3, 192, 96, "data/enemy/standard1/teki11_01_p00.bmp"},
    {SpriteTable::Part, 11, 0, 7, 0, 0, 0, 0, 0, "data/enemy/standard1/teki11_01_p01.bmp"},
    {SpriteTable::Part, 12, 0, 0, 4, 2, 2, 64, 96, "data/map/chkeff.bmp"},
    {SpriteTable::Part, 12, 0, 4, 0, 0, 0, 0, 0, "data/map/up.bmp"},
    {SpriteTable::Part, 12, 0, 5, 0, 0, 0, 0, 0, "data/map/ex.bmp"},
    {SpriteTable::Part, 12, 0, 11, 4, 2, 2, 64, 64, "data/enemy/standard1/zangai.bmp"},
    {SpriteTable::Part, 14, 0, 0, 6, 2, 3, 128, 64, "data/enemy/jet.bmp"},
    {SpriteTable::Part, 15, 0, 0, 4, 2, 2, 160, 128, "data/enemy/dash_eff.bmp"},
    {SpriteTable::Bullet, 0, 0, 0, 12, 4, 3, 32, 32, "data/bullet/standard1/b00.bmp"},
    {SpriteTable::Bullet, 1, 0, 0, 12, 4, 3, 40, 40, "data/bullet/standard1/b01.bmp"},
    {SpriteTable::Bullet, 2, 0, 0, 8, 4, 2, 192, 192, "data/bullet/standard1/b02.bmp"},
    {SpriteTable::Bullet, 3, 0, 0, 12, 4, 3, 64, 64, "data/bullet/standard1/b03.bmp"},
    {SpriteTable::Bullet, 4, 0, 0, 12, 4, 3, 40, 40, "data/bullet/standard1/b04.bmp"},
    {SpriteTable::Bullet, 5, 0, 0, 12, 4, 3, 32, 32, "data/bullet/standard1/b05.bmp"},
    {SpriteTable::Bullet, 6, 0, 0, 12, 4, 3, 48, 48, "data/bullet/standard1/b06.bmp"},
    {SpriteTable::Bullet, 7, 0, 0, 12, 4, 3, 96, 96, "data/bullet/standard1/b07.bmp"},
    {SpriteTable::Bullet, 8, 0, 0, 4, 2, 2, 96, 96, "data/bullet/standard1/laser01.bmp"},
    {SpriteTable::Bullet, 9, 0, 0, 4, 2, 2, 96, 96, "data/bullet/standard1/laser01maz.bmp"},
    {SpriteTable::Bullet, 9, 0, 8, 4, 2, 2, 96, 96, "data/bullet/standard1/laser01hit.bmp"},
    {SpriteTable::Bullet, 10, 0, 0, 12, 4, 3, 64, 64, "data/bullet/standard1/b10.bmp"},
    {SpriteTable::Bullet, 11, 0, 0, 12, 4, 3, 64, 64, "data/bullet/standard1/b11.bmp"},
    {SpriteTable::Bullet, 12, 0, 0, 12, 4, 3, 32, 32, "data/bullet/standard1/b12.bmp"},
    {SpriteTable::Beam, 0, 0, 0, 0, 0, 0, 0, 0, "data/bullet/standard1/laser1.bmp"},
    {SpriteTable::Beam, 0, 0, 1, 0, 0, 0, 0, 0, "data/bullet/area04/alarm1.bmp"},
    {SpriteTable::Beam, 0, 0, 2, 0, 0, 0, 0, 0, "data/bullet/area04/alarm2.bmp"},
    {SpriteTable::Beam, 0, 0, 3, 0, 0, 0, 0, 0, "data/bullet/area04/alarm2.bmp"},
    {SpriteTable::Beam, 0, 0, 8, 0, 0, 0, 0, 0, "data/bullet/standard1/laser3.bmp"},
    {SpriteTable::Beam, 0, 0, 9, 0, 0, 0, 0, 0, "data/bullet/standard1/laser2.bmp"},
};

// Fills enemy rows 16-25 and the matching part rows except 24, plus part row 29 with three whole
// background pictures. The entries with count 1 cut one cell out of a sheet that
// StandardEnemySheets cuts in full: part row 22 gets a 64 x 64 cell of each of three standard
// enemies in cells 6-8, after its own six cells. With count 0 the whole 4 x 4 sheet would land in
// that cell instead.
inline constexpr SpriteSheet Area1Sheets[] = {
    {SpriteTable::Enemy, 16, 0, 0, 2, 2, 1, 128, 96, "data/enemy/area01/teki16.bmp"},
    {SpriteTable::Enemy, 17, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area01/teki17.bmp"},
    {SpriteTable::Enemy, 18, 0, 0, 2, 2, 1, 64, 80, "data/enemy/area01/teki18.bmp"},
    {SpriteTable::Enemy, 19, 0, 0, 2, 2, 1, 80, 96, "data/enemy/area01/teki19.bmp"},
    {SpriteTable::Enemy, 20, 0, 0, 3, 3, 1, 192, 192, "data/enemy/area01/teki20.bmp"},
    {SpriteTable::Enemy, 21, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area01/gate_00.bmp"},
    {SpriteTable::Enemy, 22, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area01/gate_01.bmp"},
    {SpriteTable::Enemy, 23, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area01/teki23.bmp"},
    {SpriteTable::Enemy, 24, 0, 0, 2, 1, 2, 64, 32, "data/enemy/area01/teki24.bmp"},
    {SpriteTable::Enemy, 25, 0, 0, 4, 2, 2, 128, 64, "data/enemy/area01/waterfall01.bmp"},
    {SpriteTable::Part, 16, 0, 0, 6, 2, 3, 128, 64, "data/enemy/area01/teki16_p00.bmp"},
    {SpriteTable::Part, 16, 0, 6, 0, 0, 0, 0, 0, "data/enemy/area01/teki16_p01.bmp"},
    {SpriteTable::Part, 16, 0, 7, 0, 0, 0, 0, 0, "data/enemy/area01/teki16_p02.bmp"},
    {SpriteTable::Part, 17, 0, 0, 6, 2, 3, 64, 64, "data/enemy/area01/teki17_p00.bmp"},
    {SpriteTable::Part, 18, 0, 0, 8, 4, 2, 64, 64, "data/enemy/area01/teki18_p00.bmp"},
    {SpriteTable::Part, 18, 0, 8, 0, 0, 0, 0, 0, "data/enemy/area01/teki18_p01.bmp"},
    {SpriteTable::Part, 19, 0, 0, 8, 4, 2, 64, 64, "data/enemy/area01/teki19_p00.bmp"},
    {SpriteTable::Part, 19, 0, 8, 4, 1, 4, 176, 48, "data/enemy/area01/teki19_p01.bmp"},
    {SpriteTable::Part, 20, 0, 0, 3, 1, 3, 192, 96, "data/enemy/area01/teki20_p00.bmp"},
    {SpriteTable::Part, 20, 0, 3, 0, 0, 0, 0, 0, "data/enemy/area01/teki20_p01.bmp"},
    {SpriteTable::Part, 21, 0, 0, 6, 2, 3, 32, 48, "data/enemy/area01/gate_00_p00.bmp"},
    {SpriteTable::Part, 21, 0, 6, 1, 1, 1, 32, 32, "data/enemy/standard1/teki05_00.bmp"},
    {SpriteTable::Part, 22, 0, 0, 6, 2, 3, 64, 96, "data/enemy/area01/gate_01_p00.bmp"},
    {SpriteTable::Part, 22, 0, 6, 1, 1, 1, 64, 64, "data/enemy/standard1/teki00_00.bmp"},
    {SpriteTable::Part, 22, 0, 7, 1, 1, 1, 64, 64, "data/enemy/standard1/teki02_00.bmp"},
    {SpriteTable::Part, 22, 0, 8, 1, 1, 1, 64, 64, "data/enemy/standard1/teki08_00.bmp"},
    {SpriteTable::Part, 23, 0, 0, 6, 2, 3, 64, 32, "data/enemy/area01/teki23_p00.bmp"},
    {SpriteTable::Part, 23, 0, 6, 0, 0, 0, 0, 0, "data/enemy/area01/teki23_p01.bmp"},
    {SpriteTable::Part, 25, 0, 0, 4, 2, 2, 128, 64, "data/enemy/area01/waterfall02.bmp"},
    {SpriteTable::Part, 25, 0, 4, 4, 2, 2, 128, 64, "data/enemy/area01/waterfall03.bmp"},
    {SpriteTable::Part, 29, 0, 0, 0, 0, 0, 0, 0, "data/map/area01/sky.bmp"},
    {SpriteTable::Part, 29, 0, 1, 0, 0, 0, 0, 0, "data/map/area01/mt.bmp"},
    {SpriteTable::Part, 29, 0, 2, 0, 0, 0, 0, 0, "data/map/area01/rainbow.bmp"},
    {SpriteTable::Bullet, 16, 0, 0, 12, 4, 3, 32, 32, "data/bullet/area01/b16.bmp"},
    {SpriteTable::Bullet, 19, 0, 0, 8, 4, 2, 192, 192, "data/bullet/standard1/b02_2.bmp"},
};

// Enemy row 17 is made of five whole pictures in cells 0-4, and the file without a suffix sits at
// cell 3, so the cell cannot be worked out from the file name. Row 18 and its parts borrow the
// pictures of area 1; the entries are repeated because an area list has to name what it fills in
// the area rows. Enemy rows 17 and 21 have no part row here.
inline constexpr SpriteSheet Area2Sheets[] = {
    {SpriteTable::Enemy, 16, 0, 0, 2, 2, 1, 64, 64, "data/enemy/area02/teki16.bmp"},
    {SpriteTable::Enemy, 17, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area02/teki17_01.bmp"},
    {SpriteTable::Enemy, 17, 0, 1, 0, 0, 0, 0, 0, "data/enemy/area02/teki17_02.bmp"},
    {SpriteTable::Enemy, 17, 0, 2, 0, 0, 0, 0, 0, "data/enemy/area02/teki17_03.bmp"},
    {SpriteTable::Enemy, 17, 0, 3, 0, 0, 0, 0, 0, "data/enemy/area02/teki17.bmp"},
    {SpriteTable::Enemy, 17, 0, 4, 0, 0, 0, 0, 0, "data/enemy/area02/teki17_04.bmp"},
    {SpriteTable::Enemy, 18, 0, 0, 2, 2, 1, 64, 80, "data/enemy/area01/teki18.bmp"},
    {SpriteTable::Enemy, 19, 0, 0, 4, 4, 1, 48, 48, "data/enemy/area02/teki19.bmp"},
    {SpriteTable::Enemy, 20, 0, 0, 4, 4, 1, 64, 64, "data/enemy/area02/teki20.bmp"},
    {SpriteTable::Enemy, 21, 0, 0, 2, 2, 1, 32, 32, "data/enemy/area02/teki21.bmp"},
    {SpriteTable::Part, 16, 0, 0, 16, 4, 4, 64, 64, "data/enemy/area02/teki16_p00.bmp"},
    {SpriteTable::Part, 18, 0, 0, 8, 4, 2, 64, 64, "data/enemy/area01/teki18_p00.bmp"},
    {SpriteTable::Part, 18, 0, 8, 0, 0, 0, 0, 0, "data/enemy/area01/teki18_p01.bmp"},
    {SpriteTable::Part, 19, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area02/teki19_p00.bmp"},
    {SpriteTable::Part, 20, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area02/teki20_p00.bmp"},
    {SpriteTable::Bullet, 19, 0, 0, 8, 4, 2, 192, 192, "data/bullet/standard1/b02_2.bmp"},
};

// Enemy rows 17 and 21 start at cell 4, and cells 0-3 stay unfilled by this list, so code that
// draws these kinds has to begin at 4. This is the only area list with a missile row, number 6 of
// the two that InRows allows. Effect row 33 joins two files, cells 0-5 of 64 x 128 and cells 6-11
// of 96 x 128. Enemy rows 18 and 19 and their parts are cut from area 1 files.
inline constexpr SpriteSheet Area3Sheets[] = {
    {SpriteTable::Enemy, 16, 0, 0, 4, 2, 2, 64, 64, "data/enemy/area03/teki16.bmp"},
    {SpriteTable::Enemy, 17, 0, 4, 2, 2, 1, 48, 32, "data/enemy/area03/teki17.bmp"},
    {SpriteTable::Enemy, 18, 0, 0, 2, 2, 1, 64, 80, "data/enemy/area01/teki18.bmp"},
    {SpriteTable::Enemy, 19, 0, 0, 2, 2, 1, 80, 96, "data/enemy/area01/teki19.bmp"},
    {SpriteTable::Enemy, 20, 0, 0, 4, 2, 2, 128, 128, "data/enemy/area03/teki20.bmp"},
    {SpriteTable::Enemy, 21, 0, 4, 4, 2, 2, 64, 64, "data/enemy/area03/teki21.bmp"},
    {SpriteTable::Missile, 6, 0, 0, 8, 4, 2, 32, 32, "data/enemy/area03/fly06.bmp"},
    {SpriteTable::Part, 17, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area03/teki17_p00.bmp"},
    {SpriteTable::Part, 18, 0, 0, 8, 4, 2, 64, 64, "data/enemy/area01/teki18_p00.bmp"},
    {SpriteTable::Part, 18, 0, 8, 0, 0, 0, 0, 0, "data/enemy/area01/teki18_p01.bmp"},
    {SpriteTable::Part, 19, 0, 0, 8, 4, 2, 64, 64, "data/enemy/area01/teki19_p00.bmp"},
    {SpriteTable::Part, 19, 0, 8, 4, 1, 4, 176, 48, "data/enemy/area01/teki19_p01.bmp"},
    {SpriteTable::Effect, 30, 0, 0, 8, 4, 2, 32, 32, "data/effect/area03/bak30.bmp"},
    {SpriteTable::Effect, 33, 0, 0, 6, 3, 2, 64, 128, "data/effect/area03/spray.bmp"},
    {SpriteTable::Effect, 33, 0, 6, 6, 3, 2, 96, 128, "data/effect/area03/spray2.bmp"},
    {SpriteTable::Bullet, 16, 0, 0, 12, 4, 3, 32, 32, "data/bullet/area03/b16.bmp"},
    {SpriteTable::Bullet, 19, 0, 0, 8, 4, 2, 192, 192, "data/bullet/standard1/b02_2.bmp"},
};

// Enemy row 21 loads two pictures twice, in cells 0-1 and 2-3, which gives four valid cells from
// two files. Enemy row 22 puts two switch cells at 0-1 and a whole gate picture far off at 11.
// Bullet row 16 starts at cell 6 and fills 6-11. The file teki24.bmp goes into both enemy row 24
// and part row 24, where four more cells follow it. Row 29 holds the gate that area 1 keeps in row
// 22, with the same part layout.
inline constexpr SpriteSheet Area4Sheets[] = {
    {SpriteTable::Enemy, 16, 0, 0, 6, 3, 2, 64, 64, "data/enemy/area04/teki16.bmp"},
    {SpriteTable::Enemy, 17, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area04/teki17.bmp"},
    {SpriteTable::Enemy, 18, 0, 0, 2, 2, 1, 64, 80, "data/enemy/area01/teki18.bmp"},
    {SpriteTable::Enemy, 19, 0, 0, 2, 2, 1, 80, 96, "data/enemy/area01/teki19.bmp"},
    {SpriteTable::Enemy, 20, 0, 0, 3, 3, 1, 192, 192, "data/enemy/area01/teki20.bmp"},
    {SpriteTable::Enemy, 21, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area04/teki21_00.bmp"},
    {SpriteTable::Enemy, 21, 0, 1, 0, 0, 0, 0, 0, "data/enemy/area04/teki21_00.bmp"},
    {SpriteTable::Enemy, 21, 0, 2, 0, 0, 0, 0, 0, "data/enemy/area04/teki21_01.bmp"},
    {SpriteTable::Enemy, 21, 0, 3, 0, 0, 0, 0, 0, "data/enemy/area04/teki21_01.bmp"},
    {SpriteTable::Enemy, 22, 0, 0, 2, 1, 2, 32, 32, "data/enemy/area04/switch.bmp"},
    {SpriteTable::Enemy, 22, 0, 11, 0, 0, 0, 0, 0, "data/enemy/area01/bossgate.bmp"},
    {SpriteTable::Enemy, 23, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area01/teki23.bmp"},
    {SpriteTable::Enemy, 24, 0, 0, 4, 2, 2, 32, 32, "data/enemy/area04/teki24.bmp"},
    {SpriteTable::Enemy, 25, 0, 0, 12, 3, 4, 128, 128, "data/enemy/area04/teki25.bmp"},
    {SpriteTable::Enemy, 26, 0, 0, 4, 2, 2, 48, 48, "data/enemy/area04/teki26.bmp"},
    {SpriteTable::Enemy, 28, 0, 0, 6, 2, 3, 32, 32, "data/enemy/area04/teki28.bmp"},
    {SpriteTable::Enemy, 29, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area01/gate_01.bmp"},
    {SpriteTable::Part, 17, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area04/teki17_p00.bmp"},
    {SpriteTable::Part, 18, 0, 0, 8, 4, 2, 64, 64, "data/enemy/area01/teki18_p00.bmp"},
    {SpriteTable::Part, 18, 0, 8, 0, 0, 0, 0, 0, "data/enemy/area01/teki18_p01.bmp"},
    {SpriteTable::Part, 19, 0, 0, 8, 4, 2, 64, 64, "data/enemy/area01/teki19_p00.bmp"},
    {SpriteTable::Part, 19, 0, 8, 4, 1, 4, 176, 48, "data/enemy/area01/teki19_p01.bmp"},
    {SpriteTable::Part, 20, 0, 0, 3, 1, 3, 192, 96, "data/enemy/area01/teki20_p00.bmp"},
    {SpriteTable::Part, 20, 0, 3, 0, 0, 0, 0, 0, "data/enemy/area01/teki20_p01.bmp"},
    {SpriteTable::Part, 21, 0, 4, 4, 2, 2, 96, 64, "data/enemy/area04/fatal.bmp"},
    {SpriteTable::Part, 22, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area04/switch_p00.bmp"},
    {SpriteTable::Part, 23, 0, 0, 6, 2, 3, 64, 32, "data/enemy/area01/teki23_p00.bmp"},
    {SpriteTable::Part, 23, 0, 6, 0, 0, 0, 0, 0, "data/enemy/area01/teki23_p01.bmp"},
    {SpriteTable::Part, 24, 0, 0, 4, 2, 2, 32, 32, "data/enemy/area04/teki24.bmp"},
    {SpriteTable::Part, 24, 0, 4, 4, 2, 2, 32, 32, "data/enemy/area04/teki24_p00.bmp"},
    {SpriteTable::Part, 28, 0, 0, 5, 1, 5, 64, 32, "data/enemy/area04/teki28_p00.bmp"},
    {SpriteTable::Part, 29, 0, 0, 6, 2, 3, 64, 96, "data/enemy/area01/gate_01_p00.bmp"},
    {SpriteTable::Part, 29, 0, 6, 1, 1, 1, 64, 64, "data/enemy/standard1/teki00_00.bmp"},
    {SpriteTable::Part, 29, 0, 7, 1, 1, 1, 64, 64, "data/enemy/standard1/teki02_00.bmp"},
    {SpriteTable::Part, 29, 0, 8, 1, 1, 1, 64, 64, "data/enemy/standard1/teki08_00.bmp"},
    {SpriteTable::Bullet, 16, 0, 6, 6, 2, 3, 64, 64, "data/bullet/area04/alarmTop.bmp"},
    {SpriteTable::Bullet, 17, 0, 0, 4, 2, 2, 48, 48, "data/bullet/area04/laser01.bmp"},
    {SpriteTable::Bullet, 19, 0, 0, 8, 4, 2, 192, 192, "data/bullet/standard1/b02_2.bmp"},
};

// Enemy row 26 holds three sizes of one kind, four cells each: 64 pixels from cell 0, 96 from 4
// and 128 from 8, so a size step is a step of four cells. Enemy row 16 leaves gaps, with a whole
// picture at 1 and a sheet at 5-8. Enemy and part row 24 take the same file, filling their 16
// cells. Effect rows 30-33 and bullet rows 16-19 are used completely, so another kind of either
// would need a larger range in InRows.
inline constexpr SpriteSheet Area5Sheets[] = {
    {SpriteTable::Enemy, 16, 0, 1, 0, 0, 0, 0, 0, "data/enemy/area05/teki16_00.bmp"},
    {SpriteTable::Enemy, 16, 0, 5, 4, 2, 2, 64, 64, "data/enemy/area05/teki16.bmp"},
    {SpriteTable::Enemy, 17, 0, 4, 2, 2, 1, 48, 32, "data/enemy/area03/teki17.bmp"},
    {SpriteTable::Enemy, 18, 0, 0, 2, 2, 1, 64, 80, "data/enemy/area01/teki18.bmp"},
    {SpriteTable::Enemy, 19, 0, 0, 2, 2, 1, 80, 96, "data/enemy/area01/teki19.bmp"},
    {SpriteTable::Enemy, 20, 0, 0, 4, 2, 2, 32, 32, "data/enemy/area05/teki20_00.bmp"},
    {SpriteTable::Enemy, 21, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area01/gate_00.bmp"},
    {SpriteTable::Enemy, 22, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area01/gate_01.bmp"},
    {SpriteTable::Enemy, 23, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area01/teki23.bmp"},
    {SpriteTable::Enemy, 24, 0, 0, 16, 8, 2, 32, 64, "data/enemy/area05/teki24.bmp"},
    {SpriteTable::Enemy, 26, 0, 0, 4, 2, 2, 64, 64, "data/enemy/area05/bubble01.bmp"},
    {SpriteTable::Enemy, 26, 0, 4, 4, 2, 2, 96, 96, "data/enemy/area05/bubble02.bmp"},
    {SpriteTable::Enemy, 26, 0, 8, 4, 2, 2, 128, 128, "data/enemy/area05/bubble03.bmp"},
    {SpriteTable::Enemy, 28, 0, 0, 6, 3, 2, 48, 80, "data/enemy/area05/slime.bmp"},
    {SpriteTable::Part, 16, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area05/teki16_00.bmp"},
    {SpriteTable::Part, 16, 0, 1, 4, 2, 2, 96, 64, "data/enemy/area05/teki16_02.bmp"},
    {SpriteTable::Part, 17, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area03/teki17_p00.bmp"},
    {SpriteTable::Part, 18, 0, 0, 8, 4, 2, 64, 64, "data/enemy/area01/teki18_p00.bmp"},
    {SpriteTable::Part, 18, 0, 8, 0, 0, 0, 0, 0, "data/enemy/area01/teki18_p01.bmp"},
    {SpriteTable::Part, 19, 0, 0, 8, 4, 2, 64, 64, "data/enemy/area01/teki19_p00.bmp"},
    {SpriteTable::Part, 19, 0, 8, 4, 1, 4, 176, 48, "data/enemy/area01/teki19_p01.bmp"},
    {SpriteTable::Part, 20, 0, 0, 2, 2, 1, 32, 32, "data/enemy/area05/teki20_p00.bmp"},
    {SpriteTable::Part, 21, 0, 0, 6, 2, 3, 32, 48, "data/enemy/area01/gate_00_p00.bmp"},
    {SpriteTable::Part, 21, 0, 6, 1, 1, 1, 32, 32, "data/enemy/standard1/teki05_00.bmp"},
    {SpriteTable::Part, 22, 0, 0, 6, 2, 3, 64, 96, "data/enemy/area01/gate_01_p00.bmp"},
    {SpriteTable::Part, 22, 0, 6, 1, 1, 1, 64, 64, "data/enemy/standard1/teki00_00.bmp"},
    {SpriteTable::Part, 22, 0, 7, 1, 1, 1, 64, 64, "data/enemy/standard1/teki02_00.bmp"},
    {SpriteTable::Part, 23, 0, 0, 6, 2, 3, 64, 32, "data/enemy/area01/teki23_p00.bmp"},
    {SpriteTable::Part, 23, 0, 6, 0, 0, 0, 0, 0, "data/enemy/area01/teki23_p01.bmp"},
    {SpriteTable::Part, 24, 0, 0, 16, 8, 2, 32, 64, "data/enemy/area05/teki24.bmp"},
    {SpriteTable::Effect, 30, 0, 0, 8, 4, 2, 96, 96, "data/effect/area05/bak30.bmp"},
    {SpriteTable::Effect, 31, 0, 0, 8, 4, 2, 64, 64, "data/effect/area05/bak31.bmp"},
    {SpriteTable::Effect, 32, 0, 0, 8, 4, 2, 32, 32, "data/effect/area05/bak32.bmp"},
    {SpriteTable::Effect, 33, 0, 0, 6, 3, 2, 64, 128, "data/effect/area05/spray.bmp"},
    {SpriteTable::Effect, 33, 0, 6, 6, 3, 2, 96, 128, "data/effect/area05/spray2.bmp"},
    {SpriteTable::Bullet, 16, 0, 0, 12, 4, 3, 64, 64, "data/bullet/area05/b16.bmp"},
    {SpriteTable::Bullet, 17, 0, 0, 12, 4, 3, 40, 40, "data/bullet/area05/b17.bmp"},
    {SpriteTable::Bullet, 18, 0, 0, 12, 4, 3, 40, 40, "data/bullet/area05/b18.bmp"},
    {SpriteTable::Bullet, 19, 0, 0, 8, 4, 2, 192, 192, "data/bullet/standard1/b02_2.bmp"},
};

// Row 25 repeats the cell layout of standard row 1 with other pictures: 16 enemy cells, then parts
// at 0-3, 4-6 and 7-8. Code written for that layout can work on both by changing the row. Part row
// 26 is a larger gate, with six cells of 96 x 128 followed by one 96-pixel cell from each of three
// enemy sheets. In row 22 the gate picture is the area's own, while its six part cells are still
// cut from the area 1 file. Enemy row 24 is not filled.
inline constexpr SpriteSheet Area6Sheets[] = {
    {SpriteTable::Enemy, 16, 0, 0, 2, 2, 1, 128, 96, "data/enemy/area01/teki16.bmp"},
    {SpriteTable::Enemy, 17, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area01/teki17.bmp"},
    {SpriteTable::Enemy, 18, 0, 0, 2, 2, 1, 64, 80, "data/enemy/area01/teki18.bmp"},
    {SpriteTable::Enemy, 19, 0, 0, 2, 2, 1, 80, 96, "data/enemy/area01/teki19.bmp"},
    {SpriteTable::Enemy, 20, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area06/teki17_hatch.bmp"},
    {SpriteTable::Enemy, 21, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area01/gate_00.bmp"},
    {SpriteTable::Enemy, 22, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area06/gate_01.bmp"},
    {SpriteTable::Enemy, 23, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area01/teki23.bmp"},
    {SpriteTable::Enemy, 25, 0, 0, 16, 4, 4, 96, 96, "data/enemy/area06/teki01_00.bmp"},
    {SpriteTable::Enemy, 26, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area06/gate_02.bmp"},
    {SpriteTable::Enemy, 27, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area06/teki27_00.bmp"},
    {SpriteTable::Enemy, 27, 0, 1, 0, 0, 0, 0, 0, "data/enemy/area06/teki27_01.bmp"},
    {SpriteTable::Enemy, 28, 0, 0, 4, 2, 2, 96, 96, "data/enemy/area06/teki28.bmp"},
    {SpriteTable::Part, 16, 0, 0, 6, 2, 3, 128, 64, "data/enemy/area01/teki16_p00.bmp"},
    {SpriteTable::Part, 16, 0, 6, 0, 0, 0, 0, 0, "data/enemy/area01/teki16_p01.bmp"},
    {SpriteTable::Part, 16, 0, 7, 0, 0, 0, 0, 0, "data/enemy/area01/teki16_p02.bmp"},
    {SpriteTable::Part, 17, 0, 0, 6, 2, 3, 64, 64, "data/enemy/area01/teki17_p00.bmp"},
    {SpriteTable::Part, 18, 0, 0, 8, 4, 2, 64, 64, "data/enemy/area01/teki18_p00.bmp"},
    {SpriteTable::Part, 18, 0, 8, 0, 0, 0, 0, 0, "data/enemy/area01/teki18_p01.bmp"},
    {SpriteTable::Part, 19, 0, 0, 8, 4, 2, 64, 64, "data/enemy/area01/teki19_p00.bmp"},
    {SpriteTable::Part, 19, 0, 8, 4, 1, 4, 176, 48, "data/enemy/area01/teki19_p01.bmp"},
    {SpriteTable::Part, 20, 0, 0, 6, 2, 3, 224, 160, "data/enemy/area06/teki17_hatch_p0.bmp"},
    {SpriteTable::Part, 21, 0, 0, 6, 2, 3, 32, 48, "data/enemy/area01/gate_00_p00.bmp"},
    {SpriteTable::Part, 21, 0, 6, 1, 1, 1, 32, 32, "data/enemy/standard1/teki05_00.bmp"},
    {SpriteTable::Part, 22, 0, 0, 6, 2, 3, 64, 96, "data/enemy/area01/gate_01_p00.bmp"},
    {SpriteTable::Part, 22, 0, 6, 1, 1, 1, 64, 64, "data/enemy/standard1/teki00_00.bmp"},
    {SpriteTable::Part, 22, 0, 7, 1, 1, 1, 64, 64, "data/enemy/standard1/teki02_00.bmp"},
    {SpriteTable::Part, 22, 0, 8, 1, 1, 1, 64, 64, "data/enemy/standard1/teki08_00.bmp"},
    {SpriteTable::Part, 23, 0, 0, 6, 2, 3, 64, 32, "data/enemy/area01/teki23_p00.bmp"},
    {SpriteTable::Part, 23, 0, 6, 0, 0, 0, 0, 0, "data/enemy/area01/teki23_p01.bmp"},
    {SpriteTable::Part, 25, 0, 0, 4, 2, 2, 96, 96, "data/enemy/area06/teki01_01.bmp"},
    {SpriteTable::Part, 25, 0, 4, 3, 3, 1, 96, 96, "data/enemy/area06/teki01_02.bmp"},
    {SpriteTable::Part, 25, 0, 7, 2, 2, 1, 96, 96, "data/enemy/area06/teki01_03.bmp"},
    {SpriteTable::Part, 26, 0, 0, 6, 2, 3, 96, 128, "data/enemy/area06/gate_02_p00.bmp"},
    {SpriteTable::Part, 26, 0, 6, 1, 1, 1, 96, 96, "data/enemy/standard1/teki01_00.bmp"},
    {SpriteTable::Part, 26, 0, 7, 1, 1, 1, 96, 96, "data/enemy/standard1/teki03_00.bmp"},
    {SpriteTable::Part, 26, 0, 8, 1, 1, 1, 96, 96, "data/enemy/area06/teki01_00.bmp"},
    {SpriteTable::Part, 27, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area06/teki27_00_p00.bmp"},
    {SpriteTable::Part, 27, 0, 1, 0, 0, 0, 0, 0, "data/enemy/area06/teki27_00_p01.bmp"},
    {SpriteTable::Part, 27, 0, 2, 0, 0, 0, 0, 0, "data/enemy/area06/teki27_01_p00.bmp"},
    {SpriteTable::Part, 27, 0, 3, 0, 0, 0, 0, 0, "data/enemy/area06/teki27_01_p01.bmp"},
    {SpriteTable::Part, 28, 0, 0, 6, 2, 3, 96, 48, "data/enemy/area06/teki28_p00.bmp"},
    {SpriteTable::Bullet, 16, 0, 0, 12, 4, 3, 32, 32, "data/bullet/area01/b16.bmp"},
    {SpriteTable::Bullet, 17, 0, 0, 12, 4, 3, 64, 64, "data/bullet/area06/b17.bmp"},
    {SpriteTable::Bullet, 19, 0, 0, 8, 4, 2, 192, 192, "data/bullet/standard1/b02_2.bmp"},
};

// Enemy row 35 cuts a player shot sheet, with the grid it has in PlayerShotSheets, to give an
// enemy kind the look of a shot. Rows 34 and 33 likewise borrow pictures of standard enemy 11,
// whose whole part picture lands in part row 33, not 34. Part row 30 has wholes at 0 and 4 and
// then seven stacked cells of 512 x 64 at 5-11, a file of 512 x 448. Cells 1-3 are left unfilled.
inline constexpr SpriteSheet Stage1Sheets[] = {
    {SpriteTable::Enemy, 30, 0, 0, 0, 0, 0, 0, 0, "data/enemy/stage01/vtol.bmp"},
    {SpriteTable::Enemy, 33, 0, 0, 16, 4, 4, 32, 32, "data/enemy/stage01/human.bmp"},
    {SpriteTable::Enemy, 34, 0, 0, 3, 3, 1, 192, 192, "data/enemy/standard1/teki11_00.bmp"},
    {SpriteTable::Enemy, 35, 0, 0, 10, 5, 2, 64, 64, "data/weapon/shot00_1.bmp"},
    {SpriteTable::Enemy, 36, 0, 0, 4, 2, 2, 64, 64, "data/enemy/stage01/cyber.bmp"},
    {SpriteTable::Part, 30, 0, 0, 0, 0, 0, 0, 0, "data/enemy/stage01/vtolpart0.bmp"},
    {SpriteTable::Part, 30, 0, 4, 0, 0, 0, 0, 0, "data/enemy/stage01/vtolpart1.bmp"},
    {SpriteTable::Part, 30, 0, 5, 7, 1, 7, 512, 64, "data/enemy/stage01/jet.bmp"},
    {SpriteTable::Part, 31, 0, 0, 0, 0, 0, 0, 0, "data/enemy/stage01/wheel.bmp"},
    {SpriteTable::Part, 31, 0, 1, 0, 0, 0, 0, 0, "data/enemy/stage01/track.bmp"},
    {SpriteTable::Part, 31, 0, 2, 2, 1, 2, 256, 96, "data/enemy/stage01/track_part1.bmp"},
    {SpriteTable::Part, 32, 0, 0, 8, 2, 4, 32, 32, "data/enemy/stage01/human_death.bmp"},
    {SpriteTable::Part, 33, 0, 0, 0, 0, 0, 0, 0, "data/enemy/standard1/teki11_00_p01.bmp"},
    {SpriteTable::Part, 36, 0, 0, 3, 1, 3, 96, 32, "data/enemy/stage01/cyberarm.bmp"},
    {SpriteTable::Effect, 34, 0, 0, 8, 4, 2, 16, 16, "data/effect/area01/stage01/blood.bmp"},
};

// Part row 30 is packed without gaps: 0-1, 2-5, 6-9 and a whole picture at 10. The lists of stages
// 213 and 412 use the same cells for their own pictures and share the first file, so a layout
// change here has to be made there as well. Row 31 is a gate with six part cells and one cell from
// each of two standard enemy sheets.
inline constexpr SpriteSheet Stage6Sheets[] = {
    {SpriteTable::Enemy, 30, 0, 0, 0, 0, 0, 0, 0, "data/enemy/stage06/boss.bmp"},
    {SpriteTable::Enemy, 31, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area01/gate_01.bmp"},
    {SpriteTable::Enemy, 32, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area01/bossgate.bmp"},
    {SpriteTable::Part, 30, 0, 0, 2, 2, 1, 16, 96, "data/enemy/stage06/boss_parts0.bmp"},
    {SpriteTable::Part, 30, 0, 2, 4, 2, 2, 64, 64, "data/enemy/stage06/boss_parts1.bmp"},
    {SpriteTable::Part, 30, 0, 6, 4, 2, 2, 64, 64, "data/enemy/stage06/boss_parts2.bmp"},
    {SpriteTable::Part, 30, 0, 10, 0, 0, 0, 0, 0, "data/enemy/stage06/boss_parts3.bmp"},
    {SpriteTable::Part, 31, 0, 0, 6, 2, 3, 64, 96, "data/enemy/area01/gate_01_p00.bmp"},
    {SpriteTable::Part, 31, 0, 6, 1, 1, 1, 64, 64, "data/enemy/standard1/teki00_00.bmp"},
    {SpriteTable::Part, 31, 0, 7, 1, 1, 1, 64, 64, "data/enemy/standard1/teki02_00.bmp"},
};

// The same whole picture serves as enemy row 30 and as part row 31, so the two lie in different
// tables and rows. Stages 8, 15 and 30 share this list.
inline constexpr SpriteSheet Stage8Sheets[] = {
    {SpriteTable::Enemy, 30, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area01/kabe01.bmp"},
    {SpriteTable::Part, 31, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area01/kabe01.bmp"},
};

// Enemy row 30 keeps a normal picture at cell 0 and the death picture at cell 1. Part row 31 loads
// one file twice, at 0-1 and 3-4, and continues at 6-7, 8 and 9-10; cells 2 and 5 stay unfilled.
// The regular start cells matter more than close packing, because Stage120Sheets uses the same
// positions in rows 30 and 31 with other pictures.
inline constexpr SpriteSheet Stage10Sheets[] = {
    {SpriteTable::Enemy, 30, 0, 0, 0, 0, 0, 0, 0, "data/enemy/stage10/boss.bmp"},
    {SpriteTable::Enemy, 30, 0, 1, 0, 0, 0, 0, 0, "data/enemy/stage10/boss_death.bmp"},
    {SpriteTable::Enemy, 31, 0, 0, 0, 0, 0, 0, 0, "data/enemy/stage10/kabe01.bmp"},
    {SpriteTable::Enemy, 32, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area01/bossgate.bmp"},
    {SpriteTable::Part, 30, 0, 0, 4, 2, 2, 96, 96, "data/enemy/stage10/boss_parts0.bmp"},
    {SpriteTable::Part, 30, 0, 4, 6, 2, 3, 96, 96, "data/enemy/stage10/boss_parts1.bmp"},
    {SpriteTable::Part, 30, 0, 10, 0, 0, 0, 0, 0, "data/enemy/stage10/boss_parts6.bmp"},
    {SpriteTable::Part, 31, 0, 0, 2, 1, 2, 256, 64, "data/enemy/stage10/boss_parts2.bmp"},
    {SpriteTable::Part, 31, 0, 3, 2, 1, 2, 256, 64, "data/enemy/stage10/boss_parts2.bmp"},
    {SpriteTable::Part, 31, 0, 6, 2, 1, 2, 192, 128, "data/enemy/stage10/boss_parts4.bmp"},
    {SpriteTable::Part, 31, 0, 8, 0, 0, 0, 0, 0, "data/enemy/stage10/boss_parts5.bmp"},
    {SpriteTable::Part, 31, 0, 9, 2, 1, 2, 256, 128, "data/enemy/stage10/boss_parts3.bmp"},
    {SpriteTable::Bullet, 20, 0, 0, 12, 4, 3, 128, 128, "data/bullet/area01/stage10/b20.bmp"},
};

// Part rows 30 and 35 start with the same eight cells from one file and differ in cells 8-10,
// which come from two separate files. Missile rows 8 and 9 are cut from one file as well, so these
// two kinds look the same but have handles of their own. Together the part entries use rows 30-35
// without a gap, and the boss sheet in enemy row 30 is three cells of 128 x 160 in one line.
inline constexpr SpriteSheet Stage111Sheets[] = {
    {SpriteTable::Enemy, 30, 0, 0, 3, 3, 1, 128, 160, "data/enemy/stage111/boss.bmp"},
    {SpriteTable::Enemy, 31, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area01/bossgate.bmp"},
    {SpriteTable::Missile, 8, 0, 0, 4, 2, 2, 64, 64, "data/enemy/stage111/fly08.bmp"},
    {SpriteTable::Missile, 9, 0, 0, 4, 2, 2, 64, 64, "data/enemy/stage111/fly08.bmp"},
    {SpriteTable::Part, 30, 0, 0, 8, 4, 2, 128, 128, "data/enemy/stage111/bossparts_01.bmp"},
    {SpriteTable::Part, 30, 0, 8, 3, 3, 1, 128, 128, "data/enemy/stage111/bossparts_01_2.bmp"},
    {SpriteTable::Part, 31, 0, 0, 0, 0, 0, 0, 0, "data/enemy/stage111/bossparts_02.bmp"},
    {SpriteTable::Part, 32, 0, 0, 2, 2, 1, 192, 128, "data/enemy/stage111/bossparts_03.bmp"},
    {SpriteTable::Part, 33, 0, 0, 0, 0, 0, 0, 0, "data/enemy/stage111/bossparts_04.bmp"},
    {SpriteTable::Part, 34, 0, 0, 4, 2, 2, 128, 128, "data/enemy/stage111/bossparts_05.bmp"},
    {SpriteTable::Part, 35, 0, 0, 8, 4, 2, 128, 128, "data/enemy/stage111/bossparts_01.bmp"},
    {SpriteTable::Part, 35, 0, 8, 3, 3, 1, 128, 128, "data/enemy/stage111/bossparts_01_3.bmp"},
    {SpriteTable::Bullet, 20, 0, 0, 12, 4, 3, 64, 64, "data/bullet/area02/stage111/b20.bmp"},
    {SpriteTable::Bullet, 21, 0, 0, 12, 4, 3, 48, 48, "data/bullet/area02/stage111/b21.bmp"},
};

// The parts are one packed row: two stacked cells of 192 x 128 at 0-1, two of 128 x 128 at 2-3,
// then whole pictures at 4 and 5. Stage406Sheets starts its cells at the same numbers but cuts
// four cells at 5. Enemy row 31 is skipped, which leaves the gate picture in row 32, as in many
// other stage lists.
inline constexpr SpriteSheet Stage115Sheets[] = {
    {SpriteTable::Enemy, 30, 0, 0, 0, 0, 0, 0, 0, "data/enemy/stage115/boss.bmp"},
    {SpriteTable::Enemy, 32, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area01/bossgate.bmp"},
    {SpriteTable::Missile, 8, 0, 0, 4, 2, 2, 64, 64, "data/enemy/stage115/fly08.bmp"},
    {SpriteTable::Part, 30, 0, 0, 2, 1, 2, 192, 128, "data/enemy/stage115/boss_parts1.bmp"},
    {SpriteTable::Part, 30, 0, 2, 2, 1, 2, 128, 128, "data/enemy/stage115/boss_parts2.bmp"},
    {SpriteTable::Part, 30, 0, 4, 0, 0, 0, 0, 0, "data/enemy/stage115/boss_parts3.bmp"},
    {SpriteTable::Part, 30, 0, 5, 0, 0, 0, 0, 0, "data/enemy/stage115/bossparts_04.bmp"},
};

// Part row 30 fills 0-7, 8, 9 and 10-13; stages 320 and 520 reuse these entries unchanged. The
// 256-pixel sheet in part row 33, however, sits in row 31 in those two stages, so its row cannot
// be taken over from one stage to another. Bullet rows 22 and 23 are strips stacked one above the
// other: four of 512 x 32 make a file of 512 x 128.
inline constexpr SpriteSheet Stage119Sheets[] = {
    {SpriteTable::Enemy, 30, 0, 0, 2, 2, 1, 96, 96, "data/enemy/stage119/boss3.bmp"},
    {SpriteTable::Enemy, 31, 0, 0, 2, 2, 1, 64, 64, "data/enemy/stage119/gemini.bmp"},
    {SpriteTable::Enemy, 32, 0, 0, 0, 0, 0, 0, 0, "data/enemy/stage119/railgun.bmp"},
    {SpriteTable::Part, 30, 0, 0, 8, 4, 2, 64, 64, "data/enemy/stage119/boss3_part00.bmp"},
    {SpriteTable::Part, 30, 0, 8, 0, 0, 0, 0, 0, "data/enemy/stage119/boss3_part01.bmp"},
    {SpriteTable::Part, 30, 0, 9, 0, 0, 0, 0, 0, "data/enemy/stage119/boss3_part02.bmp"},
    {SpriteTable::Part, 30, 0, 10, 4, 2, 2, 128, 128, "data/enemy/stage119/boss3_part03.bmp"},
    {SpriteTable::Part, 31, 0, 0, 16, 4, 4, 64, 64, "data/enemy/stage119/gemini_p01.bmp"},
    {SpriteTable::Part, 32, 0, 0, 0, 0, 0, 0, 0, "data/enemy/stage119/gemini_p02.bmp"},
    {SpriteTable::Part, 33, 0, 0, 8, 2, 4, 256, 256, "data/enemy/stage119/tokko.bmp"},
    {SpriteTable::Bullet, 20, 0, 0, 12, 4, 3, 96, 96, "data/bullet/area02/stage119/b20.bmp"},
    {SpriteTable::Bullet, 21, 0, 0, 6, 3, 2, 96, 64, "data/bullet/area02/stage119/b21.bmp"},
    {SpriteTable::Bullet, 22, 0, 0, 4, 1, 4, 512, 32, "data/bullet/area02/stage119/zan1.bmp"},
    {SpriteTable::Bullet, 23, 0, 0, 4, 1, 4, 192, 32, "data/bullet/area02/stage119/railEff_.bmp"},
};

// Part rows 30 and 31 follow the cell layout of Stage10Sheets, but the cells at 9-10 are 320 x 128
// here and 256 x 128 there. Enemy row 31 is the kind that stage 119 also has in row 31, yet its
// two part files move from rows 31 and 32 to rows 32 and 33, since row 31 is taken by the boss.
// Bullet rows 20 and 23 are repeated from stage 119 with rows 21 and 22 left out.
inline constexpr SpriteSheet Stage120Sheets[] = {
    {SpriteTable::Enemy, 30, 0, 0, 0, 0, 0, 0, 0, "data/enemy/stage120/boss.bmp"},
    {SpriteTable::Enemy, 30, 0, 1, 0, 0, 0, 0, 0, "data/enemy/stage120/boss_death.bmp"},
    {SpriteTable::Enemy, 31, 0, 0, 2, 2, 1, 64, 64, "data/enemy/stage119/gemini.bmp"},
    {SpriteTable::Enemy, 32, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area01/bossgate.bmp"},
    {SpriteTable::Enemy, 33, 0, 0, 0, 0, 0, 0, 0, "data/enemy/stage120/swtch.bmp"},
    {SpriteTable::Enemy, 34, 0, 0, 2, 1, 2, 96, 32, "data/enemy/stage120/trap.bmp"},
    {SpriteTable::Part, 30, 0, 0, 4, 2, 2, 96, 96, "data/enemy/stage120/boss_parts0.bmp"},
    {SpriteTable::Part, 30, 0, 4, 6, 2, 3, 96, 96, "data/enemy/stage120/boss_parts1.bmp"},
    {SpriteTable::Part, 30, 0, 10, 0, 0, 0, 0, 0, "data/enemy/stage120/boss_parts6.bmp"},
    {SpriteTable::Part, 31, 0, 0, 2, 1, 2, 256, 64, "data/enemy/stage120/boss_parts2.bmp"},
    {SpriteTable::Part, 31, 0, 3, 2, 1, 2, 256, 64, "data/enemy/stage120/boss_parts2.bmp"},
    {SpriteTable::Part, 31, 0, 6, 2, 1, 2, 192, 128, "data/enemy/stage120/boss_parts4.bmp"},
    {SpriteTable::Part, 31, 0, 8, 0, 0, 0, 0, 0, "data/enemy/stage120/bossparts_04.bmp"},
    {SpriteTable::Part, 31, 0, 9, 2, 1, 2, 320, 128, "data/enemy/stage120/boss_parts3.bmp"},
    {SpriteTable::Part, 32, 0, 0, 16, 4, 4, 64, 64, "data/enemy/stage119/gemini_p01.bmp"},
    {SpriteTable::Part, 33, 0, 0, 0, 0, 0, 0, 0, "data/enemy/stage119/gemini_p02.bmp"},
    {SpriteTable::Bullet, 20, 0, 0, 12, 4, 3, 96, 96, "data/bullet/area02/stage119/b20.bmp"},
    {SpriteTable::Bullet, 23, 0, 0, 4, 1, 4, 192, 32, "data/bullet/area02/stage119/railEff_.bmp"},
};

// One lift as a whole picture, with its part file cut into two stacked cells of 256 x 64, so that
// file is 256 x 128. Stages 323 and 508 cut the same part file with the same grid, in rows 32 and
// 30.
inline constexpr SpriteSheet Stage201Sheets[] = {
    {SpriteTable::Enemy, 30, 0, 0, 0, 0, 0, 0, 0, "data/enemy/stage201/lift.bmp"},
    {SpriteTable::Part, 30, 0, 0, 2, 1, 2, 256, 64, "data/enemy/stage201/lift_part.bmp"},
};

// Row 32 cuts the file that Area3Sheets puts in enemy row 20. A stage list cannot name row 20,
// since InRows demands 30 or more, so a kind needed under a stage row is loaded again there. The
// lift sheet in row 30 comes from the directory of stage 315, which uses it in row 33.
inline constexpr SpriteSheet Stage205Sheets[] = {
    {SpriteTable::Enemy, 30, 0, 0, 4, 2, 2, 128, 64, "data/enemy/stage315/lift.bmp"},
    {SpriteTable::Enemy, 31, 0, 0, 0, 0, 0, 0, 0, "data/enemy/stage205/swtch.bmp"},
    {SpriteTable::Enemy, 32, 0, 0, 4, 2, 2, 128, 128, "data/enemy/area03/teki20.bmp"},
};

// The boss cells are 160 x 160 and its part cells 128 x 128, each in a 2 x 2 grid. Bullet row 21
// is not filled; row 22 holds tall cells of 64 x 192, twelve of them in a file of 256 x 576.
// Stage528Sheets takes both bullet files over in the same rows, so a change to them is visible in
// both stages.
inline constexpr SpriteSheet Stage207Sheets[] = {
    {SpriteTable::Enemy, 30, 0, 0, 4, 2, 2, 160, 160, "data/enemy/stage207/boss.bmp"},
    {SpriteTable::Enemy, 31, 0, 0, 0, 0, 0, 0, 0, "data/enemy/stage207/asiba.bmp"},
    {SpriteTable::Enemy, 32, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area01/bossgate.bmp"},
    {SpriteTable::Part, 30, 0, 0, 4, 2, 2, 128, 128, "data/enemy/stage207/boss_parts1.bmp"},
    {SpriteTable::Bullet, 20, 0, 0, 12, 4, 3, 64, 64, "data/bullet/area03/stage207/b20.bmp"},
    {SpriteTable::Bullet, 22, 0, 0, 12, 4, 3, 64, 192, "data/bullet/area03/stage207/fire.bmp"},
};

// Uses the cell layout of Stage6Sheets for part rows 30 and 31, including the first part file of
// stage 6, and replaces the other boss pictures. It adds part row 32 with two stacked cells of 96
// x 64 and two bullet rows. The second of these has six cells, not twelve, so code that animates
// row 21 has to stop at cell 5.
inline constexpr SpriteSheet Stage213Sheets[] = {
    {SpriteTable::Enemy, 30, 0, 0, 0, 0, 0, 0, 0, "data/enemy/stage213/boss.bmp"},
    {SpriteTable::Enemy, 31, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area01/gate_01.bmp"},
    {SpriteTable::Enemy, 32, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area01/bossgate.bmp"},
    {SpriteTable::Part, 30, 0, 0, 2, 2, 1, 16, 96, "data/enemy/stage06/boss_parts0.bmp"},
    {SpriteTable::Part, 30, 0, 2, 4, 2, 2, 64, 64, "data/enemy/stage213/boss_parts1.bmp"},
    {SpriteTable::Part, 30, 0, 6, 4, 2, 2, 64, 64, "data/enemy/stage213/boss_parts2.bmp"},
    {SpriteTable::Part, 30, 0, 10, 0, 0, 0, 0, 0, "data/enemy/stage213/boss_parts3.bmp"},
    {SpriteTable::Part, 31, 0, 0, 6, 2, 3, 64, 96, "data/enemy/area01/gate_01_p00.bmp"},
    {SpriteTable::Part, 31, 0, 6, 1, 1, 1, 64, 64, "data/enemy/standard1/teki00_00.bmp"},
    {SpriteTable::Part, 31, 0, 7, 1, 1, 1, 64, 64, "data/enemy/standard1/teki02_00.bmp"},
    {SpriteTable::Part, 32, 0, 0, 2, 1, 2, 96, 64, "data/enemy/stage213/boss_parts4.bmp"},
    {SpriteTable::Bullet, 20, 0, 0, 12, 4, 3, 48, 48, "data/bullet/area03/stage213/b20.bmp"},
    {SpriteTable::Bullet, 21, 0, 0, 6, 3, 2, 32, 32, "data/bullet/area03/stage213/b21.bmp"},
};

// A single borrowed sheet, the one that Stage205Sheets also places in enemy row 32. The grid must
// stay equal in these two lists and in Area3Sheets, because they cut one file.
inline constexpr SpriteSheet Stage214Sheets[] = {
    {SpriteTable::Enemy, 32, 0, 0, 4, 2, 2, 128, 128, "data/enemy/area03/teki20.bmp"},
};

// Two enemy kinds cut from one file with equal grids. They look the same, but each has its own row
// and so its own handles. Six stage ids share the list: 302, 303, 309, 313, 318 and 326. A sheet
// added here for one of them is added for the other five too.
inline constexpr SpriteSheet Stage302Sheets[] = {
    {SpriteTable::Enemy, 30, 0, 0, 4, 2, 2, 32, 32, "data/enemy/area04/teki24.bmp"},
    {SpriteTable::Enemy, 31, 0, 0, 4, 2, 2, 32, 32, "data/enemy/area04/teki24.bmp"},
};

// Starts with the two entries of Stage302Sheets, written out again because a stage id maps to one
// array and lists cannot be chained. The lift of stage 201 has enemy row 30 there; that row is
// taken here, which is why it moves to 32.
inline constexpr SpriteSheet Stage323Sheets[] = {
    {SpriteTable::Enemy, 30, 0, 0, 4, 2, 2, 32, 32, "data/enemy/area04/teki24.bmp"},
    {SpriteTable::Enemy, 31, 0, 0, 4, 2, 2, 32, 32, "data/enemy/area04/teki24.bmp"},
    {SpriteTable::Enemy, 32, 0, 0, 0, 0, 0, 0, 0, "data/enemy/stage201/lift.bmp"},
    // The lift is enemy kind 32 here, and its two pieces are part kind 32.
    {SpriteTable::Part, 32, 0, 0, 2, 1, 2, 256, 64, "data/enemy/stage201/lift_part.bmp"},
};

// Part row 32 joins two files of 192 x 128 cells, the first at 0-5 and the second at 7-10, with
// cell 6 unfilled. The second file thus starts at 7, not 6. The parts in row 30 are six cells of
// 320 x 128 in a file of 640 x 384. Bullet rows 20-24 are filled; row 24 has eight cells of 320 x
// 320, a file of 1280 x 640. Stage523Sheets borrows the files of rows 23 and 24.
inline constexpr SpriteSheet Stage307Sheets[] = {
    {SpriteTable::Enemy, 30, 0, 0, 2, 1, 2, 256, 192, "data/enemy/stage307/boss.bmp"},
    {SpriteTable::Enemy, 31, 0, 0, 0, 0, 0, 0, 0, "data/enemy/stage307/asiba.bmp"},
    {SpriteTable::Enemy, 32, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area01/bossgate.bmp"},
    {SpriteTable::Part, 30, 0, 0, 6, 2, 3, 320, 128, "data/enemy/stage307/boss_p00.bmp"},
    {SpriteTable::Part, 31, 0, 0, 4, 2, 2, 96, 64, "data/enemy/stage307/boss_p01.bmp"},
    {SpriteTable::Part, 32, 0, 0, 6, 2, 3, 192, 128, "data/enemy/stage307/boss_p02.bmp"},
    {SpriteTable::Part, 32, 0, 7, 4, 2, 2, 192, 128, "data/enemy/stage307/boss_p02_2.bmp"},
    {SpriteTable::Part, 33, 0, 0, 4, 2, 2, 128, 128, "data/enemy/stage307/boss_p03.bmp"},
    {SpriteTable::Bullet, 20, 0, 0, 12, 4, 3, 48, 48, "data/bullet/area04/stage307/b20.bmp"},
    {SpriteTable::Bullet, 21, 0, 0, 6, 3, 2, 32, 32, "data/bullet/area04/stage307/b21.bmp"},
    {SpriteTable::Bullet, 22, 0, 0, 12, 4, 3, 64, 64, "data/bullet/area04/stage307/b22.bmp"},
    {SpriteTable::Bullet, 23, 0, 0, 12, 4, 3, 96, 96, "data/bullet/area04/stage307/b23.bmp"},
    {SpriteTable::Bullet, 24, 0, 0, 8, 4, 2, 320, 320, "data/bullet/area04/stage307/b24.bmp"},
};

// The standard lift picture, which StandardEnemySheets already has in enemy row 14, loaded again
// under a stage row. Stages 310 and 509 share this list. Stage503Sheets holds the same picture in
// row 30, so the two lists cannot be swapped although both consist of one lift.
inline constexpr SpriteSheet Stage310Sheets[] = {
    {SpriteTable::Enemy, 32, 0, 0, 0, 0, 0, 0, 0, "data/enemy/standard1/lift00.bmp"},
};

// Part row 32 begins at cell 1, followed by 2-4 and 5-7, and cell 0 stays unfilled. Row 30 has
// four cells and two whole pictures at 4 and 5, and row 31 two sheets of four with different
// sizes, 192 and 64 pixels. The missile row is cut from the same file as standard missile rows 0
// and 3, with the same 4 x 2 grid. The boss itself is two stacked cells of 256 x 256.
inline constexpr SpriteSheet Stage315Sheets[] = {
    {SpriteTable::Enemy, 30, 0, 0, 2, 1, 2, 256, 256, "data/enemy/stage315/boss.bmp"},
    {SpriteTable::Enemy, 31, 0, 0, 4, 2, 2, 64, 64, "data/enemy/stage315/asiba.bmp"},
    {SpriteTable::Enemy, 32, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area01/bossgate.bmp"},
    {SpriteTable::Enemy, 33, 0, 0, 4, 2, 2, 128, 64, "data/enemy/stage315/lift.bmp"},
    {SpriteTable::Missile, 8, 0, 0, 8, 4, 2, 32, 32, "data/enemy/standard1/fly00.bmp"},
    {SpriteTable::Part, 30, 0, 0, 4, 2, 2, 96, 128, "data/enemy/stage315/bosspart00.bmp"},
    {SpriteTable::Part, 30, 0, 4, 0, 0, 0, 0, 0, "data/enemy/stage315/bosspart01.bmp"},
    {SpriteTable::Part, 30, 0, 5, 0, 0, 0, 0, 0, "data/enemy/stage315/bosspart02.bmp"},
    {SpriteTable::Part, 31, 0, 0, 4, 2, 2, 192, 192, "data/enemy/stage315/bosspart03.bmp"},
    {SpriteTable::Part, 31, 0, 4, 4, 2, 2, 64, 64, "data/enemy/stage315/bosspart04.bmp"},
    {SpriteTable::Part, 32, 0, 1, 0, 0, 0, 0, 0, "data/enemy/stage315/bosspart05.bmp"},
    {SpriteTable::Part, 32, 0, 2, 3, 1, 3, 128, 64, "data/enemy/stage315/bosspart06.bmp"},
    {SpriteTable::Part, 32, 0, 5, 3, 1, 3, 192, 128, "data/enemy/stage315/bosspart07.bmp"},
    {SpriteTable::Bullet, 20, 0, 0, 12, 4, 3, 96, 96, "data/bullet/area04/stage315/b20.bmp"},
};

// One enemy as a whole picture and four stacked part cells of 128 x 64, which makes a part file of
// 128 x 256.
inline constexpr SpriteSheet Stage317Sheets[] = {
    {SpriteTable::Enemy, 30, 0, 0, 0, 0, 0, 0, 0, "data/enemy/stage317/teki30.bmp"},
    {SpriteTable::Part, 30, 0, 0, 4, 1, 4, 128, 64, "data/enemy/stage317/teki30_p0.bmp"},
};

// Enemy row 30 continues the two cells that stage 119 uses with four more at 2-5, all of 96
// pixels. Rows 31 and 32 load the same gate picture, giving two enemy kinds one look. Bullet rows
// 20-25 are all filled, the whole stage range of that table, so a further bullet kind would not
// fit. Rows 20 and 23 hold other pictures than the rows of the same number in stage 119.
inline constexpr SpriteSheet Stage320Sheets[] = {
    {SpriteTable::Enemy, 30, 0, 0, 2, 2, 1, 96, 96, "data/enemy/stage119/boss3.bmp"},
    {SpriteTable::Enemy, 30, 0, 2, 4, 2, 2, 96, 96, "data/enemy/stage119/boss3_2.bmp"},
    {SpriteTable::Enemy, 31, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area01/bossgate.bmp"},
    {SpriteTable::Enemy, 32, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area01/bossgate.bmp"},
    {SpriteTable::Part, 30, 0, 0, 8, 4, 2, 64, 64, "data/enemy/stage119/boss3_part00.bmp"},
    {SpriteTable::Part, 30, 0, 8, 0, 0, 0, 0, 0, "data/enemy/stage119/boss3_part01.bmp"},
    {SpriteTable::Part, 30, 0, 9, 0, 0, 0, 0, 0, "data/enemy/stage119/boss3_part02.bmp"},
    {SpriteTable::Part, 30, 0, 10, 4, 2, 2, 128, 128, "data/enemy/stage119/boss3_part03.bmp"},
    {SpriteTable::Part, 31, 0, 0, 8, 2, 4, 256, 256, "data/enemy/stage119/tokko.bmp"},
    {SpriteTable::Bullet, 20, 0, 0, 12, 4, 3, 64, 64, "data/bullet/area02/stage119/b20_2.bmp"},
    {SpriteTable::Bullet, 21, 0, 0, 6, 3, 2, 96, 64, "data/bullet/area02/stage119/b21.bmp"},
    {SpriteTable::Bullet, 22, 0, 0, 4, 1, 4, 512, 32, "data/bullet/area02/stage119/zan1.bmp"},
    {SpriteTable::Bullet, 23, 0, 0, 12, 4, 3, 32, 32, "data/bullet/area02/stage119/b23.bmp"},
    {SpriteTable::Bullet, 24, 0, 0, 12, 4, 3, 320, 320, "data/bullet/area02/stage119/b24.bmp"},
    {SpriteTable::Bullet, 25, 0, 0, 4, 1, 4, 384, 128, "data/bullet/area02/stage119/b25.bmp"},
};

// Follows the part layout of Stage115Sheets up to cell 4, then cuts four stacked cells of 192 x 64
// at 5-8 where that list has one whole picture. Code for the last part therefore has to know how
// many cells the stage provides. The effect goes to row 34, the first one a stage may use, and the
// number 33 in its file name is not the row.
inline constexpr SpriteSheet Stage406Sheets[] = {
    {SpriteTable::Enemy, 30, 0, 0, 0, 0, 0, 0, 0, "data/enemy/stage406/boss.bmp"},
    {SpriteTable::Enemy, 32, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area01/bossgate.bmp"},
    {SpriteTable::Missile, 8, 0, 0, 4, 2, 2, 64, 64, "data/enemy/stage406/fly08.bmp"},
    {SpriteTable::Part, 30, 0, 0, 2, 1, 2, 192, 128, "data/enemy/stage406/boss_parts1.bmp"},
    {SpriteTable::Part, 30, 0, 2, 2, 1, 2, 128, 128, "data/enemy/stage406/boss_parts2.bmp"},
    {SpriteTable::Part, 30, 0, 4, 0, 0, 0, 0, 0, "data/enemy/stage406/boss_parts3.bmp"},
    {SpriteTable::Part, 30, 0, 5, 4, 1, 4, 192, 64, "data/enemy/stage406/bossparts_04.bmp"},
    {SpriteTable::Effect, 34, 0, 0, 6, 3, 2, 64, 64, "data/effect/area05/stage406/bak33.bmp"},
};

// Part rows 30 and 31 keep the layout of Stage6Sheets, and the first part file is again the one
// from stage 6. New are part row 32, four stacked cells of 256 x 128 in a file of 256 x 512, and
// both stage missile rows. Row 8 borrows the 64-pixel missile of stage 406, while row 9 has
// 96-pixel cells of its own. Effect rows 34 and 35 are both used, which fills the stage range of
// that table.
inline constexpr SpriteSheet Stage412Sheets[] = {
    {SpriteTable::Enemy, 30, 0, 0, 0, 0, 0, 0, 0, "data/enemy/stage412/boss.bmp"},
    {SpriteTable::Enemy, 31, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area01/gate_01.bmp"},
    {SpriteTable::Enemy, 32, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area01/bossgate.bmp"},
    {SpriteTable::Missile, 8, 0, 0, 4, 2, 2, 64, 64, "data/enemy/stage406/fly08.bmp"},
    {SpriteTable::Missile, 9, 0, 0, 4, 2, 2, 96, 96, "data/enemy/stage412/fly09.bmp"},
    {SpriteTable::Part, 30, 0, 0, 2, 2, 1, 16, 96, "data/enemy/stage06/boss_parts0.bmp"},
    {SpriteTable::Part, 30, 0, 2, 4, 2, 2, 64, 64, "data/enemy/stage412/boss_parts1.bmp"},
    {SpriteTable::Part, 30, 0, 6, 4, 2, 2, 64, 64, "data/enemy/stage412/boss_parts2.bmp"},
    {SpriteTable::Part, 30, 0, 10, 0, 0, 0, 0, 0, "data/enemy/stage412/boss_parts3.bmp"},
    {SpriteTable::Part, 31, 0, 0, 6, 2, 3, 64, 96, "data/enemy/area01/gate_01_p00.bmp"},
    {SpriteTable::Part, 31, 0, 6, 1, 1, 1, 64, 64, "data/enemy/standard1/teki00_00.bmp"},
    {SpriteTable::Part, 31, 0, 7, 1, 1, 1, 64, 64, "data/enemy/standard1/teki02_00.bmp"},
    {SpriteTable::Part, 32, 0, 0, 4, 1, 4, 256, 128, "data/enemy/stage412/boss_parts4.bmp"},
    {SpriteTable::Effect, 34, 0, 0, 6, 3, 2, 64, 64, "data/effect/area05/stage406/bak34.bmp"},
    {SpriteTable::Effect, 35, 0, 0, 6, 3, 2, 96, 96, "data/effect/area05/stage412/bak35.bmp"},
};

// One file supplies enemy row 30 and part cells 0-3, while boss.bmp is cut into part cells 4-7
// with 160-pixel cells. The file name therefore does not tell which table a picture ends up in.
// Part row 31 starts at cell 1 and leaves cell 0 unfilled. The two missile rows differ in count
// and size, four cells of 80 x 80 against eight of 64 x 32. The effect uses row 35, and row 34 is
// not filled by this list.
inline constexpr SpriteSheet Stage417Sheets[] = {
    {SpriteTable::Enemy, 30, 0, 0, 4, 2, 2, 128, 128, "data/enemy/stage417/boss_parts1.bmp"},
    {SpriteTable::Enemy, 31, 0, 0, 0, 0, 0, 0, 0, "data/enemy/stage417/asiba.bmp"},
    {SpriteTable::Enemy, 32, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area01/bossgate.bmp"},
    {SpriteTable::Missile, 8, 0, 0, 4, 2, 2, 80, 80, "data/enemy/stage417/fly08.bmp"},
    {SpriteTable::Missile, 9, 0, 0, 8, 4, 2, 64, 32, "data/enemy/stage417/fly09.bmp"},
    {SpriteTable::Part, 30, 0, 0, 4, 2, 2, 128, 128, "data/enemy/stage417/boss_parts1.bmp"},
    {SpriteTable::Part, 30, 0, 4, 4, 2, 2, 160, 160, "data/enemy/stage417/boss.bmp"},
    {SpriteTable::Part, 31, 0, 1, 0, 0, 0, 0, 0, "data/enemy/stage417/boss_parts2.bmp"},
    {SpriteTable::Part, 31, 0, 2, 0, 0, 0, 0, 0, "data/enemy/stage417/boss_parts3.bmp"},
    {SpriteTable::Effect, 35, 0, 0, 6, 3, 2, 96, 96, "data/effect/area05/stage412/bak34.bmp"},
};

// Row 30 is a copy of standard enemy 2 under a stage number: the same enemy sheet and the same
// part cells 0-3, 4-6, 7 and 8-9. If the grid of one of those files changes, both lists have to
// change. The belt picture is used as enemy and as part in row 31. Enemy row 33 has two whole
// pictures in cells 0 and 1, and so has part row 33. Enemy row 32 is skipped.
inline constexpr SpriteSheet Stage419Sheets[] = {
    {SpriteTable::Enemy, 30, 0, 0, 16, 4, 4, 64, 64, "data/enemy/standard1/teki02_00.bmp"},
    {SpriteTable::Enemy, 31, 0, 0, 0, 0, 0, 0, 0, "data/enemy/stage419/belt.bmp"},
    {SpriteTable::Enemy, 33, 0, 0, 0, 0, 0, 0, 0, "data/enemy/stage419/press.bmp"},
    {SpriteTable::Enemy, 33, 0, 1, 0, 0, 0, 0, 0, "data/enemy/stage419/press_bou.bmp"},
    {SpriteTable::Enemy, 34, 0, 0, 2, 1, 2, 32, 32, "data/enemy/stage419/switch.bmp"},
    {SpriteTable::Enemy, 35, 0, 0, 4, 2, 2, 64, 64, "data/enemy/stage419/gemini.bmp"},
    {SpriteTable::Enemy, 36, 0, 0, 6, 2, 3, 64, 64, "data/enemy/stage419/engine.bmp"},
    {SpriteTable::Part, 30, 0, 0, 4, 2, 2, 64, 64, "data/enemy/standard1/teki02_01.bmp"},
    {SpriteTable::Part, 30, 0, 4, 3, 3, 1, 64, 64, "data/enemy/standard1/teki02_02.bmp"},
    {SpriteTable::Part, 30, 0, 7, 0, 0, 0, 0, 0, "data/enemy/standard1/teki02_03.bmp"},
    {SpriteTable::Part, 30, 0, 8, 2, 2, 1, 64, 64, "data/enemy/standard1/teki02_04.bmp"},
    {SpriteTable::Part, 31, 0, 0, 0, 0, 0, 0, 0, "data/enemy/stage419/belt.bmp"},
    {SpriteTable::Part, 33, 0, 0, 0, 0, 0, 0, 0, "data/enemy/stage419/gear.bmp"},
    {SpriteTable::Part, 33, 0, 1, 0, 0, 0, 0, 0, "data/enemy/stage419/gears.bmp"},
    {SpriteTable::Part, 34, 0, 0, 0, 0, 0, 0, 0, "data/enemy/stage419/switch_p00.bmp"},
};

// The standard lift picture in enemy row 30, shared by stages 503, 525 and 527.
inline constexpr SpriteSheet Stage503Sheets[] = {
    {SpriteTable::Enemy, 30, 0, 0, 0, 0, 0, 0, 0, "data/enemy/standard1/lift00.bmp"},
};

// Part row 32 is full: six cells of 32 pixels at 0-5, six of 64 at 6-11 and four more of 64 at
// 12-15, which makes 16. Enemy row 33 and part row 31 both cut boss_p3.bmp, at cells 0-1 and 2-3.
// The file hasi.bmp also appears twice, as enemy row 31 and part row 35, and missile rows 8 and 9
// share a file. Bullet row 22 has nine cells in a 3 x 3 grid, not the twelve of rows 20 and 21.
inline constexpr SpriteSheet Stage504Sheets[] = {
    {SpriteTable::Enemy, 30, 0, 0, 2, 2, 1, 448, 512, "data/enemy/stage504/boss.bmp"},
    {SpriteTable::Enemy, 31, 0, 0, 3, 3, 1, 128, 96, "data/enemy/stage504/hasi.bmp"},
    {SpriteTable::Enemy, 32, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area01/bossgate.bmp"},
    {SpriteTable::Enemy, 33, 0, 0, 2, 1, 2, 320, 128, "data/enemy/stage504/boss_p3.bmp"},
    {SpriteTable::Enemy, 33, 0, 2, 2, 1, 2, 192, 128, "data/enemy/stage504/boss_p4_2.bmp"},
    {SpriteTable::Missile, 8, 0, 0, 8, 4, 2, 128, 64, "data/enemy/stage504/fly08.bmp"},
    {SpriteTable::Missile, 9, 0, 0, 8, 4, 2, 128, 64, "data/enemy/stage504/fly08.bmp"},
    {SpriteTable::Part, 30, 0, 0, 4, 2, 2, 128, 128, "data/enemy/stage504/boss_p0.bmp"},
    {SpriteTable::Part, 30, 0, 4, 0, 0, 0, 0, 0, "data/enemy/stage504/boss_p1.bmp"},
    {SpriteTable::Part, 31, 0, 0, 2, 1, 2, 320, 128, "data/enemy/stage504/boss_p2.bmp"},
    {SpriteTable::Part, 31, 0, 2, 2, 1, 2, 320, 128, "data/enemy/stage504/boss_p3.bmp"},
    {SpriteTable::Part, 31, 0, 4, 2, 1, 2, 192, 128, "data/enemy/stage504/boss_p4.bmp"},
    {SpriteTable::Part, 32, 0, 0, 6, 3, 2, 32, 32, "data/enemy/stage504/boss_p6.bmp"},
    {SpriteTable::Part, 32, 0, 6, 6, 3, 2, 64, 64, "data/enemy/stage504/boss_p7.bmp"},
    {SpriteTable::Part, 32, 0, 12, 4, 2, 2, 64, 64, "data/enemy/stage504/boss_p8.bmp"},
    {SpriteTable::Part, 33, 0, 0, 0, 0, 0, 0, 0, "data/enemy/stage504/boss_p9.bmp"},
    {SpriteTable::Part, 34, 0, 0, 4, 2, 2, 64, 96, "data/enemy/stage504/boss_p5.bmp"},
    {SpriteTable::Part, 35, 0, 0, 3, 3, 1, 128, 96, "data/enemy/stage504/hasi.bmp"},
    {SpriteTable::Bullet, 20, 0, 0, 12, 4, 3, 128, 128, "data/bullet/area06/stage504/b20.bmp"},
    {SpriteTable::Bullet, 21, 0, 0, 12, 4, 3, 32, 32, "data/bullet/area06/stage504/b21.bmp"},
    {SpriteTable::Bullet, 22, 0, 0, 9, 3, 3, 128, 128, "data/bullet/area06/stage504/b22.bmp"},
};

// Two borrowed whole pictures in rows 31 and 32. Row 30 stays unfilled, so the kinds here do not
// start at the first stage row.
inline constexpr SpriteSheet Stage506Sheets[] = {
    {SpriteTable::Enemy, 31, 0, 0, 0, 0, 0, 0, 0, "data/enemy/stage205/swtch.bmp"},
    {SpriteTable::Enemy, 32, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area01/bossgate.bmp"},
};

// Rows 31-34 are four kinds with one layout: two enemy cells, four part cells at 0-3 and two at
// 4-5. The cell size grows with the row, 32, 64, 96 and 128 pixels, so it equals (row - 30) * 32.
// Row 30 is a lift with a picture of its own, combined with the two part cells that belong to the
// lift of stage 201. Stages 508 and 516 share the list.
inline constexpr SpriteSheet Stage508Sheets[] = {
    {SpriteTable::Enemy, 30, 0, 0, 0, 0, 0, 0, 0, "data/enemy/stage508/lift.bmp"},
    {SpriteTable::Enemy, 31, 0, 0, 2, 2, 1, 32, 32, "data/enemy/stage508/teki31.bmp"},
    {SpriteTable::Enemy, 32, 0, 0, 2, 2, 1, 64, 64, "data/enemy/stage508/teki32.bmp"},
    {SpriteTable::Enemy, 33, 0, 0, 2, 2, 1, 96, 96, "data/enemy/stage508/teki33.bmp"},
    {SpriteTable::Enemy, 34, 0, 0, 2, 2, 1, 128, 128, "data/enemy/stage508/teki34.bmp"},
    {SpriteTable::Part, 30, 0, 0, 2, 1, 2, 256, 64, "data/enemy/stage201/lift_part.bmp"},
    {SpriteTable::Part, 31, 0, 0, 4, 2, 2, 32, 32, "data/enemy/stage508/teki31_p00.bmp"},
    {SpriteTable::Part, 31, 0, 4, 2, 2, 1, 32, 32, "data/enemy/stage508/teki31_p01.bmp"},
    {SpriteTable::Part, 32, 0, 0, 4, 2, 2, 64, 64, "data/enemy/stage508/teki32_p00.bmp"},
    {SpriteTable::Part, 32, 0, 4, 2, 2, 1, 64, 64, "data/enemy/stage508/teki32_p01.bmp"},
    {SpriteTable::Part, 33, 0, 0, 4, 2, 2, 96, 96, "data/enemy/stage508/teki33_p00.bmp"},
    {SpriteTable::Part, 33, 0, 4, 2, 2, 1, 96, 96, "data/enemy/stage508/teki33_p01.bmp"},
    {SpriteTable::Part, 34, 0, 0, 4, 2, 2, 128, 128, "data/enemy/stage508/teki34_p00.bmp"},
    {SpriteTable::Part, 34, 0, 4, 2, 2, 1, 128, 128, "data/enemy/stage508/teki34_p01.bmp"},
};

// The same entries as Stage320Sheets without the gate in enemy row 31. It is a separate array, so
// a correction to a grid or a file name in one of the two does not reach the other. Enemy row 30
// again joins the sheets at 0-1 and 2-5, and bullet rows 20-25 use up the stage range.
inline constexpr SpriteSheet Stage520Sheets[] = {
    {SpriteTable::Enemy, 30, 0, 0, 2, 2, 1, 96, 96, "data/enemy/stage119/boss3.bmp"},
    {SpriteTable::Enemy, 30, 0, 2, 4, 2, 2, 96, 96, "data/enemy/stage119/boss3_2.bmp"},
    {SpriteTable::Enemy, 32, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area01/bossgate.bmp"},
    {SpriteTable::Part, 30, 0, 0, 8, 4, 2, 64, 64, "data/enemy/stage119/boss3_part00.bmp"},
    {SpriteTable::Part, 30, 0, 8, 0, 0, 0, 0, 0, "data/enemy/stage119/boss3_part01.bmp"},
    {SpriteTable::Part, 30, 0, 9, 0, 0, 0, 0, 0, "data/enemy/stage119/boss3_part02.bmp"},
    {SpriteTable::Part, 30, 0, 10, 4, 2, 2, 128, 128, "data/enemy/stage119/boss3_part03.bmp"},
    {SpriteTable::Part, 31, 0, 0, 8, 2, 4, 256, 256, "data/enemy/stage119/tokko.bmp"},
    {SpriteTable::Bullet, 20, 0, 0, 12, 4, 3, 64, 64, "data/bullet/area02/stage119/b20_2.bmp"},
    {SpriteTable::Bullet, 21, 0, 0, 6, 3, 2, 96, 64, "data/bullet/area02/stage119/b21.bmp"},
    {SpriteTable::Bullet, 22, 0, 0, 4, 1, 4, 512, 32, "data/bullet/area02/stage119/zan1.bmp"},
    {SpriteTable::Bullet, 23, 0, 0, 12, 4, 3, 32, 32, "data/bullet/area02/stage119/b23.bmp"},
    {SpriteTable::Bullet, 24, 0, 0, 12, 4, 3, 320, 320, "data/bullet/area02/stage119/b24.bmp"},
    {SpriteTable::Bullet, 25, 0, 0, 4, 1, 4, 384, 128, "data/bullet/area02/stage119/b25.bmp"},
};

// Enemy row 35 and part cells 4-7 of row 31 are cut from one file, and boss2_p0.bmp fills cells
// 0-3 of both part rows 31 and 35. The gate picture is loaded for two enemy kinds, 32 and 37. Part
// row 36 holds two sizes, 128 pixels at 0-3 and 192 at 4-7. Bullet rows 23 and 24 come from stage
// 307, and row 22 is not filled. Enemy row 30 and the start of part row 30 pair a normal picture
// with a death picture in cells 0 and 1.
inline constexpr SpriteSheet Stage523Sheets[] = {
    {SpriteTable::Enemy, 30, 0, 0, 0, 0, 0, 0, 0, "data/enemy/stage523/boss.bmp"},
    {SpriteTable::Enemy, 30, 0, 1, 0, 0, 0, 0, 0, "data/enemy/stage523/boss_death.bmp"},
    {SpriteTable::Enemy, 31, 0, 0, 0, 0, 0, 0, 0, "data/enemy/stage523/lift.bmp"},
    {SpriteTable::Enemy, 32, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area01/bossgate.bmp"},
    {SpriteTable::Enemy, 33, 0, 0, 0, 0, 0, 0, 0, "data/enemy/stage523/lift2.bmp"},
    {SpriteTable::Enemy, 34, 0, 0, 6, 3, 2, 64, 64, "data/enemy/stage523/teki34.bmp"},
    {SpriteTable::Enemy, 35, 0, 0, 4, 2, 2, 256, 256, "data/enemy/stage523/boss2.bmp"},
    {SpriteTable::Enemy, 37, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area01/bossgate.bmp"},
    {SpriteTable::Part, 30, 0, 0, 0, 0, 0, 0, 0, "data/enemy/stage523/boss_p0.bmp"},
    {SpriteTable::Part, 30, 0, 1, 0, 0, 0, 0, 0, "data/enemy/stage523/boss_p0_death.bmp"},
    {SpriteTable::Part, 30, 0, 2, 4, 2, 2, 256, 160, "data/enemy/stage523/boss_p1.bmp"},
    {SpriteTable::Part, 30, 0, 6, 6, 2, 3, 64, 64, "data/enemy/stage523/boss_p2.bmp"},
    {SpriteTable::Part, 31, 0, 0, 4, 2, 2, 256, 256, "data/enemy/stage523/boss2_p0.bmp"},
    {SpriteTable::Part, 31, 0, 4, 4, 2, 2, 256, 256, "data/enemy/stage523/boss2.bmp"},
    {SpriteTable::Part, 31, 0, 8, 0, 0, 0, 0, 0, "data/enemy/stage523/boss_p3.bmp"},
    {SpriteTable::Part, 34, 0, 0, 4, 1, 4, 64, 32, "data/enemy/stage523/teki34_p0.bmp"},
    {SpriteTable::Part, 35, 0, 0, 4, 2, 2, 256, 256, "data/enemy/stage523/boss2_p0.bmp"},
    {SpriteTable::Part, 36, 0, 0, 4, 2, 2, 128, 128, "data/enemy/stage523/boss2_p1.bmp"},
    {SpriteTable::Part, 36, 0, 4, 4, 2, 2, 192, 192, "data/enemy/stage523/boss2_p2.bmp"},
    {SpriteTable::Bullet, 20, 0, 0, 12, 4, 3, 96, 96, "data/bullet/area06/stage523/b20.bmp"},
    {SpriteTable::Bullet, 21, 0, 0, 12, 4, 3, 64, 64, "data/bullet/area06/stage523/b21.bmp"},
    {SpriteTable::Bullet, 23, 0, 0, 12, 4, 3, 96, 96, "data/bullet/area04/stage307/b23.bmp"},
    {SpriteTable::Bullet, 24, 0, 0, 8, 4, 2, 320, 320, "data/bullet/area04/stage307/b24.bmp"},
    {SpriteTable::Effect, 34, 0, 0, 6, 3, 2, 128, 128, "data/effect/area06/stage523/bak34.bmp"},
};

// The three part entries are those of Stage1Sheets, with the same cells 0, 4 and 5-11, while the
// enemy picture is one of the stage's own. Code that places the parts of row 30 can therefore
// serve both stages. Enemy row 31 consists of two whole pictures in cells 0 and 1.
inline constexpr SpriteSheet Stage524Sheets[] = {
    {SpriteTable::Enemy, 30, 0, 0, 0, 0, 0, 0, 0, "data/enemy/stage524/vtol.bmp"},
    {SpriteTable::Enemy, 31, 0, 0, 0, 0, 0, 0, 0, "data/enemy/stage524/comp.bmp"},
    {SpriteTable::Enemy, 31, 0, 1, 0, 0, 0, 0, 0, "data/enemy/stage524/dodai.bmp"},
    {SpriteTable::Part, 30, 0, 0, 0, 0, 0, 0, 0, "data/enemy/stage01/vtolpart0.bmp"},
    {SpriteTable::Part, 30, 0, 4, 0, 0, 0, 0, 0, "data/enemy/stage01/vtolpart1.bmp"},
    {SpriteTable::Part, 30, 0, 5, 7, 1, 7, 512, 64, "data/enemy/stage01/jet.bmp"},
};

// Enemy row 31 collects pictures that differ widely: wholes at 0 and 3-6 around one sheet of two
// 160 x 352 cells at 1-2. Each cell there has to be addressed by its number, since the row is not
// a run of animation steps of one size. Row 34 loads the same picture into cells 0 and 1. Rows 32
// and 33 use the 3 x 4 grid that the common explosion sheets have, with cells of 32 and 64 pixels.
// Bullet row 22 is taken from stage 119.
inline constexpr SpriteSheet Stage526Sheets[] = {
    {SpriteTable::Enemy, 30, 0, 0, 0, 0, 0, 0, 0, "data/enemy/stage526/black.bmp"},
    {SpriteTable::Enemy, 31, 0, 0, 0, 0, 0, 0, 0, "data/titleback.bmp"},
    {SpriteTable::Enemy, 31, 0, 1, 2, 2, 1, 160, 352, "data/enemy/stage526/shrine.bmp"},
    {SpriteTable::Enemy, 31, 0, 3, 0, 0, 0, 0, 0, "data/enemy/stage526/shrine_.bmp"},
    {SpriteTable::Enemy, 31, 0, 4, 0, 0, 0, 0, 0, "data/titleback_3.bmp"},
    {SpriteTable::Enemy, 31, 0, 5, 0, 0, 0, 0, 0, "data/enemy/stage526/blam.bmp"},
    {SpriteTable::Enemy, 31, 0, 6, 0, 0, 0, 0, 0, "data/enemy/stage526/end.bmp"},
    {SpriteTable::Enemy, 32, 0, 0, 12, 3, 4, 32, 32, "data/enemy/stage526/bak3.bmp"},
    {SpriteTable::Enemy, 33, 0, 0, 12, 3, 4, 64, 64, "data/enemy/stage526/bakkaabe3.bmp"},
    {SpriteTable::Enemy, 34, 0, 0, 0, 0, 0, 0, 0, "data/enemy/stage526/pzf.bmp"},
    {SpriteTable::Enemy, 34, 0, 1, 0, 0, 0, 0, 0, "data/enemy/stage526/pzf.bmp"},
    {SpriteTable::Enemy, 35, 0, 0, 4, 2, 2, 160, 80, "data/noise.bmp"},
    {SpriteTable::Part, 30, 0, 0, 0, 0, 0, 0, 0, "data/enemy/stage526/pzf2.bmp"},
    {SpriteTable::Bullet, 22, 0, 0, 4, 1, 4, 512, 32, "data/bullet/area02/stage119/zan1.bmp"},
};

// One part row holds three files with different cells: eight of 64 x 64 at 0-7, four of 32 x 32 at
// 8-11 and two stacked ones of 256 x 64 at 12-13. That leaves 14 and 15 as the last free cells.
// The bullets are those of stage 207 in the same rows, 20 and 22.
inline constexpr SpriteSheet Stage528Sheets[] = {
    {SpriteTable::Enemy, 30, 0, 0, 0, 0, 0, 0, 0, "data/enemy/stage528/boss.bmp"},
    {SpriteTable::Enemy, 32, 0, 0, 0, 0, 0, 0, 0, "data/enemy/area01/bossgate.bmp"},
    {SpriteTable::Part, 30, 0, 0, 8, 4, 2, 64, 64, "data/enemy/stage528/boss_parts1.bmp"},
    {SpriteTable::Part, 30, 0, 8, 4, 2, 2, 32, 32, "data/enemy/stage528/boss_parts2.bmp"},
    {SpriteTable::Part, 30, 0, 12, 2, 1, 2, 256, 64, "data/enemy/stage528/boss_parts3.bmp"},
    {SpriteTable::Bullet, 20, 0, 0, 12, 4, 3, 64, 64, "data/bullet/area03/stage207/b20.bmp"},
    {SpriteTable::Bullet, 22, 0, 0, 12, 4, 3, 64, 192, "data/bullet/area03/stage207/fire.bmp"},
};

// Maps 44 stage ids to their lists. The order is not numeric and does not matter, because the
// lookup compares ids one by one and no id appears twice; with a duplicate, the first entry would
// win. Several ids may share an array, as 8, 15 and 30 do. A stage that is missing here simply has
// no sheets of its own. New lists also have to be entered here, because the checks at the end
// reach stage sheets through this table.
inline constexpr StageSheetList StageSheetLists[] = {
    {1, Stage1Sheets, std::size(Stage1Sheets)},
    {6, Stage6Sheets, std::size(Stage6Sheets)},
    {8, Stage8Sheets, std::size(Stage8Sheets)},
    {15, Stage8Sheets, std::size(Stage8Sheets)},
    {30, Stage8Sheets, std::size(Stage8Sheets)},
    {10, Stage10Sheets, std::size(Stage10Sheets)},
    {111, Stage111Sheets, std::size(Stage111Sheets)},
    {115, Stage115Sheets, std::size(Stage115Sheets)},
    {119, Stage119Sheets, std::size(Stage119Sheets)},
    {120, Stage120Sheets, std::size(Stage120Sheets)},
    {201, Stage201Sheets, std::size(Stage201Sheets)},
    {205, Stage205Sheets, std::size(Stage205Sheets)},
    {207, Stage207Sheets, std::size(Stage207Sheets)},
    {213, Stage213Sheets, std::size(Stage213Sheets)},
    {214, Stage214Sheets, std::size(Stage214Sheets)},
    {302, Stage302Sheets, std::size(Stage302Sheets)},
    {303, Stage302Sheets, std::size(Stage302Sheets)},
    {309, Stage302Sheets, std::size(Stage302Sheets)},
    {313, Stage302Sheets, std::size(Stage302Sheets)},
    {318, Stage302Sheets, std::size(Stage302Sheets)},
    {326, Stage302Sheets, std::size(Stage302Sheets)},
    {323, Stage323Sheets, std::size(Stage323Sheets)},
    {307, Stage307Sheets, std::size(Stage307Sheets)},
    {310, Stage310Sheets, std::size(Stage310Sheets)},
    {509, Stage310Sheets, std::size(Stage310Sheets)},
    {315, Stage315Sheets, std::size(Stage315Sheets)},
    {317, Stage317Sheets, std::size(Stage317Sheets)},
    {320, Stage320Sheets, std::size(Stage320Sheets)},
    {406, Stage406Sheets, std::size(Stage406Sheets)},
    {412, Stage412Sheets, std::size(Stage412Sheets)},
    {417, Stage417Sheets, std::size(Stage417Sheets)},
    {419, Stage419Sheets, std::size(Stage419Sheets)},
    {503, Stage503Sheets, std::size(Stage503Sheets)},
    {525, Stage503Sheets, std::size(Stage503Sheets)},
    {527, Stage503Sheets, std::size(Stage503Sheets)},
    {504, Stage504Sheets, std::size(Stage504Sheets)},
    {506, Stage506Sheets, std::size(Stage506Sheets)},
    {508, Stage508Sheets, std::size(Stage508Sheets)},
    {516, Stage508Sheets, std::size(Stage508Sheets)},
    {520, Stage520Sheets, std::size(Stage520Sheets)},
    {523, Stage523Sheets, std::size(Stage523Sheets)},
    {524, Stage524Sheets, std::size(Stage524Sheets)},
    {526, Stage526Sheets, std::size(Stage526Sheets)},
    {528, Stage528Sheets, std::size(Stage528Sheets)},
};

// Ordered by area and indexed from 0, so the sheets of area n are at n - 1: area 1 is entry 0 and
// area 6 is entry 5. There is no stored area number to compare with, unlike in the stage table, so
// the order must not change.
inline constexpr SpriteSheetList AreaSheetLists[6] = {
    {Area1Sheets, std::size(Area1Sheets)}, {Area2Sheets, std::size(Area2Sheets)},
    {Area3Sheets, std::size(Area3Sheets)}, {Area4Sheets, std::size(Area4Sheets)},
    {Area5Sheets, std::size(Area5Sheets)}, {Area6Sheets, std::size(Area6Sheets)},
};

// The common lists in load order; the menu texts are read between the HUD and the menu sheets.
inline constexpr SpriteSheetList CommonSheetLists[] = {
    {MenuFontSheets, std::size(MenuFontSheets)}, {PlayerShotSheets, std::size(PlayerShotSheets)},
    {EffectSheets, std::size(EffectSheets)},     {ItemSheets, std::size(ItemSheets)},
    {HudSheets, std::size(HudSheets)},           {MenuSheets, std::size(MenuSheets)},
};

// The sheets of a stage id; an empty list for a stage without sheets of its own.
constexpr SpriteSheetList StageSheetsOf(int stageId) {
    // A plain search from the front; for stage 30 it stops at the fifth entry and returns
    // Stage8Sheets. It can also run at compile time, as the table is constexpr.
    for (const StageSheetList& list : StageSheetLists) {
        if (list.stageId == stageId) {
            // Drops the id and hands out the view. The array behind it is static, so the result
            // stays valid for the whole run.
            return {list.sheets, list.count};
        }
    }
    // With count 0 a loop over the result does nothing, so callers need no special case as long as
    // they do not read the pointer first.
    return {nullptr, 0};
}

// Every sheet must land inside its table and have a cell grid that holds its cells.
constexpr bool SheetFits(const SpriteSheet& s) {
    // The limits come from the table that the sheet names, so the same numbers can fit in one
    // table and fail in another: row 30 is valid for Enemy and out of range for Bullet.
    const SpriteTableShape shape = ShapeOfSpriteTable(s.table);
    // A whole picture still takes one handle. Without this, count 0 would pass with firstCell
    // equal to the table's size, one place past the end.
    const int cells = s.count == 0 ? 1 : s.count;
    // Checks the destination. The last pose sheet starts at 23 with 4 cells, and 23 + 4 = 27 is
    // exactly the size of its table, so it passes; starting at 24 it would fail. The sum is
    // computed as int, so two shorts cannot overflow it.
    if (s.row < 0 || s.row >= shape.rows || s.sheet < 0 || s.sheet >= shape.sheets || s.firstCell < 0 ||
        s.firstCell + cells > shape.cells) {
        return false;
    }
    // Checks the source grid, which a whole picture does not have. A grid may be larger than
    // count, but three cells in a 1 x 2 grid would fail. The size of the picture file itself is
    // not known here, so a grid reaching past the picture is not found.
    return s.count == 0 || (s.perRow > 0 && s.rows > 0 && s.count <= s.perRow * s.rows && s.cellWidth > 0 &&
                            s.cellHeight > 0);
}

// Looks at each sheet by itself and stops at the first that does not fit. An empty list passes.
// Two sheets that write the same cells also pass, so overlaps within a row have to be kept out by
// hand.
constexpr bool ListFits(const SpriteSheet* sheets, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (!SheetFits(sheets[i])) {
            return false;
        }
    }
    return true;
}

// From here on the data is checked while compiling. An entry outside its table stops the build
// instead of writing past a handle table at run time. The lists used through AreaSheetLists and
// StageSheetLists are covered together further down; a new common list needs a line of its own
// here.
static_assert(ListFits(PlayerSheets, std::size(PlayerSheets)));
static_assert(ListFits(MenuFontSheets, std::size(MenuFontSheets)));
static_assert(ListFits(PlayerShotSheets, std::size(PlayerShotSheets)));
static_assert(ListFits(EffectSheets, std::size(EffectSheets)));
static_assert(ListFits(ItemSheets, std::size(ItemSheets)));
static_assert(ListFits(HudSheets, std::size(HudSheets)));
static_assert(ListFits(MenuSheets, std::size(MenuSheets)));
// This list gets the fit check but not the row check, so nothing stops an entry here from using a
// row of 16 or more, which area or stage sheets would then share.
static_assert(ListFits(StandardEnemySheets, std::size(StandardEnemySheets)));
// A lambda called on the spot, so that loops can be used inside a static_assert. The message
// cannot name the bad entry, because the result is a single yes or no for the area and stage lists
// together.
static_assert([] {
    for (const SpriteSheetList& list : AreaSheetLists) {
        if (!ListFits(list.sheets, list.count)) {
            return false;
        }
    }
    // Arrays shared by several stages are checked once per id, which costs a little compile time
    // and changes nothing in the result.
    for (const StageSheetList& list : StageSheetLists) {
        if (!ListFits(list.sheets, list.count)) {
            return false;
        }
    }
    return true;
}());

// Area lists fill only the area rows, stage lists only the stage rows.
constexpr bool InRows(const SpriteSheet& s, bool stage) {
    // Keeps the row ranges of the two groups apart, so that loading a stage's sheets does not
    // overwrite handles of the area's sheets. It tests the range alone; the upper end for stage
    // rows comes from the table size in SheetFits.
    switch (s.table) {
    case SpriteTable::Enemy:
    // Enemy row 29 is the last for an area and 30 the first for a stage. Rows 0-15 fail in both
    // cases, which leaves them to the standard sheets.
    case SpriteTable::Part: return stage ? s.row >= 30 : (s.row >= 16 && s.row <= 29);
    // Rows 6 and 7 for an area, 8 and up for a stage; with the table's 10 rows that means 8 and 9.
    case SpriteTable::Missile: return stage ? s.row >= 8 : (s.row >= 6 && s.row <= 7);
    // An area has four bullet rows, 16-19, and a stage the six from 20 to 25.
    case SpriteTable::Bullet: return stage ? s.row >= 20 : (s.row >= 16 && s.row <= 19);
    // Effect rows follow the same scheme: 30-33 for an area, then 34 and 35 for a stage.
    case SpriteTable::Effect: return stage ? s.row >= 34 : (s.row >= 30 && s.row <= 33);
    // The remaining tables are closed to area and stage lists. A player, item, font or HUD sheet
    // in such a list stops the build.
    default: return false;
    }
}

// Separate from the fit check above because the two find different mistakes: an enemy sheet in row
// 10 fits its table, yet it is in the wrong place for an area or a stage.
static_assert([] {
    for (const SpriteSheetList& list : AreaSheetLists) {
        for (std::size_t i = 0; i < list.count; ++i) {
            // false selects the area ranges. An area sheet in a stage row would be replaced
            // whenever a stage with a sheet for the same cells is loaded after it.
            if (!InRows(list.sheets[i], false)) {
                return false;
            }
        }
    }
    for (const StageSheetList& list : StageSheetLists) {
        for (std::size_t i = 0; i < list.count; ++i) {
            // true selects the stage ranges. A stage sheet in an area row would stay behind in the
            // area's handles and could show the wrong picture in the next stage of that area.
            if (!InRows(list.sheets[i], true)) {
                return false;
            }
        }
    }
    return true;
}());
