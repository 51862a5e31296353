#include "enemies/regular/area6_enemies.h"

#include "enemies/regular/area1_enemies.h"

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr int WallShotKind = 16;

}  // namespace

void EnemyArea6PodCarrier(Enemy* enemy) {
    const bool setup = enemy->state == StateNew;
    EnemyArea1PodCarrier(enemy);
    // In its own area it never rests off the view: its bob and its attack run on.
    if (setup && enemy->state != StateFree && CurrentArea == 6) {
        enemy->activationMarginX = -1;
        enemy->activationMarginY = -1;
    }
}

void EnemyArea6HiddenWallGun(Enemy* enemy) {
    if (enemy->state == StateNew) {
        enemy->state = StateActive;
        enemy->hitMode = HitNone;
        enemy->collidable = 0;
        enemy->timer = enemy->frame;   // the spawn parameter
        enemy->timer2 = BalanceFrames(200, 2);
        // A gun with a parameter fires half an interval out of step.
        if (enemy->timer != 0) enemy->activeAge = enemy->timer2 / 2;
        enemy->activationMarginX = -1;
        enemy->activationMarginY = -1;
        enemy->frame = -1;   // never drawn
        return;
    }
    if (enemy->state != StateActive) return;
    if (enemy->activeAge >= enemy->timer2) {
        enemy->activeAge = 0;
        FireEnemyBullet(WallShotKind, 1, 0, 2, 0, RotatedOffsetX(enemy->x, -17.0, 0.0, enemy->angle),
                        RotatedOffsetY(enemy->y, -17.0, 0.0, enemy->angle), 2.0, enemy->angle, -1.0, 0.0);
    }
}

// EnemyArea6SpreadTrooper lives with the common troopers whose body it shares, in common_troopers.cpp.

// EnemyArea6PopupTurret lives with its gun, in area6_popup_turret.cpp.

// EnemyArea6FanWalker lives with its legs, in area6_fan_walker.cpp.
