// The FMF fuzz entry: a map file's bytes through the reader and the stage,
// background, area map and cell decoders. Shared by the libFuzzer target and the replay test.
#pragma once

#include <cstddef>
#include <cstdint>

// 1 when the bytes were a readable map (and were decoded), 0 otherwise, -1
// when the scratch file could not be written.
int RunFmfFuzzInput(const std::uint8_t* data, std::size_t size);
