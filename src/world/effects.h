// Effects: short-lived pictures in three drawing layers.
#pragma once

struct Effect {
    int state;
    int age;
    int kind;
    short frame;         // 12-23 draw frame - 12 mirrored
    short counter;
    short ceilingHit;
    double work;
    short rotation;
    short direction;
    double x, y;
    double speed;
    double velocityX, velocityY;
    short blendMode;
    short blendAmount;
    double scale;
    double deceleration;
    unsigned char decelerating;
    short drawRadius;
    short freeRadius;
};

constexpr int EffectPoolSize = 768;
constexpr int EffectBandCount = 3;
constexpr int EffectKindCount = 36;
// Bands 0: 0-255, 1: 256-599, 2: 600-767.
extern const short EffectBandStart[EffectBandCount];
extern const short EffectBandEnd[EffectBandCount];

extern Effect EffectPool[EffectPoolSize];
extern short EffectEndMarks[EffectBandCount];

// Runs and draws the effects of a band.
void UpdateEffects(int band);
// Adds the world shift to every live effect of slots first..end-1.
void ShiftEffects(int first, int end);
// A New effect of a kind (kind + 100 slows to a stop) in the first free slot
// of a band; the slot, or -1 when the band is full.
int SpawnEffect(double x, double y, short rotation, double speed, double scale, short band, short kind,
                short direction);
// Every effect Free and the end marks at their bands' first slots.
void ResetEffectPool();
