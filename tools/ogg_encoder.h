// Ogg Vorbis encoding for the demo music and for tests that need an Ogg file.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// Encodes frames samples per channel; sample(channel, index) is called in
// index order. Returns the file's bytes, empty when the encoder refuses the setup.
std::vector<std::uint8_t> EncodeOggVorbis(int channels, int rate, float quality, int serial, int frames,
                                          const std::function<float(int channel, int index)>& sample);

// The encoded file with its long blocks declared as 8192 samples, the largest a
// Vorbis stream may have (the encoder never makes them): each decoded packet then
// yields up to 4096 frames. The file's first page must hold only the
// identification header, as EncodeOggVorbis writes it.
std::vector<std::uint8_t> WithLongBlocksOf8192(std::vector<std::uint8_t> ogg);
