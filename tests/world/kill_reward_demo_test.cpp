// An explosion and a kill reward made in the middle of a run on the demo hub, as a
// dying enemy's routine makes them: the explosion is drawn by the real frame,
// and the life drop flies to the player and heals it.
#include <gtest/gtest.h>

#include "demo_data/demo_files.h"
#include "demo_maps.h"
#include "platform/platform.h"
#include "platform/test_seams.h"
#include "shell/stage_loading.h"
#include "state/progress.h"
#include "state/sprite_tables.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/work_dir.h"
#include "world/effects.h"
#include "world/explosions.h"
#include "world/items.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

// Filled in by OnFrame during the run and read by the test body afterwards. The two -1 defaults
// stand for "not observed yet", which keeps a missing drop apart from a real state or frame count.
struct KillWatch {
    bool made = false;
    bool traced = false;
    int explosionDraws = 0;
    int liveEffectsAfter = 0;
    short hpBefore = 0;
    short hpAfter = 0;
    int dropState = -1;
    int dropFramesToTake = -1;
};
KillWatch Watch;
int KillFrame = 0;
int DropSlot = -1;   // the item the kill dropped (the hub's pedestal holds one of its own)

bool IsExplosionPicture(int handle) {
    // A table cell that still holds 0 must not match, so handle 0 is turned away before the
    // search.
    if (handle == 0) return false;
    for (int row = EffectExplosionLarge; row <= EffectExplosionMedium; ++row) {
        for (int cell = 0; cell < EffectSpriteCells; ++cell) {
            if (EffectSprites[row][cell] == handle) return true;
        }
    }
    return false;
}

void OnFrame(int) {
    if (CurrentStageId != DemoHubStageId || StageAssetsLoaded == 0) return;
    // Watch.made lets the kill happen once, and the test body later uses it to tell a run that was
    // too short from a wrong result.
    if (!Watch.made && FrameCounter == 60) {
        Watch.made = true;
        KillFrame = FrameCounter;
        // Starting 50 short of the maximum leaves room for the whole heal of 30 that the test
        // expects.
        PlayerHp = static_cast<short>(PlayerMaxHp - 50);
        Watch.hpBefore = PlayerHp;
        DropRate = 30;
        DropAccumulator = 0;
        DropCounter = 0;
        SpawnExplosionLarge(1, 1, 0, PlayerX + 40, PlayerY - 20);
        // RewardKill is not asked which slot it used. The slots in use are noted first, and the
        // first one that was free before and is taken afterwards becomes DropSlot.
        bool taken[ItemPoolSize];
        for (int i = 0; i < ItemPoolSize; ++i) taken[i] = ItemPool[i].state != StateFree;
        RewardKill(5, 0, 0, PlayerX + 40, PlayerY);
        for (int i = 0; i < ItemPoolSize && DropSlot < 0; ++i) {
            if (!taken[i] && ItemPool[i].state != StateFree) DropSlot = i;
        }
        // The trace stays open until the next call of OnFrame, so it holds what was drawn between
        // the two calls.
        StartDrawTrace();
        return;
    }
    if (!Watch.made) return;
    if (!Watch.traced) {
        StopDrawTrace();
        Watch.traced = true;
        for (int i = 0; i < DrawTraceCount(); ++i) {
            if (IsExplosionPicture(DrawTraceEntries()[i].handle)) ++Watch.explosionDraws;
        }
        for (const Effect& e : EffectPool) Watch.liveEffectsAfter += e.state == StateActive;
    }
    if (DropSlot < 0) return;
    // Testing for a negative count keeps the first frame in which the slot is free, whatever the
    // slot holds later.
    if (Watch.dropFramesToTake < 0 && ItemPool[DropSlot].state == StateFree) {
        Watch.dropFramesToTake = FrameCounter - KillFrame;
    }
    Watch.dropState = ItemPool[DropSlot].state;
    Watch.hpAfter = PlayerHp;
}

TEST(KillRewardDemoTest, TheExplosionIsDrawnAndTheDropHealsThePlayer) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    // The callback can't capture anything, so its results are globals and must be cleared before
    // the run.
    Watch = KillWatch{};
    DropSlot = -1;
    HeadlessRun run;
    run.startStageId = DemoHubStageId;
    run.frames = 300;
    run.onFrame = OnFrame;
    const HeadlessResult result = RunHeadless(run);
    StopDrawTrace();
    EXPECT_EQ(result.exitCode, 0);
    ASSERT_TRUE(Watch.made) << "the hub did not run 60 frames";
    ASSERT_GE(DropSlot, 0) << "the kill dropped no item";
    EXPECT_GE(Watch.explosionDraws, 10) << "rings and core in the next frame";
    EXPECT_GE(Watch.liveEffectsAfter, 10) << "rings and core at least: debris that lands at once is gone";
    EXPECT_EQ(Watch.dropState, StateFree);
    EXPECT_GT(Watch.dropFramesToTake, 10) << "it grows before it can be taken";
    EXPECT_LT(Watch.dropFramesToTake, 60);
    EXPECT_EQ(Watch.hpAfter, Watch.hpBefore + 30);
}

}  // namespace
