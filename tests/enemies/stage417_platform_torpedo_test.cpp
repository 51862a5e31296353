// The scaffold platform of stage 417 and the serpent's torpedo through whole
// game frames: the platform rising once the boss is counted out, or raised
// from the start on a later visit; the torpedo's two swings, its homing and
// its trail, and the rules for a torpedo started far off the view.
#include <gtest/gtest.h>

#include <cmath>

#include "state/progress.h"
#include "support/routine_harness.h"
#include "world/angles.h"
#include "world/effects.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int PlatformKind = 31;
constexpr int TorpedoKind = 9;
constexpr int SoundMissile = 29;
constexpr int SoundEnemyDeath2 = 24;

// The callers add 64 to the kind for kindCode. The player's place and the difficulty are fixed
// here, so a test varies just the object and where it starts.
RoutineSetup OnStage417(int kindCode, double x, double y) {
    RoutineSetup s;
    s.kindCode = kindCode;
    s.x = x;
    s.y = y;
    s.area = 5;
    s.stageId = 417;
    s.difficulty = 1;
    s.playerX = 200;
    s.playerY = 300;
    return s;
}

// The timer is refilled before each frame, so it can't run out in the longer loops and let a hit
// on the player disturb the run.
const RoutineFrame& Step(RoutineHarness& h) {
    PlayerInvulnerableTimer = 100;
    return h.RunFrame();
}

TEST(Stage417PlatformTest, RisesThirtyTwoPxAt1Point6OnceTheBossIsCountedOut) {
    RoutineHarness h;
    ASSERT_NE(h.Start(OnStage417(64 + PlatformKind, 448, 300)), nullptr);
    // Set after Start but before the first frame. At 2 the platform has to wait, and the drop to 1
    // further down releases it.
    BossCounter = 2;
    const RoutineFrame setup = Step(h);
    // Setup puts it 16 px below its start, 300 + 16 = 316, and the goal in work0 is 316 - 32 =
    // 284.
    EXPECT_EQ(setup.enemy.y, 316.0);
    EXPECT_EQ(setup.enemy.work0, 284.0) << "32 px higher";
    EXPECT_EQ(setup.enemy.solidType, SolidBlock);
    EXPECT_EQ(setup.enemy.boxHalfWidth, 112);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(Step(h).enemy.y, 316.0) << "it waits while the boss lives";
    BossCounter = 1;
    EXPECT_EQ(Step(h).enemy.phase, 1);
    int raisedAt = -1;
    // The frame that saw the counter drop changed just the phase. Frame 2 here stands one step up,
    // at 314.4, and frame 21 is 20 steps up, at 284. The limit of 40 lets a platform that never
    // arrives fail the check below instead of looping on.
    for (int frame = 1; frame <= 40 && raisedAt < 0; ++frame) {
        const RoutineFrame f = Step(h);
        if (f.enemy.phase == 2) {
            raisedAt = frame;
        } else if (frame >= 2) {
            EXPECT_NEAR(f.enemy.y, 316.0 - 1.6 * (frame - 1), 1e-9) << frame;
        }
    }
    EXPECT_EQ(raisedAt, 21) << "32 px at 1.6 a frame";
    EXPECT_EQ(h.Trace().back().enemy.y, 284.0);
}

TEST(Stage417PlatformTest, AfterTheVictoryItStartsRaised) {
    RoutineHarness h;
    ASSERT_NE(h.Start(OnStage417(64 + PlatformKind, 448, 300)), nullptr);
    // Flag and counter must be in place before the first frame, since that frame already has to
    // show the platform at 284 in phase 2, without a rise.
    SetAreaEventFlag(7);
    BossCounter = 0;
    const RoutineFrame f = Step(h);
    EXPECT_EQ(f.enemy.y, 284.0);
    EXPECT_EQ(f.enemy.phase, 2);
}

// The harness is started with an object that does nothing here, so the torpedo is alone in the
// missile list. The pointer is to the live missile, which changes with each frame; callers check
// it for null.
Missile* Torpedo(RoutineHarness& h, double x, double y, double direction) {
    h.Start(OnStage417(64 + 33, 100, 100));   // kind 33: nothing on stage 417
    return CreateMissile(TorpedoKind, 5, x, y, direction);
}

TEST(Stage417TorpedoTest, SwingsOneWayAndTheOtherAt4Point4ThenHomes) {
    RoutineHarness h;
    TurnSoundsOn();
    Missile* m = Torpedo(h, 600, 200, 512);
    ASSERT_NE(m, nullptr);
    TurnSoundsOn();
    const RoutineFrame setup = Step(h);
    ASSERT_EQ(setup.missiles.size(), 1u);
    EXPECT_TRUE(Sounded(setup, SoundMissile));
    EXPECT_EQ(setup.missiles[0].hitPoints, 128);
    EXPECT_EQ(setup.missiles[0].circleRadius[1], 8);
    EXPECT_EQ(setup.missiles[0].circleOffsetX[1], 8);
    const double first = setup.missiles[0].work0;
    const double second = setup.missiles[0].work1;
    // Both goals lie 64 units from the starting direction 512, and either side may come first.
    EXPECT_TRUE((first == 448 && second == 576) || (first == 576 && second == 448)) << first << " " << second;
    int secondAt = -1, homingAt = -1;
    for (int frame = 2; frame <= 60 && homingAt < 0; ++frame) {
        // A copy, because the frame moves the missile behind m.
        const Missile before = *m;
        const RoutineFrame f = Step(h);
        const Missile& now = f.missiles[0];
        if (now.phase == 1 && secondAt < 0) secondAt = frame;
        if (now.phase == 2) homingAt = frame;
        if (now.phase < 2) {
            const double moved = std::hypot(now.x - before.x, now.y - before.y);
            EXPECT_NEAR(moved, 4.4, 1e-9) << "at 4.4 while it swings, frame " << frame;
        }
    }
    // Frame 1 was the setup, so 64 / 8 = 8 turning frames end on frame 9, and 128 / 8 = 16 more on
    // frame 25.
    EXPECT_EQ(secondAt, 1 + 8) << "64 units at 8 a frame";
    EXPECT_EQ(homingAt, secondAt + 16) << "then 128 units back the other way";
    EXPECT_NEAR(h.Trace().back().missiles[0].work2, 12.8 / 1.4, 1e-6) << "its turn rate, BalanceSpeed(12.8, 2)";
    // Homing: the turn fades by half its 240th each frame.
    for (int i = 0; i < 10; ++i) Step(h);
    // The rate starts near 9.1429 and loses about 0.01905 a frame, which leaves about 8.9524 after
    // ten frames.
    const double rate = h.Trace().back().missiles[0].work2;
    EXPECT_NEAR(rate, 12.8 / 1.4 - 10 * (12.8 / 1.4 / 240) / 2, 1e-6);
}

TEST(Stage417TorpedoTest, LeavesATrailEveryThirdFrameOnTheView) {
    RoutineHarness h;
    Missile* m = Torpedo(h, 600, 200, 512);
    ASSERT_NE(m, nullptr);
    Step(h);
    int trails = 0;
    int firstAt = -1;
    // Trails are due on frames 4, 7, 10 and so on up to 31, which makes ten; a shorter loop would
    // miss the last.
    for (int frame = 2; frame <= 31; ++frame) {
        Step(h);
        bool fresh = false;   // a trail made in this frame is still New
        for (const Effect& e : EffectPool) fresh = fresh || (e.state == 1 && e.kind == EffectHomingTrail);
        if (fresh && firstAt < 0) firstAt = frame;
        trails += fresh ? 1 : 0;
    }
    EXPECT_EQ(firstAt, 4) << "at its age 3";
    EXPECT_EQ(trails, 10) << "one every third frame";
}

TEST(Stage417TorpedoTest, ATorpedoStartedFarOffTheViewIsFreedAtOnce) {
    // The limit is 320 px past 896, that is 1216: 1217 is freed in its first frame, 1196 is kept.
    for (double x : {896.0 + 320.0 + 1.0, 896.0 + 300.0}) {
        RoutineHarness h;
        ASSERT_NE(Torpedo(h, x, 200, 512), nullptr);
        EXPECT_EQ(Step(h).missiles.size(), x > 896.0 + 320.0 ? 0u : 1u) << x;
    }
}

TEST(Stage417TorpedoTest, ShotDownItBurstsWithItsSound) {
    RoutineHarness h;
    TurnSoundsOn();
    Missile* m = Torpedo(h, 600, 200, 512);
    ASSERT_NE(m, nullptr);
    TurnSoundsOn();
    Step(h);
    // The kill is set by hand after the setup frame, so the next frame runs the death itself:
    // missile gone, sound and effect all in that one frame.
    m->hitPoints = 0;
    m->state = StateDying;
    const RoutineFrame f = Step(h);
    EXPECT_EQ(f.missiles.size(), 0u);
    EXPECT_TRUE(Sounded(f, SoundEnemyDeath2));
    EXPECT_GT(f.effects, 0) << "a tiny explosion";
}

}  // namespace
