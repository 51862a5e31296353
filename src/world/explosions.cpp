/*
 * Each explosion is assembled from the same pieces: an outer and an inner ring of puffs, a still
 * core, optional fragments, optional shrapnel bullets and one sound request. The public functions
 * differ in the counts, effect kinds, speeds and bands they hand to the shared helpers. All
 * variation comes from NextRandom, so adding, removing or reordering a draw changes the random
 * numbers everything after it receives.
 */
#include "world/explosions.h"

#include "state/sound.h"
#include "world/angles.h"
#include "world/effects.h"
#include "world/object_creation.h"
#include "world/random.h"

namespace {

constexpr int SoundEnemyDeathHuge = 22;
constexpr int SoundEnemyDeathLarge = 23;
constexpr int SoundEnemyDeathSmall = 24;
constexpr int SoundWallCrumble = 39;
constexpr int BulletSmokeDebris = 14;
constexpr int BulletFireDebris = 15;

// For a non-negative draw the result is 0 to n - 1. n must not be 0, which is why SpawnRing checks
// the distance before using it here.
int R(int n) {
    return NextRandom() % n;
}

struct Ring {
    int count;
    short kind;
    int distance;   // 0: the tiny explosion's 10 - r(3)
    // The raw speed is base to base + range - 1; SpawnRing divides it by 10 for the outer ring and
    // by 20 for the inner one.
    int base, range;
};

// Puffs flying outward from around the centre, slowing to a stop.
void SpawnRing(const Ring& ring, short band, double x, double y, bool inner) {
    for (int i = 0; i < ring.count; ++i) {
        // A distance of 16 places puffs 0 to 15 pixels out, while 0 selects 8 to 10. The inner
        // ring halves the result in whole pixels.
        int d = ring.distance > 0 ? R(ring.distance) : 10 - R(3);
        if (inner) d /= 2;
        // A full turn has 1024 steps. The same angle places the puff and sets its direction, which
        // makes it fly straight away from the centre.
        const short a = static_cast<short>(R(1024));
        const int s = ring.base + R(ring.range);
        // With base 80 and range 40 the outer puffs start at 8.0 to 11.9 and the inner ones at 4.0
        // to 5.95.
        const double speed = s / (inner ? 20.0 : 10.0);
        const short rotation = static_cast<short>(R(1024));
        SpawnEffect(x + d * CosineTable[a], y + d * SineTable[a], rotation, speed, 1.0, band,
                    static_cast<short>(ring.kind + EffectDecelerating), a);
    }
}

void SpawnRings(int outerCount, short outerKind, int innerCount, short innerKind, int distance, int base, int range,
                short band, double x, double y) {
    SpawnRing({outerCount, outerKind, distance, base, range}, band, x, y, false);
    SpawnRing({innerCount, innerKind, distance, base, range}, band, x, y, true);
}

void SpawnCore(short kind, bool randomRotation, short band, double x, double y) {
    // The core has no speed and stays at the centre. Without random rotation no number is drawn.
    const short rotation = randomRotation ? static_cast<short>(R(1024)) : 0;
    SpawnEffect(x, y, rotation, 0.0, 1.0, band, kind, 0);
}

// Debris thrown upward over a spread of 2 x halfSpread pixels.
void SpawnFragments(int count, short firstKind, int kinds, int halfSpread, int base, int range, double divisor,
                    short band, double x, double y) {
    for (int i = 0; i < count; ++i) {
        const short kind = static_cast<short>(firstKind + R(kinds));
        const short rotation = static_cast<short>(R(1024));
        // Directions run from 640 to 896, an eighth of a turn either side of 768, which points
        // straight up.
        const short direction = static_cast<short>(640 + R(257));
        // The extra 1 makes the spread symmetrical: a halfSpread of 60 gives -60 to 60.
        const int ox = R(2 * halfSpread + 1) - halfSpread;
        const int oy = R(41) - 20;
        // Base 64, range 32 and divisor 24 give speeds from about 2.7 to 4.0.
        const double speed = (base + R(range)) / divisor;
        SpawnEffect(x + ox, y + oy, rotation, speed, 1.0, band, static_cast<short>(kind + EffectDecelerating),
                    direction);
    }
}

void FireShrapnel(int kind, short param, double speed, double angle, double x, double y) {
    FireEnemyBullet(kind, 0, 1, 0, param, x, y, speed, angle, 0.0, 0.0);
}

// One bullet up and to the left, one up and to the right, one upward.
void FireShrapnelFan(int kind, short param, double speed, double x, double y) {
    // The three directions are 592 to 624, 880 to 912 and 704 to 832, with 768 straight up.
    // Separate statements keep the order of the random draws fixed.
    FireShrapnel(kind, param, speed, 624 - R(33), x, y);
    FireShrapnel(kind, param, speed, 880 + R(33), x, y);
    FireShrapnel(kind, param, speed, 704 + R(129), x, y);
}

}  // namespace

void SpawnExplosionHuge(short band, unsigned char fragments, unsigned char shrapnel, double x, double y) {
    SpawnRings(6, EffectExplosionLarge, 4, EffectExplosionLarge, 16, 80, 40, band, x, y);
    SpawnCore(EffectExplosionHuge, false, band, x, y);
    if (fragments == 1) SpawnFragments(10, EffectDebrisLarge, 3, 60, 64, 32, 24.0, band, x, y);
    if (shrapnel == 1) {
        // Three fans make nine bullets, each fan slower than the one before, so they spread out in
        // layers.
        FireShrapnelFan(BulletFireDebris, static_cast<short>(band + 10), 5.0, x, y);
        FireShrapnelFan(BulletFireDebris, static_cast<short>(band + 20), 4.0, x, y);
        FireShrapnelFan(BulletFireDebris, static_cast<short>(band + 30), 3.0, x, y);
    }
    RequestSoundEffect(SoundEnemyDeathHuge);
}

void SpawnExplosionLarge(short band, unsigned char fragments, unsigned char shrapnel, double x, double y) {
    SpawnRings(6, EffectExplosionMedium, 3, EffectExplosionLarge, 12, 60, 30, band, x, y);
    SpawnCore(EffectExplosionLarge, true, band, x, y);
    if (fragments == 1) SpawnFragments(8, EffectDebrisLarge, 3, 40, 48, 24, 24.0, band, x, y);
    if (shrapnel == 1) {
        FireShrapnelFan(BulletFireDebris, static_cast<short>(band + 20), 4.0, x, y);
        FireShrapnelFan(BulletFireDebris, static_cast<short>(band + 30), 3.0, x, y);
    }
    RequestSoundEffect(SoundEnemyDeathLarge);
}

void SpawnExplosionMedium(unsigned char fragments, unsigned char shrapnel, double x, double y) {
    const short band = 1;
    SpawnRings(6, EffectExplosionSmall, 3, EffectExplosionMedium, 14, 48, 24, band, x, y);
    SpawnCore(EffectExplosionLarge, true, band, x, y);
    if (fragments == 1) SpawnFragments(8, EffectDebrisSmall, 2, 20, 36, 18, 48.0, band, x, y);
    if (shrapnel == 1) {
        // These two bullets, at 656 to 688 and 816 to 848, rise more steeply than the sides of a
        // fan. With the slower fan below they make five.
        FireShrapnel(BulletFireDebris, 21, 4.0, 688 - R(33), x, y);
        FireShrapnel(BulletFireDebris, 21, 4.0, 816 + R(33), x, y);
        FireShrapnelFan(BulletFireDebris, 31, 3.0, x, y);
    }
    RequestSoundEffect(SoundEnemyDeathSmall);
}

void SpawnExplosionSmall(unsigned char fragments, unsigned char shrapnel, double x, double y) {
    const short band = 1;
    SpawnRings(3, EffectExplosionSmall, 2, EffectExplosionMedium, 8, 36, 18, band, x, y);
    SpawnCore(EffectExplosionMedium, true, band, x, y);
    if (fragments == 1) SpawnFragments(6, EffectDebrisSmall, 2, 20, 36, 18, 16.0, band, x, y);
    if (shrapnel == 1) FireShrapnelFan(BulletFireDebris, 31, 3.0, x, y);
    RequestSoundEffect(SoundEnemyDeathSmall);
}

void SpawnExplosionTiny(short band, double x, double y) {
    // The distance of 0 selects the 8 to 10 pixel placement in SpawnRing, so no puff of the outer
    // ring starts at the centre.
    SpawnRings(3, EffectExplosionSmall, 2, EffectExplosionSmall, 0, 32, 16, band, x, y);
    SpawnCore(EffectExplosionSmall, true, band, x, y);
    RequestSoundEffect(SoundEnemyDeathSmall);
}

void SpawnExplosionCloud(unsigned char fragments, unsigned char shrapnel, double x, double y) {
    const short band = 1;
    SpawnRings(6, EffectBlastCloudSmall, 3, EffectBlastCloudMedium, 12, 60, 30, band, x, y);
    SpawnCore(EffectBlastCloudMedium, true, band, x, y);
    // The fragments match those of the large explosion; the bullets below are of the smoke kind
    // instead of the fire kind.
    if (fragments == 1) SpawnFragments(8, EffectDebrisLarge, 3, 40, 48, 24, 24.0, band, x, y);
    if (shrapnel == 1) {
        FireShrapnelFan(BulletSmokeDebris, 111, 4.0, x, y);
        FireShrapnelFan(BulletSmokeDebris, 121, 3.0, x, y);
    }
    RequestSoundEffect(SoundWallCrumble);
}
