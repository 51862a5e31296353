// A routine file includes the services header and the pool records and
// nothing else: this file does the same and reaches what the routines use.
#include <gtest/gtest.h>

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

TEST(RoutineServicesTest, OneHeaderReachesTheServicesTheRoutinesUse) {
    // Shell: stage flow, area, progress flags, input, messages, sounds, HUD.
    const void* shell[] = {&CurrentStageId, &FrameCounter, &StageExitFlag, &NextStageId, &CurrentArea,
                           &CheckpointNumber, &MessageWindowOpen, &SoundVolume, &SoundEffectHandles,
                           &HudHiddenFlag, &StaffRollCount};
    // World: numbers, camera and view, map, player, pools.
    const void* world[] = {&SineTable, &Difficulty, &BalanceTable, &CameraX, &FadeAlpha, &MapWidth, &TerrainMap,
                           &PlayerX, &PlayerY, &PlayerAimAngle, &PlayerShots, &EnemyPool, &EnemyPartPool};
    for (const void* p : shell) EXPECT_NE(p, nullptr);
    for (const void* p : world) EXPECT_NE(p, nullptr);
    // Calls a routine makes.
    EXPECT_NE(&NextRandom, nullptr);
    EXPECT_NE(&RequestSoundEffect, nullptr);
    EXPECT_NE(&SetAreaEventFlag, nullptr);
    EXPECT_NE(&TestAreaEventFlag, nullptr);
    EXPECT_NE(&GetActionCounter, nullptr);
    EXPECT_NE(&ShowMessageText, nullptr);
    EXPECT_NE(&PlayMusicChannel, nullptr);
    EXPECT_NE(&CreateEnemy, nullptr);
    EXPECT_NE(&SpawnEffect, nullptr);
    EXPECT_NE(&AngleBetween, nullptr);
    EXPECT_NE(&Approach, nullptr);
    EXPECT_NE(&IsOffScreen, nullptr);
    EXPECT_NE(&GetTerrainTile, nullptr);
    EXPECT_NE(&StartSound, nullptr);
    EXPECT_NE(&UpdateEnemyTurn, nullptr);
    EXPECT_NE(&KnockDownEnemy, nullptr);
    EXPECT_NE(&MoveWalkerEnemy, nullptr);
    EXPECT_NE(&RunEnemyHatch, nullptr);
    EXPECT_NE(&SolveTwoSegmentLeg, nullptr);
    EXPECT_EQ(ScreenX(0.0), TruncToInt(CameraX + ShakeOffsetX));
    EXPECT_EQ(ViewWidth, 896);
}

}  // namespace
