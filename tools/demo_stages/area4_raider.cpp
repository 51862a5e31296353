// The raider boss: stage 320, behind door 2 of the airships' stage 317, and
// stage 520 of area 6, behind door 3 of the junction 510.
#include "demo_stages/demo_stages.h"

namespace {

// Stage 320, the raider's arena: door 1 on the left leads back to stage 317
// (arrival at checkpoint 1; checkpoint 0 lets a game or a replay start here).
// The boss gate drops between the door and the player; the raider lands from
// the right and the fight is lost by design. A wall block closes the far end;
// the sign by the door shows once the scripted end was played.
const char* const Stage320Layout[] = {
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
    "B.10...........................................................#",
    "################################################################",
};

// Stage kinds in band 1, made in the stage's first frame: 30 the boss (it places itself 384 px right of and
// 128 px above its mark), 31 the wall block, 32 the boss gate (area flag 54),
// 33 the sign after the fight (message 1).
const DemoSpawn Stage320Spawns[] = {
    {1, 16, 64 + 32, 0, 0},
    {4, 16, 64 + 33, 1, 80 + 1},
    {20, 16, 64 + 30, 0, 0},
    {61, 14, 64 + 31, 0, 0},
};

// Stage 520, the rematch: door 1 on the left leads back to the junction 510
// (arrival at checkpoint 1; checkpoint 0 for a start here). By the arrival
// point an armoury for a player who comes with the first weapon: the machine
// gun (item 5) four times, four life-ups (item 2) and the rolling dash (item
// 15), the one move that hurts the raider while it charges; area flags 52-60
// keep each taken. Past the dash two more machine guns and a fifth life-up
// (flags 1-3) bring the gun to its top level and the hit points to 600: with
// less a player who rolls into every charge still falls before the raider's
// 28500 hit points are gone. Like the boss they are inside the arena: the gate
// (area flag 6) drops behind the player at the stage's start, and the raider
// first fades out for two seconds, time to take them.
const char* const Stage520Layout[] = {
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
    "B.10...........................................................#",
    "################################################################",
};

const DemoSpawn Stage520Spawns[] = {
    {4, 16, 64 + 12, 5, 80 + 52},
    {5, 16, 64 + 12, 2, 80 + 53},
    {6, 16, 64 + 12, 5, 80 + 54},
    {7, 16, 64 + 12, 2, 80 + 55},
    {8, 16, 64 + 12, 5, 80 + 56},
    {9, 16, 64 + 12, 2, 80 + 57},
    {10, 16, 64 + 12, 5, 80 + 58},
    {11, 16, 64 + 12, 2, 80 + 59},
    {12, 16, 64 + 12, 15, 80 + 60},
    {13, 16, 64 + 12, 5, 80 + 1},
    {14, 16, 64 + 12, 5, 80 + 2},
    {15, 16, 64 + 12, 2, 80 + 3},
    {1, 16, 64 + 32, 0, 0},
    {20, 16, 64 + 30, 0, 0},
};

const DemoStage Stages[] = {
    {320, LayoutOf<Stage320Layout>, {-1, 17, -1, -1, -1}, Stage320Spawns, CountOf(Stage320Spawns)},
    {520, LayoutOf<Stage520Layout>, {-1, 10, -1, -1, -1}, Stage520Spawns, CountOf(Stage520Spawns)},
};

}  // namespace

DemoStageList DemoStagesOfStage320() {
    return {Stages, CountOf(Stages)};
}
