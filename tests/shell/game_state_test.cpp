/*
 * Moves globals of the shell, screen, save, state and world modules away from their start values,
 * calls ResetGameState() and compares every one of them with its start. The modules share no
 * object; the globals are the only link, so a module left out of the reset shows up as a stale
 * value here.
 */
#include <gtest/gtest.h>

#include "saves/save_slots.h"
#include "screens/choice_prompt.h"
#include "screens/hud.h"
#include "screens/message_window.h"
#include "screens/option_menus.h"
#include "screens/pause_menus.h"
#include "shell/game_state.h"
#include "shell/main_loop.h"
#include "state/difficulty.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "world/angles.h"
#include "world/map_layers.h"
#include "world/object_pools.h"
#include "world/player_aim.h"
#include "world/random.h"

namespace {

// Gives TitleMenuReplacement a non-null address; the test compares only the pointer, so the
// returned 0 plays no part.
int StartNothing() {
    return 0;
}

// One value of each module away from its start, then the one reset.
TEST(GameStateTest, OneResetBringsEveryModuleBackToItsStart) {
    ResetGameState();
    TitleMenuReplacement = StartNothing;
    CurrentStageId = 104;
    HudHiddenFlag = 1;
    HudFlashTimers[5] = 9;
    StaffRollScroll = 40;
    MessageWindowOpen = 1;
    DialogCursor = 0;
    DisplayMenuCursor = 3;
    QuitDialogOpen = 1;
    AutomapScrollX = 17;
    PauseMenuTexts[1][3][0] = 'x';
    CurrentSaveSlot = 12;
    PlayTime = 500;
    Difficulty = 3;
    BalanceTable[2][4] = 1200;
    ForceInsaneBalance = 1;
    RandomState = 12345;
    PlayerArmFacing = 0;
    PlayerMuzzleX = 77.5;
    // Index 256 is a quarter of the 1024-step circle, where the sine is 1.0, so 0.5 cannot pass
    // for a rebuilt entry.
    SineTable[256] = 0.5;
    CheckpointX[3] = 64;
    BackgroundMapWidth = 9;
    EnemyPool[5].state = StateActive;

    ResetGameState();

    EXPECT_EQ(TitleMenuReplacement, nullptr);
    EXPECT_EQ(CurrentStageId, 0);
    EXPECT_EQ(HudHiddenFlag, 0);
    EXPECT_EQ(HudFlashTimers[5], 0);
    EXPECT_EQ(StaffRollScroll, 0);
    EXPECT_EQ(MessageWindowOpen, 0);
    // Several starts are not zero: this cursor and Difficulty are 1, the save slot is -1, the arm
    // facing 3 and the checkpoint -1.0. Clearing the memory alone would fail here.
    EXPECT_EQ(DialogCursor, 1);
    EXPECT_EQ(DisplayMenuCursor, 0);
    EXPECT_EQ(QuitDialogOpen, 0);
    EXPECT_EQ(AutomapScrollX, 0);
    EXPECT_EQ(PauseMenuTexts[1][3][0], '\0');
    EXPECT_EQ(CurrentSaveSlot, -1);
    EXPECT_EQ(PlayTime, 0u);
    EXPECT_EQ(Difficulty, 1);
    EXPECT_EQ(BalanceTable[2][4], 0);
    EXPECT_EQ(ForceInsaneBalance, 0);
    EXPECT_EQ(RandomState, 1u);
    EXPECT_EQ(PlayerArmFacing, 3);
    EXPECT_EQ(PlayerMuzzleX, 0.0);
    EXPECT_EQ(SineTable[256], 1.0) << "the tables are built again";
    EXPECT_EQ(CheckpointX[3], -1.0);
    EXPECT_EQ(BackgroundMapWidth, 0);
    EXPECT_EQ(EnemyPool[5].state, StateFree);
}

}  // namespace
