// The set pieces of stage 120 through whole game frames: the floor switch
// that takes the controls and sinks, bringing the boss and the gemini; the
// trap doors; the stage's gate, its opening after the boss and its blast when
// the player keeps left of it; the gemini's railgun and its walk off.
#include <gtest/gtest.h>

#include <vector>

#include "state/input.h"
#include "state/progress.h"
#include "state/sound.h"
#include "support/routine_harness.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/camera.h"
#include "world/player.h"

namespace {

constexpr int GeminiCode = 64 + 31;
constexpr int GateCode = 64 + 32;
constexpr int SwitchCode = 64 + 33;
constexpr int TrapCode = 64 + 34;
constexpr int FloorRow = 12;
constexpr double FloorY = FloorRow * 32;

struct Bench {
    RoutineHarness h;
    Enemy* Start(int code, double x, double y, int angle = 0, double playerX = 200, bool beaten = false) {
        RoutineSetup s;
        s.kindCode = code;
        s.area = 2;
        s.stageId = 120;
        s.x = x;
        s.y = y;
        s.angle = angle;
        s.playerX = playerX;
        s.playerY = FloorY - 32;
        s.floorRow = FloorRow;
        s.mapWidth = 48;
        s.mapHeight = 20;
        Enemy* e = h.Start(s);
        if (beaten) SetAreaEventFlag(11);
        TurnSoundsOn();
        return e;
    }
    const RoutineFrame& Step() {
        PlayerInvulnerableTimer = 64;
        return h.RunFrame();
    }
};

int CountKind(int kind) {
    int n = 0;
    for (const Enemy& e : EnemyPool) n += e.state != StateFree && e.kind == kind ? 1 : 0;
    return n;
}

const Enemy* FindKind(int kind) {
    for (const Enemy& e : EnemyPool)
        if (e.state != StateFree && e.kind == kind) return &e;
    return nullptr;
}

// Stepped on, the switch takes the controls, sinks 32 px (speed rising by 0.2
// to 3.2), and once down creates the boss 128 right of it at y -640 and the
// gemini at (1088, 512); the player is drawn onto it at 2 px a frame.
TEST(Stage120Switch, SteppedOnItSinksAndBringsTheBossAndTheGemini) {
    Bench b;
    Enemy* sw = b.Start(SwitchCode, 400, FloorY - 32, 0, 200);
    b.Step();
    ASSERT_EQ(sw->state, StateActive);
    EXPECT_EQ(StageWork[0], 0);
    EXPECT_DOUBLE_EQ(sw->y, FloorY - 16);
    EXPECT_GE(sw->solidListIndex, 0);
    PlayerX = 404;
    PlayerY = FloorY - 150;   // he drops onto it
    int pressedAt = -1, sunkAt = -1;
    bool sound = false;
    for (int i = 1; i <= 200 && sunkAt < 0; ++i) {
        const RoutineFrame& f = b.Step();
        if (pressedAt < 0 && sw->phase == 1) {
            pressedAt = i;
            sound = Sounded(f, 43);
            EXPECT_EQ(ScriptedInputMode, 1);
            EXPECT_EQ(StageWork[0], 1);
        }
        if (sw->phase == 2) sunkAt = i;
    }
    ASSERT_GT(pressedAt, 0);
    EXPECT_TRUE(sound);
    ASSERT_GT(sunkAt, pressedAt);
    // It moves by the speed of the frame before: 0, 0.2, 0.4, ... 3.2, 3.2,
    // 3.2 reach 32 px in the 19th frame after the press.
    EXPECT_EQ(sunkAt - pressedAt, 19);
    EXPECT_EQ(StageWork[0], 2);
    EXPECT_DOUBLE_EQ(sw->y, FloorY - 16 + 32);
    const Enemy* boss = FindKind(30);
    ASSERT_NE(boss, nullptr);
    EXPECT_DOUBLE_EQ(boss->x, 400 + 128);
    const Enemy* gemini = FindKind(31);
    ASSERT_NE(gemini, nullptr);
    EXPECT_NEAR(gemini->x, 1088, 4);
    PlayerX = 440;
    b.Step();
    EXPECT_DOUBLE_EQ(PlayerX, 438) << "drawn onto the switch";
}

TEST(Stage120Switch, AfterTheFightItIsAlreadyDownAndBringsNothing) {
    Bench b;
    Enemy* sw = b.Start(SwitchCode, 400, FloorY - 32, 0, 404, true);
    b.Step();
    EXPECT_EQ(StageWork[0], 3);
    EXPECT_EQ(sw->phase, 2);
    EXPECT_DOUBLE_EQ(sw->y, FloorY - 16 + 32);
    PlayerY = FloorY - 80;
    for (int i = 0; i < 100; ++i) b.Step();
    EXPECT_EQ(CountKind(30), 0);
    EXPECT_EQ(CountKind(31), 0);
    EXPECT_EQ(ScriptedInputMode, 0);
}

// The doors swing open by 16 a frame once the switch is pressed and back 800
// frames later; only the left one (placed at angle 512) gives the controls
// back; while the controls are held the player is held as after a hit.
TEST(Stage120Trap, DoorsOpenCloseAndTheLeftOneGivesTheControlsBack) {
    struct Case {
        int angle;
        bool givesBack;
    };
    for (const Case c : {Case{512, true}, Case{0, false}}) {
        SCOPED_TRACE(c.angle);
        Bench b;
        Enemy* door = b.Start(TrapCode, 600, FloorY - 16, c.angle);
        b.Step();
        EXPECT_DOUBLE_EQ(door->x, 600 + 16 + (c.angle == 512 ? -4 : 4));
        StageWork[0] = 1;
        ScriptedInputMode = 1;
        b.Step();
        EXPECT_EQ(door->angle, c.angle == 512 ? 512 + 16 : 1024 - 16);
        EXPECT_EQ(PlayerKnockedBack, 1);
        int closedAt = -1;
        for (int i = 2; i <= 1000 && closedAt < 0; ++i) {
            b.Step();
            if (door->phase == 1 && door->angle == c.angle) closedAt = i;
        }
        // Open at 768 after 16 frames; in the 800th frame of its timer it starts
        // to turn back, 16 frames.
        EXPECT_EQ(closedAt, 800 + 15);
        EXPECT_EQ(ScriptedInputMode, c.givesBack ? 0 : 1);
        if (c.givesBack) {
            EXPECT_EQ(PlayerKnockedBack, 0);
        }
    }
}

// The gate starts 128 px up with the controls held, closes at 3.2 a frame and
// gives them back; when the boss is dead it sets flag 11 and opens at 1.6.
TEST(Stage120Gate, ClosesAtOnceAndOpensWhenTheBossIsDead) {
    Bench b;
    Enemy* gate = b.Start(GateCode, 200, FloorY - 80, 0, 400);
    const RoutineFrame& first = b.Step();
    EXPECT_TRUE(Sounded(first, 42));
    EXPECT_EQ(ScriptedInputMode, 1);
    const double closedY = FloorY - 80 + 16;
    EXPECT_DOUBLE_EQ(gate->y, closedY - 128);
    int closed = 0;
    while (gate->phase == -1 && closed < 100) {
        b.Step();
        ++closed;
    }
    EXPECT_EQ(closed, 41);   // 128 / 3.2 frames of moving, the speed set in the first
    EXPECT_DOUBLE_EQ(gate->y, closedY);
    EXPECT_EQ(ScriptedInputMode, 0);
    StageWork[0] = 4;
    const RoutineFrame& opening = b.Step();
    EXPECT_TRUE(Sounded(opening, 41));
    EXPECT_NE(TestAreaEventFlag(11), 0);
    int opened = 0;
    while (gate->phase == 1 && opened < 200) {
        b.Step();
        ++opened;
    }
    EXPECT_EQ(opened, 81);
    EXPECT_LE(gate->y, closedY - 128);
}

TEST(Stage120Gate, OpeningItStopsTheFrameItReachesItsOpenHeight) {
    // Rising 1.6 a frame, the gate stops in the frame it is at or above its open
    // height, 128 px over its closed one; from a closed height of 48 its 80 steps
    // land on the open height exactly (a higher gate comes a hair above it).
    for (const double placedY : {32.0, FloorY - 80}) {
        SCOPED_TRACE(placedY);
        Bench b;
        Enemy* gate = b.Start(GateCode, 200, placedY, 0, 400);
        const double closedY = placedY + 16, openY = closedY - 128;
        b.Step();   // set up: open, and closing
        while (gate->phase == -1 && b.h.Trace().size() < 100) b.Step();
        ASSERT_EQ(gate->phase, 0);
        StageWork[0] = 4;   // the boss is dead
        b.Step();
        ASSERT_EQ(gate->phase, 1);
        int opened = 0;
        while (gate->phase == 1 && opened < 200) {
            b.Step();
            ++opened;
        }
        EXPECT_EQ(opened, 81) << "the speed set in the first frame, then 80 steps";
        EXPECT_NEAR(gate->y, openY, 1e-9);
        EXPECT_LE(gate->y, openY);
        EXPECT_DOUBLE_EQ(gate->velocityY, 0) << "it stands";
    }
}

// With the boss up (switch state above 1), a player left of the gate for
// more than 292 frames blows it up; flag 11 stays unset.
TEST(Stage120Gate, BlowsUpWhenThePlayerKeepsLeftOfIt) {
    Bench b;
    Enemy* gate = b.Start(GateCode, 600, FloorY - 80, 0, 300);
    b.Step();
    StageWork[0] = 2;
    int frames = 0;
    while (gate->state == StateActive && frames < 400) {
        PlayerX = 300;
        b.Step();
        ++frames;
    }
    EXPECT_EQ(frames, 293);
    b.Step();
    EXPECT_EQ(gate->state, StateFree);
    EXPECT_EQ(TestAreaEventFlag(11), 0);
}

TEST(Stage120Gate, BeatenStageHasNoGateNoDoors) {
    for (int code : {GateCode, TrapCode}) {
        Bench b;
        Enemy* e = b.Start(code, 600, FloorY - 80, 512, 300, true);
        b.Step();
        EXPECT_EQ(e->state, StateFree);
        EXPECT_EQ(ScriptedInputMode, 0);
    }
}

// The gemini walks in from frame 356 of its life, stops at x 736, its railgun
// fires a slug and a streak at part ages 292 and 472, lowers and 129 frames
// later the gemini walks off right and is gone past x 1088. It can neither be
// shot nor hurt the player.
TEST(Stage120Gemini, WalksInFiresTwiceAndWalksOff) {
    Bench b;
    Enemy* g = b.Start(GeminiCode, 1088, FloorY - 40, 0, 300);
    CameraX = -400.0;   // the view over the gemini's walk
    b.Step();
    ASSERT_EQ(g->state, StateActive);
    EXPECT_EQ(g->hitMode, 0);
    EXPECT_DOUBLE_EQ(g->y, FloorY - 32);
    std::vector<int> shots;
    int stoppedAt = -1, leftAt = -1, goneAt = -1;
    double firstMoveAge = -1;
    for (int i = 1; i <= 1400 && goneAt < 0; ++i) {
        const double xBefore = g->x;
        for (int k = 0; k < SoundEffectCount; ++k) SoundCooldowns[k] = 0;
        const RoutineFrame& f = b.Step();
        if (g->state != StateActive || g->kind != 31) {
            goneAt = i;
            break;
        }
        if (firstMoveAge < 0 && g->x != xBefore) firstMoveAge = g->age;
        if (stoppedAt < 0 && g->phase == 1) stoppedAt = i;
        if (leftAt < 0 && g->phase == 3) leftAt = i;
        int slugs = 0, streaks = 0;
        for (const EnemyBullet& bl : f.bullets) {
            if (bl.age != 1) continue;
            slugs += bl.kind == 20 ? 1 : 0;
            streaks += bl.kind == 23 ? 1 : 0;
        }
        if (slugs > 0) {
            shots.push_back(i);
            EXPECT_EQ(streaks, 1);
            EXPECT_TRUE(Sounded(f, 47)) << "frame " << i;
        }
    }
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[1] - shots[0], 472 - 292);
    EXPECT_GT(stoppedAt, 0);
    ASSERT_GT(leftAt, shots[1]);
    EXPECT_GT(goneAt, leftAt);
    EXPECT_EQ(firstMoveAge, 357);
}

}  // namespace
