// Stage 523, the final base, entered from the elevator 508 (door 0 at the
// bottom left, the stage start: checkpoint 0); door 2, high on the right of
// the arena behind the boss gates, leads on to the escape 524, which the
// base's collapse also goes on to once the boss is gone.
//
// The way up: the player walks onto the wide lift in its shaft at the
// bottom and rides it up to the middle level, walks left past the armoury
// to the final lift by the left wall and rides that up into the arena,
// where its arrival starts the fight. The boss, a fixed machine with its
// core above the arena floor and its ring of 32 turrets around it, fills
// the middle of the arena; wall guns sit on the side walls, two high up and
// two lower down.
#include "demo_stages/demo_stages.h"

namespace {

const char* const Stage523Layout[] = {
    "################################",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#.............................2C",
    "##...###########################",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "##...##########............#####",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "A0.............................#",
    "###############............#####",
    "################################",
    "################################",
};

// Stage kinds (band 1): 30 the base boss, 31 the lift (at the bottom of its
// shaft), 33 the final lift, 34 the wall guns, 36 the collapse controller,
// 32 the entrance gate (absent after a checkpoint) and 37 the exit gate
// before door 2. The boss's cell comes into reach before the wall guns' as
// the view rises, so that it has started its fight music (which the guns'
// barrels need) when they are set up.
//
// The armoury on the middle level, pedestals (kind 12 + 64) along the floor
// between the two lifts: the machine gun (item 5) and four more of it, which
// raise it to level 4, and five life-ups (item 2); area flags 12-21 keep
// each taken. On the floor at the foot of the base, on the way to the wide
// lift, the rolling dash (item 15, area flag 40).
const DemoSpawn Stage523Spawns[] = {
    {18, 15, 64 + 30, 0, 0},
    {20, 47, 64 + 31, 0, 0},
    {3, 32, 64 + 33, 0, 0},
    {0, 5, 64 + 34, 0, 0},
    {30, 5, 64 + 34, 0, 0},
    {0, 11, 64 + 34, 0, 0},
    {30, 11, 64 + 34, 0, 0},
    {16, 2, 64 + 36, 0, 0},
    {26, 14, 64 + 32, 0, 0},
    {28, 14, 64 + 37, 0, 0},
    {13, 31, 64 + 12, 5, 80 + 12},
    {12, 31, 64 + 12, 5, 80 + 13},
    {11, 31, 64 + 12, 2, 80 + 14},
    {10, 31, 64 + 12, 5, 80 + 15},
    {9, 31, 64 + 12, 2, 80 + 16},
    {8, 31, 64 + 12, 5, 80 + 17},
    {7, 31, 64 + 12, 2, 80 + 18},
    {6, 31, 64 + 12, 5, 80 + 19},
    {5, 31, 64 + 12, 2, 80 + 20},
    {14, 31, 64 + 12, 2, 80 + 21},
    {10, 46, 64 + 12, 15, 80 + 40},
};

const DemoStage Stages[] = {
    {523, LayoutOf<Stage523Layout>, {8, -1, 24, -1, -1}, Stage523Spawns, CountOf(Stage523Spawns)},
};

}  // namespace

DemoStageList DemoStagesOfStage523() {
    return {Stages, CountOf(Stages)};
}
