// The player's shots: 194 slots in three groups (0 the drill, 1-96 fired shots,
// 97-193 blasts, trails and the dash).
#pragma once

constexpr int PlayerShotSlotCount = 194;
constexpr int PlayerShotGroupCount = 3;
extern const short PlayerShotGroupStart[PlayerShotGroupCount];

// One past the highest slot in use of each group.
extern short PlayerShotEndMarks[PlayerShotGroupCount];

void UpdatePlayerShots(int group);
void DrawPlayerShot(int slot);
void ResetPlayerShots();
// Adds the world shift to the live shots of slots first..end-1.
void ShiftPlayerShots(int first, int end);
