// The route platform of stages 503, 525 and 527 and the floor switch and gate
// of stage 506, through whole game frames with the player riding or standing
// on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "state/progress.h"
#include "support/routine_harness.h"
#include "world/map_layers.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int PlatformCode = 64 + 30;   // band 0 is not solid to the player
constexpr int SwitchCode = 64 + 31;
constexpr int GateCode = 64 + 32;
constexpr double Row = 7;   // the platform's row: y 224

// A platform at (x, 224) with the player dropped onto it.
RoutineSetup Platform(short param, double x, short stage = 503) {
    RoutineSetup s;
    s.kindCode = PlatformCode;
    s.param = param;
    s.x = x;
    s.y = 224;
    s.area = 6;
    s.stageId = stage;
    s.playerX = x;
    // The player starts at y 174, which is 16 px for the platform's half height, 32 px down to the
    // player's feet and 2 px of air above 224. The gap makes the landing happen during the run
    // instead of being given at the start.
    s.playerY = 224 - 16 - 32 - 2;
    return s;
}

// A platform with nobody on it: the player stands on a floor far to the left.
RoutineSetup LonePlatform(double x) {
    RoutineSetup s = Platform(0, x);
    // A platform at 448 is 48 px wide to each side and so spans 400 to 496. At x 100 the player
    // cannot touch it, and the floor row catches the player well below.
    s.playerX = 100;
    s.playerY = 608 - 32;
    s.floorRow = 20;
    return s;
}

// Takes the column first, although both maps are indexed by row first. The mode says which route
// group the cell belongs to: these tests use 0 for group 0 and 10 for group 1.
void MarkTurn(int column, int row, short code, short mode = 0) {
    SpawnDirectionMap[row][column] = code;
    SpawnModeMap[row][column] = mode;
}

// Param 0 is present while the checkpoint number is 0 and param 1 once it is above 0; in the
// mismatched cases the platform frees itself in its first frame. Param 1 is also moved 32 px left,
// from 448 to 416, and stage 525 has the higher top speed.
TEST(RoutePlatformTest, SetUpBelongsToTheRunBeforeOrAfterTheCheckpoint) {
    struct Case {
        short param;
        short checkpoint;
        short stage;
        bool exists;
        double x;     // after setup
        double top;   // top speed
    } const cases[] = {
        {0, 0, 503, true, 448, 2.4},  {0, 1, 503, false, 0, 0},    {1, 0, 503, false, 0, 0},
        {1, 2, 503, true, 416, 2.4},  {0, 0, 525, true, 448, 3.0}, {0, 0, 527, true, 448, 2.4},
        {1, 1, 525, true, 416, 3.0},
    };
    for (const Case& c : cases) {
        RoutineHarness h;
        Enemy* e = h.Start(Platform(c.param, 448, c.stage));
        ASSERT_NE(e, nullptr);
        // Must come before the first frame, because that frame runs the platform's setup, which
        // reads the checkpoint.
        CheckpointNumber = c.checkpoint;
        h.RunFrame();
        SCOPED_TRACE(testing::Message() << "param " << c.param << " checkpoint " << c.checkpoint << " stage " << c.stage);
        if (!c.exists) {
            EXPECT_EQ(e->state, StateFree);
            continue;
        }
        EXPECT_EQ(e->state, StateActive);
        EXPECT_EQ(e->solidType, SolidBlock);
        EXPECT_EQ(e->hitMode, HitNone);
        EXPECT_EQ(e->hitPoints, -1);
        EXPECT_EQ(e->radius, 48);
        EXPECT_EQ(e->boxHalfWidth, 48);
        EXPECT_EQ(e->boxTop, 16);
        EXPECT_EQ(e->boxBottom, 16);
        EXPECT_EQ(e->x, c.x);
        EXPECT_EQ(e->work0, c.top);
        // One value serves twice: it is the speed gained per frame when starting and the lowest
        // speed when slowing into a turn. For a top of 2.4 it is 0.15, for 3.0 it is 0.1875.
        EXPECT_EQ(e->work1, c.top / 16);
        EXPECT_EQ(e->timer, c.param) << "its route group";
        EXPECT_EQ(e->moveAngle, 0.0) << "outside the map it starts to the right";
        EXPECT_EQ(e->phase, 0);
    }
}

// A direction code counts sixteenths of the 1024-unit circle, so the angle is the code times 64: 4
// gives 256 (down), 12 gives 768 (up). The codes tried outside 0 to 15, which are 20 and -1, fall
// back to 0, to the right.
TEST(RoutePlatformTest, FirstDirectionComesFromItsMapCell) {
    struct Case {
        short code;
        double angle;
    } const cases[] = {{4, 256}, {8, 512}, {12, 768}, {15, 960}, {20, 0}, {-1, 0}};
    for (const Case& c : cases) {
        RoutineHarness h;
        h.Start(LonePlatform(448));
        SpawnDirectionMap[7][14] = c.code;
        // The platform made by Start has no map cell and would head right whatever the code. This
        // second one is given column 14 and row 7, the cell of (448, 224), so its setup finds the
        // code written above.
        Enemy* e = CreateEnemy(PlatformCode, 0, 448, 224, 0, 14, 7, 0, 0);
        ASSERT_NE(e, nullptr);
        e->moveAngle = 0;
        h.RunFrame();
        EXPECT_EQ(e->moveAngle, c.angle) << "code " << c.code;
    }
}

TEST(RoutePlatformTest, WaitsForThePlayerThenGathersSpeedByASixteenthOfItsTop) {
    for (short stage : {503, 525}) {
        const double top = stage == 525 ? 3.0 : 2.4;
        // Nobody on it: it stays.
        RoutineHarness lone;
        Enemy* idle = lone.Start(LonePlatform(448));
        lone.RunFrames(120);
        EXPECT_EQ(idle->phase, 0);
        EXPECT_EQ(idle->x, 448.0);
        EXPECT_EQ(idle->speed, 0.0);

        RoutineHarness h;
        Enemy* e = h.Start(Platform(0, 448, stage));
        int started = -1;
        for (int f = 1; f <= 40 && started < 0; ++f) {
            h.RunFrame();
            if (e->phase == 1) started = f;
        }
        ASSERT_GT(started, 1) << "the player lands on it";
        EXPECT_EQ(PlayerPlatformSlot, e->slot);
        EXPECT_EQ(e->speed, 0.0) << "it starts moving in the next frame";
        // Each frame moves by the old speed first and raises the speed afterwards. With a top of
        // 2.4, frame 1 moves nothing and leaves 0.15, frame 2 moves 0.15, and frame 16 reaches
        // 2.4. The last four frames check that the speed stays capped.
        for (int k = 1; k <= 20; ++k) {
            const double before = e->x;
            const double speedBefore = e->speed;
            h.RunFrame();
            EXPECT_NEAR(e->x - before, speedBefore, 1e-9) << "it moves by the speed it had, stage " << stage;
            EXPECT_NEAR(e->speed, std::min(k * top / 16, top), 1e-9) << "travelling frame " << k << " stage " << stage;
        }
        EXPECT_EQ(e->speed, top);
    }
}

// Runs a platform riding right into a turn cell at column 16, then down into a
// reversal cell at row 10.
struct TurnRun {
    // Frames are counted from 1, and -1 means that the event did not happen within the run.
    int snapFrame = -1;
    int stopFrame = -1;
    double snapX = 0, stopY = 0, speedBeforeSnap = 0, speedAtSnap = 0;
    // Starts true and is cleared by the first frame that breaks the rule. It also stays true if
    // the turn cell was never entered, so it means something only together with a check that the
    // snap took place.
    bool slowedByTheRule = true;
};

// Steps the platform until it stops in phase 2 or 600 frames have passed. The first change of the
// movement angle counts as the snap, so the platform must set out with the angle it already has,
// as one heading right does.
TurnRun RideIntoTurn(RoutineHarness& h, Enemy* e, int turnColumn, short turnCode) {
    TurnRun run;
    for (int f = 1; f <= 600 && run.stopFrame < 0; ++f) {
        const double speedBefore = e->speed;
        const double angleBefore = e->moveAngle;
        h.RunFrame();
        if (run.snapFrame < 0 && e->moveAngle != angleBefore) {
            run.snapFrame = f;
            run.snapX = e->x;
            run.speedBeforeSnap = speedBefore;
            run.speedAtSnap = e->speed;
        } else if (run.snapFrame < 0 && e->phase == 1 && MapCellOf(e->x) + e->timer == turnColumn) {
            // The timer holds the route group, so group 1 matches the turn while still one cell to
            // its left, and the centre is that of the cell the platform is in. For group 0 in
            // column 16 the centre is 528: at x 520 the speed is 8 x 2.4 / 16 = 1.2, and at 527.5
            // the 0.075 is lifted to 0.15. The formula suits travel to the right only. Gathering
            // full speed takes just 18 px, so the start does not disturb it.
            const double centre = MapCellOf(e->x) * 32 + 16;
            const double expected = std::max((centre - e->x) * e->work0 / 16, e->work1);
            if (std::fabs(e->speed - expected) > 1e-9) run.slowedByTheRule = false;
        }
        if (e->phase == 2) {
            run.stopFrame = f;
            run.stopY = e->y;
        }
    }
    (void)turnCode;
    return run;
}

TEST(RoutePlatformTest, SlowsIntoATurnSnapsOntoTheCellCentreAndStopsAtAReversal) {
    RoutineHarness h;
    Enemy* e = h.Start(Platform(0, 448));
    MarkTurn(16, 7, 4);    // down
    MarkTurn(16, 10, 12);  // up: a reversal, the end of the route
    const TurnRun run = RideIntoTurn(h, e, 16, 4);
    ASSERT_GT(run.snapFrame, 0);
    EXPECT_TRUE(run.slowedByTheRule) << "remaining distance x top / 16, at least top / 16";
    EXPECT_EQ(run.snapX, 528.0) << "the centre of column 16";
    EXPECT_EQ(run.speedAtSnap, run.speedBeforeSnap) << "the turn keeps its speed";
    ASSERT_GT(run.stopFrame, run.snapFrame);
    EXPECT_EQ(run.stopY, 336.0) << "the centre of row 10";
    EXPECT_EQ(e->x, 528.0);
    EXPECT_EQ(e->speed, 0.0);
    EXPECT_EQ(e->timer2, 1) << "the reversal flag";
    // The end of the route holds, whoever steps off and on.
    PlayerX = 100;
    PlayerY = 100;
    h.RunFrames(30);
    PlayerX = 528;
    // The 50 px are the same 16 + 32 + 2 as in the setup, so the player lands on the platform
    // again. A stopped platform must not take this as a new start.
    PlayerY = e->y - 50;
    h.RunFrames(60);
    EXPECT_EQ(e->phase, 2);
    EXPECT_EQ(e->x, 528.0);
    EXPECT_EQ(e->y, 336.0);
}

// Whichever way it travels, it slows into a turn cell, snaps onto the cell's
// centre there and stops on the centre of a reversal cell.
TEST(RoutePlatformTest, EveryWayItTravelsItSnapsOntoTheTurnAndStopsAtTheReversal) {
    struct Case {
        const char* route;
        short firstCode;          // the code of its own cell, -1 none (to the right)
        int turnColumn;
        short turnCode;           // at row 7
        int endRow;
        // Points opposite to the turn code: 4 and 12 are 8 codes apart, which is 512 units or half
        // a circle. That opposition to the direction of travel is what makes the cell an end
        // rather than another turn.
        short endCode;            // in the turn's column
        double turnX, stopY;
    } const cases[] = {
        {"right, then up", -1, 16, 12, 4, 4, 528.0, 144.0},
        {"left, then down", 8, 10, 4, 10, 12, 336.0, 336.0},
        {"left, then up", 8, 10, 12, 4, 4, 336.0, 144.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        RoutineHarness h;
        Enemy* e = h.Start(Platform(0, 448));
        ASSERT_NE(e, nullptr);
        // The cell has to be in place before the first frame, since setup takes the starting
        // direction from it. With -1 the platform keeps no cell and heads right.
        if (c.firstCode >= 0) {
            MarkTurn(14, 7, c.firstCode);
            e->mapColumn = 14;   // as if the map had placed it there
            e->mapRow = 7;
        }
        MarkTurn(c.turnColumn, 7, c.turnCode);
        MarkTurn(c.turnColumn, c.endRow, c.endCode);
        double turnedAt = -1.0;
        double firstAngle = -1.0;
        for (int f = 1; f <= 900 && e->phase != 2; ++f) {
            const double angleBefore = e->moveAngle;
            h.RunFrame();
            if (f == 2) firstAngle = e->moveAngle;
            // Setup may itself change the angle, from 0 to 512 for a start to the left. Skipping
            // the first two frames keeps that from being recorded as the turn.
            if (f > 2 && turnedAt < 0 && e->moveAngle != angleBefore) turnedAt = e->x;
            PlayerX = e->x;   // the rider stays on board
            PlayerY = e->y - 16 - 32 - 2;
        }
        EXPECT_EQ(firstAngle, c.firstCode == 8 ? 512.0 : 0.0);
        EXPECT_EQ(turnedAt, c.turnX);
        ASSERT_EQ(e->phase, 2) << "stopped at the end of the route";
        EXPECT_EQ(e->x, c.turnX);
        EXPECT_EQ(e->y, c.stopY);
        EXPECT_EQ(e->speed, 0.0);
    }
}

TEST(RoutePlatformTest, CellsOfAnotherRouteGroupAreIgnored) {
    // Group 0 runs through a group-1 turn at its top speed.
    RoutineHarness h;
    Enemy* e = h.Start(Platform(0, 448));
    MarkTurn(16, 7, 4, 10);
    for (int f = 0; f < 120; ++f) {
        h.RunFrame();
        if (MapCellOf(e->x) == 16) {
            EXPECT_EQ(e->moveAngle, 0.0);
            EXPECT_EQ(e->speed, 2.4);
        }
    }
    // Column 16 ends at 17 x 32 = 544, so beyond 560 the platform has left the foreign turn cell
    // behind.
    EXPECT_GT(e->x, 560.0);
    EXPECT_EQ(e->moveAngle, 0.0);

    // Group 1 (a restart) starts 32 px further left and reads one cell to its right.
    RoutineHarness g;
    // Setup moves it from 480 to 448, which leaves the player at 480 still above it, 32 px from
    // the middle of a platform 48 px wide to each side. In column 15 it reads column 16 and snaps
    // at 15 x 32 + 16 = 496.
    Enemy* one = g.Start(Platform(1, 480));
    CheckpointNumber = 1;
    MarkTurn(16, 7, 4, 10);
    MarkTurn(16, 10, 12, 10);
    MarkTurn(15, 7, 12, 0);   // a group-0 reversal where group 1 drives: ignored
    const TurnRun run = RideIntoTurn(g, one, 16, 4);
    ASSERT_GT(run.snapFrame, 0);
    EXPECT_EQ(run.snapX, 496.0) << "the centre of the cell it is in, 32 px left of the route";
    EXPECT_EQ(run.stopY, 336.0);
}

TEST(RoutePlatformTest, OffTheFourAxesItNeverSnapsAndRunsAtItsTopSpeed) {
    RoutineHarness h;
    Enemy* e = h.Start(Platform(0, 448));
    MarkTurn(16, 7, 2);   // down and right
    // The row in which the diagonal path meets column 20 does not matter, because rows 0 to 31 are
    // all marked. A platform that still obeyed cells would turn back to angle 0 here.
    for (int r = 0; r < 32; ++r) MarkTurn(20, r, 0);   // right, met while moving diagonally
    bool crossed = false;
    for (int f = 0; f < 400 && MapCellOf(e->x) <= 20; ++f) {
        h.RunFrame();
        if (MapCellOf(e->x) == 20) {
            crossed = true;
            EXPECT_EQ(e->speed, 2.4);
            EXPECT_EQ(e->moveAngle, 128.0);
        }
    }
    // Guards the checks inside the loop, which would pass without testing anything if the platform
    // never reached column 20.
    EXPECT_TRUE(crossed);
    EXPECT_EQ(e->moveAngle, 128.0);
}

TEST(RoutePlatformTest, DyingFreesIt) {
    RoutineHarness h;
    Enemy* e = h.Start(LonePlatform(448));
    // Lets setup finish, so that the next frame handles the dying state on a running platform.
    h.RunFrame();
    e->state = StateDying;
    h.RunFrame();
    EXPECT_EQ(e->state, StateFree);
}

// ---- The floor switch and the gate -------------------------------------------

RoutineSetup Switch(int code, double x, double y, double playerX) {
    // Serves the switch and the gate alike. The player's x decides the scene: 100 keeps the player
    // away from the object, while the switch's own x puts the player over it.
    RoutineSetup s;
    s.kindCode = code;
    s.x = x;
    s.y = y;
    s.area = 6;
    s.stageId = 506;
    s.playerX = playerX;
    s.playerY = 608 - 32;
    s.floorRow = 20;
    return s;
}

TEST(FloorSwitchTest, SetUpUpOrAlreadyPressed) {
    for (bool pressed : {false, true}) {
        RoutineHarness h;
        Enemy* e = h.Start(Switch(SwitchCode, 448, 560, 100));
        // Setup reads the flag in the first frame. It places the switch 16 px below its creation
        // y, at 576, and another 8 px down at 584, already in phase 2, if the flag is set.
        if (pressed) SetAreaEventFlag(11);
        h.RunFrame();
        EXPECT_EQ(e->state, StateActive);
        EXPECT_EQ(e->solidType, SolidBlock);
        EXPECT_EQ(e->hitMode, HitNone);
        EXPECT_EQ(e->radius, 16);
        EXPECT_EQ(e->boxHalfWidth, 16);
        EXPECT_EQ(e->boxTop, 16);
        EXPECT_EQ(e->y, pressed ? 584.0 : 576.0);
        EXPECT_EQ(e->phase, pressed ? 2 : 0);
        h.RunFrames(30);
        EXPECT_EQ(e->y, pressed ? 584.0 : 576.0) << "nobody stands on it";
    }
}

TEST(FloorSwitchTest, ThePlayerPressesItDownAndSetsTheFlag) {
    RoutineHarness h;
    // The switch top lies at 560 on the floor at 640; the player lands on it.
    Enemy* e = h.Start(Switch(SwitchCode, 448, 560, 448));
    TurnSoundsOn();
    // Puts the player's feet at 556, 4 px above the switch top, in place of the start height from
    // the setup.
    PlayerY = 560 - 32 - 4;
    int pressed = -1;
    for (int f = 1; f <= 40 && pressed < 0; ++f) {
        const RoutineFrame& fr = h.RunFrame();
        if (e->phase == 1) {
            pressed = f;
            EXPECT_TRUE(Sounded(fr, 43)) << "the switch sound";
        } else {
            EXPECT_FALSE(Sounded(fr, 43));
        }
    }
    ASSERT_GT(pressed, 0);
    // Contact only starts the sinking; the flag follows when the switch reaches the bottom, so
    // whatever waits for it reacts some frames after the player lands.
    EXPECT_EQ(TestAreaEventFlag(11), 0);
    // Sinking 8 px: speeds 0.2, 0.4, 0.6, 0.8, 1.0 leave 0, 0.2, 0.6, 1.2, 2.0 ...
    double y = e->y, speed = 0;
    int down = -1;
    for (int k = 1; k <= 20 && down < 0; ++k) {
        h.RunFrame();
        y += speed;
        // The cap of 3.2 does not come into play here, as the speed would be only 2.0 after the
        // tenth frame. By then the sum of 9.0 px has passed the 8 px of travel, so the switch is
        // put back to exactly 584.
        speed = std::min(speed + 0.2, 3.2);
        if (e->phase == 2) {
            down = k;
        } else {
            EXPECT_NEAR(e->y, y, 1e-9) << "sinking frame " << k;
            EXPECT_NEAR(e->speed, speed, 1e-9);
        }
    }
    // 0 + 0.2 + 0.4 + ... + 1.6 = 7.2 after 9 frames, 9.0 after 10: pressed in the tenth.
    EXPECT_EQ(down, 10);
    EXPECT_EQ(e->y, 584.0) << "set onto its pressed place";
    EXPECT_EQ(e->speed, 0.0);
    EXPECT_EQ(TestAreaEventFlag(11), 1);
}

TEST(SwitchGateTest, DropsShutAtItsSpeedThenRisesWhenTheFlagIsSet) {
    RoutineHarness h;
    Enemy* e = h.Start(Switch(GateCode, 640, 544, 100));
    TurnSoundsOn();
    const RoutineFrame& first = h.RunFrame();
    EXPECT_EQ(first.enemy.state, StateActive);
    EXPECT_EQ(e->solidType, SolidBlock);
    EXPECT_EQ(e->boxHalfWidth, 16);
    EXPECT_EQ(e->boxTop, 64);
    EXPECT_EQ(e->boxBottom, 64);
    EXPECT_EQ(e->radius, 64);
    EXPECT_EQ(e->y, 432.0) << "starts 128 px above its closed place";
    // The phases run -1 closing, 0 shut, 1 opening and 2 open. The closed place is the creation y
    // plus 16, here 560, and the gate begins at 432 and falls from there.
    EXPECT_EQ(e->phase, -1);
    int closed = -1;
    for (int k = 1; k <= 60 && closed < 0; ++k) {
        const double before = e->y;
        const RoutineFrame& f = h.RunFrame();
        EXPECT_TRUE(f.sounds.empty()) << "no sound while it drops";
        if (e->phase == 0) {
            closed = k;
        } else {
            EXPECT_NEAR(e->y - before, 3.2, 1e-9) << "closing frame " << k;
        }
    }
    // The frame of its setup sets its fall; 40 frames of 3.2 px reach the closed y.
    EXPECT_EQ(closed, 40);
    EXPECT_EQ(e->y, 560.0);
    EXPECT_EQ(e->velocityY, 0.0);
    h.RunFrames(20);
    EXPECT_EQ(e->y, 560.0);

    SetAreaEventFlag(11);
    const RoutineFrame& open = h.RunFrame();
    EXPECT_EQ(e->phase, 1);
    EXPECT_TRUE(Sounded(open, 41)) << "the gate sound as it starts to open";
    int opened = -1;
    for (int k = 1; k <= 120 && opened < 0; ++k) {
        const double before = e->y;
        h.RunFrame();
        if (e->phase == 2) opened = k;
        // The first frame after the flag was noticed only sets the rising speed, so its step is
        // not checked. The remaining 80 frames of 1.6 px make up the 128 px.
        if (k > 1) {
            EXPECT_NEAR(before - e->y, 1.6, 1e-9) << "opening frame " << k;
        }
    }
    EXPECT_EQ(opened, 81) << "128 px at 1.6 per frame after the frame that sets its rise";
    EXPECT_NEAR(e->y, 432.0, 1e-9);
    EXPECT_EQ(e->velocityY, 0.0);
}

TEST(SwitchGateTest, APressWhileItClosesOpensItOnceShut) {
    RoutineHarness h;
    Enemy* e = h.Start(Switch(GateCode, 640, 544, 100));
    h.RunFrames(10);
    // Ten frames are the setup and nine falls of 3.2 px, so the gate is at 460.8 with 99.2 px
    // still to go. The flag must not reverse it midway: it is acted on only from the shut phase,
    // one frame after closing.
    SetAreaEventFlag(11);
    int closedAt = -1, openingAt = -1;
    for (int k = 1; k <= 60 && openingAt < 0; ++k) {
        h.RunFrame();
        if (e->phase == 0 && closedAt < 0) closedAt = k;
        if (e->phase == 1) openingAt = k;
    }
    ASSERT_GT(closedAt, 0) << "it finishes closing first";
    EXPECT_EQ(openingAt, closedAt + 1);
}

TEST(SwitchGateTest, AbsentOnceTheSwitchWasPressed) {
    RoutineHarness h;
    Enemy* e = h.Start(Switch(GateCode, 640, 544, 100));
    // Set before the first frame, the flag makes the gate free itself during setup. The switch
    // differs: it stays in the stage in its pressed place.
    SetAreaEventFlag(11);
    h.RunFrame();
    EXPECT_EQ(e->state, StateFree);
}

// The common moving platform (enemy kind 14) runs along the axis its creation
// angle points to, or next to; any other angle leaves no platform.
TEST(MovingPlatformTest, TravelsAlongTheQuarterTurnOfItsCreationAngle) {
    struct Case {
        // Angles 64 units to either side of a quarter turn are pulled onto it: 192 and 320 both
        // give 256, and 960 wraps round to 0. The values 128 and 640 lie exactly halfway between
        // two axes, so neither is chosen and the platform is freed in its first frame.
        int angle;
        int direction;   // -1: no platform
    } const cases[] = {{0, 0},     {64, 0},     {960, 0},   {192, 256}, {256, 256}, {320, 256}, {448, 512},
                       {512, 512}, {576, 512},  {704, 768}, {768, 768}, {832, 768}, {128, -1},  {640, -1}};
    for (const Case& c : cases) {
        RoutineHarness h;
        RoutineSetup s;
        s.kindCode = 14;
        s.x = 400;
        s.y = 300;
        s.angle = c.angle;
        s.area = 1;
        s.stageId = 101;
        s.playerX = 100.0;
        s.playerY = 100.0;
        Enemy* e = h.Start(s);
        ASSERT_NE(e, nullptr) << "angle " << c.angle;
        const RoutineFrame& f = h.RunFrame();
        if (c.direction < 0) {
            EXPECT_EQ(f.enemy.state, StateFree) << "angle " << c.angle;
        } else {
            EXPECT_EQ(f.enemy.state, StateActive) << "angle " << c.angle;
            EXPECT_EQ(f.enemy.moveAngle, c.direction) << "angle " << c.angle;
        }
    }
}

}  // namespace
