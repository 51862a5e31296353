// The stage 528 fight on the demo data through the real game loop, from a
// game started in the arena: the player walks along the armoury by the door
// (the machine gun and its upgrades, life-ups, the rolling dash), the boss
// gate drops behind him and the gun platform drops in from above. A scripted
// player who watches the screen (support/stage528_fight_player.h) wins: the
// platform bursts for 120 frames, the screen shakes, the reward drops and the
// gate rises with area flag 10 set, on NORMAL and on HARD.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/test_seams.h"
#include "shell/stage_loading.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/fight_run.h"
#include "support/scripted_player.h"
#include "support/stage528_fight_player.h"
#include "world/camera.h"
#include "world/items.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

using stage528::ArmsPattern;
using stage528::BossFlag;
using stage528::BossKind;
using stage528::GateKind;
constexpr int FramesAfterWin = 200;    // time for the gate to rise
constexpr double RewardSpread = 128;   // the boss reward's drops, around the boss itself

struct FightWatch {
    int stageFrame = 0;
    stage528::FightPlayer player;
    bool armed = false;
    int deaths = 0;
    int lowestHp = 1 << 30;
    std::vector<int> patterns;   // the boss's attacks in order
    int lastPattern = -1;
    int gaugeMax = 0;
    int lowestGauge = 1 << 30;
    int hovering = -1;           // stage frame the boss began to hover
    int bossDyingAt = -1;
    int bossGoneAt = -1;
    bool endShake = false;       // a fresh 64-frame shake in the frame the boss is gone
    int gateOpeningAt = -1;
    bool flagSetWhenOpening = false;
    bool gateSeen = false;
    int hpAtWin = 0;
    int bossHpLeft = -1;
    std::vector<int> phases;     // the boss's first phases in the order first seen (drop, landing, hover)
    int hoverY = 0;              // where it hangs once it has landed
    bool musicOffInFight = false;
    int musicAfterEnd = -1;
    double lastX = 0, lastY = 0;   // the boss's place in its last frame
    int drops = 0;               // the reward's life drops, and how many of them lay within its spread
    int dropsInSpread = 0;
};
FightWatch Watch;

int Tap() { return Watch.stageFrame / 5 % 2 == 0 ? scripted::Shoot : 0; }

void OnFrame(int) {
    if (StageAssetsLoaded == 0 || CurrentStageId != 528) return;
    ++Watch.stageFrame;
    if (PlayerHp < Watch.lowestHp) Watch.lowestHp = PlayerHp;
    if (PlayerDeathTimer == 1) ++Watch.deaths;
    if (BossGaugeMax > Watch.gaugeMax) Watch.gaugeMax = BossGaugeMax;
    if (BossGaugeHp > 0 && BossGaugeHp < Watch.lowestGauge) Watch.lowestGauge = BossGaugeHp;
    const Enemy* boss = scripted::FindEnemyKind(BossKind);
    if (scripted::FindEnemyKind(GateKind) != nullptr) Watch.gateSeen = true;
    if (boss != nullptr && boss->state == StateActive) {
        Watch.bossHpLeft = boss->hitPoints;
        if (boss->phase >= 0 && Watch.hovering < 0) {
            Watch.hovering = Watch.stageFrame;
            Watch.hoverY = static_cast<int>(boss->y);
        }
        const int phase = boss->phase > 0 ? 1 : boss->phase;
        bool seen = false;
        for (int p : Watch.phases) seen = seen || p == phase;
        if (!seen) Watch.phases.push_back(phase);
        if (BossFightActive != 1) Watch.musicOffInFight = true;
        if (boss->timer >= 0 && boss->timer != Watch.lastPattern) Watch.patterns.push_back(boss->timer);
        Watch.lastPattern = boss->timer;
    }
    if (boss != nullptr && boss->state >= StateDying && Watch.bossDyingAt < 0) {
        Watch.bossDyingAt = Watch.stageFrame;
        Watch.hpAtWin = PlayerHp;
    }
    if (boss != nullptr) {
        Watch.lastX = boss->x;
        Watch.lastY = boss->y;
    }
    if (boss == nullptr && Watch.bossDyingAt >= 0 && Watch.bossGoneAt < 0) {
        Watch.bossGoneAt = Watch.stageFrame;
        Watch.musicAfterEnd = BossFightActive;
        Watch.endShake = ShakeActive == 1 && ShakeCounter == 0 && ShakeDuration == 64;
        for (const Item& it : ItemPool) {
            if (it.state == StateFree || it.age > 1) continue;
            if (it.kind != ItemLifeDropSmall && it.kind != ItemLifeDropLarge) continue;
            ++Watch.drops;
            if (std::hypot(it.x - Watch.lastX, it.y - Watch.lastY) <= RewardSpread + 8) ++Watch.dropsInSpread;
        }
    }
    const Enemy* gate = scripted::FindEnemyKind(GateKind);
    if (gate != nullptr && gate->phase == 1 && Watch.gateOpeningAt < 0) {
        Watch.gateOpeningAt = Watch.stageFrame;
        Watch.flagSetWhenOpening = TestAreaEventFlag(BossFlag) != 0;
    }
    if (Watch.gateOpeningAt >= 0 && Watch.stageFrame >= Watch.gateOpeningAt + FramesAfterWin) {
        stage528::Hold(&Watch.player, 0, 0);
        SimulateWindowClose();
        return;
    }
    int keys = 0;
    if (!Watch.armed) {
        if (PlayerX >= stage528::LastPedestalX + 8) Watch.armed = true;
        else keys = scripted::Right | Tap();
    }
    if (Watch.armed && boss != nullptr && boss->state == StateActive) keys = stage528::FightKeys(&Watch.player, boss);
    stage528::Hold(&Watch.player, keys, 0);
}

TEST(Stage528BossFightTest, ThePlatformDropsInAttacksInTurnsAndIsBeatenByAPlayerWhoDashesIntoIt) {
    for (short difficulty : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "difficulty " << difficulty);
        Watch = FightWatch{};
        EXPECT_EQ(RunFightOnDemoData(528, difficulty, 9000, OnFrame), 0);
        std::printf("difficulty %d: hovering from stage frame %d at y %d, dying in %d, gone in %d, the gate rose in %d; "
                    "the boss had %d of 23000 hit points before the last blow; the player %d left (lowest %d), "
                    "%d dashes, %zu attacks, %d drops\n",
                    difficulty, Watch.hovering, Watch.hoverY, Watch.bossDyingAt, Watch.bossGoneAt, Watch.gateOpeningAt,
                    Watch.bossHpLeft, Watch.hpAtWin, Watch.lowestHp, Watch.player.dashes, Watch.patterns.size(),
                    Watch.drops);
        EXPECT_TRUE(Watch.gateSeen) << "the boss gate";
        EXPECT_EQ(Watch.gaugeMax, 23000) << "the platform's gauge";
        EXPECT_EQ(Watch.phases, (std::vector<int>{-2, -1, 0, 1})) << "drop, landing, hover, then the attacks";
        EXPECT_GT(Watch.hoverY, 528) << "it drops to y 528 and brakes below it";
        EXPECT_FALSE(Watch.musicOffInFight) << "the boss music plays on channel 1 throughout";
        EXPECT_LT(Watch.lowestGauge, 23000) << "the player's shots reach it";
        // The attacks: the arms first and every other time, a gun group between.
        ASSERT_GE(Watch.patterns.size(), 3u);
        for (std::size_t i = 0; i < Watch.patterns.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "attack " << i);
            if (i % 2 == 0) EXPECT_EQ(Watch.patterns[i], ArmsPattern);
            else EXPECT_LT(Watch.patterns[i], ArmsPattern);
        }
        // The win, by play alone.
        EXPECT_EQ(Watch.deaths, 0);
        ASSERT_GE(Watch.bossDyingAt, 0) << "the platform is beaten";
        EXPECT_GT(Watch.hpAtWin, 0);
        EXPECT_EQ(Watch.bossGoneAt - Watch.bossDyingAt, 121) << "120 frames of explosions after the burst of its death";
        EXPECT_TRUE(Watch.endShake) << "the end shake";
        EXPECT_EQ(Watch.musicAfterEnd, 0) << "the boss music ends with it";
        EXPECT_GT(Watch.drops, 0) << "the boss reward";
        EXPECT_EQ(Watch.dropsInSpread, Watch.drops) << "the reward drops around the boss's own place";
        EXPECT_EQ(Watch.gateOpeningAt, Watch.bossGoneAt) << "the gate rises as the boss is counted out";
        EXPECT_TRUE(Watch.flagSetWhenOpening) << "area flag 10 records the boss as beaten";
    }
}

}  // namespace
