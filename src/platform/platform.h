// The game library operations: window, targets, drawing, text, pictures,
// input, sound and text files. Implemented on SDL2; the game sees only these.
// Handles are ints, 0 meaning "none"; picture, target and sound handles share
// one numbering so that ReleaseHandle takes any of them.
#pragma once

#include <cstdint>

#include "system/files.h"

// ---- Start and frame ---------------------------------------------------------

// Before InitPlatform only stored; afterwards it switches the live window.
int ChangeWindowMode(int windowed);
int InitPlatform();            // 0, or -1 when SDL (video) cannot start
int ShutdownPlatform();
int SetWindowTitle(const char* title);
// width x height at the given bits and refresh rate; full screen falls back to
// a desktop full-screen window scaled to the same picture when the display has
// no such mode. 0 or -1.
int SetScreenMode(int width, int height, int bits, int refreshRate);
int ShowMouseCursor(int show);
int PumpWindowMessages();      // -1 once the window was closed (close button, SIGINT, SIGTERM), else 0
int PresentBackBuffer();       // flips the back buffer onto the window

// ---- Targets -----------------------------------------------------------------

// The draw target value that stands for the window's back buffer.
constexpr int BackBufferTarget = -2;

int CreateRenderTarget(int width, int height, int withAlpha);   // handle, or -1
int SetRenderTarget(int target);   // also resets the clip rectangle to the whole target; 0 or -1
int GetRenderTarget();
int ClearTarget();                 // the current target to black
int SetClipRect(int x1, int y1, int x2, int y2);   // right and bottom exclusive
int SetScaleFilter(int mode);      // 0 nearest, 1 bilinear (for draws made after it)
// Saves (x1, y1)-(x2, y2) of the current target as a BMP file. The quality,
// sampling and PNG level parameters exist for other formats and are ignored.
int SaveTargetImage(int x1, int y1, int x2, int y2, const char* path,
                    int jpegQuality, int jpegSampling, int pngLevel);

// ---- Drawing -----------------------------------------------------------------

using PackedColor = std::uint32_t;
PackedColor PackColor(int r, int g, int b);

// Blend modes of SetBlending, with a level 0-255.
constexpr int DrawBlendNone = 0;
constexpr int DrawBlendAlpha = 1;
constexpr int DrawBlendAdditive = 2;
int SetBlending(int mode, int level);
int SetTint(int r, int g, int b);
// The colour that becomes transparent in pictures loaded after this call.
int SetTransparentColor(int r, int g, int b);

// The transparent flag draws with the picture's alpha; without it the picture is opaque.
int DrawImage(int x, int y, int handle, int transparent);
int DrawImageStretched(int x1, int y1, int x2, int y2, int handle, int transparent);
// Centred at (x, y), scaled, turned by angle radians (clockwise on screen), mirrored left-right when mirror is 1.
int DrawImageRotated(double x, double y, double scale, double angle, int handle, int transparent, int mirror);
// The picture's point (pivotX, pivotY) is put at (x, y); scaled and turned about it.
int DrawImageRotatedPivot(double x, double y, double pivotX, double pivotY, double scaleX, double scaleY,
                          double angle, int handle, int transparent, int mirror);
// The picture mapped onto four corners: top-left, top-right, bottom-right, bottom-left.
int DrawImageQuad(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                  int handle, int transparent);
// Right and bottom exclusive.
int DrawRect(int x1, int y1, int x2, int y2, PackedColor color, int filled);
int DrawCircleOutline(int x, int y, int radius, PackedColor color);

// ---- Text --------------------------------------------------------------------

int SetDefaultFontSize(int size);
int SetDefaultFontWeight(int weight);
int SetDefaultFontStyle(int style);
// Draws a Shift-JIS string with the default font and an edge of edgeColor.
int DrawTextString(int x, int y, const char* text, PackedColor color, PackedColor edgeColor);

// ---- Pictures ----------------------------------------------------------------

int LoadImageFile(const char* path);   // handle, or -1
// Cuts a picture into count cells of cellWidth x cellHeight, perRow to a row,
// left to right and top to bottom, and writes count handles from handles on.
// Cells that lie outside the picture get handle 0. 0, or -1 when nothing loads.
int LoadImageCells(const char* path, int count, int perRow, int rows, int cellWidth, int cellHeight,
                   int* handles);
int GetImageSize(int handle, int* width, int* height);   // 0, or -1 for a handle that names no picture
int ReleaseHandle(int handle);         // pictures, targets and sounds; 0, or -1

// ---- Input -------------------------------------------------------------------

int ReadKeyboard(unsigned char keys[256]);   // by DirectInput key code, 1 held; 0
int IsKeyDown(int code);                     // 1 held, 0 up (also for codes outside 0-255)
// Bits 0-3 down, left, right, up; then buttons 1-28 in bits 4 and up. 0 without a pad.
int ReadPadButtons(int pad);

struct PadRawState {
    int hats[4];   // hundredths of a degree clockwise from up, -1 centred
};
int ReadPadRawState(int pad, PadRawState* state);   // 0, or -1 without that pad

struct XInputPadState {
    unsigned char dpadUp;
    unsigned char dpadDown;
    unsigned char dpadLeft;
    unsigned char dpadRight;
};
int ReadXInputPad(int pad, XInputPadState* state);  // 0, or -1 without a game controller

// ---- Sound -------------------------------------------------------------------

int LoadSoundFile(const char* path, int buffers);   // handle, or -1 on failure
constexpr int PlayOnce = 1;
constexpr int PlayLooping = 3;
int StartSound(int handle, int playType, int fromStart);
int StopSoundHandle(int handle);
int IsSoundPlaying(int handle);            // 1 playing, 0 not, -1 a bad handle
int SetSoundVolume(int handle, int volume);   // 0-255
int ReleaseAllSoundHandles();

// ---- Text files (read through the data streams) -------------------------------

int OpenTextFile(const char* path);        // handle, 0 on failure
// Reads one line without its CR LF into buffer (at most size - 1 bytes, the rest
// of a longer line is skipped) and terminates it. Length, or -1 at the end.
int ReadTextLine(int handle, char* buffer, int size);
int CloseTextFile(int handle);
