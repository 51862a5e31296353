// Small blank stage maps, so that the real stage loader finds a map for every
// stage a test enters.
#pragma once

// Writes an empty background map and main map (all cells 0) for each stage id,
// at the paths the loader uses for the NORMAL difficulty, under the working directory.
void WriteBlankStageMaps(const short* stageIds, int count);
