#include "enemies/regular/common_missiles.h"

#include "world/object_pools.h"

void MissileCommonHoming(Missile* missile) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (missile->state == StateNew) missile->state = StateActive;
}

void MissileCommonFallingBomb(Missile* missile) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (missile->state == StateNew) missile->state = StateActive;
}

void MissileCommonShrapnelBomb(Missile* missile) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (missile->state == StateNew) missile->state = StateActive;
}

void MissileCommonCurving(Missile* missile) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (missile->state == StateNew) missile->state = StateActive;
}
