/*
 * Holds global tables of image handles and fills, empties and looks them up by SpriteTable value.
 * StorageOf turns such a value into a start pointer and a length in ints, and the lookups, loading
 * and reset all go through it. A load goes from a SpriteSheet description through
 * SheetDestination, which finds and bounds-checks the target cells, to the platform's image
 * loader. A cell of 0 means no image. ResetSpriteTables only clears the cells, so handles still
 * needed for release must go through ReleaseSpriteHandles first.
 */
#include "state/sprite_tables.h"

#include <cstring>

#include "platform/platform.h"
#include "state/sprite_sheet_lists.h"

int PlayerBodySprites[6];
// A single image is a plain int, which the lookup code treats as a table of one cell.
int PlayerArmImage;
int PlayerJetSprites[9];
int PlayerPoseSprites[27];
int ArmWeaponSprites[8];
// The dimension order matters: SheetDestination flattens row, then sheet, then cell, so the last
// index must stay the one that varies fastest.
int PlayerShotSprites[PlayerShotSpriteKinds][PlayerShotSpriteSheets][PlayerShotSpriteCells];
int LaserImage;
int EffectSprites[EffectSpriteRows][EffectSpriteCells];
int ItemSprites[ItemSpriteRows][ItemSpriteCells];
int ItemIconSprites[16];
int Glasses2IconPicture;
int WeaponFrameSprites[6];
int WeaponOutPicture;
int WeaponOutBannerPicture;
int WeaponFlashSprites[2];
int FontGlyphs[GlyphCount];
int Font2Glyphs[GlyphCount];
int SmallFontGlyphs[GlyphCount];
int SmallFont2Glyphs[GlyphCount];
int MiniFontGlyphs[GlyphCount];
int HudStripPicture;
int BossGaugePicture;
int BossGaugeFramePicture;
int MessageWindowPicture;
int ItemMessageWindowPicture;
int SaveSelectPicture;
int DialogPicture;
int StatusPicture;
int UpgradePicture;
int InfinityPicture;
int AutomapHintSprites[2];
int WeaponCursorSprites[2];
int AutomapCellSprites[128];
int AutomapIconSprites[32];
int EnemySprites[SpriteKindRows][SpriteKindCells];
int PartSprites[SpriteKindRows][SpriteKindCells];
int MissileSprites[MissileSpriteRows][SpriteKindCells];
int BulletSprites[BulletSpriteRows][BulletSpriteCells];
int BeamSprites[10];

namespace {

struct TableStorage {
    int* start;
    // Counted in ints, not bytes.
    int size;
};

// Takes the table by reference so an array keeps its full type instead of decaying to a pointer.
// sizeof then covers every dimension: PlayerPoseSprites gives 27, a lone int gives 1.
template <typename T>
TableStorage Storage(T& table) {
    return {reinterpret_cast<int*>(&table), static_cast<int>(sizeof(T) / sizeof(int))};
}

// A new SpriteTable value needs a case here, otherwise it gets the empty result below and its
// sheets are never loaded.
TableStorage StorageOf(SpriteTable table) {
    switch (table) {
    case SpriteTable::PlayerBody: return Storage(PlayerBodySprites);
    case SpriteTable::PlayerArm: return Storage(PlayerArmImage);
    case SpriteTable::PlayerJet: return Storage(PlayerJetSprites);
    case SpriteTable::PlayerPose: return Storage(PlayerPoseSprites);
    case SpriteTable::ArmWeapon: return Storage(ArmWeaponSprites);
    case SpriteTable::PlayerShot: return Storage(PlayerShotSprites);
    case SpriteTable::Laser: return Storage(LaserImage);
    case SpriteTable::Effect: return Storage(EffectSprites);
    case SpriteTable::Item: return Storage(ItemSprites);
    case SpriteTable::ItemIcon: return Storage(ItemIconSprites);
    case SpriteTable::Glasses2Icon: return Storage(Glasses2IconPicture);
    case SpriteTable::WeaponFrame: return Storage(WeaponFrameSprites);
    case SpriteTable::WeaponOut: return Storage(WeaponOutPicture);
    case SpriteTable::WeaponOutBanner: return Storage(WeaponOutBannerPicture);
    case SpriteTable::WeaponFlash: return Storage(WeaponFlashSprites);
    case SpriteTable::Font: return Storage(FontGlyphs);
    case SpriteTable::Font2: return Storage(Font2Glyphs);
    case SpriteTable::SmallFont: return Storage(SmallFontGlyphs);
    case SpriteTable::SmallFont2: return Storage(SmallFont2Glyphs);
    case SpriteTable::MiniFont: return Storage(MiniFontGlyphs);
    case SpriteTable::HudStrip: return Storage(HudStripPicture);
    case SpriteTable::BossGauge: return Storage(BossGaugePicture);
    case SpriteTable::BossGaugeFrame: return Storage(BossGaugeFramePicture);
    case SpriteTable::MessageWindow: return Storage(MessageWindowPicture);
    case SpriteTable::ItemMessageWindow: return Storage(ItemMessageWindowPicture);
    case SpriteTable::SaveSelect: return Storage(SaveSelectPicture);
    case SpriteTable::Dialog: return Storage(DialogPicture);
    case SpriteTable::Status: return Storage(StatusPicture);
    case SpriteTable::Upgrade: return Storage(UpgradePicture);
    case SpriteTable::Infinity: return Storage(InfinityPicture);
    case SpriteTable::AutomapHint: return Storage(AutomapHintSprites);
    case SpriteTable::WeaponCursor: return Storage(WeaponCursorSprites);
    case SpriteTable::AutomapCell: return Storage(AutomapCellSprites);
    case SpriteTable::AutomapIcon: return Storage(AutomapIconSprites);
    case SpriteTable::Enemy: return Storage(EnemySprites);
    case SpriteTable::Part: return Storage(PartSprites);
    case SpriteTable::Missile: return Storage(MissileSprites);
    case SpriteTable::Bullet: return Storage(BulletSprites);
    case SpriteTable::Beam: return Storage(BeamSprites);
    case SpriteTable::Count: break;
    }
    // Count and values outside the enum end here, with a null start that SheetDestination checks
    // for.
    return {nullptr, 0};
}

}  // namespace

int* SpriteTableStart(SpriteTable table) {
    return StorageOf(table).start;
}

int SpriteTableSize(SpriteTable table) {
    return StorageOf(table).size;
}

// Returns the first cell a sheet fills, or null when the sheet does not fit its table.
int* SheetDestination(const SpriteSheet& sheet) {
    const TableStorage storage = StorageOf(sheet.table);
    const SpriteTableShape shape = ShapeOfSpriteTable(sheet.table);
    // With 4 sheets per row and 10 cells per sheet, row 2, sheet 1, first cell 3 gives (2 * 4 + 1)
    // * 10 + 3 = 93. The shape must agree with the array's declared dimensions.
    const int index = (sheet.row * shape.sheets + sheet.sheet) * shape.cells + sheet.firstCell;
    // A count of 0 stands for one whole picture and still takes one cell. In the example above, a
    // count of 5 needs a table of at least 98 ints.
    if (storage.start == nullptr || !SheetFits(sheet) || index + (sheet.count == 0 ? 1 : sheet.count) > storage.size) {
        return nullptr;
    }
    return storage.start + index;
}

// A sheet without a valid destination is skipped silently. On the single-picture path the old
// handle is overwritten without being released, so release it before reloading.
void LoadSpriteSheet(const SpriteSheet& sheet) {
    int* destination = SheetDestination(sheet);
    if (destination == nullptr) {
        return;
    }
    if (sheet.count == 0) {
        // Results of 0 or below are stored as 0, so this cell holds either a positive handle or
        // the empty mark.
        const int handle = LoadImageFile(sheet.file);
        *destination = handle > 0 ? handle : 0;
        return;
    }
    // Cells that the picture cannot hold, or all of them when it fails, stay 0.
    LoadImageCells(sheet.file, sheet.count, sheet.perRow, sheet.rows, sheet.cellWidth, sheet.cellHeight, destination);
}

// Loads in array order, and a sheet that is skipped does not stop the ones after it.
void LoadSpriteSheets(const SpriteSheet* sheets, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        LoadSpriteSheet(sheets[i]);
    }
}

void ReleaseSpriteHandles(int* handles, int count) {
    for (int i = 0; i < count; ++i) {
        if (handles[i] > 0) {
            ReleaseHandle(handles[i]);
        }
        // Clearing the cell makes a second call on the same range harmless, since only positive
        // handles are released.
        handles[i] = 0;
    }
}

// Relies on the table values running from 0 up to Count without gaps.
void ResetSpriteTables() {
    for (int t = 0; t < static_cast<int>(SpriteTable::Count); ++t) {
        const TableStorage storage = StorageOf(static_cast<SpriteTable>(t));
        std::memset(storage.start, 0, sizeof(int) * static_cast<std::size_t>(storage.size));
    }
}
