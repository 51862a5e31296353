#include "demo_maps.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// ---- Legend ------------------------------------------------------------------
// Terrain:  '#' block   '/' floor rising to the right (2)   '\' floor falling (3)
//           'r' gentle rise (8, 9 to its right as 's')   'u' 'n' ceiling slopes (18, 19)
//           'i' icy block (block with surface attribute 2)
// Doors:    '0'-'4' checkpoint n, arrival point of door n
//           'A'-'E' exit of door n: leaves to the left in the left half of the map,
//           to the right in the right half; a door the stage does not use is a wall
//           (a block right above a used door is opened: the player stands two cells tall)
//           '$' save point 8
// Spawns:   'x' kind 1, 'y' kind 2 facing left, 'z' area kind 16, 'h' kind 3 on HARD only,
//           all in band 1 (kind code 64 + kind), where the player can shoot them and
//           they hurt him on contact (band 0 is for scenery)
// Camera:   '{' '}' start and end of a fixed bottom limit one row below;
//           '[' ']' the same marks on blocks
//           '(' ')' blocks that also mark the top-left and bottom-right corners
//           of the wrap region
// Every map gets the camera start at its top-left cell and the exit reference
// at its bottom-right cell.

// The hub is 17 rows high. Its camera span (columns 13-21, marked in the
// bottom rows) holds the view's bottom at row 16, the foot of the view whose
// HUD leaves the lowest floor (row 14) in sight; elsewhere the view may go
// down to the map's bottom.
const char* const HubLayout[] = {
    "################################################",
    "#..............................................#",
    "#..............................................#",
    "#........n#####u..................n#####u......#",
    "#..............................................#",
    "B1.........................x..................2C",
    "####.........................................###",
    "#..............y...........................h...#",
    "#............/##\\.............rs...............#",
    "#.........../####\\........######################",
    "D3....$.../#######\\......#.....................#",
    "####################.....##....................#",
    "#.....................................z.......4E",
    "A......0.......................ii............###",
    "################################################",
    "#############[#######]##########################",
    "################################################",
};

const char* const CorridorLayout[] = {
    "################################################",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#........n###u.........................n###u...#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#.................x..........z...........h.....#",
    "#.............../#\\........../##\\..............#",
    "B1....$........./###\\......../####\\.....y.....2C",
    "################################################",
    "################################################",
};

// The wrap region spans every row and columns 1-70: the camera frame (all 16
// rows) fits inside it, so the loop starts once the player has walked a few
// cells in. Columns 43-70 repeat columns 1-28, so the view that leaves the
// region on the right is the one it returns to 42 columns further left. The
// exit on the ledge is the way out once the loop runs.
const char* const LoopLayout[] = {
    "#(######################################################################",
    "#......................................................................#",
    "#......................................................................#",
    "#..........n##u......................................n##u..............#",
    "#......................................................................#",
    "#......................................................................#",
    "#...............x.........................................x............#",
    "#......................................................................#",
    "#......................................................................#",
    "#......................................................................#",
    "#...................................C..................................#",
    "#................................#####.................................#",
    "#............/#\\......................................./#\\.............#",
    "............/###\\...................................../###\\............#",
    "B1..0....../#####\\.............$...................../#####\\...........#",
    "######################################################################)#",
};

const char* const PlainLayout[] = {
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
    "#.......0..................#",
    "############################",
    "############################",
};

// A corridor with a third door on a ledge high on the left wall (slot 3),
// the way into a side stage; the ledge is reached with the jet pack.
const char* const JunctionLayout[] = {
    "################################################",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "D3.............................................#",
    "######.........................................#",
    "#..............................................#",
    "#........n###u.........................n###u...#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#.................x......z.....................#",
    "#.............../#\\........../##\\..............#",
    "B1....$........./###\\.y....h./####\\...........2C",
    "################################################",
    "################################################",
};

// The junction with a fourth door on a ledge high on the right wall (slot 4).
const char* const Junction4Layout[] = {
    "################################################",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "D3............................................4E",
    "######......................................####",
    "#..............................................#",
    "#........n###u.........................n###u...#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#.................x......z.....................#",
    "#.............../#\\........../##\\..............#",
    "B1....$........./###\\.y....h./####\\...........2C",
    "################################################",
    "################################################",
};

// Side stages of area 1 that show groups of enemy kinds. Each has its own
// layout and spawn list below, so that each can be shaped for what it shows.
// Stage 4, the troopers: a flat entry, a hill with a grenade trooper on top,
// a drop from under the ceiling, a low wall and a flat run to the exit.
const char* const Stage4Layout[] = {
    "################################################",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#.......n####u....................n####u.......#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#...................../#####\\..................#",
    "#..................../#######\\.................#",
    "#.................../#########\\................#",
    "B1..0............../###########\\.....#........2C",
    "################################################",
    "################################################",
};

// Stage 5: the map furniture. From the door on the left: a sign, a gap that a
// moving platform crosses, a pedestal with the drill, a weak wall of two
// breakable blocks inside a low tunnel, a key terminal, the gate that the key
// opens and the save point behind it.
const char* const Stage5Layout[] = {
    "################################################",
    "#.........................######################",
    "#.........................######################",
    "#.........................######################",
    "#.........................######################",
    "#.........................######################",
    "#.........................######################",
    "#.........................######################",
    "#.............................#................#",
    "#.............................#................#",
    "#..............................................#",
    "B1.0.......................................$...#",
    "##########..........############################",
    "##########..........############################",
    "###########........#############################",
    "################################################",
};

// The boss arena: the player arrives inside it (checkpoint 1 from stage 7,
// checkpoint 0 when a game starts here); the boss gate
// (column 9) drops from the wall above between him and the way out (door 1),
// and rises again once the boss is beaten. The enemy hatch at the far right
// opens only while it is on the view.
const char* const Stage6Layout[] = {
    "################################################",
    "#####....#.....................................#",
    "#####....#.....................................#",
    "#####....#.....................................#",
    "#####....#.....................................#",
    "#####....#.....................................#",
    "#####....#.....................................#",
    "#####....#.....................................#",
    "#####....#.....................................#",
    "#####....#.....................................#",
    "#####....#.....................................#",
    "#####..........................................#",
    "#####..........................................#",
    "#####B......10.................................#",
    "################################################",
    "################################################",
};

// Stage 7: gun emplacements, bombers and gun flyers. A wall gun hangs on a
// pillar, a small popup turret in a ceiling block, a large one in the right
// wall, a mortar battery stands on the floor; drones, a bomb carrier and gun
// flyers fly in and hop bombs walk the floor.
const char* const Stage7Layout[] = {
    "################################################",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#.................###......#...................#",
    "#..........................#...................#",
    "#..........................#...................#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "B1............................................2C",
    "################################################",
    "################################################",
};

// Stage 1, the battlefield of the opening scene: one long field whose ground
// lies at y 544 (row 17), wide enough for the truck to drive in from the left,
// stop at x 2112 and let the player out, and to stand parked at x 2880 when the
// stage is entered again. The game starts at checkpoint 0 on the left; the
// player lands right of the truck's stop, where checkpoint 1 (the one the scene
// records as it lets him go) is; the exit at the right end leads into the hub,
// with the arrival point of the way back beside it. The scene object, its
// battlefield and the cyborgs come from its spawn list.
std::vector<std::string> OpeningBattlefieldRows() {
    constexpr int width = 100;
    std::vector<std::string> rows;
    rows.push_back(std::string(width, '#'));
    for (int r = 1; r < 17; ++r) rows.push_back("#" + std::string(width - 2, '.') + "#");
    rows[16][20] = '0';
    rows[16][76] = '1';
    rows[16][width - 2] = '2';
    rows[16][width - 1] = 'C';
    rows.push_back(std::string(width, '#'));
    rows.push_back(std::string(width, '#'));
    return rows;
}

// The side stages of area 1 beyond stages 26 and 30, one per group of area
// enemies: 26 -> 12, and 30 -> 11 -> 16 -> 17 -> 18.
// Stage 12: the heavy walkers. A long floor with room for their legs: a
// missile walker, a beam walker with the sweeping gun and one with the beam
// cannon (the second look) come on as the view moves right. A stage start
// (checkpoint 0) beside the door lets a game or a replay begin here.
const char* const Stage12Layout[] = {
    "########################################################################",
    "#......................................................................#",
    "#......................................................................#",
    "#......................................................................#",
    "#......................................................................#",
    "#......................................................................#",
    "#......................................................................#",
    "#......................................................................#",
    "#......................................................................#",
    "#......................................................................#",
    "#......................................................................#",
    "#......................................................................#",
    "#......................................................................#",
    "B1..0..................................................................#",
    "########################################################################",
    "########################################################################",
};

// Stage 11: the walkers of area 1. A rifle walker on the open floor, a
// gatling walker on a raised ledge it steps down from, a rifle walker that
// drops in from high above, and the beam walker at the right.
const char* const Stage11Layout[] = {
    "################################################",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#..................#######.....................#",
    "#..................#######.....................#",
    "#..................#######.....................#",
    "#..............................................#",
    "B1............................................2C",
    "################################################",
    "################################################",
};

// Stage 16: missile crawlers and pod carriers. One crawler hangs under the
// top of the stage, another under a low ceiling slab in the middle, from whose
// edges it does not walk off; two pod carriers float above the floor.
const char* const Stage16Layout[] = {
    "################################################",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#.......................##########.............#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "B1............................................2C",
    "################################################",
    "################################################",
};

// Stage 17: a bomb hatch and the three trooper hatches on the floor, wall
// cannons in a pillar and under the ceiling, a waterfall and the rain storm.
const char* const Stage17Layout[] = {
    "################################################",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#........................................##....#",
    "#........................................##....#",
    "#........................................##....#",
    "#........................................##....#",
    "#........................................##....#",
    "#..............................................#",
    "#..............................................#",
    "B1............................................2C",
    "################################################",
    "################################################",
};

const char* const Stage18Layout[] = {
    "########################################################################",
    "#......................................................................#",
    "#......................................................................#",
    "#......................................................................#",
    "#......................................................................#",
    "#......................................................................#",
    "#................................................................##....#",
    "#................................................................##....#",
    "#................................................................##....#",
    "#................................................................##....#",
    "#................................................................##....#",
    "#......................................................................#",
    "#......................................................................#",
    "B1.....................................................................#",
    "########################################################################",
    "########################################################################",
};

// The moving walls and the boss of area 1: 13 -> (right ledge door) 8 -> 15 -> 10.
// Stage 8: shuttle walls that sweep across and up and down the way, and a
// crusher that slams onto the floor when the player comes under it.
const char* const Stage8Layout[] = {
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
    "B1............................................2C",
    "################################################",
    "################################################",
};

// Stage 15: faster shuttle walls.
const char* const Stage15Layout[] = {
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
    "B1............................................2C",
    "################################################",
    "################################################",
};

// The boss shaft: the player arrives from the corridor at the top left
// (door 1 back to stage 15); the boss gate (column 2) drops behind him. Once
// the boss has broken every slab, the way out is the door at the bottom left
// (door 2, also back to stage 15).
// Four floor slabs (the spawn list puts them in rows 29, 43, 57 and 71,
// 832 px wide between the walls) stand over the shaft's bottom; the boss
// breaks them one by one as it slams, and falls to the bottom once beaten.
const char* const Stage10Layout[] = {
    "####################################",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#..............................#####",
    "#..............................#####",
    "B...10.........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#####..........................#####",
    "#..............................#####",
    "C2.............................#####",
    "####################################",
    "####################################",
};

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

template <int N>
std::vector<std::string> Rows(const char* const (&rows)[N]) {
    return std::vector<std::string>(rows, rows + N);
}

// An enemy placed by the spawn list of a stage: its cell, its kind (the
// enemy kind code), its spawn parameter (0-15, carried by the cell's terrain
// code) and the cell's attribute code (1: appears when the view comes near
// and again after it has left; 48-79 its facing or direction; 80 and up a
// door marker). Fixture parameters of 16-63 are carried by the terrain code.
struct DemoSpawn {
    short column;
    short row;
    short kind;
    short parameter;
    short attribute;
};

// The spawn lists of the side stages, in the order of their layouts above.
// Stage 4: each trooper kind, a rifle trooper that drops in from under the
// ceiling, and a grenade trooper whose spawn parameter it ignores. On EASY the
// light troopers come as melee troopers. All in band 1 (kind + 64), where
// enemies can be shot and hurt the player on contact.
const DemoSpawn Stage4Spawns[] = {
    {12, 13, 64 + 0, 0, 1},   // melee trooper
    {16, 13, 64 + 1, 0, 1},   // rifle trooper
    {25, 9, 64 + 8, 5, 1},    // grenade trooper on the hill
    {33, 5, 64 + 1, 0, 1},    // rifle trooper high above the floor: it falls in
    {35, 13, 64 + 2, 0, 1},   // light trooper
    {41, 13, 64 + 3, 0, 1},   // dash trooper behind the low wall
    {44, 13, 64 + 2, 0, 1},   // light trooper
    {45, 13, 64 + 0, 0, 1},   // melee trooper by the exit
};
// Stage 5's furniture (area flags 30 and 31 keep the key terminal and the
// drill's pedestal used; door markers 80 + n name messages).
const DemoSpawn Stage5Spawns[] = {
    {5, 11, 15 + 64, 1, 80 + 1},      // sign: message 1
    {11, 12, 14 + 64, 1, 48 + 0},     // platform, 2.0 px a frame, starting right
    {18, 12, -1, 0, 48 + 8},          // where it turns back left
    {23, 11, 12 + 64, 4, 80 + 31},    // pedestal with the drill
    {23, 10, -1, 0, 80 + 2},          // its message terminal's message 2
    // The weak wall, there from the stage's start (a block that appeared as
    // the view came near would leave the view at once and go, leaving its wall).
    {30, 10, 13 + 64, 0, 0},
    {30, 11, 13 + 64, 0, 0},
    {34, 11, 12 + 64, 12, 80 + 30},   // key terminal
    {38, 9, 12 + 192, 48, 0},         // gate for one key (it stands in the column to its right)
};
// Kinds (band 1): 18 rifle walker, 19 gatling walker, 20 beam walker.
const DemoSpawn Stage11Spawns[] = {
    {12, 13, 64 + 18, 0, 1},   // rifle walker on the floor
    {23, 8, 64 + 19, 0, 1},    // gatling walker on the ledge
    {34, 2, 64 + 18, 0, 1},    // rifle walker dropping from high above
    {36, 13, 64 + 20, 0, 1},   // beam walker
};
// Stage kinds of stages 8, 15 and 30: 30 shuttle wall (parameter: faster and
// with shorter rests), 31 crusher wall (parameter: columns), in band 1 (64 +
// kind), since band 0 is not solid to the player; the facing attribute gives
// the way it moves, and they appear with the stage.
const DemoSpawn Stage8Spawns[] = {
    {10, 4, 64 + 30, 0, 48},       // across, 256 px to the right
    {20, 7, 64 + 31, 1, 48 + 4},   // a crusher whose slam line lies on the floor
    {34, 2, 64 + 30, 1, 48 + 4},   // up and down across the way
};
// Stage kinds 30 boss, 31 floor slab (parameter: its number from the top,
// 0-3), 32 boss gate; all in band 1 and there from the stage's start. The
// boss's own row does not matter: it always starts at the top of the shaft.
const DemoSpawn Stage10Spawns[] = {
    {17, 4, 30 + 64, 0, 0},   // boss
    {17, 29, 31 + 64, 0, 0},  // slab 1, level with the corridor's floor
    {17, 43, 31 + 64, 1, 0},  // slab 2
    {17, 57, 31 + 64, 2, 0},  // slab 3
    {17, 71, 31 + 64, 3, 0},  // slab 4
    {2, 27, 32 + 64, 0, 0},   // boss gate
    // The machine gun on a pedestal in the corridor (kind 12 + 64; area flag
    // 40 keeps it taken): the first weapon alone wears the boss down too slowly.
    {3, 28, 12 + 64, 5, 80 + 40},
    // A life up at the bottom of the shaft, on the way out (area flag 44).
    {12, 86, 12 + 64, 2, 80 + 44},
};
const DemoSpawn Stage15Spawns[] = {
    {8, 3, 64 + 30, 2, 48},
    {26, 2, 64 + 30, 4, 48 + 4},
    {38, 7, 64 + 31, 2, 48 + 4},
    // A life up on a pedestal before the door to the boss's shaft (kind 12 + 64;
    // area flag 43 keeps it taken).
    {43, 13, 64 + 12, 2, 80 + 43},
};
const DemoSpawn Stage30Spawns[] = {{20, 1, 64 + 30, 0, 48}};   // a shuttle wall high over the corridor
// Kinds: 10 missile walker, 11 beam walker (parameter 0 the sweeping gun, any
// other the beam cannon and the second look), in band 1 (+ 64): band 0 enemies
// cannot be shot. They stand in row 10 so that their setup finds the floor
// below their legs.
const DemoSpawn Stage12Spawns[] = {
    {26, 10, 10 + 64, 0, 1},   // missile walker
    {46, 10, 11 + 64, 0, 1},   // beam walker with the sweeping gun
    {64, 10, 11 + 64, 3, 1},   // beam walker with the beam cannon
};
// Kinds: 23 missile crawler (it hangs under the ceiling above its cell),
// 17 pod carrier; both in band 1 (+ 64), so the player can shoot them and
// their pods.
const DemoSpawn Stage16Spawns[] = {
    {12, 2, 64 + 23, 0, 1},   // under the top of the stage
    {29, 6, 64 + 23, 0, 1},   // under the slab
    {20, 6, 64 + 17, 0, 1},
    {38, 5, 64 + 17, 0, 1},
};
// Area kinds: 21 bomb hatch, 22 trooper hatch (parameter 0 melee, 1 light,
// 2 grenade troopers), 24 wall cannon (its facing attribute gives the way it
// fires), 25 waterfall (parameter: its height in 64-px pieces), 29 rain storm.
// The hatches and cannons are in band 1 (64 + kind), the scenery in band 0.
// All appear with the stage, from cells that never respawn.
const DemoSpawn Stage17Spawns[] = {
    {10, 13, 64 + 21, 0, 0},
    {18, 13, 64 + 22, 0, 0},
    {26, 13, 64 + 22, 1, 0},
    {34, 13, 64 + 22, 2, 0},
    {40, 8, 64 + 24, 0, 48 + 8},   // in the pillar's left face, firing left
    {30, 1, 64 + 24, 1, 48 + 4},   // under the ceiling, firing down, half an interval early
    {6, 1, 25, 4, 0},
    {2, 2, 29, 0, 0},
};
// Area kinds: 16 mech walker, 24 wall cannon (its facing attribute gives the
// way it fires the area's straight shot). The walkers stand in row 10 so that
// their setup finds the floor below their legs.
const DemoSpawn Stage18Spawns[] = {
    {30, 10, 16, 0, 1},       // mech walker
    {54, 10, 16, 0, 1},       // a second one further on
    {64, 8, 24, 0, 48 + 8},   // in the pillar's left face, firing left
};
// Mode 0 (attribute 0): the boss, its gate and the hatch are made in the stage's
// first frame wherever they are; a hatch must not come from a respawning cell,
// which it would hold itself. Kind codes: 30 + 64 (band 1) the boss, 32 + 64
// its gate, 31 (band 0) the hatch.
const DemoSpawn Stage6Spawns[] = {{30, 4, 94, 0, 0}, {9, 12, 96, 0, 0}, {44, 12, 31, 0, 0}};
// Kinds: 4 dive bomber (parameter 0-3 drone, 4-7 carrier), 5 hop bomb,
// 6 mortar battery (0 wall gun, 1 battery), 7 gun flyer (0-7 small, 8-11
// medium, 12 and up large), 9 popup turret (0 small, 1 large).
// All in band 1 (64 + kind), so that they can be shot and hurt the player.
// The emplacements and the gun flyers have a facing attribute (an
// emplacement's direction out of the wall) and appear with the stage; the
// others appear as the view comes near.
const DemoSpawn Stage7Spawns[] = {
    {26, 7, 64 + 6, 0, 48 + 8},    // wall gun on the pillar's left face, facing left
    {19, 7, 64 + 9, 0, 48 + 4},    // small popup turret under the ceiling block, facing down
    {46, 10, 64 + 9, 1, 48 + 8},   // large popup turret in the right wall, facing left
    {36, 13, 64 + 6, 1, 48},       // mortar battery on the floor
    {20, 3, 64 + 4, 0, 1},         // dive drones
    {32, 4, 64 + 4, 1, 1},
    {40, 2, 64 + 4, 4, 1},         // bomb carrier
    {12, 13, 64 + 5, 0, 1},        // hop bombs
    {42, 13, 64 + 5, 0, 1},
    {8, 3, 64 + 7, 0, 48},         // gun flyers: small, medium and large
    {24, 2, 64 + 7, 8, 48},
    {44, 4, 64 + 7, 12, 48},
    // Pedestals (kind 12 + 64; area flags 41 and 42 keep them used): the machine
    // gun a few steps in (far enough from the door that a shell's push does not
    // throw the player back out), a life up by the door of the boss arena.
    {10, 13, 64 + 12, 5, 80 + 41},
    {43, 13, 64 + 12, 2, 80 + 42},
};
// The stage 1 opening (attribute 0: made in the stage's first frame): the scene
// object (kind 32, band 0) stands on the ground; the cyborgs (kind 36, band 2,
// parameter 0 machine gun, 1 shotgun, 2 rocket launcher) hold the field short
// of the walker that the scene brings.
// The hub: a life up on a pedestal at the right end of the upper floor, on the
// way to the door ledge of stage 20 (kind 12 + 64; area flag 45 keeps it taken).
const DemoSpawn HubSpawns[] = {
    {43, 8, 12 + 64, 2, 80 + 45},
};
const DemoSpawn OpeningSpawns[] = {
    {25, 16, 32, 0, 0},
    {31, 16, 36 + 128, 0, 0},
    {33, 16, 36 + 128, 1, 0},
    {35, 16, 36 + 128, 2, 0},
    {37, 16, 36 + 128, 0, 0},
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
// A stage: its layout, the door marker of each door slot 0-4 (-1 unused) and
// the enemies of its spawn list (entries of kind -1 are skipped).
struct DemoStage {
    short stageId;
    const char* layout;
    short doors[5];
    const DemoSpawn* spawns = nullptr;
    int spawnCount = 0;
};

template <int N>
constexpr int CountOf(const DemoSpawn (&)[N]) {
    return N;
}

// Inside an area a door marker names the stage it leads to; the doors between
// areas use the fixed cross-area markers, so area changes go through them.
const DemoStage DemoStages[] = {
    // Area 1: a new game opens on the battlefield of stage 1, whose exit leads
    // into the hub, stage 2 (listed at the end of the area); the hub leads back
    // and to the four gate stages.
    {1, "battlefield", {0, -1, 2, -1, -1}, OpeningSpawns, CountOf(OpeningSpawns)},
    {13, "junction4", {-1, 2, 14, 4, 8}},   // door 14 leads to area 2
    {20, "junction", {-1, 2, 21, 7, -1}},   // door 21 leads to area 3
    {26, "junction", {-1, 2, 27, 12, -1}},   // door 27 leads to area 4
    {30, "junction", {-1, 2, 31, 11, -1}, Stage30Spawns, CountOf(Stage30Spawns)},   // door 31 leads to area 5
    // The side stages: 13 -> 4 -> 5, 13 -> 8 -> 15 -> 10, 20 -> 7 -> 6, 26 -> 12
    // and 30 -> 11 -> 16 -> 17 -> 18.
    {4, "stage4", {-1, 13, 5, -1, -1}, Stage4Spawns, CountOf(Stage4Spawns)},
    {5, "stage5", {-1, 4, -1, -1, -1}, Stage5Spawns, CountOf(Stage5Spawns)},
    {7, "stage7", {-1, 20, 6, -1, -1}, Stage7Spawns, CountOf(Stage7Spawns)},
    {6, "stage6", {-1, 7, -1, -1, -1}, Stage6Spawns, CountOf(Stage6Spawns)},
    {8, "stage8", {-1, 13, 15, -1, -1}, Stage8Spawns, CountOf(Stage8Spawns)},
    {15, "stage15", {-1, 8, 10, -1, -1}, Stage15Spawns, CountOf(Stage15Spawns)},
    {10, "stage10", {-1, 15, 15, -1, -1}, Stage10Spawns, CountOf(Stage10Spawns)},
    {12, "stage12", {-1, 26, -1, -1, -1}, Stage12Spawns, CountOf(Stage12Spawns)},
    {11, "stage11", {-1, 30, 16, -1, -1}, Stage11Spawns, CountOf(Stage11Spawns)},
    {16, "stage16", {-1, 11, 17, -1, -1}, Stage16Spawns, CountOf(Stage16Spawns)},
    {17, "stage17", {-1, 16, 18, -1, -1}, Stage17Spawns, CountOf(Stage17Spawns)},
    {18, "stage18", {-1, 17, -1, -1, -1}, Stage18Spawns, CountOf(Stage18Spawns)},
    // The hub, stage 2: its cell on the area map comes after those of the stages above.
    {2, "hub", {1, 13, 20, 26, 30}, HubSpawns, CountOf(HubSpawns)},
    // Area 2: back to stage 13 through door 0; stage 3 has an easier map on EASY
    // and leads on to stage 4, the saws and drones.
    {101, "corridor", {-1, 0, 2, -1, -1}},
    {102, "hub", {-1, 1, 3, -1, -1}},
    {103, "corridor", {-1, 2, 4, -1, -1}},
    {104, "stage104", {-1, 3, -1, -1, -1}, Stage104Spawns, CountOf(Stage104Spawns)},
    // Area 3.
    {201, "corridor", {-1, 0, 2, -1, -1}},
    {202, "corridor", {-1, 1, -1, -1, -1}},
    // Area 4: stage 31 is entered from area 1, stage 27 leads on to area 6 through door 28.
    {331, "corridor", {-1, 0, 27, -1, -1}},
    {327, "hub", {-1, 31, 28, -1, -1}},
    // Area 5.
    {401, "corridor", {-1, 0, 2, -1, -1}},
    {402, "corridor", {-1, 1, -1, -1, -1}},
    // Area 6: entered from area 4 and back through door 0; stage 2 wraps, and both
    // of its exits (the left wall and the ledge inside the loop) lead back to stage 1.
    {501, "corridor", {-1, 0, 2, -1, -1}},
    {502, "loop", {-1, 1, 1, -1, -1}},
};

std::vector<std::string> LayoutRows(const char* name) {
    if (std::strcmp(name, "battlefield") == 0) return OpeningBattlefieldRows();
    if (std::strcmp(name, "hub") == 0) return Rows(HubLayout);
    if (std::strcmp(name, "corridor") == 0) return Rows(CorridorLayout);
    if (std::strcmp(name, "loop") == 0) return Rows(LoopLayout);
    if (std::strcmp(name, "junction") == 0) return Rows(JunctionLayout);
    if (std::strcmp(name, "junction4") == 0) return Rows(Junction4Layout);
    if (std::strcmp(name, "stage8") == 0) return Rows(Stage8Layout);
    if (std::strcmp(name, "stage10") == 0) return Rows(Stage10Layout);
    if (std::strcmp(name, "stage15") == 0) return Rows(Stage15Layout);
    if (std::strcmp(name, "stage4") == 0) return Rows(Stage4Layout);
    if (std::strcmp(name, "stage5") == 0) return Rows(Stage5Layout);
    if (std::strcmp(name, "stage6") == 0) return Rows(Stage6Layout);
    if (std::strcmp(name, "stage7") == 0) return Rows(Stage7Layout);
    if (std::strcmp(name, "stage11") == 0) return Rows(Stage11Layout);
    if (std::strcmp(name, "stage12") == 0) return Rows(Stage12Layout);
    if (std::strcmp(name, "stage16") == 0) return Rows(Stage16Layout);
    if (std::strcmp(name, "stage17") == 0) return Rows(Stage17Layout);
    if (std::strcmp(name, "stage18") == 0) return Rows(Stage18Layout);
    if (std::strcmp(name, "stage104") == 0) return Rows(Stage104Layout);
    return Rows(PlainLayout);
}

// ---- Map file writing --------------------------------------------------------

// The editor's chip value: row x 256 + column of a palette 16 chips wide.
int ChipValue(int chip) {
    return (chip / 16) * 256 + chip % 16;
}

constexpr int NoChip = 16;      // a low byte of 16 or more has no chip index
constexpr int NoPicture = 8;    // area map pictures come from palette columns 0-7 only

struct Cells {
    int width = 0;
    int height = 0;
    int layers = 0;
    std::vector<std::uint16_t> values;   // layer-major
    void Init(int w, int h, int l) {
        width = w;
        height = h;
        layers = l;
        values.assign(static_cast<std::size_t>(w) * h * l, 0);
    }
    std::uint16_t& At(int layer, int column, int row) {
        return values[(static_cast<std::size_t>(layer) * height + row) * width + column];
    }
};

bool MakeFolders(const std::string& path) {
    for (std::size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            const std::string part = path.substr(0, i);
            if (mkdir(part.c_str(), 0755) != 0) {
                struct stat st {};
                if (stat(part.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
                    return false;
                }
            }
        }
    }
    return true;
}

bool WriteFmf(const std::string& path, const Cells& cells, int bits) {
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && !MakeFolders(path.substr(0, slash))) {
        return false;
    }
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        return false;
    }
    const int bytes = bits == 8 ? 1 : 2;
    const std::uint32_t payload = static_cast<std::uint32_t>(cells.values.size() * bytes);
    auto u32 = [&out](std::uint32_t v) {
        const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
        out.write(b, 4);
    };
    out.write("FMF_", 4);
    u32(payload);
    u32(static_cast<std::uint32_t>(cells.width));
    u32(static_cast<std::uint32_t>(cells.height));
    const char tail[4] = {32, 32, static_cast<char>(cells.layers), static_cast<char>(bits)};
    out.write(tail, 4);
    for (std::uint16_t v : cells.values) {
        out.put(static_cast<char>(v & 0xFF));
        if (bytes == 2) {
            out.put(static_cast<char>(v >> 8));
        }
    }
    return static_cast<bool>(out);
}

enum MapFlavour { FlavourNormal, FlavourEasy, FlavourHard };

// The kind code offset of enemy band 1, where the enemies the player fights are.
constexpr int FoughtBand = 64;

// Layers: 0 back chips, 1 front chips, 2 enemy kinds, 3 terrain, 4 attributes.
Cells BuildStage(const std::vector<std::string>& rows, const short (&doors)[5], MapFlavour flavour,
                 const DemoSpawn* spawns, int spawnCount) {
    Cells cells;
    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(rows[0].size());
    cells.Init(width, height, 5);
    std::vector<int> opened;   // blocks above used doors, cleared below
    std::vector<int> terrainOf(static_cast<std::size_t>(width) * height, 0);
    std::vector<int> markOf(static_cast<std::size_t>(width) * height, -1);   // back-layer marks
    std::vector<char> icy(static_cast<std::size_t>(width) * height, 0);
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            const char ch = c < static_cast<int>(rows[r].size()) ? rows[r][c] : '.';
            int terrain = 0;      // chip index of the terrain layer
            int attribute = 0;    // attribute code
            int kind = -1;        // enemy kind code
            switch (ch) {
            case '#': terrain = 1; break;
            case '/': terrain = 2; break;
            case '\\': terrain = 3; break;
            case 'r': terrain = 8; break;
            case 's': terrain = 9; break;
            case 'u': terrain = 18; break;
            case 'n': terrain = 19; break;
            case 'i':
                terrain = 1;
                attribute = 32 + 2;
                icy[r * width + c] = 1;
                break;
            case '$':
                terrain = 144 + 8;
                markOf[r * width + c] = DemoSaveLowerChip;
                if (r > 0 && rows[r - 1][c] == '.') markOf[(r - 1) * width + c] = DemoSaveUpperChip;
                break;
            case 'x': kind = FoughtBand + 1; attribute = 1; break;
            case 'y': kind = FoughtBand + 2; attribute = 48 + 8; break;
            case 'z': kind = FoughtBand + 16; attribute = 1; break;
            case 'h':
                if (flavour == FlavourHard) {
                    kind = FoughtBand + 3;
                    attribute = 1;
                }
                break;
            case '{': attribute = 27; break;
            case '}': attribute = 28; break;
            case '[': terrain = 1; attribute = 27; break;
            case ']': terrain = 1; attribute = 28; break;
            case '(': terrain = 1; attribute = 14; break;
            case ')': terrain = 1; attribute = 15; break;
            default:
                if (ch >= '0' && ch <= '4') {
                    const int n = ch - '0';
                    terrain = 96 + n;
                    if (doors[n] >= 0) attribute = 80 + doors[n];
                    markOf[r * width + c] = DemoCheckpointChip;
                } else if (ch >= 'A' && ch <= 'E') {
                    const int n = ch - 'A';
                    if (doors[n] >= 0) {
                        const bool left = c < width / 2;
                        terrain = left ? 124 : 122;   // leave left or right
                        attribute = 80 + doors[n];
                        if (r > 0 && rows[r - 1][c] == '#') {
                            opened.push_back((r - 1) * width + c);
                        }
                        markOf[r * width + c] = left ? DemoDoorLeftLowerChip : DemoDoorRightLowerChip;
                        if (r > 0) markOf[(r - 1) * width + c] = left ? DemoDoorLeftUpperChip : DemoDoorRightUpperChip;
                    } else {
                        terrain = 1;
                    }
                }
                break;
            }
            if (flavour == FlavourEasy && (ch == 'x' || ch == 'z')) {
                kind = -1;   // the easier map has fewer enemies
                attribute = 0;
            }
            if (r == 0 && c == 0) attribute = 12;
            if (r == height - 1 && c == width - 1) attribute = 13;
            terrainOf[r * width + c] = terrain;
            cells.At(2, c, r) = static_cast<std::uint16_t>(ChipValue(kind + 1));
            cells.At(3, c, r) = static_cast<std::uint16_t>(ChipValue(terrain));
            cells.At(4, c, r) = static_cast<std::uint16_t>(attribute);
        }
    }
    for (int cell : opened) {
        terrainOf[cell] = 0;
        cells.At(3, cell % width, cell / width) = static_cast<std::uint16_t>(ChipValue(0));
    }
    for (int i = 0; i < spawnCount; ++i) {
        const DemoSpawn& spawn = spawns[i];
        if (spawn.column < 0 || spawn.column >= width || spawn.row < 0 || spawn.row >= height) {
            continue;
        }
        // An entry without a kind only gives its cell the attribute (a direction, a message).
        if (spawn.kind < 0) {
            if (spawn.attribute > 0) cells.At(4, spawn.column, spawn.row) = static_cast<std::uint16_t>(spawn.attribute);
            continue;
        }
        cells.At(2, spawn.column, spawn.row) = static_cast<std::uint16_t>(ChipValue(spawn.kind + 1));
        cells.At(4, spawn.column, spawn.row) = static_cast<std::uint16_t>(spawn.attribute);
        if (spawn.parameter > 0 && spawn.parameter < 16) {
            terrainOf[spawn.row * width + spawn.column] = 0;
            cells.At(3, spawn.column, spawn.row) = static_cast<std::uint16_t>(ChipValue(160 + spawn.parameter));
        } else if (spawn.parameter >= 16 && spawn.parameter < 64) {
            // Map fixtures with the higher parameters: the terrain code carries
            // the parameter and makes the cell's kind the fixture (band 3 from 48 on).
            terrainOf[spawn.row * width + spawn.column] = 0;
            cells.At(3, spawn.column, spawn.row) = static_cast<std::uint16_t>(ChipValue(176 + spawn.parameter));
        }
    }
    // The chips show the terrain: the front chip of a solid cell is its own
    // shape, a block under another floor shape loses its light top edge, and
    // the back layer lies only behind full blocks (so the sky and parallax show
    // through the rest, also beside a slope) and under the door, checkpoint and save marks.
    auto solid = [&](int cell) { return terrainOf[cell] >= 1 && terrainOf[cell] < 32 && terrainOf[cell] != 16 &&
                                        terrainOf[cell] != 17; };
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            const int cell = r * width + c;
            int back = terrainOf[cell] == 1 ? 1 : NoChip;
            if (markOf[cell] >= 0) back = markOf[cell];
            int front = solid(cell) ? terrainOf[cell] : NoChip;
            if (front == 1 && (r == 0 || (terrainOf[cell - width] >= 1 && terrainOf[cell - width] <= 15))) {
                front = DemoInnerBlockChip;
            }
            if (icy[cell]) front = DemoIceBlockChip;
            cells.At(0, c, r) = static_cast<std::uint16_t>(back == NoChip ? NoChip : ChipValue(back));
            cells.At(1, c, r) = static_cast<std::uint16_t>(front == NoChip ? NoChip : ChipValue(front));
        }
    }
    return cells;
}

// Whether a background variant of an area shows a sky picture; the others
// are indoors, where the far layer is a whole wall.
constexpr bool VariantHasSky[6][6] = {
    {true, true, false, true, true, true},  {true, true, false, true, true, true},
    {true, false, false, false, false, false}, {true, false, false, true, true, false},
    {true, true, false, false, false, false}, {true, false, false, false, false, false},
};

// The parallax layers show their sheet as one picture: outdoors its top 8 tile
// rows (and below them the ground row again), indoors the 8 rows under them.
Cells BuildBackground(int area, int variant) {
    const bool outdoors = VariantHasSky[area - 1][variant - 1];
    Cells cells;
    cells.Init(16, 16, 3);
    for (int layer = 0; layer < 3; ++layer) {
        for (int r = 0; r < 16; ++r) {
            for (int c = 0; c < 16; ++c) {
                const int tileRow = outdoors ? std::min(r, DemoIndoorTileRow - 1) : DemoIndoorTileRow + r % 8;
                cells.At(layer, c, r) = static_cast<std::uint16_t>(tileRow * 16 + c);
            }
        }
    }
    return cells;
}

std::string AreaFolder(const char* root, const char* folder, int area) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "/data_noenc/map/%s%sarea%02d/", folder, *folder ? "/" : "", area);
    return std::string(root) + buffer;
}

bool WriteBackgrounds(const char* root, int area) {
    for (int variant = 1; variant <= 6; ++variant) {
        char name[32];
        std::snprintf(name, sizeof name, "mapbg%02d.fmf", variant);
        if (!WriteFmf(AreaFolder(root, "", area) + name, BuildBackground(area, variant), 8)) {
            return false;
        }
    }
    return true;
}

// The area map: one automap cell per demo stage of the area, each showing
// picture 1 (a room) with icon 3 over it (doors on its left and right, as
// the demo stages have), and its stage number in layer 2.
bool WriteAreaMap(const char* root, int area) {
    Cells cells;
    cells.Init(12, 4, 3);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 12; ++c) {
            cells.At(0, c, r) = NoPicture;
            cells.At(1, c, r) = NoPicture;
            cells.At(2, c, r) = 0xFFFF;   // matches no stage number
        }
    }
    // Ten stages to a row, in rows 1 and 2. An area with more stages than that
    // fails rather than leaving some off its map.
    int index = 0;
    for (const DemoStage& stage : DemoStages) {
        if (stage.stageId / 100 + 1 != area) {
            continue;
        }
        if (index >= 20) {
            std::fprintf(stderr, "demo data: area %d has more stages than its map holds (20)\n", area);
            return false;
        }
        const int column = 1 + index % 10;
        const int row = 1 + index / 10;
        cells.At(0, column, row) = 1;
        cells.At(1, column, row) = 0x0003;   // palette row 0 column 3: icon 3
        cells.At(2, column, row) = static_cast<std::uint16_t>(ChipValue(stage.stageId % 100));
        ++index;
    }
    return WriteFmf(AreaFolder(root, "easy", area) + "areamap.fmf", cells, 16) &&
           WriteFmf(AreaFolder(root, "hard", area) + "areamap.fmf", cells, 16);
}

bool WriteStage(const char* root, short stageId, const std::vector<std::string>& rows, const short (&doors)[5],
                const DemoSpawn* spawns = nullptr, int spawnCount = 0) {
    const int area = stageId / 100 + 1;
    char name[32];
    std::snprintf(name, sizeof name, "map%02d.fmf", stageId % 100);
    char easyName[32];
    std::snprintf(easyName, sizeof easyName, "map%02de.fmf", stageId % 100);
    return WriteFmf(AreaFolder(root, "easy", area) + name, BuildStage(rows, doors, FlavourNormal, spawns, spawnCount), 16) &&
           WriteFmf(AreaFolder(root, "easy", area) + easyName, BuildStage(rows, doors, FlavourEasy, spawns, spawnCount), 16) &&
           WriteFmf(AreaFolder(root, "hard", area) + name, BuildStage(rows, doors, FlavourHard, spawns, spawnCount), 16);
}

}  // namespace

int WriteDemoMaps(const char* rootFolder) {
    if (rootFolder == nullptr) {
        return -1;
    }
    for (int area = 1; area <= 6; ++area) {
        if (!WriteBackgrounds(rootFolder, area) || !WriteAreaMap(rootFolder, area)) {
            return -1;
        }
    }
    for (const DemoStage& stage : DemoStages) {
        if (!WriteStage(rootFolder, stage.stageId, LayoutRows(stage.layout), stage.doors, stage.spawns,
                        stage.spawnCount)) {
            return -1;
        }
    }
    return 0;
}

int WritePlainStageMaps(const char* rootFolder, const short* stageIds, int count) {
    if (rootFolder == nullptr || (count > 0 && stageIds == nullptr)) {
        return -1;
    }
    const short doors[5] = {0, -1, -1, -1, -1};
    for (int i = 0; i < count; ++i) {
        const int area = stageIds[i] / 100 + 1;
        if (!WriteBackgrounds(rootFolder, area) ||
            !WriteStage(rootFolder, stageIds[i], Rows(PlainLayout), doors)) {
            return -1;
        }
    }
    return 0;
}
