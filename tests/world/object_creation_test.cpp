/*
 * Checks how enemies, parts, missiles and enemy bullets are put into their fixed pools. A creator
 * looks for a free slot, within a band for enemies and bullets, fills in the fields and hands back
 * the object, or null when there is no room; CreatePart gives a slot number or -1 instead. Parts
 * need an enemy made first as their owner, and bullets can be linked to a part afterwards. The
 * pools and end marks are shared globals, so several table tests empty them before each case.
 */
#include <gtest/gtest.h>

#include "world/angles.h"
#include "world/camera.h"
#include "world/map_layers.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world_fixture.h"

namespace {

using ObjectCreationTest = WorldTest;

// The end slot itself is left free. The end marks are not raised, which is why a failed creation
// below still finds them at the band starts.
void FillEnemySlots(int first, int end) {
    for (int slot = first; slot < end; ++slot) EnemyPool[slot].state = StateActive;
}

// A code's size picks the band in steps of 64 and the rest is the kind: 222 = 3 * 64 + 30 gives
// kind 30 in band 3, which starts at slot 576. A negative code counts by its size, so -95 goes by
// 95 = 64 + 31 to band 1 with kind 31. The start offset is added to the band's first slot, as in
// 384 + 7 = 391 for code 130.
TEST_F(ObjectCreationTest, EnemyBandSlotAndKindFollowTheCode) {
    struct Case {
        int code;
        short startOffset;
        int filledFrom, filledTo;  // slots made busy before the call
        int slot;                  // -1: none
        int kind;
    } cases[] = {
        {5, 0, 0, 0, 0, 5},
        {222, 0, 0, 0, 576, 30},
        {-95, 0, 0, 0, 192, 31},
        {130, 7, 0, 0, 391, 2},
        {64, 0, 192, 195, 195, 0},
        {1, 0, 0, 192, -1, 0},            // band 0 full
        {1, 100, 100, 192, -1, 0},        // free slots only below the start offset
        {200, 447, 0, 0, 1023, 8},        // the last slot of band 3
        {200, 448, 0, 0, -1, 8},          // an offset past the band
    };
    for (const Case& c : cases) {
        ResetObjectPoolsState();
        FillEnemySlots(c.filledFrom, c.filledTo);
        Enemy* e = CreateEnemy(c.code, 3, 10.0, 20.0, 700, -1, -1, 0, c.startOffset);
        SCOPED_TRACE(c.code);
        if (c.slot < 0) {
            EXPECT_EQ(e, nullptr);
            for (int b = 0; b < EnemyBandCount; ++b) EXPECT_EQ(EnemyEndMarks[b], EnemyBandStart[b]);
            continue;
        }
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e, &EnemyPool[c.slot]);
        EXPECT_EQ(e->slot, c.slot);
        EXPECT_EQ(e->kind, c.kind);
        EXPECT_EQ(e->state, StateNew);
        EXPECT_EQ(e->frame, 3) << "the spawn parameter";
        EXPECT_EQ(e->angle, 700);
        EXPECT_EQ(e->moveAngle, 700.0);
        EXPECT_EQ(e->x, 10.0);
        EXPECT_EQ(e->y, 20.0);
        EXPECT_EQ(e->targetX, 10.0) << "the work target starts at the position";
        EXPECT_EQ(e->targetY, 20.0);
        EXPECT_EQ(e->radius, 32.0);
        const int band = EnemyBandOfCode(c.code < 0 ? -c.code : c.code);
        // The mark counts from the start of the pool, not of the band: slot 391 gives 392.
        EXPECT_EQ(EnemyEndMarks[band], c.slot + 1);
        EXPECT_EQ(e->collidable, band == 0 ? 0 : 1);
    }
}

TEST_F(ObjectCreationTest, EnemyEndMarkIsOnlyRaised) {
    // Slot 192 alone would call for 193; the higher mark has to stay, since it may cover later
    // slots.
    EnemyEndMarks[1] = 300;
    Enemy* e = CreateEnemy(64, 0, 0, 0, 0, -1, -1, 0, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->slot, 192);
    EXPECT_EQ(EnemyEndMarks[1], 300);
}

TEST_F(ObjectCreationTest, EnemyCreationClearsTheSlot) {
    EnemyPool[0].hitPoints = 77;
    EnemyPool[0].timer = 5;
    Enemy* e = CreateEnemy(0, 0, 0, 0, 0, -1, -1, 0, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->hitPoints, 0);
    EXPECT_EQ(e->timer, 0);
}

TEST_F(ObjectCreationTest, ActivationMarginsFollowTheScrollingAxes) {
    const struct {
        unsigned char scrollsX, scrollsY;
        double marginX, marginY;
    } cases[] = {{1, 1, 256.0, 512.0}, {0, 1, -1.0, 512.0}, {1, 0, 256.0, -1.0}, {0, 0, -1.0, -1.0}};
    // An axis that does not scroll gets -1 in place of its distance of 256 or 512.
    for (const auto& c : cases) {
        ResetObjectPoolsState();
        MapScrollsX = c.scrollsX;
        MapScrollsY = c.scrollsY;
        Enemy* e = CreateEnemy(70, 0, 0, 0, 0, -1, -1, 0, 0);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->activationMarginX, c.marginX);
        EXPECT_EQ(e->activationMarginY, c.marginY);
    }
}

TEST_F(ObjectCreationTest, MapEnemyBlocksItsCellWhileItLives) {
    MapWidth = 10;
    MapHeight = 10;
    Enemy* e = CreateEnemy(1, 0, 0, 0, 0, 4, 5, 1, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->mapColumn, 4);
    EXPECT_EQ(e->mapRow, 5);
    EXPECT_EQ(e->fromMap, 1);
    EXPECT_EQ(RespawnTimerMap[5][4], 999);
    // A cell outside the map is left alone and does not crash.
    EXPECT_NE(CreateEnemy(1, 0, 0, 0, 0, 40, -3, 1, 0), nullptr);
    // Not from the map: the cell keeps its timer.
    EXPECT_NE(CreateEnemy(1, 0, 0, 0, 0, 2, 2, 0, 0), nullptr);
    EXPECT_EQ(RespawnTimerMap[2][2], 0);
}

TEST_F(ObjectCreationTest, PartsTakeTheFirstFreeSlotAndTheirOwner) {
    Enemy* owner = CreateEnemy(64, 0, 100.0, 50.0, 0, -1, -1, 0, 0);
    ASSERT_NE(owner, nullptr);
    // Slot 0 is made busy to push the new part to slot 1, and serves as its parent too.
    EnemyPartPool[0].state = StateActive;
    const int slot = CreatePart(owner, 4, 17, 8.0, -6.0, 300, &EnemyPartPool[0], 9);
    ASSERT_EQ(slot, 1);
    const EnemyPart& p = EnemyPartPool[1];
    EXPECT_EQ(p.state, StateNew);
    EXPECT_EQ(p.kind, 17);
    // The part starts at the owner's own position; the offset 8, -6 is stored but not yet added.
    EXPECT_EQ(p.x, 100.0);
    EXPECT_EQ(p.y, 50.0);
    EXPECT_EQ(PartParent(&p), &EnemyPartPool[0]);
    EXPECT_EQ(PartOwner(&p), owner);
    EXPECT_EQ(p.ownerSlot, owner->slot);
    EXPECT_EQ(p.indexInOwner, 4);
    EXPECT_EQ(p.offsetX, 8.0);
    EXPECT_EQ(p.offsetY, -6.0);
    EXPECT_EQ(p.angle, 300.0);
    EXPECT_EQ(p.aimAngle, 300.0);
    EXPECT_EQ(p.radius, 32.0);
    EXPECT_EQ(p.frame, 9);
    EXPECT_EQ(owner->partCountA, 0) << "CreatePart enters no list";
    EXPECT_EQ(CreatePart(owner, 0, 1, 0, 0, 0, nullptr, 0), 2);
    EXPECT_EQ(PartParent(&EnemyPartPool[2]), nullptr);
}

TEST_F(ObjectCreationTest, PartListsKeepTheirLimits) {
    Enemy* owner = CreateEnemy(64, 0, 0, 0, 0, -1, -1, 0, 0);
    ASSERT_NE(owner, nullptr);
    // Index 3 is filled first, so the count is 4 while entries 0 to 2 have no part attached yet.
    AttachPartA(owner, 3, 5, 0, 0, 0, nullptr, 0);
    EXPECT_EQ(owner->partCountA, 4);
    EXPECT_EQ(owner->partListA[3], 0);
    EXPECT_EQ(EnemyPartPool[0].brightness, 192);
    AttachPartA(owner, 1, 5, 0, 0, 0, nullptr, 0);
    EXPECT_EQ(owner->partCountA, 4) << "the count is the highest index + 1";
    AttachPartB(owner, 39, 6, 0, 0, -10, nullptr, 0);
    EXPECT_EQ(owner->partCountB, 40);
    EXPECT_EQ(owner->partListB[39], 2);
    EXPECT_EQ(EnemyPartPool[2].angle, 1014.0) << "list B wraps the angle";
    EXPECT_NE(EnemyPartPool[2].brightness, 192);
    // Indexes past the lists make nothing and free nothing.
    AttachPartA(owner, 29, 5, 0, 0, 0, nullptr, 0);
    AttachPartB(owner, 40, 5, 0, 0, 0, nullptr, 0);
    // Slots 0 to 2 hold the three parts made so far, so slot 3 would be taken if a refused index
    // still made one.
    EXPECT_EQ(EnemyPartPool[3].state, StateFree);
    EXPECT_EQ(owner->state, StateNew);
}

TEST_F(ObjectCreationTest, FullPartPoolFreesTheOwner) {
    for (EnemyPart& p : EnemyPartPool) p.state = StateActive;
    for (void (*attach)(Enemy*, short, short, double, double, int, EnemyPart*, short) : {AttachPartA, AttachPartB}) {
        Enemy* owner = CreateEnemy(64, 0, 0, 0, 0, -1, -1, 0, 0);
        ASSERT_NE(owner, nullptr);
        // CreatePart reports a full pool with -1 and leaves the owner alone; the attach functions
        // free the owner, so a caller must not go on using it.
        EXPECT_EQ(CreatePart(owner, 0, 1, 0, 0, 0, nullptr, 0), -1);
        EXPECT_EQ(owner->state, StateNew);
        attach(owner, 0, 1, 0, 0, 0, nullptr, 0);
        EXPECT_EQ(owner->state, StateFree);
        EXPECT_EQ(owner->partCountA + owner->partCountB, 0);
    }
}

TEST_F(ObjectCreationTest, MissileDirectionAndAim) {
    PlayerX = 500.0;
    PlayerY = 100.0;
    PlayerCircleDx[2] = 0;
    PlayerCircleDy[2] = 0;
    PlayerCrouch = 0;
    Missile* m = CreateMissile(3, 7, 100.0, 100.0, 1030.0);
    ASSERT_EQ(m, &MissilePool[0]);
    EXPECT_EQ(m->direction, 6.0);
    EXPECT_EQ(m->state, StateNew);
    EXPECT_EQ(m->kind, 3);
    EXPECT_EQ(m->param, 7);
    EXPECT_EQ(m->margin, -1.0);
    EXPECT_EQ(m->radius, 32.0);
    EXPECT_EQ(MissileEndMark, 1);
    // Bit 15 set: toward the player's head circle, here straight right, then straight below.
    m = CreateMissile(3, 0, 100.0, 100.0, -1.0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->direction, static_cast<double>(AngleBetween(100.0, 100.0, 500.0, 100.0)));
    PlayerX = 100.0;
    PlayerCircleDy[2] = 40;
    PlayerCrouch = 32;  // lowers the head by 30
    // 40000 is 32768 + 7232, so bit 15 is set here too. The target height is 100 + 40 + 30 = 170.
    m = CreateMissile(3, 0, 100.0, 100.0, 40000.0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->direction, static_cast<double>(AngleBetween(100.0, 100.0, 100.0, 170.0)));
    for (int i = 0; i < MissilePoolSize; ++i) MissilePool[i].state = StateActive;
    EXPECT_EQ(CreateMissile(3, 0, 0, 0, 0), nullptr);
}

TEST_F(ObjectCreationTest, BulletBandsAndFields) {
    CameraX = 0;
    CameraY = 0;
    // The pool has two bands of 128 slots. The preferred band is searched first and the other
    // takes the overflow: with band 0 full, slot 128 is used, and with band 1 preferred but full,
    // slot 3 follows three busy ones. A slot of -1 means both are full.
    struct Case {
        short preferBand1;
        int fillBand0, fillBand1;  // busy slots at the start of each band
        int slot;
    } cases[] = {
        {0, 0, 0, 0}, {1, 0, 0, 128}, {0, 128, 0, 128}, {1, 3, 128, 3}, {0, 128, 128, -1}, {1, 5, 9, 137},
    };
    for (const Case& c : cases) {
        ResetObjectPoolsState();
        // Velocity is worked out from the angle when the bullet is made, so the tables must be
        // ready before the shot.
        BuildSinCosTables();
        for (int i = 0; i < c.fillBand0; ++i) EnemyBulletPool[i].state = StateActive;
        for (int i = 0; i < c.fillBand1; ++i) EnemyBulletPool[128 + i].state = StateActive;
        // The angle 1280 wraps to 256, a quarter turn, which points down the screen: speed 2
        // becomes velocity 0, 2.
        EnemyBullet* b = FireEnemyBullet(4, c.preferBand1, 1, 0, 11, 300.0, 200.0, 2.0, 256.0 + 1024.0, -1, 0.5);
        SCOPED_TRACE(c.slot);
        if (c.slot < 0) {
            EXPECT_EQ(b, nullptr);
            continue;
        }
        ASSERT_EQ(b, &EnemyBulletPool[c.slot]);
        EXPECT_EQ(b->slot, c.slot);
        // This comes to slot + 1 in both bands: slot 137 gives 9 + 1 + 128 = 138.
        EXPECT_EQ(EnemyBulletEndMarks[c.slot / 128], c.slot % 128 + 1 + (c.slot >= 128 ? 128 : 0));
        EXPECT_EQ(b->state, StateNew);
        EXPECT_EQ(b->kind, 4);
        EXPECT_EQ(b->param, 11);
        EXPECT_EQ(b->angle, 256);
        EXPECT_EQ(b->moveAngle, 256);
        EXPECT_EQ(b->spawnAngle, 256);
        EXPECT_DOUBLE_EQ(b->velocityX, 0.0);
        EXPECT_DOUBLE_EQ(b->velocityY, 2.0);
        EXPECT_EQ(b->originX, 300.0);
        EXPECT_EQ(b->originY, 200.0);
        EXPECT_EQ(b->circleRadius[0], 2);
        EXPECT_EQ(b->frame, 4);
        EXPECT_EQ(b->radius, 16.0);
        EXPECT_EQ(b->beamSprite, -1);
        EXPECT_EQ(b->beamHalfWidth, -1);
        EXPECT_EQ(b->beamEndX, -999999.0);
        EXPECT_EQ(b->beamEndY, -999999.0);
        EXPECT_EQ(b->extra, 0.5);
        EXPECT_EQ(b->speed, 2.0) << "a raw speed is not scaled";
        EXPECT_EQ(b->baseSpeed, 2.0);
        EXPECT_EQ(BulletOwnerPart(b), nullptr);
    }
}

TEST_F(ObjectCreationTest, BulletOffTheViewBeyondItsMarginIsNotMade) {
    CameraX = 0;
    CameraY = 0;
    // 100 pixels left of the view is beyond a margin of 64 but within the 128 used below; -1 turns
    // the test off.
    EXPECT_EQ(FireEnemyBullet(0, 0, 1, 0, 0, -100.0, 200.0, 1.0, 0, 64.0, 0), nullptr);
    EXPECT_EQ(FireEnemyBullet(0, 0, 1, 0, 0, 300.0, 700.0, 1.0, 0, 64.0, 0), nullptr);
    EXPECT_EQ(EnemyBulletEndMarks[0], 0);
    EXPECT_NE(FireEnemyBullet(0, 0, 1, 0, 0, -100.0, 200.0, 1.0, 0, -1.0, 0), nullptr);
    EXPECT_NE(FireEnemyBullet(0, 0, 1, 0, 0, -100.0, 200.0, 1.0, 0, 128.0, 0), nullptr);
}

TEST_F(ObjectCreationTest, LinkedBulletFollowsItsPart) {
    LinkBulletToPart(nullptr, &EnemyPartPool[5], 1, 2, 3, 4);  // a failed shot links nothing
    EnemyBullet* b = FireEnemyBullet(0, 0, 1, 0, 9, 0, 0, 1.0, 0, -1.0, 0);
    ASSERT_NE(b, nullptr);
    LinkBulletToPart(b, &EnemyPartPool[5], 2, 6.0, -4.0, 128);
    EXPECT_EQ(BulletOwnerPart(b), &EnemyPartPool[5]);
    EXPECT_EQ(b->param, 2);
    EXPECT_EQ(b->linkOffsetX, 6.0);
    EXPECT_EQ(b->linkOffsetY, -4.0);
    EXPECT_EQ(b->moveAngle, 128);
}

TEST_F(ObjectCreationTest, WheelAndLegHelpers) {
    // The turn shrinks as the radius grows: at velocity 3, radius 20 turns by 10 and radius 40 by
    // 5. The result wraps, so 1020 + 10 gives 6 and 5 - 10 gives 1019.
    const struct {
        short angle, radius;
        double velocity;
        short result;
    } wheels[] = {{100, 20, 3.0, 110}, {100, 20, -3.0, 90}, {100, 20, 0.0, 100}, {1020, 20, 3.0, 6},
                  {5, 20, -3.0, 1019}, {0, 40, 3.0, 5}};
    for (const auto& w : wheels) {
        short a = w.angle;
        RollWheelAngle(a, w.radius, w.velocity);
        EXPECT_EQ(a, w.result) << w.angle << " " << w.velocity;
    }
    // Frame 6 covers angles within 64 of 256 and of 768, ends included, so 192 and 320 give 6 but
    // 191 and 321 do not. Outside these bands facings 0 and 1 show 7 on the side around 0 and 5 on
    // the side around 512; facings 2 and 3 swap the two.
    const struct {
        short angle, facing, frame;
    } legs[] = {{0, 0, 7}, {0, 3, 5}, {256, 0, 6}, {256, 3, 6}, {512, 3, 7}, {512, 0, 5}, {191, 1, 7},
                {192, 0, 6}, {320, 0, 6}, {321, 0, 5}, {703, 2, 7}, {704, 0, 6}, {832, 0, 6}, {833, 2, 5}};
    for (const auto& l : legs) EXPECT_EQ(GetLegFrame(l.angle, l.facing), l.frame) << l.angle << " " << l.facing;
}

TEST_F(ObjectCreationTest, RandomSpreadStaysInItsRange) {
    for (int i = 0; i < 2000; ++i) {
        const double v = RandomSpread(3.0);
        // The range is half open: -3 may come up, 3 may not.
        EXPECT_GE(v, -3.0);
        EXPECT_LT(v, 3.0);
    }
}

}  // namespace
