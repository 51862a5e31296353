#include "world/angles.h"

#include <cmath>

double SineTable[AngleUnits];
double CosineTable[AngleUnits];

void BuildSinCosTables() {
    // The angle is accumulated step by step (not i * step) so that every entry
    // carries the same rounding as the tables the game was tuned with.
    const double step = 3.1415926535898 / 512;
    double angle = 0.0;
    for (int i = 0; i < AngleUnits; ++i) {
        SineTable[i] = std::sin(angle);
        CosineTable[i] = std::cos(angle);
        SineTable[0] = 0.0;
        CosineTable[256] = 0.0;
        SineTable[512] = 0.0;
        CosineTable[768] = 0.0;
        angle += step;
    }
}
