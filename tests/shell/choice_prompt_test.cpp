// The YES/NO prompt as tables of input sequences: the answers, the cursor and the sounds.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "screens/choice_prompt.h"
#include "screens/pause_menus.h"
#include "state/input.h"
#include "state/options.h"
#include "state/sound.h"

namespace {

// Hold counters of one frame.
struct Input {
    // For each counter 0 means let go, 1 just pressed and a larger number held for longer; only a
    // 1 acts as a new press.
    int up = 0;
    int down = 0;
    int ok = 0;
    int cancel = 0;
    int escape = 0;
    int enter = 0;
};

class ChoicePromptTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetInputMappingState();
        ResetSoundState();
        ResetChoicePrompt();
        SoundVolume = 100;
        // Invented handles 900 to 902 cover the three sounds the table checks, so no sound file is
        // loaded.
        for (int i = 0; i < 3; ++i) SoundEffectHandles[i] = 900 + i;
    }
    void TearDown() override {
        ResetInputMappingState();
        ResetSoundState();
        ResetChoicePrompt();
        KeysReleasedLatch = 0;
        QuitDialogOpen = 0;
    }
    // Overwrites all six counters, so a field left at 0 releases that key in this frame. Pad
    // actions go through the slot mapping that SetUp has reset, while ESC and RETURN are set
    // directly as keys.
    static void Apply(const Input& in) {
        ButtonHoldCounters[PadSlotOfAction[PadActionUp]] = in.up;
        ButtonHoldCounters[PadSlotOfAction[PadActionDown]] = in.down;
        ButtonHoldCounters[PadSlotOfAction[PadActionShoot]] = in.ok;
        ButtonHoldCounters[PadSlotOfAction[PadActionJump]] = in.cancel;
        KeyHoldCounters[KeyEscape] = in.escape;
        KeyHoldCounters[KeyReturn] = in.enter;
    }
};

TEST_F(ChoicePromptTest, InputSequencesGiveTheirAnswersCursorsAndSounds) {
    struct Case {
        const char* name;
        std::vector<Input> frames;
        // One result per frame: -1 while the prompt is still open, 0 for YES, 1 for NO and -2 for
        // cancelled.
        std::vector<short> results;
        short cursor;
        int sound;   // the sound requested by the last frame, -1 none
    };
    Input up;
    up.up = 1;
    Input down;
    down.down = 1;
    Input ok;
    ok.ok = 1;
    Input enter;
    enter.enter = 1;
    Input cancel;
    cancel.cancel = 1;
    Input escape;
    escape.escape = 1;
    Input escapeHeld;
    escapeHeld.escape = 7;
    Input upHeld;
    upHeld.up = 30;
    Input okHeld;
    okHeld.ok = 2;
    // Only moving the cursor waits for the keys to be released; OK, RETURN and ESC work in the
    // first frame. In the YES case the empty frame allows movement, up takes the cursor from 1 to
    // 0, and OK returns 0 with sound 1, where NO gives sound 2.
    const Case cases[] = {
        {"opened on NO and confirmed at once", {ok}, {1}, 1, 2},
        {"RETURN confirms too", {enter}, {1}, 1, 2},
        {"up after the keys were let go, then OK: YES", {{}, up, {}, ok}, {-1, -1, -1, 0}, 0, 1},
        {"a held direction from before the prompt does not move it", {upHeld, upHeld, upHeld}, {-1, -1, -1}, 1, -1},
        {"released, then moved", {upHeld, {}, up}, {-1, -1, -1}, 0, 0},
        {"down wraps from NO to YES", {{}, down}, {-1, -1}, 0, 0},
        {"CANCEL", {{}, cancel}, {-1, -2}, 1, 2},
        {"ESC just pressed", {escape}, {-2}, 1, 2},
        {"ESC held is no new press", {escapeHeld}, {-1}, 1, -1},
        {"OK held is no new press", {okHeld}, {-1}, 1, -1},
    };
    for (const Case& c : cases) {
        // Every case opens on NO with the release latch at 0, so a direction held from before is
        // ignored until a frame without it.
        DialogCursor = 1;
        KeysReleasedLatch = 0;
        QuitDialogOpen = 1;
        std::vector<short> results;
        for (const Input& in : c.frames) {
            // Cleared before each frame, so only the last frame's request is left to check and an
            // earlier sound's cooldown cannot affect it.
            std::memset(SoundRequestFlags, 0, sizeof SoundRequestFlags);
            std::memset(SoundCooldowns, 0, sizeof SoundCooldowns);
            Apply(in);
            results.push_back(UpdateChoicePrompt());
        }
        EXPECT_EQ(results, c.results) << c.name;
        EXPECT_EQ(DialogCursor, c.cursor) << c.name;
        for (int sound = 0; sound < 3; ++sound) {
            EXPECT_EQ(SoundRequestFlags[sound], sound == c.sound ? 1 : 0) << c.name << ": sound " << sound;
        }
        // Cancelling counts as an answer too. Any answer closes the dialog and clears the latch,
        // so the next prompt waits for a release again.
        const bool answered = results.back() != -1;
        EXPECT_EQ(QuitDialogOpen, answered ? 0 : 1) << c.name;
        if (answered) {
            EXPECT_EQ(KeysReleasedLatch, 0) << c.name;
        }
    }
}

}  // namespace
