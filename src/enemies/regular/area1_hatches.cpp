// The bomb and trooper hatches and the wall cannon of area 1: fixed
// emplacements that cannot be shot. The hatches let common enemies out at a
// difficulty-scaled interval; the cannon fires slow shots out of its wall.
#include "enemies/regular/area1_enemies.h"
#include "enemies/regular/area1_parts.h"

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr short BombHatchPartKind = 21;
constexpr short HopBombKind = 5;
constexpr short MeleeTrooperKind = 0;
constexpr short LightTrooperKind = 2;
constexpr short GrenadeTrooperKind = 8;
constexpr int CannonShotKind = 16;

// The wait of the area's emplacements: a base count scaled by the spawn column
// of the balance table, at least 4 frames.
int SpawnColumnInterval(int frames) {
    const int scaled = BalanceTable[BalanceRow()][2] * frames / 1000;
    return scaled < 4 ? 4 : scaled;
}

// The spawn mode of the hatch's own map cell: its thousands say which way a
// hatch placed against a wall was set off (1 right, 2 left).
int SpawnModeThousands(const Enemy* e) {
    if (!IsMapCellInside(static_cast<short>(e->mapColumn), static_cast<short>(e->mapRow))) return 0;
    return SpawnModeMap[e->mapRow][e->mapColumn] / 1000;
}

// The back chip of the cell behind the cannon, which its opening replaces.
void ClearChipBehind(const Enemy* e) {
    int column = e->mapColumn;
    int row = e->mapRow;
    switch (e->angle) {
    case 0: --column; break;
    case 256: --row; break;
    case 512: ++column; break;
    default: ++row; break;
    }
    if (IsMapCellInside(static_cast<short>(column), static_cast<short>(row))) MapChipLayers[0][row][column] = -1;
}

}  // namespace

void EnemyArea1BombHatch(Enemy* enemy) {
    if (enemy->state == StateNew) {
        enemy->timer = 0;
        enemy->timer3 = 0;
        enemy->frame = 0;   // its map parameter has no meaning
    }
    RunEnemyHatch(BombHatchPartKind, enemy, 0, 6, HopBombKind);
}

void EnemyArea1TrooperHatch(Enemy* enemy) {
    if (enemy->state == StateNew) {
        enemy->timer = 0;
        if (Difficulty == 0) enemy->frame = 0;   // EASY lets only melee troopers out
        enemy->timer2 = enemy->frame;
        const int side = SpawnModeThousands(enemy);
        if (side == 2) enemy->x -= 16.0;
        if (side == 1) enemy->x += 16.0;
        enemy->timer3 = 0;
        enemy->frame = 0;
    }
    short inside = 8;
    short kind = GrenadeTrooperKind;
    if (enemy->timer2 == 0) {
        inside = 6;
        kind = MeleeTrooperKind;
    } else if (enemy->timer2 == 1) {
        inside = 7;
        kind = LightTrooperKind;
    }
    RunEnemyHatch(static_cast<short>(enemy->kind), enemy, 1, inside, kind);
}

void PartArea1HatchDoor(EnemyPart* part) {
    switch (part->state) {
    case StateNew:
        part->radius = 48.0;
        part->state = StateActive;
        break;
    case StateActive:
        PlacePartOnOwner(part);
        break;
    case StateDying:
        part->state = StateFree;
        break;
    default:
        break;
    }
}

void EnemyArea1WallCannon(Enemy* enemy) {
    if (enemy->state == StateNew) {
        enemy->state = StateActive;
        enemy->hitMode = HitNone;
        enemy->collidable = 0;
        enemy->timer = enemy->frame;
        enemy->timer2 = CurrentStageId >= 15 ? BalanceFrames(100, 2) : SpawnColumnInterval(200);
        if (enemy->timer != 0) enemy->activeAge = enemy->timer2 / 2;
        enemy->radius = 32.0;
        enemy->frame = 0;
        enemy->activationMarginX = -1.0;
        enemy->activationMarginY = -1.0;
        enemy->phase = 0;
        ClearChipBehind(enemy);
        return;
    }
    if (enemy->state == StateDying) {
        enemy->state = StateFree;
        return;
    }
    if (enemy->state != StateActive) return;
    if (enemy->activeAge >= enemy->timer2) {
        enemy->activeAge = 0;
        enemy->age = 0;
        enemy->phase = 1;
    }
    if (enemy->phase == 1) {
        // The hatch flaps open and shut, then fires once it is shut again.
        if (enemy->age % 3 == 0) enemy->frame = static_cast<short>(enemy->frame == 0 ? 1 : 0);
        if (enemy->age > 40 && enemy->frame == 0) enemy->phase = 2;
    } else if (enemy->phase == 2) {
        FireEnemyBullet(CannonShotKind, 1, 0, 2, 0, RotatedOffsetX(enemy->x, -17.0, 0.0, enemy->angle),
                        RotatedOffsetY(enemy->y, -17.0, 0.0, enemy->angle), 2.0, enemy->angle, -1.0, 0.0);
        enemy->phase = 0;
    }
}
