/*
 * Builds enemies, parts, missiles, bullets and player shots by hand in the global pools, then
 * checks the hit tests on them at exact pixel distances. The first tests ask the geometry
 * directly, later ones apply damage, and the last ones run the routines that match live shots or
 * the player against an enemy. Most tests share a few numbers: a one-circle enemy with 50 hit
 * points and a part with 20, so a returned 50 or 20 tells whose hit points answered. Pools, camera
 * and player are globals, so a test or table row must put back whatever an earlier step changed.
 */
#include "world/hit_tests.h"

#include <gtest/gtest.h>

#include <cmath>

#include "player_test_fixture.h"
#include "state/options.h"
#include "state/sound.h"
#include "world/effects.h"
#include "world/player_damage.h"
#include "world/shot_broad_phase.h"

namespace {

class HitTestsTest : public PlayerWorldTest {
protected:
    void SetUp() override {
        PlayerWorldTest::SetUp();
        // With the camera and shake at zero, world and view coordinates coincide, so a negative x
        // such as -100 is simply left of the view. The tests that depend on being off the view
        // need this.
        CameraX = 0;
        CameraY = 0;
        ShakeOffsetX = ShakeOffsetY = 0;
        // Player far away unless a test moves it.
        PlayerX = 2000;
        PlayerY = 2000;
        // The hit sounds count as loaded, so their requests can be seen.
        savedVolume = SoundVolume;
        SoundVolume = 100;
        // 21 is the sound checked after enemy hits and 24 the one checked after missile hits. The
        // old handles are kept because the array is global and outlives the test.
        for (int i : {21, 24}) {
            savedHandles[i] = SoundEffectHandles[i];
            SoundEffectHandles[i] = 1;
        }
    }
    void TearDown() override {
        SoundVolume = savedVolume;
        for (int i : {21, 24}) SoundEffectHandles[i] = savedHandles[i];
        PlayerWorldTest::TearDown();
    }
    short savedVolume = 0;
    int savedHandles[SoundEffectCount] = {};
    // Gives the enemy a single circle, number 0, and 50 hit points. The offset is relative to the
    // body centre and is still subject to the enemy's facing and angle. Tests change the other
    // fields through the returned pointer.
    Enemy* OneCircleEnemy(int slot, double x, double y, short r, short ox = 0, short oy = 0) {
        Enemy* e = PlaceEnemy(slot, 1, x, y);
        e->circleRadius[0] = r;
        e->circleOffsetX[0] = ox;
        e->circleOffsetY[0] = oy;
        e->hitPoints = 50;
        return e;
    }
    // Links a part to its owner in both directions: the part records the owner's slot, and the
    // owner's list receives the part's slot. Each call appends to that list, so attaching the same
    // slot twice to one placed enemy would list it twice.
    EnemyPart* AttachedPart(Enemy* owner, int slot, double x, double y, short r) {
        EnemyPart* p = &EnemyPartPool[slot];
        ClearPart(p);
        p->state = StateActive;
        p->owner = owner->slot;
        p->visible = 1;
        p->x = x;
        p->y = y;
        p->circleRadius[0] = r;
        p->hitMode = 2;
        p->shotGuard = 0;   // shields its owner
        p->hitPoints = 20;
        owner->partListA[owner->partCountA++] = static_cast<short>(slot);
        return p;
    }
    // Overwrites the slot with a live shot that has one circle. The reference stays valid for
    // further edits, such as a second circle or the line fields, which the tests make before the
    // first call that matches shots.
    PlayerShot& Shot(int slot, double x, double y, short radius, int power, short hitMode) {
        PlayerShot& s = PlayerShots[slot];
        s = PlayerShot{};
        s.state = 2;
        s.kind = ShotSub;
        s.x = x;
        s.y = y;
        s.power = power;
        s.hitMode = hitMode;
        s.collides = 1;
        // Circles without a use get radius -1 to take them out of the test, since a radius of 0
        // would still count as a circle when the other radius is positive.
        for (int k = 0; k < PlayerShotCircleCount; ++k) s.boxRadius[k] = -1;
        s.boxRadius[0] = radius;
        const int group = PlayerShotGroupOf(slot);
        // The end mark is one past the highest slot in use in the group, so slot 5 needs a mark of
        // at least 6. It is raised but not lowered here, which keeps shots placed earlier within
        // range.
        if (PlayerShotEndMarks[group] <= slot) PlayerShotEndMarks[group] = static_cast<short>(slot + 1);
        InvalidateShotBroadPhase();   // placed by hand, not fired
        return s;
    }
};

// The comparison is strict: centres must be closer than the sum of the radii. For (9, 12) the
// squares are 81 + 144 = 225 = 15 * 15, a miss; with 11.99 the sum is 224.76, a hit.
TEST_F(HitTestsTest, TouchingCirclesDoNotOverlap) {
    struct Case {
        double dx, dy;
        short r, R;
        bool hit;
    } cases[] = {
        {15, 0, 10, 5, false},        // exactly r + R apart
        {14.999, 0, 10, 5, true},
        {9, 12, 10, 5, false},        // 15 along a diagonal
        {9, 11.99, 10, 5, true},
        {0, 0, 0, 0, false},          // two points never overlap
        {0, 0, 1, 0, true},
        {3, 0, 10, -8, false},        // a negative sum reaches nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HitCirclesOverlap(100 + c.dx, 100 + c.dy, c.R, 100, 100, c.r), c.hit)
            << c.dx << "," << c.dy << " r " << c.r << " R " << c.R;
    }
}

// A full turn is 1024 units, so 256 maps (x, y) to (-y, x). The order matters: with facing 3 and
// angle 256, mirroring first gives (-10, -20), while turning first and mirroring after would give
// (10, 20). The centre used is (200, 204), which makes the expected point (190, 184).
TEST_F(HitTestsTest, EnemyCirclesAreMirroredByFacingThenTurnedByAngle) {
    // A circle 20 px ahead (+x) and 10 px below the body centre, which sits 4 px below the record.
    struct Case {
        short facing, angle;
        double cx, cy;
    } cases[] = {
        {0, 0, 220, 214},     // facing left: offsets as they are
        {1, 0, 220, 214},
        {2, 0, 180, 214},     // facing right: x offset negated
        {3, 0, 180, 214},
        {0, 256, 190, 224},   // quarter turn: (20, 10) -> (-10, 20)
        {3, 256, 190, 184},   // mirrored first: (-20, 10) -> (-10, -20)
        {0, 512, 180, 194},
        {2, 768, 210, 224},   // mirrored (-20, 10) turned three quarters -> (10, 20)
    };
    for (const Case& c : cases) {
        Enemy* e = OneCircleEnemy(3, 200, 200, 6, 20, 10);
        e->bodyOffsetY = 4;
        e->facing = c.facing;
        e->angle = c.angle;
        double cx, cy;
        // The centre is computed directly and then probed through the enemy test, so the helper
        // and the body test must agree on mirroring. Facings 2 and 3 are the mirrored ones.
        HitCircleCentre(e->x, e->y + e->bodyOffsetY, 20, 10, e->angle, c.facing >= 2, &cx, &cy);
        SCOPED_TRACE(testing::Message() << "facing " << c.facing << " angle " << c.angle);
        EXPECT_NEAR(cx, c.cx, 1e-9);
        EXPECT_NEAR(cy, c.cy, 1e-9);
        double hx = 0, hy = 0;
        short hr = 0;
        EXPECT_TRUE(HitTestEnemyBody(e, c.cx, c.cy, 1, &hx, &hy, &hr));
        EXPECT_EQ(hr, 6);
        // The unmirrored, unturned spot is empty unless it is the same spot.
        if (std::fabs(c.cx - 220) > 8 || std::fabs(c.cy - 214) > 8) {
            // The probe reaches 6 + 1 = 7 px, so the guard of 8 px leaves out rows whose circle
            // could still cover this spot. The call also shows that all three outputs may be null.
            EXPECT_FALSE(HitTestEnemyBody(e, 220, 214, 1, nullptr, nullptr, nullptr));
        }
    }
}

// Each centre is weighted with the other circle's radius, which puts the point nearer the smaller
// circle. Here it is (2000 + 7050) / 40 = 226.25, that is 26.25 px from the enemy, or 30/40 of the
// 35 px between the centres.
TEST_F(HitTestsTest, ContactPointDividesTheCentresByTheRadii) {
    Enemy* e = OneCircleEnemy(3, 200, 200, 30);
    double x = 0, y = 0;
    ASSERT_TRUE(HitTestEnemyBody(e, 235, 200, 10, &x, &y, nullptr));
    EXPECT_DOUBLE_EQ(x, (200.0 * 10 + 235.0 * 30) / 40);
    EXPECT_DOUBLE_EQ(y, 200);
}

// A negative query radius turns the view check off and its magnitude is used for the distance.
// With 20 + 8 = 28 px of reach, a point 27 px away hits and one at 28 px merely touches. Zero
// counts as an ordinary radius, so the view check still applies to it.
TEST_F(HitTestsTest, BodyCirclesOffScreenAreSkippedUnlessTheRadiusIsNegative) {
    Enemy* e = OneCircleEnemy(3, -100, 200, 20);
    EXPECT_FALSE(HitTestEnemyBody(e, -100, 200, 8, nullptr, nullptr, nullptr));
    EXPECT_TRUE(HitTestEnemyBody(e, -100 + 27, 200, -8, nullptr, nullptr, nullptr));
    EXPECT_FALSE(HitTestEnemyBody(e, -100 + 28, 200, -8, nullptr, nullptr, nullptr));
    EXPECT_FALSE(HitTestEnemyBody(e, -100, 200, 0, nullptr, nullptr, nullptr));
    // The smallest radii on either side of zero.
    EXPECT_FALSE(HitTestEnemyBody(e, -100, 200, 1, nullptr, nullptr, nullptr));
    EXPECT_TRUE(HitTestEnemyBody(e, -100, 200, -1, nullptr, nullptr, nullptr));
    // The list ends at the first negative radius.
    Enemy* f = OneCircleEnemy(4, 300, 200, -1);
    // The second circle would cover the query point, so a hit here would mean the search went on
    // past the end of the list.
    f->circleRadius[1] = 20;
    EXPECT_FALSE(HitTestEnemyBody(f, 300, 200, 8, nullptr, nullptr, nullptr));
}

// The answer doubles as a value: a shot query gives hit points, a contact query gives contact
// damage. The body's contact damage loses its sign, but a part's keeps it, so -30 on the body
// answers 30 while -40 on a part answers -40.
TEST_F(HitTestsTest, EnemyTestAnswersByQueryHitModeAndParts) {
    struct Case {
        const char* name;
        short query;
        // As the rows show, 0 takes no hits, 1 takes contact, 2 takes both and 3 takes shots. The
        // same field on a part follows the contact-only rule for 1.
        short hitMode;
        int contactDamage;
        short partHitMode, partGuard;
        int partContact;
        bool onPart;      // query point on the part rather than the body
        int expected;
        short partSlot;
    } cases[] = {
        {"shot on body", HitQueryShot, 2, 30, 2, 0, 0, false, 50, -1},
        {"shot on contact-only body", HitQueryShot, 1, 30, 2, 0, 0, false, HitNothing, -1},
        {"shot on shots-only body", HitQueryShot, 3, 30, 2, 0, 0, false, 50, -1},
        {"contact on shots-only body", HitQueryContact, 3, 30, 2, 0, 0, false, HitNothing, -1},
        {"contact is the absolute value", HitQueryContact, 2, -30, 2, 0, 0, false, 30, -1},
        {"no hit mode", HitQueryShot, 0, 30, 2, 0, 0, false, HitNothing, -1},
        {"shielding part gives the owner's hit points", HitQueryShot, 2, 30, 2, 0, 0, true, 50, 7},
        {"guarded part takes its own shots", HitQueryShot, 2, 30, 2, 1, 0, true, HitNothing, -1},
        {"part contact damage as it is", HitQueryContact, 2, 30, 1, 0, -40, true, -40, 7},
        {"contact-only part is not shot", HitQueryShot, 2, 30, 1, 0, 0, true, HitNothing, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetPartPool();
        Enemy* e = OneCircleEnemy(3, 200, 200, 10);
        e->hitMode = c.hitMode;
        e->contactDamage = c.contactDamage;
        EnemyPart* p = AttachedPart(e, 7, 400, 200, 10);
        p->hitMode = c.partHitMode;
        p->shotGuard = c.partGuard;
        p->contactDamage = c.partContact;
        // 99 is neither a part slot used here nor the -1 for no part, so the check below proves
        // that the call writes this output even when nothing is hit.
        short part = 99;
        const double x = c.onPart ? 400 : 200;
        EXPECT_EQ(HitTestEnemy(e, c.query, x, 200, 4, &part, nullptr, nullptr, nullptr), c.expected);
        EXPECT_EQ(part, c.partSlot);
    }
}

// The active flag and the state are separate conditions, and failing either one rules out a hit. A
// part is skipped at facings 1 and 2; at 0 and 3 the direct part test answers with the part's own
// 20 hit points, not the owner's 50.
TEST_F(HitTestsTest, InactiveEnemiesAndTurningPartsAreNotHit) {
    Enemy* e = OneCircleEnemy(3, 200, 200, 10);
    e->active = 0;
    EXPECT_EQ(HitTestEnemy(e, HitQueryShot, 200, 200, 4, nullptr, nullptr, nullptr, nullptr), HitNothing);
    e->active = 1;
    e->state = StateDying;
    EXPECT_EQ(HitTestEnemy(e, HitQueryShot, 200, 200, 4, nullptr, nullptr, nullptr, nullptr), HitNothing);
    e->state = StateActive;
    EnemyPart* p = AttachedPart(e, 7, 400, 200, 10);
    for (short facing : {0, 1, 2, 3}) {
        p->facing = facing;
        const bool turning = facing == 1 || facing == 2;
        EXPECT_EQ(HitTestPart(p, 400, 200, 4, nullptr, nullptr, nullptr), turning ? HitNothing : 20) << facing;
    }
}

// The offset (20, 0) is turned by the object's angle alone. A quarter turn puts the missile's
// circle at (300, 220); a half turn puts the bullet's at (280, 200). The spot at (320, 200), where
// the unturned circle would be, must be empty in both cases.
TEST_F(HitTestsTest, MissileAndBulletCirclesTurnWithoutMirroring) {
    Missile* m = &MissilePool[0];
    ClearMissile(m);
    m->state = StateActive;
    m->x = 300;
    m->y = 200;
    m->rotation = 256;
    m->circleRadius[0] = 5;
    m->circleOffsetX[0] = 20;
    m->contactDamage = 70;
    double cx = 0, cy = 0;
    short r = 0;
    EXPECT_EQ(HitTestMissile(m, 300, 220, 2, &cx, &cy, &r), 70);
    EXPECT_EQ(HitTestMissile(m, 320, 200, 2, &cx, &cy, &r), HitNothing);
    // A miss leaves the last circle's centre and radius.
    EXPECT_NEAR(cx, 300, 1e-9);
    EXPECT_NEAR(cy, 220, 1e-9);
    EXPECT_EQ(r, 5);
    // A missile that has not become active yet is not hit, even at the point that answered 70
    // above.
    m->state = StateNew;
    EXPECT_EQ(HitTestMissile(m, 300, 220, 2, &cx, &cy, &r), HitNothing);

    EnemyBullet* b = &EnemyBulletPool[0];
    ClearEnemyBullet(b);
    b->state = StateActive;
    b->x = 300;
    b->y = 200;
    b->angle = 512;
    b->circleRadius[0] = 5;
    b->circleOffsetX[0] = 20;
    EXPECT_TRUE(HitTestEnemyBullet(b, 280, 200, 2));
    EXPECT_FALSE(HitTestEnemyBullet(b, 320, 200, 2));
    b->state = StateDying;
    EXPECT_FALSE(HitTestEnemyBullet(b, 280, 200, 2));
}

// The end point is both input and output: it comes in as the far end of the line and leaves as the
// place where the line enters the circle. The line's radius is added to the circle's, so the entry
// lies at 300 - (20 + 4) = 276.
TEST_F(HitTestsTest, SweptTestStopsTheLineAtTheEntryPoint) {
    Enemy* e = OneCircleEnemy(3, 300, 200, 20);
    double ex = 600, ey = 200;
    EXPECT_EQ(HitTestEnemySwept(e, 100, 200, 4, &ex, &ey), 50);
    EXPECT_NEAR(ex, 276, 1e-9);
    EXPECT_NEAR(ey, 200, 1e-9);
    double mx = 600, my = 260;
    // This line runs 60 px below the centre, beyond the 24 px of reach. On a miss the end point
    // stays as it was, so a caller can keep using it.
    EXPECT_EQ(HitTestEnemySwept(e, 100, 260, 4, &mx, &my), HitNothing);
    EXPECT_EQ(mx, 600);
    e->solidType = SolidLateUpdate;
    // The first call shortened the line to 276, so the far end has to be set again before each new
    // sweep.
    ex = 600;
    EXPECT_EQ(HitTestEnemySwept(e, 100, 200, 4, &ex, &ey), HitNothing);
    // An unguarded part in front takes the beam for its owner.
    e->solidType = SolidNone;
    AttachedPart(e, 7, 200, 200, 10);
    ex = 600;
    // The part is met first, at 200 - (10 + 4) = 186, yet the answer is the owner's 50 hit points
    // because the part shields its owner.
    EXPECT_EQ(HitTestEnemySwept(e, 100, 200, 4, &ex, &ey), 50);
    EXPECT_NEAR(ex, 186, 1e-9);
}

// The result is the absolute contact damage of the second enemy, so -12 answers 12. At 25 px the
// two radii of 10 do not reach; at 19 px they do. An enemy paired with itself would overlap fully,
// so it is ruled out separately.
TEST_F(HitTestsTest, EnemyPairTestsTheCirclesOfOneAgainstTheOther) {
    Enemy* a = OneCircleEnemy(3, 200, 200, 10);
    Enemy* b = OneCircleEnemy(4, 225, 200, 10);
    b->contactDamage = -12;
    EXPECT_EQ(HitTestEnemyPair(a, b), HitNothing);
    b->x = 219;
    EXPECT_EQ(HitTestEnemyPair(a, b), 12);
    EXPECT_EQ(HitTestEnemyPair(a, a), HitNothing);
}

// Damage of 0 or less does nothing, and negative hit points cannot be reduced. Hit points are not
// clamped at zero: 50 - 80 leaves -30, and the enemy turns to dying. A survivor gets the flash, a
// dying enemy does not.
TEST_F(HitTestsTest, DamageEnemyByHitPointsDamageAndDash) {
    struct Case {
        int hp, damage;
        short slot;
        // The latch is set by the first dash hit and blocks further dash damage while it stays
        // set. Hits from other slots leave it alone.
        unsigned char latch;
        int hpAfter;
        short state, flash;
        unsigned char latchAfter;
        bool sound;
    } cases[] = {
        {50, 20, 5, 0, 30, StateActive, 128, 0, true},
        {50, 50, 5, 0, 0, StateDying, 0, 0, true},
        {50, 80, 5, 0, -30, StateDying, 0, 0, true},
        {-1, 80, 5, 0, -1, StateActive, 0, 0, false},     // cannot be hurt
        {50, 0, 5, 0, 50, StateActive, 0, 0, false},
        {50, -3, 5, 0, 50, StateActive, 0, 0, false},
        {50, 20, DashShotSlot, 0, 30, StateActive, 128, 1, true},
        {50, 20, DashShotSlot, 1, 50, StateActive, 128, 1, false},   // once per dash, then only a flash
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hp " << c.hp << " damage " << c.damage << " slot " << c.slot);
        Enemy* e = OneCircleEnemy(3, 200, 200, 10);
        e->hitPoints = c.hp;
        e->dashHitLatch = c.latch;
        // Flag and cooldown are global and would carry over from the row before, so both are
        // cleared to make the sound seen below belong to this call.
        SoundRequestFlags[21] = 0;
        SoundCooldowns[21] = 0;
        DamageEnemy(e, c.damage, c.slot);
        EXPECT_EQ(e->hitPoints, c.hpAfter);
        EXPECT_EQ(e->state, c.state);
        EXPECT_EQ(e->flashTimer, c.flash);
        EXPECT_EQ(e->dashHitLatch, c.latchAfter);
        EXPECT_EQ(SoundRequestFlags[21] == 1, c.sound);
    }
}

// Parts die at exactly 0 hit points, here 10 - 4 - 6. Missiles differ from enemies in that a hit
// without damage still gives sound and flash, while the same call on an enemy is silent.
TEST_F(HitTestsTest, DamagePartAndMissileKeepTheirOwnRules) {
    EnemyPart* p = &EnemyPartPool[0];
    ClearPart(p);
    p->state = StateActive;
    p->hitPoints = 10;
    DamagePart(p, 4, 5);
    EXPECT_EQ(p->hitPoints, 6);
    EXPECT_EQ(p->flashTimer, 128);
    DamagePart(p, 6, 5);
    EXPECT_EQ(p->state, StateDying);

    Missile* m = &MissilePool[0];
    ClearMissile(m);
    m->state = StateActive;
    m->hitPoints = 5;
    SoundRequestFlags[24] = 0;
    DamageMissile(m, 0, 5);   // no damage, still a sound and a flash
    EXPECT_EQ(SoundRequestFlags[24], 1);
    EXPECT_EQ(m->flashTimer, 128);
    EXPECT_EQ(m->state, StateActive);
    m->flashTimer = 0;
    DamageMissile(m, 0, DashShotSlot);   // the dash step needs a damage above 0
    EXPECT_EQ(m->dashHitLatch, 0);
    // The first call takes 5 to 2 and sets the latch. The second is held back by it; otherwise the
    // missile would end at -1.
    DamageMissile(m, 3, DashShotSlot);
    DamageMissile(m, 3, DashShotSlot);
    EXPECT_EQ(m->hitPoints, 2);
    EXPECT_EQ(m->dashHitLatch, 1);
}

// A shot of mode 1 pays with its power for the hit points the enemy has left after the damage.
// Power 30 leaves the enemy at 20 and itself at 10; power 20 leaves the enemy at 30, so the shot's
// power stops at 0 and it ends. If the enemy died, nothing is deducted.
TEST_F(HitTestsTest, ShotsEndPierceOrLosePowerOnTheEnemy) {
    struct Case {
        short hitMode;
        int power;
        int hpAfter;
        int shotState, endRequest, powerAfter;
    } cases[] = {
        {2, 20, 30, 3, 3, 20},   // ends on the hit
        {0, 20, 30, 2, 0, 20},   // pierces
        {1, 30, 20, 2, 0, 10},   // disrupter: loses the hit points left and goes on
        {1, 20, 30, 3, 3, 0},    // ... and ends when that leaves it no power
        {1, 80, -30, 2, 0, 80},  // the enemy died: nothing left to lose
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.hitMode << " power " << c.power);
        ResetPlayerShots();
        ResetEffectPool();
        Enemy* e = OneCircleEnemy(3, 200, 200, 10);
        PlayerShot& s = Shot(5, 205, 200, 4, c.power, c.hitMode);
        TakePlayerShotsOnEnemy(e);
        EXPECT_EQ(e->hitPoints, c.hpAfter);
        EXPECT_EQ(s.state, c.shotState);
        EXPECT_EQ(s.endRequest, c.endRequest);
        EXPECT_EQ(s.power, c.powerAfter);
    }
}

// Guards the coarse search before the exact test: it must allow for circles that lie far from the
// shot's or enemy's own position. The shot's second circle at 100 + 195 = 295 reaches the enemy at
// 300, while at 270 it does not. With the enemy's circle moved to 240, a shot at its recorded x of
// 300 misses.
TEST_F(HitTestsTest, FarCirclesOfShotsAndEnemiesStillHit) {
    struct Case {
        short enemyOffsetX;
        double shotX;
        double along;   // offset of the shot's second circle
        bool hit;
    } cases[] = {
        {0, 100, 195, true},     // the shot's second circle reaches the enemy
        {0, 100, 170, false},
        {-60, 245, 0, true},     // the enemy's circle lies 60 px ahead of it
        {-60, 300, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.enemyOffsetX << " along " << c.along);
        ResetPlayerShots();
        Enemy* e = OneCircleEnemy(3, 300, 200, 10, c.enemyOffsetX, 0);
        PlayerShot& s = Shot(5, c.shotX, 200, 4, 20, 0);
        s.boxRadius[1] = 4;
        // With an offset of 0 both circles of the shot lie on the same spot, and the enemy still
        // loses 20 once, not once per circle.
        s.boxAlong[1] = c.along;
        TakePlayerShotsOnEnemy(e);
        EXPECT_EQ(e->hitPoints, c.hit ? 30 : 50);
    }
}

// Both negative values protect the enemy from damage but treat the shot differently: -1 asks the
// shot to end, -5 lets it through untouched. The second shot uses another slot because the first
// one is still live.
TEST_F(HitTestsTest, ShotsPassAGuardedEnemyButEndOnAnInvulnerableOne) {
    Enemy* e = OneCircleEnemy(3, 200, 200, 10);
    e->hitPoints = -1;
    PlayerShot& s = Shot(5, 205, 200, 4, 20, 2);
    TakePlayerShotsOnEnemy(e);
    EXPECT_EQ(e->hitPoints, -1);
    EXPECT_EQ(s.endRequest, 3);
    EXPECT_EQ(s.state, 2);   // ends by its own animation, not at once
    e->hitPoints = -5;
    PlayerShot& t = Shot(6, 205, 200, 4, 20, 2);
    TakePlayerShotsOnEnemy(e);
    EXPECT_EQ(t.endRequest, 0);
}

// A beam passes on when its damage brings the enemy to 0 or below, otherwise it is cut where it
// enters the circle. With a reach of 20 + 4 the cut is at 276, and the length follows as 276 - 100
// = 176.
TEST_F(HitTestsTest, LightningBeamStopsAtWhatItCannotDestroy) {
    struct Case {
        int hp, power;
        bool stops;
        int hpAfter;
    } cases[] = {
        {-1, 10, true, -1},   // invulnerable: stops the beam
        {50, 10, true, 40},   // too strong to destroy this frame
        {5, 10, false, -5},   // destroyed: the beam passes on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hp " << c.hp << " power " << c.power);
        ResetPlayerShots();
        Enemy* e = OneCircleEnemy(3, 300, 200, 20);
        e->hitPoints = c.hp;
        PlayerShot& s = Shot(5, 100, 200, 4, c.power, 0);
        // Length and impact point describe the same line from the shot's position, so they are set
        // together: 100 + 500 = 600. They are set for each row because a stopped beam shortens
        // both.
        s.isLine = 1;
        s.impactX = 600;
        s.impactY = 200;
        s.length = 500;
        TakePlayerShotsOnEnemy(e);
        EXPECT_EQ(e->hitPoints, c.hpAfter);
        EXPECT_NEAR(s.impactX, c.stops ? 276 : 600, 1e-9);
        EXPECT_NEAR(s.length, c.stops ? 176 : 500, 1e-9);
    }
}

// The owner's pass must leave a guarded part alone, or the shot would be spent before the part's
// own pass. That second pass takes 20 down to 12 and ends the shot, while the owner keeps its 50.
TEST_F(HitTestsTest, GuardedPartTakesItsOwnShots) {
    Enemy* e = OneCircleEnemy(3, 200, 200, 10);
    EnemyPart* p = AttachedPart(e, 7, 400, 200, 10);
    p->shotGuard = 1;
    PlayerShot& s = Shot(5, 405, 200, 4, 8, 2);
    TakePlayerShotsOnEnemy(e);
    EXPECT_EQ(s.endRequest, 0);
    TakePlayerShotsOnPart(p);
    EXPECT_EQ(p->hitPoints, 12);
    EXPECT_EQ(e->hitPoints, 50);
    EXPECT_EQ(s.endRequest, 3);
}

TEST_F(HitTestsTest, APartOfItsOwnersBodyShowsItselfToHomingShotsOnly) {
    // The body is 600 px from the shot, its shield part 50 px: a homing shot
    // aims at the nearer one, as the game updates them (the part first).
    struct Case {
        const char* what;
        short targetState;
        double partX;     // off the view left of -16 (its radius)
        int partHp, ownerHp;
        unsigned char collides;
        bool partAimed;
    } cases[] = {
        {"searching", 1, 250, 20, 50, 1, true},
        {"a target already recorded farther away", 2, 250, 20, 50, 1, true},
        {"the part off the view", 1, -40, 20, 50, 1, false},
        {"the part shot down", 1, 250, 0, 50, 1, false},
        {"the owner without hit points", 1, 250, 20, 0, 1, false},
        {"a shot that does not collide", 1, 250, 20, 50, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetPlayerShots();
        ResetPartPool();
        Enemy* e = OneCircleEnemy(3, 800, 200, 10);
        e->hitPoints = c.ownerHp;
        EnemyPart* p = AttachedPart(e, 7, c.partX, 200, 10);
        p->bodyOffsetY = 6;
        p->radius = 16;
        p->hitPoints = c.partHp;
        PlayerShot& s = Shot(5, 200, 200, 4, 8, 2);
        s.collides = c.collides;
        s.targetState = c.targetState;
        s.targetX = 1500;   // what a state-2 shot recorded before: farther than both
        s.targetY = 200;
        // The owner's pass comes second and must not replace the nearer aim point with its own
        // body 600 px away. Reversing the calls would not test that.
        TakePlayerShotsOnPart(p);
        TakePlayerShotsOnEnemy(e);
        if (c.partAimed) {
            EXPECT_EQ(s.targetState, 2);
            EXPECT_DOUBLE_EQ(s.targetX, c.partX);
            EXPECT_DOUBLE_EQ(s.targetY, 206) << "the aim point takes the part's body offset";
        } else {
            // The shot may well aim at the body in these rows, so the check asks just that the
            // part's x was not taken.
            EXPECT_NE(s.targetX, c.partX) << "the part did not report itself";
        }
        // Only an aim point: the part neither takes nor gives damage, and the shot flies on.
        EXPECT_EQ(p->hitPoints, c.partHp);
        EXPECT_EQ(e->hitPoints, c.ownerHp);
        EXPECT_EQ(s.state, 2);
        EXPECT_EQ(s.endRequest, 0);
    }
}

// Two passes stand for two frames of one dash. Its hit mode of 0 keeps the shot alive for the
// second pass, so it is the latch on the enemy that holds the loss at 10 instead of 20.
TEST_F(HitTestsTest, TheDashHurtsEachEnemyOncePerDash) {
    Enemy* e = OneCircleEnemy(3, 200, 200, 10);
    PlayerShot& dash = Shot(DashShotSlot, 205, 200, 12, 10, 0);
    dash.kind = ShotDash;
    TakePlayerShotsOnEnemy(e);
    TakePlayerShotsOnEnemy(e);
    EXPECT_EQ(e->hitPoints, 40);
    EXPECT_EQ(e->flashTimer, 128);
}

TEST_F(HitTestsTest, EnemyContactHurtsAndPushesThePlayer) {
    PlayerX = 300;
    PlayerY = 300;
    Enemy* e = OneCircleEnemy(3, 0, 0, 20);
    e->contactDamage = 40;
    // The enemy is placed from the player's first hit circle, not from the player's position, with
    // its centre 20 px to the left. Its own radius of 20 reaches that circle's centre, so the
    // player's circle needs just a positive radius.
    e->x = PlayerX + PlayerCircleDx[0] - 20;
    e->y = GetPlayerCircleY(0);
    EXPECT_EQ(HitTestEnemyPlayer(e), 40);
    EXPECT_EQ(PlayerKnockedBack, 1);
    EXPECT_GT(PlayerKnockbackSpeed, 0);
    EXPECT_EQ(PlayerKnockbackAngle, 960);   // away from an enemy on the left: up and to the right
    // Solid enemies and a dying player give no contact.
    e->solidType = SolidBlock;
    EXPECT_EQ(HitTestEnemyPlayer(e), -1);
    // Each blocking condition is lifted before the next one is set, so every -1 has a single
    // cause.
    e->solidType = SolidNone;
    PlayerDeathTimer = 5;
    EXPECT_EQ(HitTestEnemyPlayer(e), -1);
    PlayerDeathTimer = 0;
    // A contact-only enemy leaves an invulnerable player alone.
    PlayerInvulnerableTimer = 10;
    e->hitMode = 1;
    EXPECT_EQ(HitTestEnemyPlayer(e), -1);
}

}  // namespace
