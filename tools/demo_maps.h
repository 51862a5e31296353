// Demo stage maps: a small playable stage set in every area, written as FMF
// files under rootFolder/data_noenc/map/ (easy and hard folders, the easy
// variant where the loader reads one, background maps and area maps).
#pragma once

// 0 on success, -1 when a file could not be written.
int WriteDemoMaps(const char* rootFolder);

// A plain one-screen stage (floor, walls, checkpoint 0) for each given stage id,
// in both folders and as the easy variant, with every background map of its
// area; for tests that run stages the demo set does not have. 0 or -1.
int WritePlainStageMaps(const char* rootFolder, const short* stageIds, int count);
