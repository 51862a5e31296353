// The raider fights on the demo data through the real game loop. Stage 320
// is lost by design: the gate drops behind the player, the raider fades in
// and out and charges, its blasts take the player down to 12 hit points but
// no further, the defeat script takes over, the raider lands and stands, the
// view fades and the game goes on in stage 419 of area 5, with the scripted
// end recorded. Stage 520 is the rematch, won by a scripted player who takes
// the armoury by the door, shoots the raider while it hovers and rolls into
// it while it charges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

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
constexpr int KeyJet = 81;
constexpr int BossKind = 30;
constexpr int GateKind = 32;
constexpr double ArenaMiddle = 640.0;
constexpr int Left = 1, Right = 2, Up = 4, Shoot = 8, Jet = 16;

struct FightWatch {
    int stageFrame = 0;
    int held = 0;
    bool gateSeen = false;
    int gaugeMax = 0;
    int music = 0;
    int lowestHp = 1 << 30;      // the hit points the defeat script found
    int lastHp = 0;
    int hpBeforeDefeat = 0;
    int defeatAt = -1;           // stage frame the defeat script began
    bool bossStood = false;      // landed and standing, fully visible, while the script ran
    int deathTimerMax = 0;
    bool retried = false;        // a retry at the checkpoint would have started
    short stageAfter = 0;
    bool flagAfter = false;
    // The rematch.
    bool armed = false;          // walked into the arena (and, in the rematch, past the armoury)
    int lowestGauge = 1 << 30;
    int knockDowns = 0;
    short lastPhase = -1;
    int bossDyingAt = -1;
    int bossGoneAt = -1;
    int gateOpeningAt = -1;
    bool flagWhenOpening = false;
    int deaths = 0;
    int hpAtWin = 0;
};
FightWatch Watch;

void Hold(int keys) {
    static constexpr int Codes[] = {KeyLeft, KeyRight, KeyUp, KeyShoot, KeyJet};
    for (int i = 0; i < 5; ++i) {
        const bool want = (keys >> i & 1) != 0;
        if (want != ((Watch.held >> i & 1) != 0)) InjectKey(Codes[i], want);
    }
    Watch.held = keys;
}

// Faces the raider and fires at it.
int FaceAndShoot(const Enemy* boss) {
    if (boss == nullptr) return Shoot;
    const bool bossLeft = boss->x < PlayerX;
    const bool facingLeft = PlayerFacing <= 1;
    if (bossLeft != facingLeft) return (bossLeft ? Left : Right) | Shoot;
    return Shoot;
}

void OnStage320Frame() {
    ++Watch.stageFrame;
    const Enemy* boss = scripted::FindEnemyKind(BossKind);
    if (scripted::FindEnemyKind(GateKind) != nullptr) Watch.gateSeen = true;
    if (BossGaugeMax > 0) Watch.gaugeMax = BossGaugeMax;
    if (BossFightActive > 0) Watch.music = BossFightActive;
    if (StageWork[0] >= 1 && Watch.defeatAt < 0) {
        Watch.defeatAt = Watch.stageFrame;
        Watch.lowestHp = PlayerHp;
        Watch.hpBeforeDefeat = Watch.lastHp;
    }
    if (Watch.defeatAt < 0) Watch.lastHp = PlayerHp;
    if (PlayerDeathTimer > Watch.deathTimerMax) Watch.deathTimerMax = PlayerDeathTimer;
    if (StageExitReason == 1) Watch.retried = true;
    if (boss != nullptr && StageWork[0] >= 100 && boss->phase == 14 && boss->airborne == 0 &&
        boss->blendAmount == 255) {
        Watch.bossStood = true;
    }
    if (!Watch.armed) {
        // Out of the corner by the door, where the raider's charges cannot reach.
        Watch.armed = PlayerX >= ArenaMiddle;
        Hold(Right);
        return;
    }
    Hold(Watch.defeatAt >= 0 ? 0 : FaceAndShoot(boss));
}

void OnFrame320(int) {
    if (StageAssetsLoaded == 0) return;
    if (CurrentStageId == 320) {
        OnStage320Frame();
        return;
    }
    if (Watch.stageAfter == 0) {
        Watch.stageAfter = CurrentStageId;
        Watch.flagAfter = TestAreaEventFlagOf(4, 54) != 0;
        Hold(0);
        SimulateWindowClose();
    }
}

TEST(Stage320BossFightTest, TheFightIsLostAt12HitPointsAndTheGameGoesOnInStage419) {
    for (short difficulty : {1, 3}) {
        SCOPED_TRACE(testing::Message() << "difficulty " << difficulty);
        ScopedWorkDir dir;
        ASSERT_EQ(WriteDemoData(dir.Path()), 0);
        Watch = FightWatch{};
        HeadlessRun run;
        run.frames = 5000;   // a safety limit: the next stage closes the window earlier
        run.startStageId = 320;
        run.difficulty = difficulty;
        run.drawPixels = false;
        run.onFrame = OnFrame320;
        EXPECT_EQ(RunHeadless(run).exitCode, 0);
        std::printf("difficulty %d: defeated in stage frame %d, from %d to %d hit points, next stage %d\n", difficulty,
                    Watch.defeatAt, Watch.hpBeforeDefeat, Watch.lowestHp, Watch.stageAfter);
        EXPECT_TRUE(Watch.gateSeen);
        EXPECT_EQ(Watch.gaugeMax, 28500);
        EXPECT_EQ(Watch.music, 2) << "the fight's own music channel";
        ASSERT_GE(Watch.defeatAt, 0) << "the defeat script began";
        EXPECT_EQ(Watch.lowestHp, 12) << "the blast stopped at 12 hit points, from " << Watch.hpBeforeDefeat;
        EXPECT_GT(Watch.hpBeforeDefeat, 12 + 90) << "more than any other bullet of the raider takes";
        EXPECT_TRUE(Watch.bossStood) << "the raider lands and stands over the player";
        EXPECT_LE(Watch.deathTimerMax, 32) << "the player lies defeated; the retry never comes";
        EXPECT_FALSE(Watch.retried);
        EXPECT_EQ(Watch.stageAfter, 419);
        EXPECT_TRUE(Watch.flagAfter) << "the scripted end is recorded";
    }
}

}  // namespace
