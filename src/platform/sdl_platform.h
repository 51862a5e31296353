// Shared inner state of the SDL half of the platform: the window, the renderer
// and the one handle table for pictures, targets and sounds. Only the
// platform's own files include this.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>

#include "platform/compositor.h"
#include "platform/platform.h"
#include "platform/test_seams.h"

// ---- Window and renderer -------------------------------------------------------

extern SDL_Window* PlatformWindow;
// Null when frames go to the window surface instead of through an SDL renderer.
extern SDL_Renderer* PlatformRenderer;
// The back buffer: the screen mode's size, composed on the CPU like every target.
extern PixelImage BackBufferImage;
extern bool PlatformStarted;
extern bool AudioOpen;

// ---- Handles -------------------------------------------------------------------

enum class HandleKind : std::uint8_t { Free, Picture, Target, Sound };

constexpr int HandleCapacity = 32768;
constexpr int TextureCapacity = 16384;
constexpr int MaxSoundBuffers = 8;

// The pixels of a picture or target, shared by every cell cut from it; freed with its last handle.
struct TextureRecord {
    PixelImage image;   // image.pixels null: a free slot
    int refs;
};

struct HandleRecord {
    HandleKind kind;
    int textureSlot;       // pictures and targets
    SDL_Rect cell;         // the picture's rectangle within its texture
    bool opaqueCell;       // no pixel of the cell is transparent: transparent draws are plain copies
    Mix_Chunk* chunk;      // sounds
    int buffers;
    int nextBuffer;
    int channels[MaxSoundBuffers];
    int volume;            // 0-255
    int musicSlot;         // streamed music: its stream slot + 1, 0 for a decoded sound
};

extern TextureRecord TextureRecords[TextureCapacity];
extern HandleRecord HandleRecords[HandleCapacity];

// Pixel buffers of a width and height (opaque black), and their release.
std::uint32_t* AllocatePixels(int width, int height);
void FreePixels(std::uint32_t* pixels);
// A new texture slot owning image's pixels, with one reference; -1 when the table is full
// (the pixels are then the caller's to free).
int AddTextureRecord(const PixelImage& image);
void DropTextureReference(int slot);
// A new handle of the kind (fields cleared); -1 when the table is full.
int AllocateHandle(HandleKind kind);
// The record of a live handle of one of the kinds, or nullptr.
HandleRecord* FindHandle(int handle, HandleKind kind);
HandleRecord* FindDrawableHandle(int handle);   // pictures and targets
void ReleaseAllHandles();
void ResetHandleTable();

// ---- Draw state ------------------------------------------------------------------

struct DrawState {
    int target;            // a target handle or BackBufferTarget
    int clipX1, clipY1, clipX2, clipY2;   // right and bottom exclusive; the whole target after SetRenderTarget
    int blendMode;         // 0 none, 1 alpha, 2 additive
    int blendLevel;        // 0-255
    int tintR, tintG, tintB;
    int scaleFilter;       // 0 nearest, 1 bilinear
    bool keyOn;            // a transparent colour is set for loads
    int keyR, keyG, keyB;
};
extern DrawState CurrentDraw;

// The pixels that draws go to now: the current target's or the back buffer's.
PixelImage* CurrentDrawImage();
// Queues a picture (a glyph) unscaled at (x, y) in the colour, with the current blending.
void DrawColouredImage(const PixelImage* image, int x, int y, PackedColor color);

void TraceDraw(DrawOp op, int handle, double x, double y, double x2, double y2, double scale, double angle,
               int mirror, int transparent, std::uint32_t color);

// ---- Hooks between the platform's files ------------------------------------------

void ResetDrawState();
void ForgetTargetIfCurrent(int handle);
int StartText();
void StopText();
int StartSoundSystem();
void StopSoundSystem();
void ReleaseSoundRecord(HandleRecord* record);
void ResetTextFiles();
void OpenPadDevice(int deviceIndex);
void ClosePadDevice(SDL_JoystickID id);
void ClosePadDevices();

// An ARGB8888 surface's pixels in the compositor's form (premultiplied), in a
// new buffer for FreePixels; pixels null when there is no memory.
PixelImage PixelImageOfSurface(SDL_Surface* surface);
// Loads a data file through the data streams into a surface in ARGB8888; nullptr on failure.
SDL_Surface* LoadSurfaceFromDataFile(const char* path);
