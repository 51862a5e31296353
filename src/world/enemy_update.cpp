#include "world/enemy_update.h"

#include "world/camera.h"
#include "shell/input.h"
#include "world/hit_tests.h"
#include "world/player.h"
#include "world/player_damage.h"
#include "world/player_shots.h"
#include "world/map_layers.h"
#include "world/object_drawing.h"
#include "world/object_pools.h"

namespace {

// A part belongs to the enemy unless another enemy has taken it over.
bool PartBelongsTo(const EnemyPart* part, const Enemy* enemy) {
    const Enemy* owner = PartOwner(part);
    return owner == nullptr || owner->slot == enemy->slot;
}

void ClearOwnedParts(Enemy* e, const short* list, int count, int capacity) {
    if (count > capacity) count = capacity;
    for (int i = 0; i < count; ++i) {
        const int slot = list[i];
        if (slot < 0 || slot >= EnemyPartPoolSize) continue;
        EnemyPart* part = &EnemyPartPool[slot];
        if (PartBelongsTo(part, e)) ClearPart(part);
    }
}

// A Free enemy leaves the world: its map cell, its solid-list entry and its parts go with it.
void RemoveEnemy(Enemy* e) {
    if (e->fromMap == 1 && IsMapCellInside(e->mapColumn, e->mapRow) &&
        SpawnModeMap[e->mapRow][e->mapColumn] % 10 == 0) {
        RespawnTimerMap[e->mapRow][e->mapColumn] = 0;
    }
    if (e->solidListIndex >= 0 && e->solidListIndex < SolidEnemyListSize) SolidEnemyList[e->solidListIndex] = -1;
    ClearOwnedParts(e, e->partListA, e->partCountA, PartListACapacity);
    ClearOwnedParts(e, e->partListB, e->partCountB, PartListBCapacity);
    ClearEnemy(e);
}

}  // namespace

void UpdateEnemyBand(short bandStart, short* endMark) {
    const short remembered = *endMark;
    short lastLive = bandStart;
    for (int slot = bandStart; slot < *endMark && slot < EnemyPoolSize; ++slot) {
        Enemy* e = &EnemyPool[slot];
        if (e->kind >= 0 && e->state != StateFree) lastLive = static_cast<short>(slot + 1);
        UpdateEnemy(e, 0);
        if (PlayerDeathTimer == 0 && ScriptedInputMode == 0 && e->active == 1 && e->collidable == 1) {
            const int damage = HitTestEnemyPlayer(e);
            if (damage > 0) {
                if (damage > 1) DamagePlayer(0, damage, 0);
                if (e->contactDamage < 0) e->state = StateDying;
            }
        }
    }
    if (*endMark == remembered) *endMark = lastLive;
}

void UpdateEnemy(Enemy* e, unsigned char solidPass) {
    if (e->flashTimer > 0) {
        e->flashTimer = static_cast<short>(e->flashTimer > 16 ? e->flashTimer - 16 : 0);
    } else if (e->flashTimer < 0) {
        e->flashTimer = static_cast<short>(e->flashTimer < -16 ? e->flashTimer + 16 : 0);
    }
    if (PlayerShots[DashShotSlot].power == 0) e->dashHitLatch = 0;
    if (solidPass == 0 && e->solidType != SolidNone) {
        DrawEnemy(e);
        return;
    }
    if (e->state == StateFree) {
        RemoveEnemy(e);
        return;
    }
    if (e->stunTimer > 0) --e->stunTimer;
    if (e->state == StateDying) {
        const bool left = e->facing == 0 || e->facing == 1;
        e->facing = left ? 0 : 3;
        e->facing6 = left ? 0 : 5;
    }
    e->prevX = e->x;
    e->prevY = e->y;
    // placeholder until the behaviour dispatch exists: records only move
    if (e->active == 1) {
        e->x += e->velocityX;
        e->y += e->velocityY;
    }
    e->airborneAtFrameStart = e->airborne;
    if (e->state == StateActive && e->kind >= 0 && e->kind < EnemyKindCount) ++EnemyCensus[e->kind][0];
    e->age = (e->age + 1) % 0x0FFFFFFF;
    if (e->active == 0) return;
    e->activeAge = (e->activeAge + 1) % 0x0FFFFFFF;
    TakePlayerShotsOnEnemy(e);
    if (solidPass == 0) DrawEnemy(e);
}

void ShiftEnemies(short first, short end) {
    if (first < 0) first = 0;
    if (end > EnemyPoolSize) end = EnemyPoolSize;
    for (int slot = first; slot < end; ++slot) {
        Enemy* e = &EnemyPool[slot];
        if (e->state == StateFree) continue;
        e->x += WorldShiftX;
        e->y += WorldShiftY;
        e->prevX += WorldShiftX;
        e->prevY += WorldShiftY;
        e->targetX += WorldShiftX;
        e->targetY += WorldShiftY;
        const short* lists[2] = {e->partListA, e->partListB};
        const int counts[2] = {e->partCountA < PartListACapacity ? e->partCountA : PartListACapacity,
                               e->partCountB < PartListBCapacity ? e->partCountB : PartListBCapacity};
        for (int l = 0; l < 2; ++l) {
            for (int i = 0; i < counts[l]; ++i) {
                const int p = lists[l][i];
                if (p < 0 || p >= EnemyPartPoolSize) continue;
                EnemyPart* part = &EnemyPartPool[p];
                if (part->state == StateFree || !PartBelongsTo(part, e)) continue;
                part->x += WorldShiftX;
                part->y += WorldShiftY;
                part->prevX += WorldShiftX;
                part->prevY += WorldShiftY;
            }
        }
    }
}
