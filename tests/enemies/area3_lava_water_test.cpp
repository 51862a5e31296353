// The lava and water kinds of area 3 through whole game frames: the volcano
// vent, the bobbing water line, the leaping mine with its spawner and the
// falling shrapnel of its burst.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "state/difficulty.h"
#include "state/input.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/routine_harness.h"
#include "world/angles.h"
#include "world/effects.h"
#include "world/items.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

// Start takes a kind code made of a band plus a kind number, for example 64 + 21 = 85 for the
// mine's spawner and 128 + 21 = 149 for the mine itself. The enemy record keeps the bare kind,
// which is why the pool searches below compare with MineKind alone.
constexpr int Band1 = 64;
constexpr int Band2 = 128;
constexpr int VentKind = 16;
constexpr int WaterKind = 20;
constexpr int MineKind = 21;
// Kind numbers are counted separately for enemies, missiles, enemy bullets and effects, so 16 is
// the vent among enemies and the shrapnel among bullets.
constexpr int ShrapnelKind = 16;
constexpr int BombMissileKind = 6;
constexpr int LavaEffect = 30;
constexpr int SplashEffect = 33;
constexpr int BurstEffect = 2;
constexpr int SoundEnemyDeath2 = 24;

// The player stands at x 100, well away from the enemies most tests put at 448, so nothing touches
// him unless a test moves him there.
RoutineSetup InArea3(int kindCode, double x, double y, short difficulty = 1, short param = 0, int angle = 0) {
    RoutineSetup s;
    s.kindCode = kindCode;
    s.param = param;
    s.x = x;
    s.y = y;
    s.angle = angle;
    s.area = 3;
    s.stageId = 202;
    s.difficulty = difficulty;
    s.playerX = 100.0;
    s.playerY = 380.0;
    s.floorRow = 13;
    return s;
}

// The player stays where he was put and is never hurt by accident.
const RoutineFrame& Step(RoutineHarness& h) {
    // The timer is refilled before each frame so that it cannot run out in a long test. Scripted
    // input is on only while the frame runs, so a test that wants the player to be hurt calls
    // RunFrame itself and clears both values first.
    PlayerInvulnerableTimer = 100;
    ScriptedInputMode = 1;
    const RoutineFrame& f = h.RunFrame();
    ScriptedInputMode = 0;
    return f;
}

// Effects made since the last call, by kind.
class EffectWatch {
public:
    // Taking a snapshot at once keeps effects that already exist from being reported as new.
    EffectWatch() { Take(); }
    // Returns copies of the effects in slots that were free at the last Take. It does not move the
    // snapshot, so a second call without Take reports the same effects again. Only occupancy is
    // compared: a slot freed and filled again between two Takes counts as old, so a loop that
    // counts effects has to call Take every frame.
    std::vector<Effect> NewOfKind(int kind) {
        std::vector<Effect> out;
        for (int i = 0; i < EffectPoolSize; ++i) {
            if (EffectPool[i].state != StateFree && !live_[i] && EffectPool[i].kind == kind) out.push_back(EffectPool[i]);
        }
        return out;
    }
    void Take() {
        for (int i = 0; i < EffectPoolSize; ++i) live_[i] = EffectPool[i].state != StateFree;
    }

private:
    bool live_[EffectPoolSize] = {};
};

// A missile has age 1 only in the frame it was made, so each one is counted once if the caller
// looks at every frame.
std::vector<Missile> NewMissiles(const RoutineFrame& f) {
    std::vector<Missile> out;
    for (const Missile& m : f.missiles) {
        if (m.age == 1) out.push_back(m);
    }
    return out;
}

// ---- Volcano vent ----------------------------------------------------------------

struct VentTiming {
    // The spray lasts a quarter of the interval, rounded down: 390 / 4 gives 97 and 341 / 4 gives
    // 85.
    short difficulty;
    int interval, spray;
};
constexpr VentTiming VentTimings[] = {{0, 390, 97}, {1, 341, 85}, {2, 292, 73}, {3, 244, 61}};

TEST(Area3VolcanoVentTest, ItHurtsByContactOnlyAndTakesItsIntervalFromTheBalance) {
    for (const VentTiming& c : VentTimings) {
        SCOPED_TRACE(c.difficulty);
        RoutineHarness h;
        ASSERT_NE(h.Start(InArea3(Band1 + VentKind, 448, 300, c.difficulty)), nullptr);
        const RoutineFrame& f = Step(h);
        EXPECT_EQ(f.enemy.state, StateActive);
        EXPECT_EQ(f.enemy.radius, 32.0);
        EXPECT_EQ(f.enemy.hitMode, HitContactOnly);
        EXPECT_EQ(f.enemy.collidable, 1);
        EXPECT_EQ(f.enemy.contactDamage, 100);
        EXPECT_EQ(f.enemy.circleRadius[0], 15);
        EXPECT_EQ(f.enemy.circleOffsetX[0], 14);
        EXPECT_EQ(f.enemy.circleOffsetY[0], 0);
        // timer2 holds the length of the bomb phase: the eruption test below sees the vent return
        // to phase 0 exactly 64 frames after the spray ends.
        EXPECT_EQ(f.enemy.timer2, 64);
        EXPECT_EQ(f.enemy.timer3, c.interval);
        EXPECT_EQ(f.enemy.timer4, c.spray);
        EXPECT_EQ(f.enemy.activationMarginX, -1.0);
        EXPECT_EQ(f.enemy.activationMarginY, -1.0);
    }
    // The INSANE row while it is forced.
    RoutineHarness h;
    ASSERT_NE(h.Start(InArea3(Band1 + VentKind, 448, 300, 0)), nullptr);
    // The vent was set up with difficulty 0, whose own interval is 390, so 244 can only come from
    // the forced row. The flag has to be set before the first Step, because the vent reads its
    // interval in its setup frame.
    ForceInsaneBalance = 1;
    EXPECT_EQ(Step(h).enemy.timer3, 244);
}

// Phase 0 waits, phase 1 sprays lava and phase 2 throws bombs. The interval runs from one
// eruption's start to the next, not from the end of the last. On difficulty 3 the spray starts in
// frame 245, the bombs in 245 + 61 = 306, the wait in 306 + 64 = 370, and the next spray in 245 +
// 244 = 489.
TEST(Area3VolcanoVentTest, AnEruptionSpraysLavaEveryFourFramesThenThrowsTenBombsEverySixOnEveryDifficulty) {
    for (const VentTiming& c : VentTimings) {
        SCOPED_TRACE(c.difficulty);
        RoutineHarness h;
        // A full circle is 1024 units and y grows downwards, so 768 points straight up. The spread
        // of 96 units to either side is just under 34 degrees.
        constexpr int Up = 768;
        ASSERT_NE(h.Start(InArea3(Band1 + VentKind, 448, 300, c.difficulty, 0, Up)), nullptr);
        EffectWatch watch;
        std::vector<int> lavaFrames, bombFrames, phaseOneFrames, phaseTwoFrames, phaseZeroFrames;
        short lastPhase = 0;
        // The second eruption starts in frame 2 * interval + 1, so the run ends nine frames into
        // it, enough to see its lava at 4 and 8 frames.
        const int frames = 2 * c.interval + 10;
        for (int n = 1; n <= frames; ++n) {
            const RoutineFrame& f = Step(h);
            for (const Effect& e : watch.NewOfKind(LavaEffect)) {
                lavaFrames.push_back(n);
                // Made at the spout 26 px up the vent, it has flown one step.
                EXPECT_NEAR(std::hypot(e.x - 448.0, e.y - (300.0 - 26.0)), 2.8, 0.05);
                EXPECT_EQ(e.speed, 2.8);
                EXPECT_GE(e.direction, Up - 96);
                EXPECT_LE(e.direction, Up + 96);
            }
            watch.Take();
            for (const Missile& m : NewMissiles(f)) {
                if (m.kind != BombMissileKind) continue;
                bombFrames.push_back(n);
                EXPECT_GE(m.direction, Up - 96.0);
                EXPECT_LE(m.direction, Up + 96.0);
            }
            // Only changes of phase are recorded, so each list holds the frames in which a phase
            // was entered. The opening wait is not listed, since lastPhase starts at 0.
            if (f.enemy.phase != lastPhase) {
                (f.enemy.phase == 1 ? phaseOneFrames : f.enemy.phase == 2 ? phaseTwoFrames : phaseZeroFrames)
                    .push_back(n);
            }
            lastPhase = f.enemy.phase;
        }
        // Frame 1 is the setup; the age then reaches the interval in frame interval + 1.
        const int start = c.interval + 1;
        ASSERT_EQ(phaseOneFrames, (std::vector<int>{start, start + c.interval}));
        ASSERT_EQ(phaseTwoFrames.size(), 1u);
        EXPECT_EQ(phaseTwoFrames[0], start + c.spray);
        ASSERT_EQ(phaseZeroFrames.size(), 1u);
        EXPECT_EQ(phaseZeroFrames[0], start + c.spray + 64);
        std::vector<int> lava, bombs;
        // Times count from the start of the spray, so a spray of 61 frames gives 15 lava drops, at
        // 4, 8 and so on up to 60.
        for (int t = 4; t <= c.spray; t += 4) lava.push_back(start + t);
        // The tenth bomb comes at 60. An eleventh would be due at 66, after the 64 frames of the
        // phase are over.
        for (int t = 6; t <= 60; t += 6) bombs.push_back(start + c.spray + t);
        for (int t = 4; start + c.interval + t <= frames; t += 4) lava.push_back(start + c.interval + t);
        EXPECT_EQ(lavaFrames, lava);
        EXPECT_EQ(bombFrames, bombs);
        EXPECT_EQ(bombs.size(), 10u);
    }
}

// The phases have to keep running off the view while lava and bombs are held back. On difficulty 3
// the spray covers frames 245 to 305 and the bombs 306 to 369, so 400 frames show both.
TEST(Area3VolcanoVentTest, OffTheViewItEruptsSilentlyAndNeverDies) {
    RoutineHarness h;
    ASSERT_NE(h.Start(InArea3(Band1 + VentKind, 2000, 300, 3)), nullptr);
    EffectWatch watch;
    int lava = 0, bombs = 0;
    bool sprayed = false, bombed = false;
    for (int n = 1; n <= 400; ++n) {
        const RoutineFrame& f = Step(h);
        lava += static_cast<int>(watch.NewOfKind(LavaEffect).size());
        watch.Take();
        bombs += static_cast<int>(NewMissiles(f).size());
        sprayed = sprayed || f.enemy.phase == 1;
        bombed = bombed || f.enemy.phase == 2;
        ASSERT_EQ(f.enemy.state, StateActive);
    }
    EXPECT_TRUE(sprayed);
    EXPECT_TRUE(bombed);
    EXPECT_EQ(lava, 0);
    EXPECT_EQ(bombs, 0);
    // Brought onto the view in the middle of the next spray, it sprays at once.
    Enemy* vent = h.Record();
    while (vent->phase != 1) Step(h);
    // Lava comes every fourth frame of a spray, so the four steps below are sure to include one
    // release. The snapshot is still the one from frame 400, and off the view nothing was added to
    // it since.
    vent->x = 448;
    Step(h);
    Step(h);
    Step(h);
    Step(h);
    EXPECT_GE(watch.NewOfKind(LavaEffect).size(), 1u);
}

TEST(Area3VolcanoVentTest, AnIntervalShorterThanTheEruptionRestartsTheSprayWhileBombsFly) {
    RoutineHarness h;
    ASSERT_NE(h.Start(InArea3(Band1 + VentKind, 448, 300, 3)), nullptr);
    // The change must come between Start and the first Step, which reads the interval. A whole
    // eruption needs 18 + 64 = 82 frames, so an interval of 73 cuts the bomb phase nine frames
    // short.
    BalanceTable[3][2] = 300;   // 73 frames: 18 of spray, then bombs cut short
    Step(h);
    EXPECT_EQ(h.Record()->timer3, 73);
    EXPECT_EQ(h.Record()->timer4, 18);
    int restartsInBombs = 0;
    short last = 0;
    for (int n = 0; n < 300; ++n) {
        const RoutineFrame& f = Step(h);
        // A direct step from phase 2 to phase 1 means the new eruption began without passing
        // through the wait of phase 0.
        if (last == 2 && f.enemy.phase == 1) ++restartsInBombs;
        last = f.enemy.phase;
    }
    EXPECT_GE(restartsInBombs, 2);
}

TEST(Area3VolcanoVentTest, ItsPictureStepsOnEveryFifthFrameOfTheGame) {
    RoutineHarness h;
    ASSERT_NE(h.Start(InArea3(Band1 + VentKind, 448, 300)), nullptr);
    short last = Step(h).enemy.frame;
    for (int n = 0; n < 40; ++n) {
        // The counter is read before the frame runs, because that is the value the vent sees. The
        // picture follows the game's counter and not the vent's age, so vents placed at different
        // times would still change pictures in the same frames.
        const int counter = FrameCounter;
        const RoutineFrame& f = Step(h);
        EXPECT_EQ(f.enemy.frame, counter % 5 == 0 ? (last + 1) % 4 : last) << counter;
        last = f.enemy.frame;
    }
}

// ---- Water surface ----------------------------------------------------------------

TEST(Area3WaterSurfaceTest, ItBobsAroundWhereItWasPlacedAndPublishesItsHeight) {
    RoutineHarness h;
    Enemy* water = h.Start(InArea3(WaterKind, 448, 300));
    ASSERT_NE(water, nullptr);
    const RoutineFrame& first = Step(h);
    // The slot is published so that other objects can find the water. A negative value means there
    // is none, which the last test relies on.
    EXPECT_EQ(WaterSurfaceSlot, water->slot);
    EXPECT_EQ(first.enemy.frame, -1);
    EXPECT_EQ(first.enemy.hitMode, HitNone);
    EXPECT_EQ(first.enemy.collidable, 0);
    EXPECT_EQ(first.enemy.activationMarginX, -1.0);
    double lowest = 1e9, highest = -1e9;
    // One bob takes 1024 / 3.2 = 320 frames, so 640 frames hold two. The swing grows by 1.6 a
    // frame and is full after 20, before the first peak at 80, so both extremes are reached at
    // full size.
    for (int n = 1; n <= 640; ++n) {
        const RoutineFrame& f = Step(h);
        const double amplitude = std::min(32.0, 1.6 * n);
        EXPECT_NEAR(f.enemy.work1, amplitude, 1e-9) << n;
        const double phase = std::fmod(3.2 * n, 1024.0);
        EXPECT_NEAR(f.enemy.work2, phase, 1e-6) << n;
        // The table index is the phase cut down to a whole number, so 3.2 reads entry 3. The
        // record's own phase is used here because a tiny rounding difference near a whole number
        // would pick the neighbouring entry.
        EXPECT_NEAR(f.enemy.y, 300.0 + SineTable[static_cast<int>(f.enemy.work2)] * amplitude, 1e-9) << n;
        EXPECT_EQ(StageWorkReal[0], f.enemy.y);
        lowest = std::min(lowest, f.enemy.y);
        highest = std::max(highest, f.enemy.y);
    }
    // As y grows downwards, the highest value is the lowest point of the line on the screen.
    EXPECT_NEAR(highest, 332.0, 0.1);
    EXPECT_NEAR(lowest, 268.0, 0.1);
}

// A splash needs the feet strictly on one side before and on the line or beyond it now. That is
// why arriving exactly on the line counts, while resting there from one frame to the next does
// not.
TEST(Area3WaterSurfaceTest, ThePlayerCrossingTheLineSplashesOnceEachWayAndStandingOnItDoesNot) {
    struct Case {
        const char* what;
        // Negative values are above the line, positive ones below it.
        double feetBefore, feetNow;   // relative to the line
        int splashes;
    } const cases[] = {
        {"falling in", -3.0, 2.0, 1},  {"landing exactly on it", -3.0, 0.0, 1}, {"jumping out", 3.0, -2.0, 1},
        {"rising to it", 3.0, 0.0, 1}, {"standing on it", 0.0, 0.0, 0},         {"staying under", 4.0, 2.0, 0},
        {"staying above", -4.0, -1.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoutineHarness h;
        Enemy* water = h.Start(InArea3(Band1 + WaterKind, 448, 300));
        ASSERT_NE(water, nullptr);
        Step(h);
        // The line's height in the next frame, before the player moves.
        const double line = 300.0 + SineTable[3] * 1.6;
        // PlayerY is not the height of his feet, so PlayerBoxBottom is taken off to put the feet
        // at the wanted distance. Both the previous and the present position are set by hand,
        // since the water compares the two.
        PlayerPrevY = line + c.feetBefore - PlayerBoxBottom;
        PlayerY = line + c.feetNow - PlayerBoxBottom;
        EffectWatch watch;
        Step(h);
        // If the line were elsewhere, the distances in the table would mean nothing, so its height
        // is confirmed before the splashes are counted.
        ASSERT_NEAR(water->y, line, 1e-9);
        const std::vector<Effect> splashes = watch.NewOfKind(SplashEffect);
        ASSERT_EQ(static_cast<int>(splashes.size()), c.splashes);
        for (const Effect& e : splashes) EXPECT_EQ(e.x, PlayerX);
    }
}

// ---- Leaping mine ----------------------------------------------------------------

TEST(Area3LeapingMineTest, TheSpawnerReleasesAMineAtTheWaterLineInTheFrameAfterItsInterval) {
    for (short param = 0; param <= 3; ++param) {
        for (short difficulty = 0; difficulty <= 3; ++difficulty) {
            SCOPED_TRACE(testing::Message() << "param " << param << " difficulty " << difficulty);
            RoutineHarness h;
            Enemy* spawner = h.Start(InArea3(Band1 + MineKind, 448, 350, difficulty, param));
            ASSERT_NE(spawner, nullptr);
            const int factor[] = {2500, 2000, 1500, 1000};
            // The longest wait is 5 * 32 * 2.5 = 400 frames, for param 0 on difficulty 0, and the
            // shortest is 2 * 32 = 64, for param 3 on difficulty 3.
            const int interval = (5 - param) * 32 * factor[difficulty] / 1000;
            // No water exists in this harness, so the height it would publish is written by hand.
            StageWorkReal[0] = 333.0;
            const RoutineFrame& first = Step(h);
            EXPECT_EQ(first.enemy.frame, -1);
            EXPECT_EQ(first.enemy.timer3, interval);
            EXPECT_EQ(first.enemy.hitMode, HitNone);
            std::vector<int> created;
            int minesBefore = 0;
            for (int n = 2; n <= 2 * interval + 3; ++n) {
                Step(h);
                int mines = 0;
                for (const Enemy& e : EnemyPool) {
                    if (e.state != StateFree && e.kind == MineKind && &e != spawner) {
                        ++mines;
                        // Age 1 picks out a mine made in this very frame, before it has travelled
                        // from its starting point.
                        if (e.age == 1) {
                            EXPECT_EQ(e.x, 448.0);
                            EXPECT_LE(e.y, 333.0);
                            EXPECT_EQ(e.angle, 768);
                            EXPECT_EQ(e.slot / 192 == 2 || (e.slot >= 384 && e.slot < 576), true) << "band 2";
                        }
                    }
                }
                // A rise in the count marks a release. It would be missed if an older mine
                // vanished in the same frame, so lifetimes matter when the intervals are changed.
                if (mines > minesBefore) created.push_back(n);
                minesBefore = mines;
            }
            // The interval runs out in frame interval + 1; the mine comes in the next one.
            EXPECT_EQ(created, (std::vector<int>{interval + 2, 2 * interval + 2}));
        }
    }
}

// A missed release is not made up as soon as the point comes into view: the spawner starts a new
// wait instead of trying again each frame.
TEST(Area3LeapingMineTest, ASpawnerWhosePointIsOffTheViewLetsAWholeIntervalPass) {
    RoutineHarness h;
    Enemy* spawner = h.Start(InArea3(Band1 + MineKind, 448, 700, 3, 3));   // 32 px above lies below the view
    ASSERT_NE(spawner, nullptr);
    Step(h);
    const int interval = spawner->timer3;
    // A release would show in frame interval + 2, so three more frames are run to be sure that
    // none came.
    for (int n = 2; n <= interval + 5; ++n) Step(h);
    int mines = 0;
    for (const Enemy& e : EnemyPool) mines += e.state != StateFree && e.kind == MineKind && &e != spawner;
    EXPECT_EQ(mines, 0);
    EXPECT_EQ(spawner->phase, 0);
    // On the view at the next interval, it releases one.
    spawner->y = 400;
    // Together with the frames already run this reaches frame 2 * interval + 5, just past the
    // second release at 2 * interval + 2.
    for (int n = 0; n < interval; ++n) Step(h);
    mines = 0;
    for (const Enemy& e : EnemyPool) mines += e.state != StateFree && e.kind == MineKind && &e != spawner;
    EXPECT_EQ(mines, 1);
}

TEST(Area3LeapingMineTest, AMineLeapsSlowsAtTheTopAndBurstsInItsSixtyNinthActiveFrame) {
    struct Case {
        short difficulty;
        // Directions of the fragments in firing order: pairs placed evenly about 768, the outer
        // pair first, then the one straight up. The lower difficulties use 72 units to each side,
        // the higher ones 96 and 48.
        std::vector<int> angles;
    } const cases[] = {{0, {696, 840, 768}},
                       {1, {696, 840, 768}},
                       {2, {672, 864, 720, 816, 768}},
                       {3, {672, 864, 720, 816, 768}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        RoutineHarness h;
        Enemy* mine = h.Start(InArea3(Band2 + MineKind, 448, 400, c.difficulty, 4, 768));
        ASSERT_NE(mine, nullptr);
        // A water line for its splash to sit on.
        ASSERT_NE(CreateEnemy(WaterKind, 0, 448, 400, 0, -1, -1, 0, 0), nullptr);
        EffectWatch watch;
        const RoutineFrame& setup = Step(h);
        EXPECT_EQ(setup.enemy.hitPoints, 96);
        EXPECT_EQ(setup.enemy.maxHitPoints, 96);
        EXPECT_EQ(setup.enemy.radius, 24.0);
        EXPECT_EQ(setup.enemy.circleRadius[0], 15);
        EXPECT_EQ(setup.enemy.boxHalfWidth, 18);
        EXPECT_EQ(setup.enemy.boxTop, 12);
        EXPECT_EQ(setup.enemy.boxBottom, 12);
        EXPECT_EQ(setup.enemy.airborne, 1);
        // Despite the minus sign the player loses 100 hit points, as the next test shows; the mine
        // also dies on that contact.
        EXPECT_EQ(setup.enemy.contactDamage, -100);
        EXPECT_EQ(setup.enemy.frame, 4);
        EXPECT_EQ(setup.enemy.y, 400.0);
        EXPECT_EQ(watch.NewOfKind(SplashEffect).size(), 1u) << "it leaves the water with a splash";
        watch.Take();
        // A model of the leap runs beside the mine. At 4.8 a frame it covers 192 px in 40 frames;
        // then 30 cuts of 0.16, the first in frame 40 itself, bring the speed to 0 in frame 69.
        // The slowing part adds about 69.6 px, which gives the total rise of about 262 checked
        // below.
        double y = 400.0, speed = -4.8, risen = 0.0;
        int burstFrame = 0;
        for (int active = 1; active <= 80 && burstFrame == 0; ++active) {
            const RoutineFrame& f = Step(h);
            // The position moves by the old speed before the speed changes. Swapping the two would
            // shift every height after the slowing begins.
            y += speed;
            risen += std::fabs(speed);
            // The cap at 0 keeps the mine from falling back: it stops at the top, where it bursts.
            if (risen >= 192.0) speed = std::min(0.0, speed + 0.16);
            if (f.enemy.state == StateFree) {
                burstFrame = active;
                break;
            }
            EXPECT_NEAR(f.enemy.y, y, 1e-6) << active;
            EXPECT_NEAR(f.enemy.speed, speed, 1e-6) << active;
            EXPECT_EQ(f.enemy.frame, 4 + ((f.enemy.age - 1) / 5) % 4) << "pictures 4-7 on every fifth age";
        }
        EXPECT_EQ(burstFrame, 70) << "Dying in its 69th active frame, the burst in the next";
        EXPECT_NEAR(400.0 - y, 262.0, 1.0);
        EXPECT_EQ(watch.NewOfKind(BurstEffect).size(), 1u);
        const RoutineFrame& f = h.Trace().back();
        // The fragments in the order they were fired, at 4.8 along their angles
        // with a quarter of the rise kept.
        std::vector<const EnemyBullet*> shrapnel;
        // The checks by index below depend on the bullets being listed in the order they were
        // fired.
        for (const EnemyBullet& b : f.bullets) {
            if (b.kind == ShrapnelKind) shrapnel.push_back(&b);
        }
        ASSERT_EQ(shrapnel.size(), c.angles.size());
        for (size_t i = 0; i < shrapnel.size(); ++i) {
            EXPECT_NEAR(shrapnel[i]->velocityX, 4.8 * CosineTable[c.angles[i]], 1e-9) << c.angles[i];
            // Only the vertical part is cut to a quarter: the fragment sent straight up starts at
            // 4.8 * 0.25 = 1.2 px a frame, while sideways speed is kept whole.
            EXPECT_NEAR(shrapnel[i]->velocityY, 4.8 * SineTable[c.angles[i]] * 0.25, 1e-9) << c.angles[i];
            EXPECT_EQ(shrapnel[i]->extra, 0.08);
        }
        EXPECT_EQ(f.items, 0) << "no reward";
    }
}

TEST(Area3LeapingMineTest, AMineShotDownLeavesOnlyItsEffectAndOneOnThePlayerHurtsHimAndStillBursts) {
    {
        RoutineHarness h;
        Enemy* mine = h.Start(InArea3(Band2 + MineKind, 448, 400, 2, 4, 768));
        ASSERT_NE(mine, nullptr);
        Step(h);
        Step(h);
        // No hit points together with StateDying is how a mine killed by shots looks. The case
        // below reaches StateDying through contact and does fire its fragments.
        mine->hitPoints = 0;
        mine->state = StateDying;
        EffectWatch watch;
        const RoutineFrame& f = Step(h);
        EXPECT_EQ(f.enemy.state, StateFree);
        EXPECT_EQ(CountBullets(f, ShrapnelKind), 0);
        EXPECT_EQ(watch.NewOfKind(BurstEffect).size(), 1u);
        EXPECT_EQ(f.items, 0);
    }
    {
        RoutineHarness h;
        Enemy* mine = h.Start(InArea3(Band2 + MineKind, 448, 400, 2, 4, 768));
        ASSERT_NE(mine, nullptr);
        Step(h);
        const int hp = PlayerHp;
        PlayerX = 448;
        // The mine rises 4.8 px in the coming frame, so the player's circle 1 is placed where the
        // mine will be, not where it is now.
        PlayerY = mine->y - 4.8 - PlayerCircleDy[1];
        // RunFrame is called directly from here on, because Step would make the player
        // invulnerable again.
        PlayerInvulnerableTimer = 0;
        ScriptedInputMode = 0;
        h.RunFrame();
        EXPECT_EQ(hp - PlayerHp, 100);
        EXPECT_EQ(mine->state, StateDying);
        // The contact frame only marks the mine as dying; the five fragments of difficulty 2
        // appear one frame later.
        const RoutineFrame& f = h.RunFrame();
        EXPECT_EQ(CountBullets(f, ShrapnelKind), 5);
    }
}

// ---- Falling shrapnel ----------------------------------------------------------------

TEST(Area3FallingShrapnelTest, ItKeepsAQuarterOfItsRiseAndFallsEverFasterPointingAlongItsMotion) {
    RoutineHarness h;
    // The harness needs an enemy to start with, so a vent is placed far off the view, where it
    // adds no lava or bombs.
    RoutineSetup open = InArea3(Band1 + VentKind, 2000, 300);
    open.floorRow = -1;   // nothing for it to land on
    ASSERT_NE(h.Start(open), nullptr);
    // Sounds are switched on so that the check of the first frame has something to find.
    TurnSoundsOn();
    EnemyBullet* b = FireEnemyBullet(ShrapnelKind, 0, 1, 0, 0, 448, 300, 4.8, 696, 192.0, 0.08);
    ASSERT_NE(b, nullptr);
    const double vx = 4.8 * CosineTable[696];
    double vy = 4.8 * SineTable[696] * 0.25;
    const RoutineFrame& first = Step(h);
    EXPECT_TRUE(Sounded(first, SoundEnemyDeath2));
    EXPECT_EQ(b->x, 448.0) << "it does not move in its first frame";
    EXPECT_EQ(b->circleRadius[0], 6);
    EXPECT_EQ(b->radius, 16.0);
    EXPECT_EQ(b->damage, 90);
    EXPECT_NEAR(b->velocityY, vy, 1e-12);
    double x = 448, y = 300;
    for (int n = 0; n < 120 && b->state == StateActive; ++n) {
        Step(h);
        // The fall of 0.08, the last argument of the shot, is added before the move, the reverse
        // of the mine's order. Starting at about -1.09, the speed needs some 94 steps to reach its
        // limit of 6.4, so the 120 steps allowed are enough.
        vy = std::min(6.4, vy + 0.08);
        x += vx;
        y += vy;
        ASSERT_NEAR(b->velocityX, vx, 1e-12);
        ASSERT_NEAR(b->velocityY, vy, 1e-9) << n;
        ASSERT_NEAR(b->x, x, 1e-9);
        ASSERT_NEAR(b->y, y, 1e-9);
        // The angle comes from the present velocity and not from the direction of the shot, so it
        // turns downwards as the fragment falls.
        const short along = AngleBetween(0, 0, vx, vy);
        EXPECT_EQ(b->angle, along);
        EXPECT_EQ(b->moveAngle, along);
        EXPECT_GE(b->frame, 4);
        EXPECT_LE(b->frame, 7);
    }
    EXPECT_EQ(vy, 6.4) << "it reached its top falling speed";
}

TEST(Area3FallingShrapnelTest, ItSplashesOnceWhereItFallsThroughTheWaterLineAndNeverWithoutWater) {
    for (bool water : {true, false}) {
        SCOPED_TRACE(water);
        RoutineHarness h;
        Enemy* surface = h.Start(InArea3(Band1 + WaterKind, 448, 330));
        ASSERT_NE(surface, nullptr);
        if (!water) {
            // The kind is changed before the first Step, so the water's setup does not run and no
            // slot is published.
            surface->kind = VentKind;   // a vent far off the view instead of the water
            surface->x = 5000;
        }
        Step(h);
        if (!water) { ASSERT_LT(WaterSurfaceSlot, 0); }
        // Shot straight up, the fragment rises only about 8 px above 250 before falling. The line
        // bobs between 298 and 362, so the fragment starts above it and crosses once, on the way
        // down, around the sixtieth frame.
        FireEnemyBullet(ShrapnelKind, 0, 1, 0, 0, 448, 250, 4.8, 768, 192.0, 0.08);
        EffectWatch watch;
        int splashes = 0;
        int splashFrame = -1;
        for (int n = 0; n < 120; ++n) {
            Step(h);
            const std::vector<Effect> s = watch.NewOfKind(SplashEffect);
            // The snapshot is renewed every frame, otherwise one splash would be counted again for
            // as long as it lives.
            watch.Take();
            splashes += static_cast<int>(s.size());
            if (!s.empty()) splashFrame = n;
        }
        EXPECT_EQ(splashes, water ? 1 : 0);
        if (water) {
            EXPECT_GT(splashFrame, 0);
        }
    }
}

}  // namespace
