// A replay fixture file: the stage and difficulty to start from, the frames to
// run, the checksum interval, the frame of the weapon grant, the key events and
// the recorded checksums ("stage", "difficulty", "frames", "interval", "grant",
// "event FRAME KEY down|up", "checksum FRAME HEX" lines; "#" starts a comment).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/headless_runner.h"

struct ReplayFixture {
    int stage = 0;
    int difficulty = -1;
    int frames = 0;
    int interval = 0;
    int grantFrame = -1;
    std::vector<ScriptedKeyEvent> events;
    std::vector<std::uint32_t> checksums;
    std::vector<std::string> lines;   // everything but the checksums, to rewrite the file
};

// False when the file cannot be read or lacks the stage, difficulty, frames or interval.
bool ReadReplayFixture(const std::string& path, ReplayFixture* out);

// Rewrites the fixture file: its lines as read, then one checksum line per
// recorded state (frame i x interval). False when the file cannot be written.
bool WriteReplayFixture(const std::string& path, const ReplayFixture& fixture,
                        const std::vector<std::uint32_t>& checksums);

// The lines of a fixture recorded by the route driver on NORMAL: a comment
// naming where the walk starts (e.g. "stage 201") and its test file, the
// stage, difficulty, frames and interval, then one line per key event.
void SetRouteWalkLines(ReplayFixture* fixture, const std::string& from, const std::string& testFile);

// The fixture's "grant" frame: every weapon at level 2 with full energy.
void GrantReplayWeapons();
