// Keyboard and pads. Keys are reported by their DirectInput codes, the
// numbering the game's key settings are stored in; pads go through SDL's game
// controller API when SDL knows the device, else through the joystick API.
#include "platform/platform.h"
#include "platform/sdl_platform.h"
#include "platform/test_seams.h"

#include <cstring>

namespace {

// Reports keyboard and pad state as one byte per key code, a bit mask of pad directions and
// buttons, and hat angles in hundredths of a degree. The read functions look at Injected first and
// ask SDL only while injection is off, so the two sources never mix in one answer. A single device
// is held at a time, in PadController and PadJoystick, and it answers as pad 1. The virtual pad is
// a separate handle through which values are fed into SDL; they come back through the read
// functions once OpenPadDevice has opened that device as the pad.
struct KeyCodePair {
    unsigned char code;
    SDL_Scancode scancode;
};

// The standard DirectInput key table.
constexpr KeyCodePair KeyCodePairs[] = {
    {0x01, SDL_SCANCODE_ESCAPE},       {0x02, SDL_SCANCODE_1},
    {0x03, SDL_SCANCODE_2},            {0x04, SDL_SCANCODE_3},
    {0x05, SDL_SCANCODE_4},            {0x06, SDL_SCANCODE_5},
    {0x07, SDL_SCANCODE_6},            {0x08, SDL_SCANCODE_7},
    {0x09, SDL_SCANCODE_8},            {0x0A, SDL_SCANCODE_9},
    {0x0B, SDL_SCANCODE_0},            {0x0C, SDL_SCANCODE_MINUS},
    {0x0D, SDL_SCANCODE_EQUALS},       {0x0E, SDL_SCANCODE_BACKSPACE},
    {0x0F, SDL_SCANCODE_TAB},          {0x10, SDL_SCANCODE_Q},
    {0x11, SDL_SCANCODE_W},            {0x12, SDL_SCANCODE_E},
    {0x13, SDL_SCANCODE_R},            {0x14, SDL_SCANCODE_T},
    {0x15, SDL_SCANCODE_Y},            {0x16, SDL_SCANCODE_U},
    {0x17, SDL_SCANCODE_I},            {0x18, SDL_SCANCODE_O},
    {0x19, SDL_SCANCODE_P},            {0x1A, SDL_SCANCODE_LEFTBRACKET},
    {0x1B, SDL_SCANCODE_RIGHTBRACKET}, {0x1C, SDL_SCANCODE_RETURN},
    {0x1D, SDL_SCANCODE_LCTRL},        {0x1E, SDL_SCANCODE_A},
    {0x1F, SDL_SCANCODE_S},            {0x20, SDL_SCANCODE_D},
    {0x21, SDL_SCANCODE_F},            {0x22, SDL_SCANCODE_G},
    {0x23, SDL_SCANCODE_H},            {0x24, SDL_SCANCODE_J},
    {0x25, SDL_SCANCODE_K},            {0x26, SDL_SCANCODE_L},
    {0x27, SDL_SCANCODE_SEMICOLON},    {0x28, SDL_SCANCODE_APOSTROPHE},
    {0x29, SDL_SCANCODE_GRAVE},        {0x2A, SDL_SCANCODE_LSHIFT},
    {0x2B, SDL_SCANCODE_BACKSLASH},    {0x2C, SDL_SCANCODE_Z},
    {0x2D, SDL_SCANCODE_X},            {0x2E, SDL_SCANCODE_C},
    {0x2F, SDL_SCANCODE_V},            {0x30, SDL_SCANCODE_B},
    {0x31, SDL_SCANCODE_N},            {0x32, SDL_SCANCODE_M},
    {0x33, SDL_SCANCODE_COMMA},        {0x34, SDL_SCANCODE_PERIOD},
    {0x35, SDL_SCANCODE_SLASH},        {0x36, SDL_SCANCODE_RSHIFT},
    {0x37, SDL_SCANCODE_KP_MULTIPLY},  {0x38, SDL_SCANCODE_LALT},
    {0x39, SDL_SCANCODE_SPACE},        {0x3A, SDL_SCANCODE_CAPSLOCK},
    {0x3B, SDL_SCANCODE_F1},           {0x3C, SDL_SCANCODE_F2},
    {0x3D, SDL_SCANCODE_F3},           {0x3E, SDL_SCANCODE_F4},
    {0x3F, SDL_SCANCODE_F5},           {0x40, SDL_SCANCODE_F6},
    {0x41, SDL_SCANCODE_F7},           {0x42, SDL_SCANCODE_F8},
    {0x43, SDL_SCANCODE_F9},           {0x44, SDL_SCANCODE_F10},
    {0x45, SDL_SCANCODE_NUMLOCKCLEAR}, {0x46, SDL_SCANCODE_SCROLLLOCK},
    {0x47, SDL_SCANCODE_KP_7},         {0x48, SDL_SCANCODE_KP_8},
    {0x49, SDL_SCANCODE_KP_9},         {0x4A, SDL_SCANCODE_KP_MINUS},
    {0x4B, SDL_SCANCODE_KP_4},         {0x4C, SDL_SCANCODE_KP_5},
    {0x4D, SDL_SCANCODE_KP_6},         {0x4E, SDL_SCANCODE_KP_PLUS},
    {0x4F, SDL_SCANCODE_KP_1},         {0x50, SDL_SCANCODE_KP_2},
    {0x51, SDL_SCANCODE_KP_3},         {0x52, SDL_SCANCODE_KP_0},
    {0x53, SDL_SCANCODE_KP_PERIOD},    {0x56, SDL_SCANCODE_NONUSBACKSLASH},
    {0x57, SDL_SCANCODE_F11},          {0x58, SDL_SCANCODE_F12},
    {0x64, SDL_SCANCODE_F13},          {0x65, SDL_SCANCODE_F14},
    {0x66, SDL_SCANCODE_F15},          {0x70, SDL_SCANCODE_INTERNATIONAL2},
    {0x73, SDL_SCANCODE_INTERNATIONAL1}, {0x79, SDL_SCANCODE_INTERNATIONAL4},
    {0x7B, SDL_SCANCODE_INTERNATIONAL5}, {0x7D, SDL_SCANCODE_INTERNATIONAL3},
    {0x8D, SDL_SCANCODE_KP_EQUALS},    {0x90, SDL_SCANCODE_AUDIOPREV},
    {0x94, SDL_SCANCODE_LANG2},        {0x99, SDL_SCANCODE_AUDIONEXT},
    {0x9C, SDL_SCANCODE_KP_ENTER},     {0x9D, SDL_SCANCODE_RCTRL},
    {0xA0, SDL_SCANCODE_AUDIOMUTE},    {0xA1, SDL_SCANCODE_CALCULATOR},
    {0xA2, SDL_SCANCODE_AUDIOPLAY},    {0xA4, SDL_SCANCODE_AUDIOSTOP},
    {0xAE, SDL_SCANCODE_VOLUMEDOWN},   {0xB0, SDL_SCANCODE_VOLUMEUP},
    {0xB2, SDL_SCANCODE_AC_HOME},      {0xB3, SDL_SCANCODE_KP_COMMA},
    {0xB5, SDL_SCANCODE_KP_DIVIDE},    {0xB7, SDL_SCANCODE_PRINTSCREEN},
    {0xB8, SDL_SCANCODE_RALT},         {0xC5, SDL_SCANCODE_PAUSE},
    {0xC7, SDL_SCANCODE_HOME},         {0xC8, SDL_SCANCODE_UP},
    {0xC9, SDL_SCANCODE_PAGEUP},       {0xCB, SDL_SCANCODE_LEFT},
    {0xCD, SDL_SCANCODE_RIGHT},        {0xCF, SDL_SCANCODE_END},
    {0xD0, SDL_SCANCODE_DOWN},         {0xD1, SDL_SCANCODE_PAGEDOWN},
    {0xD2, SDL_SCANCODE_INSERT},       {0xD3, SDL_SCANCODE_DELETE},
    {0xDB, SDL_SCANCODE_LGUI},         {0xDC, SDL_SCANCODE_RGUI},
    {0xDD, SDL_SCANCODE_APPLICATION},  {0xDE, SDL_SCANCODE_POWER},
    {0xDF, SDL_SCANCODE_SLEEP},        {0xE5, SDL_SCANCODE_AC_SEARCH},
    {0xE6, SDL_SCANCODE_AC_BOOKMARKS}, {0xE7, SDL_SCANCODE_AC_REFRESH},
    {0xE8, SDL_SCANCODE_AC_STOP},      {0xE9, SDL_SCANCODE_AC_FORWARD},
    {0xEA, SDL_SCANCODE_AC_BACK},      {0xEB, SDL_SCANCODE_COMPUTER},
    {0xEC, SDL_SCANCODE_MAIL},         {0xED, SDL_SCANCODE_MEDIASELECT},
};

// The comparisons against it are strict: an axis at 16384 gives no direction, one at 16385 does.
constexpr int AxisThreshold = 16384;   // half way: stick positions count as a direction

// Values set by the Inject functions. They can be set while on is false and count from the moment
// it becomes true; keys is indexed by key code, and padHat is an angle in hundredths of a degree,
// negative when centred.
struct InjectedInput {
    bool on;
    unsigned char keys[256];
    int padButtons;
    int padHat;
    bool dpadUp, dpadDown, dpadLeft, dpadRight;
    bool padConnected;
};
InjectedInput Injected;

// A software pad for tests, attached through SDL so that it takes the device path.
SDL_Joystick* VirtualPad = nullptr;

// The first pad: a game controller when SDL has a mapping for it, else a joystick.
SDL_GameController* PadController = nullptr;
// Set whenever a pad is open. With a controller it is borrowed from PadController and must not be
// closed by itself.
SDL_Joystick* PadJoystick = nullptr;

// Walks the code table rather than SDL's array, so a code without a pair stays 0. Holding Escape,
// for example, sets keys[0x01] to 1.
void ReadDeviceKeys(unsigned char keys[256]) {
    std::memset(keys, 0, 256);
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    if (state == nullptr) {
        return;
    }
    for (const KeyCodePair& pair : KeyCodePairs) {
        // The scancode indexes SDL's array, which holds count entries.
        if (pair.scancode < count && state[pair.scancode] != 0) {
            keys[pair.code] = 1;
        }
    }
}

// Angles run clockwise from up. The centred hat, and any combination that is not one of the eight
// directions, gives -1.
int HatToHundredths(Uint8 hat) {
    switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return -1;
    }
}

// Direction bits of a hat angle: 0 down, 1 left, 2 right, 3 up.
int HatDirections(int hundredths) {
    if (hundredths < 0) {
        return 0;
    }
    // A full turn wraps round, so 36000 counts as 0, which is up.
    const int angle = hundredths % 36000;
    int bits = 0;
    // The ranges leave out their end points, so a straight direction sets one bit and a diagonal
    // two: 9000 gives 4 (right), while 4500 gives 4 + 8 = 12 (right and up).
    if (angle > 9000 && angle < 27000) bits |= 1;     // down
    if (angle > 18000 && angle < 36000) bits |= 2;    // left
    if (angle > 0 && angle < 18000) bits |= 4;        // right
    if (angle < 9000 || angle > 27000) bits |= 8;     // up
    return bits;
}

}  // namespace

// A code missing from the table gives SDL_SCANCODE_UNKNOWN, which callers must treat as no key.
int ScancodeOfKeyCode(int code) {
    for (const KeyCodePair& pair : KeyCodePairs) {
        if (pair.code == code) {
            return pair.scancode;
        }
    }
    return SDL_SCANCODE_UNKNOWN;
}

// The reverse search. 0 can stand for "no code" because no pair in the table uses it.
int KeyCodeOfScancode(int scancode) {
    for (const KeyCodePair& pair : KeyCodePairs) {
        if (pair.scancode == scancode) {
            return pair.code;
        }
    }
    return 0;
}

void ResetInputState() {
    std::memset(&Injected, 0, sizeof(Injected));
    // The zero left by memset would mean a hat held up, so the centred value has to be set
    // separately.
    Injected.padHat = -1;
}

// Takes SDL's device index, not an instance id. While a pad is open, further devices are ignored.
void OpenPadDevice(int deviceIndex) {
    if (PadJoystick != nullptr) {
        return;
    }
    if (SDL_IsGameController(deviceIndex)) {
        PadController = SDL_GameControllerOpen(deviceIndex);
        if (PadController != nullptr) {
            // PadJoystick is filled in here too, so the joystick calls and the "is a pad open"
            // tests work the same for both kinds of device.
            PadJoystick = SDL_GameControllerGetJoystick(PadController);
            return;
        }
    }
    // Reached for a device without a mapping, and also when opening it as a controller failed.
    PadJoystick = SDL_JoystickOpen(deviceIndex);
}

namespace {

void ClosePadHandles() {
    if (PadController != nullptr) {
        // Closing the controller also releases the joystick it opened, so the joystick is closed
        // directly only when there is no controller.
        SDL_GameControllerClose(PadController);
    } else if (PadJoystick != nullptr) {
        SDL_JoystickClose(PadJoystick);
    }
    PadController = nullptr;
    PadJoystick = nullptr;
}

}  // namespace

// Takes an instance id, which stays with a device while indexes shift. The removal of a device
// other than the open pad changes nothing.
void ClosePadDevice(SDL_JoystickID id) {
    if (PadJoystick == nullptr || SDL_JoystickInstanceID(PadJoystick) != id) {
        return;
    }
    // The handles must be cleared before the loop, since OpenPadDevice returns at once while
    // PadJoystick is set. A device that fails to open leaves it null, and the loop tries the next.
    ClosePadHandles();
    // Take over the next pad that is still plugged in.
    for (int i = 0; i < SDL_NumJoysticks() && PadJoystick == nullptr; ++i) {
        OpenPadDevice(i);
    }
}

void ClosePadDevices() {
    // PadJoystick may have the same virtual device open through its own reference; ClosePadHandles
    // gives that one up afterwards.
    if (VirtualPad != nullptr) {
        DetachVirtualPad();
    }
    ClosePadHandles();
}

// Only switches the source. Injected values survive being switched off and on; ResetInputState
// clears them.
void EnableInputInjection(bool enabled) {
    Injected.on = enabled;
}

void InjectKey(int code, bool down) {
    // Codes outside the 256-byte array are dropped without an error.
    if (code >= 0 && code < 256) {
        Injected.keys[code] = down ? 1 : 0;
    }
}

void InjectAllKeysUp() {
    std::memset(Injected.keys, 0, sizeof(Injected.keys));
}

// The mask has the layout ReadPadButtons returns: directions in bits 0 to 3, buttons from bit 4
// up. Directions of the injected hat are added to it.
void InjectPadButtons(int mask) {
    Injected.padButtons = mask;
}

void InjectPadHat(int hat) {
    Injected.padHat = hat;
}

// These flags are seen only by ReadXInputPad; the injected answer of ReadPadButtons takes its
// directions from the mask and the hat.
void InjectXInputDpad(bool up, bool down, bool left, bool right) {
    Injected.dpadUp = up;
    Injected.dpadDown = down;
    Injected.dpadLeft = left;
    Injected.dpadRight = right;
}

// Until this is set, injected pad reads act as if no pad were there: ReadPadButtons gives 0 and
// the two state readers give -1.
void InjectPadConnected(bool connected) {
    Injected.padConnected = connected;
}

// The caller's buffer must hold 256 bytes, all of which are written on success.
int ReadKeyboard(unsigned char keys[256]) {
    if (keys == nullptr) {
        return -1;
    }
    if (Injected.on) {
        std::memcpy(keys, Injected.keys, 256);
        return 0;
    }
    ReadDeviceKeys(keys);
    return 0;
}

int IsKeyDown(int code) {
    if (code < 0 || code > 255) {
        return 0;
    }
    // Injected keys are looked up by code directly, so a code with no pair in the table can still
    // be down here, though not on the device path below.
    if (Injected.on) {
        return Injected.keys[code] != 0 ? 1 : 0;
    }
    const int scancode = ScancodeOfKeyCode(code);
    if (scancode == SDL_SCANCODE_UNKNOWN) {
        return 0;
    }
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    return state != nullptr && scancode < count && state[scancode] != 0 ? 1 : 0;
}

// A missing pad and an idle pad both give 0; ReadPadRawState tells them apart by its return value.
int ReadPadButtons(int pad) {
    if (pad != 1) {
        return 0;
    }
    if (Injected.on) {
        if (!Injected.padConnected) {
            return 0;
        }
        return Injected.padButtons | HatDirections(Injected.padHat);
    }
    if (PadJoystick == nullptr) {
        return 0;
    }
    // Hat, first two axes and D-pad are merged with OR, so two sources pushed in opposite ways can
    // set opposite bits together.
    int bits = 0;
    if (SDL_JoystickNumHats(PadJoystick) > 0) {
        bits |= HatDirections(HatToHundredths(SDL_JoystickGetHat(PadJoystick, 0)));
    }
    if (SDL_JoystickNumAxes(PadJoystick) >= 2) {
        const int x = SDL_JoystickGetAxis(PadJoystick, 0);
        const int y = SDL_JoystickGetAxis(PadJoystick, 1);
        // SDL's vertical axis grows downwards, so a y of 20000 means down and sets bit 0.
        if (y > AxisThreshold) bits |= 1;
        if (x < -AxisThreshold) bits |= 2;
        if (x > AxisThreshold) bits |= 4;
        if (y < -AxisThreshold) bits |= 8;
    }
    // A controller may deliver its D-pad as buttons instead of a hat, so it is also asked for
    // through SDL's mapping.
    if (PadController != nullptr) {
        if (SDL_GameControllerGetButton(PadController, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) bits |= 1;
        if (SDL_GameControllerGetButton(PadController, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) bits |= 2;
        if (SDL_GameControllerGetButton(PadController, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) bits |= 4;
        if (SDL_GameControllerGetButton(PadController, SDL_CONTROLLER_BUTTON_DPAD_UP)) bits |= 8;
    }
    // Buttons by the device's own numbering, as the key settings store them.
    const int buttons = SDL_JoystickNumButtons(PadJoystick);
    // Four direction bits and 28 buttons fill the 32 bits; later buttons are dropped. Button 0
    // sets 16, button 1 sets 32.
    for (int i = 0; i < buttons && i < 28; ++i) {
        if (SDL_JoystickGetButton(PadJoystick, i) != 0) {
            bits |= 1 << (4 + i);
        }
    }
    return bits;
}

int ReadPadRawState(int pad, PadRawState* state) {
    if (state == nullptr) {
        return -1;
    }
    // Done before the other checks, so a caller that ignores a -1 result still finds centred hats.
    for (int& hat : state->hats) {
        hat = -1;
    }
    if (pad != 1) {
        return -1;
    }
    if (Injected.on) {
        if (!Injected.padConnected) {
            return -1;
        }
        // Injection has one hat; the other entries keep -1.
        state->hats[0] = Injected.padHat;
        return 0;
    }
    if (PadJoystick == nullptr) {
        return -1;
    }
    const int hats = SDL_JoystickNumHats(PadJoystick);
    // At most four hats are copied, and entries beyond the device's own hats stay at -1.
    for (int i = 0; i < hats && i < 4; ++i) {
        state->hats[i] = HatToHundredths(SDL_JoystickGetHat(PadJoystick, i));
    }
    return 0;
}

int ReadXInputPad(int pad, XInputPadState* state) {
    if (state == nullptr) {
        return -1;
    }
    // Cleared first, so the failure returns below leave no direction set.
    std::memset(state, 0, sizeof(*state));
    if (pad != 1) {
        return -1;
    }
    if (Injected.on) {
        if (!Injected.padConnected) {
            return -1;
        }
        state->dpadUp = Injected.dpadUp ? 1 : 0;
        state->dpadDown = Injected.dpadDown ? 1 : 0;
        state->dpadLeft = Injected.dpadLeft ? 1 : 0;
        state->dpadRight = Injected.dpadRight ? 1 : 0;
        return 0;
    }
    // A pad opened as a plain joystick fails here although ReadPadButtons can read it, because the
    // D-pad is found through the controller mapping.
    if (PadController == nullptr) {
        return -1;
    }
    state->dpadUp = SDL_GameControllerGetButton(PadController, SDL_CONTROLLER_BUTTON_DPAD_UP) != 0 ? 1 : 0;
    state->dpadDown = SDL_GameControllerGetButton(PadController, SDL_CONTROLLER_BUTTON_DPAD_DOWN) != 0 ? 1 : 0;
    state->dpadLeft = SDL_GameControllerGetButton(PadController, SDL_CONTROLLER_BUTTON_DPAD_LEFT) != 0 ? 1 : 0;
    state->dpadRight = SDL_GameControllerGetButton(PadController, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) != 0 ? 1 : 0;
    return 0;
}

// One virtual pad can exist at a time. This only adds the device to SDL; it becomes pad 1 when
// OpenPadDevice is called for it and no other pad is open.
int AttachVirtualPad(bool gameController) {
    if (!PlatformStarted || VirtualPad != nullptr) {
        return -1;
    }
    // A headless window never has the focus, and SDL drops pad input without it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    if (gameController) {
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        // Button numbers start at 0 and D-pad right is 14, so there are 15 buttons and the mask
        // below is (1 << 15) - 1 = 0x7FFF.
        desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
        desc.button_mask = (1u << desc.nbuttons) - 1;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_LEFTX) | (1u << SDL_CONTROLLER_AXIS_LEFTY);
        desc.name = "virtual controller";
    } else {
        // With no controller type SDL builds no mapping, so this device exercises the plain
        // joystick path.
        desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
        desc.naxes = 2;
        desc.nbuttons = 12;
        desc.nhats = 2;
        desc.name = "virtual joystick";
    }
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) {
        return -1;
    }
    VirtualPad = SDL_JoystickOpen(index);
    if (VirtualPad == nullptr) {
        // Without a handle the device could not be driven or found again by DetachVirtualPad, so
        // it is taken out of SDL's list at once.
        SDL_JoystickDetachVirtual(index);
        return -1;
    }
    return 0;
}

// SDL applies the new value at its next joystick update, so a read made before that still sees the
// old one. The same holds for the hat and the axes.
int SetVirtualPadButton(int button, bool down) {
    if (VirtualPad == nullptr) {
        return -1;
    }
    return SDL_JoystickSetVirtualButton(VirtualPad, button, down ? SDL_PRESSED : SDL_RELEASED) == 0 ? 0 : -1;
}

// The inverse of HatToHundredths. An angle that is not one of the eight listed, -1 included,
// centres the hat.
int SetVirtualPadHat(int hat, int hundredths) {
    if (VirtualPad == nullptr) {
        return -1;
    }
    Uint8 value = SDL_HAT_CENTERED;
    switch (hundredths) {
    case 0: value = SDL_HAT_UP; break;
    case 4500: value = SDL_HAT_RIGHTUP; break;
    case 9000: value = SDL_HAT_RIGHT; break;
    case 13500: value = SDL_HAT_RIGHTDOWN; break;
    case 18000: value = SDL_HAT_DOWN; break;
    case 22500: value = SDL_HAT_LEFTDOWN; break;
    case 27000: value = SDL_HAT_LEFT; break;
    case 31500: value = SDL_HAT_LEFTUP; break;
    default: break;
    }
    return SDL_JoystickSetVirtualHat(VirtualPad, hat, value) == 0 ? 0 : -1;
}

int SetVirtualPadAxis(int axis, int value) {
    if (VirtualPad == nullptr) {
        return -1;
    }
    // Clamped before narrowing; a bare cast would turn 40000 into -25536, a push the other way.
    const Sint16 clamped = static_cast<Sint16>(value < -32768 ? -32768 : (value > 32767 ? 32767 : value));
    return SDL_JoystickSetVirtualAxis(VirtualPad, axis, clamped) == 0 ? 0 : -1;
}

int DetachVirtualPad() {
    if (VirtualPad == nullptr) {
        return -1;
    }
    // The id must be read while the handle is still open; it is what identifies the device
    // afterwards.
    const SDL_JoystickID id = SDL_JoystickInstanceID(VirtualPad);
    SDL_JoystickClose(VirtualPad);
    VirtualPad = nullptr;
    // SDL detaches by device index, which may have changed since attaching, so the index is looked
    // up again by id.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == id) {
            return SDL_JoystickDetachVirtual(i) == 0 ? 0 : -1;
        }
    }
    return -1;
}
