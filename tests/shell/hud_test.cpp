// The overlay pass of a frame through the draw trace: the boss gauge, the
// hit-point and fuel gauges and the weapon row at their extremes, the hidden
// HUD, the heat overlay and the stage-exit black.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "platform/test_seams.h"
#include "screens/hud.h"
#include "screens/message_window.h"
#include "state/difficulty.h"
#include "state/input.h"
#include "state/progress.h"
#include "state/sprite_tables.h"
#include "state/stage_flow.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/weapons.h"

namespace {

// Handles stand in for loaded pictures. They are all different and the ranges do not overlap
// (600-607, 620-625, 630-631), so a handle in the trace names exactly one picture.
constexpr int StripHandle = 501;
constexpr int BossFrameHandle = 502;
constexpr int BossBarHandle = 503;
constexpr int OutHandle = 504;
constexpr int IconBase = 600;
constexpr int FrameBase = 620;
constexpr int FlashBase = 630;

// The HUD reads its input from globals, so each test starts from one neutral picture: full gauges,
// no boss, no owned weapon, no fade, heat or fuel warning. A test then changes only the values it
// is about, calls Draw() and searches trace_ for the expected shapes.
class HudTest : public ::testing::Test {
protected:
    void SetUp() override {
        BuildSinCosTables();
        ResetSpriteTables();
        ResetProgressState();
        ResetHudState();
        ResetMessageWindow();
        ResetInputMappingState();
        HudStripPicture = StripHandle;
        BossGaugeFramePicture = BossFrameHandle;
        BossGaugePicture = BossBarHandle;
        WeaponOutPicture = OutHandle;
        for (int i = 0; i < 8; ++i) ItemIconSprites[i] = IconBase + i;
        for (int i = 0; i < 6; ++i) WeaponFrameSprites[i] = FrameBase + i;
        for (int i = 0; i < 2; ++i) WeaponFlashSprites[i] = FlashBase + i;
        // A level of -1 means not owned; 0 is already an owned weapon. The weapon row therefore
        // stays empty until a test grants something.
        for (short& level : WeaponLevel) level = -1;
        // Frame 100 lies past the opening frames in which the HUD is hidden (0 and 1) or its strip
        // is bare (up to 15). Tests that rely on a blink or pulse phase count from this value too.
        FrameCounter = 100;
        StageTransitionCounter = 0;
        BossGaugeHp = 0;
        BossGaugeMax = 0;
        FadeAlpha = 0;
        PlayerHeat = 0;
        FuelWarningLevel = 0;
        PlayerMaxHp = 600;
        PlayerHp = 600;
        PlayerMaxFuel = 180;
        PlayerFuel = 180;
        SelectedWeapon = 0;
    }
    // The globals outlive the fixture, so a boss gauge or a running stage exit left behind would
    // leak into whatever test runs next in the same program.
    void TearDown() override {
        ResetSpriteTables();
        ResetProgressState();
        ResetHudState();
        FrameCounter = 0;
        StageTransitionCounter = 0;
        BossGaugeHp = 0;
        BossGaugeMax = 0;
    }

    // Records one overlay pass and copies it into trace_, replacing the previous pass. The copy
    // lets a test search the entries after recording has stopped.
    void Draw() {
        StartDrawTrace();
        DrawHudAndMessage();
        StopDrawTrace();
        trace_.assign(DrawTraceEntries(), DrawTraceEntries() + DrawTraceCount());
    }
    // Rectangles drawn with these corners.
    std::vector<DrawTraceEntry> Rects(int x1, int y1, int x2, int y2) const {
        // Matches all four corners exactly and keeps the drawing order, so the front entry lies
        // underneath and back() lies on top. Filled and outlined rectangles both match; callers
        // tell them apart by the transparent field.
        std::vector<DrawTraceEntry> found;
        for (const DrawTraceEntry& e : trace_) {
            if (e.op == DrawOp::Rect && e.x == x1 && e.y == y1 && e.x2 == x2 && e.y2 == y2) found.push_back(e);
        }
        return found;
    }
    // The first rectangle with this top-left corner, its filled flag and colour; nullptr for none.
    const DrawTraceEntry* RectAt(int x1, int y1, int filled, PackedColor color) const {
        // Used where the far corner is unknown or is itself under test. The result points into
        // trace_, so the next Draw() makes it stale and it has to be fetched again.
        for (const DrawTraceEntry& e : trace_) {
            if (e.op == DrawOp::Rect && e.x == x1 && e.y == y1 && e.transparent == filled && e.color == color) {
                return &e;
            }
        }
        return nullptr;
    }
    // Exact comparison of the doubles works because the expected positions are whole numbers. An
    // image drawn without transparency is not counted.
    int ImagesOf(int handle, double x, double y) const {
        int count = 0;
        for (const DrawTraceEntry& e : trace_) {
            count += e.op == DrawOp::Image && e.handle == handle && e.x == x && e.y == y && e.transparent == 1;
        }
        return count;
    }
    int CountOp(DrawOp op) const {
        int count = 0;
        for (const DrawTraceEntry& e : trace_) count += e.op == op;
        return count;
    }

    std::vector<DrawTraceEntry> trace_;
};

TEST_F(HudTest, BossGaugeMeasuresAgainstItsMaximumWithAtLeastOnePixel) {
    struct Case {
        const char* name;
        int hp;
        int max;
        int width;
    };
    // The width is hp x 150 / max, held between 1 and 150: 400 x 150 / 800 = 75, while 1 x 150 /
    // 100000 = 0 is raised to 1. With a maximum of 0 or less the divisor is 10, so 5 gives 75 and
    // 2 gives 30. In the last case hp x 150 is 300000000000, too large for 32 bits.
    const Case cases[] = {
        {"full", 800, 800, 150},
        {"half", 400, 800, 75},
        {"very little left still shows a pixel", 1, 100000, 1},
        {"more than the maximum is cut", 5000, 800, 150},
        {"a maximum of 0 measures against 10", 5, 0, 75},
        {"a negative maximum too", 2, -40, 30},
        {"huge values do not overflow", 2000000000, 2000000000, 150},
    };
    for (const Case& c : cases) {
        BossGaugeHp = c.hp;
        BossGaugeMax = c.max;
        Draw();
        // The dark background first, then the bar over it.
        const auto background = Rects(95, 429, 245, 441);
        ASSERT_GE(background.size(), 1u) << c.name;
        EXPECT_EQ(background[0].color, PackColor(47, 47, 71)) << c.name;
        const auto bar = Rects(95, 429, 95 + c.width, 441);
        // A bar of full width has the same corners as its background, so the search finds both; a
        // shorter bar is found alone.
        ASSERT_EQ(bar.size(), c.width == 150 ? 2u : 1u) << c.name;
        EXPECT_EQ(bar.back().color, PackColor(255, 180, 180)) << c.name;   // frame 100 of the pulse
        EXPECT_EQ(ImagesOf(BossFrameHandle, 6, 424), 1) << c.name;
        EXPECT_EQ(ImagesOf(BossBarHandle, 14, 423), 1) << c.name;
    }
    BossGaugeHp = 0;
    Draw();
    EXPECT_EQ(Rects(95, 429, 245, 441).size(), 0u) << "no gauge without boss hit points";
    EXPECT_EQ(ImagesOf(BossFrameHandle, 6, 424), 0);
}

// The expected green and blue follow 255 x |cos(frame x 32)| on the 1024-step circle, cut to a
// whole number. Frame 4 is angle 128, which gives 180; frame 8 is 256, which gives 0; frame 16 is
// 512, which gives 255 again. Frame 268435454 is 2 short of a multiple of 16 and gives 235,
// although frame x 32 no longer fits 32 bits.
TEST_F(HudTest, BossGaugePulsesBetweenWhiteAndRedEvery16Frames) {
    BossGaugeHp = 10;
    BossGaugeMax = 100;
    const struct {
        int frame;
        PackedColor color;
    } cases[] = {{0, PackColor(255, 255, 255)}, {8, PackColor(255, 0, 0)}, {16, PackColor(255, 255, 255)},
                 {4, PackColor(255, 180, 180)}, {268435454, PackColor(255, 235, 235)}};
    for (const auto& c : cases) {
        FrameCounter = c.frame;
        Draw();
        // 10 of 100 hit points make 10 x 150 / 100 = 15 pixels, hence the right edge at 95 + 15 =
        // 110. This short bar cannot be confused with the background.
        ASSERT_EQ(Rects(95, 429, 110, 441).size(), 1u);
        EXPECT_EQ(Rects(95, 429, 110, 441)[0].color, c.color) << c.frame;
    }
}

TEST_F(HudTest, HitPointAndFuelGaugesAtTheirExtremes) {
    struct Case {
        const char* name;
        short maxHp, hp, maxFuel, fuel;
        int hpWidth;     // 0 no bar
        int fuelWidth;   // 0 no bar
        PackedColor fuelColor;
    };
    const PackedColor cyan = PackColor(0, 255, 255);
    const PackedColor red = PackColor(255, 0, 0);
    // Hit points scale as hp x 300 / 600 and fuel as fuel x 300 / 180, both cut to whole pixels.
    // So 120 hit points give 60 pixels, 14 fuel gives 23 and 15 gives 25. One hit point would come
    // to 0 pixels and is raised to 1; only a value of 0 removes the bar.
    const Case cases[] = {
        {"full", 600, 600, 180, 180, 300, 300, cyan},
        {"a start", 120, 120, 60, 60, 60, 100, cyan},
        {"one point of each still shows a pixel", 600, 1, 180, 1, 1, 1, red},
        {"fuel just below 15 is red", 600, 300, 180, 14, 150, 23, red},
        {"fuel of 15 is cyan", 600, 300, 180, 15, 150, 25, cyan},
        {"nothing left draws no bars", 600, 0, 180, 0, 0, 0, cyan},
    };
    for (const Case& c : cases) {
        PlayerMaxHp = c.maxHp;
        PlayerHp = c.hp;
        PlayerMaxFuel = c.maxFuel;
        PlayerFuel = c.fuel;
        Draw();
        // The frame grows with the maximum, not with the current value, and sits one pixel outside
        // the bar on each side: a bar from 126 to 126 + w lies in a frame from 125 to 127 + w. A
        // maximum of 120 gives 127 + 60 = 187.
        const int hpRight = 127 + c.maxHp * 300 / 600;
        const auto hpBack = Rects(125, 457, hpRight, 473);
        ASSERT_EQ(hpBack.size(), 2u) << c.name;
        EXPECT_EQ(hpBack[0].color, PackColor(96, 96, 96));
        EXPECT_EQ(hpBack[0].transparent, 1) << "filled";
        EXPECT_EQ(hpBack[1].color, PackColor(255, 255, 255));
        EXPECT_EQ(hpBack[1].transparent, 0) << "outlined";
        // With an expected width of 0 this looks for a bar with equal left and right edges, so a
        // bar of no width drawn by mistake would be caught as well.
        const auto hpBar = Rects(126, 458, 126 + c.hpWidth, 472);
        EXPECT_EQ(hpBar.size(), c.hpWidth > 0 ? 1u : 0u) << c.name;
        if (!hpBar.empty()) {
            EXPECT_EQ(hpBar[0].color, PackColor(0, 191, 0)) << c.name;
        }
        EXPECT_EQ(Rects(125, 479, 127 + c.maxFuel * 300 / 180, 495).size(), 2u) << c.name;
        const auto fuelBar = Rects(126, 480, 126 + c.fuelWidth, 494);
        EXPECT_EQ(fuelBar.size(), c.fuelWidth > 0 ? 1u : 0u) << c.name;
        if (!fuelBar.empty()) {
            EXPECT_EQ(fuelBar[0].color, c.fuelColor) << c.name;
        }
    }
}

TEST_F(HudTest, HitPointBarFlashesTowardWhiteAfterAPickup) {
    PlayerHp = 300;
    // The bar is normally (0, 191, 0). At level 255 of this entry all three channels end at or
    // next to 255, while the length stays 300 x 300 / 600 = 150 pixels.
    HudBlinkLevels[6] = 255;
    Draw();
    ASSERT_EQ(Rects(126, 458, 276, 472).size(), 1u);
    EXPECT_EQ(Rects(126, 458, 276, 472)[0].color, PackColor(255, 254, 255));
}

TEST_F(HudTest, FuelWarningBlinksOverTheBarAndOverTheWholeGaugeWhenEmpty) {
    FuelWarningLevel = 192;
    // The two frames fall in opposite halves of an 8-frame blink: 100 / 4 = 25 is odd and hides
    // the warning, 104 / 4 = 26 is even and shows it.
    for (int frame : {100, 104}) {
        for (short fuel : {short(90), short(0)}) {
            FrameCounter = frame;
            PlayerFuel = fuel;
            Draw();
            // With 90 fuel the warning covers just the bar, 90 x 300 / 180 = 150 pixels. With 0
            // there is no bar to cover, so it spans the full 300 pixels of the gauge.
            const int right = 126 + (fuel > 0 ? 150 : 300);
            const std::vector<DrawTraceEntry> rects = Rects(126, 480, right, 494);
            const DrawTraceEntry* warning = nullptr;
            // The fuel bar can have the same corners as the warning, so only the blend mode
            // separates the two.
            for (const DrawTraceEntry& e : rects) {
                if (e.blendMode == 1) warning = &e;
            }
            const bool shown = (frame / 4) % 2 == 0;
            ASSERT_EQ(warning != nullptr, shown) << frame << " " << fuel;
            if (warning != nullptr) {
                EXPECT_EQ(warning->color, PackColor(255, 0, 0));
                EXPECT_EQ(warning->blendLevel, 192);
            }
        }
    }
}

TEST_F(HudTest, FullFuelWithRollingBlinksWhite) {
    // Fuel is already at its maximum of 180 from SetUp(), which together with this flag starts the
    // blink. The bar itself changes colour: no second rectangle is laid over it, as the size check
    // below confirms.
    HasRolling = 1;
    for (int frame : {100, 104}) {
        FrameCounter = frame;
        Draw();
        const auto bar = Rects(126, 480, 426, 494);
        ASSERT_EQ(bar.size(), 1u);
        EXPECT_EQ(bar[0].color, (frame / 4) % 2 == 0 ? PackColor(255, 255, 255) : PackColor(0, 255, 255)) << frame;
    }
}

TEST_F(HudTest, WeaponRowPlacesOwnedWeaponsWithFramesBarsAndTheOutPicture) {
    // Owned weapons close up to the left in steps of 34 pixels, giving icons at 450, 484, 518 and
    // 552, each with its frame 2 pixels further left and up. Energy below zero means the weapon is
    // out and counts up again from a negative start, -90 for weapon 4 and -50 for weapon 7.
    WeaponLevel[0] = 0;                         // drill: no energy
    WeaponLevel[2] = 1;                         // machine gun: full
    WeaponEnergy[2] = 280;
    WeaponLevel[4] = 0;                         // rockets: out, recharging from -90
    WeaponEnergy[4] = -90 + 45;
    WeaponLevel[7] = 2;                         // disrupter: out, just emptied
    WeaponEnergy[7] = -50;
    SelectedWeapon = 2;
    FrameCounter = 106;                         // (106 / 6) mod 2 = 1
    Draw();
    // Places 0-3 from the left; the unowned weapons take none.
    EXPECT_EQ(ImagesOf(IconBase + 0, 450, 456), 1);
    EXPECT_EQ(ImagesOf(IconBase + 2, 484, 456), 1);
    EXPECT_EQ(ImagesOf(IconBase + 4, 518, 456), 1);
    EXPECT_EQ(ImagesOf(IconBase + 7, 552, 456), 1);
    EXPECT_EQ(ImagesOf(FrameBase + 0, 448, 454), 1) << "drill, not selected";
    // A selected weapon alternates between frame pictures 4 and 5, and 4 + 1 = 5 at this frame.
    // Both weapons that are out use picture 3, although their levels are 0 and 2.
    EXPECT_EQ(ImagesOf(FrameBase + 5, 482, 454), 1) << "machine gun, selected, second blink cell";
    EXPECT_EQ(ImagesOf(FrameBase + 3, 516, 454), 1);
    EXPECT_EQ(ImagesOf(FrameBase + 3, 550, 454), 1);
    // A full bar is 30 pixels long; its outline is 32 + 2.
    ASSERT_EQ(Rects(485, 489, 515, 495).size(), 1u);
    EXPECT_EQ(Rects(485, 489, 515, 495)[0].color, PackColor(0, 191, 0));
    EXPECT_EQ(Rects(484, 489, 516, 495).size(), 1u);
    // Out of energy: a red bar refilling over half the outline, and the out picture over the icon.
    ASSERT_EQ(Rects(519, 489, 519 + 45 * 30 / 140, 495).size(), 1u);
    // 45 of the 90 steps are done: 45 x 30 / 140 = 9 pixels of bar inside an outline for 90 x 30 /
    // 140 = 19. The outline thus shows how far the refill has to go, not the size of a full bar.
    EXPECT_EQ(Rects(519, 489, 519 + 45 * 30 / 140, 495)[0].color, PackColor(255, 0, 0));
    EXPECT_EQ(Rects(518, 489, 520 + 90 * 30 / 140, 495).size(), 1u);
    EXPECT_EQ(ImagesOf(OutHandle, 518, 456), 1);
    // The outline starts at 552, one pixel to the left, so the only thing this search could find
    // is a filled red bar. At -50 the refill stands at 0 of 50 steps, and unlike the boss gauge it
    // is not raised to one pixel.
    EXPECT_EQ(RectAt(553, 489, 1, PackColor(255, 0, 0)), nullptr) << "nothing refilled yet: no bar";
    EXPECT_EQ(Rects(552, 489, 554 + 50 * 30 / 140, 495).size(), 1u);
    EXPECT_EQ(ImagesOf(OutHandle, 552, 456), 1);
    EXPECT_EQ(ImagesOf(OutHandle, 484, 456), 0);
}

TEST_F(HudTest, FlashAboveARevivedWeaponAndTheBoostGlow) {
    // Weapons 1 and 3 are the only ones owned, so they take the first two places; the flash at x
    // 482 and the glow from 483 belong to weapon 3 in the second.
    WeaponLevel[1] = 0;
    WeaponLevel[3] = 0;
    WeaponEnergy[3] = 100;
    HudFlashTimers[1] = 192;        // weapon 3
    WeaponBoostTimer[1] = 8;        // sub weapon: cos(256) = 0, no glow
    WeaponBoostTimer[3] = 480;      // (480 x 32) mod 1024 = 0: full glow
    Draw();
    EXPECT_EQ(ImagesOf(FlashBase + 0, 482, 431), 1) << "(192 / 3) mod 2 = 0";
    // 3 / 3 = 1 is odd and picks the second flash picture, where 192 / 3 = 64 picked the first.
    HudFlashTimers[1] = 3;
    Draw();
    EXPECT_EQ(ImagesOf(FlashBase + 1, 482, 431), 1);
    const auto glow = Rects(483, 455, 517, 497);
    ASSERT_EQ(glow.size(), 1u);
    EXPECT_EQ(glow[0].color, PackColor(0, 255, 0));
    EXPECT_EQ(glow[0].blendMode, 1);
    // 192 is the peak of the glow. It is reached on the second Draw() with the timer still at 480,
    // so drawing does not count the boost timers down.
    EXPECT_EQ(glow[0].blendLevel, 192);
    ASSERT_EQ(Rects(449, 455, 483, 497).size(), 1u) << "the sub weapon glows too";
    // At the zero of the cosine the rectangle is still drawn, only with blend level 0; the code
    // does not skip it.
    EXPECT_EQ(Rects(449, 455, 483, 497)[0].blendLevel, 0);
    HudFlashTimers[1] = 0;
    Draw();
    EXPECT_EQ(ImagesOf(FlashBase + 0, 482, 431) + ImagesOf(FlashBase + 1, 482, 431), 0);
}

// The readout names the difficulty below the frame rate, for the five
// difficulties only: any other value names none (and reads no name).
TEST_F(HudTest, TheReadoutNamesOnlyTheFiveDifficulties) {
    // Records its own trace because the readout is called directly, without the rest of the
    // overlay. Counting only glyphs at y 26 leaves out the frame rate above.
    const auto drawnBelowTheRate = [] {
        StartDrawTrace();
        DrawFpsAndDifficulty();
        StopDrawTrace();
        int n = 0;
        for (int i = 0; i < DrawTraceCount(); ++i) n += DrawTraceEntries()[i].y == 18 + 8 ? 1 : 0;   // glyph centres
        return n;
    };
    // The names are replaced for this test, so they and the difficulty are saved here and put back
    // at the end for later tests.
    const short saved = Difficulty;
    char savedNames[5][8];
    std::memcpy(savedNames, DifficultyNames, sizeof savedNames);
    // The lengths run from 1 to 5, so the glyph count alone tells which name was drawn: difficulty
    // 2 must give the three glyphs of \"HAR\".
    const char* names[5] = {"E", "NO", "HAR", "INSA", "FINAL"};
    for (short d = 0; d < 5; ++d) std::strcpy(DifficultyNames[d], names[d]);
    for (short d = 0; d < 5; ++d) {
        Difficulty = d;
        EXPECT_EQ(drawnBelowTheRate(), d + 1) << "difficulty " << d << ": one glyph a letter";
    }
    for (short d : {-1, 5, 6, 100}) {
        Difficulty = d;
        EXPECT_EQ(drawnBelowTheRate(), 0) << "difficulty " << d;
    }
    std::memcpy(DifficultyNames, savedNames, sizeof savedNames);
    Difficulty = saved;
}

TEST_F(HudTest, StripIsBareInTheFirstFramesAndBeforeAStageExit) {
    WeaponLevel[2] = 0;
    WeaponEnergy[2] = 100;
    // The cases sit on both sides of each limit: gauges appear from frame 16 on and while the
    // transition counter is below 144. The strip and the black beneath it are drawn in every case.
    const struct {
        int frame;
        int transition;
        bool gauges;
    } cases[] = {{15, 0, false}, {16, 0, true}, {100, 143, true}, {100, 144, false}, {100, 160, false}};
    for (const auto& c : cases) {
        FrameCounter = c.frame;
        StageTransitionCounter = c.transition;
        Draw();
        EXPECT_EQ(ImagesOf(StripHandle, 0, 448), 1);
        ASSERT_EQ(Rects(0, 448, 896, 504).size(), 1u);
        EXPECT_EQ(Rects(0, 448, 896, 504)[0].color, PackColor(0, 0, 0));
        EXPECT_EQ(Rects(125, 457, 427, 473).size(), c.gauges ? 2u : 0u) << c.frame << " " << c.transition;
        // Weapon 2 is the only one owned, so its icon stands in the first place at 450.
        EXPECT_EQ(ImagesOf(IconBase + 2, 450, 456), c.gauges ? 1 : 0);
    }
}

TEST_F(HudTest, HiddenHudDrawsNoStripGaugesOrReadOutAndTheHeatCoversTheWholeView) {
    PlayerHeat = 100;
    WeaponLevel[2] = 0;
    HudHiddenFlag = 0;
    Draw();
    EXPECT_EQ(ImagesOf(StripHandle, 0, 448), 1);
    // The search leaves the bottom edge open because that is what changes: heat stops at 448,
    // above the strip, while the HUD is shown, and reaches 504 when it is hidden.
    const DrawTraceEntry* heat = RectAt(0, 0, 1, PackColor(255, 0, 0));
    ASSERT_NE(heat, nullptr);
    EXPECT_EQ(heat->y2, 448);
    EXPECT_EQ(heat->blendLevel, 100);
    const int shownImages = CountOp(DrawOp::ImageRotated);
    EXPECT_GT(shownImages, 0) << "the FPS read-out";

    HudHiddenFlag = 2;
    Draw();
    EXPECT_EQ(ImagesOf(StripHandle, 0, 448), 0);
    EXPECT_EQ(Rects(125, 457, 427, 473).size(), 0u);
    EXPECT_EQ(ImagesOf(IconBase + 2, 450, 456), 0);
    EXPECT_EQ(CountOp(DrawOp::ImageRotated), 0) << "no read-out";
    heat = RectAt(0, 0, 1, PackColor(255, 0, 0));
    ASSERT_NE(heat, nullptr);
    EXPECT_EQ(heat->y2, 504);
}

TEST_F(HudTest, HiddenFlagFollowsTheFirstFramesAndScriptedMode) {
    // The flag is not cleared between cases, so the order matters: frame 2 must turn the 2 left by
    // frame 1 into 0, and mode 1 must do the same with the 2 left by mode 2.
    const struct {
        int frame;
        short mode;
        short hidden;
    } cases[] = {{0, 0, 2}, {1, 0, 2}, {2, 0, 0}, {500, 2, 2}, {500, 1, 0}};
    for (const auto& c : cases) {
        FrameCounter = c.frame;
        ScriptedInputMode = c.mode;
        Draw();
        EXPECT_EQ(HudHiddenFlag, c.hidden) << c.frame << " " << c.mode;
    }
    ScriptedInputMode = 0;
}

TEST_F(HudTest, StageExitBlackCoversTheViewLiftsTheCounterAndDrawsNothingElse) {
    // A boss gauge is set up so that there is something to suppress: it must appear at counter 160
    // and be gone from 161 on.
    BossGaugeHp = 10;
    BossGaugeMax = 10;
    // Passing 160 lifts the counter to 9920 in one step. A value already beyond that, such as
    // 9950, is left as it is.
    const struct {
        int counter;
        int after;
        bool black;
    } cases[] = {{160, 160, false}, {161, 9920, true}, {9950, 9950, true}};
    for (const auto& c : cases) {
        StageTransitionCounter = c.counter;
        Draw();
        EXPECT_EQ(StageTransitionCounter, c.after);
        if (c.black) {
            // The black and nothing else.
            std::vector<DrawTraceEntry> draws;
            // Clip changes are recorded in the trace too but put nothing on the screen, so they do
            // not count against the single rectangle.
            for (const DrawTraceEntry& e : trace_) {
                if (e.op != DrawOp::SetClip) draws.push_back(e);
            }
            ASSERT_EQ(draws.size(), 1u) << c.counter;
            EXPECT_EQ(draws[0].op, DrawOp::Rect);
            EXPECT_EQ(draws[0].x2, 896);
            EXPECT_EQ(draws[0].y2, 504);
            EXPECT_EQ(draws[0].color, PackColor(0, 0, 0));
        } else {
            EXPECT_EQ(ImagesOf(BossFrameHandle, 6, 424), 1);
        }
    }
}

TEST_F(HudTest, FadeCoversTheViewWithBlendedBlack) {
    FadeAlpha = 77;
    Draw();
    // The black under the strip starts at y 448, so a black rectangle at the top-left corner can
    // only be the fade.
    const DrawTraceEntry* fade = RectAt(0, 0, 1, PackColor(0, 0, 0));
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->x2, 896);
    EXPECT_EQ(fade->y2, 504);
    EXPECT_EQ(fade->blendMode, 1);
    EXPECT_EQ(fade->blendLevel, 77);
}

TEST_F(HudTest, StaffRollScrollsUpAndEndsWhenItsLastLineHasLeft) {
    FontGlyphs['A'] = 700;
    std::strcpy(StaffRollLines[0], "A");
    std::strcpy(StaffRollLines[1], "A");
    StaffRollCount = 2;
    // Line i stands at y 504 + 30 x i - scroll, and its glyph centre is 10 lower. With 513 that
    // gives -9 and 21 for the lines, 1 and 31 for the centres.
    StaffRollScroll = 504 + 9;   // line 0 at y -9, line 1 at 21
    HudHiddenFlag = 2;
    auto glyphYs = [this] {
        std::vector<double> ys;
        for (const DrawTraceEntry& e : trace_) {
            if (e.op == DrawOp::ImageRotated && e.handle == 700) ys.push_back(e.y);
        }
        return ys;
    };
    Draw();
    EXPECT_EQ(glyphYs(), (std::vector<double>{1, 31}));
    EXPECT_EQ(StaffRollScroll, 514);
    EXPECT_EQ(StaffRollCount, 2);
    Draw();   // line 0 at -10 is no longer drawn
    EXPECT_EQ(glyphYs(), (std::vector<double>{30}));
    // 504 + 30 - 544 = -10: the last line has left as well, and the count drops to 0, which ends
    // the roll.
    StaffRollScroll = 504 + 40;   // line 1 at -10
    Draw();
    EXPECT_EQ(glyphYs(), (std::vector<double>{}));
    EXPECT_EQ(StaffRollCount, 0);
    // A message window holds the roll.
    StaffRollCount = 2;
    StaffRollScroll = 0;
    MessageWindowOpen = 1;
    Draw();
    EXPECT_EQ(StaffRollScroll, 0);
    MessageWindowOpen = 0;
}

}  // namespace
