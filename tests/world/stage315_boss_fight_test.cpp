// The stage 315 fight on the demo data through the real game loop, from a
// game started in the arena: the player walks along the row of pedestals
// (the machine gun and its upgrades, life-ups), the boss gate drops behind
// him, the fortress flies in from the right, opens its core and attacks. A
// scripted player keeps his distance left of it, facing it with the fire
// held, and jumps so that his shots reach the core; he jumps the ram as it
// charges. On NORMAL and on HARD his shots wear the core down and the
// fortress's attacks reach him. (This script does not yet win the fight.)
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
constexpr int KeyUp = 17;
constexpr int KeyRight = 32;
constexpr int KeyShoot = 79;
constexpr int KeyJump = 80;
constexpr int KeyJet = 81;
constexpr int BossKind = 30;
constexpr int BlockKind = 31;
constexpr int GateKind = 32;
constexpr int ElevatorKind = 33;
constexpr double LastPedestalX = 15 * 32 + 16;
constexpr double StandX = 540;       // where he waits for the fortress
constexpr double DistanceX = 300;    // how far left of the fortress he keeps
constexpr double RamJumpX = 90;      // how close the ram's tip comes before he jumps it
constexpr int FramesAfterWin = 300;  // time for the gate to rise and the elevator to come up

struct FightWatch {
    std::vector<int> attacks;   // the fortress's attacks in order
    int lastAttack = 0;
    int gaugeMax = 0;
    int lowestGauge = 1 << 30;
    int lastHp = -1;
    int hpLost = 0;
    int lowestHp = 1 << 30;
    bool gateSeen = false;
    int blocksAtStart = -1;
    int blocksLeft = 0;
    int stageFrame = 0;
    bool armed = false;
    int held = 0;
    int deaths = 0;
    int coreOpenAt = -1;
    int bossDyingAt = -1;
    int bossGoneAt = -1;
    int gateOpeningAt = -1;
    bool flagSetWhenOpening = false;
    int hpAtWin = 0;
    double elevatorY = 0;
    short elevatorPhase = -9;
};
FightWatch Watch;

int CountKind(int kind) {
    int n = 0;
    for (const Enemy& e : EnemyPool) n += e.state != StateFree && e.kind == kind ? 1 : 0;
    return n;
}

void Hold(int keys) {
    static constexpr int Codes[] = {KeyLeft, KeyRight, KeyUp, KeyShoot, KeyJet, KeyJump};
    for (int i = 0; i < 6; ++i) {
        const bool want = (keys >> i & 1) != 0;
        if (want != ((Watch.held >> i & 1) != 0)) InjectKey(Codes[i], want);
    }
    Watch.held = keys;
}

constexpr int Left = 1, Right = 2, Up = 4, Shoot = 8, Jet = 16, Jump = 32;

// Walks right along the pedestals, tapping OK for each item's message.
int Arm() {
    if (PlayerX >= LastPedestalX + 8) {
        Watch.armed = true;
        return 0;
    }
    return Right | (Watch.stageFrame / 5 % 2 == 0 ? Shoot : 0);
}

int WalkTo(double x, int extra) {
    const double dx = x - PlayerX;
    if (std::fabs(dx) > 8) return (dx < 0 ? Left : Right) | extra;
    return extra;
}

// Keeps a distance left of the fortress, facing it with the fire held, and
// jumps whenever he stands: at the top of each jump his shots reach the
// core. While the ram charges he jumps as its tip comes close.
int Fight(const Enemy* boss) {
    if (boss == nullptr || boss->state != StateActive) return WalkTo(StandX, 0);
    if (PlayerFacing != 3) return Right;
    int keys = Shoot;
    if (boss->phase == 5) {
        const EnemyPart* ram = boss->partCountB > 10 ? &EnemyPartPool[boss->partListB[10]] : nullptr;
        if (ram != nullptr && ram->x - PlayerX < RamJumpX && ram->x > PlayerX - 32 && PlayerAirState == 0) keys |= Jump;
        return keys;
    }
    if (PlayerAirState == 0 && Watch.stageFrame % 4 == 0) keys |= Jump;
    const double dx = boss->x - DistanceX - PlayerX;
    if (std::fabs(dx) > 24 && PlayerAirState == 0) keys |= dx < 0 ? 0 : Right;
    return keys;
}

void OnFrame(int) {
    if (StageAssetsLoaded == 0 || CurrentStageId != 315) return;
    ++Watch.stageFrame;
    if (Watch.lastHp >= 0 && PlayerHp < Watch.lastHp) Watch.hpLost += Watch.lastHp - PlayerHp;
    Watch.lastHp = PlayerHp;
    if (PlayerHp < Watch.lowestHp) Watch.lowestHp = PlayerHp;
    if (PlayerDeathTimer == 1) ++Watch.deaths;
    Enemy* boss = scripted::FindEnemyKind(BossKind);
    if (scripted::FindEnemyKind(GateKind) != nullptr) Watch.gateSeen = true;
    if (Watch.blocksAtStart < 0 && boss != nullptr) Watch.blocksAtStart = CountKind(BlockKind);
    Watch.blocksLeft = CountKind(BlockKind);
    if (boss != nullptr && boss->state == StateActive) {
        if (boss->timer2 != 0 && boss->timer2 != Watch.lastAttack) Watch.attacks.push_back(boss->timer2);
        Watch.lastAttack = boss->timer2;
        if (BossGaugeHp > 0 && Watch.coreOpenAt < 0) Watch.coreOpenAt = Watch.stageFrame;
    }
    if (BossGaugeMax > 0) Watch.gaugeMax = BossGaugeMax;
    if (BossGaugeHp > 0 && BossGaugeHp < Watch.lowestGauge) Watch.lowestGauge = BossGaugeHp;
    if (boss != nullptr && boss->state >= StateDying && Watch.bossDyingAt < 0) {
        Watch.bossDyingAt = Watch.stageFrame;
        Watch.hpAtWin = PlayerHp;
    }
    if (boss == nullptr && Watch.bossDyingAt >= 0 && Watch.bossGoneAt < 0) Watch.bossGoneAt = Watch.stageFrame;
    const Enemy* gate = scripted::FindEnemyKind(GateKind);
    if (gate != nullptr && gate->phase == 1 && Watch.gateOpeningAt < 0) {
        Watch.gateOpeningAt = Watch.stageFrame;
        Watch.flagSetWhenOpening = TestAreaEventFlag(8) != 0;
    }
    if (const Enemy* lift = scripted::FindEnemyKind(ElevatorKind)) {
        Watch.elevatorY = lift->y;
        Watch.elevatorPhase = lift->phase;
    }
    if (Watch.gateOpeningAt >= 0 && Watch.stageFrame >= Watch.gateOpeningAt + FramesAfterWin) {
        Hold(0);
        SimulateWindowClose();
        return;
    }
    Hold(Watch.armed ? Fight(boss) : Arm());
}

TEST(Stage315BossFightTest, TheFortressFliesInOpensItsCoreAndAttacksAPlayerWhoWearsTheCoreDown) {
    for (short difficulty : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "difficulty " << difficulty);
        ScopedWorkDir dir;
        ASSERT_EQ(WriteDemoData(dir.Path()), 0);
        Watch = FightWatch{};
        HeadlessRun run;
        run.frames = 1800;
        run.startStageId = 315;
        run.difficulty = difficulty;
        run.drawPixels = false;
        run.onFrame = OnFrame;
        EXPECT_EQ(RunHeadless(run).exitCode, 0);
        std::printf("difficulty %d: core open in stage frame %d, gauge down to %d, %d hit points taken (lowest %d), "
                    "%zu attacks\n",
                    difficulty, Watch.coreOpenAt, Watch.lowestGauge, Watch.hpLost, Watch.lowestHp, Watch.attacks.size());
        EXPECT_TRUE(Watch.gateSeen) << "the boss gate";
        EXPECT_EQ(Watch.blocksAtStart, 20) << "the wall of blocks";
        EXPECT_EQ(Watch.gaugeMax, 18000) << "the core's gauge";
        EXPECT_GT(Watch.coreOpenAt, 0) << "the core opens after the entry";
        EXPECT_LT(Watch.lowestGauge, 18000 - 1000) << "the player's shots reach the core";
        EXPECT_GT(Watch.hpLost, 0) << "the fortress's attacks reach the player";
        ASSERT_GE(Watch.attacks.size(), 3u);
        const std::vector<int> first = difficulty == 1 ? std::vector<int>{1, 5, 3} : std::vector<int>{1, 3, 2};
        EXPECT_EQ(std::vector<int>(Watch.attacks.begin(), Watch.attacks.begin() + 3), first)
            << "the difficulty's table";
        EXPECT_EQ(Watch.deaths, 0);
    }
}

}  // namespace
