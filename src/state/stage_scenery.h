// The scenery of the loaded stage that the world draws: the map chip pictures
// of its area, the sky, and the drift of the rain and the background.
#pragma once

constexpr int ChipSheetCells = 256;

// Map chip pictures of the loaded area.
extern int BackdropChipSheet[ChipSheetCells];
extern int TerrainChipSheet[ChipSheetCells];
extern int ParallaxTileSheets[3][ChipSheetCells];
extern int AnimatedChipSheet[ChipSheetCells];     // area 1 only
extern int RainImage;                             // area 1 only
extern int SkyImage;               // picture handle, 0 none
extern short LoadedSkyPicture;     // area x 10 + sky number, -1 none
extern short LoadedChipArea;       // -1 none

extern double RainDriftX;
extern double RainDriftY;
extern double BackgroundDriftX;
extern double BackgroundDriftY;

void ResetStageSceneryState();
