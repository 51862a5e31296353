// The opening of stage 1 through the routine harness: the scene object that
// brings the truck, the VTOL and the battlefield, the VTOL's flight, the
// truck's drop, drive and release of the player, the parked truck of a
// restart, and the fighters of the battlefield.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>
#include <vector>

#include "enemies/stage/stage_1.h"
#include "world/enemy_helpers.h"
#include "state/difficulty.h"
#include "state/input.h"
#include "state/options.h"
#include "state/progress.h"
#include "state/sound.h"
#include "support/routine_harness.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/effects.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/player_shots.h"

namespace {

constexpr int SceneCode = 32;   // band 0
constexpr int TruckKind = 31;
constexpr int VtolKind = 30;
constexpr int SoldierKind = 33;
constexpr int WalkerKind = 34;
constexpr int ShellKind = 35;
constexpr int CyborgKind = 36;
constexpr int SignKind = 15;
constexpr int SoldierCode = SoldierKind + 192;
constexpr int WalkerCode = WalkerKind + 64;
constexpr int ShellCode = ShellKind + 192;
constexpr int CyborgCode = CyborgKind + 64;
constexpr int CannonShotKind = 1;
// The walker's leg ends in the trace (its list A entries, then list B).
constexpr int WalkerLegEndA = 2;
constexpr int WalkerLegEndB = 3 + 2;

// The ground of the test map: its top at y 544, as on the stage map.
constexpr int GroundRow = 17;
constexpr double GroundY = GroundRow * 32.0;
// The scene object stands on the ground.
constexpr double SceneX = 600;
constexpr double SceneY = GroundY - 16;

class Stage1Test : public ::testing::Test {
protected:
    Enemy* Start(int code, short param, double x, double y, double px = 200, int angle = 0) {
        RoutineSetup s;
        s.kindCode = code;
        s.param = param;
        s.x = x;
        s.y = y;
        s.angle = angle;
        s.stageId = 1;
        s.area = 1;
        s.playerX = px;
        s.playerY = GroundY - 32;
        s.floorRow = GroundRow;
        s.mapWidth = 120;
        s.mapHeight = 24;
        Enemy* e = h.Start(s);
        // The view shows world y 200-648, the ground with it.
        CameraY = -200;
        SoundVolume = 100;
        for (int i = 0; i < SoundEffectCount; ++i) SoundEffectHandles[i] = i + 1;
        return e;
    }
    static std::vector<Enemy*> Live(int kind) {
        std::vector<Enemy*> out;
        for (Enemy& e : EnemyPool)
            if (e.state != StateFree && e.kind == kind) out.push_back(&e);
        return out;
    }
    static Enemy* First(int kind) {
        const std::vector<Enemy*> all = Live(kind);
        return all.empty() ? nullptr : all[0];
    }
    static int NewBullets(const RoutineFrame& f, int kind) {
        int n = 0;
        for (const EnemyBullet& b : f.bullets) n += b.kind == kind && b.age == 1 ? 1 : 0;
        return n;
    }
    static bool Requested(const RoutineFrame& f, int sound) {
        for (int s : f.sounds)
            if (s == sound) return true;
        return false;
    }
    RoutineHarness h;
};

// ---- The scene object ------------------------------------------------------------

TEST_F(Stage1Test, SceneObjectBringsTheWholeOpeningOnAFirstVisitAndOnlyTheParkedTruckOnARestart) {
    struct Case {
        short checkpoint;
        int trucks, vtols, soldiers, walkers, signs;
        short inputMode;
        unsigned char insane;
        double truckY;
    };
    const Case cases[] = {
        {0, 1, 1, 20, 1, 1, 2, 1, SceneY - 544},
        {1, 1, 0, 0, 0, 0, 0, 0, SceneY - 304},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.checkpoint);
        Enemy* scene = Start(SceneCode, 0, SceneX, SceneY);
        CheckpointNumber = c.checkpoint;
        CheckpointStageId = 9;
        PlayerHp = 10;
        // Run the scene alone: what it creates is set up in the same frame, so look before that.
        EnemyStage1OpeningScene(scene);
        // Its slot is free at once; a first visit's message sign takes it.
        EXPECT_TRUE(scene->state == StateFree || scene->kind == SignKind);
        EXPECT_EQ(static_cast<int>(Live(TruckKind).size()), c.trucks);
        EXPECT_EQ(static_cast<int>(Live(VtolKind).size()), c.vtols);
        EXPECT_EQ(static_cast<int>(Live(SoldierKind).size()), c.soldiers);
        EXPECT_EQ(static_cast<int>(Live(WalkerKind).size()), c.walkers);
        EXPECT_EQ(static_cast<int>(Live(SignKind).size()), c.signs);
        EXPECT_EQ(ScriptedInputMode, c.inputMode);
        EXPECT_EQ(ForceInsaneBalance, c.insane);
        const Enemy* truck = First(TruckKind);
        ASSERT_NE(truck, nullptr);
        EXPECT_EQ(truck->slot, EnemyBandStart[1]);
        EXPECT_DOUBLE_EQ(truck->x, SceneX - 192);
        EXPECT_DOUBLE_EQ(truck->y, c.truckY);
        if (c.checkpoint == 0) {
            EXPECT_EQ(PlayerHp, PlayerMaxHp);
            // A death during the scene restarts at the start cell, facing right.
            EXPECT_EQ(CheckpointStageId, 1);
            EXPECT_EQ(CheckpointRecordedNumber, 0);
            EXPECT_EQ(CheckpointFacing, 3);
            const Enemy* vtol = First(VtolKind);
            EXPECT_EQ(vtol->slot, EnemyBandStart[3] + 1);
            EXPECT_DOUBLE_EQ(vtol->y, SceneY - 624);
            const Enemy* walker = First(WalkerKind);
            EXPECT_DOUBLE_EQ(walker->x, SceneX + 720);
            EXPECT_EQ(First(SignKind)->mapColumn, -1);
            // The soldiers' speeds come from their angle argument: one of them runs at 2 + 0.15 x 5.
            int fastest = 0;
            for (const Enemy* s : Live(SoldierKind)) fastest = s->angle > fastest ? s->angle : fastest;
            EXPECT_EQ(fastest, 5);
            // Each soldier at its place on the floor, with its speed (angle) and sprite set (parameter).
            std::multiset<std::tuple<int, int, int>> placed;
            for (const Enemy* s : Live(SoldierKind)) {
                EXPECT_DOUBLE_EQ(s->y, SceneY + 16);
                placed.insert({static_cast<int>(std::lround(s->x - SceneX)), s->angle, s->frame});
            }
            const std::multiset<std::tuple<int, int, int>> marks = {
                {480, 0, 0},  {430, 0, 1},  {430, 0, 2},  {470, 0, 3},  {350, 0, 0},  {280, 0, 1},  {290, 0, 2},
                {240, 0, 3},  {-100, 0, 0}, {-160, 0, 1}, {190, 5, 0},  {140, 1, 1},  {150, 3, 2},  {110, 2, 3},
                {60, 3, 0},   {10, 1, 1},   {20, 2, 2},   {-20, 4, 3},  {-160, 0, 2}, {-220, 0, 3},
            };
            EXPECT_TRUE(placed == marks) << "the twenty soldiers of the opening";
        } else {
            EXPECT_EQ(PlayerHp, 10);
            EXPECT_EQ(CheckpointStageId, 9);
        }
    }
}

// ---- The whole scene ---------------------------------------------------------------

// The frames at which the scene's steps happen, from one run of the scene.
struct Timeline {
    int vtolDescends = -1, vtolHovers = -1, vtolStill = -1, truckReleased = -1, truckLands = -1;
    int vtolTurns = -1, vtolLeaves = -1, vtolGone = -1, driveStarts = -1, braking = -1, stopped = -1;
    int hatchOpen = -1, controlBack = -1, hatchClosing = -1, parked = -1;
    int shellsFired = 0;
    bool landingSound = false, driveSound = false, jetSound = false, shake = false;
    bool inputHeldThroughout = true, insaneThroughout = true;
    double maxDescent = 0;
    int framesHanging = 0, framesHangingOffTheVtol = 0;
    double vtolX = 0, vtolY = 0;   // after the last frame
    double playerYAtRelease = 0, playerYAtHatchOpen = 0, playerXAtRelease = 0, playerXAtHatchOpen = 0;
};

TEST_F(Stage1Test, OpeningSceneRunsFromTheVtolsArrivalToThePlayersReleaseAsTimed) {
    Start(SceneCode, 0, SceneX, SceneY, 200);
    Timeline t;
    short lastVtolPhase = -9, lastTruckPhase = -9;
    double lastWork0 = 0;
    for (int frame = 1; frame <= 2400 && t.parked < 0; ++frame) {
        const RoutineFrame& f = h.RunFrame();
        const Enemy* vtol = First(VtolKind);
        const Enemy* truck = First(TruckKind);
        ASSERT_NE(truck, nullptr);
        // Until it is let go, the truck hangs 80 px under the VTOL (where the VTOL was
        // after the frame before: the truck moves first), with the player in its back.
        if (truck->phase == 0 && frame > 2) {
            ++t.framesHanging;
            const bool under = truck->x == t.vtolX && truck->y == t.vtolY + 80 && PlayerX == truck->x + 192 &&
                               PlayerY == truck->y;
            t.framesHangingOffTheVtol += under ? 0 : 1;
        }
        if (vtol != nullptr) {
            t.vtolX = vtol->x;
            t.vtolY = vtol->y;
        }
        if (vtol != nullptr) {
            if (vtol->phase != lastVtolPhase) {
                if (vtol->phase == 0) t.vtolDescends = frame;
                if (vtol->phase == 1) t.vtolHovers = frame;
                if (vtol->phase == 2) t.vtolTurns = frame;
                if (vtol->phase == 3) t.vtolLeaves = frame;
            }
            if (vtol->phase == 1 && vtol->speed == 0 && t.vtolStill < 0) t.vtolStill = frame;
            if (vtol->phase == 0 && lastVtolPhase == 0) {
                const double d = vtol->work0 - lastWork0;
                t.maxDescent = d > t.maxDescent ? d : t.maxDescent;
            }
            lastVtolPhase = vtol->phase;
            lastWork0 = vtol->work0;
        } else if (t.vtolGone < 0 && lastVtolPhase == 3) {
            t.vtolGone = frame;
        }
        if (StageWork[0] == 1 && t.truckReleased < 0) t.truckReleased = frame;
        if (truck->phase != lastTruckPhase) {
            if (truck->phase == 2) {
                t.truckLands = frame;
                t.landingSound = Requested(f, 49);
                t.shake = ShakeActive == 1 && ShakeDuration == 8;
            }
            if (truck->phase == 4) {
                t.driveStarts = frame;
                t.driveSound = Requested(f, 50);
            }
            if (truck->phase == 5) t.braking = frame;
            if (truck->phase == 6) t.stopped = frame;
            if (truck->phase == 7) {
                t.hatchOpen = frame;
                t.playerYAtHatchOpen = PlayerY;
                t.playerXAtHatchOpen = PlayerX;
            }
            if (truck->phase == 8) t.hatchClosing = frame;
            if (truck->phase == 9) t.parked = frame;
            lastTruckPhase = truck->phase;
        }
        if (vtol != nullptr && vtol->phase == 2 && t.vtolTurns == frame) t.jetSound = Requested(f, 48);
        for (const Enemy* s : Live(ShellKind)) t.shellsFired += s->age == 1 && s->timer2 == 1 ? 1 : 0;
        if (t.hatchOpen >= 0 && ScriptedInputMode == 0 && t.controlBack < 0) {
            t.controlBack = frame;
            t.playerYAtRelease = PlayerY;
            t.playerXAtRelease = PlayerX;
        }
        if (t.controlBack < 0) {
            if (ScriptedInputMode == 0) t.inputHeldThroughout = false;
            if (ForceInsaneBalance != 1) t.insaneThroughout = false;
        }
    }
    // The VTOL waits 257 frames (set up in frame 1), descends at 2.4 a frame to y 192,
    // comes to rest, lets go of the truck 127 frames after that, turns at 191 and leaves.
    EXPECT_EQ(t.vtolDescends, 258);
    EXPECT_NEAR(t.maxDescent, 2.4, 1e-9);
    EXPECT_GT(t.vtolHovers, t.vtolDescends + 110);
    EXPECT_GT(t.vtolStill, t.vtolHovers);
    EXPECT_EQ(t.truckReleased - t.vtolStill, 127);
    EXPECT_EQ(t.framesHanging, t.truckReleased - 2);
    EXPECT_EQ(t.framesHangingOffTheVtol, 0);
    EXPECT_EQ(t.vtolTurns - t.vtolStill, 191);
    EXPECT_TRUE(t.jetSound);
    // The nacelle turns from 256 to 320 at 4 a frame.
    EXPECT_EQ(t.vtolLeaves - t.vtolTurns, 16);
    EXPECT_GT(t.vtolGone, t.vtolLeaves);
    // The truck falls free the frame after the release, lands with a thump and a shake.
    EXPECT_GT(t.truckLands, t.truckReleased);
    EXPECT_TRUE(t.landingSound);
    EXPECT_TRUE(t.shake);
    EXPECT_GT(t.driveStarts, t.truckLands);
    EXPECT_TRUE(t.driveSound);
    EXPECT_GT(t.braking, t.driveStarts);
    EXPECT_GT(t.stopped, t.braking);
    // The hatch opens by 0.8 a frame over 48 px and turns 64 units, from the frame the
    // truck stops: it is open 63 frames later; the release lasts 65 frames.
    EXPECT_EQ(t.hatchOpen - t.stopped, 63);
    EXPECT_GT(t.controlBack, t.hatchOpen);
    EXPECT_EQ(t.hatchClosing - t.hatchOpen, 65);
    EXPECT_EQ(t.parked - t.hatchClosing, 63);
    EXPECT_TRUE(t.inputHeldThroughout);
    EXPECT_TRUE(t.insaneThroughout);
    // The player flew out of the truck, up and to the right, until his fuel ran out;
    // the restart point is now beyond the scene.
    EXPECT_LT(t.playerYAtRelease, t.playerYAtHatchOpen - 20);
    EXPECT_GT(t.playerXAtRelease, t.playerXAtHatchOpen + 50);
    EXPECT_EQ(ScriptedInputMode, 0);
    EXPECT_EQ(ForceInsaneBalance, 0);
    EXPECT_EQ(CheckpointRecordedNumber, 1);
    EXPECT_EQ(PlayerDrawnBehind, 0);
    const Enemy* truck = First(TruckKind);
    EXPECT_GE(truck->x, 2112);
    EXPECT_DOUBLE_EQ(truck->y, 480);
    EXPECT_EQ(truck->hitMode, HitNone);
    // The VTOL's gun shelled the walker while it hovered.
    EXPECT_GT(t.shellsFired, 0);
}

// Effects of a kind that appeared in the last frame: in slots that were free
// before it, or young enough to be new.
std::vector<int> EffectAges(int kind) {
    std::vector<int> ages(EffectPoolSize, -1);
    for (int i = 0; i < EffectPoolSize; ++i)
        if (EffectPool[i].state != StateFree && EffectPool[i].kind == kind) ages[i] = EffectPool[i].age;
    return ages;
}
int NewEffects(const std::vector<int>& before, int kind) {
    const std::vector<int> after = EffectAges(kind);
    int n = 0;
    for (int i = 0; i < EffectPoolSize; ++i) n += after[i] >= 0 && (before[i] < 0 || after[i] < before[i]) ? 1 : 0;
    return n;
}

TEST_F(Stage1Test, TruckDustNeedsMoreThanThreePixelsAFrame) {
    Enemy* truck = Start(TruckKind + 64, 0, 300, 300);
    h.RunFrame();
    truck->phase = 4;
    truck->x = 300;
    truck->y = 480;
    int dustFrames = 0;
    double slowestWithDust = 99;
    for (int i = 0; i < 200; ++i) {
        const std::vector<int> before = EffectAges(EffectPuffLarge);
        CameraX = 400 - truck->x;   // the view follows the truck
        h.RunFrame();
        const int added = NewEffects(before, EffectPuffLarge);
        if (added > 0) {
            EXPECT_EQ(added, 3) << i;
            ++dustFrames;
            const double v = std::fabs(truck->velocityX);
            slowestWithDust = v < slowestWithDust ? v : slowestWithDust;
        }
    }
    EXPECT_GT(dustFrames, 0);
    EXPECT_GT(slowestWithDust, 3.0);
    EXPECT_LT(slowestWithDust, 3.3);
}

TEST_F(Stage1Test, TruckRunsOverTheEnemiesOfItsBandInItsWay) {
    Enemy* truck = Start(TruckKind + 64, 0, 300, 300);
    h.RunFrame();
    truck->phase = 4;
    truck->x = 300;
    truck->y = 480;
    // Two soldiers run toward it: one in band 1, one in band 3.
    Enemy* inWay = CreateEnemy(SoldierKind + 64, 0, 800, GroundY - 16, 0, -1, -1, 0, 0);
    Enemy* otherBand = CreateEnemy(SoldierCode, 0, 800, GroundY - 16, 0, -1, -1, 0, 0);
    ASSERT_NE(inWay, nullptr);
    ASSERT_NE(otherBand, nullptr);
    h.RunFrames(150);
    EXPECT_GE(inWay->state, 4);
    EXPECT_EQ(otherBand->state, StateActive);
    EXPECT_LT(otherBand->x, truck->x - 200);
}

TEST_F(Stage1Test, RestartParksTheTruckAndClearsTheTroopersLeftOfIt) {
    Enemy* truck = Start(TruckKind + 64, 0, 300, 300);
    CheckpointNumber = 1;
    struct Other {
        int code;
        double x;
        bool kept;
    };
    const Other others[] = {
        {0 + 64, 1000, false},          {1 + 64, 2000, false}, {2 + 64, 2800, false},
        {2 + 64, 2900, true},           {SoldierKind + 64, 1000, true}, {1 + 192, 1000, true},
    };
    std::vector<Enemy*> made;
    for (const Other& o : others) made.push_back(CreateEnemy(o.code, 0, o.x, 100, 0, -1, -1, 0, 0));
    h.RunFrames(3);
    EXPECT_EQ(truck->phase, 11);
    EXPECT_DOUBLE_EQ(truck->x, 2880);
    EXPECT_DOUBLE_EQ(truck->y, 480);
    EXPECT_EQ(truck->hitMode, HitNone);
    EXPECT_EQ(PlayerDrawnBehind, 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(truck->circleRadius[i], 0);
    for (size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(made[i], nullptr);
        EXPECT_EQ(made[i]->state != StateFree, others[i].kept);
    }
    // The wheels stand at the parked truck.
    const RoutineFrame& f = h.Trace().back();
    int wheels = 0;
    for (const EnemyPart& p : f.parts) {
        if (p.frame != 0 || p.kind != 31) continue;
        ++wheels;
        EXPECT_EQ(p.state, StateActive);
        EXPECT_NEAR(p.y, 480 + 36, 1e-9);
    }
    EXPECT_EQ(wheels, 3);
}

// ---- The battlefield ---------------------------------------------------------------

TEST_F(Stage1Test, SoldiersRunLeftAtTheirSpeedAndWithTheirPictures) {
    struct Case {
        short param;
        int angle;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {2, 3}, {3, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param);
        Enemy* s = Start(SoldierCode, c.param, 800, GroundY - 40, 100, c.angle);
        h.RunFrames(3);
        const double start = s->x;
        h.RunFrames(10);
        EXPECT_NEAR((start - s->x) / 10, 2 + 0.2 * c.param + 0.15 * c.angle, 1e-9);
        EXPECT_DOUBLE_EQ(s->y, GroundY - 16);
        EXPECT_GE(s->frame, 4 * c.param);
        EXPECT_LE(s->frame, 4 * c.param + 3);
        EXPECT_EQ(s->angle, 0);
    }
    // A parameter outside the four sprite sets makes no soldier.
    Enemy* s = Start(SoldierCode, 4, 800, GroundY - 40);
    h.RunFrame();
    EXPECT_EQ(s->state, StateFree);
}

TEST_F(Stage1Test, CannonShotKillsEverySoldierItTouchesAndTheBodiesStay) {
    Enemy* a = Start(SoldierCode, 2, 500, GroundY - 16, 100);
    Enemy* b = CreateEnemy(SoldierCode, 0, 540, GroundY - 16, 0, -1, -1, 0, 0);
    h.RunFrame();
    // A cannon shot along the ground from the right through both.
    EnemyBullet* shot = FireEnemyBullet(CannonShotKind, 1, 1, 0, 0, 620, GroundY - 16, 6, 512, 256, 0);
    ASSERT_NE(shot, nullptr);
    ASSERT_GE(shot->slot, 128);
    int blood = 0;
    int thrown = 0;
    for (int i = 0; i < 40; ++i) {
        const std::vector<int> before = EffectAges(EffectStageKind34);
        const short statesBefore[2] = {a->state, b->state};
        h.RunFrame();
        blood += NewEffects(before, EffectStageKind34);
        // Felled, each is thrown up and to the left at 1.8 px a frame each way.
        for (int k = 0; k < 2; ++k) {
            const Enemy* s = k == 0 ? a : b;
            if (statesBefore[k] != 4 && s->state == 4) {
                ++thrown;
                EXPECT_DOUBLE_EQ(s->velocityX, -1.8);
                EXPECT_DOUBLE_EQ(s->velocityY, -1.8);
            }
        }
    }
    EXPECT_EQ(thrown, 2);
    EXPECT_GE(a->state, 4);
    EXPECT_GE(b->state, 4);
    EXPECT_EQ(shot->state, StateActive);   // it flies on
    EXPECT_EQ(blood, 10);                  // five drops each
    h.RunFrames(200);
    for (const Enemy* s : {a, b}) {
        EXPECT_EQ(s->state, 5);
        EXPECT_EQ(s->blendAmount, 255);
        EXPECT_EQ(s->blendMode, BlendNone);
        EXPECT_LT(s->x, 500);   // thrown to the left
    }
    EXPECT_EQ(a->frame, 2 * 2 + 17);
    EXPECT_EQ(b->frame, 17);
}

TEST_F(Stage1Test, SoldierLeftOfThePlayerIsGoneOnceOffTheView) {
    Enemy* s = Start(SoldierCode, 0, 600, GroundY - 16, 1100);
    CameraX = -400;   // the view shows world x 400-1296
    int goneAt = -1;
    for (int i = 0; i < 200 && goneAt < 0; ++i) {
        h.RunFrame();
        if (s->state == StateFree) goneAt = i;
        else EXPECT_GE(s->x, 400 - 16 - 2.0);
    }
    EXPECT_GT(goneAt, 0);
}

TEST_F(Stage1Test, WalkerCannotFallUntilThreeCyborgsAreDownAndShellsBringItDown) {
    struct Case {
        short killed;
        int hitPoints;
        short killedAfter;
    };
    const Case cases[] = {{-1, 9999, -1}, {2, 9999, 2}, {3, 1280, 4}, {4, 1000, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.killed);
        Enemy* w = Start(WalkerCode, 0, 832, GroundY - 128, 500);
        h.RunFrame();
        EXPECT_EQ(StageWork[1], w->slot);
        w->hitPoints = 1000;
        StageWork[2] = c.killed;
        h.RunFrame();
        EXPECT_EQ(w->hitPoints, c.hitPoints);
        EXPECT_EQ(StageWork[2], c.killedAfter);
    }
    // Shells hit only the walker, for 96 each; then it falls, bursts and is gone without a reward.
    Enemy* w = Start(WalkerCode, 0, 832, GroundY - 128, 500);
    h.RunFrame();
    StageWork[2] = 4;
    w->hitPoints = 150;
    Enemy* shell = CreateEnemy(ShellCode, 1, 700, GroundY - 180, 0, -1, -1, 0, 0);
    ASSERT_NE(shell, nullptr);
    int hpAfterFirst = -1;
    for (int i = 0; i < 30 && hpAfterFirst < 0; ++i) {
        h.RunFrame();
        if (shell->state != StateActive) hpAfterFirst = w->hitPoints;
    }
    EXPECT_EQ(hpAfterFirst, 150 - 96);
    // The shell bursts through frames 5 to 9, then is gone.
    int lastFrame = 0;
    for (int i = 0; i < 30 && shell->state != StateFree; ++i) {
        lastFrame = shell->frame;
        h.RunFrame();
    }
    EXPECT_EQ(shell->state, StateFree);
    EXPECT_EQ(lastFrame, 9);
    Enemy* second = CreateEnemy(ShellCode, 1, 700, GroundY - 180, 0, -1, -1, 0, 0);
    ASSERT_NE(second, nullptr);
    bool fell = false;
    for (int i = 0; i < 400 && w->state != StateFree; ++i) {
        h.RunFrame();
        if (w->state == 4) {
            fell = true;
            EXPECT_EQ(StageWork[1], -1);
        }
    }
    EXPECT_TRUE(fell);
    EXPECT_EQ(w->state, StateFree);
    EXPECT_EQ(h.Trace().back().items, 0);
}

TEST_F(Stage1Test, WalkerStridesTowardItsPlaceAndHoldsStillWhileItsLegsStep) {
    // Far right of its place in the formation, it walks left there: from a stand it speeds
    // up by 0.2 a frame up to 8, and in every frame after one in which a leg was
    // stepping it stands still at once; then it sets off again from 0.
    Enemy* w = Start(WalkerCode, 0, 1400, GroundY - 128, 300);
    ScriptedInputMode = 2;   // the player stays where he is
    CameraX = -700;          // the walker in the view
    h.RunFrames(2);
    int walking = 0, held = 0, steps = 0;
    double fastest = 0;
    for (int i = 0; i < 400 && h.Trace().back().enemy.x - h.Trace().back().enemy.targetX > 80; ++i) {
        const RoutineFrame before = h.Trace().back();   // a copy: the trace grows
        const bool stepping = before.parts[WalkerLegEndA].phase > 0 || before.parts[WalkerLegEndB].phase > 0;
        const RoutineFrame& f = h.RunFrame();
        if (stepping) {
            ++held;
            EXPECT_DOUBLE_EQ(f.enemy.velocityX, 0) << f.frame;
            EXPECT_DOUBLE_EQ(f.enemy.x, before.enemy.x) << f.frame;
        } else {
            ++walking;
            EXPECT_NEAR(f.enemy.velocityX, std::fmax(before.enemy.velocityX - 0.2, -8.0), 1e-9) << f.frame;
            EXPECT_NEAR(f.enemy.x, before.enemy.x + f.enemy.velocityX, 1e-9) << f.frame;
        }
        fastest = std::fmax(fastest, -f.enemy.velocityX);
        steps += !stepping && (f.parts[WalkerLegEndA].phase > 0 || f.parts[WalkerLegEndB].phase > 0) ? 1 : 0;
    }
    EXPECT_GE(steps, 2);
    EXPECT_EQ(held, 8 * steps) << "each step holds it 8 frames";
    EXPECT_GT(walking, 60);
    EXPECT_DOUBLE_EQ(fastest, 8.0);
    EXPECT_LT(w->x, 1400 - 500) << "on to its place";
}

TEST_F(Stage1Test, WalkersTakeTheirPlacesInTheFormationBySlot) {
    // Four walkers coming in from the right, in the enemy slots 192 to 195: each
    // makes for its own distance ahead of the player's head.
    Enemy* first = Start(WalkerCode, 0, 1200, GroundY - 128, 300);
    ScriptedInputMode = 2;   // the player stays where he is
    CameraX = -700;          // the walkers in the view
    ASSERT_EQ(first->slot, 192);
    for (int i = 1; i < 4; ++i) {
        const Enemy* e = CreateEnemy(WalkerCode, 0, 1200 + 40 * i, GroundY - 128, 0, 0, 0, 0, 0);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->slot, 192 + i);
    }
    h.RunFrames(3);
    const double distance[4] = {368, 416, 464, 536};
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(EnemyPool[192 + i].targetX, PlayerHeadX() + distance[i]) << "slot " << 192 + i;
}

TEST_F(Stage1Test, WalkerCannonFiresTwoSweepsOfTwelveShotsDownTowardTheGround) {
    // The walker at the right edge of the view with its formation target there: it stands still.
    Enemy* w = Start(WalkerCode, 0, 832, GroundY - 128, 500);
    ScriptedInputMode = 2;   // the player stays where he is
    std::vector<int> shotFrames;
    std::vector<int> shotAngles;
    for (int i = 0; i < 600; ++i) {
        const RoutineFrame& f = h.RunFrame();
        for (const EnemyBullet& b : f.bullets) {
            if (b.kind != CannonShotKind || b.age != 1) continue;
            shotFrames.push_back(f.frame);
            shotAngles.push_back(b.moveAngle);
            // A sweep's first shot, with the cannon at rest after its last kick, leaves
            // 38 px along its aim from the cannon at (47, -73) on the walker's body.
            if (shotFrames.size() == 1 || shotFrames.size() == 13) {
                const double a = b.moveAngle * 2 * M_PI / 1024;
                EXPECT_NEAR(b.originX, f.enemy.x + 47 + 38 * std::cos(a), 0.01) << f.frame;
                EXPECT_NEAR(b.originY, f.enemy.y + f.enemy.bodyOffsetY - 73 + 38 * std::sin(a), 0.01) << f.frame;
            }
            EXPECT_GE(b.slot, 128);
            EXPECT_NEAR(std::hypot(b.velocityX, b.velocityY), 12.8, 1e-6);
        }
    }
    ASSERT_EQ(w->facing, 0);
    ASSERT_EQ(shotFrames.size(), 24u);
    for (int sweep = 0; sweep < 2; ++sweep) {
        for (int k = 0; k < 12; ++k) {
            const int i = sweep * 12 + k;
            EXPECT_EQ(shotAngles[i], 496 - 12 * k) << i;
            if (k > 0) {
                EXPECT_EQ(shotFrames[i] - shotFrames[i - 1], 4) << i;
            }
        }
    }
    // The second sweep starts once the timer has counted 32 frames again.
    EXPECT_EQ(shotFrames[12] - shotFrames[11], 32);
}

TEST_F(Stage1Test, CyborgsDieToCannonShotsAndTheRocketCyborgSurvivesOne) {
    struct Case {
        short weapon;
        int shotsToDie;
    };
    const Case cases[] = {{0, 1}, {1, 1}, {2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weapon);
        Enemy* cy = Start(CyborgCode, c.weapon, 400, GroundY - 40, 100);
        h.RunFrame();
        EXPECT_DOUBLE_EQ(cy->y, GroundY - 32);
        EXPECT_EQ(StageWork[2], 0);
        int shots = 0;
        for (int n = 0; n < 3 && cy->state == StateActive; ++n) {
            EnemyBullet* b = FireEnemyBullet(CannonShotKind, 1, 1, 0, 0, 440, GroundY - 40, 6, 512, 256, 0);
            ASSERT_NE(b, nullptr);
            ++shots;
            for (int i = 0; i < 20 && (b->state == StateNew || b->state == StateActive); ++i) h.RunFrame();
            // The shot is spent on the cyborg.
            EXPECT_NE(b->state, StateActive);
            if (cy->state == StateActive) {
                EXPECT_GT(cy->flashTimer, 0);
            }
        }
        EXPECT_EQ(shots, c.shotsToDie);
        h.RunFrames(120);
        EXPECT_EQ(cy->state, 5);
        EXPECT_EQ(cy->blendAmount, 255);
        EXPECT_EQ(StageWork[2], 1);
    }
    // No cyborg on a restart.
    Enemy* cy = Start(CyborgCode, 0, 400, GroundY - 40, 100);
    CheckpointNumber = 1;
    h.RunFrame();
    EXPECT_EQ(cy->state, StateFree);
}

TEST_F(Stage1Test, CannonShotsMeetTheCyborgOnItsThreeBodyCircles) {
    // Circles of radius 12 at (0, -12), (0, 0) and (0, 16) on the body, which
    // leans with the arm's aim. A cannon shot (radius 3) held still just inside
    // an edge of one of them fells the cyborg, just outside it flies on; the
    // edges sideways at each circle's height, on the side of the player and the
    // other, and the top of the upper circle.
    constexpr double Reach = 12 + 3;
    struct Probe {
        double along, down;
        bool hits;
    };
    std::vector<Probe> probes;
    for (const double centre : {-12.0, 0.0, 16.0}) {
        for (const double side : {-1.0, 1.0}) {
            probes.push_back({side * (Reach - 0.5), centre, true});
            probes.push_back({side * (Reach + 0.5), centre, false});
        }
    }
    probes.push_back({0, -12 - (Reach - 0.5), true});
    probes.push_back({0, -12 - (Reach + 0.5), false});
    for (const double playerX : {100.0, 700.0}) {
        for (const Probe& p : probes) {
            SCOPED_TRACE(testing::Message() << "player at " << playerX << ", shot at (" << p.along << ", " << p.down << ")");
            Enemy* cy = Start(CyborgCode, 0, 400, GroundY - 40, playerX);
            h.RunFrames(2);
            ASSERT_EQ(cy->state, StateActive);
            const double x = RotatedOffsetX(cy->x, p.along, p.down, cy->angle);
            const double y = RotatedOffsetY(cy->y, p.along, p.down, cy->angle);
            EnemyBullet* b = FireEnemyBullet(CannonShotKind, 1, 1, 0, 0, x, y, 0, 0, 256, 0);
            ASSERT_NE(b, nullptr);
            h.RunFrames(3);
            ASSERT_EQ(b->circleRadius[0], 3);
            EXPECT_EQ(b->state == StateActive, !p.hits);
            EXPECT_EQ(cy->state >= StateDying, p.hits);
        }
    }
}

TEST_F(Stage1Test, EveryCannonShotThatReachesACyborgInTheFrameItFallsIsSpentOnIt) {
    struct Case {
        short weapon;
        int shots;   // side by side, so they reach the cyborg in the same frame
    };
    const Case cases[] = {{0, 2}, {2, 2}, {2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "weapon " << c.weapon << ", " << c.shots << " shots");
        Enemy* cy = Start(CyborgCode, c.weapon, 400, GroundY - 40, 100);
        h.RunFrame();
        std::vector<EnemyBullet*> shots;
        for (int n = 0; n < c.shots; ++n) {
            shots.push_back(FireEnemyBullet(CannonShotKind, 1, 1, 0, 0, 440, GroundY - 40 + 4 * n, 6, 512, 256, 0));
            ASSERT_NE(shots.back(), nullptr);
        }
        const auto flying = [](const EnemyBullet* b) { return b->state == StateNew || b->state == StateActive; };
        for (int i = 0; i < 20 && flying(shots[0]); ++i) h.RunFrame();
        ASSERT_FALSE(flying(shots[0])) << "the first shot reached the cyborg";
        EXPECT_GE(cy->state, StateDying);
        for (int n = 1; n < c.shots; ++n) EXPECT_FALSE(flying(shots[n])) << "shot " << n << " flew on";
        h.RunFrames(120);
        EXPECT_EQ(StageWork[2], 1) << "one cyborg down";
    }
}

TEST_F(Stage1Test, CyborgArmsFireThePlayersShotsAtTheirIntervals) {
    struct Case {
        short weapon;
        int kind;
        int perVolley;
        int firstVolley;   // frames after the setup frame
        int interval;
        short aim;
    };
    const Case cases[] = {
        {0, ShotMachineGun, 1, 69, 6, 976},
        {1, ShotShotgunPellet, 5, 80, 32, 984},
        {2, ShotRocket, 1, 64, 64, 996},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weapon);
        // The player to the right: the cyborg faces him and its arm keeps its aim.
        Start(CyborgCode, c.weapon, 100, GroundY - 40, 700);
        ScriptedInputMode = 2;
        PlayerAimAngle = 0;
        h.RunFrame();
        std::vector<int> volleys;
        for (int i = 1; i <= 200; ++i) {
            h.RunFrame();
            int fresh = 0;
            for (int s = FiredShotFirst; s <= BlastShotLast; ++s) {
                const PlayerShot& p = PlayerShots[s];
                if (p.state == 0) continue;
                EXPECT_EQ(p.kind, c.kind) << i;
                ++fresh;
            }
            if (fresh > 0) {
                EXPECT_EQ(fresh, c.perVolley) << i;
                volleys.push_back(i);
            }
            // Keep the slots free, so that every volley finds its room.
            for (int s = FiredShotFirst; s <= BlastShotLast; ++s) ClearPlayerShot(s);
        }
        ASSERT_GE(volleys.size(), 2u);
        EXPECT_EQ(volleys[0], c.firstVolley);
        EXPECT_EQ(volleys[1] - volleys[0], c.interval);
    }
}

TEST_F(Stage1Test, ShotgunCyborgNeverWritesPastTheShotTable) {
    Enemy* cy = Start(CyborgCode, 1, 100, GroundY - 40, 700);
    h.RunFrame();
    ASSERT_GE(cy->partCountA, 1);
    EnemyPart* arm = &EnemyPartPool[cy->partListA[0]];
    // Every block of five is taken but the last three slots, which no block of five fits into.
    for (int s = FiredShotFirst; s <= 190; ++s) PlayerShots[s].state = 2;
    arm->timer = 32;
    PartStage1CyborgArm(arm);
    EXPECT_EQ(arm->timer, 0);
    for (int s = 191; s < PlayerShotSlotCount; ++s) EXPECT_EQ(PlayerShots[s].state, 0) << s;
    // With the last whole block free, the volley goes there.
    for (int s = 186; s <= 190; ++s) PlayerShots[s].state = 0;
    arm->timer = 32;
    PartStage1CyborgArm(arm);
    for (int s = 186; s <= 190; ++s) EXPECT_NE(PlayerShots[s].state, 0) << s;
    for (int s = 191; s < PlayerShotSlotCount; ++s) EXPECT_EQ(PlayerShots[s].state, 0) << s;
}

}  // namespace
