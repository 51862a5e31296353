/*
 * Fills a stage with one recognisable picture per drawing layer and checks from the draw trace
 * that the picture handles come out in back-to-front order. SetUp writes the global pools, map
 * layers and sprite tables directly; a test then runs RunGameFrame or DrawFrozenScene between
 * StartDrawTrace and StopDrawTrace, and ExpectOrder searches the recorded entries. The live frame
 * and the frozen one are held to the same list, so a layer moved in one of them must move in the
 * other. The last tests use the same scene without the trace, for the end of the stage on death
 * and the automap cells marked as visited.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "platform/test_seams.h"
#include "screens/hud.h"
#include "shell/stage_loading.h"
#include "state/area_sprites.h"
#include "state/input.h"
#include "state/message_text.h"
#include "state/progress.h"
#include "state/sprite_tables.h"
#include "state/stage_flow.h"
#include "world/camera.h"
#include "world/effects.h"
#include "world/game_frame.h"
#include "world/items.h"
#include "world/map_layers.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/scene_background.h"
#include "world_fixture.h"

namespace {

// Picture handles that name what was drawn; the trace records them without a screen.
enum : int {
    // The numbers only have to differ within one expected list. The band and parallax groups must
    // stay consecutive, since SetUp computes their handles as the first one plus the band, so that
    // EnemyBand0 + 2 is EnemyBand2.
    Sky = 101,
    Parallax0 = 110,
    Parallax1,
    Parallax2,
    BackChip = 120,
    FrontChip = 121,
    Rain = 130,
    EnemyBand0 = 200,
    EnemyBand1,
    EnemyBand2,
    EnemyBand3,
    EffectBand0 = 300,
    EffectBand1,
    EffectBand2,
    MissilePicture = 400,
    ItemPicture = 500,
    BulletBand0 = 600,
    BulletBand1,
    LavaSurface = 700,
    MessagePanel = 800,
    HudStrip = 801,
};

class FrameOrderTest : public WorldTest {
protected:
    // The base set-up runs first, because the values below are written over the state it leaves.
    void SetUp() override {
        WorldTest::SetUp();
        // At 32 pixels a cell, 28 by 14 cells make 896 by 448, the same as the camera limits
        // below. That is also the size of the play view, so the camera has no room to scroll and
        // everything placed here stays in sight.
        MapWidth = 28;
        MapHeight = 14;
        CurrentArea = 1;
        HudHiddenFlag = 0;
        // Each limit is set together with its target, so no limit is left on its way to another
        // value during the frame.
        CameraLimitLeft = CameraLimitTargetLeft = 0;
        CameraLimitRight = CameraLimitTargetRight = 896;
        CameraLimitTop = CameraLimitTargetTop = 0;
        CameraLimitBottom = CameraLimitTargetBottom = 448;
        PlayerX = 448;
        PlayerY = 224;
        CameraLeadX = 448;
        CameraLeadY = 224;
        FrameCounter = 100;

        LoadedSkyPicture = 11;
        SkyImage = Sky;
        // A background of a single cell: tile 0 of each of the three layers leads to that layer's
        // own handle, which tells the layers apart in the trace.
        BackgroundMapWidth = 1;
        BackgroundMapHeight = 1;
        BackgroundWrapX = 1;
        BackgroundWrapY = 1;
        for (int k = 0; k < 3; ++k) {
            BackgroundMapLayers[k][0][0] = 0;
            ParallaxTileSheets[k][0] = Parallax0 + k;
        }
        // One chip in each map layer is enough. Cell value 7 picks entry 7 of the backdrop sheet
        // and value 8 picks entry 8 of the terrain sheet, so the two layers report different
        // handles.
        MapChipLayers[0][3][4] = 7;
        BackdropChipSheet[7] = BackChip;
        MapChipLayers[1][5][6] = 8;
        TerrainChipSheet[8] = FrontChip;
        RainActive = 1;
        RainImage = Rain;
        StormLevel = 100;

        for (int band = 0; band < 4; ++band) {
            // Band 0 puts its enemy in slot 1 with kind 10 at x 300, which is the record the tests
            // below look up as EnemyPool[1] and EnemyCensus[10][0].
            Enemy* e = PlaceEnemy(EnemyBandStart[band] + 1, 10 + band, 300 + band * 10, 200);
            EnemySprites[10 + band][0] = EnemyBand0 + band;
            // With a speed set, a frozen scene that wrongly ran the movement would take x away
            // from 300.
            e->velocityX = 1;
        }
        for (int band = 0; band < 3; ++band) {
            Effect& fx = EffectPool[EffectBandStart[band] + 2];
            fx.state = StateActive;
            fx.kind = 3 + band;
            fx.x = 100;
            fx.y = 100;
            fx.scale = 1.0;
            fx.drawRadius = 60;
            fx.blendAmount = 255;
            // End marks are one past the last used slot. The effect sits at the band's start + 2,
            // so the mark is start + 3; a lower mark would leave the record out of the pass.
            EffectEndMarks[band] = static_cast<short>(EffectBandStart[band] + 3);
            EffectSprites[3 + band][0] = EffectBand0 + band;
        }
        Missile& m = MissilePool[0];
        m.state = StateActive;
        m.x = 120;
        m.y = 120;
        m.radius = 32;
        m.kind = 4;   // a kind without a routine: it stays where it is put
        MissileEndMark = 1;
        MissileSprites[4][0] = MissilePicture;
        Item& it = ItemPool[0];
        it.state = StateActive;
        it.kind = 4;
        it.x = 130;
        it.y = 130;
        it.scalePercent = 100;
        it.halfWidth = it.halfHeight = 24;
        ItemEndMark = 1;
        ItemSprites[4][0] = ItemPicture;
        for (int band = 0; band < 2; ++band) {
            EnemyBullet& b = EnemyBulletPool[EnemyBulletBandStart[band]];
            b.state = StateActive;
            b.kind = 5 + band;
            b.x = 140;
            b.y = 140;
            b.radius = 16;
            b.muzzleFrame = 4;
            EnemyBulletEndMarks[band] = static_cast<short>(EnemyBulletBandStart[band] + 1);
            // Every picture of the kind, since its routine animates it.
            for (int& cell : BulletSprites[5 + band]) cell = BulletBand0 + band;
        }
        // The liquid surface follows an enemy of band 3 that is not drawn itself.
        Enemy* water = PlaceEnemy(900, 30, 0, 400);
        // Both pictures carry the same handle, so the trace shows LavaSurface whichever of the two
        // is drawn.
        EnemySprites[30][0] = LavaSurface;
        EnemySprites[30][1] = LavaSurface;
        WaterSurfaceSlot = 900;
        (void)water;
    }

    // First trace index of each handle, in the order expected.
    static void ExpectOrder(const std::vector<int>& handles) {
        // Works on first appearances only: a picture drawn again later does not matter. Starting
        // from -1 lets the first handle sit at index 0, and the strict comparison means a handle
        // listed twice fails. A missing picture ends the helper but not the calling test, because
        // a fatal assertion returns from its own function only.
        const DrawTraceEntry* entries = DrawTraceEntries();
        const int count = DrawTraceCount();
        int previous = -1;
        for (int handle : handles) {
            int found = -1;
            for (int i = 0; i < count; ++i) {
                if (entries[i].handle == handle) {
                    found = i;
                    break;
                }
            }
            ASSERT_GE(found, 0) << "picture " << handle << " was not drawn";
            EXPECT_GT(found, previous) << "picture " << handle << " drawn out of order";
            previous = found;
        }
    }
};

// Back to front. Enemy band 0 lies even behind the backdrop chips, bands 1 and 2 between the first
// two effect bands, and band 3 directly behind the terrain chips; rain and the liquid surface
// cover them all.
const std::vector<int> SceneOrder = {Sky,         Parallax0,      Parallax1,   Parallax2,   EnemyBand0,
                                     BackChip,    EffectBand0,    EnemyBand1,  EnemyBand2,  EffectBand1,
                                     MissilePicture, ItemPicture, BulletBand0, BulletBand1, EffectBand2,
                                     EnemyBand3,  FrontChip,      Rain,        LavaSurface};

TEST_F(FrameOrderTest, GameFrameDrawsEveryBandAndLayerInItsPlace) {
    StartDrawTrace();
    RunGameFrame();
    StopDrawTrace();
    ExpectOrder(SceneOrder);
    EXPECT_EQ(EnemyPool[1].age, 1) << "the frame also updated the records";
    EXPECT_EQ(EnemyCensus[10][0], 1);
}

TEST_F(FrameOrderTest, FrozenSceneDrawsTheSameOrderAndChangesNothing) {
    // A value the scene cannot produce by counting: a live frame finds one enemy of kind 10 and
    // would replace the 5 with 1.
    EnemyCensus[10][0] = 5;
    BossGaugeHp = 70;
    StartDrawTrace();
    DrawFrozenScene();
    StopDrawTrace();
    ExpectOrder(SceneOrder);
    EXPECT_EQ(EnemyPool[1].x, 300);
    EXPECT_EQ(EnemyCensus[10][0], 5);
    EXPECT_EQ(BossGaugeHp, 70);
    EXPECT_EQ(FrameCounter, 100);

    // Past this point of a stage transition the view is black. The sky stands for the whole scene
    // here, and an empty trace passes too.
    StageTransitionCounter = 161;
    StartDrawTrace();
    DrawFrozenScene();
    StopDrawTrace();
    for (int i = 0; i < DrawTraceCount(); ++i) {
        EXPECT_NE(DrawTraceEntries()[i].handle, Sky) << "a black view draws no scene";
    }
}

// Paused or under a message, the frozen frame ends with the overlay pass: the
// open message window, then the HUD strip, over the whole scene.
TEST_F(FrameOrderTest, FrozenSceneEndsWithTheMessageWindowAndTheHudOverTheScene) {
    MessageWindowPicture = MessagePanel;
    HudStripPicture = HudStrip;
    std::strcpy(MessageLines[0], "A SIGN");
    MessageWindowOpen = 1;
    MessageStyle = 0;
    // One full line of text with three characters shown so far, so the window is caught while its
    // text is still appearing.
    MessageTotalChars = MessageCharsPerLine;
    MessageShownChars = 3;
    StartDrawTrace();
    DrawFrozenScene();
    StopDrawTrace();
    std::vector<int> order = SceneOrder;
    // LavaSurface ends the scene list, so both overlays must first appear after it, the panel
    // before the strip.
    order.push_back(MessagePanel);
    order.push_back(HudStrip);
    ExpectOrder(order);
}

TEST_F(FrameOrderTest, PlayerSpriteGoesBehindOrInFrontOfTheMiddleBands) {
    // The same number as MessagePanel, which does no harm because the lists checked here do not
    // contain the panel.
    constexpr int PlayerPicture = 800;
    PlayerArmImage = PlayerPicture;
    struct Case {
        unsigned char behind;
        std::vector<int> order;
    };
    // Behind, the player comes after effect band 0 and before enemy band 1; in front, between the
    // missiles and the items. The short lists name just the neighbours that pin the place down.
    const Case cases[] = {
        {1, {EffectBand0, PlayerPicture, EnemyBand1}},
        {0, {EffectBand1, MissilePicture, PlayerPicture, ItemPicture}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.behind));
        PlayerDrawnBehind = c.behind;
        StartDrawTrace();
        RunGameFrame();
        StopDrawTrace();
        ExpectOrder(c.order);
        // The frozen scene is drawn from the state the live frame has just left, as when the game
        // is paused, and must put the player in the same place.
        StartDrawTrace();
        DrawFrozenScene();
        StopDrawTrace();
        ExpectOrder(c.order);
    }
    PlayerDrawnBehind = 0;
}

TEST_F(FrameOrderTest, FrozenSceneClipsToThePlayViewOrTheWholeViewWithoutTheHud) {
    // The clip is set on a running renderer only.
    ASSERT_EQ(InitPlatform(), 0);
    for (short hidden : {short(0), short(2)}) {
        HudHiddenFlag = hidden;
        StartDrawTrace();
        DrawFrozenScene();
        StopDrawTrace();
        ASSERT_GT(DrawTraceCount(), 0);
        // The clip has to be the very first entry, since draws made before it would not be
        // limited. With the HUD shown it ends at 448; hidden, it takes in the 56 rows below as
        // well, down to 504.
        const DrawTraceEntry& clip = DrawTraceEntries()[0];
        ASSERT_EQ(clip.op, DrawOp::SetClip) << "the clip comes before the sky";
        EXPECT_EQ(clip.x, 0);
        EXPECT_EQ(clip.y, 0);
        EXPECT_EQ(clip.x2, 896);
        EXPECT_EQ(clip.y2, hidden != 0 ? 504 : 448);
    }
    ShutdownPlatform();
}

TEST_F(FrameOrderTest, DeathEndsTheStageOnlyAtSixtyFour) {
    // The end is tied to the exact value and not to a threshold, so 65 must not raise the flag. 64
    // comes last so that the exit reason read after the loop belongs to it.
    for (short timer : {short(63), short(65), short(64)}) {
        StageEndFlag = 0;
        PlayerDeathTimer = timer;
        RunGameFrame();
        EXPECT_EQ(StageEndFlag, timer == 64 ? 1 : 0) << timer;
    }
    EXPECT_EQ(StageExitReason, 1);
}

TEST_F(FrameOrderTest, VisitedCellIsRecordedInsideTheAreaMapOnly) {
    StageAutomapColumn = 3;
    StageAutomapRow = 2;
    AutomapOriginX = 0;
    AutomapOriginY = 0;
    // Wide limits make room for the far positions below, such as 896 * 47 = 42112.
    CameraLimitRight = CameraLimitTargetRight = 50000;
    CameraLimitBottom = CameraLimitTargetBottom = 50000;
    ScriptedInputMode = 2;   // the player stays where each case puts it
    struct Case {
        double x, y;
        int column, row;   // -1 none recorded
    };
    // The cell is the stage's own cell plus whole views of 896 by 448: x 2000 gives 3 + 2 = 5 and
    // y 500 gives 2 + 1 = 3. Division cuts toward zero, so -900 gives column 2, not 1, and -800
    // stays in 3. -4000 would be column -1 and 896 * 47 column 50, both outside the map.
    const Case cases[] = {{2000, 500, 5, 3}, {-900, 100, 2, 2}, {-800, 100, 3, 2}, {-4000, 100, -1, -1}, {896 * 47, 100, -1, -1},
                          {100, 448 * 22 + 10, 3, 24}};
    for (const Case& c : cases) {
        std::memset(VisitedCells, 0, sizeof(VisitedCells));
        PlayerX = c.x;
        PlayerY = c.y;
        RunGameFrame();
        int marked = 0;
        // Summing the whole map also catches a mark made in a wrong cell, which a look at the
        // expected one alone would miss.
        for (int col = 0; col < VisitedColumns; ++col)
            for (int row = 0; row < VisitedRows; ++row) marked += VisitedCells[0][col][row];
        if (c.column < 0) {
            EXPECT_EQ(marked, 0) << c.x;
        } else {
            EXPECT_EQ(marked, 1) << c.x;
            EXPECT_EQ(VisitedCells[0][c.column][c.row], 1) << c.x << "," << c.y;
        }
    }
    std::memset(VisitedCells, 0, sizeof(VisitedCells));
    // The position is that of the first case, which did mark column 5, row 3, so the exit flag
    // alone accounts for the empty cell.
    StageExitFlag = 1;
    PlayerX = 2000;
    PlayerY = 500;
    RunGameFrame();
    EXPECT_EQ(VisitedCells[0][5][3], 0) << "nothing is recorded during a stage exit";
}

}  // namespace
