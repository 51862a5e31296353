// The projectiles of the stage 504 fight through whole game frames: the
// core's curving orbs, the hand gun's shots, the blasts of a shot-down rocket,
// the burst rockets the bridge sends up and the top launchers' rockets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "state/difficulty.h"
#include "support/routine_harness.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

// The kinds are the numbers that go to FireEnemyBullet and CreateMissile, and the same numbers are
// looked up again in a frame's bullets and missiles. A bullet kind and a missile kind come from
// separate lists, so Find and FindMissile can't be swapped.
constexpr int OrbKind = 20;
constexpr int ShotKind = 21;
constexpr int BlastKind = 22;
constexpr int BurstRocketKind = 8;
constexpr int RocketKind = 9;
constexpr int SoundShot = 28;
constexpr int SoundMissile = 29;
constexpr int SoundBlast = 31;
constexpr int SoundRocketDown = 24;

// A stage 504 bench with the player far from the projectiles; the record the
// harness makes is a stage kind that only stands there.
Enemy* Start504(RoutineHarness& h, short difficulty = 1) {
    RoutineSetup s;
    s.kindCode = 64 + 33;
    s.area = 6;
    s.stageId = 504;
    s.difficulty = difficulty;
    s.x = 100.0;
    s.y = 100.0;
    s.playerX = 800.0;
    s.playerY = 400.0;
    Enemy* e = h.Start(s);
    TurnSoundsOn();
    return e;
}

// Returns the first bullet of the kind in the frame's own list, or null when there is none. The
// pointer leads into that frame, so the tests look the bullet up again after running another one.
const EnemyBullet* Find(const RoutineFrame& f, int kind) {
    for (const EnemyBullet& b : f.bullets) {
        if (b.kind == kind) return &b;
    }
    return nullptr;
}

const Missile* FindMissile(const RoutineFrame& f, int kind) {
    for (const Missile& m : f.missiles) {
        if (m.kind == kind) return &m;
    }
    return nullptr;
}

TEST(Stage504OrbTest, StartsAtRestCurvesForItsFirst640PixelsAndThenFliesStraight) {
    struct Case {
        short param;
        int turn;      // the side its angle turns to
        int frame;     // its picture
        int spin;      // drawn angle per frame
    } const cases[] = {{0, 1, 4, 64}, {1, -1, 6, -64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "parameter " << c.param);
        RoutineHarness h;
        ASSERT_NE(Start504(h), nullptr);
        // The speed given here, 2.4, is what the checks below derive from: 2.4 / 100 = 0.024 for
        // the acceleration and 2.4 * 2 = 4.8 for the top speed.
        ASSERT_NE(FireEnemyBullet(OrbKind, 1, 1, 0, c.param, 448.0, 224.0, 2.4, 256, 192, 0), nullptr);
        const RoutineFrame& first = h.RunFrame();
        const EnemyBullet* b = Find(first, OrbKind);
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(Sounded(first, SoundShot));
        EXPECT_EQ(b->damage, 90);
        EXPECT_EQ(b->circleRadius[0], 8);
        EXPECT_EQ(b->radius, 32);
        EXPECT_EQ(b->speed, 0.0) << "at rest";
        EXPECT_DOUBLE_EQ(b->real1, 0.024) << "accelerates by a hundredth of its speed";
        EXPECT_DOUBLE_EQ(b->real2, 4.8) << "up to twice its speed";
        double speed = 0.0;
        int turn = 0;
        int angle = 256;
        int drawn = 0;
        double distance = 0.0;
        bool straightened = false;
        // Frame 1 leaves the orb at rest, so the model starts with frame 2. Top speed comes after
        // 200 steps and 482.4 px; step 233 brings the distance to 640.8, and the turn then unwinds
        // from 4 to 0 by step 236, well within 700 frames.
        for (int i = 2; i <= 700; ++i) {
            const RoutineFrame& f = h.RunFrame();
            b = Find(f, OrbKind);
            if (b == nullptr) break;   // flown out of the view once straight
            // The frame's own step, in its order: speed, velocity, angle, position, distance, turn.
            speed = std::fmin(speed + 0.024, 4.8);
            // This uses the turn left by the previous frame, since turn changes further down. From
            // 256 the first orb goes 256, 257, 259, 262, 266 and then 4 more a frame. The second
            // modulo keeps a negative sum in 0 to 1023, so -3 becomes 1021.
            angle = ((angle + turn) % 1024 + 1024) % 1024;
            distance += speed;
            // The turn grows by one a frame up to 4 on the orb's side. From 640 px on it shrinks
            // by one a frame, so the path eases into a straight line instead of snapping to it.
            if (distance < 640.0) turn += (turn != 4 * c.turn) ? c.turn : 0;
            else if (turn != 0) turn += turn > 0 ? -1 : 1;
            drawn = ((drawn + c.spin) % 1024 + 1024) % 1024;
            ASSERT_NEAR(b->speed, speed, 1e-9) << "frame " << i;
            ASSERT_EQ(b->moveAngle, angle) << "frame " << i;
            ASSERT_EQ(b->angle, drawn) << "frame " << i;
            ASSERT_EQ(b->frame, c.frame);
            if (distance >= 640.0 && turn == 0) straightened = true;
        }
        // The loop also ends when the orb disappears, so this makes sure it wasn't lost before its
        // curve had fully unwound.
        EXPECT_TRUE(straightened);
    }
}

TEST(Stage504ShotTest, HandGunShotFliesStraightWithItsOwnValues) {
    RoutineHarness h;
    ASSERT_NE(Start504(h), nullptr);
    ASSERT_NE(FireEnemyBullet(ShotKind, 1, 0, 0, 0, 300.0, 200.0, 2.8, 128, 192, 0), nullptr);
    const RoutineFrame& first = h.RunFrame();
    const EnemyBullet* b = Find(first, ShotKind);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(Sounded(first, SoundShot));
    EXPECT_EQ(b->damage, 80);
    EXPECT_EQ(b->circleRadius[0], 2);
    EXPECT_EQ(b->radius, 20);
    // The shot's expected speed goes through the difficulty balance, while the orb's values above
    // are compared with the raw 2.4. Start504 must have set the difficulty before this is read.
    const double speed = BalanceBulletSpeed(2.8, 0);
    for (int i = 2; i <= 12; ++i) {
        b = Find(h.RunFrame(), ShotKind);
        ASSERT_NE(b, nullptr);
        // Frame 1 shows the shot where it was fired, so frame i has made i - 1 moves. Angle 128 is
        // an eighth of the 1024-unit circle.
        EXPECT_NEAR(b->x, 300.0 + (i - 1) * speed * CosAt(128), 1e-9);
        EXPECT_GE(b->frame, 4);
        EXPECT_LE(b->frame, 7);
    }
}

TEST(Stage504BlastTest, BlastPassesThroughTheMapAndIsGoneOnceItsPicturesRunOut) {
    RoutineHarness h;
    ASSERT_NE(Start504(h), nullptr);
    ASSERT_NE(FireEnemyBullet(BlastKind, 1, 1, 0, 0, 300.0, 200.0, 1.2, 768, 768, 0), nullptr);
    const RoutineFrame& first = h.RunFrame();
    const EnemyBullet* b = Find(first, BlastKind);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(Sounded(first, SoundBlast));
    EXPECT_EQ(b->damage, 115);
    EXPECT_EQ(b->circleRadius[0], 32);
    EXPECT_EQ(b->radius, 64);
    EXPECT_EQ(b->mapTest, 0);
    EXPECT_EQ(b->blendMode, 1);
    EXPECT_EQ(b->muzzleFrame, 99) << "off-view removal from the first frame";
    int gone = -1;
    for (int i = 2; i <= 100 && gone < 0; ++i) {
        if (Find(h.RunFrame(), BlastKind) == nullptr) gone = i;
    }
    // A picture every 8th frame of its age: past picture 8 at age 72.
    EXPECT_EQ(gone, 73);
}

TEST(Stage504RocketTest, RocketsRiseAtTheirSpeedWithTheirBodyAndPictures) {
    struct Case {
        int kind;
        double margin;
    } const cases[] = {{BurstRocketKind, 640.0}, {RocketKind, 64.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "missile kind " << c.kind);
        RoutineHarness h;
        ASSERT_NE(Start504(h), nullptr);
        ASSERT_NE(CreateMissile(c.kind, 0, 400.0, 400.0, 768), nullptr);
        const RoutineFrame& first = h.RunFrame();
        const Missile* m = FindMissile(first, c.kind);
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(Sounded(first, SoundMissile));
        EXPECT_EQ(m->hitPoints, 1200);
        EXPECT_EQ(m->margin, c.margin);
        EXPECT_EQ(m->radius, 64.0);
        EXPECT_EQ(m->circleRadius[0], 16);
        EXPECT_EQ(m->circleOffsetX[1], 16);
        EXPECT_EQ(m->rotation, 768);
        std::vector<int> frames;
        for (int i = 2; i <= 40; ++i) {
            m = FindMissile(h.RunFrame(), c.kind);
            ASSERT_NE(m, nullptr);
            frames.push_back(m->frame);
            // Angle 768 points up and y grows downward, so y falls by 1.6 a frame: 398.4 in frame
            // 2 and 337.6 in frame 40.
            EXPECT_NEAR(m->y, 400.0 - (i - 1) * 1.6, 1e-9) << "frame " << i;
            EXPECT_EQ(m->x, 400.0);
        }
        // Pictures 0-3 once, one every third frame, then 4-7 round and round.
        std::string seen;
        for (int f : frames) seen += static_cast<char>('0' + f);
        // Picture 0 shows twice here because its first frame was frame 1, which the loop doesn't
        // record. Pictures 4 to 7 then take 12 frames a round.
        EXPECT_EQ(seen, "001112223334445556667774445556667774445") << "frames 2 to 40";
    }
}

TEST(Stage504RocketTest, ShotDownBurstRocketBurstsIntoSixBlastsAndChecksTheBridge) {
    struct Case {
        int bridgeSlot;   // StageWork[1]; out of the pool: nothing is written
    } const cases[] = {{300}, {EnemyPoolSize}, {-2}};
    // One slot inside the pool, the first one past its end and a negative one, so both bounds of
    // the slot check are covered.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bridge slot " << c.bridgeSlot);
        RoutineHarness h;
        ASSERT_NE(Start504(h), nullptr);
        StageWork[1] = static_cast<short>(c.bridgeSlot);
        // A nonzero speed in every slot makes any write visible: the bridge must drop to 0, and a
        // stray write elsewhere would break the 2.5.
        for (Enemy& e : EnemyPool) e.velocityY = 2.5;
        Missile* m = CreateMissile(BurstRocketKind, 0, 400.0, 300.0, 768);
        ASSERT_NE(m, nullptr);
        h.RunFrame();
        // The rocket has had its setup frame, so setting its state here stands in for being shot
        // down. The next frame then handles the death.
        m->state = StateDying;
        const RoutineFrame& f = h.RunFrame();
        EXPECT_EQ(FindMissile(f, BurstRocketKind), nullptr) << "freed";
        EXPECT_TRUE(Sounded(f, SoundRocketDown));
        EXPECT_EQ(ShakeActive, 1);
        EXPECT_EQ(ShakeDuration, 16);
        std::vector<double> speeds;
        for (const EnemyBullet& b : f.bullets) {
            if (b.kind != BlastKind) continue;
            speeds.push_back(b.speed);
            EXPECT_EQ(b.moveAngle, 768);
            // m points into the pool, not into the frame, so the rocket's last position can still
            // be read here after its slot was freed.
            EXPECT_NEAR(b.originX, m->x, 1e-9);
            EXPECT_NEAR(b.originY, m->y + 32.0, 1e-9);
        }
        // Sorting makes the check independent of the order in which the blasts lie in the pool.
        // The six speeds are 1.2, 2.4, 3.6, 4.8, 6.0 and 7.2.
        std::sort(speeds.begin(), speeds.end());
        ASSERT_EQ(speeds.size(), 6u);
        for (int k = 0; k < 6; ++k) EXPECT_NEAR(speeds[k], 1.2 * (k + 1), 1e-9) << "raw speeds";
        for (int slot = 0; slot < EnemyPoolSize; ++slot) {
            // With a slot outside the pool this is false for the whole loop, so all enemies must
            // keep 2.5.
            const bool bridge = slot == c.bridgeSlot;
            ASSERT_EQ(EnemyPool[slot].velocityY, bridge ? 0.0 : 2.5) << "slot " << slot;
        }
    }
}

TEST(Stage504RocketTest, ShotDownTopRocketOnlyBursts) {
    RoutineHarness h;
    ASSERT_NE(Start504(h), nullptr);
    Missile* m = CreateMissile(RocketKind, 0, 400.0, 300.0, 768);
    ASSERT_NE(m, nullptr);
    h.RunFrame();
    m->state = StateDying;
    const RoutineFrame& f = h.RunFrame();
    EXPECT_TRUE(f.missiles.empty());
    EXPECT_TRUE(f.bullets.empty()) << "no blasts";
    EXPECT_GT(f.effects, 0) << "a tiny explosion";
}

TEST(Stage504RocketTest, UnhurtRocketsLeaveOnlyBeyondTheirMargin) {
    struct Case {
        int kind;
        double margin;
    } const cases[] = {{BurstRocketKind, 640.0}, {RocketKind, 64.0}};
    for (const Case& c : cases) {
        RoutineHarness h;
        ASSERT_NE(Start504(h), nullptr);
        ASSERT_NE(CreateMissile(c.kind, 0, 400.0, 440.0, 768), nullptr);
        double lastY = 0;
        int gone = -1;
        // At 1.6 px a frame the burst rocket needs about 675 frames to climb from 440 to -640, and
        // the top rocket about 315 to reach -64.
        for (int i = 1; i <= 1000 && gone < 0; ++i) {
            const RoutineFrame& f = h.RunFrame();
            const Missile* m = FindMissile(f, c.kind);
            if (m == nullptr) gone = i;
            else lastY = m->y;
            EXPECT_TRUE(f.bullets.empty()) << "it leaves without bursting";
        }
        ASSERT_GT(gone, 0) << "kind " << c.kind;
        // lastY is the height in the last frame that still showed the rocket. The window of 2 px
        // on either side leaves room for one step of 1.6 px.
        EXPECT_LT(lastY, -c.margin + 2.0) << "kind " << c.kind;
        EXPECT_GT(lastY, -c.margin - 2.0) << "kind " << c.kind;
    }
}

}  // namespace
