// Counts every heap allocation of the process, C++ and C (SDL allocates with
// malloc), over whole frames of the demo hub stage: once the stage runs, a frame
// allocates nothing, on every way of presenting it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <execinfo.h>
#include <unistd.h>

#include "demo_data/demo_files.h"
#include "demo_maps.h"
#include "platform/platform.h"
#include "platform/test_seams.h"
#include "state/presentation.h"
#include "state/progress.h"
#include "state/sprite_tables.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/work_dir.h"
#include "world/effects.h"
#include "world/game_frame.h"
#include "world/map_layers.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/player_shots.h"
#include "world/weapons.h"

namespace {
std::atomic<bool> Counting{false};
std::atomic<long> Allocations{0};
}  // namespace

// Keeps the deliberate allocation from being optimised away.
void* volatile AllocationSink = nullptr;

void* operator new(std::size_t size) {
    if (Counting.load(std::memory_order_relaxed)) Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (Counting.load(std::memory_order_relaxed)) Allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

// malloc itself is hooked too, since SDL and the C library allocate through it.
#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, std::size_t),
                                                         void (*freeHook)(const volatile void*));
namespace {
// ALLOC_TRACE=1 prints where the first allocations of a measured frame came from.
void CountMalloc(const volatile void*, std::size_t) {
    if (Counting.load(std::memory_order_relaxed)) {
        Allocations.fetch_add(1, std::memory_order_relaxed);
        if (std::getenv("ALLOC_TRACE") && Allocations.load() < 6) {
            Counting = false;
            void* frames[24];
            const int n = backtrace(frames, 24);
            backtrace_symbols_fd(frames, n, 2);
            write(2, "----\n", 5);
            Counting = true;
        }
    }
}
void IgnoreFree(const volatile void*) {}
const int HooksInstalled = __sanitizer_install_malloc_and_free_hooks(CountMalloc, IgnoreFree);
}  // namespace
#else
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void __libc_free(void* p);

void* malloc(std::size_t size) {
    if (Counting.load(std::memory_order_relaxed)) Allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    if (Counting.load(std::memory_order_relaxed)) Allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    if (Counting.load(std::memory_order_relaxed)) Allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
void free(void* p) {
    __libc_free(p);
}
}
#endif

namespace {

// Frames are counted whole: from one PresentFrame's hook to the next, which
// takes in the window messages, the flip (where the queued draws are carried
// out and the frame goes to the window), the frame wait, the next frame's input
// polling, game frame, HUD and sounds, and the stretch of the view.
long FrameAllocations = 0;
int FramesMeasured = 0;
bool WindowOpen = false;
int AllocateInFrame = -1;   // a frame number whose counted window allocates once on purpose
char PathSeen[32] = "";      // the way frames went to the window

bool SteadyStage() {
    return CurrentStageId == DemoHubStageId && StageAssetsLoaded != 0 && FrameCounter >= 10;
}

void CountFrame(int frame) {
    if (WindowOpen) {
        Counting = false;
        FrameAllocations += Allocations.exchange(0);
        ++FramesMeasured;
        WindowOpen = false;
    }
    Allocations = 0;
    if (!SteadyStage()) return;
    std::snprintf(PathSeen, sizeof PathSeen, "%s", CurrentPresentPath());
    WindowOpen = true;
    Counting = true;
    // A frozen scene on top, as a pause menu draws it; its draws are carried out in this window's flip.
    const int target = GetRenderTarget();
    SetRenderTarget(ViewTarget);
    DrawFrozenScene();
    SetRenderTarget(target);
    if (frame == AllocateInFrame) {
        void* memory = std::malloc(64);
        AllocationSink = memory;
        std::free(memory);
    }
}

void StartCounting(int allocateInFrame) {
    FrameAllocations = 0;
    FramesMeasured = 0;
    WindowOpen = false;
    AllocateInFrame = allocateInFrame;
    PathSeen[0] = '\0';
}

void StopCounting() {
    Counting = false;
    WindowOpen = false;
}

// Every way of putting frames on the window that the game can take here:
// the window surface and an SDL renderer with its streaming texture.
class FrameAllocationTest : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override { RequestPresentPath(GetParam()); }
    void TearDown() override { RequestPresentPath("auto"); }
};

TEST_P(FrameAllocationTest, WholeFramesOfAStandingPlayerAllocateNothing) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    StartCounting(-1);
    HeadlessRun run;
    run.startStageId = DemoHubStageId;
    run.frames = 200;
    run.onFrame = CountFrame;
    const HeadlessResult result = RunHeadless(run);
    StopCounting();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_GT(FramesMeasured, 150);
    EXPECT_STREQ(PathSeen, GetParam());
    EXPECT_EQ(FrameAllocations, 0);
}

// The counter sees one allocation in one frame, so the zero above means something.
TEST_P(FrameAllocationTest, OneAllocationInOneFrameIsCounted) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    StartCounting(100);
    HeadlessRun run;
    run.startStageId = DemoHubStageId;
    run.frames = 130;
    run.onFrame = CountFrame;
    const HeadlessResult result = RunHeadless(run);
    StopCounting();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_GT(FramesMeasured, 80);
    EXPECT_EQ(FrameAllocations, 1);
}

// The same with the player walking, jumping, flying and firing every weapon in turn.
int FramesWithShots = 0;
std::uint32_t WeaponsFired = 0;

void OnFiringFrame(int frame) {
    if (CurrentStageId == DemoHubStageId && StageAssetsLoaded != 0) {
        if (FrameCounter == 5) {
            for (int w = 0; w < WeaponCount; ++w) {
                WeaponLevel[w] = 5;
                WeaponEnergy[w] = static_cast<short>(WeaponMaxEnergyTable[w]);
            }
        }
        // A new weapon in hand every 40 frames, the sound loops of the drill and the beam included.
        if (FrameCounter >= 10 && FrameCounter % 40 == 0)
            CurrentWeapon = SelectedWeapon = static_cast<short>((frame / 40) % 8);
        bool any = false;
        for (const PlayerShot& shot : PlayerShots) {
            if (shot.state == 0) continue;
            any = true;
            WeaponsFired |= 1u << shot.kind;
        }
        FramesWithShots += any ? 1 : 0;
    }
    CountFrame(frame);
}

TEST_P(FrameAllocationTest, WholeFramesWithThePlayerMovingAndFiringAllocateNothing) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    StartCounting(-1);
    FramesWithShots = 0;
    WeaponsFired = 0;
    HeadlessRun run;
    run.startStageId = DemoHubStageId;
    run.frames = 420;
    // Right, shoot held; a jump and two jet bursts on the way; back left before
    // the door at the right end would take the player out of the stage.
    run.events = {{40, 32, true}, {45, 79, true}, {120, 80, true}, {123, 80, false},
                  {200, 81, true}, {215, 81, false}, {250, 32, false}, {250, 30, true},
                  {300, 81, true}, {305, 81, false}};
    run.onFrame = OnFiringFrame;
    const HeadlessResult result = RunHeadless(run);
    StopCounting();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_GT(FramesMeasured, 300);
    EXPECT_EQ(FrameAllocations, 0);
    EXPECT_GT(FramesWithShots, 250);
    // Drill, machine gun, pellets, rockets, lightning, disrupter, homing and sub shots all flew.
    for (int kind : {0, 1, 4, 5, 7, 8, 11, 12}) EXPECT_NE(WeaponsFired & (1u << kind), 0u) << "shot kind " << kind;
}

// Every pool topped up to its capacity each frame, inside the counted window,
// while the player fires: enemies of every kind with their routines, enemy
// bullets, missiles and effects of every kind, around the player.
struct PoolsSeen {
    int enemies = 0, bullets = 0, missiles = 0, effects = 0;
};
PoolsSeen FullestPools;

template <typename Record, int Size>
int CountLive(const Record (&pool)[Size]) {
    int live = 0;
    for (const Record& record : pool) live += record.state != 0 ? 1 : 0;
    return live;
}

void TopUpPools() {
    int n = 0;
    const auto x = [&] { return PlayerX - 400 + (n * 37) % 800; };
    const auto y = [&] { return PlayerY - 200 + (n * 53) % 260; };
    for (int band = 0; band < 4; ++band) {
        for (n = 0; n < EnemyPoolSize; ++n) {
            // Three kinds stand out of the crowd, since with them the frames would no
            // longer be frames of play: a message sign made by code, and a map
            // terminal that the player (knocked about by troopers) walks into,
            // open a message window, which freezes the game, and hundreds of
            // moving platforms around the player crush him, so that the stage restarts.
            const int kind = n % 30 == 12 || n % 30 == 14 || n % 30 == 15 ? 13 : n % 30;
            if (CreateEnemy(kind + 64 * band, 0, x(), y(), 0, -1, -1, 0, 0) == nullptr) break;
        }
    }
    for (n = 0; n < EnemyBulletPoolSize; ++n) {
        if (FireEnemyBullet(n % 20, static_cast<short>(n % 2), 10, 0, 0, x(), y(), 1.0, n * 40 % 1024, -1, 0) == nullptr)
            break;
    }
    for (n = 0; n < MissilePoolSize; ++n) {
        if (CreateMissile(n % 10, 0, x(), y(), n * 40 % 1024) == nullptr) break;
    }
    for (short band = 0; band < 3; ++band) {
        for (n = 0; n < EffectPoolSize; ++n) {
            if (SpawnEffect(x(), y(), static_cast<short>(n * 40 % 1024), 1.0, 1.0, band, static_cast<short>(n % 36), 0) < 0)
                break;
        }
    }
    FullestPools.enemies = std::max(FullestPools.enemies, CountLive(EnemyPool));
    FullestPools.bullets = std::max(FullestPools.bullets, CountLive(EnemyBulletPool));
    FullestPools.missiles = std::max(FullestPools.missiles, CountLive(MissilePool));
    FullestPools.effects = std::max(FullestPools.effects, CountLive(EffectPool));
}

void OnCrowdedFrame(int frame) {
    OnFiringFrame(frame);
    if (WindowOpen && FrameCounter >= 30) TopUpPools();
}

TEST_P(FrameAllocationTest, WholeFramesWithEveryPoolFullAllocateNothing) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    StartCounting(-1);
    FullestPools = PoolsSeen{};
    HeadlessRun run;
    run.startStageId = DemoHubStageId;
    run.frames = 160;
    run.events = {{40, 79, true}, {60, 32, true}, {100, 32, false}, {100, 30, true}};
    run.onFrame = OnCrowdedFrame;
    const HeadlessResult result = RunHeadless(run);
    StopCounting();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_GT(FramesMeasured, 100);
    EXPECT_EQ(FrameAllocations, 0);
    EXPECT_GT(FullestPools.enemies, EnemyPoolSize * 9 / 10);
    EXPECT_GT(FullestPools.bullets, EnemyBulletPoolSize * 9 / 10);
    EXPECT_GT(FullestPools.missiles, MissilePoolSize * 9 / 10);
    EXPECT_GT(FullestPools.effects, EffectPoolSize * 9 / 10);
}

INSTANTIATE_TEST_SUITE_P(PresentPaths, FrameAllocationTest, testing::Values("surface", "software"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
