#include "state/difficulty.h"

#include <cstring>

short Difficulty = 1;
int BalanceTable[4][6];
unsigned char ForceInsaneBalance = 0;

int BalanceRow() {
    if (ForceInsaneBalance == 1) return 3;
    if (Difficulty >= 0 && Difficulty <= 2) return Difficulty;
    return 3;
}

namespace {
// A column outside the table reads the nearest one instead of memory past the row.
int FactorAt(int column) {
    if (column < 0) column = 0;
    if (column > 5) column = 5;
    return BalanceTable[BalanceRow()][column];
}
}

int BalanceFrames(int frames, short column) {
    if (frames == 0) return 0;
    // Formed in 32 bits as the tunings were; unsigned arithmetic keeps the wrap defined.
    const int product = static_cast<int>(static_cast<unsigned int>(frames) * static_cast<unsigned int>(FactorAt(column)));
    const int result = product / 1000;
    return result < 4 ? 4 : result;
}

double BalanceSpeed(double speed, short column) {
    if (speed == 0.0) return 0.0;
    const int factor = FactorAt(column);
    // A zero factor (from a balance file without a number) leaves the speed as stated
    // rather than dividing by zero.
    if (factor == 0) return speed;
    return speed * 1000.0 / factor;
}

double BalanceBulletSpeed(double speed, short column) {
    const double result = FactorAt(3 + column) * speed * 0.0015;
    return result > 16.0 ? 16.0 : result;
}

void ResetDifficultyState() {
    Difficulty = 1;
    std::memset(BalanceTable, 0, sizeof BalanceTable);
    ForceInsaneBalance = 0;
}
