// The stages of area 2, entered from stage 13 of area 1.
#include "demo_stages/demo_stages.h"

namespace {

// Stage 104, the saws and drones of area 2, entered from stage 103. A saw
// hopper on the floor; a rail saw that runs round a loop of rails drawn into
// the direction layer above the floor; a saw launcher in the right wall that
// sends small rail saws left along the floor to a saw catcher halfway; an orbit
// drone and a hover drone in the air. A stage start (checkpoint 0) beside the
// door lets a game or a replay begin here.
const char* const Stage104Layout[] = {
    "################################################",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#..................z...........................#",
    "B1..0..........................................#",
    "################################################",
    "################################################",
};

// Stage 104: rails turn the saw at the corners of its loop (direction codes 0,
// 4, 8 and 12: right, down, left, up); the saw starts on the top rail at angle
// 64 (code 1), running right. The launcher's angle 576 (code 9) sends its saws
// left; they are caught at column 30. Area kinds 16 saw hopper (the 'z' of
// the layout), 17 rail saw (parameter 7: the middle size), 19 orbit drone,
// 20 hover drone, 21 saw launcher, 22 saw catcher.
const DemoSpawn Stage104Spawns[] = {
    {28, 3, 64 + 17, 7, 48 + 1},
    {24, 3, -1, 0, 48 + 0},
    {36, 3, -1, 0, 48 + 4},
    {36, 8, -1, 0, 48 + 8},
    {24, 8, -1, 0, 48 + 12},
    {47, 12, 64 + 21, 0, 48 + 9},
    {30, 12, 64 + 22, 0, 0},
    {12, 5, 64 + 19, 0, 1},
    {40, 4, 64 + 20, 0, 1},
};

// The hub 102: pedestals on the upper floor between the save point and door 3
// (kind 12 + 64; area flags 40 to 45 keep them taken): the machine gun, met
// three times (levels 0 to 2), and three life ups, for the walker behind the
// door.
const DemoSpawn Stage102Spawns[] = {
    {8, 10, 12 + 64, 5, 80 + 40}, {7, 10, 12 + 64, 2, 80 + 41}, {5, 10, 12 + 64, 5, 80 + 42},
    {4, 10, 12 + 64, 2, 80 + 43}, {3, 10, 12 + 64, 5, 80 + 44}, {2, 10, 12 + 64, 2, 80 + 45},
};

// Stage 111, the boss arena, entered from door 3 of the hub 102. The door and
// the arrival point lie at the left end of the arena, right of the left
// camera limit the boss sets (576); the gate (column 23) drops from the wall
// above between the player and the door, and rises again once the boss is
// beaten. The boss walks the floor of the arena to the right. A stage start
// (checkpoint 0) beside the arrival point lets a game or a replay begin here.
const char* const Stage111Layout[] = {
    "################################################",
    "##################.....#.......................#",
    "##################.....#.......................#",
    "##################.....#.......................#",
    "##################.....#.......................#",
    "##################.....#.......................#",
    "##################.....#.......................#",
    "##################.....#.......................#",
    "##################.....#.......................#",
    "##################.....#.......................#",
    "##################.....#.......................#",
    "##################.............................#",
    "##################.............................#",
    "##################.D......3.0..................#",
    "################################################",
    "################################################",
};

// Mode 0 (attribute 0): the boss and its gate are made in the stage's first
// frame. Kind codes: 30 + 64 (band 1) the boss, 31 + 64 its gate.
const DemoSpawn Stage111Spawns[] = {{40, 10, 64 + 30, 0, 0}, {23, 12, 64 + 31, 0, 0}};

// Stage 115, the flying boss's arena, entered from door 4 of the hub 102. The
// door lies at the lower left; the gate (column 8) drops from the wall above
// between it and the arena, where the arrival point and a stage start are.
// The boss drops in from above the arena to its hover height (y 544) and
// chases the player; the arena's walls end its charges.
const char* const Stage115Layout[] = {
    "########################################",
    "####....#..............................#",
    "####....#..............................#",
    "####....#..............................#",
    "####....#..............................#",
    "####....#..............................#",
    "####....#..............................#",
    "####....#..............................#",
    "####....#..............................#",
    "####....#..............................#",
    "####....#..............................#",
    "####....#..............................#",
    "####....#..............................#",
    "####....#..............................#",
    "####....#..............................#",
    "####....#..............................#",
    "####....#..............................#",
    "####....#..............................#",
    "####....#..............................#",
    "####....#..............................#",
    "####....#..............................#",
    "####....#..............................#",
    "####....#..............................#",
    "####....#..............................#",
    "####....#..............................#",
    "####...................................#",
    "####...................................#",
    "####E.....4.0..........................#",
    "########################################",
    "########################################",
};

// Mode 0: the boss (30 + 64) and its gate (32 + 64) are made in the stage's
// first frame.
const DemoSpawn Stage115Spawns[] = {{24, 4, 64 + 30, 0, 0}, {8, 26, 64 + 32, 0, 0}};

// Stage 119, the raider scene, entered from door 0 of the hub 102 (the door
// and its checkpoint, the stage start, at the lower left); door 1 at the
// right end leads on to stage 120. The floor's top
// lies at y 544, as the raider's dash along it expects; the camera pans ahead
// to the view from x 896, where the gemini walks in and the raider lands.
const char* const Stage119Layout[] = {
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
    "#..............................................................#",
    "#..............................................................#",
    "#..............................................................#",
    "A..0.........................................................1B",
    "################################################################",
    "################################################################",
    "################################################################",
};

// Mode 0: the raider (30 + 64, at its landing point) and the gemini (31 + 64)
// are made in the stage's first frame.
const DemoSpawn Stage119Spawns[] = {{43, 15, 64 + 30, 0, 0}, {31, 16, 64 + 31, 0, 0}};

// Stage 120, entered from door 1 of stage 119 (door 1 at the left, its
// arrival point and a stage start right of the gate). The stage's gate
// (column 8) shuts at once behind the player; the floor switch stands in the
// middle of the floor between the two trap doors,
// the left one placed at angle 512 (direction code 8), the right one at 0.
// The switch brings the boss above it and the gemini from x 1088.
const char* const Stage120Layout[] = {
    "################################################",
    "#.......#......................................#",
    "#.......#......................................#",
    "#.......#......................................#",
    "#.......#......................................#",
    "#.......#......................................#",
    "#.......#......................................#",
    "#.......#......................................#",
    "#.......#......................................#",
    "#.......#......................................#",
    "#.......#......................................#",
    "#.......#......................................#",
    "#.......#......................................#",
    "#.......#......................................#",
    "#..............................................#",
    "#..............................................#",
    "B.........1.0..................................#",
    "################################################",
    "################################################",
    "################################################",
};

// Mode 0: the gate (32 + 64), the switch (33 + 64) and the trap doors
// (34 + 64) are made in the stage's first frame. The switch stands 16 px
// out of the floor: the player hops onto it.
const DemoSpawn Stage120Spawns[] = {
    {8, 14, 64 + 32, 0, 0},
    {20, 16, 64 + 33, 0, 0},
    {15, 16, 64 + 34, 0, 48 + 8},
    {25, 16, 64 + 34, 0, 48 + 0},
};

const DemoStage Stages[] = {
    // Back to stage 13 through door 0; stage 103 leads on to stage 104, the
    // saws and drones.
    {101, CorridorRows, {-1, 0, 2, -1, -1}},
    // The hub's doors 3 and 4 lead to the boss arenas of stages 111 and 115,
    // its door 0 to the raider scene of stage 119.
    {102, HubRows, {19, 1, 3, 11, 15}, Stage102Spawns, CountOf(Stage102Spawns)},
    {103, CorridorRows, {-1, 2, 4, -1, -1}},
    {104, LayoutOf<Stage104Layout>, {-1, 3, -1, -1, -1}, Stage104Spawns, CountOf(Stage104Spawns)},
    {111, LayoutOf<Stage111Layout>, {-1, -1, -1, 2, -1}, Stage111Spawns, CountOf(Stage111Spawns)},
    {115, LayoutOf<Stage115Layout>, {-1, -1, -1, -1, 2}, Stage115Spawns, CountOf(Stage115Spawns)},
    {119, LayoutOf<Stage119Layout>, {2, 20, -1, -1, -1}, Stage119Spawns, CountOf(Stage119Spawns)},
    {120, LayoutOf<Stage120Layout>, {-1, 19, -1, -1, -1}, Stage120Spawns, CountOf(Stage120Spawns)},
};

}  // namespace

DemoStageList DemoStagesOfArea2() {
    return {Stages, CountOf(Stages)};
}
