/*
 * Puts one live record in every enemy, bullet and effect band, plus a part, a missile, an item and
 * the player, then walks the player right until the camera leaves the looping region. The fixture
 * first writes the demo maps and loads the looping stage. Pointers to each coordinate are kept, so
 * after each UpdateCamera the live values can be compared with those noted just before. On the
 * shift frame all must have moved by the same WorldShiftX and WorldShiftY.
 */
#include <gtest/gtest.h>

#include "demo_maps.h"
#include "shell/stage_loading.h"
#include "state/difficulty.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/work_dir.h"
#include "system/files.h"
#include "world/camera.h"
#include "world/effects.h"
#include "world/items.h"
#include "world/map_layers.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/stage_start.h"
#include "world_fixture.h"

namespace {

// One live record of every pool and band, each at its own offset from the player.
struct Tracked {
    double* x;
    double* y;
    // Taken again every frame, so a comparison covers a single camera update and not the whole
    // walk.
    double startX, startY;
};

class WorldShiftDemoTest : public WorldTest {
protected:
    // The stage ids and difficulty are set before LoadStage because it takes no arguments. A
    // failed ASSERT in here makes GoogleTest skip the test body, while TearDown still runs.
    void SetUp() override {
        WorldTest::SetUp();
        UseTestClock(0);
        ASSERT_EQ(WriteDemoMaps(dir.Path().c_str()), 0);
        Difficulty = 1;
        CurrentStageId = 502;   // the looping stage of the demo maps
        PreviousStageId = 501;
        ASSERT_EQ(LoadStage(), 1);
        ASSERT_GE(WrapRegionLeft, 0) << "the demo stage has a wrap region";
        StartStageAtCheckpoint();
        ASSERT_NE(PlayerX, 0.0);
        // The demo loop's region is exactly one view high (rows 1-14) while the map's camera
        // frame spans all 16 rows, which would hold the view 32 pixels below it: keep the view
        // on the region's rows so that the horizontal loop is what is exercised.
        CameraLimitTop = CameraLimitTargetTop = WrapRegionTop * 32.0;
        // The bottom row belongs to the region, hence the + 1: rows 1-14 give limits 32 and 480,
        // which is 14 rows of 32 pixels.
        CameraLimitBottom = CameraLimitTargetBottom = (WrapRegionBottom + 1) * 32.0;
    }
    void TearDown() override {
        ResetStageLoadingState();
        ResetAreaMapState();
        ResetStageSceneryState();
        ResetMapLayers();
        CurrentStageId = 0;
        PreviousStageId = 0;
        UseRealClock();
    }
    void Track(double* x, double* y) { tracked.push_back({x, y, *x, *y}); }
    std::vector<Tracked> tracked;
    ScopedWorkDir dir;
};

TEST_F(WorldShiftDemoTest, WalkingOutOfTheLoopShiftsEveryLiveObjectOnce) {
    for (int band = 0; band < EnemyBandCount; ++band) {
        Enemy* e = PlaceEnemy(EnemyBandStart[band] + 3, 1, PlayerX + band, PlayerY);
        Track(&e->x, &e->y);
    }
    // Owner and part are linked both ways: the part names the slot of the enemy placed in band 2,
    // and that enemy lists part 8.
    EnemyPartPool[8].state = StateActive;
    EnemyPartPool[8].owner = EnemyBandStart[2] + 3;
    EnemyPartPool[8].x = PlayerX;
    EnemyPartPool[8].y = PlayerY;
    EnemyPool[EnemyBandStart[2] + 3].partListB[0] = 8;
    EnemyPool[EnemyBandStart[2] + 3].partCountB = 1;
    Track(&EnemyPartPool[8].x, &EnemyPartPool[8].y);
    for (int band = 0; band < EnemyBulletBandCount; ++band) {
        EnemyBullet& b = EnemyBulletPool[EnemyBulletBandStart[band] + 1];
        b.state = StateActive;
        b.x = PlayerX;
        b.y = PlayerY;
        // End marks are one past the last used slot, so slot start + 1 needs start + 2.
        EnemyBulletEndMarks[band] = static_cast<short>(EnemyBulletBandStart[band] + 2);
        Track(&b.x, &b.y);
    }
    MissilePool[4].state = StateActive;
    MissilePool[4].x = PlayerX;
    MissileEndMark = 5;
    Track(&MissilePool[4].x, &MissilePool[4].y);
    for (int band = 0; band < EffectBandCount; ++band) {
        Effect& fx = EffectPool[EffectBandStart[band]];
        fx.state = StateActive;
        fx.x = PlayerX;
        EffectEndMarks[band] = static_cast<short>(EffectBandStart[band] + 1);
        Track(&fx.x, &fx.y);
    }
    ItemPool[2].state = StateActive;
    ItemPool[2].x = PlayerX;
    ItemEndMark = 3;
    Track(&ItemPool[2].x, &ItemPool[2].y);
    // Must be tracked last, because the walk reaches the player's entry through tracked.back().
    Track(&PlayerX, &PlayerY);

    // Walk right until the view leaves the loop; nothing else moves the records.
    int shifts = 0;
    for (int frame = 1; frame <= 600 && shifts == 0; ++frame) {
        FrameCounter = frame;
        for (Tracked& t : tracked) {
            t.startX = *t.x;
            t.startY = *t.y;
        }
        PlayerX += 8;
        // The step itself is no part of the shift; without retaking the start here the player
        // would be 8 pixels off.
        tracked.back().startX = PlayerX;
        UpdateCamera();
        if (WorldShifted == 1) {
            ++shifts;
            // A zero shift would let the comparisons below pass with nothing moved.
            ASSERT_NE(WorldShiftX, 0.0);
            for (const Tracked& t : tracked) {
                EXPECT_EQ(*t.x, t.startX + WorldShiftX);
                EXPECT_EQ(*t.y, t.startY + WorldShiftY);
            }
            EXPECT_EQ(WorldShiftX, (WrapRegionLeft - WrapRegionRight + 27) * 32.0) << "leaving on the right";
        } else {
            for (const Tracked& t : tracked) EXPECT_EQ(*t.x, t.startX);
        }
    }
    EXPECT_EQ(shifts, 1) << "region " << WrapRegionLeft << "-" << WrapRegionRight << " x " << WrapRegionTop << "-"
                         << WrapRegionBottom << " camera " << CameraX << "," << CameraY << " player " << PlayerX
                         << " limits " << CameraLimitLeft << "," << CameraLimitRight << "," << CameraLimitTop << "," << CameraLimitBottom;
    EXPECT_EQ(WrapActive, 1);
}

}  // namespace
