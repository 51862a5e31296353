// The heavy missile walker and beam walker on their jointed legs, run through
// the real dispatch on a floor with the player at known places.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "resting_shot.h"
#include "state/difficulty.h"
#include "state/options.h"
#include "state/progress.h"
#include "state/sound.h"
#include "support/routine_harness.h"
#include "world/effects.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/player_shots.h"

namespace {

constexpr int Band1 = 64;
constexpr int MissileWalker = 10;
constexpr int BeamWalker = 11;
constexpr int FloorRow = 12;               // floor surface at y 384, inside the locked view
constexpr double FloorY = FloorRow * 32.0;
constexpr double PlayerOnFloorY = FloorY - 32.0;
constexpr int EffectBandEnd0 = 256;   // effect slots 0-255 draw in band 0

RoutineSetup WalkerOnFloor(int kind, short param, double x, double playerX) {
    RoutineSetup s;
    s.kindCode = Band1 + kind;
    s.param = param;
    s.x = x;
    s.y = FloorY - 140.0;
    s.floorRow = FloorRow;
    s.playerX = playerX;
    s.playerY = PlayerOnFloorY;
    return s;
}

void HearEverySound() {
    SoundVolume = 100;
    for (int i = 0; i < SoundEffectCount; ++i) SoundEffectHandles[i] = 1;
}

// A list-B part of the walker, as the trace recorded it.
const EnemyPart& ListBEntry(const RoutineFrame& f, int n) {
    return f.parts[static_cast<size_t>(f.enemy.partCountA + n)];
}

// Frames (1-based) in which new missiles appeared.
std::vector<int> MissileFrames(const RoutineHarness& h) {
    std::vector<int> frames;
    size_t before = 0;
    for (const RoutineFrame& f : h.Trace()) {
        if (f.missiles.size() > before) frames.push_back(f.frame);
        before = f.missiles.size();
    }
    return frames;
}

// The bullets of a kind fired in each frame (new ones are one frame old),
// with the direction each one flies.
struct Shot {
    int frame;
    double heading;
};
std::vector<Shot> NewShots(const RoutineHarness& h, int kind) {
    std::vector<Shot> shots;
    for (const RoutineFrame& f : h.Trace()) {
        for (const EnemyBullet& b : f.bullets) {
            if (b.kind == kind && b.age == 1)
                shots.push_back({f.frame, std::atan2(b.velocityY, b.velocityX) * 512.0 / M_PI});
        }
    }
    return shots;
}

TEST(HeavyWalkersTest, SetupStandsTheWalkerOnItsFloorWithItsPartsOrRemovesItHighAbove) {
    struct Case {
        int kind;
        short param;
        double spawnY;
        short state;
        int hitPoints;
        double y;
        std::vector<int> subKinds;   // list A, then list B
    } const cases[] = {
        {MissileWalker, 0, FloorY - 140.0, StateActive, 1600, FloorY - 116.0,
         {0, 2, 4, 1, 3, 5, 6, 7, 8, 0, 2, 4, 1, 3, 5, 6, 7, 8, 9}},
        {BeamWalker, 0, FloorY - 140.0, StateActive, 1800, FloorY - 128.0, {0, 1, 2, 0, 1, 2, 3}},
        {BeamWalker, 3, FloorY - 140.0, StateActive, 1800, FloorY - 128.0, {4, 5, 6, 4, 5, 6, 7}},
        // No floor within reach below: never placed in the air.
        {MissileWalker, 0, FloorY - 420.0, StateFree, 0, 0.0, {}},
        {BeamWalker, 0, FloorY - 430.0, StateFree, 0, 0.0, {}},
    };
    for (const Case& c : cases) {
        RoutineHarness h;
        RoutineSetup s = WalkerOnFloor(c.kind, c.param, 600.0, 200.0);
        s.y = c.spawnY;
        ASSERT_NE(h.Start(s), nullptr);
        const RoutineFrame& f = h.RunFrame();
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " param " << c.param << " y " << c.spawnY);
        EXPECT_EQ(f.enemy.state, c.state);
        if (c.state != StateActive) {
            EXPECT_TRUE(f.parts.empty());
            continue;
        }
        EXPECT_EQ(f.enemy.hitPoints, c.hitPoints);
        EXPECT_DOUBLE_EQ(f.enemy.y, c.y);
        std::vector<int> subs;
        for (const EnemyPart& p : f.parts) subs.push_back(p.frame);
        EXPECT_EQ(subs, c.subKinds);
        // The legs are the walker's own hit zones: they take shots for it.
        for (const EnemyPart& p : f.parts) {
            const int piece = c.kind == BeamWalker ? p.frame % 4 : p.frame;
            const bool leg = c.kind == BeamWalker ? piece <= 2 : piece <= 5;
            if (!leg) continue;
            EXPECT_EQ(p.shotGuard, 0) << "sub-kind " << p.frame;
        }
    }
}

TEST(HeavyWalkersTest, MissileWalkerKeepsItsDistanceFacingLeftAndStandsWhileItsFiveMissilesLeave) {
    // The player on the walker's right: it walks toward head x - 352 but never turns.
    for (short d = 0; d <= 3; ++d) {
        SCOPED_TRACE(testing::Message() << "difficulty " << d);
        RoutineHarness h;
        RoutineSetup s = WalkerOnFloor(MissileWalker, 0, 200.0, 750.0);
        s.difficulty = d;
        ASSERT_NE(h.Start(s), nullptr);
        const int interval = BalanceFrames(80, 0);
        h.RunFrames(interval + 120);
        const std::vector<RoutineFrame>& t = h.Trace();
        // Its setup faced the player; from its first walking frame on it faces left.
        for (size_t i = 1; i < t.size(); ++i) ASSERT_EQ(t[i].enemy.facing, 0) << "frame " << t[i].frame;
        EXPECT_GT(t[60].enemy.x, 300.0);   // walked right, toward 398

        const std::vector<int> shots = MissileFrames(h);
        ASSERT_EQ(shots.size(), 5u);
        EXPECT_GE(shots[0], interval);
        EXPECT_LE(shots[0], interval + 30);
        for (size_t i = 1; i < shots.size(); ++i) EXPECT_EQ(shots[i] - shots[i - 1], 16);
        for (const Missile& m : t[static_cast<size_t>(shots[0])].missiles) EXPECT_LT(m.velocityY, 0.0);
        for (int shot : shots) {
            for (const Missile& m : t[static_cast<size_t>(shot - 1)].missiles) {
                if (m.age == 1) { EXPECT_EQ(m.direction, 768.0) << "each leaves straight up, frame " << shot; }
            }
        }
        // The launcher's phase holds the walk: the walker slows to a stand and
        // stands until the last missile has left.
        for (int fr = shots[0]; fr < shots[4]; ++fr) {
            EXPECT_LE(std::fabs(t[static_cast<size_t>(fr)].enemy.velocityX),
                      std::fabs(t[static_cast<size_t>(fr - 1)].enemy.velocityX))
                << "frame " << fr + 1;
        }
        EXPECT_EQ(t[static_cast<size_t>(shots[4] - 1)].enemy.velocityX, 0.0);
    }
}

TEST(HeavyWalkersTest, MissileWalkerWalksOnAfterItsVolley) {
    RoutineHarness h;
    ASSERT_NE(h.Start(WalkerOnFloor(MissileWalker, 0, 200.0, 750.0)), nullptr);
    const int interval = BalanceFrames(80, 0);
    h.RunFrames(interval + 100);
    const std::vector<int> shots = MissileFrames(h);
    ASSERT_EQ(shots.size(), 5u);
    const double standX = h.Record()->x;
    // The player walks off to the right: the walker follows once the hatch has closed.
    PlayerX = 850.0;
    h.RunFrames(120);
    EXPECT_GT(h.Record()->x, standX + 40.0);
}

TEST(HeavyWalkersTest, BeamWalkerSweepsFiveShotsDownwardAtItsScaledInterval) {
    // Slot 192's formation distance is 368: standing at 568 it has nothing to walk.
    for (short d = 0; d <= 3; ++d) {
        SCOPED_TRACE(testing::Message() << "difficulty " << d);
        RoutineHarness h;
        RoutineSetup s = WalkerOnFloor(BeamWalker, 0, 568.0, 200.0);
        s.difficulty = d;
        ASSERT_NE(h.Start(s), nullptr);
        const int interval = BalanceFrames(56, 0);
        h.RunFrames(2 * interval + 300);
        const std::vector<Shot> shots = NewShots(h, 1);
        ASSERT_GE(shots.size(), 10u);
        // Half charged at setup.
        EXPECT_GE(shots[0].frame, interval / 2);
        EXPECT_LE(shots[0].frame, interval / 2 + 4);
        // Facing left: from straight ahead (512) down by 40 per shot.
        const double expected[5] = {512, 472, 432, 392, 352};
        for (int i = 0; i < 5; ++i) {
            double heading = shots[static_cast<size_t>(i)].heading;
            if (heading < 0) heading += 1024.0;
            EXPECT_NEAR(heading, expected[i], 1.5) << "shot " << i;
        }
        // The next sweep waits a full interval after the last shot.
        const int gap = shots[5].frame - shots[4].frame;
        EXPECT_GE(gap, interval);
        EXPECT_LE(gap, interval + 4);
    }
}

TEST(HeavyWalkersTest, BeamCannonChargesAHundredFramesThenHoldsItsBeamNinetyTurningSlowly) {
    RoutineHarness h;
    ASSERT_NE(h.Start(WalkerOnFloor(BeamWalker, 3, 568.0, 200.0)), nullptr);
    HearEverySound();
    int lineFrame = -1;
    int beamFrame = -1;
    int beamEnd = -1;
    std::vector<double> aims;
    for (int i = 0; i < 400 && beamEnd < 0; ++i) {
        if (beamFrame > 0) PlayerX = 200.0 + (i - beamFrame) * 4.0;   // run from the beam
        const RoutineFrame& f = h.RunFrame();
        const EnemyPart& cannon = ListBEntry(f, 3);
        bool line = false;
        bool beam = false;
        for (const EnemyBullet& b : f.bullets) {
            if (b.kind != 9) continue;
            if (b.param == 0) line = true;
            else beam = true;
            // Line and beam start at the muzzle, 82 pixels out along the cannon's aim.
            if (b.age >= 2) {
                EXPECT_NEAR(std::hypot(b.originX - cannon.x, b.originY - (cannon.y + cannon.bodyOffsetY)), 82.0, 1e-6)
                    << "frame " << f.frame << (b.param == 0 ? " (aim line)" : " (beam)");
            }
        }
        if (line && lineFrame < 0) {
            lineFrame = f.frame;
            EXPECT_NE(std::find(f.sounds.begin(), f.sounds.end(), 32), f.sounds.end());
        }
        if (beam && beamFrame < 0) {
            beamFrame = f.frame;
            EXPECT_NE(std::find(f.sounds.begin(), f.sounds.end(), 35), f.sounds.end());
        }
        if (beamFrame > 0 && f.frame > beamFrame) {
            EXPECT_FALSE(line) << "the aim line ends with the beam, frame " << f.frame;
            if (!beam) beamEnd = f.frame;
            aims.push_back(cannon.aimAngle);
        }
    }
    ASSERT_GT(lineFrame, 0);
    EXPECT_EQ(beamFrame - lineFrame, 100);
    EXPECT_GE(beamEnd - beamFrame, 88);
    EXPECT_LE(beamEnd - beamFrame, 91);
    ASSERT_GE(aims.size(), 20u);
    for (size_t i = 1; i + 1 < aims.size(); ++i) {
        double step = std::fabs(aims[i] - aims[i - 1]);
        if (step > 512) step = 1024 - step;
        EXPECT_LE(step, 0.3 + 1e-9) << "frame " << beamFrame + 1 + static_cast<int>(i);
    }
    EXPECT_GT(std::fabs(aims.back() - aims.front()), 10.0);   // it did follow the player
}

TEST(HeavyWalkersTest, KilledWalkersFallWithPuffsAndPayOnlyWhenTheyLand) {
    struct Case {
        int kind;
        double lift;        // how far above its stand it is killed
        int framesToLand;   // after the killing frame, at least
    } const cases[] = {
        // Without its legs the body drops their height to the floor.
        {MissileWalker, 0.0, 50},
        {MissileWalker, 200.0, 80},
        {BeamWalker, 0.0, 50},
        {BeamWalker, 200.0, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " lift " << c.lift);
        RoutineHarness h;
        ASSERT_NE(h.Start(WalkerOnFloor(c.kind, 0, 600.0, 200.0)), nullptr);
        h.RunFrames(10);
        Enemy* e = h.Record();
        e->y -= c.lift;
        e->state = StateDying;
        DropRate = 20;
        DropAccumulator = 0;
        int landed = -1;
        int freed = -1;
        int puffs = 0;
        const int puffKind = c.kind == MissileWalker ? 5 : 1;
        int lastPuffs = 0;
        for (int i = 0; i < 200 && freed < 0; ++i) {
            const int before = DropAccumulator;
            const RoutineFrame& f = h.RunFrame();
            if (DropAccumulator != before) {
                EXPECT_EQ(landed, -1) << "paid twice";
                landed = f.frame;
                EXPECT_EQ(DropAccumulator - before, 3 * 20);
            }
            // The puffs drift off at 0.8 in effect band 0.
            int bandPuffs = 0;
            for (int slot = 0; slot < EffectBandEnd0; ++slot) {
                const Effect& fx = EffectPool[slot];
                bandPuffs += fx.state != 0 && fx.kind == puffKind && fx.speed == 0.8 ? 1 : 0;
            }
            if (landed < 0 && bandPuffs > lastPuffs) ++puffs;
            lastPuffs = bandPuffs;
            if (f.enemy.state == StateFree) freed = f.frame;
        }
        ASSERT_GT(landed, 0);
        const int killFrame = 10;
        EXPECT_GE(landed - killFrame, c.framesToLand);
        EXPECT_EQ(freed - landed, c.kind == BeamWalker ? 1 : 0);
        // One puff every 16 frames of the fall.
        EXPECT_GE(puffs, (landed - killFrame) / 16 - 1);
        EXPECT_GE(puffs, 2);
    }
}

TEST(HeavyWalkersTest, ShotsAtALegHurtTheWalkerAndALegKnocksThePlayerBackHarmlessly) {
    for (int kind : {MissileWalker, BeamWalker}) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        RoutineHarness h;
        ASSERT_NE(h.Start(WalkerOnFloor(kind, 0, 600.0, 100.0)), nullptr);
        h.RunFrames(3);
        // A near-side foot (list B entry 2): shot on its first circle.
        const RoutineFrame& f = h.Trace().back();
        const EnemyPart& foot = ListBEntry(f, 2);
        const int hp = f.enemy.hitPoints;
        PlaceRestingShot(40, foot.x, foot.y, 25, 4);
        h.RunFrame();
        EXPECT_EQ(h.Record()->hitPoints, hp - 25);

        // The player pressed against the same foot.
        PlayerX = foot.x;
        PlayerY = foot.y - 10.0;
        PlayerInvulnerableTimer = 0;
        PlayerKnockbackSpeed = 0.0;
        const short playerHp = PlayerHp;
        h.RunFrame();
        EXPECT_GT(PlayerKnockbackSpeed, 0.0);
        EXPECT_EQ(PlayerKnockedBack, 0);
        EXPECT_EQ(PlayerHp, playerHp);
    }
}

TEST(HeavyWalkersTest, NearFeetSoundTheirFootfalls) {
    struct Case {
        int kind;
        int sound;
    } const cases[] = {{MissileWalker, 37}, {BeamWalker, 36}};
    for (const Case& c : cases) {
        RoutineHarness h;
        ASSERT_NE(h.Start(WalkerOnFloor(c.kind, 0, 800.0, 100.0)), nullptr);
        HearEverySound();
        int steps = 0;
        for (int i = 0; i < 240; ++i) {
            // The shell counts the cooldowns down at the end of every frame.
            std::fill(std::begin(SoundCooldowns), std::end(SoundCooldowns), 0);
            const RoutineFrame& f = h.RunFrame();
            steps += std::count(f.sounds.begin(), f.sounds.end(), c.sound) > 0 ? 1 : 0;
        }
        EXPECT_GE(steps, 2) << "kind " << c.kind;
    }
}

}  // namespace
