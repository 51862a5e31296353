// The collapse of the final base after its last boss (stage 523) and the
// escape run of stage 524 with its VTOL and cargo, through whole game frames.
#include <gtest/gtest.h>

#include <cmath>

#include "state/area_sprites.h"
#include "state/input.h"
#include "state/progress.h"
#include "state/sound.h"
#include "state/stage_flow.h"
#include "support/routine_harness.h"
#include "world/camera.h"
#include "world/angles.h"
#include "world/effects.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

// These codes name the enemies under test. CollapseCode goes into the harness setup, so its enemy
// is the one the harness starts and records. The other two are created by hand, after the
// controller.
constexpr int CollapseCode = 36;
constexpr int VtolCode = 30;
constexpr int CargoCode = 31;

// The stage number picks which half of the controller runs: 523 is the collapse, 524 the escape.
// The floor's top is at row 20 * 32 = y 640, 64 px below the player's start, and the map is 100 *
// 32 = 3200 px wide, so the player starts near its middle.
RoutineSetup Collapse(short stage) {
    RoutineSetup s;
    s.kindCode = CollapseCode;
    s.x = 0;
    s.y = 0;
    s.area = 6;
    s.stageId = stage;
    s.playerX = 1500;
    s.playerY = 576;
    s.floorRow = 20;
    s.mapWidth = 100;
    return s;
}

// This must be set before the VTOL's first active frame. Without the flag the VTOL frees itself in
// that frame, so both tests that need it call this before CreateEnemy.
void SetRescueFlag() { SetAreaEventFlag(6); }

// The difference between two counts is a net one: an effect ending in the same frame as another
// starts would cancel it out.
int CountEffects() {
    int n = 0;
    for (const Effect& e : EffectPool) n += e.state != StateFree ? 1 : 0;
    return n;
}

// A BossCounter of 2 keeps the controller's counter, its phase, at 0, while the value 1 used in
// the next tests lets it run. Filling the jet pack does not wait for the boss; heat, shake and the
// stage exit do.
TEST(BaseCollapseTest, NothingHappensWhileTheBossLives) {
    RoutineHarness h;
    Enemy* e = h.Start(Collapse(523));
    PlayerFuel = 3;
    BossCounter = 2;
    h.RunFrame();
    EXPECT_EQ(PlayerFuel, PlayerMaxFuel) << "the jet pack is filled";
    EXPECT_EQ(e->frame, -1);
    EXPECT_EQ(ScriptedInputMode, 0);
    h.RunFrames(200);
    EXPECT_EQ(e->phase, 0);
    EXPECT_EQ(PlayerHeat, 0);
    EXPECT_EQ(ShakeActive, 0);
    EXPECT_EQ(StageExitFlag, 0);
}

// The phase is the collapse's counter: 1 to 95 brings just the red pulse, 96 adds shake and
// blasts, 128 starts the fade, and 191 leaves the stage. It then jumps to 9999, which is why the
// checks inside the loop exclude that value.
TEST(BaseCollapseTest, AfterTheLastBossItShakesFromFrame96FadesFrom128AndLeavesFor524) {
    RoutineHarness h;
    Enemy* e = h.Start(Collapse(523));
    TurnSoundsOn();
    BossCounter = 1;   // a restart after the boss: it is gone from the first frame
    int firstShake = -1, firstFade = -1, exitCounter = -1;
    short lastCounter = 0;
    std::vector<int> blasts;
    for (int f = 1; f <= 300 && exitCounter < 0; ++f) {
        // With the cooldowns cleared before the frame, a blast sound played shortly before cannot
        // keep a later one out of the record.
        for (short& c : SoundCooldowns) c = 0;
        const short fadeBefore = FadeAlpha;
        const int effectsBefore = CountEffects();
        const RoutineFrame& fr = h.RunFrame();
        if (firstShake < 0 && ShakeActive == 1) firstShake = e->phase;
        if (firstFade < 0 && e->phase > 0 && FadeAlpha > fadeBefore) firstFade = e->phase;
        if (e->phase >= 96 && e->phase < 9999) {
            EXPECT_EQ(ShakeDuration, 4);
            // The recorded age has already been raised by the frame, so the routine worked with
            // one less. A recorded age of 100 means it saw 99, which divides by 3, and a burst is
            // due. The comparison below works both ways: new effects in a burst frame, no growth
            // in the two between.
            const bool burst = (fr.enemy.age - 1) % 3 == 0;
            EXPECT_EQ(CountEffects() > effectsBefore, burst) << "counter " << e->phase;
            // Two sounds in the same frame would be stored in number order, not in the order
            // played.
            for (int s : {22, 23, 24}) {
                if (Sounded(fr, s)) blasts.push_back(s);
            }
        }
        if (e->phase >= 128 && e->phase < 9999) {
            EXPECT_EQ(StageTransitionCounter, -1) << "held while fading";
            // The cap matters in the last step: 63 frames bring the alpha to 252, and the 64th
            // would make it 256.
            EXPECT_EQ(FadeAlpha, std::min(fadeBefore + 4, 255));
        }
        if (e->phase > 0 && e->phase < 9999) {
            EXPECT_GE(e->timer, 64);
            EXPECT_LE(e->timer, 128);
        }
        // In the exit frame the phase already reads 9999, so that frame's counter is rebuilt from
        // the one before it: 190 + 1 = 191. For this lastCounter has to be updated after the test,
        // not before it.
        if (StageExitFlag == 1) exitCounter = lastCounter + 1;
        lastCounter = e->phase;
    }
    EXPECT_EQ(firstShake, 96);
    EXPECT_EQ(firstFade, 128);
    EXPECT_EQ(exitCounter, 128 + 63) << "255 reached in the 64th fading frame";
    EXPECT_EQ(NextStageId, 524);
    EXPECT_EQ(StageTransitionCounter, 159);
    EXPECT_EQ(e->phase, 9999);
    // Stops the test here if too few blasts were heard, since the next lines index the first four.
    ASSERT_GE(blasts.size(), 4u);
    EXPECT_EQ(blasts[0], 23);
    EXPECT_EQ(blasts[1], 24);
    EXPECT_EQ(blasts[2], 23);
    EXPECT_EQ(blasts[3], 22);
}

// The timer holds the strength of the pulse. It moves by one a frame and stays one extra frame at
// either end, so a full swing takes 130 frames and pulse[130] equals pulse[0].
TEST(BaseCollapseTest, TheRedPulseSwingsBetween64And128) {
    RoutineHarness h;
    h.Start(Collapse(523));
    BossCounter = 1;
    Enemy* e = h.Record();
    std::vector<int> pulse;   // by the counter's value
    for (int f = 0; f < 200; ++f) {
        h.RunFrame();
        // Frames before the counter starts are left out, so that pulse[i] belongs to counter i +
        // 1.
        if (e->phase == 0) continue;
        pulse.push_back(e->timer);
        // The player's own cooling takes one off in the same frame.
        EXPECT_EQ(PlayerHeat, e->timer - 1);
    }
    ASSERT_GT(pulse.size(), 140u);
    // From 0 it is raised to 64, climbs to 128, holds there for a frame, and back.
    EXPECT_EQ(pulse[0], 64) << "counter 1";
    // The climb from 64 at index 0 takes 64 steps to 128 at index 64. After the held frame the
    // fall starts with 127 at index 66 and is back at 64 after 63 more steps, at index 129.
    EXPECT_EQ(pulse[1], 65);
    EXPECT_EQ(pulse[64], 128);
    EXPECT_EQ(pulse[65], 128);
    EXPECT_EQ(pulse[66], 127);
    EXPECT_EQ(pulse[129], 64);
    EXPECT_EQ(pulse[130], 64);
    EXPECT_EQ(pulse[131], 65);
}

// Both columns grow evenly with the level: the front is 1952 + 192 * level and the speed 2.95 +
// 1.77 * level. Level 2 gives 1952 + 384 = 2336 and 2.95 + 3.54 = 6.49.
TEST(EscapeRunTest, TheWaveStartsAndRunsByTheSpeedLevel) {
    struct Case {
        short level;
        double front;
        double speed;
    } const cases[] = {{0, 1952, 2.95}, {5, 2912, 11.8}, {2, 2336, 6.49}};
    for (const Case& c : cases) {
        RoutineHarness h;
        Enemy* e = h.Start(Collapse(524));
        // This has to be in place before the first frames, because the front and speed checked
        // after two frames come from it.
        PlayerSpeedLevel = c.level;
        h.RunFrames(2);
        SCOPED_TRACE(testing::Message() << "speed level " << c.level);
        EXPECT_EQ(ScriptedInputMode, 1);
        EXPECT_EQ(PlayerX, 1500 + 96.0) << "moved on once";
        EXPECT_NEAR(e->work1, c.speed, 1e-9);
        // No VTOL, no run yet: the player stands and the wave waits.
        EXPECT_EQ(ScriptedButtons[0], 0);
        // The shared stage value is 200 more than the front itself, so level 0 starts at 2152.
        // Other enemies of the stage compare themselves with this value.
        EXPECT_NEAR(StageWorkReal[2], c.front + 200, 1e-9);
        // The value 2 is the signal that the run may start. Here the test writes it; in the VTOL
        // tests below it appears without the test's help.
        StageWork[0] = 2;
        h.RunFrames(10);
        EXPECT_EQ(ScriptedButtons[0], 999) << "the player runs left";
        EXPECT_NEAR(StageWorkReal[2], c.front - 10 * c.speed + 200, 1e-6) << "the wave front moves by its speed";
        // Only twelve frames have passed, so the counter was not stepped up to 96 from 0: the
        // escape begins at the value where the collapse starts to shake.
        EXPECT_EQ(e->phase, 96);
        EXPECT_EQ(ShakeActive, 1);
    }
}

// The take-off point is 128 + maxFuel * 16 / 3. A tank of 30 gives 128 + 160 = 288 and one of 180
// gives 128 + 960 = 1088, so a bigger tank lets the player take off further from the left edge.
TEST(EscapeRunTest, TheJetPackStartsLeftOfAPointSetByTheFuel) {
    struct Case {
        short maxFuel;
        double takeOff;
    } const cases[] = {{30, 288}, {180, 1088}, {90, 608}};
    for (const Case& c : cases) {
        RoutineHarness h;
        h.Start(Collapse(524));
        PlayerMaxFuel = c.maxFuel;
        h.RunFrame();
        StageWork[0] = 2;
        SCOPED_TRACE(testing::Message() << "fuel " << c.maxFuel);
        // The point is compared with the player's circle 2 and not with PlayerX, so the circle's
        // offset is taken off to place the circle itself: first 4 px right of the point, then 1 px
        // left of it.
        PlayerX = c.takeOff - PlayerCircleDx[2] + 4;
        PlayerY = 576;
        h.RunFrame();
        EXPECT_EQ(ScriptedButtons[6], 0) << "right of the point";
        ScriptedButtons[0] = 0;
        PlayerX = c.takeOff - PlayerCircleDx[2] - 1;
        h.RunFrame();
        EXPECT_EQ(ScriptedButtons[6], 1) << "just left of it";
        h.RunFrame();
        EXPECT_EQ(ScriptedButtons[6], 2) << "one more every frame left of it";
        // Held like a real key: it stops at 9999 instead of running past the
        // counter's range, where it would read as released.
        ScriptedButtons[6] = 9998;
        h.RunFrames(3);
        EXPECT_EQ(ScriptedButtons[6], 9999);
    }
}

// The second argument of CreateEnemy picks the cargo's form. From the same y of 560, form 0
// settles 14 px higher and form 1 16 px lower, and the passing wave destroys form 0 alone.
TEST(EscapeVtolTest, WithoutTheRescueTheVtolIsGoneAndTheCargoBlowsUpAsTheWavePasses) {
    RoutineHarness h;
    h.Start(Collapse(524));
    Enemy* vtol = CreateEnemy(VtolCode, 0, 1200, 500, 0, -1, -1, 0, 0);
    Enemy* crate = CreateEnemy(CargoCode, 0, 1000, 560, 0, -1, -1, 0, 0);
    Enemy* platform = CreateEnemy(CargoCode, 1, 1100, 560, 0, -1, -1, 0, 0);
    h.RunFrames(2);
    EXPECT_EQ(vtol->state, StateFree) << "gone in its first active frame";
    EXPECT_EQ(StageWork[0], 2);
    EXPECT_EQ(crate->y, 546.0);
    EXPECT_EQ(platform->y, 576.0);
    // The wave front + 200 reaches the crate at x 1000: from 2152 at 2.95 px a frame.
    int blown = -1;
    // The wave has 2152 - 1000 = 1152 px to go, which at 2.95 px takes about 391 frames, well
    // inside the limit of 500. The tolerance below allows for two frames of its travel.
    for (int f = 1; f <= 500 && blown < 0; ++f) {
        h.RunFrame();
        if (crate->state == StateFree) blown = f;
    }
    ASSERT_GT(blown, 0);
    EXPECT_NEAR(StageWorkReal[2], 1000, 2.95 * 2);
    EXPECT_EQ(platform->state, StateActive) << "the platform stays";
}

// The VTOL's phase goes from 0 descending to 1 braking, 2 waiting and 3 leaving. The loop notes
// the first frame of each later phase, and the checks after it compare the distances between those
// frames.
TEST(EscapeVtolTest, WithTheRescueTheVtolComesDownWaitsAndLiftsTheCargo) {
    RoutineHarness h;
    h.Start(Collapse(524));
    TurnSoundsOn();
    SetRescueFlag();
    Enemy* vtol = CreateEnemy(VtolCode, 0, 1237, 300, 0, -1, -1, 0, 0);
    Enemy* crate = CreateEnemy(CargoCode, 0, 1200, 260, 0, -1, -1, 0, 0);
    h.RunFrame();
    ASSERT_EQ(vtol->state, StateActive);
    EXPECT_EQ(vtol->x, 1200.0);
    EXPECT_EQ(vtol->y, 12.0) << "288 px above its map place";
    EXPECT_EQ(vtol->partCountA, 1);
    EXPECT_EQ(vtol->partCountB, 2);
    EXPECT_EQ(vtol->facing, 3);
    int braking = -1, waiting = -1, leaving = -1, runStart = -1;
    double crateOffsetY = 0;
    for (int f = 1; f <= 400 && leaving < 0; ++f) {
        const double y = vtol->y;
        const short phase = vtol->phase;
        const RoutineFrame& fr = h.RunFrame();
        // Frames in which the phase changes are left out, because braking may already have altered
        // the step. The first frame after the setup does not move it either.
        if (phase == 0 && vtol->phase == 0) {
            EXPECT_NEAR(vtol->y - y, f == 1 ? 0 : 2.4, 1e-9) << "descending frame " << f;
        }
        if (braking < 0 && vtol->phase == 1) braking = f;
        if (waiting < 0 && vtol->phase == 2) {
            waiting = f;
            // The crate's offset is taken while the VTOL is at rest, as the reference for the ride
            // at the end.
            crateOffsetY = crate->y - vtol->y;
        }
        if (runStart < 0 && ScriptedButtons[0] == 999) runStart = f;
        if (leaving < 0 && vtol->phase == 3) {
            leaving = f;
            EXPECT_TRUE(Sounded(fr, 46)) << "the jet sound as it leaves";
        }
    }
    ASSERT_GT(braking, 0);
    EXPECT_GE(vtol->y, 220.0);
    EXPECT_EQ(waiting - braking, 120) << "2.4 down to 0 by 0.02 a frame";
    // The controller, earlier in the frame, sees the VTOL at rest in the next one.
    EXPECT_EQ(runStart, waiting + 1) << "the run starts when the VTOL rests";
    EXPECT_EQ(leaving - waiting, 33) << "it leaves when the wait passes 32";
    // A full turn is 1024 units with 256 pointing down and 768 up, so 640 lies halfway between
    // left and up.
    EXPECT_EQ(vtol->moveAngle, 640.0);
    // Reaching 8 by 0.08 a frame takes 100 frames, so a shorter run would find the VTOL still
    // speeding up.
    h.RunFrames(100);
    EXPECT_EQ(vtol->speed, 8.0) << "up to 8 by 0.08 a frame";
    EXPECT_LT(vtol->y, 220.0);
    EXPECT_NEAR(crate->y - vtol->y, crateOffsetY, 2.0 + 1e-9) << "the cargo rides with the VTOL, shaking";
    EXPECT_EQ(crate->work2, 2.0);
}

// The flame has two picture ranges, 5-7 up to and during the wait and 9-11 from the moment of
// leaving, with a jump over 8 between them.
TEST(EscapeVtolTest, TheNozzleTurnsWhileItWaitsAndTheFlameFlickersThenBurnsHotterOnTheWayOut) {
    RoutineHarness h;
    h.Start(Collapse(524));
    SetRescueFlag();
    Enemy* vtol = CreateEnemy(VtolCode, 0, 1237, 300, 0, -1, -1, 0, 0);
    h.RunFrames(2);
    // The parts are made in the VTOL's setup. Their list entries are slot numbers, so the count is
    // checked before they are used to index the pool.
    ASSERT_EQ(vtol->partCountB, 2);
    const EnemyPart& flame = EnemyPartPool[vtol->partListB[0]];
    const EnemyPart& nozzle = EnemyPartPool[vtol->partListB[1]];
    const EnemyPart& body = EnemyPartPool[vtol->partListA[0]];
    EXPECT_EQ(body.radius, 96.0);
    EXPECT_EQ(nozzle.radius, 64.0);
    EXPECT_EQ(flame.radius, 128.0);
    EXPECT_EQ(flame.blendMode, BlendAdditive);
    EXPECT_EQ(flame.blendAmount, 128);
    EXPECT_EQ(flame.parent, vtol->partListB[1]) << "the flame hangs on the nozzle";
    int previousFrame = flame.frame;
    bool sawWaitTurn = false;
    for (int f = 0; f < 400 && vtol->phase < 3; ++f) {
        const double nozzleAngle = nozzle.angle;
        h.RunFrame();
        if (vtol->phase < 3) {
            EXPECT_GE(flame.frame, 5);
            EXPECT_LE(flame.frame, 7) << "flickering 5-7 while the VTOL has not left";
            EXPECT_LE(std::abs(flame.frame - previousFrame), 1);
        } else {
            EXPECT_GE(flame.frame, 9) << "it jumps to the hot flame as the VTOL leaves";
        }
        previousFrame = flame.frame;
        // List B entry 0 is updated before its parent, entry 1: a frame behind it.
        EXPECT_EQ(flame.angle, nozzleAngle) << "with its parent's angle";
        if (vtol->phase == 2 && nozzleAngle != 128) {
            // From 256 to 128 at 4 a frame is 32 frames, which just fits into the wait of 33. The
            // nozzle is therefore in place when the VTOL leaves.
            EXPECT_NEAR(std::fabs(AngleDiff(nozzle.angle, nozzleAngle)), 4.0, 1e-9) << "4 a frame toward 128";
            sawWaitTurn = true;
        }
        if (vtol->phase < 2) {
            EXPECT_EQ(nozzle.angle, 256.0) << "it turns only while the VTOL waits";
        }
    }
    // The turning check sits behind a condition, so without this the test would also pass if the
    // nozzle had not turned during the wait.
    EXPECT_TRUE(sawWaitTurn);
    EXPECT_EQ(nozzle.angle, 128.0);
    for (int f = 0; f < 30; ++f) {
        h.RunFrame();
        EXPECT_GE(flame.frame, 9);
        EXPECT_LE(flame.frame, 11) << "9-11 on the way out";
    }
}

}  // namespace
