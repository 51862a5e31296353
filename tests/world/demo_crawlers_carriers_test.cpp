// Demo stage 16 through the real game loop: its missile crawlers hang under
// the ceilings and drop homing missiles, its pod carriers bob and their pods
// fire at the player standing in the middle of the stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "demo_data/demo_files.h"
#include "support/headless_runner.h"
#include "support/work_dir.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int PodCarrierKind = 17;
constexpr int MissileCrawlerKind = 23;

struct Seen {
    std::map<int, int> mostActive;   // kind: the most of it active in one frame
    std::set<int> ceilingYs;         // where the crawlers hang
    bool shootable = true;           // every one collidable, so the player can hit it
    int homingMissiles = 0;
    int podShots = 0;
    bool wreck = false;
};
Seen Watch;

void OnFrame(int frame) {
    if (frame >= 2) {
        // Carried along the floor to the middle of the stage, where all of them
        // are in view, held there and kept alive through their attacks.
        PlayerX = std::min(800.0, 64.0 + 8.0 * frame);
        PlayerY = 416.0;
        PlayerInvulnerableTimer = 64;
    }
    std::map<int, int> active;
    for (const Enemy& e : EnemyPool) {
        if (e.state != StateActive || e.mapColumn < 0) continue;
        if (e.kind != PodCarrierKind && e.kind != MissileCrawlerKind) continue;
        ++active[e.kind];
        if (e.collidable == 0) Watch.shootable = false;
        if (e.kind == MissileCrawlerKind) Watch.ceilingYs.insert(static_cast<int>(e.y));
    }
    for (const auto& [kind, n] : active) Watch.mostActive[kind] = std::max(Watch.mostActive[kind], n);
    for (const Missile& m : MissilePool) Watch.homingMissiles += m.state != StateFree && m.kind == 0 && m.age == 1;
    for (const EnemyBullet& b : EnemyBulletPool) Watch.podShots += b.state != StateFree && b.kind == 0 && b.age == 1;
    // Shoot one pod down on the way: it stays on its carrier as a wreck.
    if (frame == 300) {
        for (EnemyPart& p : EnemyPartPool) {
            if (p.state == StateActive && p.kind == PodCarrierKind) {
                p.state = StateDying;
                break;
            }
        }
    }
    for (const EnemyPart& p : EnemyPartPool) Watch.wreck = Watch.wreck || (p.kind == PodCarrierKind && p.state == 4);
}

TEST(DemoCrawlersCarriersTest, StageSixteenCrawlersAndCarriersAttackThePlayer) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    Watch = Seen{};
    HeadlessRun run;
    run.frames = 600;
    run.startStageId = 16;
    run.difficulty = 3;
    run.onFrame = OnFrame;
    EXPECT_EQ(RunHeadless(run).exitCode, 0);
    EXPECT_EQ(Watch.mostActive[MissileCrawlerKind], 2);
    EXPECT_EQ(Watch.mostActive[PodCarrierKind], 2);
    EXPECT_TRUE(Watch.shootable);
    // Under the top of the stage (y 32) and under the slab (y 160), 48 px below each.
    EXPECT_EQ(Watch.ceilingYs, (std::set<int>{80, 208}));
    EXPECT_GE(Watch.homingMissiles, 4) << "each crawler's bay launches more than once";
    EXPECT_GE(Watch.podShots, 2 * 6 * 4) << "both carriers' six pods fire their four shots";
    EXPECT_TRUE(Watch.wreck);
}

}  // namespace
