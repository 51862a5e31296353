// The program entry and its loops: graphics-mode pass, title cycle, stage loop
// and frame loop. The state they share with the rest of the game is the stage
// flow (shell/stage_flow.h).
#pragma once

int WinMain();
void InitGame();

// Test seam: when set, each title cycle calls it in place of the logo and
// RunTitleMenu, so that the headless runner starts a game at a chosen stage and
// difficulty whatever the title screens do. Null in the game.
using TitleMenuFunction = int (*)();
extern TitleMenuFunction TitleMenuReplacement;

// Back to the values at program start (no title replacement).
void ResetMainLoopState();
