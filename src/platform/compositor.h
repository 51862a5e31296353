// The CPU compositor behind the draw calls: pictures and targets are plain
// 32-bit premultiplied ARGB buffers, draws are queued as fixed-size commands
// and carried out in horizontal bands by a small pool of worker threads. Each
// band clips every command to its rows and each pixel's value depends only on
// the command and the pixel's position, so a frame's pixels are the same
// whatever the number of threads. No SDL here; only the platform includes it.
#pragma once

#include <cstdint>

struct PixelImage {
    std::uint32_t* pixels;   // premultiplied ARGB; a pixel of alpha 0 keeps its colour for opaque copies
    int width;
    int height;
    int pitch;               // pixels from one row to the next
    bool hasAlpha;           // false: every pixel is opaque (alpha 255 is kept on every write)
};

enum class BlendKind : std::uint8_t { Copy, Over, Add };

enum class CommandKind : std::uint8_t {
    Clear,      // the whole target to opaque black, clip ignored
    Fill,       // the box in color
    Circle,     // a one-pixel ring of radius ringRadius about (x, y) in color
    Blit,       // the cell unscaled with its top-left at (x, y)
    Mapped,     // each pixel centre of the box mapped into the cell by map[]
    Triangle,   // as Mapped, for the pixels inside the triangle's three edges
};

struct DrawCommand {
    CommandKind kind;
    BlendKind blend;
    bool bilinear;
    bool axisAligned;        // Mapped: u depends on x only and v on y only
    bool tinted;             // a tint other than white
    std::uint8_t level;      // source multiplier, 255 for none
    std::uint8_t tintR, tintG, tintB;
    PixelImage* dest;
    int boxX1, boxY1, boxX2, boxY2;   // the pixels the command may touch, inside the clip and the target
    const PixelImage* source;
    int cellX, cellY, cellW, cellH;
    std::uint32_t color;     // premultiplied colour of fills, rings
    int x, y;                // Blit top-left; Circle centre
    int ringRadius;
    // Mapped and Triangle: source position of the pixel centre (cx, cy), in cell pixels:
    // u = map[0] cx + map[1] cy + map[2], v = map[3] cx + map[4] cy + map[5].
    double map[6];
    // Triangle: a pixel centre is inside when each edge value e0 cx + e1 cy + e2 is
    // positive, or zero on a top or left edge.
    double edges[3][3];
    bool edgeIncludesZero[3];
};

// Queues a command (its box already clipped; empty boxes are dropped). A full
// list is carried out first, so the order of draws always holds.
void QueueDrawCommand(const DrawCommand& command);
// Carries out every queued command, in order.
void FlushDrawCommands();
// Carries out the queued commands, except when the last ones on dest are a
// bilinear stretch of a whole picture into (x1, y1)-(x2, y2) of dest over a
// cleared dest (or over all of it): those are dropped and the picture is
// returned with its rectangle, for the caller to put on the screen at the
// screen's own size. nullptr when everything was carried out.
const PixelImage* FlushAllButFinalStretch(const PixelImage* dest, int* x1, int* y1, int* x2, int* y2);
// Drops the queued commands without drawing them.
void DiscardDrawCommands();
int QueuedDrawCommands();

// The worker pool: threads counts the calling thread, so 1 draws on it alone.
void StartCompositor(int threads);
void StopCompositor();
int CompositorThreads();
int DefaultCompositorThreads();
// Whether blends go four pixels at a time where they can (the default) or one
// at a time; both give the same pixels.
void SetCompositorFourAtATime(bool on);
// Off: every draw is dropped (see SetPixelDrawing in test_seams.h).
bool PixelDrawingOn();

// Packs a straight-alpha ARGB pixel into the compositor's form.
std::uint32_t PremultiplyPixel(std::uint32_t argb);

// Axis-aligned bilinear stretch of a whole source image into (x1, y1)-(x2, y2) of
// dest, carried out at once on the pool; used to put the back buffer on the window.
void StretchImageNow(const PixelImage& source, PixelImage* dest, int x1, int y1, int x2, int y2);
