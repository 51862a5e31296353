/*
 * Decides what a record does in one update by looking up its kind for the current area and stage
 * and acting on the answer. The lookup is repeated on each call, so a change of area or stage
 * takes effect on records already alive. A record that no table holds is freed through its state,
 * and an action that its record type does not handle leaves it untouched.
 */
#include "world/behaviour_dispatch.h"

#include "state/area_sprites.h"
#include "state/stage_flow.h"
#include "world/boss_gates.h"
#include "world/object_pools.h"
#include "world/part_update.h"

void RunEnemyBehaviour(Enemy* enemy) {
    const EnemyDispatch d = FindEnemyDispatch(enemy->kind, CurrentArea, CurrentStageId);
    switch (d.action) {
        case DispatchAction::Routine:
            d.routine(enemy);
            break;
        case DispatchAction::NewOnly:
            // Once the state has left StateNew, later calls do nothing.
            if (enemy->state == StateNew) d.routine(enemy);
            break;
        case DispatchAction::BossGate:
            UpdateBossGate(enemy, d.value);
            break;
        case DispatchAction::Blinker:
            // The first call only sets the scale and state; the routine starts with the next call.
            if (enemy->state == StateNew) {
                enemy->scalePercent = 200.0;
                enemy->state = StateActive;
            } else {
                d.routine(enemy);
            }
            break;
        case DispatchAction::SetFree:
        case DispatchAction::OutOfTable:
            enemy->state = StateFree;
            break;
        default:
            break;
    }
}

void RunPartBehaviour(EnemyPart* part) {
    const PartDispatch d = FindPartDispatch(part->kind, CurrentArea, CurrentStageId);
    switch (d.action) {
        case DispatchAction::Routine:
            d.routine(part);
            break;
        case DispatchAction::Follower:
            // The radius is stored on the first call, and the part is not placed on its owner
            // until the next one. In other states it is left alone.
            if (part->state == StateNew) {
                part->state = StateActive;
                part->radius = d.value;
            } else if (part->state == StateActive) {
                PlacePartOnOwner(part);
            }
            break;
        case DispatchAction::OutOfTable:
            part->state = StateFree;
            break;
        default:
            break;
    }
}

void RunBulletBehaviour(EnemyBullet* bullet) {
    const BulletDispatch d = FindBulletDispatch(bullet->kind, CurrentArea, CurrentStageId);
    if (d.action == DispatchAction::OutOfTable) {
        bullet->state = StateFree;
        return;
    }
    if (d.action != DispatchAction::Routine) return;
    // Both fields are rewritten before every run of the routine, so it cannot keep values of its
    // own in them between calls. A param of 0 gives 9 segments, any other value 0.
    if (bullet->kind == 13) {
        // The short beam: the common beam with its own segment count.
        bullet->auxInt2 = bullet->param == 0 ? 9 : 0;
        bullet->auxInt3 = 0;
    }
    d.routine(bullet);
}

void RunMissileBehaviour(Missile* missile) {
    const MissileDispatch d = FindMissileDispatch(missile->kind, CurrentArea, CurrentStageId);
    if (d.action == DispatchAction::OutOfTable) {
        missile->state = StateFree;
        return;
    }
    if (d.action == DispatchAction::Routine) d.routine(missile);
}
