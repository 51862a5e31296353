// The raider's rematch on stage 520, on the demo data through the real game
// loop, won by a scripted player alone: no hit points cut, no refills, no
// state written. He walks over the armoury by the door (the machine gun and
// its upgrades, life-ups, the rolling dash), tapping shoot to close each
// item's message, while the gate drops behind him and the raider fades out.
// Then he waits in the middle of the arena. When the raider reappears beside
// him and charges, he rolls into it with a full tank: while it charges only
// the dash hurts it, and each dash hit knocks it down. While it lies knocked
// down, and while it hovers between its dashes, he stands out of its reach,
// faces it and fires, and rolls into it again whenever the tank is full; a
// roll also takes him unhurt through a shot about to strike. The raider dies
// after its 128 frames of bursts, drops its reward, the gate rises and the
// area 6 flag of the won rematch is set, the one that lets INSANE bring out
// the final base's second boss.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "platform/test_seams.h"
#include "shell/stage_loading.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/fight_run.h"
#include "support/headless_runner.h"
#include "support/scripted_player.h"
#include "world/items.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/player_shots.h"

namespace {

using scripted::Left;
using scripted::Right;
using scripted::Shoot;
using scripted::Up;
constexpr int Jet = 16;   // the fifth key of the scripted player: the jet pack, which rolls with a full tank

constexpr int BossKind = 30;
constexpr int GateKind = 32;
constexpr short RematchArea = 6;
constexpr short RematchFlag = 6;    // the rematch was won: INSANE's final base brings out its second boss
constexpr double ArmouryEndX = 528;   // past the last pedestal
constexpr double WaitX = 1024;        // the middle of the arena
constexpr double StandOff = 140;      // within rolling reach, out of the raider's own reach

// The raider's phases the player reacts to.
constexpr short Hover = 0;
constexpr short DashA = 1, DashB = 3, DashC = 5;
constexpr short OrbHover = 6;
constexpr short Rise = 13;
constexpr short Charge = 15;
constexpr short KnockedDown = 17;
constexpr short AfterTeleport = 18;
constexpr short Recharge = 19;

struct FightWatch {
    int stageFrame = 0;
    int held = 0;
    bool armed = false;
    int armedAt = -1;
    int maxHpArmed = 0;
    int machineGunLevel = -1;
    bool gateSeen = false;
    int gaugeMax = 0;
    int music = 0;
    int lowestHp = 1 << 30;      // after the armoury
    int deaths = 0;
    int rolls = 0;
    bool rolling = false;
    int knockDowns = 0;
    int rises = 0;
    bool combination[3] = {false, false, false};   // A, B and C flown
    short lastPhase = -1;
    int lastBossHp = 0;
    int bossDyingAt = -1;
    int bossGoneAt = -1;
    int musicWhenGone = -1;
    int dropsBefore = 0;
    int dropsWhenGone = 0;
    int flagSetAt = -1;
    bool flagWhileAlive = false;
    double gateYAtFlag = 0;
    double gateYAtEnd = 0;
};
FightWatch Watch;

int LifeDrops() {
    int n = 0;
    for (const Item& it : ItemPool) {
        n += it.state != 0 && (it.kind == ItemLifeDropSmall || it.kind == ItemLifeDropLarge) ? 1 : 0;
    }
    return n;
}

int Face(const Enemy* boss) {
    const bool bossLeft = boss->x < PlayerX;
    const bool facingLeft = PlayerFacing <= 1;
    if (bossLeft != facingLeft) return bossLeft ? Left : Right;
    return 0;
}

int Steer(double x) {
    if (std::fabs(x - PlayerX) <= 12) return 0;
    return x < PlayerX ? Left : Right;
}

bool TankFull() { return !IsDashAlive() && PlayerFuel >= PlayerMaxFuel; }

// A shot of the raider's about to strike him.
bool BulletClose() {
    for (const EnemyBullet& b : EnemyBulletPool) {
        if (b.state != StateActive || b.damage <= 0 || b.collides == 0) continue;
        const double dx = b.x - PlayerX, dy = b.y - PlayerY;
        const double reach = b.circleRadius[0] + 56.0;
        if (dx * dx + dy * dy < reach * reach) return true;
    }
    return false;
}

int Fight(const Enemy* boss) {
    if (boss == nullptr || boss->state != StateActive) return 0;
    const short phase = boss->phase;
    if (phase == Charge || phase == AfterTeleport || phase == Recharge) {
        const int face = Face(boss);
        if (face != 0) return face;
        // Roll into the charge as it starts.
        return phase == Charge && TankFull() ? Jet : 0;
    }
    if (boss->blendAmount < 255) return phase == KnockedDown ? Face(boss) : Steer(WaitX);
    const int face = Face(boss);
    if (face != 0) return face | Shoot;
    const double dx = std::fabs(boss->x - PlayerX), dy = PlayerY - boss->y;
    if (TankFull() && ((dx < 200 && dy < 100 && dy > -60) || BulletClose())) return Jet;
    if (phase == KnockedDown || phase == Hover) {
        const double side = boss->x < PlayerX ? 1.0 : -1.0;
        const int keys = Steer(boss->x + side * StandOff);
        if (keys != 0 && std::fabs(dx - StandOff) > 24) return keys;
    }
    // Up at it while it hovers in place.
    return Shoot | ((phase == Hover || phase == OrbHover) && dy > 96 ? Up : 0);
}

void WatchBoss(const Enemy* boss) {
    if (boss == nullptr) {
        if (Watch.bossDyingAt >= 0 && Watch.bossGoneAt < 0) {
            Watch.bossGoneAt = Watch.stageFrame;
            Watch.musicWhenGone = BossFightActive;
            Watch.dropsWhenGone = LifeDrops();
        }
        return;
    }
    const short phase = boss->phase;
    if (phase != Watch.lastPhase) {
        if (phase == KnockedDown) ++Watch.knockDowns;
        if (Watch.lastPhase == Rise && phase == Hover) ++Watch.rises;
        if (phase == DashA) Watch.combination[0] = true;
        if (phase == DashB) Watch.combination[1] = true;
        if (phase == DashC) Watch.combination[2] = true;
    }
    Watch.lastPhase = phase;
    Watch.lastBossHp = boss->hitPoints;
    if (boss->state >= StateDying && Watch.bossDyingAt < 0) Watch.bossDyingAt = Watch.stageFrame;
    Watch.dropsBefore = LifeDrops();
    if (TestAreaEventFlagOf(RematchArea, RematchFlag) != 0) Watch.flagWhileAlive = true;
}

void OnFrame(int) {
    if (StageAssetsLoaded == 0 || CurrentStageId != 520) return;
    ++Watch.stageFrame;
    if (Watch.armed && PlayerHp < Watch.lowestHp) Watch.lowestHp = PlayerHp;
    if (PlayerDeathTimer == 1) ++Watch.deaths;
    if (IsDashAlive() && !Watch.rolling) ++Watch.rolls;
    Watch.rolling = IsDashAlive();
    const Enemy* gate = scripted::FindEnemyKind(GateKind);
    if (gate != nullptr) Watch.gateSeen = true;
    if (BossGaugeMax > Watch.gaugeMax) Watch.gaugeMax = BossGaugeMax;
    if (BossFightActive > 0) Watch.music = BossFightActive;
    const Enemy* boss = scripted::FindEnemyKind(BossKind);
    WatchBoss(boss);
    if (Watch.flagSetAt < 0 && TestAreaEventFlagOf(RematchArea, RematchFlag) != 0) {
        Watch.flagSetAt = Watch.stageFrame;
        if (gate != nullptr) Watch.gateYAtFlag = gate->y;
    }
    if (Watch.flagSetAt >= 0 && Watch.stageFrame >= Watch.flagSetAt + 30) {
        if (gate != nullptr) Watch.gateYAtEnd = gate->y;
        scripted::HoldKeys(&Watch.held, 0);
        SimulateWindowClose();
        return;
    }
    const bool charging = boss != nullptr && (boss->phase == Charge || boss->phase == AfterTeleport ||
                                              boss->phase == Recharge || boss->phase == KnockedDown);
    const bool tap = Watch.stageFrame / 5 % 2 == 0;   // tapping shoot closes each item's message
    int keys = 0;
    if (!Watch.armed && HasRolling == 1 && charging) {
        // A charge that comes before the last pedestal is met with the roll.
        keys = Fight(boss);
        if ((keys & Jet) == 0 && tap) keys |= Shoot;
    } else if (!Watch.armed) {
        Watch.armed = PlayerX >= ArmouryEndX;
        if (Watch.armed) {
            Watch.armedAt = Watch.stageFrame;
            Watch.maxHpArmed = PlayerMaxHp;
            Watch.machineGunLevel = WeaponLevel[2];
        }
        keys = Right | (tap ? Shoot : 0);
    } else if (Watch.bossDyingAt < 0) {
        keys = Fight(boss);
    }
    scripted::HoldKeys(&Watch.held, keys);
}

TEST(Stage520BossFightTest, TheRaiderIsBeatenByPlayAndTheWonRematchIsRecorded) {
    for (short difficulty : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "difficulty " << difficulty);
        Watch = FightWatch{};
        // 8000 frames is a safety limit: the won fight closes the window earlier.
        EXPECT_EQ(RunFightOnDemoData(520, difficulty, 8000, OnFrame), 0);
        std::printf("difficulty %d: armed in stage frame %d; %d rolls, %d knock-downs, %d rises; the raider had %d hit "
                    "points left, dying in stage frame %d, gone in %d; lowest hit points %d of %d, %d deaths\n",
                    difficulty, Watch.armedAt, Watch.rolls, Watch.knockDowns, Watch.rises, Watch.lastBossHp,
                    Watch.bossDyingAt, Watch.bossGoneAt, Watch.lowestHp, Watch.maxHpArmed, Watch.deaths);
        EXPECT_TRUE(Watch.gateSeen);
        EXPECT_EQ(Watch.gaugeMax, 28500);
        EXPECT_EQ(Watch.music, 2) << "the fight's own music channel";
        EXPECT_EQ(Watch.maxHpArmed, 600) << "the armoury's five life-ups";
        EXPECT_EQ(Watch.machineGunLevel, 5) << "the armoury's six machine guns";
        EXPECT_EQ(Watch.deaths, 0);
        EXPECT_GT(Watch.lowestHp, 0);
        // The whole fight was fought: knocked down in its charges, risen, and all three combinations flown.
        EXPECT_GE(Watch.knockDowns, 2);
        EXPECT_GE(Watch.rises, 1);
        EXPECT_TRUE(Watch.combination[0] && Watch.combination[1] && Watch.combination[2]);
        ASSERT_GE(Watch.bossDyingAt, 0) << "the raider was beaten";
        EXPECT_LE(Watch.lastBossHp, 0);
        EXPECT_EQ(Watch.bossGoneAt - Watch.bossDyingAt, 128) << "its 128 frames of bursts";
        EXPECT_EQ(Watch.musicWhenGone, 0) << "the boss music ends with it";
        EXPECT_GT(Watch.dropsWhenGone, Watch.dropsBefore) << "its reward of life drops";
        EXPECT_FALSE(Watch.flagWhileAlive) << "no flag while the raider lives";
        ASSERT_GE(Watch.flagSetAt, 0) << "the won rematch is recorded";
        EXPECT_LE(Watch.flagSetAt - Watch.bossGoneAt, 1) << "by the gate, once the boss is counted out";
        EXPECT_LT(Watch.gateYAtEnd, Watch.gateYAtFlag) << "the gate rises";
        EXPECT_NE(TestAreaEventFlagOf(RematchArea, RematchFlag), 0) << "INSANE's final base will bring out its second boss";
    }
}

// Once the rematch is won the stage is quiet: the raider and its gate are freed
// as they are made, and no boss gauge or music starts.
struct QuietWatch {
    int stageFrame = 0;
    int bossLastSeen = 0;   // stage frames
    int gateLastSeen = 0;
    int gaugeMax = 0;
    int music = 0;
    bool stayed = true;
};
QuietWatch Quiet;

void OnQuietFrame(int) {
    if (StageAssetsLoaded == 0) return;
    if (CurrentStageId != 520) {
        Quiet.stayed = false;
        return;
    }
    if (Quiet.stageFrame == 0) SetAreaEventFlag(RematchFlag);   // won in an earlier visit
    ++Quiet.stageFrame;
    if (scripted::FindEnemyKind(BossKind) != nullptr) Quiet.bossLastSeen = Quiet.stageFrame;
    if (scripted::FindEnemyKind(GateKind) != nullptr) Quiet.gateLastSeen = Quiet.stageFrame;
    if (BossGaugeMax > Quiet.gaugeMax) Quiet.gaugeMax = BossGaugeMax;
    if (BossFightActive > Quiet.music) Quiet.music = BossFightActive;
}

TEST(Stage520BossFightTest, AWonRematchKeepsTheRaiderAndItsGateAway) {
    Quiet = QuietWatch{};
    // 400 frames: past the raider's first teleport had it stayed.
    EXPECT_EQ(RunFightOnDemoData(520, 1, 400, OnQuietFrame), 0);
    EXPECT_TRUE(Quiet.stayed);
    EXPECT_GT(Quiet.stageFrame, 300);
    std::printf("the raider last seen in stage frame %d, the gate in %d\n", Quiet.bossLastSeen, Quiet.gateLastSeen);
    EXPECT_LE(Quiet.bossLastSeen, 1) << "freed in its setup";
    EXPECT_LE(Quiet.gateLastSeen, 1) << "freed in its setup";
    EXPECT_EQ(Quiet.gaugeMax, 0);
    EXPECT_EQ(Quiet.music, 0);
}

}  // namespace
