// The far leg of the two-legged walkers: besides walking it squats the body
// after a landing and bobs it with its swing.
#pragma once

#include <cmath>

#include "world/object_pools.h"
#include "world/routine_services.h"

// For the far leg (list A, brightness below 255) only: the landing frame sets
// the owner's stun to 16; the body drops by |8 cos(swing)| plus the stun over
// the squat divisor (not at all while the owner turns); the swing angle goes
// into the owner's bob angle, which the recoil sway of its other parts reads.
inline void BobOwnerOnFarLeg(const EnemyPart* part, Enemy* owner, int squatDivisor) {
    if (part->brightness >= 255) return;
    if (owner->airborne == 0 && owner->airborneAtFrameStart != 0) owner->stunTimer = 16;
    if (owner->facing == 1 || owner->facing == 2) {
        owner->bodyOffsetY = 0;
    } else {
        owner->bodyOffsetY = static_cast<short>(TruncToInt(std::fabs(8.0 * CosAt(part->rollAngle))) +
                                                owner->stunTimer / squatDivisor);
    }
    owner->bobAngle = part->rollAngle;
}
