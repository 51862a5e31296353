// The shells of the stage 307 boss through whole game frames: the mortar
// shell's fall and pictures, the guided shell's flight to the arena floor,
// its braking and its blast, and the blast's growth, life and fade.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/routine_harness.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int PlatformCode = 31 + 64;   // the harness's record, far below the action
constexpr int MortarKind = 22;
constexpr int GuidedKind = 23;
constexpr int BlastKind = 24;
constexpr int SoundShot = 28;
constexpr int SoundLaunch = 30;
constexpr int SoundBlast = 31;
// Passed to FireEnemyBullet as the shell's gravity and used again as the step of the expected
// velocity, so the two can't drift apart.
const double Gravity = 0.10666666;

// Shared bench of the tests below: Start builds the stage around a record that takes no part, then
// each test fires its own bullet and follows it with Step.
struct Range {
    RoutineHarness h;
    void Start() {
        RoutineSetup s;
        s.kindCode = PlatformCode;
        s.area = 4;
        s.stageId = 307;
        s.x = 1900;
        s.y = 100;
        s.playerX = 100;
        s.playerY = 38 * 32;
        s.floorRow = 39;   // the player stands below everything the shells cross
        s.mapWidth = 64;
        s.mapHeight = 40;
        h.Start(s);
        TurnSoundsOn();
        // The whole arena in view, so that nothing leaves it during a test.
        CameraX = -600;
        CameraY = -500;
    }
    // The timer is refilled before every frame, so it can't run out in a long loop and let the
    // player be hit. A test that wants a hit has to call h.RunFrame itself.
    const RoutineFrame& Step() {
        PlayerInvulnerableTimer = 64;
        return h.RunFrame();
    }
};

// Counts every slot that is not free, so a dying bullet still counts.
int Count(int kind) {
    int n = 0;
    for (const EnemyBullet& b : EnemyBulletPool) n += b.state != StateFree && b.kind == kind ? 1 : 0;
    return n;
}

TEST(Stage307MortarShell, FallsUnderItsFiredGravityTo6Point4FacingItsFlight) {
    // A full turn is 1024 and y grows downward: 768 is straight up, 700 leans left and 832 leans
    // right.
    for (double angle : {700.0, 832.0, 768.0}) {
        SCOPED_TRACE(angle);
        Range r;
        r.Start();
        EnemyBullet* b = FireEnemyBullet(MortarKind, 0, 1, 2, 0, 1000, 700, 7.5, angle, 256, Gravity);
        ASSERT_NE(b, nullptr);
        const RoutineFrame& first = r.Step();
        EXPECT_TRUE(Sounded(first, SoundLaunch));
        EXPECT_EQ(b->circleRadius[0], 12);
        EXPECT_DOUBLE_EQ(b->radius, 32.0);
        EXPECT_EQ(b->angle, 0);
        EXPECT_EQ(b->damage, 90);
        // The baseline is read after the setup frame; from here the test advances its own vy
        // beside the shell's.
        double vy = b->velocityY;
        const double vx = b->velocityX;
        // Fired straight up, the shell needs (7.5 + 6.4) / 0.10666666, about 131 frames, to go
        // from -7.5 to 6.4, so 200 frames are enough for the check after the loop.
        for (int i = 0; i < 200; ++i) {
            const double x = b->x;
            const double y = b->y;
            r.Step();
            ASSERT_EQ(b->state, StateActive) << i;
            // The velocity changes before the move: the y expected below already contains this
            // frame's vy.
            vy = Approach(vy, Gravity, 6.4);
            EXPECT_DOUBLE_EQ(b->velocityY, vy) << i;
            EXPECT_DOUBLE_EQ(b->velocityX, vx);
            EXPECT_DOUBLE_EQ(b->x, x + vx);
            EXPECT_DOUBLE_EQ(b->y, y + vy);
            EXPECT_EQ(b->moveAngle, AngleBetween(0, 0, vx, vy)) << i;
            if (b->y > 1100) break;
        }
        EXPECT_DOUBLE_EQ(b->velocityY, 6.4) << "its fall stops growing at 6.4";
    }
}

TEST(Stage307MortarShell, ShowsFrames4To7InFlightAnd8To11DyingThenIsGone) {
    Range r;
    r.Start();
    EnemyBullet* b = FireEnemyBullet(MortarKind, 0, 1, 2, 0, 1000, 800, 6.0, 768, 256, Gravity);
    r.Step();
    int frame = b->frame;
    for (int i = 0; i < 20; ++i) {
        // Age is read before the step, because picture changes are matched to the age the shell
        // had going into the frame.
        const int age = b->age;
        r.Step();
        if (b->frame != frame) {
            EXPECT_EQ(age % 2, 0);
            EXPECT_EQ(b->frame, frame == 7 ? 4 : frame + 1);
        }
        EXPECT_GE(b->frame, 4);
        EXPECT_LE(b->frame, 7);
        frame = b->frame;
    }
    // Death is forced by setting the state, so no floor or player is needed. The cap of 20 frames
    // below ends the loop even if the shell never frees itself.
    b->state = StateDying;
    int frames = 0;
    while (b->state == StateDying && frames < 20) {
        r.Step();
        ++frames;
        if (b->state == StateDying) {
            EXPECT_GE(b->frame, 8);
            EXPECT_LE(b->frame, 11);
            EXPECT_EQ(b->param, 1);
        }
    }
    EXPECT_EQ(b->state, StateFree);
    EXPECT_GE(frames, 10);
    EXPECT_LE(frames, 12);
    EXPECT_EQ(Count(BlastKind), 0) << "a mortar shell leaves no blast";
}

struct GuidedCase {
    double x, y;
    double targetX;   // where it must come down: the arena's left or right floor point
};

TEST(Stage307GuidedShell, FliesToTheFloorPointOnItsSideBrakesOverTheLast16PxAndBlasts) {
    // The two floor points lie evenly about x 1024: a shell from 1000 belongs to the left one, a
    // shell from 1100 to the right one.
    const GuidedCase cases[] = {
        {1000, 600, 304},
        {1100, 640, 1744},
    };
    for (const GuidedCase& c : cases) {
        SCOPED_TRACE(c.targetX);
        Range r;
        r.Start();
        // The heading is a whole number of 1024ths of a turn. Over the first case's 791 px one
        // unit is almost 5 px sideways, which is why the landing point is checked to within 8 px.
        const short angle = AngleBetween(c.x, c.y, c.targetX, 976);
        const double fired = 5.6;
        EnemyBullet* b = FireEnemyBullet(GuidedKind, 1, 1, 2, 0, c.x, c.y, fired, angle, -1, 0);
        ASSERT_NE(b, nullptr);
        const RoutineFrame& first = r.Step();
        EXPECT_TRUE(Sounded(first, SoundShot));
        EXPECT_EQ(b->circleRadius[0], 25);
        EXPECT_DOUBLE_EQ(b->radius, 48.0);
        EXPECT_EQ(b->damage, 90);
        const double distance = std::hypot(c.targetX - c.x, 976 - c.y);
        // Counting starts after the setup frame, with the whole distance still ahead.
        double travelled = 0.0;
        double speed = fired;
        int frames = 0;
        while (b->state == StateActive && frames < 1000) {
            r.Step();
            ++frames;
            // The frame moves at the speed set by the frame before; only then does the remaining
            // distance give the speed for the next one.
            travelled += speed;
            const double remaining = distance - travelled;
            if (remaining <= 0) {
                EXPECT_EQ(b->state, StateDying) << "it comes down when it has covered the distance";
                break;
            }
            ASSERT_EQ(b->state, StateActive) << "still " << remaining << " px to go";
            if (remaining < 16) {
                // With 8 px to go the speed is 8 * 5.6 / 16 = 2.8. Under about 2.86 px the minimum
                // of 1.0 takes over; without it the steps would keep shrinking and the shell would
                // never cover the distance.
                speed = std::max(1.0, remaining * fired / 16);
                EXPECT_NEAR(b->speed, speed, 1e-9) << "braking, " << remaining << " px to go";
            } else {
                EXPECT_DOUBLE_EQ(b->speed, fired);
            }
        }
        ASSERT_EQ(b->state, StateDying);
        EXPECT_NEAR(b->x, c.targetX, 8.0);
        EXPECT_NEAR(b->y, 976, 8.0);
        // Its first dying frame leaves one blast where it came down.
        const double x = b->x;
        const double y = b->y;
        r.Step();
        ASSERT_EQ(Count(BlastKind), 1);
        for (const EnemyBullet& blast : EnemyBulletPool) {
            if (blast.state == StateFree || blast.kind != BlastKind) continue;
            EXPECT_DOUBLE_EQ(blast.x, x);
            EXPECT_DOUBLE_EQ(blast.y, y);
            EXPECT_LT(blast.slot, 128) << "band 0";
        }
        // Long enough for the shell to finish dying, yet far short of the blast's own life, so a
        // second blast from a later dying frame would still be counted.
        for (int i = 0; i < 12; ++i) r.Step();
        EXPECT_EQ(b->state, StateFree);
        EXPECT_EQ(Count(BlastKind), 1) << "only one blast";
    }
}

TEST(Stage307GuidedShell, HittingThePlayerTurnsIntoABlastWhereItHit) {
    Range r;
    r.Start();
    CameraY = -900;   // the player's floor in view
    for (int i = 0; i < 30; ++i) r.Step();   // he lands
    // Angle 512 is straight left, at the height of the player's circle 1, so the shell flies right
    // at him from 200 px away.
    EnemyBullet* b = FireEnemyBullet(GuidedKind, 1, 1, 2, 0, PlayerX + 200, GetPlayerCircleY(1), 5.6, 512, -1, 0);
    r.Step();
    // Ends the protection left by Step. At 5.6 px per frame the 200 px take about 36 frames, well
    // inside the limit of 100.
    PlayerInvulnerableTimer = 0;
    int frames = 0;
    while (b->state == StateActive && frames < 100) {
        r.h.RunFrame();
        ++frames;
    }
    ASSERT_EQ(b->state, StateDying);
    EXPECT_GT(b->x, PlayerX) << "it met the player, not the floor";
    EXPECT_LT(b->x, PlayerX + 200);
    // Kept before the next step, which is the dying frame that creates the blast.
    const double x = b->x;
    r.Step();
    ASSERT_EQ(Count(BlastKind), 1);
    for (const EnemyBullet& blast : EnemyBulletPool) {
        if (blast.state != StateFree && blast.kind == BlastKind) { EXPECT_DOUBLE_EQ(blast.x, x); }
    }
}

TEST(Stage307Blast, GrowsWithItsPicturesLastsPast192FramesThenFadesBy16) {
    Range r;
    r.Start();
    EnemyBullet* b = FireEnemyBullet(BlastKind, 0, 0, 0, 0, 1000, 900, 0, 0, -1, 0);
    const RoutineFrame& first = r.Step();
    EXPECT_TRUE(Sounded(first, SoundBlast));
    EXPECT_EQ(b->blendMode, BlendAdditive);
    EXPECT_EQ(b->blendAmount, 255);
    EXPECT_EQ(b->mapTest, 0);
    EXPECT_EQ(b->frame, 0);
    EXPECT_DOUBLE_EQ(b->radius, 160.0);
    // This radius belongs to the setup frame only; from the next frame on the radius follows the
    // picture through the table below.
    EXPECT_EQ(b->circleRadius[0], 78);
    EXPECT_EQ(b->damage, 90);
    EXPECT_GE(b->angle, 0);
    EXPECT_LT(b->angle, 1024);
    // Indexed by picture: 0 to 3 are the growth, shown once, while 4 to 7 repeat and share one
    // radius, so the loop doesn't make the blast pulse.
    const short radii[8] = {24, 50, 64, 110, 144, 144, 144, 144};
    int frame = b->frame;
    int dyingAt = -1;
    for (int i = 1; i <= 300 && dyingAt < 0; ++i) {
        const int age = b->age;
        r.Step();
        if (b->frame != frame) {
            EXPECT_EQ(age % 3, 0);
            EXPECT_EQ(b->frame, frame == 7 ? 4 : frame + 1);
        }
        frame = b->frame;
        ASSERT_GE(frame, 0);
        ASSERT_LE(frame, 7);
        EXPECT_EQ(b->circleRadius[0], radii[frame]) << "frame " << frame;
        // Records the age before the step, so the expected 193 is the first age above 192.
        if (b->state == StateDying) dyingAt = age;
    }
    EXPECT_EQ(dyingAt, 193) << "Active while 192 frames old or younger";
    int fade = 0;
    short amount = b->blendAmount;
    while (b->state == StateDying && fade < 40) {
        r.Step();
        ++fade;
        // Skipped on the frame that frees the blast, where no further drop of 16 is expected.
        if (b->state == StateDying) {
            EXPECT_EQ(b->blendAmount, amount - 16);
            EXPECT_EQ(b->collides, 0) << "the dash no longer cuts it";
        }
        amount = b->blendAmount;
    }
    EXPECT_EQ(b->state, StateFree);
    // Fifteen steps take 255 down to 15; the sixteenth can't take off another 16 without going
    // below zero, and it frees the blast.
    EXPECT_EQ(fade, 16);
}

}  // namespace
