/*
 * Each enemy slot is taken through one frame here: timers, behaviour routine, parts, activation,
 * the player's shots and drawing. UpdateEnemyBand calls UpdateEnemy slot by slot, then tests the
 * enemy against the player at its new position. Solid enemies are merely drawn in that walk and
 * get their full update from a second call with solidPass 1. Freeing an enemy just sets its state;
 * the record stays in the pool until RemoveFreedEnemy clears it, normally at the start of the next
 * full update.
 */
#include "world/enemy_update.h"

#include "state/difficulty.h"
#include "state/input.h"
#include "state/stage_flow.h"
#include "world/behaviour_dispatch.h"
#include "world/camera.h"
#include "world/hit_tests.h"
#include "world/map_layers.h"
#include "world/object_drawing.h"
#include "world/object_pools.h"
#include "world/part_update.h"
#include "world/player.h"
#include "world/player_damage.h"
#include "world/player_shots.h"

namespace {

// Ages are taken modulo this, so they return to 0 long before an int could overflow.
constexpr int AgeWrap = 0x0FFFFFFF;

// A part belongs to the enemy unless another enemy has taken it over.
bool PartBelongsTo(const EnemyPart* part, const Enemy* enemy) {
    const Enemy* owner = PartOwner(part);
    // A part without an owner counts as belonging to whichever enemy lists it. Lists can still
    // name a part that has moved to another enemy, so callers ask this before touching one.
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

// The parts of lists A and B that belong to the enemy, after its routine; the
// counts are read once, so parts attached during the pass wait a frame.
void UpdateOwnedParts(Enemy* e) {
    const int countA = e->partCountA < PartListACapacity ? e->partCountA : PartListACapacity;
    const int countB = e->partCountB < PartListBCapacity ? e->partCountB : PartListBCapacity;
    for (int i = 0; i < countA; ++i) {
        const int slot = e->partListA[i];
        if (slot < 0 || slot >= EnemyPartPoolSize) continue;
        if (PartBelongsTo(&EnemyPartPool[slot], e)) UpdatePart(&EnemyPartPool[slot]);
    }
    for (int i = 0; i < countB; ++i) {
        const int slot = e->partListB[i];
        if (slot < 0 || slot >= EnemyPartPoolSize) continue;
        if (PartBelongsTo(&EnemyPartPool[slot], e)) UpdatePart(&EnemyPartPool[slot]);
    }
}

}  // namespace

void RemoveFreedEnemy(Enemy* e) {
    // The bounds test has to come before the two map reads. The last decimal digit of the spawn
    // mode decides: 20 resets the timer at once, 21 leaves it running.
    if (e->fromMap == 1 && IsMapCellInside(e->mapColumn, e->mapRow) &&
        SpawnModeMap[e->mapRow][e->mapColumn] % 10 == 0) {
        RespawnTimerMap[e->mapRow][e->mapColumn] = 0;
    }
    if (e->solidListIndex >= 0 && e->solidListIndex < SolidEnemyListSize) SolidEnemyList[e->solidListIndex] = -1;
    ClearOwnedParts(e, e->partListA, e->partCountA, PartListACapacity);
    ClearOwnedParts(e, e->partListB, e->partCountB, PartListBCapacity);
    // Clearing comes last because the steps above still read the map cell, the list index and the
    // part lists from the record.
    ClearEnemy(e);
}

void UpdateEnemyBand(short bandStart, short* endMark) {
    // The mark is lowered only if nothing changed it during the walk; an enemy created meanwhile
    // may have raised it. With bandStart 0, mark 10 and the last live enemy in slot 4, it drops to
    // 5; with no live enemy it drops to bandStart.
    const short remembered = *endMark;
    short lastLive = bandStart;
    for (int slot = bandStart; slot < *endMark && slot < EnemyPoolSize; ++slot) {
        Enemy* e = &EnemyPool[slot];
        // Tested before the update, so an enemy freed during it stays below the mark and is still
        // reached next frame for its removal.
        if (e->kind >= 0 && e->state != StateFree) lastLive = static_cast<short>(slot + 1);
        UpdateEnemy(e, 0);
        if (PlayerDeathTimer == 0 && ScriptedInputMode == 0 && e->active == 1 && e->collidable == 1) {
            const int damage = HitTestEnemyPlayer(e);
            if (damage > 0) {
                if (damage > 1) DamagePlayer(0, damage, 0);
                // A negative contactDamage marks an enemy that dies on touching the player: -3
                // deals 3 and starts its death. A result of 1 pushes the player without hurting.
                if (e->contactDamage < 0) e->state = StateDying;
            }
        }
    }
    if (*endMark == remembered) *endMark = lastLive;
}

void UpdateEnemy(Enemy* e, unsigned char solidPass) {
    if (e->flashTimer > 0) {
        // The flash fades towards 0 by 16 per call without crossing it, so 128 lasts eight calls.
        e->flashTimer = static_cast<short>(e->flashTimer > 16 ? e->flashTimer - 16 : 0);
    } else if (e->flashTimer < 0) {
        e->flashTimer = static_cast<short>(e->flashTimer < -16 ? e->flashTimer + 16 : 0);
    }
    // DamageEnemy sets this latch so that one dash hurts an enemy once; it opens again when the
    // dash shot has no power left.
    if (PlayerShots[DashShotSlot].power == 0) e->dashHitLatch = 0;
    if (solidPass == 0 && e->solidType != SolidNone) {
        DrawEnemy(e);
        return;
    }
    if (e->state == StateFree) {
        RemoveFreedEnemy(e);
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
    // Only an enemy in StateActive can be put to sleep by active 0. New and dying ones still run
    // their routine, so setup and death also proceed off the view.
    if (!(e->state == StateActive && e->active == 0)) {
        RunEnemyBehaviour(e);
        UpdateOwnedParts(e);
        e->airborneAtFrameStart = e->airborne;
    }
    if (e->state == StateActive) {
        if (e->kind >= 0 && e->kind < EnemyKindCount) ++EnemyCensus[e->kind][0];
        if (e->fromMap == 1) {
            // The cell cannot spawn again while its enemy lives; map spawning counts it down afterwards.
            if (IsMapCellInside(e->mapColumn, e->mapRow)) {
                // Difficulty 1 gives 192 and 2 gives 112. Rewriting it each frame keeps the
                // countdown at its full length until the enemy is gone.
                RespawnTimerMap[e->mapRow][e->mapColumn] = static_cast<short>(272 - 80 * Difficulty);
            }
            if (e->despawnOffView == 1 &&
                IsBoxOffScreen(e->x, e->y, e->activationMarginX, e->activationMarginY, e->depth)) {
                DespawnEnemyOffView(e);
            }
        } else {
            UpdateEnemyActivation(e);
        }
    }
    e->age = (e->age + 1) % AgeWrap;
    if (e->active == 0) return;
    e->activeAge = (e->activeAge + 1) % AgeWrap;
    TakePlayerShotsOnEnemy(e);
    // This must happen in the same update that frees the enemy, since the next one clears the
    // record at the top. Dropping countsForBoss with the count keeps an enemy that stays in such a
    // state from being counted twice.
    if ((e->state == StateFree || e->state >= 5) && e->countsForBoss == 1) {
        --BossCounter;
        e->countsForBoss = 0;
        if (BossCounter == 0) StageExitFlag = 1;
    }
    if (solidPass == 0) DrawEnemy(e);
}

void UpdateEnemyActivation(Enemy* e) {
    const bool off = IsBoxOffScreen(e->x, e->y, e->activationMarginX, e->activationMarginY, e->depth);
    if (e->active == 0) {
        if (!off) e->active = 1;
    } else if (e->despawnOffView == 1 && off) {
        e->active = 0;
    }
}

bool IsEnemyBodyOffView(const Enemy* e) {
    const double r = e->radius < 0.0 ? 0.0 : e->radius;
    return IsOffScreenX(e->x, r, e->depth) || IsOffScreenY(e->y, r, e->depth);
}

bool DespawnEnemyOffView(Enemy* e) {
    if (!IsEnemyBodyOffView(e)) return false;
    // The search stops at the first part that is drawn and on the view, judged at the enemy's
    // depth. One such part keeps the whole enemy alive.
    const EnemyPart* onView = FindEnemyPart(e, [&](EnemyPart* part) {
        if (part->state == StateFree || PartOwner(part) == nullptr) return false;
        if (part->frame < 0 || part->blendAmount <= 0) return false;
        const double pr = part->radius < 0.0 ? 0.0 : part->radius;
        return !IsOffScreen(part->x, part->y, pr, e->depth);
    });
    if (onView != nullptr) return false;
    e->state = StateFree;
    return true;
}

void ShiftEnemies(short first, short end) {
    if (first < 0) first = 0;
    if (end > EnemyPoolSize) end = EnemyPoolSize;
    for (int slot = first; slot < end; ++slot) {
        Enemy* e = &EnemyPool[slot];
        if (e->state == StateFree) continue;
        e->x += WorldShiftX;
        e->y += WorldShiftY;
        // The previous position moves too, so the shift does not look like movement when the two
        // are compared.
        e->prevX += WorldShiftX;
        e->prevY += WorldShiftY;
        // Returning false keeps the search going through all the parts. A part taken over by
        // another enemy is left to that enemy, or it would be shifted twice.
        FindEnemyPart(e, [&](EnemyPart* part) {
            if (part->state == StateFree || !PartBelongsTo(part, e)) return false;
            part->x += WorldShiftX;
            part->y += WorldShiftY;
            part->prevX += WorldShiftX;
            part->prevY += WorldShiftY;
            return false;
        });
    }
}
