// The FMF fuzz entry: a map file's bytes through the reader and the stage,
// background, area map and cell decoders, then as a stage's maps through the
// stage loader and the tile queries on the decoded layers. Shared by the
// libFuzzer target and the replay test.
#pragma once

#include <cstddef>
#include <cstdint>

// 1 when the bytes were a readable map (and were decoded), 0 otherwise, -1
// when the scratch file could not be written.
int RunFmfFuzzInput(const std::uint8_t* data, std::size_t size);
