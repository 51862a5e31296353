/*
 * Runs a two-entry question one frame at a time, and on an answer closes the dialog and clears the
 * latch for the next one.
 */
#include "screens/choice_prompt.h"

#include "screens/menu_buttons.h"
#include "screens/pause_menus.h"
#include "state/input.h"
#include "state/sound.h"

short DialogCursor = 1;

short UpdateChoicePrompt() {
    // The cursor moves only once the direction that opened the question was let go.
    if (KeysReleasedLatch == 1) {
        DialogCursor = MoveMenuCursor(DialogCursor, 2);
    }
    // Tested after the move, so a release takes effect from the next frame.
    if (!IsMenuDirectionHeld(PadActionUp) && !IsMenuDirectionHeld(PadActionDown)) {
        KeysReleasedLatch = 1;
    }
    // Cancel comes before OK, so pressing both cancels.
    if (KeyHoldCounters[KeyEscape] == 1 || IsMenuCancel()) {
        KeysReleasedLatch = 0;
        QuitDialogOpen = 0;
        RequestSoundEffect(SoundMenuCancel);
        return ChoiceCancelled;
    }
    if (IsMenuOk()) {
        KeysReleasedLatch = 0;
        QuitDialogOpen = 0;
        // NO sounds like a cancel.
        RequestSoundEffect(DialogCursor == 0 ? SoundMenuOk : SoundMenuCancel);
        return DialogCursor;
    }
    return ChoiceUndecided;
}

void ResetChoicePrompt() {
    DialogCursor = 1;
}
