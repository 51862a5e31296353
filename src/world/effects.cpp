/*
 * Keeps the pool of short-lived visual effects, divided into three slot bands that are updated
 * separately. SpawnEffect takes a free slot and leaves it in StateNew; UpdateEffects then ages it,
 * runs its kind's routine and draws it or frees it. The movers in the second half are called from
 * those routines and end an effect by setting StateFree. An end mark per band, one past the
 * highest slot in use, limits the loops. ShiftEffects moves live effects along when a wrapping map
 * shifts the world.
 */
#include "world/effects.h"

#include <cmath>
#include <cstring>

#include "state/stage_scenery.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/effect_kinds.h"
#include "world/object_drawing.h"
#include "world/object_pools.h"
#include "world/point_sweeps.h"

const short EffectBandStart[EffectBandCount] = {0, 256, 600};
const short EffectBandEnd[EffectBandCount] = {256, 600, 768};

Effect EffectPool[EffectPoolSize];
// Equal to the band starts while the bands are empty.
short EffectEndMarks[EffectBandCount] = {0, 256, 600};

namespace {

constexpr int AgeWrap = 0x0FFFFFFF;
// Single-precision constants of the movers, widened as the game always had them.
const double SlowFallStep = double(0.02f);
const double FastFallStep = double(0.16f);
const double FallLimit = double(6.4f);

// Direction of a velocity in 1/1024 turns; a vertical velocity is taken as almost vertical.
short VelocityAngle(double vx, double vy) {
    // Avoids a division by zero. The arctangent covers just half a turn, so FixAngleQuadrant also
    // gets both components; equal components of 1 give 128, an eighth of a turn.
    const double dx = vx == 0.0 ? 0.0001 : vx;
    return FixAngleQuadrant(static_cast<int>(std::atan(vy / dx) * 512.0 / M_PI), dx, vy);
}

}  // namespace

// Does not touch freeRadius, so a kind's routine has to set it before the first off-screen test.
void InitEffect(int slot) {
    Effect& e = EffectPool[slot];
    e.state = StateNew;
    e.age = 0;
    e.frame = 0;
    e.counter = 0;
    e.ceilingHit = 0;
    e.blendMode = 0;
    e.blendAmount = 255;
    e.scale = 1.0;
    e.direction = 0;
}

int AllocEffectSlot(int band) {
    if (band < 0 || band >= EffectBandCount) return -1;
    for (int i = EffectBandStart[band]; i < EffectBandEnd[band]; ++i) {
        if (EffectPool[i].state == StateFree) {
            // Raises the mark so that the update loop reaches the slot. The slot itself is not
            // claimed here: until InitEffect changes its state, another call would return the same
            // one.
            if (EffectEndMarks[band] < i + 1) EffectEndMarks[band] = static_cast<short>(i + 1);
            return i;
        }
    }
    return -1;
}

int SpawnEffect(double x, double y, short rotation, double speed, double scale, short band, short kind,
                short direction) {
    const int slot = AllocEffectSlot(band);
    if (slot < 0) return -1;
    InitEffect(slot);
    Effect& e = EffectPool[slot];
    // One number carries two things: a kind raised by EffectDecelerating means the same routine
    // with slowing movement.
    e.decelerating = kind >= EffectDecelerating ? 1 : 0;
    e.kind = kind >= EffectDecelerating ? kind - EffectDecelerating : kind;
    e.work = 0.0;
    e.counter = 0;
    e.ceilingHit = 0;
    e.x = x;
    e.y = y;
    e.rotation = rotation;
    e.speed = speed;
    e.direction = direction;
    e.scale = scale;
    // Callers give directions in 0-1023; the wrap only keeps the table read in bounds.
    const int d = WrapAngleInt(direction);
    e.velocityX = CosineTable[d] * speed;
    e.velocityY = SineTable[d] * speed;
    // One thirty-second of the speed per update, so a speed of 8 loses 0.25 each time and reaches
    // 0 after 32 updates.
    e.deceleration = e.decelerating ? speed * 0.03125 : 0.0;
    e.drawRadius = 60;
    return slot;
}

void SpawnEffectAtFrame(short frame, double x, double y, double speed, short rotation, short kind, short direction) {
    const int slot = SpawnEffect(x, y, rotation, speed, 1.0, 1, kind, direction);
    // Has to follow the spawn, which resets frame to 0.
    if (slot >= 0) EffectPool[slot].frame = frame;
}

void UpdateEffects(int band) {
    if (band < 0 || band >= EffectBandCount) return;
    const short startMark = EffectEndMarks[band];
    int newMark = EffectBandStart[band];
    // The mark is read anew on each pass, so effects that a routine spawns in higher slots of this
    // band are still updated in the same call.
    for (int slot = EffectBandStart[band]; slot < EffectEndMarks[band] && slot < EffectBandEnd[band]; ++slot) {
        Effect& e = EffectPool[slot];
        if (e.kind < 0) continue;
        // Taken before the routine runs, so an effect that ends now still counts and the mark
        // drops one update later.
        if (e.state > StateFree) newMark = slot + 1;
        if (e.kind >= EffectKindCount || e.state == StateFree) continue;
        e.age = (e.age + 1) % AgeWrap;
        EffectKindTable[e.kind](slot);
        // The state is tested again because the routine may have freed the effect; a negative free
        // radius exempts it from the off-screen test.
        if (e.state == StateActive) {
            if (e.freeRadius >= 0 && IsOffScreen(e.x, e.y, e.freeRadius, 1.0)) {
                e.state = StateFree;
            } else {
                DrawEffect(slot);
            }
        }
    }
    // Lowers the mark only if no spawn raised it during the loop. If slots 0 and 9 were used and 9
    // is free, it drops from 10 to 1.
    if (EffectEndMarks[band] == startMark) EffectEndMarks[band] = static_cast<short>(newMark);
}

void ShiftEffects(int band) {
    if (WorldShifted != 1 || band < 0 || band >= EffectBandCount) return;
    for (int i = EffectBandStart[band]; i < EffectEndMarks[band] && i < EffectBandEnd[band]; ++i) {
        Effect& e = EffectPool[i];
        if (e.kind < 0 || e.kind >= EffectKindCount) continue;
        // New effects are moved too, since their position was given in the world before the shift.
        if (e.state == StateNew || e.state == StateActive) {
            e.x += WorldShiftX;
            e.y += WorldShiftY;
        }
    }
}

void ResetEffectPool() {
    std::memset(EffectPool, 0, sizeof(EffectPool));
    for (int b = 0; b < EffectBandCount; ++b) EffectEndMarks[b] = EffectBandStart[b];
}

void AnimateEffect(int slot, int ticks, int endFrame) {
    Effect& e = EffectPool[slot];
    if (e.age % ticks == 0) ++e.frame;
    if (e.frame >= endFrame) e.state = StateFree;
    e.x += e.velocityX;
    e.y += e.velocityY;
    if (e.decelerating) {
        const int d = WrapAngleInt(e.direction);
        // Rebuilt from direction and speed each time, so the fall step added below does not build
        // up for decelerating effects.
        e.velocityX = CosineTable[d] * e.speed;
        e.velocityY = SineTable[d] * e.speed;
        if (e.counter == 0) {
            e.speed -= e.deceleration;
            // Once stopped, counter leaves 0 and serves as a pause timer, and the deceleration is
            // halved. After 23 updates at rest, speed goes negative and the piece moves back
            // against its direction.
            if (e.speed <= 0.0) {
                e.speed = 0.0;
                e.counter = 1;
                e.deceleration *= 0.5;
            }
        } else {
            ++e.counter;
            // Long after stopping the piece drifts back, ever faster.
            if (e.counter > 24) e.speed -= e.deceleration;
        }
    }
    e.velocityY = Approach(e.velocityY, SlowFallStep, FallLimit);
    // Wind is added to the position, not the velocity, so it does not accumulate.
    e.x += WindVelocityX;
    e.y += WindVelocityY;
}

// Moves with the background drift but without fall, wind or deceleration.
void AnimateEffectDrift(int slot, int ticks, int endFrame) {
    Effect& e = EffectPool[slot];
    if (e.age % ticks == 0) ++e.frame;
    if (e.frame >= endFrame) e.state = StateFree;
    e.y += e.velocityY;
    e.x += e.velocityX + BackgroundDriftX;
}

void AnimateEffectFixed(int slot) {
    Effect& e = EffectPool[slot];
    if (e.age % 3 == 0) ++e.frame;
    if (e.frame >= 8) e.state = StateFree;
    e.x += e.velocityX;
    e.y += e.velocityY;
}

void MoveBouncingDebris(int slot) {
    Effect& e = EffectPool[slot];
    if (e.age % 4 == 0) ++e.frame;
    if (e.frame == 6) e.frame = 0;
    // Fades from age 17: 255 in steps of 3 takes 85 updates, so a piece that is not stopped
    // earlier ends at age 101.
    if (e.age >= 17) {
        e.blendAmount = static_cast<short>(e.blendAmount - 3);
        if (e.blendAmount <= 0) {
            e.blendAmount = 0;
            e.state = StateFree;
        }
    }
    // The target uses the velocity before this update's fall step, while the angle below uses the
    // one after it.
    const double targetX = e.x + e.velocityX;
    const double targetY = e.y + e.velocityY;
    e.velocityY = Approach(e.velocityY, FastFallStep, FallLimit);
    short moveAngle = VelocityAngle(e.velocityX, e.velocityY);
    const short r = SweepPoint(&e.x, 0, 0, 0, 0, 1, targetX, targetY, 33.0, &e.y, &moveAngle);
    if (r == SweepBlocked) {
        e.state = StateFree;
    } else if (r >= 0) {
        // A hit halves the speed and sends the piece along the angle SweepPoint left in moveAngle;
        // a speed of 4 continues at 2.
        e.speed = std::sqrt(e.velocityX * e.velocityX + e.velocityY * e.velocityY) * 0.5;
        const int a = WrapAngleInt(moveAngle);
        e.velocityX = CosineTable[a] * e.speed;
        e.velocityY = SineTable[a] * e.speed;
    }
}

void MoveSpinningDebris(int slot) {
    Effect& e = EffectPool[slot];
    // True from age 112; 255 in steps of 8 then takes 32 updates, ending at age 143.
    if (e.age / 16 >= 7) {
        e.blendAmount = static_cast<short>(e.blendAmount - 8);
        if (e.blendAmount <= 0) {
            e.blendAmount = 0;
            e.state = StateFree;
        }
    }
    e.rotation = WrapAngleInt(e.rotation + (e.velocityY > 0 ? -2 : 2));
    e.velocityY = Approach(e.velocityY, FastFallStep, FallLimit);
    short moveAngle = VelocityAngle(e.velocityX, e.velocityY);
    const short r =
        SweepPoint(&e.x, 4, 4, 4, 0, 1, e.x + e.velocityX, e.y + e.velocityY, 33.0, &e.y, &moveAngle);
    if (r == SweepBlocked) {
        e.state = StateFree;
    } else if (r >= 0) {
        const double half = std::sqrt(e.velocityX * e.velocityX + e.velocityY * e.velocityY) * 0.5;
        const int a = WrapAngleInt(moveAngle);
        e.velocityX = CosineTable[a] * half;
        e.velocityY = SineTable[a] * half;
    }
}

void MoveShellCasing(int slot) {
    Effect& e = EffectPool[slot];
    if (IsPointOffScreen(e.x, e.y, 8)) {
        e.state = StateFree;
        return;
    }
    e.rotation = WrapAngleInt(e.rotation + e.direction);
    e.velocityY = Approach(e.velocityY, FastFallStep, FallLimit);
    const short r = SweepPoint(&e.x, 0, 0, 0, 0, 1, e.x + e.velocityX + BackgroundDriftX, e.y + e.velocityY, 33.0,
                               &e.y, nullptr);
    if (r == SweepBlocked) {
        e.state = StateFree;
        return;
    }
    // The first contact at this angle turns the casing back at a quarter of its sideways speed, 4
    // becoming -1; the second ends it.
    if (r == 768) {
        if (e.ceilingHit == 0) {
            e.velocityX = -e.velocityX * 0.25;
            e.ceilingHit = 1;
        } else {
            e.state = StateFree;
        }
        return;
    }
    if (r >= 0 && e.velocityY <= 0) {
        e.velocityY = 0;
        const double s = SineTable[WrapAngleInt(r)];
        // Turns back only when the sine of the contact angle and the sideways velocity have the
        // same sign; otherwise the casing keeps its sideways speed.
        if ((s < 0 && e.velocityX < 0) || (s > 0 && e.velocityX > 0)) e.velocityX = -e.velocityX * 0.25;
        return;
    }
    if (e.counter == 0) {
        e.velocityX = Approach(e.velocityX, 0.02, 0.0);
        // The first landing becomes one small hop straight up, with the spin reversed and the
        // rotation set a sixteenth of a turn from 0.
        if (r >= 0) {
            e.velocityX = 0;
            e.velocityY = -1.9;
            e.counter = 1;
            e.direction = static_cast<short>(-e.direction);
            e.rotation = e.direction >= 0 ? 960 : 64;
        }
    } else if (r >= 0 || e.velocityY >= 1.9) {
        e.state = StateFree;
    }
}
