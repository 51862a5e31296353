// Steps of the frame whose modules are not written yet.
#include "world/map_spawning.h"
#include "world/stage_scripts.h"

void RunStageScript() {
    // placeholder until the stage scripts exist
}

void SpawnMapEnemy(short, short, short) {
    // placeholder until map spawning exists
}

void SpawnMapEnemiesAroundView() {
    // placeholder until map spawning exists
}
