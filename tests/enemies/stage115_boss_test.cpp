// The stage 115 boss through whole game frames: its drop into the arena, the
// chase, spin-up and charge cycle with its bounce off the walls, the guns'
// three-way volleys, the launchers' drones, the drones themselves, and its
// death where it hovers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "state/difficulty.h"
#include "state/options.h"
#include "state/progress.h"
#include "state/sound.h"
#include "support/routine_harness.h"
#include "world/camera.h"
#include "world/items.h"
#include "world/map_layers.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int BossCode = 64 + 30;
constexpr int DroneKind = 8;
constexpr int FloorRow = 28;
constexpr double FloorY = FloorRow * 32;

// List entries: A0 lower piece, A1 left gun, A2 right gun, A3 saw; B0 left
// launcher, B1 right launcher.
constexpr int LowerA = 0, LeftGunA = 1, RightGunA = 2, SawA = 3;
constexpr int LeftLauncherB = 0, RightLauncherB = 1;

struct Fight {
    RoutineHarness h;
    Enemy* boss = nullptr;
    Enemy* Start(short difficulty = 1, double bossX = 600, double bossY = 400, double playerX = 600) {
        RoutineSetup s;
        s.kindCode = BossCode;
        s.area = 2;
        s.stageId = 115;
        s.difficulty = difficulty;
        s.x = bossX;
        s.y = bossY;
        s.playerX = playerX;
        s.floorRow = FloorRow;
        s.playerY = FloorY - 32;
        s.mapWidth = 40;
        s.mapHeight = 32;
        boss = h.Start(s);
        for (int r = 0; r < FloorRow; ++r) TerrainMap[r][1] = TerrainMap[r][38] = 1;
        CameraY = -448.0;   // the view shows the arena's floor and the boss's hover height
        TurnSoundsOn();
        return boss;
    }
    const RoutineFrame& Step() {
        PlayerInvulnerableTimer = 64;
        return h.RunFrame();
    }
    EnemyPart* A(int n) const { return &EnemyPartPool[boss->partListA[n]]; }
    EnemyPart* B(int n) const { return &EnemyPartPool[boss->partListB[n]]; }
    int RunToPhase(short phase, int limit = 3000) {
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (boss->phase == phase) return i;
        }
        return -1;
    }
};

TEST(Stage115Boss, SetupRegistersTheBossAndItsParts) {
    Fight f;
    f.Start();
    f.Step();
    ASSERT_EQ(f.boss->state, StateActive);
    EXPECT_EQ(f.boss->hitPoints, 14000);
    EXPECT_EQ(BossGaugeMax, 14000);
    EXPECT_EQ(BossCounter, 2);
    EXPECT_EQ(BossFightActive, 1);
    EXPECT_DOUBLE_EQ(f.boss->x, 616.0);
    EXPECT_DOUBLE_EQ(f.boss->work1, 8.0);
    ASSERT_EQ(f.boss->partCountA, 4);
    ASSERT_EQ(f.boss->partCountB, 2);
    const int subs[6] = {4, 1, 0, 5, 3, 2};
    for (int n = 0; n < 4; ++n) EXPECT_EQ(f.A(n)->kind, 30);
    EXPECT_EQ(f.A(SawA)->frame, subs[3]);
    EXPECT_EQ(f.A(SawA)->brightnessOverride, 255);
    EXPECT_EQ(f.A(SawA)->hitPoints, -1);
    EXPECT_EQ(f.B(LeftLauncherB)->work2, 192);
}

TEST(Stage115Boss, BeatenBossStaysAway) {
    Fight f;
    f.Start();
    SetAreaEventFlag(8);
    f.Step();
    EXPECT_EQ(f.boss->state, StateFree);
    EXPECT_EQ(BossCounter, 0);
    EXPECT_EQ(BossGaugeMax, 0);
}

// It drops with a fall speed rising by 0.1 to 6.4 until y 544, then brakes by
// 0.1 a frame and starts the chase when it has stopped.
TEST(Stage115Boss, DropsInThenBrakes) {
    Fight f;
    f.Start(1, 600, 200);
    f.Step();
    EXPECT_EQ(f.boss->phase, -2);
    f.Step();
    EXPECT_DOUBLE_EQ(f.boss->velocityY, 0.1);
    const int drop = f.RunToPhase(-1);
    ASSERT_GT(drop, 0);
    EXPECT_GE(f.boss->y, 544.0);
    EXPECT_LE(f.boss->velocityY, 6.4);
    EXPECT_NEAR(f.boss->velocityY, 6.4, 1e-9);
    // 64 steps of 0.1 leave a rounding rest; the 65th stops it.
    EXPECT_EQ(f.RunToPhase(0), 65);
    EXPECT_LE(f.boss->velocityY, 0.0);
}

// The chase lasts 560 frames of the attack clock; the spin-up stands 65 frames
// once the speed is 0, then the charge flies at 8.0, 8.4, ... up to 10.4, and
// a wall bounces it with half its speed and 64 frames of recoil.
TEST(Stage115Boss, ChaseSpinUpChargeAndBounce) {
    Fight f;
    f.Start(1, 300, 560, 1000);
    f.Step();
    ASSERT_GT(f.RunToPhase(0), 0);
    const std::vector<double> speeds = {8.0, 8.4, 8.8, 9.2, 9.6, 10.0, 10.4, 10.4};
    for (size_t k = 0; k < speeds.size(); ++k) {
        SCOPED_TRACE(k);
        if (k > 0) f.boss->activeAge = 560;   // skip to the end of the chase
        ASSERT_GT(f.RunToPhase(1, 1200), 0);
        EXPECT_EQ(f.A(SawA)->phase, 1) << "the saw spins up with the boss";
        int stood = 0;
        while (f.boss->phase == 1 && stood < 400) {
            f.Step();
            if (f.boss->speed <= 0.0 || f.boss->phase != 1) ++stood;
        }
        EXPECT_EQ(stood, 65);
        ASSERT_EQ(f.boss->phase, 2);
        EXPECT_DOUBLE_EQ(f.boss->speed, speeds[k]);
        while (f.boss->phase == 2 && f.boss->timer == 0) f.Step();
        EXPECT_EQ(f.boss->timer, 64);
        EXPECT_NEAR(f.boss->speed, speeds[k] / 2, 1e-9);
        ASSERT_GT(f.RunToPhase(0, 200), 0);
        f.Step();
        EXPECT_EQ(f.A(SawA)->phase, 0);   // the chase spins the saw down
        EXPECT_EQ(f.A(SawA)->hitMode, 0);
    }
}

// After a charge the boss chases exactly 560 frames before it spins up again;
// the saw, still spinning through the 64 frames of bounce recoil, holds the
// clock at 0 until the chase resumes.
TEST(Stage115Boss, ChasesFiveHundredSixtyFramesAfterACharge) {
    Fight f;
    f.Start(0, 300, 560, 1000);
    f.Step();
    // The launchers kept idle: a busy launcher holds the spin-up back.
    f.B(LeftLauncherB)->work2 = f.B(RightLauncherB)->work2 = 5000;
    ASSERT_GT(f.RunToPhase(2, 1500), 0);
    while (f.boss->phase == 2 && f.boss->timer == 0) f.Step();
    // From here (its last charging frame) the clock runs.
    const int frames = f.RunToPhase(1, 1500);
    EXPECT_EQ(frames, 64 + 560);
}

// A gun fires three shots 80 apart at 3.3 (balanced) straight down while the
// boss chases, never while a launcher volley or its cooldown runs.
TEST(Stage115Boss, GunsFireThreeWayVolleysOnlyOffTheCooldown) {
    for (short d : {1, 3}) {
        SCOPED_TRACE(d);
        Fight f;
        f.Start(d, 600, 560, 600);
        f.Step();
        int volleys = 0;
        for (int i = 0; i < 700; ++i) {
            const int cooldown = f.boss->timer3;
            const bool busy = f.B(0)->phase > 0 || f.B(1)->phase > 0;
            const RoutineFrame& fr = f.Step();
            std::vector<double> angles;
            for (const EnemyBullet& b : fr.bullets) {
                if (b.kind != 0 || b.age != 1) continue;
                angles.push_back(b.spawnAngle);
                EXPECT_DOUBLE_EQ(b.baseSpeed, 3.3);
            }
            if (angles.empty()) continue;
            ++volleys;
            EXPECT_EQ(angles.size() % 3, 0u);
            EXPECT_LE(cooldown, 1) << "frame " << i;
            EXPECT_FALSE(busy) << "frame " << i;
            EXPECT_NEAR(angles[0] - angles[2], -80.0, 1.0);
            EXPECT_NEAR(angles[1] - angles[2], 80.0, 1.0);
        }
        EXPECT_GE(volleys, 2);
    }
}

// A launcher turns to its launch pose, throws drones at BalanceFrames 20, 60
// and 100 of its volley with parameters 5, 3 and 1 at widening angles, and
// its interval shrinks by 8 per volley.
TEST(Stage115Boss, LauncherVolleyOfThreeDrones) {
    for (short d : {0, 3}) {
        SCOPED_TRACE(d);
        Fight f;
        f.Start(d, 600, 560, 600);
        f.Step();
        ASSERT_GT(f.RunToPhase(0), 0);
        EnemyPart* right = f.B(RightLauncherB);
        int guard = 0;
        while (right->phase != 2 && guard++ < 2000) f.Step();
        ASSERT_EQ(right->phase, 2);
        EXPECT_EQ(right->work2, 184);
        std::vector<int> at;
        std::vector<Missile> drones;
        for (int i = 1; i <= 200 && right->phase == 2; ++i) {
            const RoutineFrame& fr = f.Step();
            for (const Missile& m : fr.missiles) {
                if (m.age == 1 && m.param > 0) {
                    at.push_back(i);
                    drones.push_back(m);
                }
            }
        }
        ASSERT_EQ(at.size(), 3u);
        EXPECT_EQ(at[0], BalanceFrames(20, 2));
        EXPECT_EQ(at[1], BalanceFrames(60, 2));
        EXPECT_EQ(at[2], BalanceFrames(100, 2));
        EXPECT_EQ(drones[0].param, 5);
        EXPECT_EQ(drones[1].param, 3);
        EXPECT_EQ(drones[2].param, 1);
        EXPECT_EQ(drones[0].kind, DroneKind);
        EXPECT_EQ(right->phase, 3);
    }
}

// Drones fly at 1.5 + 1.5 |parameter|, brake after 12 frames, hang
// 8 x (17 - |parameter|) frames and then fly at the player at 0.8 of it.
TEST(Stage115Drone, LaunchHangAndDive) {
    struct Case {
        short param;
        double speed;
        int hang;
    };
    const Case cases[] = {{5, 9.0, 96}, {-3, 6.0, 112}, {1, 3.0, 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param);
        Fight f;
        f.Start(1, 600, 560, 300);
        f.Step();
        f.boss->state = StateFree;
        Missile* m = CreateMissile(DroneKind, c.param, 600, 600, 0);
        ASSERT_NE(m, nullptr);
        const RoutineFrame& first = f.Step();
        EXPECT_TRUE(Sounded(first, 29));
        EXPECT_DOUBLE_EQ(m->speed, c.speed);
        EXPECT_EQ(m->hitPoints, -1);
        EXPECT_EQ(m->contactDamage, 150);
        int flew = 0;
        while (m->phase == 0) {
            f.Step();
            ++flew;
        }
        EXPECT_EQ(flew, 12);
        int hang = 0;
        while (m->phase == 1 && hang < 400) {
            f.Step();
            ++hang;
        }
        EXPECT_EQ(hang, c.hang + 1);
        EXPECT_GT(m->direction, 90.0);   // toward the player, down and to the left
        EXPECT_LT(m->direction, 512.0);
        for (int i = 0; i < 100; ++i) f.Step();
        EXPECT_DOUBLE_EQ(m->speed, 0.8 * c.speed);
    }
}

// The death: 120 frames of bursts where it hovers, then it is gone with the
// shock ring, the death sound, the shake and the boss reward at its place;
// the camera limits stay.
TEST(Stage115Boss, DeathBurstsThenShakesAndPays) {
    Fight f;
    f.Start(1, 600, 560, 600);
    f.Step();
    const double limitLeft = CameraLimitTargetLeft;
    f.boss->hitPoints = 0;
    f.boss->state = StateDying;
    f.Step();
    ASSERT_EQ(f.boss->state, 4);
    EXPECT_EQ(BossGaugeHp, 0);
    int frames = 0;
    double lastX = f.boss->x, lastY = f.boss->y;
    while (f.boss->state == 4 && frames < 400) {
        lastX = f.boss->x;
        lastY = f.boss->y;
        const RoutineFrame& fr = f.Step();
        ++frames;
        if (f.boss->state == 4) {
            EXPECT_EQ(BossFightActive, 1);
            EXPECT_EQ(ShakeActive, 0);
        } else {
            EXPECT_TRUE(Sounded(fr, 25));
        }
    }
    EXPECT_EQ(frames, 120);
    EXPECT_EQ(f.boss->state, StateFree);
    EXPECT_EQ(ShakeActive, 1);
    EXPECT_EQ(ShakeDuration, 64);
    EXPECT_EQ(BossFightActive, 0);
    EXPECT_EQ(BossCounter, 1);
    EXPECT_DOUBLE_EQ(CameraLimitTargetLeft, limitLeft);
    // The reward drops scattered within 128 px of where it hovered.
    int drops = 0, offCentre = 0;
    for (const Item& it : ItemPool) {
        if (it.state == StateFree) continue;
        ++drops;
        const double d = std::hypot(it.x - lastX, it.y - lastY);
        EXPECT_LE(d, 128.0);
        offCentre += d > 1.0 ? 1 : 0;
    }
    EXPECT_GE(drops, 2);
    EXPECT_GE(offCentre, drops - 1) << "the drops are scattered, not heaped on one point";
}

}  // namespace
