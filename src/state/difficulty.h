// Difficulty and the per-mille balance factors of each difficulty.
#pragma once

// 0 EASY, 1 NORMAL, 2 HARD, 3 INSANE.
extern short Difficulty;

// Rows by difficulty; columns 0-2 scale frame counts and speeds, 3-5 bullet speeds.
extern int BalanceTable[4][6];

// While 1 every balance helper reads the INSANE row; cleared at every stage start.
extern unsigned char ForceInsaneBalance;

// The row the helpers read: 3 while forced or for a difficulty outside 0-2.
int BalanceRow();
// An interval scaled by the factor (longer for larger factors), at least 4; 0 stays 0.
int BalanceFrames(int frames, short column);
// A speed scaled by the inverse of the factor; 0 stays 0.
double BalanceSpeed(double speed, short column);
// A bullet speed scaled by column 3 + column, at most 16 px per frame.
double BalanceBulletSpeed(double speed, short column);

// Back to the values at program start: NORMAL, an empty balance table, no forcing.
void ResetDifficultyState();
