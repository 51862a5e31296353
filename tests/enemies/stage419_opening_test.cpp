// The objects of the stage 419 factory opening through whole game frames:
// the intro script, the belt, the press and the cargo under it, the switch
// and the guard's shot at it, the engine and the gears, in a running scene
// and on a restart at a checkpoint.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "state/difficulty.h"
#include "state/input.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/routine_harness.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/hit_tests.h"
#include "world/numeric.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int Band1 = 64;
constexpr int ScriptCode = 32;   // band 0
constexpr int GuardKind = 30, BeltKind = 31, PressKind = 33, SwitchKind = 34, CargoKind = 35, EngineKind = 36,
              GearsKind = 37;
constexpr int FloorRow = 14;
constexpr int SoundSwitch = 43;

RoutineSetup Factory(short checkpoint) {
    RoutineSetup s;
    s.kindCode = ScriptCode;
    s.x = 48;
    s.y = 48;
    s.area = 5;
    s.stageId = 419;
    s.difficulty = 1;
    s.playerX = 300;
    s.playerY = FloorRow * 32.0 - 32.0;
    s.floorRow = FloorRow;
    (void)checkpoint;
    return s;
}

struct Line {
    RoutineHarness h;
    Enemy* belt = nullptr;
    Enemy* press = nullptr;
    Enemy* sw = nullptr;
    Enemy* engine = nullptr;
    Enemy* gears = nullptr;
    Enemy* cargoLeft = nullptr;    // x < 704
    Enemy* cargoRight = nullptr;   // x >= 704
    Enemy* guard = nullptr;
};

void BuildLine(Line& l, short checkpoint) {
    ASSERT_NE(l.h.Start(Factory(checkpoint)), nullptr);
    CheckpointNumber = checkpoint;
    l.belt = CreateEnemy(Band1 + BeltKind, 0, 48, 432, 0, -1, -1, 0, 0);
    l.press = CreateEnemy(Band1 + PressKind, 0, 400, 400, 0, -1, -1, 0, 0);
    l.sw = CreateEnemy(Band1 + SwitchKind, 0, 656, 432, 0, -1, -1, 0, 0);
    l.engine = CreateEnemy(Band1 + EngineKind, 0, 800, 200, 0, -1, -1, 0, 0);
    l.gears = CreateEnemy(Band1 + GearsKind, 0, 700, 150, 0, -1, -1, 0, 0);
    l.cargoLeft = CreateEnemy(Band1 + CargoKind, 0, 224, 420, 0, -1, -1, 0, 0);   // under the press after a stroke
    l.cargoRight = CreateEnemy(Band1 + CargoKind, 1, 720, 432, 0, -1, -1, 0, 0);
    l.guard = CreateEnemy(Band1 + GuardKind, 0, 800, FloorRow * 32.0 - 48.0, 0, -1, -1, 0, 0);
}

const RoutineFrame& Step(RoutineHarness& h) {
    PlayerInvulnerableTimer = 100;
    return h.RunFrame();
}

const EnemyPart& PartB(const Enemy* e, int entry) { return EnemyPartPool[e->partListB[entry]]; }

TEST(Stage419OpeningTest, ARestartAtACheckpointShowsTheFactoryStopped) {
    Line l;
    BuildLine(l, 1);
    Step(l.h);
    Step(l.h);
    EXPECT_EQ(StageWork[0], -1) << "no scene";
    EXPECT_EQ(ScriptedInputMode, 0);
    EXPECT_EQ(ForceInsaneBalance, 0);
    EXPECT_EQ(l.guard->state, StateFree) << "no guard";
    EXPECT_EQ(l.cargoLeft->state, StateFree) << "cargo left of x 704 is gone";
    EXPECT_EQ(l.cargoRight->state, StateActive);
    EXPECT_EQ(l.engine->state, 4) << "broken";
    EXPECT_EQ(l.engine->frame, 4);
    EXPECT_EQ(l.sw->x, 656.0 - 16 - 8) << "the switch sits pressed";
    EXPECT_EQ(l.sw->hitMode, HitNone);
    const double beltX = l.belt->x;
    const double playerX = PlayerX;
    const double gearAngle = PartB(l.gears, 0).angle;
    const double pressY = l.press->y;
    for (int i = 0; i < 100; ++i) Step(l.h);
    EXPECT_EQ(l.belt->x, beltX) << "the belt is still";
    EXPECT_EQ(StageWorkReal[0], 0.0);
    EXPECT_NEAR(PlayerX, playerX, 1e-9) << "and carries nobody";
    EXPECT_EQ(PartB(l.gears, 0).angle, gearAngle) << "the gears stand";
    EXPECT_EQ(l.press->y, pressY) << "the press stays up";
    EXPECT_EQ(pressY, 400.0 - 224) << "224 px above its rest";
}

TEST(Stage419OpeningTest, TheScriptStartsTheSceneWithoutControlOnTheInsaneBalance) {
    Line l;
    BuildLine(l, 0);
    Step(l.h);
    EXPECT_EQ(StageWork[0], 0);
    EXPECT_EQ(ScriptedInputMode, 2);
    EXPECT_EQ(ForceInsaneBalance, 1);
    EXPECT_EQ(StageWork[1], -1) << "the line runs";
    int signs = 0;
    for (const Enemy& e : EnemyPool) signs += (e.state != StateFree && e.kind == 15 && e.slot < EnemyBandEnd[0]) ? 1 : 0;
    EXPECT_EQ(signs, 1) << "the stage message";
}

// The belt runs 192 px at 1.6 a frame carrying the player, pauses 64 frames
// while the press stamps, and jumps back.
TEST(Stage419OpeningTest, TheBeltRunsItsStrokePausesWhileThePressStampsAndJumpsBack) {
    Line l;
    BuildLine(l, 0);
    Step(l.h);
    const double start = l.belt->x;
    EXPECT_EQ(start, 64.0);
    double x = start;
    int strokeFrames = 0;
    while (x < start + 192) {
        x += 1.6;
        ++strokeFrames;
    }
    int pausedAt = -1;
    for (int frame = 2; frame <= 400 && pausedAt < 0; ++frame) {
        const double before = PlayerX;
        Step(l.h);
        if (StageWork[3] == 1) {
            pausedAt = frame;
        } else {
            EXPECT_NEAR(PlayerX - before, 1.6, 1e-6) << "the belt carries the player, frame " << frame;
        }
    }
    EXPECT_EQ(pausedAt, 1 + strokeFrames);
    EXPECT_EQ(l.belt->x, start + 192);
    int stampedAt = -1, backAt = -1;
    for (int frame = pausedAt + 1; frame <= pausedAt + 100 && backAt < 0; ++frame) {
        const double before = PlayerX;
        Step(l.h);
        if (l.press->phase == 1 && stampedAt < 0) {
            stampedAt = frame;
            EXPECT_EQ(l.press->y, 400.0) << "down on its rest";
            EXPECT_EQ(ShakeDuration, 6);
        }
        if (StageWork[3] == 0) {
            backAt = frame;
        } else {
            EXPECT_EQ(PlayerX, before) << "paused";
        }
    }
    EXPECT_EQ(backAt, pausedAt + 65);
    EXPECT_EQ(l.belt->x, start);
    // 224 px at 6.4 a frame, from the frame after the pause began.
    double y = l.press->work1;
    int fallFrames = 0;
    while (y < 400.0) {
        y += 6.4;
        ++fallFrames;
    }
    EXPECT_EQ(stampedAt, pausedAt + fallFrames);
}

TEST(Stage419OpeningTest, CargoUnderThePressIsCrushedAndTheRestRidesTheBelt) {
    Line l;
    BuildLine(l, 0);
    Step(l.h);
    // The left cargo reaches the press head (x 416) as the belt pauses.
    bool crushed = false;
    for (int frame = 2; frame <= 200 && !crushed; ++frame) {
        const double before = l.cargoRight->x;
        Step(l.h);
        if (l.cargoLeft->state != StateActive) {
            crushed = true;
            EXPECT_GE(l.press->y + 16, 420.0 - 4) << "once the press's lower edge reaches the cargo's top";
            EXPECT_LT(l.press->y + 16 - 6.4, 420.0 - 4) << "and not before";
        }
        EXPECT_NEAR(l.cargoRight->x - before, StageWorkReal[0], 1e-9) << "it rides the belt";
    }
    EXPECT_TRUE(crushed);
}

TEST(Stage419OpeningTest, CargoLooksForThePressHeadOnlyWhereAPressHeadIs) {
    for (short slot : {short(-5), short(5000), short(0)}) {
        Line l;
        BuildLine(l, 0);
        l.press->state = StateFree;   // no press on this line
        Step(l.h);
        StageWork[2] = slot;          // and the head's slot holds something else
        for (int i = 0; i < 20; ++i) Step(l.h);
        EXPECT_EQ(l.cargoLeft->state, StateActive) << "slot " << slot << ": nothing crushes it";
    }
}

TEST(Stage419OpeningTest, OnlyTheGuardsShotPressesTheSwitchAndStopsTheLine) {
    for (int kind : {0, 5}) {
        Line l;
        TurnSoundsOn();
        BuildLine(l, 0);
        TurnSoundsOn();
        Step(l.h);
        // It comes within 24 px of the switch (at 661.4) a step before it would touch its box.
        EnemyBullet* b = FireEnemyBullet(kind, 1, 1, 0, 0, 815, 440, 9.6, 512, 64, 0);
        ASSERT_NE(b, nullptr);
        bool sounded = false;
        for (int i = 0; i < 30; ++i) {
            const RoutineFrame& f = Step(l.h);
            sounded = sounded || Sounded(f, SoundSwitch);
        }
        EXPECT_EQ(StageWork[1] == 1, kind == 5) << "bullet kind " << kind;
        EXPECT_EQ(sounded, kind == 5);
        if (kind == 5) {
            EXPECT_EQ(l.sw->frame, 1) << "pressed";
            EXPECT_EQ(l.sw->x, 656.0 - 16 - 8);
            EXPECT_EQ(l.engine->state, 4) << "the engine blew up";
            EXPECT_EQ(l.engine->frame, 4);
            const double a = PartB(l.gears, 2).angle;
            const double beltX = l.belt->x;
            for (int i = 0; i < 80; ++i) Step(l.h);
            EXPECT_EQ(PartB(l.gears, 2).angle, a) << "the gears stop";
            EXPECT_EQ(l.belt->x, beltX) << "the belt stops";
            EXPECT_EQ(l.press->phase, 4) << "the press goes up and stays";
            EXPECT_EQ(l.press->y, 400.0 - 224);
        }
    }
}

TEST(Stage419OpeningTest, TheSwitchIsASolidBlock13PxEachWayFromItsCentre) {
    Line l;
    BuildLine(l, 0);
    Step(l.h);
    ASSERT_EQ(l.sw->state, StateActive);
    EXPECT_EQ(l.sw->boxHalfWidth, 13);
    EXPECT_EQ(l.sw->boxTop, 13);
    EXPECT_EQ(l.sw->boxBottom, 13);
    EXPECT_GE(l.sw->solidListIndex, 0) << "registered with the solid enemies";
}

TEST(Stage419OpeningTest, TheSwitchTakesShotsWithin15PxOfItsCentre) {
    Line l;
    BuildLine(l, 0);
    Step(l.h);
    ASSERT_EQ(l.sw->state, StateActive);
    // A shot touches it within 15 px of its centre (a touch of radius 1 meets it under 16 px).
    const double x = l.sw->x, y = l.sw->y;
    EXPECT_TRUE(HitTestEnemyBody(l.sw, x, y, -1, nullptr, nullptr, nullptr)) << "at its centre";
    const double dirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& d : dirs) {
        EXPECT_TRUE(HitTestEnemyBody(l.sw, x + 15.5 * d[0], y + 15.5 * d[1], -1, nullptr, nullptr, nullptr))
            << d[0] << ", " << d[1];
        EXPECT_FALSE(HitTestEnemyBody(l.sw, x + 16.5 * d[0], y + 16.5 * d[1], -1, nullptr, nullptr, nullptr))
            << d[0] << ", " << d[1];
    }
}

TEST(Stage419OpeningTest, TheGearsTurnWhileTheLineRuns) {
    Line l;
    BuildLine(l, 0);
    Step(l.h);
    const double a0 = PartB(l.gears, 0).angle, a2 = PartB(l.gears, 2).angle;
    for (int i = 0; i < 10; ++i) Step(l.h);
    EXPECT_NEAR(AngleDiff(PartB(l.gears, 2).angle, a2), 32.0, 1e-6) << "3.2 a frame";
    EXPECT_NEAR(AngleDiff(PartB(l.gears, 0).angle, a0), -64.0, 1e-6) << "-6.4 a frame";
}

// At its age 600 the guard turns on the player and fires once; at 820 it walks
// off to the right at 3.4 and, off the view, ends the scene's first part.
// The guard's feet are 32 px below its centre: made 16 px above the floor it
// is put down on it, and stays there while it stands, turns and walks off.
TEST(Stage419OpeningTest, TheGuardStandsOnTheFloor32PxBelowItsCentre) {
    Line l;
    BuildLine(l, 0);
    l.sw->state = StateFree;
    l.belt->state = StateFree;
    Step(l.h);
    ASSERT_EQ(l.guard->state, StateActive);
    EXPECT_DOUBLE_EQ(l.guard->y, FloorRow * 32.0 - 32.0);
    for (int frame = 2; frame <= 900 && l.guard->state == StateActive; ++frame) {
        Step(l.h);
        if (l.guard->state != StateActive) break;
        ASSERT_DOUBLE_EQ(l.guard->y, FloorRow * 32.0 - 32.0) << "frame " << frame;
        ASSERT_EQ(l.guard->airborne, 0) << "frame " << frame;
    }
}

TEST(Stage419OpeningTest, TheGuardFiresAtItsAge600AndWalksOffAt820) {
    Line l;
    BuildLine(l, 0);
    l.sw->state = StateFree;     // the shot flies on
    l.belt->state = StateFree;   // and the player stays left of the guard
    Step(l.h);
    ASSERT_EQ(l.guard->state, StateActive);
    EXPECT_EQ(l.guard->hitPoints, 32);
    EXPECT_EQ(l.guard->facing, 0) << "facing the player on its left";
    int firedAt = -1;
    for (int frame = 2; frame <= 700 && firedAt < 0; ++frame) {
        const RoutineFrame& f = Step(l.h);
        if (CountBullets(f, 5) > 0) {
            firedAt = frame;
            const EnemyBullet& b = f.bullets[0];
            EXPECT_EQ(b.moveAngle, 512) << "left";
            EXPECT_NEAR(b.x, l.guard->x - 32 - 9.6, 9.7) << "from 32 px on the player's side";
        }
    }
    EXPECT_EQ(firedAt, 640) << "turned at age 600, arm raised, fired 32 frames later";
    int walkingAt = -1;
    for (int frame = firedAt + 1; frame <= 900 && walkingAt < 0; ++frame) {
        Step(l.h);
        if (l.guard->directionX == 1) walkingAt = frame;
    }
    EXPECT_EQ(walkingAt, 822) << "the step set at age 820 walks from the next frame";
    int goneAt = -1;
    for (int frame = walkingAt + 1; frame <= 1200 && goneAt < 0; ++frame) {
        Step(l.h);
        if (l.guard->state == StateFree) goneAt = frame;
    }
    EXPECT_GT(goneAt, 0);
    EXPECT_EQ(StageWork[0], 1) << "the fade out begins";
}

// The guard's hit circles follow its picture. Over its middle, standing, it
// reaches from 12 px round (0, -12) to 12 px round (0, 16); raising the arm
// (frames 21 and 22) from 11 px round (0, -1) to 11 px round (0, 21); aiming
// (frame 23) it is 11 px round (0, 21) alone. A touch of radius 1 straight
// above or below the guard's centre meets it within r + 1 of a circle's centre.
TEST(Stage419OpeningTest, TheGuardsHitCirclesFollowItsArm) {
    Line l;
    BuildLine(l, 0);
    l.sw->state = StateFree;
    l.belt->state = StateFree;
    struct Pose {
        short frame;
        double top, bottom;   // its highest and lowest point over its middle, from its centre
    };
    const Pose poses[] = {{0, -24, 28}, {21, -12, 32}, {22, -12, 32}, {23, 10, 32}, {20, -24, 28}};
    bool seen[5] = {};
    bool armUp = false;
    for (int frame = 1; frame <= 760; ++frame) {
        Step(l.h);
        if (l.guard->frame == 23) armUp = true;
        for (int i = 0; i < 5; ++i) {
            const Pose& p = poses[i];
            if (seen[i] || l.guard->frame != p.frame || (p.frame == 20 && !armUp)) continue;
            seen[i] = true;
            SCOPED_TRACE(testing::Message() << "frame " << p.frame);
            const double x = l.guard->x, y = l.guard->y;
            EXPECT_TRUE(HitTestEnemyBody(l.guard, x, y + p.top - 0.5, -1, nullptr, nullptr, nullptr));
            EXPECT_FALSE(HitTestEnemyBody(l.guard, x, y + p.top - 1.5, -1, nullptr, nullptr, nullptr));
            EXPECT_TRUE(HitTestEnemyBody(l.guard, x, y + p.bottom + 0.5, -1, nullptr, nullptr, nullptr));
            EXPECT_FALSE(HitTestEnemyBody(l.guard, x, y + p.bottom + 1.5, -1, nullptr, nullptr, nullptr));
        }
    }
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(seen[i]) << "frame " << poses[i].frame;
}

// With the switch gone the guard's shot flies on to the left and is gone on
// the first frame it is more than 64 px off the view.
TEST(Stage419OpeningTest, TheGuardsShotIsGoneOnceMoreThan64PxOffTheView) {
    Line l;
    BuildLine(l, 0);
    l.sw->state = StateFree;
    l.belt->state = StateFree;
    int slot = -1;
    for (int frame = 1; frame <= 700 && slot < 0; ++frame) {
        const RoutineFrame& f = Step(l.h);
        for (const EnemyBullet& b : f.bullets)
            if (b.kind == 5) slot = b.slot;
    }
    ASSERT_GE(slot, 0);
    double lastX = EnemyBulletPool[slot].x;
    int frames = 0;
    while (EnemyBulletPool[slot].state != StateFree && frames < 200) {
        lastX = EnemyBulletPool[slot].x;
        Step(l.h);
        ++frames;
    }
    ASSERT_EQ(EnemyBulletPool[slot].state, StateFree);
    EXPECT_GE(TruncToInt(lastX + CameraX), -64) << "still within 64 px a frame before";
    EXPECT_LT(TruncToInt(lastX - 9.6 + CameraX), -64) << "gone once beyond";
}

TEST(Stage419OpeningTest, TheScriptFadesOutAndInAtEightAFrameAndGivesControlBack) {
    Line l;
    BuildLine(l, 0);
    for (int i = 0; i < 100; ++i) Step(l.h);   // past the fade of the stage start
    l.cargoLeft->x = 900;   // clear of the press
    FadeAlpha = 0;
    StageTransitionCounter = -1;   // as the script left it in the frames before
    StageWork[0] = 1;
    for (int i = 1; i <= 32; ++i) {
        Step(l.h);
        EXPECT_EQ(FadeAlpha, std::min(255, 8 * i)) << i;
        EXPECT_EQ(StageTransitionCounter, -1);
    }
    EXPECT_EQ(StageWork[0], 2);
    EXPECT_EQ(ScriptedInputMode, 2);
    Step(l.h);
    EXPECT_EQ(ScriptedInputMode, 0) << "control comes back with the fade in";
    EXPECT_EQ(FadeAlpha, 247);
    EXPECT_EQ(l.cargoLeft->state == StateFree || l.cargoLeft->state == StateDying, true)
        << "cargo of parameter 0 is gone";
    EXPECT_EQ(l.cargoRight->state, StateActive) << "parameter 1 stays";
    for (int i = 0; i < 31; ++i) Step(l.h);
    EXPECT_EQ(FadeAlpha, 0);
    EXPECT_EQ(StageWork[0], -1) << "the scene is over";
    EXPECT_EQ(StageTransitionCounter, 0);
}

}  // namespace
