// The stage 417 sea serpent through whole game frames: its setup and parts,
// the wait and the rise, the sway, the attack cycle (fan, bubbles, torpedoes)
// with its interval on every difficulty, the neck bending toward the player,
// the splashes, the falling bubble, and the serpent's end as it sinks.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "state/difficulty.h"
#include "state/progress.h"
#include "support/routine_harness.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/effects.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

// Checks the serpent and its bubble against frame-exact models. Fighting is the common way in for
// the combat tests: it runs the setup frame, forces the boss into its fight phase and lets the
// neck settle, after which a test picks the next attack through timer4 and makes it due by raising
// activeAge. The frame that Step returns is a snapshot to read, while BossOf and Part reach the
// live pools for writing or for places needed before the next frame. The bubble tests launch the
// missile directly, beside an enemy kind that has no routine on this stage.
constexpr int Band1 = 64;
constexpr int BossKind = 30;
constexpr int NoRoutineKind = 33;   // nothing on stage 417
// Missile kinds are read per stage: in the stage 412 tests the same numbers 8 and 9 are mines and
// big bubbles.
constexpr int BubbleKind = 8;
constexpr int TorpedoKind = 9;
constexpr int FanShotKind = 16;
constexpr int GrenadeKind = 18;
constexpr int SoundBossDeath = 25;
constexpr int SoundMissile = 29;
constexpr int SoundBurst = 45;
// Entries of the serpent's part list, which is also the order of the parts in a frame: the top
// segment of the neck, which does the shooting, and the head that sits on it.
constexpr int WeaponEntry = 15;
constexpr int HeadEntry = 16;
// The middle of the sway: halfway between the turning points 864 and 880 in x, and 816 and 864 in
// y.
constexpr double SwayX = 872, SwayY = 840;
const char* const DifficultyName[4] = {"EASY", "NORMAL", "HARD", "INSANE"};

// BalanceFrames(n, 2) on EASY, NORMAL, HARD and INSANE.
struct Scaled {
    int frames[4];
};
constexpr Scaled Frames6 = {{9, 8, 7, 6}};
constexpr Scaled Frames10 = {{16, 14, 12, 10}};
constexpr Scaled Frames16 = {{25, 22, 19, 16}};
constexpr Scaled Frames64 = {{102, 89, 76, 64}};
constexpr Scaled Frames80 = {{128, 112, 96, 80}};
// Column 3 of the bullet speeds (per mille x 0.0015).
constexpr double BulletFactor[4] = {0.55 * 1.5, 0.7 * 1.5, 0.85 * 1.5, 1.0 * 1.5};

// Takes the kind code from the caller, since the bubble tests start with an enemy other than the
// boss.
RoutineSetup OnStage417(int kindCode, double x, double y, short difficulty) {
    RoutineSetup s;
    s.kindCode = kindCode;
    s.x = x;
    s.y = y;
    s.area = 5;
    s.stageId = 417;
    s.difficulty = difficulty;
    s.playerX = 500.0;
    s.playerY = 480.0;
    s.mapWidth = 64;
    s.mapHeight = 40;
    return s;
}

// The view over the serpent from (200, 100), the player kept where he is and unhurt.
const RoutineFrame& Step(RoutineHarness& h) {
    // All of this is set again before every frame, so neither a moving camera nor a falling or
    // hurt player can shift the aim of an attack or the timing of a test.
    CameraX = -200.0;
    CameraY = -100.0;
    PlayerInvulnerableTimer = 100;
    PlayerX = 500.0;
    PlayerY = 480.0;
    PlayerVelocityY = 0;
    return h.RunFrame();
}

// The live boss in the pool. Writes have to go through this, because the enemy in a frame is a
// copy.
Enemy* BossOf(RoutineHarness& h) { return &EnemyPool[h.Record()->slot]; }

// Goes from a list entry to the pool slot behind it and gives the live part, not the copy in a
// frame.
EnemyPart* Part(const Enemy& boss, int entry) { return &EnemyPartPool[boss.partListA[entry]]; }

// Set up (spawned so that it starts at y 840 after its 656 px drop), then
// put straight into the fight at its sway place; the neck settles for 160
// frames (its weapon segment turned to its rest angle 448) with no attack
// due yet.
Enemy* Fighting(RoutineHarness& h, short difficulty) {
    // The 656 px are taken off because the setup adds them: it spawns at 184 and starts at 840.
    if (h.Start(OnStage417(Band1 + BossKind, SwayX, SwayY - 656, difficulty)) == nullptr) return nullptr;
    // The setup frame must run before the fields below are written, or it would overwrite them
    // with its own waiting phase.
    Step(h);
    Enemy* b = BossOf(h);
    // Skips the wait and the rise. Phase 0 with both directions at -1 is the same state the rise
    // ends in.
    b->phase = 0;
    b->timer = -1;
    b->timer2 = -1;
    b->velocityX = b->velocityY = 0;
    for (int i = 0; i < 160; ++i) {
        // The first attack is due after at most 102 active frames, so over 160 frames the count
        // has to be put back each time.
        b->activeAge = 0;
        Step(h);
    }
    // The last Step has counted one frame again; from here the first attack is a full interval
    // away, and the tests that count frames rely on that.
    b->activeAge = 0;
    return b;
}

int CountMissiles(const RoutineFrame& f, int kind) {
    int n = 0;
    for (const Missile& m : f.missiles) n += m.kind == kind ? 1 : 0;
    return n;
}

// Counts effects that are still in their new state, so a comparison before and after a Step shows
// what that frame made.
int NewEffects(short kind) {
    int n = 0;
    for (const Effect& e : EffectPool) n += e.state == StateNew && e.kind == kind ? 1 : 0;
    return n;
}

TEST(Stage417BossTest, SetsUpDeepUnderWaterWithItsNeckHeadAndGills) {
    RoutineHarness h;
    ASSERT_NE(h.Start(OnStage417(Band1 + BossKind, SwayX, 184, 1)), nullptr);
    const RoutineFrame f = Step(h);
    EXPECT_EQ(f.enemy.state, StateActive);
    EXPECT_EQ(f.enemy.hitPoints, 28000);
    EXPECT_EQ(f.enemy.maxHitPoints, 28000);
    // The drop happens in the setup frame, which is why Fighting spawns the serpent higher.
    EXPECT_EQ(f.enemy.y, 184.0 + 656.0) << "it starts 656 px under its place";
    EXPECT_EQ(f.enemy.circleRadius[0], 30);
    EXPECT_EQ(f.enemy.circleRadius[1], -1);
    EXPECT_EQ(f.enemy.boxHalfWidth, 32);
    EXPECT_EQ(f.enemy.phase, -2);
    EXPECT_EQ(f.enemy.timer3, 64) << "the attack interval base";
    EXPECT_EQ(BossGaugeMax, 28000);
    EXPECT_EQ(BossCounter, 2);
    EXPECT_EQ(BossFightActive, 1);
    EXPECT_EQ(f.enemy.countsForBoss, 1);
    ASSERT_EQ(f.enemy.partCountA, 21);
    // The parent is given as a list entry and turned into a pool index in the loop. The last field
    // marks the parts whose hit settings are checked; the others are left out of that check.
    struct PartCase {
        int kind, subKind;
        double offsetX, offsetY;
        int parentEntry;   // -1 on the boss
        int circle;        // radius of its hit circle, -1 none
        bool hurtsTheBoss;
    };
    // The neck zigzags between the two groups of entries: 0 hangs on the boss, 8 on 0, 1 on 8, 9
    // on 1 and so on up to 7, which carries the weapon segment 15. The head 16 sits on that, and
    // entries 17 to 20 sit on the head.
    const PartCase parts[21] = {
        {30, 0, 40, 0, -1, 30, true}, {30, 0, 40, 0, 8, 30, true},  {30, 0, 40, 0, 9, 30, true},
        {30, 0, 40, 0, 10, 30, true}, {30, 0, 40, 0, 11, 30, true}, {30, 0, 40, 0, 12, 30, true},
        {30, 0, 40, 0, 13, 30, true}, {30, 0, 40, 0, 14, 30, true}, {30, 1, 40, 0, 0, 30, true},
        {30, 1, 40, 0, 1, 30, true},  {30, 1, 40, 0, 2, 30, true},  {30, 1, 40, 0, 3, 30, true},
        {30, 1, 40, 0, 4, 30, true},  {30, 1, 40, 0, 5, 30, true},  {30, 1, 40, 0, 6, 30, true},
        {30, 4, 48, 0, 7, 40, true},  {31, 0, 15, -25, 15, -1, false}, {31, 2, 59, -43, 16, -1, false},
        {31, 2, 59, -28, 16, -1, false}, {31, 2, 59, -13, 16, -1, false}, {31, 1, 0, 0, 16, 24, true},
    };
    for (int i = 0; i < 21; ++i) {
        SCOPED_TRACE(i);
        const EnemyPart& p = f.parts[i];
        EXPECT_EQ(p.kind, parts[i].kind);
        EXPECT_EQ(p.auxShort, parts[i].subKind);
        EXPECT_EQ(p.offsetX, parts[i].offsetX);
        EXPECT_EQ(p.offsetY, parts[i].offsetY);
        // Angles run to 1024 for a full turn with y pointing down, so 768 is straight up.
        EXPECT_EQ(p.angle, 768.0);
        EXPECT_EQ(p.brightness, i <= WeaponEntry ? 255 : 192) << "the neck shows at full brightness";
        // Parts store the pool index of their parent, so row 8 must hold partListA[0], not 0.
        const int parent = parts[i].parentEntry < 0 ? -1 : f.enemy.partListA[parts[i].parentEntry];
        EXPECT_EQ(p.parent, parent);
        EXPECT_EQ(p.circleRadius[0], parts[i].circle);
        if (parts[i].hurtsTheBoss) {
            EXPECT_EQ(p.hitMode, 2);
            EXPECT_EQ(p.shotGuard, 0) << "a shot on it hurts the serpent";
        }
    }
    // The one part of the head with a hit circle carries it off centre, ahead of its own place and
    // above it.
    EXPECT_EQ(f.parts[20].circleOffsetX[0], 37);
    EXPECT_EQ(f.parts[20].circleOffsetY[0], -27);
    for (int i = 0; i <= WeaponEntry; ++i) EXPECT_EQ(f.parts[i].brightnessOverride, 255) << i;
    // The neck rises straight up from the serpent: its first segment 40 px above the centre.
    const RoutineFrame g = Step(h);
    EXPECT_NEAR(g.parts[0].x, g.enemy.x, 1e-9);
    EXPECT_NEAR(g.parts[0].y, g.enemy.y - 40.0, 1e-9);
}

TEST(Stage417BossTest, BeatenItStaysAway) {
    RoutineHarness h;
    ASSERT_NE(h.Start(OnStage417(Band1 + BossKind, SwayX, 184, 1)), nullptr);
    // Set between Start and the first Step, because the setup frame is where the serpent looks at
    // it.
    SetAreaEventFlag(7);
    const RoutineFrame f = Step(h);
    EXPECT_EQ(f.enemy.state, StateFree);
    EXPECT_EQ(BossGaugeMax, 0);
    EXPECT_EQ(BossFightActive, 0);
    EXPECT_EQ(CountMissiles(f, BubbleKind), 0);
    // Leaving must not strand any neck or head part in the pool.
    for (const EnemyPart& p : EnemyPartPool) EXPECT_EQ(p.state, StateFree);
}

// It waits 129 frames, then rises from 656 px down at 6.4 braking by 0.04 a
// frame, and sways once it stops.
TEST(Stage417BossTest, WaitsThenRisesAndStopsToFight) {
    RoutineHarness h;
    ASSERT_NE(h.Start(OnStage417(Band1 + BossKind, SwayX, 184, 1)), nullptr);
    Step(h);
    int risingAt = -1, fightingAt = -1;
    double y = 0;
    for (int frame = 2; frame <= 400 && fightingAt < 0; ++frame) {
        const RoutineFrame f = Step(h);
        if (f.enemy.phase == -1 && risingAt < 0) {
            // The frame that ends the wait sets the speed but does not move yet, so y is still the
            // starting 840 here and the climb shows from the next frame on.
            risingAt = frame;
            EXPECT_EQ(f.enemy.velocityY, -6.4);
            EXPECT_EQ(f.enemy.y, 840.0) << "it has not moved while it waits";
            y = f.enemy.y;
        } else if (risingAt > 0 && f.enemy.phase == -1) {
            EXPECT_LT(f.enemy.y, y) << frame;
            y = f.enemy.y;
        }
        if (f.enemy.phase == 0) {
            fightingAt = frame;
            EXPECT_EQ(f.enemy.timer, -1);
            EXPECT_EQ(f.enemy.timer2, -1);
            // Braking by 0.04 from 6.4 takes 160 frames, and the steps add up to 0.04 x (160 x 161
            // / 2) = 515.2, which leaves it at y 324.8.
            EXPECT_NEAR(f.enemy.y, 840.0 - 515.2, 1e-6) << "6.4 + 6.36 + ... + 0.04";
        }
    }
    EXPECT_EQ(risingAt, 1 + 129);
    // 6.4 / 0.04 = 160 frames of braking.
    EXPECT_EQ(fightingAt, risingAt + 160);
}

// The sway turns in x below 864 and above 880, in y above 864 and below 816,
// easing by 0.02 (x) and 0.01 (y) toward 0.64 and 0.8.
TEST(Stage417BossTest, SwaysBetweenItsTurningPoints) {
    RoutineHarness h;
    Enemy* b = Fighting(h, 1);
    ASSERT_NE(b, nullptr);
    int xTurns = 0, yTurns = 0;
    Enemy before = *b;
    for (int frame = 1; frame <= 900; ++frame) {
        // Put back before each frame so that no attack comes due and the sway can be followed for
        // 900 frames.
        b->activeAge = 0;   // no attacks
        const RoutineFrame f = Step(h);
        const Enemy& now = f.enemy;
        // The direction holds anywhere between the two points and changes just beyond the far one:
        // moving left at x 870 it keeps going, at 863 it turns right and then holds that until it
        // is past 880.
        const int wantX = before.timer == -1 ? (before.x < 864 ? 1 : -1) : (before.x > 880 ? -1 : 1);
        const int wantY = before.timer2 == -1 ? (before.y < 816 ? 1 : -1) : (before.y > 864 ? -1 : 1);
        ASSERT_EQ(now.timer, wantX) << frame;
        ASSERT_EQ(now.timer2, wantY) << frame;
        xTurns += now.timer != before.timer ? 1 : 0;
        yTurns += now.timer2 != before.timer2 ? 1 : 0;
        // Uses the direction from before the frame: in the frame of a turn the speed still eases
        // toward the old target and starts back one frame later.
        const double targetX = before.timer == -1 ? -0.64 : 0.64;
        const double targetY = before.timer2 == -1 ? -0.8 : 0.8;
        ASSERT_NEAR(now.velocityX, Approach(before.velocityX, 0.02, targetX), 1e-9) << frame;
        ASSERT_NEAR(now.velocityY, Approach(before.velocityY, 0.01, targetY), 1e-9) << frame;
        // The speed is updated first and the new speed moves it in the same frame.
        ASSERT_NEAR(now.x, before.x + now.velocityX, 1e-9) << frame;
        before = now;
    }
    // The checks above would also hold for a serpent that kept going one way, so real turns are
    // required in both axes.
    EXPECT_GE(xTurns, 4);
    EXPECT_GE(yTurns, 2);
}

// Fan, bubbles, torpedoes, fan, ...: each BalanceFrames(base, 2) active frames
// after the last one ended, the base falling by one per attack.
TEST(Stage417BossTest, AttacksInTurnOnTheScaledInterval) {
    for (short d = 0; d < 4; ++d) {
        SCOPED_TRACE(DifficultyName[d]);
        RoutineHarness h;
        Enemy* b = Fighting(h, d);
        ASSERT_NE(b, nullptr);
        // 0 fan (weapon -1), 1 bubbles (weapon 1), 2 torpedoes (head 1).
        std::vector<int> order, startedAt, endedAt;
        std::vector<int> bases;
        bool busy = false;
        for (int frame = 1; frame <= 2000 && order.size() < 4; ++frame) {
            const RoutineFrame f = Step(h);
            const EnemyPart& w = f.parts[WeaponEntry];
            const EnemyPart& hd = f.parts[HeadEntry];
            // The fan and the bubbles show on the weapon segment and the torpedoes on the head, so
            // both have to rest before the next interval can begin.
            const bool nowBusy = w.phase != 0 || hd.phase != 0;
            if (nowBusy && !busy) {
                // The sign of the weapon's phase tells fan from bubbles; -1 stands for a pattern
                // that fits none of the three and fails the comparison below.
                order.push_back(w.phase == -1 ? 0 : w.phase == 1 ? 1 : hd.phase > 0 ? 2 : -1);
                startedAt.push_back(frame);
                // Read once the attack has started, when the base has already fallen by one: the
                // first interval ran on 64, yet 63 is recorded.
                bases.push_back(f.enemy.timer3);
            }
            if (!nowBusy && busy) endedAt.push_back(frame);
            if (nowBusy) {
                // The boss sets the count to 0 and the same frame then adds one, so 1 is what a
                // held count looks like afterwards.
                EXPECT_EQ(f.enemy.activeAge, 1) << "held at 0 while an attack runs, frame " << frame;
            }
            busy = nowBusy;
        }
        ASSERT_EQ(order.size(), 4u);
        EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0}));
        EXPECT_EQ(bases, (std::vector<int>{63, 62, 61, 60}));
        // On INSANE 64 active frames have to pass first, so the fan starts in frame 65.
        EXPECT_EQ(startedAt[0], Frames64.frames[d] + 1);
        // Each gap uses the base left by the attack before it, so 63 follows the first attack and
        // 61 the third.
        const int interval[3] = {BalanceFrames(63, 2), BalanceFrames(62, 2), BalanceFrames(61, 2)};
        for (int i = 0; i < 3; ++i) {
            // The frame an attack ends still holds the count at 0.
            EXPECT_EQ(startedAt[i + 1], endedAt[i] + interval[i]) << "attack " << i + 1;
        }
    }
}

TEST(Stage417BossTest, TheIntervalBaseFallsTo32AndIsAtMost48FromHalfHealth) {
    struct Case {
        int base, hitPoints, expected;
    };
    // The pairs sit on the limits: 33 falls to 32 and 32 stays there. With one hit point over half
    // of 28000 the base goes from 64 to 63, while at exactly half it is cut to 48. The last two
    // are under 48 already and just lose one.
    const Case cases[] = {{33, 28000, 32}, {32, 28000, 32}, {64, 14001, 63}, {64, 14000, 48}, {45, 14000, 44}, {40, 10000, 39}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        SCOPED_TRACE(c.hitPoints);
        RoutineHarness h;
        Enemy* b = Fighting(h, 3);
        ASSERT_NE(b, nullptr);
        b->timer3 = c.base;
        b->hitPoints = c.hitPoints;
        // Far beyond any interval, so an attack starts in the very next frame whatever the base
        // is.
        b->activeAge = 2000;
        const RoutineFrame f = Step(h);
        EXPECT_EQ(f.enemy.timer3, c.expected);
        EXPECT_EQ(f.parts[WeaponEntry].phase, -1) << "the fan starts";
    }
}

TEST(Stage417BossTest, WhileThePlayerIsDeadItSwaysButStartsNoAttack) {
    RoutineHarness h;
    Enemy* b = Fighting(h, 3);
    ASSERT_NE(b, nullptr);
    b->activeAge = 60;
    const double x0 = b->x;
    bool moved = false;
    for (int i = 0; i < 200; ++i) {
        // Set again each frame, so the player stays dead even if the frame counts the timer down.
        PlayerDeathTimer = 10;
        const RoutineFrame f = Step(h);
        // The count is frozen, not cleared: the 60 frames gathered before the death still stand
        // when the fight goes on.
        EXPECT_EQ(f.enemy.activeAge, 60) << i;
        EXPECT_EQ(f.parts[WeaponEntry].phase, 0) << i;
        moved = moved || f.enemy.x != x0;
    }
    EXPECT_TRUE(moved) << "it keeps swaying";
    PlayerDeathTimer = 0;
    // With the count at 60, these four frames find 60, 61, 62 and 63; the fifth finds 64 and
    // starts the fan.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Step(h).parts[WeaponEntry].phase, 0) << i;
    EXPECT_EQ(Step(h).parts[WeaponEntry].phase, -1) << "at 64 active frames on INSANE: the fan";
}

// The fan: the weapon segment opens for 72 counts, then one shot every
// BalanceFrames(6, 2) frames in the pattern 0, 1, 2, 3, 4, 1, 2, 0, 1, 2,
// 3, 4, 1, 2 (offsets 0, -50, +50, -100, +100 from its angle) at 3.2.
TEST(Stage417BossTest, TheFanFiresFourteenShotsInItsPattern) {
    // Written as offsets from the segment's angle, in firing order.
    const double offsets[14] = {0, -50, 50, -100, 100, -50, 50, 0, -50, 50, -100, 100, -50, 50};
    for (short d = 0; d < 4; ++d) {
        SCOPED_TRACE(DifficultyName[d]);
        RoutineHarness h;
        Enemy* b = Fighting(h, d);
        ASSERT_NE(b, nullptr);
        b->activeAge = 2000;
        int startedAt = -1, firingAt = -1, endedAt = -1;
        std::vector<int> shotFrames;
        std::vector<double> shotOffsets;
        std::vector<int> seen;
        for (int frame = 1; frame <= 400 && endedAt < 0; ++frame) {
            const RoutineFrame f = Step(h);
            const EnemyPart& w = f.parts[WeaponEntry];
            if (w.phase == -1 && startedAt < 0) startedAt = frame;
            if (w.phase == -2 && firingAt < 0) {
                firingAt = frame;
                EXPECT_EQ(w.frame, 7) << "open";
            }
            for (const EnemyBullet& bullet : f.bullets) {
                // A shot can show an age of at most 1 in two frames running, so its slot is
                // remembered to count it once.
                if (bullet.kind != FanShotKind || bullet.age > 1) continue;
                bool old = false;
                for (int s : seen) old = old || s == bullet.slot;
                if (old) continue;
                seen.push_back(bullet.slot);
                shotFrames.push_back(frame);
                // Compared with the segment's angle in the same frame. The shot's angle is a whole
                // number and the segment's is not, so the check below allows a small difference.
                shotOffsets.push_back(AngleDiff(bullet.moveAngle, w.angle));
                // On NORMAL 3.2 x 0.7 x 1.5 = 3.36, on INSANE 4.8.
                EXPECT_NEAR(bullet.speed, 3.2 * BulletFactor[d], 1e-9);
            }
            // Waits for the firing phase first, because the segment rests at phase 0 before the
            // fan too.
            if (firingAt > 0 && w.phase == 0) endedAt = frame;
        }
        const int n = Frames6.frames[d];
        EXPECT_EQ(startedAt, 1);
        EXPECT_EQ(firingAt, startedAt + 71) << "open after 72 counts";
        ASSERT_EQ(shotFrames.size(), 14u);
        for (int j = 0; j < 14; ++j) {
            // The first shot comes one full step after the segment is open. On INSANE that is
            // frame 72 for the opening, then shots from 78 to 156, and rest at 162.
            EXPECT_EQ(shotFrames[j], firingAt + n * (j + 1)) << j;
            EXPECT_NEAR(shotOffsets[j], offsets[j], 2.5) << "step " << j;
        }
        EXPECT_EQ(endedAt, firingAt + 15 * n);
    }
}

// Bubbles: the weapon segment turns to 320, opens, and swings to 512 at
// BalanceSpeed(4.8, 2) throwing a bubble every BalanceFrames(10, 2) frames
// with parameters 0, 1, 2, 2.
TEST(Stage417BossTest, TheSwingThrowsFourBubbles) {
    for (short d = 0; d < 4; ++d) {
        SCOPED_TRACE(DifficultyName[d]);
        RoutineHarness h;
        TurnSoundsOn();
        Enemy* b = Fighting(h, d);
        ASSERT_NE(b, nullptr);
        // Chooses the next attack: 0 is the fan that Fighting leaves in place, 1 the bubbles and 2
        // the torpedoes.
        b->timer4 = 1;
        b->activeAge = 2000;
        int swingAt = -1, endedAt = -1;
        std::vector<int> throwFrames, params;
        double lastAngle = 0;
        for (int frame = 1; frame <= 400 && endedAt < 0; ++frame) {
            TurnSoundsOn();
            const RoutineFrame f = Step(h);
            const EnemyPart& w = f.parts[WeaponEntry];
            if (w.phase == 2 && swingAt < 0) {
                swingAt = frame;
                EXPECT_EQ(w.frame, 7) << "open";
                lastAngle = w.angle;
            } else if (swingAt > 0 && w.phase == 2) {
                // The last step is cut off at 512 instead of passing it. At 4.8 a frame, the 192
                // units from 320 would take 40 frames, room for four throws 10 frames apart.
                EXPECT_NEAR(w.angle, std::min(512.0, lastAngle + BalanceSpeed(4.8, 2)), 1e-9) << frame;
                lastAngle = w.angle;
            }
            // None bursts before the swing ends: each is new in its frame and comes last.
            if (CountMissiles(f, BubbleKind) > static_cast<int>(throwFrames.size())) {
                throwFrames.push_back(frame);
                // Works because the newest bubble is last in the list; the parameter sets its
                // throwing speed, so later bubbles fly further.
                params.push_back(f.missiles.back().param);
                EXPECT_TRUE(Sounded(f, SoundMissile));
            }
            if (swingAt > 0 && w.phase == 0) endedAt = frame;
        }
        EXPECT_EQ(swingAt, 72) << "turned to 320 and open after 72 counts";
        const int n = Frames10.frames[d];
        ASSERT_EQ(throwFrames.size(), 4u);
        for (int j = 0; j < 4; ++j) EXPECT_EQ(throwFrames[j], swingAt + n * (j + 1)) << j;
        // The parameter stops rising at 2, so the last two bubbles leave at the same speed.
        EXPECT_EQ(params, (std::vector<int>{0, 1, 2, 2}));
        EXPECT_EQ(lastAngle, 512.0) << "the swing ends once it points left";
    }
}

// Torpedoes: the head aims at the player; gills 1, 2 and 3 fire at 2, 3 and 4
// times BalanceFrames(16, 2) counts of the head, which rests again at 5 times.
TEST(Stage417BossTest, TheGillsFireThreeTorpedoesInTurn) {
    for (short d = 0; d < 4; ++d) {
        SCOPED_TRACE(DifficultyName[d]);
        RoutineHarness h;
        Enemy* b = Fighting(h, d);
        ASSERT_NE(b, nullptr);
        b->timer4 = 2;
        b->activeAge = 2000;
        std::vector<int> fired;
        std::vector<int> gills;
        int endedAt = -1;
        for (int frame = 1; frame <= 200 && endedAt < 0; ++frame) {
            const RoutineFrame f = Step(h);
            for (int g = 17; g <= 19; ++g) {
                // The value is there for one frame, as the kick goes on easing, so each shot is
                // logged once. 15.5 has an exact binary form, which makes the equality test sound.
                if (f.parts[g].recoil == 16 - 0.5) {   // kicked back 16, eased by 0.5 in its frame
                    fired.push_back(frame);
                    gills.push_back(g - 16);
                }
            }
            if (frame > 1 && f.parts[HeadEntry].phase == 0) endedAt = frame;
        }
        const int m = Frames16.frames[d];
        // On INSANE the gills fire in frames 31, 47 and 63 and the head rests in frame 79.
        EXPECT_EQ(fired, (std::vector<int>{2 * m - 1, 3 * m - 1, 4 * m - 1}));
        EXPECT_EQ(gills, (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(endedAt, 5 * m - 1);
        int torpedoes = 0;
        // Counted in the pool at the end: all three must still be in flight, so none may end
        // within the attack.
        for (const Missile& t : MissilePool) torpedoes += t.state != StateFree && t.kind == TorpedoKind ? 1 : 0;
        EXPECT_EQ(torpedoes, 3);
    }
}

// The weapon segment bends the seven segments below it toward its own angle.
TEST(Stage417BossTest, TheNeckBendsTowardTheWeaponSegment) {
    RoutineHarness h;
    Enemy* b = Fighting(h, 1);
    ASSERT_NE(b, nullptr);
    const RoutineFrame f = Step(h);
    const EnemyPart& w = f.parts[WeaponEntry];
    // The signed turn from straight up to the angle the weapon segment is heading for: for the
    // rest angle 448 it is 448 - 768 = -320.
    const double d = AngleDiff(w.real1, 768);
    // With no turn the shares below would all be 768 and prove nothing.
    ASSERT_NE(d, 0.0);
    // Chain from the weapon segment down: A7, A14, A6, A13, A5, A12, A4, A11.
    struct Share {
        int entry;
        double sixths;
        int weight;
    };
    // The shares shrink down the neck. For a turn of -320, entry 7 takes 5/6 and heads for about
    // 501, while entry 4 takes -1/6, a slight bend the other way to about 821. Its weight is still
    // positive.
    const Share shares[] = {{7, 5, 5}, {14, 4, 4}, {6, 3, 3}, {13, 2, 2}, {5, 1, 1}, {4, -1, 1}};
    for (const Share& s : shares) {
        EXPECT_NEAR(f.parts[s.entry].real1, WrapAngle(768 + s.sixths * d / 6), 1e-9) << s.entry;
        EXPECT_EQ(f.parts[s.entry].work1, s.weight) << s.entry;
    }
    // Entry 12 lies between 5 and 4 in the chain, where the share passes through zero.
    for (int entry : {12, 11, 3, 0}) {
        EXPECT_EQ(f.parts[entry].real1, 768.0) << "it keeps straight up, " << entry;
        EXPECT_EQ(f.parts[entry].work1, 0) << entry;
    }
    EXPECT_NEAR(f.enemy.work0, 2.4 / 6, 1e-12) << "the turn factor";
}

// A splash at (x, 512) where the weapon segment's y +- 48 went across the
// water line since the last frame: here it stands high above the water.
TEST(Stage417BossTest, ASplashWhereTheWeaponSegmentCrossesTheWaterLine) {
    struct Case {
        const char* what;
        double previousY;   // 0: no splash test at all
        int splashes;
    };
    // The segment is well above the water now, so the previous height decides. At 561 its upper
    // edge was 561 - 48 = 513, still under the line at 512, and it counts as crossing; at 559 the
    // edge was 511, already out.
    const Case cases[] = {{"from below", 600.0, 1}, {"just under", 561.0, 1}, {"not across", 559.0, 0},
                          {"before the fight", 0.0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoutineHarness h;
        Enemy* b = Fighting(h, 1);
        ASSERT_NE(b, nullptr);
        // Makes sure that the lower edge too is above the water before the previous height is
        // faked.
        ASSERT_LT(Part(*b, WeaponEntry)->y + 48, 512.0);
        // Written after Fighting and right before the one Step, since this holds the height kept
        // from the previous frame.
        StageWorkReal[1] = c.previousY;
        // Taken before the Step: the splash appears where the segment stood at the end of the
        // previous frame.
        const double x = Part(*b, WeaponEntry)->x;
        Step(h);
        int splashes = 0;
        for (const Effect& e : EffectPool) {
            if (e.state != 0 && e.age <= 1 && e.kind == EffectAreaKind33) {   // made in this frame
                ++splashes;
                EXPECT_EQ(e.y, 512.0);
                EXPECT_EQ(e.x, x);
            }
        }
        EXPECT_EQ(splashes, c.splashes);
    }
}

// The enemy started here has no routine, so nothing else throws bubbles or makes sounds. The
// bubble can come back null, which the tests check before use.
Missile* Bubble(RoutineHarness& h, short difficulty, short param, double direction) {
    h.Start(OnStage417(Band1 + NoRoutineKind, 100, 100, difficulty));
    return CreateMissile(BubbleKind, param, 600, 300, direction);
}

// Thrown at 2.4 + 2.4 x parameter, the bubble falls toward 6.4 by 0.16.
TEST(Stage417BubbleTest, ThrownAlongItsDirectionItArcsAndFalls) {
    for (short param = 0; param <= 2; ++param) {
        SCOPED_TRACE(param);
        RoutineHarness h;
        TurnSoundsOn();
        Missile* m = Bubble(h, 1, param, 512);
        ASSERT_NE(m, nullptr);
        TurnSoundsOn();
        const RoutineFrame setup = Step(h);
        ASSERT_EQ(setup.missiles.size(), 1u);
        EXPECT_TRUE(Sounded(setup, SoundMissile));
        const Missile& s = setup.missiles[0];
        EXPECT_EQ(s.hitPoints, 300);
        EXPECT_EQ(s.radius, 40.0);
        EXPECT_EQ(s.circleRadius[0], 19);
        // Direction 512 points left, hence the minus sign.
        EXPECT_NEAR(s.velocityX, -(2.4 + 2.4 * param), 1e-9);
        // The model starts from the setup frame's place, with no vertical speed because the throw
        // is level.
        double vy = 0, x = s.x, y = s.y;
        for (int frame = 2; frame <= 40; ++frame) {
            const RoutineFrame f = Step(h);
            const Missile& now = f.missiles[0];
            // The float values are kept on purpose of the comparison: 0.16f differs from 0.16 by
            // about 3.6e-9, more than the 1e-9 allowed below. The new speed then moves the bubble
            // in the same frame.
            vy = std::min(double(6.4f), vy + double(0.16f));
            ASSERT_NEAR(now.velocityY, vy, 1e-9) << frame;
            ASSERT_NEAR(now.velocityX, -(2.4 + 2.4 * param), 1e-9) << "no braking, frame " << frame;
            x += now.velocityX;
            y += now.velocityY;
            ASSERT_NEAR(now.x, x, 1e-6) << frame;
            ASSERT_NEAR(now.y, y, 1e-6) << frame;
        }
    }
}

// It warns 18 frames before it bursts (BalanceFrames(80, 2) after its first 12
// frames) and bursts into five grenades up and to both sides.
TEST(Stage417BubbleTest, BurstsIntoFiveGrenadesOnItsScaledTimer) {
    for (short d = 0; d < 4; ++d) {
        SCOPED_TRACE(DifficultyName[d]);
        RoutineHarness h;
        TurnSoundsOn();
        Missile* m = Bubble(h, d, 0, 768);   // straight up, so that it stays on the view
        ASSERT_NE(m, nullptr);
        Step(h);
        int warnedAt = -1, burstAt = -1;
        std::vector<EnemyBullet> grenades;
        for (int frame = 2; frame <= 200 && burstAt < 0; ++frame) {
            // Cleared before every frame together with y, or the bubble would rise and fall during
            // the long count and could leave the view.
            m->velocityY = -0.0;   // held in place for the count
            m->y = 300;
            TurnSoundsOn();
            // Counted before the frame as well, so that a rise means a warning made in this frame.
            const int warnings = NewEffects(EffectStageKind35);
            const RoutineFrame f = Step(h);
            if (NewEffects(EffectStageKind35) > warnings && warnedAt < 0) warnedAt = frame;
            // The bubble's slot is released in the frame it bursts, so its grenades have to be
            // gathered here, in the same frame.
            if (f.missiles.empty()) {
                burstAt = frame;
                EXPECT_TRUE(Sounded(f, SoundBurst));
                EXPECT_EQ(NewEffects(EffectAreaKind32), 1) << "the burst";
                for (const EnemyBullet& b : f.bullets) {
                    if (b.kind == GrenadeKind) grenades.push_back(b);
                }
            }
        }
        const int n = Frames80.frames[d];
        EXPECT_EQ(burstAt, 1 + 12 + n + 2) << "it bursts in the frame after its count passes the timer";
        // On INSANE the warning comes in frame 1 + 12 + 80 - 18 = 75 and the burst in frame 95; on
        // EASY, with 128 counts, in 123 and 143.
        EXPECT_EQ(warnedAt, 1 + 12 + n - 18);
        ASSERT_EQ(grenades.size(), 5u);
        // Straight up is 768, with pairs 96 and 48 to either side: 768 - 96 = 672 and 768 + 96 =
        // 864. The order is the one they are created in.
        const short angles[5] = {672, 864, 720, 816, 768};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(grenades[i].moveAngle, angles[i]) << i;
            // Unlike the fan's shots these are not scaled by BulletFactor, so the speed is the
            // same on all four difficulties.
            EXPECT_NEAR(grenades[i].speed, 6.4, 1e-9) << "raw speed";
        }
    }
}

TEST(Stage417BubbleTest, ShotDownItBurstsWithoutGrenades) {
    RoutineHarness h;
    TurnSoundsOn();
    Missile* m = Bubble(h, 1, 1, 768);
    ASSERT_NE(m, nullptr);
    Step(h);
    m->hitPoints = 0;
    // Sets the dying state by hand in place of a hit, well before the timer could burst the
    // bubble.
    m->state = StateDying;
    TurnSoundsOn();
    const RoutineFrame f = Step(h);
    EXPECT_TRUE(f.missiles.empty());
    EXPECT_EQ(CountBullets(f, GrenadeKind), 0);
    EXPECT_TRUE(Sounded(f, SoundBurst));
}

// The serpent sinks back, bursting every 6 frames around its weapon
// segment, and ends once that segment reaches the water line.
TEST(Stage417BossTest, DyingItSinksAndEndsAtTheWaterLine) {
    RoutineHarness h;
    TurnSoundsOn();
    Enemy* b = Fighting(h, 1);
    ASSERT_NE(b, nullptr);
    b->hitPoints = 0;
    b->state = StateDying;
    const int gauge = BossGaugeHp;
    (void)gauge;
    RoutineFrame first = Step(h);
    EXPECT_EQ(first.enemy.state, 4);
    EXPECT_EQ(BossGaugeHp, 0) << "the gauge drops at once";
    // Taken from the live parts after the first dying frame. The neck no longer bends from here
    // on, so this distance has to hold all the way down.
    const double offsetY = Part(*b, WeaponEntry)->y - b->y;
    int endedAt = -1;
    double vy = 0;
    double y = first.enemy.y;
    for (int frame = 2; frame <= 400 && endedAt < 0; ++frame) {
        TurnSoundsOn();
        const RoutineFrame f = Step(h);
        // Checked first, and the loop is left at once, because the remaining checks apply to a
        // serpent that is still sinking.
        if (f.enemy.state == StateFree) {
            endedAt = frame;
            EXPECT_TRUE(Sounded(f, SoundBossDeath));
            EXPECT_EQ(BossFightActive, 0);
            EXPECT_EQ(ShakeActive, 1);
            EXPECT_EQ(ShakeDuration, 64);
            // The stored height goes back to 0, the value at which no splash is tested for.
            EXPECT_EQ(StageWorkReal[1], 0.0);
            EXPECT_GT(f.items, 0) << "the boss reward";
            break;
        }
        EXPECT_EQ(f.enemy.state, 4);
        // Moves by the speed of the previous frame and only then adds to it, the opposite order to
        // the bubble. The first step is therefore 0 and the serpent stays in place for one frame.
        y += vy;
        vy = std::min(double(6.4f), vy + double(0.16f));
        ASSERT_NEAR(f.enemy.y, y, 1e-6) << frame;
        EXPECT_NEAR(Part(*b, WeaponEntry)->y - f.enemy.y, offsetY, 1e-6) << "it sinks with the boss";
        EXPECT_FALSE(Sounded(f, SoundBossDeath));
        EXPECT_EQ(BossFightActive, 1) << "the music plays on while it sinks";
        // Every second neck segment is hidden while it sinks but keeps its slot, whereas the head
        // and the parts on it are released.
        for (int entry = 8; entry <= 14; ++entry) EXPECT_EQ(f.parts[entry].frame, -1) << "hidden";
        for (int entry = 16; entry <= 20; ++entry) EXPECT_EQ(f.parts[entry].state, StateFree) << "the head is gone";
    }
    ASSERT_GT(endedAt, 0);
    // The weapon segment started above the water; it ends in the frame after it reaches 512.
    const double start = first.enemy.y + offsetY;
    double sunk = 0, v = 0;
    // Starts at 1 for the first dying frame, which has already been run, and keeps the same order
    // of moving and speeding up as the loop above.
    int frames = 1;
    while (start + sunk < 512) {
        sunk += v;
        v = std::min(double(6.4f), v + double(0.16f));
        ++frames;
    }
    // One more frame, because the boss notices the segment's place from the frame before.
    EXPECT_EQ(endedAt, frames + 1);
}

}  // namespace
