// The stages of area 1: the opening battlefield, the hub, the junctions to the
// other areas and the side stages that show the area's enemies.
#include "demo_stages/demo_stages.h"

namespace {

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

// Inside an area a door marker names the stage it leads to; the doors between
// areas use the fixed cross-area markers, so area changes go through them.
const DemoStage Stages[] = {
    // Area 1: a new game opens on the battlefield of stage 1, whose exit leads
    // into the hub, stage 2 (listed at the end of the area); the hub leads back
    // and to the four gate stages.
    {1, OpeningBattlefieldRows, {0, -1, 2, -1, -1}, OpeningSpawns, CountOf(OpeningSpawns)},
    {13, Junction4Rows, {-1, 2, 14, 4, 8}},   // door 14 leads to area 2
    {20, JunctionRows, {-1, 2, 21, 7, -1}},   // door 21 leads to area 3
    {26, JunctionRows, {-1, 2, 27, 12, -1}},   // door 27 leads to area 4
    {30, JunctionRows, {-1, 2, 31, 11, -1}, Stage30Spawns, CountOf(Stage30Spawns)},   // door 31 leads to area 5
    // The side stages: 13 -> 4 -> 5, 13 -> 8 -> 15 -> 10, 20 -> 7 -> 6, 26 -> 12
    // and 30 -> 11 -> 16 -> 17 -> 18.
    {4, LayoutOf<Stage4Layout>, {-1, 13, 5, -1, -1}, Stage4Spawns, CountOf(Stage4Spawns)},
    {5, LayoutOf<Stage5Layout>, {-1, 4, -1, -1, -1}, Stage5Spawns, CountOf(Stage5Spawns)},
    {7, LayoutOf<Stage7Layout>, {-1, 20, 6, -1, -1}, Stage7Spawns, CountOf(Stage7Spawns)},
    {6, LayoutOf<Stage6Layout>, {-1, 7, -1, -1, -1}, Stage6Spawns, CountOf(Stage6Spawns)},
    {8, LayoutOf<Stage8Layout>, {-1, 13, 15, -1, -1}, Stage8Spawns, CountOf(Stage8Spawns)},
    {15, LayoutOf<Stage15Layout>, {-1, 8, 10, -1, -1}, Stage15Spawns, CountOf(Stage15Spawns)},
    {10, LayoutOf<Stage10Layout>, {-1, 15, 15, -1, -1}, Stage10Spawns, CountOf(Stage10Spawns)},
    {12, LayoutOf<Stage12Layout>, {-1, 26, -1, -1, -1}, Stage12Spawns, CountOf(Stage12Spawns)},
    {11, LayoutOf<Stage11Layout>, {-1, 30, 16, -1, -1}, Stage11Spawns, CountOf(Stage11Spawns)},
    {16, LayoutOf<Stage16Layout>, {-1, 11, 17, -1, -1}, Stage16Spawns, CountOf(Stage16Spawns)},
    {17, LayoutOf<Stage17Layout>, {-1, 16, 18, -1, -1}, Stage17Spawns, CountOf(Stage17Spawns)},
    {18, LayoutOf<Stage18Layout>, {-1, 17, -1, -1, -1}, Stage18Spawns, CountOf(Stage18Spawns)},
    // The hub, stage 2: its cell on the area map comes after those of the stages above.
    {2, HubRows, {1, 13, 20, 26, 30}, HubSpawns, CountOf(HubSpawns)},
};

}  // namespace

DemoStageList DemoStagesOfArea1() {
    return {Stages, CountOf(Stages)};
}
