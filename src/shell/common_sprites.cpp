/*
 * Loads and releases sprites in three sets: player, common and standard enemies. Loading follows
 * the lists of sheets, while releasing goes by whole tables, so the two sides are matched only by
 * the table lists here. The common set includes the player's in both directions; the enemies are
 * always handled by their own pair of calls.
 */
#include "shell/common_sprites.h"

#include <iterator>

#include "screens/pause_menus.h"
#include "state/sprite_sheet_lists.h"

namespace {

// Covers the full size of the table, so rows filled by other loaders are released as well.
void ReleaseTable(SpriteTable table) {
    ReleaseSpriteHandles(SpriteTableStart(table), SpriteTableSize(table));
}

// Everything of the common pass but the player and the enemy-kind tables.
constexpr SpriteTable CommonTables[] = {
    SpriteTable::PlayerShot,     SpriteTable::Laser,           SpriteTable::Effect,
    SpriteTable::Item,           SpriteTable::ItemIcon,        SpriteTable::Glasses2Icon,
    SpriteTable::WeaponFrame,    SpriteTable::WeaponOut,       SpriteTable::WeaponOutBanner,
    SpriteTable::WeaponFlash,    SpriteTable::Font,            SpriteTable::Font2,
    SpriteTable::SmallFont,      SpriteTable::SmallFont2,      SpriteTable::MiniFont,
    SpriteTable::HudStrip,       SpriteTable::BossGauge,       SpriteTable::BossGaugeFrame,
    SpriteTable::MessageWindow,  SpriteTable::ItemMessageWindow, SpriteTable::SaveSelect,
    SpriteTable::Dialog,         SpriteTable::Status,          SpriteTable::Upgrade,
    SpriteTable::Infinity,       SpriteTable::AutomapHint,     SpriteTable::WeaponCursor,
    SpriteTable::AutomapCell,    SpriteTable::AutomapIcon,
};

// Kept apart from CommonTables so that the player's sprites can be released and loaded again
// alone. A player sheet that goes into a further table needs that table added here.
constexpr SpriteTable PlayerTables[] = {
    SpriteTable::PlayerBody, SpriteTable::PlayerArm, SpriteTable::PlayerJet,
    SpriteTable::PlayerPose, SpriteTable::ArmWeapon,
};

constexpr SpriteTable EnemyKindTables[] = {
    SpriteTable::Enemy, SpriteTable::Missile, SpriteTable::Part, SpriteTable::Bullet, SpriteTable::Beam,
};

}  // namespace

void LoadPlayerSprites() {
    LoadSpriteSheets(PlayerSheets, std::size(PlayerSheets));
}

void LoadCommonSprites() {
    LoadPlayerSprites();
    for (const SpriteSheetList& list : CommonSheetLists) {
        // Finds the menu list by its address, not its contents, so the texts are read only if
        // CommonSheetLists refers to the MenuSheets array itself.
        if (list.sheets == MenuSheets) {
            LoadMenuTexts();   // the help texts come between the HUD and the menu pictures
        }
        LoadSpriteSheets(list.sheets, list.count);
    }
}

void LoadStandardEnemySprites() {
    LoadSpriteSheets(StandardEnemySheets, std::size(StandardEnemySheets));
}

void FreePlayerSprites() {
    for (SpriteTable table : PlayerTables) {
        ReleaseTable(table);
    }
}

void FreeCommonSprites() {
    FreePlayerSprites();
    for (SpriteTable table : CommonTables) {
        ReleaseTable(table);
    }
}

void FreeStandardEnemySprites() {
    for (SpriteTable table : EnemyKindTables) {
        ReleaseTable(table);
    }
}
