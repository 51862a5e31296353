// The stage 207 serpent fight on the demo data through the real game loop:
// the player arrives on the left shelf, the gates close, he takes the machine
// gun and the life-up from the armoury and holds the shelf's edge, firing
// across the pool at the serpent as it rises and leaps through his line of
// fire, jumping over the fires that run along the shelf, until it sinks
// beaten; the gates open and the platforms rise.
#include <gtest/gtest.h>

#include <cmath>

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
#include "world/weapons.h"

namespace {

constexpr int KeyLeft = 30;
constexpr int KeyRight = 32;
constexpr int KeyShoot = 79;
constexpr int KeyJump = 80;
constexpr int BossKind = 30;
constexpr int PlatformKind = 31;
constexpr int GateKind = 32;
constexpr double ArmouryX = 110;   // left of the pedestals
constexpr double EdgeX = 196;      // the shelf ends at 224

constexpr int Left = 1, Right = 2, Shoot = 4, Jump = 8;

struct FightWatch {
    int stageFrame = 0;
    int held = 0;
    bool armed = false;
    int gaugeMax = 0;
    bool music = false;
    int leaps = 0, rises = 0;
    short lastPhase = -2;
    int deaths = 0;
    int lowestHp = 1 << 30;
    int bossDyingAt = -1;
    int bossGoneAt = -1;
    bool counterAtOne = false;
    bool flagSet = false;
    bool platformsDown = false;
    bool platformsBackUp = false;
};
FightWatch Watch;

Enemy* FindKind(int kind) {
    for (Enemy& e : EnemyPool) {
        if (e.state != StateFree && e.kind == kind) return &e;
    }
    return nullptr;
}

void Hold(int keys) {
    static constexpr int Codes[] = {KeyLeft, KeyRight, KeyShoot, KeyJump};
    for (int i = 0; i < 4; ++i) {
        const bool want = (keys >> i & 1) != 0;
        if (want != ((Watch.held >> i & 1) != 0)) InjectKey(Codes[i], want);
    }
    Watch.held = keys;
}

// Walks left over the pedestals, tapping OK for each item's message, then back.
int Arm() {
    if (PlayerX > ArmouryX) return Left | (Watch.stageFrame / 5 % 2 == 0 ? Shoot : 0);
    Watch.armed = true;
    return 0;
}

// A fire on the shelf coming at him: jump.
bool FireComing() {
    for (const EnemyBullet& b : EnemyBulletPool) {
        if (b.state != StateActive || (b.kind != 21 && b.kind != 22 && b.kind != 20)) continue;
        if (std::fabs(b.x - PlayerX) < 56 && std::fabs(b.y - PlayerY) < 80) return true;
    }
    return false;
}

int Fight() {
    const double dx = EdgeX - PlayerX;
    if (std::fabs(dx) > 8) return (dx < 0 ? Left : Right) | Shoot;
    int keys = Shoot;
    if (PlayerFacing == 0) keys |= Right;
    if (FireComing() && PlayerAirState == 0 && Watch.stageFrame % 2 == 0) keys |= Jump;
    return keys;
}

void OnFrame(int) {
    if (StageAssetsLoaded == 0 || CurrentStageId != 207) return;
    ++Watch.stageFrame;
    if (PlayerHp < Watch.lowestHp) Watch.lowestHp = PlayerHp;
    if (PlayerDeathTimer == 1) ++Watch.deaths;
    const Enemy* boss = FindKind(BossKind);
    if (boss != nullptr && boss->state == StateActive) {
        Watch.gaugeMax = BossGaugeMax;
        if (BossFightActive == 1) Watch.music = true;
        if (boss->phase != Watch.lastPhase) {
            if (boss->phase == 1) ++Watch.leaps;
            if (boss->phase == 3) ++Watch.rises;
            Watch.lastPhase = boss->phase;
        }
    }
    if (boss != nullptr && boss->state >= StateDying && Watch.bossDyingAt < 0) Watch.bossDyingAt = Watch.stageFrame;
    if (boss == nullptr && Watch.bossDyingAt >= 0 && Watch.bossGoneAt < 0) Watch.bossGoneAt = Watch.stageFrame;
    if (Watch.bossGoneAt >= 0 && BossCounter == 1) Watch.counterAtOne = true;
    if (TestAreaEventFlag(7) != 0) Watch.flagSet = true;
    const Enemy* platform = FindKind(PlatformKind);
    if (platform != nullptr) {
        if (platform->phase == 2 && platform->y == platform->work0) Watch.platformsDown = true;
        if (Watch.platformsDown && Watch.bossGoneAt >= 0 && platform->y == platform->work1) Watch.platformsBackUp = true;
    }
    if (ScriptedInputMode != 0) return;
    if (Watch.bossGoneAt >= 0) {
        Hold(0);
        return;
    }
    Hold(Watch.armed ? Fight() : Arm());
}

TEST(Stage207BossFightTest, TheSerpentIsBeatenFromTheShelfByPlay) {
    for (short difficulty : {1, 3}) {
        SCOPED_TRACE(difficulty);
        ScopedWorkDir dir;
        ASSERT_EQ(WriteDemoData(dir.Path()), 0);
        Watch = FightWatch{};
        HeadlessRun run;
        run.frames = 2800;
        run.startStageId = 207;
        run.difficulty = difficulty;
        run.drawPixels = false;
        run.onFrame = OnFrame;
        EXPECT_EQ(RunHeadless(run).exitCode, 0);
        EXPECT_TRUE(Watch.armed);
        EXPECT_EQ(Watch.gaugeMax, 13000);
        EXPECT_TRUE(Watch.music);
        EXPECT_GT(Watch.leaps, 0);
        EXPECT_GT(Watch.rises, 0);
        EXPECT_TRUE(Watch.platformsDown) << "the platforms sank while it lived";
        ASSERT_GT(Watch.bossDyingAt, 0) << "beaten by the player's shots";
        ASSERT_GT(Watch.bossGoneAt, Watch.bossDyingAt) << "it sinks before it is gone";
        EXPECT_TRUE(Watch.counterAtOne);
        EXPECT_TRUE(Watch.flagSet) << "the gates open and keep it away";
        EXPECT_TRUE(Watch.platformsBackUp);
        EXPECT_EQ(Watch.deaths, 0);
        EXPECT_GT(Watch.lowestHp, 0);
        const Enemy* gate = FindKind(GateKind);
        EXPECT_NE(gate, nullptr);
    }
}

}  // namespace
