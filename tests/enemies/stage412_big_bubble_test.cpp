// The big bubble of stage 412 through whole game frames, launched by hand at
// a known place: its size and toughness, its warning and its ring of shots,
// and a big bubble shot down.
#include <gtest/gtest.h>

#include <cmath>

#include "support/routine_harness.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/effects.h"
#include "world/map_layers.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int BigBubbleKind = 9;
constexpr int RingShotKind = 17;
constexpr int SoundBurst = 45;

Missile* BigBubble(RoutineHarness& h, short difficulty, short param) {
    RoutineSetup s;
    s.kindCode = 64 + 33;   // nothing on stage 412
    s.x = 100;
    s.y = 100;
    s.area = 5;
    s.stageId = 412;
    s.difficulty = difficulty;
    s.playerX = 200;
    s.playerY = 300;
    h.Start(s);
    return CreateMissile(BigBubbleKind, param, 448.0, 200.0, 0.0);
}

const RoutineFrame& Step(RoutineHarness& h) {
    PlayerInvulnerableTimer = 100;
    return h.RunFrame();
}

int Effects(short kind) {
    int n = 0;
    for (const Effect& e : EffectPool) n += (e.state != StateFree && e.kind == kind) ? 1 : 0;
    return n;
}

TEST(Stage412BigBubbleTest, ABigBubbleWarnsAndBurstsIntoARingOfEightShots) {
    const int burst[4] = {128, 112, 96, 80};
    const char* const names[4] = {"EASY", "NORMAL", "HARD", "INSANE"};
    for (short d = 0; d < 4; ++d) {
        SCOPED_TRACE(names[d]);
        RoutineHarness h;
        TurnSoundsOn();
        ASSERT_NE(BigBubble(h, d, 2), nullptr);
        TurnSoundsOn();
        const RoutineFrame setup = Step(h);
        ASSERT_EQ(setup.missiles.size(), 1u);
        EXPECT_EQ(setup.missiles[0].hitPoints, 400);
        EXPECT_EQ(setup.missiles[0].radius, 48.0);
        EXPECT_EQ(setup.missiles[0].circleRadius[0], 24);
        EXPECT_DOUBLE_EQ(setup.missiles[0].speed, 4.5) << "1.5 + 1.5 x |parameter|";
        int warnedAt = -1, dyingAt = -1;
        double x = 0, y = 0;
        for (int frame = 2; frame <= 200 && dyingAt < 0; ++frame) {
            const int before = Effects(EffectStageKind35);
            const RoutineFrame f = Step(h);
            if (Effects(EffectStageKind35) > before && warnedAt < 0) warnedAt = frame;
            if (f.missiles[0].state == StateDying) {
                dyingAt = frame;
                x = f.missiles[0].x;
                y = f.missiles[0].y;
            }
        }
        EXPECT_EQ(warnedAt, 13 + burst[d] - 18);
        EXPECT_EQ(dyingAt, 14 + burst[d]);
        const RoutineFrame f = Step(h);
        EXPECT_TRUE(Sounded(f, SoundBurst));
        EXPECT_EQ(Effects(EffectAreaKind31), 1);
        ASSERT_EQ(CountBullets(f, RingShotKind), 8) << "a ring of eight";
        int i = 0;
        for (const EnemyBullet& b : f.bullets) {
            if (b.kind != RingShotKind) continue;
            const int angle = 64 + 128 * i++;
            EXPECT_EQ(b.moveAngle, angle);
            EXPECT_NEAR(b.x, x + 16 * CosAt(angle) + b.velocityX, 2.0) << angle;
            EXPECT_NEAR(b.y, y + 12 * SinAt(angle) + b.velocityY, 2.0) << angle;
        }
    }
}

TEST(Stage412BigBubbleTest, ABigBubbleShotDownBurstsWithoutItsRing) {
    RoutineHarness h;
    TurnSoundsOn();
    Missile* m = BigBubble(h, 1, 1);
    ASSERT_NE(m, nullptr);
    TurnSoundsOn();
    Step(h);
    m->hitPoints = 0;
    m->state = StateDying;
    const RoutineFrame f = Step(h);
    EXPECT_EQ(f.missiles.size(), 0u);
    EXPECT_EQ(CountBullets(f, RingShotKind), 0);
    EXPECT_TRUE(Sounded(f, SoundBurst));
    EXPECT_EQ(Effects(EffectAreaKind31), 1);
}

// Flying at a wall, a big bubble goes on while its 5 px box stays clear of the
// wall and sticks where its next move would take the box into it.
TEST(Stage412BigBubbleTest, ABigBubbleSticksWhereItsFivePxBoxWouldEnterAWall) {
    constexpr double Wall = 512.0;   // the left side of map column 16
    struct Case {
        double startX, stopX;
    };
    const Case cases[] = {
        {Wall - 7.0, Wall - 5.5},   // one move of 1.5 leaves its box 0.5 px short of the wall
        {Wall - 6.6, Wall - 5.1},   // and 0.1 px short
        {Wall - 6.4, Wall - 6.4},   // its first move would put the box 0.1 px into the wall
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startX);
        RoutineHarness h;
        BigBubble(h, 1, 0)->state = StateFree;
        for (int r = 0; r < 16; ++r) TerrainMap[r][16] = 1;
        Missile* m = CreateMissile(BigBubbleKind, 0, c.startX, 208.0, 0.0);
        ASSERT_NE(m, nullptr);
        Step(h);   // the setup: speed 1.5 to the right
        ASSERT_DOUBLE_EQ(m->speed, 1.5);
        for (int i = 0; i < 6; ++i) Step(h);
        EXPECT_DOUBLE_EQ(m->x, c.stopX);
        EXPECT_DOUBLE_EQ(m->speed, 0.0) << "stuck";
    }
}

}  // namespace
