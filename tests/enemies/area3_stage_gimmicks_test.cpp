// The lifts, the switch and the water of stages 201, 205 and 214 through
// whole game frames, with the player riding them.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "state/input.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/routine_harness.h"
#include "world/camera.h"
#include "world/object_pools.h"
#include "world/object_creation.h"
#include "world/player.h"

namespace {

// In band 1: enemies of band 0 are not collidable, and nothing stands on them.
constexpr int LiftCode = 64 + 30;
// A code is 64 for each band plus the kind, so 64 + 31 is kind 31 in band 1, while the water's
// plain 32 lies in band 0, which suits a surface that is not collidable.
constexpr int SwitchCode = 64 + 31;
constexpr int WaterCode = 32;
constexpr int LiftPartKind = 30;
constexpr int SoundSwitch = 43;

// The player starts at (100, 100), away from the placed objects, so nothing is ridden or pressed
// until a test moves him. The position given here is the map placement; the first frame shifts it,
// so a stage 201 lift placed at (400, 200) then stands at (416, 216).
RoutineSetup OnStage(short stage, int code, double x, double y) {
    RoutineSetup s;
    s.kindCode = code;
    s.x = x;
    s.y = y;
    s.area = 3;
    s.stageId = stage;
    s.playerX = 100.0;
    s.playerY = 100.0;
    s.mapWidth = 64;
    s.mapHeight = 64;
    return s;
}

// The player dropped just above the block's top, to land on it.
void PutPlayerOn(const Enemy* block) {
    // The box reaches up from the block's y and down from the player's, so his feet end 2 px above
    // the top: a lift at y 216 with a boxTop of 32 has its top at 184, and his feet go to 182.
    // Callers run the setup frame first, because the block's box and shifted position are read
    // here.
    PlayerX = block->x;
    PlayerY = block->y - block->boxTop - PlayerBoxBottom - 2;
    PlayerVelocityY = 0;
}

// The timer is renewed before each frame, since the long rides would otherwise outlast it. Callers
// read the returned frame before they run the next one.
const RoutineFrame& Step(RoutineHarness& h) {
    PlayerInvulnerableTimer = 100;
    return h.RunFrame();
}

// ---- Stage 201 lift ----------------------------------------------------------------

TEST(Stage201LiftTest, ItWaitsWithItsPlatformAndLitLampOrAtTheBottomOnceItHasGoneDown) {
    for (bool down : {false, true}) {
        SCOPED_TRACE(down);
        RoutineHarness h;
        Enemy* lift = h.Start(OnStage(201, LiftCode, 400, 200));
        ASSERT_NE(lift, nullptr);
        // The flag has to be set between Start and the first frame, because that frame chooses
        // between the waiting place and the bottom.
        if (down) SetAreaEventFlag(0);
        const RoutineFrame& f = Step(h);
        ASSERT_EQ(f.enemy.state, StateActive);
        EXPECT_EQ(f.enemy.solidType, SolidBlock);
        EXPECT_EQ(f.enemy.radius, 128.0);
        EXPECT_EQ(f.enemy.hitMode, HitNone);
        EXPECT_EQ(f.enemy.hitPoints, -1);
        EXPECT_EQ(f.enemy.boxHalfWidth, 128);
        EXPECT_EQ(f.enemy.boxTop, 32);
        EXPECT_EQ(f.enemy.boxBottom, 12);
        // Waiting, it is the placement plus 16 in both axes. At the bottom the place is fixed and
        // owes nothing to the placement, which is why 400 is used here and not an x that would
        // lead to 576 anyway.
        EXPECT_EQ(f.enemy.x, down ? 576.0 : 416.0);
        EXPECT_EQ(f.enemy.y, down ? 1344.0 : 216.0);
        EXPECT_EQ(f.enemy.phase, down ? 2 : 0);
        ASSERT_EQ(f.parts.size(), 2u);
        EXPECT_EQ(f.parts[0].kind, LiftPartKind);
        EXPECT_EQ(f.parts[0].frame, 0);
        EXPECT_EQ(f.parts[1].frame, 1);
        EXPECT_EQ(f.parts[1].blendMode, BlendAlpha);
        EXPECT_EQ(f.parts[1].brightnessOverride, down ? 0 : 255);
        EXPECT_EQ(f.parts[1].x, f.enemy.x);
        EXPECT_EQ(f.parts[0].brightness, 192);
        for (int i = 0; i < 30; ++i) Step(h);
        EXPECT_EQ(lift->y, down ? 1344.0 : 216.0) << "it waits for the player";
    }
}

TEST(Stage201LiftTest, SteppedOnItCarriesThePlayerDownTheShaftSettingItsFlagOnTheWay) {
    RoutineHarness h;
    // Placed at 560, the shift of 16 puts it at 576 from the start, the same x it must have at the
    // bottom.
    Enemy* lift = h.Start(OnStage(201, LiftCode, 560, 200));
    ASSERT_NE(lift, nullptr);
    Step(h);
    PutPlayerOn(lift);
    int started = 0, flagged = 0, arrived = 0;
    double speed = 0.0, lastY = lift->y;
    std::vector<int> lamp;
    // The loop goes on past the arrival until the lamp is dark. Reading lamp.back() is sound
    // because the frame that sets arrived also pushes the first lamp value, so the list is not
    // empty by then.
    for (int n = 1; n <= 700 && (arrived == 0 || lamp.back() > 0); ++n) {
        const RoutineFrame& f = Step(h);
        if (started == 0 && f.enemy.phase == 1) started = n;
        if (started != 0 && arrived == 0) {
            // It moves by the speed of the frame before, then takes its new speed.
            if (f.enemy.phase != 2) { ASSERT_NEAR(f.enemy.y - lastY, n == started ? 0.0 : speed, 1e-9) << n; }
            const double left = 1344.0 - f.enemy.y;
            // This repeats the lift's speed rule from its new position. It gains 0.2 a frame and
            // reaches 3.2 after 16 frames; within 16 px of the bottom the speed is a fifth of the
            // distance left, so 8 px gives 1.6. The floor of 0.2 matters, as 0.5 px would give 0.1
            // and the lift would only creep ever closer.
            speed = left <= 16.0 ? std::max(0.2, left * 3.2 / 16.0) : std::min(3.2, speed + 0.2);
            // The arrival puts it exactly on 1344, so its last step can be shorter than the speed;
            // the movement check above leaves this frame out for that reason.
            if (f.enemy.phase == 2) {
                arrived = n;
                EXPECT_EQ(f.enemy.x, 576.0);
                EXPECT_EQ(f.enemy.y, 1344.0);
                EXPECT_EQ(f.enemy.speed, 0.0);
            } else {
                ASSERT_NEAR(f.enemy.speed, speed, 1e-9) << n;
            }
            if (flagged == 0 && TestAreaEventFlag(0)) {
                flagged = n;
                EXPECT_GE(f.enemy.y, 1024.0);
                EXPECT_LT(lastY, 1024.0) << "in the first frame at or below 1024";
            }
            EXPECT_EQ(PlayerPlatformSlot, lift->slot) << "the player rides it " << n;
        }
        // The first value comes from the arrival frame itself, which already takes 2 off the full
        // 255. From 253 down to 1 there are 127 values, and the final 0, held there by the max,
        // makes 128.
        if (arrived != 0) lamp.push_back(f.parts[1].brightnessOverride);
        lastY = f.enemy.y;
    }
    ASSERT_GT(started, 0);
    ASSERT_GT(flagged, started);
    ASSERT_GT(arrived, flagged) << "the flag does not stop it";
    EXPECT_NEAR(PlayerY + PlayerBoxBottom, 1344.0 - 32.0, 1.0) << "the player stands on it at the bottom";
    // The lamp fades out at the bottom by 2 a frame.
    ASSERT_GE(lamp.size(), 2u);
    EXPECT_EQ(lamp[0], 253);
    for (size_t i = 1; i < lamp.size(); ++i) EXPECT_EQ(lamp[i], std::max(0, lamp[i - 1] - 2));
    EXPECT_EQ(lamp.back(), 0);
    EXPECT_EQ(lamp.size(), 128u);
}

// ---- Stage 205 switch and lift ----------------------------------------------------------------

TEST(Stage205SwitchTest, PressedItSoundsSinksEightPixelsAndStartsTheLift) {
    RoutineHarness h;
    Enemy* sw = h.Start(OnStage(205, SwitchCode, 400, 300));
    ASSERT_NE(sw, nullptr);
    TurnSoundsOn();
    // A leftover value, so that the 0 expected after the setup frame proves that the switch clears
    // the word it shares with the lift.
    StageWork[0] = 5;
    const RoutineFrame& setup = Step(h);
    EXPECT_EQ(setup.enemy.y, 316.0);
    EXPECT_EQ(setup.enemy.work3, 324.0);
    EXPECT_EQ(setup.enemy.boxHalfWidth, 16);
    EXPECT_EQ(setup.enemy.boxTop, 16);
    EXPECT_EQ(StageWork[0], 0);
    // The -1, -1 stand where a map cell would go. This lift shifts by 16 in x but by 32 in y, so
    // 400 becomes 432, and it writes that height to StageWorkReal[0], where the water surface
    // reads it.
    Enemy* lift = CreateEnemy(LiftCode, 0, 700, 400, 0, -1, -1, 0, 0);
    ASSERT_NE(lift, nullptr);
    Step(h);
    EXPECT_EQ(StageWorkReal[0], 432.0) << "the water line rides on the lift";
    for (int i = 0; i < 20; ++i) Step(h);
    EXPECT_EQ(lift->y, 432.0) << "it waits for the switch";
    PutPlayerOn(sw);
    int pressed = 0, sunk = 0;
    double speed = 0;
    for (int n = 1; n <= 60 && sunk == 0; ++n) {
        const RoutineFrame& f = Step(h);
        if (pressed == 0 && f.enemy.phase == 1) {
            pressed = n;
            EXPECT_TRUE(Sounded(f, SoundSwitch));
        } else {
            EXPECT_FALSE(Sounded(f, SoundSwitch));
        }
        if (pressed != 0 && f.enemy.phase == 1) {
            // The press frame already has a speed of 0.2. Unlike the lifts the switch does not
            // brake near its end: the speed climbs until it stops at 324, which is 300 + 16 + 8.
            speed = std::min(3.2, speed + 0.2);
            EXPECT_NEAR(f.enemy.speed, speed, 1e-9);
            EXPECT_EQ(StageWork[0], 0);
        }
        if (f.enemy.phase == 2) {
            sunk = n;
            EXPECT_EQ(f.enemy.y, 324.0);
            EXPECT_EQ(StageWork[0], 1);
        }
    }
    ASSERT_GT(pressed, 0);
    ASSERT_GT(sunk, pressed);
    // The switch writes 1 to StageWork[0] only in the frame it is fully down, and one more frame
    // lets the lift act on it.
    const RoutineFrame& next = Step(h);
    (void)next;
    EXPECT_EQ(lift->phase, 1) << "the lift starts sinking";
}

TEST(Stage205LiftTest, ItSinksWithTheWaterLineToTheBottomSettingItsFlagAtTenTwentyFour) {
    RoutineHarness h;
    Enemy* lift = h.Start(OnStage(205, LiftCode, 400, 600));
    ASSERT_NE(lift, nullptr);
    const RoutineFrame& setup = Step(h);
    EXPECT_EQ(setup.enemy.x, 416.0);
    EXPECT_EQ(setup.enemy.y, 632.0);
    EXPECT_EQ(setup.enemy.boxHalfWidth, 64);
    EXPECT_EQ(setup.enemy.radius, 64.0);
    // No switch exists here, so the test gives its signal by hand, after the setup frame. The next
    // frame takes a speed of 0.1 but does not move yet.
    StageWork[0] = 1;
    double speed = 0.0, lastY = lift->y;
    int flagged = 0, arrived = 0;
    for (int n = 1; n <= 1000 && arrived == 0; ++n) {
        const RoutineFrame& f = Step(h);
        EXPECT_EQ(StageWorkReal[0], f.enemy.y);
        if (f.enemy.phase != 2) { ASSERT_NEAR(f.enemy.y - lastY, speed, 1e-9) << n; }
        const double left = 1440.0 - f.enemy.y;
        // The same rule as on stage 201 with every speed halved: 0.1 more a frame up to 1.6, and a
        // tenth of the distance left within 16 px, so 10 px gives 1.0.
        speed = left <= 16.0 ? std::max(0.1, left * 1.6 / 16.0) : std::min(1.6, speed + 0.1);
        if (flagged == 0 && TestAreaEventFlag(4)) {
            flagged = n;
            EXPECT_GE(f.enemy.y, 1024.0);
            EXPECT_LT(lastY, 1024.0);
        }
        if (f.enemy.phase == 2) {
            arrived = n;
            EXPECT_EQ(f.enemy.y, 1440.0);
            EXPECT_EQ(f.enemy.x, 416.0);
        } else {
            ASSERT_NEAR(f.enemy.speed, speed, 1e-9) << n;
        }
        lastY = f.enemy.y;
    }
    ASSERT_GT(flagged, 0);
    ASSERT_GT(arrived, flagged);
}

TEST(Stage205LiftTest, APlayerLeavingTheStageMidwayFindsItAtTheBottomOnReturn) {
    RoutineHarness h;
    Enemy* lift = h.Start(OnStage(205, LiftCode, 400, 600));
    ASSERT_NE(lift, nullptr);
    Step(h);
    StageWork[0] = 1;
    // Thirty frames bring it only 34.4 px down, 13.6 while it gains speed and 13 more frames at
    // 1.6, to about 666. That is well above 1024, so the flag can't have come from the height.
    for (int i = 0; i < 30; ++i) Step(h);
    ASSERT_LT(lift->y, 1024.0);
    EXPECT_FALSE(TestAreaEventFlag(4));
    // Zero already counts as leaving, so it is a direction here and not the absence of one.
    ExitWalkDirection = 0;
    Step(h);
    EXPECT_TRUE(TestAreaEventFlag(4)) << "the exit sets the flag while it moves";
    // The next visit: the lift and the switch start at the bottom, the water of 214 is gone.
    RoutineHarness again;
    // The flags are saved before Start and put back after it, so the second visit sees flag 4
    // whatever Start does to them. This must be done before the first frame, when the lift and the
    // switch choose their places.
    const int flags = AreaEventFlags[2][0];
    Enemy* back = again.Start(OnStage(205, LiftCode, 400, 600));
    AreaEventFlags[2][0] = flags;
    ASSERT_NE(back, nullptr);
    const RoutineFrame& f = Step(again);
    EXPECT_EQ(f.enemy.y, 1440.0);
    EXPECT_EQ(f.enemy.phase, 2);
    EXPECT_EQ(StageWorkReal[0], 1440.0);
    Enemy* sw = CreateEnemy(SwitchCode, 0, 200, 300, 0, -1, -1, 0, 0);
    ASSERT_NE(sw, nullptr);
    Step(again);
    EXPECT_EQ(sw->y, 324.0);
    EXPECT_EQ(sw->phase, 2);
    // A switch found already down leaves 2, not the 1 of a fresh press, which would set a waiting
    // lift going.
    EXPECT_EQ(StageWork[0], 2);
}

// ---- Water surface ----------------------------------------------------------------

TEST(Stage205WaterSurfaceTest, APlayerMoreThanTwoHundredBelowTheSurfaceDrownsOnce) {
    // The limit itself is still survivable: exactly 200 px below the surface he lives, half a
    // pixel more and he drowns.
    struct Case {
        double below;
        bool drowns;
    } const cases[] = {{199.0, false}, {200.0, false}, {200.5, true}, {400.0, true}};
    for (short stage : {205, 214}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << stage << " " << c.below);
            RoutineHarness h;
            Enemy* water = h.Start(OnStage(stage, WaterCode, 400, 300));
            ASSERT_NE(water, nullptr);
            // On 205 the surface takes its height from this value and on 214 from its placement.
            // Both are 300, so one depth table serves both stages.
            StageWorkReal[0] = 300.0;
            const RoutineFrame& setup = Step(h);
            EXPECT_EQ(WaterSurfaceSlot, water->slot);
            EXPECT_EQ(setup.enemy.frame, -1);
            EXPECT_EQ(setup.enemy.collidable, 0);
            const int hp = PlayerHp;
            ASSERT_GT(hp, 0);
            PlayerInvulnerableTimer = 100;   // the drowning goes through it
            PlayerY = 300.0 + c.below;
            PlayerVelocityY = 0;
            h.RunFrame();
            EXPECT_EQ(PlayerDeathTimer > 0, c.drowns);
            EXPECT_EQ(water->phase, c.drowns ? 1 : 0);
            EXPECT_EQ(PlayerHp, c.drowns ? 0 : hp);
        }
    }
}

TEST(Stage205WaterSurfaceTest, OnStageTwoFourteenItStaysAndIsGoneOnceTheWaterIsDrained) {
    {
        RoutineHarness h;
        Enemy* water = h.Start(OnStage(214, WaterCode, 400, 300));
        ASSERT_NE(water, nullptr);
        // Far from the placement at 300, so a surface that followed the shared height on this
        // stage would show at once.
        StageWorkReal[0] = 900.0;
        for (int i = 0; i < 10; ++i) EXPECT_EQ(Step(h).enemy.y, 300.0);
    }
    {
        RoutineHarness h;
        Enemy* water = h.Start(OnStage(205, WaterCode, 400, 300));
        StageWorkReal[0] = 900.0;
        Step(h);
        EXPECT_EQ(Step(h).enemy.y, 900.0) << "on 205 it follows the lift";
        (void)water;
    }
    {
        RoutineHarness h;
        Enemy* water = h.Start(OnStage(214, WaterCode, 400, 300));
        ASSERT_NE(water, nullptr);
        // This is the flag that the stage 205 lift sets on its way down, so the lift's ride is
        // what drains stage 214.
        SetAreaEventFlag(4);
        const RoutineFrame& f = Step(h);
        EXPECT_EQ(f.enemy.state, StateFree);
        EXPECT_LT(WaterSurfaceSlot, 0);
    }
}

}  // namespace
