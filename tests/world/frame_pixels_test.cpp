// The pixels of a frame do not depend on how many threads compose it: a
// demo-stage frame full of sprites, drawn with one thread and with several,
// is the same bit for bit, in the view and on the stretched back buffer.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "demo_data/demo_files.h"
#include "platform/platform.h"
#include "platform/test_seams.h"
#include "shell/main_loop.h"
#include "shell/stage_loading.h"
#include "state/presentation.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/work_dir.h"
#include "world/player.h"
#include "world/weapons.h"

namespace {

constexpr int CapturedFrame = 150;

struct Capture {
    std::vector<std::uint32_t> view;
    std::vector<std::uint32_t> backBuffer;
    int backWidth = 0;
    int backHeight = 0;
};
Capture Captured;

// The hook runs after the view was stretched onto the back buffer and before the flip.
void CaptureFrame(int frame) {
    if (CurrentStageId == 1 && StageAssetsLoaded != 0 && FrameCounter == 5) {
        for (int w = 0; w < WeaponCount; ++w) {
            WeaponLevel[w] = 5;
            WeaponEnergy[w] = static_cast<short>(WeaponMaxEnergyTable[w]);
        }
    }
    if (frame != CapturedFrame) return;
    Captured.view.assign(static_cast<std::size_t>(ViewWidth) * ViewHeight, 0);
    ReadTargetPixels(ViewTarget, 0, 0, ViewWidth, ViewHeight, Captured.view.data());
    GetBackBufferSize(&Captured.backWidth, &Captured.backHeight);
    Captured.backBuffer.assign(static_cast<std::size_t>(Captured.backWidth) * Captured.backHeight, 0);
    ReadTargetPixels(BackBufferTarget, 0, 0, Captured.backWidth, Captured.backHeight, Captured.backBuffer.data());
}

Capture RunWithThreads(const char* folder, int threads) {
    SetDrawThreads(threads);
    Captured = Capture{};
    HeadlessRun run;
    run.frames = CapturedFrame + 2;
    // Walking right with the gun firing, a jump on the way: shots, effects and parallax all move.
    run.events = {{30, 32, true}, {35, 79, true}, {90, 80, true}, {100, 80, false}};
    run.onFrame = CaptureFrame;
    const HeadlessResult result = RunHeadless(run);
    EXPECT_EQ(result.exitCode, 0) << folder;
    return Captured;
}

// The first differing pixel as "x, y", or "" when both are the same.
std::string FirstDifference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, int width) {
    if (a.size() != b.size()) return "sizes differ";
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) return std::to_string(i % width) + ", " + std::to_string(i / width);
    }
    return "";
}

TEST(FramePixelsTest, ADemoStageFrameIsTheSameWithOneThreadAndWithSeveral) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    const Capture one = RunWithThreads("one", 1);
    ASSERT_EQ(one.view.size(), static_cast<std::size_t>(ViewWidth) * ViewHeight);
    // Something was drawn: the view is not one colour.
    int changes = 0;
    for (std::size_t i = 1; i < one.view.size(); ++i) changes += one.view[i] != one.view[i - 1] ? 1 : 0;
    EXPECT_GT(changes, 1000);
    for (int threads : {2, 5}) {
        const Capture several = RunWithThreads("several", threads);
        EXPECT_EQ(FirstDifference(one.view, several.view, ViewWidth), "") << threads << " threads, view";
        EXPECT_EQ(FirstDifference(one.backBuffer, several.backBuffer, one.backWidth), "")
            << threads << " threads, back buffer";
    }
    SetDrawThreads(0);
}

}  // namespace
