/*
 * Checks how actions are translated to keys and pad slots, using the tables and getters without
 * any polling. Hold counters are written by hand, so a getter's result shows which slot it read.
 * The tables, counters and scripted mode are shared globals, so each test begins with
 * ResetInputMappingState(), and those that change them end with it too.
 */
#include <gtest/gtest.h>

#include "state/input.h"

namespace {

TEST(ActionTablesTest, DefaultsMatchTheKeyAndPadLayout) {
    // left, up, right, down, shoot, jump, jet, previous, next, status, screenshot, reset, pause
    const std::uint32_t keys[KeyActionCount] = {30, 17, 32, 31, 79, 80, 81, 16, 18, 57, 25, 50, 29};
    const std::uint32_t slots[PadActionCount] = {1, 3, 2, 0, 4, 6, 9, 10, 11, 8, 5, 7};
    ResetInputMappingState();
    // The live table must equal the defaults after a reset, and both are checked against literals
    // so that a shared mistake is noticed.
    for (int i = 0; i < KeyActionCount; ++i) {
        EXPECT_EQ(DefaultKeyCodeOfAction[i], keys[i]) << i;
        EXPECT_EQ(KeyCodeOfAction[i], keys[i]) << i;
    }
    for (int i = 0; i < PadActionCount; ++i) {
        EXPECT_EQ(DefaultPadSlotOfAction[i], slots[i]) << i;
        EXPECT_EQ(PadSlotOfAction[i], slots[i]) << i;
    }
}

TEST(ActionTablesTest, PlayActionsReadTheirSlots) {
    ResetInputMappingState();
    for (int slot = 0; slot < PadSlotCount; ++slot) {
        ButtonHoldCounters[slot] = 100 + slot;
    }
    // Play actions: left, right, up, down, shoot, jump, jet -> slots 1, 2, 3, 0, 4, 6, 9.
    const int expected[PlayActionCount] = {101, 102, 103, 100, 104, 106, 109};
    for (int action = 0; action < PlayActionCount; ++action) {
        EXPECT_EQ(GetActionCounter(action), expected[action]) << action;
    }
    // An action outside the table reads as 0, not held, whereas a pad slot outside 0-15 gives -1.
    EXPECT_EQ(GetActionCounter(7), 0);
    EXPECT_EQ(GetActionCounter(-1), 0);
    EXPECT_EQ(GetPadCounter(5), 105);
    EXPECT_EQ(GetPadCounter(16), -1);
    EXPECT_EQ(GetPadCounter(-1), -1);

    // A slot of 16 or more is no button; a key code above 255 no key.
    PadSlotOfAction[PadActionShoot] = 16;
    // The action is valid but its slot is not, so the -1 of the pad lookup comes through instead
    // of 0.
    EXPECT_EQ(GetActionCounter(4), -1);
    PadSlotOfAction[PadActionShoot] = 0xFFFFFFFFu;
    EXPECT_EQ(GetActionCounter(4), -1);
    EXPECT_EQ(KeyCounterOf(256), 0);
    EXPECT_EQ(KeyCounterOf(0xFFFFFFFFu), 0);
    ResetInputMappingState();
}

TEST(ActionTablesTest, ScriptedModesReplaceThePlayActions) {
    ResetInputMappingState();
    for (int slot = 0; slot < PadSlotCount; ++slot) {
        ButtonHoldCounters[slot] = 5;
    }
    for (int action = 0; action < PlayActionCount; ++action) {
        ScriptedButtons[action] = static_cast<short>(action * 10 + 1);
    }
    struct Case {
        short mode;
        int expectedFor3;
    };
    // Action 3 tells the sources apart: the pad counter is 5 and the script value 3 x 10 + 1 = 31.
    // Modes other than 0 and 1 give 0, so neither source gets through.
    const Case cases[] = {{0, 5}, {1, 31}, {2, 0}, {-1, 0}};
    for (const Case& c : cases) {
        ScriptedInputMode = c.mode;
        EXPECT_EQ(GetActionCounter(3), c.expectedFor3) << c.mode;
        // Pad slots are read directly whatever the mode.
        EXPECT_EQ(GetPadCounter(7), 5) << c.mode;
    }
    ScriptedInputMode = 1;
    EXPECT_EQ(GetActionCounter(7), 0);
    ResetInputMappingState();
}

}  // namespace
