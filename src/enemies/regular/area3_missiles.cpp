#include "enemies/regular/area3_missiles.h"

#include "world/object_pools.h"

void MissileArea3LobbedBomb(Missile* missile) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (missile->state == StateNew) missile->state = StateActive;
}
