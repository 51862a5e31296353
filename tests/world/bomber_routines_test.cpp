// The dive drone, the bomb carrier and the hop bomb, run through the real
// dispatch with the player at known places.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "state/difficulty.h"
#include "state/input.h"
#include "state/stage_flow.h"
#include "support/routine_harness.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/map_layers.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world_fixture.h"

namespace {

using BomberRoutinesTest = WorldTest;

// The setups below add Band1 to a kind number to form the kindCode: 64 + 4 = 68 starts the drone
// or the carrier, 64 + 5 = 69 the hop bomb. BlastKind is counted among the bullets, so it is not
// numbered together with the two enemy kinds.
constexpr int Band1 = 64;
constexpr int DiveBomberKind = 4;
constexpr int HopBombKind = 5;
constexpr int BlastKind = 2;

// Starts 400 px to the right of the player and 188 px above him. The setup is returned by value,
// so a test can change single fields before it hands it to Start.
RoutineSetup Drone(short difficulty) {
    RoutineSetup s;
    s.kindCode = Band1 + DiveBomberKind;
    s.param = 0;
    s.x = 700.0;
    s.y = 100.0;
    s.difficulty = difficulty;
    s.playerX = 300.0;
    s.playerY = 288.0;
    s.floorRow = 10;
    return s;
}

// The cases sit on the edges of the ranges: 0 and 3 give a drone, 4 and 7 a carrier with its bomb
// as the one part. From 8 on the routine leaves the object in StateNew with no hit points.
TEST_F(BomberRoutinesTest, DroneParametersChooseDroneCarrierOrNothing) {
    struct Case {
        short param;
        short state;
        int hitPoints;
        size_t parts;
    } const cases[] = {{0, StateActive, 32, 0}, {3, StateActive, 32, 0}, {4, StateActive, 96, 1},
                       {7, StateActive, 96, 1}, {8, StateNew, 0, 0},     {20, StateNew, 0, 0}};
    for (const Case& c : cases) {
        RoutineHarness h;
        RoutineSetup s = Drone(1);
        s.param = c.param;
        ASSERT_NE(h.Start(s), nullptr);
        const RoutineFrame& f = h.RunFrame();
        EXPECT_EQ(f.enemy.state, c.state) << "parameter " << c.param;
        EXPECT_EQ(f.enemy.hitPoints, c.hitPoints) << "parameter " << c.param;
        EXPECT_EQ(f.parts.size(), c.parts) << "parameter " << c.param;
    }
}

// Logs each change of phase and the highest speed seen in the approach and in the dive, then
// compares both with the table for the difficulty.
TEST_F(BomberRoutinesTest, DroneCirclesAboveThenDivesWithItsDifficultySpeeds) {
    // The top speeds of the approach and of the dive, EASY to INSANE.
    const double approachSpeed[4] = {1.6, 2.4, 3.2, 4.0};
    // The bounds further down use the same values as formulas: 1.6 + 0.8 * d for the approach and
    // 2.8 + 1.4 * d for the dive, so difficulty 2 gives 3.2 and 5.6.
    const double diveSpeed[4] = {2.8, 4.2, 5.6, 7.0};
    for (short d = 0; d <= 3; ++d) {
        RoutineHarness h;
        Enemy* e = h.Start(Drone(d));
        ASSERT_NE(e, nullptr);
        // A scripted player is not touched, so the drone flies its whole round.
        ScriptedInputMode = 1;
        std::vector<short> phases;
        double fastestApproach = 0.0;
        double fastestDive = 0.0;
        // The first frame runs whatever the state is, because the object only becomes active in
        // it; after that the loop ends as soon as the drone is no longer active.
        for (int i = 0; i < 600 && (i == 0 || e->state == StateActive); ++i) {
            const RoutineFrame& f = h.RunFrame();
            if (phases.empty() || phases.back() != f.enemy.phase) phases.push_back(f.enemy.phase);
            // The first approach starts at the setup speed; the later ones from a standstill.
            if (f.enemy.phase == 0 && phases.size() >= 5) fastestApproach = std::max(fastestApproach, f.enemy.speed);
            if (f.enemy.phase == 2) fastestDive = std::max(fastestDive, f.enemy.speed);
        }
        // Must stop the test here: the next check copies the first five phases and would read past
        // the end of a shorter list.
        ASSERT_GE(phases.size(), 5u) << "difficulty " << d;
        EXPECT_EQ(std::vector<short>(phases.begin(), phases.begin() + 5), (std::vector<short>{0, 1, 2, 3, 0}))
            << "difficulty " << d;
        EXPECT_GT(fastestApproach, 0.0) << "difficulty " << d;
        EXPECT_LE(fastestApproach, 1.6 + 0.8 * d + 1e-9) << "difficulty " << d;
        // The dive has to beat the top speed of the approach, not just stay under its own limit;
        // on difficulty 1 it must lie above 2.4 and reach 4.2.
        EXPECT_GT(fastestDive, 1.6 + 0.8 * d) << "difficulty " << d;
        EXPECT_LE(fastestDive, 2.8 + 1.4 * d + 1e-9) << "difficulty " << d;
        EXPECT_NEAR(fastestApproach, approachSpeed[d], 1e-9) << "difficulty " << d;
        EXPECT_NEAR(fastestDive, diveSpeed[d], 1e-9) << "difficulty " << d;
    }
}

// The drone starts 20 px beside the player and 18 px above him. ScriptedInputMode is not set here,
// since a scripted player would not be touched.
TEST_F(BomberRoutinesTest, DroneThatTouchesThePlayerBurstsIntoABlast) {
    RoutineHarness h;
    RoutineSetup s = Drone(1);
    s.x = 320.0;
    s.y = 270.0;
    Enemy* e = h.Start(s);
    ASSERT_NE(e, nullptr);
    h.RunFrames(4);
    // The pointer refers to the drone's pool slot, so its state can still be read after the slot
    // has been freed.
    EXPECT_EQ(e->state, StateFree);
    const RoutineFrame& last = h.Trace().back();
    EXPECT_EQ(CountBullets(last, BlastKind), 1);
    EXPECT_GT(last.effects, 0);
}

// Puts a strip of seven terrain cells in the drone's way and forces it into a dive toward them.
// Full blocks must end it in a blast, a slope must send it into a new approach.
TEST_F(BomberRoutinesTest, DroneBurstsAgainstAWallAndBouncesOffASlope) {
    struct Case {
        const char* what;
        short terrain;
        double moveAngle;
        int rowOffset;
        int columnOffset;
        bool bursts;
    } const cases[] = {
        {"a wall of full blocks ahead", 1, 0.0, 0, 1, true},
        {"a slope under it", 2, 256.0, 1, 0, false},
    };
    for (const Case& c : cases) {
        RoutineHarness h;
        Enemy* e = h.Start(Drone(1));
        ASSERT_NE(e, nullptr);
        // The set-up frame has to run before the fields are overwritten and before the position is
        // turned into a cell.
        h.RunFrame();
        // Cells are 32 px wide, so x 700 lies in column 21 and the wall goes into column 22; y 100
        // lies in row 3, and the slope goes into row 4.
        const int column = static_cast<int>(e->x) / 32 + c.columnOffset;
        const int row = static_cast<int>(e->y) / 32 + c.rowOffset;
        for (int k = -3; k <= 3; ++k) {
            // A column offset means the obstacle is ahead, so the strip runs vertically; otherwise
            // it lies below and runs horizontally. It reaches three cells back, so the row or
            // column it is centred on must be at least 3.
            if (c.columnOffset != 0) {
                TerrainMap[row + k][column] = c.terrain;
            } else {
                TerrainMap[row][column + k] = c.terrain;
            }
        }
        // Angles count 1024 to the full circle, with 0 to the right and 256 straight down, so each
        // case flies directly at its strip.
        e->moveAngle = c.moveAngle;
        e->speed = 3.0;
        e->phase = 2;
        bool bounced = false;
        bool blasted = false;
        for (int i = 0; i < 20 && !bounced && e->state != StateFree; ++i) {
            const RoutineFrame& f = h.RunFrame();
            // A bounce shows as a return to phase 0 with a leg length of exactly 160 in work0.
            bounced = f.enemy.state == StateActive && f.enemy.work0 == 160.0 && f.enemy.phase == 0;
            blasted = blasted || CountBullets(f, BlastKind) > 0;
        }
        if (c.bursts) {
            EXPECT_EQ(e->state, StateFree) << c.what;
            EXPECT_TRUE(blasted) << c.what;
        } else {
            EXPECT_TRUE(bounced) << c.what << ": a fresh approach leg";
            EXPECT_LT(e->speed, 3.0) << c.what << ": slowed";
            // 128 is an eighth of a turn, so a slight deflection does not pass as a bounce.
            EXPECT_GT(std::fabs(AngleDiff(e->moveAngle, c.moveAngle)), 128.0) << c.what << " turns it away";
        }
    }
}

TEST_F(BomberRoutinesTest, ADroneBouncesOffAWallOnTheMoveThatTakesItsBoxFront12PxAheadIntoIt) {
    // Diving straight right at its top speed toward the face of a wall at x 608, with its box's
    // front edge (12 px ahead of its middle) half a move or a move and a half short of the face.
    const double diveSpeed[4] = {2.8, 4.2, 5.6, 7.0};
    struct Case {
        double movesShort;
        int bounceFrame;
    } const cases[] = {{0.5, 1}, {1.5, 2}};
    for (short d = 0; d <= 3; ++d) {
        for (const Case& c : cases) {
            RoutineHarness h;
            Enemy* e = h.Start(Drone(d));
            ASSERT_NE(e, nullptr);
            // The wall test above does not set this mode and expects a burst on the same terrain
            // value 1; with it set, this test expects a bounce.
            ScriptedInputMode = 1;
            // Column 19 begins at 19 * 32 = 608, the face of the wall. The strip fills rows 0 to
            // 6, around the drone's row 3.
            for (int k = -3; k <= 3; ++k) TerrainMap[3 + k][19] = 1;
            h.RunFrame();
            // On difficulty 1, half a move short puts the middle at 593.9 and the front edge at
            // 605.9; the first move of 4.2 takes the edge to 610.1, past 608. One and a half moves
            // short, the edge goes from 601.7 to 605.9 and only then to 610.1, so the bounce comes
            // in frame 2.
            e->x = 608.0 - 12.0 - c.movesShort * diveSpeed[d];
            e->y = 112.0;
            e->moveAngle = 0.0;
            e->speed = diveSpeed[d];
            e->phase = 2;
            // Far more than the few frames can fly, so the dive cannot run out before the wall,
            // and different from the 160 that marks the bounce.
            e->work0 = 1000.0;   // a long dive
            e->work1 = 0.0;
            int bounceFrame = -1;
            for (int f = 1; f <= 6 && bounceFrame < 0; ++f) {
                const RoutineFrame& fr = h.RunFrame();
                if (fr.enemy.state == StateActive && fr.enemy.phase == 0 && fr.enemy.work0 == 160.0) {
                    bounceFrame = f;
                    EXPECT_EQ(fr.enemy.moveAngle, 512.0) << "turned back, difficulty " << d;
                    EXPECT_DOUBLE_EQ(fr.enemy.speed, diveSpeed[d] / 2) << "difficulty " << d;
                    EXPECT_EQ(fr.enemy.work1, 0.0) << "none of its new 160 px approach flown yet, difficulty " << d;
                }
            }
            EXPECT_EQ(bounceFrame, c.bounceFrame) << "difficulty " << d << ", " << c.movesShort << " moves short";
        }
    }
}

// Parameter 4 picks the carrier. It starts at the player's own x, 228 px above him.
RoutineSetup Carrier(short difficulty) {
    RoutineSetup s;
    s.kindCode = Band1 + DiveBomberKind;
    s.param = 4;
    s.x = 300.0;
    s.y = 60.0;
    s.difficulty = difficulty;
    s.playerX = 300.0;
    s.playerY = 288.0;
    s.floorRow = 10;
    return s;
}

// Takes the frame in which timer2 first becomes 1 as the start of the warning and the frame of the
// first missile as the drop, and measures the time between them.
TEST_F(BomberRoutinesTest, CarrierHoldsOverThePlayerForTheScaledWarningThenDropsAFallingBomb) {
    for (short d = 0; d <= 3; ++d) {
        RoutineHarness h;
        Enemy* e = h.Start(Carrier(d));
        ASSERT_NE(e, nullptr);
        int holdFrame = -1;
        int dropFrame = -1;
        double holdSpeed = 0.0;
        double dropSpeed = 0.0;
        double lastSpeed = e->speed;
        double largestChange = 0.0;   // it speeds up and brakes by a twentieth of its top speed of 4.8
        for (int i = 0; i < 400 && dropFrame < 0; ++i) {
            const RoutineFrame& f = h.RunFrame();
            largestChange = std::max(largestChange, std::fabs(f.enemy.speed - lastSpeed));
            lastSpeed = f.enemy.speed;
            if (holdFrame < 0 && f.enemy.timer2 == 1) {
                holdFrame = f.frame;
                holdSpeed = f.enemy.speed;
            }
            if (!f.missiles.empty()) {
                dropFrame = f.frame;
                dropSpeed = f.enemy.speed;
            }
        }
        ASSERT_GT(holdFrame, 0) << "difficulty " << d;
        ASSERT_GT(dropFrame, 0) << "difficulty " << d;
        // The argument falls from 7 on EASY to 4 on INSANE. The drop may come up to two frames
        // after the warning is over, but not before.
        const int warning = BalanceFrames(7 - d, 0);
        EXPECT_GE(dropFrame - holdFrame, warning) << "difficulty " << d;
        EXPECT_LE(dropFrame - holdFrame, warning + 2) << "difficulty " << d;
        // A carrier already standing when the hold begins cannot get any slower, so that case is
        // accepted as well.
        EXPECT_TRUE(holdSpeed == 0.0 || dropSpeed < holdSpeed) << "it brakes to hang still; difficulty " << d;
        // Checks both sides at once: no frame changes the speed by more than 0.24, and at least
        // one changes it by that much.
        EXPECT_NEAR(largestChange, 4.8 / 20, 1e-9) << "difficulty " << d;
        // The loop ended on the drop, so the last traced frame is the one that holds the new bomb.
        const Missile& bomb = h.Trace().back().missiles.front();
        EXPECT_EQ(bomb.kind, 2);
        EXPECT_EQ(bomb.hitPoints, 10) << "the bomb keeps its hit points";
        EXPECT_EQ(e->timer2, 2);
        // Its bomb bay opens a picture every third frame from the drop on, up to picture 7.
        ASSERT_EQ(e->frame, 4) << "difficulty " << d;
        std::vector<int> opened;
        short picture = e->frame;
        // Records the frames in which the picture changes. Only the spacing is checked, not how
        // soon after the drop the first change comes.
        for (int f = 1; f <= 15 && e->state == StateActive; ++f) {
            h.RunFrame();
            if (e->frame != picture) opened.push_back(f);
            picture = e->frame;
        }
        ASSERT_EQ(opened.size(), 3u) << "difficulty " << d;
        EXPECT_EQ(opened[1] - opened[0], 3) << "difficulty " << d;
        EXPECT_EQ(opened[2] - opened[1], 3) << "difficulty " << d;
        EXPECT_EQ(e->frame, 7) << "difficulty " << d;
    }
}

TEST_F(BomberRoutinesTest, AfterTheDropTheCarrierBrakesToAStopThenClimbsStraightUp) {
    for (short d = 0; d <= 3; ++d) {
        RoutineHarness h;
        Enemy* e = h.Start(Carrier(d));
        ASSERT_NE(e, nullptr);
        int dropFrame = -1;
        for (int i = 0; i < 400 && dropFrame < 0; ++i) {
            if (!h.RunFrame().missiles.empty()) dropFrame = h.Trace().back().frame;
        }
        ASSERT_GT(dropFrame, 0) << "difficulty " << d;
        // From the drop it brakes by a twentieth of its top speed of 4.8 a frame; in the
        // frame after it has come to a stop it turns to leave, still standing.
        double speed = h.Trace().back().enemy.speed;
        int turnFrame = -1;
        for (int i = 0; i < 40 && turnFrame < 0; ++i) {
            // Read before the frame runs, because the carrier turns to timer2 3 only in the frame
            // after the one that brought its speed to 0.
            const bool stopped = speed == 0.0;
            const RoutineFrame& f = h.RunFrame();
            EXPECT_NEAR(f.enemy.speed, std::max(0.0, speed - 4.8 / 20), 1e-9) << "difficulty " << d << ", frame " << f.frame;
            EXPECT_EQ(f.enemy.timer2, stopped ? 3 : 2) << "difficulty " << d << ", frame " << f.frame;
            speed = f.enemy.speed;
            if (stopped) turnFrame = f.frame;
        }
        ASSERT_GT(turnFrame, 0) << "difficulty " << d;
        // From then on it climbs straight up, speeding up by 0.24 a frame to 6.4, without
        // moving sideways.
        const double x = h.Trace().back().enemy.x;
        for (int i = 1; i <= 40; ++i) {
            const RoutineFrame& f = h.RunFrame();
            ASSERT_EQ(f.enemy.state, StateActive) << "difficulty " << d << ", frame " << f.frame;
            EXPECT_EQ(f.enemy.moveAngle, 768.0) << "difficulty " << d << ", frame " << f.frame;
            // After 26 frames the speed is 6.24; the 27th would give 6.48 and is held at 6.4, so
            // 40 frames cover both the speeding up and the limit.
            EXPECT_NEAR(f.enemy.speed, std::min(6.4, i * 4.8 / 20), 1e-9) << "difficulty " << d << ", frame " << f.frame;
            EXPECT_NEAR(f.enemy.x, x, 1e-6) << "difficulty " << d << ", frame " << f.frame;
        }
    }
}

// Marks the carried bomb as destroyed while the carrier is still on its way, then follows the
// carrier until its slot is free.
TEST_F(BomberRoutinesTest, CarrierWhoseBombIsShotDownStopsClimbsAwayAndVanishesWithoutReward) {
    RoutineHarness h;
    RoutineSetup s = Carrier(1);
    // The view lies 400 px down a taller map, so there is sky above it to climb into.
    s.x = 700.0;   // still on its way over the player
    s.y += 400.0;
    s.playerY += 400.0;
    // 400 / 32 is cut to 12, so the floor moves down 13 rows or 416 px. The player has moved only
    // 400 px, and the next line adds the other 16 to keep his height above the floor.
    s.floorRow += 400 / 32 + 1;
    s.playerY += 16.0;
    Enemy* e = h.Start(s);
    ASSERT_NE(e, nullptr);
    // The camera offset is negative: -400 puts the top of the view at map y 400.
    CameraY = -400.0;
    // Placed from a map cell, so leaving the view frees it.
    e->fromMap = 1;
    // The cell matches the start position: 700 / 32 gives column 21 and 460 / 32 gives row 14.
    e->mapColumn = 21;
    e->mapRow = 14;
    h.RunFrames(20);
    ASSERT_FALSE(h.Trace().back().parts.empty());
    // List B entry 0 holds the bomb's slot in EnemyPartPool; the check before it makes sure the
    // carrier has a part at all.
    const int bombSlot = e->partListB[0];
    EnemyPartPool[bombSlot].hitPoints = 0;
    EnemyPartPool[bombSlot].state = StateDying;
    h.RunFrame();
    EXPECT_TRUE(h.Trace().back().missiles.empty()) << "nothing is left to fall";
    // Losing the bomb takes the carrier straight to the state it otherwise reaches with the drop.
    EXPECT_EQ(e->timer2, 2);
    bool climbed = false;
    for (int i = 0; i < 600 && e->state != StateFree; ++i) {
        const RoutineFrame& f = h.RunFrame();
        // Up is negative y, so this asks for real upward speed in the leaving state, not just for
        // the state.
        climbed = climbed || (f.enemy.timer2 == 3 && f.enemy.velocityY < -1.0);
    }
    EXPECT_TRUE(climbed);
    EXPECT_EQ(e->state, StateFree);
    EXPECT_EQ(h.Trace().back().items, 0) << "no reward for a carrier that leaves";
}

// The caller chooses the distance: x 600 is 300 px from the player, x 800 is 500 px.
RoutineSetup Hop(short difficulty, double x) {
    RoutineSetup s;
    s.kindCode = Band1 + HopBombKind;
    s.x = x;
    s.y = 304.0;
    s.difficulty = difficulty;
    s.playerX = 300.0;
    s.playerY = 288.0;
    s.floorRow = 10;
    return s;
}

// Counts a jump on each change from ground to air and checks that the bomb came from 80 px or more
// to less than 80 px in that step. Moving away from the player is no crossing.
TEST_F(BomberRoutinesTest, HopBombJumpsOnlyAsItCrossesEightyPixelsTowardThePlayer) {
    RoutineHarness h;
    Enemy* e = h.Start(Hop(1, 600.0));
    ASSERT_NE(e, nullptr);
    // A scripted player is not touched, so the bomb lives on, passes him,
    // turns and comes back.
    ScriptedInputMode = 1;
    int jumps = 0;
    bool wasAirborne = false;
    // The starting distance, 600 - 300, so the first frame has a value to compare with.
    double previousDistance = 300.0;
    for (int i = 0; i < 400; ++i) {
        const RoutineFrame& f = h.RunFrame();
        // The bomb decides on where it stood when its frame began.
        const double distance = std::fabs(f.enemy.prevX - 300.0);
        const bool airborne = f.enemy.airborne == 1;
        if (airborne && !wasAirborne) {
            ++jumps;
            EXPECT_GE(previousDistance, 80.0) << "jump " << jumps << " from within 80 px";
            EXPECT_LT(distance, 80.0) << "jump " << jumps;
            EXPECT_EQ(f.enemy.lightGravity, 1);
        }
        wasAirborne = airborne;
        previousDistance = distance;
    }
    // Set up with a follower part (kind 5) in list B entry 0 that carries its picture.
    ASSERT_EQ(h.Trace().front().parts.size(), 1u);
    EXPECT_EQ(h.Trace().front().parts[0].kind, 5);
    EXPECT_GE(jumps, 1);
}

TEST_F(BomberRoutinesTest, HopBombWalksFasterOnHarderDifficulties) {
    double previous = 0.0;
    for (short d : {0, 1, 2, 3}) {
        RoutineHarness h;
        Enemy* e = h.Start(Hop(d, 800.0));
        ASSERT_NE(e, nullptr);
        // At 3.2 px a frame 60 frames cover at most 192 of the 500 px, so the bomb is still
        // walking, far from its jump distance.
        h.RunFrames(60);
        const double speed = std::fabs(h.Trace().back().enemy.velocityX);
        // The speed stops rising at difficulty 2: 2.4, 2.8, 3.2 and again 3.2. That is why the
        // next check allows equal speeds.
        EXPECT_NEAR(speed, 2.4 + 0.4 * std::min<int>(d, 2), 0.05) << "difficulty " << d;
        EXPECT_GE(speed, previous - 1e-9);
        previous = speed;
    }
}

// The bomb stands 500 px from the player, so its burst comes from the stage exit and not from
// touching him.
TEST_F(BomberRoutinesTest, HopBombsBurstInTheFirstFrameOfAStageExit) {
    RoutineHarness h;
    Enemy* e = h.Start(Hop(1, 800.0));
    ASSERT_NE(e, nullptr);
    h.RunFrames(3);
    ASSERT_EQ(e->state, StateActive);
    StageTransitionCounter = 1;
    h.RunFrames(2);
    // The counter is a global, so it is put back before the checks and does not carry the exit
    // into later tests.
    StageTransitionCounter = 0;
    EXPECT_EQ(e->state, StateFree);
    bool blasted = false;
    // Looks through the whole trace, so the blast counts in whichever frame it appeared.
    for (const RoutineFrame& f : h.Trace()) blasted = blasted || CountBullets(f, BlastKind) > 0;
    EXPECT_TRUE(blasted);
}

}  // namespace
