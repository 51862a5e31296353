#include <gtest/gtest.h>

#include <cstring>

#include "screens/menu_buttons.h"
#include "state/input.h"
#include "state/options.h"
#include "state/sound.h"
#include "state/stage_flow.h"

namespace {

constexpr int SlotDown = 0;
constexpr int SlotLeft = 1;
constexpr int SlotRight = 2;
constexpr int SlotUp = 3;
constexpr int SlotShoot = 4;
constexpr int SlotJump = 6;

// Sound requests are only visible with sound on and the effect loaded; any
// nonzero handle counts as loaded for the request rule.
class MenuButtonsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetInputMappingState();
        ResetSoundState();
        ResetStageFlowState();
        SoundVolume = 100;
        SoundEffectHandles[SoundMenuCursor] = 1;
    }
    void TearDown() override {
        ResetInputMappingState();
        ResetSoundState();
        ResetOptionsState();
        ResetStageFlowState();
    }
};

struct CursorCase {
    int up;
    int down;
    short cursor;
    int rows;
    short expected;
    bool sound;
};

TEST_F(MenuButtonsTest, MoveMenuCursorStepsRepeatsAndWraps) {
    const CursorCase cases[] = {
        {0, 0, 2, 4, 2, false},     // nothing held
        {1, 0, 2, 4, 1, true},      // up just pressed
        {0, 1, 2, 4, 3, true},      // down just pressed
        {0, 1, 3, 4, 0, true},      // down wraps to the first row
        {1, 0, 0, 4, 3, true},      // up wraps to the last row
        {2, 0, 2, 4, 2, false},     // held, not yet repeating
        {16, 0, 2, 4, 2, false},    // 16 frames is not yet longer than 16
        {17, 0, 2, 4, 1, true},     // repeats from the 17th frame on
        {0, 40, 1, 4, 2, true},
        {1, 1, 2, 4, 1, true},      // up wins over down
        {0, 0, 8, 5, 3, false},     // a value out of range wraps even without a move
        {0, 1, 59, 60, 0, true},
        {0, 1, 2, 0, 0, true},      // a menu with no rows keeps its cursor on 0 (the move still sounds)
        {0, 0, 3, 0, 0, false},
    };
    for (const CursorCase& c : cases) {
        std::memset(ButtonHoldCounters, 0, sizeof ButtonHoldCounters);
        std::memset(SoundRequestFlags, 0, sizeof SoundRequestFlags);
        std::memset(SoundCooldowns, 0, sizeof SoundCooldowns);
        ButtonHoldCounters[SlotUp] = c.up;
        ButtonHoldCounters[SlotDown] = c.down;
        EXPECT_EQ(MoveMenuCursor(c.cursor, c.rows), c.expected)
            << "up " << c.up << " down " << c.down << " cursor " << c.cursor;
        EXPECT_EQ(SoundRequestFlags[SoundMenuCursor], c.sound ? 1 : 0) << "up " << c.up << " down " << c.down;
    }
}

TEST_F(MenuButtonsTest, MoveRowCursorUsesLeftAndRightOverSixColumns) {
    struct RowCase {
        int left;
        int right;
        short column;
        short expected;
    };
    const RowCase cases[] = {
        {0, 1, 0, 1}, {1, 0, 0, 5}, {0, 1, 5, 0}, {0, 0, 7, 5}, {0, 1, 9, 0}, {1, 0, 9, 4}, {3, 0, 3, 3},
    };
    for (const RowCase& c : cases) {
        std::memset(ButtonHoldCounters, 0, sizeof ButtonHoldCounters);
        ButtonHoldCounters[SlotLeft] = c.left;
        ButtonHoldCounters[SlotRight] = c.right;
        ButtonHoldCounters[SlotUp] = 1;   // up and down do not move the column
        MenuSubCursor = c.column;
        EXPECT_EQ(MoveRowCursor(), c.expected) << "column " << c.column;
    }
}

TEST_F(MenuButtonsTest, OkCancelReadTheirActionsAndReturn) {
    EXPECT_FALSE(IsMenuOk());
    EXPECT_FALSE(IsMenuCancel());
    ButtonHoldCounters[SlotShoot] = 1;
    EXPECT_TRUE(IsMenuOk());
    EXPECT_TRUE(IsMenuOkPad());
    ButtonHoldCounters[SlotShoot] = 2;   // held, not just pressed
    EXPECT_FALSE(IsMenuOk());
    KeyHoldCounters[KeyReturn] = 1;
    EXPECT_TRUE(IsMenuOk());
    EXPECT_FALSE(IsMenuOkPad());
    ButtonHoldCounters[SlotJump] = 1;
    EXPECT_TRUE(IsMenuCancel());
    // The buttons follow the configured pad slots.
    PadSlotOfAction[PadActionJump] = 9;
    EXPECT_FALSE(IsMenuCancel());
    ButtonHoldCounters[9] = 1;
    EXPECT_TRUE(IsMenuCancel());
    // A slot out of range reads as never pressed.
    PadSlotOfAction[PadActionShoot] = 40;
    KeyHoldCounters[KeyReturn] = 0;
    EXPECT_FALSE(IsMenuOk());
}

}  // namespace
