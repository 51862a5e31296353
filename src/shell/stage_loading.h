// Loading a stage: the background and main maps into the fixed tables, the
// arrival checkpoint, the camera frame, and (unless the stage is kept) map
// chips, area and stage sheets, sky, music and sounds.
#pragma once

#include "state/area_map.h"
#include "state/stage_scenery.h"

struct FmfFile;

// Layers of a stage's main map.
enum StageMapLayer : int {
    StageMapBackChips = 0,
    StageMapFrontChips = 1,
    StageMapEnemyKinds = 2,
    StageMapTerrain = 3,
    StageMapAttributes = 4,
};

// 1 once a file the game cannot run without could not be read (the program
// then ends with a failure status).
extern unsigned char GameDataUnreadable;
// Says on stderr which file could not be read, and from which working
// directory, and sets GameDataUnreadable.
void ReportUnreadableData(const char* path);
// The data files that every start loads (the common and standard enemy
// sprite sheets and the common sounds), each once, in load order.
void ForEachGameStartFile(void (*visit)(const char* path, void* context), void* context);
// True when the working directory has the game's data: a data folder, or an
// archive data.DXA that stands for it, holding every file of
// ForEachGameStartFile. Otherwise says on stderr what is missing (or that the
// archive is damaged) and returns false.
bool CheckGameData();

// 1, or 0 when the background or the main map could not be read (said on stderr).
int LoadStage();
// Fills every stage table and decodes the main map into them, with the
// checkpoints, the arrival checkpoint and the camera frame. Uses
// CurrentStageId, PreviousStageId and KeepCheckpointFlag.
void DecodeStageMap(const FmfFile* map);
// The raw cells of a background map into the background tables.
void DecodeBackgroundMap(const FmfFile* map);
// True on EASY for the stages that have an easier map.
unsigned char HasEasyMapVariant(short stageNumber, short area);
// Parallax divisors, rain and storm state of a stage; returns the area whose chips it uses.
short InitStageParallax(short stageId);
void LoadMapChips(short area);
void FreeMapChips();
// The map folder file of a stage for the current difficulty, e.g.
// "data_noenc/map/easy/area01/map09e.fmf".
void FormatStageMapPath(short stageId, char* out, int size);

// Tables to their program-start values (handles are forgotten, not released).
void ResetStageLoadingState();
