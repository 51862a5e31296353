/*
 * Checks that the quick selection of player shots near a target changes nothing about the outcome
 * of hits. The first tests ask for the candidates of one box and follow a shot across an update.
 * The last builds each random scene twice from the same seed, lets all targets take their shots
 * once with the selection enabled and once with the plain loop, and compares the resulting pools
 * byte for byte. Shot positions, the selection built from them and its on/off switch are global,
 * so moved shots must be announced and the switch restored.
 */
#include "world/shot_broad_phase.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "state/sound.h"
#include "state/stage_flow.h"
#include "world/camera.h"
#include "world/effects.h"
#include "world/hit_tests.h"
#include "world/map_layers.h"
#include "world/player.h"
#include "world/player_shots.h"
#include "world/random.h"
#include "world_fixture.h"

namespace {

class ShotBroadPhaseTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // With camera and shake at 0, world and screen coordinates are the same. The player is put
        // far outside the area where the scenes are built.
        CameraX = CameraY = 0;
        ShakeOffsetX = ShakeOffsetY = 0;
        PlayerX = PlayerY = 5000;
    }
    // The random scenes finish with the selection switched off, and the switch would otherwise
    // stay off for later tests.
    void TearDown() override { SetShotBroadPhaseEnabled(true); }
};

// One bit per slot in 64-bit words: slot 70 is bit 6 of word 1.
bool Has(const ShotSet& set, int slot) { return (set.words[slot / 64] >> (slot % 64)) & 1; }

// Sets up a running shot whose first circle has the given radius, and returns the record so that a
// caller can change the one field its case is about.
PlayerShot& PlaceShot(int slot, double x, double y, short radius) {
    ClearPlayerShot(slot);
    PlayerShot& s = PlayerShots[slot];
    s.state = 2;
    s.x = x;
    s.y = y;
    s.boxRadius[0] = radius;
    return s;
}

// Which shots a box far from, or around, each shot is given.
TEST_F(ShotBroadPhaseTest, GivesTheShotsThatReachABoxAndThoseTestedEverywhere) {
    PlaceShot(3, 100, 100, 5);                          // near the box
    PlaceShot(4, 700, 100, 5);                          // far from it
    PlaceShot(5, 700, 400, 5).isLine = 1;               // far, but a line
    PlaceShot(6, 700, 300, 5).targetState = 1;          // far, but searching
    PlaceShot(7, 106, 100, 5).collides = 0;             // near, but passes through
    PlaceShot(8, 104, 100, 5).state = 3;                // near, but ending
    PlaceShot(9, 120, 100, 5).boxAlong[0] = -10;        // its circle reaches back to the box's side
    PlayerShot& unset = PlaceShot(10, 100, 95, -1);     // circles of radius -1: only missiles test them
    unset.boxRadius[1] = 0;
    PlaceShot(11, 160, 100, 3).boxAlong[0] = 20;        // out of reach whichever way it turns
    // Shot 9 stands at x 120, but its circle is centred at 110 with radius 5 and so reaches 105,
    // inside the right edge at 108. Shot 11 at x 160 gets no nearer than 160 - 20 - 3 = 137 at any
    // angle, so it can be left out without knowing its angle.
    const double x0 = 90, y0 = 90, x1 = 108, y1 = 110;
    struct Case {
        int slot;
        bool enemies, missiles;
    } cases[] = {
        {3, true, true},   {4, false, false}, {5, true, true},    {6, true, true},
        {7, false, false}, {8, false, false}, {9, true, true},    {10, false, true},
        {11, false, false},
    };
    ShotSet forEnemies, forMissiles;
    // The same box is asked for under both circle rules; shot 10 is the only one on which they
    // disagree.
    ShotCandidates(ShotCircleRule::BelowOne, x0, y0, x1, y1, &forEnemies);
    ShotCandidates(ShotCircleRule::ExactlyZero, x0, y0, x1, y1, &forMissiles);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(Has(forEnemies, c.slot), c.enemies);
        EXPECT_EQ(Has(forMissiles, c.slot), c.missiles);
    }
    // Shots moved by their update are seen at their new place.
    PlayerShots[4].x = 100;
    // The queries above may have left a selection built with shot 4 at x 700. A position changed
    // by hand has to be announced; the next test relies on the shot update for this.
    InvalidateShotBroadPhase();
    ShotCandidates(ShotCircleRule::BelowOne, x0, y0, x1, y1, &forEnemies);
    EXPECT_TRUE(Has(forEnemies, 4));
}

// A target tested before the shots move and one tested after see each shot
// where it is at the time.
TEST_F(ShotBroadPhaseTest, TargetsAfterTheShotUpdateSeeTheShotsWhereTheyMoved) {
    MapWidth = 28;   // open ground for the shot to fly over
    MapHeight = 14;
    SpawnPlayerShot(5, 0, ShotSub, 0, 100, 200, 0, 0.0);
    // The first update brings the new shot into its running state, 2, in which targets can be hit.
    UpdatePlayerShots(1);
    PlayerShot& s = PlayerShots[5];
    ASSERT_EQ(s.state, 2);
    Enemy* early = PlaceEnemy(1, 1, 700, 400);
    early->circleRadius[0] = 4;
    early->hitPoints = 50;
    // This enemy is out of the shot's reach. Testing it makes the selection be built while the
    // shot is still at its old place.
    TakePlayerShotsOnEnemy(early);
    const double before = s.x;
    UpdatePlayerShots(1);
    // The shot must have moved clearly, or an outdated position could pass for the current one.
    ASSERT_GT(s.x, before + 8);
    Enemy* late = PlaceEnemy(2, 1, s.x, s.y);
    late->circleRadius[0] = 4;
    late->hitPoints = 50;
    TakePlayerShotsOnEnemy(late);
    EXPECT_EQ(early->hitPoints, 50);
    EXPECT_LT(late->hitPoints, 50);
}

// A random scene of enemies (some with parts that shield them or take shots
// themselves), missiles and shots of every hit mode, lines and searching
// shots among them.
struct Scene {
    std::mt19937 rng;
    // The seed fixes every draw, and so the scene. Adding, removing or reordering draws in Build
    // changes all that follows, which is harmless as long as both runs of a seed share the same
    // code.
    explicit Scene(unsigned seed) : rng(seed) {}
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    double Real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }

    void Build(int enemies, int missiles, int shots) {
        FrameCounter = 24;   // every hit effect shows this frame
        // Runs on across all enemies, so no two of them share a part record.
        int partSlot = 0;
        for (int i = 0; i < enemies; ++i) {
            Enemy* e = PlaceEnemy(i, 1, Real(-40, 940), Real(-40, 540));
            e->hitPoints = Int(0, 5) == 0 ? -1 : Int(1, 60);
            e->hitMode = static_cast<short>(Int(2, 3));
            e->angle = static_cast<short>(Int(0, 1023));
            e->facing = static_cast<short>(Int(0, 3));
            e->bodyOffsetY = Int(-8, 8);
            e->aimPointOffsetX = Int(-5, 5);
            const int circles = Int(0, 4);
            for (int c = 0; c < circles; ++c) {
                e->circleRadius[c] = static_cast<short>(Int(0, 24));
                e->circleOffsetX[c] = static_cast<short>(Int(-40, 40));
                e->circleOffsetY[c] = static_cast<short>(Int(-40, 40));
            }
            // About one enemy in four gets one or two parts.
            const int parts = Int(0, 3) == 0 ? Int(1, 2) : 0;
            for (int k = 0; k < parts; ++k, ++partSlot) {
                EnemyPart* p = &EnemyPartPool[partSlot];
                ClearPart(p);
                p->state = StateActive;
                p->owner = i;
                p->visible = 1;
                p->x = e->x + Real(-120, 120);
                p->y = e->y + Real(-120, 120);
                p->bodyOffsetY = Int(-6, 6);
                p->angle = static_cast<short>(Int(0, 1023));
                p->facing = static_cast<short>(Int(0, 1) * 3);
                p->hitMode = 2;
                p->shotGuard = static_cast<short>(Int(0, 1));
                p->hitPoints = Int(0, 4) == 0 ? -1 : Int(1, 40);
                p->radius = 32;
                for (int c = 0; c < 2; ++c) {
                    p->circleRadius[c] = static_cast<short>(Int(1, 16));
                    p->circleOffsetX[c] = static_cast<short>(Int(-30, 30));
                    p->circleOffsetY[c] = static_cast<short>(Int(-30, 30));
                }
                // The part names its owner by pool index and the owner lists the part by slot;
                // both links are needed for the pair to act together.
                e->partListA[e->partCountA++] = static_cast<short>(partSlot);
            }
        }
        for (int i = 0; i < missiles; ++i) {
            Missile* m = &MissilePool[i];
            ClearMissile(m);
            m->state = StateActive;
            m->x = Real(0, 896);
            m->y = Real(0, 504);
            m->rotation = Real(0, 1024);
            m->hitPoints = Int(1, 30);
            m->radius = 16;
            for (int c = 0; c < 2; ++c) {
                m->circleRadius[c] = static_cast<short>(Int(0, 12));
                m->circleOffsetX[c] = static_cast<short>(Int(-10, 10));
                m->circleOffsetY[c] = static_cast<short>(Int(-10, 10));
            }
        }
        MissileEndMark = static_cast<short>(missiles);
        for (int n = 0; n < shots; ++n) {
            // Slots are drawn with repeats, and a later shot replaces an earlier one in the same
            // slot, so a scene may hold fewer shots than asked for.
            const int slot = Int(0, PlayerShotSlotCount - 1);
            PlayerShot& s = PlaceShot(slot, Real(-20, 916), Real(-20, 524), 0);
            s.kind = Int(0, 9) == 0 ? ShotDrill : ShotSub;
            s.collides = Int(0, 9) == 0 ? 0 : 1;
            s.drawAngle = static_cast<short>(Int(0, 1023));
            s.hitMode = static_cast<short>(Int(0, 2));
            s.power = Int(1, 25);
            // Circles along the shot, or across it (a sideways spread).
            const int circles = Int(0, PlayerShotCircleCount);
            const bool across = Int(0, 2) == 0;
            for (int c = 0; c < PlayerShotCircleCount; ++c) {
                // Unused circles get -1 or 0 with equal chance, since the two circle rules treat
                // these values differently.
                s.boxRadius[c] = static_cast<short>(c < circles ? Int(-1, 14) : (Int(0, 1) ? -1 : 0));
                s.boxAlong[c] = across ? 0.0 : Real(-32, 32);
                s.boxAcross[c] = static_cast<short>(across ? Int(-32, 32) : Int(-4, 4));
            }
            if (Int(0, 15) == 0) {
                s.isLine = 1;
                s.impactX = s.x + Real(-400, 400);
                s.impactY = s.y + Real(-200, 200);
            }
            if (Int(0, 7) == 0) s.targetState = static_cast<short>(Int(1, 2));
        }
        // Each mark is one past the last slot looked at in its group; 0, 1 and 97 mean three empty
        // groups. Random marks leave some placed shots beyond them, and both ways of testing must
        // ignore the same ones.
        PlayerShotEndMarks[0] = static_cast<short>(Int(0, 1));
        PlayerShotEndMarks[1] = static_cast<short>(Int(1, 97));
        PlayerShotEndMarks[2] = static_cast<short>(Int(97, PlayerShotSlotCount));
    }
};

// Everything the shot tests may change.
std::vector<unsigned char> Outcome() {
    std::vector<unsigned char> bytes;
    auto add = [&bytes](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        bytes.insert(bytes.end(), b, b + n);
    };
    add(EnemyPool, sizeof EnemyPool);
    add(EnemyPartPool, sizeof EnemyPartPool);
    add(MissilePool, sizeof MissilePool);
    add(PlayerShots, sizeof PlayerShots);
    add(EffectPool, sizeof EffectPool);
    add(EffectEndMarks, sizeof EffectEndMarks);
    add(SoundRequestFlags, sizeof SoundRequestFlags);
    // Reveals a random number drawn once too often or too rarely, even where no record differs.
    add(&RandomState, sizeof RandomState);
    return bytes;
}

// The targets take their shots in the order a frame gives them: each enemy,
// then its parts, then the missiles.
void TakeEveryShot(int enemies, int missiles) {
    for (int i = 0; i < enemies; ++i) {
        TakePlayerShotsOnEnemy(&EnemyPool[i]);
        // Parts follow their owner directly because a hit can change the shot's record, so another
        // order could give other results.
        for (int k = 0; k < EnemyPool[i].partCountA; ++k) TakePlayerShotsOnPart(&EnemyPartPool[EnemyPool[i].partListA[k]]);
    }
    for (int i = 0; i < missiles; ++i) TakePlayerShotsOnMissile(&MissilePool[i]);
}

TEST_F(ShotBroadPhaseTest, RandomScenesEndAsThePlainLoopEndsThem) {
    struct Size {
        int enemies, missiles, shots;
    } sizes[] = {{40, 10, 60}, {200, 40, 194}, {12, 4, 300}};
    int hits = 0;
    for (const Size& size : sizes) {
        for (unsigned seed = 1; seed <= 30; ++seed) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << size.enemies << " enemies");
            std::vector<unsigned char> outcome[2];
            // Pass 0 uses the selection, pass 1 the plain loop.
            for (int plain = 0; plain < 2; ++plain) {
                // Both passes must start from the same cleared pools, or leftovers of the first
                // would show up as a difference.
                SetUp();
                SetShotBroadPhaseEnabled(plain == 0);
                Scene(seed).Build(size.enemies, size.missiles, size.shots);
                TakeEveryShot(size.enemies, size.missiles);
                outcome[plain] = Outcome();
            }
            ASSERT_TRUE(outcome[0] == outcome[1]);
            // Counts the effects left by the plain pass as a measure of hits. Over 90 scenes the
            // limit of 500 asks for more than five per scene on average.
            for (const Effect& fx : EffectPool) hits += fx.state != 0 ? 1 : 0;
        }
    }
    // The scenes must hit often for the comparison to mean anything.
    EXPECT_GT(hits, 500);
}

}  // namespace
