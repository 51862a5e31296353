// Seams for tests and tools: injected input, a trace of draw calls, reading
// back pixels, and a simulated window close. (The test clock is in files.h.)
#pragma once

#include <cstdint>

// ---- Injected input ------------------------------------------------------------

// While injection is on, ReadKeyboard, ReadPadButtons, ReadPadRawState and
// ReadXInputPad return the injected state instead of the devices'.
void EnableInputInjection(bool enabled);
void InjectKey(int code, bool down);
void InjectAllKeysUp();
void InjectPadButtons(int mask);
void InjectPadHat(int hat);                          // hundredths of a degree, -1 centred
void InjectXInputDpad(bool up, bool down, bool left, bool right);
void InjectPadConnected(bool connected);             // without a pad the raw and XInput reads fail

// ---- Draw trace ------------------------------------------------------------------

enum class DrawOp : std::uint8_t {
    Image,
    ImageStretched,
    ImageRotated,
    ImageRotatedPivot,
    ImageQuad,
    Rect,
    CircleOutline,
    Text,
    Clear,
    SetTarget,
    SetClip,
};

struct DrawTraceEntry {
    DrawOp op;
    int handle;        // picture or target handle (0 for rectangles, circles, text)
    int target;        // the draw target at the time
    double x, y;       // position (top-left, centre or first corner)
    double x2, y2;     // second corner, pivot or size where the op has one
    double scale;      // scale (x scale for pivoted draws)
    double angle;      // radians
    int mirror;
    int transparent;
    int blendMode;     // 0 none, 1 alpha, 2 additive
    int blendLevel;
    int tintR, tintG, tintB;
    std::uint32_t color;
};

constexpr int DrawTraceCapacity = 65536;

// Starts recording into a fixed buffer (cleared); draws past the capacity are counted, not kept.
void StartDrawTrace();
void StopDrawTrace();
int DrawTraceCount();              // entries kept
int DrawTraceDropped();            // entries past the capacity
const DrawTraceEntry* DrawTraceEntries();

// ---- Pixels ------------------------------------------------------------------------

// Reads a rectangle of a target (or BackBufferTarget) as 0xAARRGGBB values. 0 or -1.
int ReadTargetPixels(int target, int x, int y, int width, int height, std::uint32_t* out);

// ---- Window ------------------------------------------------------------------------

// Makes the next PumpWindowMessages see a closed window, as the close button does.
void SimulateWindowClose();
// The size and full-screen state of the live window (0 and -1 without one).
int GetWindowInfo(int* width, int* height, int* fullScreen);
// The number of live picture, target and sound handles (for leak tests).
int CountLiveHandles();
