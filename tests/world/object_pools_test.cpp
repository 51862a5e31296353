/*
 * Exercises the fixed-size object pools: what a cleared record holds, how records name each other
 * by slot number, how free slots are found, and how enemies are freed. The pools, end marks and
 * counters are globals, so the tests write them by hand, call one routine and read them back. An
 * end mark is one past the highest slot in use in its band, so a search raises it and a band pass
 * lowers it. Freeing takes two steps: setting the state to Free only marks an enemy, and the next
 * band pass clears it and what belongs to it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "screens/hud.h"
#include "state/difficulty.h"
#include "state/stage_flow.h"
#include "world/camera.h"
#include "world/effects.h"
#include "world/enemy_update.h"
#include "world/items.h"
#include "world/map_layers.h"
#include "world/object_pools.h"
#include "world/player_shots.h"
#include "world_fixture.h"

namespace {

using ObjectPoolsTest = WorldTest;

TEST_F(ObjectPoolsTest, ClearedRecordsHoldTheirDefaults) {
    Enemy& e = EnemyPool[77];
    // Filling the record with a nonzero pattern first makes any checked field that the clear skips
    // show up as garbage rather than as a lucky zero. The slot is then written back by hand,
    // because the clear is expected to leave it alone and the pattern would otherwise stay in it.
    std::memset(&e, 0x5A, sizeof e);
    e.slot = 77;
    e.x = 300.0;
    ClearEnemy(&e);
    EXPECT_EQ(e.slot, 77) << "clearing keeps the slot number";
    EXPECT_EQ(e.depth, 1.0);
    EXPECT_EQ(e.x, 0.0);
    EXPECT_EQ(e.targetX, 0.0) << "the target is the cleared position";
    EXPECT_EQ(e.standSlot, -1);
    EXPECT_EQ(e.circleRadius[0], -1);
    // The arrays are probed at a low and a high index, here 0 and 15, so that a fill loop which
    // stops early fails as well as one that never runs.
    EXPECT_EQ(e.circleRadius[15], -1);
    EXPECT_EQ(e.circleOffsetX[3], 0);
    EXPECT_EQ(e.mapColumn, -1);
    EXPECT_EQ(e.mapRow, -1);
    EXPECT_EQ(e.turnTarget, -1);
    EXPECT_EQ(e.brightness, 255);
    EXPECT_EQ(e.hitMode, HitContactAndShots);
    EXPECT_EQ(e.active, 1);
    EXPECT_EQ(e.despawnOffView, 1);
    EXPECT_EQ(e.collidable, 1);
    EXPECT_EQ(e.blendAmount, 255);
    EXPECT_EQ(e.scalePercent, 100.0);
    EXPECT_EQ(e.partListA[0], -1);
    EXPECT_EQ(e.partListA[28], -1);
    EXPECT_EQ(e.partListB[39], -1);
    EXPECT_EQ(e.solidListIndex, -1);
    EXPECT_EQ(e.state, StateFree);
    EXPECT_EQ(e.trailX[15], 0);

    EnemyPart& p = EnemyPartPool[5];
    std::memset(&p, 0x5A, sizeof p);
    ClearPart(&p);
    EXPECT_EQ(p.owner, -1);
    EXPECT_EQ(p.parent, -1);
    // The stored references are slot numbers, and the lookups turn the cleared value -1 into a
    // null pointer. Slot 0 is a real record, so zero could not stand for "no owner".
    EXPECT_EQ(PartOwner(&p), nullptr);
    EXPECT_EQ(PartParent(&p), nullptr);
    EXPECT_EQ(p.circleRadius[5], -1);
    EXPECT_EQ(p.blendAmount, 255);
    EXPECT_EQ(p.scalePercent, 100.0);
    EXPECT_EQ(p.brightness, 255);
    EXPECT_EQ(p.brightnessOverride, -1);
    EXPECT_EQ(p.shotGuard, 1);
    EXPECT_EQ(p.visible, 0);
    EXPECT_EQ(p.workArrayB[15], 0);

    EnemyBullet& b = EnemyBulletPool[3];
    std::memset(&b, 0x5A, sizeof b);
    ClearEnemyBullet(&b);
    EXPECT_EQ(BulletOwnerPart(&b), nullptr);
    EXPECT_EQ(BulletParentBeam(&b), nullptr);
    EXPECT_EQ(b.circleRadius[7], -1);
    EXPECT_EQ(b.damage, 60);
    EXPECT_EQ(b.mapTest, 1);
    EXPECT_EQ(b.collides, 1);
    EXPECT_EQ(b.beamEndX, -999999.0);
    EXPECT_EQ(b.beamEndY, -999999.0);
    EXPECT_EQ(b.beamSprite, -1);
    EXPECT_EQ(b.beamHalfWidth, -1);
    EXPECT_EQ(b.scalePercent, 100.0);
    EXPECT_EQ(b.muzzleFrame, 0);

    Missile& m = MissilePool[9];
    std::memset(&m, 0x5A, sizeof m);
    ClearMissile(&m);
    EXPECT_EQ(m.circleRadius[3], -1);
    EXPECT_EQ(m.brightness, 255);
    EXPECT_EQ(m.mapCollision, 1);
    EXPECT_EQ(m.hitMode, 2);
    EXPECT_EQ(m.contactDamage, 100);
    EXPECT_EQ(m.margin, 0.0);
}

TEST_F(ObjectPoolsTest, EnemyRecordsKeepTheirLayout) {
    // The exact sizes are pinned, so adding, widening or reordering a field in a way that changes
    // a record's size fails here, even when every other test still passes.
    EXPECT_EQ(sizeof(Enemy), 696u);
    EXPECT_EQ(sizeof(EnemyPart), 432u);
    EXPECT_EQ(sizeof(EnemyBullet), 304u);
    EXPECT_EQ(sizeof(Missile), 192u);
    // The references are four bytes wide, so the positions that follow them keep their places.
    EXPECT_EQ(offsetof(EnemyPart, prevX), 8u);
    EXPECT_EQ(offsetof(EnemyBullet, x), 16u);
    // Field order matters to the layout: spot-check offsets that follow the padding rules.
    EXPECT_EQ(offsetof(Enemy, depth), 8u);
    // solidListIndex must start two bytes after slot, and flashTimer must start eight bytes before
    // the end of the missile record, trailing padding included. These compare positions with each
    // other instead of spelling out large offsets.
    EXPECT_EQ(offsetof(Enemy, slot) + 2, offsetof(Enemy, solidListIndex));
    EXPECT_EQ(offsetof(Missile, flashTimer) + 8, sizeof(Missile));
}

// One number is tried in all four kinds of reference, because the pools differ in size and the
// same slot can be valid in one and outside another. The expected pointer comes from the pool size
// constants: -7 and -1 must give null everywhere, 0 must give the first record everywhere, and the
// larger numbers test both sides of likely pool ends.
TEST_F(ObjectPoolsTest, ReferencesNameRecordsOnlyInsideTheirPools) {
    for (const int slot : {-7, -1, 0, 255, 256, 1023, 1024, 2047, 2048}) {
        SCOPED_TRACE(slot);
        EnemyPart part{};
        part.owner = slot;
        part.parent = slot;
        EnemyBullet bullet{};
        bullet.ownerPart = slot;
        bullet.parentBeam = slot;
        const bool enemyInside = slot >= 0 && slot < EnemyPoolSize;
        const bool partInside = slot >= 0 && slot < EnemyPartPoolSize;
        const bool bulletInside = slot >= 0 && slot < EnemyBulletPoolSize;
        EXPECT_EQ(PartOwner(&part), enemyInside ? &EnemyPool[slot] : nullptr);
        EXPECT_EQ(PartParent(&part), partInside ? &EnemyPartPool[slot] : nullptr);
        EXPECT_EQ(BulletOwnerPart(&bullet), partInside ? &EnemyPartPool[slot] : nullptr);
        EXPECT_EQ(BulletParentBeam(&bullet), bulletInside ? &EnemyBulletPool[slot] : nullptr);
    }
}

// One slot search. The kind code picks the band in steps of 64 and the start offset counts from
// that band's first slot: code 70 falls in band 1, which starts at 192, so offset 10 begins the
// search at slot 202. Codes from 192 up all use band 3.
struct BandCase {
    const char* name;
    int kindCode;
    int startOffset;
    int busyFirst;      // slots [busyFirst, busyEnd) taken before the search
    int busyEnd;
    int expectedSlot;   // -1 none
};

TEST_F(ObjectPoolsTest, EnemySlotSearchTakesTheFirstFreeSlotOfTheBand) {
    const BandCase cases[] = {
        {"band 0, empty", 5, 0, 0, 0, 0},
        {"band 1 from kind code 64", 64, 0, 0, 0, 192},
        {"band 2 from kind code 130", 130, 0, 0, 0, 384},
        {"band 3 from kind code 192", 192, 0, 0, 0, 576},
        {"codes above 255 stay in band 3", 900, 0, 0, 0, 576},
        {"start offset inside the band", 70, 10, 0, 0, 202},
        {"busy slots are passed over", 3, 0, 0, 5, 5},
        {"start offset past the last free slot", 3, 190, 190, 192, -1},
        {"lower free slots are not used", 3, 100, 100, 192, -1},
        {"band 0 full does not spill into band 1", 3, 0, 0, 192, -1},
        {"band 3 full", 200, 0, 576, 1024, -1},
        {"offset beyond the band", 3, 192, 0, 0, -1},
        {"negative offset", 3, -1, 0, 0, -1},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case marks its own slots busy, so the pool is reset first. Otherwise the slots
        // taken by an earlier case would push the answer of a later one upwards.
        ResetEnemyPool();
        // The range is half open, so equal bounds such as 0 and 0 leave the pool empty, while 0 to
        // 5 takes slots 0 to 4 and makes 5 the first free one.
        for (int s = c.busyFirst; s < c.busyEnd; ++s) EnemyPool[s].state = StateActive;
        Enemy* e = FindFreeEnemySlot(c.startOffset, c.kindCode);
        if (c.expectedSlot < 0) {
            EXPECT_EQ(e, nullptr);
        } else {
            ASSERT_NE(e, nullptr);
            // The record's position in the pool and the slot number stored in it must agree, since
            // other records and lists refer to an enemy by that number.
            EXPECT_EQ(e - EnemyPool, c.expectedSlot);
            EXPECT_EQ(e->slot, c.expectedSlot);
        }
    }
}

TEST_F(ObjectPoolsTest, BulletAndMissileSearchesRaiseTheirEndMarks) {
    short slot = 0;
    EnemyBulletPool[0].state = StateActive;
    EnemyBullet* b = FindFreeEnemyBulletSlot(0, 128, 0, &slot);
    ASSERT_EQ(b, &EnemyBulletPool[1]);
    EXPECT_EQ(slot, 1);
    // The mark is one past the slot found: slot 1 gives 2. A pass that runs up to the mark would
    // otherwise miss the new bullet.
    EXPECT_EQ(EnemyBulletEndMarks[0], 2);
    EnemyBulletEndMarks[0] = 50;
    // The search does not claim what it finds. Slot 1 is still free here and is found again, so a
    // caller has to set the state before it searches for another bullet.
    FindFreeEnemyBulletSlot(0, 128, 0, &slot);
    EXPECT_EQ(EnemyBulletEndMarks[0], 50) << "a mark above the slot stays";
    // A full band reports no slot and leaves the pool alone.
    for (int i = 128; i < 256; ++i) EnemyBulletPool[i].state = StateActive;
    EXPECT_EQ(FindFreeEnemyBulletSlot(128, 256, 1, &slot), nullptr);
    EXPECT_EQ(slot, -1);
    // A failed search must not move the mark, which is still at the start of the second band.
    EXPECT_EQ(EnemyBulletEndMarks[1], 128);
    EXPECT_EQ(FindFreeEnemyBulletSlot(0, 300, 1, &slot), &EnemyBulletPool[1]) << "the end is kept inside the pool";
    // The band number is checked separately from the range: slot 1 is free and lies within 0 to
    // 128, yet band 2 gives no bullet.
    EXPECT_EQ(FindFreeEnemyBulletSlot(0, 128, 2, &slot), nullptr) << "no third band";

    for (int i = 0; i < 3; ++i) MissilePool[i].state = StateActive;
    EXPECT_EQ(FindFreeMissileSlot(), &MissilePool[3]);
    EXPECT_EQ(MissileEndMark, 4);
    for (Missile& m : MissilePool) m.state = StateActive;
    EXPECT_EQ(FindFreeMissileSlot(), nullptr);
    EXPECT_EQ(MissileEndMark, 4);
}

// Builds an enemy with ties to everything the cleanup has to undo: parts in both lists, an entry
// in the solid list and a map cell. It is then freed, and one band pass must release all of them
// without touching what belongs to its neighbour in slot 201.
TEST_F(ObjectPoolsTest, FreedEnemyIsClearedInTheNextPassWithItsPartsAndSolidEntry) {
    Enemy* e = PlaceEnemy(200, 7, 100, 100);
    PlaceEnemy(201, 7, 100, 100);
    // Two parts of its own and one that another enemy took over.
    EnemyPart* own1 = &EnemyPartPool[10];
    EnemyPart* own2 = &EnemyPartPool[11];
    EnemyPart* taken = &EnemyPartPool[12];
    for (EnemyPart* p : {own1, own2, taken}) {
        p->state = StateActive;
        p->owner = 200;
    }
    // Part 12 stays in enemy 200's list but now names 201 as its owner. The cleanup therefore has
    // to compare the owner before it frees a listed part; going by the list alone would take a
    // part from a living enemy.
    taken->owner = 201;
    e->partListA[0] = 10;
    e->partListA[1] = 12;
    e->partCountA = 2;
    e->partListB[0] = 11;
    e->partCountB = 1;
    // A map enemy whose cell keeps its respawn timer while it lives.
    MapWidth = 20;
    MapHeight = 20;
    e->fromMap = 1;
    e->mapColumn = 3;
    e->mapRow = 4;
    // The map is indexed by row and then column, so mapRow 4 and mapColumn 3 lead to this cell.
    // The pass has to read both from the enemy before clearing resets them to -1.
    RespawnTimerMap[4][3] = 192;
    SolidEnemyList[5] = 200;
    SolidEnemyCount = 6;
    // The link runs both ways: list entry 5 holds slot 200, and the enemy remembers entry 5. That
    // lets the cleanup blank the entry with -1 without shifting the others, whose stored indices
    // stay valid.
    e->solidListIndex = 5;

    e->state = StateFree;   // the behaviour routine ends it
    EXPECT_EQ(e->kind, 7) << "nothing is cleared before the next pass";
    UpdateEnemyBand(EnemyBandStart[1], &EnemyEndMarks[1]);
    EXPECT_EQ(e->kind, 0);
    EXPECT_EQ(e->slot, 200);
    EXPECT_EQ(e->partListA[0], -1);
    EXPECT_EQ(own1->state, StateFree);
    EXPECT_EQ(own1->owner, -1);
    EXPECT_EQ(own2->state, StateFree);
    EXPECT_EQ(taken->state, StateActive) << "a part taken over by another enemy stays";
    EXPECT_EQ(SolidEnemyList[5], -1);
    EXPECT_EQ(SolidEnemyCount, 6) << "the count is never lowered during a stage";
    EXPECT_EQ(RespawnTimerMap[4][3], 0);
    // Enemy 201 is still alive, so the mark ends one past it, at 202.
    EXPECT_EQ(EnemyEndMarks[1], 202);
}

TEST_F(ObjectPoolsTest, BandPassLowersTheEndMarkToTheLastLiveEnemy) {
    PlaceEnemy(3, 1, 0, 0);
    PlaceEnemy(9, 1, 0, 0)->state = StateFree;
    EXPECT_EQ(EnemyEndMarks[0], 10);
    // Placing slot 9 raised the mark to 10. The pass clears that freed record and brings the mark
    // down to one past slot 3, the last live enemy.
    UpdateEnemyBand(0, &EnemyEndMarks[0]);
    EXPECT_EQ(EnemyEndMarks[0], 4) << "slot 9 was already Free before its update";
    EXPECT_EQ(EnemyPool[9].kind, 0);
}

TEST_F(ObjectPoolsTest, StageResetFreesEveryPoolAndPutsMarksAtTheirBandStarts) {
    // A step of 7 puts enemies into all four bands without filling them. The values that follow
    // are all different from what the reset should leave, so a variable it forgets is noticed.
    for (int i = 0; i < EnemyPoolSize; i += 7) PlaceEnemy(i, 2, 1, 1);
    for (EnemyPart& p : EnemyPartPool) p.state = StateActive;
    for (EnemyBullet& b : EnemyBulletPool) b.state = StateActive;
    for (Missile& m : MissilePool) m.state = StateActive;
    for (Effect& fx : EffectPool) fx.state = StateActive;
    for (Item& it : ItemPool) it.state = StateActive;
    EnemyEndMarks[2] = 500;
    EnemyBulletEndMarks[1] = 200;
    EffectEndMarks[1] = 400;
    ItemEndMark = 30;
    PlayerShotEndMarks[2] = 150;
    MissileEndMark = 12;
    StageWork[2] = 44;
    StageWorkReal[5] = 2.5;
    WaterSurfaceSlot = 9;
    ForceInsaneBalance = 1;
    EnemyCensus[3][0] = 4;
    EnemyCensus[3][1] = 5;
    SolidEnemyList[100] = 8;
    SolidEnemyCount = 101;
    ShakeActive = 1;
    ShakeAmplitude = 6;
    ShakeOffsetX = 3;
    StageExitFlag = 1;
    StageTransitionCounter = 150;
    FrameCounter = 999;
    HudHiddenFlag = 0;
    FadeAlpha = 40;
    WrapActive = 1;
    BossCounter = 2;

    ResetStageObjects();

    // ASSERT stops at the first record that is still in use, so one missed pool does not produce a
    // failure line for each of its slots.
    for (const Enemy& e : EnemyPool) ASSERT_EQ(e.state, StateFree);
    for (const EnemyPart& p : EnemyPartPool) ASSERT_EQ(p.state, StateFree);
    for (const EnemyBullet& b : EnemyBulletPool) ASSERT_EQ(b.state, StateFree);
    for (const Missile& m : MissilePool) ASSERT_EQ(m.state, StateFree);
    for (const Effect& fx : EffectPool) ASSERT_EQ(fx.state, StateFree);
    for (const Item& it : ItemPool) ASSERT_EQ(it.state, StateFree);
    EXPECT_EQ(EnemyPool[7].slot, 7) << "slots survive the reset";
    // An empty band has its mark at its own first slot rather than at 0, so a loop from band start
    // to mark does nothing.
    const short enemyMarks[] = {0, 192, 384, 576};
    for (int b = 0; b < 4; ++b) EXPECT_EQ(EnemyEndMarks[b], enemyMarks[b]);
    EXPECT_EQ(EnemyBulletEndMarks[0], 0);
    EXPECT_EQ(EnemyBulletEndMarks[1], 128);
    EXPECT_EQ(EffectEndMarks[0], 0);
    EXPECT_EQ(EffectEndMarks[1], 256);
    EXPECT_EQ(EffectEndMarks[2], 600);
    EXPECT_EQ(ItemEndMark, 0);
    EXPECT_EQ(MissileEndMark, 0);
    EXPECT_EQ(PlayerShotEndMarks[0], 0);
    EXPECT_EQ(PlayerShotEndMarks[1], 1);
    EXPECT_EQ(PlayerShotEndMarks[2], 97);
    // The two work arrays have different idle values: -1 for the short one and 0.0 for the real
    // one.
    for (short w : StageWork) EXPECT_EQ(w, -1);
    for (double w : StageWorkReal) EXPECT_EQ(w, 0.0);
    EXPECT_EQ(WaterSurfaceSlot, -1);
    EXPECT_EQ(ForceInsaneBalance, 0);
    EXPECT_EQ(EnemyCensus[3][0], 0);
    EXPECT_EQ(EnemyCensus[3][1], 0);
    EXPECT_EQ(SolidEnemyList[100], -1);
    EXPECT_EQ(SolidEnemyCount, 0);
    EXPECT_EQ(ShakeActive, 0);
    EXPECT_EQ(ShakeAmplitude, 0);
    EXPECT_EQ(ShakeOffsetX, 0);
    // The stage flow, the HUD and scripted input are the stage start's to reset.
    EXPECT_EQ(StageExitFlag, 1);
    EXPECT_EQ(StageTransitionCounter, 150);
    EXPECT_EQ(FrameCounter, 999);
    EXPECT_EQ(HudHiddenFlag, 0);
    EXPECT_EQ(FadeAlpha, 0);
    EXPECT_EQ(WrapActive, 0);
    EXPECT_EQ(ExitWalkDirection, -1);
    EXPECT_EQ(BossCounter, 0);
}

}  // namespace

namespace {

// Resetting the pool renumbers the slots from their positions, unlike ClearEnemy, which keeps
// whatever number it finds. Without the renumbering, the wrong 99 would survive and references to
// this enemy would lead to another record.
TEST_F(ObjectPoolsTest, ResetPoolIsTheSameWhateverRanBefore) {
    EnemyPool[5].slot = 99;  // as a search of an earlier game may leave it
    EnemyPool[5].state = StateActive;
    ResetEnemyPool();
    EXPECT_EQ(EnemyPool[5].slot, 5);
    EXPECT_EQ(EnemyPool[5].state, StateFree);
}

}  // namespace
