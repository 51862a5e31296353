/*
 * Holds the chosen difficulty, starting at NORMAL, and the balance table.
 */
#include "world/difficulty.h"

short Difficulty = 1;
int BalanceTable[4][6];
