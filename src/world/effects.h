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
// A kind given as kind + 100 makes a piece that slows to a stop.
constexpr short EffectDecelerating = 100;
// Bands 0: 0-255, 1: 256-599, 2: 600-767.
extern const short EffectBandStart[EffectBandCount];
extern const short EffectBandEnd[EffectBandCount];

// The effect kinds by number.
constexpr short EffectExplosionHuge = 0;
constexpr short EffectExplosionLarge = 1;
constexpr short EffectExplosionMedium = 2;
constexpr short EffectExplosionSmall = 3;
constexpr short EffectShockRing = 4;
constexpr short EffectDebrisLarge = 5;
constexpr short EffectDebrisSmall = 6;
constexpr short EffectDebrisSmall2 = 7;
constexpr short EffectShellCasing = 8;
constexpr short EffectDashEnd = 9;
constexpr short EffectBlastCloudLarge = 10;
constexpr short EffectBlastCloudMedium = 11;
constexpr short EffectBlastCloudSmall = 12;
constexpr short EffectFragmentLarge = 13;
constexpr short EffectFragmentMedium = 14;
constexpr short EffectFragmentSmall = 15;
constexpr short EffectAfterimage = 16;
constexpr short EffectDashFlash = 17;
constexpr short EffectDashAura = 18;
constexpr short EffectPuffLarge = 19;
constexpr short EffectPuffSmall = 20;
constexpr short EffectSecondJump = 21;
constexpr short EffectCrumbleDebrisLarge = 22;
constexpr short EffectCrumbleDebrisMedium = 23;
constexpr short EffectCrumbleDebrisSmall = 24;
constexpr short EffectItemSparkle = 25;
constexpr short EffectHomingTrail = 26;
constexpr short EffectBigHit = 27;
constexpr short EffectGuardHit = 28;
constexpr short EffectHit = 29;
constexpr short EffectAreaKind30 = 30;
constexpr short EffectAreaKind31 = 31;
constexpr short EffectAreaKind32 = 32;
constexpr short EffectAreaKind33 = 33;
constexpr short EffectStageKind34 = 34;
constexpr short EffectStageKind35 = 35;

// The routine of each kind, called with the slot.
using EffectKindRoutine = void (*)(int slot);
extern const EffectKindRoutine EffectKindTable[EffectKindCount];

extern Effect EffectPool[EffectPoolSize];
extern short EffectEndMarks[EffectBandCount];

// The start values of a slot (New, age 0, unblended, scale 1).
void InitEffect(int slot);
// First Free slot of a band, raising its end mark; -1 when the band is full.
int AllocEffectSlot(int band);
// A New effect of a kind (kind + 100 slows to a stop) in the first free slot
// of a band; the slot, or -1 when the band is full. Its kind routine sets it
// up at its first update. The direction must lie in 0-1023.
int SpawnEffect(double x, double y, short rotation, double speed, double scale, short band, short kind,
                short direction);
// A band-1 effect that starts at a given cell.
void SpawnEffectAtFrame(short frame, double x, double y, double speed, short rotation, short kind, short direction);
// Runs and draws the effects of a band; effects that leave the view by more
// than their free radius are freed.
void UpdateEffects(int band);
// Adds the world shift to every live effect of a band (only while the world shifted).
void ShiftEffects(int band);
// Every effect Free and the end marks at their bands' first slots.
void ResetEffectPool();

// The movers that the kind routines share.
void AnimateEffect(int slot, int ticks, int endFrame);
void AnimateEffectDrift(int slot, int ticks, int endFrame);
void AnimateEffectFixed(int slot);
void MoveBouncingDebris(int slot);
void MoveSpinningDebris(int slot);
void MoveShellCasing(int slot);
