// A new game started from the title through the real game loop, on the demo
// data, whose stage 1 is the opening's battlefield: the player is held from the
// scene's first frame, rides in under the VTOL, is driven across the field
// while the walker, the soldiers, the VTOL's shells and the cyborgs fight around
// him, flies out of the truck with control back once his jet pack's fuel is
// spent, and walks on right through the exit into the hub, stage 2.
#include <gtest/gtest.h>

#include "demo_data/demo_files.h"
#include "demo_maps.h"
#include "platform/test_seams.h"
#include "screens/message_window.h"
#include "shell/stage_loading.h"
#include "state/difficulty.h"
#include "state/input.h"
#include "state/progress.h"
#include "state/sound.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/work_dir.h"
#include "world/map_layers.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/player_shots.h"

namespace {

constexpr int VtolKind = 30;
constexpr int TruckKind = 31;
constexpr int SoldierKind = 33;
constexpr int ShellKind = 35;
constexpr int CyborgKind = 36;
constexpr int KeyRight = 32;

struct OpeningWatch {
    int vtolDescends = -1, truckReleased = -1, truckLands = -1, truckStops = -1, hatchOpen = -1;
    int controlBack = -1;
    bool heldUntilRelease = true, insaneUntilRelease = true;
    int soldiersDown = 0, cyborgs = 0, cyborgShots = 0, shells = 0, cannonShots = 0;
    double playerXAtRelease = 0;
    short lastTruckPhase = -9, lastVtolPhase = -9;
    int messageFrames = 0;
    int cyborgsKilled = 0;
    int difficulty = -1;
    bool walking = false;
    int hubFrames = 0;
    short hubCheckpoint = -1;
    double hubArrivalX = 0, hubCheckpointX = -1;
    short rainAtHubStart = -1, rainLater = -1;
};
OpeningWatch Watch;

// In the hub: where the player came in, and the rain of the battlefield dying away.
void WatchHub() {
    OpeningWatch& w = Watch;
    ++w.hubFrames;
    if (FrameCounter == 1) {
        w.hubCheckpoint = CheckpointNumber;
        w.hubArrivalX = PlayerX;
        w.hubCheckpointX = CheckpointX[0];
        w.rainAtHubStart = MusicFadeLevels[2];
    }
    if (FrameCounter == 30) w.rainLater = MusicFadeLevels[2];
}

void OnFrame(int) {
    if (MessageWindowOpen == 1) ++Watch.messageFrames;
    if (CurrentStageId == DemoHubStageId && StageAssetsLoaded != 0) WatchHub();
    if (CurrentStageId != DemoOpeningStageId || StageAssetsLoaded == 0 || FrameCounter < 1) return;
    OpeningWatch& w = Watch;
    w.difficulty = Difficulty;
    // Once he has control back, the player walks right, to the exit.
    if (w.controlBack >= 0 && !w.walking) {
        InjectKey(KeyRight, true);
        w.walking = true;
    }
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

TEST(Stage1OpeningDemoTest, NewGamePlaysTheOpeningToThePlayersReleaseWhileTheBattlefieldFightsThenLeadsOn) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    dir.WriteFile("Option/volumemusic.dat", "50\r\n");
    Watch = OpeningWatch{};
    HeadlessRun run;
    run.startStageId = 0;   // the logo and the title screen run as for a player
    run.frames = 2300;
    run.onFrame = OnFrame;
    // OK through the logo, NEW GAME and the difficulty menu (on NORMAL), then
    // the stage's first message, which the scene opens: OK closes it once it is shown.
    AddOkPresses(&run, 20, 700);
    const HeadlessResult result = RunHeadless(run);
    InjectAllKeysUp();
    EXPECT_EQ(result.exitCode, 0);
    const OpeningWatch& w = Watch;
    EXPECT_EQ(w.difficulty, 1);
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

    // Then he walks out through the exit at the field's right end into the hub,
    // arriving at its start beside the way back, while the rain dies away.
    ASSERT_GT(w.hubFrames, 0) << "the player never reached the hub";
    EXPECT_EQ(w.hubCheckpoint, 0);
    EXPECT_NEAR(w.hubArrivalX, w.hubCheckpointX, 16.0);
    EXPECT_GT(w.rainAtHubStart, 0) << "the rain goes on into the hub";
    EXPECT_LT(w.rainLater, w.rainAtHubStart) << "and dies away";
}

// A death after the opening, once the scene has recorded checkpoint 1: the
// stage starts again where the player landed, with only the truck, parked.
struct RestartWatch {
    int killFrame = -1;
    int restartFrame = -1;
    short checkpoint = -1;
    double playerX = 0, playerY = 0, checkpointX = -1, checkpointY = -1;
    int trucks = 0, vtols = 0, soldiers = 0;
    double truckX = 0;
    short truckPhase = -1;
    unsigned char inputMode = 9;
};
RestartWatch Restart;

void OnRestartFrame(int frame) {
    if (CurrentStageId != DemoOpeningStageId || StageAssetsLoaded == 0) return;
    RestartWatch& w = Restart;
    if (w.killFrame < 0) {
        // Control is back once the scene's input hold ends after the release.
        if (CheckpointRecordedNumber == 1 && ScriptedInputMode == 0 && FrameCounter > 300) {
            PlayerHeat = 255;   // as a stage's heat source would
            w.killFrame = frame;
        }
        return;
    }
    if (w.restartFrame < 0 && PlayerDeathTimer == 0 && frame > w.killFrame + 64 && FrameCounter == 5) {
        w.restartFrame = frame;
        w.checkpoint = CheckpointNumber;
        w.playerX = PlayerX;
        w.playerY = PlayerY;
        w.checkpointX = CheckpointX[1];
        w.checkpointY = CheckpointY[1];
        w.inputMode = ScriptedInputMode;
        for (const Enemy& e : EnemyPool) {
            if (e.state == StateFree) continue;
            if (e.kind == TruckKind) {
                ++w.trucks;
                w.truckX = e.x;
                w.truckPhase = e.phase;
            }
            w.vtols += e.kind == VtolKind ? 1 : 0;
            w.soldiers += e.kind == SoldierKind ? 1 : 0;
        }
    }
}

TEST(Stage1OpeningDemoTest, ADeathAfterTheOpeningRestartsWhereThePlayerLandedWithTheTruckParked) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    Restart = RestartWatch{};
    HeadlessRun run;
    run.frames = 1500;
    run.onFrame = OnRestartFrame;
    AddOkPresses(&run, 20, 400);
    EXPECT_EQ(RunHeadless(run).exitCode, 0);
    const RestartWatch& w = Restart;
    ASSERT_GE(w.killFrame, 0) << "the player never got control back";
    ASSERT_GE(w.restartFrame, 0) << "the stage did not start again";
    EXPECT_EQ(w.checkpoint, 1);
    EXPECT_NEAR(w.playerX, w.checkpointX, 16.0);
    EXPECT_NEAR(w.playerY, w.checkpointY, 32.0) << "on the ground, not in a wall";
    EXPECT_EQ(w.inputMode, 0) << "no scene holds him";
    EXPECT_EQ(w.trucks, 1);
    EXPECT_EQ(w.truckX, 2880.0);
    EXPECT_EQ(w.truckPhase, 11);
    EXPECT_EQ(w.vtols, 0);
    EXPECT_EQ(w.soldiers, 0);
}

}  // namespace
