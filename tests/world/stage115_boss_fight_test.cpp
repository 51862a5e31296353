// The stage 115 boss fight on the demo data through the real game loop: the
// gate drops behind the player, the boss drops in from above to its hover
// height, registers its gauge and music and chases him while he holds his
// fire up at it; his shots wear it down.
//
// The fight is won by play from a new game in the hub 102: the player takes
// the pedestals' machine gun and life ups on the upper floor, goes back down
// and right through door 4 into the arena, and there keeps under the boss,
// firing up at it and stepping aside from its volleys, until it falls and is
// recorded as beaten. He wins on NORMAL and on HARD.
#include <gtest/gtest.h>

#include <iterator>

#include "demo_data/demo_files.h"
#include "platform/test_seams.h"
#include "shell/stage_loading.h"
#include "state/input.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/demo_routes.h"
#include "support/headless_runner.h"
#include "support/route_driver.h"
#include "support/scripted_player.h"
#include "support/work_dir.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/weapons.h"

namespace {

constexpr int BossKind = 30;
constexpr int GateKind = 32;
constexpr int KeyUp = 17;
constexpr int KeyShoot = 79;

struct FightWatch {
    int gateClosedAt = -1;
    int gaugeMax = 0;
    bool music = false;
    bool hovered = false;     // it reached its hover height and braked
    bool chased = false;      // it came within 160 px of the player's x
    int lowestBossHp = 1 << 30;
};
FightWatch Watch;

void OnFrame(int) {
    if (StageAssetsLoaded == 0 || CurrentStageId != 115) return;
    const Enemy* boss = scripted::FindEnemyKind(BossKind);
    const Enemy* gate = scripted::FindEnemyKind(GateKind);
    if (gate != nullptr && gate->state == StateActive && gate->phase == 0 && Watch.gateClosedAt < 0) {
        Watch.gateClosedAt = 1;
        InjectKey(KeyUp, true);
        InjectKey(KeyShoot, true);
    }
    if (boss == nullptr || boss->state != StateActive) return;
    Watch.gaugeMax = BossGaugeMax;
    if (BossFightActive == 1) Watch.music = true;
    if (boss->phase == 0 && boss->y >= 544) Watch.hovered = true;
    if (boss->phase == 0 && boss->x - PlayerX < 160 && PlayerX - boss->x < 160) Watch.chased = true;
    if (boss->hitPoints < Watch.lowestBossHp) Watch.lowestBossHp = boss->hitPoints;
}

TEST(Stage115BossFightTest, GateDropInChaseAndShotsThatWearTheBossDown) {
    for (short difficulty : {1, 3}) {
        SCOPED_TRACE(difficulty);
        ScopedWorkDir dir;
        ASSERT_EQ(WriteDemoData(dir.Path()), 0);
        Watch = FightWatch{};
        HeadlessRun run;
        run.frames = 500;
        run.startStageId = 115;
        run.difficulty = difficulty;
        run.drawPixels = false;
        run.onFrame = OnFrame;
        EXPECT_EQ(RunHeadless(run).exitCode, 0);
        ASSERT_GT(Watch.gateClosedAt, 0) << "the gate drops behind the player";
        EXPECT_EQ(Watch.gaugeMax, 14000);
        EXPECT_TRUE(Watch.music);
        EXPECT_TRUE(Watch.hovered);
        EXPECT_TRUE(Watch.chased);
        EXPECT_LT(Watch.lowestBossHp, 14000) << "the player's shots reach it";
    }
}

using A = RouteAction;

const RouteStep Stage115Fight[] = {
    {A::UntilFree},
    {A::Fight},
    {A::Wait, 0, 0, 60},
};
const RoutePlan WinPlans[] = {
    {102, 1, HubToStage115, static_cast<int>(std::size(HubToStage115))},
    {115, 1, Stage115Fight, static_cast<int>(std::size(Stage115Fight))},
};

struct WinWatch {
    int arenaAt = -1;
    short machineGunLevel = -1;
    short maxHpBeforeArena = 0;
    int gateClosedAt = -1;
    int lowestBossHp = 1 << 30;
    int chargesSeen = 0;
    bool charging = false;
    int beatenAt = -1;
    int playerHpAtWin = -1;
    bool closing = false;
};
WinWatch Win;

void OnWinFrame(int frame) {
    RouteFrame(frame);
    if (StageAssetsLoaded == 0 || CurrentStageId != 115) return;
    if (Win.arenaAt < 0) {
        Win.arenaAt = frame;
        Win.machineGunLevel = WeaponLevel[2];
        Win.maxHpBeforeArena = PlayerMaxHp;
    }
    const Enemy* boss = scripted::FindEnemyKind(BossKind);
    const Enemy* gate = scripted::FindEnemyKind(GateKind);
    if (gate != nullptr && gate->state == StateActive && gate->phase == 0 && Win.gateClosedAt < 0) Win.gateClosedAt = frame;
    if (boss != nullptr && boss->state == StateActive) {
        if (boss->hitPoints < Win.lowestBossHp) Win.lowestBossHp = boss->hitPoints;
    }
    if (TestAreaEventFlag(Stage115BossFlag) != 0 && Win.beatenAt < 0) {
        Win.beatenAt = frame;
        Win.playerHpAtWin = PlayerHp;
    }
    if (!Win.closing && (RouteFailedFrame() >= 0 || (Win.beatenAt >= 0 && frame > Win.beatenAt + 60))) {
        Win.closing = true;
        SimulateWindowClose();
    }
}

TEST(Stage115BossFightTest, APlayerFromTheHubWinsTheFightByPlay) {
    for (short difficulty : {1, 2}) {
        SCOPED_TRACE(difficulty);
        ScopedWorkDir dir;
        ASSERT_EQ(WriteDemoData(dir.Path()), 0);
        Win = WinWatch{};
        BeginRoute(WinPlans, static_cast<int>(std::size(WinPlans)), true);
        HeadlessRun run;
        run.frames = 9000;
        run.startStageId = 102;
        run.difficulty = difficulty;
        run.drawPixels = false;
        run.onFrame = OnWinFrame;
        EXPECT_EQ(RunHeadless(run).exitCode, 0);

        EXPECT_EQ(RouteFailedFrame(), -1) << RouteFailure() << " (QUELVARIS_ROUTE_TRACE=1 shows the walk)";
        ASSERT_GT(Win.arenaAt, 0) << "through door 4 into the arena";
        EXPECT_EQ(Win.machineGunLevel, 2) << "the machine gun taken three times on the way";
        EXPECT_EQ(Win.maxHpBeforeArena, 480) << "three life ups on the way";
        ASSERT_GT(Win.gateClosedAt, Win.arenaAt) << "the gate drops behind the player";
        EXPECT_GT(Win.beatenAt, Win.gateClosedAt) << "lowest boss hit points " << Win.lowestBossHp;
        EXPECT_GT(Win.playerHpAtWin, 0);
    }
}

}  // namespace
