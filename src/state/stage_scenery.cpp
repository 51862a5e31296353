/*
 * Holds the picture handles and drift values of the loaded scenery, and resets them together.
 */
#include "state/stage_scenery.h"

#include <cstring>

int BackdropChipSheet[ChipSheetCells];
int TerrainChipSheet[ChipSheetCells];
int ParallaxTileSheets[3][ChipSheetCells];
int AnimatedChipSheet[ChipSheetCells];
int RainImage = 0;
int SkyImage = 0;
short LoadedSkyPicture = -1;
short LoadedChipArea = -1;
double RainDriftX = 0.0;
double RainDriftY = 0.0;
double BackgroundDriftX = 0.0;
double BackgroundDriftY = 0.0;

// Handles are overwritten without being released, so pictures still in use must be released
// beforehand.
void ResetStageSceneryState() {
    RainDriftX = 0.0;
    RainDriftY = 0.0;
    BackgroundDriftX = 0.0;
    BackgroundDriftY = 0.0;
    std::memset(BackdropChipSheet, 0, sizeof BackdropChipSheet);
    std::memset(TerrainChipSheet, 0, sizeof TerrainChipSheet);
    std::memset(ParallaxTileSheets, 0, sizeof ParallaxTileSheets);
    std::memset(AnimatedChipSheet, 0, sizeof AnimatedChipSheet);
    RainImage = 0;
    SkyImage = 0;
    // -1 rather than 0 marks nothing as loaded, matching the initial values above.
    LoadedSkyPicture = -1;
    LoadedChipArea = -1;
}
