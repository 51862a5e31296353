// The seeker shot and the trail of stage 213 through whole game frames: the
// shot slows to a stop, turns to the player's head and speeds up to four
// times its fired speed, leaving a trail puff on every second frame that
// hurts where it was left for 18 frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "state/difficulty.h"
#include "state/input.h"
#include "support/routine_harness.h"
#include "world/angles.h"
#include "world/enemy_helpers.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int SeekerKind = 20;
constexpr int TrailKind = 21;
constexpr int SoundGrenadeLaunch = 30;

RoutineSetup OnStage213(short difficulty) {
    RoutineSetup s;
    s.kindCode = 64 + 5;   // any enemy, far off the view, to hold the harness
    s.x = 5000;
    s.y = 100;
    s.area = 3;
    s.stageId = 213;
    s.difficulty = difficulty;
    s.playerX = 100.0;
    s.playerY = 380.0;
    s.floorRow = 13;
    return s;
}

const RoutineFrame& Step(RoutineHarness& h) {
    PlayerInvulnerableTimer = 100;
    ScriptedInputMode = 1;
    const RoutineFrame& f = h.RunFrame();
    ScriptedInputMode = 0;
    return f;
}

TEST(Stage213SeekerShotTest, ItStopsTurnsToThePlayersHeadAndSpeedsUpToFourTimesItsBalancedSpeed) {
    for (short d = 0; d < 4; ++d) {
        SCOPED_TRACE(d);
        RoutineHarness h;
        ASSERT_NE(h.Start(OnStage213(d)), nullptr);
        TurnSoundsOn();
        // Far to the right of the player and a little above his head, so that it
        // reaches its top speed before it comes near him or the floor.
        EnemyBullet* b = FireEnemyBullet(SeekerKind, 1, 1, 0, 0, 860, 300, 2.0, 768, 256.0, 0.0);
        ASSERT_NE(b, nullptr);
        const double v = BalanceBulletSpeed(2.0, 2);
        const RoutineFrame& setup = Step(h);
        EXPECT_TRUE(Sounded(setup, SoundGrenadeLaunch));
        EXPECT_EQ(b->circleRadius[0], 12);
        EXPECT_EQ(b->radius, 24.0);
        EXPECT_EQ(b->damage, 90);
        EXPECT_DOUBLE_EQ(b->extra, 4 * v);
        EXPECT_DOUBLE_EQ(b->speed, v / 2);
        EXPECT_EQ(b->y, 300.0) << "it does not move in its first frame";
        double speed = v / 2, y = 300.0;
        int stopped = 0;
        for (int n = 1; n <= 40 && stopped == 0; ++n) {
            Step(h);
            y -= speed;
            speed = Approach(speed, v / 32, 0.0);
            ASSERT_NEAR(b->y, y, 1e-9) << n;
            ASSERT_NEAR(b->speed, speed, 1e-12) << n;
            if (b->param == 1) stopped = n;
        }
        EXPECT_GE(stopped, 16) << "half its speed, lost by a 32nd of it a frame";
        EXPECT_LE(stopped, 17);
        const double headX = PlayerHeadX(), headY = PlayerHeadAimY();
        Step(h);
        EXPECT_EQ(b->param, 2);
        EXPECT_EQ(b->moveAngle, AngleBetween(b->x, b->y, headX, headY)) << "aimed at the player's head";
        // It speeds up by a 32nd of its top speed a frame, no further than the top speed.
        double top = 0.0;
        for (int n = 0; n < 200 && b->state == StateActive && b->kind == SeekerKind; ++n) {
            const double before = b->speed;
            Step(h);
            if (b->state != StateActive) break;
            EXPECT_NEAR(b->speed, std::min(4 * v, before + v / 32), 1e-12);
            top = b->speed;
        }
        EXPECT_DOUBLE_EQ(top, 4 * v) << "its top speed";
    }
}

TEST(Stage213SeekerShotTest, ItLeavesATrailOnEverySecondFrameThatHurtsForEighteenFrames) {
    RoutineHarness h;
    ASSERT_NE(h.Start(OnStage213(1)), nullptr);
    EnemyBullet* b = FireEnemyBullet(SeekerKind, 1, 1, 0, 0, 600, 200, 2.0, 768, 256.0, 0.0);
    ASSERT_NE(b, nullptr);
    const int seekerSlot = b->slot;
    std::vector<int> made;
    std::vector<int> lifetimes;
    std::vector<int> born(EnemyBulletPoolSize, -1);
    for (int n = 1; n <= 60; ++n) {
        const int ageBefore = b->age;
        const RoutineFrame& f = Step(h);
        for (const EnemyBullet& t : f.bullets) {
            if (t.kind != TrailKind) continue;
            if (born[t.slot] < 0) {
                born[t.slot] = n;
                made.push_back(ageBefore);
                EXPECT_EQ(t.damage, 90);
                EXPECT_EQ(t.circleRadius[0], 12);
                EXPECT_EQ(t.mapTest, 0);
                EXPECT_EQ(t.frame, 0);
            }
        }
        for (int s = 0; s < EnemyBulletPoolSize; ++s) {
            if (born[s] >= 0 && EnemyBulletPool[s].state == StateFree) {
                lifetimes.push_back(n - born[s]);
                born[s] = -1;
            }
        }
        ASSERT_EQ(EnemyBulletPool[seekerSlot].kind, SeekerKind);
    }
    ASSERT_GE(made.size(), 25u);
    for (size_t i = 0; i < made.size(); ++i) EXPECT_EQ(made[i] % 2, 0) << "on even ages of the shot";
    EXPECT_EQ(made[0], 2) << "from the first even age after its setup";
    ASSERT_GE(lifetimes.size(), 10u);
    for (int life : lifetimes) EXPECT_EQ(life, 18);
}

}  // namespace
