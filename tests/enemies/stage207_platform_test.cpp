// The sinking platforms of stage 207 through whole game frames: they wait 128
// frames, sink 96 px at 0.8 a frame, stay down while the boss lives and rise
// at 1.6 a frame once it is gone; after the fight they stay up.
#include <gtest/gtest.h>

#include <cmath>

#include "state/input.h"
#include "state/progress.h"
#include "support/routine_harness.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int PlatformCode = 64 + 31;

RoutineSetup Platform() {
    RoutineSetup s;
    s.kindCode = PlatformCode;
    s.x = 400;
    s.y = 300;
    s.area = 3;
    s.stageId = 207;
    s.playerX = 100.0;
    s.playerY = 100.0;
    return s;
}

const RoutineFrame& Step(RoutineHarness& h) {
    PlayerInvulnerableTimer = 100;
    ScriptedInputMode = 1;
    const RoutineFrame& f = h.RunFrame();
    ScriptedInputMode = 0;
    return f;
}

TEST(Stage207PlatformTest, ItWaitsSinksNinetySixPixelsWhileTheBossLivesAndRisesOnceItIsGone) {
    RoutineHarness h;
    Enemy* p = h.Start(Platform());
    ASSERT_NE(p, nullptr);
    BossCounter = 2;   // the boss and its gate
    const RoutineFrame& setup = Step(h);
    EXPECT_EQ(setup.enemy.solidType, SolidBlock);
    EXPECT_EQ(setup.enemy.radius, 96.0);
    EXPECT_EQ(setup.enemy.boxHalfWidth, 96);
    EXPECT_EQ(setup.enemy.boxTop, 48);
    EXPECT_EQ(setup.enemy.boxBottom, 48);
    EXPECT_EQ(setup.enemy.hitMode, HitNone);
    EXPECT_EQ(setup.enemy.x, 416.0);
    EXPECT_EQ(setup.enemy.work0, 396.0);
    EXPECT_EQ(setup.enemy.work1, 300.0);
    int sinking = 0, firstMove = 0, down = 0;
    double lastY = 300.0;
    for (int n = 2; n <= 400 && down == 0; ++n) {
        const RoutineFrame& f = Step(h);
        if (sinking == 0 && f.enemy.phase == 1) sinking = n;
        if (firstMove == 0 && f.enemy.y != 300.0) firstMove = n;
        if (f.enemy.phase == 2) {
            down = n;
            EXPECT_EQ(f.enemy.y, 396.0);
            EXPECT_EQ(f.enemy.velocityY, 0.0);
        } else if (firstMove != 0) {
            EXPECT_NEAR(f.enemy.y - lastY, 0.8, 1e-9) << n;
        }
        lastY = f.enemy.y;
    }
    // Registered as a solid enemy in its setup, it also takes its first step in
    // that frame's solid pass: the wait counts frames 1 to 129.
    EXPECT_EQ(sinking, 129) << "after 128 frames of waiting";
    EXPECT_EQ(firstMove, 131) << "its velocity applies from the next frame";
    EXPECT_NEAR(down - firstMove, 120, 1) << "96 px at 0.8";
    for (int n = 0; n < 100; ++n) EXPECT_EQ(Step(h).enemy.y, 396.0) << "down while the boss lives";
    BossCounter = 1;   // only the gate is left
    EXPECT_EQ(Step(h).enemy.phase, 3);
    Step(h);
    lastY = p->y;
    int up = 0;
    for (int n = 0; n < 100 && up == 0; ++n) {
        const RoutineFrame& f = Step(h);
        if (f.enemy.y == 300.0) {
            up = n;
        } else {
            EXPECT_NEAR(f.enemy.y - lastY, -1.6, 1e-9);
        }
        lastY = f.enemy.y;
    }
    EXPECT_NEAR(up, 60, 1) << "96 px at 1.6";
    for (int n = 0; n < 20; ++n) EXPECT_EQ(Step(h).enemy.y, 300.0) << "and it stays up";
}

TEST(Stage207PlatformTest, AfterTheFightItStaysUp) {
    RoutineHarness h;
    Enemy* p = h.Start(Platform());
    ASSERT_NE(p, nullptr);
    SetAreaEventFlag(7);
    BossCounter = 2;
    EXPECT_EQ(Step(h).enemy.phase, 4);
    for (int n = 0; n < 400; ++n) ASSERT_EQ(Step(h).enemy.y, 300.0);
}

}  // namespace
