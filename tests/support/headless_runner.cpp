/*
 * Runs the whole program through WinMain while a hook on frame presentation drives it. RunHeadless
 * sets the clock, input and drawing, points the one Active record at the caller's run and its own
 * result, and blocks until WinMain returns. Meanwhile OnPresentFrame reads and fills that record
 * once per presented frame. Because Active is shared, one run goes at a time, and the script is
 * consumed front to back, so its events must be in frame order.
 */
#include "support/headless_runner.h"

#include <algorithm>
#include <chrono>

#include "platform/test_seams.h"
#include "saves/result_files.h"
#include "saves/save_slots.h"
#include "screens/choice_prompt.h"
#include "screens/hud.h"
#include "screens/message_window.h"
#include "screens/option_menus.h"
#include "screens/pause_menus.h"
#include "screens/title_screen.h"
#include "shell/game_state.h"
#include "shell/main_loop.h"
#include "shell/stage_loading.h"
#include "state/difficulty.h"
#include "state/input.h"
#include "state/options.h"
#include "state/presentation.h"
#include "state/progress.h"
#include "state/sound.h"
#include "state/stage_flow.h"
#include "state/stage_sprites.h"
#include "support/state_checksum.h"
#include "system/files.h"
#include "world/camera.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/scene_background.h"
#include "world/weapons.h"

namespace {

using Clock = std::chrono::steady_clock;

// The hooks are plain functions without a context argument, so what they need of the current run
// lives here. Both pointers are borrowed from RunHeadless and are null outside a run.
struct ActiveRun {
    const HeadlessRun* run = nullptr;
    HeadlessResult* result = nullptr;
    int frame = 0;
    std::size_t nextEvent = 0;
    Clock::time_point lastFrame;
};

ActiveRun Active;

// Stops at the first event of a later frame, so an event out of order would hold back those behind
// it.
void ApplyEventsOfFrame(int frame) {
    const auto& events = Active.run->events;
    while (Active.nextEvent < events.size() && events[Active.nextEvent].frame <= frame) {
        const ScriptedKeyEvent& event = events[Active.nextEvent];
        InjectKey(event.keyCode, event.pressed);
        ++Active.nextEvent;
    }
}

void OnPresentFrame() {
    const int frame = Active.frame;
    if (frame == 0) {
        // Starting the platform clears the injected input; the script is
        // replayed from its start so the events of frame 0 hold from frame 1 on.
        EnableInputInjection(true);
        Active.nextEvent = 0;
    }
    const auto now = Clock::now();
    const double frameMs = std::chrono::duration<double, std::milli>(now - Active.lastFrame).count();
    Active.result->worstFrameMs = std::max(Active.result->worstFrameMs, frameMs);
    Active.lastFrame = now;

    if (Active.run->onFrame != nullptr) {
        Active.run->onFrame(frame);
    }
    // Taken after onFrame, so a state change made by the test is part of the checksum. Over frames
    // 0 to 99 an interval of 30 records at 0, 30, 60 and 90.
    if (Active.run->checksumInterval > 0 && frame % Active.run->checksumInterval == 0) {
        Active.result->checksums.push_back(ComputeGameStateChecksum());
    }
    if (Active.run->framePeriodMs >= 0) {
        FramePeriodMs = static_cast<short>(Active.run->framePeriodMs);
    }
    // From here the counter names the coming frame: with frames = 3 the window closes in the hook
    // of frame 2.
    ++Active.frame;
    Active.result->framesRun = Active.frame;
    if (Active.frame >= Active.run->frames) {
        SimulateWindowClose();
    }
    ApplyEventsOfFrame(Active.frame);
}

// A new game at the run's stage and difficulty, as the title screen starts one.
int StartRunGame() {
    RestartFlag = 0;
    ConfigResetPending = 0;
    CurrentSaveSlot = -1;
    Difficulty = Active.run->difficulty;
    CurrentStageId = Active.run->startStageId;
    return 1;
}

}  // namespace

void AddOkPresses(HeadlessRun* run, int fromFrame, int toFrame) {
    constexpr int KeyOk = 79;
    // From 0 to 25 this presses at 0, 10 and 20 and releases at 5, 15 and 25, so the last release
    // can fall on or after toFrame.
    for (int f = fromFrame; f < toFrame; f += 10) {
        run->events.push_back({f, KeyOk, true});
        run->events.push_back({f + 5, KeyOk, false});
    }
    // The script is read in frame order.
    std::stable_sort(run->events.begin(), run->events.end(),
                     [](const ScriptedKeyEvent& a, const ScriptedKeyEvent& b) { return a.frame < b.frame; });
}

HeadlessResult RunHeadless(const HeadlessRun& run) {
    HeadlessResult result;
    ResetGameState();
    if (run.useTestClock) {
        UseTestClock(0);
    } else {
        UseRealClock();
    }
    EnableInputInjection(true);
    InjectAllKeysUp();
    InjectPadButtons(0);
    InjectPadHat(-1);
    InjectXInputDpad(false, false, false, false);
    InjectPadConnected(false);
    SetPixelDrawing(run.drawPixels);

    Active = ActiveRun{};
    Active.run = &run;
    Active.result = &result;
    ApplyEventsOfFrame(0);
    PresentFrameHookFunction = OnPresentFrame;
    TitleMenuReplacement = run.startStageId > 0 ? StartRunGame : nullptr;
    // The hook closes the window only after a presented frame, so a run of no frames has to close
    // it beforehand.
    if (run.frames <= 0) {
        SimulateWindowClose();
    }

    const auto start = Clock::now();
    // The first frame is timed from here, so worstFrameMs also covers the program's start.
    Active.lastFrame = start;
    result.exitCode = WinMain();
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    result.framesPerSecond = result.seconds > 0.0 ? result.framesRun / result.seconds : 0.0;

    // The hooks go before Active is cleared, since both would follow its null pointers.
    PresentFrameHookFunction = nullptr;
    TitleMenuReplacement = nullptr;
    Active = ActiveRun{};
    InjectAllKeysUp();
    EnableInputInjection(false);
    SetPixelDrawing(true);
    UseRealClock();
    return result;
}

int FirstMismatchFrame(const std::vector<std::uint32_t>& reference, const HeadlessResult& replay, int interval) {
    const std::size_t common = std::min(reference.size(), replay.checksums.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (reference[i] != replay.checksums[i]) {
            return static_cast<int>(i) * interval;
        }
    }
    // One run recorded more: with 5 and 4 agreeing checksums at interval 60, the result is 240,
    // the first frame only one of them has.
    if (reference.size() != replay.checksums.size()) {
        return static_cast<int>(common) * interval;
    }
    return -1;
}
