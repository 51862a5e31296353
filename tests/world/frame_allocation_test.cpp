// Counts every heap allocation of the process while frames of a demo stage
// run: the game frame and the frozen scene must not allocate.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <execinfo.h>
#include <unistd.h>

#include "demo_data/demo_files.h"
#include "shell/main_loop.h"
#include "shell/stage_loading.h"
#include "support/headless_runner.h"
#include "support/work_dir.h"
#include "world/game_frame.h"

namespace {
std::atomic<bool> Counting{false};
std::atomic<long> Allocations{0};
}  // namespace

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

long FrameAllocations = 0;
int FramesMeasured = 0;

void OnFrame(int) {
    if (CurrentStageId != 1 || StageAssetsLoaded == 0 || FrameCounter < 10) return;
    // One game frame and one frozen scene more, outside the shell's own per-frame work. The
    // renderer's command buffer grows to its size in the first frames; counting starts after them.
    const bool measure = FrameCounter >= 40;
    Counting = measure;
    RunGameFrame();
    DrawFrozenScene();
    Counting = false;
    if (!measure) return;
    FrameAllocations += Allocations.exchange(0);
    ++FramesMeasured;
}

TEST(FrameAllocationTest, GameFramesAndFrozenScenesAllocateNothing) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    HeadlessRun run;
    run.frames = 300;
    run.onFrame = OnFrame;
    const HeadlessResult result = RunHeadless(run);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_GT(FramesMeasured, 150);
    EXPECT_EQ(FrameAllocations, 0);
}

}  // namespace
