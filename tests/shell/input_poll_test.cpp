/*
 * Feeds made-up key, button, hat and D-pad states to PollInput() and checks the hold counters it
 * leaves behind. Each poll stands for one frame: it counts held keys, then keyboard and pad
 * together drive the sixteen button slots that the action getters read. The argument decides
 * whether the configured direction keys join in. Counters carry over from poll to poll, so a test
 * needing a fresh press must reset them or poll once with everything released.
 */
#include <gtest/gtest.h>

#include "platform/test_seams.h"
#include "state/input.h"

namespace {

constexpr int KeyA = 30;
constexpr int KeyW = 17;
constexpr int KeyD = 32;
constexpr int KeyS = 31;
constexpr int KeyNumpad1 = 79;
constexpr int KeyLeftControl = 29;

constexpr int SlotDown = 0;
constexpr int SlotLeft = 1;
constexpr int SlotRight = 2;
constexpr int SlotUp = 3;

class PollInputTest : public ::testing::Test {
protected:
    // Injection has to be on before the first poll, or the machine's real devices would decide the
    // result. TearDown() releases everything before switching it off, so no held key reaches later
    // tests.
    void SetUp() override {
        ResetInputMappingState();
        EnableInputInjection(true);
        InjectAllKeysUp();
        InjectPadButtons(0);
        InjectPadHat(-1);
        InjectXInputDpad(false, false, false, false);
        InjectPadConnected(true);
    }
    void TearDown() override {
        InjectAllKeysUp();
        InjectPadButtons(0);
        InjectPadHat(-1);
        InjectXInputDpad(false, false, false, false);
        EnableInputInjection(false);
        ResetInputMappingState();
    }
};

TEST_F(PollInputTest, KeyCountersCountHeldFramesUpTo9999) {
    InjectKey(KeyA, true);
    PollInput(1);
    EXPECT_EQ(KeyHoldCounters[KeyA], 1);
    PollInput(1);
    PollInput(1);
    EXPECT_EQ(KeyHoldCounters[KeyA], 3);
    // Three polls are already counted, so without the limit this loop would end at 10103.
    for (int i = 0; i < 10100; ++i) {
        PollInput(1);
    }
    EXPECT_EQ(KeyHoldCounters[KeyA], 9999);
    EXPECT_EQ(ButtonHoldCounters[SlotLeft], 9999);
    InjectKey(KeyA, false);
    PollInput(1);
    EXPECT_EQ(KeyHoldCounters[KeyA], 0);
    EXPECT_EQ(ButtonHoldCounters[SlotLeft], 0);
}

TEST_F(PollInputTest, PadButtonCountersCapAt9999) {
    // Bit n of the mask is pad button n, so this holds slot 4, which shooting uses by default.
    InjectPadButtons(1 << 4);
    for (int i = 0; i < 10005; ++i) {
        PollInput(1);
    }
    EXPECT_EQ(ButtonHoldCounters[4], 9999);
    EXPECT_EQ(GetActionCounter(4), 9999);
}

TEST_F(PollInputTest, ConfiguredDirectionKeyDrivesItsSlot) {
    InjectKey(KeyD, true);
    for (int frame = 1; frame <= 3; ++frame) {
        PollInput(1);
        EXPECT_EQ(ButtonHoldCounters[SlotRight], frame);
        // Action 1 is right and reads slot 2; the action order is not the slot order.
        EXPECT_EQ(GetActionCounter(1), frame);
    }
}

TEST_F(PollInputTest, HatAndDpadPressDirectionSlots) {
    struct Case {
        int hat;
        bool down, left, right, up;
    };
    // Hat angles are hundredths of a degree clockwise from up, with -1 for centred. A diagonal
    // such as 13500 presses two slots, here right and down.
    const Case cases[] = {
        {-1, false, false, false, false},
        {0, false, false, false, true},
        {4500, false, false, true, true},
        {9000, false, false, true, false},
        {13500, true, false, true, false},
        {18000, true, false, false, false},
        {22500, true, true, false, false},
        {27000, false, true, false, false},
        {31500, false, true, false, true},
    };
    for (const Case& c : cases) {
        // Neighbouring cases share directions, so without this reset a slot held in both would
        // read 2 instead of 1.
        ResetInputMappingState();
        InjectPadHat(c.hat);
        PollInput(1);
        EXPECT_EQ(ButtonHoldCounters[SlotDown], c.down ? 1 : 0) << c.hat;
        EXPECT_EQ(ButtonHoldCounters[SlotLeft], c.left ? 1 : 0) << c.hat;
        EXPECT_EQ(ButtonHoldCounters[SlotRight], c.right ? 1 : 0) << c.hat;
        EXPECT_EQ(ButtonHoldCounters[SlotUp], c.up ? 1 : 0) << c.hat;
    }
    // The last case left the hat at up and left, the very directions tested next, and would hide a
    // D-pad that does nothing.
    InjectPadHat(-1);
    ResetInputMappingState();
    InjectXInputDpad(true, false, true, false);   // up and left
    PollInput(1);
    EXPECT_EQ(ButtonHoldCounters[SlotUp], 1);
    EXPECT_EQ(ButtonHoldCounters[SlotLeft], 1);
    EXPECT_EQ(ButtonHoldCounters[SlotDown], 0);
    EXPECT_EQ(ButtonHoldCounters[SlotRight], 0);
}

TEST_F(PollInputTest, ArrowKeysAlwaysCountConfiguredKeysOnlyWhenMerging) {
    struct Case {
        int key;
        int slot;
        int merge;
        int expected;
    };
    // With merge 0 only the arrows reach the direction slots; with 1 the configured keys do as
    // well.
    const Case cases[] = {
        {KeyLeftArrow, SlotLeft, 0, 1}, {KeyUpArrow, SlotUp, 0, 1},
        {KeyRightArrow, SlotRight, 0, 1}, {KeyDownArrow, SlotDown, 0, 1},
        {KeyA, SlotLeft, 0, 0}, {KeyW, SlotUp, 0, 0}, {KeyD, SlotRight, 0, 0}, {KeyS, SlotDown, 0, 0},
        {KeyA, SlotLeft, 1, 1}, {KeyW, SlotUp, 1, 1}, {KeyD, SlotRight, 1, 1}, {KeyS, SlotDown, 1, 1},
    };
    for (const Case& c : cases) {
        ResetInputMappingState();
        InjectAllKeysUp();
        InjectKey(c.key, true);
        PollInput(c.merge);
        EXPECT_EQ(ButtonHoldCounters[c.slot], c.expected) << c.key << " merge " << c.merge;
    }
}

TEST_F(PollInputTest, ActionKeysMergeIntoTheirSlots) {
    // The shoot key into slot 4, the pause key into the pause slot (entry 11).
    InjectKey(KeyNumpad1, true);
    InjectKey(KeyLeftControl, true);
    // Merging is off, yet both keys arrive: the argument concerns the direction keys, not the
    // other actions.
    PollInput(0);
    EXPECT_EQ(ButtonHoldCounters[4], 1);
    EXPECT_EQ(ButtonHoldCounters[PadSlotOfAction[PadActionPause]], 1);
    // A reassigned key moves the merge with it.
    KeyCodeOfAction[KeyActionShoot] = KeyA;
    InjectAllKeysUp();
    // This poll with nothing held brings slot 4 back to 0. Without it the count would run on to 2,
    // and the 1 below would not prove a new press.
    PollInput(0);
    InjectKey(KeyA, true);
    PollInput(0);
    EXPECT_EQ(ButtonHoldCounters[4], 1);
}

TEST_F(PollInputTest, AKeyHeldBeforeThePadButtonKeepsCounting) {
    InjectKey(KeyNumpad1, true);
    for (int i = 0; i < 5; ++i) {
        PollInput(1);
    }
    EXPECT_EQ(ButtonHoldCounters[4], 5);
    InjectPadButtons(1 << 4);
    PollInput(1);
    // The slot counts frames in which either source holds it, so adding the pad or letting go of
    // the key does not restart it at 1.
    EXPECT_EQ(ButtonHoldCounters[4], 6) << "no fresh press from the pad";
    InjectKey(KeyNumpad1, false);
    PollInput(1);
    EXPECT_EQ(ButtonHoldCounters[4], 7);
}

TEST_F(PollInputTest, OutOfRangeCodesAndSlotsAreNoKeyAndNoButton) {
    KeyCodeOfAction[KeyActionShoot] = 256;
    KeyCodeOfAction[KeyActionLeft] = 0xFFFFFFFFu;
    PadSlotOfAction[PadActionJump] = 16;
    PadSlotOfAction[PadActionPause] = 1000000;
    // The pause key is held while its slot is 1000000, so the poll must drop the press rather than
    // write past the counters. The loop below checks that no other slot received it.
    InjectKey(KeyLeftControl, true);
    InjectKey(KeyLeftArrow, true);
    PollInput(1);
    PollInput(1);
    EXPECT_EQ(GetActionCounter(5), -1);
    EXPECT_EQ(ButtonHoldCounters[4], 0);
    // The arrow still drives the left slot although the configured key names nothing.
    EXPECT_EQ(ButtonHoldCounters[SlotLeft], 2);
    for (int slot = 4; slot < PadSlotCount; ++slot) {
        EXPECT_EQ(ButtonHoldCounters[slot], 0) << slot;
    }
}

TEST_F(PollInputTest, WithoutAPadTheKeyboardAloneDrivesTheSlots) {
    InjectPadConnected(false);
    // Hat and buttons stay injected on purpose: with the pad absent they must be ignored, leaving
    // only the slot of the S key counting.
    InjectPadHat(9000);
    InjectPadButtons(0xFFFF);
    InjectKey(KeyS, true);
    PollInput(1);
    EXPECT_EQ(ButtonHoldCounters[SlotDown], 1);
    EXPECT_EQ(ButtonHoldCounters[SlotRight], 0);
    EXPECT_EQ(ButtonHoldCounters[4], 0);
}

}  // namespace
