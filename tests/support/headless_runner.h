// Runs the game's real loops without a screen: the test clock, injected input
// from a script of key events, a fixed number of frames, then a closed window
// so that the program ends as it does for a player.
#pragma once

#include <cstdint>
#include <vector>

#include "shell/game_state.h"

struct ScriptedKeyEvent {
    // The frame whose input poll first sees the change. The platform clears
    // injected input when it starts, so events of frame 0 are seen from frame 1.
    int frame;
    int keyCode;     // DirectInput key code
    bool pressed;    // true pressed, false released
};

struct HeadlessRun {
    int frames = 0;                            // presented frames; the window closes in the last one
    std::vector<ScriptedKeyEvent> events;
    int checksumInterval = 0;                  // record the state every N frames (0 never)
    bool useTestClock = true;                  // false: the real clock paces the frames
    int framePeriodMs = -1;                    // >= 0 overrides the pacing period in every frame (0: no pacing)
    bool drawPixels = true;                    // false: draws change no pixels (long runs that check the state)
    // Above 0: every title cycle starts a new game at this stage and difficulty
    // instead of running the logo and the title screen, so a run does not
    // depend on what those screens do. 0: the title screens run as in the game.
    short startStageId = 1;
    short difficulty = 1;
    // Called once per presented frame with its number, before the window messages
    // are pumped: tests read and set state here.
    void (*onFrame)(int frame) = nullptr;
};

struct HeadlessResult {
    int exitCode = 0;
    int framesRun = 0;
    std::vector<std::uint32_t> checksums;      // entry i is the state at frame i x interval
    double seconds = 0.0;                      // wall-clock time of the run
    double framesPerSecond = 0.0;
    double worstFrameMs = 0.0;                 // longest wall-clock time between two frames
};

// OK (the shoot key of the default mapping) pressed and released every 10
// frames from fromFrame to toFrame, merged into the run's script in frame
// order: it reveals and closes a message window, such as the one the opening
// scene of a new game opens.
void AddOkPresses(HeadlessRun* run, int fromFrame, int toFrame);

// ResetGameState, then WinMain under the run's conditions. Leaves input
// injection off and the real clock on afterwards.
HeadlessResult RunHeadless(const HeadlessRun& run);

// The first frame whose recorded checksum differs from the reference, or -1
// when all checksums that both runs have agree (and the counts match).
int FirstMismatchFrame(const std::vector<std::uint32_t>& reference, const HeadlessResult& replay, int interval);
