// The wall switches and laser spinners of area 4 through whole game frames:
// the press and its stroke, the shared switch state, the beams' turning and
// reach, the rider's travel, its turns at marker cells and the stun.
#include <gtest/gtest.h>

#include <cmath>

#include "state/difficulty.h"
#include "support/routine_harness.h"
#include "world/map_layers.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/player_damage.h"
#include "state/progress.h"
#include "world/angles.h"
#include "world/object_creation.h"
#include "world/hit_tests.h"
#include "world/camera.h"

namespace {

// Start and CreateEnemy take the full kind code, 64 plus the kind's own number, so these sums are
// passed on as they stand.
constexpr int SpinnerCode = 64 + 21;
constexpr int SwitchCode = 64 + 22;
constexpr int SoundSwitch = 43;

// Fills a setup with the player parked at x 100 above a floor at row 20 (y 640), about 300 px left
// of the objects at x 400, so that he doesn't touch them by accident. Tests that need him close
// overwrite playerX, playerY and, where it matters, floorRow before calling Start.
RoutineSetup Area4(int code, short param, double x, double y, int angle, short difficulty = 1) {
    RoutineSetup s;
    s.kindCode = code;
    s.param = param;
    s.x = x;
    s.y = y;
    s.angle = angle;
    s.area = 4;
    s.stageId = 302;
    s.difficulty = difficulty;
    s.playerX = 100.0;
    s.playerY = 600.0;
    s.floorRow = 20;
    return s;
}

// A shot's hit, as the shot code leaves it: hit points just below the maximum.
void ShootAt(Enemy* e) { e->hitPoints = e->maxHitPoints - 10; }

// Counts frames from the press P. The switch moves in until P+13, stays in for 128 frames (P+13 to
// P+140), moves out over the next 13 and is home at P+153. A change to one of the three lengths
// shifts the checks after it.
TEST(Area4SwitchTest, AShotPressesItAndItsStrokeTakesThirteenFramesEachWay) {
    RoutineHarness h;
    Enemy* e = h.Start(Area4(SwitchCode, 0, 400, 304, 768));
    ASSERT_NE(e, nullptr);
    TurnSoundsOn();
    h.RunFrame();
    EXPECT_EQ(e->solidType, SolidBlock) << "the player can stand on it";
    EXPECT_EQ(e->hitMode, HitShotsOnly);
    EXPECT_EQ(e->y, 304.0 + 16.0) << "set 16 px back into its wall";
    EXPECT_EQ(StageWork[0], -1);
    ASSERT_EQ(e->partCountB, 1);
    // Taken after the setup frame, which has already moved y from 304 to 320; the strokes are
    // measured from 320, not from the spawn position.
    const double home = e->y;
    // Idle frames must leave the hit points at the maximum, otherwise the next check could not
    // tell a shot from a resting switch.
    h.RunFrames(3);
    EXPECT_EQ(e->hitPoints, e->maxHitPoints);
    ShootAt(e);
    const RoutineFrame& press = h.RunFrame();   // frame P
    EXPECT_EQ(press.enemy.phase, 1);
    EXPECT_EQ(StageWork[0], 1) << "a press negates the switch state";
    EXPECT_TRUE(Sounded(press, SoundSwitch));
    EXPECT_EQ(e->hitPoints, e->maxHitPoints) << "the hit is forgotten at once";
    h.RunFrames(12);
    EXPECT_EQ(e->frame, 0) << "still moving in at P+12";
    h.RunFrame();
    EXPECT_EQ(e->frame, 1) << "pressed at P+13";
    EXPECT_EQ(e->y, home + 8.0) << "pressed 8 px further in";
    // Pressed: a shot does nothing for its 128 frames and on the way out.
    for (int i = 0; i < 139; ++i) {
        // The shot is repeated before each frame, and the -1 found afterwards shows that the
        // routine overwrites the hit points while it is pressed or moving out.
        ShootAt(e);
        const RoutineFrame& f = h.RunFrame();
        ASSERT_EQ(f.enemy.frame, 1) << "frame P+" << 14 + i;
        EXPECT_FALSE(Sounded(f, SoundSwitch));
        EXPECT_EQ(f.enemy.hitPoints, -1);
        // i = 126 is P+140, the last frame fully in. From P+141 the switch is on its way out, so
        // its y is no longer fixed although its picture still is.
        if (i < 127) {
            EXPECT_EQ(f.enemy.y, home + 8.0);
        }
    }
    EXPECT_EQ(StageWork[0], 1);
    h.RunFrame();
    EXPECT_EQ(e->frame, 0) << "home again at P+153";
    EXPECT_EQ(e->phase, 0);
    EXPECT_EQ(e->y, home);
    // The hit points are back at the maximum after this idle frame. The second shot therefore
    // starts from the same state as the first, and its press turns the state from 1 back to -1.
    h.RunFrame();
    EXPECT_EQ(e->hitPoints, e->maxHitPoints);
    ShootAt(e);
    h.RunFrame();
    EXPECT_EQ(StageWork[0], -1) << "ready again for the next press";
}

// With a shot of radius 1 the limits are 16 px from the middle and 8 px from a corner centre. At
// (13, 13) the middle is 18.4 px away, but the corner centre (8, 8) only 7.1, so it hits; at (15,
// 15) that corner is 9.9 px away and the shot misses.
TEST(Area4SwitchTest, ShotsHitItsMiddleAndItsFourCorners) {
    // A 15-px circle in the middle and a 7-px one round each corner 8 px out both ways; a shot of
    // radius 1 hits when nearer than the radius + 1 to a centre.
    struct Case {
        double dx, dy;
        bool hit;
    } const cases[] = {
        {0, 15, true},   {0, 16, false},  {15, 0, true},    {-16, 0, false},
        {13, 13, true},  {-13, 13, true}, {13, -13, true},  {-13, -13, true},
        {15, 15, false}, {-15, 15, false}, {15, -15, false}, {-15, -15, false},
    };
    // Facing up and facing right give the same result, since the circles lie symmetrically about
    // the middle.
    for (int angle : {768, 0}) {
        RoutineHarness h;
        Enemy* e = h.Start(Area4(SwitchCode, 0, 400, 304, angle));
        ASSERT_NE(e, nullptr);
        // The setup frame moves the switch 16 px into its wall, so the offsets are taken from the
        // position after it.
        h.RunFrame();
        for (const Case& c : cases) {
            EXPECT_EQ(HitTestEnemyBody(e, e->x + c.dx, e->y + c.dy, 1, nullptr, nullptr, nullptr), c.hit)
                << "angle " << angle << ", a shot " << c.dx << ", " << c.dy << " px from its middle";
        }
    }
}

// The state lives in StageWork[0], not in the enemy record. Two presses by different switches
// therefore cancel out: -1, then 1, then -1 again.
TEST(Area4SwitchTest, TwoSwitchesShareOneStateAndASetupResetsIt) {
    RoutineHarness h;
    Enemy* a = h.Start(Area4(SwitchCode, 0, 400, 304, 0));
    ASSERT_NE(a, nullptr);
    // Angle 512 faces left, opposite to the first switch, so its setup shifts it right by 16 px
    // where the first one goes left.
    Enemy* b = CreateEnemy(SwitchCode, 0, 600, 304, 512, -1, -1, 0, 0);
    ASSERT_NE(b, nullptr);
    h.RunFrame();
    EXPECT_EQ(a->x, 400.0 - 16.0);
    EXPECT_EQ(b->x, 600.0 + 16.0);
    ShootAt(a);
    h.RunFrame();
    EXPECT_EQ(StageWork[0], 1);
    ShootAt(b);
    h.RunFrame();
    EXPECT_EQ(StageWork[0], -1) << "either switch negates the one state";
    // This switch was pressed one frame earlier and its stroke lasts 153 frames, so 20 frames stay
    // well inside the time in which it ignores hits.
    ShootAt(b);
    h.RunFrames(20);
    EXPECT_EQ(StageWork[0], -1) << "a switch on its stroke takes no second press";
    Enemy* c = CreateEnemy(SwitchCode, 0, 800, 304, 0, -1, -1, 0, 0);
    ASSERT_NE(c, nullptr);
    // The state is already -1 here. Setting it to 1 by hand is what makes the reset by the new
    // switch's first frame visible.
    StageWork[0] = 1;
    h.RunFrame();
    EXPECT_EQ(StageWork[0], -1) << "a new switch resets the state";
}

// The player is dropped from y 560 onto a switch at the same x. He can stand on it at each of the
// three angles, but only angle 768, facing up, turns that into a press.
TEST(Area4SwitchTest, StandingPressesOnlyASwitchThatFacesUp) {
    struct Case {
        int angle;
        bool presses;
    } const cases[] = {{768, true}, {0, false}, {256, false}};
    for (const Case& c : cases) {
        RoutineHarness h;
        RoutineSetup s = Area4(SwitchCode, 0, 400, 656, c.angle);
        s.playerX = 400.0;
        s.playerY = 560.0;
        s.floorRow = 22;
        Enemy* e = h.Start(s);
        ASSERT_NE(e, nullptr);
        bool stood = false;
        // 120 frames are enough for him to land, yet shorter than the 153-frame stroke. A player
        // who stays on the switch can't press it a second time and turn the 1 back into -1.
        for (int i = 0; i < 120; ++i) {
            h.RunFrame();
            stood = stood || PlayerPlatformSlot == e->slot;
        }
        // Without this check the two cases that expect no press would also pass if he had missed
        // the switch altogether.
        ASSERT_TRUE(stood) << "angle " << c.angle;
        EXPECT_EQ(StageWork[0], c.presses ? 1 : -1) << "angle " << c.angle;
    }
}

// ---- Spinners -----------------------------------------------------------------

const EnemyPart& Emitter(const RoutineFrame& f) { return f.parts[0]; }

TEST(Area4SpinnerTest, FixedSpinnersTurnTheirTwoBeamsOppositeWaysAndAFlipReversesBoth) {
    for (short difficulty = 0; difficulty <= 3; ++difficulty) {
        for (short param : {0, 1}) {
            RoutineHarness h;
            Enemy* e = h.Start(Area4(SpinnerCode, param, 400, 300, 0, difficulty));
            ASSERT_NE(e, nullptr);
            const RoutineFrame& first = h.RunFrame();
            ASSERT_EQ(first.parts.size(), 2u);
            EXPECT_EQ(e->x, 400.0 - 16.0);
            EXPECT_EQ(e->y, 300.0 + 16.0);
            EXPECT_EQ(Emitter(first).frame, -1) << "the emitter is never drawn";
            const RoutineFrame& second = h.RunFrame();
            ASSERT_EQ(CountBullets(second, 16), 2);
            // Summing the two angles makes the check independent of the bullets' order: 0 + 512
            // and 512 + 0 both give 512, half of the 1024 steps in a circle.
            int angles = 0;
            for (const EnemyBullet& b : second.bullets) {
                if (b.kind == 16) angles += b.moveAngle;
            }
            EXPECT_EQ(angles, 512) << "two beams, opposite ways";
            // The turn is speed times a sign from the parameter times the switch state, which
            // setup leaves at -1. Parameter 1 gives 1 * -1, a negative turn, and parameter 0 gives
            // -1 * -1, a positive one.
            const double turn = BalanceSpeed(3.6, 2) * (param == 1 ? 1.0 : -1.0) * -1.0;
            h.RunFrames(5);
            double before = Emitter(h.Trace().back()).angle;
            const RoutineFrame& f = h.RunFrame();
            EXPECT_NEAR(AngleDiff(Emitter(f).angle, before), turn, 1e-9)
                << "param " << param << " difficulty " << difficulty;
            // The flip: dead stop, then 16 frames of wind-up to the reversed speed.
            StageWork[0] = 1;
            const RoutineFrame& flip = h.RunFrame();
            // The wind-up adds a sixteenth of the new speed per frame and the flip frame counts as
            // the first. With T for the old turn, real2 is -T/16 here, -15T/16 after 14 more
            // frames and -T on the next.
            EXPECT_NEAR(flip.parts[0].real2, -turn / 16.0, 1e-9) << "from a dead stop";
            EXPECT_EQ(flip.parts[0].work3, 64);
            h.RunFrames(14);
            EXPECT_NEAR(EnemyPartPool[e->partListA[0]].real2, -turn * 15.0 / 16.0, 1e-9);
            before = EnemyPartPool[e->partListA[0]].angle;
            h.RunFrame();
            EXPECT_NEAR(AngleDiff(EnemyPartPool[e->partListA[0]].angle, before), -turn, 1e-9)
                << "full reversed speed from the 16th frame of the flip";
        }
    }
}

// The reach grows by 16 px per difficulty step from 176, while the damage stays at 70.
TEST(Area4SpinnerTest, BeamReachIsItsDifficultysLengthAndItBurnsThePlayerFor70) {
    struct Case {
        short difficulty;
        double reach;
    } const cases[] = {{0, 176.0}, {1, 192.0}, {2, 208.0}, {3, 224.0}};
    for (const Case& c : cases) {
        RoutineHarness h;
        Enemy* e = h.Start(Area4(SpinnerCode, 0, 400, 300, 0, c.difficulty));
        ASSERT_NE(e, nullptr);
        // The cell matches the spawn position: 400 / 32 gives column 12 and 300 / 32 row 9. The
        // direction is written into the cell to its right before the first frame, because setup
        // reads it there.
        e->mapColumn = 12;
        e->mapRow = 9;
        SpawnDirectionMap[9][13] = 4;   // start the beams straight down and up
        h.RunFrame();
        // Zero is neither of the two values a switch leaves. It takes the sign out of the turn, so
        // the beams keep their direction while they grow to full length.
        StageWork[0] = 0;               // hold them still
        h.RunFrames(20);
        for (const EnemyBullet& b : h.Trace().back().bullets) {
            if (b.kind != 16) continue;
            EXPECT_EQ(b.beamLength, c.reach) << "difficulty " << c.difficulty;
            EXPECT_EQ(b.damage, 70);
        }
    }
    // The player in either beam's way loses 70.
    for (double playerX : {312.0, 488.0}) {
        RoutineHarness h;
        RoutineSetup s = Area4(SpinnerCode, 0, 400, 300, 0, 1);
        s.playerX = playerX;
        s.playerY = 640.0;
        Enemy* e = h.Start(s);
        ASSERT_NE(e, nullptr);
        CameraY = -320.0;                    // the view over him and the spinner
        // The 16 px are taken off in advance because the setup frame adds them to y again.
        e->y = GetPlayerCircleY(2) - 16.0;   // the beams run through his head
        h.RunFrame();
        StageWork[0] = 0;   // hold the beams level
        const int hp = PlayerHp;
        // Eight frames of contact must still cost exactly 70: the invulnerability from the first
        // hit has to block the following ones.
        h.RunFrames(8);
        EXPECT_EQ(hp - PlayerHp, 70) << "player at x " << playerX;
        EXPECT_GT(PlayerInvulnerableTimer, 0) << "player at x " << playerX;
        // While he cannot be hurt both beams run through him to their reach.
        for (const EnemyBullet& b : h.Trace().back().bullets) {
            if (b.kind == 16) { EXPECT_EQ(b.beamLength, 192.0) << "player at x " << playerX << ", beam " << b.moveAngle; }
        }
    }
}

// The stun runs in timer3 and is shorter on higher difficulties. The beams don't stop at once but
// lose their speed during it, and the hit points return to the maximum.
TEST(Area4SpinnerTest, AHitStunsForItsDifficultysTimeAndTheBeamsCoastToAStop) {
    struct Case {
        short difficulty;
        int stun;
    } const cases[] = {{0, 288}, {1, 160}, {2, 128}, {3, 96}};
    for (const Case& c : cases) {
        RoutineHarness h;
        Enemy* e = h.Start(Area4(SpinnerCode, 1, 400, 300, 0, c.difficulty));
        ASSERT_NE(e, nullptr);
        h.RunFrames(10);
        DamageEnemy(e, 10, -1);
        h.RunFrame();
        int end = 0;
        // The stun count begins once the hit flash is over, so the flash is waited out first. The
        // limit of 10 keeps a flash that never ends from hanging the test.
        while (e->flashTimer > 0 && end < 10) {
            h.RunFrame();
            ++end;
        }
        // Counted from the first frame without the flash.
        EXPECT_EQ(e->timer3, c.stun - 1) << "difficulty " << c.difficulty;
        EXPECT_EQ(e->hitPoints, e->maxHitPoints) << "it cannot be destroyed";
        h.RunFrames(40);
        const EnemyPart& em = EnemyPartPool[e->partListA[0]];
        EXPECT_EQ(em.real2, 0.0) << "coasted to a halt";
        const double still = em.angle;
        h.RunFrame();
        EXPECT_EQ(EnemyPartPool[e->partListA[0]].angle, still);
        EXPECT_GT(EnemyPartPool[e->partListB[0]].blendAmount, 0) << "the glow shows the stun";
        // timer3 was stun - 1 and 41 frames have passed, so stun - 43 more bring it to 1. For 160
        // that is 159 - 41 - 117 = 1.
        h.RunFrames(c.stun - 43);
        EXPECT_EQ(e->timer3, 1);
        h.RunFrame();
        EXPECT_EQ(e->timer3, 0);
        h.RunFrames(2);
        EXPECT_NE(EnemyPartPool[e->partListA[0]].real2, 0.0) << "turning again after the stun";
    }
}

// The cruise speed b is 1.0, 1.2, 1.4 or 1.6 px a frame by difficulty. It is reached 32 frames
// after setup in steps of b / 32, for example 0.05 at 1.6.
TEST(Area4SpinnerTest, ARiderTravelsAtItsSpeedAndAFlipStopsItAFrameThenReversesIt) {
    for (short difficulty = 0; difficulty <= 3; ++difficulty) {
        RoutineHarness h;
        // On a floor (facing up): parameter 2 runs right.
        Enemy* e = h.Start(Area4(SpinnerCode, 2, 400, 300, 768, difficulty));
        ASSERT_NE(e, nullptr);
        h.RunFrame();
        EXPECT_EQ(e->moveAngle, 0.0);
        EXPECT_EQ(e->x, 416.0);
        EXPECT_EQ(e->speed, 0.0);
        const double b = 1.0 + 0.2 * difficulty;
        h.RunFrames(31);
        EXPECT_NEAR(e->speed, 31.0 * b / 32.0, 1e-9) << "winds up by b / 32 a frame";
        h.RunFrame();
        EXPECT_NEAR(e->speed, b, 1e-9) << "to its cruise speed";
        double x = e->x;
        h.RunFrame();
        EXPECT_NEAR(e->x - x, b, 1e-9) << "difficulty " << difficulty;
        // Writing the state directly stands for a press. The stop and the change of direction fall
        // on two separate frames, which the next two runs check one by one.
        StageWork[0] = 1;
        h.RunFrame();
        EXPECT_EQ(e->speed, 0.0) << "a moving rider stops at the flip";
        EXPECT_EQ(e->moveAngle, 0.0);
        h.RunFrame();
        EXPECT_EQ(e->moveAngle, 512.0) << "and reverses the frame after";
        EXPECT_EQ(e->timer2, 1);
        // Stopped while the beam's flip pause is fresh, then away at b / 32 a frame.
        h.RunFrame();
        x = e->x;
        h.RunFrames(2);
        EXPECT_LT(e->x, x);
        // Four frames have passed since the frame that stopped the rider; at b = 1.0 its speed is
        // then 0.125.
        EXPECT_NEAR(e->speed, 4.0 * b / 32.0, 1e-9);
    }
}

TEST(Area4SpinnerTest, ARiderSlowsIntoAMarkerCellAndTurnsAtItsCentre) {
    // Marker 1 turns a rider left or up, marker 0 right or down, each at the
    // centre of the marker cell under its probe point (21 px out along its angle).
    struct Case {
        short param;
        int angle;        // on a floor (768) it runs across, on a wall (0) up and down
        double x, y;
        short marker;
        int markerCol;    // the marker cell, on the rider's course
        double cellCentre;
        double turnedTo;
    } const cases[] = {
        {2, 768, 384, 300, 1, 15, 15 * 32 + 16, 512},
        {3, 768, 384, 300, 0, 8, 8 * 32 + 16, 0},
        {2, 0, 300, 200, 1, -1, 12 * 32 + 16, 768},
        {3, 0, 300, 500, 0, -1, 9 * 32 + 16, 256},
    };
    for (short difficulty = 0; difficulty <= 3; ++difficulty) {
        for (const Case& c : cases) {
            const double b = 1.0 + 0.2 * difficulty;
            RoutineHarness h;
            Enemy* e = h.Start(Area4(SpinnerCode, c.param, c.x, c.y, c.angle, difficulty));
            ASSERT_NE(e, nullptr);
            // Setup moves the rider away from its spawn position, and the marker cell is found
            // from where it ends up, so this frame must come first.
            h.RunFrame();
            const bool across = c.angle == 768;
            // Only the coordinate along the course is given by the case. The other one follows
            // from the probe point, which is why the wall cases carry -1 as their column; there
            // the row is 400 / 32 = 12 or 304 / 32 = 9.
            if (across) {
                // The probe point is 21 px up from the rider.
                DoorMarkerMap[MapCellOf(e->y - 21.0)][c.markerCol] = c.marker;
            } else {
                // The probe point is 21 px right of the rider.
                DoorMarkerMap[static_cast<int>(c.cellCentre) / 32][MapCellOf(e->x + 21.0)] = c.marker;
            }
            double slowest = 10.0;
            // The overall minimum proves little about braking, since the first frame of the
            // wind-up already has the speed b / 32. This second minimum starts once the rider has
            // reached b, so it can fall to b / 32 only by slowing down again.
            double slowestAfterCruising = 10.0;
            bool cruised = false;
            int turnFrame = -1;
            for (int i = 0; i < 400 && turnFrame < 0; ++i) {
                const RoutineFrame& f = h.RunFrame();
                slowest = std::min(slowest, f.enemy.speed);
                // The tolerance is for rounding: 32 additions of b / 32 may end a hair below b.
                cruised = cruised || f.enemy.speed >= b - 1e-9;
                if (cruised) slowestAfterCruising = std::min(slowestAfterCruising, f.enemy.speed);
                // The loop ends on the frame of the turn itself, so the position checked below is
                // the snapped one, before the rider has moved off again.
                if (f.enemy.moveAngle == c.turnedTo) turnFrame = i;
            }
            ASSERT_GE(turnFrame, 0) << "marker " << c.marker << ", angle " << c.angle;
            EXPECT_EQ(across ? e->x : e->y, c.cellCentre) << "snapped to the cell's centre, angle " << c.angle;
            EXPECT_NEAR(slowest, b / 32.0, 1e-9) << "eased in to b / 32, difficulty " << difficulty;
            ASSERT_TRUE(cruised) << "it reached its speed b before the marker cell, angle " << c.angle;
            EXPECT_NEAR(slowestAfterCruising, b / 32.0, 1e-9)
                << "from its speed b down to b / 32 on its way into the cell, marker " << c.marker << ", angle " << c.angle
                << ", difficulty " << difficulty;
            EXPECT_EQ(e->timer, 1);
            // It leaves the other way and picks up speed again.
            h.RunFrames(60);
            EXPECT_NE(across ? e->x : e->y, c.cellCentre);
            EXPECT_EQ(e->moveAngle, c.turnedTo);
        }
    }
}

}  // namespace
