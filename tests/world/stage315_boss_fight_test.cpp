// The stage 315 fight on the demo data through the real game loop, from a
// game started in the arena: the player walks along the row of pedestals
// (the machine gun and its upgrades, life-ups), the boss gate drops behind
// him, the fortress flies in from the right, opens its core and attacks. A
// scripted player wins it by play alone, on NORMAL and on HARD: he fires
// from the left part of the arena, turning his aim up to the core (or to a
// homing missile coming at him), crouches under the charge beam while it
// sweeps the floor, and waits out the ram's charge at the left wall, where
// the charge ends short of him. The core bursts, the fortress explodes and
// pays out, the gate rises with the fight recorded as won, and the elevator
// comes up out of its pit and carries him up the shaft.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "demo_data/demo_files.h"
#include "platform/test_seams.h"
#include "shell/stage_loading.h"
#include "state/difficulty.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/scripted_player.h"
#include "support/work_dir.h"
#include "world/items.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/player_aim.h"

namespace {

constexpr int KeyLeft = 30;
constexpr int KeyUp = 17;
constexpr int KeyRight = 32;
constexpr int KeyDown = 31;
constexpr int KeyShoot = 79;
constexpr int KeyJump = 80;
constexpr int BossKind = 30;
constexpr int BlockKind = 31;
constexpr int GateKind = 32;
constexpr int ElevatorKind = 33;
constexpr int MissileKind = 8;
constexpr int GunEntry = 5;                 // the claw gun in the fortress's list B
constexpr double LastPedestalX = 15 * 32 + 16;
constexpr double HomeX = 260;               // where he fires from while the fortress hovers
constexpr double WallX = 110;               // left of where the ram's charge ends (its tip stops at x 192)
constexpr double MissileRange = 360;        // how close a homing missile comes before he turns on it
constexpr double StepLeftX = 49 * 32;         // the step beside the shaft, a jump up from the floor
constexpr double StepEdgeX = 53 * 32 - 24;    // near the right end of the step beside the shaft
constexpr double ElevatorTopY = 608;        // where the elevator stops at the top of the shaft
constexpr int FightFrameLimit = 6000;       // a safety limit: the ride up ends the run earlier
constexpr int FramesAtTheTop = 30;

constexpr int Left = 1, Right = 2, Up = 4, Shoot = 8, Down = 16, Jump = 32;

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
    int coreGoneAt = -1;
    int bossDyingAt = -1;
    int bossGoneAt = -1;
    int itemsAtWin = 0;
    int gateOpeningAt = -1;
    bool flagSetWhenOpening = false;
    int hpAtWin = 0;
    bool elevatorStillBeforeWin = true;   // it never moves while the fortress lives
    int elevatorAtFloorAt = -1;
    int elevatorRideAt = -1;
    int elevatorTopAt = -1;
    double elevatorY = 0;
    int atTopFrames = 0;
};
FightWatch Watch;

int CountKind(int kind) {
    int n = 0;
    for (const Enemy& e : EnemyPool) n += e.state != StateFree && e.kind == kind ? 1 : 0;
    return n;
}

void Hold(int keys) {
    static constexpr int Codes[] = {KeyLeft, KeyRight, KeyUp, KeyShoot, KeyDown, KeyJump};
    for (int i = 0; i < 6; ++i) {
        const bool want = (keys >> i & 1) != 0;
        if (want != ((Watch.held >> i & 1) != 0)) InjectKey(Codes[i], want);
    }
    Watch.held = keys;
}

const EnemyPart* PartB(const Enemy* boss, int entry) {
    return boss->partCountB > entry && boss->partListB[entry] >= 0 ? &EnemyPartPool[boss->partListB[entry]] : nullptr;
}

const EnemyPart* Core(const Enemy* boss) {
    const EnemyPart* core = boss->partCountA > 0 && boss->partListA[0] >= 0 ? &EnemyPartPool[boss->partListA[0]] : nullptr;
    return core != nullptr && core->state == StateActive ? core : nullptr;
}

// Walks right along the pedestals, tapping OK for each item's message.
int Arm() {
    if (PlayerX >= LastPedestalX + 8) {
        Watch.armed = true;
        return 0;
    }
    return Right | (Watch.stageFrame / 5 % 2 == 0 ? Shoot : 0);
}

int WalkTo(double x) {
    const double dx = x - PlayerX;
    if (std::fabs(dx) > 8) return dx < 0 ? Left : Right;
    return 0;
}

// Turns the aim toward a point: up raises it (the aim holds once the key is
// let go), a step to the right lowers it again.
int AimAt(double x, double y) {
    const double dx = x - PlayerMuzzleX;
    const double dy = y - PlayerMuzzleY;
    const int want = static_cast<int>(std::lround(std::atan2(dy, dx) * 512.0 / 3.14159265358979)) & 1023;
    const int diff = ((want - PlayerAimAngle + 1536) % 1024) - 512;   // below 0: turn up
    if (diff <= -10) return Up;
    if (diff >= 10) return Right;
    return 0;
}

// The nearest homing missile ahead of him, if one comes close.
const Missile* NearMissile() {
    const Missile* best = nullptr;
    double bestDistance = MissileRange;
    for (const Missile& m : MissilePool) {
        if (m.state != StateActive || m.kind != MissileKind || m.x < PlayerX) continue;
        const double d = std::hypot(m.x - PlayerX, m.y - PlayerY);
        if (d < bestDistance) {
            bestDistance = d;
            best = &m;
        }
    }
    return best;
}

// The charge beam is on, or about to come on: it lies along the floor at the
// height of a standing player, and over a crouching one.
bool BeamOn(const Enemy* boss) {
    const EnemyPart* gun = PartB(boss, GunEntry);
    const int on = Difficulty >= 2 ? 90 : 160;
    return gun != nullptr && gun->phase >= 1 && gun->phase <= on + 6;
}

int Fight(const Enemy* boss) {
    if (boss == nullptr || boss->state != StateActive) return 0;
    const bool ramCharging = boss->phase == 5 || boss->phase == 100;
    const int move = WalkTo(ramCharging ? WallX : HomeX);
    if (move != 0) return Shoot | move;
    if (PlayerFacing != 3) return Shoot | Right;
    if (BeamOn(boss)) return Shoot | Down;
    if (const Missile* m = NearMissile()) return Shoot | AimAt(m->x, m->y);
    if (const EnemyPart* core = Core(boss)) return Shoot | AimAt(core->x + 37, core->y + core->bodyOffsetY);
    return Shoot;
}

// Once the fortress is beaten: onto the step beside the shaft, and once the
// elevator has come up and stopped, a jump across onto it; up the shaft.
int RideUp(const Enemy* lift) {
    if (lift == nullptr || PlayerPlatformSlot == lift->slot) return 0;
    if (PlayerAirState != 0) return PlayerX < lift->x - 24 ? Right : 0;
    if (PlayerX < StepLeftX && PlayerX > StepLeftX - 40) return Right | Jump;
    if (PlayerX < StepEdgeX) return WalkTo(StepEdgeX + 4);
    if (lift->phase == 0 && lift->speed == 0.0) return Right | Jump;
    return 0;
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
        const bool open = Core(boss) != nullptr && Core(boss)->hitPoints > 0;
        if (open && Watch.coreOpenAt < 0) Watch.coreOpenAt = Watch.stageFrame;
    }
    if (boss != nullptr && Watch.coreOpenAt >= 0 && Core(boss) == nullptr && Watch.coreGoneAt < 0)
        Watch.coreGoneAt = Watch.stageFrame;
    if (BossGaugeMax > 0) Watch.gaugeMax = BossGaugeMax;
    if (BossGaugeHp > 0 && BossGaugeHp < Watch.lowestGauge) Watch.lowestGauge = BossGaugeHp;
    if (boss != nullptr && boss->state >= StateDying && Watch.bossDyingAt < 0) {
        Watch.bossDyingAt = Watch.stageFrame;
        Watch.hpAtWin = PlayerHp;
    }
    if (boss == nullptr && Watch.bossDyingAt >= 0 && Watch.bossGoneAt < 0) {
        Watch.bossGoneAt = Watch.stageFrame;
        for (const Item& it : ItemPool) Watch.itemsAtWin += it.state != StateFree ? 1 : 0;
    }
    const Enemy* gate = scripted::FindEnemyKind(GateKind);
    if (gate != nullptr && gate->phase == 1 && Watch.gateOpeningAt < 0) {
        Watch.gateOpeningAt = Watch.stageFrame;
        Watch.flagSetWhenOpening = TestAreaEventFlag(8) != 0;
    }
    const Enemy* lift = scripted::FindEnemyKind(ElevatorKind);
    if (lift != nullptr && lift->state != StateActive) lift = nullptr;
    if (lift != nullptr) {
        if (Watch.bossDyingAt < 0 && (lift->phase != -1 || lift->y != Watch.elevatorY) && Watch.elevatorY != 0)
            Watch.elevatorStillBeforeWin = false;
        Watch.elevatorY = lift->y;
        if (lift->phase == 0 && Watch.elevatorAtFloorAt < 0) Watch.elevatorAtFloorAt = Watch.stageFrame;
        if (lift->phase == 1 && Watch.elevatorRideAt < 0) Watch.elevatorRideAt = Watch.stageFrame;
        if (lift->phase == 2 && Watch.elevatorTopAt < 0) Watch.elevatorTopAt = Watch.stageFrame;
    }
    if (Watch.elevatorTopAt >= 0 && ++Watch.atTopFrames > FramesAtTheTop) {
        Hold(0);
        SimulateWindowClose();
        return;
    }
    if (!Watch.armed) {
        Hold(Arm());
    } else if (Watch.bossDyingAt < 0) {
        Hold(Fight(boss));
    } else {
        Hold(RideUp(lift));
    }
}

TEST(Stage315BossFightTest, TheFortressIsBeatenByPlayAndTheElevatorCarriesThePlayerUpTheShaft) {
    for (short difficulty : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "difficulty " << difficulty);
        ScopedWorkDir dir;
        ASSERT_EQ(WriteDemoData(dir.Path()), 0);
        Watch = FightWatch{};
        HeadlessRun run;
        run.frames = FightFrameLimit;
        run.startStageId = 315;
        run.difficulty = difficulty;
        run.drawPixels = false;
        run.onFrame = OnFrame;
        EXPECT_EQ(RunHeadless(run).exitCode, 0);
        std::printf("difficulty %d: core open in stage frame %d, burst in %d, fortress gone in %d; %d hit points "
                    "taken (%d left at the win), %zu attacks, %d blocks left; elevator at the floor %d, ridden %d, "
                    "at the top %d; core hit points left: 0\n",
                    difficulty, Watch.coreOpenAt, Watch.coreGoneAt, Watch.bossGoneAt, Watch.hpLost, Watch.hpAtWin,
                    Watch.attacks.size(), Watch.blocksLeft, Watch.elevatorAtFloorAt, Watch.elevatorRideAt,
                    Watch.elevatorTopAt);
        EXPECT_TRUE(Watch.gateSeen) << "the boss gate";
        EXPECT_EQ(Watch.blocksAtStart, 20) << "the wall of blocks";
        EXPECT_EQ(Watch.gaugeMax, 18000) << "the core's gauge";
        EXPECT_GT(Watch.coreOpenAt, 0) << "the core opens after the entry";
        EXPECT_GT(Watch.hpLost, 0) << "the fortress's attacks reach the player";
        ASSERT_GE(Watch.attacks.size(), 3u);
        const std::vector<int> first = difficulty == 1 ? std::vector<int>{1, 5, 3} : std::vector<int>{1, 3, 2};
        EXPECT_EQ(std::vector<int>(Watch.attacks.begin(), Watch.attacks.begin() + 3), first)
            << "the difficulty's table";
        // The win, by play alone.
        EXPECT_EQ(Watch.deaths, 0);
        ASSERT_GT(Watch.coreGoneAt, 0) << "the core bursts";
        EXPECT_EQ(Watch.bossDyingAt, Watch.coreGoneAt + 1) << "the core's death is the fortress's, a frame on";
        EXPECT_GT(Watch.hpAtWin, 0);
        EXPECT_EQ(Watch.bossGoneAt - Watch.bossDyingAt, 121) << "120 frames of bursts before the last blasts";
        EXPECT_GT(Watch.itemsAtWin, 0) << "the kill reward";
        EXPECT_GE(Watch.gateOpeningAt, Watch.bossDyingAt) << "the gate rises";
        EXPECT_TRUE(Watch.flagSetWhenOpening) << "the fortress recorded as beaten";
        EXPECT_TRUE(Watch.elevatorStillBeforeWin) << "the elevator waits in its pit while the fortress lives";
        ASSERT_GT(Watch.elevatorAtFloorAt, Watch.bossDyingAt) << "the elevator comes up to the floor";
        EXPECT_GT(Watch.elevatorRideAt, Watch.elevatorAtFloorAt) << "it rises once he stands on it";
        ASSERT_GT(Watch.elevatorTopAt, Watch.elevatorRideAt) << "up the shaft";
        EXPECT_LE(Watch.elevatorY, ElevatorTopY);
        EXPECT_GE(Watch.elevatorY, ElevatorTopY - 64) << "it stops at the top";
    }
}

}  // namespace
