// The compositor's pixel loops against pixman and SDL's surface blitters, on one
// thread, over the same premultiplied ARGB buffers:
//   *_Over      256 cells of a 64 x 64 sprite with transparent and half-transparent
//               pixels blended over an opaque 896 x 504 target;
//   *_Add       the same cells added to it;
//   *_Stretch   the 896 x 504 view stretched bilinear to 1280 x 720.
// ns_per_pixel is the time per destination pixel written (Google Benchmark prints
// it with a time unit: "0.60s" there is 0.60 ns a pixel). Before the timings the
// program prints how far the compositor's and pixman's pictures differ.
// The compositor runs on its calling thread alone (StartCompositor(1)), the draws
// queued as the game queues them and carried out by FlushDrawCommands.
// SDL's surface blends take straight alpha (source times alpha plus the rest), so
// their pictures differ slightly; the work per pixel is the same. SDL_BlitScaled
// is nearest-neighbour, SDL_SoftStretchLinear the bilinear stretch.
// Built only where pkg-config finds pixman-1.
#include <benchmark/benchmark.h>
#include <pixman.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "platform/compositor.h"

namespace {

constexpr int TargetW = 896;
constexpr int TargetH = 504;
constexpr int WindowW = 1280;
constexpr int WindowH = 720;
constexpr int Cell = 64;
constexpr int CellsPerRun = 256;

struct Buffers {
    std::vector<std::uint32_t> target;     // the view, opaque
    std::vector<std::uint32_t> sprite;     // premultiplied, alpha 0 pixels all zero
    std::vector<std::uint32_t> window;     // the stretch's destination
    int cellX[CellsPerRun];
    int cellY[CellsPerRun];
    PixelImage targetImage;
    PixelImage spriteImage;
    PixelImage windowImage;

    Buffers() : target(TargetW * TargetH), sprite(Cell * Cell), window(WindowW * WindowH) {
        Refill();
        // A ball: opaque inside, a soft rim, transparent corners (a third of the cell).
        for (int y = 0; y < Cell; ++y) {
            for (int x = 0; x < Cell; ++x) {
                const double dx = x - 31.5;
                const double dy = y - 31.5;
                const double r = std::sqrt(dx * dx + dy * dy);
                const double alpha = std::clamp((32.0 - r) / 8.0, 0.0, 1.0);
                const std::uint32_t a = static_cast<std::uint32_t>(alpha * 255.0 + 0.5);
                const std::uint32_t straight = (a << 24) | ((x * 4u) << 16) | ((y * 4u) << 8) | 0x60u;
                sprite[y * Cell + x] = a == 0 ? 0u : PremultiplyPixel(straight);
            }
        }
        std::uint32_t seed = 12345;
        for (int i = 0; i < CellsPerRun; ++i) {
            seed = seed * 1103515245u + 12345u;
            cellX[i] = static_cast<int>((seed >> 8) % (TargetW - Cell + 1));
            seed = seed * 1103515245u + 12345u;
            cellY[i] = static_cast<int>((seed >> 8) % (TargetH - Cell + 1));
        }
        targetImage = PixelImage{target.data(), TargetW, TargetH, TargetW, false};
        spriteImage = PixelImage{sprite.data(), Cell, Cell, Cell, true};
        windowImage = PixelImage{window.data(), WindowW, WindowH, WindowW, false};
    }

    // An opaque, dark gradient under the sprites.
    void Refill() {
        for (int y = 0; y < TargetH; ++y) {
            for (int x = 0; x < TargetW; ++x) {
                target[y * TargetW + x] = 0xFF000000u | ((x & 0x7Fu) << 16) | ((y & 0x7Fu) << 8) | 0x20u;
            }
        }
    }
};

Buffers& B() {
    static Buffers buffers;
    return buffers;
}

void ReportPixels(benchmark::State& state, double pixelsPerIteration) {
    state.counters["ns_per_pixel"] = benchmark::Counter(
        pixelsPerIteration * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// ---- The compositor --------------------------------------------------------------

void QueueCells(BlendKind blend) {
    Buffers& b = B();
    for (int i = 0; i < CellsPerRun; ++i) {
        DrawCommand c{};
        c.kind = CommandKind::Blit;
        c.blend = blend;
        c.level = 255;
        c.tintR = c.tintG = c.tintB = 255;
        c.dest = &b.targetImage;
        c.source = &b.spriteImage;
        c.cellW = Cell;
        c.cellH = Cell;
        c.x = b.cellX[i];
        c.y = b.cellY[i];
        c.boxX1 = c.x;
        c.boxY1 = c.y;
        c.boxX2 = c.x + Cell;
        c.boxY2 = c.y + Cell;
        QueueDrawCommand(c);
    }
}

void CompositorCells(benchmark::State& state, BlendKind blend) {
    StartCompositor(1);
    B().Refill();
    for (auto _ : state) {
        QueueCells(blend);
        FlushDrawCommands();
        benchmark::DoNotOptimize(B().target.data());
    }
    ReportPixels(state, static_cast<double>(CellsPerRun) * Cell * Cell);
    StopCompositor();
}

void BM_Compositor_Over(benchmark::State& state) {
    CompositorCells(state, BlendKind::Over);
}
void BM_Compositor_Add(benchmark::State& state) {
    CompositorCells(state, BlendKind::Add);
}

void BM_Compositor_Stretch(benchmark::State& state) {
    StartCompositor(1);
    for (auto _ : state) {
        StretchImageNow(B().targetImage, &B().windowImage, 0, 0, WindowW, WindowH);
        benchmark::DoNotOptimize(B().window.data());
    }
    ReportPixels(state, static_cast<double>(WindowW) * WindowH);
    StopCompositor();
}

// ---- pixman ------------------------------------------------------------------------

pixman_image_t* Wrap(std::vector<std::uint32_t>& pixels, int w, int h) {
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, pixels.data(), w * 4);
}

void PixmanCells(benchmark::State& state, pixman_op_t op) {
    Buffers& b = B();
    b.Refill();
    pixman_image_t* dest = Wrap(b.target, TargetW, TargetH);
    pixman_image_t* sprite = Wrap(b.sprite, Cell, Cell);
    for (auto _ : state) {
        for (int i = 0; i < CellsPerRun; ++i) {
            pixman_image_composite32(op, sprite, nullptr, dest, 0, 0, 0, 0, b.cellX[i], b.cellY[i], Cell, Cell);
        }
        benchmark::DoNotOptimize(b.target.data());
    }
    ReportPixels(state, static_cast<double>(CellsPerRun) * Cell * Cell);
    pixman_image_unref(sprite);
    pixman_image_unref(dest);
}

void BM_Pixman_Over(benchmark::State& state) {
    PixmanCells(state, PIXMAN_OP_OVER);
}
void BM_Pixman_Add(benchmark::State& state) {
    PixmanCells(state, PIXMAN_OP_ADD);
}

// The view as a bilinear-filtered, edge-padded source scaled to the window.
pixman_image_t* PixmanStretchSource() {
    pixman_image_t* source = Wrap(B().target, TargetW, TargetH);
    pixman_transform_t transform;
    pixman_transform_init_scale(&transform, pixman_double_to_fixed(static_cast<double>(TargetW) / WindowW),
                                pixman_double_to_fixed(static_cast<double>(TargetH) / WindowH));
    pixman_image_set_transform(source, &transform);
    pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);
    return source;
}

void BM_Pixman_Stretch(benchmark::State& state) {
    pixman_image_t* source = PixmanStretchSource();
    pixman_image_t* dest = Wrap(B().window, WindowW, WindowH);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, dest, 0, 0, 0, 0, 0, 0, WindowW, WindowH);
        benchmark::DoNotOptimize(B().window.data());
    }
    ReportPixels(state, static_cast<double>(WindowW) * WindowH);
    pixman_image_unref(dest);
    pixman_image_unref(source);
}

// ---- SDL's surface blitters ------------------------------------------------------

SDL_Surface* Surface(std::vector<std::uint32_t>& pixels, int w, int h) {
    return SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
}

void SdlCells(benchmark::State& state, SDL_BlendMode mode) {
    Buffers& b = B();
    b.Refill();
    SDL_Surface* dest = Surface(b.target, TargetW, TargetH);
    SDL_Surface* sprite = Surface(b.sprite, Cell, Cell);
    if (dest == nullptr || sprite == nullptr) {
        state.SkipWithError("SDL could not wrap the buffers");
        return;
    }
    SDL_SetSurfaceBlendMode(sprite, mode);
    for (auto _ : state) {
        for (int i = 0; i < CellsPerRun; ++i) {
            SDL_Rect to{b.cellX[i], b.cellY[i], Cell, Cell};
            SDL_BlitSurface(sprite, nullptr, dest, &to);
        }
        benchmark::DoNotOptimize(b.target.data());
    }
    ReportPixels(state, static_cast<double>(CellsPerRun) * Cell * Cell);
    SDL_FreeSurface(sprite);
    SDL_FreeSurface(dest);
}

void BM_Sdl_Over(benchmark::State& state) {
    SdlCells(state, SDL_BLENDMODE_BLEND);
}
void BM_Sdl_Add(benchmark::State& state) {
    SdlCells(state, SDL_BLENDMODE_ADD);
}

// range(0): 1 bilinear (SDL_SoftStretchLinear), 0 nearest (SDL_BlitScaled).
void BM_Sdl_Stretch(benchmark::State& state) {
    SDL_Surface* source = Surface(B().target, TargetW, TargetH);
    SDL_Surface* dest = Surface(B().window, WindowW, WindowH);
    if (source == nullptr || dest == nullptr) {
        state.SkipWithError("SDL could not wrap the buffers");
        return;
    }
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    const bool linear = state.range(0) == 1;
    for (auto _ : state) {
        SDL_Rect to{0, 0, WindowW, WindowH};
        if (linear) {
            SDL_SoftStretchLinear(source, nullptr, dest, &to);
        } else {
            SDL_BlitScaled(source, nullptr, dest, &to);
        }
        benchmark::DoNotOptimize(B().window.data());
    }
    ReportPixels(state, static_cast<double>(WindowW) * WindowH);
    SDL_FreeSurface(dest);
    SDL_FreeSurface(source);
}

// ---- How far the pictures agree ----------------------------------------------------

int LargestChannelDifference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    int largest = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (int shift = 0; shift < 32; shift += 8) {
            const int d = std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF));
            largest = std::max(largest, d);
        }
    }
    return largest;
}

// Once before the timings: the compositor's and pixman's results of one run of
// each operation, compared channel by channel.
void PrintAgreement() {
    Buffers& b = B();
    StartCompositor(1);
    for (const auto& [blend, op, name] : {std::tuple{BlendKind::Over, PIXMAN_OP_OVER, "over"},
                                          std::tuple{BlendKind::Add, PIXMAN_OP_ADD, "add"}}) {
        b.Refill();
        QueueCells(blend);
        FlushDrawCommands();
        const std::vector<std::uint32_t> ours = b.target;
        b.Refill();
        pixman_image_t* dest = Wrap(b.target, TargetW, TargetH);
        pixman_image_t* sprite = Wrap(b.sprite, Cell, Cell);
        for (int i = 0; i < CellsPerRun; ++i) {
            pixman_image_composite32(op, sprite, nullptr, dest, 0, 0, 0, 0, b.cellX[i], b.cellY[i], Cell, Cell);
        }
        pixman_image_unref(sprite);
        pixman_image_unref(dest);
        std::printf("%s: largest channel difference compositor vs pixman %d\n", name,
                    LargestChannelDifference(ours, b.target));
    }
    b.Refill();
    StretchImageNow(b.targetImage, &b.windowImage, 0, 0, WindowW, WindowH);
    const std::vector<std::uint32_t> ours = b.window;
    pixman_image_t* source = PixmanStretchSource();
    pixman_image_t* dest = Wrap(b.window, WindowW, WindowH);
    pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, dest, 0, 0, 0, 0, 0, 0, WindowW, WindowH);
    pixman_image_unref(dest);
    pixman_image_unref(source);
    std::printf("stretch: largest channel difference compositor vs pixman %d\n", LargestChannelDifference(ours, b.window));
    StopCompositor();
    b.Refill();
}

}  // namespace

BENCHMARK(BM_Compositor_Over)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pixman_Over)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sdl_Over)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Compositor_Add)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pixman_Add)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sdl_Add)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Compositor_Stretch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pixman_Stretch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sdl_Stretch)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    PrintAgreement();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
