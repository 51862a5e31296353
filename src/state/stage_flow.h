// The stage flow: which stage runs, how the running one ends and which one
// follows, the pause and menu state, and the frame counters the loops keep.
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

// Back to the values at program start.
void ResetStageFlowState();
