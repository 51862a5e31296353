// The raider boss of stages 320 and 520 through whole game frames: its setup
// and the flag that keeps it away, the fade and teleport, the wait before a
// charge on each difficulty, the blasts of a charge and their limit on stage
// 320, the dash hits and knock-downs, the gun bursts and the hover
// combinations, the energy orb, the death, and the small kinds of the stages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "state/difficulty.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/map_layers.h"
#include "state/progress.h"
#include "support/routine_harness.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/player_shots.h"

namespace {

constexpr int BossCode = 64 + 30;
constexpr int BlastKind = 21, SlashBeamKind = 22, ShotKind = 20, SmallShotKind = 23, OrbKind = 24, ArcKind = 25;
constexpr int CommonShotKind = 3, SprayKind = 4;
constexpr int SoundShot1 = 27, SoundBossDeath = 25;
constexpr short FadePhase = 14, ChargePhase = 15, AfterChargePhase = 16, KnockedPhase = 17, WaitPhase = 18;

struct Bench {
    RoutineHarness h;
    Enemy* boss = nullptr;
    double playerX = 300.0;
    bool invulnerable = true;
    double viewLeft = 0.0;   // the world x at the view's left edge
};

void StartBoss(Bench& b, short stage, short difficulty, double playerX = 300.0, double y = 480.0) {
    RoutineSetup s;
    s.kindCode = BossCode;
    s.area = static_cast<short>(stage / 100 + 1);
    s.stageId = stage;
    s.difficulty = difficulty;
    s.x = 600.0;
    s.y = y;
    s.playerX = playerX;
    s.playerY = 500.0;
    s.floorRow = 17;
    s.mapWidth = 64;
    s.mapHeight = 18;
    b.playerX = playerX;
    b.boss = b.h.Start(s);
    TurnSoundsOn();
}

const RoutineFrame& Step(Bench& b) {
    if (b.invulnerable) PlayerInvulnerableTimer = 64;
    TurnSoundsOn();
    PlayerX = b.playerX;
    CameraX = -b.viewLeft;
    return b.h.RunFrame();
}

int RunUntil(Bench& b, int limit, const std::function<bool(const RoutineFrame&)>& done) {
    for (int i = 0; i < limit; ++i) {
        const RoutineFrame& f = Step(b);
        if (done(f)) return f.frame;
    }
    return -1;
}

EnemyPart* PartB(const Enemy* e, int n) { return &EnemyPartPool[e->partListB[n]]; }
EnemyPart* Emitter(const Enemy* e) { return PartB(e, 2); }

int CountNew(const RoutineFrame& f, int kind) {
    int n = 0;
    for (const EnemyBullet& b : f.bullets) n += b.kind == kind && b.age <= 1 ? 1 : 0;
    return n;
}

// A rolling dash shot over the boss's body circle.
void PlantDash(const Enemy* boss, int power) {
    PlayerShot& dash = PlayerShots[DashShotSlot];
    dash.state = 2;
    dash.kind = ShotDash;
    dash.power = power;
    dash.collides = 1;
    dash.x = boss->x;
    dash.y = boss->y + boss->bodyOffsetY;
    dash.boxRadius[0] = 24;
    dash.boxRadius[1] = 0;
}

void ClearDash() {
    PlayerShots[DashShotSlot].state = 0;
    PlayerShots[DashShotSlot].power = 0;
}

TEST(Stage320BossTest, RegistersOnTheSecondMusicChannelWithItsLegsGunEmitterGlowAndFlash) {
    for (short stage : {320, 520}) {
        Bench b;
        StartBoss(b, stage, 1);
        ASSERT_NE(b.boss, nullptr);
        const RoutineFrame& f = Step(b);
        EXPECT_EQ(f.enemy.state, StateActive) << stage;
        EXPECT_EQ(f.enemy.hitPoints, 28500) << stage;
        EXPECT_EQ(BossGaugeMax, 28500) << stage;
        EXPECT_EQ(BossCounter, 2) << stage;
        EXPECT_EQ(BossFightActive, 2) << "the fight has its own music channel, stage " << stage;
        EXPECT_EQ(f.enemy.countsForBoss, 1);
        EXPECT_EQ(f.enemy.phase, FadePhase) << "the charge cycle comes first";
        EXPECT_EQ(f.enemy.timer4, 48);
        EXPECT_EQ(f.enemy.trailY[7], -1) << "the first combination after a rise is A";
        // Snapped onto the floor (its feet 48 below it at y 544), then shifted.
        EXPECT_DOUBLE_EQ(f.enemy.targetY, 496.0);
        EXPECT_DOUBLE_EQ(f.enemy.x, 600.0 + 384.0);
        EXPECT_DOUBLE_EQ(f.enemy.y, 496.0 - 128.0);
        EXPECT_EQ(f.enemy.radius, 32.0);
        EXPECT_EQ(f.enemy.circleRadius[0], 18);
        EXPECT_EQ(f.enemy.circleRadius[1], 9);
        EXPECT_EQ(f.enemy.blendMode, 2);
        ASSERT_EQ(b.boss->partCountA, 1);
        ASSERT_EQ(b.boss->partCountB, 5);
        const EnemyPart& farLeg = EnemyPartPool[b.boss->partListA[0]];
        EXPECT_EQ(farLeg.kind, 30);
        EXPECT_LT(farLeg.brightness, 255) << "the far leg is drawn darker";
        const int kinds[5] = {30, 30, 30, 30, 31};
        for (int n = 0; n < 5; ++n) EXPECT_EQ(PartB(b.boss, n)->kind, kinds[n]) << "B" << n;
        const EnemyPart* emitter = Emitter(b.boss);
        EXPECT_EQ(emitter->hitPoints, -1) << "the emitter never takes damage";
        EXPECT_EQ(emitter->circleRadius[0], 26);
        EXPECT_EQ(emitter->blendMode, BlendAdditive);
        EXPECT_EQ(PartB(b.boss, 3)->blendAmount, 0) << "the glow starts dark";
    }
}

// Placed less than 16 px above the floor (its feet 48 px below it, the floor
// at y 544), it is put down on the floor; higher, it keeps its height. Its
// target is that point; it shows up 384 px right of it and 128 px higher.
TEST(Stage320BossTest, ItIsPutDownOnTheFloorFromLessThan16PxAboveIt) {
    struct Case {
        double y, targetY;
    };
    const Case cases[] = {{480.0, 496.0}, {432.5, 496.0}, {432.0, 432.0}, {300.0, 300.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        Bench b;
        StartBoss(b, 520, 1, 300.0, c.y);
        ASSERT_NE(b.boss, nullptr);
        const RoutineFrame& f = Step(b);
        EXPECT_DOUBLE_EQ(f.enemy.targetY, c.targetY);
        EXPECT_DOUBLE_EQ(f.enemy.y, c.targetY - 128.0);
        EXPECT_DOUBLE_EQ(f.enemy.targetX, 600.0);
    }
}

TEST(Stage320BossTest, ItsAreaFlagKeepsItAwayWithoutRegistering) {
    struct Case {
        short stage, flag;
        bool away;
    } const cases[] = {{320, 54, true}, {520, 6, true}, {520, 54, false}, {320, 6, false}};
    for (const Case& c : cases) {
        Bench b;
        StartBoss(b, c.stage, 1);
        SetAreaEventFlag(c.flag);
        const RoutineFrame& f = Step(b);
        EXPECT_EQ(f.enemy.state == StateFree, c.away) << c.stage << " flag " << c.flag;
        EXPECT_EQ(BossFightActive, c.away ? 0 : 2) << c.stage << " flag " << c.flag;
        EXPECT_EQ(BossGaugeMax, c.away ? 0 : 28500) << c.stage << " flag " << c.flag;
        EXPECT_EQ(f.parts.size(), c.away ? 0u : 6u);
    }
}

// It fades for 128 frames and teleports once its emitter is dark, in a fixed
// round of four spots around the player, kept inside the arena.
TEST(Stage320BossTest, TeleportsAfterItsFadeToTheNextSpotAroundThePlayer) {
    struct Case {
        double playerX;
        int spot;
        double x, y;
    } const cases[] = {
        {300, 0, 556, 288},   {300, 1, 652, 430},   {300, 3, 652, 430},    // left of it would leave the arena
        {1000, 0, 1256, 288}, {1000, 1, 648, 430},  {1000, 2, 648, 430}, {1000, 3, 1352, 430},
        {1700, 0, 1348, 288}, {1700, 3, 1348, 430},                         // right of it too
        {2300, 0, 1838, 288}, {2300, 1, 1838, 430},   // never past the arena's ends, 210 to 1838
        {-200, 1, 210, 430},  {-200, 3, 210, 430},
    };
    for (short difficulty : {0, 1, 2, 3}) {
        for (const Case& c : cases) {
            Bench b;
            StartBoss(b, 520, difficulty, c.playerX);
            b.viewLeft = c.playerX - 448.0;   // the player in the middle of the view
            b.boss->x = c.playerX + 300.0;
            Step(b);
            b.boss->trailX[1] = c.spot;
            const int at = RunUntil(b, 400, [](const RoutineFrame& f) { return f.enemy.phase == WaitPhase; });
            EXPECT_EQ(at, 130) << "difficulty " << difficulty;
            EXPECT_DOUBLE_EQ(b.boss->x, c.x) << c.playerX << " spot " << c.spot;
            EXPECT_NEAR(b.boss->work0, c.y, 0.0) << c.playerX << " spot " << c.spot;
            EXPECT_EQ(b.boss->trailX[1], (c.spot + 1) % 4);
            EXPECT_EQ(PartB(b.boss, 4)->phase, 1) << "the charge flash lights";
            EXPECT_EQ(CountBullets(b.h.Trace().back(), SlashBeamKind), 1) << "a slash beam starts at the emitter";
        }
    }
}

// After a teleport it waits (3 - difficulty) x 32 frames, and for its flash to
// end and its emitter to light, before it charges.
TEST(Stage320BossTest, ChargesAfterTheWaitOfEachDifficulty) {
    const int chargeAt[4] = {130 + 96, 130 + 64, 130 + 32, 130 + 17};
    for (short difficulty : {0, 1, 2, 3}) {
        Bench b;
        StartBoss(b, 520, difficulty);
        const int at = RunUntil(b, 600, [](const RoutineFrame& f) { return f.enemy.phase == ChargePhase; });
        EXPECT_EQ(at, chargeAt[difficulty]) << "difficulty " << difficulty;
        EXPECT_EQ(Emitter(b.boss)->blendAmount, 255);
        EXPECT_EQ(Emitter(b.boss)->hitMode, HitShotsOnly) << "the lit emitter stops shots";
        EXPECT_EQ(b.boss->hitMode, HitNone) << "faded, ordinary shots and contact pass it";
    }
}

TEST(Stage320BossTest, AChargeLaysTwoBlastsEveryFrameAndEndsInItsPause) {
    Bench b;
    StartBoss(b, 520, 1);
    RunUntil(b, 600, [](const RoutineFrame& f) { return f.enemy.phase == ChargePhase; });
    int frames = 0;
    while (b.boss->phase == ChargePhase && frames < 100) {
        const RoutineFrame& f = Step(b);
        ++frames;
        EXPECT_EQ(CountNew(f, BlastKind), 2) << "charge frame " << frames;
        EXPECT_TRUE(Sounded(f, SoundShot1)) << "charge frame " << frames;
        // One where it is, one 32 px ahead along its charge and 16 px across the floor's height.
        const double ahead = CosAt(f.enemy.moveAngle), down = SinAt(f.enemy.moveAngle);
        int here = 0, before = 0;
        for (const EnemyBullet& bl : f.bullets) {
            if (bl.kind != BlastKind || bl.age > 1) continue;
            if (std::fabs(bl.x - f.enemy.x) < 1e-9 && std::fabs(bl.y - f.enemy.y) < 1e-9) ++here;
            if (std::fabs(bl.x - (f.enemy.x + 32.0 * ahead)) < 1e-9 && std::fabs(bl.y - (f.enemy.y + 16.0 * down)) < 1e-9)
                ++before;
        }
        EXPECT_EQ(here, 1) << "charge frame " << frames;
        EXPECT_EQ(before, 1) << "charge frame " << frames;
    }
    EXPECT_EQ(b.boss->phase, AfterChargePhase);
    EXPECT_EQ(b.boss->timer2, 1) << "one charge done";
    EXPECT_DOUBLE_EQ(b.boss->velocityX, 0.0);
    EXPECT_DOUBLE_EQ(b.boss->speed, 1.0);
}

// The blasts hurt hard, but never take the player below 12 hit points on
// stage 320, where the fight is lost by design.
TEST(Stage320BossTest, BlastDamageStopsAt12HitPointsOnStage320Only) {
    struct Case {
        short stage;
        short playerHp;
        int damage;
    } const cases[] = {{320, 400, 300}, {320, 200, 188}, {320, 14, 2}, {320, 13, 1}, {320, 5, 1},
                       {520, 200, 300}, {520, 13, 300}};
    for (const Case& c : cases) {
        Bench b;
        StartBoss(b, c.stage, 1);
        Step(b);
        PlayerHp = c.playerHp;
        EnemyBullet* blast = FireEnemyBullet(BlastKind, 1, 0, 0, 0, 600.0, 100.0, 0.0, 0.0, 64.0, 0.0);
        ASSERT_NE(blast, nullptr);
        Step(b);
        PlayerHp = c.playerHp;
        EXPECT_EQ(blast->damage, c.damage) << c.stage << " at " << c.playerHp;
        Step(b);
        EXPECT_EQ(blast->damage, c.damage) << c.stage << " at " << c.playerHp << ", every frame";
    }
}

// A blast stays where it was laid, steps its picture every 4th frame, can be
// rolled through only while young and is gone past its sixth picture.
TEST(Stage320BossTest, ABlastStaysGrowsAndEndsOnItsFrames) {
    Bench b;
    StartBoss(b, 520, 1);
    Step(b);
    EnemyBullet* blast = FireEnemyBullet(BlastKind, 1, 0, 0, 0, 600.0, 100.0, 5.0, 0.0, 64.0, 0.0);
    ASSERT_NE(blast, nullptr);
    const int slot = EnemyBulletSlotOf(blast);
    std::vector<int> frames, collides;
    int freedAt = -1;
    for (int i = 1; i <= 30 && freedAt < 0; ++i) {
        Step(b);
        if (EnemyBulletPool[slot].state == StateFree || EnemyBulletPool[slot].kind != BlastKind) {
            freedAt = i;
            break;
        }
        frames.push_back(EnemyBulletPool[slot].frame);
        collides.push_back(EnemyBulletPool[slot].collides);
        EXPECT_DOUBLE_EQ(EnemyBulletPool[slot].x, 600.0) << "it does not move";
    }
    // Four frames a picture from its setup frame on.
    const std::vector<int> wantFrames = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5};
    EXPECT_EQ(frames, wantFrames);
    EXPECT_EQ(freedAt, 25);
    for (std::size_t i = 0; i < collides.size(); ++i) {
        EXPECT_EQ(collides[i], frames[i] < 3 ? 1 : 0) << "frame " << i + 1;
    }
}

// Only the dash hurts it while it charges, and only while its emitter is lit:
// a hit knocks it down; a hit that empties its hit points kills it at once.
TEST(Stage320BossTest, ADashHitWhileTheEmitterIsLitKnocksItDownOrKillsIt) {
    struct Case {
        int hitPoints;
        bool lit;
        short phase;
        int state;
    } const cases[] = {{28500, true, KnockedPhase, StateActive},
                       {100, true, -1, StateDying},
                       {28500, false, WaitPhase, StateActive}};
    for (const Case& c : cases) {
        Bench b;
        StartBoss(b, 520, 1);
        // Just after the teleport the emitter is still dark; a little later it is lit.
        RunUntil(b, 400, [](const RoutineFrame& f) { return f.enemy.phase == WaitPhase; });
        if (c.lit) RunUntil(b, 100, [&](const RoutineFrame&) { return Emitter(b.boss)->blendAmount == 255; });
        b.boss->hitPoints = c.hitPoints;
        PlantDash(b.boss, 400);
        const RoutineFrame& f = Step(b);
        ClearDash();
        EXPECT_GE(f.enemy.state, c.state) << c.hitPoints << (c.lit ? " lit" : " dark");
        EXPECT_LE(f.enemy.state, c.state == StateDying ? 4 : c.state);
        if (c.phase >= 0) { EXPECT_EQ(f.enemy.phase, c.phase) << c.hitPoints << (c.lit ? " lit" : " dark"); }
        EXPECT_EQ(f.enemy.hitPoints, c.lit ? c.hitPoints - 400 : c.hitPoints);
        if (c.phase == KnockedPhase) { EXPECT_GT(f.effects, 0) << "a burst at the knock-down"; }
    }
}

// Knocked down it stands for 128 frames; every second knock-down it rises and
// starts its hover combinations, after the first it charges on.
TEST(Stage320BossTest, EverySecondKnockDownEndsTheChargeCycle) {
    struct Case {
        int before;
        short next;
    } const cases[] = {{0, FadePhase}, {1, 13}};
    for (const Case& c : cases) {
        Bench b;
        StartBoss(b, 520, 1);
        RunUntil(b, 400, [](const RoutineFrame& f) { return f.enemy.phase == WaitPhase; });
        RunUntil(b, 100, [&](const RoutineFrame&) { return Emitter(b.boss)->blendAmount == 255; });
        b.boss->trailY[2] = c.before;
        PlantDash(b.boss, 400);
        const int hitAt = Step(b).frame;
        ClearDash();
        ASSERT_EQ(b.boss->phase, KnockedPhase);
        const int leftAt = RunUntil(b, 400, [](const RoutineFrame& f) { return f.enemy.phase != KnockedPhase; });
        EXPECT_EQ(leftAt - hitAt, 129) << "knock-down " << c.before + 1;
        EXPECT_EQ(b.boss->phase, c.next) << "knock-down " << c.before + 1;
        EXPECT_EQ(b.boss->trailY[2], c.before == 1 ? 0 : 1);
        EXPECT_EQ(b.boss->airborne, 0) << "it stood on the floor";
        if (c.next == 13) {
            const RoutineFrame& f = Step(b);
            EXPECT_EQ(f.enemy.phase, 0) << "the rise ends in the hover";
            EXPECT_EQ(f.enemy.timer3, 1) << "the combinations count from 1 after a rise";
        }
    }
}

Enemy* StartHover(Bench& b, short difficulty) {
    StartBoss(b, 520, difficulty);
    Step(b);
    Enemy* e = b.boss;
    e->phase = 0;
    e->timer = 0;
    e->timer3 = 1;
    e->blendAmount = 255;
    e->work0 = e->y;
    return e;
}

// Between bursts the gun turns toward the player's head by at most 4.4 a frame.
TEST(Stage320BossTest, TheIdleGunTurnsTowardThePlayerBy4Point4AFrame) {
    for (double start : {400.0, 620.0}) {
        SCOPED_TRACE(start);
        Bench b;
        StartHover(b, 1);
        EnemyPart* gun = PartB(b.boss, 1);
        ASSERT_LT(gun->phase, 1);
        gun->aimAngle = start;
        double last = start;
        for (int i = 1; i <= 6; ++i) {
            Step(b);
            ASSERT_LT(gun->phase, 1) << "still idle, frame " << i;
            EXPECT_NEAR(std::fabs(AngleDiff(gun->aimAngle, last)), 4.4, 1e-9) << "frame " << i;
            last = gun->aimAngle;
        }
        EXPECT_NEAR(std::fabs(AngleDiff(gun->aimAngle, start)), 6 * 4.4, 1e-9);
    }
}

// Hovering, its gun bursts five aimed shots after F(16) frames, one every F(8).
TEST(Stage320BossTest, TheGunBurstsFiveShotsOnTheIntervalsOfEachDifficulty) {
    const int burstAt[4] = {9, 14, 15, 16};
    const int spacing[4] = {4, 7, 7, 8};
    for (short difficulty : {0, 1, 2, 3}) {
        Bench b;
        StartHover(b, difficulty);
        std::vector<int> shots;
        int burst = -1;
        for (int i = 1; i <= 120; ++i) {
            const RoutineFrame& f = Step(b);
            if (burst < 0 && PartB(b.boss, 1)->phase > 0) burst = i;
            for (int k = 0; k < CountNew(f, CommonShotKind); ++k) shots.push_back(i);
        }
        EXPECT_EQ(burst, burstAt[difficulty]) << "difficulty " << difficulty;
        ASSERT_EQ(shots.size(), 5u) << "difficulty " << difficulty;
        for (int k = 1; k < 5; ++k) EXPECT_EQ(shots[k] - shots[k - 1], spacing[difficulty]) << difficulty;
        // The gun counts the burst from 1 and counts once in the frame the boss starts it.
        EXPECT_EQ(shots[0] - burst, spacing[difficulty] - 2) << "difficulty " << difficulty;
    }
}

// The combinations take turns A, B, C; the attack period shortens by one at each.
TEST(Stage320BossTest, TheHoverPicksCombinationsAThenBThenC) {
    Bench b;
    StartHover(b, 1);
    std::vector<short> dashes;
    std::vector<int> periods;
    for (int i = 0; i < 2000 && dashes.size() < 3; ++i) {
        const short before = b.boss->phase;
        Step(b);
        if (before == 0 && b.boss->phase != 0) {
            dashes.push_back(b.boss->phase);
            periods.push_back(b.boss->timer4);
        }
    }
    EXPECT_EQ(dashes, (std::vector<short>{1, 3, 5}));
    EXPECT_EQ(periods, (std::vector<int>{47, 46, 45}));
}

// Combination A fires rings of four shots with four small shots between them;
// from the fourth combination of rings or sprays the rings carry eight small shots.
TEST(Stage320BossTest, RingVolleysOfCombinationA) {
    struct Case {
        int volleysBefore;
        int small;
    } const cases[] = {{0, 4}, {2, 4}, {3, 8}};
    for (const Case& c : cases) {
        Bench b;
        StartHover(b, 1);
        Emitter(b.boss)->work3 = c.volleysBefore;
        int rings = 0;
        for (int i = 0; i < 600 && b.boss->phase <= 2; ++i) {
            const RoutineFrame& f = Step(b);
            const int shots = CountNew(f, ShotKind);
            if (shots == 0) continue;
            ++rings;
            EXPECT_EQ(shots, 4);
            EXPECT_EQ(CountNew(f, SmallShotKind), c.small) << "after " << c.volleysBefore;
        }
        EXPECT_GT(rings, 3);
        EXPECT_EQ(Emitter(b.boss)->work3, c.volleysBefore + 1) << "counted once per combination";
    }
}

// Combination B sprays three bullets and two slow ones, four fast ones more
// from the third combination of rings or sprays.
TEST(Stage320BossTest, SprayVolleysOfCombinationB) {
    struct Case {
        int before;
        int perVolley;
    } const cases[] = {{0, 5}, {1, 5}, {2, 9}};
    for (const Case& c : cases) {
        Bench b;
        StartHover(b, 1);
        b.boss->trailY[7] = 0;   // the next pick is B
        Emitter(b.boss)->work3 = c.before;
        int sprays = 0;
        for (int i = 0; i < 900 && b.boss->phase != FadePhase && !(b.boss->phase == 0 && i > 200); ++i) {
            const RoutineFrame& f = Step(b);
            const int n = CountNew(f, SprayKind);
            if (n == 0) continue;
            ++sprays;
            EXPECT_EQ(n, c.perVolley) << "after " << c.before;
        }
        EXPECT_GT(sprays, 3);
    }
}

// Combination C holds an energy orb at the emitter for BalanceFrames(64)
// frames and then hurls it at the player.
TEST(Stage320BossTest, TheOrbIsHeldThenLaunchedOnEachDifficulty) {
    const int held[4] = {102, 89, 76, 64};
    for (short difficulty : {0, 1, 2, 3}) {
        Bench b;
        StartHover(b, difficulty);
        b.boss->trailY[7] = 1;   // the next pick is C
        int madeAt = -1, launchedAt = -1;
        for (int i = 1; i <= 900 && launchedAt < 0; ++i) {
            const RoutineFrame& f = Step(b);
            for (const EnemyBullet& o : f.bullets) {
                if (o.kind != OrbKind) continue;
                if (madeAt < 0) madeAt = i;
                if (o.auxInt3 == 1) launchedAt = i;
            }
        }
        ASSERT_GT(madeAt, 0) << "difficulty " << difficulty;
        EXPECT_EQ(launchedAt - madeAt, held[difficulty]) << "difficulty " << difficulty;
        EXPECT_EQ(StageWork[5], 1);
    }
}

// An orb crackles: on every sixth frame three arcs more, at the orb and tied
// to it, held or launched.
TEST(Stage320BossTest, AnOrbGivesOffThreeArcsOnEverySixthFrame) {
    Bench b;
    StartHover(b, 1);
    b.boss->trailY[7] = 1;   // the next pick is C
    int orbSlot = -1;
    for (int i = 0; i < 600 && orbSlot < 0; ++i) {
        const RoutineFrame& f = Step(b);
        for (const EnemyBullet& o : f.bullets)
            if (o.kind == OrbKind) orbSlot = o.slot;
    }
    ASSERT_GE(orbSlot, 0);
    std::vector<int> madeAt;
    int arcs = 0;
    for (int i = 1; i <= 150; ++i) {
        const RoutineFrame& f = Step(b);
        const EnemyBullet& orb = EnemyBulletPool[orbSlot];
        if (orb.state != StateActive || orb.kind != OrbKind) break;
        const int now = CountBullets(f, ArcKind);
        if (now != arcs) {
            madeAt.push_back(i);
            EXPECT_EQ(now - arcs, 3) << "frame " << i;
            for (const EnemyBullet& a : f.bullets) {
                if (a.kind != ArcKind) continue;
                EXPECT_EQ(a.parentBeam, orbSlot);
            }
        }
        arcs = now;
    }
    ASSERT_GE(madeAt.size(), 10u);
    for (size_t k = 1; k < madeAt.size(); ++k) EXPECT_EQ(madeAt[k] - madeAt[k - 1], 6) << k;
}

// Launched, the orb flies along its launch angle at the player, its speed
// rising from 0 by a 32nd of its fired speed (12.8 as bullet speeds scale)
// each frame until it has that speed.
TEST(Stage320BossTest, ALaunchedOrbSpeedsUpAlongItsAngleToItsFiredSpeed) {
    for (short difficulty : {0, 1, 2, 3}) {
        SCOPED_TRACE(difficulty);
        Bench b;
        StartHover(b, difficulty);
        b.boss->trailY[7] = 1;   // the next pick is C
        int orbSlot = -1;
        for (int i = 1; i <= 900 && orbSlot < 0; ++i) {
            Step(b);
            for (const EnemyBullet& o : EnemyBulletPool)
                if (o.state == StateActive && o.kind == OrbKind && o.auxInt3 == 1) orbSlot = o.slot;
        }
        ASSERT_GE(orbSlot, 0);
        const EnemyBullet& orb = EnemyBulletPool[orbSlot];
        const double full = BalanceBulletSpeed(12.8, 0);
        const double c = CosAt(orb.moveAngle), sn = SinAt(orb.moveAngle);
        double x = orb.x, y = orb.y;
        for (int k = 1; k <= 40; ++k) {
            Step(b);
            ASSERT_EQ(orb.state, StateActive) << "frame " << k;
            const double speed = std::min(k * full / 32.0, full);
            EXPECT_NEAR(orb.x - x, speed * c, 1e-9) << "frame " << k;
            EXPECT_NEAR(orb.y - y, speed * sn, 1e-9) << "frame " << k;
            x = orb.x;
            y = orb.y;
        }
    }
}

TEST(Stage320BossTest, AHeldOrbFadesWithItsArcsOnceTheBossIsCountedOut) {
    Bench b;
    StartHover(b, 1);
    b.boss->trailY[7] = 1;
    int orbSlot = -1;
    for (int i = 0; i < 600 && orbSlot < 0; ++i) {
        const RoutineFrame& f = Step(b);
        for (const EnemyBullet& o : f.bullets) {
            if (o.kind == OrbKind && o.auxInt3 == 0 && CountBullets(f, ArcKind) >= 3) orbSlot = o.slot;
        }
    }
    ASSERT_GE(orbSlot, 0);
    BossCounter = 1;
    const RoutineFrame& f = Step(b);
    EXPECT_EQ(EnemyBulletPool[orbSlot].state, StateDying);
    EXPECT_EQ(EnemyBulletPool[orbSlot].auxInt3, 0) << "it is not launched";
    int gone = -1;
    for (int i = 0; i < 60 && gone < 0; ++i) {
        const RoutineFrame& g = Step(b);
        if (CountBullets(g, OrbKind) == 0 && CountBullets(g, ArcKind) == 0) gone = i;
    }
    EXPECT_GE(gone, 0) << "the orb and its arcs are gone " << f.frame;
}

TEST(Stage320BossTest, DiesAfter128FramesWithTheBossSoundAndTheReward) {
    Bench b;
    StartBoss(b, 520, 1);
    Step(b);
    b.boss->state = StateDying;
    int endAt = -1;
    int soundAt = -1;
    for (int i = 1; i <= 200 && endAt < 0; ++i) {
        const RoutineFrame& f = Step(b);
        if (Sounded(f, SoundBossDeath)) soundAt = i;
        EXPECT_EQ(BossGaugeHp, 0) << "no gauge while dying";
        if (f.enemy.state == StateFree) {
            endAt = i;
            EXPECT_GT(f.items, 0) << "the boss reward";
        } else {
            EXPECT_EQ(BossFightActive, 2) << "the music plays on while it dies";
        }
    }
    EXPECT_EQ(endAt, 128);
    EXPECT_EQ(soundAt, 128);
    EXPECT_EQ(BossFightActive, 0);
    EXPECT_EQ(BossCounter, 1) << "counted out: the gate may open";
}

// On stage 320, once the defeat script runs, it drops to the floor and stands.
TEST(Stage320BossTest, OnStage320TheDefeatScriptMakesItLandAndStand) {
    struct Case {
        short stage;
        bool stands;
    } const cases[] = {{320, true}, {520, false}};
    for (const Case& c : cases) {
        Bench b;
        StartBoss(b, c.stage, 1);
        Step(b);
        StageWork[0] = 2;
        bool teleported = false;
        for (int i = 0; i < 300; ++i) {
            teleported = Step(b).enemy.phase == WaitPhase || teleported;
            if (c.stage == 320) StageWork[0] = 2;
        }
        EXPECT_EQ(!teleported, c.stands) << c.stage;
        if (c.stands) {
            EXPECT_EQ(b.boss->airborne, 0);
            EXPECT_DOUBLE_EQ(b.boss->y, 496.0);
            EXPECT_EQ(b.boss->blendAmount, 255);
        }
    }
}

TEST(Stage320BossTest, TheSignAfterTheFightShowsOnlyOnceTheScriptedEndWasPlayed) {
    for (bool played : {false, true}) {
        RoutineHarness h;
        RoutineSetup s;
        s.kindCode = 64 + 33;
        s.param = 1;   // a message sign
        s.area = 4;
        s.stageId = 320;
        s.floorRow = 17;
        Enemy* sign = h.Start(s);
        sign->mapColumn = 14;   // a sign of the map
        sign->mapRow = 7;
        DoorMarkerMap[7][14] = 1;   // its message
        if (played) SetAreaEventFlag(54);
        h.RunFrames(3);
        EXPECT_EQ(h.Trace().back().enemy.state != StateFree, played);
    }
}

TEST(Stage320BossTest, TheWallBlockIsASolidBlock) {
    RoutineHarness h;
    RoutineSetup s;
    s.kindCode = 64 + 31;
    s.area = 4;
    s.stageId = 320;
    s.y = 400.0;
    Enemy* e = h.Start(s);
    const RoutineFrame& f = h.RunFrame();
    EXPECT_EQ(f.enemy.state, StateActive);
    EXPECT_DOUBLE_EQ(f.enemy.y, 416.0);
    EXPECT_EQ(f.enemy.boxHalfWidth, 16);
    EXPECT_EQ(f.enemy.boxTop, 64);
    EXPECT_EQ(f.enemy.boxBottom, 64);
    EXPECT_EQ(f.enemy.hitPoints, -1);
    EXPECT_GE(e->solidListIndex, 0) << "registered with the solid enemies";
    e->state = StateDying;
    EXPECT_EQ(h.RunFrame().enemy.state, StateFree);
}

}  // namespace
