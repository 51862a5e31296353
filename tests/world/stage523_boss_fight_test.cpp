// The final base on the demo data through the real game loop, from a game
// started at the foot of the base: the scripted player takes the rolling dash
// on the way, rides the wide lift up, takes the armoury on the middle level
// (the machine gun and its upgrades, life-ups), rides the final lift into the
// arena, whose arrival starts the fight, and shoots the core from beside it,
// hopping over the shots that come at him and rolling into the core whenever
// his jet pack is full, while the turret ring spins and the wall guns open. The core
// breaks, the boss bursts for 64 frames, the base collapses and the game goes
// on to the escape 524: won by play alone, on NORMAL and on HARD.
// On INSANE with the area 6 rematch already won the sinking wreck releases
// the second boss, which keeps its own gauge while the base boss is counted
// out; the player stands under the middle of the arena, fires upward at the
// floating machine and rolls up into it whenever his jet pack is full, until
// it bursts, and the base collapses into the escape.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "demo_data/demo_files.h"
#include "platform/test_seams.h"
#include "shell/stage_loading.h"
#include "state/progress.h"
#include "world/camera.h"
#include "state/stage_flow.h"
#include "support/final_base_route.h"
#include "support/headless_runner.h"
#include "support/scripted_player.h"
#include "support/work_dir.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int BossKind = 30;
constexpr int WallGunKind = 34;
constexpr int SecondBossKind = 35;

struct FightWatch {
    int stageFrame = 0;
    int deaths = 0;
    int lowestHp = 1 << 30;
    int fightStartAt = -1;      // stage frames: the final lift's arrival
    int bossDyingAt = -1;
    int bossDeadAt = -1;
    int collapseFadeAt = -1;    // the exit to the escape under way
    int gaugeMax = 0;
    int lowestGauge = 1 << 30;
    int wallGunsOpened = 0;
    bool bossMusicChannel2 = false;
    bool reachedEscape = false;
    int escapeFrames = 0;
    bool rematchWon = false;   // INSANE with the area 6 rematch won: the second boss follows
    int secondAt = -1;
    int secondDyingAt = -1;
    int secondGoneAt = -1;
    int counterAfterSecond = -1;
    int musicAfterSecond = -1;
    int hpAtSecond = 0;
    int secondGaugeMax = 0;
    int counterWithSecond = -1;
    int musicWithSecond = -1;
    int secondHp = 0;
};
FightWatch Watch;

FinalBaseRoute Route;

// Under the middle of the arena the second boss hovers overhead: fire up,
// and roll up into it whenever the jet pack is full.
int SecondBossKeys() {
    const double middle = (CameraLimitLeft + CameraLimitRight) / 2;
    const int keys = FinalBaseRoute::Steer(middle) | FinalBaseRoute::Up | FinalBaseRoute::Shoot;
    const bool roll = HasRolling == 1 && PlayerFuel >= PlayerMaxFuel && (Route.held & FinalBaseRoute::Jet) == 0;
    return keys | (roll ? FinalBaseRoute::Jet : 0);
}

void OnFrame(int) {
    if (StageAssetsLoaded == 0) return;
    if (CurrentStageId == 524) {
        Watch.reachedEscape = true;
        if (++Watch.escapeFrames >= 10) {
            Route.Release();
            SimulateWindowClose();
        }
        return;
    }
    if (CurrentStageId != 523) return;
    // The rematch of area 6 was won in an earlier visit.
    if (Watch.rematchWon && Watch.stageFrame == 0) SetAreaEventFlag(6);
    ++Watch.stageFrame;
    if (PlayerHp < Watch.lowestHp) Watch.lowestHp = PlayerHp;
    if (PlayerDeathTimer == 1) ++Watch.deaths;
    if (StageWork[0] == 1 && Watch.fightStartAt < 0) Watch.fightStartAt = Watch.stageFrame;
    if (BossGaugeMax > Watch.gaugeMax) Watch.gaugeMax = BossGaugeMax;
    if (BossGaugeHp > 0 && BossGaugeHp < Watch.lowestGauge) Watch.lowestGauge = BossGaugeHp;
    if (BossFightActive == 2) Watch.bossMusicChannel2 = true;
    int opened = 0;
    for (const Enemy& e : EnemyPool) opened += e.state == StateActive && e.kind == WallGunKind && e.phase >= -1 ? 1 : 0;
    if (opened > Watch.wallGunsOpened) Watch.wallGunsOpened = opened;
    const Enemy* boss = scripted::FindEnemyKind(BossKind);
    if (boss != nullptr && boss->state >= StateDying && Watch.bossDyingAt < 0) Watch.bossDyingAt = Watch.stageFrame;
    if (boss != nullptr && boss->state == 5 && Watch.bossDeadAt < 0) Watch.bossDeadAt = Watch.stageFrame;
    if (NextStageId == 524 && StageExitFlag != 0 && Watch.collapseFadeAt < 0) Watch.collapseFadeAt = Watch.stageFrame;
    const Enemy* second = scripted::FindEnemyKind(SecondBossKind);
    if (second != nullptr) {
        if (Watch.secondAt < 0) {
            Watch.secondAt = Watch.stageFrame;
            Watch.hpAtSecond = PlayerHp;
        }
        if (second->state >= StateDying && Watch.secondDyingAt < 0) Watch.secondDyingAt = Watch.stageFrame;
        if (second->state == StateActive) {
            if (BossGaugeMax > Watch.secondGaugeMax) Watch.secondGaugeMax = BossGaugeMax;
            Watch.counterWithSecond = BossCounter;
            Watch.musicWithSecond = BossFightActive;
            Watch.secondHp = second->hitPoints;
        }
    }
    if (second == nullptr && Watch.secondAt >= 0 && Watch.secondGoneAt < 0) {
        Watch.secondGoneAt = Watch.stageFrame;
        Watch.counterAfterSecond = BossCounter;
        Watch.musicAfterSecond = BossFightActive;
    }
    if (Watch.secondAt < 0) {
        Route.Step();
    } else {
        Route.Hold(Watch.secondDyingAt < 0 ? SecondBossKeys() : 0);
    }
}

TEST(Stage523BossFightTest, ThePlayerRidesUpArmsAndBeatsTheBaseBossAndTheBaseCollapsesIntoTheEscape) {
    for (short difficulty : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "difficulty " << difficulty);
        ScopedWorkDir dir;
        ASSERT_EQ(WriteDemoData(dir.Path()), 0);
        Watch = FightWatch{};
        Route = FinalBaseRoute{};
        HeadlessRun run;
        run.frames = 9000;   // a safety limit: reaching the escape closes the window earlier
        run.startStageId = 523;
        run.difficulty = difficulty;
        run.drawPixels = false;
        run.onFrame = OnFrame;
        EXPECT_EQ(RunHeadless(run).exitCode, 0);
        std::printf("difficulty %d: the fight began in stage frame %d, the core broke in %d, the boss was dead in %d, "
                    "the fade to the escape began in %d; lowest hit points %d, lowest gauge %d, %d wall guns open\n",
                    difficulty, Watch.fightStartAt, Watch.bossDyingAt, Watch.bossDeadAt, Watch.collapseFadeAt,
                    Watch.lowestHp, Watch.lowestGauge, Watch.wallGunsOpened);
        EXPECT_GT(Watch.fightStartAt, 0) << "the final lift arrives";
        EXPECT_EQ(Watch.gaugeMax, 31999) << "the core's gauge";
        EXPECT_TRUE(Watch.bossMusicChannel2);
        EXPECT_GT(Watch.wallGunsOpened, 0) << "wall guns open on the arena walls";
        EXPECT_EQ(Watch.deaths, 0);
        ASSERT_GT(Watch.bossDyingAt, Watch.fightStartAt) << "the core breaks";
        EXPECT_EQ(Watch.bossDeadAt - Watch.bossDyingAt, 66) << "the 64 frames of bursts after the death's start";
        // The collapse counts from the boss's end: shaking from 96, fading from 128 at 4 a frame.
        EXPECT_GE(Watch.collapseFadeAt - Watch.bossDeadAt, 128 + 63);
        EXPECT_TRUE(Watch.reachedEscape) << "stage 524 follows";
    }
}

TEST(Stage523BossFightTest, OnInsaneTheBaseBossBeatenByPlayReleasesTheSecondBoss) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    Watch = FightWatch{};
    Route = FinalBaseRoute{};
    Watch.rematchWon = true;
    HeadlessRun run;
    run.frames = 9000;   // a safety limit: reaching the escape closes the window earlier
    run.startStageId = 523;
    run.difficulty = 3;
    run.drawPixels = false;
    run.onFrame = OnFrame;
    EXPECT_EQ(RunHeadless(run).exitCode, 0);
    std::printf("the fight began in stage frame %d, the core broke in %d, the second boss came in %d (the player "
                "with %d hit points), broke in %d (%d hit points before the last blow) and was gone in %d; the fade "
                "began in %d; lowest hit points %d, %d deaths\n",
                Watch.fightStartAt, Watch.bossDyingAt, Watch.secondAt, Watch.hpAtSecond, Watch.secondDyingAt,
                Watch.secondHp, Watch.secondGoneAt, Watch.collapseFadeAt, Watch.lowestHp, Watch.deaths);
    EXPECT_GT(Watch.fightStartAt, 0) << "the final lift arrives";
    ASSERT_GT(Watch.bossDyingAt, Watch.fightStartAt) << "the core breaks";
    ASSERT_GT(Watch.secondAt, Watch.bossDyingAt) << "the second boss follows the base boss";
    EXPECT_EQ(Watch.secondGaugeMax, 45000) << "its own full gauge replaces the base boss's";
    EXPECT_EQ(Watch.counterWithSecond, 2) << "the base boss is counted out, the second boss still counts";
    EXPECT_EQ(Watch.musicWithSecond, 2) << "the boss music plays on";
    EXPECT_LT(Watch.secondHp, 45000) << "the player's shots from below hurt it";
    EXPECT_GT(Watch.secondHp, 0);
    EXPECT_EQ(Watch.deaths, 0);
    ASSERT_GT(Watch.secondDyingAt, Watch.secondAt) << "the second boss is beaten by play";
    EXPECT_EQ(Watch.secondGoneAt - Watch.secondDyingAt, 66) << "the 64 frames of bursts after the death's start";
    EXPECT_EQ(Watch.counterAfterSecond, 1) << "counted out: the last boss of the stage";
    EXPECT_EQ(Watch.musicAfterSecond, 0) << "the boss music ends with it";
    // The collapse counts from the last boss's end: shaking from 96, fading from 128 at 4 a frame.
    EXPECT_GE(Watch.collapseFadeAt - Watch.secondGoneAt, 128 + 63);
    EXPECT_TRUE(Watch.reachedEscape) << "stage 524 follows";
}

}  // namespace
