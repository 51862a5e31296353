// The flying fortress's shell and homing missile on stage 315 through whole
// game frames: the shell's rise to its speed and its burst into a blast and a
// ring of shots by difficulty; the missile's body, speed, turning and end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "state/difficulty.h"
#include "support/routine_harness.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/numeric.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int ElevatorCode = 33 + 64;   // the harness's record, out of the way
constexpr int ShellKind = 20;
constexpr int ShellBlastKind = 2;
constexpr int RingKind = 10;
constexpr int MissileKind = 8;
constexpr int SoundShot = 28;
constexpr int SoundMissile = 29;
constexpr int SoundMissileDeath = 24;

// Each test owns a fresh harness through this wrapper. Start must come before Step, and anything a
// test fires or creates goes in after Start.
struct Sky {
    RoutineHarness h;
    void Start(short difficulty = 1) {
        RoutineSetup s;
        s.kindCode = ElevatorCode;
        s.area = 4;
        s.stageId = 315;
        s.difficulty = difficulty;
        s.x = 1900;
        s.y = 1100;
        s.playerX = 100;
        s.playerY = 400;
        s.floorRow = 14;
        s.mapWidth = 64;
        s.mapHeight = 40;
        h.Start(s);
        TurnSoundsOn();
    }
    const RoutineFrame& Step() {
        // Written again before every frame, so a 200-frame run starts each frame with the same
        // value as a one-frame run.
        PlayerInvulnerableTimer = 64;
        return h.RunFrame();
    }
};

TEST(Stage315Shell, RisesFromRestToItsFiredSpeedOver25Frames) {
    Sky sky;
    sky.Start();
    // The heading is 512, half of a 1024-step turn, which is straight left; that is why velocityX
    // is checked below against minus the speed.
    EnemyBullet* b = FireEnemyBullet(ShellKind, 1, 1, 0, 0, 800, 200, 6.4, 512, 192, 0);
    ASSERT_NE(b, nullptr);
    const RoutineFrame& first = sky.Step();
    EXPECT_TRUE(Sounded(first, SoundShot));
    EXPECT_EQ(b->circleRadius[0], 8);
    EXPECT_DOUBLE_EQ(b->radius, 48.0);
    // The first frame only sets the shell up: speed is still zero, so i = 1 in the loop is the
    // first frame that accelerates.
    EXPECT_DOUBLE_EQ(b->speed, 0.0);
    EXPECT_DOUBLE_EQ(b->x, 800.0) << "no move in its setup";
    for (int i = 1; i <= 30; ++i) {
        const double x = b->x;
        sky.Step();
        // The rise is linear, 6.4 / 25 = 0.256 a frame: 2.56 at i = 10 and 6.4 at i = 25. The last
        // five passes check that it then holds.
        EXPECT_NEAR(b->speed, std::min(6.4, 6.4 / 25 * i), 1e-9) << i;
        EXPECT_NEAR(b->velocityX, -b->speed, 1e-9);
        // The move uses the speed as already raised in this same frame, not the one from the frame
        // before.
        EXPECT_NEAR(b->x, x - b->speed, 1e-9);
        EXPECT_GE(b->frame, 4);
        EXPECT_LE(b->frame, 7);
    }
}

struct RingCase {
    short difficulty;
    int pairs;
    int step;   // between pairs; the slow one of a pair is half a step on
};

TEST(Stage315Shell, BurstsIntoABlastAndARingOfFastAndSlowShotsByDifficulty) {
    // Pairs times step is a full turn in every row: 8 * 128 = 16 * 64 = 1024. Only difficulty 0
    // gets the thinner ring.
    const RingCase cases[] = {{0, 8, 128}, {1, 16, 64}, {2, 16, 64}, {3, 16, 64}};
    for (const RingCase& c : cases) {
        SCOPED_TRACE(c.difficulty);
        Sky sky;
        sky.Start(c.difficulty);
        EnemyBullet* b = FireEnemyBullet(ShellKind, 1, 1, 0, 0, 500, 220, 6.4, 512, 192, 0);
        sky.Step();
        sky.Step();
        // Death is forced through the state, and the position is noted before the next frame,
        // because the blast and ring must start from where the shell was when it died.
        b->state = StateDying;
        const double x = b->x;
        const double y = b->y;
        sky.Step();
        int blasts = 0;
        int fast = 0;
        int slow = 0;
        for (const EnemyBullet& r : EnemyBulletPool) {
            // The dying shell can still hold its slot here, so it is skipped along with the free
            // ones.
            if (r.state == StateFree || &r == b) continue;
            if (r.kind == ShellBlastKind) {
                ++blasts;
                EXPECT_LT(r.slot, 128) << "band 0";
                EXPECT_DOUBLE_EQ(r.originX, x);
                EXPECT_DOUBLE_EQ(r.originY, y);
                continue;
            }
            ASSERT_EQ(r.kind, RingKind);
            EXPECT_GE(r.slot, 128) << "band 1";
            const int a = r.spawnAngle;
            EXPECT_NEAR(r.originX, x + CosineTable[a] * 8, 1e-9) << "8 px out";
            EXPECT_NEAR(r.originY, y + SineTable[a] * 8, 1e-9);
            // Speed tells the two halves of a pair apart. Any shot not at exactly 5.0 must be a
            // 2.5 one, so a third speed fails the test.
            if (r.baseSpeed == 5.0) {
                EXPECT_EQ(a % c.step, 0) << a;
                ++fast;
            } else {
                EXPECT_DOUBLE_EQ(r.baseSpeed, 2.5);
                // With a step of 64 the fast shots sit at 0, 64, 128 and the slow ones at 32, 96,
                // 160.
                EXPECT_EQ(a % c.step, c.step / 2) << a;
                ++slow;
            }
        }
        EXPECT_EQ(blasts, 1);
        EXPECT_EQ(fast, c.pairs);
        EXPECT_EQ(slow, c.pairs);
        // Only once, however long it takes to die.
        for (int i = 0; i < 14 && b->state != StateFree; ++i) {
            sky.Step();
            int rings = 0;
            int more = 0;
            for (const EnemyBullet& r : EnemyBulletPool) {
                rings += r.state != StateFree && r.kind == RingKind;
                more += r.state != StateFree && r.kind == ShellBlastKind;
            }
            // An upper bound rather than an equality, since shots may leave the pool while the
            // shell is still dying.
            EXPECT_LE(rings, 2 * c.pairs) << i;
            EXPECT_LE(more, 1) << i;
        }
        EXPECT_EQ(b->state, StateFree);
    }
}

TEST(Stage315Missile, SetsUpItsBodyAndLaunchSpeedByDifficulty) {
    for (short d = 0; d < 4; ++d) {
        SCOPED_TRACE(d);
        Sky sky;
        sky.Start(d);
        Missile* m = CreateMissile(MissileKind, 0, 600, 200, 704);
        ASSERT_NE(m, nullptr);
        const RoutineFrame& f = sky.Step();
        ASSERT_EQ(m->state, StateActive);
        EXPECT_TRUE(Sounded(f, SoundMissile));
        EXPECT_EQ(m->hitPoints, 90);
        EXPECT_EQ(m->circleRadius[0], 8);
        EXPECT_EQ(m->circleOffsetX[0], 0);
        EXPECT_EQ(m->circleRadius[1], 8);
        EXPECT_EQ(m->circleOffsetX[1], 8);
        // Just two circles are in use, the second set 8 px along, so it reaches 8 + 8 = 16 px, the
        // same as the radius below.
        EXPECT_EQ(m->circleRadius[2], -1);
        EXPECT_DOUBLE_EQ(m->radius, 16.0);
        EXPECT_DOUBLE_EQ(m->margin, 160.0);
        EXPECT_DOUBLE_EQ(m->speed, BalanceBulletSpeed(3.6, 1));
        EXPECT_EQ(m->rotation, 704);
        // Speed is set but velocity is not: the missile does not move in its setup frame.
        EXPECT_DOUBLE_EQ(m->velocityX, 0.0);
        EXPECT_DOUBLE_EQ(m->velocityY, 0.0);
    }
}

TEST(Stage315Missile, LaunchedFarOffTheViewItIsGoneAtOnce) {
    Sky sky;
    sky.Start();
    // With the 160 px margin the limit is 896 + 160 = 1056, and 1066 is past it. Heading back
    // towards the view does not save it, and it goes before its launch sound.
    Missile* m = CreateMissile(MissileKind, 0, 896 + 170, 200, 512);
    const RoutineFrame& f = sky.Step();
    EXPECT_EQ(m->state, StateFree);
    EXPECT_FALSE(Sounded(f, SoundMissile));
}

TEST(Stage315Missile, TurnsEverMoreSharplyFor128FramesThenStraightensAndSpeedsUpByHalf) {
    for (short d : {1, 3}) {
        SCOPED_TRACE(d);
        Sky sky;
        sky.Start(d);
        CameraX = -200;   // room to fly
        Missile* m = CreateMissile(MissileKind, 0, 700, 150, 0);
        sky.Step();
        const double top = BalanceSpeed(12, 2);
        // The turn rate grows by 8 steps a frame, top / 20, so it peaks after 20 frames and holds.
        // From age 128 it falls by one step, which would take 160 frames to reach zero.
        const double step = top / 160;
        const double base = BalanceBulletSpeed(3.6, 1);
        double rate = 0;
        double speed = base;
        for (int i = 0; i < 200 && m->state == StateActive; ++i) {
            // Read before the frame runs, since the age at its start picks the phase; read
            // afterwards, the model would switch a frame early.
            const int age = m->age;
            sky.Step();
            if (m->state != StateActive) break;
            rate = age < 128 ? Approach(rate, step * 8, top) : Approach(rate, step, 0);
            // The boost adds base / 16 a frame, so going from base to 1.5 * base takes 8 frames.
            speed = Approach(speed, base / 16, age < 128 ? base : 1.5 * base);
            EXPECT_NEAR(m->work0, rate, 1e-9) << "turn rate at age " << age;
            EXPECT_NEAR(m->speed, speed, 1e-9) << "speed at age " << age;
            EXPECT_EQ(m->rotation, WrapAngleInt(TruncToInt(m->direction)));
        }
        // Guards against an empty pass: had the missile ended early, the loop would have stopped
        // before the second phase was checked.
        EXPECT_DOUBLE_EQ(speed, 1.5 * base) << "the run reached the boost";
    }
}

TEST(Stage315Missile, ShotDownItBurstsWithTheSmallDeathSound) {
    Sky sky;
    sky.Start();
    Missile* m = CreateMissile(MissileKind, 0, 600, 200, 512);
    sky.Step();
    m->state = StateDying;
    const RoutineFrame& f = sky.Step();
    // Unlike the shell, which may take several frames to die, the missile frees its slot in the
    // very frame that handles its death.
    EXPECT_EQ(m->state, StateFree);
    EXPECT_TRUE(Sounded(f, SoundMissileDeath));
    EXPECT_GT(f.effects, 0);
}

}  // namespace
