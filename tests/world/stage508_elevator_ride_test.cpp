// The elevator ride of stage 508 on the demo data through the real game loop,
// from a game started at the bottom of the shaft: the player steps onto the
// elevator and rides it to the top firing up, the pods in the walls wake in
// turn as it comes near, open, attack and close again once it has passed,
// and at the top he walks off onto the ledge and out through door 2, which
// leads to the final base 523.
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
#include "world/camera.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int KeyLeft = 30;
constexpr int KeyRight = 32;
constexpr int KeyUp = 17;
constexpr int KeyShoot = 79;
constexpr int ElevatorKind = 30;
constexpr int PodCount = 8;

struct RideWatch {
    int stageFrame = 0;
    int rideStartedAt = -1;
    int arrivedAt = -1;
    int leftAt = -1;            // the stage exit begun
    short nextStage = 0;
    double startY = 0;
    bool viewFollowed = true;   // the bottom camera target on the elevator all the way
    int podsSeen = 0;
    int woke[PodCount] = {};    // stage frame each pod first opened its cover, by pod order
    int attacked[PodCount] = {};
    int closed[PodCount] = {};
    int podSlots[PodCount] = {};
    bool bulletsSeen = false;
    bool missilesSeen = false;
    int deaths = 0;
    int held = 0;
    bool lifeTaken = false;
};
RideWatch Watch;

void Hold(int keys) {
    static constexpr int Codes[] = {KeyRight, KeyUp, KeyShoot, KeyLeft};
    for (int i = 0; i < 4; ++i) {
        const bool want = (keys >> i & 1) != 0;
        if (want != ((Watch.held >> i & 1) != 0)) InjectKey(Codes[i], want);
    }
    Watch.held = keys;
}

constexpr int Right = 1, Up = 2, Shoot = 4, Left = 8;

// The player keeps to the right end of the elevator, away from the left
// wall's guns and grenades, and steps off the line of a charging beam.
int Dodge() {
    double spot = 700;
    for (const EnemyBullet& b : EnemyBulletPool) {
        if (b.state != StateFree && b.kind == 9) spot = 460;
    }
    if (std::fabs(spot - PlayerX) < 12) return 0;
    return spot < PlayerX ? Left : Right;
}

void OnFrame(int) {
    if (StageAssetsLoaded == 0 || CurrentStageId != 508) return;
    ++Watch.stageFrame;
    if (PlayerDeathTimer == 1) ++Watch.deaths;
    const Enemy* lift = scripted::FindEnemyKind(ElevatorKind);
    if (Watch.stageFrame == 1) {
        int n = 0;
        for (const Enemy& e : EnemyPool) {
            if (e.state != StateFree && e.kind >= 31 && e.kind <= 34 && n < PodCount) Watch.podSlots[n++] = e.slot;
        }
        Watch.podsSeen = n;
        if (lift != nullptr) Watch.startY = lift->y;
    }
    for (int i = 0; i < Watch.podsSeen; ++i) {
        const Enemy& pod = EnemyPool[Watch.podSlots[i]];
        if (pod.phase == -1 && Watch.woke[i] == 0) Watch.woke[i] = Watch.stageFrame;
        if (pod.phase == 0 && Watch.woke[i] > 0 && Watch.attacked[i] == 0) Watch.attacked[i] = Watch.stageFrame;
        if (pod.phase == 3 && Watch.attacked[i] > 0 && Watch.closed[i] == 0) Watch.closed[i] = Watch.stageFrame;
    }
    for (const EnemyBullet& b : EnemyBulletPool) Watch.bulletsSeen = Watch.bulletsSeen || b.state != StateFree;
    for (const Missile& m : MissilePool) Watch.missilesSeen = Watch.missilesSeen || m.state != StateFree;
    int keys = 0;
    if (lift != nullptr) {
        if (lift->phase == 1 && Watch.rideStartedAt < 0) {
            Watch.rideStartedAt = Watch.stageFrame;
        }
        if (lift->phase == 1 && CameraLimitTargetBottom != lift->y) Watch.viewFollowed = false;
        if (lift->phase == 2 && Watch.arrivedAt < 0) Watch.arrivedAt = Watch.stageFrame;
        if (lift->phase == 0 && !Watch.lifeTaken) {
            // The life-up by the door first, tapping OK for its message.
            Watch.lifeTaken = PlayerX < 56;
            keys = Left | (Watch.stageFrame / 5 % 2 == 0 ? Shoot : 0);
        } else if (lift->phase == 0) {
            keys = Right;   // onto the elevator
        }
        else if (lift->phase == 1) keys = Up | (Watch.stageFrame / 4 % 2 == 0 ? Shoot : 0) | Dodge();
        else keys = Right;   // off onto the ledge and out
    }
    if (StageExitFlag != 0 && Watch.leftAt < 0) {
        Watch.leftAt = Watch.stageFrame;
        Watch.nextStage = NextStageId;
    }
    if (Watch.leftAt >= 0 && Watch.stageFrame > Watch.leftAt + 20) {
        Hold(0);
        SimulateWindowClose();
        return;
    }
    Hold(keys);
}

TEST(Stage508ElevatorRideTest, ThePlayerRidesTheElevatorUpPastThePodsAndLeavesAtTheTop) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    Watch = RideWatch{};
    HeadlessRun run;
    run.frames = 3200;   // a safety limit: the exit closes the window earlier
    run.startStageId = 508;
    run.difficulty = 1;
    run.drawPixels = false;
    run.onFrame = OnFrame;
    EXPECT_EQ(RunHeadless(run).exitCode, 0);
    std::printf("ride from frame %d to %d, out at %d\n", Watch.rideStartedAt, Watch.arrivedAt, Watch.leftAt);
    ASSERT_EQ(Watch.podsSeen, PodCount);
    ASSERT_GT(Watch.rideStartedAt, 0) << "the player steps on and the ride starts";
    ASSERT_GT(Watch.arrivedAt, Watch.rideStartedAt);
    // 1344 px at 0.6 px a frame at most, with the start and the braking.
    EXPECT_GT(Watch.arrivedAt - Watch.rideStartedAt, 1344 / 0.6);
    EXPECT_LT(Watch.arrivedAt - Watch.rideStartedAt, 1344 / 0.6 + 120);
    EXPECT_TRUE(Watch.viewFollowed) << "the view's bottom rides with the elevator";
    // The pods wake in turn from the bottom up, attack and close again.
    for (int i = 0; i < PodCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(Watch.woke[i], Watch.rideStartedAt);
        EXPECT_GT(Watch.attacked[i], Watch.woke[i]);
        EXPECT_GT(Watch.closed[i], Watch.attacked[i]) << "closed once the elevator passed";
        EXPECT_LT(Watch.closed[i], Watch.arrivedAt + 200);
    }
    EXPECT_TRUE(Watch.bulletsSeen);
    EXPECT_TRUE(Watch.missilesSeen) << "the missile pod's launcher";
    EXPECT_EQ(Watch.deaths, 0);
    EXPECT_GT(Watch.leftAt, Watch.arrivedAt) << "out through the top door";
    EXPECT_EQ(Watch.nextStage, 523);
}

}  // namespace
