#include "world/missiles.h"

#include "world/camera.h"
#include "world/object_drawing.h"
#include "world/object_pools.h"

void UpdateMissiles() {
    // placeholder until the missile kinds exist: live missiles only move and draw
    for (int slot = 0; slot < MissileEndMark && slot < MissilePoolSize; ++slot) {
        Missile* m = &MissilePool[slot];
        if (m->state == StateFree) continue;
        m->x += m->velocityX;
        m->y += m->velocityY;
        DrawMissile(m);
    }
}

void ShiftMissiles() {
    for (int slot = 0; slot < MissileEndMark && slot < MissilePoolSize; ++slot) {
        Missile* m = &MissilePool[slot];
        if (m->state == StateFree) continue;
        m->x += WorldShiftX;
        m->y += WorldShiftY;
    }
}
