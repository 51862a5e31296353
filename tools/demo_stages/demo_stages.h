// The demo stage set as data: the layouts and spawn lists of the stages of
// every area, one file per group of stages, read by the map writer
// (demo_maps.cpp), which owns the legend of the layout characters.
#pragma once

#include <string>
#include <vector>

// An enemy placed by the spawn list of a stage: its cell, its kind (the
// enemy kind code), its spawn parameter (0-15, carried by the cell's terrain
// code) and the cell's attribute code (1: appears when the view comes near
// and again after it has left; 48-79 its facing or direction; 80 and up a
// door marker). Fixture parameters of 16-63 are carried by the terrain code.
// An entry of kind -1 only gives its cell the attribute (a direction, a message).
struct DemoSpawn {
    short column;
    short row;
    short kind;
    short parameter;
    short attribute;
};

// A cell whose terrain code or attribute code a stage sets beyond what its
// layout characters give (water, lift shafts, route marks); -1 keeps the
// layout's value. Applied before the spawn list.
struct DemoCellMark {
    short column;
    short row;
    short terrain;
    short attribute;
};

using DemoLayout = std::vector<std::string> (*)();

// A stage: its layout, the door marker of each door slot 0-4 (-1 unused),
// the enemies of its spawn list and its extra cell marks. Inside an area a
// door marker names the stage it leads to (its number in the area); the
// doors between areas use the fixed cross-area markers.
struct DemoStage {
    short stageId;
    DemoLayout layout;
    short doors[5];
    const DemoSpawn* spawns = nullptr;
    int spawnCount = 0;
    const DemoCellMark* marks = nullptr;
    int markCount = 0;
};

struct DemoStageList {
    const DemoStage* stages;
    int count;
};

template <int N>
std::vector<std::string> Rows(const char* const (&rows)[N]) {
    return std::vector<std::string>(rows, rows + N);
}

// A layout function for a fixed layout table.
template <auto& Layout>
std::vector<std::string> LayoutOf() {
    return Rows(Layout);
}

template <typename T, int N>
constexpr int CountOf(const T (&)[N]) {
    return N;
}

// The layouts that several stages share (demo_stage_layouts.cpp).
std::vector<std::string> HubRows();         // 5 doors, 17 rows
std::vector<std::string> CorridorRows();    // doors 1 (left) and 2 (right)
std::vector<std::string> LoopRows();        // the wrapping stage: doors 1 and 2 (the ledge)
std::vector<std::string> PlainRows();       // one screen, checkpoint 0, no doors
std::vector<std::string> JunctionRows();    // the corridor and door 3 on a high left ledge
std::vector<std::string> Junction4Rows();   // the junction and door 4 on a high right ledge

// The stages of each group, in the order of their cells on the area maps.
DemoStageList DemoStagesOfArea1();
DemoStageList DemoStagesOfArea2();
DemoStageList DemoStagesOfArea3();
DemoStageList DemoStagesOfStage207();         // behind door 2 of stage 202
DemoStageList DemoStagesOfStage213();         // behind door 2 of stage 207
DemoStageList DemoStagesOfArea4();
DemoStageList DemoStagesOfArea4SetPieces();   // behind door 3 of stage 327, and stage 509 of area 6
DemoStageList DemoStagesOfStage307();         // behind door 4 of stage 327
DemoStageList DemoStagesOfStage315();         // behind door 2 of stage 307
DemoStageList DemoStagesOfArea4Bosses();      // stage 317, behind door 2 of stage 315
DemoStageList DemoStagesOfStage320();         // behind door 2 of stage 317, and stage 520 of area 6 (junction 510)
DemoStageList DemoStagesOfArea5();
DemoStageList DemoStagesOfArea6();
DemoStageList DemoStagesOfArea6Kinds();       // behind door 2 of the junction 510
DemoStageList DemoStagesOfFinalBase();        // behind door 2 of stage 501
DemoStageList DemoStagesOfStage508();         // behind door 2 of stage 506
DemoStageList DemoStagesOfStage523();         // behind door 2 of stage 508
DemoStageList DemoStagesOfEscape();           // stages 524 and 526, behind door 2 of stage 523
DemoStageList DemoStagesOfStage528();         // behind door 4 of the junction 510
