// The stage 119 raider scene through whole game frames: the pan ahead, the
// raider's arrival at frame 192, its landing, the railgun's shot, the three
// dashes with their trails and slash beams, the gemini's end with its wreck
// and debris, the pan back and the controls given back; and a revisit.
#include <gtest/gtest.h>

#include <cmath>

#include "state/input.h"
#include "state/progress.h"
#include "state/sound.h"
#include "state/stage_flow.h"
#include "support/routine_harness.h"
#include "world/camera.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int RaiderCode = 64 + 30;
constexpr int GeminiCode = 64 + 31;
constexpr int FloorRow = 17;   // the floor's top at y 544
constexpr double LandX = 1400, GeminiX = 1000;

struct Scene {
    RoutineHarness h;
    Enemy* raider = nullptr;
    Enemy* gemini = nullptr;
    void Start(bool played = false) {
        RoutineSetup s;
        s.kindCode = RaiderCode;
        s.area = 2;
        s.stageId = 119;
        s.x = LandX;
        s.y = FloorRow * 32 - 48;
        s.playerX = 200;
        s.playerY = FloorRow * 32 - 32;
        s.floorRow = FloorRow;
        s.mapWidth = 64;
        s.mapHeight = 20;
        raider = h.Start(s);
        if (played) SetAreaEventFlag(9);
        gemini = CreateEnemy(GeminiCode, 0, GeminiX, FloorRow * 32 - 32, 0, 0, 0, 0, 0);
        TurnSoundsOn();
    }
    EnemyPart* Flash() const { return &EnemyPartPool[raider->partListB[3]]; }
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

// Frame numbers (FrameCounter) of each step of the scene.
struct Timeline {
    int panStart = -1, panDone = -1, flyIn = -1, landed = -1, firstCharge = -1, firstDash = -1, pause = -1,
        railShot = -1, secondCharge = -1, secondDash = -1, geminiCut = -1, thirdCharge = -1, gone = -1,
        panBack = -1, released = -1;
    int beams = 0;          // slash beams fired
    int maxTrailDamage = 0;
    bool railTrailToo = false;
    bool wreck = false, debris = false;
    double floorDashY = 0;  // where the second dash ended
    double floorDashAngle = 0;
};

Timeline RunScene(Scene& s) {
    Timeline t;
    short lastPhase = -99;
    for (int i = 0; i < 900 && t.released < 0; ++i) {
        PlayerInvulnerableTimer = 64;
        const double cameraBefore = CameraX;
        const RoutineFrame& f = s.h.RunFrame();
        const int fc = f.frame;
        if (t.panStart < 0 && CameraX != cameraBefore && cameraBefore == 0) t.panStart = fc;
        if (t.panDone < 0 && StageWork[0] == 1) t.panDone = fc;
        const short phase = s.raider->phase;
        if (s.raider->state == StateActive && phase != lastPhase) {
            if (phase == 0) t.flyIn = fc;
            if (phase == 1) t.landed = fc;
            if (phase == 12) t.firstCharge = fc;
            if (phase == 2) t.firstDash = fc;
            if (phase == 3) t.pause = fc;
            if (phase == 14) t.secondCharge = fc;
            if (phase == 4) t.secondDash = fc;
            if (phase == 16) t.thirdCharge = fc;
            lastPhase = phase;
        }
        if (t.gone < 0 && s.raider->state == 3) t.gone = fc;
        if (t.geminiCut < 0 && StageWork[1] == 1) {
            t.geminiCut = fc;
            t.floorDashY = s.raider->y;
            t.floorDashAngle = s.raider->moveAngle;
        }
        for (const EnemyBullet& b : f.bullets) {
            if (b.age != 1) continue;
            if (b.kind == 20 && t.railShot < 0) t.railShot = fc;
            if (b.kind == 23) t.railTrailToo = true;
            if (b.kind == 22) ++t.beams;
            if (b.kind == 21 && b.damage > t.maxTrailDamage) t.maxTrailDamage = b.damage;
        }
        if (CountKind(12) > 0) t.wreck = true;
        if (CountKind(32) > 0) t.debris = true;
        if (t.gone >= 0 && t.panBack < 0 && CameraX != cameraBefore) t.panBack = fc;
        if (t.gone >= 0 && ScriptedInputMode == 0) t.released = fc;
    }
    return t;
}

TEST(Stage119Scene, PlaysOnceFromThePanAheadToTheControlsGivenBack) {
    Scene s;
    s.Start();
    s.h.RunFrame();   // setup
    EXPECT_EQ(ScriptedInputMode, 1);
    EXPECT_EQ(CameraLocked, 1);
    EXPECT_DOUBLE_EQ(StageWorkReal[1], -896.0);
    EXPECT_EQ(s.raider->phase, -1);
    EXPECT_DOUBLE_EQ(s.raider->x, LandX + 384);   // it waits off its landing point
    EXPECT_EQ(s.raider->hitPoints, 640);
    const Timeline t = RunScene(s);
    EXPECT_EQ(t.panStart, 64);
    EXPECT_EQ(t.panDone, 64 + 896 / 8 - 1);
    EXPECT_EQ(t.flyIn, 192);
    ASSERT_GT(t.landed, t.flyIn);
    EXPECT_EQ(t.firstCharge, t.landed + 32);
    EXPECT_EQ(t.firstDash, t.firstCharge + 17) << "the charge lasts as long as the flash";
    EXPECT_EQ(t.pause, t.firstDash + 4);
    // The railgun sees the landing in the landing frame (the gemini's parts
    // update after the raider) and fires at the 40th count of its sequence.
    EXPECT_EQ(t.railShot, t.landed + 38);
    EXPECT_TRUE(t.railTrailToo);
    EXPECT_EQ(t.secondCharge, t.pause + 48);
    ASSERT_GT(t.secondDash, t.secondCharge);
    EXPECT_EQ(t.geminiCut, t.secondDash + 15);
    EXPECT_DOUBLE_EQ(t.floorDashY, 544 - 48) << "the second dash follows the floor";
    EXPECT_DOUBLE_EQ(t.floorDashAngle, 512.0);
    EXPECT_EQ(t.thirdCharge, t.geminiCut + 33);
    ASSERT_GT(t.gone, t.thirdCharge);
    EXPECT_EQ(t.panBack, t.gone + 65) << "64 frames after it is gone";
    ASSERT_GT(t.released, t.panBack);
    EXPECT_EQ(t.beams, 4) << "the fly-in and each of the three dashes";
    EXPECT_EQ(t.maxTrailDamage, 500);
    EXPECT_TRUE(t.wreck);
    EXPECT_TRUE(t.debris);
    EXPECT_DOUBLE_EQ(CameraX, 0.0);
    EXPECT_EQ(CameraLocked, 0);
    EXPECT_NE(TestAreaEventFlag(9), 0);
    EXPECT_EQ(CountKind(30), 0);
    EXPECT_EQ(CountKind(31), 0);   // the gemini's slot now holds its wreck
}

TEST(Stage119Scene, RevisitLeavesOnlyTheWreck) {
    Scene s;
    s.Start(true);
    s.h.RunFrame();
    EXPECT_EQ(CountKind(30), 0);
    EXPECT_EQ(CountKind(31), 0);
    const Enemy* wreck = FindKind(12);
    ASSERT_NE(wreck, nullptr);
    EXPECT_DOUBLE_EQ(wreck->x, 1084.0);
    EXPECT_EQ(ScriptedInputMode, 0);
    EXPECT_EQ(CameraLocked, 1);   // the bench's own lock; the scene takes nothing
    s.h.RunFrames(300);
    EXPECT_DOUBLE_EQ(CameraX, 0.0);
    EXPECT_EQ(CountKind(30), 0);
}

// Shot down at any time, the raider goes straight to the pan back.
TEST(Stage119Scene, RaiderShotDownSkipsToThePanBack) {
    Scene s;
    s.Start();
    s.h.RunFrames(200);
    s.raider->hitPoints = 0;
    s.raider->state = StateDying;
    int frames = 0;
    while (ScriptedInputMode == 1 && frames < 500) {
        s.h.RunFrame();
        ++frames;
    }
    EXPECT_EQ(CountKind(30), 0);
    EXPECT_NE(TestAreaEventFlag(9), 0);
    EXPECT_EQ(s.h.Trace().back().items, 0) << "no reward";
}

// See-through, the raider cannot touch the player but can still be shot.
TEST(Stage119Scene, SeeThroughRaiderOnlyTakesShots) {
    Scene s;
    s.Start();
    s.h.RunFrames(193);
    ASSERT_EQ(s.raider->phase, 0);
    EXPECT_LT(s.raider->blendAmount, 255);
    EXPECT_EQ(s.raider->hitMode, 3);
}

// A dash trail hurts with 500 for its first 12 frames and is gone after 24.
TEST(Stage119DashTrail, HurtsOnlyWhileFresh) {
    Scene s;
    s.Start(true);
    s.h.RunFrame();
    EnemyBullet* b = FireEnemyBullet(21, 1, 0, 0, 0, 600, 400, 0, 0, 64, 0);
    ASSERT_NE(b, nullptr);
    int hurting = 0, alive = 0;
    for (int i = 0; i < 40 && b->state != StateFree; ++i) {
        s.h.RunFrame();
        if (b->state == StateFree) break;
        ++alive;
        hurting += b->collides == 1 ? 1 : 0;
        EXPECT_EQ(b->damage, 500);
    }
    EXPECT_EQ(hurting, 12);
    EXPECT_EQ(alive, 24);
}

}  // namespace
