// The trooper hatch of area 5: a door in the background that lets a melee or
// a light trooper out at the area's interval while it is on screen.
#include "enemies/regular/area5_hatches.h"

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr short MeleeTrooperKind = 0;
constexpr short LightTrooperKind = 2;

}  // namespace

void EnemyArea5TrooperHatch(Enemy* enemy) {
    if (enemy->state == StateNew) {
        enemy->timer = 0;
        enemy->timer2 = enemy->frame;   // the spawn parameter
        if (enemy->timer2 == 0) enemy->x += 16.0;
        enemy->timer3 = 0;
        enemy->frame = 0;
    }
    const bool melee = enemy->timer2 == 0;
    RunEnemyHatch(static_cast<short>(enemy->kind), enemy, 1, melee ? 6 : 7, melee ? MeleeTrooperKind : LightTrooperKind);
}
