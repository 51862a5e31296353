/*
 * Puts enemies and their parts through single update steps and checks what remains in the global
 * pools, maps, counters and solid list. A test places an enemy, sets the fields that matter by
 * hand, calls an update or a helper directly and reads the records back. Removal takes two steps:
 * a record is marked StateFree, and its next update, or a CreateEnemy that takes the slot, clears
 * it and releases its parts, map cell and solid entry. Parts depend on an owner enemy and
 * sometimes on a parent part, whose states decide whether they run, wait or leave.
 */
#include <gtest/gtest.h>

#include "state/area_sprites.h"
#include "state/difficulty.h"
#include "state/sound.h"
#include "state/stage_flow.h"
#include "world/camera.h"
#include "world/enemy_helpers.h"
#include "world/enemy_update.h"
#include "world/map_layers.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/part_update.h"
#include "world/player_shots.h"
#include "world_fixture.h"

namespace {

// Kind 1 is the rifle trooper: its setup attaches its own part as list B entry 0.
constexpr int Trooper = 1;

// Starts in area 1 of stage 2 with the camera at the origin, so an enemy at (100, 100) is in view
// and one at x 5000 is not. Tests that need another stage or area set these globals again, because
// enemy behaviour is chosen by them.
class EnemyUpdateTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        CurrentArea = 1;
        CurrentStageId = 2;
        CameraX = 0;
        CameraY = 0;
    }
};

TEST_F(EnemyUpdateTest, RoutineSetsUpANewEnemyAndItsParts) {
    // The kind goes in as 64 + kind but is counted and stored as the plain kind. The two -1
    // arguments mean that the enemy belongs to no map cell.
    Enemy* e = CreateEnemy(64 + Trooper, 0, 100.0, 100.0, 0, -1, -1, 0, 0);
    ASSERT_NE(e, nullptr);
    AttachPartA(e, 0, 1, 10.0, 0.0, 0, nullptr, 0);
    // Entry 1 leaves entry 0 of list B free for the part that the trooper's setup attaches. That
    // part is the third one created, so it lands in pool slot 2.
    AttachPartB(e, 1, 1, 20.0, 0.0, 0, nullptr, 0);
    UpdateEnemy(e, 0);
    EXPECT_EQ(e->state, StateActive);
    EXPECT_EQ(EnemyPartPool[0].state, StateActive) << "parts run after their owner";
    EXPECT_EQ(EnemyPartPool[1].state, StateActive);
    EXPECT_EQ(EnemyPartPool[2].state, StateActive) << "the part its setup made ran in the same pass";
    EXPECT_EQ(EnemyCensus[Trooper][0], 1);
    EXPECT_EQ(e->age, 1);
    EXPECT_EQ(e->activeAge, 1);
}

TEST_F(EnemyUpdateTest, InactiveActiveEnemySkipsItsRoutineAndParts) {
    Enemy* e = PlaceEnemy(200, Trooper, 100, 100);
    e->active = 0;
    e->despawnOffView = 0;
    e->x = 5000;  // far off the view: stays inactive
    AttachPartA(e, 0, 1, 0, 0, 0, nullptr, 0);
    UpdateEnemy(e, 0);
    EXPECT_EQ(EnemyPartPool[0].state, StateNew) << "the part did not run";
    EXPECT_EQ(EnemyCensus[Trooper][0], 1) << "Active counts whether or not the enemy is active";
    EXPECT_EQ(e->age, 1);
    EXPECT_EQ(e->activeAge, 0);
    // Once the view reaches it, it becomes active and its parts run.
    e->x = 400;
    UpdateEnemy(e, 0);
    EXPECT_EQ(e->active, 1);
    // The part is checked after a second update, so the test does not depend on whether it already
    // ran in the update that activated its owner.
    UpdateEnemy(e, 0);
    EXPECT_EQ(EnemyPartPool[0].state, StateActive);
}

// The flash moves 16 towards zero from either side and stops there: 100 becomes 84 and -20 becomes
// -4, while 10 and -5 end at 0 without changing sign.
TEST_F(EnemyUpdateTest, FlashFadesAndSolidEnemiesWaitForTheirPass) {
    const struct {
        short before, after;
    } flashes[] = {{100, 84}, {10, 0}, {-20, -4}, {-5, 0}, {0, 0}};
    for (const auto& f : flashes) {
        Enemy* e = PlaceEnemy(5, Trooper, 100, 100);
        e->flashTimer = f.before;
        UpdateEnemy(e, 0);
        EXPECT_EQ(e->flashTimer, f.after) << f.before;
    }
    Enemy* solid = PlaceEnemy(6, Trooper, 100, 100);
    solid->state = StateNew;
    solid->solidType = SolidBlock;
    solid->flashTimer = 64;
    // The second argument selects the pass: 0 is the band pass, 1 the pass for solid enemies. With
    // 0 the routine is held back and the state stays New, yet the flash still drops from 64 to 48.
    UpdateEnemy(solid, 0);
    EXPECT_EQ(solid->state, StateNew) << "the band pass only draws a solid enemy";
    EXPECT_EQ(solid->flashTimer, 48);
    UpdateEnemy(solid, 1);
    EXPECT_EQ(solid->state, StateActive);
    EXPECT_EQ(solid->flashTimer, 32) << "both passes fade the flash";
}

// The latch is kept while the shot in DashShotSlot has power, and the first update that finds its
// power at 0 clears it, so a new dash can be told from the one already counted.
TEST_F(EnemyUpdateTest, DashLatchClearsOnlyWithoutADash) {
    Enemy* e = PlaceEnemy(5, Trooper, 100, 100);
    e->dashHitLatch = 1;
    PlayerShots[DashShotSlot].power = 4;
    UpdateEnemy(e, 0);
    EXPECT_EQ(e->dashHitLatch, 1);
    PlayerShots[DashShotSlot].power = 0;
    UpdateEnemy(e, 0);
    EXPECT_EQ(e->dashHitLatch, 0);
}

TEST_F(EnemyUpdateTest, FreeEnemyLeavesWithItsCellSolidEntryAndParts) {
    MapWidth = 20;
    MapHeight = 20;
    const struct {
        // Spawn modes 0 and 10 reset the cell's timer from 700 to 0 when the enemy leaves; mode 5
        // leaves the 700 in place.
        short mode;
        short timerAfter;
    } cells[] = {{0, 0}, {10, 0}, {5, 700}};
    for (const auto& c : cells) {
        // The cell is given as column 3, row 4, while the maps are indexed row first, hence [4][3]
        // below.
        Enemy* e = CreateEnemy(64 + Trooper, 0, 100, 100, 0, 3, 4, 1, 0);
        ASSERT_NE(e, nullptr);
        SpawnModeMap[4][3] = c.mode;
        RespawnTimerMap[4][3] = 700;
        Enemy* other = CreateEnemy(64 + Trooper, 0, 100, 100, 0, -1, -1, 0, 0);
        ASSERT_NE(other, nullptr);
        AttachPartA(e, 0, 1, 0, 0, 0, nullptr, 0);
        // List B is filled at entry 2 alone, so the removal has to look past entries 0 and 1 to
        // find this part.
        AttachPartB(e, 2, 1, 0, 0, 0, nullptr, 0);
        AttachPartA(e, 1, 1, 0, 0, 0, nullptr, 0);
        const int taken = e->partListA[1];
        // The list of the leaving enemy still names this part, but its owner is now another slot.
        // The removal must compare the owner before freeing, or it would take a part away from a
        // live enemy.
        EnemyPartPool[taken].owner = other->slot;  // taken over by the other enemy
        // An entry of -1 inside the counted range is a gap. With partCountA at 3 the removal
        // reaches it and must not use it as a pool index.
        e->partListA[2] = -1;
        e->partCountA = 3;
        const int partA = e->partListA[0];
        const int partB = e->partListB[2];
        // The link runs both ways: the enemy holds its index in the solid list and the list holds
        // the enemy's slot. On removal the entry becomes -1 and the count stays, so other enemies
        // keep their indexes and readers of the list must skip -1.
        e->solidListIndex = 7;
        SolidEnemyList[7] = e->slot;
        SolidEnemyCount = 8;
        e->state = StateFree;
        UpdateEnemy(e, 0);
        EXPECT_EQ(RespawnTimerMap[4][3], c.timerAfter) << c.mode;
        EXPECT_EQ(SolidEnemyList[7], -1);
        EXPECT_EQ(SolidEnemyCount, 8) << "the count is never lowered";
        EXPECT_EQ(EnemyPartPool[partA].state, StateFree);
        EXPECT_EQ(EnemyPartPool[partB].state, StateFree);
        EXPECT_EQ(EnemyPartPool[taken].state, StateNew) << "a part of another enemy stays";
        EXPECT_EQ(e->kind, 0) << "the record was cleared";
        ResetObjectPoolsState();
    }
}

TEST_F(EnemyUpdateTest, AFreedSlotTakenAgainBeforeItsUpdateIsRemovedFirst) {
    // A routine frees an enemy and, in the same frame, something creates an
    // enemy in its band before the freed one's update has removed it.
    MapWidth = 20;
    MapHeight = 20;
    Enemy* e = CreateEnemy(64 + Trooper, 0, 100, 100, 0, 3, 4, 1, 0);
    ASSERT_NE(e, nullptr);
    SpawnModeMap[4][3] = 0;
    AttachPartA(e, 0, 1, 0, 0, 0, nullptr, 0);
    AttachPartB(e, 0, 1, 0, 0, 0, nullptr, 0);
    const int partA = e->partListA[0];
    const int partB = e->partListB[0];
    RegisterSolidEnemy(e, SolidBlock);
    const short entry = e->solidListIndex;
    ASSERT_GE(entry, 0);
    // A nonzero timer makes the release visible: the new enemy has no map cell, so the 0 found
    // afterwards comes from removing the old one.
    RespawnTimerMap[4][3] = 700;
    const int slot = e->slot;
    e->state = StateFree;

    // CreateEnemy may pick a slot that is Free but not yet cleaned up. It has to finish the old
    // enemy's removal before filling the record; otherwise the part lists, the cell and the solid
    // index would be overwritten and what they point to never released.
    Enemy* next = CreateEnemy(64 + Trooper, 0, 300, 100, 0, -1, -1, 0, 0);
    ASSERT_EQ(next, e) << "the first Free slot of the band";
    EXPECT_EQ(EnemyPartPool[partA].state, StateFree) << "the old enemy's parts went with it";
    EXPECT_EQ(EnemyPartPool[partB].state, StateFree);
    EXPECT_EQ(SolidEnemyList[entry], -1) << "its solid entry too";
    EXPECT_EQ(RespawnTimerMap[4][3], 0) << "and its map cell may spawn again";
    EXPECT_EQ(next->state, StateNew);
    EXPECT_EQ(next->solidListIndex, -1);
    EXPECT_EQ(next->partCountA, 0);
    EXPECT_EQ(next->partCountB, 0);
    // A new solid enemy in the slot is in the solid list once: updated once a frame.
    RegisterSolidEnemy(next, SolidBlock);
    int entries = 0;
    // The scan looks for the slot number, not the enemy. Had the old entry survived, the same slot
    // would be found twice and its enemy updated twice in a frame.
    for (int i = 0; i < SolidEnemyCount; ++i) entries += SolidEnemyList[i] == slot ? 1 : 0;
    EXPECT_EQ(entries, 1);
}

// An active map enemy writes a hold time into its cell's respawn timer, 80 less for each step of
// difficulty: 272 - 80 * d gives 32 at difficulty 3.
TEST_F(EnemyUpdateTest, MapEnemyHoldsItsCellByDifficulty) {
    MapWidth = 20;
    MapHeight = 20;
    const short timers[] = {272, 192, 112, 32};
    for (short d = 0; d < 4; ++d) {
        Difficulty = d;
        Enemy* e = CreateEnemy(64 + Trooper, 0, 100, 100, 0, 2, 2, 1, 0);
        ASSERT_NE(e, nullptr);
        e->state = StateActive;
        UpdateEnemy(e, 0);
        EXPECT_EQ(RespawnTimerMap[2][2], timers[d]);
        // Marking the enemy Free and updating it once more clears the record, so the next
        // difficulty starts without this enemy on the same cell.
        e->state = StateFree;
        UpdateEnemy(e, 0);
    }
}

// The enemy at x 3000 is far outside the view, but a part at x 400 that can still be seen keeps it
// alive. A blend amount of 0 makes the part count as unseen, and the same call then frees the
// enemy. The map is 200 wide here so that column 90 lies inside it.
TEST_F(EnemyUpdateTest, OffViewMapEnemyDespawnsUnlessAPartIsSeen) {
    MapWidth = 200;
    MapHeight = 20;
    Enemy* e = CreateEnemy(64 + Trooper, 0, 3000, 100, 0, 90, 3, 1, 0);
    ASSERT_NE(e, nullptr);
    e->state = StateActive;
    e->despawnOffView = 1;
    AttachPartA(e, 0, 1, 0, 0, 0, nullptr, 0);
    EnemyPart& part = EnemyPartPool[e->partListA[0]];
    part.state = StateActive;
    part.x = 400;  // still in the view
    part.y = 100;
    part.frame = 0;
    part.blendAmount = 255;
    EXPECT_FALSE(DespawnEnemyOffView(e));
    part.blendAmount = 0;  // fully transparent parts do not hold it
    EXPECT_TRUE(DespawnEnemyOffView(e));
    EXPECT_EQ(e->state, StateFree);
}

TEST_F(EnemyUpdateTest, OutOfTableKindIsFreedAndRemovedNextFrame) {
    Enemy* e = PlaceEnemy(300, 45, 100, 100);
    // The first update only marks the record as Free and leaves its kind; the second one finds it
    // Free and clears it.
    UpdateEnemy(e, 0);
    EXPECT_EQ(e->state, StateFree);
    EXPECT_EQ(e->kind, 45) << "removed only in the next update";
    UpdateEnemy(e, 0);
    EXPECT_EQ(e->kind, 0) << "the record was cleared";
}

// An enemy with countsForBoss lowers BossCounter when it is freed or reaches a dying step after
// StateDying, and reaching 0 sets StageExitFlag. StateDying itself does not count yet, so in the
// fourth case the counter stays at 1.
TEST_F(EnemyUpdateTest, BossCounterEndsTheStageAtZero) {
    const struct {
        int counterBefore;
        short stage, kind, state;
        int counterAfter;
        unsigned char exit;
    } cases[] = {
        {1, 8, 32, StateActive, 0, 1},  // a routine that frees the enemy in this update
        {2, 8, 32, StateActive, 1, 0},  // the gate opens at 1, no stage exit
        {1, 2, Trooper, 5, 0, 1},       // a later dying step
        {1, 2, Trooper, StateDying, 1, 0},
        {3, 2, Trooper, 6, 2, 0},
    };
    for (const auto& c : cases) {
        ResetObjectPoolsState();
        StageExitFlag = 0;
        CurrentStageId = c.stage;
        CurrentArea = 1;
        Enemy* e = PlaceEnemy(600, c.kind, 100, 100);
        e->state = c.state;
        e->countsForBoss = 1;
        BossCounter = c.counterBefore;
        UpdateEnemy(e, 0);
        EXPECT_EQ(BossCounter, c.counterAfter) << c.stage << " " << c.state;
        EXPECT_EQ(StageExitFlag, c.exit) << c.stage << " " << c.state;
        // The enemy may still be in a dying step here, so the count must be tied to the enemy and
        // not to its state: 3 becomes 2 and remains 2.
        UpdateEnemy(e, 0);
        EXPECT_EQ(BossCounter, c.counterAfter) << "counted once";
    }
    // An inactive enemy does not count.
    ResetObjectPoolsState();
    Enemy* e = PlaceEnemy(600, Trooper, 100, 100);
    e->state = 5;
    e->active = 0;
    e->countsForBoss = 1;
    BossCounter = 1;
    UpdateEnemy(e, 0);
    EXPECT_EQ(BossCounter, 1);
}

// For certain pairs of stage and area the dispatcher gives a kind its own behaviour, so both
// globals must be set before the update. Kind 35 gets a scale of 200 percent in stage 526, area 6.
TEST_F(EnemyUpdateTest, DispatcherActsForSomeStageEntries) {
    CurrentStageId = 526;
    CurrentArea = 6;
    Enemy* blinker = PlaceEnemy(10, 35, 100, 100);
    blinker->state = StateNew;
    UpdateEnemy(blinker, 0);
    EXPECT_EQ(blinker->state, StateActive);
    EXPECT_EQ(blinker->scalePercent, 200.0);
    CurrentStageId = 1;
    CurrentArea = 1;
    Enemy* opening = PlaceEnemy(11, 32, 100, 100);
    opening->state = StateNew;
    UpdateEnemy(opening, 0);
    // The opening scene runs once: it frees itself and brings the truck (kind 31, band 1).
    EXPECT_EQ(opening->state, StateFree);
    EXPECT_EQ(EnemyPool[EnemyBandStart[1]].kind, 31);
    EXPECT_NE(EnemyPool[EnemyBandStart[1]].state, StateFree);
}

// The mark is one past the highest live slot: slots 2 and 5 give 6. A pass judges an enemy by its
// state before the update, so the one that frees itself in slot 5 still holds the mark at 6. The
// next pass finds just slot 2 live and lowers it to 3.
TEST_F(EnemyUpdateTest, BandEndMarkShrinksAfterThePass) {
    Enemy* a = PlaceEnemy(2, Trooper, 100, 100);
    Enemy* b = PlaceEnemy(5, 45, 100, 100);  // frees itself in this pass
    (void)a;
    EXPECT_EQ(EnemyEndMarks[0], 6);
    UpdateEnemyBand(0, &EnemyEndMarks[0]);
    EXPECT_EQ(b->state, StateFree);
    EXPECT_EQ(EnemyEndMarks[0], 6) << "it was live before its update";
    UpdateEnemyBand(0, &EnemyEndMarks[0]);
    EXPECT_EQ(EnemyEndMarks[0], 3);
}

// ShiftEnemies adds the world shift to the current and previous positions, so the movement between
// two frames does not jump by 1000. The targets keep their values, and the enemy's parts move with
// it: 7 becomes 1007.
TEST_F(EnemyUpdateTest, WorldShiftMovesPositionsButNotTargets) {
    Enemy* e = PlaceEnemy(4, Trooper, 100, 50);
    e->targetX = 10;
    e->targetY = 20;
    AttachPartA(e, 0, 1, 0, 0, 0, nullptr, 0);
    EnemyPart& p = EnemyPartPool[e->partListA[0]];
    p.x = 7;
    WorldShiftX = 1000;
    WorldShiftY = -10;
    ShiftEnemies(0, 192);
    EXPECT_EQ(e->x, 1100);
    EXPECT_EQ(e->y, 40);
    EXPECT_EQ(e->prevX, 1000);
    EXPECT_EQ(e->targetX, 10);
    EXPECT_EQ(e->targetY, 20);
    EXPECT_EQ(p.x, 1007);
}

// Parts.

TEST_F(EnemyUpdateTest, PartWaitsWhileItsOwnerIsNew) {
    Enemy* owner = CreateEnemy(64 + Trooper, 0, 100, 100, 0, -1, -1, 0, 0);
    ASSERT_NE(owner, nullptr);
    const int slot = CreatePart(owner, 0, 1, 0, 0, 0, nullptr, 0);
    EnemyPart& p = EnemyPartPool[slot];
    p.state = StateActive;
    p.flashTimer = 64;
    UpdatePart(&p);
    EXPECT_EQ(p.age, 0);
    EXPECT_EQ(p.flashTimer, 64);
    owner->state = StateActive;
    UpdatePart(&p);
    EXPECT_EQ(p.age, 1);
    EXPECT_EQ(p.timer, 1);
    EXPECT_EQ(p.flashTimer, 48);
}

// Positive recoil falls by 0.5 for each update and stops at 0, so 0.2 does not become -0.3.
// Negative recoil is left as it is.
TEST_F(EnemyUpdateTest, PartRecoilDecaysFromAboveOnly) {
    Enemy* owner = PlaceEnemy(200, Trooper, 100, 100);
    const struct {
        double before, after;
    } cases[] = {{3.0, 2.5}, {0.2, 0.0}, {-3.0, -3.0}, {0.0, 0.0}};
    for (const auto& c : cases) {
        const int slot = CreatePart(owner, 0, 1, 0, 0, 0, nullptr, 0);
        EnemyPartPool[slot].recoil = c.before;
        UpdatePart(&EnemyPartPool[slot]);
        EXPECT_EQ(EnemyPartPool[slot].recoil, c.after) << c.before;
    }
}

// Free in the owner or the parent frees the part, and a dying state in either makes it Dying, even
// if it was still New. A part already Dying stays so under an owner in state 5. Since kind 4 has
// no routine, these changes come from the common part code.
TEST_F(EnemyUpdateTest, PartFollowsItsOwnerAndParentOut) {
    const struct {
        short ownerState, parentState, partState;
        short after;
    } cases[] = {
        {StateFree, StateActive, StateActive, StateFree},   {StateActive, StateFree, StateActive, StateFree},
        {StateDying, StateActive, StateActive, StateDying}, {StateActive, 4, StateNew, StateDying},
        {StateActive, StateActive, StateActive, StateActive}, {5, StateActive, StateDying, StateDying},
    };
    for (const auto& c : cases) {
        ResetObjectPoolsState();
        Enemy* owner = PlaceEnemy(200, Trooper, 100, 100);
        const int parent = CreatePart(owner, 0, 4, 0, 0, 0, nullptr, 0);  // kind 4 has no routine
        const int slot = CreatePart(owner, 1, 4, 0, 0, 0, &EnemyPartPool[parent], 0);
        owner->state = c.ownerState;
        EnemyPartPool[parent].state = c.parentState;
        EnemyPartPool[slot].state = c.partState;
        UpdatePart(&EnemyPartPool[slot]);
        EXPECT_EQ(EnemyPartPool[slot].state, c.after) << c.ownerState << " " << c.parentState << " " << c.partState;
    }
}

// The first update is the setup, which sets the radius and makes the part Active; the second one
// places it at 100 + 10 and shows it.
TEST_F(EnemyUpdateTest, GenericFollowerSetsItsRadiusAndFollows) {
    CurrentStageId = 6;
    Enemy* owner = PlaceEnemy(200, Trooper, 100, 100);
    AttachPartA(owner, 0, 31, 10.0, 0.0, 0, nullptr, 0);
    EnemyPart& p = EnemyPartPool[owner->partListA[0]];
    UpdatePart(&p);
    EXPECT_EQ(p.state, StateActive);
    EXPECT_EQ(p.radius, 48.0);
    UpdatePart(&p);
    EXPECT_EQ(p.visible, 1);
    EXPECT_DOUBLE_EQ(p.x, 110.0);
}

TEST_F(EnemyUpdateTest, PlacementMirrorsByFacing) {
    Enemy* owner = PlaceEnemy(200, Trooper, 100, 100);
    const int slot = CreatePart(owner, 0, 4, 10.0, 4.0, 0, nullptr, 0);
    EnemyPart& p = EnemyPartPool[slot];
    const struct {
        short facing;
        double x;
    } cases[] = {{0, 110.0}, {1, 110.0}, {2, 90.0}, {3, 90.0}};
    // Facings 2 and 3 turn the x offset round, 100 - 10 = 90, and leave y at 104. The unmirrored
    // call must give 110 for the same facings.
    for (const auto& c : cases) {
        owner->facing = c.facing;
        PlacePartOnOwner(&p);
        EXPECT_DOUBLE_EQ(p.x, c.x) << c.facing;
        EXPECT_DOUBLE_EQ(p.y, 104.0);
        PlacePartOnOwnerUnmirrored(&p);
        EXPECT_DOUBLE_EQ(p.x, 110.0);
    }
    owner->facing = 0;
    owner->scalePercent = 50.0;
    // A scale of 50 percent times a depth of 2 is 1, so the offset keeps its length. Angle 256 is
    // a quarter of a 1024-step turn and takes (10, 4) to (-4, 10), which gives (96, 110).
    owner->depth = 2.0;  // scale and depth multiply
    owner->angle = 256;  // the offset turns with the owner
    PlacePartOnOwner(&p);
    EXPECT_NEAR(p.x, 96.0, 1e-9);
    EXPECT_NEAR(p.y, 110.0, 1e-9);
}

TEST_F(EnemyUpdateTest, SmoothAndParentPlacement) {
    Enemy* owner = PlaceEnemy(200, Trooper, 100, 100);
    const int slot = CreatePart(owner, 0, 4, 40.0, 0.0, 0, nullptr, 0);
    EnemyPart& p = EnemyPartPool[slot];
    p.x = 100;
    p.age = 1;
    PlacePartOnOwnerSmoothly(&p, 4);
    EXPECT_DOUBLE_EQ(p.x, 140.0) << "placed exactly in its first frames";
    p.x = 100;
    p.age = 2;
    // From age 2 the part covers a quarter of the remaining way: 100 + (140 - 100) / 4 = 110. At
    // age 1 it jumps straight to 140, so that it does not slide in from its old position.
    PlacePartOnOwnerSmoothly(&p, 4);
    EXPECT_DOUBLE_EQ(p.x, 110.0);

    const int parent = CreatePart(owner, 1, 4, 0, 0, 0, nullptr, 0);
    const int child = CreatePart(owner, 2, 4, 5.0, 0.0, 0, &EnemyPartPool[parent], 0);
    EnemyPartPool[parent].x = 300;
    EnemyPartPool[parent].y = 50;
    EnemyPartPool[child].x = 1;
    PlacePartOnParent(&EnemyPartPool[child]);
    EXPECT_EQ(EnemyPartPool[child].x, 1.0) << "a parent still New places nothing";
    EXPECT_EQ(EnemyPartPool[child].visible, 0);
    EnemyPartPool[parent].state = StateActive;
    EnemyPartPool[parent].facing = 3;
    // The parent's own facing of 3 mirrors the offset, 300 - 5 = 295; the unmirrored call below
    // gives 305. A successful placement also makes the child visible.
    PlacePartOnParent(&EnemyPartPool[child]);
    EXPECT_DOUBLE_EQ(EnemyPartPool[child].x, 295.0);
    EXPECT_EQ(EnemyPartPool[child].visible, 1);
    PlacePartOnParentUnmirrored(&EnemyPartPool[child]);
    EXPECT_DOUBLE_EQ(EnemyPartPool[child].x, 305.0);
}

}  // namespace
