// Explosions: how many pieces each size makes, where they go, the shrapnel and the sound.
#include <gtest/gtest.h>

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
            for (int i = 0; i < SoundEffectCount; ++i) SoundRequestFlags[i] = SoundCooldowns[i] = 0;
            Explode(c.size, 2, fragments, fragments, 400, 250);
            EXPECT_EQ(LiveEffects(c.bandUsed), fragments ? c.withFragments : c.plain);
            EXPECT_EQ(LiveEffects(0) + LiveEffects(1) + LiveEffects(2), fragments ? c.withFragments : c.plain)
                << "all in one band";
            EXPECT_EQ(LiveBullets(), fragments ? c.bullets : 0);
            EXPECT_EQ(SoundRequestFlags[c.sound], 1);
            // The core sits still at the centre, after the rings.
            const int ringCount = c.plain - 1;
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

TEST_F(ExplosionsTest, AnExplosionOutsideTheViewMakesNoShrapnel) {
    SpawnExplosionHuge(0, 1, 1, -500, 250);
    EXPECT_EQ(LiveEffects(0), 21);
    EXPECT_EQ(LiveBullets(), 0);
    EXPECT_EQ(SoundRequestFlags[22], 1);
}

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

TEST_F(ExplosionsTest, AFullBandDropsPiecesButStillSounds) {
    for (int i = 0; i < 340; ++i) SpawnEffect(0, 0, 0, 0.0, 1.0, 1, EffectHit, 0);
    SpawnExplosionMedium(1, 0, 400, 250);
    EXPECT_EQ(LiveEffects(1), 344);
    EXPECT_EQ(SoundRequestFlags[24], 1);
}

}  // namespace
