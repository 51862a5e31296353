// Render targets, draw state and every draw call, the draw trace and pixel
// readback. Each draw call becomes one or two fixed-size commands for the CPU
// compositor (compositor.h): nothing is allocated per call.
#include "platform/platform.h"
#include "platform/sdl_platform.h"
#include "platform/test_seams.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

// Turns draw calls into compositor commands, copying target, clip, blend, tint and filter out of
// the shared CurrentDraw at the moment of the call, so a later state change does not alter a draw
// already queued. Picture calls look up a handle and go through QueueBlit, QueueTurned or
// QueueTriangle; rectangles and rings take their colour from SetShapeColour. CommandInBox runs
// first in these helpers, because it sets the neutral level and tint that later steps overwrite.
// Image memory lags behind the queue, so ReadImagePixels flushes before it reads. Changing the
// target resets the clip, so a caller sets the target first and the clip second.
DrawState CurrentDraw;

namespace {

DrawTraceEntry TraceEntries[DrawTraceCapacity];
bool TraceOn = false;
// Both the number of entries kept and the index of the next free one; it stops at
// DrawTraceCapacity, after which TraceDroppedCount counts instead.
int TraceKept = 0;
int TraceDroppedCount = 0;

int ClampByte(int value) {
    return value < 0 ? 0 : (value > 255 ? 255 : value);
}

// The back buffer has its own fixed target value and is not looked up as a handle. A number that
// is not a live target handle gives nullptr, which callers take as failure or as nothing to draw.
PixelImage* ImageOfTarget(int target) {
    if (target == BackBufferTarget) {
        return &BackBufferImage;
    }
    const HandleRecord* record = FindHandle(target, HandleKind::Target);
    return record == nullptr ? nullptr : &TextureRecords[record->textureSlot].image;
}

// Opens the clip to the whole current target, so CurrentDraw.target must be set before the call.
// With no image the clip is empty.
void ResetClip() {
    const PixelImage* image = CurrentDrawImage();
    CurrentDraw.clipX1 = 0;
    CurrentDraw.clipY1 = 0;
    CurrentDraw.clipX2 = image != nullptr ? image->width : 0;
    CurrentDraw.clipY2 = image != nullptr ? image->height : 0;
}

// A command on the current target whose box is (x1, y1)-(x2, y2) cut to the clip and the target.
DrawCommand CommandInBox(CommandKind kind, long long x1, long long y1, long long x2, long long y2) {
    // Zero-initialised, so the box is empty, the blend is Copy and the cell origin is (0, 0) until
    // something sets them.
    DrawCommand c{};
    c.kind = kind;
    c.level = 255;
    c.tintR = c.tintG = c.tintB = 255;
    c.dest = CurrentDrawImage();
    if (c.dest == nullptr) {
        return c;   // an empty box: dropped
    }
    // The stored clip may reach past the target, as SetClipRect keeps what it is given; the cut to
    // the image's size happens here, on each command. This is what keeps a box inside the pixel
    // buffer.
    const long long clipX1 = std::max(0, CurrentDraw.clipX1);
    const long long clipY1 = std::max(0, CurrentDraw.clipY1);
    const long long clipX2 = std::min(c.dest->width, CurrentDraw.clipX2);
    const long long clipY2 = std::min(c.dest->height, CurrentDraw.clipY2);
    // std::clamp needs its low bound not above its high one, hence the inner max. With a clip of
    // 700 to 800 on a target 640 wide, clipX2 becomes 640, the upper bound is raised to 700, and
    // both box edges land on 700: an empty box. The narrowing cast is in range because the bounds
    // came from ints.
    c.boxX1 = static_cast<int>(std::clamp(x1, clipX1, std::max(clipX1, clipX2)));
    c.boxY1 = static_cast<int>(std::clamp(y1, clipY1, std::max(clipY1, clipY2)));
    c.boxX2 = static_cast<int>(std::clamp(x2, clipX1, std::max(clipX1, clipX2)));
    c.boxY2 = static_cast<int>(std::clamp(y2, clipY1, std::max(clipY1, clipY2)));
    return c;
}

// Limits the value to plus or minus 1e9 before the cast, since converting a double outside the
// integer's range is undefined. The limit is far beyond any coordinate inside a target, so the
// later clipping gives the same box.
long long FloorToInt(double value) {
    if (!(value > -1e9)) return -1000000000LL;   // NaN too
    if (value > 1e9) return 1000000000LL;
    return static_cast<long long>(std::floor(value));
}

long long CeilToInt(double value) {
    if (!(value > -1e9)) return -1000000000LL;
    if (value > 1e9) return 1000000000LL;
    return static_cast<long long>(std::ceil(value));
}

// The current blend, level, tint and filter for a picture draw. Without the
// transparent flag and without blending the picture is copied opaque; so is a
// picture without an alpha channel (the view), or a cell with no transparent pixel.
void SetSource(DrawCommand& c, const HandleRecord& record, int transparent) {
    const PixelImage& image = TextureRecords[record.textureSlot].image;
    // The command holds the address of the texture's image, not its pixels, so that image must
    // stay in place until the queue is carried out or discarded.
    c.source = &image;
    c.cellX = record.cell.x;
    c.cellY = record.cell.y;
    c.cellW = record.cell.w;
    c.cellH = record.cell.h;
    // Blending is tested first: in modes 1 and 2 the transparent flag and opaqueCell have no say.
    // In mode 0 the level stays at the 255 set by CommandInBox. SetBlending has already limited
    // blendLevel to 0 to 255, so the cast loses nothing.
    if (CurrentDraw.blendMode == 1) {
        c.blend = BlendKind::Over;
        c.level = static_cast<std::uint8_t>(CurrentDraw.blendLevel);
    } else if (CurrentDraw.blendMode == 2) {
        c.blend = BlendKind::Add;
        c.level = static_cast<std::uint8_t>(CurrentDraw.blendLevel);
    } else if (transparent == 0 || !image.hasAlpha || record.opaqueCell) {
        c.blend = BlendKind::Copy;
    } else {
        c.blend = BlendKind::Over;
    }
    c.tintR = static_cast<std::uint8_t>(CurrentDraw.tintR);
    c.tintG = static_cast<std::uint8_t>(CurrentDraw.tintG);
    c.tintB = static_cast<std::uint8_t>(CurrentDraw.tintB);
    c.tinted = c.tintR != 255 || c.tintG != 255 || c.tintB != 255;
    c.bilinear = CurrentDraw.scaleFilter == 1;
}

// The cell unscaled with its top-left on the pixel (x, y).
int QueueBlit(const HandleRecord& record, int transparent, long long x, long long y) {
    // x and y are long long so that adding the cell size cannot overflow for a position near the
    // int limit.
    DrawCommand c = CommandInBox(CommandKind::Blit, x, y, x + record.cell.w, y + record.cell.h);
    SetSource(c, record, transparent);
    c.x = static_cast<int>(x);
    c.y = static_cast<int>(y);
    QueueDrawCommand(c);
    return 0;
}

// The cell drawn into the rectangle (rx, ry, w, h), flipped as asked, then
// turned by angle (clockwise) about the rectangle's point (ox, oy).
int QueueTurned(const HandleRecord& record, int transparent, double rx, double ry, double w, double h, double ox,
                double oy, double angle, bool flipX, bool flipY) {
    // Written as !(w > 0) so that a NaN size is refused along with zero and negative ones. Nothing
    // to draw still counts as success, hence 0.
    if (!(w > 0) || !(h > 0) || !std::isfinite(rx) || !std::isfinite(ry) || !std::isfinite(angle)) {
        return 0;
    }
    const double cosine = angle == 0.0 ? 1.0 : std::cos(angle);
    const double sine = angle == 0.0 ? 0.0 : std::sin(angle);
    // The pivot in target coordinates: the point that stays still under the turn.
    const double px = rx + ox;
    const double py = ry + oy;
    // The box around the four turned corners.
    double lowX = 1e300, lowY = 1e300, highX = -1e300, highY = -1e300;
    // Bit 0 of corner picks the right side and bit 1 the bottom. Each corner is taken relative to
    // the pivot, turned, then moved back; y grows downwards, so this turn is clockwise on screen.
    for (int corner = 0; corner < 4; ++corner) {
        const double a = (corner & 1 ? w : 0) - ox;
        const double b = (corner & 2 ? h : 0) - oy;
        const double x = a * cosine - b * sine + px;
        const double y = a * sine + b * cosine + py;
        lowX = std::min(lowX, x);
        lowY = std::min(lowY, y);
        highX = std::max(highX, x);
        highY = std::max(highY, y);
    }
    // Pixels whose centres lie inside (the box is one wider; the mapping decides).
    DrawCommand c =
        CommandInBox(CommandKind::Mapped, FloorToInt(lowX), FloorToInt(lowY), CeilToInt(highX), CeilToInt(highY));
    SetSource(c, record, transparent);
    const double su = record.cell.w / w;
    const double sv = record.cell.h / h;
    // The inverse of the corner transform above, scaled to cell pixels: target position to cell
    // position. For a cell 32 wide stretched to 64 at rx = 100 with no turn, su is 0.5 and map[2]
    // is -50, so the centre 100.5 reads u = 0.25 and 163.5 reads 31.75.
    c.map[0] = su * cosine;
    c.map[1] = su * sine;
    c.map[2] = su * (-px * cosine - py * sine + ox);
    c.map[3] = -sv * sine;
    c.map[4] = sv * cosine;
    c.map[5] = sv * (px * sine - py * cosine + oy);
    // A flip replaces u by cell width minus u, which negates the two slopes and reflects the
    // offset. In the 32-wide example, 0.25 becomes 31.75. The box is unaffected, as the rectangle
    // covers the same pixels.
    if (flipX) {
        c.map[0] = -c.map[0];
        c.map[1] = -c.map[1];
        c.map[2] = record.cell.w - c.map[2];
    }
    if (flipY) {
        c.map[3] = -c.map[3];
        c.map[4] = -c.map[4];
        c.map[5] = record.cell.h - c.map[5];
    }
    // An exact test on purpose: the sine of pi in double is about 1.2e-16, not zero, so a half
    // turn keeps the general mapping.
    c.axisAligned = sine == 0.0;
    if (c.axisAligned && !flipX && !flipY && w == record.cell.w && h == record.cell.h) {
        // Unscaled and unturned: each pixel centre falls on one texel, a plain blit.
        return QueueBlit(record, transparent, CeilToInt(rx - 0.5), CeilToInt(ry - 0.5));
    }
    QueueDrawCommand(c);
    return 0;
}

// One triangle of a quad: screen corners (x[i], y[i]) carry the cell points (u[i], v[i]).
void QueueTriangle(const HandleRecord& record, int transparent, const double* x, const double* y, const double* u,
                   const double* v) {
    // Twice the signed area of the triangle. Its sign tells the winding, used for the edges below;
    // zero means the corners lie on a line, and the divisions by det would fail.
    const double det = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    if (det == 0.0 || !std::isfinite(det)) {
        return;
    }
    DrawCommand c = CommandInBox(CommandKind::Triangle, FloorToInt(std::min({x[0], x[1], x[2]})),
                                 FloorToInt(std::min({y[0], y[1], y[2]})), CeilToInt(std::max({x[0], x[1], x[2]})),
                                 CeilToInt(std::max({y[0], y[1], y[2]})));
    SetSource(c, record, transparent);
    // Solves for the plane t = a x + b y + c through the three corners, once for u and once for v.
    // With corners (0, 0), (100, 0), (100, 50) and u of 0, 40, 40, det is 5000, a is 2000 / 5000 =
    // 0.4 and b is 0, so u = 0.4 x.
    const double* values[2] = {u, v};
    for (int k = 0; k < 2; ++k) {
        const double* t = values[k];
        const double a = ((t[1] - t[0]) * (y[2] - y[0]) - (t[2] - t[0]) * (y[1] - y[0])) / det;
        const double b = ((t[2] - t[0]) * (x[1] - x[0]) - (t[1] - t[0]) * (x[2] - x[0])) / det;
        c.map[3 * k] = a;
        c.map[3 * k + 1] = b;
        c.map[3 * k + 2] = t[0] - a * x[0] - b * y[0];
    }
    // Multiplying by the winding's sign makes inside positive for both windings, so a mirrored
    // quad draws as well as an upright one.
    const double sign = det > 0 ? 1.0 : -1.0;
    for (int e = 0; e < 3; ++e) {
        const int i = e;
        const int j = (e + 1) % 3;
        // Positive on the side of the third corner.
        const double a = -(y[j] - y[i]) * sign;
        const double b = (x[j] - x[i]) * sign;
        c.edges[e][0] = a;
        c.edges[e][1] = b;
        c.edges[e][2] = -(a * x[i] + b * y[i]);
        // A pixel centre on an edge shared by two triangles belongs to one of them.
        c.edgeIncludesZero[e] = a > 0 || (a == 0 && b > 0);
    }
    QueueDrawCommand(c);
}

// The colour of a rectangle or ring under the current blending.
void SetShapeColour(DrawCommand& c, PackedColor color) {
    // The top byte of color is ignored; opacity comes from the blend level alone. The tint is not
    // applied to shapes either.
    const std::uint32_t opaque = 0xFF000000u | (color & 0x00FFFFFFu);
    if (CurrentDraw.blendMode == 1 || CurrentDraw.blendMode == 2) {
        c.blend = CurrentDraw.blendMode == 1 ? BlendKind::Over : BlendKind::Add;
        const std::uint32_t level = static_cast<std::uint32_t>(CurrentDraw.blendLevel);
        c.color = PremultiplyPixel((opaque & 0x00FFFFFFu) | (level << 24));
        // A pixel of alpha 0 may still carry colour in this format, and an additive blend would
        // add it. Zeroing the whole value makes level 0 contribute nothing.
        if (level == 0) {
            c.color = 0;
        }
    } else {
        c.blend = BlendKind::Copy;
        c.color = opaque;
    }
}

void QueueFill(long long x1, long long y1, long long x2, long long y2, PackedColor color) {
    DrawCommand c = CommandInBox(CommandKind::Fill, x1, y1, x2, y2);
    SetShapeColour(c, color);
    QueueDrawCommand(c);
}

// Reads pixels of an image into out (pitchPixels apart); the part of the
// rectangle outside the image reads as 0.
void ReadImagePixels(const PixelImage& image, int x, int y, int width, int height, std::uint32_t* out,
                     int pitchPixels) {
    // Draws still in the queue have not reached the pixels yet; without this the read would return
    // an older picture.
    FlushDrawCommands();
    for (int row = 0; row < height; ++row) {
        std::uint32_t* line = out + static_cast<std::size_t>(row) * pitchPixels;
        // Widened before adding, so a rectangle near the int limit cannot wrap round into the
        // image. It also makes the index below a 64-bit product.
        const long long sy = static_cast<long long>(y) + row;
        for (int column = 0; column < width; ++column) {
            const long long sx = static_cast<long long>(x) + column;
            line[column] = sx >= 0 && sy >= 0 && sx < image.width && sy < image.height && image.pixels != nullptr
                               ? image.pixels[sy * image.pitch + sx]
                               : 0u;
        }
    }
}

}  // namespace

PixelImage* CurrentDrawImage() {
    return ImageOfTarget(CurrentDraw.target);
}

// Uses color as the tint in place of CurrentDraw's, so a white image comes out in that colour. The
// blend is Over even in mode 0, which keeps the image's transparent parts clear. The queued
// command points at image, so the caller must keep it and its pixels until the queue is carried
// out.
void DrawColouredImage(const PixelImage* image, int x, int y, PackedColor color) {
    if (image == nullptr || image->pixels == nullptr) {
        return;
    }
    DrawCommand c = CommandInBox(CommandKind::Blit, x, y, static_cast<long long>(x) + image->width,
                                 static_cast<long long>(y) + image->height);
    c.source = image;
    c.cellW = image->width;
    c.cellH = image->height;
    c.x = x;
    c.y = y;
    c.blend = CurrentDraw.blendMode == 2 ? BlendKind::Add : BlendKind::Over;
    c.level = CurrentDraw.blendMode != 0 ? static_cast<std::uint8_t>(CurrentDraw.blendLevel) : 255;
    c.tintR = static_cast<std::uint8_t>((color >> 16) & 0xFF);
    c.tintG = static_cast<std::uint8_t>((color >> 8) & 0xFF);
    c.tintB = static_cast<std::uint8_t>(color & 0xFF);
    c.tinted = (color & 0x00FFFFFFu) != 0x00FFFFFFu;
    QueueDrawCommand(c);
}

void ResetDrawState() {
    // Value-initialising clears the state; the fields set after it are those whose neutral value
    // is not simply zero. ResetClip comes after the target because it reads the target's size.
    CurrentDraw = DrawState{};
    CurrentDraw.target = BackBufferTarget;
    CurrentDraw.blendLevel = 255;
    CurrentDraw.tintR = 255;
    CurrentDraw.tintG = 255;
    CurrentDraw.tintB = 255;
    ResetClip();
    TraceOn = false;
    TraceKept = 0;
    TraceDroppedCount = 0;
}

// For a target that is going away: if it is the current one, drawing falls back to the back
// buffer, and the clip is reopened to suit that size.
void ForgetTargetIfCurrent(int handle) {
    if (CurrentDraw.target == handle) {
        CurrentDraw.target = BackBufferTarget;
        ResetClip();
    }
}

// Stores the arguments with the draw state of the moment. Picture and shape calls trace before
// they check their handle or the platform, so calls that fail are in the trace too. When the trace
// is full the earliest entries are kept and later ones only counted.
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

// Leaves the entries and counts in place, so they can be read after stopping; StartDrawTrace or
// ResetDrawState clears the counts.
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
    if (!PlatformStarted || width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        return -1;
    }
    // A new target starts opaque black.
    const PixelImage image{AllocatePixels(width, height), width, height, width, withAlpha != 0};
    if (image.pixels == nullptr) {
        return -1;
    }
    const int slot = AddTextureRecord(image);
    if (slot < 0) {
        // Until a texture record holds the pixels, this function must free them itself. Once
        // AddTextureRecord has succeeded, a failure gives up the slot's reference instead.
        FreePixels(image.pixels);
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
    // Marks a target without alpha as wholly opaque, so SetSource can choose a plain copy when it
    // is drawn as a picture.
    record->opaqueCell = withAlpha == 0;
    return handle;
}

int SetRenderTarget(int target) {
    if (!PlatformStarted) {
        return -1;
    }
    // Checked before anything changes, so a bad handle leaves the old target and clip in force.
    if (ImageOfTarget(target) == nullptr) {
        return -1;
    }
    CurrentDraw.target = target;
    ResetClip();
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
    // The whole target, whatever the clip.
    DrawCommand c{};
    // Built by hand instead of through CommandInBox, which would cut the box to the clip.
    c.kind = CommandKind::Clear;
    c.dest = CurrentDrawImage();
    if (c.dest == nullptr) {
        return -1;
    }
    c.boxX2 = c.dest->width;
    c.boxY2 = c.dest->height;
    QueueDrawCommand(c);
    return 0;
}

int SetClipRect(int x1, int y1, int x2, int y2) {
    if (!PlatformStarted) {
        return -1;
    }
    TraceDraw(DrawOp::SetClip, 0, x1, y1, x2, y2, 1, 0, 0, 0, 0);
    CurrentDraw.clipX1 = x1;
    CurrentDraw.clipY1 = y1;
    // Reversed corners become an empty clip, not a swapped one: x1 = 50 with x2 = 20 stores 50 to
    // 50, and nothing is drawn until the clip changes. Commands already queued keep their boxes.
    CurrentDraw.clipX2 = x2 > x1 ? x2 : x1;
    CurrentDraw.clipY2 = y2 > y1 ? y2 : y1;
    return 0;
}

int SetScaleFilter(int mode) {
    CurrentDraw.scaleFilter = mode == 1 ? 1 : 0;
    return 0;
}

int SaveTargetImage(int x1, int y1, int x2, int y2, const char* path, int jpegQuality, int jpegSampling,
                    int pngLevel) {
    const PixelImage* image = CurrentDrawImage();
    if (!PlatformStarted || path == nullptr || x2 <= x1 || y2 <= y1 || image == nullptr) {
        return -1;
    }
    // Written beside the file first, so a failed save never spoils an older file.
    char temporary[1024];
    // snprintf returns the full length without the terminator, so 1024 or more means the name was
    // cut. With ".part" added, a path of up to 1018 characters fits; a longer one is refused
    // rather than written under a shortened name.
    if (std::snprintf(temporary, sizeof(temporary), "%s.part", path) >= static_cast<int>(sizeof(temporary))) {
        return -1;
    }
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, x2 - x1, y2 - y1, 32, SDL_PIXELFORMAT_ARGB8888);
    if (pixels == nullptr) {
        return -1;
    }
    // SDL gives the pitch in bytes, while ReadImagePixels counts in 32-bit pixels. Parts of the
    // rectangle outside the image come out black.
    ReadImagePixels(*image, x1, y1, x2 - x1, y2 - y1, static_cast<std::uint32_t*>(pixels->pixels), pixels->pitch / 4);
    // The 24-bit format drops the alpha channel, so the file holds colour only.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(pixels, SDL_PIXELFORMAT_BGR24, 0);
    SDL_FreeSurface(pixels);
    if (rgb == nullptr) {
        return -1;
    }
    int result = SDL_SaveBMP(rgb, temporary) == 0 ? 0 : -1;
    SDL_FreeSurface(rgb);
    if (result == 0 && std::rename(temporary, path) != 0) {
        result = -1;
    }
    if (result != 0) {
        std::remove(temporary);
    }
    return result;
}

// out must have room for width times height pixels, rows packed without gaps. The values are
// premultiplied, as they are stored, and reading flushes the queue.
int ReadTargetPixels(int target, int x, int y, int width, int height, std::uint32_t* out) {
    if (!PlatformStarted || out == nullptr || width <= 0 || height <= 0) {
        return -1;
    }
    const PixelImage* image = ImageOfTarget(target);
    if (image == nullptr) {
        return -1;
    }
    ReadImagePixels(*image, x, y, width, height, out, width);
    return 0;
}

int GetBackBufferSize(int* width, int* height) {
    if (width != nullptr) *width = PlatformStarted ? BackBufferImage.width : 0;
    if (height != nullptr) *height = PlatformStarted ? BackBufferImage.height : 0;
    return PlatformStarted ? 0 : -1;
}

// ---- Draw state ------------------------------------------------------------------

PackedColor PackColor(int r, int g, int b) {
    return (static_cast<PackedColor>(ClampByte(r)) << 16) | (static_cast<PackedColor>(ClampByte(g)) << 8) |
           static_cast<PackedColor>(ClampByte(b));
}

int SetBlending(int mode, int level) {
    // Modes other than 1 and 2 turn blending off. The level is clamped and kept, but draws ignore
    // it in mode 0.
    CurrentDraw.blendMode = (mode == 1 || mode == 2) ? mode : 0;
    CurrentDraw.blendLevel = ClampByte(level);
    return 0;
}

// Clamping here is what lets SetSource narrow the tint to bytes without changing it.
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
    return QueueBlit(*record, transparent, x, y);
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
    // Converted to double before subtracting, so corners at opposite ends of the int range do not
    // overflow. A rectangle of the cell's own size ends up as a plain blit in QueueTurned.
    return QueueTurned(*record, transparent, x1, y1, static_cast<double>(x2) - x1, static_cast<double>(y2) - y1, 0, 0,
                       0, false, false);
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
    // (x, y) is the centre of the picture. A 32 by 16 cell at scale 2 on (100, 100) gives the
    // rectangle (68, 84) of size 64 by 32, turned about its point (32, 16).
    const double w = record->cell.w * scale;
    const double h = record->cell.h * scale;
    return QueueTurned(*record, transparent, x - w / 2, y - h / 2, w, h, w / 2, h / 2, angle, mirror != 0, false);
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
    // A negative scale on one axis is a flip on that axis, so a negative scaleX together with
    // mirror cancels out.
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
    // Needs the final flips and the positive scales, so it follows both tests above. For a cell 40
    // wide, pivotX 10 and scaleX 2, the anchor is 20 from the left edge, or 60 when flipped: (40 -
    // 10) * 2.
    const double anchorX = (flipX ? w - pivotX : pivotX) * scaleX;
    const double anchorY = (flipY ? h - pivotY : pivotY) * scaleY;
    return QueueTurned(*record, transparent, x - anchorX, y - anchorY, w * scaleX, h * scaleY, anchorX, anchorY, angle,
                       flipX, flipY);
}

int DrawImageQuad(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                  int handle, int transparent) {
    TraceDraw(DrawOp::ImageQuad, handle, x1, y1, x3, y3, 1, 0, 0, transparent, 0);
    const HandleRecord* record = FindDrawableHandle(handle);
    if (!PlatformStarted || record == nullptr) {
        return -1;
    }
    // Two triangles, corners 1-2-3 and 1-3-4, each mapped on its own.
    const double w = record->cell.w;
    const double h = record->cell.h;
    // Corners 1 to 4 carry the cell's top-left, top-right, bottom-right and bottom-left. Each half
    // has its own linear mapping, so a quad that is not a parallelogram shows a bend along the
    // diagonal from 1 to 3. If one half has no area it is dropped and the other still draws.
    const double firstX[3] = {x1, x2, x3}, firstY[3] = {y1, y2, y3};
    const double firstU[3] = {0, w, w}, firstV[3] = {0, 0, h};
    const double secondX[3] = {x1, x3, x4}, secondY[3] = {y1, y3, y4};
    const double secondU[3] = {0, w, 0}, secondV[3] = {0, h, h};
    QueueTriangle(*record, transparent, firstX, firstY, firstU, firstV);
    QueueTriangle(*record, transparent, secondX, secondY, secondU, secondV);
    return 0;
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
    if (filled != 0) {
        QueueFill(x1, y1, x2, y2, color);
        return 0;
    }
    // The outline's four sides, each pixel once.
    QueueFill(x1, y1, x2, y1 + 1, color);
    if (y2 - y1 > 1) {
        QueueFill(x1, y2 - 1, x2, y2, color);
    }
    if (y2 - y1 > 2) {
        QueueFill(x1, y1 + 1, x1 + 1, y2 - 1, color);
        if (x2 - x1 > 1) {
            QueueFill(x2 - 1, y1 + 1, x2, y2 - 1, color);
        }
    }
    return 0;
}

int DrawCircleOutline(int x, int y, int radius, PackedColor color) {
    TraceDraw(DrawOp::CircleOutline, 0, x, y, radius, radius, 1, 0, 0, 0, color);
    if (!PlatformStarted) {
        return -1;
    }
    if (radius < 0 || radius > 1000000) {
        return 0;
    }
    // The right and bottom of a box are exclusive, hence the + 1: x = 50 with radius 10 covers
    // columns 40 to 60. Radius 0 leaves a box of one pixel.
    DrawCommand c = CommandInBox(CommandKind::Circle, static_cast<long long>(x) - radius,
                                 static_cast<long long>(y) - radius, static_cast<long long>(x) + radius + 1,
                                 static_cast<long long>(y) + radius + 1);
    SetShapeColour(c, color);
    c.x = x;
    c.y = y;
    c.ringRadius = radius;
    QueueDrawCommand(c);
    return 0;
}
