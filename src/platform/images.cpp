// Pictures read through the data streams and decoded by SDL_image. The
// transparent colour becomes alpha 0 at load time; a sheet's cells are
// rectangles of one texture.
#include "platform/platform.h"
#include "platform/sdl_platform.h"
#include "formats/data_streams.h"

#include <SDL_image.h>

namespace {

void ApplyTransparentColor(SDL_Surface* surface) {
    if (!CurrentDraw.keyOn) {
        return;
    }
    const Uint32 key = (static_cast<Uint32>(CurrentDraw.keyR) << 16) | (static_cast<Uint32>(CurrentDraw.keyG) << 8) |
                       static_cast<Uint32>(CurrentDraw.keyB);
    SDL_LockSurface(surface);
    for (int row = 0; row < surface->h; ++row) {
        Uint32* pixel = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + row * surface->pitch);
        for (int column = 0; column < surface->w; ++column) {
            if ((pixel[column] & 0x00FFFFFFu) == key) {
                pixel[column] &= 0x00FFFFFFu;   // the colour is kept for opaque draws
            }
        }
    }
    SDL_UnlockSurface(surface);
}

// The texture slot of a picture file, or -1.
int LoadTextureSlot(const char* path, int* width, int* height) {
    if (!PlatformStarted || path == nullptr) {
        return -1;
    }
    SDL_Surface* surface = LoadSurfaceFromDataFile(path);
    if (surface == nullptr) {
        return -1;
    }
    ApplyTransparentColor(surface);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(PlatformRenderer, surface);
    *width = surface->w;
    *height = surface->h;
    SDL_FreeSurface(surface);
    if (texture == nullptr) {
        return -1;
    }
    const int slot = AddTextureRecord(texture, *width, *height);
    if (slot < 0) {
        SDL_DestroyTexture(texture);
    }
    return slot;
}

}  // namespace

SDL_Surface* LoadSurfaceFromDataFile(const char* path) {
    unsigned char* bytes = nullptr;
    std::size_t size = 0;
    if (ReadWholeDataFile(path, &bytes, &size) != 0) {
        return nullptr;
    }
    SDL_Surface* decoded = nullptr;
    if (size > 0 && size <= 0x7FFFFFFF) {
        SDL_RWops* stream = SDL_RWFromConstMem(bytes, static_cast<int>(size));
        if (stream != nullptr) {
            decoded = IMG_Load_RW(stream, 1);
        }
    }
    FreeMemory(bytes);
    if (decoded == nullptr) {
        return nullptr;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    return converted;
}

int LoadImageFile(const char* path) {
    int width = 0;
    int height = 0;
    const int slot = LoadTextureSlot(path, &width, &height);
    if (slot < 0) {
        return -1;
    }
    const int handle = AllocateHandle(HandleKind::Picture);
    if (handle < 0) {
        DropTextureReference(slot);
        return -1;
    }
    HandleRecord* record = FindHandle(handle, HandleKind::Picture);
    record->textureSlot = slot;
    record->cell = SDL_Rect{0, 0, width, height};
    return handle;
}

int LoadImageCells(const char* path, int count, int perRow, int rows, int cellWidth, int cellHeight,
                   int* handles) {
    if (handles == nullptr || count <= 0) {
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        handles[i] = 0;
    }
    if (perRow <= 0 || cellWidth <= 0 || cellHeight <= 0) {
        return -1;
    }
    int width = 0;
    int height = 0;
    const int slot = LoadTextureSlot(path, &width, &height);
    if (slot < 0) {
        return -1;
    }
    // The first reference is the loader's own; each cell adds one.
    int made = 0;
    bool full = false;
    for (int i = 0; i < count && !full; ++i) {
        const long long x = static_cast<long long>(i % perRow) * cellWidth;
        const long long y = static_cast<long long>(i / perRow) * cellHeight;
        if (x + cellWidth > width || y + cellHeight > height) {
            continue;
        }
        const int handle = AllocateHandle(HandleKind::Picture);
        if (handle < 0) {
            full = true;
            break;
        }
        HandleRecord* record = FindHandle(handle, HandleKind::Picture);
        record->textureSlot = slot;
        record->cell = SDL_Rect{static_cast<int>(x), static_cast<int>(y), cellWidth, cellHeight};
        TextureRecords[slot].refs += 1;
        handles[i] = handle;
        made += 1;
    }
    if (full) {
        for (int i = 0; i < count; ++i) {
            if (handles[i] != 0) {
                ReleaseHandle(handles[i]);
                handles[i] = 0;
            }
        }
        made = 0;
    }
    DropTextureReference(slot);
    return made > 0 ? 0 : -1;
}
