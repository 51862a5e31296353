// The shuttle and crusher walls of stages 8, 15 and 30, through whole game
// frames with the player on a floor.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "state/difficulty.h"
#include "state/input.h"
#include "support/routine_harness.h"
#include "world/camera.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

// Drives the two wall kinds through a routine harness and checks what the frames leave in the
// enemy, its parts, the sounds and the global shake state. Tests build a setup with Wall, start it
// in a fresh harness and step frame by frame until the wall's phase changes or a frame limit runs
// out. Where positions are measured, one frame runs first, because the reference coordinates are
// read from the enemy after it. Phase -1 is the shared sign that a shuttle has reached its far end
// or a crusher its slam line.
constexpr int ShuttleCode = 64 + 30;
constexpr int CrusherCode = 64 + 31;

// Leaves the player at x 100, out of the crusher's reach for walls spawned near x 400, so tests
// that want a slam must set playerX themselves. His y 608 is the top of floor row 20 (20 x 32 =
// 640) less 32.
RoutineSetup Wall(int code, short param, double x, double y, int angle, short stageId = 8, short difficulty = 1) {
    RoutineSetup s;
    s.kindCode = code;
    s.param = param;
    s.x = x;
    s.y = y;
    s.angle = angle;
    s.stageId = stageId;
    s.difficulty = difficulty;
    s.playerX = 100.0;
    s.playerY = 608.0;
    s.floorRow = 20;
    return s;
}

TEST(MovingWallsTest, WallsAreSolidUnhurtAndHalfACellOffTheirSpawnPoint) {
    for (int code : {ShuttleCode, CrusherCode}) {
        for (short stage : {8, 15, 30}) {
            RoutineHarness h;
            Enemy* e = h.Start(Wall(code, 1, 400, 200, 0, stage));
            ASSERT_NE(e, nullptr);
            h.RunFrame();
            EXPECT_EQ(e->state, StateActive) << "stage " << stage;
            EXPECT_EQ(e->solidType, SolidBlock);
            EXPECT_EQ(e->hitMode, HitNone);
            EXPECT_EQ(e->hitPoints, -1);
            // Spawned at x 400, the wall sits at 416: half of a 32 px cell further right.
            EXPECT_EQ(e->x, 416.0);
            // The state is forced because the wall takes no hits, so damage cannot bring it here.
            e->state = StateDying;
            h.RunFrame();
            EXPECT_EQ(e->state, StateFree) << "a dying wall goes at once";
        }
    }
}

TEST(MovingWallsTest, ShuttleRestsAtEachEndThenEasesUpToItsSpeed) {
    struct Case {
        short param;
        short difficulty;
        int rest;   // frames at an end before it moves off
    } const cases[] = {{0, 1, 16}, {1, 1, 12}, {2, 3, 8}, {4, 0, 0}, {6, 2, 0}};
    for (const Case& c : cases) {
        RoutineHarness h;
        Enemy* e = h.Start(Wall(ShuttleCode, c.param, 400, 200, 0, 8, c.difficulty));
        ASSERT_NE(e, nullptr);
        h.RunFrame();
        // Parameter and difficulty multiply: parameter 2 on difficulty 3 gives 3.6 x 1.0 = 3.6 px
        // a frame, parameter 4 on difficulty 0 gives 4.8 x 0.4 = 1.92.
        const double top = (2.4 + 0.6 * c.param) * (0.4 + 0.2 * c.difficulty);
        const double a = e->x;
        std::vector<double> speeds;
        int stopFrame = -1;
        // The slowest case, 2.4 x 0.6 = 1.44 px a frame, needs about 178 frames for the 256 px at
        // full speed, so the limit leaves ample room for easing and only ends a run that never
        // arrives.
        for (int i = 0; i < 1200 && stopFrame < 0; ++i) {
            const RoutineFrame& f = h.RunFrame();
            speeds.push_back(f.enemy.speed);
            if (f.enemy.phase == -1) stopFrame = i;
        }
        ASSERT_GT(stopFrame, 0) << "parameter " << c.param;
        EXPECT_EQ(e->x, a + 256.0) << "set exactly on its far end";
        EXPECT_EQ(e->speed, 0.0);
        double fastest = 0.0;
        for (double v : speeds) fastest = std::max(fastest, v);
        EXPECT_NEAR(fastest, top, 1e-9) << "parameter " << c.param << " difficulty " << c.difficulty;
        // Back at the far end: count the frames it waits before moving off again.
        int waited = 0;
        // The limit of 40 lies above the longest rest of 16, so a shuttle that never leaves fails
        // the count below instead of hanging the test.
        while (e->speed == 0.0 && waited < 40) {
            h.RunFrame();
            ++waited;
        }
        // A rest of 0 still counts as 1, since the loop is entered at speed 0 and has to run a
        // frame before it can see the speed change.
        EXPECT_EQ(waited, c.rest == 0 ? 1 : c.rest) << "parameter " << c.param;
        EXPECT_LT(e->x, a + 256.0 + 1e-9) << "on its way back";
    }
}

TEST(MovingWallsTest, OnlyAWallInViewShakesTheScreen) {
    struct Case {
        double x;
        bool shakes;
    } const cases[] = {{400.0, true}, {1600.0, false}};
    for (const Case& c : cases) {
        RoutineHarness h;
        Enemy* e = h.Start(Wall(ShuttleCode, 4, c.x, 200, 0, 8, 3));
        ASSERT_NE(e, nullptr);
        bool shook = false;
        for (int i = 0; i < 400 && e->phase != -1; ++i) {
            h.RunFrame();
            // Gathered over the whole trip, so a shake that is over before the wall stops still
            // counts.
            shook = shook || ShakeActive == 1;
        }
        // Without this the off-view case could pass merely because the wall never reached its end.
        ASSERT_EQ(e->phase, -1);
        EXPECT_EQ(shook, c.shakes) << "x " << c.x;
    }
}

TEST(MovingWallsTest, CrusherSlamsWhenThePlayerIsNearAndBacksOffAfterItsWait) {
    struct Case {
        short param;
        // The reach grows with the parameter: with 1 the player sets it off at x 447 but not at
        // 449, with 3 at 500 but not at 513.
        double playerX;
        bool triggers;
        short difficulty = 1;
        // Difficulty 3 moves 2 px a frame, so 224 px take 112 frames, and the slam is seen at loop
        // index 113. The default -1 leaves the count unchecked in the rows that only test the
        // reach.
        int slamFrames = -1;   // from the trigger to the line: 224 px at 2 x (0.4 + 0.2 x difficulty)
        int backFrames = -1;   // from easing off to rest again
    } const cases[] = {
        {1, 400.0, true},  {1, 447.0, true},         {1, 449.0, false},        {3, 500.0, true},
        {3, 513.0, false}, {1, 400.0, true, 0, 280, 279}, {1, 400.0, true, 1, 188, 187},
        {1, 400.0, true, 2, 141, 140}, {1, 400.0, true, 3, 113, 112},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty);
        RoutineHarness h;
        RoutineSetup s = Wall(CrusherCode, c.param, 400, 304, 256, 8, c.difficulty);
        s.playerX = c.playerX;
        Enemy* e = h.Start(s);
        ASSERT_NE(e, nullptr);
        ScriptedInputMode = 2;   // the player stands still and is not touched
        h.RunFrame();
        const double line = 320.0;
        // work3 holds the slam line, spawn y 304 plus the half cell of 16; work2 holds the rest
        // height 224 px above it, y 96.
        EXPECT_EQ(e->work3, line);
        EXPECT_EQ(e->work2, line - 224.0);
        int slammedAt = -1;
        for (int i = 0; i < 400 && slammedAt < 0; ++i) {
            h.RunFrame();
            if (e->phase == -1) slammedAt = i;
        }
        if (!c.triggers) {
            EXPECT_EQ(slammedAt, -1) << "param " << c.param << " player x " << c.playerX;
            EXPECT_EQ(e->y, line - 224.0);
            continue;
        }
        ASSERT_GE(slammedAt, 0) << "param " << c.param << " player x " << c.playerX;
        if (c.slamFrames >= 0) { EXPECT_EQ(slammedAt, c.slamFrames); }
        EXPECT_EQ(e->y, line);
        int waited = 0;
        // Exact comparison works because the wall is set on the line itself, as checked just
        // above.
        while (e->y == line && waited < 200) {
            h.RunFrame();
            ++waited;
        }
        // It waits 96 frames, eases off in the next and has moved in the one after.
        EXPECT_EQ(waited, 98);
        // With the player gone it settles back at rest.
        PlayerX = 1500.0;
        int back = 0;
        for (; back < 400 && e->phase != 0; ++back) h.RunFrame();
        EXPECT_EQ(e->phase, 0);
        if (c.backFrames >= 0) { EXPECT_EQ(back, c.backFrames); }
        EXPECT_EQ(e->y, line - 224.0);
    }
}

// Three blocks are made per parameter step, with 0 treated as 1, until the list is full at 40: 13
// gives 39, while 14 would need 42 and gets 40. The box is not capped with them and keeps growing
// by 64 a step, so at 15 it is 960 to either side.
TEST(MovingWallsTest, WideCrusherMakesBlocksOnlyUpToItsListsEnd) {
    struct Case {
        short param;
        size_t blocks;
        short halfWidth;
    } const cases[] = {{0, 3, 64}, {1, 3, 64}, {4, 12, 256}, {13, 39, 832}, {14, 40, 896}, {15, 40, 960}};
    for (const Case& c : cases) {
        RoutineHarness h;
        Enemy* e = h.Start(Wall(CrusherCode, c.param, 600, 304, 256));
        ASSERT_NE(e, nullptr);
        const RoutineFrame& f = h.RunFrame();
        EXPECT_EQ(f.parts.size(), c.blocks) << "parameter " << c.param;
        EXPECT_EQ(e->boxHalfWidth, c.halfWidth) << "parameter " << c.param;
        EXPECT_EQ(e->frame, -1) << "only its blocks are drawn";
    }
}

TEST(MovingWallsTest, CrusherSlammingOntoThePlayerStandingUnderItCrushesHim) {
    RoutineHarness h;
    // The slam line lies on the player's floor: nothing is left between them.
    RoutineSetup s = Wall(CrusherCode, 1, 400, 400, 256, 8, 3);
    // Directly under the wall, whose spawn x 400 becomes 416.
    s.playerX = 416.0;
    s.playerY = 608.0;
    Enemy* e = h.Start(s);
    ASSERT_NE(e, nullptr);
    TurnSoundsOn();
    bool killed = false;
    for (int i = 0; i < 300 && !killed; ++i) {
        const RoutineFrame& f = h.RunFrame();
        killed = PlayerDeathTimer > 0;
        // Sound and shake are checked in the very frame the death timer starts, which is also the
        // last one the loop runs.
        if (killed) {
            constexpr int DamageSound = 8;
            EXPECT_TRUE(Sounded(f, DamageSound)) << "the crush is heard as a hit";
            EXPECT_EQ(ShakeActive, 1) << "and shakes the view";
        }
    }
    EXPECT_TRUE(killed);
}

}  // namespace
