#include "world/effects.h"

#include <cstring>

#include "world/angles.h"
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

int SpawnEffect(double x, double y, short rotation, double speed, double scale, short band, short kind,
                short direction) {
    if (band < 0 || band >= EffectBandCount) return -1;
    int slot = -1;
    for (int i = EffectBandStart[band]; i < EffectBandEnd[band]; ++i) {
        if (EffectPool[i].state == 0) {
            slot = i;
            break;
        }
    }
    if (slot < 0) return -1;
    if (EffectEndMarks[band] < slot + 1) EffectEndMarks[band] = static_cast<short>(slot + 1);
    Effect& e = EffectPool[slot];
    e.state = 1;
    e.age = 0;
    e.frame = 0;
    e.counter = 0;
    e.ceilingHit = 0;
    e.blendMode = 0;
    e.blendAmount = 255;
    e.decelerating = kind >= 100 ? 1 : 0;
    e.kind = kind >= 100 ? kind - 100 : kind;
    e.work = 0.0;
    e.x = x;
    e.y = y;
    e.rotation = rotation;
    e.speed = speed;
    e.direction = direction;
    e.scale = scale;
    const int d = WrapAngleInt(direction);
    e.velocityX = CosineTable[d] * speed;
    e.velocityY = SineTable[d] * speed;
    e.deceleration = e.decelerating ? speed * 0.03125 : 0.0;
    e.drawRadius = 60;
    return slot;
}
