/*
 * Checks the drawing code by the list of draw calls it makes, not by pixels. A test fills pools,
 * sprite tables and camera globals with made-up picture handles, runs a draw function inside
 * Trace, and compares handles, positions, tints and blend levels in the recorded entries. Entries
 * come in drawing order, so an index also tells what lies behind what. The off-screen tests, the
 * angle conversion and their limits are checked directly, without a trace. Much of the input is
 * global state, so a test that goes on to another case first puts back what it changed.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include <vector>

#include "platform/platform.h"
#include "platform/test_seams.h"
#include "screens/hud.h"
#include "shell/stage_loading.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "world/camera.h"
#include "world/effects.h"
#include "world/map_layers.h"
#include "world/object_drawing.h"
#include "world/object_pools.h"
#include "world/scene_background.h"
#include "world_fixture.h"

namespace {

class DrawingTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // With the flag at 0 the view is 448 high; tests that set it to 2 put it back before going
        // on.
        HudHiddenFlag = 0;
    }
    // The traced draws of a call, without the state changes.
    template <typename F>
    static std::vector<DrawTraceEntry> Trace(F draw) {
        StartDrawTrace();
        draw();
        StopDrawTrace();
        return std::vector<DrawTraceEntry>(DrawTraceEntries(), DrawTraceEntries() + DrawTraceCount());
    }
};

TEST_F(DrawingTest, OffScreenTestsWithMarginsAndScale) {
    // Screen x is world x - 1000, so 968 lands on -32 and 1928 on 928 = 896 + 32, the last
    // positions still kept. With scale 2 the point 3000 lands on 2000 / 2 = 1000, off the view,
    // and 2600 on 800, inside.
    CameraX = -1000;
    struct Case {
        const char* name;
        double x;
        double margin;
        double scale;
        bool off;
    };
    const Case cases[] = {
        {"inside", 1400, 32, 1.0, false},
        {"exactly at -margin is on screen", 968, 32, 1.0, false},
        {"one past -margin", 967, 32, 1.0, true},
        {"exactly at 896 + margin", 1928, 32, 1.0, false},
        {"one past 896 + margin", 1929, 32, 1.0, true},
        {"a negative margin is never off screen", -50000, -1, 1.0, false},
        {"depth divides before the shake", 3000, 0, 2.0, true},
        {"depth brings a far point into view", 2600, 0, 2.0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsOffScreenX(c.x, c.margin, c.scale), c.off) << c.name;
        EXPECT_EQ(IsOffScreen(c.x, 100, c.margin, c.scale), c.off) << c.name;
    }
    // Heights: 448 with the HUD, 504 without.
    EXPECT_TRUE(IsOffScreenY(470, 16, 1.0));
    // 470 is past 448 + 16 = 464 but not past 504 + 16 = 520.
    HudHiddenFlag = 2;
    EXPECT_FALSE(IsOffScreenY(470, 16, 1.0));
    HudHiddenFlag = 0;
    // Box test: each axis with its own margin; a negative one skips that axis.
    EXPECT_TRUE(IsBoxOffScreen(5000, 100, 10, -1, 1.0));
    EXPECT_FALSE(IsBoxOffScreen(5000, 100, -1, 10, 1.0));
    EXPECT_TRUE(IsBoxOffScreen(1400, 900, -1, 10, 1.0));
    // A point above the view comes back; below it is gone.
    EXPECT_FALSE(IsPointOffScreen(1400, -5000, 0));
    EXPECT_TRUE(IsPointOffScreen(1400, 449, 0));
    EXPECT_FALSE(IsPointOffScreen(0, 100000, -1));
    // A shake moves the view: the offset is added after the camera.
    ShakeOffsetX = 5;
    // 1924 - 1000 + 5 = 929 is one past the limit of 928, and 963 - 1000 + 5 = -32 is right on the
    // other limit.
    EXPECT_TRUE(IsOffScreenX(1924, 32, 1.0));
    EXPECT_FALSE(IsOffScreenX(963, 32, 1.0));
}

TEST_F(DrawingTest, WrappedOffScreenTestFoldsAcrossTheMapWidth) {
    MapWidth = 100;   // 3200 pixels
    MapHeight = 20;
    ParallaxOffsetX[2] = -3000;
    EXPECT_FALSE(IsOffScreenWrapped(3100, 100, 16)) << "at 100 on screen";
    EXPECT_FALSE(IsOffScreenWrapped(100, 100, 16)) << "folded from -2900 to 300";
    // 1500 - 3000 = -1500 folds to 1700, still past 896 + 16, so neither position shows.
    EXPECT_TRUE(IsOffScreenWrapped(1500, 100, 16));
    EXPECT_FALSE(IsOffScreenWrapped(1500, 100, -1));
}

TEST_F(DrawingTest, AnglesBecomeRadiansWithTheGameConstant) {
    // The angle is wrapped to 0 to 1023 before the multiplication, so -1 counts as 1023, and so
    // does -2049 + 3 * 1024. The expected values use the same rounded constant, since exact pi
    // would miss EXPECT_DOUBLE_EQ.
    EXPECT_DOUBLE_EQ(AngleToRadians(-1), 1023 * 0.006135);
    EXPECT_EQ(AngleToRadians(1024), 0.0);
    EXPECT_DOUBLE_EQ(AngleToRadians(256), 256 * 0.006135);
    EXPECT_DOUBLE_EQ(AngleToRadians(-2049), 1023 * 0.006135);
}

TEST_F(DrawingTest, LetterboxCoversTheStripsTheShakeUncovers) {
    struct Case {
        int dx, dy;
        std::vector<std::vector<double>> rects;   // x1, y1, x2, y2
    };
    // A shift right by 6 bares the left 6 columns, and a shift left by 4 bares 892 to 896; heights
    // run to 448, the view with the HUD.
    const Case cases[] = {
        {6, 0, {{0, 0, 6, 448}}},
        {-4, 0, {{892, 0, 896, 448}}},
        {0, 3, {{0, 0, 896, 3}}},
        {0, -2, {{0, 446, 896, 448}}},
        {0, 0, {}},
    };
    for (const Case& c : cases) {
        ShakeOffsetX = c.dx;
        ShakeOffsetY = c.dy;
        const auto draws = Trace([] { DrawLetterbox(); });
        ASSERT_EQ(draws.size(), c.rects.size()) << c.dx << "," << c.dy;
        for (size_t i = 0; i < draws.size(); ++i) {
            EXPECT_EQ(draws[i].op, DrawOp::Rect);
            EXPECT_EQ(draws[i].x, c.rects[i][0]);
            EXPECT_EQ(draws[i].y, c.rects[i][1]);
            EXPECT_EQ(draws[i].x2, c.rects[i][2]);
            EXPECT_EQ(draws[i].y2, c.rects[i][3]);
            EXPECT_EQ(draws[i].color, PackColor(0, 0, 0));
        }
    }
}

TEST_F(DrawingTest, EnemyDrawsItsPartsAroundTheBodyBySideAndFacing) {
    Enemy* e = PlaceEnemy(5, 2, 200, 200);
    EnemySprites[2][0] = 50;
    e->drawPartsBehindFirst = 1;
    // Parts: A plain, A flip A, B plain, B flip B.
    const struct {
        int slot;
        bool listA;
        unsigned char flipA, flipB;
        int picture;
    } parts[] = {{1, true, 0, 0, 61}, {2, true, 1, 0, 62}, {3, false, 0, 0, 63}, {4, false, 0, 1, 64}};
    // Kind and slot are the same number and the picture is 60 plus that, so a handle in the trace
    // names its part.
    for (const auto& p : parts) {
        EnemyPart& part = EnemyPartPool[p.slot];
        part.state = StateActive;
        part.owner = 5;
        part.visible = 1;
        part.kind = p.slot;
        part.radius = 32;
        part.x = 200;
        part.y = 200;
        part.flipLayerA = p.flipA;
        part.flipLayerB = p.flipB;
        PartSprites[p.slot][0] = p.picture;
        if (p.listA) {
            e->partListA[e->partCountA++] = static_cast<short>(p.slot);
        } else {
            e->partListB[e->partCountB++] = static_cast<short>(p.slot);
        }
    }
    struct Case {
        short facing;
        std::vector<int> pictures;
    };
    // List A goes behind body 50 and list B in front. A flip flag moves its part to the other side
    // of the body at facing 3, and the two flagged parts drop out while the enemy turns.
    const Case cases[] = {
        {0, {61, 62, 50, 63, 64}},   // facing left: flip-A behind, flip-B in front
        {3, {64, 61, 50, 63, 62}},   // facing right: they change sides
        {1, {61, 50, 63}},           // turning: no flip-flagged part
    };
    for (const Case& c : cases) {
        e->facing = c.facing;
        const auto draws = Trace([e] { DrawEnemy(e); });
        std::vector<int> pictures;
        for (const auto& d : draws) pictures.push_back(d.handle);
        EXPECT_EQ(pictures, c.pictures) << "facing " << c.facing;
    }
    // A part that another enemy has taken over is not drawn with this one.
    e->facing = 0;
    // List A still names slot 1, but the part's owner no longer matches enemy slot 5.
    EnemyPartPool[1].owner = 6;
    std::vector<int> without;
    for (const auto& d : Trace([e] { DrawEnemy(e); })) without.push_back(d.handle);
    EXPECT_EQ(without, (std::vector<int>{62, 50, 63, 64}));
    EnemyPartPool[1].owner = 5;
    // Behind the body parts are dimmed, in front they are full.
    const auto draws = Trace([e] { DrawEnemy(e); });
    // Draw 0 is part 61 behind the body, 2 the body itself and 3 part 63 in front.
    EXPECT_EQ(draws[0].tintR, 192);
    EXPECT_EQ(draws[3].tintR, 255);
    EXPECT_EQ(draws[2].mirror, 0);
    // A part facing right (3) is drawn mirrored, facing left (0) as it is; a turning part (1, 2) is not drawn.
    for (const short partFacing : {0, 1, 2, 3}) {
        EnemyPartPool[3].facing = partFacing;
        const auto turned = Trace([e] { DrawEnemy(e); });
        // Searched by handle, because a part that is not drawn would shift the indexes.
        const auto part = std::find_if(turned.begin(), turned.end(), [](const auto& d) { return d.handle == 63; });
        if (partFacing == 1 || partFacing == 2) {
            EXPECT_EQ(part, turned.end()) << "part facing " << partFacing;
            continue;
        }
        // Must hold before the part is read, since the end iterator points at no entry.
        ASSERT_NE(part, turned.end()) << "part facing " << partFacing;
        EXPECT_EQ(part->mirror, partFacing == 3 ? 1 : 0) << "part facing " << partFacing;
    }
    EnemyPartPool[3].facing = 0;
    // Scale 0 draws nothing; half of a half is a quarter.
    e->scalePercent = 0;
    EXPECT_TRUE(Trace([e] { DrawEnemy(e); }).empty());
    e->scalePercent = 50;
    // Percentages multiply: 0.5 * 0.5 = 0.25 for part 63 at index 3, while the body has the
    // enemy's 0.5 alone.
    EnemyPartPool[3].scalePercent = 50;
    const auto scaled = Trace([e] { DrawEnemy(e); });
    EXPECT_EQ(scaled[3].scale, 0.25);
    EXPECT_EQ(scaled[2].scale, 0.5);
}

TEST_F(DrawingTest, HitFlashAddsAnAdditiveCopy) {
    Enemy* e = PlaceEnemy(5, 2, 200, 200);
    EnemySprites[2][0] = 50;
    e->flashTimer = 128;
    e->facing = 3;
    const auto draws = Trace([e] { DrawEnemy(e); });
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].blendMode, 0);
    EXPECT_EQ(draws[0].mirror, 1) << "pictures face left and mirror when facing right";
    EXPECT_EQ(draws[1].blendMode, 2);
    EXPECT_EQ(draws[1].blendLevel, 128);
    // The water-line enemy and an inactive one are not drawn.
    WaterSurfaceSlot = 5;
    EXPECT_TRUE(Trace([e] { DrawEnemy(e); }).empty());
    WaterSurfaceSlot = -1;
    e->active = 0;
    EXPECT_TRUE(Trace([e] { DrawEnemy(e); }).empty());
}

TEST_F(DrawingTest, EffectFramesAboveElevenMirrorAndBlendModesSwapNumbers) {
    Effect& fx = EffectPool[3];
    fx.state = StateActive;
    fx.kind = 7;
    // Frames from 12 up reuse the sheet mirrored: 14 - 12 = 2, the picture set below.
    fx.frame = 14;
    fx.x = 100;
    fx.y = 100;
    fx.scale = 1.5;
    fx.drawRadius = 60;
    fx.blendMode = BlendAlpha;
    fx.blendAmount = 90;
    EffectSprites[7][2] = 77;
    const auto draws = Trace([] { DrawEffect(3); });
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].handle, 77);
    EXPECT_EQ(draws[0].mirror, 1);
    EXPECT_EQ(draws[0].scale, 1.5);
    EXPECT_EQ(draws[0].blendMode, 1) << "the platform's alpha is 1";
    EXPECT_EQ(draws[0].blendLevel, 90);
    fx.frame = 30;
    EXPECT_TRUE(Trace([] { DrawEffect(3); }).empty()) << "a frame past the sheet draws nothing";
    EXPECT_TRUE(Trace([] { DrawEffect(-1); }).empty());
}

TEST_F(DrawingTest, GlowingBeamShowsItsGlowOnlyAboveHalfLevel) {
    EnemyBullet& b = EnemyBulletPool[0];
    b.state = StateActive;
    b.kind = 3;
    b.frame = 5;
    b.x = 100;
    b.y = 100;
    b.radius = 16;
    b.drawStyle = 1;
    b.beamSprite = 2;
    b.beamHalfWidth = 4;
    b.beamEndX = 300;
    b.beamEndY = 100;
    b.originX = 100;
    b.originY = 100;
    b.blendMode = BlendAdditive;
    b.muzzleFrame = 1;
    b.scalePercent = 100;
    BulletSprites[3][5] = 35;
    BulletSprites[3][1] = 31;
    BeamSprites[2] = 90;
    // The glow level is twice the amount above 127: (200 - 127) * 2 = 146, while 127 itself leaves
    // nothing to draw.
    for (short level : {short(127), short(200)}) {
        b.blendAmount = level;
        const auto draws = Trace([&b] { DrawEnemyBullet(&b); });
        std::vector<int> pictures;
        for (const auto& d : draws) pictures.push_back(d.handle);
        if (level <= 127) {
            EXPECT_EQ(pictures, (std::vector<int>{35, 31})) << "end sprite and muzzle only";
        } else {
            ASSERT_EQ(pictures, (std::vector<int>{90, 35, 31}));
            EXPECT_EQ(draws[0].op, DrawOp::ImageQuad);
            EXPECT_EQ(draws[0].blendLevel, 146);
            EXPECT_EQ(draws[1].blendLevel, 200);
            EXPECT_EQ(draws[1].x, 300) << "the end sprite sits at the beam's end";
        }
    }
}

TEST_F(DrawingTest, SkyVariantsAndTheStormSky) {
    SkyImage = 10;
    PartSprites[29][0] = 11;
    PartSprites[29][1] = 12;
    PartSprites[29][2] = 13;
    LoadedSkyPicture = -1;
    StormLevel = 100;
    LightningFlashLevel = 200;
    EXPECT_TRUE(Trace([] { DrawSky(); }).empty()) << "no sky: no storm and no flash either";
    LoadedSkyPicture = 11;
    struct Case {
        short scroll;
        std::vector<double> cloudXs;
    };
    // Clouds repeat every 448 pixels across the 896 wide view. At -448 the first copy ends at 0
    // and is left out, so drawing begins at 0; at -100 three copies are needed, the last at 796.
    const Case cases[] = {{-448, {0, 448}}, {0, {0, 448}}, {-100, {-100, 348, 796}}};
    LightningFlashLevel = 0;
    for (const Case& c : cases) {
        StormCloudScrollX = c.scroll;
        std::vector<double> xs;
        for (const auto& d : Trace([] { DrawSky(); })) {
            if (d.handle == 11) {
                xs.push_back(d.x);
                EXPECT_EQ(d.blendMode, 1);
                EXPECT_EQ(d.blendLevel, 100);
            }
        }
        EXPECT_EQ(xs, c.cloudXs) << c.scroll;
    }
    // A negative level shows the rainbow in place of the clouds, with its size as the blend level:
    // -80 gives 80.
    StormLevel = -80;
    LightningFlashLevel = 30;
    const auto rainbow = Trace([] { DrawSky(); });
    ASSERT_EQ(rainbow.size(), 3u);
    EXPECT_EQ(rainbow[1].handle, 13);
    EXPECT_EQ(rainbow[1].x, 320);
    EXPECT_EQ(rainbow[1].blendLevel, 80);
    EXPECT_EQ(rainbow[2].op, DrawOp::Rect);
    EXPECT_EQ(rainbow[2].blendLevel, 30);
    // The flash covers the full 504 even though the HUD is shown.
    EXPECT_EQ(rainbow[2].y2, 504);
}

TEST_F(DrawingTest, BackgroundLayerStopsAtEdgesThatDoNotWrap) {
    BackgroundMapWidth = 3;
    BackgroundMapHeight = 2;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) BackgroundMapLayers[1][r][c] = r * 3 + c;
    // A cell holds r * 3 + c, so handle 40 + v tells which cell was drawn: 40 is the top left and
    // 45 the bottom right.
    for (int v = 0; v < 6; ++v) ParallaxTileSheets[1][v] = 40 + v;
    ParallaxOffsetX[1] = 0;
    ParallaxOffsetY[1] = 64;   // one row above the map shows
    BackgroundWrapX = 0;
    BackgroundWrapY = 0;
    auto draws = Trace([] { DrawBackgroundLayer(1); });
    ASSERT_EQ(draws.size(), 6u) << "3 columns of 2 rows; no negative row";
    EXPECT_EQ(draws[0].handle, 40);
    EXPECT_EQ(draws[0].y, 64);
    EXPECT_EQ(draws[5].x, 128);
    BackgroundWrapX = 1;
    BackgroundWrapY = 1;
    draws = Trace([] { DrawBackgroundLayer(1); });
    // 896 / 64 = 14 columns plus one more, and 7 rows of 64 fill 448, the first of them row -1
    // wrapped.
    EXPECT_EQ(draws.size(), 15u * 7u) << "15 columns by 7 rows once both axes wrap";
    // A storm darkens the layer and sets the tint back.
    StormLevel = 255;
    draws = Trace([] { DrawBackgroundLayer(1); });
    EXPECT_EQ(draws[0].tintR, 200);
    EXPECT_EQ(draws[0].tintG, 180);
    EXPECT_EQ(draws[0].tintB, 160);
}

TEST_F(DrawingTest, ChipLayersCoverTheViewAndMarkerCellsDrawTheirFrontChipBehind) {
    MapWidth = 40;
    MapHeight = 20;
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 40; ++c) {
            MapChipLayers[0][r][c] = 1;
            MapChipLayers[1][r][c] = 2;
        }
    BackdropChipSheet[1] = 21;
    TerrainChipSheet[2] = 22;
    // Column 1 starts at 32 - 40 = -8 and column 29 at 928 - 40 = 888, so columns 1 to 29 touch
    // the 896 wide view.
    CameraX = -40;   // half a chip in: 29 columns are needed
    auto count = [](const std::vector<DrawTraceEntry>& d) { return d.size(); };
    EXPECT_EQ(count(Trace([] { DrawMapLayer(0); })), 29u * 15u) << "29 columns of 15 rows reach into the view";
    HudHiddenFlag = 2;
    // At a height of 504 row 15, starting at 480, comes into view too.
    EXPECT_EQ(count(Trace([] { DrawMapLayer(1); })), 29u * 16u);
    HudHiddenFlag = 0;
    // A marker cell: its front chip is drawn by the back pass, translucent with the glasses.
    CameraX = 0;
    TerrainMap[2][3] = 17;
    HasGlasses = 1;
    HasGlasses2 = 0;
    // The overlay's level pulses with time, so the frame is fixed; at frame 0 it is 2 * 96 = 192.
    FrameCounter = 0;
    auto back = Trace([] { DrawMapLayer(0); });
    int overlays = 0;
    for (const auto& d : back) {
        // Handle 22 belongs to the front sheet, so in the back pass it can only be the marker
        // cell's overlay.
        if (d.handle == 22) {
            ++overlays;
            EXPECT_EQ(d.x, 96);
            EXPECT_EQ(d.y, 64);
            EXPECT_EQ(d.blendMode, 1);
            EXPECT_EQ(d.blendLevel, 192) << "base 96 pulsing up to twice it";
        }
    }
    EXPECT_EQ(overlays, 1);
    for (const auto& d : Trace([] { DrawMapLayer(1); })) {
        EXPECT_FALSE(d.x == 96 && d.y == 64) << "the front pass skips the marker cell";
    }
    HasGlasses = 0;
    for (const auto& d : Trace([] { DrawMapLayer(0); })) {
        if (d.handle == 22) {
            EXPECT_EQ(d.blendMode, 0) << "opaque without the glasses";
        }
    }
}

TEST_F(DrawingTest, LiquidSurfaceAndItsFill) {
    Enemy* water = PlaceEnemy(600, 9, 0, 0);
    EnemySprites[9][0] = 91;
    // DrawLava takes no argument and finds its enemy through this slot, the one DrawEnemy skips.
    WaterSurfaceSlot = 600;
    struct Case {
        double y;
        bool fill;
        int surfaces;
    };
    // The surface shows between -64 and 512, which is 64 pixels beyond the view at either end,
    // with both ends left out. The fill reaches down to 448, so there is none once the surface is
    // at 448 or lower; at -64 the surface is gone but the fill stays.
    const Case cases[] = {{200, true, 8}, {448, false, 8}, {511, false, 8}, {512, false, 0}, {-64, true, 0}};
    for (const Case& c : cases) {
        water->y = c.y;
        int rects = 0, pictures = 0;
        for (const auto& d : Trace([] { DrawLava(); })) {
            if (d.op == DrawOp::Rect) {
                ++rects;
                EXPECT_EQ(d.y2, 448);
            } else {
                ++pictures;
            }
        }
        EXPECT_EQ(rects, c.fill ? 1 : 0) << c.y;
        EXPECT_EQ(pictures, c.surfaces) << c.y;
    }
}

}  // namespace
