// The popup turret of area 6: bursts of eight shots from the small turret's
// gun, a homing missile from the large turret's launcher, twice the common
// turret's hit points, through whole game frames.
#include <gtest/gtest.h>

#include <vector>

#include "state/difficulty.h"
#include "support/routine_harness.h"
#include "world/angles.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int TurretCode = 64 + 27;
constexpr int AimedShotKind = 1;
constexpr int HomingMissileKind = 0;

RoutineSetup Turret(short param, short difficulty, int angle = 0) {
    RoutineSetup s;
    s.kindCode = TurretCode;
    s.param = param;
    s.x = 200.0;
    s.y = 240.0;
    s.angle = angle;
    s.area = 6;
    s.stageId = 505;
    s.difficulty = difficulty;
    s.playerX = 600.0;
    s.playerY = 288.0;
    s.floorRow = 10;
    s.startOffset = 3;   // slot 195: not a fifth slot
    return s;
}

const RoutineFrame& Step(RoutineHarness& h) {
    PlayerInvulnerableTimer = 64;
    return h.RunFrame();
}

int NewShots(const RoutineFrame& f, std::vector<double>* angles) {
    int n = 0;
    for (const EnemyBullet& b : f.bullets) {
        if (b.kind != AimedShotKind || b.age != 1) continue;
        ++n;
        if (angles != nullptr) angles->push_back(b.moveAngle);
    }
    return n;
}

TEST(Area6PopupTurretTest, SetsUpWithTwiceTheCommonHitPointsAndItsOwnParts) {
    struct Case {
        short param;
        int hitPoints;
        short circleRadius, circleX;
        double radius, outX;
        int gunSub, coverSub;
    } const cases[] = {{0, 180, 16, -3, 16.0, 208.0, 0, 1}, {1, 540, 20, -15, 32.0, 224.0, 2, 3},
                       {5, 540, 20, -15, 32.0, 224.0, 2, 3}};
    for (const Case& c : cases) {
        RoutineHarness h;
        Enemy* e = h.Start(Turret(c.param, 1));
        ASSERT_NE(e, nullptr);
        const RoutineFrame& f = Step(h);
        EXPECT_EQ(f.enemy.hitPoints, c.hitPoints) << "parameter " << c.param;
        EXPECT_EQ(f.enemy.maxHitPoints, c.hitPoints);
        EXPECT_EQ(f.enemy.circleRadius[0], c.circleRadius);
        EXPECT_EQ(f.enemy.circleOffsetX[0], c.circleX);
        EXPECT_EQ(f.enemy.radius, c.radius);
        EXPECT_EQ(f.enemy.work0, c.outX) << "out position";
        EXPECT_EQ(f.enemy.work2, c.outX - (c.param == 0 ? 40.0 : 56.0)) << "retracted position";
        ASSERT_EQ(f.parts.size(), 2u);
        EXPECT_EQ(f.parts[0].kind, 27);
        EXPECT_EQ(f.parts[0].frame, c.gunSub);
        EXPECT_EQ(f.parts[1].frame, c.coverSub);
    }
}

TEST(Area6PopupTurretTest, SmallTurretFiresBurstsOfEightShotsAlongOneAimAtTheScaledSpacing) {
    for (short difficulty = 0; difficulty <= 3; ++difficulty) {
        SCOPED_TRACE(testing::Message() << "difficulty " << difficulty);
        RoutineHarness h;
        ASSERT_NE(h.Start(Turret(0, difficulty)), nullptr);
        std::vector<int> frames;
        std::vector<double> angles;
        for (int i = 0; i < 400 && frames.size() < 9; ++i) {
            const RoutineFrame& f = Step(h);
            const int n = NewShots(f, &angles);
            EXPECT_LE(n, 1);
            if (n > 0) frames.push_back(f.frame);
        }
        ASSERT_EQ(frames.size(), 9u);
        const int spacing = BalanceFrames(10, 2);
        for (int k = 1; k < 8; ++k) EXPECT_EQ(frames[k] - frames[k - 1], spacing) << "shot " << k;
        for (int k = 1; k < 8; ++k) EXPECT_EQ(angles[k], angles[0]) << "the aim holds during a burst";
        // The next burst: the gun's interval counts from the last shot of the one
        // before; a burst starts in the frame its count reaches the interval, at
        // step 2, and fires whenever the step is a multiple of the spacing.
        EXPECT_EQ(frames[8] - frames[7], BalanceFrames(48, 0) + spacing - 2);
    }
}

TEST(Area6PopupTurretTest, LargeTurretLaunchesOneHomingMissileStraightOutOfTheWallAtItsInterval) {
    struct Case {
        short difficulty;
        int angle;
        double outX, outY;
    } const cases[] = {{0, 0, 224.0, 240.0}, {1, 0, 224.0, 240.0}, {2, 256, 200.0, 264.0}, {3, 0, 224.0, 240.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " angle " << c.angle);
        RoutineHarness h;
        ASSERT_NE(h.Start(Turret(1, c.difficulty, c.angle)), nullptr);
        std::vector<int> frames;
        Missile first{};
        for (int i = 0; i < 400 && frames.size() < 2; ++i) {
            const RoutineFrame& f = Step(h);
            for (const Missile& m : f.missiles) {
                if (m.kind != HomingMissileKind || m.age > 1) continue;
                if (frames.empty()) first = m;
                frames.push_back(f.frame);
            }
        }
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_EQ(frames[1] - frames[0], BalanceFrames(56, 0));
        EXPECT_NEAR(first.x, RotatedOffsetX(c.outX, 31.0, 0.0, c.angle), 4.0);
        EXPECT_NEAR(first.y, RotatedOffsetY(c.outY, 31.0, 0.0, c.angle), 4.0);
    }
}

TEST(Area6PopupTurretTest, DestroyedItPaysARewardAndReturnsWholeAfterTheScaledWait) {
    struct Case {
        short param;
        short difficulty;
        int hitPoints;
    } const cases[] = {{0, 1, 180}, {1, 2, 540}, {0, 3, 180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "parameter " << c.param << " difficulty " << c.difficulty);
        RoutineHarness h;
        Enemy* e = h.Start(Turret(c.param, c.difficulty));
        ASSERT_NE(e, nullptr);
        Step(h);
        e->state = StateDying;
        const RoutineFrame& dead = Step(h);
        EXPECT_EQ(dead.enemy.state, 4);
        EXPECT_GT(dead.effects, 0) << "an explosion";
        EXPECT_EQ(dead.enemy.x, dead.enemy.work2) << "back in the wall";
        const int wait = BalanceFrames(160, 1);
        int back = -1;
        for (int i = 0; i < wait + 10 && back < 0; ++i) {
            if (Step(h).enemy.state == StateActive) back = i + 1;
        }
        EXPECT_EQ(back, wait);
        EXPECT_EQ(e->hitPoints, c.hitPoints);
        EXPECT_EQ(e->phase, -1) << "it slides out again";
        // No shot and no missile while it slides out.
        for (int i = 0; i < 12; ++i) {
            const RoutineFrame& f = Step(h);
            EXPECT_EQ(NewShots(f, nullptr), 0);
            EXPECT_TRUE(f.missiles.empty());
        }
    }
}

}  // namespace
