// Demo stage maps: a small playable stage set in every area, written as FMF
// files under rootFolder/data_noenc/map/ (easy and hard folders, the easy
// variant where the loader reads one, background maps and area maps).
#pragma once

#include <vector>

// Chips of the demo chip sheets that the maps place by number.
// A block with another block above it: the same brick without the light top edge.
constexpr int DemoInnerBlockChip = 49;
// An icy block (a block whose surface is slippery).
constexpr int DemoIceBlockChip = 33;
// Back-layer marks: the two halves of a door leaving left and of one leaving
// right, a checkpoint pad, and the save point terminal with its sign above.
constexpr int DemoDoorLeftLowerChip = 144;
constexpr int DemoDoorLeftUpperChip = 145;
constexpr int DemoDoorRightLowerChip = 146;
constexpr int DemoDoorRightUpperChip = 147;
constexpr int DemoCheckpointChip = 148;
constexpr int DemoSaveLowerChip = 149;
constexpr int DemoSaveUpperChip = 150;
constexpr int DemoMarkChipCount = 7;
// The parallax sheets hold an outdoor scene in their top 8 tile rows and an
// indoor one in the 8 rows below; a background map shows one of them.
constexpr int DemoIndoorTileRow = 8;

// The demo stages of area 1 that tests and tools start on: a new game opens
// on the battlefield of stage 1, whose exit leads into the hub, stage 2.
constexpr short DemoOpeningStageId = 1;
constexpr short DemoHubStageId = 2;

// 0 on success, -1 when a file could not be written.
int WriteDemoMaps(const char* rootFolder);
// Every demo stage that WriteDemoMaps writes, group by group.
struct DemoStage;
std::vector<const DemoStage*> AllDemoStages();

// A plain one-screen stage (floor, walls, checkpoint 0) for each given stage id,
// in both folders and as the easy variant, with every background map of its
// area; for tests that run stages the demo set does not have. 0 or -1.
int WritePlainStageMaps(const char* rootFolder, const short* stageIds, int count);

