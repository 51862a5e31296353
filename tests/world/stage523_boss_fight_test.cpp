// The final base on the demo data through the real game loop, from a game
// started at the foot of the base: the scripted player rides the wide lift
// up, takes the armoury on the middle level (the machine gun and its
// upgrades, life-ups, the rolling dash), rides the final lift into the
// arena, whose arrival starts the fight, and shoots the core from beside it
// while the turret ring spins and the wall guns open. The core breaks, the
// boss bursts for 64 frames, the base collapses and the game goes on to the
// escape 524: won by play alone, on NORMAL and on HARD.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "demo_data/demo_files.h"
#include "platform/test_seams.h"
#include "shell/stage_loading.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/scripted_player.h"
#include "support/work_dir.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int KeyLeft = 30;
constexpr int KeyRight = 32;
constexpr int KeyUp = 17;
constexpr int KeyShoot = 79;
constexpr int KeyJump = 80;
constexpr int BossKind = 30;
constexpr int WallGunKind = 34;
constexpr double LiftX = 672;          // the wide lift's middle, at the foot of the base
constexpr double FinalLiftX = 112;     // the final lift's middle, by the left wall
constexpr double MiddleLevelY = 1100;  // above this the player is past the first ride
constexpr double FiringX = 440;        // where he stands to shoot the core

constexpr int Left = 1, Right = 2, Up = 4, Shoot = 8, Jump = 16;

struct FightWatch {
    int stageFrame = 0;
    int held = 0;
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
};
FightWatch Watch;

void Hold(int keys) {
    static constexpr int Codes[] = {KeyLeft, KeyRight, KeyUp, KeyShoot, KeyJump};
    for (int i = 0; i < 5; ++i) {
        const bool want = (keys >> i & 1) != 0;
        if (want != ((Watch.held >> i & 1) != 0)) InjectKey(Codes[i], want);
    }
    Watch.held = keys;
}

// Tapping shoot also closes the message of each item taken.
int Tap() { return Watch.stageFrame / 5 % 2 == 0 ? Shoot : 0; }

int Steer(double targetX) {
    const double dx = targetX - PlayerX;
    if (std::fabs(dx) <= 8) return 0;
    return dx < 0 ? Left : Right;
}

int Play() {
    if (StageWork[0] != 1) {
        if (PlayerY > MiddleLevelY) return Steer(LiftX);
        return Steer(FinalLiftX) | Tap();
    }
    // The fight: beside the core, facing it, firing; a hop now and then
    // takes him over the low shots of the wall guns.
    const int keys = Steer(FiringX);
    if (keys != 0) return keys | Tap();
    return Shoot | (Watch.stageFrame % 64 < 12 ? Jump : 0);
}

void OnFrame(int) {
    if (StageAssetsLoaded == 0) return;
    if (CurrentStageId == 524) {
        Watch.reachedEscape = true;
        if (++Watch.escapeFrames >= 10) {
            Hold(0);
            SimulateWindowClose();
        }
        return;
    }
    if (CurrentStageId != 523) return;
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
    Hold(Watch.bossDyingAt >= 0 ? 0 : Play());
}

TEST(Stage523BossFightTest, ThePlayerRidesUpArmsAndBeatsTheBaseBossAndTheBaseCollapsesIntoTheEscape) {
    for (short difficulty : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "difficulty " << difficulty);
        ScopedWorkDir dir;
        ASSERT_EQ(WriteDemoData(dir.Path()), 0);
        Watch = FightWatch{};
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

}  // namespace
