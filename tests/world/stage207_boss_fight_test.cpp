// The stage 207 serpent fight on the demo data through the real game loop, on
// INSANE and, as a replay of recorded keys, on NORMAL:
// the player arrives on the left shelf, the gates close, he takes the machine
// gun and the life-up from the armoury and holds the shelf's edge, firing
// across the pool at the serpent as it rises and leaps through his line of
// fire, jumping over the fires that run along the shelf, until it sinks
// beaten; the gates open and the platforms rise.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "demo_data/demo_files.h"
#include "platform/test_seams.h"
#include "shell/stage_loading.h"
#include "state/input.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/replay_checks.h"
#include "support/replay_fixture.h"
#include "support/scripted_player.h"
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
constexpr double ArmouryX = 110;   // left of the pedestals
constexpr double EdgeX = 196;      // the shelf ends at 224

constexpr int Left = 1, Right = 2, Shoot = 4, Jump = 8;

struct FightWatch {
    int frame = 0;          // of the run
    bool recording = true;  // the controller plays (a replay only watches)
    std::vector<ScriptedKeyEvent> events;
    std::vector<short> stages;
    int stageFrame = 0;
    int framesAfterWin = 0;
    bool armoury = false;   // both pedestals taken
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

// Holds the keys, and notes each change as the event a replay plays back.
void Hold(int keys) {
    static constexpr int Codes[] = {KeyLeft, KeyRight, KeyShoot, KeyJump};
    for (int i = 0; i < 4; ++i) {
        const bool want = (keys >> i & 1) != 0;
        if (want == ((Watch.held >> i & 1) != 0)) continue;
        InjectKey(Codes[i], want);
        Watch.events.push_back(ScriptedKeyEvent{Watch.frame + 1, Codes[i], want});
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

void OnFrame(int frame) {
    Watch.frame = frame;
    if (StageAssetsLoaded == 0 || CurrentStageId <= 0) return;
    if (Watch.stages.empty() || Watch.stages.back() != CurrentStageId) Watch.stages.push_back(CurrentStageId);
    if (CurrentStageId != 207) return;
    ++Watch.stageFrame;
    if (PlayerHp < Watch.lowestHp) Watch.lowestHp = PlayerHp;
    if (PlayerDeathTimer == 1) ++Watch.deaths;
    const Enemy* boss = scripted::FindEnemyKind(BossKind);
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
    if (TestAreaEventFlag(24) != 0 && TestAreaEventFlag(25) != 0) Watch.armoury = true;
    const Enemy* platform = scripted::FindEnemyKind(PlatformKind);
    if (platform != nullptr) {
        if (platform->phase == 2 && platform->y == platform->work0) Watch.platformsDown = true;
        if (Watch.platformsDown && Watch.bossGoneAt >= 0 && platform->y == platform->work1) Watch.platformsBackUp = true;
    }
    if (ScriptedInputMode != 0 || !Watch.recording) return;
    if (Watch.bossGoneAt >= 0) {
        Hold(0);
        return;
    }
    Hold(Watch.armed ? Fight() : Arm());
}

// On INSANE here; the replay below plays the same fight on NORMAL.
TEST(Stage207BossFightTest, TheSerpentIsBeatenFromTheShelfByPlay) {
    for (short difficulty : {3}) {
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
        EXPECT_TRUE(Watch.armoury);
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
    }
}

}  // namespace

// The same play as a replay of its key events alone, from the stage start of
// stage 207 through the fight until the gates have opened and the platforms
// are back up. Re-recording (QUELVARIS_RECORD_REPLAY=1) plays it again with the
// controller above and writes the events and checksums into the fixture.
constexpr int WalkInterval = 100;
constexpr int WalkFrameLimit = 5000;

void WalkFrame(int frame) {
    OnFrame(frame);
    if (Watch.platformsBackUp && Watch.recording && ++Watch.framesAfterWin > 60) SimulateWindowClose();
}

HeadlessResult RunWalk(const ReplayFixture& fixture, bool recording) {
    ScopedWorkDir dir;
    EXPECT_EQ(WriteDemoData(dir.Path()), 0);
    Watch = FightWatch{};
    Watch.recording = recording;
    HeadlessRun run;
    run.frames = recording ? WalkFrameLimit : fixture.frames;
    if (!recording) run.events = fixture.events;
    run.checksumInterval = fixture.interval;
    run.startStageId = static_cast<short>(fixture.stage);
    run.difficulty = static_cast<short>(fixture.difficulty);
    run.drawPixels = false;
    run.onFrame = WalkFrame;
    return RunHeadless(run);
}

TEST(Stage207WalkReplayTest, FromTheStageStartThroughTheSerpentFightToTheOpenGates) {
    const std::string path = std::string(QUELVARIS_FIXTURES_DIR) + "/replay/stage207_walk.txt";
    ReplayFixture fixture;
    if (std::getenv("QUELVARIS_RECORD_REPLAY") != nullptr) {
        fixture.stage = 207;
        fixture.difficulty = 1;
        fixture.interval = WalkInterval;
        const HeadlessResult played = RunWalk(fixture, true);
        ASSERT_TRUE(Watch.platformsBackUp) << "the controller did not win";
        fixture.frames = played.framesRun;
        fixture.events = Watch.events;
        SetRouteWalkLines(&fixture, "stage 207", "stage207_boss_fight_test.cpp");
        fixture.lines[0] = "# The serpent fight of stage 207 from its stage start on NORMAL, played by the controller of";
        fixture.lines[1] = "# stage207_boss_fight_test.cpp; regenerate it with QUELVARIS_RECORD_REPLAY=1. Keys (default";
        fixture.lines[2] = "# mapping): 30 left, 32 right, 79 shoot, 80 jump.";
    } else {
        ASSERT_TRUE(ReadReplayFixture(path, &fixture)) << path;
    }
    const HeadlessResult first = RunWalk(fixture, false);
    const FightWatch seen = Watch;
    const HeadlessResult second = RunWalk(fixture, false);
    ASSERT_NO_FATAL_FAILURE(ExpectReplaysAlike(fixture, first, second));

    EXPECT_EQ(seen.stages, (std::vector<short>{207}));
    EXPECT_TRUE(seen.armoury) << "the machine gun and the life-up are taken";
    EXPECT_GT(seen.bossGoneAt, seen.bossDyingAt);
    EXPECT_TRUE(seen.flagSet) << "the serpent is recorded as beaten";
    EXPECT_EQ(seen.gaugeMax, 13000);
    EXPECT_TRUE(seen.music);
    EXPECT_GT(seen.leaps, 0);
    EXPECT_GT(seen.rises, 0);
    EXPECT_TRUE(seen.platformsDown);
    EXPECT_TRUE(seen.counterAtOne);
    EXPECT_TRUE(seen.platformsBackUp);
    EXPECT_EQ(seen.deaths, 0);

    RecordOrCompareReplay(path, fixture, first);
}
