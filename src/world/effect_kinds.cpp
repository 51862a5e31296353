/*
 * Implements the behaviour of each effect kind as a routine that UpdateEffects calls once per
 * update through EffectKindTable. A routine sees StateNew on its first call, fills in radii and
 * blending, switches to StateActive and goes straight on to its first animation step. Later calls
 * skip the setup and only animate, move and finally free the slot. Many kinds reuse the spawn
 * values rotation, direction and counter to carry a starting cell or a variant, so these fields
 * mean different things from kind to kind. Kinds 30 to 35 pick their routine by the current area
 * or stage.
 */
#include "world/effect_kinds.h"

#include "state/area_sprites.h"
#include "state/input.h"
#include "state/stage_flow.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/effects.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/random.h"

namespace {

const double BurstFall = double(0.04f);

Effect& At(int slot) {
    return EffectPool[slot];
}

// The setup most kinds share: radii, then Active.
bool Setup(Effect& e, short drawRadius, short freeRadius) {
    // The true result marks the first call only; callers use it to run their own one-time setup
    // before the shared animation code.
    if (e.state != StateNew) return false;
    e.drawRadius = drawRadius;
    e.freeRadius = freeRadius;
    e.state = StateActive;
    return true;
}

void Blend(Effect& e, short mode, short amount) {
    e.blendMode = mode;
    e.blendAmount = amount;
}

// An explosion or cloud picture: radii, optional alpha, then AnimateEffect.
void AnimatedKind(int slot, short drawRadius, short freeRadius, short alpha, int ticks, int endFrame) {
    Effect& e = At(slot);
    // A negative alpha keeps the blending that InitEffect gave, mode 0 with amount 255.
    if (Setup(e, drawRadius, freeRadius) && alpha >= 0) Blend(e, 2, alpha);
    if (e.state == StateActive) AnimateEffect(slot, ticks, endFrame);
}

void DriftKind(int slot, short drawRadius, short freeRadius, int ticks, int endFrame) {
    Effect& e = At(slot);
    Setup(e, drawRadius, freeRadius);
    if (e.state == StateActive) AnimateEffectDrift(slot, ticks, endFrame);
}

// Debris that takes the wind once and then bounces.
void DebrisKind(int slot, short drawRadius, short freeRadius) {
    Effect& e = At(slot);
    // The frame chosen at the spawn is discarded here. The wind goes into the velocity once
    // because MoveBouncingDebris does not apply it itself.
    if (Setup(e, drawRadius, freeRadius)) {
        e.frame = 0;
        e.counter = 0;
        Blend(e, 2, 255);
        e.velocityX += WindVelocityX;
        e.velocityY += WindVelocityY;
    }
    if (e.state == StateActive) MoveBouncingDebris(slot);
}

// A picture that stands still and steps its cell every few frames.
void StillKind(Effect& e, int ticks, int endFrame) {
    if (e.state != StateActive) return;
    // UpdateEffects raises age before the call, so a fresh effect starts at age 1 and keeps its
    // first cell for ticks - 1 updates. With 5 ticks and end frame 6 the steps fall on ages 5, 10
    // and so on, and the slot is freed at age 30.
    if (e.age % ticks == 0) ++e.frame;
    if (e.frame >= endFrame) e.state = StateFree;
}

void StillBurst(int slot, short drawRadius, short freeRadius, int ticks, int endFrame) {
    Effect& e = At(slot);
    if (Setup(e, drawRadius, freeRadius)) e.rotation = 0;
    StillKind(e, ticks, endFrame);
}

short RandomAngle() {
    return static_cast<short>(NextRandom() % 1024);
}

}  // namespace

void EffectCommonExplosionHuge(int slot) {
    AnimatedKind(slot, 100, 200, 255, 5, 12);
}

void EffectCommonExplosionLarge(int slot) {
    AnimatedKind(slot, 64, 128, -1, 5, 12);
}

void EffectCommonExplosionMedium(int slot) {
    AnimatedKind(slot, 40, 80, -1, 4, 12);
}

void EffectCommonExplosionSmall(int slot) {
    AnimatedKind(slot, 16, 32, -1, 3, 12);
}

// Grows at an increasing rate, then fades. The free radius of -1 turns off the off-screen removal,
// so the fade alone ends it. As work gains 0.005 per call, the scale passes 1.2 on call 21 (0.1 +
// 0.005 * 231 = 1.255); from there 255 falls by 3 per call and reaches 0 after 85 calls, on call
// 105.
void EffectCommonShockRing(int slot) {
    Effect& e = At(slot);
    if (Setup(e, 640, -1)) {
        e.frame = 0;
        e.scale = 0.1;
        Blend(e, 1, 255);
    }
    if (e.state != StateActive) return;
    e.work += 0.005;
    e.scale += e.work;
    if (e.scale > 1.2) {
        e.blendAmount = static_cast<short>(e.blendAmount - 3);
        if (e.blendAmount <= 0) e.state = StateFree;
    }
}

void EffectCommonDebrisLarge(int slot) {
    DebrisKind(slot, 19, 38);
}

void EffectCommonDebrisSmall(int slot) {
    DebrisKind(slot, 12, 24);
}

// Does its own setup instead of using Setup, because the radii depend on the frame given at the
// spawn.
void EffectCommonShellCasing(int slot) {
    Effect& e = At(slot);
    if (e.state == StateNew) {
        // Varies the throw by a factor of 1.0 to 1.4 in steps of 0.1; dividing by 10.0 rather than
        // 10 keeps the fraction.
        const int r = 10 + NextRandom() % 5;
        e.velocityX *= r / 10.0;
        e.velocityY *= r / 10.0;
        // A casing thrown straight up or down keeps the rotation and spin it was made with.
        if (e.velocityX > 0) {
            e.rotation = 896;
            e.direction = -8;
        } else if (e.velocityX < 0) {
            e.rotation = 640;
            e.direction = 8;
        }
        switch (e.frame) {
            case 1: e.drawRadius = 6; break;
            case 2: e.drawRadius = 8; break;
            case 3: e.drawRadius = 10; break;
            default: e.drawRadius = 4; break;
        }
        e.freeRadius = static_cast<short>(2 * e.drawRadius);
        e.state = StateActive;
    }
    if (e.state == StateActive) MoveShellCasing(slot);
}

void EffectCommonDashEnd(int slot) {
    Effect& e = At(slot);
    if (Setup(e, 96, 192)) {
        Blend(e, 1, 255);
        e.rotation = RandomAngle();
    }
    if (e.state != StateActive) return;
    // Used here for stepping the cells, with the end at age 16; the movement it adds is
    // overwritten by the player's position just below.
    AnimateEffectDrift(slot, 4, 4);
    e.x = PlayerX;
    e.y = PlayerY;
}

void EffectCommonBlastCloudLarge(int slot) {
    AnimatedKind(slot, 128, 256, 192, 6, 12);
}

void EffectCommonBlastCloudMedium(int slot) {
    AnimatedKind(slot, 64, 128, 192, 6, 12);
}

void EffectCommonBlastCloudSmall(int slot) {
    AnimatedKind(slot, 32, 64, 192, 6, 12);
}

void EffectCommonFragmentLarge(int slot) {
    DebrisKind(slot, 48, 96);
}

void EffectCommonFragmentMedium(int slot) {
    DebrisKind(slot, 32, 64);
}

void EffectCommonFragmentSmall(int slot) {
    DebrisKind(slot, 24, 48);
}

// The caller passes the picture cell in rotation, since SpawnEffect clears frame. It is moved to
// frame and rotation is zeroed, or the picture would be turned by the cell number.
void EffectCommonAfterimage(int slot) {
    Effect& e = At(slot);
    if (Setup(e, 16, 32)) {
        Blend(e, 2, 128);
        e.frame = e.rotation;
        e.rotation = 0;
    }
    if (e.state != StateActive) return;
    e.blendAmount = ApproachShort(e.blendAmount, 12, 0);
    // The test for exactly 0 relies on ApproachShort stopping at its target. In steps of 12, 128
    // takes 11 calls.
    if (e.blendAmount == 0) e.state = StateFree;
}

void EffectCommonDashFlash(int slot) {
    Effect& e = At(slot);
    if (Setup(e, 192, 384)) {
        Blend(e, 1, 128);
        e.rotation = RandomAngle();
    }
    if (e.state == StateActive) AnimateEffectDrift(slot, 3, 8);
}

// Follows the player while its cells run backwards from 7. The frame drops on even ages, reaching
// 0 at age 14 and -1 at age 16, which frees it.
void EffectCommonDashAura(int slot) {
    Effect& e = At(slot);
    if (e.state == StateNew) {
        // Scripted scenes show no aura.
        if (ScriptedInputMode != 0) {
            e.state = StateFree;
            return;
        }
        Setup(e, 20, 40);
        e.frame = 7;
        e.rotation = 0;
    }
    if (e.state != StateActive) return;
    e.x = PlayerX;
    e.y = PlayerY;
    if (e.age % 2 == 0) --e.frame;
    if (e.frame < 0) e.state = StateFree;
}

void EffectCommonPuffLarge(int slot) {
    DriftKind(slot, 32, 64, 5, 6);
}

void EffectCommonPuffSmall(int slot) {
    DriftKind(slot, 24, 48, 4, 6);
}

// The spawn direction doubles as the first cell of a six-cell strip, and counter remembers it for
// the end test. A direction of 6 plays cells 6 to 11 and ends at age 18. SpawnEffect has already
// turned the same direction into the velocity.
void EffectCommonSecondJump(int slot) {
    Effect& e = At(slot);
    if (Setup(e, 64, 128)) {
        e.frame = e.direction;
        e.counter = e.direction;
    }
    if (e.state != StateActive) return;
    if (e.age % 3 == 0) ++e.frame;
    if (e.frame >= e.counter + 6) e.state = StateFree;
    e.x += e.velocityX;
    e.y += e.velocityY;
}

// Leaves frame and drawRadius as spawned, so pieces made by SpawnEffectAtFrame keep their picture
// and the draw radius of 60.
void EffectCommonCrumbleDebris(int slot) {
    Effect& e = At(slot);
    if (e.state == StateNew) {
        Blend(e, 2, 255);
        // Twice the draw radius, as the other debris kinds have.
        e.freeRadius = 120;
        e.state = StateActive;
    }
    if (e.state == StateActive) MoveSpinningDebris(slot);
}

void EffectCommonItemSparkle(int slot) {
    AnimatedKind(slot, 16, 32, -1, 3, 9);
}

void EffectCommonHomingTrail(int slot) {
    Effect& e = At(slot);
    if (Setup(e, 24, 48)) {
        // Direction 1 selects the drifting variant and other values the fixed one. Both last until
        // age 24: 4 ticks by 6 cells, or 3 ticks by 8.
        e.counter = e.direction;
        e.direction = 0;
    }
    if (e.state != StateActive) return;
    if (e.counter == 1) {
        AnimateEffectDrift(slot, 4, 6);
    } else {
        AnimateEffectFixed(slot);
    }
}

void EffectCommonBigHit(int slot) {
    Effect& e = At(slot);
    if (Setup(e, 128, 256)) {
        e.rotation = RandomAngle();
        // Lies inside the one-time setup, so each hit starts the shake once; on later calls it
        // would keep resetting the counter.
        ShakeActive = 1;
        ShakeCounter = 0;
        ShakeDuration = 4;
    }
    StillKind(e, 5, 6);
}

void EffectCommonGuardHit(int slot) {
    StillBurst(slot, 24, 48, 2, 6);
}

void EffectCommonHit(int slot) {
    StillBurst(slot, 24, 48, 4, 6);
}

void EffectArea3FallingBurst(int slot) {
    Effect& e = At(slot);
    if (Setup(e, 16, 32)) Blend(e, 2, 128);
    if (e.state != StateActive) return;
    AnimateEffect(slot, 3, 8);
    // Adds to the fall step of 0.02 that AnimateEffect applies, and must follow it, because a
    // decelerating effect has its velocity rebuilt there.
    e.velocityY += BurstFall;
}

void EffectArea5BurstLarge(int slot) {
    StillBurst(slot, 48, 192, 3, 8);
}

void EffectArea5BurstMedium(int slot) {
    StillBurst(slot, 32, 128, 3, 8);
}

void EffectArea5BurstSmall(int slot) {
    StillBurst(slot, 16, 64, 3, 8);
}

void EffectArea3WaterSplash(int slot) {
    Effect& e = At(slot);
    if (Setup(e, 64, 128)) {
        // The spawn y counts as an offset from the water surface, stored 16 higher. With y 0 and
        // the surface at 400, the splash is placed at 384.
        e.work = e.y - 16;
        e.frame = e.rotation;
        e.rotation = 0;
        // Rotation brought the first cell; six cells are played from it, so a start of 6 ends on
        // reaching 12.
        e.counter = static_cast<short>(e.frame + 6);
    }
    if (e.state != StateActive) return;
    AnimateEffect(slot, 3, e.counter);
    // The range test keeps the pool read in bounds and also ends the splash once no surface is
    // registered. Setting y after AnimateEffect discards its vertical movement, so the splash
    // rides the surface and moves only sideways.
    if (WaterSurfaceSlot >= 0 && WaterSurfaceSlot < EnemyPoolSize) {
        e.y = EnemyPool[WaterSurfaceSlot].y + e.work;
    } else {
        e.state = StateFree;
    }
}

// Unlike the area 3 splash, this one is not tied to a surface and moves freely with AnimateEffect.
void EffectArea5Splash(int slot) {
    Effect& e = At(slot);
    if (Setup(e, 64, 128)) {
        e.frame = e.rotation;
        e.rotation = 0;
        e.counter = static_cast<short>(e.frame + 6);
    }
    if (e.state == StateActive) AnimateEffect(slot, 5, e.counter);
}

void EffectStage1BloodDrop(int slot) {
    Effect& e = At(slot);
    Setup(e, 8, 16);
    if (e.state != StateActive) return;
    AnimateEffect(slot, 5, 8);
    e.velocityY += BurstFall;
}

void EffectStage412Burst(int slot) {
    StillBurst(slot, 32, 128, 3, 6);
}

void EffectStage523Burst(int slot) {
    Effect& e = At(slot);
    if (Setup(e, 64, 256)) {
        e.rotation = 0;
        Blend(e, 1, 128);
    }
    StillKind(e, 5, 6);
}

// Outside the areas and stages that name a routine, these kinds do nothing
// and stay New.
void SelectEffectKind30ByArea(int slot) {
    if (CurrentArea == 3) EffectArea3FallingBurst(slot);
    else if (CurrentArea == 5) EffectArea5BurstLarge(slot);
}

void SelectEffectKind31ByArea(int slot) {
    if (CurrentArea == 5) EffectArea5BurstMedium(slot);
}

void SelectEffectKind32ByArea(int slot) {
    if (CurrentArea == 5) EffectArea5BurstSmall(slot);
}

void SelectEffectKind33ByArea(int slot) {
    if (CurrentArea == 3) EffectArea3WaterSplash(slot);
    else if (CurrentArea == 5) EffectArea5Splash(slot);
}

void SelectEffectKind34ByStage(int slot) {
    switch (CurrentStageId) {
        case 1: EffectStage1BloodDrop(slot); break;
        case 406:
        case 412:
        case 417: EffectStage412Burst(slot); break;
        case 523: EffectStage523Burst(slot); break;
        default: break;
    }
}

// Narrower than kind 34: stage 406 has the burst there but not here.
void SelectEffectKind35ByStage(int slot) {
    if (CurrentStageId == 412 || CurrentStageId == 417) EffectStage412Burst(slot);
}

// The index is the kind, so the order is fixed by the numbers callers spawn with. Kinds 6 and 7
// share the small debris routine and 22 to 24 the crumble routine; a new entry in the middle would
// renumber the kinds after it.
const EffectKindRoutine EffectKindTable[EffectKindCount] = {
    EffectCommonExplosionHuge,   EffectCommonExplosionLarge,   EffectCommonExplosionMedium,
    EffectCommonExplosionSmall,  EffectCommonShockRing,        EffectCommonDebrisLarge,
    EffectCommonDebrisSmall,     EffectCommonDebrisSmall,      EffectCommonShellCasing,
    EffectCommonDashEnd,         EffectCommonBlastCloudLarge,  EffectCommonBlastCloudMedium,
    EffectCommonBlastCloudSmall, EffectCommonFragmentLarge,    EffectCommonFragmentMedium,
    EffectCommonFragmentSmall,   EffectCommonAfterimage,       EffectCommonDashFlash,
    EffectCommonDashAura,        EffectCommonPuffLarge,        EffectCommonPuffSmall,
    EffectCommonSecondJump,      EffectCommonCrumbleDebris,    EffectCommonCrumbleDebris,
    EffectCommonCrumbleDebris,   EffectCommonItemSparkle,      EffectCommonHomingTrail,
    EffectCommonBigHit,          EffectCommonGuardHit,         EffectCommonHit,
    SelectEffectKind30ByArea,    SelectEffectKind31ByArea,     SelectEffectKind32ByArea,
    SelectEffectKind33ByArea,    SelectEffectKind34ByStage,    SelectEffectKind35ByStage,
};
