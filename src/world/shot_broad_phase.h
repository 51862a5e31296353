// The broad phase of the player shot hit tests: which live shots can have any
// effect on a target whose hit circles lie in a given box. Built lazily from the
// shot table once after every change of the shots (the shot update, spawning,
// clearing, the world shift), it keeps each shot's bounding box in a 64 x 64
// grid of bit sets, so a target only walks the shots near it, in slot order.
// Code that moves, fires or turns player shots outside those calls must call
// InvalidateShotBroadPhase; debug builds stop with a message when a query finds
// the shots changed behind the broad phase's back.
#pragma once

#include <cstdint>

constexpr int ShotSetWords = 4;   // 194 slots, one bit each

struct ShotSet {
    std::uint64_t words[ShotSetWords];
};

// Which circles of a shot a target tests: enemies and parts stop at the first
// radius below 1; missiles stop only at a radius of exactly 0.
enum class ShotCircleRule { BelowOne, ExactlyZero };

void ResetShotBroadPhase();
void InvalidateShotBroadPhase();
// The plain loop over every shot instead (kept for the equivalence tests).
void SetShotBroadPhaseEnabled(bool enabled);
bool ShotBroadPhaseEnabled();

// Every shot that may affect a target whose hit circles all lie inside
// [x0, x1] x [y0, y1]: the live colliding shots whose circles reach into the
// box, and every live line shot and every shot searching for a target wherever
// they are. Without the broad phase (or for a box that is not finite), every
// live colliding shot.
void ShotCandidates(ShotCircleRule rule, double x0, double y0, double x1, double y1, ShotSet* out);
