/*
 * Turns the frame counters of pad actions and the RETURN key into menu presses, repeats and cursor
 * moves. A counter of 1 marks a fresh press, so holding a button triggers OK or CANCEL once. Both
 * cursor functions share StepCursor, which applies the repeat rule and wraps at the ends.
 */
#include "screens/menu_buttons.h"

#include "state/input.h"
#include "state/sound.h"
#include "state/stage_flow.h"

namespace {

constexpr int RowCursorColumns = 6;

int DirectionCounter(int padAction) {
    return PadCounterOf(PadSlotOfAction[padAction]);
}

short StepCursor(int cursor, int count, int lowerAction, int higherAction) {
    int step = 0;
    if (IsMenuDirectionRepeat(lowerAction)) {
        step = -1;
    } else if (IsMenuDirectionRepeat(higherAction)) {
        step = 1;
    }
    if (step != 0) {
        RequestSoundEffect(SoundMenuCursor);
        cursor += step;
    }
    // An empty menu gives 0 here, before % would divide by zero.
    if (count <= 0) {
        return 0;
    }
    // In C++ % keeps the sign of the dividend: up from row 0 of 3 gives -1 and needs count added
    // to reach 2, while down from 2 gives 3, which becomes 0.
    cursor %= count;
    if (cursor < 0) {
        cursor += count;
    }
    return static_cast<short>(cursor);
}

}  // namespace

bool IsMenuOk() {
    return IsMenuOkPad() || KeyHoldCounters[KeyReturn] == 1;
}

bool IsMenuOkPad() {
    return PadCounterOf(PadSlotOfAction[PadActionShoot]) == 1;
}

bool IsMenuCancel() {
    return PadCounterOf(PadSlotOfAction[PadActionJump]) == 1;
}

bool IsMenuDirectionRepeat(int padAction) {
    const int counter = DirectionCounter(padAction);
    return counter == 1 || counter > MenuRepeatDelay;
}

bool IsMenuDirectionPressed(int padAction) {
    return DirectionCounter(padAction) == 1;
}

int MenuHorizontalStep() {
    if (IsMenuDirectionPressed(PadActionLeft)) {
        return -1;
    }
    return IsMenuDirectionPressed(PadActionRight) ? 1 : 0;
}

bool IsMenuDirectionHeld(int padAction) {
    return DirectionCounter(padAction) > 0;
}

short MoveMenuCursor(short cursor, int rows) {
    return StepCursor(cursor, rows, PadActionUp, PadActionDown);
}

short MoveRowCursor() {
    const int column = MenuSubCursor >= RowCursorColumns ? RowCursorColumns - 1 : MenuSubCursor;
    return StepCursor(column, RowCursorColumns, PadActionLeft, PadActionRight);
}
