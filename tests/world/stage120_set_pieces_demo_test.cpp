// Stage 120 on the demo data through the real game loop: the gate shuts
// behind the player with his input held, he walks and hops onto the floor switch,
// which takes the controls and sinks while the trap doors swing open; then
// the boss appears above the arena and the gemini walks in and fires its
// railgun; the boss makes its pass, crashes and the stage's gate opens.
#include <gtest/gtest.h>

#include "demo_data/demo_files.h"
#include "platform/test_seams.h"
#include "shell/stage_loading.h"
#include "state/input.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/work_dir.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int KeyRight = 32;
constexpr int KeyJump = 80;

struct Watch120 {
    bool gateHeldInput = false;
    bool gateClosed = false;
    bool pressed = false;
    bool sunk = false;
    bool doorOpen = false;
    bool boss = false;
    bool gemini = false;
    bool railShot = false;
    bool walking = false;
};
Watch120 Watch;

void OnFrame(int) {
    if (StageAssetsLoaded == 0 || CurrentStageId != 120) return;
    for (const Enemy& e : EnemyPool) {
        if (e.state == StateFree) continue;
        if (e.kind == 32 && e.phase == -1 && ScriptedInputMode == 1) Watch.gateHeldInput = true;
        if (e.kind == 32 && e.phase == 0) Watch.gateClosed = true;
        if (e.kind == 34 && e.state == StateActive && e.frame == 0 && e.angle > 512) Watch.doorOpen = true;
        if (e.kind == 30) Watch.boss = true;
        if (e.kind == 31) Watch.gemini = true;
    }
    for (const EnemyBullet& b : EnemyBulletPool) {
        if (b.state != StateFree && b.kind == 20) Watch.railShot = true;
    }
    if (StageWork[0] == 1) Watch.pressed = true;
    if (StageWork[0] == 2) Watch.sunk = true;
    if (Watch.gateClosed && !Watch.walking) {
        Watch.walking = true;
        InjectKey(KeyRight, true);
    }
    // Blocked by the switch, which stands out of the floor, he hops onto it
    // and lets go of the walk once above it.
    if (Watch.walking && !Watch.pressed) {
        if (PlayerX >= 620 && PlayerAirState == 0 && PlayerX < 645) InjectKey(KeyJump, true);
        if (PlayerX >= 652) InjectKey(KeyRight, false);
    }
    if (Watch.pressed) {
        InjectKey(KeyRight, false);
        InjectKey(KeyJump, false);
    }
}

TEST(Stage120SetPiecesDemoTest, GateSwitchDoorsBossAndGemini) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    Watch = Watch120{};
    HeadlessRun run;
    run.frames = 560;
    run.startStageId = 120;
    run.difficulty = 1;
    run.drawPixels = false;
    run.onFrame = OnFrame;
    EXPECT_EQ(RunHeadless(run).exitCode, 0);
    EXPECT_TRUE(Watch.gateHeldInput);
    EXPECT_TRUE(Watch.gateClosed);
    EXPECT_TRUE(Watch.pressed) << "the player walked onto the switch";
    EXPECT_TRUE(Watch.doorOpen);
    EXPECT_TRUE(Watch.sunk);
    EXPECT_TRUE(Watch.boss);
    EXPECT_TRUE(Watch.gemini);
    EXPECT_TRUE(Watch.railShot);
}

// After the switch the boss acts through its one pass: it drops in, rises
// beside the player, dives, loses its left arm, crashes on the floor line and
// fades; the stage's gate then opens and the fight's flag (11) is set. The
// player only walks onto the switch and waits, on NORMAL and on INSANE.
struct WatchBoss {
    bool entry = false, prepare = false, windUp = false, dive = false, breakOff = false;
    bool leftArmLost = false, fell = false, faded = false, gone = false;
    int bossFrames = 0;
    bool bossSeen = false;
    int bossShots = 0;
    bool flagAfter = false, fightOverAfter = false, playerAliveAfter = false;
    int stageWorkAfter = -1;
};
WatchBoss Boss;

void OnFrameBoss(int frame) {
    OnFrame(frame);
    if (StageAssetsLoaded == 0 || CurrentStageId != 120) return;
    const Enemy* boss = nullptr;
    for (const Enemy& e : EnemyPool)
        if (e.state != StateFree && e.kind == 30) boss = &e;
    if (boss == nullptr) {
        if (Boss.bossSeen && !Boss.gone) {
            Boss.gone = true;
            Boss.stageWorkAfter = StageWork[0];
            Boss.fightOverAfter = BossFightActive == 0;
            Boss.playerAliveAfter = PlayerHp > 0;
        }
        if (Boss.gone && TestAreaEventFlag(11) != 0) Boss.flagAfter = true;
        return;
    }
    Boss.bossSeen = true;
    ++Boss.bossFrames;
    if (boss->state == StateActive) {
        Boss.entry |= boss->phase == -2;
        Boss.prepare |= boss->phase == 1;
        Boss.windUp |= boss->phase == 2 || boss->phase == 3;
        Boss.dive |= boss->phase == 4 || boss->phase == 5;
        if (boss->phase == 6) {
            Boss.breakOff = true;
            const short slot = boss->partListA[1];
            Boss.leftArmLost |= slot >= 0 && EnemyPartPool[slot].state != StateActive;
        }
    }
    Boss.fell |= boss->state == 4;
    Boss.faded |= boss->state == 5;
    for (const EnemyBullet& b : EnemyBulletPool)
        if (b.state != StateFree && (b.kind == 9 || b.kind == 10)) ++Boss.bossShots;   // beam, cannon shot
}

TEST(Stage120SetPiecesDemoTest, TheBossMakesItsPassAndCrashesAfterTheSwitch) {
    for (short difficulty : {1, 3}) {
        ScopedWorkDir dir;
        ASSERT_EQ(WriteDemoData(dir.Path()), 0);
        Watch = Watch120{};
        Boss = WatchBoss{};
        HeadlessRun run;
        run.frames = 1300;
        run.startStageId = 120;
        run.difficulty = difficulty;
        run.drawPixels = false;
        run.onFrame = OnFrameBoss;
        EXPECT_EQ(RunHeadless(run).exitCode, 0);
        EXPECT_TRUE(Watch.sunk) << difficulty;
        EXPECT_TRUE(Boss.entry) << difficulty;
        EXPECT_TRUE(Boss.prepare) << difficulty;
        EXPECT_TRUE(Boss.windUp) << difficulty;
        EXPECT_TRUE(Boss.dive) << difficulty;
        EXPECT_TRUE(Boss.breakOff) << difficulty;
        EXPECT_TRUE(Boss.leftArmLost) << difficulty;
        EXPECT_TRUE(Boss.fell) << difficulty;
        EXPECT_TRUE(Boss.faded) << difficulty;
        EXPECT_TRUE(Boss.gone) << difficulty;
        EXPECT_EQ(Boss.bossShots, 0) << "its beam emitter and cannons stay silent";
        EXPECT_EQ(Boss.stageWorkAfter, 4) << difficulty;
        EXPECT_TRUE(Boss.fightOverAfter) << difficulty;
        EXPECT_TRUE(Boss.playerAliveAfter) << difficulty;
        EXPECT_TRUE(Boss.flagAfter) << "the fight's flag, set as the gate opens";
    }
}

}  // namespace
