// Seams for tests and tools: injected input, a trace of draw calls, reading
// back pixels, and a simulated window close. (The test clock is in files.h.)
#pragma once

#include <cstddef>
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
// A software pad that SDL reports like a plugged-in device, so that the reads
// take the real device path (the platform picks it up in PumpWindowMessages).
// As a game controller it has the controller buttons in SDL's order (d-pad 11-14)
// and the left stick; as a plain joystick 2 axes, 12 buttons and 2 hats.
int AttachVirtualPad(bool gameController);
int SetVirtualPadButton(int button, bool down);
int SetVirtualPadHat(int hat, int hundredths);   // 0, 4500, ... 31500, or -1 centred
int SetVirtualPadAxis(int axis, int value);      // -32768 to 32767
int DetachVirtualPad();

// Injection off and everything injected cleared. InitPlatform keeps what was injected before it.
void ResetInputState();
// The SDL scancode behind a DirectInput key code and back (0 / SDL_SCANCODE_UNKNOWN for none).
int ScancodeOfKeyCode(int code);
int KeyCodeOfScancode(int scancode);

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
    double x2, y2;     // second or third corner, pivot, clip corner or circle radius where the op has one
    double scale;      // scale (x scale for pivoted draws)
    double angle;      // radians
    int mirror;
    int transparent;   // the transparent flag; for rectangles the filled flag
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

// ---- Picture loads -------------------------------------------------------------------

// Picture files read (each load of a picture or of a sheet of cells) since the program started.
int PictureFileReadCount();

// ---- Pixels ------------------------------------------------------------------------

// Reads a rectangle of a target (or BackBufferTarget, in window pixels) as 0xAARRGGBB values;
// the part outside the target reads as 0. 0 or -1.
int ReadTargetPixels(int target, int x, int y, int width, int height, std::uint32_t* out);

// ---- Presentation and drawing ------------------------------------------------------

// Off: draws change no pixels and frames are not put on the window, while the
// draw trace still records them; for long headless runs that check only the
// game state. On by default; it stays as set until set again.
void SetPixelDrawing(bool on);

// Before InitPlatform: how frames reach the window. "auto" (also for null) chooses
// by cost: an SDL renderer on a GPU, else the window surface; "surface" the window
// surface; any other name that SDL render driver, with one streaming texture.
void RequestPresentPath(const char* name);
// The way taken by the running platform: "surface" or a render driver's name ("" before the start).
const char* CurrentPresentPath();
// The threads that compose a frame, the calling one included; 0 for the default.
// Returns the number now in use. Works before and after InitPlatform.
int SetDrawThreads(int threads);

// The logical size of the back buffer (the screen mode's width and height). 0 or -1.
int GetBackBufferSize(int* width, int* height);

// ---- Sound -------------------------------------------------------------------------

// The volume (0-255) last set on a sound handle, -1 for a bad handle.
int GetSoundVolume(int handle);

// ---- Window ------------------------------------------------------------------------

// Makes the next PumpWindowMessages see a closed window, as the close button does.
// Made before InitPlatform, it closes the window that InitPlatform opens; ShutdownPlatform clears it.
void SimulateWindowClose();
// The size and full-screen state of the live window (0 and -1 without one).
int GetWindowInfo(int* width, int* height, int* fullScreen);
// The number of live picture, target and sound handles (for leak tests).
int CountLiveHandles();

// ---- Allocations ---------------------------------------------------------------------

// Watches SDL's allocations: records the largest request and refuses those above
// the cap (so a test sees a huge request without the memory being taken). 0 ends the watch.
void WatchSdlAllocations(std::size_t cap);
// The largest request since the last call, and starts over.
std::size_t TakeLargestSdlAllocation();
