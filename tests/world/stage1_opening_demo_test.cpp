// The opening of a new game through the real game loop, on the demo data with
// stage 1 as the opening's battlefield: the player is held from the scene's
// first frame, rides in under the VTOL, is driven across the field while the
// walker, the soldiers, the VTOL's shells and the cyborgs fight around him, and
// flies out of the truck with control back once his jet pack's fuel is spent.
#include <gtest/gtest.h>

#include "demo_data/demo_files.h"
#include "demo_maps.h"
#include "shell/input.h"
#include "shell/message_window.h"
#include "shell/progress.h"
#include "shell/stage_flow.h"
#include "shell/stage_loading.h"
#include "support/headless_runner.h"
#include "support/work_dir.h"
#include "world/difficulty.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/player_shots.h"

namespace {

constexpr int VtolKind = 30;
constexpr int TruckKind = 31;
constexpr int SoldierKind = 33;
constexpr int ShellKind = 35;
constexpr int CyborgKind = 36;
constexpr int KeyOk = 79;   // the shoot key, OK in the message window

struct OpeningWatch {
    int vtolDescends = -1, truckReleased = -1, truckLands = -1, truckStops = -1, hatchOpen = -1;
    int controlBack = -1;
    bool heldUntilRelease = true, insaneUntilRelease = true;
    int soldiersDown = 0, cyborgs = 0, cyborgShots = 0, shells = 0, cannonShots = 0;
    double playerXAtRelease = 0;
    short lastTruckPhase = -9, lastVtolPhase = -9;
    int messageFrames = 0;
    int cyborgsKilled = 0;
};
OpeningWatch Watch;

void OnFrame(int) {
    if (MessageWindowOpen == 1) ++Watch.messageFrames;
    if (CurrentStageId != 1 || StageAssetsLoaded == 0 || FrameCounter < 1) return;
    OpeningWatch& w = Watch;
    const Enemy* truck = nullptr;
    const Enemy* vtol = nullptr;
    int soldiersDown = 0, cyborgs = 0;
    for (const Enemy& e : EnemyPool) {
        if (e.state == StateFree) continue;
        if (e.kind == TruckKind) truck = &e;
        if (e.kind == VtolKind) vtol = &e;
        if (e.kind == SoldierKind && e.state >= 4) ++soldiersDown;
        if (e.kind == CyborgKind) ++cyborgs;
        if (e.kind == ShellKind && e.age == 1 && e.timer2 == 1) ++w.shells;
    }
    w.soldiersDown = soldiersDown > w.soldiersDown ? soldiersDown : w.soldiersDown;
    w.cyborgs = cyborgs > w.cyborgs ? cyborgs : w.cyborgs;
    w.cyborgsKilled = StageWork[2] > w.cyborgsKilled ? StageWork[2] : w.cyborgsKilled;
    for (int i = EnemyBulletBandStart[1]; i < EnemyBulletBandEnd[1]; ++i) {
        const EnemyBullet& b = EnemyBulletPool[i];
        if (b.state != StateFree && b.kind == 1 && b.age == 1) ++w.cannonShots;
    }
    // While the player's input is held, every fired player shot is a cyborg's.
    if (ScriptedInputMode == 2) {
        for (int s = FiredShotFirst; s <= BlastShotLast; ++s) {
            if (PlayerShots[s].state != 0 && PlayerShots[s].age == 1) ++w.cyborgShots;
        }
    }
    if (vtol != nullptr && vtol->phase != w.lastVtolPhase) {
        if (vtol->phase == 0) w.vtolDescends = FrameCounter;
        w.lastVtolPhase = vtol->phase;
    }
    if (StageWork[0] == 1 && w.truckReleased < 0) w.truckReleased = FrameCounter;
    if (truck != nullptr && truck->phase != w.lastTruckPhase) {
        if (truck->phase == 2) w.truckLands = FrameCounter;
        if (truck->phase == 6) w.truckStops = FrameCounter;
        if (truck->phase == 7) w.hatchOpen = FrameCounter;
        w.lastTruckPhase = truck->phase;
    }
    if (FrameCounter >= 2 && w.controlBack < 0) {
        if (w.hatchOpen >= 0 && ScriptedInputMode == 0) {
            w.controlBack = FrameCounter;
            w.playerXAtRelease = PlayerX;
        } else {
            if (ScriptedInputMode == 0) w.heldUntilRelease = false;
            if (ForceInsaneBalance != 1) w.insaneUntilRelease = false;
        }
    }
}

TEST(Stage1OpeningDemoTest, NewGamePlaysTheOpeningToThePlayersReleaseWhileTheBattlefieldFights) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    ASSERT_EQ(WriteOpeningBattlefieldMap(dir.Path().c_str()), 0);
    Watch = OpeningWatch{};
    HeadlessRun run;
    run.frames = 1500;
    run.onFrame = OnFrame;
    // The scene opens the stage's first message: OK closes it once it is shown.
    for (int f = 20; f < 400; f += 10) {
        run.events.push_back({f, KeyOk, true});
        run.events.push_back({f + 5, KeyOk, false});
    }
    const HeadlessResult result = RunHeadless(run);
    EXPECT_EQ(result.exitCode, 0);
    const OpeningWatch& w = Watch;
    EXPECT_GT(w.messageFrames, 0);
    // The map makes the scene object at the end of the stage's first frame; the
    // VTOL it brings is set up in the second and waits 257 frames.
    EXPECT_EQ(w.vtolDescends, 2 + 257);
    EXPECT_GT(w.truckReleased, w.vtolDescends);
    EXPECT_GT(w.truckLands, w.truckReleased);
    EXPECT_GT(w.truckStops, w.truckLands);
    EXPECT_EQ(w.hatchOpen - w.truckStops, 63);
    ASSERT_GT(w.controlBack, w.hatchOpen) << "the player never got control back";
    EXPECT_LT(w.controlBack, w.hatchOpen + 64);
    EXPECT_TRUE(w.heldUntilRelease);
    EXPECT_TRUE(w.insaneUntilRelease);
    EXPECT_GT(w.playerXAtRelease, 2112);
    EXPECT_EQ(CheckpointRecordedNumber, 1);
    // The battlefield fought around him: the walker's cannon cut down soldiers or
    // cyborgs, the VTOL shelled the walker and the cyborgs fired.
    EXPECT_GT(w.cannonShots, 0);
    EXPECT_GT(w.soldiersDown + w.cyborgsKilled, 0);
    EXPECT_GT(w.shells, 0);
    EXPECT_EQ(w.cyborgs, 4);
    EXPECT_GT(w.cyborgShots, 0);
}

}  // namespace
