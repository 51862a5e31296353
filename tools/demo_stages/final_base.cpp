// The final base and the ending, behind door 2 of the area 6 hub 501.
// Stage 503: a route platform carries the player from the floor up to the
// ledge of the exit (door 1 back to the hub, door 2 on to 506). Stage 506: a
// floor switch opens the gate that shuts the corridor (door 2 on to 508).
// The elevator 508 and the final base 523 (their own files) lead on to the escape 524, which runs
// the player left into the ending stage 526, where the staff roll plays over
// the scene and the game completes.
#include "demo_stages/demo_stages.h"

namespace {

const char* const RouteLayout[] = {
    "################################################",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#.....................................2........C",
    "#.......................########################",
    "#.......................########################",
    "#.......................########################",
    "#.......................########################",
    "#.......................########################",
    "#.......................########################",
    "#.......................########################",
    "B1....$.................########################",
    "################################################",
    "################################################",
};

// The switch gate stands under a wall from the ceiling, so the way on is shut
// until the switch is pressed. The switch stands 16 px proud of the floor, a
// step the player walks up.
const char* const SwitchGateLayout[] = {
    "################################################",
    "#.............................#................#",
    "#.............................#................#",
    "#.............................#................#",
    "#.............................#................#",
    "#.............................#................#",
    "#.............................#................#",
    "#.............................#................#",
    "#.............................#................#",
    "#.............................#................#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "B1.0..........................................2C",
    "################################################",
    "################################################",
};

// The escape: a long hall run from the right (door 2, from 523) to the exit
// on the left (door 1, on to the ending). The hall ends in a low tunnel, so the
// player who takes off near its end still runs out through the door.
const char* const EscapeLayout[] = {
    "########################################################################",
    "#############..........................................................#",
    "#############..........................................................#",
    "#############..........................................................#",
    "#############..........................................................#",
    "#############..........................................................#",
    "#############..........................................................#",
    "#############..........................................................#",
    "#############..........................................................#",
    "#############..........................................................#",
    "#############..........................................................#",
    "#############..........................................................#",
    "#......................................................................#",
    "B1........................................................0.2..........C",
    "########################################################################",
    "########################################################################",
};

// One screen with no way out: the player arrives from the escape and watches.
const char* const EndingLayout[] = {
    "############################",
    "#..........................#",
    "#..........................#",
    "#..........................#",
    "#..........................#",
    "#..........................#",
    "#..........................#",
    "#..........................#",
    "#..........................#",
    "#..........................#",
    "#..........................#",
    "#..........................#",
    "#..........................#",
    "B1...........0.............#",
    "############################",
    "############################",
};

// Kind 30 the route platform (band 1, solid to the player), starting right.
// The stage has no checkpoint 0: every player arrives at a door or loads at
// the save point, so the platform is the one of route group 1 (parameter 1),
// which exists only once a checkpoint has been passed; it starts 32 px left
// of its cell and reads its route one column ahead, in the cells of group 1
// (terrain 161). It waits clear of the save point, where a loaded game puts
// the player (a platform over him would crush him). The marks turn it up at
// column 20 and end its route level with the ledge.
const DemoSpawn Stage503Spawns[] = {
    {11, 13, 64 + 30, 1, 48 + 0},
};
const DemoCellMark Stage503Marks[] = {
    {21, 13, 161, 48 + 12},   // up
    {21, 6, 161, 48 + 4},     // down: a reversal, the end of the route
};
// Kinds 31 floor switch and 32 switch gate (band 1), there from the stage's start.
const DemoSpawn Stage506Spawns[] = {
    {10, 13, 64 + 31, 0, 0},
    {30, 11, 64 + 32, 0, 0},
};
// Kinds of the escape (band 0): 36 the collapse controller that runs the
// player, 30 the VTOL (it comes only for the rescued cargo), 31 the cargo on
// its platform (parameter 1).
const DemoSpawn Stage524Spawns[] = {
    {66, 3, 36, 0, 0},
    {40, 12, 30, 0, 0},
    {40, 13, 31, 1, 0},
    {39, 12, 31, 0, 0},
};
// Kinds of the ending (band 0, nothing to shoot): 30 the staff roll
// controller, 31 the scene props (parameter: its picture; 1 the shrine, 5 the
// closing picture), 34 the fly-by craft.
const DemoSpawn Stage526Spawns[] = {
    {4, 3, 30, 0, 0},
    {6, 3, 31, 0, 0},
    {8, 3, 31, 1, 0},
    {10, 3, 31, 5, 0},
    {12, 3, 34, 0, 0},
};

const DemoStage Stages[] = {
    {503, LayoutOf<RouteLayout>, {-1, 1, 6, -1, -1}, Stage503Spawns, CountOf(Stage503Spawns), Stage503Marks,
     CountOf(Stage503Marks)},
    {506, LayoutOf<SwitchGateLayout>, {-1, 3, 8, -1, -1}, Stage506Spawns, CountOf(Stage506Spawns)},
};

const DemoStage EscapeStages[] = {
    {524, LayoutOf<EscapeLayout>, {-1, 26, 23, -1, -1}, Stage524Spawns, CountOf(Stage524Spawns)},
    {526, LayoutOf<EndingLayout>, {-1, 24, -1, -1, -1}, Stage526Spawns, CountOf(Stage526Spawns)},
};

}  // namespace

DemoStageList DemoStagesOfFinalBase() {
    return {Stages, CountOf(Stages)};
}

DemoStageList DemoStagesOfEscape() {
    return {EscapeStages, CountOf(EscapeStages)};
}
