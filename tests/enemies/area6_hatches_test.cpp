// The hatches of areas 5 and 6, the area 6 pod carrier and the hidden wall
// gun, through whole game frames with the player standing on a floor.
#include <gtest/gtest.h>

#include <vector>

#include "state/difficulty.h"
#include "support/routine_harness.h"
#include "world/angles.h"
#include "world/map_layers.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int CarrierHatchKind = 20;
constexpr int TrooperHatchKind = 22;
constexpr int HeavyTrooperHatchKind = 26;
constexpr int WallGunKind = 24;
constexpr int PodCarrierKind = 17;
constexpr int StraightShotKind = 16;

RoutineSetup At(int kind, short param, short area, short difficulty = 1, double x = 400.0) {
    RoutineSetup s;
    s.kindCode = 64 + kind;
    s.param = param;
    s.x = x;
    s.y = 272.0;
    s.area = area;
    s.stageId = static_cast<short>((area - 1) * 100 + 5);
    s.difficulty = difficulty;
    s.playerX = 600.0;
    s.playerY = 288.0;
    s.floorRow = 10;
    return s;
}

// The first enemy of band 2 (where hatches put what they let out), or none.
const Enemy* Released() {
    for (int i = EnemyBandStart[2]; i < EnemyBandEnd[2]; ++i) {
        if (EnemyPool[i].state != StateFree) return &EnemyPool[i];
    }
    return nullptr;
}

// Runs until something is released: the frame (counting the hatch's first as 1), or -1.
int FrameOfRelease(RoutineHarness& h, int limit) {
    for (int i = 0; i < limit; ++i) {
        PlayerInvulnerableTimer = 64;
        const RoutineFrame& f = h.RunFrame();
        if (Released() != nullptr) return f.frame;
    }
    return -1;
}

// A hatch opens at the end of its interval: three door frames of 3 frames, then
// the enemy 16 frames after the door is open.
int ReleaseFrame(int interval) { return interval + 1 + 9 + 16; }

struct HatchCase {
    int kind;
    short area;
    short difficulty;
    short param;
    int released;
    short inside;
};

TEST(Area56HatchTest, TrooperHatchesReleaseTheKindOfTheirParameterAtTheirInterval) {
    const HatchCase cases[] = {
        {TrooperHatchKind, 5, 1, 0, 0, 6},   {TrooperHatchKind, 5, 1, 1, 2, 7},  {TrooperHatchKind, 5, 3, 7, 2, 7},
        {TrooperHatchKind, 5, 0, 3, 2, 7},   {TrooperHatchKind, 6, 1, 0, 0, 6},  {TrooperHatchKind, 6, 1, 1, 2, 7},
        {TrooperHatchKind, 6, 2, 2, 8, 8},   {TrooperHatchKind, 6, 0, 1, 2, 7},  {TrooperHatchKind, 6, 0, 9, 8, 8},
        {HeavyTrooperHatchKind, 6, 1, 0, 1, 6}, {HeavyTrooperHatchKind, 6, 1, 1, 3, 7},
        {HeavyTrooperHatchKind, 6, 3, 2, 25, 8}, {HeavyTrooperHatchKind, 6, 0, 5, 25, 8},
    };
    for (const HatchCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " area " << c.area << " difficulty " << c.difficulty
                                        << " parameter " << c.param);
        RoutineHarness h;
        Enemy* e = h.Start(At(c.kind, c.param, c.area, c.difficulty));
        ASSERT_NE(e, nullptr);
        const RoutineFrame& first = h.RunFrame();
        ASSERT_EQ(first.parts.size(), 3u);
        EXPECT_EQ(first.parts[1].frame, c.inside) << "the picture of the enemy inside";
        EXPECT_EQ(first.enemy.hitMode, HitNone);
        EXPECT_EQ(first.enemy.collidable, 0);
        const int interval = BalanceFrames(160, 2);
        EXPECT_EQ(first.enemy.timer3, interval);
        // Style 1 lifts the hatch by 32, style 2 by 48; the area 5 hatch with parameter 0 moves right.
        EXPECT_EQ(first.enemy.y, 272.0 - (c.kind == HeavyTrooperHatchKind ? 48.0 : 32.0));
        EXPECT_EQ(first.enemy.x, c.area == 5 && c.param == 0 ? 416.0 : 400.0);
        EXPECT_EQ(FrameOfRelease(h, interval + 60), ReleaseFrame(interval));
        const Enemy* out = Released();
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out->kind, c.released);
        EXPECT_EQ(out->directionX, 1) << "toward the player on the right";
    }
}

TEST(Area56HatchTest, AreaSixTrooperHatchesAreSetOffTheirWallByTheirCellsSpawnMode) {
    struct Case {
        int kind;
        int thousands;
        double dx;
    } const cases[] = {{TrooperHatchKind, 0, 0.0},      {TrooperHatchKind, 1, 16.0},      {TrooperHatchKind, 2, -16.0},
                       {HeavyTrooperHatchKind, 1, 16.0}, {HeavyTrooperHatchKind, 2, -16.0}};
    for (const Case& c : cases) {
        RoutineHarness h;
        Enemy* e = h.Start(At(c.kind, 1, 6));
        ASSERT_NE(e, nullptr);
        e->mapColumn = 12;
        e->mapRow = 8;
        SpawnModeMap[8][12] = static_cast<short>(c.thousands * 1000 + 3);
        h.RunFrame();
        EXPECT_EQ(e->x, 400.0 + c.dx) << "kind " << c.kind << " spawn mode " << c.thousands * 1000;
    }
}

TEST(Area56HatchTest, CarrierHatchReleasesAPodCarrierWhileWithinTwiceItsRadiusOfTheView) {
    struct Case {
        short difficulty;
        double x;
        bool releases;
    } const cases[] = {{1, 400.0, true}, {3, 400.0, true}, {0, 896.0 + 220.0, true}, {1, 896.0 + 230.0, false},
                       {2, -220.0, true}, {1, -230.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " x " << c.x);
        RoutineHarness h;
        Enemy* e = h.Start(At(CarrierHatchKind, 0, 6, c.difficulty, c.x));
        ASSERT_NE(e, nullptr);
        const RoutineFrame& first = h.RunFrame();
        ASSERT_EQ(first.parts.size(), 2u);
        EXPECT_EQ(first.parts[0].frame, 4);
        EXPECT_EQ(first.parts[1].frame, 0);
        EXPECT_EQ(first.enemy.radius, 112.0);
        EXPECT_EQ(first.enemy.hitMode, HitNone);
        const int interval = BalanceFrames(320, 2);
        EXPECT_EQ(first.enemy.timer3, interval);
        const int at = FrameOfRelease(h, 2 * interval + 40);
        if (!c.releases) {
            EXPECT_EQ(at, -1) << "it waits whole intervals while too far off the view";
            continue;
        }
        EXPECT_EQ(at, ReleaseFrame(interval));
        const Enemy* out = Released();
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out->kind, PodCarrierKind);
        EXPECT_EQ(out->x, c.x);
        const RoutineFrame& after = h.Trace().back();
        EXPECT_EQ(after.parts[0].frame, 5) << "the open frame shows it empty";
        // It closes one door frame per 3 frames and shows its full picture again.
        h.RunFrames(4 + 9);
        EXPECT_EQ(h.Trace().back().parts[1].frame, 0);
        EXPECT_EQ(h.Trace().back().parts[0].frame, 4);
        EXPECT_EQ(h.Trace().back().enemy.phase, 0);
    }
}

TEST(Area56HatchTest, CarrierHatchStaysShutWhileItsPodCarrierLives) {
    RoutineHarness h;
    Enemy* e = h.Start(At(CarrierHatchKind, 0, 6));
    ASSERT_NE(e, nullptr);
    e->mapColumn = 12;
    e->mapRow = 8;
    const int interval = BalanceFrames(320, 2);
    ASSERT_EQ(FrameOfRelease(h, interval + 40), ReleaseFrame(interval));
    // The released carrier is bound to the hatch's cell and keeps its respawn timer set.
    for (int i = 0; i < 3 * interval; ++i) {
        PlayerInvulnerableTimer = 64;
        h.RunFrame();
        EXPECT_NE(h.Trace().back().enemy.phase, 1) << "frame " << h.Trace().back().frame;
    }
    int carriers = 0;
    for (int i = EnemyBandStart[2]; i < EnemyBandEnd[2]; ++i) carriers += EnemyPool[i].state != StateFree ? 1 : 0;
    EXPECT_EQ(carriers, 1);
}

TEST(Area6PodCarrierTest, InAreaSixItNeverRestsOffTheViewAndKeepsBobbingAndFiring) {
    struct Case {
        short area;
        double margin;
    } const cases[] = {{6, -1.0}, {1, 0.0}};
    for (const Case& c : cases) {
        RoutineHarness h;
        RoutineSetup s = At(PodCarrierKind, 0, 6);
        s.area = c.area;
        s.x = 2000.0;   // far off the view
        s.y = 150.0;
        s.mapWidth = 80;
        Enemy* e = h.Start(s);
        ASSERT_NE(e, nullptr);
        h.RunFrame();
        if (c.area != 6) {
            EXPECT_NE(e->activationMarginX, -1.0) << "only in area 6";
            continue;
        }
        EXPECT_EQ(e->activationMarginX, -1.0);
        EXPECT_EQ(e->activationMarginY, -1.0);
        EXPECT_EQ(e->partCountB, 6);
        const double y0 = e->y;
        h.RunFrames(20);
        EXPECT_EQ(e->state, StateActive);
        EXPECT_NE(e->y, y0) << "the bob runs on far off the view";
    }
}

TEST(Area6WallGunTest, HiddenWallGunsFireAlongTheirAngleHalfAnIntervalApartEvenFarOffTheView) {
    struct Case {
        short difficulty;
        int angle;
        double x;
    } const cases[] = {{1, 0, 400.0}, {3, 512, 3000.0}, {0, 256, 400.0}, {2, 768, 2800.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " angle " << c.angle << " x " << c.x);
        RoutineHarness h;
        RoutineSetup s = At(WallGunKind, 0, 6, c.difficulty, c.x);
        s.angle = c.angle;
        s.mapWidth = 128;
        Enemy* first = h.Start(s);
        ASSERT_NE(first, nullptr);
        Enemy* second = CreateEnemy(64 + WallGunKind, 1, c.x, 320.0, c.angle, -1, -1, 0, 0);
        ASSERT_NE(second, nullptr);
        const int interval = BalanceFrames(200, 2);
        std::vector<int> firstShots, secondShots;
        EnemyBullet shot{};
        for (int i = 0; i < 2 * interval + 2; ++i) {
            PlayerInvulnerableTimer = 64;
            const RoutineFrame& f = h.RunFrame();
            EXPECT_EQ(f.enemy.frame, -1) << "never drawn";
            EXPECT_EQ(f.enemy.hitMode, HitNone);
            for (const EnemyBullet& b : f.bullets) {
                if (b.kind != StraightShotKind || b.age != 1) continue;
                (b.originY < 296.0 ? firstShots : secondShots).push_back(f.frame);
                if (b.originY < 296.0) shot = b;
            }
        }
        ASSERT_EQ(firstShots.size(), 2u);
        ASSERT_EQ(secondShots.size(), 2u);
        EXPECT_EQ(firstShots[0], interval + 1);
        EXPECT_EQ(firstShots[1], 2 * interval + 1);
        EXPECT_EQ(firstShots[0] - secondShots[0], interval / 2) << "half an interval out of step";
        EXPECT_EQ(secondShots[1] - secondShots[0], interval);
        EXPECT_EQ(shot.moveAngle, c.angle);
        EXPECT_DOUBLE_EQ(shot.speed, BalanceBulletSpeed(2.0, 2));
        EXPECT_NEAR(shot.originX, RotatedOffsetX(c.x, -17.0, 0.0, c.angle), 0.01);
        EXPECT_NEAR(shot.originY, RotatedOffsetY(272.0, -17.0, 0.0, c.angle), 0.01);
    }
}

}  // namespace
