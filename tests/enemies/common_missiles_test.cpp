// The common missiles and the area-3 volcanic bomb, flown through whole game
// frames: setup per kind, steering and speed limits, the curving patterns,
// the bombs' fall, shooting down, bursts and explosions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "resting_shot.h"
#include "state/difficulty.h"
#include "state/input.h"
#include "state/options.h"
#include "state/progress.h"
#include "state/sound.h"
#include "support/routine_harness.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/effects.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int SoundMissileLaunch = 29;
constexpr int SoundMissileDeath = 24;
constexpr int SoundVolcano = 44;
constexpr int FloorRow = 8;   // floor surface at y 256; the player stands on it at y 224

// The balance factors the game ships with, rows by difficulty.
constexpr int ShippedBalance[4][6] = {
    {2500, 2050, 1600, 550, 700, 850},
    {2000, 1700, 1400, 700, 800, 900},
    {1500, 1350, 1200, 850, 900, 950},
    {1000, 1000, 1000, 1000, 1000, 1000},
};

// Tests share one rhythm: Start builds the world, CreateMissile adds a missile in its new state,
// and the first Frame sets it up and makes it active. Fields that set-up writes, such as margin,
// have to be overridden after that first Frame. Angles run 1024 to the full turn with y growing
// downward: 0 is right, 256 down, 512 left and 768 up.
class MissileRoutineTest : public ::testing::Test {
protected:
    // The stage and the player; an enemy kind without a routine stands in for
    // the harness's record and is gone after the first frame.
    void Start(short area = 1, short difficulty = 1) {
        RoutineSetup s;
        s.kindCode = 192 + 45;
        s.area = area;
        // Area 1 gives stage 2 and area 3 gives stage 202.
        s.stageId = static_cast<short>((area - 1) * 100 + 2);
        s.difficulty = difficulty;
        s.floorRow = FloorRow;
        s.playerX = 200;
        s.playerY = 224;
        // The assignments below come after the harness has started, so its own set-up cannot
        // overwrite them.
        harness_.Start(s);
        // The whole map is open to the player.
        CameraLimitLeft = CameraLimitTargetLeft = 0;
        CameraLimitTop = CameraLimitTargetTop = 0;
        CameraLimitRight = CameraLimitTargetRight = 64 * 32;
        CameraLimitBottom = CameraLimitTargetBottom = 32 * 32;
        PlayerMaxHp = 300;
        PlayerHp = 300;
        // The byte count is taken from the destination, so ShippedBalance must keep the element
        // type and the 4 by 6 shape of BalanceTable; otherwise the copy would scramble the factors
        // or read past the source.
        std::memcpy(BalanceTable, ShippedBalance, sizeof BalanceTable);
        SoundVolume = 50;
        for (int i = 0; i < SoundEffectCount; ++i) SoundEffectHandles[i] = 1;
    }
    // One frame with every sound cooldown over, so each request shows.
    const RoutineFrame& Frame() {
        std::memset(SoundCooldowns, 0, sizeof SoundCooldowns);
        // The result is a reference into the harness, so the tests read it before they run another
        // frame.
        return harness_.RunFrame();
    }
    static bool Requested(const RoutineFrame& f, int sound) {
        for (int s : f.sounds) {
            if (s == sound) return true;
        }
        return false;
    }
    // Effects of a kind created in the last frame (they are set up at their band's next update).
    static std::vector<int> NewEffects(short kind) {
        // Slots come back in ascending order. An effect leaves the new state at its band's next
        // update, so a test that calls this after every frame can add up the results without
        // counting one effect twice.
        std::vector<int> slots;
        for (int i = 0; i < EffectPoolSize; ++i) {
            if (EffectPool[i].state == StateNew && EffectPool[i].kind == kind) slots.push_back(i);
        }
        return slots;
    }
    // Band ranges are half open: the start slot belongs to the band, the end slot does not. A slot
    // outside all ranges gives -1, which matches no expected band and so fails the comparison.
    static short BandOfEffect(int slot) {
        for (short b = 0; b < EffectBandCount; ++b) {
            if (slot >= EffectBandStart[b] && slot < EffectBandEnd[b]) return b;
        }
        return -1;
    }
    // The shot takes effect in the next Frame, so callers pass the missile's current position
    // right before running it.
    static void ShotAt(double x, double y, int power) { PlaceRestingShot(5, x, y, power, 24); }
    // The pointers lead into the global pool and are listed in slot order, not in order of
    // creation. The shrapnel test relies on both orders agreeing when it compares launch angles.
    static std::vector<const EnemyBullet*> LiveBullets() {
        std::vector<const EnemyBullet*> out;
        for (const EnemyBullet& b : EnemyBulletPool) {
            if (b.state != StateFree) out.push_back(&b);
        }
        return out;
    }
    RoutineHarness harness_;
};

TEST_F(MissileRoutineTest, EachKindSetsItselfUpAndAnnouncesItsLaunch) {
    // One row per kind, holding what the first frame must leave in the missile. The volcanic bomb,
    // kind 6, is run in area 3, the others in area 1.
    struct Case {
        int kind;
        short area;
        double radius, margin;
        int hitPoints;
        short circles[2][3];   // radius, x, y; radius -1 ends the list
        int sound;
    } cases[] = {
        {0, 1, 16, 160, 10, {{8, 0, 0}, {8, 8, 0}}, SoundMissileLaunch},
        {1, 1, 16, 240, 10, {{12, 0, 0}, {-1, 0, 0}}, SoundMissileLaunch},
        {2, 1, 24, 240, 0, {{11, 0, 0}, {-1, 0, 0}}, SoundMissileLaunch},
        {3, 1, 16, 320, 10, {{8, 0, 0}, {8, 8, 0}}, SoundMissileLaunch},
        {5, 1, 16, 320, 10, {{8, 0, 0}, {8, 8, 0}}, SoundMissileLaunch},
        {6, 3, 16, 240, 10, {{8, 0, 0}, {-1, 0, 0}}, SoundVolcano},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        Start(c.area, 1);
        Missile* m = CreateMissile(c.kind, 0, 500, 150, 768);
        ASSERT_NE(m, nullptr);
        const RoutineFrame& f = Frame();
        EXPECT_EQ(m->state, StateActive);
        EXPECT_EQ(m->radius, c.radius);
        EXPECT_EQ(m->margin, c.margin);
        EXPECT_EQ(m->hitPoints, c.hitPoints);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(m->circleRadius[i], c.circles[i][0]) << "circle " << i;
            // Behind the end mark the offsets have no meaning, so they are compared for real
            // circles only.
            if (c.circles[i][0] > 0) {
                EXPECT_EQ(m->circleOffsetX[i], c.circles[i][1]);
                EXPECT_EQ(m->circleOffsetY[i], c.circles[i][2]);
            }
        }
        // No kind here uses more than two circles, so the third entry has to end the list or be
        // empty.
        EXPECT_LE(m->circleRadius[2], 0);
        EXPECT_TRUE(Requested(f, c.sound));
    }
}

TEST_F(MissileRoutineTest, MissileBeyondItsMarginIsFreedSilentlyInItsFirstFrame) {
    struct Case {
        int kind;
        short area;
        double margin;
    } cases[] = {{0, 1, 160}, {1, 1, 240}, {2, 1, 240}, {3, 1, 320}, {5, 1, 320}, {6, 3, 240}};
    for (const Case& c : cases) {
        // Both sides of the limit are tried. For kind 0 the limit is 896 + 160 = 1056: a missile
        // created at x 1064 must be freed, one at 1048 must live.
        for (const double beyond : {8.0, -8.0}) {
            SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", " << beyond << " px past the margin");
            Start(c.area, 1);
            Missile* m = CreateMissile(c.kind, 0, 896 + c.margin + beyond, 200, 0);
            ASSERT_NE(m, nullptr);
            const RoutineFrame& f = Frame();
            if (beyond > 0) {
                EXPECT_EQ(m->state, StateFree);
                // The range check has to come before the launch sound, or a missile that never
                // appears would still be heard.
                EXPECT_TRUE(f.sounds.empty());
            } else {
                EXPECT_EQ(m->state, StateActive);
                EXPECT_FALSE(f.sounds.empty());
            }
        }
    }
}

TEST_F(MissileRoutineTest, SpeedsAndTurnRatesFollowTheDifficulty) {
    // The speed factor is the fifth number of a ShippedBalance row and the turn factor the third.
    // For difficulty 0 these are 700 and 1600, so the homing missile flies 2.4 * 700 * 0.0015 =
    // 2.52 px a frame and turns by 9.6 * 1000 / 1600 = 6 units. A larger turn factor therefore
    // means a slower turn.
    struct Case {
        short difficulty;
        double homingSpeed, homingTurn;
        double curvingTurn, curvingSpeed;
    } cases[] = {
        // Launch speeds 2.4 and 4.4 times the bullet factor of column 1 x 0.0015; turn
        // rates 9.6 and 12.8 x 1000 over the factor of column 2.
        {0, 2.4 * 700 * 0.0015, 9.6 * 1000 / 1600, 12.8 * 1000 / 1600, 4.4 * 700 * 0.0015},
        {1, 2.4 * 800 * 0.0015, 9.6 * 1000 / 1400, 12.8 * 1000 / 1400, 4.4 * 800 * 0.0015},
        {2, 2.4 * 900 * 0.0015, 9.6 * 1000 / 1200, 12.8 * 1000 / 1200, 4.4 * 900 * 0.0015},
        {3, 2.4 * 1000 * 0.0015, 9.6, 12.8, 4.4 * 1000 * 0.0015},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty);
        Start(1, c.difficulty);
        // Both missiles chase the player during a long run. Keeping him invulnerable is meant to
        // stop a contact from ending the flight before the last speed is read.
        PlayerInvulnerableTimer = 30000;
        Missile* homing = CreateMissile(0, 0, 600, 100, 0);
        // Pattern 6 and up: two short turns, then homing from frame 14 on.
        Missile* curving = CreateMissile(3, 0, 300, 100, 10);
        ASSERT_NE(homing, nullptr);
        ASSERT_NE(curving, nullptr);
        // Without terrain collision the floor at y 256 cannot end the flight while the missile
        // dives at the player.
        homing->mapCollision = 0;
        curving->mapCollision = 0;
        Frame();
        EXPECT_NEAR(homing->speed, c.homingSpeed, 1e-12);
        for (int i = 0; i < 21; ++i) Frame();
        EXPECT_NEAR(homing->work0, c.homingTurn, 1e-9) << "the full turn rate after 20 frames";
        EXPECT_NEAR(homing->speed, c.homingSpeed, 1e-12) << "the launch speed holds";
        ASSERT_EQ(curving->timer2, 2);
        // Launch angle 10 turns for 4 and then 8 frames, so homing is reached in frame 13. This is
        // frame 22, about 9 frames into a fade of 240, so the rate is a little below full but
        // still above nine tenths.
        EXPECT_LT(curving->work0, c.curvingTurn);
        EXPECT_GT(curving->work0, c.curvingTurn * 0.9) << "the turn rate starts full when homing begins";
        for (int i = 0; i < 150; ++i) Frame();
        // The final speed can lie on either side of 5.6, so the easing must work both ways: it is
        // 4.62 at difficulty 0 and 6.6 at difficulty 3.
        EXPECT_NEAR(curving->speed, c.curvingSpeed, 1e-9) << "5.6 eased to the final speed";
    }
}

TEST_F(MissileRoutineTest, HomingMissileHoldsItsSpeedThenBoostsWhileItsTurnRateFades) {
    Start(1, 1);
    PlayerInvulnerableTimer = 30000;
    Missile* m = CreateMissile(0, 0, 700, 100, 512);
    ASSERT_NE(m, nullptr);
    m->mapCollision = 0;
    Frame();
    // Set-up writes the margin of 160 in the first frame, so this must follow that frame to last.
    m->margin = -1;   // kept however far it flies
    // This is 2.88 px a frame, which the boost raises to 4.32.
    const double launch = 2.4 * 800 * 0.0015;
    const double peak = 9.6 * 1000 / 1400;
    // The arrays are indexed by frame number. Index 0 stays unused and index 1 gets just direction
    // and speed, which is why the loop comparing neighbouring frames starts at 3.
    std::vector<double> speed(400), turn(400);
    std::vector<short> direction(400), picture(400);
    std::vector<double> x(400), y(400);
    direction[1] = static_cast<short>(m->direction);
    speed[1] = m->speed;
    for (int frame = 2; frame < 300; ++frame) {
        Frame();
        ASSERT_EQ(m->state, StateActive) << "frame " << frame;
        speed[frame] = m->speed;
        turn[frame] = m->work0;
        direction[frame] = static_cast<short>(m->direction);
        picture[frame] = static_cast<short>(m->frame);
        x[frame] = m->x;
        y[frame] = m->y;
        EXPECT_EQ(m->rotation, static_cast<short>(m->direction));
    }
    // The missile's age in a frame is the frame number - 1.
    EXPECT_NEAR(speed[128], launch, 1e-12) << "launch speed until age 128";
    EXPECT_LT(speed[135], 1.5 * launch - 1e-9);
    EXPECT_NEAR(speed[136], 1.5 * launch, 1e-12) << "1.5 times it within 8 frames";
    EXPECT_NEAR(speed[299], 1.5 * launch, 1e-12);
    // The turn rate climbs for 20 frames, holds its peak of about 6.86 units until the boost, then
    // sinks to exactly zero.
    EXPECT_LT(turn[20], peak - 1e-9);
    EXPECT_NEAR(turn[21], peak, 1e-9);
    EXPECT_NEAR(turn[128], peak, 1e-9);
    EXPECT_GT(turn[280], 0.0);
    EXPECT_EQ(turn[290], 0.0) << "no turning 160 frames after the boost";
    // Steering: the direction never moves by more than the turn rate, and each frame it
    // flies the speed it had before the frame.
    for (int frame = 3; frame < 299; ++frame) {
        // Both directions are cut to whole units, so their difference can exceed the true turn by
        // up to one. A turn of 6.86 from 512.9 ends near 519.76, which reads as 512 to 519, a step
        // of 7.
        EXPECT_LE(std::abs(AngleDiff(direction[frame], direction[frame - 1])), turn[frame] + 1.0) << frame;
        // The missile moves before its speed is updated, so the distance covered matches the
        // previous frame's speed.
        EXPECT_NEAR(std::hypot(x[frame] - x[frame - 1], y[frame] - y[frame - 1]), speed[frame - 1], 1e-6) << frame;
    }
    EXPECT_EQ(direction[1], 512) << "it starts along its launch angle";
    // Flame pictures 0-7 once, then 4-7, a step every third frame.
    const struct {
        // The picture is the age divided by 3 up to picture 7, reached at age 21 in frame 22. From
        // frame 25 the last four pictures repeat every 12 frames, so frame 36 shows 7 and frame 37
        // shows 4 again.
        int frame;
        short picture;
    } pictures[] = {{3, 0}, {4, 1}, {22, 7}, {24, 7}, {25, 4}, {37, 4}, {36, 7}};
    for (const auto& p : pictures) EXPECT_EQ(picture[p.frame], p.picture) << "frame " << p.frame;
}

TEST_F(MissileRoutineTest, HomingMissileTurnsTowardThePlayer) {
    Start(1, 1);
    Missile* m = CreateMissile(0, 0, 700, 100, 0);   // launched away from him
    ASSERT_NE(m, nullptr);
    for (int i = 0; i < 100; ++i) Frame();
    ASSERT_EQ(m->state, StateActive);
    // The aim point lies 14 px above the player's position. At 2.88 px a frame, 100 frames cover
    // at most 288 px of the more than 500 px between them, so the missile is still on its way when
    // its heading is checked. The tolerance of 16 units is under 6 degrees.
    const short toPlayer = AngleBetween(m->x, m->y, PlayerX, PlayerY - 14);
    EXPECT_LT(std::abs(AngleDiffInt(static_cast<short>(m->direction), toPlayer)), 16);
}

TEST_F(MissileRoutineTest, HomingAndCurvingMissilesTrailPuffsBehindTheirNose) {
    for (const int kind : {0, 3}) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        Start(1, 1);
        PlayerInvulnerableTimer = 30000;
        Missile* m = CreateMissile(kind, 0, 500, 100, 0);
        ASSERT_NE(m, nullptr);
        m->mapCollision = 0;
        int puffs = 0;
        for (int frame = 1; frame <= 30; ++frame) {
            Frame();
            const std::vector<int> fresh = NewEffects(EffectHomingTrail);
            // Ages 3, 6, ...: frames 4, 7, ...
            ASSERT_EQ(fresh.size(), (frame > 1 && (frame - 1) % 3 == 0) ? 1u : 0u) << "frame " << frame;
            if (fresh.empty()) continue;
            ++puffs;
            const Effect& fx = EffectPool[fresh[0]];
            EXPECT_EQ(BandOfEffect(fresh[0]), 1);
            // The puff is created after the missile has moved and turned in the same frame, so the
            // missile's current position and rotation are the right reference.
            EXPECT_NEAR(fx.x, m->x - 16 * CosineTable[m->rotation], 1e-9);
            EXPECT_NEAR(fx.y, m->y - 16 * SineTable[m->rotation], 1e-9);
            EXPECT_EQ(fx.rotation, m->rotation);
        }
        // Thirty frames cover ages 0 to 29, and the multiples of 3 from 3 to 27 make nine puffs.
        EXPECT_EQ(puffs, 9);
    }
    // Farther than 16 px outside the view: no puffs.
    Start(1, 1);
    // At x 1016 the missile is 120 px outside the view, too far for puffs but inside its margin of
    // 160, so it keeps flying. Seven frames cover the puff times at ages 3 and 6.
    Missile* far = CreateMissile(0, 0, 896 + 120, 100, 0);
    ASSERT_NE(far, nullptr);
    for (int frame = 1; frame <= 7; ++frame) {
        Frame();
        EXPECT_TRUE(NewEffects(EffectHomingTrail).empty()) << "frame " << frame;
    }
}

TEST_F(MissileRoutineTest, CurvingMissileFliesThePatternOfItsLaunchAngle) {
    // The pattern number is the launch angle modulo 64, and the missile starts on the angle with
    // that remainder removed: 773 is pattern 5 starting at 768. Frame counts are the turn divided
    // by 8, rounded up. From 768 to 773 + 256 = 1029 is 261 units, so 33 frames, and back from
    // there to 709 is 320 units, so 40 frames.
    struct Case {
        int launch;
        short start, first, second;
        int firstTurnFrames, secondTurnFrames;   // at 8 units a frame
    } cases[] = {
        {768, 768, 896, 640, 16, 32},   // pattern 0
        {773, 768, 5, 709, 33, 40},     // pattern 5: 773 + 256 wraps to 5
        {2, 0, 66, 834, 9, 32},         // pattern 2
        {257, 256, 193, 289, 8, 12},    // pattern 1
        {259, 256, 403, 211, 19, 24},   // pattern 3
        {260, 256, 356, 244, 13, 14},   // pattern 4
        {10, 0, 26, 986, 4, 8},         // patterns 6 and up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "launch " << c.launch);
        Start(1, 1);
        PlayerInvulnerableTimer = 30000;
        Missile* m = CreateMissile(3, 0, 448, 224, c.launch);
        ASSERT_NE(m, nullptr);
        m->mapCollision = 0;
        Frame();
        EXPECT_EQ(m->direction, c.start);
        EXPECT_EQ(m->rotation, c.start);
        EXPECT_EQ(m->timer, c.launch % 64);
        int phaseOneAt = -1, phaseTwoAt = -1;
        double beforeX = m->x, beforeY = m->y;
        // The longest pattern enters its homing phase in frame 1 + 33 + 40 = 74, so 100 frames are
        // enough for all rows.
        for (int frame = 2; frame <= 100; ++frame) {
            // The phase is read before the frame because a frame that begins in a turning phase
            // still flies at 5.6, even if it ends in the homing phase.
            const int phase = m->timer2;
            Frame();
            ASSERT_EQ(m->state, StateActive);
            if (phase < 2) {
                EXPECT_NEAR(std::hypot(m->x - beforeX, m->y - beforeY), 5.6, 1e-9) << "frame " << frame;
            }
            if (phaseOneAt < 0 && m->timer2 == 1) {
                phaseOneAt = frame;
                // The last step of a turn is often shorter than 8 units, so the missile has to
                // stop exactly on the target angle instead of overshooting it.
                EXPECT_EQ(m->direction, c.first);
            }
            if (phaseTwoAt < 0 && m->timer2 == 2) {
                phaseTwoAt = frame;
                EXPECT_EQ(m->direction, c.second);
            }
            beforeX = m->x;
            beforeY = m->y;
        }
        // The first frame only sets the missile up and turning begins in frame 2, hence the added
        // 1.
        EXPECT_EQ(phaseOneAt, 1 + c.firstTurnFrames);
        EXPECT_EQ(phaseTwoAt, 1 + c.firstTurnFrames + c.secondTurnFrames);
    }
}

TEST_F(MissileRoutineTest, SpentCurvingMissileGoesAsSoonAsItLeavesTheView) {
    Start(1, 1);
    PlayerInvulnerableTimer = 30000;
    Missile* m = CreateMissile(5, 0, 448, 224, 10);
    ASSERT_NE(m, nullptr);
    m->mapCollision = 0;
    Frame();
    EXPECT_EQ(m->margin, 320);
    m->margin = 10000;   // kept while it still turns, however far it flies
    // Homing from frame 14, its turn rate fades over 240 frames.
    for (int i = 1; i < 250; ++i) Frame();
    ASSERT_EQ(m->state, StateActive);
    EXPECT_GT(m->work0, 0.0);
    EXPECT_EQ(m->margin, 10000);
    for (int i = 0; i < 10; ++i) Frame();
    ASSERT_EQ(m->timer2, 2);
    EXPECT_EQ(m->work0, 0.0);
    // The missile itself replaces the test's 10000 once it can no longer turn; the small margin is
    // what gets it removed soon after it leaves the view.
    EXPECT_EQ(m->margin, 16);
    // It flies on straight; once off the view by 16 px it is freed.
    PlayerX = -2000;
    // At its final speed of 5.28 px a frame, 400 frames cover 2112 px, more than twice the 896 px
    // width of the view.
    for (int i = 0; i < 400 && m->state != StateFree; ++i) Frame();
    EXPECT_EQ(m->state, StateFree);
}

TEST_F(MissileRoutineTest, FallingBombOpensItsFinsAndDropsUnderGravity) {
    Start(1, 1);
    Missile* m = CreateMissile(1, 0, 300, 60, 0);
    ASSERT_NE(m, nullptr);
    Frame();
    EXPECT_NEAR(m->velocityX, 6.4, 1e-12);
    EXPECT_EQ(m->velocityY, 0.0);
    EXPECT_EQ(m->rotation, 0);
    struct Step {
        int frame;
        int picture;
    } steps[] = {{3, 0}, {4, 1}, {7, 2}, {10, 3}, {13, 4}, {20, 4}};
    int frame = 1;
    for (const Step& s : steps) {
        // The frame counter carries on from one step to the next, so the steps must be listed in
        // ascending order.
        for (; frame < s.frame; ++frame) Frame();
        ASSERT_EQ(m->state, StateActive) << "frame " << s.frame;
        EXPECT_EQ(m->frame, s.picture) << "frame " << s.frame;
        EXPECT_NEAR(m->velocityX, 6.4, 1e-12) << "the sideways speed never changes";
        // The fall speed grows by 0.16 per moving frame.
        EXPECT_NEAR(m->velocityY, (s.frame - 1) * double(0.16f), 1e-9) << "frame " << s.frame;
    }
    // Launched down-right, it turns upright when the fins are open.
    Start(1, 1);
    m = CreateMissile(1, 0, 300, 60, 64);
    ASSERT_NE(m, nullptr);
    for (int i = 0; i < 12; ++i) Frame();
    EXPECT_EQ(m->rotation, 64);
    Frame();
    EXPECT_EQ(m->frame, 4);
    EXPECT_EQ(m->rotation, 0);
    // The fall speed stops at 6.4.
    Start(1, 1);
    // It takes 40 frames at 0.16 to reach 6.4. Starting at y -200, inside the margin of 240, the
    // bomb is still well above the floor at y 256 after 60 frames.
    m = CreateMissile(1, 0, 300, -200, 0);
    ASSERT_NE(m, nullptr);
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_NEAR(m->velocityY, double(6.4f), 1e-12);
}

TEST_F(MissileRoutineTest, EachKindDiesInATinyExplosionInItsBand) {
    struct Case {
        int kind;
        short area;
        short band;
    } cases[] = {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 1}, {5, 1, 1}, {6, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        Start(c.area, 1);
        PlayerX = -2000;
        Missile* m = CreateMissile(c.kind, 0, 500, 100, 0);
        ASSERT_NE(m, nullptr);
        // The missile needs this frame to get its hit points and become active before it can be
        // shot. A power of 50 exceeds the 10 hit points that the toughest kinds have.
        Frame();
        ShotAt(m->x, m->y, 50);
        Frame();
        // Death takes two frames: the hit marks the missile as dying, and the following frame
        // makes the explosion and the sound and frees the slot.
        ASSERT_EQ(m->state, StateDying) << "shot down";
        // Emptying the pool removes effects left from earlier frames, so the count below covers
        // the dying frame alone.
        ResetEffectPool();
        const RoutineFrame& f = Frame();
        EXPECT_EQ(m->state, StateFree);
        EXPECT_TRUE(Requested(f, SoundMissileDeath));
        const std::vector<int> puffs = NewEffects(EffectExplosionSmall);
        EXPECT_EQ(puffs.size(), 6u) << "a tiny explosion";
        for (int slot : puffs) EXPECT_EQ(BandOfEffect(slot), c.band);
        EXPECT_TRUE(LiveBullets().empty()) << "shot down: no grenades";
    }
}

TEST_F(MissileRoutineTest, ShrapnelBombBurstsOnTerrainOrOnThePlayerWithHitPointsLeft) {
    // Terrain triggers the burst even with no hit points, while touching the player does so only
    // if some are left. Being shot down without hit points gives no grenades.
    struct Case {
        const char* name;
        int hitPoints;
        bool playerBelow;
        bool shot;
        size_t grenades;
    } cases[] = {
        {"lands on the floor", 0, false, false, 3},
        {"shot once without hit points", 0, false, true, 0},
        {"touches the player with hit points", 5, true, false, 3},
        {"touches the player without hit points", 0, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(1, 1);
        // Start puts the player at x 200, right under the bomb, so he has to be moved aside for
        // the cases that should not touch him.
        if (!c.playerBelow) PlayerX = 700;
        Missile* m = CreateMissile(2, 0, 200, 40, 0);
        ASSERT_NE(m, nullptr);
        // This is set before the first frame, so the set-up of kind 2 must leave the value alone
        // for the case with 5 hit points to burst.
        m->hitPoints = c.hitPoints;
        Frame();
        // The launch angle of 0 is ignored: this kind is always pointed straight down.
        EXPECT_EQ(m->direction, 256);
        EXPECT_EQ(m->impactAngle, -1);
        if (c.shot) ShotAt(m->x, m->y, 1);
        const short hpBefore = PlayerHp;
        double burstX = 0, burstY = 0;
        for (int i = 0; i < 60 && m->state != StateFree; ++i) {
            // The position is saved ahead of each frame, so after the loop it holds where the bomb
            // was when its last frame began. The grenades are measured from that point.
            burstX = m->x;
            burstY = m->y;
            Frame();
            if (m->state == StateActive) {
                EXPECT_EQ(m->x, 200) << "it falls straight down";
            }
        }
        ASSERT_EQ(m->state, StateFree);
        if (c.playerBelow) {
            EXPECT_LT(PlayerHp, hpBefore);
        }
        const std::vector<const EnemyBullet*> bullets = LiveBullets();
        ASSERT_EQ(bullets.size(), c.grenades);
        // The outer two lean 64 units, or 22.5 degrees, to the left and right of straight up. They
        // are fired before the middle one.
        const short angles[] = {704, 832, 768};
        for (size_t i = 0; i < bullets.size(); ++i) {
            const EnemyBullet* b = bullets[i];
            EXPECT_EQ(b->kind, 4);
            EXPECT_GE(b->slot, EnemyBulletBandStart[1]) << "band 1 first";
            EXPECT_EQ(b->spawnAngle, angles[i]) << "fired in this order";
            EXPECT_EQ(b->baseSpeed, 5.6);
            EXPECT_EQ(b->margin, 240);
            EXPECT_NEAR(b->originX, burstX + 10 * CosineTable[angles[i]], 1e-9);
            EXPECT_NEAR(b->originY, burstY + 10 * SineTable[angles[i]], 1e-9);
        }
    }
}

TEST_F(MissileRoutineTest, VolcanicBombTurnsToRockAndSplashesOnceThroughTheWaterLine) {
    struct Case {
        const char* name;
        bool water;
        bool waterGone;
        int splashes;
    } cases[] = {
        {"water line", true, false, 1},
        {"no water surface", false, false, 0},
        {"the water surface enemy is gone", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(3, 1);
        PlayerX = -2000;
        constexpr double WaterY = 300;
        if (c.water && !c.waterGone) {
            // Kind 22 has no routine in area 3: it stays where it is put.
            Enemy* surface = CreateEnemy(22 + 64 * 3, 0, 400, WaterY, 0, -1, -1, 0, 0);
            ASSERT_NE(surface, nullptr);
            WaterSurfaceSlot = surface->slot;
        }
        if (c.waterGone) {
            // A freed slot above the band's end mark keeps its last values.
            Enemy& gone = EnemyPool[EnemyPoolSize - 1];
            // The stale slot still holds the right water height, so the bomb has to look at the
            // slot's state, not just its y, to avoid a splash.
            gone.state = StateFree;
            gone.y = WaterY;
            WaterSurfaceSlot = EnemyPoolSize - 1;
        }
        Missile* m = CreateMissile(6, 0, 300, 200, 768);   // lobbed straight up
        ASSERT_NE(m, nullptr);
        // The water line at y 300 lies below the floor surface at 256, so the bomb could not get
        // there with terrain collision on.
        m->mapCollision = 0;
        Frame();
        // The launch speed is not one fixed value, so the test accepts a range and ties the upward
        // velocity to whatever speed was chosen.
        EXPECT_GE(m->speed, 4.8);
        EXPECT_LE(m->speed, 6.4);
        EXPECT_NEAR(m->velocityY, -m->speed, 1e-12);
        EXPECT_EQ(m->rotation, 768);
        int splashes = 0, rock = -1;
        for (int frame = 2; frame <= 200 && m->state == StateActive; ++frame) {
            const double before = m->y;
            Frame();
            if (m->state != StateActive) break;
            // Glowing frames 1-3 on even ages, then a rock from age 8 on.
            if (frame <= 8) {
                // The integer division gives picture 0 in frame 2, 1 in frames 3 and 4, 2 in
                // frames 5 and 6, and 3 in frames 7 and 8.
                EXPECT_EQ(m->frame, (frame - 1) / 2) << "frame " << frame;
            }
            if (frame == 9) {
                // One of three rock pictures is taken here and remembered, since it must not
                // change for the rest of the flight.
                rock = m->frame;
                EXPECT_GE(rock, 4);
                EXPECT_LE(rock, 6);
            }
            if (frame >= 9) {
                EXPECT_EQ(m->frame, rock);
                EXPECT_EQ(m->rotation, 0);
            }
            const std::vector<int> fresh = NewEffects(EffectAreaKind33);
            splashes += static_cast<int>(fresh.size());
            if (!fresh.empty()) {
                // The splash belongs to the frame in which the bomb passes from above the line to
                // on or below it. It starts at y 200 and rises first, so that happens once, on the
                // way down.
                EXPECT_LT(before, WaterY);
                EXPECT_GE(m->y, WaterY);
                EXPECT_EQ(EffectPool[fresh[0]].x, m->x);
                // The splash takes its x from the bomb, but its y is created as 0 rather than as
                // the height of the water.
                EXPECT_EQ(EffectPool[fresh[0]].y, 0);
                EXPECT_EQ(BandOfEffect(fresh[0]), 1);
            }
        }
        EXPECT_EQ(splashes, c.splashes);
    }
}

}  // namespace
