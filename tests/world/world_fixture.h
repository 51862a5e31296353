// A clean world for the world tests: every module reset, the angle tables
// built, an empty map and no pictures.
#pragma once

#include <gtest/gtest.h>

#include "state/sprite_tables.h"
#include "support/headless_runner.h"
#include "world/angles.h"
#include "world/map_layers.h"
#include "world/object_pools.h"
#include "world/scene_background.h"

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameState();
        ResetObjectPoolsState();
        ResetSceneBackgroundState();
        ResetSpriteTables();
        ResetMapLayers();
        BuildSinCosTables();
    }
};

// A live enemy of a kind at a slot, as a creator would leave it after setup.
inline Enemy* PlaceEnemy(int slot, int kind, double x, double y) {
    Enemy* e = &EnemyPool[slot];
    e->slot = static_cast<short>(slot);
    ClearEnemy(e);
    e->state = StateActive;
    e->kind = kind;
    e->x = x;
    e->y = y;
    e->radius = 32;
    for (int band = 0; band < EnemyBandCount; ++band) {
        if (slot >= EnemyBandStart[band] && slot < EnemyBandEnd[band] && EnemyEndMarks[band] <= slot) {
            EnemyEndMarks[band] = static_cast<short>(slot + 1);
        }
    }
    return e;
}
