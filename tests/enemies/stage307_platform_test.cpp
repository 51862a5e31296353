// The sinking platform of stage 307 through whole game frames: it waits 128
// frames, sinks 288 px at 0.8 px per frame, waits while the boss lives, rises
// at 1.6 px per frame once it is gone and stays up; with the boss beaten
// before, it never moves.
#include <gtest/gtest.h>

#include "state/progress.h"
#include "support/routine_harness.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int PlatformCode = 31 + 64 * 1;
constexpr short BossFlag = 2;
constexpr double StartY = 320.0;

struct Bench {
    RoutineHarness h;
    Enemy* Start() {
        RoutineSetup s;
        s.kindCode = PlatformCode;
        s.area = 4;
        s.stageId = 307;
        s.x = 448;
        s.y = StartY;
        s.playerX = 100;
        s.playerY = 200;
        s.mapWidth = 64;
        s.mapHeight = 40;
        return h.Start(s);
    }
    void Step() {
        PlayerInvulnerableTimer = 64;
        h.RunFrame();
    }
};

TEST(Stage307Platform, SetsUpAsAnUnhurtSolidWithItsStops) {
    Bench b;
    Enemy* p = b.Start();
    b.Step();
    ASSERT_EQ(p->state, StateActive);
    EXPECT_DOUBLE_EQ(p->radius, 144.0);
    EXPECT_EQ(p->hitMode, HitNone);
    EXPECT_EQ(p->hitPoints, -1);
    EXPECT_EQ(p->boxHalfWidth, 144);
    EXPECT_EQ(p->boxTop, 16);
    EXPECT_EQ(p->boxBottom, 16);
    EXPECT_EQ(p->solidType, SolidBlock);
    EXPECT_DOUBLE_EQ(p->activationMarginX, -1.0);
    EXPECT_DOUBLE_EQ(p->activationMarginY, -1.0);
    EXPECT_DOUBLE_EQ(p->work0, StartY + 288);
    EXPECT_DOUBLE_EQ(p->work1, StartY);
    EXPECT_EQ(p->phase, 0);
}

TEST(Stage307Platform, SinksAfter128FramesAt0Point8WaitsForTheBossThenRisesAt1Point6AndStaysUp) {
    Bench b;
    Enemy* p = b.Start();
    BossCounter = 2;
    b.Step();   // setup
    // The first move down comes in the 130th frame after the setup.
    int firstMove = -1;
    int downAt = -1;
    for (int i = 1; i <= 600 && downAt < 0; ++i) {
        const double y = p->y;
        b.Step();
        if (firstMove < 0 && p->y != y) {
            firstMove = i;
            EXPECT_NEAR(p->y - y, 0.8, 1e-9);
        } else if (firstMove > 0 && p->phase == 1) {
            EXPECT_NEAR(p->y - y, 0.8, 1e-9) << i;
        }
        if (p->phase == 2) downAt = i;
    }
    EXPECT_EQ(firstMove, 130);
    // 288 px at 0.8 per frame: the 360th move ends a rounding short of the
    // stop, the 361st reaches it.
    EXPECT_EQ(downAt - firstMove + 1, 361);
    EXPECT_DOUBLE_EQ(p->y, StartY + 288);
    for (int i = 0; i < 200; ++i) b.Step();
    EXPECT_DOUBLE_EQ(p->y, StartY + 288) << "it waits while the boss lives";
    EXPECT_EQ(p->phase, 2);
    // The boss counted out.
    BossCounter = 1;
    int topAt = -1;
    int moves = 0;
    for (int i = 1; i <= 400 && topAt < 0; ++i) {
        const double y = p->y;
        b.Step();
        if (p->y != y) {
            ++moves;
            if (p->y != StartY) { EXPECT_NEAR(y - p->y, 1.6, 1e-9) << i; }
        }
        if (p->y == StartY) topAt = i;
    }
    ASSERT_GT(topAt, 0);
    EXPECT_EQ(moves, 180);   // 288 / 1.6
    for (int i = 0; i < 100; ++i) b.Step();
    EXPECT_DOUBLE_EQ(p->y, StartY) << "it stays at the top";
    EXPECT_DOUBLE_EQ(p->velocityY, 0.0);
}

TEST(Stage307Platform, NeverMovesWhenTheBossWasBeatenBefore) {
    Bench b;
    Enemy* p = b.Start();
    SetAreaEventFlag(BossFlag);
    BossCounter = 0;
    b.Step();
    EXPECT_EQ(p->phase, 4);
    for (int i = 0; i < 700; ++i) b.Step();
    EXPECT_DOUBLE_EQ(p->y, StartY);
    EXPECT_EQ(p->phase, 4);
}

}  // namespace
