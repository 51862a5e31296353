// The mech walker of areas 1 and 6 through whole game frames: stood on its
// floor with its fourteen parts, keeping its distance from the player,
// standing to fire its rising fan of six shells, and falling to its end.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "state/difficulty.h"
#include "state/input.h"
#include "support/routine_harness.h"
#include "world/camera.h"
#include "world/map_layers.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/routine_services.h"

namespace {

constexpr int MechCode = 64 + 16;
constexpr int FloorRow = 10;
constexpr double FloorY = FloorRow * 32;
constexpr int ShellKind = 11;
constexpr int GunIndex = 7;   // list A entry 7 in the trace's parts
constexpr int SoundFootstep = 37;
constexpr int SoundEnemyDeathLarge = 23;   // "data/se/enemy_death1.wav"
constexpr int SoundEnemyDeathSmall = 24;

RoutineSetup Mech(double x, double playerX, short area = 1, short difficulty = 1) {
    RoutineSetup s;
    s.kindCode = MechCode;
    s.x = x;
    s.y = FloorY - 144;
    s.area = area;
    s.stageId = area == 1 ? 18 : 501;
    s.difficulty = difficulty;
    s.playerX = playerX;
    s.playerY = FloorY - 32;
    s.floorRow = FloorRow;
    return s;
}

std::vector<EnemyBullet> NewShells(const RoutineFrame& f) {
    std::vector<EnemyBullet> out;
    for (const EnemyBullet& b : f.bullets) {
        if (b.kind == ShellKind && b.age == 1) out.push_back(b);
    }
    return out;
}

TEST(MechWalkerTest, SetupStandsItOnTheFloorWithItsFourteenParts) {
    RoutineHarness h;
    ASSERT_NE(h.Start(Mech(600, 200)), nullptr);
    h.Record()->y = FloorY - 150;   // a little above its place: it is stood on the floor
    const RoutineFrame& f = h.RunFrame();
    EXPECT_EQ(f.enemy.state, StateActive);
    EXPECT_EQ(f.enemy.hitPoints, 1920);
    EXPECT_EQ(f.enemy.maxHitPoints, 1920);
    EXPECT_DOUBLE_EQ(f.enemy.radius, 128.0);
    EXPECT_DOUBLE_EQ(f.enemy.y, FloorY - 144);
    EXPECT_EQ(f.enemy.facing, 0);
    EXPECT_EQ(f.enemy.partCountA, 8);
    EXPECT_EQ(f.enemy.partCountB, 6);
    ASSERT_EQ(f.parts.size(), 14u);
    struct Expect { short mode; int rollAngle; int brightness; unsigned char hitMode; unsigned char shotGuard; };
    // Far legs cannot be hit; near legs belong to the body; hip box and gun are never targets.
    const Expect parts[14] = {
        {0, 256, 192, 2, 0}, {2, 256, 192, 2, 0}, {4, 256, 192, 2, 0}, {1, 512, 192, 2, 0},
        {3, 512, 192, 2, 0}, {5, 512, 192, 2, 0}, {6, 0, 192, 0, 1},   {7, 0, 192, 0, 1},
        {0, 768, 255, 2, 0}, {2, 768, 255, 2, 0}, {4, 768, 255, 2, 0}, {1, 0, 255, 2, 0},
        {3, 0, 255, 2, 0},   {5, 0, 255, 2, 0},
    };
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f.parts[i].frame, parts[i].mode);
        EXPECT_EQ(f.parts[i].state, StateActive);
        if (i != 6 && i != 7) {
            EXPECT_EQ(f.parts[i].rollAngle, parts[i].rollAngle);
        }
        EXPECT_EQ(f.parts[i].brightness, parts[i].brightness);
        EXPECT_EQ(f.parts[i].shotGuard, parts[i].shotGuard);
    }
    // Where each pair hangs from the body: upper legs at the hips 12 px before and
    // behind the centre, 73 px down, and each foot 64 px out on its upper leg's line.
    struct Hang { int part; double x, y; };
    const Hang hangs[] = {
        {0, -12, 73}, {2, -64, 0}, {3, 12, 73}, {5, 64, 0}, {6, 0, 63}, {7, 0, -10},
        {8, -12, 73}, {10, -64, 0}, {11, 12, 73}, {13, 64, 0},
    };
    for (const Hang& w : hangs) {
        SCOPED_TRACE(w.part);
        EXPECT_EQ(f.parts[w.part].offsetX, w.x);
        EXPECT_EQ(f.parts[w.part].offsetY, w.y);
    }
    // After a frame of posing, the limb solver has taken the far legs out of the hit tests.
    const RoutineFrame& g = h.RunFrame();
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        const unsigned char want = (i == 6 || i == 7 || i < 6) ? 0 : 2;
        EXPECT_EQ(g.parts[i].hitMode, want);
    }
    EXPECT_EQ(g.parts[1].offsetX, 40) << "a middle leg hangs at the end of its upper leg";
    EXPECT_EQ(g.parts[13].circleOffsetY[1], 9);
    EXPECT_EQ(g.parts[2].circleOffsetY[1], -9);
}

TEST(MechWalkerTest, IsFreedWhenNoFloorLiesWithinReachBelow) {
    // The floor is searched for from the walker's own cell, six cells down.
    struct Case { double y; bool kept; } const cases[] = {
        {FloorY - 144, true}, {FloorY - 5 * 32, true}, {FloorY - 5 * 32 - 1, false}, {40, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        RoutineHarness h;
        RoutineSetup s = Mech(600, 200);
        s.y = c.y;
        ASSERT_NE(h.Start(s), nullptr);
        const RoutineFrame& f = h.RunFrame();
        EXPECT_EQ(f.enemy.state, c.kept ? StateActive : StateFree);
    }
}

TEST(MechWalkerTest, KeepsItsTargetTwoHundredFiftySixFromThePlayerInsideTheView) {
    RoutineHarness h;
    Enemy* e = h.Start(Mech(700, 200));
    ASSERT_NE(e, nullptr);
    ScriptedInputMode = 2;   // the player stands where the test puts him
    h.RunFrames(2);
    EXPECT_DOUBLE_EQ(e->targetX, 200 + 256);
    struct Step { double playerX; double target; } const steps[] = {
        {240, 456},   // 40 px: the stored target stays
        {264, 520},   // 64 px from the stored target: it moves
        {900, 900 - 256},   // the player passed it: the target is on his other side
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.playerX);
        PlayerX = s.playerX;
        h.RunFrame();
        EXPECT_DOUBLE_EQ(e->targetX, s.target);
    }
    // Near an edge of the view the target is held 16 px inside it, nearer the player than 256 px.
    struct Edge { double x, playerX; bool right; } const edges[] = {{860, 800, true}, {100, 200, false}};
    for (const Edge& c : edges) {
        SCOPED_TRACE(c.x);
        RoutineHarness r;
        Enemy* w = r.Start(Mech(c.x, c.playerX));
        ASSERT_NE(w, nullptr);
        ScriptedInputMode = 2;
        r.RunFrame();
        w->targetX = 500;   // a stored target far from the new one
        r.RunFrame();
        EXPECT_DOUBLE_EQ(w->targetX, c.right ? ViewWidth - CameraX - 16 : 16 - CameraX);
        EXPECT_LT(std::fabs(w->targetX - PlayerX), 256.0);
    }
}

TEST(MechWalkerTest, WalksToItsTargetAndStopsThere) {
    RoutineHarness h;
    Enemy* e = h.Start(Mech(700, 200));
    ASSERT_NE(e, nullptr);
    ScriptedInputMode = 2;
    double fastest = 0;
    for (int i = 0; i < 100; ++i) {
        const RoutineFrame& f = h.RunFrame();
        fastest = std::fmax(fastest, std::fabs(f.enemy.velocityX));
        EXPECT_LE(f.enemy.velocityX, 0.0) << "toward its target on the left";
    }
    EXPECT_NEAR(fastest, 3.2, 1e-9);
    EXPECT_LT(e->x, 700 - 200);
    // Once within 4 px of its target it wants to go nowhere and stays there.
    h.RunFrames(300);
    for (int i = 0; i < 60; ++i) {
        const RoutineFrame& f = h.RunFrame();
        EXPECT_EQ(f.enemy.directionX, 0) << "frame " << f.frame;
        EXPECT_LE(std::fabs(f.enemy.x - f.enemy.targetX), 4.0) << "frame " << f.frame;
    }
}

TEST(MechWalkerTest, GunFiresSixRisingShellsPerBurstAtItsAreaInterval) {
    struct Case { short area; short difficulty; int interval; double sweep; } const cases[] = {
        {1, 0, 128, 3.6}, {1, 3, 128, 3.6}, {6, 1, 96, 4.8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "area " << c.area << " difficulty " << c.difficulty);
        RoutineHarness h;
        Enemy* e = h.Start(Mech(500, 200, c.area, c.difficulty));
        ASSERT_NE(e, nullptr);
        ScriptedInputMode = 2;
        const int interval = BalanceFrames(c.interval, 0);
        const int every = BalanceFrames(8, 0);
        const double sweep = BalanceSpeed(c.sweep, 0);
        std::vector<int> shellFrames;
        std::vector<EnemyBullet> shells;
        int burstStart = -1, burstEnd = -1;
        for (int i = 1; i <= interval + 6 * every + 20; ++i) {
            const RoutineFrame& f = h.RunFrame();
            const EnemyPart& gun = f.parts[GunIndex];
            if (burstStart < 0 && gun.phase > 0) burstStart = i;
            if (burstStart > 0 && burstEnd < 0 && gun.phase == 0) burstEnd = i;
            for (const EnemyBullet& b : NewShells(f)) {
                shellFrames.push_back(i);
                shells.push_back(b);
            }
            // During the burst the walk speed is 0: the walker brakes by 0.1 a frame and does not turn.
            if (burstStart > 0 && burstEnd < 0 && i > burstStart) {
                const RoutineFrame& before = h.Trace()[h.Trace().size() - 2];
                EXPECT_LE(std::fabs(f.enemy.velocityX), std::fmax(0.0, std::fabs(before.enemy.velocityX) - 0.1) + 1e-9);
                EXPECT_EQ(f.enemy.facing, before.enemy.facing);
            }
        }
        // The gun's timer starts in its setup frame and rises after each frame.
        EXPECT_EQ(burstStart, interval + 1);
        ASSERT_EQ(shellFrames.size(), 6u);
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(shellFrames[k], burstStart + (k + 1) * every - 2) << "shell " << k;
            EXPECT_DOUBLE_EQ(shells[k].speed, 6.4) << "not scaled by the balance table";
            EXPECT_DOUBLE_EQ(shells[k].extra, 0.16);
        }
        EXPECT_EQ(burstEnd, shellFrames[5]);
        // Facing left the fan starts level (512) and rises toward 768.
        for (int k = 1; k < 6; ++k) {
            EXPECT_NEAR(shells[k].moveAngle - shells[k - 1].moveAngle, every * sweep, 1.0);
            EXPECT_GT(shells[k].moveAngle, 512);
            EXPECT_LT(shells[k].moveAngle, 768);
        }
    }
}

TEST(MechWalkerTest, FacingRightTheFanAlsoRises) {
    RoutineHarness h;
    Enemy* e = h.Start(Mech(150, 600));
    ASSERT_NE(e, nullptr);
    ScriptedInputMode = 2;
    std::vector<int> angles;
    for (int i = 0; i < 400 && angles.size() < 6; ++i) {
        const RoutineFrame& f = h.RunFrame();
        for (const EnemyBullet& b : NewShells(f)) angles.push_back(b.moveAngle);
    }
    ASSERT_EQ(angles.size(), 6u);
    EXPECT_EQ(e->facing, 3);
    for (int k = 1; k < 6; ++k) {
        EXPECT_LT(angles[k], angles[k - 1] == 0 ? 1024 : angles[k - 1]);
        EXPECT_GT(angles[k], 768);
    }
}

TEST(MechWalkerTest, GunTimerHoldsWhileTheMuzzleIsOffTheView) {
    // On a ledge at the top of the map the body is in the view but its gun above it.
    struct Case { int floorRow; bool fires; } const cases[] = {{3, false}, {FloorRow, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.floorRow);
        RoutineHarness h;
        RoutineSetup s = Mech(600, 200);
        s.floorRow = c.floorRow;
        s.y = c.floorRow * 32 - 144;
        s.playerY = c.floorRow * 32 - 32;
        Enemy* e = h.Start(s);
        ASSERT_NE(e, nullptr);
        ScriptedInputMode = 2;
        const int interval = BalanceFrames(128, 0);
        int shells = 0;
        for (int i = 0; i < interval + 60; ++i) shells += static_cast<int>(NewShells(h.RunFrame()).size());
        EXPECT_GT(e->activeAge, interval) << "the walker itself ran";
        EXPECT_EQ(shells > 0, c.fires);
        if (!c.fires) {
            EXPECT_LE(h.Trace().back().parts[GunIndex].timer, 1) << "the attack timer does not run";
        }
    }
}

TEST(MechWalkerTest, OnlyTheNearFeetPlayTheFootstep) {
    RoutineHarness h;
    Enemy* e = h.Start(Mech(800, 100));
    ASSERT_NE(e, nullptr);
    ScriptedInputMode = 2;
    TurnSoundsOn();
    int nearFalls = 0, farOnlyFalls = 0, sounded = 0;
    h.RunFrame();
    for (int i = 0; i < 120; ++i) {
        const RoutineFrame before = h.Trace().back();
        SoundCooldowns[SoundFootstep] = 0;   // each footfall may be heard
        const RoutineFrame f = h.RunFrame();
        bool nearFell = false, farFell = false;
        for (int idx : {2, 5, 10, 13}) {
            const bool fell = before.parts[idx].auxShort > 0 && f.parts[idx].auxShort == 0 && f.parts[idx].age > 3;
            (idx >= 8 ? nearFell : farFell) |= fell;
        }
        EXPECT_EQ(Sounded(f, SoundFootstep), nearFell) << "frame " << i;
        sounded += Sounded(f, SoundFootstep) ? 1 : 0;
        nearFalls += nearFell ? 1 : 0;
        farOnlyFalls += farFell && !nearFell ? 1 : 0;
    }
    EXPECT_GE(nearFalls, 2);
    EXPECT_GE(sounded, 2);
    EXPECT_GE(farOnlyFalls, 1) << "the far feet also stepped, silently";
}

TEST(MechWalkerTest, BodyBobsWithTheFarFrontFoot) {
    RoutineHarness h;
    ASSERT_NE(h.Start(Mech(800, 100)), nullptr);
    ScriptedInputMode = 2;
    h.RunFrames(40);
    for (const RoutineFrame& f : h.Trace()) {
        if (f.frame < 2) continue;
        EXPECT_EQ(f.enemy.bodyOffsetY, TruncToInt(std::fabs(16.0 * CosAt(f.parts[2].rollAngle))));
    }
}

TEST(MechWalkerTest, DiesByFallingWithPuffsAndBurstsWhereItLands) {
    RoutineHarness h;
    Enemy* e = h.Start(Mech(600, 200));
    ASSERT_NE(e, nullptr);
    ScriptedInputMode = 2;
    h.RunFrames(30);
    // Lifted above the floor, then killed.
    e->y -= 100;
    ScriptedInputMode = 0;   // kills pay only in free play
    DropRate = 30;
    DropAccumulator = 149;   // any reward drops an item
    DamageEnemy(e, 5000, -1);
    ASSERT_EQ(e->state, StateDying);
    TurnSoundsOn();
    const RoutineFrame first = h.RunFrame();
    EXPECT_EQ(first.enemy.state, 4);
    EXPECT_TRUE(Sounded(first, SoundEnemyDeathSmall)) << "the medium explosion as it is hit";
    EXPECT_EQ(first.enemy.boxBottom, 0);
    EXPECT_GT(first.effects, 0) << "a medium explosion";
    // The parts see their owner dying from the next frame on.
    const RoutineFrame second = h.RunFrame();
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        if (i == 6 || i == 7) { EXPECT_EQ(second.parts[i].state, StateFree) << "hip box and gun go at once"; }
        else EXPECT_EQ(second.parts[i].state, 4) << "legs stay on the falling body";
    }
    EXPECT_EQ(second.enemy.bodyOffsetY, 0) << "no bob while it falls";
    int landed = -1;
    for (int i = 0; i < 200 && landed < 0; ++i) {
        const RoutineFrame& f = h.RunFrame();
        if (f.enemy.state == StateFree) landed = i;
    }
    ASSERT_GE(landed, 0);
    const RoutineFrame& end = h.Trace().back();
    EXPECT_GT(end.items, 0) << "the reward";
    EXPECT_TRUE(Sounded(end, SoundEnemyDeathLarge)) << "the large burst where it lands";
    for (std::size_t i = h.Trace().size() - 1 - landed; i + 1 < h.Trace().size(); ++i) {
        EXPECT_FALSE(Sounded(h.Trace()[i], SoundEnemyDeathLarge)) << "no burst in the air, frame " << i;
    }
}

}  // namespace
