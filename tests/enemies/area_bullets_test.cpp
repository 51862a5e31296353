// The area bullets of areas 1, 5 and 6 in flight: whole game frames through
// the real dispatch, with the bullets fired as their firers fire them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/routine_harness.h"
#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr int FloorRow = 8;   // its top at y 256, where the player stands
constexpr double FloorY = FloorRow * 32;
constexpr int StraightKind = 16;
constexpr int SmallKind = 17;
constexpr int GrenadeKind = 18;
constexpr int StopAndAimKind = 17;

class AreaBulletsTest : public ::testing::Test {
protected:
    RoutineHarness h;

    // An enemy kind with no routine in the area holds the stage open.
    void Begin(short area, short difficulty = 1) {
        RoutineSetup s;
        s.kindCode = 64 + (area == 1 ? 26 : 29);
        s.area = area;
        s.stageId = area == 1 ? 18 : area * 100 - 99;
        s.difficulty = difficulty;
        s.floorRow = FloorRow;
        s.x = 800;
        s.y = 100;
        s.playerX = 200;
        s.playerY = FloorY - 32;
        Enemy* holder = h.Start(s);
        ASSERT_NE(holder, nullptr);
        holder->state = StateActive;
        TurnSoundsOn();
    }
    static EnemyBullet* Fire(int kind, double x, double y, double speed, double angle, double margin,
                             short param = 0) {
        return FireEnemyBullet(kind, 0, 1, 0, param, x, y, speed, angle, margin, 0);
    }
};

TEST_F(AreaBulletsTest, EachKindStartsWithItsSoundCircleRadiusDamageAndRange) {
    struct Case {
        short area;
        int kind;
        int sound;
        short hitRadius;
        double radius;
        int damage;
        bool keepsAngle;
        double margin;   // fired with 100
    } const cases[] = {
        {1, StraightKind, 28, 3, 16, 60, true, -1},   {6, StraightKind, 28, 3, 16, 60, true, -1},
        {5, StraightKind, 28, 5, 32, 75, true, 100},  {5, SmallKind, 27, 4, 20, 70, false, 100},
        {5, GrenadeKind, 30, 4, 20, 70, false, 240},  {6, StopAndAimKind, 28, 3, 16, 70, true, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "area " << c.area << " kind " << c.kind);
        Begin(c.area);
        ASSERT_NE(Fire(c.kind, 600, 100, 1, 300, 100), nullptr);
        const RoutineFrame& f = h.RunFrame();
        ASSERT_EQ(f.bullets.size(), 1u);
        const EnemyBullet& b = f.bullets[0];
        EXPECT_EQ(b.state, StateActive);
        EXPECT_TRUE(Sounded(f, c.sound));
        EXPECT_EQ(b.circleRadius[0], c.hitRadius);
        EXPECT_EQ(b.circleOffsetX[0], 0);
        EXPECT_DOUBLE_EQ(b.radius, c.radius);
        EXPECT_EQ(b.damage, c.damage);
        EXPECT_EQ(b.angle, c.keepsAngle ? 300 : 0);
        EXPECT_DOUBLE_EQ(b.margin, c.margin);
    }
}

TEST_F(AreaBulletsTest, StraightShotsFlyWithFramesFourToSevenAndDieThroughEightToEleven) {
    struct Case { short area; int kind; } const cases[] = {{1, StraightKind}, {5, StraightKind}, {5, SmallKind}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "area " << c.area << " kind " << c.kind);
        Begin(c.area);
        // Straight down toward the floor, 4 px a frame.
        EnemyBullet* shot = Fire(c.kind, 400, 160, 4, 256, 100);
        ASSERT_NE(shot, nullptr);
        const int slot = shot->slot;
        h.RunFrames(40);
        const int flight[] = {4, 4, 5, 5, 6, 6, 7, 7, 4, 4, 5};
        for (int f = 1; f <= 11; ++f) {
            SCOPED_TRACE(f);
            const EnemyBullet* b = h.BulletAfter(f, slot);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->frame, flight[f - 1]);
            EXPECT_DOUBLE_EQ(b->y, 160 + 4 * (f - 1));
        }
        // It meets the floor at 256 and dies through frames 8-11.
        int dyingAt = -1, freeAt = -1;
        std::vector<int> deathFrames;
        for (int f = 12; f <= 40; ++f) {
            const EnemyBullet* b = h.BulletAfter(f, slot);
            if (b == nullptr) {
                freeAt = f;
                break;
            }
            // The bullet dispatcher makes it Dying after its routine ran: the pictures follow.
            if (b->state == StateDying) {
                if (dyingAt >= 0) deathFrames.push_back(b->frame);
                if (dyingAt < 0) dyingAt = f;
            }
        }
        ASSERT_GT(dyingAt, 0);
        ASSERT_GT(freeAt, dyingAt);
        ASSERT_FALSE(deathFrames.empty());
        EXPECT_EQ(deathFrames.front(), 8);
        for (size_t i = 1; i < deathFrames.size(); ++i) EXPECT_GE(deathFrames[i], deathFrames[i - 1]);
        EXPECT_EQ(deathFrames.back(), 11);
        EXPECT_LE(freeAt - dyingAt, 4 * 3 + 1);
    }
}

TEST_F(AreaBulletsTest, OnlyTheAreaOneShotOutlivesLeavingTheView) {
    struct Case { short area; bool kept; } const cases[] = {{1, true}, {6, true}, {5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        Begin(c.area);
        // Up and away from the view's top, fired with a margin of 100.
        EnemyBullet* shot = Fire(StraightKind, 400, 100, 4, 768, 100);
        ASSERT_NE(shot, nullptr);
        const int slot = shot->slot;
        h.RunFrames(60);   // 240 px up: 140 px above the view
        EXPECT_EQ(h.BulletAfter(60, slot) != nullptr, c.kept);
    }
}

TEST_F(AreaBulletsTest, GrenadeFallsFasterOnHarderDifficultiesAndLeaves240PxOutside) {
    const double g = double(0.16f);
    for (short d = 0; d <= 3; ++d) {
        SCOPED_TRACE(d);
        Begin(5, d);
        EnemyBullet* shot = Fire(GrenadeKind, 400, 40, 0, 0, 100);
        ASSERT_NE(shot, nullptr);
        const int slot = shot->slot;
        h.RunFrames(4);
        const double step = (d + 3) * g / 6;
        EXPECT_NEAR(h.BulletAfter(4, slot)->velocityY - h.BulletAfter(3, slot)->velocityY, step, 1e-12);
        EXPECT_EQ(h.BulletAfter(4, slot)->angle, 0);
    }
    // Its fall speed is held at 6.4.
    Begin(5, 3);
    EnemyBullet* shot = Fire(GrenadeKind, 400, -200, 0, 0, -1);
    ASSERT_NE(shot, nullptr);
    const int slot = shot->slot;
    h.RunFrames(50);
    const EnemyBullet* b = h.BulletAfter(50, slot);
    ASSERT_NE(b, nullptr) << "still within 240 px of the view";
    EXPECT_DOUBLE_EQ(b->velocityY, double(6.4f));
    // Straight out of the view to the right: removed once 240 px beyond it.
    Begin(5, 1);
    shot = Fire(GrenadeKind, 880, 40, 8, 0, 100);
    ASSERT_NE(shot, nullptr);
    const int right = shot->slot;
    int goneAt = -1;
    for (int f = 1; f <= 80 && goneAt < 0; ++f) {
        h.RunFrame();
        if (h.BulletAfter(f, right) == nullptr) goneAt = f;
    }
    ASSERT_GT(goneAt, 0);
    EXPECT_GT(h.BulletAfter(goneAt - 1, right)->x - (ViewWidth - CameraX), 240.0 - 8.0 - 1e-9);
    EXPECT_LE(h.BulletAfter(goneAt - 1, right)->x - (ViewWidth - CameraX), 240.0 + 1e-9);
}

TEST_F(AreaBulletsTest, StopAndAimFanStopsTogetherAndLeavesTwentyFramesApartAtThePlayer) {
    Begin(6);
    std::vector<int> slots;
    for (short p = 0; p < 5; ++p) {
        EnemyBullet* b = Fire(StopAndAimKind, 600, 100, 4, 512 + 32 * (p - 2), -1, p);
        ASSERT_NE(b, nullptr);
        slots.push_back(b->slot);
    }
    std::vector<int> stoppedAt(5, -1), leftAt(5, -1);
    std::vector<short> aimed(5, 0);
    std::vector<double> aimedAt(5, 0);
    for (int f = 1; f <= 200; ++f) {
        PlayerX = 200 + f;   // the player walks on: each shot aims where he is at its own moment
        h.RunFrame();
        for (int k = 0; k < 5; ++k) {
            const EnemyBullet* b = h.BulletAfter(f, slots[k]);
            if (b == nullptr) continue;
            if (stoppedAt[k] < 0 && b->auxInt2 == 1) {
                stoppedAt[k] = f;
                // Past 64 px it brakes by a sixteenth of its speed a frame: 30 px more at 4 px a frame.
                EXPECT_NEAR(std::hypot(b->x - 600, b->y - 100), 64 + 30, 2.0);
            }
            if (leftAt[k] < 0 && b->auxInt2 == 2) {
                leftAt[k] = f;
                aimed[k] = b->moveAngle;
                aimedAt[k] = AngleBetween(b->x, b->y, PlayerHeadX(), GetPlayerCircleY(2));
            }
        }
    }
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(stoppedAt[k], stoppedAt[0]) << "equal speeds stop together";
        EXPECT_EQ(leftAt[k] - stoppedAt[k], 30 + 20 * k);
        EXPECT_EQ(aimed[k], aimedAt[k]);
        if (k > 0) {
            EXPECT_NE(aimed[k], aimed[k - 1]) << "aimed at the player as he was at its own moment";
        }
    }
}

TEST_F(AreaBulletsTest, StopAndAimShotSpinsInFlightAndHoldsStillWhileWaiting) {
    Begin(6);
    EnemyBullet* shot = Fire(StopAndAimKind, 600, 100, 4, 512, -1, 1);
    ASSERT_NE(shot, nullptr);
    const int slot = shot->slot;
    h.RunFrames(120);
    int spun = 0, held = 0;
    for (int f = 2; f <= 120; ++f) {
        const EnemyBullet* a = h.BulletAfter(f - 1, slot);
        const EnemyBullet* b = h.BulletAfter(f, slot);
        ASSERT_NE(b, nullptr);
        if (b->auxInt2 == 1 && a->auxInt2 == 1) {
            EXPECT_EQ(b->angle, a->angle);
            EXPECT_DOUBLE_EQ(b->x, a->x);
            ++held;
        } else if (b->auxInt2 == a->auxInt2) {
            EXPECT_EQ(b->angle, WrapAngleInt(a->angle + 64));
            ++spun;
        }
    }
    EXPECT_GT(held, 40);
    EXPECT_GT(spun, 20);
}

TEST_F(AreaBulletsTest, WaitingStopAndAimShotStillHurtsThePlayer) {
    Begin(6);
    EnemyBullet* shot = Fire(StopAndAimKind, 600, 100, 4, 512, -1, 4);
    ASSERT_NE(shot, nullptr);
    const int slot = shot->slot;
    int waitingFrom = -1;
    for (int f = 1; f <= 60 && waitingFrom < 0; ++f) {
        h.RunFrame();
        if (h.BulletAfter(f, slot)->auxInt2 == 1) waitingFrom = f;
    }
    ASSERT_GT(waitingFrom, 0);
    const int hp = PlayerHp;
    // The player is put where the waiting shot hangs.
    const EnemyBullet* b = h.BulletAfter(waitingFrom, slot);
    PlayerX = b->x;
    PlayerY = b->y - PlayerCircleDy[1];
    h.RunFrame();
    EXPECT_EQ(PlayerHp, hp - 70);
}

}  // namespace
