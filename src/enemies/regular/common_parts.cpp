// Small common parts that ride on their owners: the invisible follower, the
// jet flame that burns while its owner rises, and the glow with smoke that
// shows while its owner slides.
#include "enemies/regular/common_parts.h"

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr short EffectBandMiddle = 1;
constexpr int SoundStageFirst = 46;
constexpr int SoundStageSecond = 47;
// The stage whose sliding enemies have a sound of their own.
constexpr short SlideSoundStage = 11;

// The owner rises faster than this (up is negative) while its jet burns.
constexpr double JetRiseSpeed = -1.6;
constexpr short GlowStep = 32;

}  // namespace

void PartCommonFollower(EnemyPart* part) {
    if (part->state == StateNew) {
        part->state = StateActive;
        part->frame = -1;   // nothing to draw
        return;
    }
    if (part->state != StateActive) return;
    const Enemy* owner = PartOwner(part);
    if (owner == nullptr) return;
    part->visible = 1;
    part->facing = owner->facing;
    part->angle = owner->angle;
    part->x = owner->x;
    part->y = owner->y;
}

// Work fields: work1 1 while the owner is airborne, real1 the owner's vertical
// velocity, real2 the angle the flame was created with.
void PartCommonJetFlame(EnemyPart* part) {
    switch (part->state) {
        case StateNew:
            part->radius = 48;
            part->state = StateActive;
            part->blendMode = BlendAdditive;
            part->blendAmount = 255;
            part->scalePercent = part->frame;   // the creator's value is the scale
            part->frame = -1;
            part->real2 = part->angle;
            return;
        case StateActive: {
            const Enemy* owner = PartOwner(part);
            if (owner == nullptr) return;
            part->work1 = owner->airborne != 0 ? 1 : 0;
            part->real1 = owner->velocityY;
            PlacePartOnOwner(part);
            ApplyPartRecoil(part, 0);
            part->angle = owner->facing == 3 ? WrapAngle(512 - part->real2) : part->real2;
            if (part->work1 == 1 && part->real1 < JetRiseSpeed) {
                // Ignites through frames 0 and 1, then flickers between 2 and 3.
                if (part->age % 4 == 0) {
                    ++part->frame;
                    if (part->frame > 3) part->frame = 2;
                }
            } else if (part->frame >= 0 && part->age % 4 == 0) {
                // Burns out through frame 5, then hides until the owner rises again.
                ++part->frame;
                if (part->frame > 5) part->frame = -1;
            }
            return;
        }
        case StateDying:
            part->state = StateFree;
            return;
        default:
            return;
    }
}

// Work field: work1 becomes 1 once the owner has slid.
void PartCommonDashEffect(EnemyPart* part) {
    switch (part->state) {
        case StateNew:
            part->radius = 48;
            part->state = StateActive;
            part->scalePercent = part->frame;   // the creator's value is the scale
            part->blendMode = BlendAdditive;
            part->blendAmount = 0;
            part->angle = 0;
            part->frame = 0;
            return;
        case StateActive: {
            const Enemy* owner = PartOwner(part);
            if (owner == nullptr) return;
            part->facing = owner->facing;
            // The glow stays at the feet: the body offset that the recoil step adds is taken off first.
            PlacePartOnOwner(part);
            part->y -= owner->bodyOffsetY;
            ApplyPartRecoil(part, 0);
            if (owner->dashing == 1) {
                part->work1 = 1;
                const short before = part->blendAmount;
                part->blendAmount = ApproachShort(part->blendAmount, GlowStep, owner->airborne != 0 ? 0 : 255);
                if (part->age % 7 == 0) {
                    SpawnEffect(part->x, part->y, static_cast<short>(NextRandom() % AngleUnits), 0.0, 1.0,
                                EffectBandMiddle, EffectPuffSmall, 0);
                }
                if (CurrentStageId == SlideSoundStage) {
                    if (before == 0 && part->blendAmount > 0) RequestSoundEffect(SoundStageFirst);
                    // The slide's loop takes over once its start sound is over.
                    if (IsSoundEffectPlaying(SoundStageFirst) == 0 && SoundVolume != 0 &&
                        SoundEffectHandles[SoundStageSecond] != 0 && IsSoundEffectPlaying(SoundStageSecond) == 0) {
                        StartSound(SoundEffectHandles[SoundStageSecond], PlayLooping, 1);
                    }
                }
            } else {
                part->blendAmount = ApproachShort(part->blendAmount, GlowStep, 0);
            }
            if (part->blendAmount > 0 && part->age % 3 == 0) {
                ++part->frame;
                if (part->frame > 3) part->frame = 0;
            }
            return;
        }
        case StateDying:
            part->state = StateFree;
            return;
        default:
            return;
    }
}
