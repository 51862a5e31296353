// Times one game frame while the player holds the shoot button, on the software
// renderer, with an otherwise empty world: the player, its weapon and its shots.
// Before timing, every weapon is fired at its highest effective level for a
// few seconds of play and the one that keeps the most shot slots busy is used:
//   BM_PlayerFiringUpdateOnly  RunGameFrame with every picture handle empty;
//   BM_PlayerFiringFrame       RunGameFrame with the pictures: update and draw.
// Each reports its share of the 17 ms frame, the weapon used and its live shots.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench_pictures.h"
#include "platform/platform.h"
#include "screens/hud.h"
#include "state/input.h"
#include "state/presentation.h"
#include "state/progress.h"
#include "state/sprite_tables.h"
#include "state/stage_flow.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/game_frame.h"
#include "world/map_layers.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/player_shots.h"
#include "world/weapons.h"

namespace {

constexpr int ShootAction = 4;
constexpr int TrialFrames = 300;

int Pictures[4];

bool StartPlatform() {
    static const int sizes[4] = {32, 64, 96, 48};
    return StartBenchPlatform(sizes, sizes, 4, Pictures);
}

void FillPlayerPictures(bool withPictures) {
    auto pick = [withPictures](int i) { return withPictures ? Pictures[i] : 0; };
    for (auto& kind : PlayerShotSprites)
        for (auto& row : kind)
            for (int& h : row) h = pick(0);
    for (int& h : PlayerPoseSprites) h = pick(1);
    for (int& h : PlayerBodySprites) h = pick(1);
    for (int& h : PlayerJetSprites) h = pick(0);
    for (int& h : ArmWeaponSprites) h = pick(2);
    PlayerArmImage = pick(0);
    LaserImage = pick(3);
}

// A walled room the size of the view with a floor; the player stands in the
// middle, facing right, every weapon owned at level 5 with a boost running.
void StartRoom(int weapon) {
    BuildSinCosTables();
    ResetObjectPoolsState();
    ResetStageObjects();
    HudHiddenFlag = 0;
    MapWidth = 28;
    MapHeight = 14;
    for (int r = 0; r < MapHeight; ++r)
        for (int c = 0; c < MapWidth; ++c) TerrainMap[r][c] = r > 10 ? 1 : 0;
    CameraLimitLeft = CameraLimitTargetLeft = 0;
    CameraLimitRight = CameraLimitTargetRight = 896;
    CameraLimitTop = CameraLimitTargetTop = 0;
    CameraLimitBottom = CameraLimitTargetBottom = 448;
    PlayerHp = PlayerMaxHp = 300;
    PlayerFuel = PlayerMaxFuel = 200;
    for (int w = 0; w < WeaponCount; ++w) {
        WeaponLevel[w] = 5;
        WeaponEnergy[w] = static_cast<short>(WeaponMaxEnergyTable[w]);
        WeaponBoostTimer[w] = 30000;
    }
    CurrentWeapon = static_cast<short>(weapon);
    InitPlayer(0);
    ResetPlayerShots();
    PlayerX = 300;
    PlayerY = 11 * 32 - 32;
    CameraLeadX = 448;
    CameraLeadY = 224;
    FrameCounter = 100;
    FadeAlpha = 0;
    ShootReleasedFlag = 1;
    ScriptedInputMode = 1;
    for (short& b : ScriptedButtons) b = 0;
}

// One frame with the shoot button held; the boost is kept running.
void FiringFrame() {
    ScriptedButtons[ShootAction] = static_cast<short>(ScriptedButtons[ShootAction] < 30000 ? ScriptedButtons[ShootAction] + 1 : 2);
    for (short& t : WeaponBoostTimer) t = 30000;
    FrameCounter = (FrameCounter + 1) % FrameCounterModulus;
    RunGameFrame();
}

int LiveShots() {
    int live = 0;
    for (const PlayerShot& s : PlayerShots) live += s.state != 0 ? 1 : 0;
    return live;
}

// The weapon whose shots keep the most slots busy at their peak.
int BusiestWeapon(int* peakOut) {
    int best = WeaponSub, bestPeak = -1;
    FillPlayerPictures(false);
    for (int w = 0; w < WeaponCount; ++w) {
        StartRoom(w);
        int peak = 0;
        for (int f = 0; f < TrialFrames; ++f) {
            FiringFrame();
            const int live = LiveShots();
            if (live > peak) peak = live;
        }
        if (peak > bestPeak) {
            bestPeak = peak;
            best = w;
        }
    }
    *peakOut = bestPeak;
    return best;
}

void RunFiring(benchmark::State& state, bool withPictures) {
    int peak = 0;
    const int weapon = BusiestWeapon(&peak);
    StartRoom(weapon);
    FillPlayerPictures(withPictures);
    for (int f = 0; f < TrialFrames; ++f) FiringFrame();  // fill the table before timing
    for (auto _ : state) FiringFrame();
    state.counters["of_17ms_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * 0.017,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["weapon"] = weapon;
    state.counters["peak_live_shots"] = peak;
    state.counters["live_shots_at_end"] = LiveShots();
}

void BM_PlayerFiringUpdateOnly(benchmark::State& state) {
    RunFiring(state, false);
}

void BM_PlayerFiringFrame(benchmark::State& state) {
    RunFiring(state, true);
}

}  // namespace

BENCHMARK(BM_PlayerFiringUpdateOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayerFiringFrame)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    if (!StartPlatform()) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ShutdownPlatform();
    return 0;
}
