// The set pieces of area 4 (switches and laser spinners, barriers, lifts,
// drone hatches, gunships, drop spawners, cross turrets), behind door 3 of the
// hub 327, and the lift of stage 509 in area 6, behind door 3 of its hub 501.
//
// From the hub the player comes to stage 310, rides its lift down and walks
// on to stage 302 (the switch, the laser spinners and the stage barriers) and
// from there to stage 323, whose great lift takes him down its shaft to a
// door back to 302.
#include <string>
#include <vector>

#include "demo_stages/demo_stages.h"

namespace {

// Attribute codes: 48 + direction code (0 right, 4 down, 8 left, 12 up), 80 +
// door marker. Kinds of band 1 (64 +): area 4 kinds 16 drone hatch, 21 laser
// spinner, 22 switch, 24 area barrier, 25 gunship, 27 drop spawner, 28 cross
// turret; stage kinds 30 and 31 barriers (off first, on first), 32 lift.
constexpr short Band1 = 64;
constexpr short Right = 48 + 0, Down = 48 + 4, Left = 48 + 8, Up = 48 + 12;
constexpr short Marker = 80;

// Stage 310: the lift waits in a gap of the upper floor, level with it (its
// top at y 320), and takes the player down to the lower floor (top 512); once
// he has walked on past x 704 it goes back up. Steps 64 px apart lead from the
// lower floor back up to the upper one: the lower step stands on the floor,
// two cells right of the upper one so that nothing hangs over the jump onto
// it, and a running jump clears the lift's gap on the way back to the hub.
const char* const Stage310Layout[] = {
    "################################################",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "B10............................................#",
    "####...####################....................#",
    "####...........................................#",
    "####.......................###.................#",
    "####...........................................#",
    "####............................###............#",
    "####............................###...........2C",
    "################################################",
    "################################################",
};
const DemoSpawn Stage310Spawns[] = {
    {5, 10, Band1 + 32, 0, 0},   // the lift, at its upper stop (x 176, y 336)
};

// Stage 302: a switch on the floor that the player presses by standing on it;
// two fixed spinners under the ceiling turning their beams opposite ways (both
// starting level, the direction of the cell to their right); a rider on the
// floor running between the marker cells 0 (turns it right) and 1 (turns it
// left) over its row; a pair of stage barriers across the way, one off and one
// on at first, so one of them always lets the player through.
const char* const Stage302Layout[] = {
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
    "B1..0.........................................2C",
    "################################################",
    "################################################",
};
const DemoSpawn Stage302Spawns[] = {
    {8, 13, Band1 + 22, 0, Up},            // switch, facing up
    {14, 1, Band1 + 21, 0, Down},          // fixed spinner, beams turning one way
    {15, 1, -1, 0, Right},                 // its beams' start direction
    {30, 1, Band1 + 21, 1, Down},          // fixed spinner, turning the other way
    {31, 1, -1, 0, Right},
    {20, 10, Band1 + 30, 3, Down},         // barrier, off first: rows 10-13
    {24, 10, Band1 + 31, 3, Down},         // barrier, on first
    {38, 13, Band1 + 21, 2, Up},           // rider on the floor, running right
    {35, 13, -1, 0, Marker + 0},           // where it turns right
    {43, 13, -1, 0, Marker + 1},           // where it turns left
};

// Stage 323: the great lift (its top at y 320 beside the upper ledge) carries
// the player down the shaft to y 3200, once: it stays at the bottom on later
// visits. An area barrier burns across the corridor at the shaft's foot.
// Both doors lead back to stage 302. The drone hatch, the gunship, the drop
// spawner and the cross turret wait over the block right of the shaft's top.
std::vector<std::string> Stage323Rows() {
    auto row = [](char left, char shaft, char right) {
        return std::string(14, left) + std::string(8, shaft) + std::string(26, right);
    };
    std::vector<std::string> rows;
    rows.push_back(std::string(48, '#'));
    for (int r = 1; r < 9; ++r) rows.push_back("#" + std::string(46, '.') + "#");
    rows.push_back("B1..0" + std::string(42, '.') + "#");
    // The ledge (columns 0-13) ends where the shaft (columns 14-21) begins.
    for (int r = 10; r < 95; ++r) rows.push_back(row('#', '.', '#'));
    // The corridor at the shaft's foot, to the door back to stage 302.
    for (int r = 95; r < 99; ++r) {
        std::string corridor = row('#', '.', '.');
        corridor[47] = '#';
        if (r == 98) corridor.replace(46, 2, "2C");
        rows.push_back(corridor);
    }
    rows.push_back(row('#', '.', '#'));
    rows.push_back(row('#', '.', '#'));
    rows.push_back(std::string(48, '#'));
    return rows;
}
const DemoSpawn Stage323Spawns[] = {
    {17, 10, Band1 + 32, 0, 0},       // the lift: moved to x 576, y 352 by its setup
    {30, 95, Band1 + 24, 3, Down},    // area barrier across the corridor: rows 95-98
    // Over the block right of the shaft's top: a drone hatch in the right wall
    // (facing left), a cross turret, a gunship and, under the ceiling, a drop
    // spawner raining dive bombers.
    {46, 5, Band1 + 16, 0, Left},
    {32, 6, Band1 + 28, 0, Right},
    {40, 2, Band1 + 25, 0, 0},     // there from the start
    {28, 1, Band1 + 27, 0, 1},
};

// Stage 509 of area 6: the lift of stage 310 between y 560 and 784, with
// steps back up from the lower floor.
const char* const Stage509Layout[] = {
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
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "B10............................................#",
    "####...####################....................#",
    "####.......................###.................#",
    "####...........................................#",
    "####..........................###..............#",
    "####...........................................#",
    "####.............................###...........#",
    "####...........................................#",
    "################################################",
    "################################################",
};
const DemoSpawn Stage509Spawns[] = {
    {5, 17, Band1 + 32, 0, 0},   // the lift, at its upper stop (x 176, y 560)
};

const DemoStage Stages[] = {
    {310, LayoutOf<Stage310Layout>, {-1, 27, 2, -1, -1}, Stage310Spawns, CountOf(Stage310Spawns)},
    {302, LayoutOf<Stage302Layout>, {-1, 10, 23, -1, -1}, Stage302Spawns, CountOf(Stage302Spawns)},
    {323, Stage323Rows, {-1, 2, 2, -1, -1}, Stage323Spawns, CountOf(Stage323Spawns)},
    {509, LayoutOf<Stage509Layout>, {-1, 1, -1, -1, -1}, Stage509Spawns, CountOf(Stage509Spawns)},
};

}  // namespace

DemoStageList DemoStagesOfArea4SetPieces() {
    return {Stages, CountOf(Stages)};
}
