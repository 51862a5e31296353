// The program entry and its loops: graphics-mode pass, title cycle, stage loop
// and frame loop, and the stage-flow globals through which stages end and chain.
#pragma once

// Stage ids of special meaning.
constexpr short EndingStageId = 526;
constexpr short GameCompleteStageId = 530;

// StageExitReason values.
constexpr int ExitReasonNone = 0;
constexpr int ExitReasonDeath = 1;
constexpr int ExitReasonGameComplete = 2;
constexpr int ExitReasonSlotLoaded = 3;
constexpr int ExitReasonRetry = 4;

constexpr int FrameCounterModulus = 268435455;   // 2^28 - 1
constexpr int StageExitBlackStart = 160;
constexpr int StageChangeCount = 10000;

extern unsigned char ContinueFlag;
extern short RestartFlag;
extern short CurrentStageId;
extern short PreviousStageId;
extern short NextStageId;
extern int StageEndFlag;
extern int StageExitReason;
extern unsigned char StageExitFlag;
extern int StageTransitionCounter;
extern unsigned char Paused;
extern short MenuState;
extern short MenuCursor;
extern short MenuSubCursor;
extern int FrameCounter;
extern short AutomapBlinkPhase;
extern unsigned char StageAssetsLoaded;
extern unsigned char KeepStageAssets;
extern unsigned char KeepCheckpointFlag;

// "  EASY", "NORMAL", "  HARD", "INSANE" and an empty name for an empty save slot.
extern char DifficultyNames[5][8];
// Three lines per area, read from "data/txt/area%02d.txt".
extern char AreaNames[6][3][64];

int WinMain();
void InitGame();

// Test seam: when set, each title cycle calls it in place of the logo and
// RunTitleMenu, so that the headless runner starts a game at a chosen stage and
// difficulty whatever the title screens do. Null in the game.
using TitleMenuFunction = int (*)();
extern TitleMenuFunction TitleMenuReplacement;

// Back to the values at program start.
void ResetStageFlowState();
