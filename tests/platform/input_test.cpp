// Keyboard and pad reads through injected input, and the key code table.
#include "platform_fixture.h"

namespace {

using platform_test::PlatformTest;

// Injected input outlives a platform start, as InputStartTest shows, so it is reset on both sides
// of each test to keep keys and pads from reaching the next one.
class InputTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        ResetInputState();
    }
    void TearDown() override {
        ResetInputState();
        PlatformTest::TearDown();
    }
};

TEST_F(InputTest, ScancodesMapToDirectInputCodes) {
    // SDL scancodes are USB usage numbers: A is 4, 1 is 30, RETURN 40, ...
    const int pairs[][2] = {
        {41, 1},    // escape
        {30, 2},    // 1
        {39, 11},   // 0
        {20, 16},   // Q
        {26, 17},   // W
        {8, 18},    // E
        {40, 28},   // return
        {224, 29},  // left control
        {4, 30},    // A
        {22, 31},   // S
        {7, 32},    // D
        {16, 50},   // M
        {44, 57},   // space
        {89, 79},   // keypad 1
        {90, 80},   // keypad 2
        {91, 81},   // keypad 3
        {82, 200},  // up
        {80, 203},  // left
        {79, 205},  // right
        {81, 208},  // down
        {88, 156},  // keypad enter
        {228, 157}, // right control
        {225, 42},  // left shift
        {58, 59},   // F1
    };
    for (const auto& pair : pairs) {
        // Looking up both ways shows that the two functions undo each other for these keys. Zero
        // is the answer where a code has no key.
        EXPECT_EQ(KeyCodeOfScancode(pair[0]), pair[1]) << "scancode " << pair[0];
        EXPECT_EQ(ScancodeOfKeyCode(pair[1]), pair[0]) << "code " << pair[1];
    }
    EXPECT_EQ(ScancodeOfKeyCode(0), 0);
    EXPECT_EQ(ScancodeOfKeyCode(0x54), 0) << "a code with no key";
}

TEST_F(InputTest, InjectedKeysReachReadKeyboardAndIsKeyDown) {
    unsigned char keys[256];
    ASSERT_EQ(ReadKeyboard(keys), 0);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(keys[i], 0) << "no key is down on a headless start: " << i;
    }
    EnableInputInjection(true);
    InjectKey(1, true);
    InjectKey(200, true);
    InjectKey(57, true);
    InjectKey(300, true);   // ignored
    ASSERT_EQ(ReadKeyboard(keys), 0);
    for (int i = 0; i < 256; ++i) {
        // A key that is down reads as exactly 1. The loop also covers entry 44, where code 300
        // would land if it wrapped round at 256.
        EXPECT_EQ(keys[i], (i == 1 || i == 200 || i == 57) ? 1 : 0) << i;
    }
    EXPECT_EQ(IsKeyDown(200), 1);
    EXPECT_EQ(IsKeyDown(203), 0);
    // -1 and 256 lie just outside the table of 256 codes and read as not down.
    EXPECT_EQ(IsKeyDown(-1), 0);
    EXPECT_EQ(IsKeyDown(256), 0);
    InjectKey(200, false);
    EXPECT_EQ(IsKeyDown(200), 0);
    InjectAllKeysUp();
    ReadKeyboard(keys);
    EXPECT_EQ(keys[1], 0);
    EnableInputInjection(false);
    EXPECT_EQ(IsKeyDown(57), 0);
}

TEST_F(InputTest, WithoutAPadTheReadsFail) {
    // The button read gives 0 both for a missing pad and for one with nothing pressed; only the
    // raw read tells them apart, with its -1.
    EXPECT_EQ(ReadPadButtons(1), 0);
    PadRawState raw;
    EXPECT_EQ(ReadPadRawState(1, &raw), -1);
    // The failed read still sets the hat to -1, its centred value. A zero would mean up.
    EXPECT_EQ(raw.hats[0], -1);
    XInputPadState dpad;
    EXPECT_EQ(ReadXInputPad(1, &dpad), -1);
    EnableInputInjection(true);
    InjectPadButtons(0x30);
    // The buttons stay injected while the pad is marked as absent, and none of them may show
    // through.
    InjectPadConnected(false);
    EXPECT_EQ(ReadPadButtons(1), 0);
    EXPECT_EQ(ReadPadRawState(1, &raw), -1);
    EXPECT_EQ(ReadXInputPad(1, &dpad), -1);
}

TEST_F(InputTest, InjectedPadButtonsAndHatGiveDirectionBits) {
    EnableInputInjection(true);
    InjectPadConnected(true);
    // Buttons begin at bit 4, because the low four bits are the directions.
    InjectPadButtons(1 << 4 | 1 << 7);
    EXPECT_EQ(ReadPadButtons(1), 1 << 4 | 1 << 7);
    EXPECT_EQ(ReadPadButtons(2), 0) << "only the first pad";
    InjectPadButtons(0);
    struct Case {
        int hat;
        int bits;   // 1 down, 2 left, 4 right, 8 up
    };
    // Hat angles are hundredths of a degree, clockwise from up, with -1 for centred. A diagonal
    // sets two bits: 4500 is up and right, 8 + 4 = 12, and 22500 is down and left, 1 + 2 = 3.
    const Case cases[] = {{-1, 0},     {0, 8},      {4500, 12}, {9000, 4}, {13500, 5},
                          {18000, 1},  {22500, 3},  {27000, 2}, {31500, 10}};
    for (const Case& c : cases) {
        InjectPadHat(c.hat);
        EXPECT_EQ(ReadPadButtons(1), c.bits) << "hat " << c.hat;
        PadRawState raw;
        ASSERT_EQ(ReadPadRawState(1, &raw), 0);
        EXPECT_EQ(raw.hats[0], c.hat);
        EXPECT_EQ(raw.hats[1], -1);
    }
}

// This is a plain TEST because the key has to be injected before InitPlatform(), which the test
// therefore calls itself, along with the shutdown and the resets.
TEST(InputStartTest, InputInjectedBeforeTheStartIsKept) {
    ResetInputState();
    EnableInputInjection(true);
    InjectKey(28, true);
    ASSERT_EQ(InitPlatform(), 0);
    EXPECT_EQ(IsKeyDown(28), 1);
    ShutdownPlatform();
    ResetInputState();
    EXPECT_EQ(IsKeyDown(28), 0);
}

TEST_F(InputTest, InjectedControllerDpad) {
    EnableInputInjection(true);
    InjectPadConnected(true);
    // The arguments are up, down, left and right, in that order.
    InjectXInputDpad(true, false, false, true);
    XInputPadState dpad;
    ASSERT_EQ(ReadXInputPad(1, &dpad), 0);
    EXPECT_EQ(dpad.dpadUp, 1);
    EXPECT_EQ(dpad.dpadDown, 0);
    EXPECT_EQ(dpad.dpadLeft, 0);
    EXPECT_EQ(dpad.dpadRight, 1);
    ResetInputState();
    EXPECT_EQ(ReadXInputPad(1, &dpad), -1) << "reset turns injection off";
}

}  // namespace

namespace {

using platform_test::PlatformTest;

// These tests read a virtual device and not injected input. The fixture does not reset the input
// state, so each test does so before it attaches its pad.
class DevicePadTest : public PlatformTest {};

TEST_F(DevicePadTest, JoystickHatsAxesAndButtons) {
    ResetInputState();
    ASSERT_EQ(AttachVirtualPad(false), 0);
    // SDL takes up device changes while its events are pumped, so a pump stands between each
    // change to the virtual pad and the reads that check it.
    PumpWindowMessages();
    EXPECT_EQ(ReadPadButtons(1), 0);
    PadRawState raw;
    ASSERT_EQ(ReadPadRawState(1, &raw), 0) << "a plugged-in pad reads";
    EXPECT_EQ(raw.hats[0], -1);
    EXPECT_EQ(raw.hats[1], -1);
    EXPECT_EQ(raw.hats[2], -1) << "the pad has two hats";
    XInputPadState dpad;
    EXPECT_EQ(ReadXInputPad(1, &dpad), -1) << "a plain joystick is no game controller";

    struct Case {
        int hat;
        int bits;
    };
    const Case hats[] = {{0, 8}, {13500, 5}, {27000, 2}, {-1, 0}};
    for (const Case& c : hats) {
        SetVirtualPadHat(0, c.hat);
        // The second hat is held to the right throughout, yet the expected bits follow the first
        // hat alone: with that one centred the result is 0, not 4.
        SetVirtualPadHat(1, 9000);
        PumpWindowMessages();
        EXPECT_EQ(ReadPadButtons(1), c.bits) << "hat " << c.hat;
        ASSERT_EQ(ReadPadRawState(1, &raw), 0);
        EXPECT_EQ(raw.hats[0], c.hat);
        EXPECT_EQ(raw.hats[1], 9000);
    }

    struct AxisCase {
        int x, y, bits;
    };
    // Positive x is right and positive y is down. 8000 is about a quarter of the full range and
    // counts as rest; as the last row it also leaves the stick without direction bits for the
    // button checks below.
    const AxisCase axes[] = {{32767, 0, 4}, {-32768, 0, 2}, {0, 32767, 1}, {0, -32768, 8}, {8000, -8000, 0}};
    for (const AxisCase& c : axes) {
        SetVirtualPadAxis(0, c.x);
        SetVirtualPadAxis(1, c.y);
        PumpWindowMessages();
        EXPECT_EQ(ReadPadButtons(1), c.bits) << "stick " << c.x << ", " << c.y;
    }

    SetVirtualPadButton(0, true);
    SetVirtualPadButton(11, true);
    PumpWindowMessages();
    // Button n gives bit n + 4, so buttons 0 and 11 give bits 4 and 15.
    EXPECT_EQ(ReadPadButtons(1), 1 << 4 | 1 << 15);
    SetVirtualPadButton(0, false);
    PumpWindowMessages();
    EXPECT_EQ(ReadPadButtons(1), 1 << 15);

    // Button 11 is still held when the pad is unplugged, and its bit must go away with the pad.
    ASSERT_EQ(DetachVirtualPad(), 0);
    PumpWindowMessages();
    EXPECT_EQ(ReadPadButtons(1), 0);
    EXPECT_EQ(ReadPadRawState(1, &raw), -1) << "unplugged";
}

TEST_F(DevicePadTest, GameControllerDpad) {
    ResetInputState();
    ASSERT_EQ(AttachVirtualPad(true), 0);
    PumpWindowMessages();
    XInputPadState dpad;
    ASSERT_EQ(ReadXInputPad(1, &dpad), 0);
    EXPECT_EQ(dpad.dpadUp + dpad.dpadDown + dpad.dpadLeft + dpad.dpadRight, 0);
    constexpr int DpadUp = 11, DpadDown = 12, DpadLeft = 13, DpadRight = 14;
    SetVirtualPadButton(DpadUp, true);
    SetVirtualPadButton(DpadLeft, true);
    PumpWindowMessages();
    ASSERT_EQ(ReadXInputPad(1, &dpad), 0);
    EXPECT_EQ(dpad.dpadUp, 1);
    EXPECT_EQ(dpad.dpadLeft, 1);
    EXPECT_EQ(dpad.dpadDown, 0);
    EXPECT_EQ(dpad.dpadRight, 0);
    // The mask leaves the d-pad's own button bits, from bit 4 up, out of the comparison. Up and
    // left make 8 + 2 = 10.
    EXPECT_EQ(ReadPadButtons(1) & 0xF, 8 | 2) << "the d-pad also gives the direction bits";
    // Up and left are let go before the other two are pressed, so the second reading shows that
    // directions are cleared as well as set.
    SetVirtualPadButton(DpadUp, false);
    SetVirtualPadButton(DpadLeft, false);
    SetVirtualPadButton(DpadDown, true);
    SetVirtualPadButton(DpadRight, true);
    PumpWindowMessages();
    ASSERT_EQ(ReadXInputPad(1, &dpad), 0);
    EXPECT_EQ(dpad.dpadDown, 1);
    EXPECT_EQ(dpad.dpadRight, 1);
    EXPECT_EQ(dpad.dpadUp, 0);
    EXPECT_EQ(ReadPadButtons(1) & 0xF, 1 | 4);
}

}  // namespace
