// Stage 213, the hovering machine's arena, behind door 2 of stage 207.
#include "demo_stages/demo_stages.h"

namespace {

// The arena: the player arrives inside it (checkpoint 1 from stage 207,
// checkpoint 0 when a game starts here); the boss gate (column 9) drops from
// the wall above between him and the way back (door 1) and rises again once
// the boss is beaten. The arena is wide, for the machine follows the player's
// x no nearer than 384 px to either end, and its chain arms sweep wide of its
// sides. A row of pedestals along the floor arms a new player for the fight;
// the wall hatch at the far right lets light troopers out while it is on the
// view.
const char* const Stage213Layout[] = {
    "########################################################",
    "#####....#.............................................#",
    "#####....#.............................................#",
    "#####....#.............................................#",
    "#####....#.............................................#",
    "#####....#.............................................#",
    "#####....#.............................................#",
    "#####....#.............................................#",
    "#####....#.............................................#",
    "#####....#.............................................#",
    "#####....#.............................................#",
    "#####..................................................#",
    "#####..................................................#",
    "#####B......10.........................................#",
    "########################################################",
    "########################################################",
};

// Stage kinds 30 boss and 32 gate (band 1, there from the stage's start) and
// 31 wall hatch (band 0; parameter 1: light troopers). The armoury: the
// machine gun (item 5) five times, which raises it to level 4, and five
// life-ups (item 2); area flags 50-59 keep each taken.
const DemoSpawn Stage213Spawns[] = {
    {34, 4, 64 + 30, 0, 0},
    {9, 12, 64 + 32, 0, 0},
    {52, 12, 31, 1, 0},
    {14, 13, 64 + 12, 5, 80 + 50},
    {15, 13, 64 + 12, 2, 80 + 51},
    {16, 13, 64 + 12, 5, 80 + 52},
    {17, 13, 64 + 12, 2, 80 + 53},
    {18, 13, 64 + 12, 5, 80 + 54},
    {19, 13, 64 + 12, 2, 80 + 55},
    {20, 13, 64 + 12, 5, 80 + 56},
    {21, 13, 64 + 12, 2, 80 + 57},
    {22, 13, 64 + 12, 5, 80 + 58},
    {23, 13, 64 + 12, 2, 80 + 59},
};

const DemoStage Stages[] = {
    {213, LayoutOf<Stage213Layout>, {-1, 7, -1, -1, -1}, Stage213Spawns, CountOf(Stage213Spawns)},
};

}  // namespace

DemoStageList DemoStagesOfStage213() {
    return {Stages, CountOf(Stages)};
}
