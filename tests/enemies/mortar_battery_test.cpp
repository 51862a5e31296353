// The mortar battery: its pods open, lob a fan of bombs that closes in by
// 24 a step, and close again, on an interval scaled by difficulty; on EASY
// and NORMAL only every other step of the fan fires.
#include <gtest/gtest.h>

#include <vector>

#include "state/difficulty.h"
#include "support/routine_harness.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int BatteryCode = 64 + 6;
constexpr int BombKind = 1;

RoutineSetup Battery(short difficulty) {
    RoutineSetup s;
    s.kindCode = BatteryCode;
    s.param = 1;
    s.x = 448.0;
    s.y = 288.0;
    s.difficulty = difficulty;
    s.playerX = 200.0;
    s.playerY = 288.0;
    s.floorRow = 10;
    s.startOffset = 3;   // not a fifth slot
    return s;
}

struct Bomb {
    int frame;
    double x;
    double direction;
};

std::vector<Bomb> FirstFan(short difficulty) {
    RoutineHarness h;
    Enemy* e = h.Start(Battery(difficulty));
    EXPECT_NE(e, nullptr);
    if (e == nullptr) return {};
    e->mapColumn = 14;   // its map cell, on the floor row
    e->mapRow = 9;
    std::vector<Bomb> bombs;
    int lastFrame = -1;
    for (int i = 0; i < 600; ++i) {
        PlayerInvulnerableTimer = 64;
        const RoutineFrame& f = h.RunFrame();
        for (const Missile& m : f.missiles) {
            if (m.kind == BombKind && m.age <= 1) {
                bombs.push_back({f.frame, m.x, m.direction});
                lastFrame = f.frame;
            }
        }
        if (lastFrame >= 0 && f.frame > lastFrame + 60) break;   // the fan is over
    }
    return bombs;
}

// The fan opens after the scaled wait (96 frames on INSANE) and 21 frames of
// opening pods; each step lobs a pair from the pods (left 768 - the half
// angle, right 768 + it), the half angle closing from 168 by 24 a step over
// eight steps. EASY and NORMAL fire every other step; the steps skip the
// frames on the scaled 16-frame beat (INSANE's 16th).
TEST(MortarBatteryTest, TheFanOfBombsClosesIn24AStepAfterTheScaledWaitOnEveryDifficulty) {
    const struct {
        short difficulty;
        std::vector<int> steps;   // frames after the first pair
        std::vector<double> halves;
    } cases[] = {
        {0, {0, 2, 4, 6}, {168, 120, 72, 24}},
        {1, {0, 2, 4, 6}, {168, 120, 72, 24}},
        {2, {0, 1, 2, 3, 4, 5, 6, 7}, {168, 144, 120, 96, 72, 48, 24, 0}},
        {3, {0, 1, 2, 3, 4, 5, 6, 8}, {168, 144, 120, 96, 72, 48, 24, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty);
        const std::vector<Bomb> bombs = FirstFan(c.difficulty);
        ASSERT_EQ(bombs.size(), 2 * c.steps.size());
        const int first = BalanceFrames(96, 0) + 21;
        for (std::size_t k = 0; k < c.steps.size(); ++k) {
            const Bomb& left = bombs[2 * k];
            const Bomb& right = bombs[2 * k + 1];
            EXPECT_EQ(left.frame, first + c.steps[k]) << "step " << k;
            EXPECT_EQ(right.frame, first + c.steps[k]) << "step " << k;
            EXPECT_EQ(left.x, 464.0 - 32.0) << "the left pod";
            EXPECT_EQ(right.x, 464.0 + 32.0) << "the right pod";
            EXPECT_EQ(left.direction, 768.0 - c.halves[k]) << "step " << k;
            EXPECT_EQ(right.direction, 768.0 + c.halves[k]) << "step " << k;
        }
    }
}

}  // namespace
