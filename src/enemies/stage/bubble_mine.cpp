/*
 * Runs a mine through setup, flight and burst, with the sizes, effects and shots taken from the
 * kind it is given. The setup call only fills in the record; from the next call on, each Active
 * call sets the velocity, advances the clock and then sweeps the mine through the map. Phase 0 is
 * full speed and phase 1 counts down to the burst, which happens one call later in StateDying.
 * Speeds set in the setup are read back in flight, so the setup has to come first.
 */
#include "enemies/stage/bubble_mine.h"

#include <cmath>

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr int SoundMissile = 29;
constexpr int SoundBurst = 45;   // "data/se/area5/bubble_slime.wav"
constexpr int FullSpeedFrames = 12;
constexpr int WarningBeforeBurst = 18;
// The pull on a falling bubble and the fall speed it approaches, single precision as tuned.
const double FallPull = double(0.16f);
const double FallLimit = double(6.4f);

}  // namespace

void RunBubbleMine(Missile* mine, const BubbleMineKind& kind) {
    Missile* m = mine;
    if (m->state == StateNew) {
        m->radius = kind.radius;
        m->margin = 256;
        m->hitPoints = kind.hitPoints;
        m->velocityX = 0;
        m->velocityY = 0;
        m->contactDamage = 120;
        m->circleRadius[0] = kind.circleRadius;
        m->circleOffsetX[0] = 0;
        m->circleOffsetY[0] = 0;
        m->frame = 0;
        m->phase = 0;
        m->timer = 0;
        m->rotation = 0;
        m->mapCollision = 0;   // it meets the map itself
        m->speed = 1.5 + 1.5 * std::abs(m->param);
        m->work0 = m->speed;                     // its start speed
        m->work1 = m->param < 0 ? -1 : 1;       // the side it was launched to
        m->work2 = m->speed / 8;                 // its braking step
        if (kind.falls) {
            // This replaces the speed set above. The parameter keeps its sign here, so a negative
            // one throws the mine more slowly or backwards.
            m->speed = 2.4 + 2.4 * m->param;
            m->velocityX = m->speed * CosAt(m->direction);
            m->velocityY = m->speed * SinAt(m->direction);
        }
        m->state = StateActive;
        RequestSoundEffect(SoundMissile);
        return;
    }
    if (m->state == StateActive) {
        if (kind.falls) {
            m->velocityY = Approach(m->velocityY, FallPull, FallLimit);
        } else {
            m->velocityX = m->speed * CosAt(m->direction);
            m->velocityY = m->speed * SinAt(m->direction);
        }
        if (m->age % 4 == 0) {
            ++m->frame;
            // The frames run 0, 1, 2, 3 and then alternate between 2 and 3.
            if (m->frame >= 4) m->frame = 2;
        }
        ++m->timer;
        const int burstAt = BalanceFrames(80, 2);
        if (m->phase == 0) {
            if (m->timer >= FullSpeedFrames) {
                m->phase = 1;
                // The clock restarts at the change of phase, so the warning and the burst are
                // timed from the end of the full-speed stretch.
                m->timer = 0;
            }
        } else {
            if (!kind.falls) m->speed = Approach(m->speed, m->work2, 0.5);
            if (m->timer == burstAt - WarningBeforeBurst) SpawnEffect(m->x, m->y, 0, 0, 1.0, 1, kind.warningEffect, 0);
            if (m->timer > burstAt) m->state = StateDying;
        }
        short direction = static_cast<short>(WrapAngleInt(TruncToInt(m->direction)));
        const short hit = SweepPoint(&m->x, kind.sweepBox, kind.sweepBox, kind.sweepBox, 0, 0, m->x + m->velocityX,
                                     m->y + m->velocityY, 32, &m->y, &direction);
        if (hit != SweepFree && !kind.falls) m->speed = 0;   // it sticks
        return;
    }
    if (m->state == StateDying) {
        // A mine that was shot down has no hit points left, and that is how the two deaths are
        // told apart.
        if (m->hitPoints > 0) kind.burstShots(m);   // it burst by itself
        SpawnEffect(m->x, m->y, static_cast<short>(NextRandom() % 1024), 0, 1.0, 1, kind.burstEffect, 0);
        RequestSoundEffect(SoundBurst);
        m->state = StateFree;
    }
}
