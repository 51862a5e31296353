// Shared inner state of the SDL half of the platform: the window, the renderer
// and the one handle table for pictures, targets and sounds. Only the
// platform's own files include this.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>

#include "platform/test_seams.h"

// ---- Window and renderer -------------------------------------------------------

extern SDL_Window* PlatformWindow;
extern SDL_Renderer* PlatformRenderer;
extern bool PlatformStarted;
extern bool AudioOpen;

// ---- Handles -------------------------------------------------------------------

enum class HandleKind : std::uint8_t { Free, Picture, Target, Sound };

constexpr int HandleCapacity = 32768;
constexpr int TextureCapacity = 16384;
constexpr int MaxSoundBuffers = 8;

// A texture shared by every cell cut from it; freed with its last handle.
struct TextureRecord {
    SDL_Texture* texture;
    int refs;
    int width;
    int height;
    SDL_ScaleMode scaleMode;   // the mode last set on the texture
    bool hasAlpha;             // false for targets made without an alpha channel
};

struct HandleRecord {
    HandleKind kind;
    int textureSlot;       // pictures and targets
    SDL_Rect cell;         // the picture's rectangle within its texture
    Mix_Chunk* chunk;      // sounds
    int buffers;
    int nextBuffer;
    int channels[MaxSoundBuffers];
    int volume;            // 0-255
    int musicSlot;         // streamed music: its stream slot + 1, 0 for a decoded sound
};

extern TextureRecord TextureRecords[TextureCapacity];
extern HandleRecord HandleRecords[HandleCapacity];

// A new texture slot holding texture with one reference; -1 when the table is full.
int AddTextureRecord(SDL_Texture* texture, int width, int height);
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
    int blendMode;         // 0 none, 1 alpha, 2 additive
    int blendLevel;        // 0-255
    int tintR, tintG, tintB;
    int scaleFilter;       // 0 nearest, 1 bilinear
    bool keyOn;            // a transparent colour is set for loads
    int keyR, keyG, keyB;
};
extern DrawState CurrentDraw;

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

// Loads a data file through the data streams into a surface in ARGB8888; nullptr on failure.
SDL_Surface* LoadSurfaceFromDataFile(const char* path);
