// The spread trooper of area 6: the rifle trooper's body and walk, with a
// spread of three small shots, through whole game frames.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "state/difficulty.h"
#include "support/routine_harness.h"
#include "world/angles.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int SpreadTrooperCode = 64 + 25;
constexpr int SmallShotKind = 5;

RoutineSetup Trooper(double x, double playerX, short difficulty, short startOffset) {
    RoutineSetup s;
    s.kindCode = SpreadTrooperCode;
    s.x = x;
    s.y = 260.0;
    s.area = 6;
    s.stageId = 505;
    s.difficulty = difficulty;
    s.playerX = playerX;
    s.playerY = 288.0;
    s.floorRow = 10;
    s.startOffset = startOffset;
    return s;
}

std::vector<EnemyBullet> NewShots(const RoutineFrame& f) {
    std::vector<EnemyBullet> out;
    for (const EnemyBullet& b : f.bullets) {
        if (b.kind == SmallShotKind && b.age == 1) out.push_back(b);
    }
    return out;
}

TEST(Area6SpreadTrooperTest, HasTheRifleTroopersBody) {
    RoutineHarness h;
    ASSERT_NE(h.Start(Trooper(400.0, 600.0, 1, 0)), nullptr);
    const RoutineFrame& f = h.RunFrame();
    EXPECT_EQ(f.enemy.hitPoints, 96);
    EXPECT_EQ(f.enemy.maxHitPoints, 96);
    EXPECT_EQ(f.enemy.radius, 48.0);
    EXPECT_EQ(f.enemy.circleRadius[0], 18);
    EXPECT_EQ(f.enemy.circleOffsetY[0], -14);
    EXPECT_EQ(f.enemy.circleRadius[1], 22);
    EXPECT_EQ(f.enemy.circleRadius[2], 22);
    EXPECT_EQ(f.enemy.circleOffsetY[2], 20);
    EXPECT_EQ(f.enemy.boxTop, 24);
    EXPECT_EQ(f.enemy.boxBottom, 48);
    EXPECT_EQ(f.enemy.y, 320.0 - 48.0) << "set on the floor below";
    ASSERT_EQ(f.parts.size(), 1u);
    EXPECT_EQ(f.parts[0].kind, 25);
}

TEST(Area6SpreadTrooperTest, FiresThreeShotsInOneFrameAtItsIntervalOnEveryDifficulty) {
    struct Case {
        short difficulty;
        short startOffset;   // from band 1's start (192): an ordinary slot (195) or a fifth one (194)
        double playerX;
        int base;
    } const cases[] = {
        {0, 3, 600.0, 48}, {1, 3, 600.0, 48}, {2, 3, 200.0, 48}, {3, 3, 600.0, 48},
        {1, 2, 600.0, 24}, {2, 2, 200.0, 24}, {3, 2, 600.0, 32}, {0, 2, 200.0, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " slot offset " << c.startOffset
                                        << " player x " << c.playerX);
        RoutineHarness h;
        Enemy* e = h.Start(Trooper(400.0, c.playerX, c.difficulty, c.startOffset));
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->slot % 5, c.startOffset == 2 ? 4 : 0);
        const int interval = BalanceFrames(c.base, 0);
        int attackStart = -1;
        int fired = -1;
        std::vector<EnemyBullet> shots;
        double trooperX = 0, trooperY = 0;
        for (int i = 0; i < interval + 120 && fired < 0; ++i) {
            PlayerInvulnerableTimer = 64;
            const RoutineFrame& f = h.RunFrame();
            if (attackStart < 0 && f.enemy.phase > 0) attackStart = f.frame;
            shots = NewShots(f);
            if (!shots.empty()) {
                fired = f.frame;
                trooperX = f.enemy.x;
                trooperY = f.enemy.y;
                EXPECT_EQ(f.enemy.frame, 22) << "it fires with the rifle raised";
                EXPECT_EQ(f.enemy.timer, 33) << "at count 32 of the raised rifle (raised again at the end of the frame)";
            }
        }
        ASSERT_GT(attackStart, 0);
        EXPECT_EQ(attackStart, interval + 1) << "the attack starts when the interval has passed";
        ASSERT_GT(fired, 0);
        ASSERT_EQ(shots.size(), 3u) << "all three in the same frame";
        const short side = c.playerX > 400.0 ? 1 : -1;
        const double mx = trooperX + 32 * side, my = trooperY - 4;
        const int a = side > 0 ? 0 : 512;
        struct Expect {
            double x, y;
            int angle;
        } const want[3] = {{mx - 2 * side, my + 7 * side, (a + 32) % 1024},
                           {mx - 2 * side, my - 7 * side, (a + 1024 - 32) % 1024},
                           {mx, my, a}};
        for (const Expect& w : want) {
            bool found = false;
            for (const EnemyBullet& b : shots) {
                if (static_cast<int>(b.moveAngle) != w.angle) continue;
                found = true;
                EXPECT_NEAR(b.originX, w.x, 0.01) << "angle " << w.angle;
                EXPECT_NEAR(b.originY, w.y, 0.01) << "angle " << w.angle;
                EXPECT_DOUBLE_EQ(b.speed, BalanceBulletSpeed(4.0, 0));
            }
            EXPECT_TRUE(found) << "a shot at angle " << w.angle;
        }
    }
}

TEST(Area6SpreadTrooperTest, OnBothSidesTheAngledShotsStartOnTheSideTheyHeadToAndSpread) {
    for (double playerX : {150.0, 650.0}) {
        RoutineHarness h;
        ASSERT_NE(h.Start(Trooper(400.0, playerX, 1, 0)), nullptr);
        std::vector<EnemyBullet> shots;
        for (int i = 0; i < 200 && shots.empty(); ++i) {
            PlayerInvulnerableTimer = 64;
            shots = NewShots(h.RunFrame());
        }
        ASSERT_EQ(shots.size(), 3u);
        const EnemyBullet* up = nullptr;    // the shot angled +32
        const EnemyBullet* down = nullptr;  // the shot angled -32
        for (const EnemyBullet& b : shots) {
            const int a = static_cast<int>(b.moveAngle);
            if (a == 32 || a == 544) up = &b;
            if (a == 992 || a == 480) down = &b;
        }
        ASSERT_NE(up, nullptr);
        ASSERT_NE(down, nullptr);
        const double gapAtStart = up->originY - down->originY;
        const double gapAhead = (up->originY + 16 * SinAt(up->moveAngle) * up->speed) -
                                (down->originY + 16 * SinAt(down->moveAngle) * down->speed);
        // The shot angled +32 heads down on the right and up on the left, and
        // starts 7 px to that side of the muzzle: mirror images of one spread.
        if (playerX < 400.0) {
            EXPECT_LT(gapAtStart, 0.0);
            EXPECT_LT(gapAhead, gapAtStart);
        } else {
            EXPECT_GT(gapAtStart, 0.0);
            EXPECT_GT(gapAhead, gapAtStart);
        }
        EXPECT_NEAR(std::fabs(gapAtStart), 14.0, 0.01);
    }
}

TEST(Area6SpreadTrooperTest, DiesWithASmallExplosionAndARewardAndIsKnockedDown) {
    RoutineHarness h;
    Enemy* e = h.Start(Trooper(400.0, 600.0, 1, 0));
    ASSERT_NE(e, nullptr);
    h.RunFrame();
    e->state = StateDying;
    const RoutineFrame& f = h.RunFrame();
    EXPECT_GT(f.effects, 0);
    EXPECT_GE(f.enemy.state, 4) << "knocked down";
    EXPECT_EQ(f.enemy.frame, 23);
}

}  // namespace
