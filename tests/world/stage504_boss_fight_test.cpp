// The stage 504 fight on the demo data through the real game loop, from a
// game started in the arena: the player walks along the row of pedestals on
// the ledge and the bridge's near end (the machine gun and its upgrades,
// life-ups, the rolling dash), the boss gate drops behind him, the giant
// climbs out of the abyss, grips and lifts the bridge and walks its steps
// while its guns, beam and orbs fire. A scripted player who watches the
// screen keeps under the core, fires straight up at it and dashes into it
// whenever his fuel is full, rides out the throws in the middle of the
// bridge, and wins: the core breaks, the giant sinks into the abyss and the
// gate rises, on NORMAL and on HARD.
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
constexpr int KeyJet = 81;
constexpr int BossKind = 30;
constexpr int BridgeKind = 31;
constexpr int GateKind = 32;
constexpr int CoreEntry = 15;           // the core's place in the boss's list B
constexpr double LastPedestalX = 464;   // the rolling dash, at the far end of the row
constexpr double BridgeLeft = 224;     // where he may walk on the bridge
constexpr double BridgeRight = 928;
constexpr double DashReach = 200;      // a dash from here carries him into the core
constexpr int FramesAfterWin = 200;     // time for the gate to rise

struct FightWatch {
    std::vector<int> phases;   // the boss's phases in the order first seen
    int gaugeMax = 0;
    int lowestGauge = 1 << 30;
    int lastHp = -1;
    int hpLost = 0;            // hit points taken by the giant's attacks
    int lowestHp = 1 << 30;
    bool gateSeen = false;
    bool bulletsSeen = false;
    // The scripted player.
    int stageFrame = 0;
    bool armed = false;        // the row of pedestals walked
    int held = 0;              // bit 0 left, 1 right, 2 up, 3 shoot, 4 jet
    int dashes = 0;
    int deaths = 0;
    int bossDyingAt = -1;      // stage frames
    int bossGoneAt = -1;
    int gateOpeningAt = -1;
    bool flagSetWhenOpening = false;
    int hpAtWin = 0;
    int maxHpAtWin = 0;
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

constexpr int Left = 1, Right = 2, Up = 4, Shoot = 8, Jet = 16;

// Walks right along the pedestals, tapping OK for each item's message.
int Arm() {
    if (PlayerX >= LastPedestalX + 8) {
        Watch.armed = true;
        return 0;
    }
    return Right | (Watch.stageFrame / 5 % 2 == 0 ? Shoot : 0);
}

// Keeps under the core and fires up at it; dashes into it on a full tank.
// During the throw (phases 3-7) he stays on the bridge and only steps aside.
int Fight(const Enemy* boss) {
    double targetX = 576;
    const EnemyPart* core = nullptr;
    if (boss != nullptr && boss->state == StateActive && boss->partCountB > CoreEntry && boss->partListB[CoreEntry] >= 0) {
        core = &EnemyPartPool[boss->partListB[CoreEntry]];
        if (core->state != StateActive) core = nullptr;
    }
    const bool walking = boss != nullptr && boss->state == StateActive && boss->phase <= 2;
    if (core != nullptr && walking) targetX = core->x;
    if (!walking) {
        // Holds his fire (a rocket shot down bursts) and steps aside from
        // the rockets that rise toward him.
        const Missile* threat = nullptr;
        for (const Missile& m : MissilePool) {
            if (m.state != StateActive || m.y < PlayerY - 48 || std::fabs(m.x - PlayerX) >= 40) continue;
            if (threat == nullptr || m.y < threat->y) threat = &m;
        }
        if (threat == nullptr) return Up;
        const bool goLeft = threat->x > PlayerX ? PlayerX > BridgeLeft : PlayerX >= BridgeRight;
        return goLeft ? Left : Right;
    }
    const double dx = targetX - PlayerX;
    if (std::fabs(dx) > 12) return (dx < 0 ? Left : Right) | Shoot;
    int keys = Up | Shoot;
    const bool dashReady = HasRolling != 0 && PlayerFuel >= PlayerMaxFuel && PlayerKnockedBack == 0 &&
                           PlayerAimAngle == 768;
    const bool inReach = core != nullptr && std::fabs(core->y - PlayerY) < DashReach;
    if (inReach && walking && core->hitPoints > 0 && dashReady && (Watch.held & Jet) == 0) {
        keys |= Jet;
        ++Watch.dashes;
    }
    return keys;
}

void OnFrame(int) {
    if (StageAssetsLoaded == 0 || CurrentStageId != 504) return;
    ++Watch.stageFrame;
    if (Watch.lastHp >= 0 && PlayerHp < Watch.lastHp) Watch.hpLost += Watch.lastHp - PlayerHp;
    Watch.lastHp = PlayerHp;
    if (PlayerHp < Watch.lowestHp) Watch.lowestHp = PlayerHp;
    if (PlayerDeathTimer == 1) ++Watch.deaths;
    Enemy* boss = scripted::FindEnemyKind(BossKind);
    for (const Enemy& e : EnemyPool) {
        if (e.state == StateFree) continue;
        if (e.kind == GateKind) Watch.gateSeen = true;
        if (e.kind != BossKind || e.state != StateActive) continue;
        if (Watch.phases.empty() || Watch.phases.back() != e.phase) {
            bool seen = false;
            for (int p : Watch.phases) seen = seen || p == e.phase;
            if (!seen) Watch.phases.push_back(e.phase);
        }
    }
    if (BossGaugeMax > 0) Watch.gaugeMax = BossGaugeMax;
    if (BossGaugeHp > 0 && BossGaugeHp < Watch.lowestGauge) Watch.lowestGauge = BossGaugeHp;
    for (const EnemyBullet& b : EnemyBulletPool) Watch.bulletsSeen = Watch.bulletsSeen || b.state != StateFree;

    if (boss != nullptr && boss->state >= StateDying && Watch.bossDyingAt < 0) {
        Watch.bossDyingAt = Watch.stageFrame;
        Watch.hpAtWin = PlayerHp;
        Watch.maxHpAtWin = PlayerMaxHp;
    }
    if (boss == nullptr && Watch.bossDyingAt >= 0 && Watch.bossGoneAt < 0) Watch.bossGoneAt = Watch.stageFrame;
    const Enemy* gate = scripted::FindEnemyKind(GateKind);
    if (gate != nullptr && gate->phase == 1 && Watch.gateOpeningAt < 0) {
        Watch.gateOpeningAt = Watch.stageFrame;
        Watch.flagSetWhenOpening = TestAreaEventFlag(0) != 0;
    }
    if (Watch.gateOpeningAt >= 0 && Watch.stageFrame >= Watch.gateOpeningAt + FramesAfterWin) {
        Hold(0);
        SimulateWindowClose();
        return;
    }
    Hold(Watch.armed ? Fight(boss) : Arm());
}

TEST(Stage504BossFightTest, TheGiantRisesGripsTheBridgeAndWalksAndIsBeatenByAPlayerUnderItsCore) {
    for (short difficulty : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "difficulty " << difficulty);
        ScopedWorkDir dir;
        ASSERT_EQ(WriteDemoData(dir.Path()), 0);
        Watch = FightWatch{};
        HeadlessRun run;
        run.frames = 6000;   // a safety limit: the win closes the window earlier
        run.startStageId = 504;
        run.difficulty = difficulty;
        run.drawPixels = false;
        run.onFrame = OnFrame;
        EXPECT_EQ(RunHeadless(run).exitCode, 0);
        std::printf("difficulty %d: the core broke in stage frame %d, the gate rose in %d; %d of %d hit points left "
                    "(%d taken, lowest %d), %d dashes\n",
                    difficulty, Watch.bossDyingAt, Watch.gateOpeningAt, Watch.hpAtWin, Watch.maxHpAtWin, Watch.hpLost,
                    Watch.lowestHp, Watch.dashes);
        EXPECT_TRUE(Watch.gateSeen) << "the boss gate";
        EXPECT_EQ(Watch.gaugeMax, 32000) << "the core's gauge";
        ASSERT_GE(Watch.phases.size(), 5u);
        EXPECT_EQ(std::vector<int>(Watch.phases.begin(), Watch.phases.begin() + 4), (std::vector<int>{-3, -2, -1, 0}))
            << "climb, grab, lift, then the walk";
        EXPECT_EQ(Watch.phases[4], 1) << "its first step is toward the player, on the left";
        EXPECT_LT(Watch.lowestGauge, 32000) << "the player's shots reach the core";
        EXPECT_GT(Watch.hpLost, 0) << "the giant's attacks reach the player";
        EXPECT_TRUE(Watch.bulletsSeen);
        // The win, by play alone.
        EXPECT_EQ(Watch.deaths, 0);
        EXPECT_GE(Watch.bossDyingAt, 0) << "the core breaks";
        EXPECT_GT(Watch.hpAtWin, 0);
        EXPECT_GT(Watch.bossGoneAt, Watch.bossDyingAt) << "the giant sinks out of the stage";
        EXPECT_GE(Watch.gateOpeningAt, Watch.bossDyingAt) << "the gate rises";
        EXPECT_TRUE(Watch.flagSetWhenOpening) << "the giant recorded as beaten";
    }
}

}  // namespace
