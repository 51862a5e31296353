// Draw calls made during play must not allocate: after a warm-up frame, a
// frame of every kind of draw (text whose glyphs were seen included, with the
// trace recording) makes no C++ allocation.
#include "platform_fixture.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Gate for the counter: it is open only around the measured frames, so allocations by the test
// framework and the warm-up do not count.
std::atomic<bool> Counting{false};
std::atomic<long> Allocations{0};

}  // namespace

// Replaces the global operator new for the whole test program. It may not allocate through new
// itself, hence malloc and plain atomics.
void* operator new(std::size_t size) {
    if (Counting.load()) {
        Allocations.fetch_add(1);
    }
    // malloc(0) may return null, which would be mistaken for running out of memory.
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    return memory;
}

// Memory from the operator new above comes from malloc, so both forms of delete have to hand it to
// free.
void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace {

using platform_test::EncodeBmp;
using platform_test::MakePicture;
using platform_test::PlatformTest;
using platform_test::WriteBytes;

TEST_F(PlatformTest, AFrameOfDrawsAllocatesNothingOnceWarm) {
    WriteBytes("p.bmp", EncodeBmp(MakePicture(16, 16, 0x8080FF)));
    const int picture = LoadImageFile("p.bmp");
    ASSERT_GT(picture, 0);
    const int view = CreateRenderTarget(896, 504, 0);
    ASSERT_GT(view, 0);
    auto frame = [&] {
        SetRenderTarget(view);
        DrawRect(0, 0, 896, 504, PackColor(0, 0, 0), 1);
        SetClipRect(0, 0, 896, 448);
        DrawImage(10, 10, picture, 1);
        DrawImageStretched(20, 20, 60, 40, picture, 1);
        SetBlending(2, 128);
        SetTint(255, 128, 64);
        DrawImageRotated(100.5, 100.5, 1.5, 0.7, picture, 1, 1);
        DrawImageRotatedPivot(200, 100, 2, 8, 1, 3, 1.2, picture, 1, 0);
        DrawImageQuad(300, 100, 340, 110, 330, 150, 290, 140, picture, 1);
        SetBlending(0, 255);
        SetTint(255, 255, 255);
        DrawRect(5, 5, 50, 50, PackColor(255, 0, 0), 0);
        DrawCircleOutline(400, 200, 40, PackColor(0, 255, 0));
        DrawTextString(10, 300, "Score 12345 \x83\x65\x83\x58\x83\x67", PackColor(255, 255, 255), 0);
        SetRenderTarget(BackBufferTarget);
        SetScaleFilter(1);
        DrawImageStretched(0, 60, 640, 420, view, 1);
        SetScaleFilter(0);
        PumpWindowMessages();
        PresentBackBuffer();
        ClearTarget();
    };
    // Two unmeasured frames let caches and buffers reach their size, with the text's glyphs among
    // them.
    frame();
    frame();
    // Start the trace before counting, so that only recording into it is measured and not its
    // start.
    StartDrawTrace();
    Counting = true;
    for (int i = 0; i < 20; ++i) {
        frame();
    }
    // Stop counting before the checks, which may allocate themselves.
    Counting = false;
    StopDrawTrace();
    EXPECT_EQ(Allocations.load(), 0);
    EXPECT_EQ(DrawTraceCount(), 20 * 14) << "fourteen traced calls a frame";
}

}  // namespace
