// The hatches, the wall cannon, the waterfalls and the rain storm of area 1,
// through whole game frames with the player standing on a floor.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "state/difficulty.h"
#include "state/options.h"
#include "state/progress.h"
#include "state/sound.h"
#include "state/view_geometry.h"
#include "support/routine_harness.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/map_layers.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/scene_background.h"

namespace {

// Starts one area 1 emplacement on a floored map, runs whole game frames through RoutineHarness
// and checks the recorded frames as well as the live pools. At builds the setup, SpawnInterval
// gives the wait that hatch and cannon timings are measured against, and Released finds what a
// hatch has let out. Map cells that a routine reads in its first frame are written between Start
// and that frame. The two storm tests share a fixture that turns sound on and clears the sound
// cooldowns before each frame.
constexpr int BombHatchKind = 21;
constexpr int TrooperHatchKind = 22;
constexpr int WallCannonKind = 24;
constexpr int WaterfallKind = 25;
constexpr int RainStormKind = 29;

// The added 64 puts the emplacement in band 1, so band 2 stays free for what it releases. The
// position is the middle of a 32 px cell: 400 is column 12 and 272 is row 8, the cell that some
// tests store in mapColumn and mapRow. The player stands 200 px to the right, on the floor at row
// 10 (320 - 32 = 288).
RoutineSetup At(int kind, short param, short stageId = 4, short difficulty = 1) {
    RoutineSetup s;
    s.kindCode = 64 + kind;
    s.param = param;
    s.x = 400.0;
    s.y = 272.0;
    s.stageId = stageId;
    s.difficulty = difficulty;
    s.playerX = 600.0;
    s.playerY = 288.0;
    s.floorRow = 10;
    return s;
}

// Works the interval out from the balance table, apart from the routine under test. A difficulty
// outside 0-2 uses row 3. The integer division drops the remainder and the result is at least 4
// frames: a table value of 500 would turn 160 frames into 80, and a value of 20 would give 3,
// raised to 4.
int SpawnInterval(short difficulty, int frames) {
    const int row = difficulty >= 0 && difficulty <= 2 ? difficulty : 3;
    const int v = BalanceTable[row][2] * frames / 1000;
    return v < 4 ? 4 : v;
}

// The first enemy of band 2 (where hatches put what they let out), or none.
const Enemy* Released() {
    for (int i = EnemyBandStart[2]; i < EnemyBandEnd[2]; ++i) {
        if (EnemyPool[i].state != StateFree) return &EnemyPool[i];
    }
    // Null means that nothing has come out yet; the waiting loop of the trooper test runs on for
    // as long as it gets this.
    return nullptr;
}

TEST(Area1HatchTest, TrooperHatchLetsOutTheTrooperOfItsParameterAndOnlyMeleeTroopersOnEasy) {
    // Parameters 0 and 1 pick kinds 0 and 2, and the tested values from 2 up pick kind 8. On
    // difficulty 0 parameters 1 and 2 both fall back to kind 0, and the picture inside the hatch
    // changes with the kind.
    struct Case {
        short difficulty;
        short param;
        int kind;
        int insidePicture;
    } const cases[] = {
        {1, 0, 0, 6}, {1, 1, 2, 7}, {1, 2, 8, 8}, {1, 9, 8, 8}, {0, 1, 0, 6}, {0, 2, 0, 6}, {3, 1, 2, 7},
    };
    for (const Case& c : cases) {
        RoutineHarness h;
        ASSERT_NE(h.Start(At(TrooperHatchKind, c.param, 4, c.difficulty)), nullptr);
        const RoutineFrame& first = h.RunFrame();
        ASSERT_EQ(first.parts.size(), 3u);
        EXPECT_EQ(first.parts[1].frame, c.insidePicture) << "difficulty " << c.difficulty << " parameter " << c.param;
        const int interval = SpawnInterval(c.difficulty, 160);
        EXPECT_EQ(first.enemy.timer3, interval);
        EXPECT_EQ(first.enemy.y, 272.0 - 32.0) << "the large hatch sits 32 px up from its cell";
        EXPECT_EQ(first.enemy.radius, 64.0);
        const Enemy* out = nullptr;
        // Counting starts at 1 because the first frame has already run. The limit of interval + 60
        // leaves room past the expected interval + 25, so a late release is reported with its
        // frame count and a missing one still ends the loop.
        int frames = 1;
        while (out == nullptr && frames < interval + 60) {
            h.RunFrame();
            ++frames;
            out = Released();
        }
        ASSERT_NE(out, nullptr) << "difficulty " << c.difficulty << " parameter " << c.param;
        EXPECT_EQ(out->kind, c.kind) << "difficulty " << c.difficulty << " parameter " << c.param;
        EXPECT_EQ(out->directionX, 1) << "toward the player on the right";
        // The door opens over 9 frames and the enemy leaves 16 frames later.
        EXPECT_GE(frames, interval + 9 + 16 - 2);
        EXPECT_LE(frames, interval + 9 + 16 + 2);
    }
}

TEST(Area1HatchTest, BombHatchLetsOutHopBombsAndCannotBeHit) {
    RoutineHarness h;
    Enemy* e = h.Start(At(BombHatchKind, 3));
    ASSERT_NE(e, nullptr);
    h.RunFrame();
    EXPECT_EQ(e->hitMode, HitNone);
    EXPECT_EQ(e->collidable, 0);
    EXPECT_EQ(e->frame, 0) << "its parameter means nothing";
    EXPECT_EQ(e->y, 272.0 - 8.0) << "the small hatch sits 8 px up from its cell";
    EXPECT_EQ(e->radius, 32.0);
    ASSERT_GE(h.Trace().back().parts.size(), 2u);
    // The hatch moved up to 264 and its inside is hung 8 px lower, so the inside stays at the
    // cell's middle, 272.
    EXPECT_EQ(h.Trace().back().parts[1].offsetY, 8.0) << "its inside shows 8 px below the frame";
    // 40 frames past the interval cover the opening of the door and the wait behind it, about 25
    // frames in the trooper test.
    h.RunFrames(SpawnInterval(1, 160) + 40);
    const Enemy* out = Released();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->kind, 5);
}

TEST(Area1HatchTest, BombHatchOpensOnlyWithin32PixelsOfTheView) {
    // The limit itself still counts as near enough: 32 px past the edge opens, 33 px does not.
    struct Case {
        int pastRightEdge;
        bool opens;
    } const cases[] = {{0, true}, {32, true}, {33, false}, {80, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pastRightEdge);
        RoutineHarness h;
        Enemy* e = h.Start(At(BombHatchKind, 0));
        ASSERT_NE(e, nullptr);
        h.RunFrame();
        // A screen position is the world position plus CameraX, so the right edge of the view lies
        // at ViewWidth - CameraX in the world. The hatch is moved there after its first frame,
        // which leaves nearly the whole interval to be spent at the new place.
        e->x = ViewWidth - CameraX + c.pastRightEdge;
        h.RunFrames(SpawnInterval(1, 160) + 40);
        EXPECT_EQ(Released() != nullptr, c.opens);
    }
}

TEST(Area1HatchTest, TrooperHatchIsSetOffItsWallByItsCellsSpawnMode) {
    struct Case {
        int thousands;
        double dx;
    } const cases[] = {{0, 0.0}, {1, 16.0}, {2, -16.0}};
    for (const Case& c : cases) {
        RoutineHarness h;
        Enemy* e = h.Start(At(TrooperHatchKind, 0));
        ASSERT_NE(e, nullptr);
        // The cell has to be known before the first frame, since the shift is already in x after
        // it. The thousands of the cell's spawn mode choose the side: 1000 moves the hatch to 416,
        // 2000 to 384, and 0 leaves it at 400.
        e->mapColumn = 12;
        e->mapRow = 8;
        SpawnModeMap[8][12] = static_cast<short>(c.thousands * 1000);
        h.RunFrame();
        EXPECT_EQ(e->x, 400.0 + c.dx) << "spawn mode " << c.thousands * 1000;
    }
}

TEST(Area1CannonTest, WallCannonFiresOutOfItsWallAtItsStagesInterval) {
    struct Case {
        short stageId;
        short param;
        int angle;
    } const cases[] = {{4, 0, 0}, {4, 1, 512}, {15, 0, 256}, {30, 2, 768}};
    for (const Case& c : cases) {
        RoutineHarness h;
        RoutineSetup s = At(WallCannonKind, c.param, c.stageId, 2);
        s.angle = c.angle;
        Enemy* e = h.Start(s);
        ASSERT_NE(e, nullptr);
        e->mapColumn = 12;
        e->mapRow = 8;
        // Filling the cannon's cell and its eight neighbours with a chip lets the count below show
        // that one chip was taken out and no other.
        for (int r = 7; r <= 9; ++r) {
            for (int col = 11; col <= 13; ++col) MapChipLayers[0][r][col] = 5;
        }
        h.RunFrame();
        // Stages from 15 up take their interval from BalanceFrames with 100, earlier ones from the
        // hatches' table with 200.
        const int interval = c.stageId >= 15 ? BalanceFrames(100, 2) : SpawnInterval(2, 200);
        EXPECT_EQ(e->timer2, interval) << "stage " << c.stageId;
        // The back chip behind its opening is gone, and only that one.
        const int behindColumn = c.angle == 0 ? 11 : c.angle == 512 ? 13 : 12;
        const int behindRow = c.angle == 256 ? 7 : c.angle == 768 ? 9 : 8;
        int cleared = 0;
        for (int r = 7; r <= 9; ++r) {
            for (int col = 11; col <= 13; ++col) cleared += MapChipLayers[0][r][col] == -1 ? 1 : 0;
        }
        EXPECT_EQ(cleared, 1);
        EXPECT_EQ(MapChipLayers[0][behindRow][behindColumn], -1) << "angle " << c.angle;
        int firstShot = -1;
        // The bullet is copied because its position and age go on changing in the pool, while the
        // checks need the frame it appeared in.
        EnemyBullet shot{};
        for (int i = 0; i < interval + 80 && firstShot < 0; ++i) {
            const RoutineFrame& f = h.RunFrame();
            for (const EnemyBullet& b : f.bullets) {
                if (b.kind == 16) {
                    firstShot = f.frame;
                    shot = b;
                }
            }
        }
        ASSERT_GT(firstShot, 0) << "stage " << c.stageId;
        // A parameter starts it half way to its first shot; the hatch flaps for 40 frames.
        const int due = c.param != 0 ? interval - interval / 2 : interval;
        EXPECT_GE(firstShot, due + 40) << "stage " << c.stageId << " parameter " << c.param;
        EXPECT_LE(firstShot, due + 48) << "stage " << c.stageId << " parameter " << c.param;
        EXPECT_EQ(shot.moveAngle, c.angle);
        EXPECT_DOUBLE_EQ(shot.speed, BalanceBulletSpeed(2.0, 2));
        EXPECT_NEAR(shot.originX, RotatedOffsetX(400.0, -17.0, 0.0, c.angle), 0.01);
        EXPECT_NEAR(shot.originY, RotatedOffsetY(272.0, -17.0, 0.0, c.angle), 0.01);
    }
}

TEST(Area1WeatherTest, WaterfallHangsItsSegmentsAndRunsItsWater) {
    // The number of segments is the parameter less 1, kept within 0-40: parameter 3 gives 2, and
    // 60 is cut from 59 to 40.
    struct Case {
        short param;
        size_t segments;
    } const cases[] = {{0, 0}, {1, 0}, {3, 2}, {41, 40}, {60, 40}};
    for (const Case& c : cases) {
        RoutineHarness h;
        Enemy* e = h.Start(At(WaterfallKind, c.param));
        ASSERT_NE(e, nullptr);
        const RoutineFrame& f = h.RunFrame();
        ASSERT_EQ(f.parts.size(), c.segments) << "parameter " << c.param;
        EXPECT_EQ(f.enemy.y, 272.0 + 16.0);
        for (size_t i = 0; i < f.parts.size(); ++i) {
            EXPECT_EQ(f.parts[i].offsetY, 64.0 * (i + 1));
            // The segment at index parameter - 2 is the lowest. For 3 that is index 1 and for 41
            // index 39, but for 60 it would be 58, past the 40 that exist, so no segment there is
            // marked with 4.
            const bool lowest = c.param >= 2 && static_cast<int>(i) == c.param - 2;
            EXPECT_EQ(f.parts[i].work1, lowest ? 4 : 0) << "parameter " << c.param << " segment " << i;
        }
    }
    RoutineHarness h;
    Enemy* e = h.Start(At(WaterfallKind, 3));
    ASSERT_NE(e, nullptr);
    std::vector<int> frames;
    for (int i = 0; i < 14; ++i) {
        const RoutineFrame& f = h.RunFrame();
        // Repeats are dropped, so the list holds the order of the pictures whatever time each one
        // is shown. 14 frames have to give at least five entries, as the comparison below reads
        // the first five.
        if (frames.empty() || frames.back() != f.enemy.frame) frames.push_back(f.enemy.frame);
        EXPECT_EQ(f.parts[1].frame, f.enemy.frame % 4 + 4) << "the lowest segment shows pictures 4-7";
    }
    EXPECT_EQ(std::vector<int>(frames.begin(), frames.begin() + 5), (std::vector<int>{0, 3, 2, 1, 0}));
}

class RainStormTest : public ::testing::Test {
protected:
    Enemy* Start(short stageId) {
        RoutineSetup s = At(RainStormKind, 0, stageId);
        // 128 cells of 32 px make the map 4096 px wide, which leaves the player's later position
        // of 3300 inside it.
        s.mapWidth = 128;   // room to walk past the point where stage 3's storm ends
        Enemy* e = h.Start(s);
        SoundVolume = 50;
        SoundEffectHandles[46] = 1;
        return e;
    }
    const RoutineFrame& Frame() {
        // Without this, a cooldown left by one thunder could keep the next from being recorded,
        // and each strike is checked for its sound.
        std::memset(SoundCooldowns, 0, sizeof SoundCooldowns);
        return h.RunFrame();
    }
    RoutineHarness h;
};

TEST_F(RainStormTest, StormStrikesLightningWithThunderAndAnimatesTheChips) {
    Enemy* e = Start(1);
    ASSERT_NE(e, nullptr);
    Frame();
    EXPECT_EQ(StormLevel, 255);
    PlayerX = 3300.0;   // past the point that ends the storm of stage 3 only
    std::vector<int> strikes;
    int chipSteps = 0;
    std::vector<short> chipFrames;
    short lastChip = LightningFrame;
    for (int i = 0; i < 1200; ++i) {
        const RoutineFrame& f = Frame();
        // The flash stands at 255 just in the frame of a strike, so one strike is counted once.
        if (LightningFlashLevel == 255) {
            strikes.push_back(f.frame);
            EXPECT_NE(std::find(f.sounds.begin(), f.sounds.end(), 46), f.sounds.end()) << "thunder";
        }
        if (LightningFrame != lastChip) {
            ++chipSteps;
            if (chipFrames.size() < 8) chipFrames.push_back(LightningFrame);
        }
        lastChip = LightningFrame;
    }
    EXPECT_EQ(chipFrames, (std::vector<short>{1, 2, 3, 0, 1, 2, 3, 0})) << "the three lit frames, then the plain chips";
    // Even with the longest gaps the fourth strike comes by frame 65 + 3 x 255 = 830, well inside
    // the run.
    ASSERT_GE(strikes.size(), 4u);
    EXPECT_EQ(strikes[0], 65) << "the first strike after 64 frames";
    for (size_t i = 1; i < strikes.size(); ++i) {
        EXPECT_GE(strikes[i] - strikes[i - 1], 64);
        EXPECT_LE(strikes[i] - strikes[i - 1], 255);
    }
    // The 1200 frames of the loop divided by 6.
    EXPECT_EQ(chipSteps, 200) << "a chip step every 6 frames";
    EXPECT_EQ(e->phase, 0) << "outside stage 3 the storm never ends";
}

TEST_F(RainStormTest, InStageThreeTheStormEndsForGoodPastItsPoint) {
    Enemy* e = Start(3);
    ASSERT_NE(e, nullptr);
    Frame();
    PlayerX = 3300.0;
    Frame();
    EXPECT_EQ(e->phase, 1);
    EXPECT_EQ(TestAreaEventFlag(15), 1);
    int rainGone = -1;
    int skyFull = -1;
    int skyGone = -1;
    int lastChipStep = -1;
    short lastChip = LightningFrame;
    for (int i = 0; i < 1500 && skyGone < 0; ++i) {
        const RoutineFrame& f = Frame();
        EXPECT_NE(LightningFlashLevel, 255) << "no more strikes";
        // StormLevel runs from 255 down through 0 to -255 and then back to 0: above 0 it is the
        // rain, below 0 the sky. Zero is therefore met twice, and the second time is told apart by
        // skyFull being set already.
        if (rainGone < 0 && StormLevel == 0) rainGone = f.frame;
        if (skyFull < 0 && StormLevel == -255) skyFull = f.frame;
        if (skyFull > 0 && StormLevel == 0) skyGone = f.frame;
        if (LightningFrame != lastChip) lastChipStep = f.frame;
        lastChip = LightningFrame;
    }
    // The level drops to 254 in frame 2, the frame that ends the storm, and reaches 0 in frame
    // 256. The sky is then full at 511 and gone at 511 + 895 = 1406, before the loop's limit.
    EXPECT_EQ(rainGone - 2, 254) << "the rain fades over 255 frames";
    EXPECT_EQ(skyFull - rainGone, 255);
    EXPECT_EQ(skyGone - skyFull, 640 + 255) << "held for 640 frames, then fading";
    EXPECT_EQ(e->phase, 4);
    EXPECT_EQ(LightningFrame, 0) << "the chips come to rest";
    EXPECT_LT(lastChipStep, skyFull);
    // Another storm of the area stays away from now on.
    RoutineHarness again;
    Enemy* next = again.Start(At(RainStormKind, 0, 3));
    ASSERT_NE(next, nullptr);
    // Flag and level are written after Start so that they hold when the routine first runs. A
    // storm that did start would raise the level to 255 in that frame, so a level still at 0 shows
    // that it did nothing before it was freed.
    SetAreaEventFlag(15);
    StormLevel = 0;
    again.RunFrame();
    EXPECT_EQ(next->state, StateFree);
    EXPECT_EQ(StormLevel, 0);
}

}  // namespace
