// The stage's map tables (one value per 32 x 32 cell, row stride 512) and the
// per-cell getters, each with its own answer for cells outside the map.
#pragma once

constexpr int MapTableColumns = 512;
constexpr int MapTableRows = 192;
constexpr int MapCellSize = 32;

// Size of the loaded stage in cells; only this much of every table is meaningful.
extern short MapWidth;
extern short MapHeight;

// Values of TerrainMap: 0 empty, 1 block, 2-15 floor slopes, 16 and 17 marker
// cells that read as empty, 18-31 ceiling slopes, 72-79 special tiles, and
// + 1000 the same shape made solid by an object.
using TerrainCode = short;

extern TerrainCode TerrainMap[MapTableRows][MapTableColumns];   // fill 0
extern int EventMap[MapTableRows][MapTableColumns];             // exits, checkpoints, save points, fill -1
extern short DoorMarkerMap[MapTableRows][MapTableColumns];      // door markers 0-175, fill -1
extern short SurfaceMap[MapTableRows][MapTableColumns];         // surface attributes 1-15, fill 0
extern int SpawnKindMap[MapTableRows][MapTableColumns];         // enemy kind codes, fill -1
extern short SpawnModeMap[MapTableRows][MapTableColumns];       // spawn mode, parameter and flags, fill 0
extern short SpawnDirectionMap[MapTableRows][MapTableColumns];  // direction codes 0-31, fill -1
extern short RespawnTimerMap[MapTableRows][MapTableColumns];    // respawn countdowns, fill 0

// The stage's other tables, filled by stage loading with the main and
// background maps: picture chips, checkpoints, respawn cells, the camera's
// spans, the wrap region and the background layers.
constexpr int CheckpointSlots = 9;
constexpr int CameraSpanSlots = 4;
constexpr int RespawnCellSlots = 128;
constexpr int BackgroundMapSide = 256;
constexpr int BackgroundLayerCount = 3;

struct CameraSpan {
    short startColumn;
    short endColumn;
    short row;
};

extern int MapChipLayers[2][MapTableRows][MapTableColumns];   // chip index per cell, -1 none
extern double CheckpointX[CheckpointSlots];         // cell centres, -1 none
extern double CheckpointY[CheckpointSlots];
extern short RespawnCellColumns[RespawnCellSlots];
extern short RespawnCellRows[RespawnCellSlots];
extern short RespawnCellCount;
extern CameraSpan CameraBottomSpans[CameraSpanSlots];
extern CameraSpan CameraTopSpans[CameraSpanSlots];
extern short WrapRegionLeft;
extern short WrapRegionTop;
extern short WrapRegionRight;
extern short WrapRegionBottom;
extern unsigned char MapScrollsX;
extern unsigned char MapScrollsY;
extern int BackgroundMapLayers[BackgroundLayerCount][BackgroundMapSide][BackgroundMapSide];
extern short BackgroundMapWidth;
extern short BackgroundMapHeight;
extern unsigned char BackgroundWrapX;
extern unsigned char BackgroundWrapY;

// EventMap codes.
constexpr int EventCheckpointBase = 10000;
constexpr int EventSavePointBase = 20000;
constexpr int EventExitLimit = 1024;
// Terrain codes of checkpoint and exit markers; they read as empty.
constexpr short TerrainCheckpointMarkA = 16;
constexpr short TerrainCheckpointMarkB = 17;
// Added to a terrain code by an object that makes its cell solid.
constexpr int TerrainObjectFlag = 1000;

// Every table of the main map to its fill value (checkpoints and spans -1, the
// wrap region none, both scroll and background wrap flags on) and the map size
// to 0. The background layers keep what they hold.
void ResetMapLayers();
// The background layers to -1 and their size to 0.
void ResetBackgroundMap();

// Column or row of a world coordinate: truncated toward zero, then divided by
// 32 toward zero (so -31..31 all give 0). Values beyond the int range give a
// cell far outside any map.
int MapCellOf(double coordinate);
bool IsMapCellInside(int column, int row);

TerrainCode GetTerrainTile(short column, short row);   // 16 and 17 read as 0; outside 0
// Stores the code when its base (less 1000 from 1000 on) is 1-66 or 72-79, else 0.
void SetTerrainTile(short code, short column, short row);
// The collision shape code: code - 1000 from 1000 on, the code below 32, else 0.
short DecodeTerrainTile(int code);
// True for a code the loader and SetTerrainTile keep.
bool IsKeptTerrainCode(int code);
// Exit direction 0-1023, -1 none; exits to the right and left count only while
// that direction is held.
int GetExitCell(short column, short row);
// Checkpoint n, 1000 + n for save point n, -1 none.
int GetCheckpointCell(short column, short row);
short GetDoorMarker(short column, short row);        // -1 none and outside
short GetSurfaceAttribute(short column, short row);  // 0 none and outside
// Codes 0-15 give code x 64; others 0 when lenient, else -1; outside 0.
short GetSpawnDirection(short column, short row, unsigned char lenient);

// Floor and ceiling surfaces of a collision code, in pixels below the cell's
// top at its left and right edges. Codes without a shape write nothing.
void TileShape(int code, short* floorLeft, short* floorRight, short* ceilingLeft, short* ceilingRight);
// Angle (1024 per turn) of a surface dropping from left to right.
short SlopeAngle(int leftOffset, int rightOffset);
