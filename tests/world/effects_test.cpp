// The effect pool, its movers and the 36 effect kinds.
#include <gtest/gtest.h>

#include <vector>

#include "platform/platform.h"
#include "platform/test_seams.h"
#include "screens/hud.h"
#include "state/area_sprites.h"
#include "state/input.h"
#include "state/sprite_tables.h"
#include "state/stage_flow.h"
#include "world/camera.h"
#include "world/effect_kinds.h"
#include "world/effects.h"
#include "world/map_layers.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/random.h"
#include "world_fixture.h"

namespace {

// Each test places effects with SpawnEffect, advances a single band with UpdateEffects and then
// reads EffectPool by the returned slot. One UpdateEffects call is one frame, so the loop counts
// in these tests are ages in frames.
class EffectsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        HudHiddenFlag = 1;   // the whole 504-pixel view
        CameraX = 0;
        CameraY = 0;
        // Tiles are 32 pixels wide, so the map is 1280 by 640 pixels and the view at camera 0, 0
        // lies inside it.
        MapWidth = 40;
        MapHeight = 20;
        // Handle 1 + row x 12 + cell, so a draw tells its row and cell.
        for (int row = 0; row < EffectSpriteRows; ++row) {
            // Handles start at 1 because UpdateTraced drops handle 0. Row 18, cell 7 becomes 1 +
            // 216 + 7 = 224, and subtracting 1 + 18 x 12 gives the cell back.
            for (int cell = 0; cell < EffectSpriteCells; ++cell) EffectSprites[row][cell] = 1 + row * 12 + cell;
        }
    }
    // Updates a band and returns the handles it drew.
    static std::vector<int> UpdateTraced(int band) {
        // The trace is open for a single UpdateEffects call, so the result holds one frame of one
        // band in draw order. An empty result means that nothing with a sprite was drawn.
        StartDrawTrace();
        UpdateEffects(band);
        StopDrawTrace();
        std::vector<int> handles;
        for (int i = 0; i < DrawTraceCount(); ++i) {
            if (DrawTraceEntries()[i].handle != 0) handles.push_back(DrawTraceEntries()[i].handle);
        }
        return handles;
    }
};

TEST_F(EffectsTest, EachBandTakesItsOwnSlotsUntilFull) {
    struct Case {
        short band;
        int first, last;
    };
    // The bands share one pool without gaps: 256, 344 and 168 slots. The returned slot is an index
    // into the whole pool, not into the band.
    const Case cases[] = {{0, 0, 255}, {1, 256, 599}, {2, 600, 767}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.band);
        ResetEffectPool();
        for (int slot = c.first; slot <= c.last; ++slot) {
            // No update runs in this loop, so the effects stay New. New already counts as taken,
            // which is why each spawn must move on to the next slot.
            ASSERT_EQ(SpawnEffect(10, 20, 0, 0.0, 1.0, c.band, EffectHit, 0), slot);
        }
        // An end mark is one past the highest slot in use, so the first band ends at 256 when
        // full.
        EXPECT_EQ(EffectEndMarks[c.band], c.last + 1);
        EXPECT_EQ(EffectPool[c.first].state, StateNew);
        EXPECT_EQ(EffectPool[c.first].drawRadius, 60);
        // A full band refuses and leaves the pool and its mark alone.
        EXPECT_EQ(SpawnEffect(10, 20, 0, 0.0, 1.0, c.band, EffectHit, 0), -1);
        EXPECT_EQ(EffectEndMarks[c.band], c.last + 1);
        // A freed slot in the middle is found again first.
        EffectPool[c.first + 5].state = StateFree;
        // The search begins at the start of the band, not at the end mark. In the second band the
        // hole at slot 261 is filled although the mark stands at 600.
        EXPECT_EQ(SpawnEffect(10, 20, 0, 0.0, 1.0, c.band, EffectHit, 0), c.first + 5);
        for (int other = 0; other < EffectBandCount; ++other) {
            if (other != c.band) {
                // An empty band has its end mark at its own start, not at 0. Filling one band must
                // not move the marks of its neighbours.
                EXPECT_EQ(EffectEndMarks[other], EffectBandStart[other]);
            }
        }
    }
    EXPECT_EQ(SpawnEffect(0, 0, 0, 0.0, 1.0, 3, EffectHit, 0), -1) << "no fourth band";
}

TEST_F(EffectsTest, SpawnMakesTheVelocityAndAtFrameStartsInBandOne) {
    // The arguments are x, y, rotation, speed, scale, band, kind and direction. Directions count
    // 1024 to the turn and y grows downward, so 256 points straight down and speed 2 becomes the
    // velocity 0, 2.
    const int slot = SpawnEffect(5, 6, 100, 2.0, 1.5, 0, EffectExplosionLarge, 256);
    ASSERT_EQ(slot, 0);
    const Effect& e = EffectPool[slot];
    EXPECT_EQ(e.kind, EffectExplosionLarge);
    EXPECT_EQ(e.decelerating, 0);
    EXPECT_EQ(e.deceleration, 0.0);
    // The velocity comes from a cosine and a sine, so it is compared with a tolerance, while
    // copied values such as the scale are compared exactly.
    EXPECT_NEAR(e.velocityX, 0.0, 1e-12);
    EXPECT_NEAR(e.velocityY, 2.0, 1e-12);
    EXPECT_EQ(e.scale, 1.5);
    EXPECT_EQ(e.blendAmount, 255);
    // This call takes no band: the effect lands in slot 256, the first of band 1, and keeps frame
    // 3 as its starting cell.
    SpawnEffectAtFrame(3, 40, 50, 0.0, 0, EffectCrumbleDebrisMedium, 0);
    EXPECT_EQ(EffectPool[256].state, StateNew);
    EXPECT_EQ(EffectPool[256].frame, 3);
    EXPECT_EQ(EffectEndMarks[1], 257);
}

TEST_F(EffectsTest, KindPlusHundredSlowsToAStopAndThenDriftsBack) {
    // The added EffectDecelerating is taken off again before the kind is stored and survives only
    // as the decelerating flag. The step is the speed over 32, here 3.0 / 32 = 0.09375.
    const int slot = SpawnEffect(400, 200, 0, 3.0, 1.0, 1, EffectExplosionMedium + EffectDecelerating, 0);
    Effect& e = EffectPool[slot];
    EXPECT_EQ(e.kind, EffectExplosionMedium);
    EXPECT_EQ(e.decelerating, 1);
    EXPECT_EQ(e.deceleration, 0.09375);
    // Keep it alive and in view for the whole run: the animation alone would end it at age 48.
    std::vector<double> speeds;
    for (int frame = 1; frame <= 60; ++frame) {
        e.frame = 0;
        e.x = 400;
        e.y = 200;
        UpdateEffects(1);
        speeds.push_back(e.speed);
    }
    // After 31 steps the speed is 3.0 - 31 x 0.09375 = 0.09375, and the 32nd step brings it to
    // exactly 0. These fractions are exact in binary, so the test can compare for equality.
    EXPECT_GT(speeds[30], 0.0) << "still moving in its 31st frame";
    EXPECT_EQ(speeds[31], 0.0) << "stopped in its 32nd frame";
    // Once stopped, the effect halves its step. It rests through frame 55, then takes the halved
    // step off each frame, so the speed turns negative and reaches five steps below zero in frame
    // 60.
    EXPECT_EQ(e.deceleration, 0.046875);
    for (int i = 31; i <= 54; ++i) EXPECT_EQ(speeds[i], 0.0) << "frame " << i + 1;
    EXPECT_EQ(speeds[55], -0.046875);
    EXPECT_EQ(speeds[56], -0.09375);
    EXPECT_EQ(speeds[59], -0.046875 * 5);
}

TEST_F(EffectsTest, TheEndMarkDropsAtTheUpdateAfterTheLastEffectFrees) {
    // This effect in slot 0 outlives the one in slot 1. The mark can therefore fall only to 1 and
    // not to the start of the band.
    SpawnEffect(100, 100, 0, 0.0, 1.0, 0, EffectHit, 0);
    const int last = SpawnEffect(100, 100, 0, 0.0, 1.0, 0, EffectGuardHit, 0);
    ASSERT_EQ(last, 1);
    for (int i = 0; i < 12; ++i) UpdateEffects(0);   // the guard hit frees itself at age 12
    EXPECT_EQ(EffectPool[last].state, StateFree);
    EXPECT_EQ(EffectEndMarks[0], 2) << "it still counted in the frame it freed itself";
    // A slot counts toward the mark if it is live when the update reaches it, so the mark needs
    // one more update to drop after an effect frees itself.
    UpdateEffects(0);
    EXPECT_EQ(EffectEndMarks[0], 1);
}

TEST_F(EffectsTest, AnEffectThatLeavesTheViewByItsFreeRadiusIsFreed) {
    const int slot = SpawnEffect(100, 100, 0, 0.0, 1.0, 1, EffectExplosionHuge, 0);
    UpdateEffects(1);
    // The camera is at 0, so the left edge of the view is x 0 and the distance off the view is
    // simply -x.
    EffectPool[slot].x = -199;   // free radius 200
    UpdateEffects(1);
    EXPECT_EQ(EffectPool[slot].state, StateActive);
    EffectPool[slot].x = -202;
    UpdateEffects(1);
    EXPECT_EQ(EffectPool[slot].state, StateFree);
    // The shock ring has no free radius: far off screen it lives on.
    const int ring = SpawnEffect(-5000, -5000, 0, 0.0, 1.0, 0, EffectShockRing, 0);
    // Fifty updates stay well short of the ring's fade-out: it begins to fade in the 21st update
    // and loses 3 of 255 a frame. A freed slot here could only come from the view test.
    for (int i = 0; i < 50; ++i) UpdateEffects(0);
    EXPECT_EQ(EffectPool[ring].state, StateActive);
}

// Each kind keeps its own margin off the view before it is freed: at its
// margin the effect lives on, a pixel beyond it is gone.
TEST_F(EffectsTest, EachKindIsFreedOnlyOutsideItsOwnMarginOffTheView) {
    const struct {
        short kind;
        int margin;
    } cases[] = {
        {EffectExplosionHuge, 200}, {EffectAfterimage, 32}, {EffectDashFlash, 384},
        {EffectSecondJump, 128},    {EffectHomingTrail, 48}, {EffectBigHit, 256},
    };
    for (const auto& c : cases) {
        for (bool inside : {true, false}) {
            ResetEffectPool();
            const int slot = SpawnEffect(400, 250, 0, 0.0, 1.0, 1, c.kind, 0);
            ASSERT_GE(slot, 0) << c.kind;
            // The first update turns the effect from New to Active while it is still in view. Only
            // then is it moved, so the second update tests an effect that is already set up.
            UpdateEffects(1);
            ASSERT_EQ(EffectPool[slot].state, StateActive) << c.kind;
            // The margin itself is still inside: with a margin of 200 the effect lives at x -200
            // and is freed at -201.
            EffectPool[slot].x = inside ? -c.margin : -(c.margin + 1);
            // With no velocity left, the update cannot carry the effect across the margin before
            // it is tested.
            EffectPool[slot].velocityX = EffectPool[slot].velocityY = 0.0;
            UpdateEffects(1);
            EXPECT_EQ(EffectPool[slot].state, inside ? StateActive : StateFree)
                << "kind " << c.kind << (inside ? " at" : " a pixel beyond") << " its margin "
                << c.margin;
        }
    }
}

// The life of every kind spawned at rest, and the sprite row it shows.
TEST_F(EffectsTest, EveryKindLivesItsFramesAndShowsItsRow) {
    struct Case {
        short kind;
        short area, stage;
        double y;
        short rotation, direction;
        int lifetime;     // the update in which it is freed
        int firstHandle;  // the first draw: row x 12 + cell + 1
        int draws = -1;   // -1: drawn in every update but the last
    };
    // Falling kinds start at the top edge so that they have the whole view to fall through. The
    // others start in mid-view, where the margin cannot end them early.
    const int top = 0;
    // The first cell may depend on how the effect was spawned. Kind 16 takes it from rotation 2,
    // kind 21 from direction 6, giving 1 + 252 + 6 = 259, and kind 18 begins at cell 7 because it
    // counts down.
    const Case cases[] = {
        {0, 1, 2, 250, 0, 0, 60, 1 + 0 * 12},
        {1, 1, 2, 250, 0, 0, 60, 1 + 1 * 12},
        {2, 1, 2, 250, 0, 0, 48, 1 + 2 * 12},
        {3, 1, 2, 250, 0, 0, 36, 1 + 3 * 12},
        {4, 1, 2, 250, 0, 0, 105, 1 + 4 * 12},
        // Debris fades from age 17 by 3: gone at age 101 (it falls, but not out of its margin).
        {5, 1, 2, top, 0, 0, 101, 1 + 5 * 12},
        {6, 1, 2, top, 0, 0, 101, 1 + 6 * 12},
        {7, 1, 2, top, 0, 0, 101, 1 + 7 * 12},
        // The casing falls until it is 8 pixels below the play view (above the HUD strip).
        {8, 1, 2, top, 0, 0, 92, 1 + 8 * 12},
        {9, 1, 2, 250, 0, 0, 16, 1 + 9 * 12},
        {10, 1, 2, 250, 0, 0, 72, 1 + 10 * 12},
        {11, 1, 2, 250, 0, 0, 72, 1 + 11 * 12},
        {12, 1, 2, 250, 0, 0, 72, 1 + 12 * 12},
        {13, 1, 2, top, 0, 0, 101, 1 + 13 * 12},
        {14, 1, 2, top, 0, 0, 101, 1 + 14 * 12},
        {15, 1, 2, top, 0, 0, 101, 1 + 15 * 12},
        {16, 1, 2, 250, 2, 0, 11, 1 + 16 * 12 + 2},
        {17, 1, 2, 250, 0, 0, 24, 1 + 17 * 12},
        {18, 1, 2, 250, 0, 0, 16, 1 + 18 * 12 + 7},
        {19, 1, 2, 250, 0, 0, 30, 1 + 19 * 12},
        {20, 1, 2, 250, 0, 0, 24, 1 + 20 * 12},
        {21, 1, 2, 250, 0, 6, 18, 1 + 21 * 12 + 6},
        // Crumbling pieces fall out of their 120-pixel margin before their fade,
        // and are no longer drawn once 60 pixels below the view.
        {22, 1, 2, top, 0, 0, 118, 1 + 22 * 12, 107},
        {23, 1, 2, top, 0, 0, 118, 1 + 23 * 12, 107},
        {24, 1, 2, top, 0, 0, 118, 1 + 24 * 12, 107},
        {25, 1, 2, 250, 0, 0, 27, 1 + 25 * 12},
        {26, 1, 2, 250, 0, 0, 24, 1 + 26 * 12},
        {26, 1, 2, 250, 0, 1, 24, 1 + 26 * 12},
        {27, 1, 2, 250, 0, 0, 30, 1 + 27 * 12},
        {28, 1, 2, 250, 0, 0, 12, 1 + 28 * 12},
        {29, 1, 2, 250, 0, 0, 24, 1 + 29 * 12},
        {30, 3, 301, 250, 0, 0, 24, 1 + 30 * 12},
        {30, 5, 501, 250, 0, 0, 24, 1 + 30 * 12},
        {31, 5, 501, 250, 0, 0, 24, 1 + 31 * 12},
        {32, 5, 501, 250, 0, 0, 24, 1 + 32 * 12},
        {33, 3, 301, 0, 6, 0, 18, 1 + 33 * 12 + 6},
        {33, 5, 501, 250, 0, 0, 30, 1 + 33 * 12},
        {34, 1, 1, 250, 0, 0, 40, 1 + 34 * 12},
        {34, 4, 406, 250, 0, 0, 18, 1 + 34 * 12},
        {34, 4, 412, 250, 0, 0, 18, 1 + 34 * 12},
        {34, 4, 417, 250, 0, 0, 18, 1 + 34 * 12},
        {34, 6, 523, 250, 0, 0, 30, 1 + 34 * 12},
        {35, 4, 412, 250, 0, 0, 18, 1 + 35 * 12},
        {35, 4, 417, 250, 0, 0, 18, 1 + 35 * 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " area " << c.area << " stage " << c.stage);
        ResetEffectPool();
        // The same seed before each case keeps random choices repeatable and independent of the
        // order of the cases.
        SeedRandom(1);
        CurrentArea = c.area;
        CurrentStageId = c.stage;
        // Enemy slot 3 stands in as the water surface at y 300. Kind 33 in area 3 takes its height
        // from it, so that case can be spawned at y 0.
        WaterSurfaceSlot = 3;
        EnemyPool[3].y = 300;
        const int slot = SpawnEffect(400, c.y, c.rotation, 0.0, 1.0, 1, c.kind, c.direction);
        ASSERT_GE(slot, 0);
        int freedAt = 0;
        int draws = 0;
        int firstHandle = 0;
        // The limit is well above the longest life in the table, 118. An effect that never ends
        // leaves freedAt at 0 and fails the comparison instead of hanging the test.
        for (int update = 1; update <= 400 && freedAt == 0; ++update) {
            const std::vector<int> handles = UpdateTraced(1);
            if (!handles.empty() && firstHandle == 0) firstHandle = handles[0];
            draws += static_cast<int>(handles.size());
            if (EffectPool[slot].state == StateFree) freedAt = update;
        }
        EXPECT_EQ(freedAt, c.lifetime);
        EXPECT_EQ(firstHandle, c.firstHandle);
        // The update that frees an effect does not draw it, so a life of 60 gives 59 draws. The
        // crumbling pieces stop being drawn earlier and state their 107 draws themselves.
        EXPECT_EQ(draws, c.draws < 0 ? c.lifetime - 1 : c.draws);
    }
}

TEST_F(EffectsTest, SelectorsOutsideTheirAreaOrStageLeaveTheEffectNew) {
    const struct {
        // Each pair is one for which the kind has no routine. Kind 34 runs in area 1 at stage 1
        // but not at stage 2, and kind 35 runs in area 4 at stages 412 and 417 but not at 406.
        short kind, area, stage;
    } cases[] = {{30, 1, 101}, {31, 3, 301}, {32, 3, 301}, {33, 2, 201}, {34, 1, 2}, {35, 4, 406}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ResetEffectPool();
        CurrentArea = c.area;
        CurrentStageId = c.stage;
        const int slot = SpawnEffect(400, 250, 0, 0.0, 1.0, 1, c.kind, 0);
        for (int i = 0; i < 100; ++i) EXPECT_TRUE(UpdateTraced(1).empty());
        EXPECT_EQ(EffectPool[slot].state, StateNew);
        // Such an effect is never freed by its own update, so its slot stays taken and the band
        // keeps being walked up to it.
        EXPECT_EQ(EffectEndMarks[1], slot + 1) << "it holds the band's mark";
    }
}

TEST_F(EffectsTest, ShockRingGrowsFasterAndFadesOut) {
    const int slot = SpawnEffect(400, 250, 0, 0.0, 1.0, 0, EffectShockRing, 0);
    Effect& e = EffectPool[slot];
    for (int n = 1; n <= 20; ++n) UpdateEffects(0);
    // The growth itself rises by 0.005 a frame, so after n frames the scale is 0.1 + 0.0025 x n x
    // (n + 1). That is 1.15 after 20 frames and 1.255 after 21, the first above 1.2.
    EXPECT_NEAR(e.scale, 0.1 + 0.0025 * 20 * 21, 1e-9);
    EXPECT_EQ(e.blendAmount, 255) << "not faded before passing 1.2";
    UpdateEffects(0);
    EXPECT_EQ(e.blendAmount, 252);
    EXPECT_EQ(e.blendMode, 1);
    // A negative free radius switches the view test off, so the ring ends by its fade alone.
    EXPECT_EQ(e.freeRadius, -1);
}

TEST_F(EffectsTest, AfterimageFadesByTwelveFromItsCallersCell) {
    // For this kind the rotation argument carries a sprite cell. It is moved into frame, and
    // rotation goes back to 0 so that the image is not turned by 13.
    const int slot = SpawnEffect(400, 250, 13, 0.0, 1.0, 1, EffectAfterimage, 0);
    std::vector<short> amounts;
    for (int i = 0; i < 10; ++i) {
        UpdateEffects(1);
        amounts.push_back(EffectPool[slot].blendAmount);
    }
    EXPECT_EQ(amounts.front(), 116);
    // Nine more steps of 12 lead from 116 to 8. The next step would go below zero, and the effect
    // is freed instead.
    EXPECT_EQ(amounts.back(), 8);
    EXPECT_EQ(EffectPool[slot].frame, 13);
    EXPECT_EQ(EffectPool[slot].rotation, 0);
    UpdateEffects(1);
    EXPECT_EQ(EffectPool[slot].state, StateFree);
}

TEST_F(EffectsTest, DashAuraFollowsThePlayerAndIsRefusedInScriptedScenes) {
    PlayerX = 300;
    PlayerY = 200;
    ScriptedInputMode = 1;
    int slot = SpawnEffect(0, 0, 0, 0.0, 1.0, 2, EffectDashAura, 0);
    // The refusal happens in the first update and not at the spawn, so SpawnEffect still hands out
    // a slot, which is freed without a draw.
    EXPECT_TRUE(UpdateTraced(2).empty());
    EXPECT_EQ(EffectPool[slot].state, StateFree);
    ScriptedInputMode = 0;
    slot = SpawnEffect(0, 0, 0, 0.0, 1.0, 2, EffectDashAura, 0);
    std::vector<int> cells;
    for (int i = 0; i < 16; ++i) {
        for (int h : UpdateTraced(2)) cells.push_back(h - 1 - 18 * 12);
    }
    // Cell 7 shows for one frame and the cells below it for two each. That makes 15 draws, and the
    // 16th update frees the aura.
    EXPECT_EQ(cells, (std::vector<int>{7, 6, 6, 5, 5, 4, 4, 3, 3, 2, 2, 1, 1, 0, 0}));
    EXPECT_EQ(EffectPool[slot].state, StateFree);
    // The aura was spawned at 0, so this x can only have come from the player.
    EXPECT_EQ(EffectPool[slot].x, 300);
}

TEST_F(EffectsTest, EveryBigHitRestartsTheShake) {
    for (int i = 0; i < 2; ++i) {
        ShakeActive = 0;
        // The three values are spoiled before each round. The second round therefore passes only
        // if the new hit starts the shake again while the first hit is still live.
        ShakeCounter = 3;
        ShakeDuration = 0;
        SpawnEffect(400, 250, 0, 0.0, 1.0, 2, EffectBigHit, 0);
        UpdateEffects(2);
        EXPECT_EQ(ShakeActive, 1);
        EXPECT_EQ(ShakeCounter, 0);
        EXPECT_EQ(ShakeDuration, 4);
    }
}

TEST_F(EffectsTest, WaterSplashRidesTheWaterLineAndEndsWithIt) {
    CurrentArea = 3;
    WaterSurfaceSlot = 3;
    EnemyPool[3].y = 300;
    const int slot = SpawnEffect(400, 0, 0, 0.0, 1.0, 1, EffectAreaKind33, 0);
    UpdateEffects(1);
    // The splash sits 16 pixels above the surface: 300 - 16 = 284. Its y is taken anew each frame,
    // so moving the surface to 310 gives 294.
    EXPECT_EQ(EffectPool[slot].y, 284);
    EnemyPool[3].y = 310;
    UpdateEffects(1);
    EXPECT_EQ(EffectPool[slot].y, 294);
    // A slot of -1 means that there is no water, and the splash then goes at once without a last
    // draw.
    WaterSurfaceSlot = -1;
    EXPECT_TRUE(UpdateTraced(1).empty());
    EXPECT_EQ(EffectPool[slot].state, StateFree);
}

TEST_F(EffectsTest, ShellCasingHopsOnceWhenItLands) {
    for (int c = 0; c < 40; ++c) TerrainMap[10][c] = 1;   // floor top at y 320
    // Direction 0 throws the casing to the right at speed 1, from 20 pixels above the floor.
    const int slot = SpawnEffect(400, 300, 0, 1.0, 1.0, 2, EffectShellCasing, 0);
    Effect& e = EffectPool[slot];
    UpdateEffects(2);
    EXPECT_EQ(e.rotation, 896 - 8);
    // After the launch velocity is made, direction is reused as the spin per frame. The first
    // update starts from rotation 896 and already adds the spin of -8, giving 888.
    EXPECT_EQ(e.direction, -8);
    bool hopped = false;
    for (int i = 0; i < 200 && e.state != StateFree; ++i) {
        UpdateEffects(2);
        // The counter goes to 1 in the update that lands the casing, so these values are read
        // before gravity or spin can change them.
        if (!hopped && e.counter == 1) {
            hopped = true;
            EXPECT_EQ(e.velocityX, 0.0);
            EXPECT_EQ(e.velocityY, -1.9);
            EXPECT_EQ(e.direction, 8) << "the spin reverses";
            EXPECT_EQ(e.rotation, 960);
        }
    }
    EXPECT_TRUE(hopped);
    EXPECT_EQ(e.state, StateFree);
    // The loop stops in the update that frees the casing, so y is the place where it ended. The
    // second landing ends it, while the first one only made it hop.
    EXPECT_LE(e.y, 320.5) << "freed on landing, not below the floor";
}

// A casing's cell sets its size, but whatever its size the casing frees
// itself once it is 8 px off the view.
TEST_F(EffectsTest, AShellCasingOfAnyCellIsFreed8PxOffTheView) {
    const struct {
        short frame;
        int margin;
    } cases[] = {{0, 8}, {1, 8}, {2, 8}, {3, 8}};
    for (const auto& c : cases) {
        for (bool inside : {true, false}) {
            ResetEffectPool();
            const int slot = SpawnEffect(400, 250, 0, 0.0, 1.0, 1, EffectShellCasing, 0);
            ASSERT_GE(slot, 0);
            // The cell is set before the first update, in which the casing sets itself up, and it
            // must come through that update unchanged.
            EffectPool[slot].frame = c.frame;   // the cell it is thrown with
            UpdateEffects(1);
            ASSERT_EQ(EffectPool[slot].state, StateActive) << "cell " << c.frame;
            ASSERT_EQ(EffectPool[slot].frame, c.frame);
            EffectPool[slot].x = inside ? -c.margin : -(c.margin + 1);
            EffectPool[slot].velocityX = EffectPool[slot].velocityY = 0.0;
            UpdateEffects(1);
            EXPECT_EQ(EffectPool[slot].state, inside ? StateActive : StateFree)
                << "cell " << c.frame << (inside ? " at" : " a pixel beyond") << " its margin " << c.margin;
        }
    }
}

TEST_F(EffectsTest, BouncingDebrisBouncesOffTheFloorAtHalfSpeed) {
    for (int c = 0; c < 40; ++c) TerrainMap[10][c] = 1;
    const int slot = SpawnEffect(400, 300, 0, 5.0, 1.0, 1, EffectDebrisLarge, 256);   // thrown down
    Effect& e = EffectPool[slot];
    double before = 0;
    bool bounced = false;
    for (int i = 0; i < 10 && !bounced; ++i) {
        // The velocity is saved before each update because the bounce replaces it within the
        // update.
        before = e.velocityY;
        UpdateEffects(1);
        if (e.velocityY < 0) bounced = true;
    }
    ASSERT_TRUE(bounced);
    // Gravity adds 0.16 before the bounce halves and reverses the speed. A casual check: 5.32
    // becomes 5.48 and leaves the floor at -2.74.
    EXPECT_NEAR(-e.velocityY, (before + 0.16) / 2, 0.02);
    EXPECT_EQ(e.state, StateActive);
}

TEST_F(EffectsTest, WorldShiftMovesLiveEffectsOfEveryBand) {
    const int a = SpawnEffect(10, 10, 0, 0.0, 1.0, 0, EffectHit, 0);
    const int b = SpawnEffect(10, 10, 0, 0.0, 1.0, 2, EffectHit, 0);
    // The freed slot keeps its old coordinates, which lets the last check show that the shift
    // skips free slots.
    const int freed = SpawnEffect(10, 10, 0, 0.0, 1.0, 1, EffectHit, 0);
    EffectPool[freed].state = StateFree;
    WorldShiftX = 32;
    WorldShiftY = -64;
    WorldShifted = 0;
    for (int band = 0; band < EffectBandCount; ++band) ShiftEffects(band);
    EXPECT_EQ(EffectPool[a].x, 10) << "nothing moves unless the world shifted";
    WorldShifted = 1;
    for (int band = 0; band < EffectBandCount; ++band) ShiftEffects(band);
    // The shift is added to the position: 10 + 32 = 42 across and 10 - 64 = -54 down. ShiftEffects
    // works on one band, so the caller has to go through all three.
    EXPECT_EQ(EffectPool[a].x, 42);
    EXPECT_EQ(EffectPool[b].y, -54);
    EXPECT_EQ(EffectPool[freed].x, 10);
}

}  // namespace
