// Explosions: how many pieces each size makes, where they go, the shrapnel and the sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "state/options.h"
#include "state/sound.h"
#include "world/camera.h"
#include "world/effects.h"
#include "world/explosions.h"
#include "world/object_pools.h"
#include "world/random.h"
#include "world_fixture.h"

namespace {

// Sets the camera to the origin so that (400, 250) is in view, and gives the sounds a volume and
// nonzero handles before their request flags are checked. The fixed seed makes the random draws
// repeat from run to run.
class ExplosionsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        CameraX = 0;
        CameraY = 0;
        SoundVolume = 100;
        for (int i = 0; i < SoundEffectCount; ++i) SoundEffectHandles[i] = 1;
        SeedRandom(7);
    }
    // Counts the entries that are not Free in one band, whose slots run from its start up to but
    // not including its end.
    static int LiveEffects(int band) {
        int n = 0;
        for (int i = EffectBandStart[band]; i < EffectBandEnd[band]; ++i) n += EffectPool[i].state != StateFree;
        return n;
    }
    static int LiveBullets() {
        int n = 0;
        for (const EnemyBullet& b : EnemyBulletPool) n += b.state != StateFree;
        return n;
    }
};

enum Size { Huge, Large, Medium, Small, Tiny, Cloud };

// Lets the tables below run every size through one call. Medium, Small and Cloud take no band and
// the tables expect them in band 1; Tiny ignores both flags, which is why its counts do not change
// with them.
void Explode(Size size, short band, unsigned char fragments, unsigned char shrapnel, double x, double y) {
    switch (size) {
        case Huge: SpawnExplosionHuge(band, fragments, shrapnel, x, y); break;
        case Large: SpawnExplosionLarge(band, fragments, shrapnel, x, y); break;
        case Medium: SpawnExplosionMedium(fragments, shrapnel, x, y); break;
        case Small: SpawnExplosionSmall(fragments, shrapnel, x, y); break;
        case Tiny: SpawnExplosionTiny(band, x, y); break;
        case Cloud: SpawnExplosionCloud(fragments, shrapnel, x, y); break;
    }
}

// Runs each size without and with its extras. Plain counts the core too: Huge has 10 ring pieces
// and a core, 11 in all, and 10 fragments raise that to 21.
TEST_F(ExplosionsTest, EachSizeMakesItsPiecesBulletsAndSound) {
    struct Case {
        const char* name;
        Size size;
        int bandUsed;       // the band given is 2
        int plain;          // rings and core
        int withFragments;
        int bullets;
        int sound;
        short coreKind;
    };
    const Case cases[] = {
        {"huge", Huge, 2, 11, 21, 9, 22, EffectExplosionHuge},
        {"large", Large, 2, 10, 18, 6, 23, EffectExplosionLarge},
        {"medium", Medium, 1, 10, 18, 5, 24, EffectExplosionLarge},
        {"small", Small, 1, 6, 12, 3, 24, EffectExplosionMedium},
        {"tiny", Tiny, 2, 6, 6, 0, 24, EffectExplosionSmall},
        {"cloud", Cloud, 1, 10, 18, 6, 39, EffectBlastCloudMedium},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (unsigned char fragments = 0; fragments <= 1; ++fragments) {
            ResetEffectPool();
            ResetEnemyBulletPool();
            // Medium, Small and Tiny share sound 24, so a flag left from the case before would
            // pass the check by itself, and a running cooldown could hold back the new request.
            for (int i = 0; i < SoundEffectCount; ++i) SoundRequestFlags[i] = SoundCooldowns[i] = 0;
            // The same value serves as the fragment flag and the shrapnel flag, so both extras are
            // off in the first round and on in the second.
            Explode(c.size, 2, fragments, fragments, 400, 250);
            EXPECT_EQ(LiveEffects(c.bandUsed), fragments ? c.withFragments : c.plain);
            EXPECT_EQ(LiveEffects(0) + LiveEffects(1) + LiveEffects(2), fragments ? c.withFragments : c.plain)
                << "all in one band";
            EXPECT_EQ(LiveBullets(), fragments ? c.bullets : 0);
            EXPECT_EQ(SoundRequestFlags[c.sound], 1);
            // The core sits still at the centre, after the rings.
            const int ringCount = c.plain - 1;
            // Pieces fill the emptied band in the order they are made, so the core's slot is the
            // band start plus the number of ring pieces, 10 for Huge.
            const Effect& core = EffectPool[EffectBandStart[c.bandUsed] + ringCount];
            EXPECT_EQ(core.kind, c.coreKind);
            EXPECT_EQ(core.x, 400);
            EXPECT_EQ(core.speed, 0.0);
            EXPECT_EQ(core.decelerating, 0);
            for (int i = 0; i < ringCount; ++i) {
                EXPECT_EQ(EffectPool[EffectBandStart[c.bandUsed] + i].decelerating, 1) << "ring piece " << i;
            }
        }
    }
}

// Over many explosions every ring piece and fragment of a size must reach both
// ends of its own random range, and never pass them.
TEST_F(ExplosionsTest, EveryPieceDrawsOverItsSizesRanges) {
    struct Case {
        const char* name;
        Size size;
        int bandUsed;      // the band given is 2
        int outer, inner;  // ring pieces
        // The inner ring's pieces lie at 0 to (distance - 1) / 2, rounded down: for Huge the outer
        // ring ends at 15 and the inner one at 7.
        int distance;      // the outer ring's pieces lie at 0 to distance - 1 px (0: Tiny's own)
        int base, range;   // ring speeds (base + 0 to range - 1) / 10, the inner ring's / 20
        int fragments;
        int firstKind, lastKind;
        int spread;        // fragments' x offsets -spread to spread
        int fragmentBase, fragmentRange, divisor;
    };
    const Case cases[] = {
        {"huge", Huge, 2, 6, 4, 16, 80, 40, 10, 5, 7, 60, 64, 32, 24},
        {"large", Large, 2, 6, 3, 12, 60, 30, 8, 5, 7, 40, 48, 24, 24},
        {"medium", Medium, 1, 6, 3, 14, 48, 24, 8, 6, 7, 20, 36, 18, 48},
        {"small", Small, 1, 3, 2, 8, 36, 18, 6, 6, 7, 20, 36, 18, 16},
        {"tiny", Tiny, 2, 3, 2, 0, 32, 16, 0, 0, 0, 0, 0, 0, 1},
        {"cloud", Cloud, 1, 6, 3, 12, 60, 30, 8, 5, 7, 40, 48, 24, 24},
    };
    // Low starts above and high below any value used here, so the first Add sets both.
    struct Span {
        double low = 1e9, high = -1e9;
        void Add(double v) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Span outerDistance, innerDistance, outerSpeed, innerSpeed;
        Span kind, dx, dy, direction, speed;
        // Both ends of each range must really be drawn, which takes many samples. Small makes 6
        // fragments, so 400 runs give 2400 draws for the 257 possible directions.
        for (int run = 0; run < 400; ++run) {
            ResetEffectPool();
            Explode(c.size, 2, 1, 0, 400, 250);
            const int start = EffectBandStart[c.bandUsed];
            for (int i = 0; i < c.outer + c.inner; ++i) {
                // The outer ring comes first in the band. Speeds are multiplied back by their
                // divisor and rounded, so they compare as the whole numbers that were drawn:
                // Huge's outer 80 to 119 stands for 8.0 to 11.9.
                const Effect& e = EffectPool[start + i];
                const bool outer = i < c.outer;
                (outer ? outerDistance : innerDistance).Add(std::round(std::hypot(e.x - 400, e.y - 250)));
                (outer ? outerSpeed : innerSpeed).Add(std::round(e.speed * (outer ? 10 : 20)));
            }
            for (int i = 0; i < c.fragments; ++i) {
                // The + 1 steps over the core, which lies between the rings and the fragments.
                const Effect& e = EffectPool[start + c.outer + c.inner + 1 + i];
                ASSERT_NE(e.state, StateFree);
                EXPECT_EQ(e.decelerating, 1);
                kind.Add(e.kind);
                dx.Add(e.x - 400);
                dy.Add(e.y - 250);
                direction.Add(e.direction);
                speed.Add(std::round(e.speed * c.divisor));
            }
        }
        // Tiny has 0 here because its rings start away from the centre;
        // TinyRingsLieAtTheirDistances checks them.
        if (c.distance > 0) {
            EXPECT_EQ(outerDistance.low, 0);
            EXPECT_EQ(outerDistance.high, c.distance - 1);
            EXPECT_EQ(innerDistance.low, 0);
            EXPECT_EQ(innerDistance.high, (c.distance - 1) / 2);
        }
        EXPECT_EQ(outerSpeed.low, c.base);
        EXPECT_EQ(outerSpeed.high, c.base + c.range - 1);
        EXPECT_EQ(innerSpeed.low, c.base);
        EXPECT_EQ(innerSpeed.high, c.base + c.range - 1);
        if (c.fragments == 0) continue;
        EXPECT_EQ(kind.low, c.firstKind);
        EXPECT_EQ(kind.high, c.lastKind);
        EXPECT_EQ(dx.low, -c.spread);
        EXPECT_EQ(dx.high, c.spread);
        EXPECT_EQ(dy.low, -20);
        EXPECT_EQ(dy.high, 20);
        EXPECT_EQ(direction.low, 640) << "the upper half-turn";
        EXPECT_EQ(direction.high, 896);
        EXPECT_EQ(speed.low, c.fragmentBase);
        EXPECT_EQ(speed.high, c.fragmentBase + c.fragmentRange - 1);
    }
}

// At x -500 the pieces and the sound are still made, but the shrapnel flag has no effect and no
// bullet appears.
TEST_F(ExplosionsTest, AnExplosionOutsideTheViewMakesNoShrapnel) {
    SpawnExplosionHuge(0, 1, 1, -500, 250);
    EXPECT_EQ(LiveEffects(0), 21);
    EXPECT_EQ(LiveBullets(), 0);
    EXPECT_EQ(SoundRequestFlags[22], 1);
}

// The outer three pieces lie 8 to 10 px out and the inner two 4 to 5. The slowest outer speed is
// 32 / 10 = 3.2 and the fastest inner one 47 / 20 = 2.35, so the rings never overlap in speed. The
// 1e-9 allows for rounding in the distance.
TEST_F(ExplosionsTest, TinyRingsLieAtTheirDistances) {
    for (int run = 0; run < 20; ++run) {
        ResetEffectPool();
        SpawnExplosionTiny(0, 400, 250);
        for (int i = 0; i < 5; ++i) {
            const Effect& e = EffectPool[i];
            const double d = std::hypot(e.x - 400, e.y - 250);
            if (i < 3) {
                EXPECT_GE(d, 8 - 1e-9);
                EXPECT_LE(d, 10 + 1e-9);
                EXPECT_GE(e.speed, 3.2);
            } else {
                EXPECT_GE(d, 4 - 1e-9);
                EXPECT_LE(d, 5 + 1e-9);
                EXPECT_LE(e.speed, 2.4);
            }
        }
    }
}

// Band 1 holds 344 effects. After 340 hits there is room for 4 of the 18 pieces of a Medium
// explosion with fragments; the other 14 are dropped without replacing older effects, and the
// sound does not depend on them.
TEST_F(ExplosionsTest, AFullBandDropsPiecesButStillSounds) {
    for (int i = 0; i < 340; ++i) SpawnEffect(0, 0, 0, 0.0, 1.0, 1, EffectHit, 0);
    SpawnExplosionMedium(1, 0, 400, 250);
    EXPECT_EQ(LiveEffects(1), 344);
    EXPECT_EQ(SoundRequestFlags[24], 1);
}

}  // namespace
