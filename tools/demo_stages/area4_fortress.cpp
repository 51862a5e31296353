// Stage 315, the flying fortress, behind door 2 of stage 307; door 2 leads on
// to the airships of stage 317.
#include "demo_stages/demo_stages.h"

namespace {

constexpr int Width = 60;
constexpr int Height = 100;
constexpr int FloorRow = 94;        // the arena's floor, its top at y 3008
constexpr int ShaftLeft = 53;       // the elevator shaft, columns 53-57
constexpr int ShaftRight = 57;
constexpr int StepLeft = 49;        // the step beside the shaft, columns 49-52
constexpr int TopRow = 17;          // the way out at the top: rows 17-18

// The arena at the bottom of a tall hall: the player arrives at the left
// (checkpoint 1 from stage 307, checkpoint 0 when a game starts here), walks
// along a row of pedestals and meets the fortress, which flies in from the
// right; the boss gate (column 2) drops behind him. A wall of breakable blocks
// hangs from the ceiling at the left (columns 4-5, rows 80-89), where the
// fortress's ram charge ends. At the right the elevator waits in a pit below
// the floor; once the fortress is beaten it rises to the floor and carries the
// player up the shaft to the ledge at the top, with door 2 (and checkpoint 2,
// the arrival from stage 317) beside it.
std::vector<std::string> FortressRows() {
    std::vector<std::string> rows(Height, std::string(Width, '#'));
    for (int r = 80; r < FloorRow; ++r) {
        for (int c = 1; c <= ShaftRight; ++c) rows[r][c] = '.';
    }
    // The shaft and the way out reach a little above the ledge: the elevator
    // stops past it, and the player steps off to the right and drops onto it.
    for (int r = TopRow - 3; r < Height - 1; ++r) {
        for (int c = ShaftLeft; c <= ShaftRight; ++c) rows[r][c] = '.';
    }
    // A step beside the shaft: the elevator stops a little above the floor,
    // within a jump from it.
    for (int c = StepLeft; c < ShaftLeft; ++c) rows[FloorRow - 1][c] = '#';
    for (int r = TopRow - 3; r <= TopRow; ++r) rows[r][58] = '.';
    rows[TopRow + 1][58] = '2';
    rows[TopRow + 1][59] = 'C';
    rows[FloorRow - 1][0] = 'B';
    rows[FloorRow - 1][4] = '1';
    rows[FloorRow - 1][5] = '0';
    return rows;
}

// Stage kinds 30 boss, 31 wall blocks (band 3, where the fortress's claw and
// ram look for them), 32 boss gate, 33 elevator. The armoury before the fight,
// pedestals (kind 12 + 64) along the floor: the machine gun (item 5) and four
// more of it, and four life-ups (item 2); area flags 30-38 keep
// each taken.
const DemoSpawn Stage315Spawns[] = {
    {2, 92, 64 + 32, 0, 0},
    {34, 88, 64 + 30, 0, 0},
    {55, 97, 64 + 33, 0, 0},
    {7, 93, 64 + 12, 5, 80 + 30},
    {8, 93, 64 + 12, 2, 80 + 31},
    {9, 93, 64 + 12, 5, 80 + 32},
    {10, 93, 64 + 12, 2, 80 + 33},
    {11, 93, 64 + 12, 5, 80 + 34},
    {12, 93, 64 + 12, 2, 80 + 35},
    {13, 93, 64 + 12, 5, 80 + 36},
    {14, 93, 64 + 12, 2, 80 + 37},
    {15, 93, 64 + 12, 5, 80 + 38},
    {4, 80, 192 + 31, 0, 0}, {5, 80, 192 + 31, 0, 0}, {4, 81, 192 + 31, 0, 0}, {5, 81, 192 + 31, 0, 0},
    {4, 82, 192 + 31, 0, 0}, {5, 82, 192 + 31, 0, 0}, {4, 83, 192 + 31, 0, 0}, {5, 83, 192 + 31, 0, 0},
    {4, 84, 192 + 31, 0, 0}, {5, 84, 192 + 31, 0, 0}, {4, 85, 192 + 31, 0, 0}, {5, 85, 192 + 31, 0, 0},
    {4, 86, 192 + 31, 0, 0}, {5, 86, 192 + 31, 0, 0}, {4, 87, 192 + 31, 0, 0}, {5, 87, 192 + 31, 0, 0},
    {4, 88, 192 + 31, 0, 0}, {5, 88, 192 + 31, 0, 0}, {4, 89, 192 + 31, 0, 0}, {5, 89, 192 + 31, 0, 0},
};

const DemoStage Stages[] = {
    {315, FortressRows, {0, 7, 17, -1, -1}, Stage315Spawns, CountOf(Stage315Spawns)},
};

}  // namespace

DemoStageList DemoStagesOfStage315() {
    return {Stages, CountOf(Stages)};
}
