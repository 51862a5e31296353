// The image-handle tables: every picture the game draws is an int handle
// (0 none) in one of these fixed tables. Rows of the kind tables belong to
// common kinds (loaded once per graphics-mode pass), area kinds (per area) or
// stage kinds (per stage).
#pragma once

#include <cstddef>

constexpr int SpriteKindRows = 40;        // enemy and part kinds
constexpr int SpriteKindCells = 16;
constexpr int MissileSpriteRows = 10;
constexpr int BulletSpriteRows = 26;
constexpr int BulletSpriteCells = 12;
constexpr int EffectSpriteRows = 36;
constexpr int EffectSpriteCells = 12;
constexpr int ItemSpriteRows = 20;
constexpr int ItemSpriteCells = 4;
constexpr int PlayerShotSpriteKinds = 14;
constexpr int PlayerShotSpriteSheets = 7;
constexpr int PlayerShotSpriteCells = 12;
constexpr int GlyphCount = 96;

// The player.
extern int PlayerBodySprites[6];
extern int PlayerArmImage;
extern int PlayerJetSprites[9];
extern int PlayerPoseSprites[27];
extern int ArmWeaponSprites[8];

// Shots, effects and items.
extern int PlayerShotSprites[PlayerShotSpriteKinds][PlayerShotSpriteSheets][PlayerShotSpriteCells];
extern int LaserImage;
extern int EffectSprites[EffectSpriteRows][EffectSpriteCells];
extern int ItemSprites[ItemSpriteRows][ItemSpriteCells];

// HUD, menus, fonts and automap.
extern int ItemIconSprites[16];
extern int Glasses2IconPicture;    // drawn as the icon after the sixteen of ItemIconSprites
extern int WeaponFrameSprites[6];
extern int WeaponOutPicture;
extern int WeaponOutBannerPicture;
extern int WeaponFlashSprites[2];
extern int FontGlyphs[GlyphCount];
extern int Font2Glyphs[GlyphCount];
extern int SmallFontGlyphs[GlyphCount];
extern int SmallFont2Glyphs[GlyphCount];
extern int MiniFontGlyphs[GlyphCount];
extern int HudStripPicture;
extern int BossGaugePicture;
extern int BossGaugeFramePicture;
extern int MessageWindowPicture;
extern int ItemMessageWindowPicture;
extern int SaveSelectPicture;
extern int DialogPicture;
extern int StatusPicture;
extern int UpgradePicture;
extern int InfinityPicture;
extern int AutomapHintSprites[2];
extern int WeaponCursorSprites[2];
extern int AutomapCellSprites[128];
extern int AutomapIconSprites[32];

// Enemies, their parts, missiles, bullets and beams, by kind.
extern int EnemySprites[SpriteKindRows][SpriteKindCells];
extern int PartSprites[SpriteKindRows][SpriteKindCells];
extern int MissileSprites[MissileSpriteRows][SpriteKindCells];
extern int BulletSprites[BulletSpriteRows][BulletSpriteCells];
extern int BeamSprites[10];

enum class SpriteTable : unsigned char;
struct SpriteSheet;

// The first element of a table, and its element count.
int* SpriteTableStart(SpriteTable table);
int SpriteTableSize(SpriteTable table);
// The element that receives the first handle of a sheet.
int* SheetDestination(const SpriteSheet& sheet);

// Loads one sheet into its destination. Failed pictures leave 0.
void LoadSpriteSheet(const SpriteSheet& sheet);
void LoadSpriteSheets(const SpriteSheet* sheets, std::size_t count);
// Releases every element of a table range and sets it to 0, loaded or not.
void ReleaseSpriteHandles(int* handles, int count);

// Every table to 0 (handles are forgotten, not released).
void ResetSpriteTables();
