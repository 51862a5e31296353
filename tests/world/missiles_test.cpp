/*
 * Runs hand-placed missiles through UpdateMissiles or FinishMissile and checks what shots, beams,
 * the player, walls and the edge of the view do to them. The fixture empties the missile and
 * effect pools and sets the camera to zero. Place and Shot then write straight into pool slots and
 * raise the end marks themselves, since no creation routine runs. The pools are globals that
 * outlive a loop pass, so the tests with shots reset them before placing new ones.
 */
#include "world/missiles.h"

#include <gtest/gtest.h>

#include "player_test_fixture.h"
#include "world/effects.h"
#include "world/hit_tests.h"

namespace {

// Kind 4 has no behaviour routine anywhere, so these missiles move only as a test moves them.
constexpr int QuietKind = 4;

class MissilesTest : public PlayerWorldTest {
protected:
    void SetUp() override {
        PlayerWorldTest::SetUp();
        ScriptedInputMode = 0;
        CameraX = 0;
        CameraY = 0;
        ShakeOffsetX = ShakeOffsetY = 0;
        // Chips are 32 pixels wide, so column 20 starts at 20 * 32 = 640.
        FillRows(0, FloorRow - 1, 20, 20, 1);   // a wall at x 640
        ResetMissilePool();
        ResetEffectPool();
        // Keeps the player well away from the missiles placed around x 300, so that contact with
        // him cannot change a shot test; the contact test moves him back.
        PlayerX = 2000;
    }
    Missile* Place(int slot, double x, double y, int hp) {
        Missile* m = &MissilePool[slot];
        ClearMissile(m);
        m->state = StateActive;
        m->kind = QuietKind;
        m->x = x;
        m->y = y;
        m->hitPoints = hp;
        m->contactDamage = 100;
        m->circleRadius[0] = 10;
        m->margin = 32;
        m->radius = 32;
        // The mark is one past the highest slot in use and is just raised here: slot 3 makes it 4,
        // and a later slot 1 leaves it at 4.
        if (MissileEndMark <= slot) MissileEndMark = static_cast<short>(slot + 1);
        return m;
    }
    PlayerShot& Shot(int slot, double x, double y, int power, short hitMode) {
        PlayerShot& s = PlayerShots[slot];
        s = PlayerShot{};
        s.state = 2;
        s.kind = ShotSub;
        s.x = x;
        s.y = y;
        s.power = power;
        s.hitMode = hitMode;
        s.collides = 1;
        // One circle of radius 4 is enough: with the missile's radius of 10 the two meet within 14
        // pixels, and a shot at 305 is 5 away from a missile at 300.
        for (int k = 0; k < PlayerShotCircleCount; ++k) s.boxRadius[k] = k == 0 ? 4 : 0;
        const int group = PlayerShotGroupOf(slot);
        if (PlayerShotEndMarks[group] <= slot) PlayerShotEndMarks[group] = static_cast<short>(slot + 1);
        return s;
    }
    int EffectsOfKind(int kind) const {
        int n = 0;
        for (int i = 0; i < EffectPoolSize; ++i) n += EffectPool[i].state != 0 && EffectPool[i].kind == kind;
        return n;
    }
};

TEST_F(MissilesTest, ShotsDestroyOrAreStoppedByMissiles) {
    // The shot has power 10, so 5 hit points become -5 and 30 become 20, while -1 stays. An
    // effectKind of -1 skips the effect check.
    struct Case {
        int hp, contact;
        int hpAfter;
        short state;
        int shotState, endRequest;
        int effectKind;
    } cases[] = {
        {5, 100, -5, StateDying, 2, 3, 29},    // destroyed: the shot ends by its own animation
        {30, 100, 20, StateActive, 3, 3, 29},  // survives: the shot ends at once
        {-1, 100, -1, StateActive, 2, 3, 28},  // cannot be hurt: the shot still ends
        {30, -5, 30, StateActive, 2, 0, -1},   // contact damage below -1: shots pass
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hp " << c.hp << " contact " << c.contact);
        ResetPlayerShots();
        ResetEffectPool();
        Missile* m = Place(0, 300, 200, c.hp);
        m->contactDamage = c.contact;
        PlayerShot& s = Shot(5, 305, 200, 10, 2);
        UpdateMissiles();
        EXPECT_EQ(m->hitPoints, c.hpAfter);
        EXPECT_EQ(m->state, c.state);
        EXPECT_EQ(s.state, c.shotState);
        EXPECT_EQ(s.endRequest, c.endRequest);
        if (c.effectKind >= 0) {
            EXPECT_EQ(EffectsOfKind(c.effectKind), 1);
        }
    }
}

TEST_F(MissilesTest, ShotsOnlyHitMissilesOfTheShootableModes) {
    for (short mode : {0, 1, 2, 3}) {
        ResetPlayerShots();
        Missile* m = Place(0, 300, 200, 30);
        m->hitMode = mode;
        Shot(5, 305, 200, 10, 2);
        UpdateMissiles();
        // Modes 2 and 3 lose the shot's 10 points, 30 - 10 = 20; modes 0 and 1 stay at 30.
        EXPECT_EQ(m->hitPoints, mode >= 2 ? 20 : 30) << "mode " << mode;
    }
}

TEST_F(MissilesTest, BeamPassesWhatItDestroysAndEndsAtTheRest) {
    struct Case {
        int hp;
        bool stops;
    } cases[] = {{5, false}, {50, true}, {-1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hp);
        ResetPlayerShots();
        ASSERT_NE(Place(0, 300, 200, c.hp), nullptr);
        PlayerShot& s = Shot(5, 100, 200, 10, 0);
        s.isLine = 1;
        s.impactX = 600;
        s.impactY = 200;
        s.length = 500;
        UpdateMissiles();
        // The beam runs from x 100 to 600. A missile that stops it cuts it where the circles first
        // meet, 300 - (10 + 4) = 286, which leaves a length of 286 - 100 = 186.
        EXPECT_NEAR(s.impactX, c.stops ? 286 : 600, 1e-9);
        EXPECT_NEAR(s.length, c.stops ? 186 : 500, 1e-9);
    }
}

TEST_F(MissilesTest, ContactWithThePlayer) {
    struct Case {
        short hitMode;
        int damage;
        short invulnerable;
        bool hurts, pushes, dies;
    } cases[] = {
        {2, 100, 0, true, true, true},
        {1, 100, 0, true, true, true},
        {2, 1, 0, false, true, true},      // too weak to hurt, still pushes and bursts
        {3, 100, 0, false, false, false},  // shootable only
        {2, 100, 30, false, false, false}, // the player is invulnerable: it flies on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.hitMode << " damage " << c.damage);
        InitPlayer(0);
        PlayerX = StartX;
        PlayerY = StandY;
        PlayerHp = 300;
        PlayerKnockbackSpeed = 0;
        PlayerInvulnerableTimer = c.invulnerable;
        // Centred on the player's circle 1, so the two overlap; the position is read from PlayerX
        // and PlayerY, which must be set first.
        Missile* m = Place(0, PlayerX + PlayerCircleDx[1], GetPlayerCircleY(1), 30);
        m->hitMode = c.hitMode;
        m->contactDamage = c.damage;
        UpdateMissiles();
        EXPECT_EQ(PlayerHp < 300, c.hurts);
        EXPECT_EQ(PlayerKnockbackSpeed > 0, c.pushes);
        EXPECT_EQ(m->state == StateDying, c.dies);
    }
}

TEST_F(MissilesTest, MapSweepStopsTheMissileAtTheWall) {
    Missile* m = Place(0, 700, 300, 30);
    m->direction = 0;
    // The missile already stands at 700 and the arguments are where it came from, so the path from
    // 600 crosses the wall at 640.
    FinishMissile(m, 600, 300);
    EXPECT_EQ(m->state, StateDying);
    EXPECT_LT(m->x, 640);
    EXPECT_GE(m->x, 600);
    EXPECT_NE(m->impactAngle, 0);   // the direction as the wall turned it
    Missile* free = Place(1, 560, 300, 30);
    FinishMissile(free, 500, 300);
    EXPECT_EQ(free->state, StateActive);
    EXPECT_DOUBLE_EQ(free->x, 560);
    Missile* ghost = Place(2, 700, 300, 30);
    ghost->mapCollision = 0;
    FinishMissile(ghost, 600, 300);
    EXPECT_EQ(ghost->state, StateActive);
}

TEST_F(MissilesTest, OffScreenMissilesAreFreedByTheirMargin) {
    Missile* m = Place(0, -100, 300, 30);
    UpdateMissiles();
    EXPECT_EQ(m->state, StateFree);
    Missile* kept = Place(1, -100, 300, 30);
    // A margin of -1 turns the screen test off, so the same x of -100 that freed slot 0 keeps this
    // one alive.
    kept->margin = -1;
    UpdateMissiles();
    EXPECT_EQ(kept->state, StateActive);
    EXPECT_EQ(MissileEndMark, 2);
}

TEST_F(MissilesTest, MissileInStateFourIsHiddenAndFreed) {
    Missile* m = Place(3, 300, 100, 30);
    m->frame = 2;
    m->state = 4;   // as a routine ends a missile without its death step
    UpdateMissiles();
    EXPECT_EQ(m->state, StateFree);
    EXPECT_EQ(m->frame, -1);
    EXPECT_EQ(MissileEndMark, 0) << "its slot is given back";
}

TEST_F(MissilesTest, EndMarkFallsToTheLastLiveMissile) {
    Place(0, 300, 100, 30);
    // Slot 6 raised the mark to 7 and is then freed without lowering it; the update must bring it
    // down to 1, just past slot 0.
    Place(6, 300, 100, 30)->state = StateFree;
    UpdateMissiles();
    EXPECT_EQ(MissileEndMark, 1);
}

}  // namespace
