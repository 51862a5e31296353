// The airships of stage 317: an invisible spawner sends a convoy of five large
// airships across the stage at once and then one more at a fixed interval, all
// flying the same way. Each ship turns a propeller at its tail; ships can be
// shot down but give no reward, and vanish quietly once they leave the map.
#include "enemies/stage/stage_317.h"

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr int AirshipCode = 30 + 64 * 2;   // kind 30 in band 2
constexpr short PropellerKind = 30;
constexpr int ConvoySize = 5;
constexpr short EffectBandMiddle = 1;
constexpr short FacingLeft = 0;
constexpr short FacingRight = 3;

void SpawnerSetup(Enemy* e) {
    e->state = StateActive;
    e->radius = 32.0;
    e->hitMode = HitNone;
    e->frame = -1;
    e->activationMarginX = -1.0;
    e->activationMarginY = -1.0;
    // A spawner at the map's left end sends its ships to the right, any other to the left.
    const bool right = e->x <= 160.0;
    e->timer2 = right ? 0 : 512;
    e->timer3 = TruncToInt((11 - Difficulty) * 16 * 1.05);
    e->work0 = right ? 870.4 * 1.05 : -870.4 * 1.05;
    e->x += right ? -192.0 : 192.0;
    for (int i = 0; i < ConvoySize; ++i) {
        CreateEnemy(AirshipCode, 0, e->x + i * e->work0, e->y, e->timer2, e->mapColumn, e->mapRow, 1, 0);
    }
}

void SpawnerActive(Enemy* e) {
    if (e->age < e->timer3) return;
    e->age = 0;
    CreateEnemy(AirshipCode, 0, e->x, e->y, e->timer2, e->mapColumn, e->mapRow, 1, 0);
}

void AirshipSetup(Enemy* e) {
    e->state = StateActive;
    e->hitPoints = e->maxHitPoints = 2700;
    e->radius = 192.0;
    e->activationMarginX = -1.0;
    e->activationMarginY = -1.0;
    SetEnemyCircle(e, 0, 61, -128, 0);
    SetEnemyCircle(e, 1, 64, -18, 0);
    SetEnemyCircle(e, 2, 64, 96, 0);
    SetEnemyBox(e, 32, 32, 32);
    e->airborne = 1;
    e->contactDamage = 120;
    e->speed = 6.8 - (3 - Difficulty) * 0.85;
    e->facing = e->angle == 512 ? FacingLeft : FacingRight;
    e->turnTarget = e->facing;
    e->velocityX = CosineTable[WrapAngleInt(TruncToInt(e->moveAngle))] * e->speed;
    AttachPartA(e, 0, PropellerKind, 250.0, 12.0, WrapAngleInt(e->angle + 512), nullptr, 0);
    e->angle = 0;
}

void AirshipActive(Enemy* e) {
    e->x += e->velocityX;
    // Past either end of the map it is gone, without a burst.
    if (e->x > MapWidth * 32.0 + e->radius || e->x < -e->radius) e->state = StateFree;
}

void AirshipDying(Enemy* e) {
    SpawnExplosionHuge(EffectBandMiddle, 0, 0, e->x - 96.0, e->y);
    SpawnExplosionHuge(EffectBandMiddle, 0, 0, e->x + 96.0, e->y);
    SpawnExplosionHuge(EffectBandMiddle, 1, 1, e->x, e->y);
    e->state = StateFree;
}

}  // namespace

void EnemyStage317Airship(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: AirshipSetup(enemy); break;
    case StateActive: AirshipActive(enemy); break;
    case StateDying: AirshipDying(enemy); break;
    default: break;
    }
}

void EnemyStage317AirshipSpawner(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: SpawnerSetup(enemy); break;
    case StateActive: SpawnerActive(enemy); break;
    case StateDying: enemy->state = StateFree; break;
    default: break;
    }
}

void PartStage317Propeller(EnemyPart* part) {
    switch (part->state) {
    case StateNew:
        part->state = StateActive;
        part->radius = 64.0;
        break;
    case StateActive:
        PlacePartOnOwner(part);
        if (part->age % 3 == 0) part->frame = part->frame >= 3 ? 0 : part->frame + 1;
        break;
    case StateDying: part->state = StateFree; break;
    default: break;
    }
}
