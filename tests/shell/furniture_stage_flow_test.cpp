// The demo set's stage 5 played through the game's own loops: the player reads
// the sign, rides the platform across the gap, takes the drill from its
// pedestal and breaks the weak wall, takes the key from its terminal through
// the gate, saves at the save point, quits, and loads the slot from the title,
// which brings him back to that save point.
#include <gtest/gtest.h>

#include <cmath>

#include "demo_data/demo_files.h"
#include "platform/test_seams.h"
#include "screens/message_window.h"
#include "screens/title_screen.h"
#include "shell/main_loop.h"
#include "state/area_sprites.h"
#include "state/input.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/work_dir.h"
#include "world/map_layers.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/player_shots.h"
#include "world/weapons.h"

namespace {

constexpr int KeyReturn = 28;
constexpr int KeyUp = 17;          // W
constexpr int KeyDown = 31;        // S
constexpr int KeyRight = 32;       // D
constexpr int KeyNextWeapon = 18;  // E
constexpr int KeyShoot = 79;       // numeric pad 1
constexpr int KeyQuit = 50;        // M, the reset action
constexpr short FurnitureStage = 5;
constexpr short SavePoint = 8;

// Places in stage 5 (see the demo maps).
constexpr double SignX = 5 * 32 + 16;
constexpr double PlatformLeftX = 11 * 32 + 16;
constexpr double PlatformRightX = 18 * 32 + 16;
constexpr double WallX = 30 * 32;              // the weak wall's left edge
constexpr double KeyTerminalX = 34 * 32 + 16;
constexpr double GateX = 38 * 32 + 48;
constexpr double SavePointX = 43 * 32 + 32;

Enemy* FirstOfKind(int kind) {
    for (Enemy& e : EnemyPool) {
        if (e.state == StateActive && e.kind == kind) return &e;
    }
    return nullptr;
}

struct Flow {
    int step = 0;
    int stepFrames = 0;        // hook frames in the current step
    int tapped = 0;            // key pressed for one frame
    bool right = false;        // right held
    bool shoot = false;        // shoot held
    // What was seen.
    bool signRead = false;
    int platformSlot = -1;
    double boardedX = -1, leftPlatformX = -1;
    bool drillTaken = false;
    bool wallBroken = false;
    bool keyTaken = false;
    bool gateRose = false;
    bool gatePassed = false;
    short checkpointAtSave = -1;
    int saveFrame = -1;
    unsigned char saved = 0;
    bool titleStarted = false;
    int loadScreenFrames = 0;
    short arrivalStage = 0, arrivalCheckpoint = -1;
    double arrivalX = 0;
    short arrivalKeys = -1, arrivalDrill = -2;
    unsigned char arrivalFlags[2] = {0, 0};
};
Flow F;

void Tap(int key) {
    InjectKey(key, true);
    F.tapped = key;
}
void HoldRight(bool on) {
    if (F.right != on) InjectKey(KeyRight, on);
    F.right = on;
}
void HoldShoot(bool on) {
    if (F.shoot != on) InjectKey(KeyShoot, on);
    F.shoot = on;
}
void Next() {
    ++F.step;
    F.stepFrames = 0;
}

// Closes an open message window with OK once it has been shown a while; true while it is open.
bool ClosingMessage() {
    if (MessageWindowOpen == 0) return false;
    HoldRight(false);
    HoldShoot(false);
    if (F.stepFrames % 10 == 0) Tap(KeyShoot);   // OK
    return true;
}

void OnFurnitureFrame(int frame) {
    if (F.tapped != 0) {
        InjectKey(F.tapped, false);
        F.tapped = 0;
        return;
    }
    ++F.stepFrames;
    const bool playing = CurrentStageId == FurnitureStage;
    switch (F.step) {
    case 0:   // the stage has faded in
        if (playing && FrameCounter >= 40) Next();
        break;
    case 1:   // to the sign, and up
        HoldRight(PlayerX < SignX - 6);
        if (PlayerX >= SignX - 6 && F.stepFrames > 5 && PlayerVelocityX == 0) {
            Tap(KeyUp);
            Next();
        }
        break;
    case 2:
        if (MessageWindowOpen == 1) F.signRead = true;
        if (!ClosingMessage() && F.signRead) Next();
        if (F.stepFrames > 60 && !F.signRead) Next();   // it never opened
        break;
    case 3: {   // to the edge of the gap; on board when the platform waits there
        Enemy* p = FirstOfKind(14);
        HoldRight(PlayerX < 300);
        if (p != nullptr && PlayerX >= 300 && p->phase > 8 && p->x == PlatformLeftX) {
            F.platformSlot = p->slot;
            HoldRight(true);
            Next();
        }
        break;
    }
    case 4:
        if (PlayerPlatformSlot == F.platformSlot && PlayerX >= EnemyPool[F.platformSlot].x - 12) {
            HoldRight(false);
            F.boardedX = PlayerX;
            Next();
        }
        if (F.stepFrames > 120) Next();
        break;
    case 5: {   // rides to the far side, then walks off
        const Enemy& p = EnemyPool[F.platformSlot];
        if (PlayerPlatformSlot != F.platformSlot) {
            Next();   // fell off
        } else if (p.phase > 8 && p.x == PlatformRightX) {
            F.leftPlatformX = PlayerX;
            HoldRight(true);
            Next();
        }
        break;
    }
    case 6:   // on to the pedestal: the drill, and its message
        if (ClosingMessage()) break;
        HoldRight(true);
        if (WeaponLevel[WeaponDrill] >= 0) F.drillTaken = true;
        if (F.drillTaken && PlayerX > 23 * 32 + 40) {
            HoldRight(false);
            Next();
        }
        if (F.stepFrames > 600) Next();
        break;
    case 7:   // the drill in hand
        if (ClosingMessage()) break;
        if (CurrentWeapon == WeaponDrill && SelectedWeapon == WeaponDrill && WeaponSwitchProgress == 0.0) {
            Next();
        } else if (F.stepFrames % 20 == 0) {
            Tap(KeyNextWeapon);
        }
        if (F.stepFrames > 400) Next();
        break;
    case 8:   // up to the weak wall, the drill's tip clear of it
        HoldRight(PlayerX < WallX - 32);
        if (PlayerX >= WallX - 32 && PlayerVelocityX == 0) Next();
        break;
    case 9:
        HoldShoot(true);
        if (TerrainMap[10][30] == 0 && TerrainMap[11][30] == 0) {
            F.wallBroken = true;
            HoldShoot(false);
            Next();
        }
        if (F.stepFrames > 900) Next();
        break;
    case 10:   // to the key terminal, and up
        HoldRight(PlayerX < KeyTerminalX - 6);
        if (PlayerX >= KeyTerminalX - 6 && PlayerVelocityX == 0 && F.stepFrames > 5) {
            Tap(KeyUp);
            Next();
        }
        if (F.stepFrames > 600) Next();
        break;
    case 11:
        if (KeyCount >= 1) F.keyTaken = true;
        if (ClosingMessage()) break;
        if (F.keyTaken || F.stepFrames > 200) Next();
        break;
    case 12: {   // through the gate
        if (ClosingMessage()) break;
        HoldRight(true);
        for (const Enemy& e : EnemyPool) {
            // Risen past the player's height (56 px) while he is at it.
            if (e.state == StateActive && e.kind == 12 && e.timer == 48 && e.y < e.work1 - 64) F.gateRose = true;
        }
        if (PlayerX > GateX + 32) {
            F.gatePassed = true;
            Next();
        }
        if (F.stepFrames > 600) Next();
        break;
    }
    case 13:   // onto the save point
        HoldRight(PlayerX < SavePointX - 4);
        if (PlayerX >= SavePointX - 4 && PlayerVelocityX == 0 && F.stepFrames > 5) {
            F.checkpointAtSave = CheckpointNumber;
            Tap(KeyUp);
            F.saveFrame = frame;
            Next();
        }
        if (F.stepFrames > 600) Next();
        break;
    case 14:   // the save screen: slot 1 under the cursor, taken on its fourth frame
        if (frame == F.saveFrame + 4) Tap(KeyReturn);
        if (SaveMarks[SavePoint] == 1) F.saved = 1;
        // The screen shows the saved slot for a while before play goes on.
        if ((F.saved == 1 && frame > F.saveFrame + 90) || frame > F.saveFrame + 400) {
            TitleMenuReplacement = nullptr;   // the next title cycle runs the real title
            Tap(KeyQuit);
            Next();
        }
        break;
    case 15:   // in the title: LOAD
        if (CurrentStageId > 0) break;
        if (TitleScreen.introOffset > 0) F.titleStarted = true;
        if (!F.titleStarted || TitleScreen.introOffset > 0 || TitleScreen.flashLevel > 244 ||
            TitleScreen.state != TitleMainMenu) {
            break;
        }
        if (TitleScreen.cursor == 0) {
            Tap(KeyDown);
        } else if (TitleScreen.cursor == 1) {
            Tap(KeyReturn);
            Next();
        }
        break;
    case 16:   // the load screen: slot 1, from its third frame
        if (CurrentStageId == 0 && ++F.loadScreenFrames == 4) {
            Tap(KeyReturn);
        } else if (CurrentStageId > 0 && FrameCounter == 1) {
            F.arrivalStage = CurrentStageId;
            F.arrivalCheckpoint = CheckpointNumber;
            F.arrivalX = PlayerX;
            F.arrivalKeys = KeyCount;
            F.arrivalDrill = WeaponLevel[WeaponDrill];
            F.arrivalFlags[0] = TestAreaEventFlag(30);
            F.arrivalFlags[1] = TestAreaEventFlag(31);
            Next();
        }
        break;
    default:
        break;
    }
}

TEST(FurnitureStageFlowTest, PlatformBlockSignKeyGateAndASaveThatLoadsBackToItsPoint) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    F = Flow{};
    HeadlessRun run;
    run.frames = 4000;
    run.startStageId = FurnitureStage;
    run.onFrame = OnFurnitureFrame;
    const HeadlessResult result = RunHeadless(run);
    EXPECT_EQ(result.exitCode, 0);

    EXPECT_TRUE(F.signRead) << "the sign opened its message";
    ASSERT_GE(F.platformSlot, 0) << "the platform waited at the gap";
    EXPECT_LT(F.boardedX, 11 * 32 + 48) << "boarded over the gap's left side";
    EXPECT_GT(F.leftPlatformX, 18 * 32) << "carried to its right side";
    EXPECT_TRUE(F.drillTaken);
    EXPECT_TRUE(F.wallBroken) << "both blocks of the weak wall broken by the drill";
    EXPECT_TRUE(F.keyTaken);
    EXPECT_TRUE(F.gateRose);
    EXPECT_TRUE(F.gatePassed);
    EXPECT_EQ(F.checkpointAtSave, SavePoint) << "standing on the save point recorded its checkpoint";
    EXPECT_EQ(F.saved, 1);
    ASSERT_EQ(F.step, 17) << "stopped at step " << F.step;
    EXPECT_EQ(F.arrivalStage, FurnitureStage);
    EXPECT_EQ(F.arrivalCheckpoint, SavePoint);
    EXPECT_NEAR(F.arrivalX, SavePointX, 32) << "back at the save point";
    EXPECT_EQ(F.arrivalKeys, 1);
    EXPECT_EQ(F.arrivalDrill, 0);
    EXPECT_EQ(F.arrivalFlags[0], 1) << "the key terminal stays used";
    EXPECT_EQ(F.arrivalFlags[1], 1) << "the drill's pedestal stays empty";
}

}  // namespace
