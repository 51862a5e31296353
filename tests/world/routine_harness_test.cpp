/*
 * Checks the harness that runs a single enemy routine for the other tests: a setup record
 * describes the enemy, player and stage, Start creates the enemy, and each frame run adds a
 * snapshot to the trace. Parts and bullets are added between Start and the first frame.
 */
#include <gtest/gtest.h>

#include "support/routine_harness.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world_fixture.h"

namespace {

using RoutineHarnessTest = WorldTest;

TEST_F(RoutineHarnessTest, RecordRunsThroughTheRealDispatchFrameByFrame) {
    RoutineHarness h;
    RoutineSetup s;
    s.kindCode = 64 + 1;  // a common trooper in band 1
    s.param = 3;
    s.x = 500.0;
    s.y = 200.0;
    Enemy* e = h.Start(s);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->state, StateNew);
    EXPECT_EQ(e->frame, 3);
    h.RunFrames(3);
    // Trace entry 0 is frame 1, so entry 2 shows the enemy at age 3.
    ASSERT_EQ(h.Trace().size(), 3u);
    EXPECT_EQ(h.Trace()[0].enemy.state, StateActive) << "the setup ran in the first frame";
    EXPECT_EQ(h.Trace()[0].frame, 1);
    EXPECT_EQ(h.Trace()[2].frame, 3);
    EXPECT_EQ(h.Trace()[2].enemy.age, 3);
    // This comparison holds only because no further frame has run; the live record moves on while
    // the snapshot stays.
    EXPECT_EQ(h.Trace()[2].enemy.x, e->x) << "the trace holds the record as the frame left it";
    EXPECT_TRUE(h.Trace()[2].bullets.empty());
}

TEST_F(RoutineHarnessTest, TraceHoldsPartsBulletsAndTheStage) {
    RoutineHarness h;
    RoutineSetup s;
    s.kindCode = 64 + 29;  // no routine in area 6: the record keeps only the parts given here
    s.area = 6;
    s.stageId = 528;
    s.difficulty = 3;
    s.playerX = 300.0;
    Enemy* e = h.Start(s);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(PlayerX, 300.0);
    AttachPartA(e, 0, 1, 10.0, 0.0, 0, nullptr, 0);
    // Entry 1 of list B is filled and entry 0 left empty, to show that the trace skips gaps but
    // keeps each part's own index.
    AttachPartB(e, 1, 1, 10.0, 0.0, 0, nullptr, 0);
    ASSERT_NE(FireEnemyBullet(1, 0, 1, 0, 0, 400.0, 200.0, 2.0, 0.0, -1.0, 0.0), nullptr);
    const RoutineFrame& f = h.RunFrame();
    ASSERT_EQ(f.parts.size(), 2u) << "list A's entry, then list B's; its empty entry 0 is skipped";
    EXPECT_EQ(f.parts[0].state, StateActive);
    EXPECT_EQ(f.parts[0].indexInOwner, 0);
    EXPECT_EQ(f.parts[1].state, StateActive);
    EXPECT_EQ(f.parts[1].indexInOwner, 1);
    ASSERT_EQ(f.bullets.size(), 1u);
    EXPECT_EQ(f.bullets[0].kind, 1);
}

TEST_F(RoutineHarnessTest, PlayerStaysWhereTheSetupPutsHim) {
    RoutineHarness h;
    RoutineSetup s;
    s.playerX = 600.0;
    s.playerY = 288.0;
    // Row 10 begins at y 320, and the player's centre stands 32 above the floor, hence 288.
    s.floorRow = 10;
    ASSERT_NE(h.Start(s), nullptr);
    h.RunFrames(10);
    EXPECT_EQ(PlayerX, 600.0) << "not pushed out of a view whose limits were never set";
    EXPECT_EQ(PlayerY, 288.0) << "standing on the floor";
}

TEST_F(RoutineHarnessTest, KindWithoutARoutineIsFreedAndRemoved) {
    RoutineHarness h;
    RoutineSetup s;
    s.kindCode = 192 + 45;
    ASSERT_NE(h.Start(s), nullptr);
    // Two frames are needed: the first frees the record, the second clears its kind.
    h.RunFrames(2);
    EXPECT_EQ(h.Trace()[0].enemy.state, StateFree);
    EXPECT_EQ(h.Trace()[1].enemy.kind, 0) << "cleared in the next frame";
}

}  // namespace
