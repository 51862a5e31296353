// The stage 111 boss fight on the demo data through the real game loop: the
// player arrives at the left end of the arena, the gate drops behind him, the
// boss registers its gauge and music, walks at him and runs its attack cycle
// (the first choice of a fight is always the saw charge) while he holds his
// fire at it from where he stands. His shots wear the boss down; its attacks
// wear him down faster, and once he has died the retry starts the fight over
// with a fresh boss and a gauge that counts it once.
//
// The second fight is won by play from a new game in the hub 102: the player
// walks right, jumps and flies up onto the upper floor, walks left over the
// hill taking the pedestals' machine gun and life ups on his way (closing
// each item's message with the shoot key) and goes out through door 3 into
// the arena. There he keeps within reach of the boss with the machine gun
// firing, jumps the grenades that roll at him, flies up over the saw charge
// and steps out from under the drones coming down, until the boss falls and
// is recorded as beaten. He wins on NORMAL and on HARD.
#include <gtest/gtest.h>

#include "demo_data/demo_files.h"
#include "platform/test_seams.h"
#include "shell/stage_loading.h"
#include "state/difficulty.h"
#include "state/input.h"
#include "state/message_text.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/scripted_player.h"
#include "support/work_dir.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int BossKind = 30;
constexpr int GateKind = 31;
constexpr int KeyShoot = 79;
constexpr int KeyLeft = 30;
constexpr int KeyRight = 32;
constexpr int KeyUp = 17;
constexpr int KeyJump = 80;
constexpr int KeyJet = 81;
constexpr int GrenadeKind = 20;
constexpr int BossFlag = 2;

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

void OnFrame(int) {
    if (StageAssetsLoaded == 0 || CurrentStageId != 111) return;
    ++Watch.stageFrame;
    const Enemy* boss = scripted::FindEnemyKind(BossKind);
    const Enemy* gate = scripted::FindEnemyKind(GateKind);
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

enum class Leg { Hub, Climb, WalkLeft, Arena };

struct WinWatch {
    Leg leg = Leg::Hub;
    int frame = 0;           // frames since the hub was loaded
    int climbAt = -1;
    int arenaAt = -1;        // frame of the arrival in the arena
    int gateClosedAt = -1;
    int jumpAt = -1000;
    bool jetJump = false;
    int held = 0;            // bit 0 left, bit 1 right
    short machineGunLevel = -1;
    short maxHpBeforeArena = 0;
    int lowestBossHp = 1 << 30;
    bool bossDying = false;
    int bossGoneAt = -1;
    int playerHpAtWin = -1;
    bool died = false;
    int sawCharges = 0;
    int grenadesFired = 0;
    bool sawSeen = false;
    bool flagWhenGone = false;
};
WinWatch Win;

void WinHold(bool left, bool right) {
    const int held = (left ? 1 : 0) | (right ? 2 : 0);
    if (held == Win.held) return;
    Win.held = held;
    InjectKey(KeyLeft, left);
    InjectKey(KeyRight, right);
}

void ReleaseJump() {
    InjectKey(KeyJump, false);
    InjectKey(KeyJet, false);
    InjectKey(KeyUp, false);
}

// Reading the boss and its grenades, the player decides what to press: jump
// a grenade rolling at him, jump and fly up over the charging boss, else keep
// within reach and fire.
void PlayArena(const Enemy* boss) {
    if (boss == nullptr || boss->state != StateActive) {
        WinHold(false, false);
        ReleaseJump();
        return;
    }
    const double dx = boss->x - PlayerX;
    const double distance = dx < 0 ? -dx : dx;
    bool threat = false;
    bool high = false;
    // The charge: up and away about 40 frames before the saw would arrive,
    // counting the spin-up that is left.
    const double chargeSpeed = 2.8 * (3.2 + 1.6 * Difficulty);
    if (boss->phase == 3 && (boss->dashing == 1 || boss->timer4 > 0) &&
        boss->timer4 + distance / chargeSpeed < 40.0) {
        threat = true;
        high = true;
    }
    // A grenade: jumped so that he is near the top of the jump when it rolls under.
    for (const EnemyBullet& b : EnemyBulletPool) {
        if (b.state != StateActive || b.kind != GrenadeKind || b.velocityX == 0.0) continue;
        const double arrival = (PlayerX - b.x) / b.velocityX;
        if (arrival > 0.0 && arrival < 24.0) threat = true;
    }
    const bool grounded = PlayerAirState == 0;
    const int since = Win.frame - Win.jumpAt;
    if (threat && grounded && since > 20) {
        Win.jumpAt = Win.frame;
        InjectKey(KeyJump, true);
        Win.jetJump = high;
    }
    if (since == 12 && Win.jetJump) {
        InjectKey(KeyUp, true);
        InjectKey(KeyJet, true);
    }
    if (since == 45) {
        ReleaseJump();
        Win.jetJump = false;
    }
    // A drone coming down on him: a step out from under it.
    int away = 0;
    for (const Missile& m : MissilePool) {
        if (m.state != StateActive || m.y > PlayerY) continue;
        const double mx = m.x - PlayerX;
        if (mx > -56.0 && mx < 56.0 && PlayerY - m.y < 200.0) away = mx > 0 ? -1 : 1;
    }
    if (away != 0 && grounded) {
        WinHold(away < 0, away > 0);
    } else if (!grounded || since <= 45) {
        WinHold(false, false);
    } else {
        WinHold(distance > 240 && dx < 0, distance > 240 && dx > 0);
    }
}

void OnWinFrame(int) {
    if (StageAssetsLoaded == 0) return;
    ++Win.frame;
    if (PlayerHp <= 0) Win.died = true;
    switch (Win.leg) {
    case Leg::Hub:
        if (CurrentStageId != 102) return;
        if (Win.frame == 5) WinHold(false, true);
        if (PlayerX > 690) {   // under the gap up to the upper floor
            Win.leg = Leg::Climb;
            Win.climbAt = Win.frame;
            WinHold(false, false);
            InjectKey(KeyJump, true);
        }
        break;
    case Leg::Climb: {
        const int since = Win.frame - Win.climbAt;
        if (since == 12) {
            InjectKey(KeyUp, true);
            InjectKey(KeyJet, true);
        }
        if (since == 26) {
            InjectKey(KeyUp, false);
            WinHold(true, false);
            Win.leg = Leg::WalkLeft;
        }
        break;
    }
    case Leg::WalkLeft: {
        if (Win.frame - Win.climbAt == 40) {
            InjectKey(KeyJump, false);
            InjectKey(KeyJet, false);
        }
        if (CurrentStageId == 111) {
            Win.leg = Leg::Arena;
            Win.arenaAt = Win.frame;
            Win.machineGunLevel = WeaponLevel[2];
            Win.maxHpBeforeArena = PlayerMaxHp;
            WinHold(false, false);
            InjectKey(KeyShoot, false);
            break;
        }
        // Fire on the way, and close each item message with a press of the shoot key.
        if (MessageWindowOpen != 0) {
            InjectKey(KeyShoot, (Win.frame / 4) % 2 == 0);
        } else {
            InjectKey(KeyShoot, true);
        }
        break;
    }
    case Leg::Arena: {
        if (CurrentStageId != 111) return;
        if (Win.frame == Win.arenaAt + 3) InjectKey(KeyShoot, true);
        const Enemy* boss = scripted::FindEnemyKind(BossKind);
        const Enemy* gate = scripted::FindEnemyKind(GateKind);
        if (gate != nullptr && gate->phase == 0 && gate->state == StateActive && Win.gateClosedAt < 0) {
            Win.gateClosedAt = Win.frame;
        }
        if (boss != nullptr && boss->state == StateActive) {
            if (boss->hitPoints < Win.lowestBossHp) Win.lowestBossHp = boss->hitPoints;
            if (boss->phase == 3 && boss->dashing == 1 && !Win.sawSeen) ++Win.sawCharges;
            Win.sawSeen = boss->phase == 3 && boss->dashing == 1;
        }
        if (boss != nullptr && boss->state >= StateDying) Win.bossDying = true;
        if (Win.bossDying && boss == nullptr && Win.bossGoneAt < 0) {
            Win.bossGoneAt = Win.frame;
            Win.playerHpAtWin = PlayerHp;
            Win.flagWhenGone = TestAreaEventFlag(BossFlag) != 0;
        }
        if (Win.frame > Win.arenaAt + 3) PlayArena(boss);
        break;
    }
    }
}

TEST(Stage111BossFightTest, APlayerFromTheHubWinsTheFightByPlay) {
    for (short difficulty : {1, 2}) {
        SCOPED_TRACE(difficulty);
        ScopedWorkDir dir;
        ASSERT_EQ(WriteDemoData(dir.Path()), 0);
        Win = WinWatch{};
        HeadlessRun run;
        run.frames = 3200;
        run.startStageId = 102;
        run.difficulty = difficulty;
        run.drawPixels = false;
        run.onFrame = OnWinFrame;
        EXPECT_EQ(RunHeadless(run).exitCode, 0);

        ASSERT_GT(Win.arenaAt, 0) << "through door 3 into the arena";
        EXPECT_EQ(Win.machineGunLevel, 2) << "the machine gun taken three times on the way";
        EXPECT_EQ(Win.maxHpBeforeArena, 480) << "three life ups on the way";
        ASSERT_GT(Win.gateClosedAt, Win.arenaAt) << "the gate drops behind the player";
        EXPECT_GE(Win.sawCharges, 1) << "the fight saw the saw charge";
        EXPECT_TRUE(Win.bossDying) << "lowest boss hit points " << Win.lowestBossHp;
        ASSERT_GT(Win.bossGoneAt, Win.gateClosedAt) << "the boss fell";
        EXPECT_FALSE(Win.died);
        EXPECT_GT(Win.playerHpAtWin, 0);
        EXPECT_TRUE(Win.flagWhenGone) << "the boss is recorded as beaten";
    }
}

}  // namespace
