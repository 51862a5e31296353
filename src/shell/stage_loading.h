// Loading a stage: the background and main maps into the fixed tables, the
// arrival checkpoint, the camera frame, and (unless the stage is kept) map
// chips, area and stage sheets, sky, music and sounds. Also the area map that
// the automap draws.
#pragma once

struct FmfFile;

// Table limits.
constexpr int AreaMapColumns = 50;
constexpr int AreaMapRows = 25;
constexpr int ChipSheetCells = 256;

// Layers of a stage's main map.
enum StageMapLayer : int {
    StageMapBackChips = 0,
    StageMapFrontChips = 1,
    StageMapEnemyKinds = 2,
    StageMapTerrain = 3,
    StageMapAttributes = 4,
};

extern double AutomapOriginX;
extern double AutomapOriginY;
extern short StageAutomapColumn;
extern short StageAutomapRow;
extern double RainDriftX;
extern double RainDriftY;
extern double BackgroundDriftX;
extern double BackgroundDriftY;

// Map chip pictures of the loaded area.
extern int BackdropChipSheet[ChipSheetCells];
extern int TerrainChipSheet[ChipSheetCells];
extern int ParallaxTileSheets[3][ChipSheetCells];
extern int AnimatedChipSheet[ChipSheetCells];     // area 1 only
extern int RainImage;                             // area 1 only
extern int SkyImage;               // picture handle, 0 none
extern short LoadedSkyPicture;     // area x 10 + sky number, -1 none
extern short LoadedChipArea;       // -1 none

// The area map for the automap: layers 0 and 1 picture cells 0-127, layer 2 stage numbers.
extern int AreaMapLayers[3][AreaMapRows][AreaMapColumns];
extern short AreaMapWidth;
extern short AreaMapHeight;

// 1 once a file the game cannot run without could not be read (the program
// then ends with a failure status).
extern unsigned char GameDataUnreadable;
// Says on stderr which file could not be read, and from which working
// directory, and sets GameDataUnreadable.
void ReportUnreadableData(const char* path);
// True when the working directory has the game's data: a data folder, or an
// archive that stands for it.
bool GameDataPresent();

// 1, or 0 when the background or the main map could not be read (said on stderr).
int LoadStage();
// Fills every stage table and decodes the main map into them, with the
// checkpoints, the arrival checkpoint and the camera frame. Uses
// CurrentStageId, PreviousStageId and KeepCheckpointFlag.
void DecodeStageMap(const FmfFile* map);
// The raw cells of a background map into the background tables.
void DecodeBackgroundMap(const FmfFile* map);
// The picture cells and stage numbers of an area map into AreaMapLayers.
void DecodeAreaMap(const FmfFile* map);
// True on EASY for the stages that have an easier map.
unsigned char HasEasyMapVariant(short stageNumber, short area);
// Parallax divisors, rain and storm state of a stage; returns the area whose chips it uses.
short InitStageParallax(short stageId);
void LoadMapChips(short area);
void FreeMapChips();
// Reads the area map of an area: 1, or 0 when the file could not be read, which
// leaves the previous area map in place.
unsigned char LoadAreaMap(short area);
// The map folder file of a stage for the current difficulty, e.g.
// "data_noenc/map/easy/area01/map09e.fmf".
void FormatStageMapPath(short stageId, char* out, int size);

// Tables to their program-start values (handles are forgotten, not released).
void ResetStageLoadingState();
