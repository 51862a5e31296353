// The missile kinds of area 3: the volcanic bomb, a rock lobbed from a vent
// that splashes where it falls through the water line.
#include "enemies/regular/area3_missiles.h"

#include "enemies/regular/area3_water.h"
#include "enemies/regular/common_missiles.h"
#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr int SoundAreaFirst = 44;   // the volcano sound in area 3
constexpr short EffectBandBack = 0;
constexpr short EffectBandMiddle = 1;

}  // namespace

void MissileArea3LobbedBomb(Missile* m) {
    switch (m->state) {
        case StateNew: {
            if (!StartMissileSetup(m, 16, 240)) return;
            SetMissileBody(m, 10, 8, 0, 0, 0, 0, 0);
            m->speed = 4.8 + (NextRandom() % 101) * 1.6 / 100;
            m->frame = 0;
            SetMissileVelocity(m, m->speed, m->direction);
            m->rotation = WrapAngleInt(TruncToInt(m->direction));
            m->contactDamage = 100;
            m->state = StateActive;
            RequestSoundEffect(SoundAreaFirst);
            return;
        }
        case StateActive: {
            // It glows through frames 0-3, then turns into one of three rocks and stops spinning.
            if (m->frame < 4 && m->age % 2 == 0) {
                ++m->frame;
                if (m->frame >= 4) {
                    m->frame = 4 + NextRandom() % 3;
                    m->rotation = 0;
                }
            }
            const double before = m->y;
            FallMissile(m);
            const Enemy* surface = AreaWaterSurface();
            if (surface != nullptr && before < surface->y && m->y >= surface->y) SpawnWaterSplash(m->x, EffectBandMiddle);
            return;
        }
        case StateDying:
            BurstMissile(m, EffectBandBack);
            return;
        default:
            return;
    }
}
