// The enemies of area 6 and the giant of stage 504, behind door 2 of the
// junction 510 of area 6.
#include "demo_stages/demo_stages.h"

namespace {

// Stage 505, the area's own kinds, entered from the junction 510 (door 1 on
// the left); door 2 on the right leads on to stage 504. A trooper hatch and a
// heavy trooper hatch in the back wall, a carrier hatch high up, a spread
// trooper on the floor, a small and a large popup turret in the floor, a fan
// walker under the low ceiling, a pod carrier in the air and two hidden wall
// guns by the right wall, firing left half an interval apart. A stage start
// (checkpoint 0) by the left door lets a game or a replay begin here.
const char* const Stage505Layout[] = {
    "################################################################################################",
    "#..............................................................................................#",
    "#..............................................................................................#",
    "#..............................................................................................#",
    "#..............................................................................................#",
    "#..............................................................................................#",
    "#.................................................#############................................#",
    "#..............................................................................................#",
    "#..............................................................................................#",
    "#..............................................................................................#",
    "#..............................................................................................#",
    "#..............................................................................................#",
    "#..............................................................................................#",
    "B1..0.$.......................................................................................2C",
    "################################################################################################",
    "################################################################################################",
};

// Area kinds (all in band 1): 17 pod carrier, 20 carrier hatch, 22 trooper
// hatch (parameter 1: light troopers), 24 hidden wall gun (angle 512, code 8),
// 25 spread trooper, 26 heavy trooper hatch (parameter 2: spread troopers),
// 27 popup turret (angle 768, code 12: out of the floor; parameter 0 small,
// 1 large), 28 fan walker.
const DemoSpawn Stage505Spawns[] = {
    {14, 12, 64 + 22, 1, 0},
    {24, 12, 64 + 26, 2, 0},
    {34, 5, 64 + 20, 0, 0},
    {40, 12, 64 + 25, 0, 1},
    {46, 13, 64 + 27, 0, 48 + 12},
    {54, 13, 64 + 27, 1, 48 + 12},
    {58, 8, 64 + 28, 0, 1},
    {70, 5, 64 + 17, 0, 1},
    {94, 9, 64 + 24, 0, 48 + 8},
    {94, 11, 64 + 24, 1, 48 + 8},
};

const DemoStage Stages[] = {
    {505, LayoutOf<Stage505Layout>, {-1, 10, 4, -1, -1}, Stage505Spawns, CountOf(Stage505Spawns)},
    // Stage 504, the giant's arena, back to stage 505 through door 1.
    {504, CorridorRows, {-1, 5, -1, -1, -1}},
};

}  // namespace

DemoStageList DemoStagesOfArea6Kinds() {
    return {Stages, CountOf(Stages)};
}
