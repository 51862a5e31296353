/*
 * Holds the shared variables of the stage flow and puts them back to their starting values. The
 * reset repeats the initial values by hand, so a changed initializer must be changed there too.
 */
#include "state/stage_flow.h"

#include <cstring>

unsigned char ContinueFlag = 1;
short RestartFlag = 0;
short CurrentStageId = 0;
short PreviousStageId = 0;
short NextStageId = 0;
int StageEndFlag = 0;
int StageExitReason = 0;
unsigned char StageExitFlag = 0;
int StageTransitionCounter = 0;
unsigned char Paused = 0;
short MenuState = 0;
short MenuCursor = 0;
short MenuSubCursor = 0;
int FrameCounter = 0;
short AutomapBlinkPhase = 0;
unsigned char StageAssetsLoaded = 0;
unsigned char KeepStageAssets = 0;
unsigned char KeepCheckpointFlag = 0;

char DifficultyNames[5][8];
char AreaNames[6][3][64];

void ResetStageFlowState() {
    // The one flag that starts at 1 rather than 0.
    ContinueFlag = 1;
    RestartFlag = 0;
    CurrentStageId = 0;
    PreviousStageId = 0;
    NextStageId = 0;
    StageEndFlag = 0;
    StageExitReason = 0;
    StageExitFlag = 0;
    StageTransitionCounter = 0;
    Paused = 0;
    MenuState = 0;
    MenuCursor = 0;
    MenuSubCursor = 0;
    FrameCounter = 0;
    AutomapBlinkPhase = 0;
    StageAssetsLoaded = 0;
    KeepStageAssets = 0;
    KeepCheckpointFlag = 0;
    // Every name becomes an empty string, so the texts have to be filled in again after a reset.
    std::memset(DifficultyNames, 0, sizeof DifficultyNames);
    std::memset(AreaNames, 0, sizeof AreaNames);
}
