// The five common troopers through the real dispatch: each spawned on a floor
// with the player at a known place, run for the frames that matter, and held
// to the rules of its kind.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "state/area_sprites.h"
#include "state/difficulty.h"
#include "state/progress.h"
#include "support/routine_harness.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/enemy_helpers.h"
#include "world/hit_tests.h"
#include "world/map_layers.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world_fixture.h"

namespace {

constexpr int FloorRow = 10;                 // the floor's surface lies at y 320
constexpr double FloorY = FloorRow * 32.0;
constexpr double PlayerStandY = FloorY - 32;  // the player's feet on the floor

// The numbers are also the kinds of the parts the troopers carry, as the setup test shows.
enum : int { Melee = 0, Rifle = 1, Light = 2, Dash = 3, Grenade = 8 };

// A y at which a trooper of the kind stands on the floor.
double StandY(int kind) { return FloorY - ((kind == Rifle || kind == Dash) ? 48 : 32); }

class TrooperTest : public WorldTest {
protected:
    // The harness records a frame for each step. The tests count from index 0 after a Start, and
    // index 0 is the setup frame.
    RoutineHarness h;

    // The trooper in band 1 on the floor row, the player standing at playerX.
    Enemy* Start(int kind, double x, double playerX, short difficulty = 1, short startOffset = 0, double y = -1,
                 short area = 1) {
        RoutineSetup s;
        // Adding 64 selects band 1, whose first slot is 192; a start offset of 2 therefore lands
        // in slot 194.
        s.kindCode = 64 + kind;
        s.x = x;
        // Without a given y the trooper begins 12 px above its standing height, near enough for
        // the setup to put it on the floor.
        s.y = y < 0 ? StandY(kind) - 12 : y;
        s.playerX = playerX;
        s.playerY = PlayerStandY;
        s.floorRow = FloorRow;
        s.difficulty = difficulty;
        s.area = area;
        s.startOffset = startOffset;
        Enemy* e = h.Start(s);
        // Attack intervals 1.5, 1, 0.75 and 0.5 times the stated frames from EASY to INSANE.
        const int frames[4] = {1500, 1000, 750, 500};
        // Column 0 scales the attack interval in thousandths. A rifle trooper's 64 frames become
        // 64 x 1500 / 1000 = 96 on EASY and 32 on INSANE. The other columns stay at 1000, which is
        // no change. This is written before the first frame runs.
        for (int row = 0; row < 4; ++row) {
            for (int c = 0; c < 6; ++c) BalanceTable[row][c] = c == 0 ? frames[row] : 1000;
        }
        CameraLimitRight = 64 * 32;
        CameraLimitBottom = 32 * 32;
        PlayerHp = PlayerMaxHp = 600;
        return e;
    }

    // The first trace index at which the pred holds, -1 none.
    template <typename F>
    int FirstFrame(F pred, int from = 0) const {
        // The start index must not be negative, so the tests assert that an earlier event was
        // found before they search on from it.
        const auto& t = h.Trace();
        for (int i = from; i < static_cast<int>(t.size()); ++i) {
            if (pred(t[i])) return i;
        }
        return -1;
    }
};

const EnemyBullet* FirstBulletOfKind(const RoutineFrame& f, int kind) {
    // The result points into the frame's own list and stays valid no longer than that frame does.
    // It is null when no bullet of the kind is there.
    for (const EnemyBullet& b : f.bullets) {
        if (b.kind == kind) return &b;
    }
    return nullptr;
}

// ---- Setup ----------------------------------------------------------------------

TEST_F(TrooperTest, SetupGivesEachKindItsBodyFloorAndParts) {
    // Rifle and Dash share the tall body: 96 hit points and a box bottom of 48. The other three
    // share the low one with 32 and 32. The radius does not follow this split, since Light has 48
    // like the tall ones. Dash is the one kind with two parts.
    const struct {
        int kind;
        int hitPoints;
        double radius;
        short r0, y0, r2, y2;
        short top, bottom;
        std::vector<int> partKinds;   // list B in entry order
    } cases[] = {
        {Melee, 32, 32, 12, -12, 12, 16, 16, 32, {0}},
        {Rifle, 96, 48, 18, -14, 22, 20, 24, 48, {1}},
        {Light, 32, 48, 12, -12, 12, 16, 16, 32, {2}},
        {Dash, 96, 48, 18, -14, 22, 20, 24, 48, {3, 3}},
        {Grenade, 32, 32, 12, -12, 12, 16, 16, 32, {8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Start(c.kind, 500, 200);
        const RoutineFrame& f = h.RunFrame();
        const Enemy& e = f.enemy;
        EXPECT_EQ(e.state, StateActive);
        EXPECT_EQ(e.hitPoints, c.hitPoints);
        EXPECT_EQ(e.maxHitPoints, c.hitPoints);
        EXPECT_EQ(e.radius, c.radius);
        EXPECT_EQ(e.circleRadius[0], c.r0);
        EXPECT_EQ(e.circleOffsetY[0], c.y0);
        EXPECT_EQ(e.circleRadius[2], c.r2);
        EXPECT_EQ(e.circleOffsetY[2], c.y2);
        EXPECT_LE(e.circleRadius[3], 0) << "three circles";
        EXPECT_EQ(e.boxHalfWidth, 4);
        EXPECT_EQ(e.boxTop, c.top);
        EXPECT_EQ(e.boxBottom, c.bottom);
        EXPECT_EQ(e.hitMode, HitContactAndShots);
        EXPECT_EQ(e.y, StandY(c.kind)) << "put on the floor 12 px below";
        EXPECT_EQ(e.airborne, 0);
        EXPECT_EQ(e.facing, 0) << "faces the player on the left";
        EXPECT_EQ(e.partCountA, 0);
        ASSERT_EQ(f.parts.size(), c.partKinds.size());
        for (std::size_t i = 0; i < c.partKinds.size(); ++i) {
            EXPECT_EQ(f.parts[i].kind, c.partKinds[i]);
            EXPECT_EQ(f.parts[i].state, StateActive);
        }
    }
}

TEST_F(TrooperTest, SetupPutsATrooperOnTheFloorUnlessItIsTooHighAbove) {
    // Airborne once floor - height - (y + box bottom) reaches 16.
    const struct {
        int kind;
        double y;
        unsigned char airborne;
    } cases[] = {{Melee, 241, 0}, {Melee, 240, 1}, {Grenade, 240, 1}, {Rifle, 209, 0}, {Rifle, 208, 1},
                 {Dash, 208, 1}, {Light, 241, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " at y " << c.y);
        Start(c.kind, 500, 200, 1, 0, c.y);
        const RoutineFrame& f = h.RunFrame();
        EXPECT_EQ(f.enemy.airborne, c.airborne);
        // A trooper in the air keeps its y untouched in the setup frame; the fall begins later.
        EXPECT_EQ(f.enemy.y, c.airborne == 1 ? c.y : StandY(c.kind));
    }
}

TEST_F(TrooperTest, StrikeBoxAndDashGlowStartAsTheirKindsSay) {
    Start(Melee, 500, 200);
    const RoutineFrame& melee = h.RunFrame();
    ASSERT_EQ(melee.parts.size(), 1u);
    const EnemyPart& box = melee.parts[0];
    // The box carries its damage of 90 from the start but cannot hurt until a strike arms it.
    EXPECT_EQ(box.hitMode, HitNone);
    EXPECT_EQ(box.contactDamage, 90);
    EXPECT_EQ(box.circleRadius[0], 20);
    // The trooper faces left, so a negative offset lies in front of it.
    EXPECT_EQ(box.circleOffsetX[0], -38);
    EXPECT_EQ(box.circleOffsetY[0], 1);
    EXPECT_EQ(box.frame, -1) << "never drawn";

    Start(Dash, 500, 200);
    h.RunFrames(2);
    const RoutineFrame& dash = h.Trace().back();
    ASSERT_EQ(dash.parts.size(), 2u);
    const EnemyPart& glow = dash.parts[1];
    EXPECT_EQ(glow.radius, 128);
    EXPECT_EQ(glow.blendMode, BlendAlpha);
    EXPECT_EQ(glow.blendAmount, 0) << "dark while the trooper does not dash";
    // The range allows for a running animation, whose picture depends on the frame looked at.
    EXPECT_GE(glow.frame, 9);
    EXPECT_LE(glow.frame, 12);
}

TEST_F(TrooperTest, TrooperHighAboveTheFloorFallsWithItsDriftAndAttacksOnlyOnceLanded) {
    // Dropped 150 px above its standing height, nearer than its formation place
    // (INSANE: an interval of 32, shorter than the fall).
    Start(Rifle, 300, 200, 3, 0, StandY(Rifle) - 150);
    h.RunFrames(120);
    const auto& t = h.Trace();
    EXPECT_EQ(t[0].enemy.airborne, 1);
    const int landed = FirstFrame([](const RoutineFrame& f) { return f.enemy.airborne == 0; });
    // A fall of more than 40 frames is longer than the interval of 32, so a count that ran on in
    // the air would start an attack before the landing and fail the phase check.
    ASSERT_GT(landed, 40);
    for (int i = 1; i < landed; ++i) {
        // The player is at 200 and the formation place 208 px from him, at 408, so the trooper
        // dropped at 300 drifts to the right.
        EXPECT_EQ(t[i].enemy.airSpeedX, 2.8) << "drifts on away from the player, frame " << i;
        EXPECT_EQ(t[i].enemy.phase, 0) << "no attack in the air, frame " << i;
    }
    EXPECT_DOUBLE_EQ(t[landed - 1].enemy.velocityX, 2.8);
    // The attack count is held in the air and runs on once it stands.
    const int held = t[landed - 1].enemy.activeAge;
    EXPECT_EQ(held, t[1].enemy.activeAge);
    const int attack = FirstFrame([](const RoutineFrame& f) { return f.enemy.phase > 0; });
    // The frames counted before the fall are not lost: with a held count of 1 the attack comes 31
    // frames after the landing.
    EXPECT_EQ(attack, landed + 32 - held);
}

// Both conditions are needed. EASY in area 2 and NORMAL or INSANE in area 1 keep the light
// trooper, and the part it carries changes along with its kind.
TEST_F(TrooperTest, LightTrooperIsAMeleeTrooperOnlyOnEasyInTheFirstArea) {
    const struct {
        short difficulty, area;
        int kind, partKind;
    } cases[] = {{0, 1, Melee, 0}, {1, 1, Light, 2}, {0, 2, Light, 2}, {3, 1, Light, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " area " << c.area);
        Start(Light, 500, 200, c.difficulty, 0, -1, c.area);
        h.RunFrames(2);
        const RoutineFrame& f = h.Trace().back();
        EXPECT_EQ(f.enemy.kind, c.kind);
        EXPECT_EQ(f.enemy.state, StateActive);
        ASSERT_EQ(f.parts.size(), 1u);
        EXPECT_EQ(f.parts[0].kind, c.partKind);
    }
}

// ---- Attack timing ------------------------------------------------------------

TEST_F(TrooperTest, AttacksStartAfterTheirBalancedIntervalWithTheFifthSlotShorter) {
    // The record lands in slot 192 + offset: offset 2 makes it a fifth slot (194).
    const struct {
        int kind;
        short difficulty;
        short offset;
        int interval;   // frames after the setup frame
    } cases[] = {
        {Rifle, 0, 0, 96},   {Rifle, 1, 0, 64},   {Rifle, 2, 0, 48},   {Rifle, 3, 0, 32},
        {Rifle, 1, 2, 32},   {Rifle, 3, 2, 24},   {Light, 1, 0, 48},   {Light, 1, 2, 24},
        {Light, 3, 2, 16},   {Dash, 1, 0, 48},    {Dash, 2, 2, 18},    {Dash, 3, 2, 16},
        {Grenade, 1, 0, 80}, {Grenade, 0, 2, 60}, {Grenade, 3, 2, 30},
    };
    // The fifth slot halves the base interval, then the difficulty scales it, and each kind has a
    // least value. Dash on HARD gives 24 x 0.75 = 18. On INSANE a rifle's 16 is raised to 24, the
    // 12 of Light and Dash to 16, and the grenade trooper's 20 to 30.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " difficulty " << c.difficulty << " offset "
                                        << c.offset);
        Enemy* e = Start(c.kind, 480, 200, c.difficulty, c.offset);
        ASSERT_NE(e, nullptr);
        // The shorter interval hangs on the slot number, so the case means nothing if the record
        // lands elsewhere.
        ASSERT_EQ(e->slot, 192 + c.offset);
        // Four spare frames let a slightly late attack show as a wrong number and not as -1.
        h.RunFrames(c.interval + 4);
        const int attack = FirstFrame([](const RoutineFrame& f) { return f.enemy.phase > 0; });
        EXPECT_EQ(attack, c.interval) << "the routine of frame n + 1 sees an active age of n";
    }
}

TEST_F(TrooperTest, AttackTimerHoldsWhileThePlayerIsDeadAndFiresOnceHeLives) {
    Start(Rifle, 480, 200);
    h.RunFrames(10);
    PlayerDeathTimer = 1;
    // 100 frames are more than the interval of 64, so a timer that kept running would fire in this
    // stretch.
    h.RunFrames(100);
    EXPECT_EQ(FirstFrame([](const RoutineFrame& f) { return f.enemy.phase > 0; }), -1);
    const int held = h.Trace().back().enemy.activeAge;
    EXPECT_LE(held, 11) << "the count stayed where it was";
    PlayerDeathTimer = 0;
    h.RunFrames(64);
    // Index 110 is the first frame after the player lives again, since 10 and 100 frames came
    // before it.
    const int attack = FirstFrame([](const RoutineFrame& f) { return f.enemy.phase > 0; }, 110);
    // With a held count of 10 this would be frame 110 + 54 = 164.
    EXPECT_EQ(attack, 110 + (64 - held)) << "it goes on from the held count";
}

// ---- Rifle and light troopers -------------------------------------------------

TEST_F(TrooperTest, GunTroopersTurnToThePlayerThenFireStraightAlongTheirFacing) {
    const struct {
        int kind;
        int bulletKind;
        short lastFrame;
        // Measured from the trooper's y: the rifle's muzzle lies 4 px above it, the light
        // trooper's 16 px below.
        double muzzleDy;
        double playerX;
        // Angle 0 points right and 512 left, so a full turn is 1024 units.
        double angle;
    } cases[] = {
        {Rifle, 1, 22, -4, 200, 512}, {Rifle, 1, 22, -4, 760, 0},
        {Light, 5, 23, 16, 200, 512}, {Light, 5, 23, 16, 760, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " player at " << c.playerX);
        // It starts facing left; a player on the right stands behind it.
        Start(c.kind, 480, 200);
        // The setup frame runs with the player at 200, which fixes the facing at left. Moving him
        // afterwards is what forces the turn in the cases with 760.
        h.RunFrame();
        PlayerX = c.playerX;
        PlayerY = PlayerStandY - 20;   // higher than the muzzle: the shot still flies level
        h.RunFrames(200);
        const auto& t = h.Trace();
        const int attack = FirstFrame([](const RoutineFrame& f) { return f.enemy.phase > 0; });
        ASSERT_GE(attack, 0);
        const int shot = FirstFrame([&](const RoutineFrame& f) { return CountBullets(f, c.bulletKind) > 0; });
        ASSERT_GT(shot, attack);
        const Enemy& at = t[shot].enemy;
        EXPECT_EQ(at.facing, c.angle == 0 ? 3 : 0) << "it turned to the player first";
        // Turning frames show picture 3 and the trooper stands.
        for (int i = 1; i < shot; ++i) {
            // Facing 0 is left and 3 is right; 1 and 2 occur just on the way between them.
            if (t[i].enemy.facing == 1 || t[i].enemy.facing == 2) {
                EXPECT_EQ(t[i].enemy.frame, 3) << i;
                EXPECT_EQ(t[i].enemy.x, t[i - 1].enemy.x) << i;
            }
        }
        // Pictures 20 up to the last, two frames each, then the shot 31 frames after the last.
        const int aimed = FirstFrame([&](const RoutineFrame& f) { return f.enemy.frame == c.lastFrame; }, attack);
        EXPECT_EQ(shot, aimed + 31);
        // Two frames back the picture before the last was still up, which pins the two frames a
        // picture lasts.
        EXPECT_EQ(t[aimed - 2].enemy.frame, c.lastFrame - 1);
        const EnemyBullet* b = FirstBulletOfKind(t[shot], c.bulletKind);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(CountBullets(t[shot], c.bulletKind), 1);
        // Bullet slots from 128 on belong to band 1; the grenade trooper's bomb takes one below
        // that.
        EXPECT_GE(b->slot, 128) << "band 1 first";
        EXPECT_EQ(b->originX, at.x + (c.angle == 0 ? 32 : -32));
        EXPECT_EQ(b->originY, at.y + c.muzzleDy);
        EXPECT_EQ(b->spawnAngle, c.angle);
        EXPECT_EQ(b->baseSpeed, 4.8);
        // The base speed stays 4.8 and the balanced value goes into the speed, so the two are
        // checked apart.
        EXPECT_DOUBLE_EQ(b->speed, BalanceBulletSpeed(4.8, 0));
        EXPECT_EQ(b->margin, 64);
        // Then the pictures go back down and the attack ends at 20.
        const int ended = FirstFrame([](const RoutineFrame& f) { return f.enemy.phase == 0; }, shot);
        ASSERT_GT(ended, shot + 4);
        // The lower pictures are shown again in falling order, and the attack phase is over when
        // 20 is reached.
        EXPECT_EQ(t[ended].enemy.frame, 20);
        for (int i = attack; i < ended; ++i) EXPECT_EQ(t[i].enemy.x, t[attack].enemy.x) << "no walking, frame " << i;
    }
}

// The player is on the left, so the offset of -21 leans forward and 21 backward. Circle 2 moves
// back and up while aiming; circle 0 moves forward and down for the shot.
TEST_F(TrooperTest, LightTrooperLeansItsHitCirclesIntoTheShot) {
    Start(Light, 480, 200);
    h.RunFrames(120);
    // These prove that both pictures came up. Without them the loop would pass on a trace where
    // the trooper did not attack.
    bool sawLean = false, sawLow = false;
    for (const RoutineFrame& f : h.Trace()) {
        const Enemy& e = f.enemy;
        if (e.frame == 21 || e.frame == 22) {
            sawLean = true;
            EXPECT_EQ(e.circleRadius[2], 12);
            EXPECT_EQ(e.circleOffsetX[2], 21);
            EXPECT_EQ(e.circleOffsetY[2], -12);
        } else if (e.frame == 23) {
            sawLow = true;
            EXPECT_EQ(e.circleRadius[0], 13);
            EXPECT_EQ(e.circleOffsetX[0], -21);
            EXPECT_EQ(e.circleOffsetY[0], 19);
        } else {
            // Other pictures must bring back the usual circles, or the lean would stay on after
            // the shot.
            EXPECT_EQ(e.circleRadius[0], 12);
            EXPECT_EQ(e.circleOffsetY[0], -12);
            EXPECT_EQ(e.circleOffsetX[2], 0);
        }
    }
    EXPECT_TRUE(sawLean);
    EXPECT_TRUE(sawLow);
}

TEST_F(TrooperTest, GunTroopersKeepTheirFormationDistanceBySlot) {
    // Slot 192: (64 % 3 - 1) x 24 + 0 x 48 - 48 past the base; slot 193 one step of 48 farther.
    const struct {
        int kind;
        short offset;
        // The base distance is 256 for Rifle, 224 for Light and 304 for Grenade. At offset 1 the
        // extra step of 48 cancels the 48 taken off, which leaves the base itself.
        double distance;
    } cases[] = {{Rifle, 0, 256 - 48}, {Rifle, 1, 256}, {Light, 0, 224 - 48}, {Grenade, 1, 304}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " offset " << c.offset);
        Start(c.kind, 800, 200, 1, c.offset);
        PlayerInvulnerableTimer = 1000;   // the shots do not knock him out of his place
        h.RunFrames(240);
        // The target is exact, while the trooper's own x may be off by up to 8 px, as it walks in
        // steps.
        EXPECT_EQ(h.Trace().back().enemy.targetX, 200 + c.distance);
        EXPECT_NEAR(h.Trace().back().enemy.x, 200 + c.distance, 8) << "walked up to it";
    }
}

TEST_F(TrooperTest, FormationTargetNearTheMapsLeftEdgeIsTakenFromTheSpawnPlace) {
    // The view stands at the map's left edge: the formation place left of the
    // player is held 16 px inside it, 84 px from where the trooper was made.
    Start(Rifle, 100, 200);
    PlayerInvulnerableTimer = 1000;
    h.RunFrames(120);
    // From the left of the player the formation place would be 200 - 208 = -8, which is outside
    // the map.
    EXPECT_EQ(h.Trace().back().enemy.targetX, 16.0);
    EXPECT_NEAR(h.Trace().back().enemy.x, 16.0, 8) << "walked up to it";
}

// ---- Melee trooper ------------------------------------------------------------

TEST_F(TrooperTest, MeleeTrooperStrikesOnlyInTheFramePicture22Shows) {
    Start(Melee, 420, 330);
    for (int i = 0; i < 200; ++i) {
        PlayerInvulnerableTimer = 0;   // every strike may hurt
        h.RunFrame();
    }
    const auto& t = h.Trace();
    int strikes = 0;
    int lastStrike = -1000;
    for (int i = 1; i < static_cast<int>(t.size()); ++i) {
        const bool armed = t[i].parts[0].hitMode == HitContactOnly;
        // The box is armed in the single frame in which the picture changes from 21 to 22, not for
        // as long as 22 is shown. One strike can thus hurt just once, even with the player's
        // invulnerability cleared.
        const bool turnedTo22 = t[i].enemy.frame == 22 && t[i - 1].enemy.frame == 21;
        EXPECT_EQ(armed, turnedTo22) << "frame " << i;
        if (!armed) continue;
        ++strikes;
        EXPECT_GT(i - lastStrike, 64) << "a rest of 64 frames between strikes";
        lastStrike = i;
    }
    // Without at least two strikes the rest between them would not have been tested.
    EXPECT_GE(strikes, 2);
    // The player at the strike box took 90 in each strike (and nothing else).
    EXPECT_EQ(PlayerHp, 600 - 90 * strikes);
    const int touching = FirstFrame([](const RoutineFrame& f) { return f.enemy.timer2 == 1; });
    ASSERT_GE(touching, 0);
    const int attack = FirstFrame([](const RoutineFrame& f) { return f.enemy.phase > 0; });
    // The first touching frame counts as one of the eight, hence the minus one: touching from
    // frame 30 starts the attack in frame 37.
    EXPECT_EQ(attack, touching + 8 - 1) << "eight frames of touching";
    EXPECT_EQ(t[touching + 1].enemy.x, t[touching].enemy.x) << "stands while touching";
}

// The first run measures when the attack begins and when the box is armed. The second repeats the
// same start, so its frames fall at the same indices and the player can be moved between the two
// moments.
TEST_F(TrooperTest, PlayerWhoLeavesTheStrikeBoxBeforePicture22IsNotHit) {
    Start(Melee, 420, 330);
    h.RunFrames(40);
    const int attack = FirstFrame([](const RoutineFrame& f) { return f.enemy.phase > 0; });
    ASSERT_GE(attack, 0);
    const int armed = FirstFrame([](const RoutineFrame& f) { return f.parts[0].hitMode == HitContactOnly; });
    ASSERT_GT(armed, attack);
    // Again, with the player stepping away as the strike begins.
    Start(Melee, 420, 330);
    // Running attack + 1 frames makes index attack the last one done, so the player leaves right
    // after the strike has begun.
    h.RunFrames(attack + 1);
    PlayerX = 200;
    h.RunFrames(40);
    EXPECT_EQ(PlayerHp, 600);
    EXPECT_EQ(h.Trace()[armed].parts[0].hitMode, HitContactOnly) << "the strike still went through";
}

// The speed grows by 0.2 a step, from 3.6 on EASY to 4.2 on INSANE, and is negative because the
// player is on the left. 40 frames are enough to reach it.
TEST_F(TrooperTest, MeleeTrooperRunsAtThePlayerFasterOnHarderDifficulties) {
    for (short d = 0; d < 4; ++d) {
        SCOPED_TRACE(d);
        Start(Melee, 800, 200, d);
        h.RunFrames(40);
        EXPECT_NEAR(h.Trace().back().enemy.velocityX, -(3.6 + 0.2 * d), 1e-9);
    }
}

// ---- Dash trooper -------------------------------------------------------------

TEST_F(TrooperTest, DashTrooperCrouchesDashesThroughThePlayerAndRecovers) {
    // The products are 7.35 and 8.36 px a frame; HARD and INSANE dash equally fast.
    const double speeds[4] = {6.4, 2.1 * 3.5, 2.2 * 3.8, 2.2 * 3.8};
    for (short d = 0; d < 4; ++d) {
        SCOPED_TRACE(d);
        Start(Dash, 480, 200, d);
        h.RunFrames(200);
        const auto& t = h.Trace();
        const int attack = FirstFrame([](const RoutineFrame& f) { return f.enemy.phase > 0; });
        ASSERT_GE(attack, 0);
        const int dash = FirstFrame([](const RoutineFrame& f) { return f.enemy.phase == 3; }, attack);
        ASSERT_GT(dash, attack);
        EXPECT_EQ(t[dash - 1].enemy.frame, 20) << "crouched";
        const int crouch = FirstFrame([](const RoutineFrame& f) { return f.enemy.frame == 20; }, attack);
        EXPECT_EQ(dash, crouch + 16) << "crouched with its count at 1, it dashes once the count passes 16";
        // The length of the dash is fixed from the distance at the start of the attack: a trooper
        // 250 px away would dash 250 + 192 = 442 px.
        EXPECT_EQ(t[dash].enemy.work0, t[attack].enemy.x - 200 + 192) << "past the player by 192";
        const int done = FirstFrame([](const RoutineFrame& f) { return f.enemy.phase == 4; }, dash);
        ASSERT_GT(done, dash);
        for (int i = dash; i < done; ++i) {
            EXPECT_EQ(t[i].enemy.frame, 21);
            // Touching the trooper hurts for 100 during the dash; the value is 0 just before it
            // and again once the walk resumes.
            EXPECT_EQ(t[i].enemy.contactDamage, 100);
            EXPECT_NEAR(t[i].enemy.velocityX, -speeds[d], 1e-9);
        }
        EXPECT_EQ(t[dash - 1].enemy.contactDamage, 0);
        // work1 counts the distance covered. The dash ends in the first frame in which it reaches
        // work0, so it may overshoot by part of a step.
        EXPECT_GE(t[done].enemy.work1, t[done].enemy.work0);
        EXPECT_LT(t[done - 1].enemy.work1, t[done].enemy.work0);
        EXPECT_LT(PlayerHp, 600) << "the dash ran into the player";
        // Recovery: stopped, picture 22, then back to the formation walk.
        const int walk = FirstFrame([](const RoutineFrame& f) { return f.enemy.phase == 0; }, done);
        ASSERT_GT(walk, done);
        EXPECT_EQ(t[done + 1].enemy.velocityX, 0);
        EXPECT_EQ(t[done + 1].enemy.frame, 22);
        EXPECT_EQ(walk, done + 17) << "the count passed 16";
        EXPECT_EQ(t[walk].enemy.contactDamage, 0);
        // The mark is checked a frame after the walk begins, which is when it has been cleared.
        EXPECT_EQ(t[walk + 1].enemy.dashing, 0) << "the slide ended with the dash";
        // The glow brightens during the dash and fades after it.
        EXPECT_EQ(t[dash - 1].parts[1].blendAmount, 0);
        // The glow follows the phase with a delay: 32 one frame into the dash, and back to 0 by
        // eight frames after its end.
        EXPECT_EQ(t[dash + 1].parts[1].blendAmount, 32);
        EXPECT_EQ(t[done + 8].parts[1].blendAmount, 0);
    }
}

TEST_F(TrooperTest, DashTrooperThatRunsIntoAWallStopsAtOnceAndRecovers) {
    // Without the wall the dash would run to about x 8, 192 px beyond the player at 200. The wall
    // fills column 3, so its right side at 128 is met first.
    Start(Dash, 480, 200);
    // A wall too high to jump, beyond the player, where the dash would have gone on.
    for (int r = FloorRow - 3; r < FloorRow; ++r) TerrainMap[r][3] = 1;
    h.RunFrames(200);
    const auto& t = h.Trace();
    const int dash = FirstFrame([](const RoutineFrame& f) { return f.enemy.phase == 3; });
    ASSERT_GE(dash, 0);
    const int done = FirstFrame([](const RoutineFrame& f) { return f.enemy.phase == 4; }, dash);
    ASSERT_GT(done, dash);
    EXPECT_LT(t[done].enemy.work1, t[done].enemy.work0) << "short of its distance";
    EXPECT_EQ(t[done].enemy.velocityX, 0);
    // 136 allows the trooper's centre to stop up to 8 px from the wall's right side, room for its
    // box of 4 px to each side.
    EXPECT_LT(t[done].enemy.x, 4 * 32 + 8) << "at the wall";
    // The recovery takes the same 17 frames as after a dash that went its full way.
    EXPECT_EQ(FirstFrame([](const RoutineFrame& f) { return f.enemy.phase == 0; }, done), done + 17);
}

// ---- Grenade trooper ----------------------------------------------------------

TEST_F(TrooperTest, GrenadeTrooperLobsABombAtThePlayerAsPicture22Shows) {
    Start(Grenade, 480, 200);
    h.RunFrames(120);
    const auto& t = h.Trace();
    const int thrown = FirstFrame([](const RoutineFrame& f) { return CountBullets(f, 6) > 0; });
    ASSERT_GT(thrown, 0);
    EXPECT_EQ(t[thrown].enemy.frame, 22);
    EXPECT_EQ(t[thrown - 1].enemy.frame, 21);
    const EnemyBullet* b = FirstBulletOfKind(t[thrown], 6);
    ASSERT_NE(b, nullptr);
    EXPECT_LT(b->slot, 128) << "band 0 first";
    const Enemy& e = t[thrown].enemy;
    EXPECT_EQ(b->originX, e.x - 16);
    EXPECT_EQ(b->originY, e.y + 4);
    EXPECT_EQ(b->baseSpeed, 7.2);
    EXPECT_EQ(b->speed, 7.2) << "not scaled";
    // The field was filled from a float, and 0.16f widened to double is not the double 0.16.
    // Comparing with the plain literal would fail.
    EXPECT_EQ(b->extra, double(0.16f));
    EXPECT_EQ(b->margin, 192);
    // The angle is worked out again from the same inputs: the player's third circle, the bomb's
    // origin, its pull and its unscaled speed. The aim depends on that speed, so a bomb scaled
    // after aiming would miss its mark.
    EXPECT_EQ(b->spawnAngle, BallisticAimAngle(200, GetPlayerCircleY(2), e.x - 16, e.y + 4, double(0.16f), 7.2));
    // This kind keeps the throwing angle in timer2, where the melee trooper counts its touching
    // frames.
    EXPECT_EQ(b->spawnAngle, e.timer2);
    // Picture 23 ends the throw.
    const int ended = FirstFrame([](const RoutineFrame& f) { return f.enemy.phase == 0; }, thrown);
    ASSERT_GT(ended, thrown);
    EXPECT_EQ(t[ended].enemy.frame, 23);
    EXPECT_EQ(CountBullets(t[ended], 6), 1) << "one bomb a throw";
}

// ---- Death --------------------------------------------------------------------

TEST_F(TrooperTest, KilledTroopersBurstPayAndAreKnockedDown) {
    const struct {
        int kind;
        int debris;          // shrapnel of the small explosion
        short falling, landed;
    } cases[] = {{Melee, 0, 24, 25}, {Rifle, 3, 23, 24}, {Light, 0, 24, 25}, {Dash, 3, 23, 24}, {Grenade, 0, 24, 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Enemy* e = Start(c.kind, 480, 200);
        h.RunFrames(3);
        DropAccumulator = 149;   // the next reward pays a drop
        DropRate = 20;
        // 1000 is more than the hit points of the five kinds. The call just marks the trooper as
        // dying; explosion, reward and fall come with the next routine frame.
        DamageEnemy(e, 1000, -1);
        ASSERT_EQ(e->state, StateDying);
        const RoutineFrame& f = h.RunFrame();
        EXPECT_GT(f.effects, 0) << "the explosion";
        EXPECT_EQ(CountBullets(f, 15), c.debris);
        EXPECT_EQ(f.items, 1) << "the reward paid out";
        // State 4 is the fall and 5 lying on the floor, after which the record is freed.
        EXPECT_EQ(f.enemy.state, 4);
        EXPECT_EQ(f.enemy.frame, c.falling);
        EXPECT_EQ(f.enemy.velocityX, 1.6) << "thrown back from its left facing";
        h.RunFrames(80);
        const int landed = FirstFrame([](const RoutineFrame& r) { return r.enemy.state == 5; });
        ASSERT_GT(landed, 3);
        EXPECT_EQ(h.Trace()[landed].enemy.frame, c.landed);
        EXPECT_EQ(h.Trace()[landed].enemy.blendMode, BlendAlpha);
        EXPECT_EQ(h.Trace().back().enemy.state, StateFree) << "faded out";
        int rewards = 0;
        // The highest item count over the whole trace is kept, so a second reward paid in a later
        // frame would show too.
        for (const RoutineFrame& r : h.Trace()) rewards = r.items > rewards ? r.items : rewards;
        EXPECT_EQ(rewards, 1) << "one reward";
    }
}

TEST_F(TrooperTest, TrooperOnAHazardTileDiesThereWithTheUsualDeath) {
    // A horizontal hurting band under a walking melee trooper's body, and a
    // vertical one through troopers standing at their formation place.
    const struct {
        // 408 is 200 + 208, the formation place, so Rifle and Dash stand still there and the
        // column under them is known.
        int kind;
        double x;
        short code;
        short falling;
    } cases[] = {{Melee, 480, 76, 24}, {Rifle, 408, 77, 23}, {Dash, 408, 77, 23}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Start(c.kind, c.x, 200);
        h.RunFrames(2);
        ASSERT_EQ(h.Trace().back().enemy.state, StateActive);
        // The tiles are laid where the trooper is after two frames, so it is certain to be alive
        // and on the floor first.
        const int column = static_cast<int>(h.Trace().back().enemy.x) / 32;
        const int row = static_cast<int>(StandY(c.kind)) / 32;
        for (int i = -1; i <= 1; ++i) {
            // Code 76 fills three columns of one row, so a walking trooper is still on it in the
            // next frame. Code 77 fills three rows of one column and passes through the tall body.
            if (c.code == 76) TerrainMap[row][column + i] = 76;
            else TerrainMap[row + i][column] = 77;
        }
        const RoutineFrame first = h.RunFrame();
        EXPECT_EQ(first.enemy.state, StateDying) << "in the frame it stands there";
        // The tile marks the trooper as dying in the frame of contact, but the burst comes a frame
        // later, just as after a kill by damage.
        EXPECT_EQ(first.effects, 0);
        const RoutineFrame next = h.RunFrame();
        EXPECT_GT(next.effects, 0);
        EXPECT_EQ(next.enemy.state, 4);
        EXPECT_EQ(next.enemy.frame, c.falling);
    }
}

}  // namespace
