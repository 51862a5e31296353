/*
 * Poses leg parts by hand on a small map and compares angles, positions, lifts and footfall
 * signals with worked values. The fixture stands an owner on the floor, and a test attaches parts
 * to it and calls a solver directly or through Frame. Thigh and shin are posed before the foot,
 * and the foot then hands them its point, so they aim at it one frame late. Parts come from a
 * shared pool, so tables of cases empty the pool and the owner's part count before attaching
 * again. Angles run to 1024 a turn and y grows downward, so 256 points straight down.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "world/angles.h"
#include "world/camera.h"
#include "world/legs.h"
#include "world/map_layers.h"
#include "world/numeric.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world_fixture.h"

namespace {

constexpr double FloorY = 320.0;   // top of the floor along row 10

// A 40 x 20 map with a floor along row 10; an owner standing on it with its
// feet at the floor (box 20 above and below y 300).
class LegsTest : public WorldTest {
protected:
    // The base fixture is set up first and the leg scene is laid over it. ShakeActive starts at 0
    // so that a later 1 can be put down to a footfall.
    void SetUp() override {
        WorldTest::SetUp();
        MapWidth = 40;
        MapHeight = 20;
        for (int c = 0; c < 40; ++c) TerrainMap[10][c] = 1;
        CameraX = 0;
        CameraY = 0;
        ShakeActive = 0;
        owner = PlaceEnemy(10, 1, 300, 300);
        owner->boxTop = 20;
        owner->boxBottom = 20;
        owner->facing = 3;
    }
    // partListA holds indices into EnemyPartPool rather than pointers, so the new part is looked
    // up through the owner after attaching. The sub-kind tells the solver which piece of the leg
    // it is posing.
    EnemyPart* Part(short index, EnemyPart* parent, short subKind, double offsetX = 0) {
        AttachPartA(owner, index, 5, offsetX, 0, 0, parent, subKind);
        EnemyPart* p = &EnemyPartPool[owner->partListA[index]];
        p->state = StateActive;   // the calling routines set their parts up
        p->brightness = 255;      // a near leg
        return p;
    }
    // A two-segment leg: thigh l1 and shin l2 long, a foot not yet planted.
    void TwoSegmentLeg(int l1, int l2) {
        // The chain runs thigh, shin, foot, each the parent of the next. The thigh carries both
        // lengths because it needs them to work out its bend, and the shin is attached one thigh
        // length along.
        upper = Part(0, nullptr, 0);
        upper->work1 = l1;
        upper->work2 = l2;
        lower = Part(1, upper, 1, l1);
        foot = Part(2, lower, 2);
        // On a foot real1 is the ground height and real2 the planted x, while on thigh and shin
        // the same two fields hold the target point. LegUnset makes the solver find a place for
        // the foot.
        foot->real1 = LegUnset;
        foot->real2 = LegUnset;
    }
    // The owner moves by its velocity, then each part is posed and ages, as a game frame does it.
    template <typename Solve>
    void Frame(Solve solve) {
        // The flag and prevX are stored before the move, so a solver can compare them with the new
        // values to see a take-off, a landing or the distance covered.
        owner->airborneAtFrameStart = owner->airborne;
        owner->prevX = owner->x;
        owner->x += owner->velocityX;
        // The order matters: the foot comes last and writes its new point into the segments after
        // they were posed. Tests that attach fewer parts leave the others null.
        for (EnemyPart* p : {upper, lower, foot}) {
            if (p == nullptr) continue;
            solve(p);
            // Age rises after the solve, so a part's first solve sees the age it was created with.
            ++p->age;
        }
    }
    void LegFrame() {
        Frame([this](EnemyPart* p) { SolveTwoSegmentLeg(p, owner, 4.0); });
    }

    Enemy* owner = nullptr;
    EnemyPart* upper = nullptr;
    EnemyPart* lower = nullptr;
    EnemyPart* foot = nullptr;
};

// The result is the angle at the hip between the thigh and the line to the target, cut to a whole
// unit. For 30, 40 and 50 the cosine is (900 + 2500 - 1600) / 3000 = 0.6, about 53.1 degrees or
// 151 units. Sides that form no triangle give 0, which means a straight leg.
TEST_F(LegsTest, KneeComesFromTheLawOfCosines) {
    struct Case { double l1, l2, d; short knee; };
    const Case cases[] = {
        {30, 40, 50, 151},    // a right angle between the segments
        {50, 50, 50, 170},    // an equilateral triangle: 60 degrees
        {40, 40, 1, 253},     // folded almost flat
        {50, 50, 100, 0},     // just in reach: straight
        {50, 50, 101, 0},     // out of reach
        {50, 20, 29, 0},      // nearer than the difference of the lengths
        {0, 40, 40, 0},       // no thigh
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LegKneeAngle(c.l1, c.l2, c.d), c.knee) << c.l1 << " " << c.l2 << " " << c.d;
    }
}

TEST_F(LegsTest, TwoSegmentLegPutsTheShinBetweenKneeAndFoot) {
    // The thigh solves its knee toward the target point; the shin is placed at
    // the thigh's end and must then reach the target with its own length.
    struct Case { short facing; double dx, dy; bool reachable; };
    // With segments of 40 and 50 the target must lie between 10 and 90 away. The point (0, 95) is
    // too far, and (4, 3) is only 5 away, too near for the leg to fold.
    const Case cases[] = {
        {3, 30, 60, true}, {3, 0, 85, true}, {3, -20, 70, true}, {0, 30, 60, true}, {0, 0, 85, true},
        {0, -20, 70, true}, {3, 0, 95, false}, {0, 0, 95, false}, {3, 4, 3, false}, {0, 4, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "facing " << c.facing << " at (" << c.dx << ", " << c.dy << ")");
        // Part hands out list positions from 0, so each case starts from an empty pool and an
        // empty list.
        ResetPartPool();
        owner->partCountA = 0;
        owner->facing = c.facing;
        TwoSegmentLeg(40, 50);
        const double tx = owner->x + c.dx;
        const double ty = owner->y + c.dy;
        // The foot is not solved here, so the target is written into both segments in its place.
        for (EnemyPart* p : {upper, lower}) {
            p->real1 = tx;
            p->real2 = ty;
        }
        SolveTwoSegmentLeg(upper, owner, 4.0);
        // The shin is placed at the thigh's end, so it has to be solved after the thigh.
        SolveTwoSegmentLeg(lower, owner, 4.0);
        const short toTarget = AngleBetween(upper->x, upper->y, tx, ty);
        const double physical = c.facing >= 2 ? upper->angle - 512 : upper->angle;   // pictures of a right-facer are mirrored
        if (c.reachable) {
            // The bend is a whole number of units, so the shin's end can miss the target slightly.
            // The thigh's length involves no such rounding and is checked almost exactly.
            EXPECT_NEAR(std::hypot(tx - lower->x, ty - lower->y), 50, 1.5) << "the shin reaches the target";
            EXPECT_NEAR(std::hypot(lower->x - upper->x, lower->y - upper->y), 40, 1e-9);
            const short shin = AngleBetween(lower->x, lower->y, tx, ty);
            EXPECT_DOUBLE_EQ(lower->angle, c.facing != 0 ? WrapAngle(shin + 512) : shin);
        } else {
            EXPECT_DOUBLE_EQ(WrapAngle(physical), toTarget) << "no knee: the thigh points straight at the target";
        }
    }
    // The knee bends back, away from the side the walker faces.
    for (short facing : {0, 3}) {
        ResetPartPool();
        owner->partCountA = 0;
        owner->facing = facing;
        TwoSegmentLeg(40, 50);
        // The target lies straight below the hip at 70, within reach, so a sideways shift of the
        // knee can come only from the choice of bending side.
        upper->real1 = lower->real1 = owner->x;
        upper->real2 = lower->real2 = owner->y + 70;
        SolveTwoSegmentLeg(upper, owner, 4.0);
        SolveTwoSegmentLeg(lower, owner, 4.0);
        if (facing == 3) {
            EXPECT_LT(lower->x, owner->x - 10);
        }
        else EXPECT_GT(lower->x, owner->x + 10);
    }
}

TEST_F(LegsTest, TwoSegmentLegReachesItsFootPlantedOnTheFloor) {
    // The owner stands with its hip at (300, 300); the foot is planted on the
    // floor (y 320) at an x of the table. Thigh 40, shin 50: 90 in reach.
    struct Case { short facing; double footX; bool reachable; };
    // The foot is 20 below the hip, so x 330 is about 36 away and x 250 about 54, both in reach.
    // At x 400 or 200 the distance is about 102, beyond 90.
    const Case cases[] = {{3, 330, true}, {0, 270, true}, {3, 250, true}, {3, 400, false}, {0, 200, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "facing " << c.facing << " foot at " << c.footX);
        ResetPartPool();
        owner->partCountA = 0;
        owner->facing = c.facing;
        TwoSegmentLeg(40, 50);
        // A real2 other than LegUnset counts as already planted, so the foot keeps this x instead
        // of choosing its own.
        foot->real2 = c.footX;
        for (int i = 0; i < 3; ++i) LegFrame();   // the segments take the foot's point a frame late
        ASSERT_DOUBLE_EQ(foot->x, c.footX);
        ASSERT_DOUBLE_EQ(foot->y, FloorY);
        // Pictures of a right-facer are mirrored: the physical direction is half a turn away.
        const double half = c.facing >= 2 ? 512 : 0;
        // Taking off the half turn gives the direction in the world, so one set of checks serves
        // both facings.
        const double thigh = WrapAngle(upper->angle - half);
        const double shin = WrapAngle(lower->angle - half);
        if (c.reachable) {
            // The tables are indexed by whole units, so the angle is truncated first. Walking 50
            // along the shin from the knee has to end at the foot.
            EXPECT_NEAR(lower->x + 50 * CosineTable[TruncToInt(shin)], foot->x, 1.5) << "the shin ends at the foot";
            EXPECT_NEAR(lower->y + 50 * SineTable[TruncToInt(shin)], foot->y, 1.5);
        } else {
            EXPECT_DOUBLE_EQ(thigh, AngleBetween(upper->x, upper->y, foot->x, foot->y))
                << "out of reach the thigh points straight at the foot";
        }
    }
}

// The roll angle drives the step: up to 512 the foot stands, above 512 it swings. Values of the
// previous frame are kept to check how lift, signal and planted x change from one frame to the
// next.
TEST_F(LegsTest, TwoSegmentFootStepsPlantsAndSignalsEachFootfall) {
    TwoSegmentLeg(40, 50);
    foot->real3 = 10;   // the sole lies 10 below the foot's point
    owner->velocityX = 6.0;   // fast enough that the lift cannot keep up with its target
    int footfalls = 0;
    double plantedX = 0;
    short lastLift = 0;
    short lastPhase = 0;
    for (int frame = 0; frame < 300; ++frame) {
        SCOPED_TRACE(frame);
        // Cleared before the solve, so a 1 afterwards was set by this very frame.
        ShakeActive = 0;
        LegFrame();
        const short roll = foot->rollAngle;
        const short lift = foot->auxShort;
        EXPECT_DOUBLE_EQ(foot->y, FloorY - 10 - lift);
        EXPECT_LE(lift, 48);
        // Frame 0 is left out because the foot chooses its place then and there is no earlier x to
        // compare with.
        if (roll <= 512 && frame > 0) {
            EXPECT_EQ(lift, 0) << "a standing foot is down";
            if (frame > 0) {
                EXPECT_DOUBLE_EQ(foot->x, plantedX) << "and stays where it was planted";
            }
        } else if (roll > 512) {
            // At roll 600 the sine is about -0.514, so the target is 24. A lift of 10 then rises
            // to 13, while a lift of 30 falls to 24 in one frame.
            const short target = static_cast<short>(TruncToInt(std::fabs(SineTable[roll]) * 48));
            const short rise = lastLift + 3 < target ? lastLift + 3 : target;
            EXPECT_EQ(lift, target < lastLift ? target : rise) << "rises by 3 a frame toward its target, drops at once";
        }
        // A footfall is the frame in which the lift returns to 0. The age test leaves out the
        // first frames, when the foot is still finding its place.
        const bool footfall = lastLift > 0 && lift == 0 && foot->age > 3;
        if (footfall) {
            ++footfalls;
            EXPECT_EQ(foot->phase, 8);
            EXPECT_EQ(ShakeActive, 1);
            EXPECT_EQ(ShakeDuration, 0);
        } else {
            EXPECT_EQ(ShakeActive, 0);
            // A foot that lands too early to count as a footfall is left out of the countdown
            // check. In the other frames the signal drops by 1 and stops at 0.
            if (lastLift == 0 || lift > 0) {
                EXPECT_EQ(foot->phase, lastPhase > 0 ? lastPhase - 1 : 0) << "the signal counts down to 0";
            }
        }
        // The foot rests when it is down and its roll is exactly 0 or 512. A standing foot at any
        // roll between them is not resting.
        EXPECT_EQ(foot->work1, lift == 0 && roll % 512 == 0 ? 1 : 0);
        for (EnemyPart* p : {upper, lower}) {
            EXPECT_DOUBLE_EQ(p->real1, foot->x);
            EXPECT_DOUBLE_EQ(p->real2, foot->y);
        }
        // The shin is given the foot's lift along with its point.
        EXPECT_EQ(lower->auxShort, lift);
        plantedX = foot->x;
        lastLift = lift;
        lastPhase = foot->phase;
    }
    // Without this the footfall checks above could pass by never running.
    EXPECT_GE(footfalls, 2);
}

TEST_F(LegsTest, TwoSegmentFootIgnoresGroundThatJumpsMoreThan16) {
    // Ground y is floor - 10; a new ground more than 16 from a valid old one is ignored.
    struct Case { double oldGround; double ground; };
    // The new ground is 320 - 10 = 310. An old ground of 294 differs by exactly 16 and gives way,
    // while 293 differs by 17 and stays. LegUnset and -1 are no valid old ground, so they are
    // replaced without a distance check.
    const Case cases[] = {{LegUnset, 310}, {-1, 310}, {305, 310}, {294, 310}, {293, 293}, {250, 250}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oldGround);
        ResetPartPool();
        owner->partCountA = 0;
        TwoSegmentLeg(40, 50);
        foot->real3 = 10;
        foot->real1 = c.oldGround;
        foot->real2 = 300;   // planted
        LegFrame();
        EXPECT_DOUBLE_EQ(foot->real1, c.ground);
        EXPECT_DOUBLE_EQ(foot->y, c.ground);
    }
}

TEST_F(LegsTest, TwoSegmentFootTurnsToTheSlopeAndSwapsItsStepSideWhenBlocked) {
    TwoSegmentLeg(40, 50);
    // Columns are 32 wide, so x 300 falls in column 9.
    TerrainMap[10][9] = 3;   // a slope of angle 128 under the foot (x 288-319)
    foot->real2 = 300;
    foot->rollAngle = 100;   // standing, not resting
    foot->work2 = 1;
    owner->blockedSide = 1;
    std::vector<double> angles;
    for (int i = 0; i < 3; ++i) {
        LegFrame();
        angles.push_back(foot->angle);
    }
    EXPECT_EQ(angles, (std::vector<double>{8, 16, 24})) << "8 a frame toward the slope";
    // The side stays at -1 over three blocked frames: after the first flip it no longer matches
    // the blocked side 1, so there is nothing left to turn away from.
    EXPECT_EQ(foot->work2, -1) << "blocked on its step side: it turns away once";
    // The block now lies on the new step side, so the foot turns once more.
    owner->blockedSide = -1;
    LegFrame();
    EXPECT_EQ(foot->work2, 1);
    // The side is 1 again and so is the block, which would flip a standing foot. A roll of 0 makes
    // it rest, and a resting foot keeps its side.
    foot->rollAngle = 0;   // resting: the side stays
    owner->blockedSide = 1;
    LegFrame();
    EXPECT_EQ(foot->work1, 1);
    EXPECT_EQ(foot->work2, 1);
}

// The brightness tells the near leg (255) from the far one (192), and the two get roll angles half
// a turn apart at take-off, dash and landing so that they don't move as one. The age decides when
// a frame number advances: in the air frame 1 moves to 2 at age 4 and stays at age 6.
TEST_F(LegsTest, OnePieceLegFramesAndRollByTheOwnersMotion) {
    struct Case {
        const char* what;
        unsigned char airborne, airborneAtStart, dashing;
        double velocityY;
        int brightness;
        int frame, age;
        short roll;
        int frameAfter;
        short rollAfter;
    };
    const Case cases[] = {
        {"takes off, near leg", 1, 0, 0, -3, 255, 6, 1, 100, 0, 768},
        {"takes off, far leg", 1, 0, 0, -3, 192, 6, 1, 100, 0, 256},
        {"rising", 1, 1, 0, -1, 255, 1, 4, 100, 2, 100},
        {"rising, capped", 1, 1, 0, -1, 255, 2, 4, 100, 2, 100},
        {"falling", 1, 1, 0, 1, 255, 3, 4, 100, 4, 100},
        {"falling, capped", 1, 1, 0, 1, 255, 4, 8, 100, 4, 100},
        {"in the air between steps", 1, 1, 0, 1, 255, 1, 6, 100, 1, 100},
        {"a high frame loses 8", 1, 1, 0, 1, 255, 13, 5, 100, 5, 100},
        {"dash begins", 0, 0, 1, 0, 255, 5, 1, 100, 8, 768},
        {"dash begins, far leg, third age", 0, 0, 1, 0, 192, 5, 3, 100, 9, 256},
        {"dash goes on", 0, 0, 1, 0, 255, 9, 6, 300, 10, 300},
        {"dash, capped", 0, 0, 1, 0, 255, 10, 6, 300, 10, 300},
        {"lands, near leg", 0, 1, 0, 0, 255, 4, 2, 300, GetLegFrame(0, 3), 0},
        {"lands, far leg", 0, 1, 0, 0, 192, 4, 2, 300, GetLegFrame(512, 3), 512},
        {"walking", 0, 0, 0, 0, 255, 2, 2, 400, GetLegFrame(400, 3), 400},
        {"after a dash, odd age", 0, 0, 0, 0, 255, 10, 3, 400, 9, 400},
        {"after a dash, even age", 0, 0, 0, 0, 255, 10, 4, 400, 10, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetPartPool();
        owner->partCountA = 0;
        EnemyPart* leg = Part(0, nullptr, 0);
        leg->brightness = c.brightness;
        leg->frame = c.frame;
        leg->age = c.age;
        leg->rollAngle = c.roll;
        owner->airborne = c.airborne;
        owner->airborneAtFrameStart = c.airborneAtStart;
        owner->dashing = c.dashing;
        owner->velocityY = c.velocityY;
        // No distance is covered and there is no walking speed, so a changed roll comes from the
        // change of motion and not from walking.
        owner->prevX = owner->x;
        // The three numbers are the radius the roll is reckoned with, the stride and the lift
        // step.
        UpdateLegPart(leg, owner, 5, 8, 1);
        EXPECT_EQ(leg->frame, c.frameAfter);
        EXPECT_EQ(leg->rollAngle, c.rollAfter);
        EXPECT_EQ(leg->facing, owner->facing);
        EXPECT_DOUBLE_EQ(leg->angle, 0);
        // With a stride of 8, roll 0 puts the leg 8 in front of the owner's x, 512 puts it 8
        // behind, and 256 or 768 right under it.
        EXPECT_NEAR(leg->x, owner->x + 8 * CosineTable[c.rollAfter], 1e-9) << "swung by its stride";
    }
}

TEST_F(LegsTest, OnePieceLegStartsAndRollsOnlyOnTheGround) {
    EnemyPart* leg = Part(0, nullptr, 0);
    // The counters and x get values that a reset or a placement would change. The first call must
    // clear the counters and make the part active, yet leave its position alone.
    leg->state = StateNew;
    leg->age = 7;
    leg->work1 = leg->work2 = leg->phase = 3;
    leg->x = 5;
    UpdateLegPart(leg, owner, 5, 8, 1);
    EXPECT_DOUBLE_EQ(leg->x, 5);
    EXPECT_EQ(leg->state, StateActive);
    EXPECT_EQ(leg->age + leg->work1 + leg->work2 + leg->phase, 0);
    EXPECT_EQ(leg->visible, 0) << "nothing else happens while new";
    owner->velocityX = 2;
    struct Case { unsigned char airborne, dashing; short roll; };
    short expected = 0;
    // The expected roll comes from the same helper with radius 5 and distance 2, so this checks
    // when the leg rolls, not the rolling formula.
    RollWheelAngle(expected, 5, 2);
    const Case cases[] = {{0, 0, expected}, {1, 0, 0}, {0, 1, 0}};
    for (const Case& c : cases) {
        leg->rollAngle = 0;
        leg->frame = 9;   // neither a take-off nor the start of a dash
        owner->airborne = c.airborne;
        owner->airborneAtFrameStart = c.airborne;
        owner->dashing = c.dashing;
        UpdateLegPart(leg, owner, 5, 8, 1);
        EXPECT_EQ(leg->rollAngle, c.roll);
    }
    // Shown from the third frame on.
    std::vector<int> shown;
    ResetPartPool();
    owner->partCountA = 0;
    owner->airborne = owner->dashing = 0;
    leg = Part(0, nullptr, 0);
    leg->state = StateNew;
    // The first call clears the age, so the four calls see ages 0, 1, 2 and 3, and the leg shows
    // from age 2.
    for (int i = 0; i < 4; ++i) {
        UpdateLegPart(leg, owner, 5, 8, 1);
        shown.push_back(leg->visible);
        ++leg->age;
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 1, 1}));
}

// One stopped frame is forgiven, and a second one in a row lowers the foot. The step that moves
// 0.5 counts as stopped, so slow drifting does not keep the leg up.
TEST_F(LegsTest, OnePieceLegLiftsWhileStridingAndHoldsItWhenTheOwnerStops) {
    // The owner is carried (x changes, no walking speed), so the roll stays put.
    EnemyPart* leg = Part(0, nullptr, 0);
    struct Step { double move; short roll; short lift; };
    const Step steps[] = {
        {2, 600, 2}, {2, 600, 4}, {2, 600, 6}, {2, 600, 6},   // rises by the lift step to 3 steps
        {0, 600, 6},                                          // stopped in mid-step: the lift stays
        {0.5, 600, 4}, {0, 600, 2},                           // still stopped: it comes down
        {2, 700, 4},                                          // strides on
        {2, 300, 2}, {2, 300, 0}, {2, 300, 0},                // the foot comes down with the swing
        {2, 700, 2}, {0.5, 700, 2}, {0, 700, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "move " << s.move << " roll " << s.roll);
        // prevX is set by hand because Frame, which would do it, is not used here.
        owner->prevX = owner->x;
        owner->x += s.move;
        leg->rollAngle = s.roll;
        UpdateLegPart(leg, owner, 5, 8, 2);
        EXPECT_EQ(leg->auxShort, s.lift);
        EXPECT_DOUBLE_EQ(leg->y, owner->y - s.lift);
    }
}

// The bend has a cosine of 30 / 45, about 48.2 degrees or 137 units. It is added for a near leg
// facing 3 with orientation 1. Changing the leg, the facing or the sign of the orientation turns
// it over, and orientation 0 gives both far-leg cases the near leg's side.
TEST_F(LegsTest, FourLeggedHipsBendByLegFacingAndOrientation) {
    // Target straight below the hip (255), both segments 45 long, 60 apart: knee 137.
    struct Case { short subKind; short facing; short orientation; double angle; };
    const Case cases[] = {
        {0, 3, 1, 255 + 137}, {0, 0, 1, 255 - 137}, {1, 3, 1, 255 - 137}, {1, 0, 1, 255 + 137},
        {0, 3, -1, 255 - 137}, {0, 0, -1, 255 + 137}, {1, 3, 0, 255 + 137}, {1, 0, 0, 255 - 137},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sub-kind " << c.subKind << " facing " << c.facing << " orientation "
                                        << c.orientation);
        ResetPartPool();
        owner->partCountA = 0;
        owner->facing = c.facing;
        EnemyPart* hip = Part(0, nullptr, c.subKind);
        hip->brightness = c.subKind == 1 ? 192 : 255;
        // A non-zero hit mode shows that the near leg keeps its value while the far leg's is set
        // to 0.
        hip->hitMode = 2;
        hip->work1 = hip->work2 = 45;
        hip->real1 = owner->x;
        hip->real2 = owner->y + 60;
        // After the owner come the reach, the highest lift, the foot's spread, the orientation,
        // the turning limit and the stride.
        SolveTwoSegmentLimb(hip, owner, 64, 24, 0, c.orientation, 4.0, 28);
        EXPECT_DOUBLE_EQ(hip->angle, c.angle);
        EXPECT_EQ(hip->hitMode, c.subKind == 1 ? 0 : 2) << "a far leg cannot be hit";
    }
}

TEST_F(LegsTest, FourLeggedFootStandsOnItsSurfaceWithinReach) {
    // Row 5 spans y 160 to 191, so a foot hanging from it meets the surface at 192.
    for (int c = 0; c < 40; ++c) TerrainMap[5][c] = 1;   // a ceiling whose underside is y 192
    struct Case {
        const char* what;
        short subKind, spread, orientation, reach;
        double footAngle;
        double ground;
    };
    // The foot points along its angle to its sole 12 away; the ground is where that sole meets the surface.
    const Case cases[] = {
        {"floor, near", 4, 0, 1, 64, 256, FloorY - 12},
        {"floor, near, spread", 4, 16, 1, 64, 272, 0},
        {"floor, far, spread", 5, 16, 1, 64, 240, 0},
        {"ceiling, near, spread", 4, 16, -1, 400, 752, 0},
        {"ceiling, far, spread", 5, 16, -1, 400, 784, 0},
        {"ceiling", 4, 0, -1, 400, 768, 192 + 12},
        {"floor out of reach", 4, 0, 1, 4, 256, 300 + 4},
        {"ceiling out of reach", 4, 0, -1, 8, 768, 300 - 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetPartPool();
        owner->partCountA = 0;
        // Even sub-kinds make up the near leg and odd ones the far leg: 0 and 1 are thighs, 2 and
        // 3 shins, 4 and 5 feet.
        upper = Part(0, nullptr, c.subKind - 4);
        lower = Part(1, upper, c.subKind - 2);
        foot = Part(2, lower, c.subKind);
        foot->real1 = foot->real2 = LegUnset;
        foot->real3 = 12;
        foot->work3 = -1;
        Frame([&](EnemyPart* p) { SolveTwoSegmentLimb(p, owner, c.reach, 24, c.spread, c.orientation, 4.0, 28); });
        EXPECT_DOUBLE_EQ(foot->angle, c.footAngle);
        if (c.ground != 0) {
            EXPECT_NEAR(foot->real1, c.ground, 1e-9);
            EXPECT_NEAR(foot->y, c.ground, 1e-9) << "not lifted before it was planted";
        }
        for (EnemyPart* p : {upper, lower}) {
            EXPECT_DOUBLE_EQ(p->real1, foot->x);
            EXPECT_DOUBLE_EQ(p->real2, foot->y);
        }
    }
    // Once planted the ground follows a new surface by 8 a frame.
    foot->real1 = 100;
    owner->facing = 3;
    Frame([&](EnemyPart* p) { SolveTwoSegmentLimb(p, owner, 400, 24, 0, 1, 4.0, 28); });
    EXPECT_DOUBLE_EQ(foot->real1, 108);
    // A ceiling foot lifts downward, away from its ceiling.
    ResetPartPool();
    owner->partCountA = 0;
    upper = Part(0, nullptr, 0);
    lower = Part(1, upper, 2);
    foot = Part(2, lower, 4);
    foot->real1 = LegUnset;
    foot->real2 = 300;
    foot->real3 = 12;
    // A roll above 512 puts the foot in its swing, so it has a lift to show.
    foot->rollAngle = 600;
    owner->velocityX = 1;
    for (int i = 0; i < 5; ++i) Frame([&](EnemyPart* p) { SolveTwoSegmentLimb(p, owner, 400, 24, 0, -1, 4.0, 28); });
    EXPECT_GT(foot->auxShort, 0);
    EXPECT_DOUBLE_EQ(foot->y, 192 + 12 + foot->auxShort);
}

TEST_F(LegsTest, FourLeggedFootStepsWithTheOwner) {
    upper = Part(0, nullptr, 0);
    upper->work1 = upper->work2 = 45;
    lower = Part(1, upper, 2, 45);
    foot = Part(2, lower, 4);
    foot->real1 = foot->real2 = LegUnset;
    foot->real3 = 12;
    foot->work3 = 0;
    foot->work4 = 1;
    owner->velocityX = 2;
    int footfalls = 0;
    short lastLift = 0;
    double plantedX = 0;
    for (int frame = 0; frame < 400; ++frame) {
        SCOPED_TRACE(frame);
        ShakeActive = 0;
        // The signal is set again each frame, so the 0 expected at a footfall was written by the
        // solver in that frame.
        foot->phase = 5;
        Frame([&](EnemyPart* p) { SolveTwoSegmentLimb(p, owner, 64, 24, 0, 1, 4.0, 28); });
        const short lift = foot->auxShort;
        EXPECT_DOUBLE_EQ(foot->y, FloorY - 12 - lift);
        if (foot->rollAngle > 512) {
            // The lift may lag behind its target while rising, so this is an upper bound. At roll
            // 600 it is 12.
            EXPECT_LE(lift, TruncToInt(std::fabs(24 * SineTable[foot->rollAngle])));
        } else {
            EXPECT_EQ(lift, 0);
            if (frame > 0) {
                EXPECT_DOUBLE_EQ(foot->x, plantedX);
            }
        }
        if (lastLift > 0 && lift == 0) {
            ++footfalls;
            EXPECT_EQ(ShakeActive, 1);
            EXPECT_EQ(foot->phase, 0) << "a footfall clears the signal";
        }
        EXPECT_EQ(foot->work3, lift == 0 && foot->rollAngle % 512 == 0 ? 1 : 0);
        plantedX = foot->x;
        lastLift = lift;
    }
    EXPECT_GE(footfalls, 2);
    // A resting flag below 0 switches the flag and the step side off.
    foot->work3 = -1;
    owner->blockedSide = 1;
    Frame([&](EnemyPart* p) { SolveTwoSegmentLimb(p, owner, 64, 24, 0, 1, 4.0, 28); });
    EXPECT_EQ(foot->work3, -1);
    EXPECT_EQ(foot->work4, 1);
    foot->work3 = 0;
    foot->rollAngle = 100;
    Frame([&](EnemyPart* p) { SolveTwoSegmentLimb(p, owner, 64, 24, 0, 1, 4.0, 28); });
    EXPECT_EQ(foot->work4, -1) << "blocked on its step side";
}

TEST_F(LegsTest, FourLeggedFootHangsWhileTheOwnerIsInTheAirAndResetsOnLanding) {
    upper = Part(0, nullptr, 0);
    lower = Part(1, upper, 2);
    foot = Part(2, lower, 4);
    foot->real3 = 12;
    foot->x = 310;
    foot->y = 308;
    foot->angle = 256;
    // The dangle starts at 12 so that take-off has something to clear: a result of 2 shows that it
    // was set to 0 before growing.
    foot->work1 = 12;
    // The owner's routine has already moved it when the parts are posed.
    const auto frame = [&](unsigned char airborneAtStart, unsigned char airborne, double ownerY) {
        owner->airborneAtFrameStart = airborneAtStart;
        owner->airborne = airborne;
        owner->y = ownerY;
        for (EnemyPart* p : {upper, lower, foot}) {
            SolveTwoSegmentLimb(p, owner, 64, 24, 0, 1, 4.0, 28);
            ++p->age;
        }
    };
    struct Step { unsigned char airborneAtStart; double ownerY; double footY; int dangle; };
    // The foot hangs at the owner's y plus its offset of 8 plus the dangle from before this
    // frame's growth. At 240 that is 240 + 8 + 2 = 250, then 252. In the last step 300 + 8 + 8 =
    // 316 would sink the sole, so 308 is kept.
    const Step steps[] = {
        {0, 300, 308, 2},   // takes off: keeps its offset (10, 8), the dangle starts from 0
        {1, 240, 250, 4}, {1, 240, 252, 6},
        {1, 290, 304, 8},
        {1, 300, FloorY - 12, 10},   // near the floor: the sole (12 below) may not sink into it
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.ownerY);
        frame(s.airborneAtStart, 1, s.ownerY);
        EXPECT_DOUBLE_EQ(foot->x, owner->x + 10);
        EXPECT_DOUBLE_EQ(foot->y, s.footY);
        EXPECT_EQ(foot->work1, s.dangle);
        EXPECT_DOUBLE_EQ(lower->real2, foot->y);
        EXPECT_DOUBLE_EQ(upper->real2, foot->y);
    }
    // Settings in the work array: dangle 20 approached by 5.
    foot->workArrayB[0] = 20;
    foot->workArrayB[1] = 5;
    std::vector<int> dangles;
    for (int i = 0; i < 3; ++i) {
        frame(1, 1, 300);
        dangles.push_back(foot->work1);
    }
    EXPECT_EQ(dangles, (std::vector<int>{15, 20, 20}));
    // A leftover lift is planted to show that landing clears it.
    foot->auxShort = 5;
    frame(1, 0, 300);
    EXPECT_EQ(foot->work1, 12) << "lands with the ankle length as its dangle";
    EXPECT_EQ(foot->auxShort, 0);
    EXPECT_DOUBLE_EQ(foot->x, owner->x + 28 * CosineTable[foot->rollAngle]) << "not planted: it steps at once";
    EXPECT_DOUBLE_EQ(foot->real2, foot->x);
}

// The part's kind alone picks its rest angle. From 256 the angle 704 is 448 units away, at least
// 112 frames at 4 a frame, so 400 frames are enough to settle.
TEST_F(LegsTest, CollapsingLimbSegmentsTurnToTheirRestAngles) {
    struct Case { short subKind; double restAngle; };
    const Case cases[] = {{0, 704}, {1, 832}, {2, 384}, {3, 128}, {4, 512}, {5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subKind);
        ResetPartPool();
        owner->partCountA = 0;
        upper = Part(0, nullptr, 0);
        EnemyPart* p = Part(1, upper, c.subKind);
        p->state = LegCollapseState;
        p->angle = 256;
        p->work2 = 30;
        upper->state = LegCollapseState;
        double last = p->angle;
        for (int i = 0; i < 400; ++i) {
            SolveTwoSegmentLimb(p, owner, 64, 24, 0, 1, 4.0, 28);
            ++p->age;
            // The limit of 4 a frame is checked for thighs and shins, not for the feet. AngleDiff
            // is used because a turn may cross from 0 to 1023.
            if (c.subKind < 4) {
                EXPECT_LE(std::fabs(AngleDiff(p->angle, last)), 4.0);
            }
            last = p->angle;
        }
        EXPECT_DOUBLE_EQ(p->angle, c.restAngle);
    }
}

TEST_F(LegsTest, CollapsingSegmentPivotsAboutItsFootSlowlyThenFaster) {
    // A 40-long segment hanging straight down falls over about its lower end.
    EnemyPart* p = Part(0, nullptr, 1);
    // The part's own point is its upper end. At angle 256 the lower end is 40 below it, on the
    // floor at (300, 320).
    p->x = 300;
    p->y = FloorY - 40;
    p->angle = 256;
    p->facing = 0;
    struct Mark { int frames; double turned; };
    // One unit every 4, 3, 2 then 1 frames; from then on one more a step every third frame.
    const Mark marks[] = {{1, 1}, {3, 1}, {4, 2}, {7, 4}, {10, 7}, {13, 10}, {16, 16}, {19, 25}};
    int frames = 0;
    for (const Mark& m : marks) {
        while (frames < m.frames) {
            PlaceFootOnFloor(p, 512, 40);
            ++p->age;
            ++frames;
            // The lower end is held and the upper end moves round it, so at angle 512 the part's
            // point has come to (340, 320).
            EXPECT_NEAR(p->x + 40 * CosineTable[TruncToInt(p->angle)], 300, 1e-9) << "the foot stays put";
            EXPECT_NEAR(p->y + 40 * SineTable[TruncToInt(p->angle)], FloorY, 1e-9);
        }
        EXPECT_DOUBLE_EQ(p->angle, 256 + m.turned) << m.frames;
    }
    for (int i = 0; i < 100; ++i) {
        PlaceFootOnFloor(p, 512, 40);
        ++p->age;
    }
    // By now the steps are larger than one unit, so reaching exactly 512 shows that the last one
    // is cut short.
    EXPECT_DOUBLE_EQ(p->angle, 512) << "comes to lie flat";
    // On a slope within reach it lies along the slope.
    struct Case { int row; double angle; };
    // In row 10 the slope of 128 is added to the flat angle: 512 + 128 = 640. Row 13 begins at y
    // 416, 96 below the foot and too far to count, so the segment aims to lie flat.
    const Case cases[] = {{10, 640}, {13, 512}};
    for (const Case& c : cases) {
        for (int col = 0; col < 40; ++col) TerrainMap[10][col] = 0;
        TerrainMap[c.row][9] = 3;
        p->x = 300;
        p->y = FloorY - 40;
        p->angle = 256;
        p->phase = 0;
        PlaceFootOnFloor(p, 512, 40);
        EXPECT_DOUBLE_EQ(p->real3, c.angle) << c.row;
        TerrainMap[c.row][9] = 0;
    }
}

TEST_F(LegsTest, ThreePieceLegSwingsItsThighAfterTheFoot) {
    struct Case { short roll; double angle; };
    // The roll is folded at 512, so 600 counts as 1024 - 600 = 424. The swing away from straight
    // down is scaled by 0.66: (424 - 256) * 0.66 + 256 = 366.88.
    const Case cases[] = {{256, 256}, {0, (0 - 256) * 0.66 + 256}, {512, 256 * 0.66 + 256}, {768, 256},
                          {600, (424 - 256) * 0.66 + 256}};
    for (const Case& c : cases) {
        ResetPartPool();
        owner->partCountA = 0;
        upper = Part(0, nullptr, 0);
        upper->rollAngle = c.roll;
        UpdateLimbSegment(upper, owner);
        EXPECT_DOUBLE_EQ(upper->angle, c.angle) << c.roll;
    }
    ResetPartPool();
    owner->partCountA = 0;
    upper = Part(0, nullptr, 0);
    lower = Part(1, upper, 1, 20);
    foot = Part(2, lower, 2);
    foot->real1 = foot->real2 = LegUnset;
    foot->real3 = 8;
    owner->velocityX = 2;
    for (int frame = 0; frame < 100; ++frame) {
        SCOPED_TRACE(frame);
        ShakeActive = 0;
        const short liftBefore = foot->auxShort;
        // The shin is posed before the foot replaces its target, so the old target has to be saved
        // to predict its angle.
        const double shinTarget = lower->real1;
        Frame([&](EnemyPart* p) { UpdateLimbSegment(p, owner); });
        EXPECT_EQ(upper->rollAngle, foot->rollAngle) << "the foot's step angle goes up the chain";
        EXPECT_DOUBLE_EQ(foot->angle, 256);
        EXPECT_DOUBLE_EQ(foot->y, FloorY - 8 - foot->auxShort);
        // The lift rises by at most 1 a frame. A fall is not limited by this check.
        EXPECT_LE(foot->auxShort - liftBefore, 1);
        EXPECT_DOUBLE_EQ(lower->real1, foot->x);
        EXPECT_DOUBLE_EQ(lower->angle, AngleBetween(lower->x, lower->y, shinTarget, upper->y))
            << "the shin points at the foot's x at the hip's height";
        EXPECT_EQ(ShakeActive, liftBefore > 0 && foot->auxShort == 0 && foot->age > 3 ? 1 : 0);
    }
    // Far below the hip the ground is held 64 under it.
    for (int c = 0; c < 40; ++c) TerrainMap[10][c] = 0;
    // The new floor is at y 480, so the foot's natural ground would be 472, about 172 below the
    // hip. The 40 frames give the ground time to move down to its limit.
    for (int c = 0; c < 40; ++c) TerrainMap[15][c] = 1;
    for (int i = 0; i < 40; ++i) Frame([&](EnemyPart* p) { UpdateLimbSegment(p, owner); });
    EXPECT_DOUBLE_EQ(foot->real1, upper->y + 64);
}

}  // namespace
