// A checksum of the game state, for replays: equal inputs give equal checksums.
#pragma once

#include <cstdint>

// Covers the shell state (stage flow, counters, input, options, HUD timers)
// and the world values the shell keeps; extended as the world grows.
std::uint32_t ComputeGameStateChecksum();
