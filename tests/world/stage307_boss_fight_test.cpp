// The stage 307 fight on the demo data through the real game loop, from a
// game started in the arena: the player walks along the pedestals (the
// machine gun and its upgrades, life-ups), the gate drops behind him, the
// platform sinks, and the walker keeps its distance, sweeps its twin gun,
// rolls grenades, lobs mortar volleys and jumps across the arena. A scripted
// player who fires at it from the left end, jumps its grenades and walks out
// of its landing wins: the walker falls, bursts and pays out, the gate rises
// and the platform comes back up, on NORMAL and on HARD.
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
#include "world/items.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int KeyLeft = 30;
constexpr int KeyRight = 32;
constexpr int KeyShoot = 79;
constexpr int KeyJump = 80;
constexpr int BossKind = 30;
constexpr int PlatformKind = 31;
constexpr int GateKind = 32;
constexpr int GrenadeKind = 20;
constexpr double LastPedestalX = 18 * 32 + 16;
constexpr double HoldX = 96;           // where he stands to fire, clear of the blasts at x 304
constexpr int FramesAfterWin = 240;    // time for the gate and the platform to rise

constexpr int Left = 1, Right = 2, Shoot = 4, Jump = 8;

struct FightWatch {
    std::vector<int> phases;   // the boss's phases in the order first seen
    int gaugeMax = 0;
    int lowestGauge = 1 << 30;
    int lastHp = -1;
    int hpLost = 0;
    int deaths = 0;
    int held = 0;
    int stageFrame = 0;
    bool armed = false;
    bool gatesSeen = false;
    bool bulletKindSeen[26] = {};
    bool platformSank = false;
    double platformTopY = 0.0;
    bool platformBackUp = false;
    int bossDyingAt = -1;
    int bossGoneAt = -1;
    int gateOpeningAt = -1;
    bool flagSetWhenOpening = false;
    int itemsAtWin = 0;
    int hpAtWin = 0;
    int maxHpAtWin = 0;
};
FightWatch Watch;

void Hold(int keys) {
    static constexpr int Codes[] = {KeyLeft, KeyRight, KeyShoot, KeyJump};
    for (int i = 0; i < 4; ++i) {
        const bool want = (keys >> i & 1) != 0;
        if (want != ((Watch.held >> i & 1) != 0)) InjectKey(Codes[i], want);
    }
    Watch.held = keys;
}

// Walks right along the pedestals, tapping OK for each item's message.
int Arm() {
    if (PlayerX >= LastPedestalX + 8) {
        Watch.armed = true;
        return 0;
    }
    return Right | (Watch.stageFrame / 5 % 2 == 0 ? Shoot : 0);
}

// At the left end, facing right, firing; jumps over a grenade rolling in.
int Fight() {
    const double holdX = HoldX;
    int keys = Shoot;
    if (PlayerX > holdX + 8) keys = Left;
    else if (PlayerX < holdX - 8 || PlayerFacing != 3) keys |= Right;
    for (const EnemyBullet& b : EnemyBulletPool) {
        if (b.state != StateActive || b.kind != GrenadeKind) continue;
        if (b.x > PlayerX && b.x - PlayerX < 72 && std::fabs(b.y - PlayerY) < 48 && PlayerAirState == 0) keys |= Jump;
    }
    return keys;
}

void OnFrame(int) {
    if (StageAssetsLoaded == 0 || CurrentStageId != 307) return;
    ++Watch.stageFrame;
    if (Watch.lastHp >= 0 && PlayerHp < Watch.lastHp) Watch.hpLost += Watch.lastHp - PlayerHp;
    Watch.lastHp = PlayerHp;
    if (PlayerDeathTimer == 1) ++Watch.deaths;
    Enemy* boss = scripted::FindEnemyKind(BossKind);
    if (scripted::FindEnemyKind(GateKind) != nullptr) Watch.gatesSeen = true;
    for (const EnemyBullet& b : EnemyBulletPool)
        if (b.state != StateFree && b.kind >= 0 && b.kind < 26) Watch.bulletKindSeen[b.kind] = true;
    if (boss != nullptr && boss->state == StateActive) {
        bool seen = false;
        for (int p : Watch.phases) seen = seen || p == boss->phase;
        if (!seen) Watch.phases.push_back(boss->phase);
    }
    if (const Enemy* platform = scripted::FindEnemyKind(PlatformKind)) {
        if (Watch.platformTopY == 0.0) Watch.platformTopY = platform->y;
        if (platform->y >= Watch.platformTopY + 288.0) Watch.platformSank = true;
        if (Watch.platformSank && platform->y == Watch.platformTopY) Watch.platformBackUp = true;
    }
    if (BossGaugeMax > 0) Watch.gaugeMax = BossGaugeMax;
    if (BossGaugeHp > 0 && BossGaugeHp < Watch.lowestGauge) Watch.lowestGauge = BossGaugeHp;
    if (boss != nullptr && boss->state >= StateDying && Watch.bossDyingAt < 0) {
        Watch.bossDyingAt = Watch.stageFrame;
        Watch.hpAtWin = PlayerHp;
        Watch.maxHpAtWin = PlayerMaxHp;
    }
    if (boss == nullptr && Watch.bossDyingAt >= 0 && Watch.bossGoneAt < 0) {
        Watch.bossGoneAt = Watch.stageFrame;
        for (const Item& it : ItemPool) Watch.itemsAtWin += it.state != StateFree ? 1 : 0;
    }
    for (const Enemy& e : EnemyPool) {
        if (e.state == StateFree || e.kind != GateKind || e.phase != 1 || Watch.gateOpeningAt >= 0) continue;
        Watch.gateOpeningAt = Watch.stageFrame;
        Watch.flagSetWhenOpening = TestAreaEventFlag(2) != 0;
    }
    if (Watch.gateOpeningAt >= 0 && Watch.stageFrame >= Watch.gateOpeningAt + FramesAfterWin) {
        Hold(0);
        SimulateWindowClose();
        return;
    }
    Hold(Watch.armed ? Fight() : Arm());
}

TEST(Stage307BossFightTest, TheWalkerIsBeatenByAPlayerFiringFromTheArenasLeftEnd) {
    for (short difficulty : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "difficulty " << difficulty);
        ScopedWorkDir dir;
        ASSERT_EQ(WriteDemoData(dir.Path()), 0);
        Watch = FightWatch{};
        HeadlessRun run;
        run.frames = 9000;   // a safety limit: the win closes the window earlier
        run.startStageId = 307;
        run.difficulty = difficulty;
        run.drawPixels = false;
        run.onFrame = OnFrame;
        EXPECT_EQ(RunHeadless(run).exitCode, 0);
        std::printf("difficulty %d: the walker fell in stage frame %d, the gate rose in %d; %d of %d hit points left "
                    "(%d taken), lowest gauge %d\n",
                    difficulty, Watch.bossDyingAt, Watch.gateOpeningAt, Watch.hpAtWin, Watch.maxHpAtWin, Watch.hpLost,
                    Watch.lowestGauge);
        EXPECT_TRUE(Watch.gatesSeen) << "the boss gates";
        EXPECT_EQ(Watch.gaugeMax, 22400);
        EXPECT_TRUE(Watch.platformSank) << "the platform sinks as the fight begins";
        ASSERT_GE(Watch.phases.size(), 4u);
        EXPECT_EQ(Watch.phases[0], 0) << "it walks first";
        EXPECT_EQ(Watch.phases[1], difficulty >= 2 ? 1 : 2) << "then its first attack";
        // Grenades with their trails, mortar shells, guided shells and their blasts; the twin gun
        // opens the fight on HARD, while on NORMAL a player who keeps away never meets it.
        for (int kind : {20, 21, 22, 23, 24}) EXPECT_TRUE(Watch.bulletKindSeen[kind]) << "bullet kind " << kind;
        EXPECT_EQ(Watch.bulletKindSeen[3], difficulty >= 2) << "twin gun shots";
        // The win, by play alone.
        EXPECT_EQ(Watch.deaths, 0);
        ASSERT_GE(Watch.bossDyingAt, 0) << "the walker falls";
        EXPECT_GT(Watch.hpAtWin, 0);
        EXPECT_GT(Watch.bossGoneAt, Watch.bossDyingAt);
        EXPECT_GE(Watch.itemsAtWin, 6) << "the boss reward";
        EXPECT_GE(Watch.gateOpeningAt, Watch.bossDyingAt) << "the gate rises";
        EXPECT_TRUE(Watch.flagSetWhenOpening) << "the walker recorded as beaten";
        EXPECT_TRUE(Watch.platformBackUp) << "the platform rises again";
    }
}

}  // namespace
