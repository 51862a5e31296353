// Stage 207, the serpent's water arena, behind door 2 of stage 202; door 2 leads on
// to stage 213.
//
// The player arrives on the left shelf (door 1 back to stage 202, the stage
// start beside it) with the armoury; both boss gates close in the stage's first
// frame, one behind him and one before the right shelf with door 2. Between
// the shelves lies a pool 1600 px wide: the water line bobs around y 560 and
// the serpent dives below it at y 672, rising and leaping at its five columns
// (x 256, 640, 1024, 1408 and 1792). Four platforms stand between the columns,
// their tops level with the shelves (y 448); they sink 96 px soon after the
// stage starts and come back up when the serpent is beaten.
#include "demo_stages/demo_stages.h"

namespace {

const char* const Stage207Layout[] = {
    "################################################################",
    "#..............................................................#",
    "#..............................................................#",
    "#..............................................................#",
    "#..............................................................#",
    "#..............................................................#",
    "#..............................................................#",
    "#..............................................................#",
    "#..............................................................#",
    "#..............................................................#",
    "#..............................................................#",
    "#..............................................................#",
    "#..............................................................#",
    "#B...10.....................................................2.C#",
    "#######..................................................#######",
    "#######..................................................#######",
    "#######..................................................#######",
    "#######..................................................#######",
    "#######..................................................#######",
    "#######..................................................#######",
    "#######..................................................#######",
    "#######..................................................#######",
    "#######..................................................#######",
    "################################################################",
    "################################################################",
};

// Mode 0 (attribute 0): everything is made in the stage's first frame. Kind
// codes: 30 + 64 (band 1) the serpent, 31 + 64 a platform (band 1, where the
// player can stand on it), 32 + 64 a boss gate (area flag 7), 20 (band 0) the
// area's water line. The armoury between the gate and the arrival point (kind
// 12 + 64): the machine gun (item 5) and a life-up (item 2); area flags 24 and
// 25 keep each taken.
const DemoSpawn Stage207Spawns[] = {
    {31, 21, 64 + 30, 0, 0},
    {13, 15, 64 + 31, 0, 0},
    {25, 15, 64 + 31, 0, 0},
    {37, 15, 64 + 31, 0, 0},
    {49, 15, 64 + 31, 0, 0},
    {2, 12, 64 + 32, 0, 0},
    {58, 12, 64 + 32, 0, 0},
    {32, 17, 20, 0, 0},
    {3, 13, 64 + 12, 5, 80 + 24},
    {4, 13, 64 + 12, 2, 80 + 25},
};

const DemoStage Stages[] = {
    {207, LayoutOf<Stage207Layout>, {-1, 2, 13, -1, -1}, Stage207Spawns, CountOf(Stage207Spawns)},
};

}  // namespace

DemoStageList DemoStagesOfStage207() {
    return {Stages, CountOf(Stages)};
}
