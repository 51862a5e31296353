// Times the effect pool with all 768 slots live, spread over the view and over
// the common kinds (their real routines: explosions, debris, puffs, hits, trails):
//   BM_EffectsUpdate  UpdateEffects of the three bands with every picture handle
//                     empty, so the draws return at once: the kind routines and culling;
//   BM_EffectsDraw    DrawEffect of every slot with the pictures, composed.
// Each reports its share of the 17 ms frame. Slots that an effect freed are
// filled again before the next frame, so every frame runs all 768.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench_pictures.h"
#include "platform/platform.h"
#include "platform/test_seams.h"
#include "state/presentation.h"
#include "state/sprite_tables.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/effects.h"
#include "world/map_layers.h"
#include "world/object_drawing.h"
#include "world/object_pools.h"
#include "world/random.h"

namespace {

int Pictures[3];

void FillPictures(bool withPictures) {
    for (int row = 0; row < EffectSpriteRows; ++row) {
        for (int cell = 0; cell < EffectSpriteCells; ++cell) {
            EffectSprites[row][cell] = withPictures ? Pictures[(row + cell) % 3] : 0;
        }
    }
}

// Kinds 0-29 without the two that pin themselves to the player.
short KindOf(int slot) {
    short kind = static_cast<short>(slot % 30);
    if (kind == EffectDashEnd || kind == EffectDashAura) kind = EffectExplosionMedium;
    return kind;
}

void Refill() {
    for (int band = 0; band < EffectBandCount; ++band) {
        for (int slot = EffectBandStart[band]; slot < EffectBandEnd[band]; ++slot) {
            if (EffectPool[slot].state != StateFree) continue;
            const double x = 40.0 + (slot * 37) % 816;
            const double y = 30.0 + (slot * 53) % 390;
            const short kind = KindOf(slot);
            // Explosion puffs slow to a stop as the explosion rings do.
            const short spawnKind = kind <= EffectExplosionSmall ? static_cast<short>(kind + EffectDecelerating) : kind;
            SpawnEffect(x, y, static_cast<short>(slot % 1024), 1.5, 1.0, static_cast<short>(band), spawnKind,
                        static_cast<short>((slot * 97) % 1024));
        }
    }
}

void Start() {
    ResetObjectPoolsState();
    ResetStageObjects();
    ResetMapLayers();
    MapWidth = 40;
    MapHeight = 20;
    BuildSinCosTables();
    CameraX = 0;
    CameraY = 0;
    SeedRandom(1);
    Refill();
}

void ReportShare(benchmark::State& state) {
    state.counters["of_17ms_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * 0.017,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_EffectsUpdate(benchmark::State& state) {
    Start();
    FillPictures(false);
    int live = 0;
    for (auto _ : state) {
        for (int band = 0; band < EffectBandCount; ++band) UpdateEffects(band);
        state.PauseTiming();
        live = 0;
        for (const Effect& e : EffectPool) live += e.state != StateFree;
        Refill();
        state.ResumeTiming();
    }
    state.counters["live_after_update"] = live;
    ReportShare(state);
}

void BM_EffectsDraw(benchmark::State& state) {
    Start();
    FillPictures(true);
    // One update makes every effect Active with its kind's blending and radii.
    FillPictures(false);
    for (int band = 0; band < EffectBandCount; ++band) UpdateEffects(band);
    Refill();
    for (int band = 0; band < EffectBandCount; ++band) UpdateEffects(band);
    FillPictures(true);
    int active = 0;
    for (const Effect& e : EffectPool) active += e.state == StateActive;
    for (auto _ : state) {
        for (int slot = 0; slot < EffectPoolSize; ++slot) DrawEffect(slot);
        std::uint32_t pixel = 0;
        ReadTargetPixels(ViewTarget, 0, 0, 1, 1, &pixel);
        benchmark::DoNotOptimize(pixel);
    }
    state.counters["active"] = active;
    ReportShare(state);
}

}  // namespace

BENCHMARK(BM_EffectsUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EffectsDraw)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv) {
    static const int widths[3] = {48, 96, 32};
    static const int heights[3] = {48, 96, 32};
    if (!StartBenchPlatform(widths, heights, 3, Pictures)) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ShutdownPlatform();
    return 0;
}
