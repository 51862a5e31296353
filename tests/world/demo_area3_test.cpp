// Demo stages 202 and 214 of area 3 through the real game loop: the bobbing
// water line of stage 202 with its leaping mines, swoop flyers and volcano
// vents met in play, and the still water over the pit of stage 214, in which
// the player is hurt and, sunk deep enough, drowns.
#include <gtest/gtest.h>

#include <set>

#include "demo_data/demo_files.h"
#include "support/headless_runner.h"
#include "support/work_dir.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

// Two runs share one record, each filling it through its own frame hook. The first hook steers the
// player by writing his position and keeps him invulnerable, because that run is only about what
// he meets on the way. The second hook only watches, since there the injury and the death are the
// result, and a key event moves him instead. Both tests reset the record before their run and
// check it afterwards.
constexpr int VentKind = 16;
constexpr int FlyerKind = 17;
constexpr int WaterKind = 20;
constexpr int MineKind = 21;
constexpr int StageWaterKind = 32;
constexpr int KeyRight = 32;

struct Seen {
    std::set<int> activeKinds;
    bool mineLeapt = false;
    bool flyerOut = false;
    bool ventErupted = false;
    bool waterBobbed = false;
    // Negative means no water seen yet, so the first height found replaces it.
    double firstWaterY = -1.0;
    bool waterPresent = false;
    int hurtFrame = -1;
    int deathFrame = -1;
    short drownedPhase = 0;
};
Seen Watch;

void Stage202Frame(int frame) {
    // The player's x is 100 plus the frame number: 102 on frame 2, and held at 1300 from frame
    // 1200 on.
    if (frame >= 2) {
        // Carried slowly along the floor and kept alive, so everything comes on.
        PlayerX = 100.0 + frame * 1.0 < 1300.0 ? 100.0 + frame * 1.0 : 1300.0;
        PlayerY = 416.0;
        PlayerInvulnerableTimer = 64;
    }
    for (const Enemy& e : EnemyPool) {
        if (e.state != StateActive) continue;
        Watch.activeKinds.insert(e.kind);
        if (e.kind == MineKind && e.frame >= 4 && e.speed < 0) Watch.mineLeapt = true;
        if (e.kind == FlyerKind && e.frame >= 4) Watch.flyerOut = true;
        if (e.kind == VentKind && e.phase > 0) Watch.ventErupted = true;
        if (e.kind == WaterKind) {
            // The first sighting stores the height and so compares equal just below; only a
            // different height after that counts as bobbing.
            if (Watch.firstWaterY < 0) Watch.firstWaterY = e.y;
            if (e.y != Watch.firstWaterY) Watch.waterBobbed = true;
        }
    }
}

TEST(DemoArea3Test, StageTwoHundredTwoWaterMinesFlyersAndVentsAreMetInPlay) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    Watch = Seen{};
    HeadlessRun run;
    run.frames = 1300;
    run.startStageId = 202;
    run.drawPixels = false;
    run.onFrame = Stage202Frame;
    EXPECT_EQ(RunHeadless(run).exitCode, 0);
    for (int kind : {VentKind, FlyerKind, WaterKind, MineKind}) {
        EXPECT_EQ(Watch.activeKinds.count(kind), 1u) << "area kind " << kind;
    }
    EXPECT_TRUE(Watch.waterBobbed) << "the water line bobs";
    EXPECT_TRUE(Watch.mineLeapt) << "a mine leaps out of the water";
    EXPECT_TRUE(Watch.flyerOut) << "the nest sends out a swoop flyer";
    EXPECT_TRUE(Watch.ventErupted) << "a vent erupts";
}

void Stage214Frame(int frame) {
    for (const Enemy& e : EnemyPool) {
        // Unlike the other hook, this accepts any state but free. The phase is overwritten on each
        // sighting, so the test checks the last one seen.
        if (e.state != StateFree && e.kind == StageWaterKind && e.mapColumn >= 0) {
            Watch.waterPresent = true;
            Watch.drownedPhase = e.phase;
        }
    }
    // Running invulnerable frames are taken as the sign of a hit. Frames up to 5 are ignored, so a
    // timer running at the start is not mistaken for one, and only the first hit is kept.
    if (Watch.hurtFrame < 0 && PlayerInvulnerableTimer > 0 && frame > 5) Watch.hurtFrame = frame;
    if (Watch.deathFrame < 0 && PlayerDeathTimer > 0) Watch.deathFrame = frame;
}

TEST(DemoArea3Test, OnStageTwoHundredFourteenThePlayerWalksIntoThePoolAndDrowns) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    Watch = Seen{};
    HeadlessRun run;
    run.frames = 400;
    run.startStageId = 214;
    run.drawPixels = false;
    // The key goes down on frame 10 and no release follows, so it stays held for the rest of the
    // run.
    run.events = {{10, KeyRight, true}};
    run.onFrame = Stage214Frame;
    EXPECT_EQ(RunHeadless(run).exitCode, 0);
    EXPECT_TRUE(Watch.waterPresent) << "the water of 214 is there before stage 205 is drained";
    EXPECT_GT(Watch.hurtFrame, 0) << "the water hurts";
    // Death must come on a later frame than the first hit; both on the same frame would fail.
    EXPECT_GT(Watch.deathFrame, Watch.hurtFrame) << "and deep in the pool the player drowns";
    EXPECT_EQ(Watch.drownedPhase, 1) << "by the water surface";
}

}  // namespace
