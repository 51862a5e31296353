// The water line of area 3: the enemy that publishes itself in
// WaterSurfaceSlot, read by everything that splashes through it.
#pragma once

#include "world/object_pools.h"
#include "world/routine_services.h"

// The enemy that is the water line, or none (no slot, a slot out of the pool
// or a record that is gone).
inline const Enemy* AreaWaterSurface() {
    if (WaterSurfaceSlot < 0 || WaterSurfaceSlot >= EnemyPoolSize) return nullptr;
    const Enemy* surface = &EnemyPool[WaterSurfaceSlot];
    return surface->state == StateFree ? nullptr : surface;
}

// The area's splash, which places itself on the water line.
inline void SpawnWaterSplash(double x, short band) { SpawnEffect(x, 0.0, 0, 0.0, 1.0, band, 33, 0); }
