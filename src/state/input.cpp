/*
 * Turns the keyboard and one pad into hold counters, from which callers read presses and holds.
 * PollInput counts the keys first, then the pad slots, and last merges the mapped keys into the
 * slots, so a reader of a slot need not care which device was used. GetActionCounter goes from a
 * play action through PadSlotOfAction to a merged slot, unless scripted input takes its place. The
 * two mapping tables can be changed at run time, so codes and slots taken from them are
 * range-checked before they index a counter array.
 */
#include "state/input.h"

#include <algorithm>
#include <cstring>

#include "platform/platform.h"

int KeyHoldCounters[KeyCodeCount];
int ButtonHoldCounters[PadSlotCount];
std::uint32_t KeyCodeOfAction[KeyActionCount] = {30, 17, 32, 31, 79, 80, 81, 16, 18, 57, 25, 50, 29};
std::uint32_t PadSlotOfAction[PadActionCount] = {1, 3, 2, 0, 4, 6, 9, 10, 11, 8, 5, 7};
short ScriptedInputMode = 0;
short ScriptedButtons[PlayActionCount];

const std::uint32_t DefaultKeyCodeOfAction[KeyActionCount] = {
    30, 17, 32, 31, 79, 80, 81, 16, 18, 57, 25, 50, 29,
};
const std::uint32_t DefaultPadSlotOfAction[PadActionCount] = {
    1, 3, 2, 0, 4, 6, 9, 10, 11, 8, 5, 7,
};

namespace {

constexpr int PadNumber = 1;

// One released frame drops the count to 0, so the next press starts again at 1. At 9999 it stays
// there, and a long hold neither overflows nor passes through 1 a second time.
int CountHeld(int counter, bool held) {
    if (!held) {
        return 0;
    }
    return counter < HoldCounterCap ? counter + 1 : HoldCounterCap;
}

// The three hat directions (hundredths of a degree) that press each direction slot.
constexpr int HatDirectionsOfSlot[4][3] = {
    {13500, 18000, 22500},   // down
    {22500, 27000, 31500},   // left
    {4500, 9000, 13500},     // right
    {31500, 0, 4500},        // up
};

// The longer hold wins: a pad count of 3 and a key count of 10 leave 10. A slot of 16 or more is
// ignored, which lets an action have no pad slot.
void MergeKeyIntoSlot(int keyCount, std::uint32_t slot) {
    if (slot >= PadSlotCount) {
        return;
    }
    int& counter = ButtonHoldCounters[slot];
    if (counter != 0 || keyCount != 0) {
        counter = std::max(counter, keyCount);
    }
}

}  // namespace

int KeyCounterOf(std::uint32_t code) {
    return code < KeyCodeCount ? KeyHoldCounters[code] : 0;
}

bool IsQuitKeyOrEscHeld() {
    return KeyCounterOf(KeyCodeOfAction[KeyActionReset]) != 0 || KeyHoldCounters[KeyEscape] != 0;
}

int PadCounterOf(std::uint32_t slot) {
    return slot < PadSlotCount ? ButtonHoldCounters[slot] : -1;
}

void PollInput(int mergeDirectionKeys) {
    unsigned char keys[KeyCodeCount] = {};
    ReadKeyboard(keys);
    for (int code = 0; code < KeyCodeCount; ++code) {
        KeyHoldCounters[code] = CountHeld(KeyHoldCounters[code], keys[code] != 0);
    }

    // A failed read must set the hats to -1, because the zeros left by the initializer would mean
    // the direction up.
    PadRawState raw{};
    if (ReadPadRawState(PadNumber, &raw) != 0) {
        for (int& hat : raw.hats) {
            hat = -1;
        }
    }
    XInputPadState xinput{};
    if (ReadXInputPad(PadNumber, &xinput) != 0) {
        xinput = XInputPadState{};
    }
    const int mask = ReadPadButtons(PadNumber);

    // The first hat that is not centred decides; later ones are ignored.
    int hat = -1;
    for (int value : raw.hats) {
        if (value != -1) {
            hat = value;
            break;
        }
    }
    const bool dpad[4] = {xinput.dpadDown != 0, xinput.dpadLeft != 0, xinput.dpadRight != 0,
                          xinput.dpadUp != 0};

    // The count goes on from last frame's merged value. If a button goes down while the key of the
    // same slot is held, the slot continues that hold instead of reporting a new press. A diagonal
    // hat such as 4500 presses both right and up.
    for (int slot = 0; slot < PadSlotCount; ++slot) {
        bool pressed = (mask >> slot) & 1;
        if (!pressed && slot < 4) {
            pressed = dpad[slot];
            for (int direction : HatDirectionsOfSlot[slot]) {
                pressed = pressed || hat == direction;
            }
        }
        ButtonHoldCounters[slot] = CountHeld(ButtonHoldCounters[slot], pressed);
    }

    // The arrow keys always drive the directions; the configured keys only when asked.
    constexpr int arrowOfDirection[4] = {KeyLeftArrow, KeyUpArrow, KeyRightArrow, KeyDownArrow};
    for (int action = 0; action < 4; ++action) {
        int keyCount = KeyHoldCounters[arrowOfDirection[action]];
        if (mergeDirectionKeys == 1) {
            keyCount = std::max(keyCount, KeyCounterOf(KeyCodeOfAction[action]));
        }
        MergeKeyIntoSlot(keyCount, PadSlotOfAction[action]);
    }
    // Key and pad actions share the numbers 4 to 10, so one index serves both tables. Pause is 12
    // among the keys but 11 among the pad actions and is merged separately below; reset has no
    // slot to merge into.
    for (int action = KeyActionShoot; action <= KeyActionScreenshot; ++action) {
        MergeKeyIntoSlot(KeyCounterOf(KeyCodeOfAction[action]), PadSlotOfAction[action]);
    }
    MergeKeyIntoSlot(KeyCounterOf(KeyCodeOfAction[KeyActionPause]), PadSlotOfAction[PadActionPause]);
}

int GetActionCounter(int action) {
    if (action < 0 || action >= PlayActionCount) {
        return 0;
    }
    // Scripted values replace the player's only here; the key and slot counters go on showing the
    // real input.
    if (ScriptedInputMode == 1) {
        return ScriptedButtons[action];
    }
    if (ScriptedInputMode != 0) {
        return 0;
    }
    // Play actions number right before up; the tables store up before right.
    constexpr int padActionOfPlayAction[PlayActionCount] = {
        PadActionLeft, PadActionRight, PadActionUp, PadActionDown,
        PadActionShoot, PadActionJump, PadActionJet,
    };
    return PadCounterOf(PadSlotOfAction[padActionOfPlayAction[action]]);
}

int GetPadCounter(int slot) {
    return slot >= 0 && slot < PadSlotCount ? ButtonHoldCounters[slot] : -1;
}

void ResetInputMappingState() {
    std::memset(KeyHoldCounters, 0, sizeof KeyHoldCounters);
    std::memset(ButtonHoldCounters, 0, sizeof ButtonHoldCounters);
    std::memcpy(KeyCodeOfAction, DefaultKeyCodeOfAction, sizeof KeyCodeOfAction);
    std::memcpy(PadSlotOfAction, DefaultPadSlotOfAction, sizeof PadSlotOfAction);
    ScriptedInputMode = 0;
    std::memset(ScriptedButtons, 0, sizeof ScriptedButtons);
}
