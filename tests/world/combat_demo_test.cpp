// Combat on the demo hub stage through the real game loop: shots fired at a test
// enemy kill it, and a test bullet on the player takes hit points and starts
// the invulnerable frames.
#include <gtest/gtest.h>

#include "demo_data/demo_files.h"
#include "demo_maps.h"
#include "shell/stage_loading.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/work_dir.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/player_shots.h"

namespace {

// A hook called by the game loop builds the scene and records the outcome in a global record,
// while the test only resets that record, runs the loop and checks it afterwards. The hook counts
// frames only while the hub is current and its assets are loaded, so its timings are stage frames,
// not frames of the run. It places the enemy first, shoots at it next, and brings in the bullet
// last, reading the player two frames later.
constexpr int EnemySlot = 5;
constexpr int ShootFrom = 60;
constexpr int BulletFrame = 200;

struct CombatWatch {
    bool enemyPlaced = false;
    bool enemyKilled = false;
    int framesToKill = 0;
    int hpBeforeBullet = -1;
    int hpAfterBullet = -1;
    short invulnerableAfterBullet = 0;
    bool bulletFired = false;
};
CombatWatch Watch;
int StageFrame = 0;

void OnFrame(int) {
    if (CurrentStageId != DemoHubStageId || StageAssetsLoaded == 0) return;
    ++StageFrame;
    // The enemy is placed on the side the player faces, and each shot's angle follows the same
    // sign: 0 toward larger x, 512 toward smaller.
    const double side = PlayerFacing >= 2 ? 1.0 : -1.0;
    if (StageFrame == ShootFrom) {
        Enemy* e = &EnemyPool[EnemySlot];
        e->slot = EnemySlot;
        ClearEnemy(e);
        e->state = StateActive;
        e->kind = 1;
        e->x = PlayerX + side * 90;
        e->y = PlayerY;
        e->radius = 32;
        e->hitPoints = e->maxHitPoints = 30;
        e->circleRadius[0] = 24;
        e->velocityX = e->velocityY = 0;
        // The mark is raised to one past the slot, 6 here, but never lowered, so a larger mark
        // already set stays.
        if (EnemyEndMarks[0] <= EnemySlot) EnemyEndMarks[0] = EnemySlot + 1;
        Watch.enemyPlaced = true;
    }
    // A shot leaves on every sixth frame from 66 to 174 until the kill is seen. The slot offset is
    // the frame modulo 90, so frame 84 gives 84 and frame 90 gives 0.
    if (Watch.enemyPlaced && !Watch.enemyKilled && StageFrame > ShootFrom) {
        const Enemy& e = EnemyPool[EnemySlot];
        // Killed: our record (its maximum marks it) dying with no hit points left.
        if (e.maxHitPoints == 30 && e.hitPoints <= 0 && e.state >= StateDying) {
            Watch.enemyKilled = true;
            Watch.framesToKill = StageFrame - ShootFrom;
        } else if (StageFrame % 6 == 0 && StageFrame < ShootFrom + 120) {
            // A sub-weapon shot from the player's centre toward the enemy.
            SpawnPlayerShot(FiredShotFirst + StageFrame % 90, side > 0 ? 0 : 512, ShotSub, 0, PlayerX, PlayerY, 0, 0.0);
        }
    }
    if (StageFrame == BulletFrame) {
        Watch.hpBeforeBullet = PlayerHp;
        EnemyBullet* b = FireEnemyBullet(17, 0, 1, 0, 0, PlayerX, PlayerY, 0, 0, -1, 0);
        if (b != nullptr) {
            b->state = StateActive;
            b->damage = 40;
            b->circleRadius[0] = 8;
            b->mapTest = 0;
            Watch.bulletFired = true;
        }
    }
    if (StageFrame == BulletFrame + 2) {
        Watch.hpAfterBullet = PlayerHp;
        Watch.invulnerableAfterBullet = PlayerInvulnerableTimer;
    }
}

TEST(CombatDemoTest, ShotsKillATestEnemyAndABulletHurtsThePlayer) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    Watch = CombatWatch{};
    StageFrame = 0;
    HeadlessRun run;
    run.startStageId = DemoHubStageId;
    run.frames = 320;
    run.onFrame = OnFrame;
    const HeadlessResult result = RunHeadless(run);
    EXPECT_EQ(result.exitCode, 0);
    // Had the run stopped before frame 202, hpAfterBullet would still be -1 and the hit point
    // comparison could pass without a hit.
    ASSERT_GT(StageFrame, BulletFrame + 2) << "the hub did not run long enough";
    ASSERT_TRUE(Watch.enemyPlaced);
    EXPECT_TRUE(Watch.enemyKilled) << "the shots never killed the enemy";
    ASSERT_TRUE(Watch.bulletFired);
    EXPECT_LT(Watch.hpAfterBullet, Watch.hpBeforeBullet);
    EXPECT_GT(Watch.invulnerableAfterBullet, 0);
}

}  // namespace
