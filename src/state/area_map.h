// The area map that the automap and the HUD's minimap draw: picture cells and
// stage numbers of the current area, read at each area change, and where the
// loaded stage lies on it.
#pragma once

struct FmfFile;

constexpr int AreaMapColumns = 50;
constexpr int AreaMapRows = 25;

// Layers 0 and 1 picture cells 0-127 (-1 none), layer 2 stage numbers.
extern int AreaMapLayers[3][AreaMapRows][AreaMapColumns];
extern short AreaMapWidth;
extern short AreaMapHeight;

// The stage's cell on the area map, and the stage position that lies at that cell's top left.
extern double AutomapOriginX;
extern double AutomapOriginY;
extern short StageAutomapColumn;
extern short StageAutomapRow;

// The picture cells and stage numbers of an area map into AreaMapLayers.
void DecodeAreaMap(const FmfFile* map);
// Reads the area map of an area for the current difficulty: 1, or 0 when the
// file could not be read, which leaves the previous area map in place.
unsigned char LoadAreaMap(short area);

void ResetAreaMapState();
