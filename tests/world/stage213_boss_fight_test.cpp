// The stage 213 boss fight on the demo data through the real game loop, won
// by play from the stage's start: the gate drops behind the player with his
// input held, he walks along the armoury's pedestals (the machine gun five
// times, five life-ups), closing each item's message with the shoot key,
// then stands under the hovering machine firing up at it. A hop bomb that
// comes at him along the floor he turns to and shoots crouched. The machine
// falls and bursts, the arena opens, the gate rises and the boss is recorded
// as beaten. He wins on NORMAL and on INSANE, where the cannon fires too.
#include <gtest/gtest.h>

#include "demo_data/demo_files.h"
#include "platform/test_seams.h"
#include "shell/stage_loading.h"
#include "state/input.h"
#include "state/message_text.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/work_dir.h"
#include "world/camera.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int BossKind = 30;
constexpr int GateKind = 32;
constexpr int HopBombKind = 5;
constexpr int CannonShotKind = 10;
constexpr int SeekerKind = 20;
constexpr int ArmShotKind = 1;
constexpr short BossFlag = 8;
constexpr int KeyShoot = 79;
constexpr int KeyLeft = 30;
constexpr int KeyRight = 32;
constexpr int KeyUp = 17;
constexpr int KeyDown = 31;

struct WinWatch {
    int frame = 0;             // frames of stage 213
    int scriptedFrames = 0;    // with the player's input held
    int gateClosedAt = -1;
    int held = 0;              // bit 0 left, bit 1 right
    int messageAt = -100;
    bool armed = false;
    short maxHpArmed = 0;
    short machineGunLevel = -1;
    int gaugeMax = 0;
    bool music = false;
    bool seekers = false, armShots = false, cannonShots = false;
    int lowestBossHp = 1 << 30;
    int bossDyingAt = -1;
    int bossGoneAt = -1;
    bool flagWhenGone = false;
    int counterWhenGone = -1;
    double limitTargetWhenGone = -1;
    int gateOpeningAt = -1;
    int playerHpAtWin = -1;
    bool died = false;
    bool left = false;
};
WinWatch Win;

Enemy* FindKind(int kind) {
    for (Enemy& e : EnemyPool) {
        if (e.state != StateFree && e.kind == kind && e.slot >= EnemyBandStart[1] && e.slot < EnemyBandEnd[1]) return &e;
    }
    return nullptr;
}

void Hold(bool left, bool right) {
    const int held = (left ? 1 : 0) | (right ? 2 : 0);
    if (held == Win.held) return;
    Win.held = held;
    InjectKey(KeyLeft, left);
    InjectKey(KeyRight, right);
}

void Play() {
    if (MessageWindowOpen != 0) {
        InjectKey(KeyShoot, (Win.frame / 2) % 2 == 0);
        Hold(false, false);
        Win.messageAt = Win.frame;
        return;
    }
    // A fresh press of the shoot key once the message has gone.
    InjectKey(KeyShoot, Win.frame - Win.messageAt > 4);
    if (!Win.armed) {
        InjectKey(KeyUp, true);
        Hold(false, true);   // along the pedestals
        if (PlayerX >= 780) {
            Win.armed = true;
            Win.maxHpArmed = PlayerMaxHp;
            Win.machineGunLevel = WeaponLevel[2];
        }
        return;
    }
    // A hop bomb coming at him along the floor: turned to it, he fires at it
    // crouched; else he stands in the arena's middle and fires up.
    int bomb = 0;
    double nearest = 1e9;
    for (const Enemy& e : EnemyPool) {
        if (e.state != StateActive || e.kind != HopBombKind) continue;
        const double dx = e.x - PlayerX;
        const double d = dx < 0 ? -dx : dx;
        if (d < 260 && e.y > PlayerY - 120 && d < nearest) {
            nearest = d;
            bomb = dx > 0 ? 1 : -1;
        }
    }
    if (bomb != 0) {
        const bool facingIt = (bomb < 0) == (PlayerFacing == 0);
        Hold(!facingIt && bomb < 0, !facingIt && bomb > 0);
        InjectKey(KeyUp, false);
        InjectKey(KeyDown, facingIt);
        return;
    }
    InjectKey(KeyDown, false);
    InjectKey(KeyUp, true);
    Hold(PlayerX > 900, PlayerX < 640);
}

void OnFrame(int) {
    if (StageAssetsLoaded == 0) return;
    if (CurrentStageId != 213) {
        Win.left = true;
        return;
    }
    ++Win.frame;
    if (PlayerHp <= 0) Win.died = true;
    if (ScriptedInputMode != 0) ++Win.scriptedFrames;
    Enemy* boss = FindKind(BossKind);
    const Enemy* gate = FindKind(GateKind);
    if (gate != nullptr && gate->phase == 0 && gate->state == StateActive && Win.gateClosedAt < 0) {
        Win.gateClosedAt = Win.frame;
    }
    if (boss != nullptr && boss->state == StateActive) {
        Win.gaugeMax = BossGaugeMax;
        if (BossFightActive == 1) Win.music = true;
        if (boss->hitPoints < Win.lowestBossHp) Win.lowestBossHp = boss->hitPoints;
        for (const EnemyBullet& b : EnemyBulletPool) {
            if (b.state == StateFree) continue;
            Win.seekers = Win.seekers || b.kind == SeekerKind;
            Win.armShots = Win.armShots || b.kind == ArmShotKind;
            Win.cannonShots = Win.cannonShots || b.kind == CannonShotKind;
        }
    }
    if (boss != nullptr && boss->state >= StateDying && Win.bossDyingAt < 0) Win.bossDyingAt = Win.frame;
    if (Win.bossDyingAt >= 0 && boss == nullptr && Win.bossGoneAt < 0) {
        Win.bossGoneAt = Win.frame;
        Win.playerHpAtWin = PlayerHp;
        Win.flagWhenGone = TestAreaEventFlag(BossFlag) != 0;
        Win.counterWhenGone = BossCounter;
        Win.limitTargetWhenGone = CameraLimitTargetLeft;
    }
    if (gate != nullptr && gate->phase == 1 && Win.gateOpeningAt < 0) Win.gateOpeningAt = Win.frame;
    if (Win.gateOpeningAt > 0 && Win.frame > Win.gateOpeningAt + 10) {
        SimulateWindowClose();
        return;
    }
    if (Win.gateClosedAt > 0) Play();
}

TEST(Stage213BossFightTest, APlayerArmedInTheArenaWinsTheFightByPlay) {
    for (short difficulty : {1, 3}) {
        SCOPED_TRACE(difficulty);
        ScopedWorkDir dir;
        ASSERT_EQ(WriteDemoData(dir.Path()), 0);
        Win = WinWatch{};
        HeadlessRun run;
        run.frames = 3000;   // a safety limit: the win closes the window earlier
        run.startStageId = 213;
        run.difficulty = difficulty;
        run.drawPixels = false;
        run.onFrame = OnFrame;
        EXPECT_EQ(RunHeadless(run).exitCode, 0);

        EXPECT_FALSE(Win.left) << "the fight stays in stage 213";
        ASSERT_GT(Win.gateClosedAt, 0) << "the gate drops behind the player";
        EXPECT_GT(Win.scriptedFrames, 30) << "his input is held while it drops";
        EXPECT_EQ(Win.maxHpArmed, 300 + 5 * 60) << "five life-ups";
        EXPECT_EQ(Win.machineGunLevel, 4) << "the machine gun taken five times";
        EXPECT_EQ(Win.gaugeMax, 14400);
        EXPECT_TRUE(Win.music);
        EXPECT_TRUE(Win.seekers) << "the side guns fired";
        EXPECT_TRUE(Win.armShots) << "the chain arms sprayed";
        EXPECT_EQ(Win.cannonShots, difficulty >= 2) << "the cannon fires on HARD and INSANE only";
        ASSERT_GT(Win.bossDyingAt, Win.gateClosedAt) << "lowest boss hit points " << Win.lowestBossHp;
        ASSERT_GT(Win.bossGoneAt, Win.bossDyingAt + 64) << "a fall, then 65 frames of bursts on the ground";
        EXPECT_FALSE(Win.died);
        EXPECT_GT(Win.playerHpAtWin, 0);
        EXPECT_EQ(Win.counterWhenGone, 1);
        EXPECT_DOUBLE_EQ(Win.limitTargetWhenGone, 128.0) << "the arena opens";
        EXPECT_GE(Win.gateOpeningAt, Win.bossGoneAt);
        EXPECT_LE(Win.gateOpeningAt, Win.bossGoneAt + 1);
        EXPECT_TRUE(TestAreaEventFlag(BossFlag) != 0 || Win.flagWhenGone) << "recorded as beaten";
    }
}

}  // namespace
