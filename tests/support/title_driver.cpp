#include "support/title_driver.h"

#include "platform/test_seams.h"
#include "screens/title_screen.h"
#include "state/input.h"
#include "state/stage_flow.h"

namespace {

constexpr int ReturnKey = KeyReturn;   // OK in every menu
constexpr int TapFrames = 2;    // a key is held this long
constexpr int GapFrames = 3;    // and let go this long before the next tap

struct TitleDriver {
    TitleChoice choice = TitleChoice::NewGame;
    short difficulty = 1;
    bool recording = false;
    std::vector<ScriptedKeyEvent> events;
    int heldKey = 0;    // the key of the tap under way (0 none)
    int heldFor = 0;
    int gapLeft = 0;    // frames left with every key let go after a tap
    bool loadOpened = false;
    int loadFrames = 0;
    int choiceFrame = -1;
};
TitleDriver T;

void Tap(int frame, int key) {
    InjectKey(key, true);
    T.events.push_back(ScriptedKeyEvent{frame + 1, key, true});
    T.heldKey = key;
    T.heldFor = 0;
}

// The tap under way goes on; false once the next may start.
bool TapUnderWay(int frame) {
    if (T.heldKey != 0) {
        if (++T.heldFor >= TapFrames) {
            InjectKey(T.heldKey, false);
            T.events.push_back(ScriptedKeyEvent{frame + 1, T.heldKey, false});
            T.heldKey = 0;
            T.gapLeft = GapFrames;
        }
        return true;
    }
    if (T.gapLeft > 0) {
        --T.gapLeft;
        return true;
    }
    return false;
}

int DownKey() { return static_cast<int>(DefaultKeyCodeOfAction[KeyActionDown]); }

// The key for this frame of the menu under the cursor, 0 to wait.
int MenuKey(int frame) {
    const TitleScreenState& s = TitleScreen;
    if (s.result == 0) return ReturnKey;              // the logo: skipped
    if (s.finished != 0) return 0;
    if (s.introOffset > 0) return ReturnKey;          // the intro: cut short
    if (s.framesInState < 2 || s.flashLevel > 244) return 0;
    if (s.state == TitleMainMenu) {
        if (T.loadOpened) {
            // The load screen runs inside the main menu's frame: OK on slot 1
            // once its list takes input.
            return ++T.loadFrames > 6 ? ReturnKey : 0;
        }
        const short want = T.choice == TitleChoice::NewGame ? 0 : 1;
        if (s.cursor != want) return DownKey();
        if (want == 1) T.loadOpened = true;
        return ReturnKey;
    }
    if (s.state == TitleDifficulty) {
        if (s.cursor != T.difficulty) return DownKey();
        if (T.choiceFrame < 0) T.choiceFrame = frame;
        return ReturnKey;
    }
    return 0;
}

}  // namespace

void BeginTitleDriver(TitleChoice choice, short difficulty, bool recording) {
    T = TitleDriver{};
    T.choice = choice;
    T.difficulty = difficulty;
    T.recording = recording;
}

void TitleDriverFrame(int frame) {
    if (!T.recording) return;
    if (TapUnderWay(frame)) return;
    if (StageAssetsLoaded != 0) return;
    const int key = MenuKey(frame);
    if (key == 0) return;
    if (T.loadOpened && key == ReturnKey && T.loadFrames > 6 && T.choiceFrame < 0) T.choiceFrame = frame;
    Tap(frame, key);
}

const std::vector<ScriptedKeyEvent>& TitleDriverEvents() { return T.events; }
int TitleDriverChoiceFrame() { return T.choiceFrame; }
