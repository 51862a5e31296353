// Angles in 1024 units per turn and the sine and cosine lookup tables.
#pragma once

constexpr int AngleUnits = 1024;

extern double SineTable[AngleUnits];
extern double CosineTable[AngleUnits];

// Rebuilt at every graphics-mode pass; the quarter turns are exact zeros.
void BuildSinCosTables();
