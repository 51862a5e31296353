// Arriving through a door: the player stands at the arrival point of the door
// he came by, on the floor, with his hit points, and the stage's things
// around him leave him alone in his first frames there.
#include <gtest/gtest.h>

#include "demo_data/demo_files.h"
#include "platform/test_seams.h"
#include "shell/stage_loading.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/work_dir.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

struct ArrivalWatch {
    short from = 0;
    short to = 0;
    int arrivedFrames = 0;    // frames of the stage entered
    short checkpoint = -1;
    double x = 0, y = 0;      // in its first frame
    double lowestY = 1e9, highestY = -1e9;
    short hpBefore = -1;
    short lowestHp = 10000;
    int deaths = 0;
};
ArrivalWatch Watch;

void OnFrame(int) {
    if (StageAssetsLoaded == 0) return;
    if (CurrentStageId == Watch.from && Watch.arrivedFrames == 0) {
        if (StageExitFlag == 0) {
            Watch.hpBefore = PlayerHp;
            NextStageId = Watch.to;
            StageExitFlag = 1;
        }
        return;
    }
    if (CurrentStageId != Watch.to) return;
    if (++Watch.arrivedFrames == 1) {
        Watch.checkpoint = CheckpointNumber;
        Watch.x = PlayerX;
        Watch.y = PlayerY;
    }
    if (PlayerY < Watch.lowestY) Watch.lowestY = PlayerY;
    if (PlayerY > Watch.highestY) Watch.highestY = PlayerY;
    if (PlayerHp < Watch.lowestHp) Watch.lowestHp = PlayerHp;
    if (PlayerDeathTimer == 1) ++Watch.deaths;
    if (Watch.arrivedFrames >= 60) SimulateWindowClose();
}

struct DoorCase {
    short from, to;
    short checkpoint;
    double x, y;   // the arrival point
};

TEST(DoorArrivalTest, ThePlayerArrivesUnhurtAtTheCheckpointOfTheDoorHeCameBy) {
    const DoorCase cases[] = {
        // The foot of the elevator shaft: checkpoint 0, where the elevator
        // waits for him (at any other checkpoint it and the view's bottom
        // stand at the top of the shaft, and he would fall out of the view).
        {506, 508, 0, 112, 2752},
        // Back from the final base: on the ledge at the top, beside the elevator parked there.
        {523, 508, 2, 880, 1408},
    };
    for (const DoorCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        ScopedWorkDir dir;
        ASSERT_EQ(WriteDemoData(dir.Path()), 0);
        Watch = ArrivalWatch{};
        Watch.from = c.from;
        Watch.to = c.to;
        HeadlessRun run;
        run.frames = 2000;
        run.startStageId = c.from;
        run.drawPixels = false;
        run.onFrame = OnFrame;
        EXPECT_EQ(RunHeadless(run).exitCode, 0);
        ASSERT_EQ(Watch.arrivedFrames, 60);
        EXPECT_EQ(Watch.checkpoint, c.checkpoint);
        EXPECT_EQ(Watch.x, c.x);
        EXPECT_EQ(Watch.y, c.y);
        EXPECT_EQ(Watch.lowestY, c.y) << "he stands where he arrived";
        EXPECT_EQ(Watch.highestY, c.y);
        EXPECT_EQ(Watch.deaths, 0);
        EXPECT_EQ(Watch.lowestHp, Watch.hpBefore) << "hurt on arrival";
    }
}

}  // namespace
