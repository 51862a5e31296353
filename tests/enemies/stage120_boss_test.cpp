// The stage 120 boss through whole game frames: the stage 10 machine on one
// floor for a single pass. It drops in from y -640, rises beside the player,
// dives, loses its left arm as the dive ends and crashes at the floor line,
// whether its core was destroyed or not; its guns never fire here.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "state/progress.h"
#include "state/sound.h"
#include "support/routine_harness.h"
#include "world/camera.h"
#include "world/enemy_helpers.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int BossCode = 64 + 30;
constexpr double SpawnX = 528, SpawnY = -640;   // 128 right of the switch, above the view
constexpr int FloorRow = 17;                    // floor top at y 544
constexpr int SoundBossDeath = 25;
constexpr int SoundCharge = 32, SoundBeam = 35, SoundLargeShot = 28;

// Entries of the pieces in the boss's lists.
constexpr int LeftShoulder = 1, LeftForearm = 3, LeftHand = 4, RightShoulder = 8, RightForearm = 10, RightHand = 11;
constexpr int Core = 0, Emitter = 1, LeftCannon = 2, RightCannon = 3;

// Frame numbers of the pass, counted from the boss's creation.
struct Pass {
    int entryEnd = -1, windUp = -1, dive = -1, breakOff = -1, dying = -1, crash = -1, gone = -1;
    int coreOpen = -1;
    short windUpPhase = 0;
    double diveTargetX = 0, diveTargetY = 0, windUpTargetX = 0, windUpTargetY = 0;
    double topDiveSpeed = 0, lowestBreakOffSpeed = 0;
    bool leftShoulderDyingAtBreakOff = false;
    int bullets = 0;
    bool gunSound = false;
    std::vector<int> crashSounds;
    int crashStageWork = -1, crashShakeActive = -1, crashShakeDuration = -1, crashFightActive = -1;
    int crashItems = 0;
    double crashY = 0;
};

struct Fight {
    RoutineHarness h;
    Enemy* boss = nullptr;
    Enemy* Start(double playerX, short difficulty = 1) {
        RoutineSetup s;
        s.kindCode = BossCode;
        s.area = 2;
        s.stageId = 120;
        s.difficulty = difficulty;
        s.x = SpawnX;
        s.y = SpawnY;
        s.playerX = playerX;
        s.playerY = FloorRow * 32 - 32;
        s.floorRow = FloorRow;
        s.mapWidth = 48;
        s.mapHeight = 20;
        boss = h.Start(s);
        TurnSoundsOn();
        return boss;
    }
    const RoutineFrame& Step() {
        PlayerInvulnerableTimer = 64;
        return h.RunFrame();
    }
    EnemyPart* A(int n) const { return &EnemyPartPool[boss->partListA[n]]; }
    EnemyPart* B(int n) const { return &EnemyPartPool[boss->partListB[n]]; }
    // Runs the whole encounter, with the core destroyed at frame killCoreAt (0: never).
    Pass Run(int killCoreAt = 0) {
        Pass p;
        short lastPhase = boss->phase;
        for (int i = 1; i <= 1200 && p.gone < 0; ++i) {
            if (i == killCoreAt) B(Core)->state = StateDying;
            const int stateBefore = boss->state;
            const RoutineFrame& f = Step();
            for (const EnemyBullet& b : f.bullets) p.bullets += b.age == 1 ? 1 : 0;
            for (int snd : f.sounds) p.gunSound |= snd == SoundCharge || snd == SoundBeam || snd == SoundLargeShot;
            if (p.coreOpen < 0 && B(Core)->hitPoints > 0) p.coreOpen = i;
            if (boss->state == StateActive && boss->phase != lastPhase) {
                if (lastPhase == -2) p.entryEnd = i;
                if (boss->phase == 2 || boss->phase == 3) {
                    p.windUp = i;
                    p.windUpPhase = boss->phase;
                    p.windUpTargetX = boss->targetX;
                    p.windUpTargetY = boss->targetY;
                }
                if (boss->phase == 4 || boss->phase == 5) {
                    p.dive = i;
                    p.diveTargetX = boss->targetX;
                    p.diveTargetY = boss->targetY;
                }
                if (boss->phase == 6) {
                    p.breakOff = i;
                    p.leftShoulderDyingAtBreakOff = A(LeftShoulder)->state == StateDying;
                    EXPECT_EQ(boss->timer2, 0);
                }
                lastPhase = boss->phase;
            }
            if (boss->state == StateActive && (boss->phase == 4 || boss->phase == 5))
                p.topDiveSpeed = std::max(p.topDiveSpeed, boss->speed);
            if (boss->state == StateActive && boss->phase == 6)
                p.lowestBreakOffSpeed = std::min(p.lowestBreakOffSpeed, boss->speed);
            if (p.dying < 0 && boss->state == StateDying) p.dying = i;
            if (stateBefore == 4 && boss->state == 5) {
                p.crash = i;
                p.crashSounds = f.sounds;
                p.crashStageWork = StageWork[0];
                p.crashShakeActive = ShakeActive;
                p.crashShakeDuration = ShakeDuration;
                p.crashFightActive = BossFightActive;
                p.crashItems = f.items;
                p.crashY = boss->y;
            }
            if (boss->state == StateFree) p.gone = i;
        }
        return p;
    }
};

bool Has(const std::vector<int>& v, int x) {
    for (int n : v)
        if (n == x) return true;
    return false;
}

// Created by the switch, it registers as the boss without an arrival check
// (a beaten flag of any number does not keep it away), keeps its created
// height as its base, and the core alone brings 9900 to the gauge.
TEST(Stage120Boss, SetUpWhereCreatedWithoutArrivalCheck) {
    for (bool flagsSet : {false, true}) {
        Fight f;
        f.Start(400);
        if (flagsSet) {
            SetAreaEventFlag(5);
            SetAreaEventFlag(11);
        }
        f.Step();
        ASSERT_EQ(f.boss->state, StateActive) << flagsSet;
        EXPECT_DOUBLE_EQ(f.boss->work0, SpawnY);
        EXPECT_DOUBLE_EQ(f.boss->y, SpawnY);
        EXPECT_DOUBLE_EQ(f.boss->x, SpawnX);
        EXPECT_EQ(f.boss->phase, -2);
        EXPECT_EQ(f.boss->timer3, 144);
        EXPECT_EQ(f.boss->timer4, 640);
        EXPECT_EQ(f.boss->countsForBoss, 1);
        EXPECT_EQ(BossCounter, 2);
        EXPECT_EQ(BossFightActive, 1);
        EXPECT_EQ(BossGaugeMax, 9900);
        EXPECT_EQ(f.boss->hitPoints, -1);
        EXPECT_EQ(f.boss->partCountA, 15);
        EXPECT_EQ(f.boss->partCountB, 4);
        EXPECT_EQ(f.B(Core)->auxInt, 9900);
        EXPECT_EQ(f.B(LeftCannon)->hitPoints, 3900);
        EXPECT_EQ(f.B(RightCannon)->hitPoints, 3900);
    }
}

// The hands sit 144 px out on their forearms (120 on stage 10), carry no gun
// and spin by 48 a frame; with a phase that stays 0 the forearms never hold
// for them.
TEST(Stage120Boss, HandsSitFurtherOutAndSpin) {
    Fight f;
    f.Start(400);
    f.Step();
    for (int hand : {LeftHand, RightHand}) {
        EXPECT_DOUBLE_EQ(f.A(hand)->offsetX, 144) << hand;
        EXPECT_DOUBLE_EQ(f.A(hand)->offsetY, 0) << hand;
        EXPECT_DOUBLE_EQ(f.A(hand)->radius, 64) << hand;
    }
    for (int i = 0; i < 200; ++i) {
        const double left = f.A(LeftHand)->angle, right = f.A(RightHand)->angle;
        f.Step();
        EXPECT_DOUBLE_EQ(f.A(LeftHand)->angle, std::fmod(left + 48, 1024)) << i;
        EXPECT_DOUBLE_EQ(f.A(RightHand)->angle, std::fmod(right + 48, 1024)) << i;
        EXPECT_EQ(f.A(LeftHand)->phase, 0);
        EXPECT_EQ(f.A(LeftForearm)->phase, 0);
        EXPECT_EQ(f.A(RightForearm)->phase, 0);
    }
}

// One pass at its exact frames, on either side of the player and on every
// difficulty: the drop at 6.4 until the base is at -64 and the braking by 0.1
// (frame 1 is the setup; phase 1 at frame 157), the prepare, the wind-up toward the head x +- 190 at
// y -256 (32 frames held there), the dive toward the bottom camera limit at
// up to 6.4, the break-off once the body is below y -54, and 170 frames
// later the fall. The weapons never fire.
TEST(Stage120Boss, OnePassAtItsFrames) {
    struct Case {
        double playerX;
        short difficulty;
        short windUpPhase;
        int windUp, dive, breakOff;
    };
    const Case cases[] = {
        {400, 0, 2, 158, 276, 311}, {400, 1, 2, 158, 276, 311}, {400, 2, 2, 158, 276, 311},
        {400, 3, 2, 158, 276, 311}, {800, 1, 3, 158, 277, 312}, {800, 3, 3, 158, 277, 312},
    };
    for (const Case& c : cases) {
        Fight f;
        f.Start(c.playerX, c.difficulty);
        const double headX = PlayerHeadX();
        const Pass p = f.Run();
        const double side = c.windUpPhase == 2 ? 190 : -190;
        EXPECT_EQ(p.entryEnd, 157) << c.playerX << " " << c.difficulty;
        EXPECT_EQ(p.windUp, c.windUp) << c.playerX;
        EXPECT_EQ(p.windUpPhase, c.windUpPhase) << c.playerX;
        EXPECT_DOUBLE_EQ(p.windUpTargetX, headX + side);
        EXPECT_DOUBLE_EQ(p.windUpTargetY, -256);
        EXPECT_EQ(p.dive, c.dive) << c.playerX;
        EXPECT_DOUBLE_EQ(p.diveTargetX, headX + side);
        EXPECT_DOUBLE_EQ(p.diveTargetY, CameraLimitBottom);
        EXPECT_NEAR(p.topDiveSpeed, 6.4, 1e-9);
        EXPECT_EQ(p.breakOff, c.breakOff) << c.playerX;
        EXPECT_NEAR(p.lowestBreakOffSpeed, -1.6, 1e-9);
        EXPECT_EQ(p.dying, c.breakOff + 170) << c.playerX;
        EXPECT_EQ(p.bullets, 0) << c.difficulty;
        EXPECT_FALSE(p.gunSound) << c.difficulty;
    }
}

// The side of the attack and the points it flies to are taken from the
// player's head circle, not from his x: a head 24 px right of x 560 is right
// of 576 and the boss winds up on the right of the head (phase 3), and the
// other way round.
TEST(Stage120Boss, SideTakenFromThePlayersHead) {
    struct Case {
        double playerX;
        short headDx;
        short phase;
        double side;
    };
    const Case cases[] = {{560, 24, 3, -190}, {592, -24, 2, 190}};
    for (const Case& c : cases) {
        Fight f;
        f.Start(c.playerX);
        PlayerCircleDx[2] = c.headDx;
        const Pass p = f.Run();
        PlayerCircleDx[2] = 0;
        EXPECT_EQ(p.windUpPhase, c.phase) << c.playerX;
        EXPECT_DOUBLE_EQ(p.windUpTargetX, c.playerX + c.headDx + c.side) << c.playerX;
        EXPECT_DOUBLE_EQ(p.diveTargetX, c.playerX + c.headDx + c.side) << c.playerX;
    }
}

// The left arm is lost in the frame the dive ends, whichever side it dived
// on: the left shoulder goes Dying and the rest of that arm follows it; the
// right arm stays.
TEST(Stage120Boss, LosesTheLeftArmAtTheEndOfTheDive) {
    for (double playerX : {400.0, 800.0}) {
        Fight f;
        f.Start(playerX);
        const Pass p = [&] {
            Pass q;
            for (int i = 1; i <= 400; ++i) {
                f.Step();
                if (f.boss->phase == 6) {
                    q.breakOff = i;
                    q.leftShoulderDyingAtBreakOff = f.A(LeftShoulder)->state == StateDying;
                    break;
                }
            }
            return q;
        }();
        ASSERT_GT(p.breakOff, 0) << playerX;
        EXPECT_TRUE(p.leftShoulderDyingAtBreakOff) << playerX;
        EXPECT_EQ(f.A(RightShoulder)->state, StateActive);
        f.Step();
        f.Step();
        f.Step();
        for (int n = 1; n <= 7; ++n) EXPECT_EQ(EnemyPartPool[f.boss->partListA[n]].state, StateFree) << n;
        for (int n = 8; n <= 14; ++n) EXPECT_EQ(f.A(n)->state, StateActive) << n;
        EXPECT_EQ(f.B(Core)->state, StateActive);
    }
}

// The core opens once the entry ends and only then can be hurt; the gauge
// shows nothing before that and 9900 once it has opened.
TEST(Stage120Boss, CoreOpensAfterTheEntry) {
    Fight f;
    f.Start(400);
    int opened = -1;
    for (int i = 1; i <= 200 && opened < 0; ++i) {
        f.Step();
        if (f.B(Core)->hitPoints > 0) {
            opened = i;
        } else {
            EXPECT_EQ(f.B(Core)->hitPoints, -1) << i;
            EXPECT_LE(BossGaugeHp, 0) << i;
        }
    }
    EXPECT_EQ(opened, 165);
    EXPECT_EQ(f.B(Core)->hitPoints, 9900);
    EXPECT_EQ(f.B(Core)->frame, 3);
    EXPECT_EQ(BossGaugeHp, 9900);
}

// Whether the core was destroyed or the break-off ran out, the machine falls
// to the floor line (y 512, 32 above the floor at 544) and crashes there with
// the death sound, StageWork[0] 4 (the stage's gate opens), a 64-frame shake,
// the fight released and the reward; it then fades out in 32 frames.
TEST(Stage120Boss, CrashesAtTheFloorLineEitherWay) {
    struct Case {
        int killCoreAt;
        int dying;
    };
    const Case cases[] = {{0, 481}, {200, 200}, {290, 290}};
    for (const Case& c : cases) {
        Fight f;
        f.Start(400);
        const Pass p = f.Run(c.killCoreAt);
        EXPECT_EQ(p.dying, c.dying) << c.killCoreAt;
        ASSERT_GT(p.crash, 0) << c.killCoreAt;
        EXPECT_GE(p.crashY + 32, 544) << c.killCoreAt;
        EXPECT_LT(p.crashY + 32 - 544, 6.4) << c.killCoreAt;
        EXPECT_TRUE(Has(p.crashSounds, SoundBossDeath)) << c.killCoreAt;
        EXPECT_EQ(p.crashStageWork, 4) << c.killCoreAt;
        EXPECT_EQ(p.crashShakeActive, 1);
        EXPECT_EQ(p.crashShakeDuration, 64);
        EXPECT_EQ(p.crashFightActive, 0);
        EXPECT_GT(p.crashItems, 0) << c.killCoreAt;
        EXPECT_EQ(p.gone, p.crash + 32) << c.killCoreAt;
    }
}

// The shoulder cannons keep their 3900 hit points and, destroyed, leave
// their wreck on the body as on stage 10.
TEST(Stage120Boss, CannonsCanBeDestroyedAndLeaveAWreck) {
    Fight f;
    f.Start(400);
    f.Step();
    f.B(LeftCannon)->state = StateDying;
    f.Step();
    EXPECT_EQ(f.B(LeftCannon)->state, 4);
    EXPECT_EQ(f.B(LeftCannon)->frame, 8);
    for (int i = 0; i < 20; ++i) f.Step();
    EXPECT_EQ(f.B(LeftCannon)->state, 4);
    EXPECT_DOUBLE_EQ(f.B(LeftCannon)->x, f.boss->x - 107);
    EXPECT_EQ(f.B(RightCannon)->state, StateActive);
    EXPECT_EQ(f.B(Emitter)->phase, 0);
}

}  // namespace
