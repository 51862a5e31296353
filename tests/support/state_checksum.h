// A checksum of the game state, for replays: equal inputs give equal checksums.
#pragma once

#include <cstdint>

// Covers the stage flow, the counters, input, options, the HUD timers, the
// progress state, the random generator, the player, weapons and camera, and
// every field of every pool record (free ones too), so that a fault in any of
// them shows at the first frame it happens.
std::uint32_t ComputeGameStateChecksum();
