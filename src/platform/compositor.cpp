// The CPU compositor: a fixed command list, carried out run by run (a run is a
// stretch of commands on one target) in bands of rows that the calling thread
// and the workers take in turn. Pixel arithmetic is on premultiplied ARGB with
// two channels per 32-bit lane.
#include "platform/compositor.h"

#include <algorithm>
#include <cmath>
#include <atomic>
#include <cstring>
#include <semaphore>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int CommandCapacity = 8192;
constexpr int BandRows = 16;
constexpr int MaxWorkers = 15;
// A run takes one helper thread for each this many pixels of work.
constexpr long long PixelsPerHelper = 400000;
// The widest cell that the bilinear stretch buffers a row of.
constexpr int RowBufferWidth = 4096;

DrawCommand Commands[CommandCapacity];
int CommandCount = 0;
// Off: draws are dropped unseen, for long headless runs that only look at the game state.
bool PixelsDrawn = true;

// ---- Pixel arithmetic ------------------------------------------------------------

// Every channel times a / 255, rounded.
inline std::uint32_t Scale(std::uint32_t c, std::uint32_t a) {
    std::uint32_t rb = (c & 0x00FF00FFu) * a + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    std::uint32_t ag = ((c >> 8) & 0x00FF00FFu) * a + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return rb | ag;
}

inline std::uint32_t MulByte(std::uint32_t value, std::uint32_t factor) {
    const std::uint32_t t = value * factor + 128;
    return (t + (t >> 8)) >> 8;
}

// a weighted with 256 - f against b weighted with f (f 0-255), per channel.
inline std::uint32_t Lerp(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
    const std::uint32_t g = 256 - f;
    const std::uint32_t rb = (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    const std::uint32_t ag = (((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
    return rb | ag;
}

// Colour channels added with saturation; the destination keeps its alpha.
inline std::uint32_t AddColour(std::uint32_t d, std::uint32_t s) {
    std::uint32_t rb = (d & 0x00FF00FFu) + (s & 0x00FF00FFu);
    rb = (rb | (0x01000100u - ((rb >> 8) & 0x00010001u))) & 0x00FF00FFu;
    std::uint32_t g = (d & 0x0000FF00u) + (s & 0x0000FF00u);
    g = (g | (0x00010000u - ((g >> 8) & 0x00000100u))) & 0x0000FF00u;
    return (d & 0xFF000000u) | rb | g;
}

// A transparent texel counts as nothing when it is blended or filtered.
inline std::uint32_t Visible(std::uint32_t s) {
    return (s >> 24) != 0 ? s : 0u;
}

inline std::uint32_t ApplyTint(std::uint32_t s, const DrawCommand& c) {
    if (c.tinted) {
        s = (s & 0xFF000000u) | (MulByte((s >> 16) & 0xFF, c.tintR) << 16) | (MulByte((s >> 8) & 0xFF, c.tintG) << 8) |
            MulByte(s & 0xFF, c.tintB);
    }
    if (c.level != 255) {
        s = Scale(s, c.level);
    }
    return s;
}

inline void Put(std::uint32_t* d, std::uint32_t s, BlendKind blend, std::uint32_t alphaMask) {
    switch (blend) {
    case BlendKind::Copy:
        *d = s | alphaMask;
        break;
    case BlendKind::Over: {
        const std::uint32_t a = s >> 24;
        if (a == 255) {
            *d = s;
        } else if (a != 0) {
            *d = s + Scale(*d, 255 - a);
        }
        break;
    }
    case BlendKind::Add:
        if ((s >> 24) != 0) {
            *d = AddColour(*d, s);
        }
        break;
    }
}

inline std::uint32_t AlphaMaskOf(const PixelImage* image) {
    return image->hasAlpha ? 0u : 0xFF000000u;
}

inline std::uint32_t* RowOf(const PixelImage* image, int y) {
    return image->pixels + static_cast<std::ptrdiff_t>(y) * image->pitch;
}

// ---- One command over rows y1 to y2 (exclusive) -------------------------------------

void RunFill(const DrawCommand& c, int y1, int y2) {
    const std::uint32_t mask = AlphaMaskOf(c.dest);
    for (int y = y1; y < y2; ++y) {
        std::uint32_t* row = RowOf(c.dest, y);
        if (c.blend == BlendKind::Copy) {
            std::fill(row + c.boxX1, row + c.boxX2, c.color | mask);
        } else {
            for (int x = c.boxX1; x < c.boxX2; ++x) {
                Put(row + x, c.color, c.blend, mask);
            }
        }
    }
}

void RunClear(const DrawCommand& c, int y1, int y2) {
    for (int y = y1; y < y2; ++y) {
        std::uint32_t* row = RowOf(c.dest, y);
        std::fill(row, row + c.dest->width, 0xFF000000u);
    }
}

void PlotRing(const DrawCommand& c, int px, int py, int y1, int y2, std::uint32_t mask) {
    if (py < y1 || py >= y2 || px < c.boxX1 || px >= c.boxX2 || py < c.boxY1 || py >= c.boxY2) {
        return;
    }
    Put(RowOf(c.dest, py) + px, c.color, c.blend, mask);
}

// The midpoint circle, every octant point (points where octants meet are drawn twice, as the line drawer does).
void RunCircle(const DrawCommand& c, int y1, int y2) {
    const std::uint32_t mask = AlphaMaskOf(c.dest);
    int px = c.ringRadius;
    int py = 0;
    int error = 1 - c.ringRadius;
    while (px >= py) {
        PlotRing(c, c.x + px, c.y + py, y1, y2, mask);
        PlotRing(c, c.x + py, c.y + px, y1, y2, mask);
        PlotRing(c, c.x - py, c.y + px, y1, y2, mask);
        PlotRing(c, c.x - px, c.y + py, y1, y2, mask);
        PlotRing(c, c.x - px, c.y - py, y1, y2, mask);
        PlotRing(c, c.x - py, c.y - px, y1, y2, mask);
        PlotRing(c, c.x + py, c.y - px, y1, y2, mask);
        PlotRing(c, c.x + px, c.y - py, y1, y2, mask);
        py += 1;
        if (error < 0) {
            error += 2 * py + 1;
        } else {
            px -= 1;
            error += 2 * (py - px) + 1;
        }
    }
}

#if defined(__SSE2__)
// Four premultiplied pixels over four, with the same sums as Put's Over (the
// sum per pixel in 32 bits, as Put adds); runs of opaque or fully transparent
// pixels take the short ways.
inline void OverFour(std::uint32_t* d, __m128i source) {
    const __m128i alpha = _mm_srli_epi32(source, 24);
    const __m128i zero = _mm_setzero_si128();
    const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_set1_epi32(255)));
    if (opaque == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), source);
        return;
    }
    const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
    if (_mm_movemask_epi8(clear) == 0xFFFF) {
        return;
    }
    const __m128i dest = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    // 255 - alpha in every channel of its pixel, as 16-bit lanes.
    const __m128i inverse = _mm_sub_epi32(_mm_set1_epi32(255), alpha);
    const __m128i spread = _mm_or_si128(inverse, _mm_slli_epi32(inverse, 16));
    const __m128i lowFactor = _mm_unpacklo_epi32(spread, spread);
    const __m128i highFactor = _mm_unpackhi_epi32(spread, spread);
    const __m128i half = _mm_set1_epi16(128);
    __m128i low = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dest, zero), lowFactor), half);
    __m128i high = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(dest, zero), highFactor), half);
    low = _mm_srli_epi16(_mm_add_epi16(low, _mm_srli_epi16(low, 8)), 8);
    high = _mm_srli_epi16(_mm_add_epi16(high, _mm_srli_epi16(high, 8)), 8);
    const __m128i blended = _mm_add_epi32(source, _mm_packus_epi16(low, high));
    const __m128i result = _mm_or_si128(_mm_and_si128(clear, dest), _mm_andnot_si128(clear, blended));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), result);
}

// Each channel of four pixels times its factor / 255, rounded, as Scale and
// MulByte do (a factor of 255 keeps the channel).
inline __m128i ScaleFour(__m128i pixels, __m128i factors) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(128);
    __m128i low = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pixels, zero), factors), half);
    __m128i high = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(pixels, zero), factors), half);
    low = _mm_srli_epi16(_mm_add_epi16(low, _mm_srli_epi16(low, 8)), 8);
    high = _mm_srli_epi16(_mm_add_epi16(high, _mm_srli_epi16(high, 8)), 8);
    return _mm_packus_epi16(low, high);
}

// ApplyTint for four pixels: the tint on the colour channels, then the level.
struct TintFour {
    bool tinted, levelled;
    __m128i tint, level;
    explicit TintFour(const DrawCommand& c)
        : tinted(c.tinted), levelled(c.level != 255),
          tint(_mm_setr_epi16(c.tintB, c.tintG, c.tintR, 255, c.tintB, c.tintG, c.tintR, 255)),
          level(_mm_set1_epi16(c.level)) {}
    __m128i Apply(__m128i s) const {
        if (tinted) s = ScaleFour(s, tint);
        if (levelled) s = ScaleFour(s, level);
        return s;
    }
};

// Put for four pixels already tinted.
inline void PutFour(std::uint32_t* d, __m128i s, BlendKind blend, std::uint32_t alphaMask) {
    switch (blend) {
    case BlendKind::Copy:
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_or_si128(s, _mm_set1_epi32(static_cast<int>(alphaMask))));
        break;
    case BlendKind::Over:
        OverFour(d, s);
        break;
    case BlendKind::Add: {
        // The colour added with saturation where the alpha is above 0; the destination keeps its alpha.
        const __m128i clear = _mm_cmpeq_epi32(_mm_srli_epi32(s, 24), _mm_setzero_si128());
        const __m128i colour = _mm_andnot_si128(clear, _mm_and_si128(s, _mm_set1_epi32(0x00FFFFFF)));
        const __m128i dest = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_adds_epu8(dest, colour));
        break;
    }
    }
}

// Texels of alpha 0 made 0, as Visible does.
inline __m128i VisibleFour(__m128i t) {
    return _mm_andnot_si128(_mm_cmpeq_epi32(_mm_srli_epi32(t, 24), _mm_setzero_si128()), t);
}
#endif

// Whether the four-at-a-time loops are taken (tests compare them with the
// pixel-by-pixel ones).
bool FourAtATime = true;

void RunBlit(const DrawCommand& c, int y1, int y2) {
    const std::uint32_t mask = AlphaMaskOf(c.dest);
    const int width = c.boxX2 - c.boxX1;
    const bool plain = !c.tinted && c.level == 255;
    const bool sourceOpaque = !c.source->hasAlpha;
    for (int y = y1; y < y2; ++y) {
        std::uint32_t* d = RowOf(c.dest, y) + c.boxX1;
        const std::uint32_t* s = RowOf(c.source, c.cellY + (y - c.y)) + c.cellX + (c.boxX1 - c.x);
        if (plain && (c.blend == BlendKind::Copy || (c.blend == BlendKind::Over && sourceOpaque))) {
            if (mask == 0 || sourceOpaque) {
                std::memcpy(d, s, static_cast<std::size_t>(width) * 4);
            } else {
                for (int i = 0; i < width; ++i) d[i] = s[i] | mask;
            }
            continue;
        }
        if (plain && c.blend == BlendKind::Over) {
            int i = 0;
#if defined(__SSE2__)
            for (; i + 4 <= width; i += 4) {
                OverFour(d + i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
            }
#endif
            for (; i < width; ++i) {
                const std::uint32_t p = s[i];
                const std::uint32_t a = p >> 24;
                if (a == 255) {
                    d[i] = p;
                } else if (a != 0) {
                    d[i] = p + Scale(d[i], 255 - a);
                }
            }
            continue;
        }
        int i = 0;
#if defined(__SSE2__)
        if (FourAtATime) {
            const TintFour tint(c);
            for (; i + 4 <= width; i += 4) {
                // No Visible here: a texel of alpha 0 keeps alpha 0 through the tint and the level, and
                // Over and Add leave the destination alone where the alpha is 0.
                const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
                PutFour(d + i, tint.Apply(p), c.blend, mask);
            }
        }
#endif
        for (; i < width; ++i) {
            const std::uint32_t p = c.blend == BlendKind::Copy ? s[i] : Visible(s[i]);
            Put(d + i, ApplyTint(p, c), c.blend, mask);
        }
    }
}

// One texel, bilinear between the four around (u, v) in 16.16 cell pixels, edges clamped.
inline std::uint32_t SampleBilinear(const DrawCommand& c, long long u, long long v) {
    const long long uu = u - 0x8000;
    const long long vv = v - 0x8000;
    int x0 = static_cast<int>(uu >> 16);
    int y0 = static_cast<int>(vv >> 16);
    const std::uint32_t fx = static_cast<std::uint32_t>((uu >> 8) & 0xFF);
    const std::uint32_t fy = static_cast<std::uint32_t>((vv >> 8) & 0xFF);
    int x1 = x0 + 1;
    int y1 = y0 + 1;
    x0 = std::clamp(x0, 0, c.cellW - 1);
    x1 = std::clamp(x1, 0, c.cellW - 1);
    y0 = std::clamp(y0, 0, c.cellH - 1);
    y1 = std::clamp(y1, 0, c.cellH - 1);
    const std::uint32_t* r0 = RowOf(c.source, c.cellY + y0) + c.cellX;
    const std::uint32_t* r1 = RowOf(c.source, c.cellY + y1) + c.cellX;
    std::uint32_t t00 = r0[x0], t01 = r0[x1], t10 = r1[x0], t11 = r1[x1];
    if (c.blend != BlendKind::Copy) {
        t00 = Visible(t00);
        t01 = Visible(t01);
        t10 = Visible(t10);
        t11 = Visible(t11);
    }
    return Lerp(Lerp(t00, t01, fx), Lerp(t10, t11, fx), fy);
}

inline std::uint32_t SampleNearest(const DrawCommand& c, long long u, long long v) {
    const std::uint32_t t = RowOf(c.source, c.cellY + static_cast<int>(v >> 16))[c.cellX + static_cast<int>(u >> 16)];
    return c.blend == BlendKind::Copy ? t : Visible(t);
}

inline long long Fixed(double value) {
    return static_cast<long long>(value * 65536.0 + (value >= 0 ? 0.5 : -0.5));
}

thread_local std::uint32_t RowBuffer[RowBufferWidth];
// Per output column of the command being drawn: the two buffer columns and the weight of the second.
thread_local int ColumnA[RowBufferWidth];
thread_local int ColumnB[RowBufferWidth];
thread_local std::uint32_t ColumnWeight[RowBufferWidth];

#if defined(__SSE2__)
// Lerp of four pixel pairs at once, each with its own weight (0-255); the same
// sums as Lerp, channel by channel.
inline __m128i LerpFour(__m128i a, __m128i b, __m128i weights) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(256);
    // Weights 0-3 spread over their pixels' four channels.
    const __m128i w01 = _mm_shufflelo_epi16(_mm_shufflehi_epi16(_mm_unpacklo_epi32(weights, weights), 0xA0), 0xA0);
    const __m128i w23 = _mm_shufflelo_epi16(_mm_shufflehi_epi16(_mm_unpackhi_epi32(weights, weights), 0xA0), 0xA0);
    const __m128i lowA = _mm_unpacklo_epi8(a, zero);
    const __m128i lowB = _mm_unpacklo_epi8(b, zero);
    const __m128i highA = _mm_unpackhi_epi8(a, zero);
    const __m128i highB = _mm_unpackhi_epi8(b, zero);
    const __m128i low = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(lowA, _mm_sub_epi16(full, w01)), _mm_mullo_epi16(lowB, w01)), 8);
    const __m128i high = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(highA, _mm_sub_epi16(full, w23)), _mm_mullo_epi16(highB, w23)), 8);
    return _mm_packus_epi16(low, high);
}

// SampleNearest at four positions a step apart.
inline __m128i SampleNearestFour(const DrawCommand& c, long long u, long long v, long long stepU, long long stepV) {
    alignas(16) std::uint32_t t[4];
    for (int k = 0; k < 4; ++k, u += stepU, v += stepV) {
        t[k] = RowOf(c.source, c.cellY + static_cast<int>(v >> 16))[c.cellX + static_cast<int>(u >> 16)];
    }
    const __m128i texels = _mm_load_si128(reinterpret_cast<const __m128i*>(t));
    return c.blend == BlendKind::Copy ? texels : VisibleFour(texels);
}

// SampleBilinear at four positions a step apart: the texels and weights found
// one by one, the three blends of each made four at a time.
inline __m128i SampleBilinearFour(const DrawCommand& c, long long u, long long v, long long stepU, long long stepV) {
    alignas(16) std::uint32_t t00[4], t01[4], t10[4], t11[4], fx[4], fy[4];
    for (int k = 0; k < 4; ++k, u += stepU, v += stepV) {
        const long long uu = u - 0x8000;
        const long long vv = v - 0x8000;
        const int x0 = static_cast<int>(uu >> 16);
        const int y0 = static_cast<int>(vv >> 16);
        fx[k] = static_cast<std::uint32_t>((uu >> 8) & 0xFF);
        fy[k] = static_cast<std::uint32_t>((vv >> 8) & 0xFF);
        const int xa = std::clamp(x0, 0, c.cellW - 1);
        const int xb = std::clamp(x0 + 1, 0, c.cellW - 1);
        const std::uint32_t* r0 = RowOf(c.source, c.cellY + std::clamp(y0, 0, c.cellH - 1)) + c.cellX;
        const std::uint32_t* r1 = RowOf(c.source, c.cellY + std::clamp(y0 + 1, 0, c.cellH - 1)) + c.cellX;
        t00[k] = r0[xa];
        t01[k] = r0[xb];
        t10[k] = r1[xa];
        t11[k] = r1[xb];
    }
    const auto load = [&c](const std::uint32_t* p) {
        const __m128i texels = _mm_load_si128(reinterpret_cast<const __m128i*>(p));
        return c.blend == BlendKind::Copy ? texels : VisibleFour(texels);
    };
    const __m128i wx = _mm_load_si128(reinterpret_cast<const __m128i*>(fx));
    const __m128i top = LerpFour(load(t00), load(t01), wx);
    const __m128i bottom = LerpFour(load(t10), load(t11), wx);
    return LerpFour(top, bottom, _mm_load_si128(reinterpret_cast<const __m128i*>(fy)));
}
#endif

// An axis-aligned bilinear stretch: each row of the cell pair is blended once
// into a row buffer, then each pixel blends two neighbours of it, found in a
// column table made once per band.
void RunStretchBilinear(const DrawCommand& c, int y1, int y2) {
    const std::uint32_t mask = AlphaMaskOf(c.dest);
    const long long limitU = static_cast<long long>(c.cellW) << 16;
    const long long limitV = static_cast<long long>(c.cellH) << 16;
    const long long stepU = Fixed(c.map[0]);
    const long long startU = Fixed(c.map[0] * (c.boxX1 + 0.5) + c.map[2]);
    // The columns this command reads, the same for every row.
    long long lowU = startU;
    long long highU = startU + stepU * (c.boxX2 - c.boxX1 - 1);
    if (lowU > highU) std::swap(lowU, highU);
    const int firstColumn = std::clamp(static_cast<int>((lowU - 0x8000) >> 16), 0, c.cellW - 1);
    const int lastColumn = std::clamp(static_cast<int>((highU - 0x8000) >> 16) + 1, 0, c.cellW - 1);
    // The output columns whose centres fall inside the cell, and their sources.
    int first = c.boxX2;
    int last = c.boxX1;
    long long u = startU;
    for (int x = c.boxX1; x < c.boxX2; ++x, u += stepU) {
        if (u < 0 || u >= limitU || x - c.boxX1 >= RowBufferWidth) {
            continue;
        }
        first = std::min(first, x);
        last = std::max(last, x + 1);
        const long long uu = u - 0x8000;
        const int i = x - c.boxX1;
        ColumnA[i] = std::clamp(static_cast<int>(uu >> 16), firstColumn, lastColumn) - firstColumn;
        ColumnB[i] = std::clamp(static_cast<int>(uu >> 16) + 1, firstColumn, lastColumn) - firstColumn;
        ColumnWeight[i] = static_cast<std::uint32_t>((uu >> 8) & 0xFF);
    }
    if (first >= last) {
        return;
    }
    const bool plain = !c.tinted && c.level == 255;
    const int* columnA = ColumnA - c.boxX1;
    const int* columnB = ColumnB - c.boxX1;
    const std::uint32_t* weight = ColumnWeight - c.boxX1;
    for (int y = y1; y < y2; ++y) {
        const long long v = Fixed(c.map[4] * (y + 0.5) + c.map[5]);
        if (v < 0 || v >= limitV) {
            continue;
        }
        const long long vv = v - 0x8000;
        const int ya = std::clamp(static_cast<int>(vv >> 16), 0, c.cellH - 1);
        const int yb = std::clamp(static_cast<int>(vv >> 16) + 1, 0, c.cellH - 1);
        const std::uint32_t fy = static_cast<std::uint32_t>((vv >> 8) & 0xFF);
        const std::uint32_t* ra = RowOf(c.source, c.cellY + ya) + c.cellX + firstColumn;
        const std::uint32_t* rb = RowOf(c.source, c.cellY + yb) + c.cellX + firstColumn;
        const int span = lastColumn - firstColumn + 1;
        const std::uint32_t* buffer = RowBuffer;
        if (c.blend == BlendKind::Copy) {
            if (fy == 0 || ya == yb) {
                buffer = ra;   // the row itself: no blend between rows
            } else {
                int x = 0;
#if defined(__SSE2__)
                const __m128i weights = _mm_set1_epi32(static_cast<int>(fy));
                for (; x + 4 <= span; x += 4) {
                    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ra + x));
                    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rb + x));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(RowBuffer + x), LerpFour(a, b, weights));
                }
#endif
                for (; x < span; ++x) RowBuffer[x] = Lerp(ra[x], rb[x], fy);
            }
        } else {
            for (int x = 0; x < span; ++x) RowBuffer[x] = Lerp(Visible(ra[x]), Visible(rb[x]), fy);
        }
        std::uint32_t* d = RowOf(c.dest, y);
        if (plain && c.blend == BlendKind::Copy) {
            int x = first;
#if defined(__SSE2__)
            const __m128i alpha = _mm_set1_epi32(static_cast<int>(mask));
            for (; x + 4 <= last; x += 4) {
                const __m128i a = _mm_set_epi32(static_cast<int>(buffer[columnA[x + 3]]),
                                                static_cast<int>(buffer[columnA[x + 2]]),
                                                static_cast<int>(buffer[columnA[x + 1]]), static_cast<int>(buffer[columnA[x]]));
                const __m128i b = _mm_set_epi32(static_cast<int>(buffer[columnB[x + 3]]),
                                                static_cast<int>(buffer[columnB[x + 2]]),
                                                static_cast<int>(buffer[columnB[x + 1]]), static_cast<int>(buffer[columnB[x]]));
                const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weight + x));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_or_si128(LerpFour(a, b, w), alpha));
            }
#endif
            for (; x < last; ++x) {
                d[x] = Lerp(buffer[columnA[x]], buffer[columnB[x]], weight[x]) | mask;
            }
            continue;
        }
        for (int x = first; x < last; ++x) {
            const std::uint32_t s = Lerp(buffer[columnA[x]], buffer[columnB[x]], weight[x]);
            Put(d + x, plain ? s : ApplyTint(s, c), c.blend, mask);
        }
    }
}

inline bool InsideTriangle(const DrawCommand& c, double cx, double cy) {
    for (int e = 0; e < 3; ++e) {
        const double value = c.edges[e][0] * cx + c.edges[e][1] * cy + c.edges[e][2];
        if (value < 0 || (value == 0 && !c.edgeIncludesZero[e])) {
            return false;
        }
    }
    return true;
}

void RunMapped(const DrawCommand& c, int y1, int y2) {
    if (c.kind == CommandKind::Mapped && c.axisAligned && c.bilinear && c.cellW <= RowBufferWidth &&
        c.boxX2 - c.boxX1 <= RowBufferWidth) {
        RunStretchBilinear(c, y1, y2);
        return;
    }
    const std::uint32_t mask = AlphaMaskOf(c.dest);
    const long long limitU = static_cast<long long>(c.cellW) << 16;
    const long long limitV = static_cast<long long>(c.cellH) << 16;
    const long long stepU = Fixed(c.map[0]);
    const long long stepV = Fixed(c.map[3]);
    const bool triangle = c.kind == CommandKind::Triangle;
    const bool plainOver = c.blend == BlendKind::Over && !c.tinted && c.level == 255;
    for (int y = y1; y < y2; ++y) {
        const double cy = y + 0.5;
        const double cx = c.boxX1 + 0.5;
        const long long rowU = Fixed(c.map[0] * cx + c.map[1] * cy + c.map[2]);
        const long long rowV = Fixed(c.map[3] * cx + c.map[4] * cy + c.map[5]);
        std::uint32_t* d = RowOf(c.dest, y);
        if (triangle) {
            long long u = rowU;
            long long v = rowV;
            for (int x = c.boxX1; x < c.boxX2; ++x, u += stepU, v += stepV) {
                if (!InsideTriangle(c, x + 0.5, cy)) {
                    continue;
                }
                // Points on the triangle's own edges may map just past the cell.
                const long long cu = std::clamp(u, 0LL, limitU - 1);
                const long long cv = std::clamp(v, 0LL, limitV - 1);
                const std::uint32_t s = c.bilinear ? SampleBilinear(c, cu, cv) : SampleNearest(c, cu, cv);
                Put(d + x, ApplyTint(s, c), c.blend, mask);
            }
            continue;
        }
        // The pixels of the row that map inside the cell are one span (u and v
        // are linear in x): found roughly, then settled on the exact test.
        const auto inside = [&](int x) {
            const long long u = rowU + stepU * (x - c.boxX1);
            const long long v = rowV + stepV * (x - c.boxX1);
            return u >= 0 && v >= 0 && u < limitU && v < limitV;
        };
        double low = c.boxX1;
        double high = c.boxX2;
        const auto limit = [&](long long start, long long step, long long end) {
            // x - boxX1 within [(0 - start) / step, (end - start) / step), for either sign of step.
            if (step == 0) {
                if (start < 0 || start >= end) high = low;   // the row misses the cell
                return;
            }
            const double a = static_cast<double>(-start) / static_cast<double>(step) + c.boxX1;
            const double b = static_cast<double>(end - start) / static_cast<double>(step) + c.boxX1;
            low = std::max(low, std::min(a, b) - 1);
            high = std::min(high, std::max(a, b) + 1);
        };
        limit(rowU, stepU, limitU);
        limit(rowV, stepV, limitV);
        if (!(low < high)) {
            continue;
        }
        int first = static_cast<int>(std::clamp(std::floor(low), static_cast<double>(c.boxX1), static_cast<double>(c.boxX2)));
        int last = static_cast<int>(std::clamp(std::ceil(high), static_cast<double>(c.boxX1), static_cast<double>(c.boxX2)));
        while (first < last && !inside(first)) ++first;
        while (last > first && !inside(last - 1)) --last;
        while (first > c.boxX1 && first < last && inside(first - 1)) --first;
        while (last < c.boxX2 && first < last && inside(last)) ++last;
        long long u = rowU + stepU * (first - c.boxX1);
        long long v = rowV + stepV * (first - c.boxX1);
        if (plainOver && !c.bilinear && !FourAtATime) {
            for (int x = first; x < last; ++x, u += stepU, v += stepV) {
                Put(d + x, SampleNearest(c, u, v), BlendKind::Over, mask);
            }
            continue;
        }
        int x = first;
#if defined(__SSE2__)
        if (FourAtATime) {
            const TintFour tint(c);
            for (; x + 4 <= last; x += 4, u += 4 * stepU, v += 4 * stepV) {
                const __m128i s = c.bilinear ? SampleBilinearFour(c, u, v, stepU, stepV)
                                             : SampleNearestFour(c, u, v, stepU, stepV);
                PutFour(d + x, tint.Apply(s), c.blend, mask);
            }
        }
#endif
        for (; x < last; ++x, u += stepU, v += stepV) {
            const std::uint32_t s = c.bilinear ? SampleBilinear(c, u, v) : SampleNearest(c, u, v);
            Put(d + x, ApplyTint(s, c), c.blend, mask);
        }
    }
}

void RunCommand(const DrawCommand& c, int bandY1, int bandY2) {
    const int y1 = std::max(bandY1, c.boxY1);
    const int y2 = std::min(bandY2, c.boxY2);
    if (y1 >= y2) {
        return;
    }
    switch (c.kind) {
    case CommandKind::Clear:
        RunClear(c, y1, y2);
        break;
    case CommandKind::Fill:
        RunFill(c, y1, y2);
        break;
    case CommandKind::Circle:
        RunCircle(c, y1, y2);
        break;
    case CommandKind::Blit:
        RunBlit(c, y1, y2);
        break;
    case CommandKind::Mapped:
    case CommandKind::Triangle:
        RunMapped(c, y1, y2);
        break;
    }
}

// ---- The pool ------------------------------------------------------------------------

struct Job {
    const DrawCommand* first;
    int count;
    int height;
    int bands;
};

std::thread Workers[MaxWorkers];
// Each worker sleeps on its own gate, so a run wakes only the helpers its work is worth.
struct WorkerGate {
    std::counting_semaphore<> open{0};
};
WorkerGate Gates[MaxWorkers];
// The run's state: RunOpen while helpers may join it, plus the number of
// helpers drawing in it. A helper that wakes after the run closed does not
// join: the calling thread never waits for a helper that has not started, so
// a helper the scheduler holds back costs nothing (it joins a later run, or
// none).
constexpr unsigned RunOpen = 1u << 31;
std::atomic<unsigned> RunState{0};
int WorkerCount = 0;
std::atomic<bool> PoolStopping{false};
Job CurrentJob;
std::atomic<int> NextBand{0};

// A worker still running when the program's globals are destroyed (exit()
// from anywhere, a fuzz driver's end, a return from main without
// ShutdownPlatform) would abort the program: the pool is joined first. It is
// defined after everything the workers use, so it is destroyed before them.
struct PoolJoinedAtExit {
    ~PoolJoinedAtExit() { StopCompositor(); }
} JoinPoolAtExit;

void DrawBands(const Job& job) {
    for (;;) {
        const int band = NextBand.fetch_add(1, std::memory_order_relaxed);
        if (band >= job.bands) {
            return;
        }
        const int y1 = band * BandRows;
        const int y2 = std::min(job.height, y1 + BandRows);
        for (int i = 0; i < job.count; ++i) {
            RunCommand(job.first[i], y1, y2);
        }
    }
}

// Joins the open run, if there is one.
bool JoinRun() {
    unsigned state = RunState.load();
    while ((state & RunOpen) != 0) {
        if (RunState.compare_exchange_weak(state, state + 1)) {
            return true;
        }
    }
    return false;
}

void WorkerLoop(int index) {
    for (;;) {
        Gates[index].open.acquire();
        if (PoolStopping.load()) {
            return;
        }
        if (!JoinRun()) {
            continue;
        }
        DrawBands(CurrentJob);
        if (RunState.fetch_sub(1) == 1) {
            RunState.notify_one();   // the last helper of a closed run
        }
    }
}

void RunCommands(const DrawCommand* first, int count) {
    PixelImage* dest = first->dest;
    long long pixels = 0;
    for (int i = 0; i < count; ++i) {
        const DrawCommand& c = first[i];
        pixels += static_cast<long long>(c.boxX2 - c.boxX1) * (c.boxY2 - c.boxY1);
    }
    const Job job{first, count, dest->height, (dest->height + BandRows - 1) / BandRows};
    // One more thread for each share of work; waking a thread costs more than a small run.
    const int helpers = static_cast<int>(std::min<long long>({WorkerCount, pixels / PixelsPerHelper, job.bands - 1}));
    if (helpers <= 0) {
        for (int i = 0; i < count; ++i) {
            RunCommand(first[i], 0, dest->height);
        }
        return;
    }
    // No helper is in a run here, so the job can change.
    CurrentJob = job;
    NextBand.store(0, std::memory_order_relaxed);
    RunState.store(RunOpen);
    for (int i = 0; i < helpers; ++i) {
        Gates[i].open.release();
    }
    DrawBands(job);
    // Every band is taken: close the run and wait only for the helpers still drawing theirs.
    unsigned state = RunState.fetch_and(~RunOpen) & ~RunOpen;
    while (state != 0) {
        RunState.wait(state);
        state = RunState.load();
    }
}

}  // namespace

void QueueDrawCommand(const DrawCommand& command) {
    if (!PixelsDrawn || command.boxX1 >= command.boxX2 || command.boxY1 >= command.boxY2 || command.dest == nullptr ||
        command.dest->pixels == nullptr) {
        return;
    }
    if (CommandCount == CommandCapacity) {
        FlushDrawCommands();
    }
    Commands[CommandCount++] = command;
}

namespace {

// True when the command gives every pixel of its target a value that does not
// depend on what was there: whatever came before it on that target is hidden.
bool CoversWholeTarget(const DrawCommand& c) {
    const PixelImage* dest = c.dest;
    if (c.source == dest && c.kind != CommandKind::Clear && c.kind != CommandKind::Fill) {
        return false;   // a target drawn into itself reads what came before
    }
    if (c.boxX1 != 0 || c.boxY1 != 0 || c.boxX2 != dest->width || c.boxY2 != dest->height) {
        return false;
    }
    switch (c.kind) {
    case CommandKind::Clear:
        return true;
    case CommandKind::Fill:
        return c.blend == BlendKind::Copy;
    case CommandKind::Blit:
        return c.blend == BlendKind::Copy || (c.blend == BlendKind::Over && !c.source->hasAlpha && !c.tinted &&
                                              c.level == 255);
    case CommandKind::Mapped: {
        if (c.blend != BlendKind::Copy || !c.axisAligned) {
            return false;
        }
        // Every pixel centre of the box must fall inside the cell.
        const long long limitU = static_cast<long long>(c.cellW) << 16;
        const long long limitV = static_cast<long long>(c.cellH) << 16;
        const long long stepU = Fixed(c.map[0]);
        const long long firstU = Fixed(c.map[0] * 0.5 + c.map[2]);
        const long long lastU = firstU + stepU * (dest->width - 1);
        const long long firstV = Fixed(c.map[4] * 0.5 + c.map[5]);
        const long long lastV = Fixed(c.map[4] * (dest->height - 0.5) + c.map[5]);
        const auto inside = [](long long value, long long limit) { return value >= 0 && value < limit; };
        return inside(firstU, limitU) && inside(lastU, limitU) && inside(firstV, limitV) && inside(lastV, limitV);
    }
    default:
        return false;
    }
}

}  // namespace

void FlushDrawCommands() {
    int start = 0;
    while (start < CommandCount) {
        int end = start + 1;
        while (end < CommandCount && Commands[end].dest == Commands[start].dest) {
            ++end;
        }
        // Draws that a later one hides entirely are skipped (the cleared back buffer under the view).
        int first = start;
        for (int i = end - 1; i > start; --i) {
            if (CoversWholeTarget(Commands[i])) {
                first = i;
                break;
            }
        }
        RunCommands(Commands + first, end - first);
        start = end;
    }
    CommandCount = 0;
}

const PixelImage* FlushAllButFinalStretch(const PixelImage* dest, int* x1, int* y1, int* x2, int* y2) {
    if (CommandCount == 0 || Commands[CommandCount - 1].dest != dest) {
        FlushDrawCommands();
        return nullptr;
    }
    const DrawCommand& c = Commands[CommandCount - 1];
    const PixelImage* source = c.source;
    bool found = c.kind == CommandKind::Mapped && c.axisAligned && c.bilinear && c.blend == BlendKind::Copy &&
                 !c.tinted && source != nullptr && source != dest && c.cellX == 0 && c.cellY == 0 &&
                 c.cellW == source->width && c.cellH == source->height && c.map[0] > 0 && c.map[4] > 0;
    // The rectangle the whole picture is stretched into, which must be the command's box: nothing cut off.
    const double left = found ? -c.map[2] / c.map[0] : 0;
    const double top = found ? -c.map[5] / c.map[4] : 0;
    const double right = found ? left + c.cellW / c.map[0] : 0;
    const double bottom = found ? top + c.cellH / c.map[4] : 0;
    found = found && std::abs(left - c.boxX1) < 1e-6 && std::abs(top - c.boxY1) < 1e-6 &&
            std::abs(right - c.boxX2) < 1e-6 && std::abs(bottom - c.boxY2) < 1e-6;
    int start = CommandCount - 1;
    while (start > 0 && Commands[start - 1].dest == dest) {
        --start;
    }
    // Around a stretch that does not cover dest, dest must be black: the last
    // earlier draw on it, in any run, is a clear.
    if (found && !CoversWholeTarget(c)) {
        bool cleared = false;
        for (int i = CommandCount - 2; i >= 0 && !cleared; --i) {
            if (Commands[i].dest != dest) continue;
            if (Commands[i].kind != CommandKind::Clear) break;
            cleared = true;
        }
        found = cleared;
    }
    if (!found) {
        FlushDrawCommands();
        return nullptr;
    }
    *x1 = c.boxX1;
    *y1 = c.boxY1;
    *x2 = c.boxX2;
    *y2 = c.boxY2;
    CommandCount = start;   // the run is left to the caller
    FlushDrawCommands();
    return source;
}

void DiscardDrawCommands() {
    CommandCount = 0;
}

int QueuedDrawCommands() {
    return CommandCount;
}

void StartCompositor(int threads) {
    StopCompositor();
    const int workers = std::clamp(threads, 1, MaxWorkers + 1) - 1;
    PoolStopping.store(false);
    for (int i = 0; i < workers; ++i) {
        Workers[i] = std::thread(WorkerLoop, i);
    }
    WorkerCount = workers;
}

void StopCompositor() {
    PoolStopping.store(true);
    for (int i = 0; i < WorkerCount; ++i) {
        Gates[i].open.release();
    }
    for (int i = 0; i < WorkerCount; ++i) {
        Workers[i].join();
    }
    WorkerCount = 0;
    PoolStopping.store(false);
}

int CompositorThreads() {
    return WorkerCount + 1;
}

int DefaultCompositorThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    // A small pool: the frame's drawing is short, and other programs want the rest.
    return static_cast<int>(std::clamp(cores / 2, 1u, 8u));
}

void SetCompositorFourAtATime(bool on) { FourAtATime = on; }

void SetPixelDrawing(bool on) {
    FlushDrawCommands();
    PixelsDrawn = on;
}

bool PixelDrawingOn() { return PixelsDrawn; }

std::uint32_t PremultiplyPixel(std::uint32_t argb) {
    const std::uint32_t a = argb >> 24;
    if (a == 255 || a == 0) {
        return argb;   // alpha 0 keeps its colour: opaque copies still show it
    }
    return (argb & 0xFF000000u) | (Scale(argb, a) & 0x00FFFFFFu);
}

void StretchImageNow(const PixelImage& source, PixelImage* dest, int x1, int y1, int x2, int y2) {
    DrawCommand c{};
    c.kind = CommandKind::Mapped;
    c.blend = BlendKind::Copy;
    c.bilinear = true;
    c.axisAligned = true;
    c.level = 255;
    c.tintR = c.tintG = c.tintB = 255;
    c.dest = dest;
    c.source = &source;
    c.cellW = source.width;
    c.cellH = source.height;
    c.boxX1 = std::max(0, x1);
    c.boxY1 = std::max(0, y1);
    c.boxX2 = std::min(dest->width, x2);
    c.boxY2 = std::min(dest->height, y2);
    if (c.boxX1 >= c.boxX2 || c.boxY1 >= c.boxY2 || x2 <= x1 || y2 <= y1) {
        return;
    }
    c.map[0] = static_cast<double>(source.width) / (x2 - x1);
    c.map[2] = -x1 * c.map[0];
    c.map[4] = static_cast<double>(source.height) / (y2 - y1);
    c.map[5] = -y1 * c.map[4];
    RunCommands(&c, 1);
}
