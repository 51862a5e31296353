#include "world/effects.h"

#include <cstring>

#include "world/camera.h"
#include "world/object_drawing.h"

const short EffectBandStart[EffectBandCount] = {0, 256, 600};
const short EffectBandEnd[EffectBandCount] = {256, 600, 768};

Effect EffectPool[EffectPoolSize];
short EffectEndMarks[EffectBandCount] = {0, 256, 600};

void UpdateEffects(int band) {
    // placeholder until the effect kinds exist: live effects are only drawn
    if (band < 0 || band >= EffectBandCount) return;
    for (int i = EffectBandStart[band]; i < EffectEndMarks[band] && i < EffectBandEnd[band]; ++i) {
        DrawEffect(i);
    }
}

void ShiftEffects(int first, int end) {
    if (first < 0) first = 0;
    if (end > EffectPoolSize) end = EffectPoolSize;
    for (int i = first; i < end; ++i) {
        if (EffectPool[i].state > 0) {
            EffectPool[i].x += WorldShiftX;
            EffectPool[i].y += WorldShiftY;
        }
    }
}

void ResetEffectPool() {
    std::memset(EffectPool, 0, sizeof(EffectPool));
    for (int b = 0; b < EffectBandCount; ++b) EffectEndMarks[b] = EffectBandStart[b];
}
