// The final base boss through whole game frames: its registration and the
// INSANE extra form, the core that opens once the fight runs, the ring of 32
// turrets (opening times, fire, destruction and re-arming), its death and
// the wreck after a checkpoint.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "state/area_sprites.h"
#include "state/difficulty.h"
#include "state/progress.h"
#include "state/sound.h"
#include "support/routine_harness.h"
#include "world/camera.h"
#include "world/hit_tests.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/player_damage.h"

namespace {

constexpr int BossCode = 30 + 64;
constexpr int SecondBossKind = 35;
constexpr int CommonShotKind = 1;
constexpr int Core = 1;
constexpr double BossX = 448, BossY = 224;   // where the setup puts it

struct Fight {
    RoutineHarness h;
    Enemy* boss = nullptr;
    Enemy* Start(short difficulty = 1, bool rematchWon = false, short checkpoint = 0) {
        RoutineSetup s;
        s.kindCode = BossCode;
        s.area = 6;
        s.stageId = 523;
        s.difficulty = difficulty;
        s.x = BossX - 16;
        s.y = BossY + 208;
        s.playerX = 120;
        s.playerY = 400;
        s.floorRow = 14;
        s.mapWidth = 28;
        s.mapHeight = 20;
        boss = h.Start(s);
        TurnSoundsOn();
        if (rematchWon) {
            const short area = CurrentArea;
            CurrentArea = 6;
            SetAreaEventFlag(6);
            CurrentArea = area;
        }
        CheckpointNumber = checkpoint;
        return boss;
    }
    const RoutineFrame& Step() {
        PlayerInvulnerableTimer = 64;
        return h.RunFrame();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
    EnemyPart* A(int n) const { return &EnemyPartPool[boss->partListA[n]]; }
    EnemyPart* B(int n) const { return &EnemyPartPool[boss->partListB[n]]; }
    // The fight starts as the final lift arrives.
    void StartFight() {
        StageWork[0] = 1;
        StageWork[2] = 256;
        StageWork[4] = 0;
    }
    // Kills the open core and runs the frame in which the boss sees it.
    void KillCore() {
        DamagePart(A(Core), A(Core)->hitPoints, -1);
        Step();
    }
};

TEST(Stage523Boss, SetupRegistersTheCoreAndTheRingOfTurrets) {
    Fight f;
    f.Start();
    f.Step();
    ASSERT_EQ(f.boss->state, StateActive);
    EXPECT_DOUBLE_EQ(f.boss->x, BossX);
    EXPECT_DOUBLE_EQ(f.boss->y, BossY);
    EXPECT_EQ(f.boss->hitPoints, -1);
    EXPECT_EQ(f.boss->hitMode, HitNone);
    EXPECT_EQ(f.boss->partCountA, 2);
    EXPECT_EQ(f.boss->partCountB, 32);
    EXPECT_EQ(BossCounter, 2);
    EXPECT_EQ(BossFightActive, 2);
    EXPECT_EQ(BossGaugeMax, 31999);
    f.Step();
    EXPECT_EQ(f.A(0)->brightnessOverride, 255);
    EXPECT_EQ(f.A(0)->radius, 448);
    EXPECT_DOUBLE_EQ(f.A(0)->y, BossY + 320);
    EXPECT_DOUBLE_EQ(f.A(Core)->x, BossX) << "the core is centred under the boss";
    EXPECT_DOUBLE_EQ(f.A(Core)->y, BossY + 224);
    EXPECT_DOUBLE_EQ(f.A(0)->x, BossX);
    // The core sits level: its two circles of 51 lie 35 px either side of it, 10 px up.
    const EnemyPart* core = f.A(Core);
    EXPECT_EQ(core->hitMode, HitContactAndShots);
    for (int i = 0; i < 2; ++i) {
        double cx = 0, cy = 0;
        HitCircleCentre(core->x, core->y + core->bodyOffsetY, core->circleOffsetX[i], core->circleOffsetY[i],
                        core->angle, false, &cx, &cy);
        EXPECT_EQ(core->circleRadius[i], 51) << i;
        EXPECT_DOUBLE_EQ(cx, core->x + (i == 0 ? -35 : 35)) << i;
        EXPECT_DOUBLE_EQ(cy, core->y - 10) << i;
    }
    for (int i = 0; i < 32; ++i) {
        EXPECT_DOUBLE_EQ(f.B(i)->angle, 32.0 * i) << i;
        EXPECT_EQ(f.B(i)->frame, 6) << i;
        EXPECT_EQ(f.B(i)->hitPoints, -1) << i;
        EXPECT_EQ(f.B(i)->hitMode, HitNone) << i;
    }
    // On the circle of radius 320 around the boss.
    EXPECT_NEAR(f.B(0)->x, BossX + 320, 1e-9);
    EXPECT_NEAR(f.B(8)->y, BossY + 320, 1e-9);
}

// The core stays shut and the ring still while the final lift has not come.
TEST(Stage523Boss, NothingOpensBeforeTheFinalLiftArrives) {
    Fight f;
    f.Start();
    StageWork[0] = -1;
    f.Steps(1300);
    EXPECT_EQ(f.A(Core)->frame, 2);
    EXPECT_EQ(f.A(Core)->hitPoints, -1);
    EXPECT_LT(BossGaugeHp, 1);
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(f.B(i)->frame, 6) << i;
        EXPECT_EQ(f.B(i)->work3, 0) << i;
    }
    EXPECT_EQ(f.boss->state, StateActive);
}

TEST(Stage523Boss, CoreOpensInTwelveFramesAndCarriesTheGauge) {
    Fight f;
    f.Start();
    f.Steps(3);
    const int age = f.A(Core)->age;
    f.StartFight();
    std::vector<int> frames;
    for (int i = 0; i < 16; ++i) {
        f.Step();
        frames.push_back(f.A(Core)->frame);
    }
    // It steps on every age divisible by 4: the first step comes within 4 frames.
    const int first = (4 - age % 4) % 4;   // index of the first raised frame
    EXPECT_EQ(frames[first], 3);
    EXPECT_EQ(frames[first + 4], 4);
    EXPECT_EQ(frames[first + 8], 5);
    EXPECT_EQ(frames[first + 7], 4);
    EXPECT_EQ(f.A(Core)->hitPoints, 32000);
    EXPECT_EQ(BossGaugeHp, 31999);
    DamagePart(f.A(Core), 1000, -1);
    f.Step();
    EXPECT_EQ(BossGaugeHp, 30999);
}

TEST(Stage523Boss, ExtraFormOnlyOnInsaneWithTheRematchWon) {
    struct Case {
        short difficulty;
        bool rematchWon;
        int counter;
        int partsA;
    };
    const Case cases[] = {{1, true, 2, 2}, {2, true, 2, 2}, {3, false, 2, 2}, {3, true, 3, 6}};
    for (const Case& c : cases) {
        Fight f;
        f.Start(c.difficulty, c.rematchWon);
        f.Step();
        EXPECT_EQ(BossCounter, c.counter) << c.difficulty << c.rematchWon;
        EXPECT_EQ(f.boss->partCountA, c.partsA) << c.difficulty << c.rematchWon;
        if (c.partsA == 6) {
            static constexpr int Frames[4] = {8, 0, 4, 8};
            for (int i = 0; i < 4; ++i) EXPECT_EQ(f.A(2 + i)->kind, 31) << i;
            f.Step();
            for (int i = 0; i < 4; ++i) EXPECT_EQ(f.A(2 + i)->work1, Frames[i]) << i;
            EXPECT_DOUBLE_EQ(f.A(3)->y, BossY - 32);
            f.Steps(4);
            EXPECT_EQ(f.A(3)->frame, (f.A(3)->age - 1) / 4 % 4);
            EXPECT_EQ(f.A(4)->frame, 4 + (f.A(4)->age - 1) / 4 % 4);
            EXPECT_EQ(f.A(5)->frame, 8);
            EXPECT_EQ(f.A(5)->blendMode, BlendAlpha);
        }
    }
}

// Odd turrets start opening 120 fight frames in, even ones 1240; the opening
// takes 98 frames; then a turret fires every BalanceFrames(80, column 1).
TEST(Stage523Boss, TurretsOpenOddFirstAndFireOnTheirInterval) {
    struct Case {
        short difficulty;
        int interval;
    };
    const Case cases[] = {{0, 164}, {1, 136}, {2, 108}, {3, 80}};
    for (const Case& c : cases) {
        Fight f;
        f.Start(c.difficulty);
        f.Step();
        f.StartFight();
        int opening = -1, open = -1, evenOpening = -1;
        std::vector<int> shots;
        for (int t = 1; t <= 1300; ++t) {
            const RoutineFrame& fr = f.Step();
            if (opening < 0 && f.B(1)->work3 == 1) opening = t;
            if (open < 0 && f.B(1)->work3 == 2) open = t;
            if (evenOpening < 0 && f.B(2)->work3 == 1) evenOpening = t;
            // Turret 1 is the only odd turret in the view that fires: count the new shots near it.
            for (const EnemyBullet& b : fr.bullets) {
                if (b.kind == CommonShotKind && b.age == 1 && std::abs(b.y - f.B(1)->y) < 40 && b.x > 600)
                    shots.push_back(t);
            }
        }
        EXPECT_EQ(opening, 120) << c.difficulty;
        EXPECT_EQ(open, 218) << c.difficulty;
        EXPECT_EQ(evenOpening, 1240) << c.difficulty;
        ASSERT_GE(shots.size(), 2u) << c.difficulty;
        EXPECT_EQ(shots[0], 218 + c.interval) << c.difficulty;
        EXPECT_EQ(shots[1] - shots[0], c.interval) << c.difficulty;
    }
}

TEST(Stage523Boss, TurretShotLeavesTheMuzzleAlongItsAngleAndRecoils) {
    Fight f;
    f.Start(3);
    f.Step();
    f.StartFight();
    StageWorkReal[0] = 0;
    EnemyPart* t = f.B(1);
    for (int i = 0; i < 218; ++i) f.Step();
    ASSERT_EQ(t->work3, 2);
    EXPECT_EQ(t->hitPoints, 128);
    EXPECT_EQ(t->hitMode, HitShotsOnly);
    EXPECT_EQ(t->frame, 10);
    for (int i = 0; i < 79; ++i) {
        const RoutineFrame& fr = f.Step();
        ASSERT_EQ(CountNewBullets(fr, CommonShotKind), 0) << i;
    }
    const double angleBefore = t->angle;
    const double x = t->x, y = t->y;
    const RoutineFrame& fr = f.Step();
    const EnemyBullet* shot = nullptr;
    for (const EnemyBullet& b : fr.bullets)
        if (b.kind == CommonShotKind && b.age == 1 && std::hypot(b.originX - x, b.originY - y) < 40) shot = &b;
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->moveAngle, static_cast<short>(angleBefore));
    EXPECT_NEAR(std::hypot(shot->originX - x, shot->originY - y), 27, 0.5);
    EXPECT_NEAR(shot->speed, 3.75, 1e-9);   // 2.5 through the bullet speed balance of INSANE
    EXPECT_GE(shot->slot, EnemyBulletBandStart[1]) << "the turrets' shots take the second band";
    EXPECT_DOUBLE_EQ(t->recoil, 5.5);      // 6, less the half-pixel easing of the frame
}

// The ring turns with the shared ring angle that the final lift drives.
TEST(Stage523Boss, RingTurnsWithTheSharedRingAngle) {
    Fight f;
    f.Start();
    f.Step();
    StageWorkReal[0] = 100;
    f.Steps(2);
    for (int i : {0, 5, 31}) EXPECT_DOUBLE_EQ(f.B(i)->angle, std::fmod(32.0 * i + 100, 1024)) << i;
    EXPECT_NEAR(f.B(0)->x, BossX + 320 * std::cos(100 * 2 * M_PI / 1024), 0.01);
}

// A destroyed turret closes and starts opening again StageWork[2] + 121 frames later.
TEST(Stage523Boss, DestroyedTurretReopensAfterTheRearmDelay) {
    for (int delay : {256, 64}) {
        Fight f;
        f.Start();
        f.Step();
        f.StartFight();
        EnemyPart* t = f.B(1);
        f.Steps(218);
        ASSERT_EQ(t->work3, 2);
        StageWork[2] = static_cast<short>(delay);
        DamagePart(t, 128, -1);
        const RoutineFrame& death = f.Step();
        EXPECT_EQ(t->state, 4);
        EXPECT_EQ(t->frame, 6);
        EXPECT_EQ(t->hitPoints, -1);
        EXPECT_EQ(t->hitMode, HitNone);
        EXPECT_GT(death.effects, 0);
        int reopen = -1;
        for (int i = 1; i <= 600 && reopen < 0; ++i) {
            f.Step();
            StageWork[2] = static_cast<short>(delay);
            if (t->work3 == 1) reopen = i;
        }
        EXPECT_EQ(reopen, delay + 121) << delay;
        EXPECT_EQ(t->state, StateActive);
    }
}

TEST(Stage523Boss, DeathBurstsForSixtyFourFramesThenTheFightEnds) {
    Fight f;
    f.Start();
    f.Step();
    f.StartFight();
    f.Steps(13);
    ASSERT_EQ(f.A(Core)->hitPoints, 32000);
    f.KillCore();   // the core sets the boss Dying
    EXPECT_EQ(f.boss->state, StateDying);
    EXPECT_EQ(f.A(Core)->state, StateFree);
    const RoutineFrame& start = f.Step();
    EXPECT_EQ(f.boss->state, 4);
    EXPECT_EQ(f.boss->frame, 1);
    EXPECT_EQ(StageWork[4], 1);
    EXPECT_TRUE(Sounded(start, 23));
    EXPECT_EQ(BossGaugeHp, 0);
    EXPECT_EQ(BossFightActive, 2);
    // The turrets go with the dying boss.
    EXPECT_EQ(f.B(1)->state, StateFree);
    int shakes = 0;
    int end = -1;
    for (int t = 1; t <= 70 && end < 0; ++t) {
        const RoutineFrame& fr = f.Step();
        if (ShakeActive == 1 && ShakeDuration == 8 && ShakeCounter <= 1 && t % 8 == 0) ++shakes;
        if (Sounded(fr, 25)) end = t;
        if (end < 0) { EXPECT_EQ(f.boss->state, 4) << t; }
    }
    EXPECT_EQ(end, 65);
    EXPECT_EQ(shakes, 8);
    EXPECT_EQ(f.boss->state, 5);
    EXPECT_EQ(f.boss->frame, -1);
    EXPECT_EQ(BossFightActive, 0);
    EXPECT_EQ(BossCounter, 1);
    EXPECT_DOUBLE_EQ(CameraLimitTargetLeft, 128.0);
    EXPECT_EQ(CameraLimitsChanged, 1);
    f.Step();
    // No reward: the boss gives no life drops.
    EXPECT_EQ(f.h.Trace().back().items, 0);
    EXPECT_EQ(StageWork[4], 1);
    EXPECT_EQ(f.A(0)->frame, 1);   // the wreck picture
    StageWork[4] = 0;
    f.Step();
    EXPECT_EQ(StageWork[4], 1);   // held every frame while dead
}

// A turret killed while the boss dies is freed, not closed.
TEST(Stage523Boss, TurretDestroyedDuringTheDeathIsFreed) {
    Fight f;
    f.Start();
    f.Step();
    f.StartFight();
    f.Steps(218);
    f.KillCore();
    f.Step();
    for (int i = 0; i < 32; ++i) EXPECT_EQ(f.B(i)->state, StateFree) << i;
}

TEST(Stage523Boss, InsaneFormSinksFadesAndReleasesTheSecondBoss) {
    Fight f;
    f.Start(3, true);
    f.Step();
    f.StartFight();
    f.Steps(13);
    f.KillCore();
    f.Step();
    ASSERT_EQ(f.boss->state, 4);
    int created = -1;
    double maxY = 0;
    for (int t = 1; t <= 400 && created < 0; ++t) {
        const RoutineFrame& fr = f.Step();
        maxY = std::max(maxY, f.boss->y);
        if (Sounded(fr, 25)) created = t;
    }
    ASSERT_GT(created, 0);
    // 3 frames to full speed 2.4, sinking to 256, braking by 0.8, then the
    // last ornament fades from 255 by 2 a frame.
    EXPECT_GE(f.boss->y, 256);
    EXPECT_LT(f.boss->y, 256 + 2.4 + 1.6 + 0.8 + 1e-9);
    EXPECT_EQ(f.boss->state, 5);
    EXPECT_EQ(BossFightActive, 2);
    EXPECT_EQ(BossCounter, 2);
    const Enemy* second = nullptr;
    for (const Enemy& e : EnemyPool)
        if (e.state != StateFree && e.kind == SecondBossKind) second = &e;
    ASSERT_NE(second, nullptr);
    EXPECT_DOUBLE_EQ(second->x, f.boss->x);
    EXPECT_GE(second->slot, 384);   // band 2
    EXPECT_LT(second->slot, 576);
}

TEST(Stage523Boss, InsaneFormTimeline) {
    Fight f;
    f.Start(3, true);
    f.Step();
    f.StartFight();
    f.Steps(13);
    f.KillCore();
    f.Step();
    std::vector<double> speeds;
    int fadeStart = -1, end = -1;
    for (int t = 1; t <= 400 && end < 0; ++t) {
        const RoutineFrame& fr = f.Step();
        speeds.push_back(f.boss->velocityY);
        if (fadeStart < 0 && f.boss->timer2 == 2) fadeStart = t;
        if (Sounded(fr, 25)) end = t;
    }
    ASSERT_GE(speeds.size(), 3u);
    EXPECT_DOUBLE_EQ(speeds[0], 0.8);
    EXPECT_DOUBLE_EQ(speeds[2], 2.4);
    ASSERT_GT(fadeStart, 0);
    // The ornament fades 255 -> 1 in 128 frames, the body sees 0 one frame later.
    EXPECT_EQ(end - fadeStart, 129);
}

TEST(Stage523Boss, AfterACheckpointOnlyTheWreckIsLeft) {
    Fight f;
    f.Start(1, false, 1);
    f.Step();
    EXPECT_EQ(f.boss->state, 5);
    EXPECT_EQ(f.boss->partCountA, 1);
    EXPECT_EQ(f.boss->partCountB, 0);
    EXPECT_EQ(BossCounter, 1);
    EXPECT_EQ(BossFightActive, 0);
    f.Step();
    EXPECT_EQ(f.A(0)->frame, 1);
    EXPECT_EQ(StageWork[4], 1);
}

}  // namespace
