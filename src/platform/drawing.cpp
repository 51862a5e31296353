// Render targets, draw state and every draw call, the draw trace and pixel
// readback. Draw calls work on fixed state only: nothing is allocated per call.
#include "platform/platform.h"
#include "platform/sdl_platform.h"
#include "platform/test_seams.h"

#include <cmath>
#include <cstdio>
#include <cstring>

DrawState CurrentDraw;

namespace {

constexpr double DegreesPerRadian = 57.29577951308232;

DrawTraceEntry TraceEntries[DrawTraceCapacity];
bool TraceOn = false;
int TraceKept = 0;
int TraceDroppedCount = 0;

int ClampByte(int value) {
    return value < 0 ? 0 : (value > 255 ? 255 : value);
}

SDL_Texture* TextureOfTarget(int target) {
    if (target == BackBufferTarget) {
        return nullptr;
    }
    const HandleRecord* record = FindHandle(target, HandleKind::Target);
    return record == nullptr ? nullptr : TextureRecords[record->textureSlot].texture;
}

// Puts the current blend, tint and filter on the picture's texture. Without the
// transparent flag and without blending the picture is copied opaque; so is a
// texture without an alpha channel (the view), whose transparent draw would look
// the same but keeps the software renderer off its slow blended stretch.
SDL_Texture* PrepareTexture(const HandleRecord& record, int transparent) {
    TextureRecord& texture = TextureRecords[record.textureSlot];
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    Uint8 alpha = 255;
    if (CurrentDraw.blendMode == 1) {
        alpha = static_cast<Uint8>(CurrentDraw.blendLevel);
    } else if (CurrentDraw.blendMode == 2) {
        blend = SDL_BLENDMODE_ADD;
        alpha = static_cast<Uint8>(CurrentDraw.blendLevel);
    } else if (transparent == 0 || !texture.hasAlpha) {
        blend = SDL_BLENDMODE_NONE;
    }
    SDL_SetTextureBlendMode(texture.texture, blend);
    SDL_SetTextureAlphaMod(texture.texture, alpha);
    SDL_SetTextureColorMod(texture.texture, static_cast<Uint8>(CurrentDraw.tintR),
                           static_cast<Uint8>(CurrentDraw.tintG), static_cast<Uint8>(CurrentDraw.tintB));
    const SDL_ScaleMode scale = CurrentDraw.scaleFilter == 1 ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
    if (texture.scaleMode != scale) {
        // Queued draws read the texture's mode when they run, so let them run first.
        SDL_RenderFlush(PlatformRenderer);
        SDL_SetTextureScaleMode(texture.texture, scale);
        texture.scaleMode = scale;
    }
    return texture.texture;
}

void PrepareDrawColor(PackedColor color) {
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    Uint8 alpha = 255;
    if (CurrentDraw.blendMode == 1) {
        blend = SDL_BLENDMODE_BLEND;
        alpha = static_cast<Uint8>(CurrentDraw.blendLevel);
    } else if (CurrentDraw.blendMode == 2) {
        blend = SDL_BLENDMODE_ADD;
        alpha = static_cast<Uint8>(CurrentDraw.blendLevel);
    }
    SDL_SetRenderDrawBlendMode(PlatformRenderer, blend);
    SDL_SetRenderDrawColor(PlatformRenderer, static_cast<Uint8>((color >> 16) & 0xFF),
                           static_cast<Uint8>((color >> 8) & 0xFF), static_cast<Uint8>(color & 0xFF), alpha);
}

// Reads pixels of the renderer's current target, clipped to its size; the
// part of the rectangle outside the target reads as 0.
int ReadCurrentPixels(int x, int y, int width, int height, std::uint32_t* out, int pitchPixels) {
    int targetW = 0;
    int targetH = 0;
    SDL_Texture* texture = SDL_GetRenderTarget(PlatformRenderer);
    if (texture != nullptr) {
        SDL_QueryTexture(texture, nullptr, nullptr, &targetW, &targetH);
    } else if (SDL_GetRendererOutputSize(PlatformRenderer, &targetW, &targetH) != 0) {
        return -1;
    }
    for (int row = 0; row < height; ++row) {
        std::memset(out + static_cast<std::size_t>(row) * pitchPixels, 0, static_cast<std::size_t>(width) * 4);
    }
    SDL_Rect wanted{x, y, width, height};
    SDL_Rect whole{0, 0, targetW, targetH};
    SDL_Rect inside;
    if (!SDL_IntersectRect(&wanted, &whole, &inside)) {
        return 0;
    }
    std::uint32_t* first = out + static_cast<std::size_t>(inside.y - y) * pitchPixels + (inside.x - x);
    return SDL_RenderReadPixels(PlatformRenderer, &inside, SDL_PIXELFORMAT_ARGB8888, first, pitchPixels * 4) == 0 ? 0
                                                                                                                : -1;
}

}  // namespace

void ResetDrawState() {
    CurrentDraw = DrawState{};
    CurrentDraw.target = BackBufferTarget;
    CurrentDraw.blendLevel = 255;
    CurrentDraw.tintR = 255;
    CurrentDraw.tintG = 255;
    CurrentDraw.tintB = 255;
    TraceOn = false;
    TraceKept = 0;
    TraceDroppedCount = 0;
    if (PlatformRenderer != nullptr) {
        SDL_SetRenderTarget(PlatformRenderer, nullptr);
        SDL_RenderSetClipRect(PlatformRenderer, nullptr);
    }
}

void ForgetTargetIfCurrent(int handle) {
    if (CurrentDraw.target == handle) {
        SDL_SetRenderTarget(PlatformRenderer, nullptr);
        SDL_RenderSetClipRect(PlatformRenderer, nullptr);
        CurrentDraw.target = BackBufferTarget;
    }
}

void TraceDraw(DrawOp op, int handle, double x, double y, double x2, double y2, double scale, double angle,
               int mirror, int transparent, std::uint32_t color) {
    if (!TraceOn) {
        return;
    }
    if (TraceKept >= DrawTraceCapacity) {
        TraceDroppedCount += 1;
        return;
    }
    DrawTraceEntry& entry = TraceEntries[TraceKept++];
    entry.op = op;
    entry.handle = handle;
    entry.target = CurrentDraw.target;
    entry.x = x;
    entry.y = y;
    entry.x2 = x2;
    entry.y2 = y2;
    entry.scale = scale;
    entry.angle = angle;
    entry.mirror = mirror;
    entry.transparent = transparent;
    entry.blendMode = CurrentDraw.blendMode;
    entry.blendLevel = CurrentDraw.blendLevel;
    entry.tintR = CurrentDraw.tintR;
    entry.tintG = CurrentDraw.tintG;
    entry.tintB = CurrentDraw.tintB;
    entry.color = color;
}

void StartDrawTrace() {
    TraceOn = true;
    TraceKept = 0;
    TraceDroppedCount = 0;
}

void StopDrawTrace() {
    TraceOn = false;
}

int DrawTraceCount() {
    return TraceKept;
}

int DrawTraceDropped() {
    return TraceDroppedCount;
}

const DrawTraceEntry* DrawTraceEntries() {
    return TraceEntries;
}

// ---- Targets -------------------------------------------------------------------

int CreateRenderTarget(int width, int height, int withAlpha) {
    if (!PlatformStarted || width <= 0 || height <= 0) {
        return -1;
    }
    const Uint32 format = withAlpha != 0 ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888;
    SDL_Texture* texture = SDL_CreateTexture(PlatformRenderer, format, SDL_TEXTUREACCESS_TARGET, width, height);
    if (texture == nullptr) {
        return -1;
    }
    const int slot = AddTextureRecord(texture, width, height);
    if (slot < 0) {
        SDL_DestroyTexture(texture);
        return -1;
    }
    const int handle = AllocateHandle(HandleKind::Target);
    if (handle < 0) {
        DropTextureReference(slot);
        return -1;
    }
    HandleRecord* record = FindHandle(handle, HandleKind::Target);
    record->textureSlot = slot;
    record->cell = SDL_Rect{0, 0, width, height};
    // A new texture's contents are undefined; start black.
    SDL_Texture* previous = SDL_GetRenderTarget(PlatformRenderer);
    SDL_Rect clip;
    SDL_RenderGetClipRect(PlatformRenderer, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(PlatformRenderer) == SDL_TRUE;
    SDL_SetRenderTarget(PlatformRenderer, texture);
    SDL_SetRenderDrawColor(PlatformRenderer, 0, 0, 0, 255);
    SDL_RenderClear(PlatformRenderer);
    SDL_SetRenderTarget(PlatformRenderer, previous);
    SDL_RenderSetClipRect(PlatformRenderer, clipped ? &clip : nullptr);
    return handle;
}

int SetRenderTarget(int target) {
    if (!PlatformStarted) {
        return -1;
    }
    SDL_Texture* texture = TextureOfTarget(target);
    if (target != BackBufferTarget && texture == nullptr) {
        return -1;
    }
    SDL_SetRenderTarget(PlatformRenderer, texture);
    SDL_RenderSetClipRect(PlatformRenderer, nullptr);
    CurrentDraw.target = target;
    TraceDraw(DrawOp::SetTarget, target, 0, 0, 0, 0, 1, 0, 0, 0, 0);
    return 0;
}

int GetRenderTarget() {
    return CurrentDraw.target;
}

int ClearTarget() {
    if (!PlatformStarted) {
        return -1;
    }
    TraceDraw(DrawOp::Clear, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0);
    SDL_SetRenderDrawColor(PlatformRenderer, 0, 0, 0, 255);
    return SDL_RenderClear(PlatformRenderer) == 0 ? 0 : -1;
}

int SetClipRect(int x1, int y1, int x2, int y2) {
    if (!PlatformStarted) {
        return -1;
    }
    TraceDraw(DrawOp::SetClip, 0, x1, y1, x2, y2, 1, 0, 0, 0, 0);
    SDL_Rect rect{x1, y1, x2 > x1 ? x2 - x1 : 0, y2 > y1 ? y2 - y1 : 0};
    return SDL_RenderSetClipRect(PlatformRenderer, &rect) == 0 ? 0 : -1;
}

int SetScaleFilter(int mode) {
    CurrentDraw.scaleFilter = mode == 1 ? 1 : 0;
    return 0;
}

int SaveTargetImage(int x1, int y1, int x2, int y2, const char* path, int jpegQuality, int jpegSampling,
                    int pngLevel) {
    if (!PlatformStarted || path == nullptr || x2 <= x1 || y2 <= y1) {
        return -1;
    }
    // Written beside the file first, so a failed save never spoils an older file.
    char temporary[1024];
    if (std::snprintf(temporary, sizeof(temporary), "%s.part", path) >= static_cast<int>(sizeof(temporary))) {
        return -1;
    }
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, x2 - x1, y2 - y1, 32, SDL_PIXELFORMAT_ARGB8888);
    if (pixels == nullptr) {
        return -1;
    }
    int result = ReadCurrentPixels(x1, y1, x2 - x1, y2 - y1, static_cast<std::uint32_t*>(pixels->pixels),
                                   pixels->pitch / 4);
    SDL_Surface* rgb = result == 0 ? SDL_ConvertSurfaceFormat(pixels, SDL_PIXELFORMAT_BGR24, 0) : nullptr;
    SDL_FreeSurface(pixels);
    if (rgb == nullptr) {
        return -1;
    }
    result = SDL_SaveBMP(rgb, temporary) == 0 ? 0 : -1;
    SDL_FreeSurface(rgb);
    if (result == 0 && std::rename(temporary, path) != 0) {
        result = -1;
    }
    if (result != 0) {
        std::remove(temporary);
    }
    return result;
}

int ReadTargetPixels(int target, int x, int y, int width, int height, std::uint32_t* out) {
    if (!PlatformStarted || out == nullptr || width <= 0 || height <= 0) {
        return -1;
    }
    SDL_Texture* texture = TextureOfTarget(target);
    if (target != BackBufferTarget && texture == nullptr) {
        return -1;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(PlatformRenderer);
    SDL_Rect clip;
    SDL_RenderGetClipRect(PlatformRenderer, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(PlatformRenderer) == SDL_TRUE;
    SDL_SetRenderTarget(PlatformRenderer, texture);
    const int result = ReadCurrentPixels(x, y, width, height, out, width);
    SDL_SetRenderTarget(PlatformRenderer, previous);
    SDL_RenderSetClipRect(PlatformRenderer, clipped ? &clip : nullptr);
    return result;
}

int GetBackBufferSize(int* width, int* height) {
    int w = 0;
    int h = 0;
    if (PlatformRenderer != nullptr) {
        SDL_Texture* previous = SDL_GetRenderTarget(PlatformRenderer);
        if (previous == nullptr) {
            SDL_RenderGetLogicalSize(PlatformRenderer, &w, &h);
        } else {
            SDL_Rect clip;
            SDL_RenderGetClipRect(PlatformRenderer, &clip);
            const bool clipped = SDL_RenderIsClipEnabled(PlatformRenderer) == SDL_TRUE;
            SDL_SetRenderTarget(PlatformRenderer, nullptr);
            SDL_RenderGetLogicalSize(PlatformRenderer, &w, &h);
            SDL_SetRenderTarget(PlatformRenderer, previous);
            SDL_RenderSetClipRect(PlatformRenderer, clipped ? &clip : nullptr);
        }
    }
    if (width != nullptr) *width = w;
    if (height != nullptr) *height = h;
    return PlatformRenderer != nullptr ? 0 : -1;
}

// ---- Draw state ------------------------------------------------------------------

PackedColor PackColor(int r, int g, int b) {
    return (static_cast<PackedColor>(ClampByte(r)) << 16) | (static_cast<PackedColor>(ClampByte(g)) << 8) |
           static_cast<PackedColor>(ClampByte(b));
}

int SetBlending(int mode, int level) {
    CurrentDraw.blendMode = (mode == 1 || mode == 2) ? mode : 0;
    CurrentDraw.blendLevel = ClampByte(level);
    return 0;
}

int SetTint(int r, int g, int b) {
    CurrentDraw.tintR = ClampByte(r);
    CurrentDraw.tintG = ClampByte(g);
    CurrentDraw.tintB = ClampByte(b);
    return 0;
}

int SetTransparentColor(int r, int g, int b) {
    CurrentDraw.keyOn = true;
    CurrentDraw.keyR = ClampByte(r);
    CurrentDraw.keyG = ClampByte(g);
    CurrentDraw.keyB = ClampByte(b);
    return 0;
}

// ---- Pictures --------------------------------------------------------------------

int DrawImage(int x, int y, int handle, int transparent) {
    TraceDraw(DrawOp::Image, handle, x, y, 0, 0, 1, 0, 0, transparent, 0);
    const HandleRecord* record = FindDrawableHandle(handle);
    if (!PlatformStarted || record == nullptr) {
        return -1;
    }
    SDL_Texture* texture = PrepareTexture(*record, transparent);
    const SDL_Rect target{x, y, record->cell.w, record->cell.h};
    return SDL_RenderCopy(PlatformRenderer, texture, &record->cell, &target) == 0 ? 0 : -1;
}

int DrawImageStretched(int x1, int y1, int x2, int y2, int handle, int transparent) {
    TraceDraw(DrawOp::ImageStretched, handle, x1, y1, x2, y2, 1, 0, 0, transparent, 0);
    const HandleRecord* record = FindDrawableHandle(handle);
    if (!PlatformStarted || record == nullptr) {
        return -1;
    }
    if (x2 <= x1 || y2 <= y1) {
        return 0;   // an empty rectangle draws nothing
    }
    SDL_Texture* texture = PrepareTexture(*record, transparent);
    const SDL_Rect target{x1, y1, x2 - x1, y2 - y1};
    return SDL_RenderCopy(PlatformRenderer, texture, &record->cell, &target) == 0 ? 0 : -1;
}

int DrawImageRotated(double x, double y, double scale, double angle, int handle, int transparent, int mirror) {
    TraceDraw(DrawOp::ImageRotated, handle, x, y, 0, 0, scale, angle, mirror, transparent, 0);
    const HandleRecord* record = FindDrawableHandle(handle);
    if (!PlatformStarted || record == nullptr) {
        return -1;
    }
    if (scale < 0) {   // a negative scale is a half turn
        scale = -scale;
        angle += 3.141592653589793;
    }
    SDL_Texture* texture = PrepareTexture(*record, transparent);
    const float w = static_cast<float>(record->cell.w * scale);
    const float h = static_cast<float>(record->cell.h * scale);
    const SDL_FRect target{static_cast<float>(x) - w / 2, static_cast<float>(y) - h / 2, w, h};
    if (angle == 0.0 && mirror == 0) {
        // Most sprites are drawn unturned: the plain copy spares the software
        // renderer its rotation path, which builds a scratch surface per call.
        return SDL_RenderCopyF(PlatformRenderer, texture, &record->cell, &target) == 0 ? 0 : -1;
    }
    return SDL_RenderCopyExF(PlatformRenderer, texture, &record->cell, &target, angle * DegreesPerRadian, nullptr,
                             mirror != 0 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE) == 0
               ? 0
               : -1;
}

int DrawImageRotatedPivot(double x, double y, double pivotX, double pivotY, double scaleX, double scaleY,
                          double angle, int handle, int transparent, int mirror) {
    TraceDraw(DrawOp::ImageRotatedPivot, handle, x, y, pivotX, pivotY, scaleX, angle, mirror, transparent, 0);
    const HandleRecord* record = FindDrawableHandle(handle);
    if (!PlatformStarted || record == nullptr) {
        return -1;
    }
    bool flipX = mirror != 0;
    bool flipY = false;
    if (scaleX < 0) {
        scaleX = -scaleX;
        flipX = !flipX;
    }
    if (scaleY < 0) {
        scaleY = -scaleY;
        flipY = true;
    }
    // A mirrored picture keeps its pivot point on (x, y).
    const double w = record->cell.w;
    const double h = record->cell.h;
    const double anchorX = (flipX ? w - pivotX : pivotX) * scaleX;
    const double anchorY = (flipY ? h - pivotY : pivotY) * scaleY;
    SDL_Texture* texture = PrepareTexture(*record, transparent);
    const SDL_FRect target{static_cast<float>(x - anchorX), static_cast<float>(y - anchorY),
                           static_cast<float>(w * scaleX), static_cast<float>(h * scaleY)};
    const SDL_FPoint centre{static_cast<float>(anchorX), static_cast<float>(anchorY)};
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    return SDL_RenderCopyExF(PlatformRenderer, texture, &record->cell, &target, angle * DegreesPerRadian, &centre,
                             static_cast<SDL_RendererFlip>(flip)) == 0
               ? 0
               : -1;
}

int DrawImageQuad(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                  int handle, int transparent) {
    TraceDraw(DrawOp::ImageQuad, handle, x1, y1, x3, y3, 1, 0, 0, transparent, 0);
    const HandleRecord* record = FindDrawableHandle(handle);
    if (!PlatformStarted || record == nullptr) {
        return -1;
    }
    SDL_Texture* texture = PrepareTexture(*record, transparent);
    // Geometry takes its colour from the vertices, so the tint and level go there.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    const TextureRecord& owner = TextureRecords[record->textureSlot];
    const float u1 = static_cast<float>(record->cell.x) / static_cast<float>(owner.width);
    const float v1 = static_cast<float>(record->cell.y) / static_cast<float>(owner.height);
    const float u2 = static_cast<float>(record->cell.x + record->cell.w) / static_cast<float>(owner.width);
    const float v2 = static_cast<float>(record->cell.y + record->cell.h) / static_cast<float>(owner.height);
    const Uint8 alpha = CurrentDraw.blendMode != 0 ? static_cast<Uint8>(CurrentDraw.blendLevel) : 255;
    const SDL_Color color{static_cast<Uint8>(CurrentDraw.tintR), static_cast<Uint8>(CurrentDraw.tintG),
                          static_cast<Uint8>(CurrentDraw.tintB), alpha};
    const SDL_Vertex corners[4] = {
        {{static_cast<float>(x1), static_cast<float>(y1)}, color, {u1, v1}},
        {{static_cast<float>(x2), static_cast<float>(y2)}, color, {u2, v1}},
        {{static_cast<float>(x3), static_cast<float>(y3)}, color, {u2, v2}},
        {{static_cast<float>(x4), static_cast<float>(y4)}, color, {u1, v2}},
    };
    static const int Triangles[6] = {0, 1, 2, 0, 2, 3};
    return SDL_RenderGeometry(PlatformRenderer, texture, corners, 4, Triangles, 6) == 0 ? 0 : -1;
}

// ---- Shapes ----------------------------------------------------------------------

int DrawRect(int x1, int y1, int x2, int y2, PackedColor color, int filled) {
    TraceDraw(DrawOp::Rect, 0, x1, y1, x2, y2, 1, 0, 0, filled, color);
    if (!PlatformStarted) {
        return -1;
    }
    if (x2 <= x1 || y2 <= y1) {
        return 0;
    }
    PrepareDrawColor(color);
    const SDL_Rect rect{x1, y1, x2 - x1, y2 - y1};
    const int result = filled != 0 ? SDL_RenderFillRect(PlatformRenderer, &rect)
                                   : SDL_RenderDrawRect(PlatformRenderer, &rect);
    return result == 0 ? 0 : -1;
}

int DrawCircleOutline(int x, int y, int radius, PackedColor color) {
    TraceDraw(DrawOp::CircleOutline, 0, x, y, radius, radius, 1, 0, 0, 0, color);
    if (!PlatformStarted) {
        return -1;
    }
    if (radius < 0) {
        return 0;
    }
    PrepareDrawColor(color);
    // Midpoint circle, eight octants at a time, flushed from a fixed buffer.
    constexpr int BufferPoints = 1024;
    static SDL_Point points[BufferPoints];
    int count = 0;
    int px = radius;
    int py = 0;
    int error = 1 - radius;
    while (px >= py) {
        if (count + 8 > BufferPoints) {
            SDL_RenderDrawPoints(PlatformRenderer, points, count);
            count = 0;
        }
        points[count++] = SDL_Point{x + px, y + py};
        points[count++] = SDL_Point{x + py, y + px};
        points[count++] = SDL_Point{x - py, y + px};
        points[count++] = SDL_Point{x - px, y + py};
        points[count++] = SDL_Point{x - px, y - py};
        points[count++] = SDL_Point{x - py, y - px};
        points[count++] = SDL_Point{x + py, y - px};
        points[count++] = SDL_Point{x + px, y - py};
        py += 1;
        if (error < 0) {
            error += 2 * py + 1;
        } else {
            px -= 1;
            error += 2 * (py - px) + 1;
        }
    }
    if (count > 0) {
        SDL_RenderDrawPoints(PlatformRenderer, points, count);
    }
    return 0;
}
