// Times the player's shots against the enemy pool in one frame: 194 live shots
// of 8 circles each against 1024 live enemies of 16 circles each, every enemy
// taking the shots through TakePlayerShotsOnEnemy. The shots pierce with no
// power, so nothing dies and every frame does the same work; the enemies and
// the shots are spread over the view so most circle pairs are tested and miss.
// Reports the share of the 17 ms frame.
#include <benchmark/benchmark.h>

#include "state/stage_flow.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/hit_tests.h"
#include "world/object_pools.h"
#include "world/player_shots.h"

namespace {

void Start() {
    ResetObjectPoolsState();
    ResetPlayerShots();
    BuildSinCosTables();
    CameraX = 0;
    CameraY = 0;
    FrameCounter = 1;   // no hit effects this frame
    for (int i = 0; i < EnemyPoolSize; ++i) {
        Enemy* e = &EnemyPool[i];
        e->slot = static_cast<short>(i);
        ClearEnemy(e);
        e->state = StateActive;
        e->kind = 1;
        e->x = 20.0 + (i % 32) * 27.0;
        e->y = 20.0 + (i / 32) * 13.0;
        e->hitPoints = 100;
        e->angle = static_cast<short>((i * 37) % 1024);
        e->facing = static_cast<short>(i % 4);
        for (int c = 0; c < EnemyCircleCount; ++c) {
            e->circleRadius[c] = 3;
            e->circleOffsetX[c] = static_cast<short>(c - 8);
            e->circleOffsetY[c] = static_cast<short>((c % 4) - 2);
        }
    }
    for (int s = 0; s < PlayerShotSlotCount; ++s) {
        PlayerShot& p = PlayerShots[s];
        p = PlayerShot{};
        p.state = 2;
        p.kind = ShotSub;
        p.x = 13.0 + (s * 151) % 870;
        p.y = 7.0 + (s * 89) % 430;
        p.drawAngle = static_cast<short>((s * 53) % 1024);
        p.collides = 1;
        p.hitMode = 0;
        p.power = 0;
        for (int c = 0; c < PlayerShotCircleCount; ++c) {
            p.boxRadius[c] = 2;
            p.boxAlong[c] = c * 3.0;
            p.boxAcross[c] = 0;
        }
    }
    PlayerShotEndMarks[0] = 1;
    PlayerShotEndMarks[1] = 97;
    PlayerShotEndMarks[2] = PlayerShotSlotCount;
}

void BM_ShotsAgainstEnemies(benchmark::State& state) {
    Start();
    for (auto _ : state) {
        for (int i = 0; i < EnemyPoolSize; ++i) TakePlayerShotsOnEnemy(&EnemyPool[i]);
        benchmark::ClobberMemory();
    }
    state.counters["of_17ms_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * 0.017,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_ShotsAgainstEnemies)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
