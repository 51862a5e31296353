// The stage 10 boss fight on the demo data through the real game loop: the
// gate shuts the shaft behind the player, the boss descends and registers
// the core's gauge, a scripted player walks under its pieces and shoots the
// left shoulder cannon, the right one and, once the boss has slammed the
// first slab away, the core, one after another;
// the boss falls through the remaining floor slabs to the bottom of the
// shaft, fades, and the gate rises with the boss recorded as beaten; the
// player, left at the bottom of the shaft, walks out through its door there
// into stage 15.
#include <gtest/gtest.h>

#include "demo_data/demo_files.h"
#include "platform/test_seams.h"
#include "shell/stage_loading.h"
#include "state/input.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/scripted_player.h"
#include "support/work_dir.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int BossKind = 30;
constexpr int SlabKind = 31;
constexpr int GateKind = 32;
constexpr int KeyLeft = 30;
constexpr int KeyRight = 32;
constexpr int KeyUp = 17;
constexpr int KeyShoot = 79;
// The cannons start with 3900 hit points and the core with 11000; the fight
// is cut short to these, so the scripted shots finish each within a few
// hundred frames.
constexpr int CannonHitPointsLeft = 60;
constexpr int CoreHitPointsLeft = 120;

enum class Step { Arrive, Fight, Leave };

struct FightWatch {
    Step step = Step::Arrive;
    int stageFrame = 0;
    int gateClosedAt = -1;
    int slabsAtStart = 0;
    int gaugeMax = 0;
    bool gaugeShown = false;
    int leftCannonAt = -1;    // stage frame in which each piece was destroyed
    int rightCannonAt = -1;
    int coreAt = -1;
    bool bossDyingBeforeCore = false;
    int slabsSlammed = 0;     // StageWork[0] - 1 when the core was destroyed
    int slabsBroken = 0;      // StageWork[0] - 1 when the boss reached the bottom
    double bottomY = 0;
    int fadeAt = -1;
    int bossGoneAt = -1;
    int counterAfterEnd = -1;
    int gateOpeningAt = -1;
    bool flagSetWhenOpening = false;
    int held = 0;             // the keys held: bit 0 left, bit 1 right
    double leftFromY = 0;     // where he set off for the way out
    short nextStage = 0;      // the stage he walked out into
};
FightWatch Watch;

int CountKind(int kind) {
    int n = 0;
    for (const Enemy& e : EnemyPool) n += e.state != StateFree && e.kind == kind ? 1 : 0;
    return n;
}

void Hold(bool left, bool right) {
    const int held = (left ? 1 : 0) | (right ? 2 : 0);
    if (held == Watch.held) return;
    Watch.held = held;
    InjectKey(KeyLeft, left);
    InjectKey(KeyRight, right);
}

EnemyPart* BodyPiece(const Enemy* boss, int entry) {
    if (entry >= boss->partCountB || boss->partListB[entry] < 0) return nullptr;
    return &EnemyPartPool[boss->partListB[entry]];
}

// Walks under the piece it shoots at, up and fire held throughout.
void Fight(Enemy* boss) {
    EnemyPart* left = BodyPiece(boss, 2);
    EnemyPart* right = BodyPiece(boss, 3);
    EnemyPart* core = BodyPiece(boss, 0);
    if (left != nullptr && left->state > StateActive && Watch.leftCannonAt < 0) Watch.leftCannonAt = Watch.stageFrame;
    if (right != nullptr && right->state > StateActive && Watch.rightCannonAt < 0) Watch.rightCannonAt = Watch.stageFrame;
    EnemyPart* target = nullptr;
    if (left != nullptr && left->state == StateActive) {
        target = left;
    } else if (right != nullptr && right->state == StateActive) {
        target = right;
    } else if (core != nullptr && core->state == StateActive && boss->timer4 < 640 && boss->phase == 0) {
        target = core;   // once the boss has slammed a slab away
    }
    if (target == nullptr) {
        Hold(false, false);
        return;
    }
    if (target == core) {
        if (core->hitPoints > CoreHitPointsLeft) core->hitPoints = CoreHitPointsLeft;
    } else if (target->hitPoints > CannonHitPointsLeft) {
        target->hitPoints = CannonHitPointsLeft;
    }
    const double dx = target->x - PlayerX;
    Hold(dx < -12, dx > 12);
}

void OnFrame(int) {
    if (StageAssetsLoaded != 0 && CurrentStageId != 10 && Watch.step == Step::Leave && Watch.nextStage == 0) {
        Watch.nextStage = CurrentStageId;
    }
    if (StageAssetsLoaded == 0 || CurrentStageId != 10) return;
    ++Watch.stageFrame;
    // Keep the player alive, so that the fight does not depend on how hard the pieces hit.
    if (PlayerHp > 0) PlayerHp = PlayerMaxHp;
    Enemy* boss = scripted::FindEnemyKind(BossKind);
    const Enemy* gate = scripted::FindEnemyKind(GateKind);
    if (gate != nullptr && gate->state == StateActive && gate->phase == 0 && Watch.gateClosedAt < 0) {
        Watch.gateClosedAt = Watch.stageFrame;
        Watch.slabsAtStart = CountKind(SlabKind);
    }
    if (gate != nullptr && gate->phase == 1 && Watch.gateOpeningAt < 0) {
        Watch.gateOpeningAt = Watch.stageFrame;
        Watch.flagSetWhenOpening = TestAreaEventFlag(5) != 0;
    }
    if (boss != nullptr && boss->state == StateActive) {
        Watch.gaugeMax = BossGaugeMax;
        if (BossGaugeHp > 0) Watch.gaugeShown = true;
    }
    if (boss != nullptr && boss->state >= StateDying && Watch.coreAt < 0) {
        Watch.coreAt = Watch.stageFrame;
        Watch.bossDyingBeforeCore = Watch.rightCannonAt < 0 || Watch.leftCannonAt < 0;
        Watch.slabsSlammed = StageWork[0] - 1;
    }
    if (boss != nullptr && boss->state == 5 && Watch.fadeAt < 0) {
        Watch.fadeAt = Watch.stageFrame;
        Watch.slabsBroken = StageWork[0] - 1;
        Watch.bottomY = boss->y;
    }
    if (Watch.fadeAt >= 0 && boss == nullptr && Watch.bossGoneAt < 0) {
        Watch.bossGoneAt = Watch.stageFrame;
        Watch.counterAfterEnd = BossCounter;
    }
    switch (Watch.step) {
    case Step::Arrive:
        if (Watch.gateClosedAt >= 0) {
            Watch.step = Step::Fight;
            InjectKey(KeyUp, true);
            InjectKey(KeyShoot, true);
        }
        break;
    case Step::Fight:
        if (boss != nullptr && boss->state == StateActive) Fight(boss);
        if (boss == nullptr || boss->state != StateActive) Hold(false, false);
        if (Watch.gateOpeningAt >= 0 && Watch.bossGoneAt >= 0 && PlayerAirState == 0) {
            // Out the way the shaft leaves open: its door at the bottom left.
            Watch.step = Step::Leave;
            Watch.leftFromY = PlayerY;
            InjectKey(KeyUp, false);
            InjectKey(KeyShoot, false);
            Hold(true, false);
        }
        break;
    case Step::Leave:
        // Fire tapped on the way, so that the message of the life-up on the
        // pedestal by the door is closed and lets him walk on.
        InjectKey(KeyShoot, Watch.stageFrame / 5 % 2 == 0);
        break;
    default:
        break;
    }
}

TEST(Stage10BossFightTest, ThePiecesFallOneByOneTheBossFallsThroughTheSlabsAndTheGateOpens) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    Watch = FightWatch{};
    HeadlessRun run;
    run.frames = 2500;
    run.startStageId = 10;
    run.difficulty = 1;
    run.onFrame = OnFrame;
    EXPECT_EQ(RunHeadless(run).exitCode, 0);

    ASSERT_GT(Watch.gateClosedAt, 0) << "the gate shuts the shaft";
    EXPECT_EQ(Watch.slabsAtStart, 4);
    EXPECT_EQ(Watch.gaugeMax, 11000) << "the core brings the gauge";
    EXPECT_TRUE(Watch.gaugeShown);
    // The pieces one by one: the left cannon, the right one, then the core.
    ASSERT_GT(Watch.leftCannonAt, Watch.gateClosedAt);
    ASSERT_GT(Watch.rightCannonAt, Watch.leftCannonAt);
    ASSERT_GT(Watch.coreAt, Watch.rightCannonAt);
    EXPECT_FALSE(Watch.bossDyingBeforeCore);
    EXPECT_EQ(Watch.slabsSlammed, 1) << "the first attack broke the first slab";
    // The dying boss breaks every remaining slab and comes to rest on the bottom.
    ASSERT_GT(Watch.fadeAt, Watch.coreAt);
    EXPECT_EQ(Watch.slabsBroken, 4);
    EXPECT_NEAR(Watch.bottomY + 32, 2784, 8);
    ASSERT_GT(Watch.bossGoneAt, Watch.fadeAt);
    EXPECT_EQ(Watch.counterAfterEnd, 1);
    // The gate rises as the boss is counted out, with the boss recorded as beaten.
    ASSERT_GE(Watch.gateOpeningAt, Watch.fadeAt);
    EXPECT_LE(Watch.gateOpeningAt, Watch.bossGoneAt);
    EXPECT_TRUE(Watch.flagSetWhenOpening);
    // The way out from the bottom.
    EXPECT_GT(Watch.leftFromY, 2600) << "the player is at the bottom of the shaft";
    EXPECT_EQ(Watch.nextStage, 15) << "its bottom door leads back to stage 15";
}

}  // namespace
