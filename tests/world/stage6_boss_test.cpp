// The stage 6 boss and the map's enemy hatches through the routine harness:
// the boss protocol (arrival check, registration, gauge, death sequence), the
// body's flight and the attacks of its pieces.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "state/area_sprites.h"
#include "state/difficulty.h"
#include "state/input.h"
#include "state/options.h"
#include "state/progress.h"
#include "state/sound.h"
#include "state/stage_flow.h"
#include "support/routine_harness.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/hit_tests.h"
#include "world/items.h"
#include "world/numeric.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world_fixture.h"

namespace {

constexpr int BossCode = 30 + 64;   // band 1
constexpr int HatchCode = 31;
constexpr int HopBombKind = 5;
constexpr int TurretShotKind = 10;
constexpr int RocketKind = 7;

// Pieces in the trace: list A entries 0-4, then list B entry 0.
constexpr int BellyHatch = 2;
constexpr int LeftArm = 3;
constexpr int RightArm = 4;
constexpr int Turret = 5;

class Stage6BossTest : public WorldTest {
protected:
    Enemy* Start(RoutineSetup s) {
        s.area = static_cast<short>(s.stageId / 100 + 1);
        s.mapWidth = 64;
        s.mapHeight = 16;
        Enemy* e = h.Start(s);
        SoundVolume = 100;
        for (int i = 0; i < SoundEffectCount; ++i) SoundEffectHandles[i] = i + 1;
        return e;
    }
    // The boss at (x, y) on stage 6, the player's centre at (px, py).
    Enemy* StartBoss(double x, double y, double px, double py = 224, short difficulty = 1, int floorRow = -1) {
        RoutineSetup s;
        s.kindCode = BossCode;
        s.stageId = 6;
        s.difficulty = difficulty;
        s.x = x;
        s.y = y;
        s.playerX = px;
        s.playerY = py;
        s.floorRow = floorRow;
        return Start(s);
    }
    // The player out of harm's way: no damage while the input is held.
    static void ShieldPlayer() { ScriptedInputMode = 2; }

    static int NewBullets(const RoutineFrame& f, int kind) {
        int n = 0;
        for (const EnemyBullet& b : f.bullets) n += b.kind == kind && b.age == 1 ? 1 : 0;
        return n;
    }
    static std::vector<const EnemyBullet*> NewBulletsOf(const RoutineFrame& f, int kind) {
        std::vector<const EnemyBullet*> out;
        for (const EnemyBullet& b : f.bullets)
            if (b.kind == kind && b.age == 1) out.push_back(&b);
        return out;
    }
    static bool Requested(const RoutineFrame& f, int sound) {
        for (int s : f.sounds)
            if (s == sound) return true;
        return false;
    }

    RoutineHarness h;
};

TEST_F(Stage6BossTest, SetUpBuildsTheBodyAndPiecesAndRegistersAsTheBoss) {
    ASSERT_NE(StartBoss(448, 150, 448), nullptr);
    const RoutineFrame& f = h.RunFrame();
    EXPECT_EQ(f.enemy.state, StateActive);
    EXPECT_EQ(f.enemy.hitPoints, 9600);
    EXPECT_EQ(f.enemy.maxHitPoints, 9600);
    EXPECT_DOUBLE_EQ(f.enemy.radius, 160);
    EXPECT_EQ(f.enemy.hitMode, HitContactAndShots);
    EXPECT_EQ(f.enemy.circleRadius[0], 128);
    EXPECT_EQ(f.enemy.circleOffsetX[1], -113);
    EXPECT_EQ(f.enemy.circleOffsetX[2], 113);
    EXPECT_LE(f.enemy.circleRadius[3], 0);
    EXPECT_EQ(f.enemy.boxHalfWidth, 192);
    EXPECT_EQ(f.enemy.countsForBoss, 1);
    EXPECT_EQ(BossCounter, 2);
    EXPECT_EQ(BossFightActive, 1);
    EXPECT_EQ(BossGaugeMax, 9600);
    EXPECT_EQ(BossGaugeHp, 9600) << "the gauge is fed in the setup frame";

    struct Piece { double offsetX, offsetY; int frame; int brightness; };
    // The flames are drawn at full brightness whichever list they are in.
    const Piece pieces[] = {{-127, 75, 0, 255}, {127, 75, 0, 255},  {0, 123, 6, 192},
                            {-48, 66, 10, 192}, {48, 66, 10, 192}, {0, 10, 2, 255}};
    ASSERT_EQ(f.parts.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f.parts[i].kind, 30);
        EXPECT_DOUBLE_EQ(f.parts[i].offsetX, pieces[i].offsetX);
        EXPECT_DOUBLE_EQ(f.parts[i].offsetY, pieces[i].offsetY);
        EXPECT_EQ(f.parts[i].frame, pieces[i].frame);
        EXPECT_EQ(f.parts[i].brightness, pieces[i].brightness);
        EXPECT_EQ(f.parts[i].hitMode, HitNone) << "the pieces cannot be shot";
    }
    EXPECT_EQ(f.parts[0].blendMode, BlendAdditive);
    EXPECT_DOUBLE_EQ(f.parts[0].scalePercent, 200);
}

TEST_F(Stage6BossTest, ABeatenBossStaysAway) {
    ASSERT_NE(StartBoss(448, 224, 200), nullptr);
    SetAreaEventFlag(2);
    const RoutineFrame& f = h.RunFrame();
    EXPECT_EQ(f.enemy.state, StateFree);
    EXPECT_TRUE(f.parts.empty());
    EXPECT_EQ(BossCounter, 0);
    EXPECT_EQ(BossFightActive, 0);
    EXPECT_EQ(BossGaugeMax, 0);
    EXPECT_EQ(BossGaugeHp, 0);
}

TEST_F(Stage6BossTest, TwoBossesAddUpOnTheGauge) {
    ASSERT_NE(StartBoss(300, 224, 200), nullptr);
    Enemy* second = CreateEnemy(BossCode, 0, 700, 150, 0, -1, -1, 0, 0);
    ASSERT_NE(second, nullptr);
    h.RunFrame();
    EXPECT_EQ(BossGaugeMax, 19200);
    EXPECT_EQ(BossCounter, 2) << "set, not added up";
    DamageEnemy(second, 600, -1);
    h.RunFrame();
    EXPECT_EQ(BossGaugeHp, 9600 + 9000);
}

TEST_F(Stage6BossTest, FlightAcceleratesLeansAndSlowsAtOnceNearItsTarget) {
    // The player far left: the target is held 192 px inside the left camera limit.
    ASSERT_NE(StartBoss(1000, 150, 50), nullptr);
    ShieldPlayer();
    h.RunFrames(1200);
    const auto& t = h.Trace();
    EXPECT_DOUBLE_EQ(t[0].enemy.velocityX, 0) << "the setup frame does not move";
    EXPECT_NEAR(t[1].enemy.velocityX, -0.1, 1e-9);
    EXPECT_NEAR(t[10].enemy.velocityX, -1.0, 1e-9);
    EXPECT_NEAR(t[64].enemy.velocityX, -6.4, 1e-9);
    EXPECT_EQ(t[30].enemy.angle, 1024 - 24) << "leans 0.8 a frame into its motion";
    EXPECT_EQ(t[90].enemy.angle, 985) << "up to 38.4 units";
    // Within 256 px of the target the speed follows the distance at once.
    int near = -1;
    for (int i = 1; i < 400 && near < 0; ++i)
        if (t[i].enemy.prevX - 192 < 256) near = i;
    ASSERT_GT(near, 64);
    EXPECT_NEAR(t[near - 1].enemy.velocityX, -6.4, 1e-9);
    EXPECT_NEAR(t[near].enemy.velocityX, -6.4 * (t[near].enemy.prevX - 192) / 256, 1e-9);
    double lowest = 1e9;
    for (const RoutineFrame& f : t) lowest = std::min(lowest, f.enemy.x);
    EXPECT_GE(lowest, 192 - 1e-6) << "never follows the player past the arena's edge";
    EXPECT_LT(t.back().enemy.x, 200);
    // The bob: 0.4 x sin(4 x frame).
    EXPECT_NEAR(t[63].enemy.velocityY, 0.4 * SineTable[(4 * t[63].frame) % 1024], 1e-12);
}

TEST_F(Stage6BossTest, FlightHaltsAtOnceWhileTheBellyHatchIsBusy) {
    ASSERT_NE(StartBoss(1900, 150, 200), nullptr);
    ShieldPlayer();
    h.RunFrames(400);
    const auto& t = h.Trace();
    // The boss reads its pieces as the previous frame left them.
    int busy = -1;
    for (int i = 1; i < 400 && busy < 0; ++i)
        if (t[i].parts[BellyHatch].phase != 0) busy = i;
    ASSERT_GT(busy, 64);
    EXPECT_NEAR(t[busy].enemy.velocityX, -6.4, 1e-9);
    EXPECT_DOUBLE_EQ(t[busy + 1].enemy.velocityX, 0);
    int done = busy + 1;
    while (done < 399 && t[done].parts[BellyHatch].phase != 0) ++done;
    EXPECT_DOUBLE_EQ(t[done].enemy.velocityX, 0) << "still for the whole drop";
    EXPECT_NEAR(t[done + 1].enemy.velocityX, -0.1, 1e-9) << "then it speeds up again";
}

TEST_F(Stage6BossTest, TurretFiresNarrowingFansOnlyOnHardAndInsane) {
    struct Case { short difficulty; int frames; int volleys; int firstVolley; };
    const Case cases[] = {{0, 900, 0, -1}, {1, 900, 0, -1}, {2, 900, 3, 614}, {3, 700, 3, 512}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        ASSERT_NE(StartBoss(448, 120, 448, 380, c.difficulty), nullptr);
        ShieldPlayer();
        h.RunFrames(c.frames);
        std::vector<int> spreads;
        int firstVolley = -1;
        for (const RoutineFrame& f : h.Trace()) {
            const auto shots = NewBulletsOf(f, TurretShotKind);
            if (shots.empty()) continue;
            ASSERT_EQ(shots.size(), 3u);
            if (firstVolley < 0) firstVolley = f.frame;
            spreads.push_back(std::abs(AngleDiffInt(shots[0]->spawnAngle, shots[1]->spawnAngle)) / 2);
            EXPECT_EQ(shots[2]->spawnAngle, TruncToInt(f.parts[Turret].aimAngle)) << "the middle shot on the aim";
        }
        ASSERT_EQ(static_cast<int>(spreads.size()), c.volleys);
        if (c.volleys == 0) continue;
        EXPECT_EQ(spreads, (std::vector<int>{144, 96, 48}));
        // Due when its timer, started at the 480-frame wait, reaches the 960-frame one;
        // the volleys leave once the turret has been open 8 frames.
        EXPECT_GT(firstVolley, BalanceFrames(960, 2) - BalanceFrames(480, 2));
        EXPECT_LT(firstVolley, BalanceFrames(960, 2) - BalanceFrames(480, 2) + 2 * BalanceFrames(32, 2) + 20);
        EXPECT_EQ(firstVolley, c.firstVolley);
    }
}

TEST_F(Stage6BossTest, BellyHatchDropsHopBombsWhileFewerThanFourAreAbout) {
    // A floor, so the hop bombs land and walk instead of falling out of the map.
    ASSERT_NE(StartBoss(448, 120, 448, 224, 1, 8), nullptr);
    ShieldPlayer();
    auto bombs = [] {
        int n = 0;
        for (int i = EnemyBandStart[1]; i < EnemyBandEnd[1]; ++i)
            n += EnemyPool[i].state != StateFree && EnemyPool[i].kind == HopBombKind ? 1 : 0;
        return n;
    };
    const int wait = BalanceFrames(160, 2);
    int firstDrop = -1;
    for (int i = 0; i < wait + 60 && firstDrop < 0; ++i) {
        h.RunFrame();
        if (bombs() > 0) firstDrop = h.Trace().back().frame;
    }
    // Opening takes 9 frames, then it holds open for the scaled 24 frames.
    EXPECT_GE(firstDrop, wait + 9 + BalanceFrames(24, 2) - 2);
    EXPECT_LE(firstDrop, wait + 9 + BalanceFrames(24, 2) + 2);
    for (int i = EnemyBandStart[1]; i < EnemyBandEnd[1]; ++i) {
        const Enemy& e = EnemyPool[i];
        if (e.state == StateFree || e.kind != HopBombKind) continue;
        EXPECT_EQ(e.fromMap, 0);
        EXPECT_NEAR(e.x, h.Trace().back().parts[BellyHatch].x, 1e-9);
    }
    // Four bombs about: the wait stands still, and the drop follows only once they are gone.
    for (int k = 0; k < 3; ++k) CreateEnemy(64 + HopBombKind, 0, 100 + 50 * k, 100, 0, -1, -1, 0, 0);
    h.RunFrames(2 * wait);
    EXPECT_EQ(bombs(), 4);
    for (int i = EnemyBandStart[1]; i < EnemyBandEnd[1]; ++i)
        if (EnemyPool[i].kind == HopBombKind) EnemyPool[i].state = StateFree;
    const int cleared = h.Trace().back().frame;
    int nextDrop = -1;
    for (int i = 0; i < 3 * wait && nextDrop < 0; ++i) {
        h.RunFrame();
        if (bombs() > 0) nextDrop = h.Trace().back().frame;
    }
    ASSERT_GT(nextDrop, 0);
    EXPECT_GT(nextDrop - cleared, wait / 2) << "the wait did not run on while it was blocked";
}

TEST_F(Stage6BossTest, BellyHatchOpensHoldsDropsAndClosesAtTheScaledFramesOnEveryDifficulty) {
    // Its wait (160, or 320 on HARD and INSANE) counts from the setup frame and again
    // from each opening; the door opens a step every 3 frames (6 to 9), the bomb drops
    // once it has stood open the scaled 24 (32) frames, and 8 frames later the door
    // shuts a step a frame, closed again for the next opening.
    for (short d = 0; d <= 3; ++d) {
        SCOPED_TRACE(d);
        // A floor, so the hop bombs land and stay.
        ASSERT_NE(StartBoss(448, 120, 448, 224, d, 8), nullptr);
        ShieldPlayer();
        const bool hard = d >= 2;
        const int wait = BalanceFrames(hard ? 320 : 160, 2);
        const int hold = BalanceFrames(hard ? 32 : 24, 2);
        std::vector<int> drops, shut, opened;
        int bombs = 0;
        short door = -1;
        for (int i = 0; i < 3 * wait + 120; ++i) {
            const RoutineFrame& f = h.RunFrame();
            int n = 0;
            for (int k = EnemyBandStart[1]; k < EnemyBandEnd[1]; ++k)
                n += EnemyPool[k].state != StateFree && EnemyPool[k].kind == HopBombKind ? 1 : 0;
            if (n > bombs) drops.push_back(f.frame);
            bombs = n;
            const short now = f.parts[BellyHatch].frame;
            if (now == 7 && door == 6) opened.push_back(f.frame);
            if (now == 6 && door == 7) shut.push_back(f.frame);
            door = now;
        }
        ASSERT_EQ(drops.size(), 3u);
        ASSERT_EQ(opened.size(), 3u);
        ASSERT_EQ(shut.size(), 3u);
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(drops[k], (k + 1) * wait + 8 + hold);
            EXPECT_EQ(opened[k], (k + 1) * wait + 3);
            EXPECT_EQ(shut[k], drops[k] + 10);
        }
    }
}

TEST_F(Stage6BossTest, CannonArmsFireRocketsAtShorteningIntervals) {
    struct Case { short difficulty; double speed; };
    for (const Case c : {Case{0, 2.1}, Case{1, 2.1}, Case{2, 3.6}, Case{3, 3.6}}) {
        SCOPED_TRACE(c.difficulty);
        ASSERT_NE(StartBoss(448, 120, 448, 380, c.difficulty), nullptr);
        ShieldPlayer();
        const int base = 13 - c.difficulty;
        const int frames = base * (48 * 4 + 40 * 4 + 32) + 120;
        h.RunFrames(frames);
        std::vector<int> rockets[2];
        for (const RoutineFrame& f : h.Trace()) {
            for (const EnemyBullet* b : NewBulletsOf(f, RocketKind)) {
                EXPECT_DOUBLE_EQ(b->baseSpeed, c.speed);
                const bool left = b->x < f.enemy.x;
                rockets[left ? 0 : 1].push_back(f.frame);
                // Each arm aims within its own arc below the body.
                const int rel = WrapAngleInt(b->spawnAngle - f.enemy.angle);
                if (left) {
                    EXPECT_GE(rel, 256 - 7);
                    EXPECT_LE(rel, 384 + 7);
                } else {
                    EXPECT_GE(rel, 128 - 7);
                    EXPECT_LE(rel, 256 + 7);
                }
            }
        }
        const std::vector<int> gaps = {48 * base, 48 * base, 48 * base, 40 * base,
                                       40 * base, 40 * base, 40 * base, 32 * base};
        for (const auto& arm : rockets) {
            ASSERT_EQ(arm.size(), 9u);
            for (size_t i = 1; i < arm.size(); ++i) EXPECT_EQ(arm[i] - arm[i - 1], gaps[i - 1]) << i;
            EXPECT_GT(arm[0], 48 * base) << "the first waits a whole interval, then swings out";
        }
    }
}

TEST_F(Stage6BossTest, PiecesHoldTheirAttacksWhileThePlayerIsDying) {
    ASSERT_NE(StartBoss(448, 120, 448, 380, 3), nullptr);
    ShieldPlayer();
    int shots = 0;
    for (int i = 0; i < 1000; ++i) {
        PlayerDeathTimer = 10;   // held, as if the death sequence went on
        const RoutineFrame& f = h.RunFrame();
        shots += NewBullets(f, RocketKind) + NewBullets(f, TurretShotKind);
    }
    EXPECT_EQ(shots, 0);
    for (int i = EnemyBandStart[1]; i < EnemyBandEnd[1]; ++i)
        EXPECT_FALSE(EnemyPool[i].state != StateFree && EnemyPool[i].kind == HopBombKind);
    // The waits stood still: alive again, the arms fire only after a whole interval.
    PlayerDeathTimer = 0;
    int firstRocket = -1;
    for (int i = 0; i < 600 && firstRocket < 0; ++i)
        if (NewBullets(h.RunFrame(), RocketKind) > 0) firstRocket = i;
    EXPECT_GT(firstRocket, 400);
}

TEST_F(Stage6BossTest, DeathFallsBurstsAndEndsWithTheArenaReleaseAndTheReward) {
    Enemy* boss = StartBoss(448, 150, 448, 380, 1, 13);
    ASSERT_NE(boss, nullptr);
    h.RunFrames(10);
    DamageEnemy(boss, 9000, -1);
    h.RunFrame();
    EXPECT_EQ(BossGaugeHp, 600);
    // Dying with hit points left, as when a routine ends the boss: the gauge still goes.
    boss->state = StateDying;
    const size_t dyingAt = h.Trace().size();
    int end = -1;
    for (int i = 0; i < 400 && end < 0; ++i) {
        TurnSoundsOn();   // every burst's sound reaches the trace
        const RoutineFrame& f = h.RunFrame();
        if (f.enemy.state == StateFree) end = static_cast<int>(h.Trace().size()) - 1;
        if (end < 0) {
            EXPECT_EQ(BossGaugeHp, 0) << "no gauge once dying";
            EXPECT_EQ(BossFightActive, 1) << "the boss music plays on through the fall";
        }
    }
    ASSERT_GT(end, 0);
    const auto& t = h.Trace();
    const RoutineFrame& first = t[dyingAt];
    EXPECT_EQ(first.enemy.state, 4);
    EXPECT_TRUE(Requested(first, 23));
    EXPECT_EQ(first.enemy.boxBottom, 0);
    EXPECT_DOUBLE_EQ(first.enemy.y, t[dyingAt - 1].enemy.y + 4) << "it drops 4 px off its perch to fall";
    // The pieces die with the body: the arms burst, every piece is gone soon after.
    for (const EnemyPart& p : t[dyingAt + 2].parts) EXPECT_EQ(p.state, StateFree);
    // Falls to the floor with bursts every 8 frames, then 64 frames of puffs on the ground.
    int landed = -1;
    for (size_t i = dyingAt; i < t.size() && landed < 0; ++i)
        if (t[i].enemy.airborne == 0) landed = static_cast<int>(i);
    ASSERT_GT(landed, 0);
    EXPECT_NEAR(t[landed].enemy.y, 13 * 32, 3.0);
    EXPECT_EQ(end - landed, 64) << "the landing frame counts as the first of 65";
    // The bursts of the fall, each with its sound: the first 8 frames after the fall starts.
    std::vector<int> bursts;
    for (int i = static_cast<int>(dyingAt) + 1; i < landed; ++i)
        if (Requested(t[i], 22)) bursts.push_back(i - static_cast<int>(dyingAt));
    ASSERT_GE(bursts.size(), 3u);
    for (size_t k = 0; k < bursts.size(); ++k) EXPECT_EQ(bursts[k], 8 * static_cast<int>(k + 1)) << k;
    EXPECT_GT(8 * static_cast<int>(bursts.size() + 1), landed - static_cast<int>(dyingAt)) << "none left out";
    const RoutineFrame& last = t[end];
    EXPECT_TRUE(Requested(last, 25));
    EXPECT_EQ(BossFightActive, 0);
    EXPECT_DOUBLE_EQ(CameraLimitTargetLeft, 128.0);
    EXPECT_EQ(BossCounter, 1) << "counted out; the gate opens on 1";
    EXPECT_EQ(StageExitFlag, 0) << "one boss does not end the stage";
    int drops = 0;
    for (const Item& it : ItemPool) {
        if (it.state == 0) continue;
        ++drops;
        EXPECT_LE(std::hypot(it.x - last.enemy.x, it.y - (last.enemy.y - 128)), 128.0);
    }
    EXPECT_GE(drops, 6) << "a boss kill pays at least six life drops";
}

TEST_F(Stage6BossTest, ABossThatFallsOutBelowTheStageIsFreedAndTheFightEnds) {
    // No floor under the arena: the bottom camera limit (y 512) is the stage's bottom.
    Enemy* boss = StartBoss(448, 150, 448, 380, 1, -1);
    ASSERT_NE(boss, nullptr);
    h.RunFrames(10);
    ShieldPlayer();
    boss->state = StateDying;
    const int slot = boss->slot;
    const double radius = boss->radius;
    int freedAt = -1, landed = 0;
    double lowest = 0;
    for (int i = 0; i < 600 && freedAt < 0; ++i) {
        const RoutineFrame& f = h.RunFrame();
        if (EnemyPool[slot].state == StateFree) {
            freedAt = i;
        } else {
            lowest = f.enemy.y;
            landed += f.enemy.airborne == 0 ? 1 : 0;
        }
    }
    ASSERT_GE(freedAt, 0) << "still falling at y " << EnemyPool[slot].y;
    EXPECT_EQ(landed, 0) << "it never lands out there (on the floor search's far answer)";
    EXPECT_GE(lowest, CameraLimitBottom);
    EXPECT_LT(lowest, CameraLimitBottom + radius + 8) << "freed as soon as it fell out";
    // The fight ends as after a landing: the music, the arena and the gate's count.
    EXPECT_EQ(BossFightActive, 0);
    EXPECT_DOUBLE_EQ(CameraLimitTargetLeft, 128.0);
    EXPECT_EQ(BossCounter, 1);
    // Nothing is shown below the stage, where no one could see it.
    EXPECT_FALSE(Requested(h.Trace().back(), 25));
}

TEST_F(Stage6BossTest, HatchLetsOutTheKindOfItsStageAndParameter) {
    struct Case { short stageId; short param; double y; int inside; int released; };
    const Case cases[] = {
        {6, 0, 300 + 16 - 32, 6, 0},
        {6, 4, 300 - 32, 6, 0},
        {213, 0, 300 + 16 - 32, 6, 0},
        {213, 4, 300 - 32, 7, 2},
        {412, 0, 300 - 32, 6, 0},
        {412, 4, 300 - 32, 7, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stageId * 100 + c.param);
        RoutineSetup s;
        s.kindCode = HatchCode;
        s.stageId = c.stageId;
        s.param = c.param;
        s.x = 400;
        s.y = 300;
        s.playerX = 600;
        // The player stands on a floor: one who falls out of the map dies, and
        // the hatch lets nothing out while he is dying.
        s.playerY = 288;
        s.floorRow = 10;
        ASSERT_NE(Start(s), nullptr);
        const RoutineFrame& f = h.RunFrame();
        EXPECT_EQ(f.enemy.state, StateActive);
        EXPECT_DOUBLE_EQ(f.enemy.y, c.y);
        EXPECT_DOUBLE_EQ(f.enemy.radius, 64) << "the large style";
        ASSERT_EQ(f.parts.size(), 3u);
        EXPECT_EQ(f.parts[0].kind, 31);
        EXPECT_EQ(f.parts[1].frame, c.inside);
        // Seen in the frame it is let out: a trooper walks on to its own place beside the player later.
        int out = -1;
        for (int frame = 0; frame < BalanceFrames(160, 2) + 40 && out < 0; ++frame) {
            h.RunFrame();
            for (int i = EnemyBandStart[2]; i < EnemyBandEnd[2]; ++i)
                if (EnemyPool[i].state != StateFree) out = i;
        }
        ASSERT_GE(out, 0);
        EXPECT_EQ(EnemyPool[out].kind, c.released);
        EXPECT_EQ(EnemyPool[out].directionX, 1) << "toward the player on the right";
    }
}

}  // namespace
