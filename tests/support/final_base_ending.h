// The scripted player of the end of the game on the demo data, from the foot
// of the final base 523 to the ending screen: FinalBaseRoute in 523 until the
// base boss breaks; no key at all through the collapse and the escape 524,
// whose run the game plays by itself; in the ending stage 526 nothing until
// its closing message opens, then OK pressed and let go every 10 frames,
// which closes the message; no key on the ending screen.
//
// Use: one FinalBaseEnding per run; call Frame() from the run's onFrame in
// every frame from the first frame of 523 on (frames whose stage assets are
// not loaded are skipped by it, except on the ending screen).
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "shell/stage_loading.h"
#include "state/message_text.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/final_base_route.h"
#include "support/headless_runner.h"

struct FinalBaseEnding {
    FinalBaseRoute route;
    int fightOverAt = -1;   // the run frame in which the base boss started to die
    int messageAt = -1;     // the run frame in which the closing message of 526 opened

    // Keeps every key change as a scripted event, for a replay.
    void KeepEvents(std::vector<ScriptedKeyEvent>* events) { route.events = events; }

    static bool OnEndingScreen() { return CurrentStageId == 0 && StageExitReason == ExitReasonGameComplete; }

    // OK pressed and let go every 10 frames.
    static int TapOk(int frame) { return frame / 5 % 2 == 0 ? FinalBaseRoute::Shoot : 0; }

    void Frame(int frame) {
        route.frame = frame;
        if (OnEndingScreen()) {
            route.Release();
            return;
        }
        if (StageAssetsLoaded == 0) return;
        switch (CurrentStageId) {
        case 523:
            if (!route.Step() && fightOverAt < 0) fightOverAt = frame;
            break;
        case 526:
            if (messageAt < 0 && MessageWindowOpen == 1) messageAt = frame;
            route.Hold(messageAt >= 0 ? TapOk(frame) : 0);
            break;
        default:
            route.Release();
            break;
        }
    }
};

// What the game held as the ending screen opened, and how long it has run.
struct EndingScreenNote {
    int at = -1;                 // the run frame of its first frame
    int frames = 0;              // its frames seen
    short stageBefore = 0;       // the stage that was left into it
    unsigned int playTime = 0;
    short items = 0;
    short mapPercent = 0;

    // Call in every run frame; true in the frames of the ending screen.
    bool Frame(int frame) {
        if (!FinalBaseEnding::OnEndingScreen()) return false;
        if (at < 0) {
            at = frame;
            stageBefore = PreviousStageId;
            playTime = PlayTime;
            items = ItemsCollected;
            mapPercent = ComputeMapPercent(0);
        }
        ++frames;
        return true;
    }
};

// The numbers of a results file, in order.
inline std::vector<long long> ResultNumbers(const std::string& text) {
    std::istringstream in(text);
    std::vector<long long> numbers;
    for (long long value = 0; in >> value;) numbers.push_back(value);
    return numbers;
}
