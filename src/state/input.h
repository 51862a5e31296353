// Keyboard and pad hold counters and the mapping of actions to keys and pad slots.
#pragma once

#include <cstdint>

constexpr int KeyCodeCount = 256;
constexpr int PadSlotCount = 16;
constexpr int KeyActionCount = 13;
constexpr int PadActionCount = 12;
constexpr int PlayActionCount = 7;
constexpr int HoldCounterCap = 9999;

// DirectInput key codes read directly by the shell.
constexpr int KeyEscape = 1;
constexpr int KeyReturn = 28;
constexpr int KeyUpArrow = 200;
constexpr int KeyLeftArrow = 203;
constexpr int KeyRightArrow = 205;
constexpr int KeyDownArrow = 208;

// Indices of KeyCodeOfAction (memory order: left, up, right, down, then the rest).
enum KeyAction : int {
    KeyActionLeft = 0,
    KeyActionUp = 1,
    KeyActionRight = 2,
    KeyActionDown = 3,
    KeyActionShoot = 4,
    KeyActionJump = 5,
    KeyActionJet = 6,
    KeyActionPreviousWeapon = 7,
    KeyActionNextWeapon = 8,
    KeyActionStatus = 9,
    KeyActionScreenshot = 10,
    KeyActionReset = 11,
    KeyActionPause = 12,
};

// Indices of PadSlotOfAction (the reset action has no pad slot; pause is 11).
enum PadAction : int {
    PadActionLeft = 0,
    PadActionUp = 1,
    PadActionRight = 2,
    PadActionDown = 3,
    PadActionShoot = 4,
    PadActionJump = 5,
    PadActionJet = 6,
    PadActionPreviousWeapon = 7,
    PadActionNextWeapon = 8,
    PadActionStatus = 9,
    PadActionScreenshot = 10,
    PadActionPause = 11,
};

// Frames held: 0 up, 1 pressed this frame, then +1 per frame up to 9999.
extern int KeyHoldCounters[KeyCodeCount];
// Slots 0-3 down, left, right, up; 4-15 pad buttons 1-12. Keys are merged in.
extern int ButtonHoldCounters[PadSlotCount];
extern std::uint32_t KeyCodeOfAction[KeyActionCount];
extern std::uint32_t PadSlotOfAction[PadActionCount];
// 0 the player's input, 1 play actions from ScriptedButtons, 2 play actions read 0.
extern short ScriptedInputMode;
extern short ScriptedButtons[PlayActionCount];

extern const std::uint32_t DefaultKeyCodeOfAction[KeyActionCount];
extern const std::uint32_t DefaultPadSlotOfAction[PadActionCount];

// Reads the keyboard and pad 1 once per frame; mergeDirectionKeys 0 lets only
// the arrow keys drive the direction slots.
void PollInput(int mergeDirectionKeys);
// Play actions: 0 left, 1 right, 2 up, 3 down, 4 shoot/OK, 5 jump/cancel, 6 jet pack.
int GetActionCounter(int action);
// -1 for a slot outside 0-15.
int GetPadCounter(int slot);

// The counter of a key code, 0 for a code that names no key (above 255).
int KeyCounterOf(std::uint32_t code);
// The quit (RESET) key or ESC held, at any hold length: ends the modal screens.
bool IsQuitKeyOrEscHeld();
// The counter of a pad slot, -1 for a slot that names no button (16 or more).
int PadCounterOf(std::uint32_t slot);

void ResetInputMappingState();
