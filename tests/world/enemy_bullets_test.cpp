/*
 * Places enemy bullets straight into the pool and checks what ends, turns or shortens them. The
 * first group runs UpdateEnemyBullets on band 0 and looks at the player, the dash shot, the view
 * edge and the owning part, or calls FinishEnemyBullet for the map sweep alone. The beam group
 * calls UpdateBeamBullet directly, so age and part phase change only where a test changes them. A
 * bullet that hits something becomes Dying, while one that leaves the view or loses its part goes
 * straight to Free.
 */
#include "world/enemy_bullets.h"

#include <gtest/gtest.h>

#include <cmath>

#include "player_test_fixture.h"
#include "state/area_sprites.h"
#include "world/hit_tests.h"
#include "world/point_sweeps.h"

namespace {

// Kind 16 has no routine in area 2, so these bullets move only as a test moves them.
constexpr int QuietKind = 16;

class EnemyBulletsTest : public PlayerWorldTest {
protected:
    void SetUp() override {
        PlayerWorldTest::SetUp();
        // QuietKind lacks a routine only in this area. In another area the bullets might move by
        // themselves and the expected positions would no longer hold.
        CurrentArea = 2;
        ScriptedInputMode = 0;   // scripted scenes are never hit
        CameraX = 0;
        CameraY = 0;
        ShakeOffsetX = ShakeOffsetY = 0;
        // A wall from column 20 (x 640) upward of the floor.
        FillRows(0, FloorRow - 1, 20, 20, 1);
        ResetEnemyBulletPool();
    }
    // Puts a bullet into a chosen slot and bypasses the spawn code, so a test knows which slot it
    // has. A slot can be used again, since its old contents are cleared first.
    EnemyBullet* Bullet(int slot, double x, double y, short r, int damage) {
        EnemyBullet* b = &EnemyBulletPool[slot];
        // A cleared bullet still collides, so tests that want one to pass through set collides to
        // 0 themselves.
        ClearEnemyBullet(b);
        b->slot = static_cast<short>(slot);
        b->state = StateActive;
        b->kind = QuietKind;
        b->x = x;
        b->y = y;
        b->circleRadius[0] = r;
        b->damage = damage;
        b->margin = 16;
        const int band = slot < 128 ? 0 : 1;
        // The band loop walks only up to its end mark, so a bullet placed above it would never be
        // updated. The mark is only raised here: slot 3 after slot 9 leaves it at 10.
        if (EnemyBulletEndMarks[band] <= slot) EnemyBulletEndMarks[band] = static_cast<short>(slot + 1);
        return b;
    }
    // A point on the player's middle circle.
    double PlayerHitX() const { return PlayerX + PlayerCircleDx[1]; }
    double PlayerHitY() const { return GetPlayerCircleY(1); }
};

TEST_F(EnemyBulletsTest, BandLoopAgesClearsAndLowersItsEndMark) {
    EnemyBullet* b = Bullet(3, 100, 100, 2, 0);
    // Bullet raises the mark to 10 before the slot is set Free, which leaves a stale mark for the
    // update to lower.
    Bullet(9, 100, 100, 2, 0)->state = StateFree;
    EnemyBulletPool[9].kind = 5;
    EXPECT_EQ(EnemyBulletEndMarks[0], 10);
    UpdateEnemyBullets(0);
    EXPECT_EQ(b->age, 1);
    EXPECT_EQ(EnemyBulletPool[9].kind, 0);   // a Free slot is cleared
    // The highest live bullet is in slot 3, so the mark becomes 3 + 1 = 4.
    EXPECT_EQ(EnemyBulletEndMarks[0], 4);
    // The muzzle flash advances on even ages.
    UpdateEnemyBullets(0);
    // The bullet is now at age 2, its first even age. The next update makes the age 3 and must
    // leave the cell alone.
    EXPECT_EQ(b->muzzleFrame, 1);
    UpdateEnemyBullets(0);
    EXPECT_EQ(b->muzzleFrame, 1);
}

TEST_F(EnemyBulletsTest, BulletHitsThePlayerByItsDamage) {
    struct Case {
        int damage;
        unsigned char collides;
        bool hurts, pushes, dies;
    } cases[] = {
        {40, 1, true, true, true},
        {1, 1, false, true, true},    // harmless but still pushes and dies
        {40, 0, false, false, false}, // passes through
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "damage " << c.damage << " collides " << int(c.collides));
        // A hit leaves the player invulnerable and pushed back, which would spoil the following
        // case, so the player is set up again each time.
        InitPlayer(0);
        PlayerX = StartX;
        PlayerY = StandY;
        PlayerHp = 300;
        PlayerKnockbackSpeed = 0;
        // The bullet is 4 pixels left of the circle's centre, so it overlaps and the push has a
        // clear side to come from.
        EnemyBullet* b = Bullet(3, PlayerHitX() - 4, PlayerHitY(), 3, c.damage);
        b->collides = c.collides;
        UpdateEnemyBullets(0);
        EXPECT_EQ(PlayerHp < 300, c.hurts);
        EXPECT_EQ(PlayerInvulnerableTimer > 0, c.hurts);
        EXPECT_EQ(PlayerKnockbackSpeed > 0, c.pushes);
        EXPECT_EQ(b->state == StateDying, c.dies);
    }
}

TEST_F(EnemyBulletsTest, AnInvulnerablePlayerIsNotHit) {
    PlayerInvulnerableTimer = 20;
    EnemyBullet* b = Bullet(3, PlayerHitX(), PlayerHitY(), 3, 40);
    UpdateEnemyBullets(0);
    // The bullet is not used up by an invulnerable player: it stays Active and flies on.
    EXPECT_EQ(b->state, StateActive);
    EXPECT_EQ(PlayerHp, 300);
}

TEST_F(EnemyBulletsTest, TheDashCancelsCollidingBullets) {
    PlayerShot& dash = PlayerShots[DashShotSlot];
    dash.state = 2;
    dash.collides = 1;
    dash.x = 200;
    dash.y = 200;
    // The box reaches from x 200 to 220, so both bullets at 215 lie inside it and only collides
    // tells them apart.
    dash.boxRadius[0] = 20;
    EnemyBullet* b = Bullet(3, 215, 200, 3, 40);
    EnemyBullet* passing = Bullet(4, 215, 200, 3, 40);
    passing->collides = 0;
    UpdateEnemyBullets(0);
    EXPECT_EQ(b->state, StateDying);
    EXPECT_EQ(passing->state, StateActive);
}

TEST_F(EnemyBulletsTest, OffScreenBulletsGoOnlyAfterTheirMuzzleFlash) {
    EnemyBullet* b = Bullet(3, -100, 100, 2, 0);
    UpdateEnemyBullets(0);
    EXPECT_EQ(b->state, StateActive);
    // The view test waits until the muzzle cell reaches 4. Before that, the bullet survives
    // although it is far beyond its margin of 16.
    b->muzzleFrame = 4;
    UpdateEnemyBullets(0);
    EXPECT_EQ(b->state, StateFree);
    EnemyBullet* never = Bullet(4, -100, 100, 2, 0);
    // A margin of -1 turns the view test off, even with the muzzle flash long over.
    never->margin = -1;
    never->muzzleFrame = 9;
    UpdateEnemyBullets(0);
    EXPECT_EQ(never->state, StateActive);
    // Fired off the view, a bullet shows its four muzzle cells, one every two
    // frames, and is freed in the ninth frame.
    EnemyBullet* fresh = Bullet(5, -100, 100, 2, 0);
    int freedAt = 0;
    for (int frame = 1; frame <= 20 && freedAt == 0; ++frame) {
        UpdateEnemyBullets(0);
        if (fresh->state == StateFree) freedAt = frame;
    }
    // The muzzle cell goes up at ages 2, 4, 6 and 8. It is 4 only by the end of the eighth update,
    // so the ninth is the first that can free the bullet.
    EXPECT_EQ(freedAt, 9);
}

TEST_F(EnemyBulletsTest, LinkedBulletsGoWithTheirPart) {
    EnemyPart* p = &EnemyPartPool[5];
    ClearPart(p);
    p->state = StateActive;
    EnemyBullet* b = Bullet(3, 100, 100, 2, 0);
    b->ownerPart = 5;
    EnemyBullet* glow = Bullet(4, 100, 100, 2, 0);
    glow->ownerPart = 5;
    glow->drawStyle = 1;
    UpdateEnemyBullets(0);
    EXPECT_EQ(b->state, StateActive);
    EXPECT_EQ(glow->state, StateActive);
    // The owner need not be Free yet: Dying is enough, and the bullets vanish without a dying
    // phase of their own.
    p->state = StateDying;
    UpdateEnemyBullets(0);
    EXPECT_EQ(b->state, StateFree);
    EXPECT_EQ(glow->state, StateFree);
}

TEST_F(EnemyBulletsTest, MapSweepStopsOrBouncesFromWhereTheRoutineFoundTheBullet) {
    struct Case {
        const char* name;
        short mapTest;
        double fromX, fromY, toX, toY;
        short angle;
        short state;
        double x, y;
        short angleAfter;
    } cases[] = {
        {"free flight", 1, 500, 300, 560, 300, 0, StateActive, 560, 300, 0},
        {"stops at the wall", 1, 600, 300, 660, 300, 0, StateDying, -1, -1, 0},
        {"bounces off the wall", 2, 600, 300, 660, 300, 0, StateActive, 600, 300, 512},
        {"bounces off the floor", 2, 300, 440, 300, 500, 256, StateActive, 300, 440, 768},
        {"no map test", 0, 600, 300, 660, 300, 0, StateActive, 660, 300, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bullet stands where its routine has already moved it. FinishEnemyBullet gets the
        // earlier position and sweeps between the two, so a step from 600 to 660 cannot jump the
        // wall at 640.
        EnemyBullet* b = Bullet(3, c.toX, c.toY, 2, 0);
        // With collides off, only the map can change the bullet in these cases.
        b->collides = 0;
        b->mapTest = c.mapTest;
        b->moveAngle = c.angle;
        FinishEnemyBullet(b, c.fromX, c.fromY);
        EXPECT_EQ(b->state, c.state);
        if (c.state == StateActive) {
            EXPECT_NEAR(b->x, c.x, 1e-9);
            EXPECT_NEAR(b->y, c.y, 1e-9);
            // A bounce puts the bullet back at its start and mirrors the angle. Off a wall 0
            // becomes 512 - 0 = 512, and off the floor 256 becomes 1024 - 256 = 768.
            EXPECT_EQ(b->moveAngle, c.angleAfter);
        }
    }
}

// Sets a beam in slot 3 on part 5, aimed right along the height of the player's middle circle. The
// player at x 400 stands between the part at 100 and the wall at 640, so tests of the wall or the
// dash move him away.
class BeamTest : public EnemyBulletsTest {
protected:
    EnemyPart* part = nullptr;
    EnemyBullet* beam = nullptr;
    void SetUp() override {
        EnemyBulletsTest::SetUp();
        part = &EnemyPartPool[5];
        ClearPart(part);
        part->state = StateActive;
        part->x = 100;
        part->y = PlayerHitY();
        part->phase = 40;
        part->aimAngle = 0;
        beam = Bullet(3, 100, 100, 2, 50);
        beam->ownerPart = 5;
        beam->drawStyle = 1;
        beam->param = 1;
        beam->extra = 40;
        beam->pivotY = 16;
        beam->beamLength = 0;
        PlayerX = 400;
    }
};

TEST_F(BeamTest, BeamReachesTheWallAndFadesWithItsPart) {
    PlayerX = 2000;   // out of the way
    UpdateBeamBullet(beam, -1, 1000, 16);
    // The blend is the part's phase times 8, capped at 255: phase 40 would give 320, while phase 2
    // gives 16.
    EXPECT_EQ(beam->blendAmount, 255);
    EXPECT_EQ(beam->beamHalfWidth, 40);
    EXPECT_EQ(beam->circleRadius[0], 8);
    EXPECT_DOUBLE_EQ(beam->scalePercent, 250);
    EXPECT_DOUBLE_EQ(beam->originX, 100);
    EXPECT_GT(beam->beamEndX, 600);
    // The beam ends short of the wall face at 640, not on it.
    EXPECT_LT(beam->beamEndX, 640);
    part->phase = 2;   // 16: too faint to live
    UpdateBeamBullet(beam, -1, 0, 16);
    EXPECT_EQ(beam->state, StateDying);
    for (int i = 0; i < 3; ++i) UpdateBeamBullet(beam, -1, 0, 16);
    EXPECT_EQ(beam->state, StateFree);
}

TEST_F(BeamTest, PlayerIsHurtAndCutsTheBeam) {
    UpdateBeamBullet(beam, -1, 1000, 16);
    EXPECT_LT(PlayerHp, 300);
    EXPECT_GT(PlayerInvulnerableTimer, 0);
    // The beam is cut at the near edge of the player's circle, less its own radius of 8. Taking
    // off the origin at 100 turns that position into a length.
    const double expected = PlayerHitX() - PlayerCircleRadius[1] - 8 - 100;
    EXPECT_LE(beam->beamLength, expected + 1e-9);
    EXPECT_LT(beam->beamEndX, PlayerX);
}

TEST_F(BeamTest, ChargeGlowNeverHurts) {
    // A param of 0 makes the beam a mere glow, which crosses the player without hurting him.
    beam->param = 0;
    UpdateBeamBullet(beam, -1, 1000, 16);
    EXPECT_EQ(PlayerHp, 300);
    // A set work4 on the owner ends the glow at once, without the Dying state that a faded beam
    // goes through.
    part->work4 = 1;
    UpdateBeamBullet(beam, -1, 0, 16);
    EXPECT_EQ(beam->state, StateFree);
}

TEST_F(BeamTest, TheDashShortensTheBeamEveryFrame) {
    PlayerX = 2000;
    PlayerShot& dash = PlayerShots[DashShotSlot];
    dash.state = 2;
    dash.collides = 1;
    dash.x = 300;
    dash.y = part->y;
    dash.boxRadius[0] = 20;
    for (int frame = 0; frame < 2; ++frame) {
        UpdateBeamBullet(beam, -1, 1000, 16);
        // The cut is the dash's x less its half width of 20 and the beam's radius of 8, measured
        // from 100: a length of 172. Unlike an ordinary bullet, the beam survives the dash, so the
        // second frame has to find the same cut.
        EXPECT_NEAR(beam->beamLength, 300 - 28 - 100, 1e-9);
        EXPECT_EQ(beam->state, StateActive);
    }
}

TEST_F(BeamTest, BeamEmitsSegmentsOnEvenAges) {
    PlayerX = 2000;
    // The second argument is the kind of the segments, with -1 for none. The band loop has not
    // aged the beam, so its age is 0, which counts as even.
    UpdateBeamBullet(beam, 8, 1000, 16);
    int segments = 0;
    for (int s = 0; s < EnemyBulletPoolSize; ++s) {
        const EnemyBullet& b = EnemyBulletPool[s];
        if (b.state == StateNew && b.kind == 8) {
            ++segments;
            EXPECT_EQ(b.parentBeam, 3);
            // The segment starts 32 pixels along the beam from its origin at 100. It is still New
            // because no band update has run since.
            EXPECT_NEAR(b.x, 132, 1e-9);
        }
    }
    EXPECT_EQ(segments, 1);
}

}  // namespace
