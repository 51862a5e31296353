#include "world/player_shots.h"

const short PlayerShotGroupStart[PlayerShotGroupCount] = {0, 1, 97};
short PlayerShotEndMarks[PlayerShotGroupCount] = {0, 1, 97};

void UpdatePlayerShots(int) {
    // placeholder until the player shots exist
}

void DrawPlayerShot(int) {
    // placeholder until the player shots exist
}

void ResetPlayerShots() {
    // placeholder until the player shots exist: only the end marks
    for (int g = 0; g < PlayerShotGroupCount; ++g) PlayerShotEndMarks[g] = PlayerShotGroupStart[g];
}

void ShiftPlayerShots(int, int) {
    // placeholder until the player shots exist
}
