// The wall gun, the mortar battery and the popup turret, run through the real
// dispatch with the player at known places.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "state/difficulty.h"
#include "support/routine_harness.h"
#include "world/angles.h"
#include "world/hit_tests.h"
#include "world/map_layers.h"
#include "world/numeric.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world_fixture.h"

namespace {

using TurretRoutinesTest = WorldTest;

constexpr int MortarKind = 6;
constexpr int PopupKind = 9;
constexpr int Band1 = 64;
constexpr int Band2 = 128;   // its first slot, 384, is a fifth slot (384 % 5 == 4)

// The frames (1-based, as the trace counts them) in which bullets of a kind appeared.
std::vector<int> ShotFrames(const RoutineHarness& h, int kind) {
    std::vector<int> frames;
    size_t before = 0;
    for (const RoutineFrame& f : h.Trace()) {
        size_t count = 0;
        for (const EnemyBullet& b : f.bullets) count += b.kind == kind ? 1 : 0;
        if (count > before) frames.push_back(f.frame);
        before = count;
    }
    return frames;
}

RoutineSetup WallGunFacingRight(short difficulty) {
    RoutineSetup s;
    s.kindCode = Band1 + MortarKind;
    s.param = 0;
    s.x = 300.0;
    s.y = 200.0;
    s.angle = 0;
    s.difficulty = difficulty;
    s.playerX = 600.0;
    s.playerY = 288.0;
    s.floorRow = 10;
    return s;
}

TEST_F(TurretRoutinesTest, EmplacementParametersChooseTheGunTheBatteryOrNothing) {
    struct Case {
        short param;
        short stateAfterSetup;
        int hitPoints;
        size_t parts;
    } const cases[] = {
        {0, StateActive, 90, 1},  {1, StateActive, 750, 2}, {2, StateFree, 0, 0}, {3, StateFree, 0, 0},
        {6, StateFree, 0, 0},     {7, StateFree, 0, 0},     {4, StateNew, 0, 0},  {5, StateNew, 0, 0},
        {8, StateNew, 0, 0},
    };
    for (const Case& c : cases) {
        RoutineHarness h;
        RoutineSetup s = WallGunFacingRight(1);
        s.param = c.param;
        ASSERT_NE(h.Start(s), nullptr);
        const RoutineFrame& f = h.RunFrame();
        EXPECT_EQ(f.enemy.state, c.stateAfterSetup) << "parameter " << c.param;
        if (c.stateAfterSetup == StateActive) {
            EXPECT_EQ(f.enemy.hitPoints, c.hitPoints) << "parameter " << c.param;
            EXPECT_EQ(f.parts.size(), c.parts) << "parameter " << c.param;
        }
    }
}

TEST_F(TurretRoutinesTest, WallGunFiresAtThePlayerAtItsScaledInterval) {
    // Interval 48 scaled by the difficulty's attack factor; the shot leaves 16
    // frames into the attack, and the next attack waits a full interval again.
    // The frames of the first shot and from it to the next, EASY to INSANE.
    const int firstShot[4] = {135, 111, 87, 63};
    const int nextShot[4] = {150, 126, 102, 78};
    for (short d = 0; d <= 3; ++d) {
        RoutineHarness h;
        ASSERT_NE(h.Start(WallGunFacingRight(d)), nullptr);
        const int interval = BalanceFrames(48, 0);
        h.RunFrames(2 * interval + 80);
        const std::vector<int> shots = ShotFrames(h, 1);
        ASSERT_GE(shots.size(), 2u) << "difficulty " << d;
        EXPECT_EQ(shots[0], firstShot[d]) << "difficulty " << d;
        EXPECT_EQ(shots[1] - shots[0], nextShot[d]) << "difficulty " << d;
        // Aimed at the player's head, at the gun's speed for this difficulty.
        const EnemyBullet& b = h.Trace()[shots[0] - 1].bullets.back();
        const double toHead = AngleBetween(b.x, b.y, PlayerX, PlayerY - 14.0);
        EXPECT_LT(std::fabs(AngleDiff(b.moveAngle, toHead)), 8.0) << "difficulty " << d;
        EXPECT_DOUBLE_EQ(b.speed, BalanceBulletSpeed(2.5, 0)) << "difficulty " << d;
    }
}

TEST_F(TurretRoutinesTest, FifthSlotGunFiresSooner) {
    // The first shot of a gun in a fifth slot, EASY to INSANE (24 frames below INSANE, 32 on it).
    const int firstShot[4] = {75, 63, 51, 47};
    for (short d : {0, 1, 2, 3}) {
        RoutineHarness h;
        RoutineSetup s = WallGunFacingRight(d);
        s.kindCode = Band2 + MortarKind;
        Enemy* e = h.Start(s);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->slot % 5, 4);
        const int interval = BalanceFrames(d < 3 ? 24 : 32, 0);
        h.RunFrames(interval + 40);
        const std::vector<int> shots = ShotFrames(h, 1);
        ASSERT_FALSE(shots.empty());
        EXPECT_EQ(shots[0], firstShot[d]) << "difficulty " << d;
    }
}

TEST_F(TurretRoutinesTest, WallGunBehindItsWallAimsAlongTheNearerEdgeAndHoldsFire) {
    RoutineHarness h;
    RoutineSetup s = WallGunFacingRight(3);
    s.playerX = 100.0;   // behind the gun, a little below it
    ASSERT_NE(h.Start(s), nullptr);
    h.RunFrames(400);
    const EnemyPart& gun = h.Trace().back().parts.at(0);
    EXPECT_NEAR(gun.aimAngle, 256.0, 0.001) << "the lower edge of the half turn it faces";
    EXPECT_TRUE(ShotFrames(h, 1).empty()) << "along that edge its sight meets the floor";
}

TEST_F(TurretRoutinesTest, WallGunWaitsUntilItsAimHasComeRoundToThePlayer) {
    RoutineHarness h;
    RoutineSetup s = WallGunFacingRight(3);
    ASSERT_NE(h.Start(s), nullptr);
    const int interval = BalanceFrames(48, 0);
    h.RunFrames(interval - 5);
    // The player jumps up to a ledge high on the right, some 180 steps of turn away.
    for (int c = 14; c <= 16; ++c) TerrainMap[2][c] = 1;
    PlayerX = 450.0;
    PlayerY = 32.0;
    h.RunFrames(80);
    const std::vector<int> shots = ShotFrames(h, 1);
    ASSERT_FALSE(shots.empty());
    EXPECT_GT(shots[0], interval + 30) << "held while the aim was more than 64 away";
    const EnemyBullet& b = h.Trace()[shots[0] - 1].bullets.back();
    EXPECT_LT(std::fabs(AngleDiff(b.moveAngle, AngleBetween(b.x, b.y, 450.0, 18.0))), 72.0);
}

RoutineSetup Battery(short difficulty) {
    RoutineSetup s;
    s.kindCode = Band1 + MortarKind;
    s.param = 1;
    s.x = 400.0;
    s.y = 304.0;
    s.difficulty = difficulty;
    s.playerX = 600.0;
    s.playerY = 288.0;
    s.floorRow = 10;
    return s;
}

Enemy* StartOnItsCell(RoutineHarness& h, const RoutineSetup& s) {
    Enemy* e = h.Start(s);
    if (e != nullptr) {
        // Placed from the map cell whose lower neighbour is the floor.
        e->mapColumn = static_cast<int>(s.x) / 32;
        e->mapRow = 9;
    }
    return e;
}

TEST_F(TurretRoutinesTest, BatteryVolleyLaunchesItsNarrowingFanByDifficulty) {
    struct Case {
        short difficulty;
        size_t missiles;
        std::set<int> halfAngles;
        int firstLaunch;        // the frame of the first missile: 96 frames balanced, and 21 to open
        int fifthSlotLaunch;    // in a fifth slot: 48, on INSANE 64
    } const cases[] = {
        {0, 8, {168, 120, 72, 24}, 261, 141},
        {1, 8, {168, 120, 72, 24}, 213, 117},
        {2, 16, {168, 144, 120, 96, 72, 48, 24, 0}, 165, 93},
        {3, 16, {168, 144, 120, 96, 72, 48, 24, 0}, 117, 85},
    };
    for (const Case& c : cases) {
        RoutineHarness h;
        ASSERT_NE(StartOnItsCell(h, Battery(c.difficulty)), nullptr);
        std::vector<Missile> launched;
        int firstLaunch = -1;
        const int frames = BalanceFrames(96, 0) + 80;
        for (int i = 0; i < frames; ++i) {
            const RoutineFrame& f = h.RunFrame();
            for (const Missile& m : MissilePool) {
                if (m.state != StateFree && m.age == 1 && m.kind == 1) launched.push_back(m);
            }
            if (firstLaunch < 0 && !launched.empty()) firstLaunch = f.frame;
        }
        EXPECT_EQ(launched.size(), c.missiles) << "difficulty " << c.difficulty;
        EXPECT_EQ(firstLaunch, c.firstLaunch) << "difficulty " << c.difficulty;
        std::set<int> halfAngles;
        for (const Missile& m : launched) halfAngles.insert(std::abs(TruncToInt(m.direction) - 768));
        EXPECT_EQ(halfAngles, c.halfAngles) << "difficulty " << c.difficulty;
        EXPECT_EQ(h.Trace().back().enemy.phase, 0) << "the pods closed again";
        EXPECT_EQ(h.Trace().back().parts.at(0).frame, 3);

        RoutineHarness fifth;
        RoutineSetup s = Battery(c.difficulty);
        s.kindCode = Band2 + MortarKind;
        Enemy* e = StartOnItsCell(fifth, s);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->slot % 5, 4);
        int fifthLaunch = -1;
        for (int i = 0; i < frames && fifthLaunch < 0; ++i) {
            const RoutineFrame& f = fifth.RunFrame();
            for (const Missile& m : f.missiles) {
                if (m.kind == 1 && fifthLaunch < 0) fifthLaunch = f.frame;
            }
        }
        EXPECT_EQ(fifthLaunch, c.fifthSlotLaunch) << "difficulty " << c.difficulty << " in a fifth slot";
    }
}

TEST_F(TurretRoutinesTest, BatteryFallsWhenItsFloorGoesAndBurstsOnLanding) {
    RoutineHarness h;
    Enemy* e = StartOnItsCell(h, Battery(1));
    ASSERT_NE(e, nullptr);
    h.RunFrames(5);
    EXPECT_EQ(h.Trace().back().enemy.timer4, 0);
    // The cell under it is broken open, with another floor four cells lower.
    for (int c = 10; c <= 15; ++c) {
        TerrainMap[10][c] = 0;
        TerrainMap[14][c] = 1;
    }
    bool burst = false;
    for (int i = 0; i < 120 && !burst; ++i) {
        const RoutineFrame& f = h.RunFrame();
        burst = f.enemy.state == StateFree;
        if (!burst) {
            EXPECT_EQ(f.enemy.timer4, 1);
        }
    }
    EXPECT_TRUE(burst);
    EXPECT_GT(h.Trace().back().effects, 0);
    EXPECT_GT(h.Trace().back().enemy.y, 330.0) << "it fell before it burst";
}

RoutineSetup Popup(short param) {
    RoutineSetup s;
    s.kindCode = Band1 + PopupKind;
    s.param = param;
    s.x = 300.0;
    s.y = 200.0;
    s.angle = 0;
    s.playerX = 600.0;
    s.playerY = 288.0;
    s.floorRow = 10;
    return s;
}

TEST_F(TurretRoutinesTest, DestroyedPopupTurretWaitsInTheWallAndReturnsWhole) {
    for (short param : {0, 1}) {
        const bool large = param != 0;
        RoutineHarness h;
        Enemy* e = h.Start(Popup(param));
        ASSERT_NE(e, nullptr);
        h.RunFrame();
        const double outX = 300.0 + (large ? 24.0 : 8.0);
        EXPECT_EQ(e->x, outX);
        e->hitPoints = 0;
        e->state = StateDying;
        h.RunFrame();
        EXPECT_EQ(e->state, 4);
        EXPECT_EQ(e->x, outX - (large ? 56.0 : 40.0)) << "32 px behind where it was placed";
        const int wait = BalanceFrames(160, 1);
        h.RunFrames(wait - 2);
        EXPECT_EQ(e->state, 4);
        h.RunFrames(2);
        ASSERT_EQ(e->state, StateActive);
        EXPECT_EQ(e->hitPoints, large ? 270 : 90);
        EXPECT_EQ(e->hitMode, HitNone) << "it cannot be shot while it slides out";
        EXPECT_EQ(e->phase, -1);
        int slid = 0;
        while (e->phase == -1 && slid < 40) {
            h.RunFrame();
            ++slid;
        }
        EXPECT_EQ(e->x, outX);
        EXPECT_EQ(e->hitMode, HitContactAndShots);
        EXPECT_GE(slid, (large ? 56 : 40) / 3) << "2.4 px per frame";
    }
}

TEST_F(TurretRoutinesTest, PopupTurretIsHitOnlyWithinItsCircleSetBackFromItsMiddle) {
    // Out of its wall facing right, a shot of radius 1 hits while it is nearer than the circle's
    // radius + 1 to the circle's centre: 19 px round a point 13 px behind the middle (large),
    // 14 px round a point 2 px behind it (small).
    struct Case {
        short param;
        double dx, dy;
        bool hit;
    } const cases[] = {
        {1, -32, 0, true}, {1, -33, 0, false}, {1, 6, 0, true},   {1, 7, 0, false},
        {1, -13, 19, true}, {1, -13, 20, false}, {1, -13, -19, true}, {1, -13, -20, false},
        {0, -16, 0, true}, {0, -17, 0, false}, {0, 12, 0, true},  {0, 13, 0, false},
        {0, -2, 14, true}, {0, -2, 15, false}, {0, -2, -14, true}, {0, -2, -15, false},
    };
    for (const Case& c : cases) {
        RoutineHarness h;
        Enemy* e = h.Start(Popup(c.param));
        ASSERT_NE(e, nullptr);
        h.RunFrame();
        EXPECT_EQ(HitTestEnemyBody(e, e->x + c.dx, e->y + c.dy, 1, nullptr, nullptr, nullptr), c.hit)
            << (c.param != 0 ? "large" : "small") << ", a shot " << c.dx << ", " << c.dy << " px from its middle";
    }
}

TEST_F(TurretRoutinesTest, TwinGunsSweepOutwardShotByShot) {
    RoutineHarness h;
    RoutineSetup s = Popup(1);
    s.difficulty = 3;
    ASSERT_NE(h.Start(s), nullptr);
    const int interval = BalanceFrames(32, 0);
    h.RunFrames(6 * interval + 10);
    // The aims of each gun's shots, in order: its first gun turns to the
    // upper side (negative), its second to the lower side.
    std::vector<int> upper;
    std::vector<int> lower;
    size_t seen = 0;
    for (const RoutineFrame& f : h.Trace()) {
        std::vector<EnemyBullet> fresh;
        for (const EnemyBullet& b : f.bullets) {
            if (b.kind == 12 && b.age == 1) fresh.push_back(b);
        }
        for (const EnemyBullet& b : fresh) {
            (b.y < 200.0 ? upper : lower).push_back(AngleDiffInt(b.moveAngle, 0));
        }
        seen += fresh.size();
    }
    ASSERT_GE(upper.size(), 5u);
    ASSERT_GE(lower.size(), 5u);
    const int expected[5] = {0, 64, 128, 64, 0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(-upper[i], expected[i], 8) << "upper gun shot " << i;
        EXPECT_NEAR(lower[i], expected[i], 8) << "lower gun shot " << i;
    }

    // The first shot on every difficulty: 32 frames balanced, in a fifth slot
    // 16 (24 on INSANE), and one to fire.
    const int firstShot[4] = {81, 65, 49, 33};
    const int fifthSlotShot[4] = {41, 33, 25, 25};
    for (short d = 0; d < 4; ++d) {
        for (const bool fifth : {false, true}) {
            RoutineHarness g;
            RoutineSetup t = Popup(1);
            t.kindCode = (fifth ? Band2 : Band1) + PopupKind;
            t.difficulty = d;
            Enemy* e = g.Start(t);
            ASSERT_NE(e, nullptr);
            ASSERT_EQ(e->slot % 5 == 4, fifth);
            int first = -1;
            for (int i = 0; i < 200 && first < 0; ++i) {
                const RoutineFrame& f = g.RunFrame();
                for (const EnemyBullet& b : f.bullets) {
                    if (b.kind == 12 && b.age == 1 && first < 0) first = f.frame;
                }
            }
            EXPECT_EQ(first, fifth ? fifthSlotShot[d] : firstShot[d]) << "difficulty " << d << (fifth ? " fifth slot" : "");
        }
    }
}

}  // namespace
