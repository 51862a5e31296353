// The stage 111 boss fight on the demo data through the real game loop: the
// player arrives at the left end of the arena, the gate drops behind him, the
// boss registers its gauge and music, walks at him and runs its attack cycle
// (the first choice of a fight is always the saw charge) while he holds his
// fire at it from where he stands. His shots wear the boss down; its attacks
// wear him down faster, and once he has died the retry starts the fight over
// with a fresh boss and a gauge that counts it once.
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

constexpr int BossKind = 30;
constexpr int GateKind = 31;
constexpr int KeyShoot = 79;

struct FightWatch {
    int stageFrame = 0;
    int gateClosedAt = -1;
    int gaugeMax = 0;
    bool music = false;
    int lowestBossHp = 1 << 30;
    int firstChoice = 0;          // the first saw charge (3) or bay (4) of the first try
    bool playerHurt = false;
    int diedAt = -1;
    int gaugeMaxAfterRetry = -1;
    int bossHpAfterRetry = -1;
    int choicesAfterRetry = -1;
};
FightWatch Watch;

Enemy* FindKind(int kind) {
    for (Enemy& e : EnemyPool) {
        if (e.state != StateFree && e.kind == kind) return &e;
    }
    return nullptr;
}

void OnFrame(int) {
    if (StageAssetsLoaded == 0 || CurrentStageId != 111) return;
    ++Watch.stageFrame;
    const Enemy* boss = FindKind(BossKind);
    const Enemy* gate = FindKind(GateKind);
    if (gate != nullptr && gate->phase == 0 && gate->state == StateActive && Watch.gateClosedAt < 0) {
        Watch.gateClosedAt = Watch.stageFrame;
        InjectKey(KeyShoot, true);
    }
    if (Watch.diedAt < 0) {
        if (PlayerHp < PlayerMaxHp) Watch.playerHurt = true;
        if (PlayerHp <= 0) Watch.diedAt = Watch.stageFrame;
        if (boss != nullptr && boss->state == StateActive) {
            Watch.gaugeMax = BossGaugeMax;
            if (BossFightActive == 1) Watch.music = true;
            if (boss->hitPoints < Watch.lowestBossHp) Watch.lowestBossHp = boss->hitPoints;
            if (Watch.firstChoice == 0 && (boss->phase == 3 || boss->phase == 4)) Watch.firstChoice = boss->phase;
        }
    } else if (boss != nullptr && boss->state == StateActive && PlayerHp == PlayerMaxHp &&
               Watch.bossHpAfterRetry < 0 && Watch.stageFrame > Watch.diedAt + 64) {
        Watch.bossHpAfterRetry = boss->hitPoints;
        Watch.gaugeMaxAfterRetry = BossGaugeMax;
        Watch.choicesAfterRetry = StageWork[2];
    }
}

TEST(Stage111BossFightTest, GateBossAttacksShotsAndARetryThatStartsTheFightOver) {
    for (short difficulty : {1, 2}) {
        SCOPED_TRACE(difficulty);
        ScopedWorkDir dir;
        ASSERT_EQ(WriteDemoData(dir.Path()), 0);
        Watch = FightWatch{};
        HeadlessRun run;
        run.frames = 800;
        run.startStageId = 111;
        run.difficulty = difficulty;
        run.drawPixels = false;
        run.onFrame = OnFrame;
        EXPECT_EQ(RunHeadless(run).exitCode, 0);

        ASSERT_GT(Watch.gateClosedAt, 0) << "the gate drops behind the player";
        EXPECT_EQ(Watch.gaugeMax, 12800);
        EXPECT_TRUE(Watch.music);
        EXPECT_LT(Watch.lowestBossHp, 12800 - 600) << "the player's shots wear the boss down";
        EXPECT_EQ(Watch.firstChoice, 3) << "the first choice of a fight is the saw charge";
        EXPECT_TRUE(Watch.playerHurt);
        ASSERT_GT(Watch.diedAt, Watch.gateClosedAt);
        EXPECT_EQ(Watch.bossHpAfterRetry, 12800) << "the retry brings a fresh boss";
        EXPECT_EQ(Watch.gaugeMaxAfterRetry, 12800) << "counted once in the gauge";
        EXPECT_EQ(Watch.choicesAfterRetry, 0);
    }
}

}  // namespace
