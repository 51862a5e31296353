// Difficulty and the per-mille balance factors of each difficulty.
#pragma once

// 0 EASY, 1 NORMAL, 2 HARD, 3 INSANE.
extern short Difficulty;

// Rows by difficulty; columns 0-2 scale frame counts and speeds, 3-5 bullet speeds.
extern int BalanceTable[4][6];
