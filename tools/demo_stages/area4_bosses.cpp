// The airships of stage 317, between the bosses of area 4. The chain of the
// bosses runs 327 -> 307 -> 315 -> 317 -> 320 (one file each); each stage
// leads back the way it was entered.
#include "demo_stages/demo_stages.h"

namespace {

// Stage 317, the airship crossing: one long field under an open sky. An
// invisible spawner at the right end sends a convoy of five airships to the
// left across the whole stage as it starts (the map is just wide enough for
// all five, 913.92 px apart) and one more at its interval; they
// fly high enough (row 6) for the player to walk beneath them from the door on
// the left to the exit on the right, and low enough to be shot at with the jet
// pack. A stage start (checkpoint 0) beside the left door lets a game or a
// replay begin here.
constexpr int Stage317Width = 106;
constexpr int AirshipSpawnerColumn = 104;
constexpr int AirshipRow = 6;

std::vector<std::string> Stage317Rows() {
    std::vector<std::string> rows;
    rows.push_back(std::string(Stage317Width, '#'));
    for (int r = 1; r < 14; ++r) rows.push_back("#" + std::string(Stage317Width - 2, '.') + "#");
    rows[13][0] = 'B';
    rows[13][1] = '1';
    rows[13][4] = '0';
    rows[13][Stage317Width - 2] = '2';
    rows[13][Stage317Width - 1] = 'C';
    // Two low mounds to cross on the way.
    const char* mound = "/##\\";
    for (int start : {36, 70}) {
        for (int i = 0; i < 4; ++i) rows[13][start + i] = mound[i];
    }
    rows.push_back(std::string(Stage317Width, '#'));
    rows.push_back(std::string(Stage317Width, '#'));
    return rows;
}

// Kind 31 of stage 317 (band 2, 31 + 128): the airship spawner.
const DemoSpawn Stage317Spawns[] = {
    {AirshipSpawnerColumn, AirshipRow, 31 + 128, 0, 0},
};

const DemoStage Stages[] = {
    {317, Stage317Rows, {-1, 15, 20, -1, -1}, Stage317Spawns, CountOf(Stage317Spawns)},
};

}  // namespace

DemoStageList DemoStagesOfArea4Bosses() {
    return {Stages, CountOf(Stages)};
}
