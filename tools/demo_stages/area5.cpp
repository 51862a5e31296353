// The stages of area 5, entered from stage 30 of area 1.
#include "demo_stages/demo_stages.h"

namespace {

// Stage 403, the water, crumbling blocks, bubbles and slimes of area 5,
// entered from stage 402. From the left: a pit of water under a waterfall
// source in the ceiling, whose column lands on the water strip; a pit bridged
// by four crumbling blocks; a slime spawner whose slimes crawl right along the
// floor to a catcher; a bubble vent high in the right that lets its bubbles
// out to the left; the door on the right leads on to the boss of stage 406. A
// stage start (checkpoint 0) beside the door lets a game or a replay begin here.
const char* const Stage403Layout[] = {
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
    "B1..0.........................................................2C",
    "##########...###########....####################################",
    "################################################################",
    "################################################################",
};

// Area kinds 16 timed waterfall (parameter 0: a source), 20 crumbling block,
// 24 water strip (parameter 2: two segments after its own cell), 25 bubble
// vent (angle 512, code 8: bubbles go left), 27 slime spawner (angle 960, code
// 15: its slimes crawl right along the floor; on a door-marker cell, 60 here,
// which no door uses, it is a catcher).
const DemoSpawn Stage403Spawns[] = {
    {10, 14, 64 + 24, 2, 0},
    {10, 1, 64 + 16, 0, 0},
    {24, 14, 64 + 20, 0, 0},
    {25, 14, 64 + 20, 0, 0},
    {26, 14, 64 + 20, 0, 0},
    {27, 14, 64 + 20, 0, 0},
    {36, 13, 64 + 27, 0, 48 + 15},
    {46, 13, 64 + 27, 0, 80 + 60},
    {58, 9, 64 + 25, 0, 48 + 8},
};

// Stage 406, the flying boss's arena, entered from stage 403: the player
// arrives inside it (checkpoint 1, or 0 when a game starts here); the boss
// gate (column 9) drops between him and the way out (door 1) and rises again
// once the boss is beaten; door 2 on the right leads on to the boss of stage
// 412. The arena is tall: the boss drops in from above to
// hover over the player and dives down to him and to the arena's middle.
const char* const Stage406Layout[] = {
    "########################################",
    "#####....#.............................#",
    "#####....#.............................#",
    "#####....#.............................#",
    "#####....#.............................#",
    "#####....#.............................#",
    "#####....#.............................#",
    "#####....#.............................#",
    "#####....#.............................#",
    "#####....#.............................#",
    "#####....#.............................#",
    "#####....#.............................#",
    "#####....#.............................#",
    "#####....#.............................#",
    "#####....#.............................#",
    "#####....#.............................#",
    "#####....#.............................#",
    "#####....#.............................#",
    "#####....#.............................#",
    "#####....#.............................#",
    "#####....#.............................#",
    "#####....#.............................#",
    "#####....#.............................#",
    "#####....#.............................#",
    "#####....#.............................#",
    "#####....#.............................#",
    "#####....#.............................#",
    "#####..................................#",
    "#####..................................#",
    "#####B......10........................2C",
    "########################################",
    "########################################",
};

// Mode 0: the boss (30 + 64) and its gate (32 + 64) are made in the stage's
// first frame. The armoury right of the arrival point, a row of pedestals
// (kind 12 + 64): the machine gun (item 5) and four more of it, which raise
// it to level 4, and four life-ups (item 2); area flags 40-48 keep each taken.
const DemoSpawn Stage406Spawns[] = {
    {18, 4, 64 + 30, 0, 0},         {9, 28, 64 + 32, 0, 0},         {14, 29, 64 + 12, 5, 80 + 40},
    {15, 29, 64 + 12, 2, 80 + 41}, {16, 29, 64 + 12, 5, 80 + 42}, {17, 29, 64 + 12, 2, 80 + 43},
    {18, 29, 64 + 12, 5, 80 + 44}, {19, 29, 64 + 12, 2, 80 + 45}, {20, 29, 64 + 12, 5, 80 + 46},
    {21, 29, 64 + 12, 2, 80 + 47}, {22, 29, 64 + 12, 5, 80 + 48},
};

// Stage 412, the floating boss's arena, entered from stage 406 through its
// door 2: the player arrives inside it (checkpoint 1, or 0 when a game starts
// here); the boss gate (column 9) drops between him and the way back (door 1)
// and rises again once the boss is beaten; door 2 on the right leads on to
// the serpent of stage 417. The arena is wide, for the boss
// follows the player's x from 448 px inside either end, and high, for its
// tentacles reach up from its sides.
const char* const Stage412Layout[] = {
    "################################################################",
    "#####....#.....................................................#",
    "#####....#.....................................................#",
    "#####....#.....................................................#",
    "#####....#.....................................................#",
    "#####....#.....................................................#",
    "#####....#.....................................................#",
    "#####....#.....................................................#",
    "#####....#.....................................................#",
    "#####....#.....................................................#",
    "#####....#.....................................................#",
    "#####....#.....................................................#",
    "#####....#.....................................................#",
    "#####....#.....................................................#",
    "#####....#.....................................................#",
    "#####....#.....................................................#",
    "#####....#.....................................................#",
    "#####....#.....................................................#",
    "#####....#.....................................................#",
    "#####....#.....................................................#",
    "#####..........................................................#",
    "#####..........................................................#",
    "#####B......10...............................................2C",
    "################################################################",
    "################################################################",
};

// Mode 0: the boss (30 + 64) and its gate (32 + 64) are made in the stage's
// first frame. The armoury right of the arrival point, a row of pedestals
// (kind 12 + 64): the machine gun (item 5) and four more of it, which raise
// it to level 4, and four life-ups (item 2); area flags 30-38 keep each taken.
const DemoSpawn Stage412Spawns[] = {
    {36, 9, 64 + 30, 0, 0},         {9, 21, 64 + 32, 0, 0},         {14, 22, 64 + 12, 5, 80 + 30},
    {15, 22, 64 + 12, 2, 80 + 31}, {16, 22, 64 + 12, 5, 80 + 32}, {17, 22, 64 + 12, 2, 80 + 33},
    {18, 22, 64 + 12, 5, 80 + 34}, {19, 22, 64 + 12, 2, 80 + 35}, {20, 22, 64 + 12, 5, 80 + 36},
    {21, 22, 64 + 12, 2, 80 + 37}, {22, 22, 64 + 12, 5, 80 + 38},
};

// Stage 417, the sea serpent's arena, entered from stage 412 through its
// door 2: the player arrives on the floor at the left (checkpoint 1, or 0
// when a game starts here); the boss gate (column 9) drops between him and
// the way back (door 1) and rises again once the serpent is beaten. Right of
// the floor lies the pit of water (its surface at y 512, the top of row 16)
// in which the serpent's body sways; its neck rises through the scaffold
// platform over the pit (x 736-960, level with the floor), which rises 32 px
// once the serpent is gone, level with the ledge on the right.
const char* const Stage417Layout[] = {
    "########################################",
    "#####....#.............................#",
    "#####....#.............................#",
    "#####....#.............................#",
    "#####....#.............................#",
    "#####....#.............................#",
    "#####....#.............................#",
    "#####....#.............................#",
    "#####....#.............................#",
    "#####....#.............................#",
    "#####....#.............................#",
    "#####....#.............................#",
    "#####..................................#",
    "#####..................................#",
    "#####B......10.................#########",
    "#######################................#",
    "#######################................#",
    "#######################................#",
    "#######################................#",
    "#######################................#",
    "#######################................#",
    "#######################................#",
    "#######################................#",
    "#######################................#",
    "#######################................#",
    "#######################................#",
    "#######################................#",
    "#######################................#",
    "#######################................#",
    "########################################",
};

// Mode 0: the serpent (30 + 64, rising from 656 px below its cell), the
// scaffold platform (31 + 64) and the gate (32 + 64) are made in the stage's
// first frame. The armoury on the floor between the arrival point and the
// pit, a row of pedestals (kind 12 + 64): the machine gun (item 5) and four
// more of it, which raise it to level 4, and four life-ups (item 2); area
// flags 20-28 keep each taken.
const DemoSpawn Stage417Spawns[] = {
    {27, 21, 64 + 30, 0, 0}, {26, 15, 64 + 31, 0, 0}, {9, 13, 64 + 32, 0, 0},
    {14, 14, 64 + 12, 5, 80 + 20}, {15, 14, 64 + 12, 2, 80 + 21}, {16, 14, 64 + 12, 5, 80 + 22},
    {17, 14, 64 + 12, 2, 80 + 23}, {18, 14, 64 + 12, 5, 80 + 24}, {19, 14, 64 + 12, 2, 80 + 25},
    {20, 14, 64 + 12, 5, 80 + 26}, {21, 14, 64 + 12, 2, 80 + 27}, {22, 14, 64 + 12, 5, 80 + 28},
};

// Stage 419, the factory opening, entered from stage 402 through its door on
// the high left ledge: the player arrives at the stage start (checkpoint 0,
// the door's own slot), so the scene plays on every entry. He stands on the
// conveyor belt, carried right under the stamping press; the guard stands to
// the right, turns on him at its age 600 and fires left, and the shot hits the
// switch between them: the line stops, the engine blows up, the guard walks off
// right and the view fades out and in.
const char* const Stage419Layout[] = {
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
    "#..............................................#",
    "A0.............................................#",
    "################################################",
    "################################################",
};

// Stage kinds 30 guard, 31 conveyor belt, 32 intro script (band 0, so that it
// sets the scene up before the others), 33 press head, 34 switch (angle 0: it
// sits back 16 px to the left), 35 cargo (parameter 1 stays after the scene),
// 36 engine, 37 gear cluster.
const DemoSpawn Stage419Spawns[] = {
    {2, 1, 32, 0, 0},         {2, 13, 64 + 31, 0, 0}, {12, 10, 64 + 33, 0, 0}, {6, 10, 64 + 35, 0, 0},
    {16, 10, 64 + 35, 1, 0},  {20, 13, 64 + 34, 0, 48}, {30, 13, 64 + 30, 0, 0}, {40, 8, 64 + 36, 0, 0},
    {36, 5, 64 + 37, 0, 0},
};

const DemoStage Stages[] = {
    {401, CorridorRows, {-1, 0, 2, -1, -1}},
    {402, JunctionRows, {-1, 1, 3, 19, -1}},
    {403, LayoutOf<Stage403Layout>, {-1, 2, 6, -1, -1}, Stage403Spawns, CountOf(Stage403Spawns)},
    {419, LayoutOf<Stage419Layout>, {2, -1, -1, -1, -1}, Stage419Spawns, CountOf(Stage419Spawns)},
    {406, LayoutOf<Stage406Layout>, {-1, 3, 12, -1, -1}, Stage406Spawns, CountOf(Stage406Spawns)},
    {412, LayoutOf<Stage412Layout>, {-1, 6, 17, -1, -1}, Stage412Spawns, CountOf(Stage412Spawns)},
    {417, LayoutOf<Stage417Layout>, {-1, 12, -1, -1, -1}, Stage417Spawns, CountOf(Stage417Spawns)},
};

}  // namespace

DemoStageList DemoStagesOfArea5() {
    return {Stages, CountOf(Stages)};
}
