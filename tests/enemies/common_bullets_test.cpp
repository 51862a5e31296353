// The common enemy bullets in flight: whole game frames through the real
// dispatch, with the bullets fired as their firers fire them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/routine_harness.h"
#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

// Enemy kind 29 has no routine in area 2: an Active one just holds the part a
// beam or a linked bomb hangs on.
constexpr int HolderKindCode = 64 + 29;
constexpr int FloorRow = 8;           // its top at y 256, where the player stands
constexpr double FloorY = FloorRow * 32;

const double Gravity = double(0.16f);
const double FallLimit = double(6.4f);

// The tests share one harness, and those with a table of cases call Begin again for each case.
// Pointers and slot numbers from one case must not be used in the next.
class CommonBulletsTest : public ::testing::Test {
protected:
    RoutineHarness h;
    Enemy* holder = nullptr;

    // Starts a fresh scene: an idle holder, a living player, open camera limits and sound. Values
    // a test changes for itself, such as the wind, the terrain or PlayerX, have to be set after
    // this call. A floorRow of -1 leaves the floor out.
    void Begin(short difficulty = 1, int floorRow = FloorRow) {
        RoutineSetup s;
        s.kindCode = HolderKindCode;
        s.area = 2;
        s.stageId = 101;
        s.difficulty = difficulty;
        s.floorRow = floorRow;
        s.x = 800;
        s.y = 100;
        holder = h.Start(s);
        ASSERT_NE(holder, nullptr);
        // With no routine to do it, the holder would not become Active by itself.
        holder->state = StateActive;
        // A living player standing on the floor at the harness's place.
        const double x = PlayerX, y = PlayerY;
        // The place is saved before this call and put back after it, so that the harness's
        // position survives whatever InitPlayer sets.
        InitPlayer(0);
        PlayerX = x;
        PlayerY = y;
        // With 300 points the expected results can be written as 300 minus the damage: 210 after a
        // blast of 90.
        PlayerHp = PlayerMaxHp = 300;
        // Each limit is set together with its target, so none has a distance to travel during a
        // test, and the limits cover the whole map.
        CameraLimitLeft = CameraLimitTargetLeft = 0;
        CameraLimitRight = CameraLimitTargetRight = MapWidth * 32;
        CameraLimitTop = CameraLimitTargetTop = 0;
        CameraLimitBottom = CameraLimitTargetBottom = MapHeight * 32;
        TurnSoundsOn();
    }
    // As the firers fire: raw speed unless asked, band 0.
    static EnemyBullet* Fire(int kind, double x, double y, double speed, double angle, double margin = -1,
                             double extra = 0, short param = 0, unsigned char raw = 1) {
        // With raw at 1 the speed is used as given. With 0 it goes through the balance, and the
        // expected speed then has to come from BalanceBulletSpeed.
        return FireEnemyBullet(kind, 0, raw, 0, param, x, y, speed, angle, margin, extra);
    }
    // A part of the holder that nothing moves (part kind 4 has no routine).
    EnemyPart* HeldPart(double x, double y, double aim, short phase) {
        // The part is entered into the holder's list B by hand, at entry 0, so a second call
        // within one scene would replace the first part in the list. The returned pointer lets a
        // test turn the part or end it while bullets hang on it.
        const int slot = CreatePart(holder, 0, 4, 0, 0, 0, nullptr, 0);
        EXPECT_GE(slot, 0);
        holder->partListB[0] = static_cast<short>(slot);
        holder->partCountB = 1;
        EnemyPart* p = &EnemyPartPool[slot];
        p->state = StateActive;
        p->x = x;
        p->y = y;
        p->aimAngle = aim;
        p->phase = phase;
        return p;
    }
};

// The values are read after one frame, which is the bullet's setup. Kinds 6 and 7 have damage 0
// because their harm comes from the blast they turn into. Kind 4 replaces the default margin of -1
// by 240.
TEST_F(CommonBulletsTest, EachShotKindStartsWithItsSoundCircleRadiusDamageAndPicture) {
    struct Case {
        int kind;
        int sound;
        short hitRadius;
        double radius;
        int damage;
        bool keepsAngle;
        double margin;
    } cases[] = {
        {0, 28, 3, 16, 70, false, -1},  {1, 28, 3, 20, 70, true, -1},   {3, 28, 5, 32, 80, true, -1},
        {4, 30, 4, 20, 85, false, 240}, {5, 28, 2, 20, 50, true, -1},   {12, 28, 2, 20, 50, true, -1},
        {6, 30, 4, 24, 0, false, -1},   {7, 28, 3, 48, 0, true, -1},    {10, 28, 12, 32, 70, false, -1},
        {11, 30, 12, 32, 90, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        Begin();
        ASSERT_NE(Fire(c.kind, 600, 100, 1, 300), nullptr);
        const RoutineFrame& f = h.RunFrame();
        ASSERT_EQ(f.bullets.size(), 1u);
        const EnemyBullet& b = f.bullets[0];
        EXPECT_EQ(b.state, StateActive);
        EXPECT_TRUE(Sounded(f, c.sound));
        EXPECT_EQ(b.circleRadius[0], c.hitRadius);
        EXPECT_EQ(b.circleOffsetX[0], 0);
        EXPECT_EQ(b.circleRadius[1], -1);
        EXPECT_DOUBLE_EQ(b.radius, c.radius);
        EXPECT_EQ(b.damage, c.damage);
        // Kinds that do not keep the angle are drawn unrotated: the 300 they were fired at becomes
        // 0 in the picture angle, which is separate from the direction of flight.
        EXPECT_EQ(b.angle, c.keepsAngle ? 300 : 0);
        EXPECT_DOUBLE_EQ(b.margin, c.margin);
        EXPECT_EQ(b.collides, 1);
        EXPECT_EQ(b.mapTest, 1);
    }
}

// In flight the pictures 4 to 7 change every second frame and start over. From y 160 the floor at
// 256 is 96 / 4 = 24 moves away, so the shot meets it at about frame 25, and 40 frames also hold
// its death.
TEST_F(CommonBulletsTest, ShotsFlyStraightWithFramesFourToSevenAndDieThroughEightToEleven) {
    Begin();
    // Straight down toward the floor, 4 px a frame.
    EnemyBullet* shot = Fire(1, 400, 160, 4, 256);
    ASSERT_NE(shot, nullptr);
    // The pool entry may be freed during the run, so the slot number is kept and the bullet is
    // looked up in the recorded frames.
    const int slot = shot->slot;
    h.RunFrames(40);
    const int flight[] = {4, 4, 5, 5, 6, 6, 7, 7, 4, 4, 5};
    for (int f = 1; f <= 11; ++f) {
        SCOPED_TRACE(testing::Message() << "frame " << f);
        ASSERT_NE(h.BulletAfter(f, slot), nullptr);
        EXPECT_EQ(h.BulletAfter(f, slot)->frame, flight[f - 1]);
        // It moves from its second frame on, by its velocity.
        EXPECT_NEAR(h.BulletAfter(f, slot)->y, 160 + 4 * (f - 1), 1e-9);
    }
    // Finds the first recorded frame in which the shot is dying. The death pictures are collected
    // from the frame after it, until the slot is no longer in the record.
    int firstDying = 0;
    for (int f = 1; f <= 40 && firstDying == 0; ++f) {
        if (h.BulletAfter(f, slot) != nullptr && h.BulletAfter(f, slot)->state == StateDying) firstDying = f;
    }
    ASSERT_GT(firstDying, 0) << "the floor stops it";
    const double deadY = h.BulletAfter(firstDying, slot)->y;
    EXPECT_LT(deadY, FloorY);
    std::vector<int> deathFrames;
    int f = firstDying + 1;
    for (; f <= 40 && h.BulletAfter(f, slot) != nullptr; ++f) {
        const EnemyBullet* b = h.BulletAfter(f, slot);
        EXPECT_EQ(b->y, deadY) << "a dying shot stays put";
        // The routine saw the age before the frame raised it.
        const int age = b->age - 1;
        // Only changes of picture are stored. The first one is exempt from the age check, because
        // the hit can come at an age that does not divide by 3; the later steps have to fall on
        // one that does.
        if (deathFrames.empty() || deathFrames.back() != b->frame) {
            deathFrames.push_back(b->frame);
            if (deathFrames.size() > 1) {
                EXPECT_EQ(age % 3, 0) << "death frames step on every third age";
            }
        }
    }
    EXPECT_EQ(deathFrames, (std::vector<int>{8, 9, 10, 11}));
    // Four pictures of at most three frames make 12, and one more is allowed for the frame in
    // which it died.
    EXPECT_LE(f - firstDying, 13) << "gone after frame 11";
    EXPECT_EQ(PlayerHp, 300);
}

// The speed grows by an equal step, full / frames, starting in the setup frame. At a full speed of
// 2, kind 0 gains 0.02 a frame over 100 frames and kind 7 gains 0.08 over 25.
TEST_F(CommonBulletsTest, AcceleratingShotsReachTheirLaunchSpeedFromRest) {
    struct Case {
        int kind;
        unsigned char raw;
        int frames;   // to the full speed
    } cases[] = {{0, 1, 100}, {7, 1, 25}, {0, 0, 100}, {7, 0, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " raw " << int(c.raw));
        Begin();
        // Down-right at 45 degrees, high above the player.
        EnemyBullet* b = Fire(c.kind, 300, 40, 2, 128, -1, 0, 0, c.raw);
        ASSERT_NE(b, nullptr);
        const double full = c.raw ? 2.0 : BalanceBulletSpeed(2, 0);
        const int slot = b->slot;
        // The one frame beyond the ramp shows that the speed stays at its full value instead of
        // growing on.
        h.RunFrames(c.frames + 1);
        ASSERT_NE(h.BulletAfter(c.frames + 1, slot), nullptr);
        EXPECT_NEAR(h.BulletAfter(1, slot)->speed, full / c.frames, 1e-12) << "the first step is in its setup frame";
        // For 25 frames the half is 12 by integer division, and the expected speed uses the same
        // 12: 2 * 12 / 25 = 0.96.
        const int half = c.frames / 2;
        EXPECT_NEAR(h.BulletAfter(half, slot)->speed, full * half / c.frames, 1e-9);
        EXPECT_NEAR(h.BulletAfter(c.frames - 1, slot)->speed, full * (c.frames - 1) / c.frames, 1e-9);
        EXPECT_NEAR(h.BulletAfter(c.frames, slot)->speed, full, 1e-9);
        EXPECT_DOUBLE_EQ(h.BulletAfter(c.frames + 1, slot)->speed, full);
        const EnemyBullet* last = h.BulletAfter(c.frames + 1, slot);
        // The angle 128 is an eighth of the 1024-unit turn, so both parts of the velocity are
        // about 0.707 of the speed.
        EXPECT_NEAR(last->velocityX, full * CosineTable[128], 1e-12);
        EXPECT_NEAR(last->velocityY, full * SineTable[128], 1e-12);
        // The distance flown is the sum of the speeds: (n + 1) / 2 of the full speed over n frames, plus one full frame.
        const double flown = full * (c.frames + 1) / 2 + full;
        EXPECT_NEAR(std::hypot(last->x - 300, last->y - 40), flown, 1e-6);
    }
}

// A grenade's gravity depends on the difficulty: (3 + difficulty) / 6 of the normal one, so a half
// on easy and the whole on insane. The other shells take their gravity per frame from the extra
// value given when fired. At 2.0 the fall goes 2, 4, 6 and is then cut to 6.4 instead of reaching
// 8.
TEST_F(CommonBulletsTest, ShellsFallByTheirGravityToTheFallSpeedLimit) {
    struct Case {
        const char* name;
        int kind;
        short difficulty;
        double extra;
        std::vector<double> fall;   // velocity y after frames 2, 3, ...
    } cases[] = {
        {"grenade, easy", 4, 0, 0, {3 * Gravity / 6, 6 * Gravity / 6}},
        {"grenade, normal", 4, 1, 0, {4 * Gravity / 6, 8 * Gravity / 6}},
        {"grenade, hard", 4, 2, 0, {5 * Gravity / 6}},
        {"grenade, insane", 4, 3, 0, {Gravity, 2 * Gravity}},
        {"arc shell", 11, 1, 0.3, {0.3, 0.6}},
        {"arc shell at the limit", 11, 1, 2.0, {2, 4, 6, FallLimit, FallLimit}},
        {"lobbed bomb", 6, 3, 0.25, {0.25, 0.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Begin(c.difficulty);
        EnemyBullet* b = Fire(c.kind, 100, 40, 1, 0, -1, c.extra);
        ASSERT_NE(b, nullptr);
        const int slot = b->slot;
        // One frame for the setup, then one for each listed fall speed.
        h.RunFrames(1 + static_cast<int>(c.fall.size()));
        ASSERT_NE(h.BulletAfter(1, slot), nullptr);
        EXPECT_EQ(h.BulletAfter(1, slot)->velocityY, 0) << "the setup frame does not move it";
        // Entry i belongs to frame i + 2, because the fall starts in the frame after the setup.
        // The sideways speed has to stay at 1, so gravity acts on the vertical part alone.
        for (size_t i = 0; i < c.fall.size(); ++i) {
            const EnemyBullet* now = h.BulletAfter(static_cast<int>(i) + 2, slot);
            ASSERT_NE(now, nullptr);
            EXPECT_NEAR(now->velocityY, c.fall[i], 1e-12) << "frame " << i + 2;
            EXPECT_DOUBLE_EQ(now->velocityX, 1);
            EXPECT_EQ(now->angle, 0) << "the picture stays unrotated";
            if (c.kind == 4) {
                EXPECT_EQ(now->moveAngle, 0) << "a grenade flies along its picture angle";
            }
        }
    }
}

TEST_F(CommonBulletsTest, TheLobbedBombTurnsAlongItsPath) {
    Begin();
    EnemyBullet* b = Fire(6, 100, 40, 1, 0, -1, 0.6);
    h.RunFrames(3);
    ASSERT_NE(h.BulletAfter(3, b->slot), nullptr);
    // Velocity (1, 0.6), then (1, 1.2).
    EXPECT_EQ(h.BulletAfter(2, b->slot)->moveAngle, 88);
    EXPECT_EQ(h.BulletAfter(3, b->slot)->moveAngle, 142);
    EXPECT_EQ(h.BulletAfter(3, b->slot)->angle, 0);
}

// On easy the blast grows by 10 percent a frame to 50, otherwise by 8 to 80, where the last step
// from 76 is cut short. It shows eight pictures, three frames each on easy and four otherwise, and
// is harmful during the first six: 6 * 3 = 18 or 6 * 4 = 24 frames.
TEST_F(CommonBulletsTest, BlastsGrowAndFadeByDifficultyAndHurtOnlyWhileYoung) {
    struct Case {
        const char* name;
        int kind;
        short difficulty;
        int damage;
        std::vector<double> scale;    // frames 1, 2, ...
        std::vector<short> hitRadius;
        int lastHarmful;   // last frame it can hurt
        int lastFrame;     // last frame it lives
    } cases[] = {
        {"easy", 2, 0, 90, {20, 30, 40, 50, 50}, {15, 19, 25, 32, 32}, 18, 24},
        {"normal", 2, 1, 90, {20, 28, 36, 44, 52, 60, 68, 76, 80, 80}, {15, 17, 23, 28, 33, 38, 43, 48, 51, 51}, 24, 32},
        {"insane bomb blast", 19, 3, 75, {20, 28, 36}, {15, 17, 23}, 24, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Begin(c.difficulty);
        EnemyBullet* b = Fire(c.kind, 600, 100, 0, 0, 64);
        ASSERT_NE(b, nullptr);
        const int slot = b->slot;
        h.RunFrames(c.lastFrame + 1);
        EXPECT_TRUE(Sounded(h.Trace()[0], 31));
        // The later lines read these records without testing for null, so the run stops here if
        // the blast ended early.
        for (int f = 1; f <= c.lastFrame; ++f) ASSERT_NE(h.BulletAfter(f, slot), nullptr) << "frame " << f;
        const EnemyBullet* first = h.BulletAfter(1, slot);
        EXPECT_EQ(first->damage, c.damage);
        EXPECT_EQ(first->mapTest, 0);
        EXPECT_EQ(first->blendMode, BlendAlpha);
        EXPECT_EQ(first->blendAmount, 192);
        EXPECT_EQ(first->frame, 0);
        for (size_t i = 0; i < c.scale.size(); ++i) {
            const EnemyBullet* now = h.BulletAfter(static_cast<int>(i) + 1, slot);
            EXPECT_DOUBLE_EQ(now->scalePercent, c.scale[i]) << "frame " << i + 1;
            // From frame 2 on the hit radius is 64 * scale / 100 with the fraction dropped: 28
            // percent gives 17.92, so 17. The first frame is different: it has 15 at 20 percent,
            // and its outer radius is still the full 96.
            EXPECT_EQ(now->circleRadius[0], c.hitRadius[i]) << "frame " << i + 1;
            EXPECT_DOUBLE_EQ(now->radius, i == 0 ? 96 : c.scale[i] * 96 / 100) << "frame " << i + 1;
        }
        EXPECT_EQ(h.BulletAfter(c.lastHarmful, slot)->collides, 1);
        EXPECT_EQ(h.BulletAfter(c.lastHarmful, slot)->frame, 5);
        EXPECT_EQ(h.BulletAfter(c.lastHarmful + 1, slot)->collides, 0);
        ASSERT_NE(h.BulletAfter(c.lastFrame, slot), nullptr);
        EXPECT_EQ(h.BulletAfter(c.lastFrame, slot)->frame, 7);
        EXPECT_EQ(h.BulletAfter(c.lastFrame + 1, slot), nullptr);
    }
}

// The hit puts the blast into the dying state, but unlike a shot it keeps its normal course of
// pictures and growth and loses only its power to hurt. It is gone in frame 33, as if it had hit
// nothing.
TEST_F(CommonBulletsTest, ABlastHitsOnceAndGoesOnGrowingToItsLastFrame) {
    Begin();
    EnemyBullet* b = Fire(2, PlayerX, GetPlayerCircleY(1), 0, 0, 64);
    const int slot = b->slot;
    h.RunFrame();
    EXPECT_EQ(PlayerHp, 300 - 90);
    ASSERT_NE(h.BulletAfter(1, slot), nullptr);
    EXPECT_EQ(h.BulletAfter(1, slot)->state, StateDying);
    for (int f = 2; f <= 33; ++f) {
        PlayerInvulnerableTimer = 0;   // only its own harmlessness can spare the player now
        // The hit may have pushed the player away, so he is put back into the blast before the
        // frame runs. Otherwise the unchanged health would prove nothing.
        PlayerX = b->x;
        h.RunFrame();
    }
    EXPECT_EQ(PlayerHp, 300 - 90);
    for (int f = 1; f <= 32; ++f) ASSERT_NE(h.BulletAfter(f, slot), nullptr) << "frame " << f;
    EXPECT_EQ(h.BulletAfter(2, slot)->collides, 0);
    EXPECT_DOUBLE_EQ(h.BulletAfter(32, slot)->scalePercent, 80);
    EXPECT_EQ(h.BulletAfter(32, slot)->frame, 7);
    EXPECT_EQ(h.BulletAfter(33, slot), nullptr);
}

// The damage comes in two steps. The rocket hits in its first frame and starts dying with a push
// but no loss of health; a frame later it makes a blast of kind 2 at its own place, and that takes
// the 90 points.
TEST_F(CommonBulletsTest, ARocketOnThePlayerPushesHimAndBurstsIntoABlastThatHurts) {
    Begin();
    EnemyBullet* rocket = Fire(7, PlayerX + 4, GetPlayerCircleY(1), 2, 512);
    const int slot = rocket->slot;
    const double x = rocket->x;
    h.RunFrame();
    EXPECT_EQ(PlayerHp, 300) << "the rocket itself takes nothing";
    EXPECT_GT(PlayerKnockbackSpeed, 0) << "but pushes him";
    ASSERT_NE(h.BulletAfter(1, slot), nullptr);
    EXPECT_EQ(h.BulletAfter(1, slot)->state, StateDying);
    EXPECT_EQ(CountBullets(h.Trace()[0], 2), 0);
    h.RunFrame();
    ASSERT_EQ(CountBullets(h.Trace()[1], 2), 1) << "the blast comes in the next frame";
    for (const EnemyBullet& b : h.Trace()[1].bullets) {
        if (b.kind != 2) continue;
        // The rocket flew left for one frame at the first step of its acceleration, 2 / 25 = 0.08
        // px, before it hit.
        EXPECT_NEAR(b.x, x - 2.0 / 25, 1e-12) << "where the rocket was";
        EXPECT_DOUBLE_EQ(b.margin, 64);
    }
    EXPECT_EQ(PlayerHp, 300 - 90);
    // Further frames give a dying rocket the chance to make a second blast, which the loop below
    // rules out for the whole trace.
    h.RunFrames(10);
    for (const RoutineFrame& f : h.Trace()) EXPECT_LE(CountBullets(f, 2), 1) << "one blast only";
}

// A bomb of kind 6 has three ways to end here, and only the landing may leave a blast of kind 19.
// Leaving the view or losing the part it hangs on removes it quietly.
TEST_F(CommonBulletsTest, ABombBurstsOnlyWhenItDies) {
    struct Case {
        const char* name;
        double x, y, angle;
        bool linked;
        bool bursts;
    } cases[] = {
        {"lands on the floor", 400, 200, 0, false, true},
        {"flies off the view", 880, 40, 0, false, false},
        {"loses its part", 400, 40, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Begin();
        EnemyBullet* bomb = Fire(6, c.x, c.y, 3, c.angle, 16, 0.2);
        ASSERT_NE(bomb, nullptr);
        const int slot = bomb->slot;
        EnemyPart* part = nullptr;
        if (c.linked) {
            part = HeldPart(700, 40, 0, 0);
            // The link is made before the first frame, so the bomb hangs on its part from the
            // start. It stays for three frames before the part is ended.
            LinkBulletToPart(bomb, part, 0, 0, 0, 0);
        }
        h.RunFrames(3);
        if (part != nullptr) part->state = StateDying;
        h.RunFrames(40);
        ASSERT_EQ(h.BulletAfter(43, slot), nullptr) << "the bomb is gone";
        int blasts = 0;
        double blastX = 0, blastY = 0;
        for (const RoutineFrame& f : h.Trace()) {
            for (const EnemyBullet& b : f.bullets) {
                // A blast lives for many frames, so it is counted only at age 1, the frame in
                // which it is new. Its place is taken from the same record.
                if (b.kind != 19 || b.age != 1) continue;
                ++blasts;
                blastX = b.x;
                blastY = b.y;
            }
        }
        EXPECT_EQ(blasts, c.bursts ? 1 : 0);
        if (c.bursts) {
            EXPECT_LT(blastY, FloorY);
            // The burst has to lie above the floor but within 16 px of it, and right of the start,
            // since the bomb was thrown to the right.
            EXPECT_GT(blastY, FloorY - 16);
            EXPECT_GT(blastX, c.x);
        }
    }
}

// The link width decides between a real beam and an aim line. With a width of 0 the bullet becomes
// a line: its param drops to 0, its width to 8, its hit radius to 1, and it has no muzzle flash.
TEST_F(CommonBulletsTest, BeamsAndAimLinesTakeTheirWidthAndPictures) {
    struct Case {
        int kind;
        int width;
        short param, hitRadius;
        int damage;
        double scale;
        short sprite, blendMode;
        bool flash;
    } cases[] = {
        {9, 24, 1, 4, 106, 50, 0, BlendNone, true},
        {13, 24, 1, 4, 106, 50, 0, BlendNone, true},
        {9, 40, 1, 8, 116, 4000.0 / 48, 0, BlendNone, true},
        {9, 0, 0, 1, 95, 800.0 / 48, 9, BlendAdditive, false},
        {13, 0, 0, 1, 95, 800.0 / 48, 9, BlendNone, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " width " << c.width);
        Begin();
        // The part aims to the right from x 300, so a player at 100 cannot cut the beam or be hurt
        // by it.
        PlayerX = 100;   // behind the part
        EnemyPart* part = HeldPart(300, 100, 0, 40);
        EnemyBullet* beam = FireEnemyBullet(c.kind, 1, 1, 0, 0, part->x, part->y, 0, 0, -1, 0);
        ASSERT_NE(beam, nullptr);
        LinkBulletToPart(beam, part, c.width, 0, 0, 0);
        const int slot = beam->slot;
        h.RunFrames(2);
        const EnemyBullet* b = h.BulletAfter(2, slot);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->state, StateActive);
        EXPECT_EQ(b->param, c.param);
        EXPECT_EQ(b->circleRadius[0], c.hitRadius);
        EXPECT_EQ(b->damage, c.damage);
        // The picture scale follows from this width as width * 100 / 48: 24 gives 50 percent, 40
        // about 83.3, and the aim line's 8 about 16.7.
        EXPECT_DOUBLE_EQ(b->extra, c.width == 0 ? 8 : c.width);
        EXPECT_EQ(b->drawStyle, 1);
        EXPECT_EQ(b->pivotX, 48);
        EXPECT_EQ(b->pivotY, 48);
        EXPECT_EQ(b->beamSprite, c.sprite);
        EXPECT_EQ(b->blendMode, c.blendMode);
        EXPECT_DOUBLE_EQ(b->margin, -1);
        EXPECT_DOUBLE_EQ(b->radius, -1);
        // The flash uses pictures 8 to 11 and changes every second frame. After two frames 2 / 2 =
        // 1, so picture 9 is expected.
        EXPECT_EQ(b->frame, c.flash ? 8 + (2 / 2) % 4 : -1) << "the muzzle flash follows the frame counter";
        EXPECT_DOUBLE_EQ(b->scalePercent, c.scale);
        EXPECT_GT(b->beamLength, 0);
    }
}

// The part sits 200 px to the right of the player and aims left at him, so a beam that he stops
// must be shorter than 200, while an aim line passes through and grows beyond 250.
TEST_F(CommonBulletsTest, ABeamOnThePlayerHurtsHimAndAnAimLineNever) {
    struct Case {
        int kind;
        int width;
        int hpAfter;
    } cases[] = {{9, 24, 300 - 106}, {13, 24, 300 - 106}, {9, 0, 300}, {13, 0, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " width " << c.width);
        Begin();
        EnemyPart* part = HeldPart(PlayerX + 200, GetPlayerCircleY(1), 512, 40);
        EnemyBullet* beam = FireEnemyBullet(c.kind, 1, 1, 0, 0, part->x, part->y, 0, 0, -1, 0);
        LinkBulletToPart(beam, part, c.width, 0, 0, 0);
        double lengthAtHit = -1;
        for (int f = 0; f < 20; ++f) {
            // For aim lines the timer is cleared before the frame, so that a hit could not stay
            // hidden. For beams it is left alone, and the 20 frames cost him the damage of a
            // single hit.
            if (c.width == 0) PlayerInvulnerableTimer = 0;
            h.RunFrame();
            // The length is kept from the first frame in which health is missing, since the beam
            // may change afterwards.
            if (PlayerHp < 300 && lengthAtHit < 0) lengthAtHit = beam->beamLength;
        }
        EXPECT_EQ(PlayerHp, c.hpAfter);
        if (c.width != 0) {
            EXPECT_GT(lengthAtHit, 150);
            EXPECT_LT(lengthAtHit, 200) << "the player cuts the beam";
        } else {
            EXPECT_GT(beam->beamLength, 250) << "an aim line reaches through him";
        }
    }
}

// The beam makes a segment of kind 8 every second frame. The segments slide outward along it in
// steps of 32 px, copy its angle and blend amount, and are gone before they come within 32 px of
// its end.
TEST_F(CommonBulletsTest, BeamSegmentsRunAlongTheBeamAndEndBeforeItsEnd) {
    Begin();
    PlayerX = 100;
    // A wall at column 20 (x 640) ends the beam.
    for (int row = 0; row < FloorRow; ++row) TerrainMap[row][20] = 1;
    EnemyPart* part = HeldPart(300, 100, 0, 40);
    EnemyBullet* beam = FireEnemyBullet(9, 1, 1, 0, 0, part->x, part->y, 0, 0, -1, 0);
    LinkBulletToPart(beam, part, 24, 0, 0, 0);
    const int beamSlot = beam->slot;
    h.RunFrames(16);
    // Turning the part halfway proves that segments already in flight are placed anew from the
    // beam's current angle, and do not go on in the direction they were made in. A turn of 16
    // units is about 5.6 degrees.
    part->aimAngle = 16;   // the beam turns, and its segments with it
    h.RunFrames(14);
    int made = 0;
    for (int f = 1; f <= 30; ++f) {
        const EnemyBullet* b = h.BulletAfter(f, beamSlot);
        ASSERT_NE(b, nullptr);
        for (const EnemyBullet& s : h.Trace()[f - 1].bullets) {
            if (s.kind != 8) continue;
            SCOPED_TRACE(testing::Message() << "frame " << f << " segment " << s.slot);
            if (s.age == 1) ++made;
            EXPECT_EQ(s.collides, 0);
            EXPECT_EQ(s.mapTest, 0);
            EXPECT_EQ(s.damage, 0);
            EXPECT_GE(s.frame, 0);
            EXPECT_LE(s.frame, 3);
            EXPECT_DOUBLE_EQ(s.scalePercent, 50);
            EXPECT_DOUBLE_EQ(s.radius, 24);
            // A new segment has not been placed on the beam yet, so the position checks start with
            // its second frame.
            if (s.age == 1) continue;   // made this frame, 32 px out
            EXPECT_EQ(s.angle, b->angle);
            EXPECT_EQ(s.blendAmount, b->blendAmount);
            // The segment's own beamLength is its distance from the beam's origin, and its place
            // is that distance along the beam's angle.
            EXPECT_NEAR(s.x - b->originX, s.beamLength * CosineTable[b->angle], 1e-9);
            EXPECT_NEAR(s.y - b->originY, s.beamLength * SineTable[b->angle], 1e-9);
            EXPECT_EQ(static_cast<int>(s.beamLength) % 32, 0);
            EXPECT_LT(s.beamLength, b->beamLength - 32);
        }
    }
    EXPECT_EQ(made, 15) << "one every second frame";
    EXPECT_EQ(h.BulletAfter(30, beamSlot)->angle, 16);
    // The march counts the step that met the wall.
    EXPECT_GT(h.BulletAfter(30, beamSlot)->beamLength, 320);
    EXPECT_LE(h.BulletAfter(30, beamSlot)->beamLength, 360);
    // The part stops: the beam dies over three frames and its segments at once.
    part->state = StateDying;
    h.RunFrames(3);
    // The trace counts from 0, so entry 30 is frame 31, the first one after the part stopped.
    EXPECT_EQ(CountBullets(h.Trace()[30], 8), 0);
    ASSERT_NE(h.BulletAfter(32, beamSlot), nullptr);
    EXPECT_EQ(h.BulletAfter(32, beamSlot)->state, StateDying);
    EXPECT_EQ(h.BulletAfter(33, beamSlot), nullptr);
}

// In these cases the last digit of the param gives the effect band and the digits before it the
// trail kind: 112 means kind 11 in band 2. Values without a kind of their own get a default: smoke
// 0 gives 12 and fire 90 gives 3.
struct TrailCase {
    const char* name;
    int kind;
    short param;
    short effectKind, band;
    int interval;
};

// Each new effect of a band after one more frame.
std::vector<short> NewEffects(RoutineHarness& h, short band) {
    // The age of each slot is noted first, with -1 for a free one. This function runs the frame
    // itself, so a caller must not run another one for the same step.
    std::vector<int> before;
    for (int i = EffectBandStart[band]; i < EffectBandEnd[band]; ++i) {
        before.push_back(EffectPool[i].state == StateFree ? -1 : EffectPool[i].age);
    }
    h.RunFrame();
    std::vector<short> made;
    for (int i = EffectBandStart[band]; i < EffectBandEnd[band]; ++i) {
        const Effect& e = EffectPool[i];
        const int was = before[i - EffectBandStart[band]];
        // An effect is new if its slot was free or its age went down. The second test catches a
        // slot that was freed and used again within the one frame.
        if (e.state != StateFree && (was < 0 || e.age < was)) made.push_back(static_cast<short>(e.kind));
    }
    return made;
}

// The trail starts in the debris's first frame and repeats at its interval: 12 gives frames 1, 13,
// 25 and 37. The debris itself has no picture and no collision, so the trail is what can be seen
// of it.
TEST_F(CommonBulletsTest, DebrisLeavesItsTrailKindInItsBandAtItsInterval) {
    const TrailCase cases[] = {
        {"smoke 112", 14, 112, 11, 2, 12}, {"smoke 0", 14, 0, 12, 0, 9},   {"smoke 100", 14, 100, 10, 0, 15},
        {"fire 11", 15, 11, 1, 1, 10},     {"fire 20", 15, 20, 2, 0, 8},   {"fire 32", 15, 32, 3, 2, 6},
        {"fire 90", 15, 90, 3, 0, 6},
    };
    for (const TrailCase& c : cases) {
        SCOPED_TRACE(c.name);
        Begin();
        // Thrown upward high above the floor; fire debris flies at its speed's size.
        EnemyBullet* b = Fire(c.kind, 400, 120, c.kind == 15 ? -3 : 3, 768, -1, 0, c.param);
        ASSERT_NE(b, nullptr);
        const int slot = b->slot;
        std::vector<int> trailFrames;
        for (int f = 1; f <= 40; ++f) {
            // Everything new in the band is reported, so an effect of another kind showing up
            // there fails the test as well.
            for (short kind : NewEffects(h, c.band)) {
                EXPECT_EQ(kind, c.effectKind);
                trailFrames.push_back(f);
            }
        }
        std::vector<int> expected;
        for (int f = 1; f <= 40; f += c.interval) expected.push_back(f);
        EXPECT_EQ(trailFrames, expected);
        const EnemyBullet* first = h.BulletAfter(1, slot);
        ASSERT_NE(first, nullptr);
        // The setup replaces the param given at firing by the trail kind read from it, so the
        // original 112 is 11 from here on.
        EXPECT_EQ(first->param, c.effectKind);
        EXPECT_EQ(first->frame, -1);
        EXPECT_DOUBLE_EQ(first->radius, 0);
        EXPECT_EQ(first->collides, 0);
        EXPECT_EQ(first->mapTest, 0);
        EXPECT_LT(first->y, 120) << "it rises";
    }
}

// The param's trail kind also sets how much speed a bounce keeps: a quarter, a half or three
// quarters. A piece left with less than 1.6 px a frame is removed instead of bouncing.
TEST_F(CommonBulletsTest, DebrisBouncesOffTheFloorKeepingAShareOfItsSpeed) {
    struct Case {
        int kind;
        short param;
        double keep;
    } cases[] = {{15, 10, 0.25}, {15, 20, 0.5}, {15, 30, 0.75}, {14, 100, 0.25}, {14, 110, 0.5}, {14, 120, 0.75}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " param " << c.param);
        Begin();
        PlayerX = 700;
        // Down and to the right at 3 px a frame.
        EnemyBullet* b = Fire(c.kind, 300, 200, 3, 200, -1, 0, c.param);
        const int slot = b->slot;
        h.RunFrames(20);
        int bounce = 0;
        for (int f = 2; f <= 20 && bounce == 0; ++f) {
            // The bounce is the first frame in which the piece flies upward or is no longer there.
            // Both count, because the slowest cases end right at the floor.
            const EnemyBullet* now = h.BulletAfter(f, slot);
            if (now == nullptr || now->velocityY < 0) bounce = f;
        }
        ASSERT_GT(bounce, 0);
        const EnemyBullet* before = h.BulletAfter(bounce - 1, slot);
        // The frame of the bounce adds gravity before the floor is met, so the speed at the hit is
        // the last recorded one plus one more step of gravity, held to the fall limit.
        const double hitSpeed = std::hypot(before->velocityX, std::min(before->velocityY + Gravity, FallLimit));
        const double kept = hitSpeed * c.keep;
        const EnemyBullet* after = h.BulletAfter(bounce, slot);
        // The pieces hit the floor at about 5.2 px a frame. A quarter of that, about 1.3, is below
        // the limit and ends the piece; a half, about 2.6, lets it fly on.
        if (kept < 1.6) {
            EXPECT_EQ(after, nullptr) << "too slow after the bounce: gone in that frame";
            continue;
        }
        ASSERT_NE(after, nullptr);
        EXPECT_NEAR(after->speed, kept, 1e-9);
        EXPECT_NEAR(std::hypot(after->velocityX, after->velocityY), kept, 1e-9);
        EXPECT_GT(after->velocityX, 0) << "it goes on to the right, upward";
        EXPECT_LE(after->y, FloorY);
    }
}

// The debris is thrown straight up, so its whole sideways speed comes from the wind. A wind added
// in flight as well would make the velocity grow beyond 1.5.
TEST_F(CommonBulletsTest, DebrisTakesTheWindOnceAsItStarts) {
    Begin();
    WindAngle = 0;
    WindSpeed = 1.5;
    EnemyBullet* b = Fire(14, 400, 120, 3, 768, -1, 0, 110);
    const int slot = b->slot;
    h.RunFrames(10);
    ASSERT_NE(h.BulletAfter(10, slot), nullptr);
    EXPECT_DOUBLE_EQ(h.BulletAfter(1, slot)->velocityX, 1.5);
    EXPECT_DOUBLE_EQ(h.BulletAfter(10, slot)->velocityX, 1.5) << "no more wind in flight";
    // Unlike the shots above, debris already moves in its first frame, so ten frames give ten
    // steps: 400 + 15 = 415.
    EXPECT_NEAR(h.BulletAfter(10, slot)->x, 400 + 10 * 1.5, 1e-9);
}

// The limit is 128 px beyond the view and the edge itself still counts as inside: -128 lives to
// the end, -129.5 is gone in its first frame. The pieces are thrown straight up, so their x stays
// the same during the test.
TEST_F(CommonBulletsTest, DebrisEndsAfterNinetySixFramesOrAtOnceFarOffTheView) {
    struct Case {
        const char* name;
        double x, y;
        int lastFrame;   // 0: never live
    } cases[] = {
        {"in the open", 300, 100, 97},
        {"129 px left of the view", -129.5, 100, 0},
        {"128 px left of the view", -128, 100, 97},
        {"far below the view", 300, 448 + 200, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Begin(1, -1);   // no floor: it falls freely
        EnemyBullet* b = Fire(15, c.x, c.y, 6, 768, -1, 0, 20);
        const int slot = b->slot;
        // A hundred frames reach past the last expected one, 97, so a piece that lived too long
        // would be noticed.
        h.RunFrames(100);
        int last = 0;
        // Keeps the last frame in which the slot is found; 0 is left if the piece is missing from
        // the record from the first frame on.
        for (int f = 1; f <= 100; ++f) {
            if (h.BulletAfter(f, slot) != nullptr) last = f;
        }
        EXPECT_EQ(last, c.lastFrame);
    }
}

// The explosion is placed right on the player, so its six pieces start where they would hit him if
// they could. Neither health nor knockback may change.
TEST_F(CommonBulletsTest, ExplosionShrapnelNeverHurtsAndBurnsOut) {
    Begin();
    SpawnExplosionLarge(1, 0, 1, PlayerX, GetPlayerCircleY(1));
    int debris = 0;
    // The pool is counted before a frame has run, which shows that the explosion creates its
    // pieces at once.
    for (const EnemyBullet& b : EnemyBulletPool) debris += b.state != StateFree && b.kind == 15 ? 1 : 0;
    EXPECT_EQ(debris, 6);
    h.RunFrames(100);
    EXPECT_EQ(PlayerHp, 300);
    EXPECT_EQ(PlayerKnockbackSpeed, 0);
    EXPECT_EQ(CountBullets(h.Trace()[0], 15), 6);
    // Entry 98 is frame 99, two frames after the longest life of a piece.
    EXPECT_EQ(CountBullets(h.Trace()[98], 15), 0);
}

}  // namespace
