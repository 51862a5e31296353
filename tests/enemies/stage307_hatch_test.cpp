// The hatch on the stage 307 boss's back through whole game frames: it opens
// over three pictures, one every third frame, tells the boss it is open, and
// closes the same way once the boss reports the mortar done.
#include <gtest/gtest.h>

#include <vector>

#include "support/routine_harness.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

// The owner stands in for the boss: the platform keeps still for these frames
// and leaves its timer2 to the test, while the boss itself would build its own
// hatch in that list entry.
constexpr int BossCode = 31 + 64;
constexpr short HatchKind = 31;
constexpr int HatchEntry = 7;

struct Back {
    RoutineHarness h;
    Enemy* boss = nullptr;
    EnemyPart* hatch = nullptr;
    void Start() {
        RoutineSetup s;
        s.kindCode = BossCode;
        s.area = 4;
        s.stageId = 307;
        s.x = 600;
        s.y = 300;
        s.playerX = 100;
        s.playerY = 400;
        s.floorRow = 14;
        boss = h.Start(s);
        AttachPartA(boss, HatchEntry, HatchKind, 0.0, -76.0, 0, nullptr, 0);
        hatch = &EnemyPartPool[boss->partListA[HatchEntry]];
        Step();
    }
    void Step() {
        PlayerInvulnerableTimer = 64;
        h.RunFrame();
    }
};

TEST(Stage307Hatch, SitsOnTheBossesBack) {
    Back b;
    b.Start();
    b.Step();
    EXPECT_EQ(b.hatch->state, StateActive);
    EXPECT_DOUBLE_EQ(b.hatch->radius, 48.0);
    EXPECT_DOUBLE_EQ(b.hatch->x, 600.0);
    EXPECT_DOUBLE_EQ(b.hatch->y, 300.0 - 76.0);
    EXPECT_EQ(b.hatch->frame, 0);
}

TEST(Stage307Hatch, OpensAPictureEveryThirdFrameTellsTheBossAndClosesWhenTheMortarIsDone) {
    Back b;
    b.Start();
    b.boss->timer2 = 1;   // the boss asks for the hatch
    b.hatch->phase = 1;
    std::vector<int> frames;
    for (int i = 0; i < 9; ++i) {
        b.Step();
        frames.push_back(b.hatch->frame);
        if (i < 8) { EXPECT_EQ(b.boss->timer2, 1) << "not open yet after " << i + 1; }
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 0, 1, 1, 1, 2, 2, 2, 3}));
    EXPECT_EQ(b.boss->timer2, 2) << "open: the mortar may fire";
    for (int i = 0; i < 20; ++i) b.Step();
    EXPECT_EQ(b.hatch->frame, 3) << "it stays open while the mortar fires";
    EXPECT_EQ(b.hatch->phase, 1);
    EXPECT_EQ(b.boss->timer2, 2);
    b.boss->timer2 = 3;   // the mortar is done
    b.Step();
    EXPECT_EQ(b.hatch->phase, 0);
    frames.clear();
    for (int i = 0; i < 10; ++i) {
        b.Step();
        frames.push_back(b.hatch->frame);
    }
    EXPECT_EQ(frames, (std::vector<int>{3, 3, 2, 2, 2, 1, 1, 1, 0, 0}));
    EXPECT_EQ(b.boss->timer2, 3) << "closing does not touch the boss";
}

TEST(Stage307Hatch, DiesWithTheBoss) {
    Back b;
    b.Start();
    b.boss->state = StateDying;
    b.Step();
    b.Step();
    EXPECT_EQ(b.hatch->state, StateFree);
}

}  // namespace
