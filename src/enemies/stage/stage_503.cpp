#include "enemies/stage/stage_503.h"

#include <cmath>

#include "world/object_pools.h"
#include "world/routine_services.h"

// The route platform of stages 503, 525 and 527: it waits until the player
// stands on it, then follows the direction cells of its route group, slowing
// into each turn, and stops for good on a cell that sends it back.

namespace {

enum RoutePhase : short { RouteWaiting = 0, RouteTravelling = 1, RouteStopped = 2 };

constexpr double TopSpeed = 2.4;
constexpr double TopSpeedStage525 = 3.0;

// A direction cell's angle: code x 64 for the codes 0-15, -1 for other codes,
// 0 outside the map.
int RouteDirectionAt(int column, int row) {
    if (!IsMapCellInside(column, row)) return 0;
    const short code = SpawnDirectionMap[row][column];
    if (code < 0 || code > 15) return -1;
    return code * 64;
}

// The route group a cell belongs to: (mode / 10) % 100 for a mode of 10 or
// more, else 0 (also outside the map).
int RouteGroupAt(int column, int row) {
    if (!IsMapCellInside(column, row)) return 0;
    const short mode = SpawnModeMap[row][column];
    return mode >= 10 ? (mode / 10) % 100 : 0;
}

void SetUpRoutePlatform(Enemy* e) {
    const short param = e->frame;
    if ((param == 0) != (CheckpointNumber == 0)) {
        // Group 0 belongs to the stage before its checkpoint, the others to a restart after it.
        e->state = StateFree;
        return;
    }
    e->hitMode = HitNone;
    e->radius = 48;
    e->hitPoints = -1;
    e->maxHitPoints = -1;
    e->activationMarginX = -1;
    e->activationMarginY = -1;
    e->boxHalfWidth = 48;
    e->boxTop = 16;
    e->boxBottom = 16;
    e->state = StateActive;
    RegisterSolidEnemy(e, SolidBlock);
    if (e->state == StateFree) return;
    if (param == 1) e->x -= 32;
    e->targetX = e->x;
    e->targetY = e->y;
    e->work0 = CurrentStageId == 525 ? TopSpeedStage525 : TopSpeed;
    e->work1 = e->work0 / 16;
    e->speed = 0;
    e->velocityX = 0;
    e->velocityY = 0;
    e->frame = 0;
    e->timer = param;
    e->timer2 = 0;
    e->active = 1;
    e->angle = 0;
    e->phase = RouteWaiting;
    if (IsMapCellInside(e->mapColumn, e->mapRow)) {
        const short code = SpawnDirectionMap[e->mapRow][e->mapColumn];
        if (code >= 0 && code <= 15) e->moveAngle = code * 64;
    } else {
        e->moveAngle = 0;
    }
}

// Follows a turn cell: true once the platform has snapped onto the centre of
// its cell and taken the new direction.
bool ReachTurn(Enemy* e) {
    const double centreX = MapCellOf(e->x) * MapCellSize + 16.0;
    const double centreY = MapCellOf(e->y) * MapCellSize + 16.0;
    double remaining = 0;
    switch (TruncToInt(e->moveAngle)) {
    case 0: remaining = centreX - e->x; break;
    case 512: remaining = e->x - centreX; break;
    case 256: remaining = centreY - e->y; break;
    case 768: remaining = e->y - centreY; break;
    default:
        // Off the four axes it never snaps and runs through the cell.
        e->speed = e->work0;
        return false;
    }
    if (remaining > 0) {
        const double slowed = remaining * e->work0 / 16;
        e->speed = slowed < e->work1 ? e->work1 : slowed;
        return false;
    }
    const int direction = TruncToInt(e->moveAngle);
    if (direction == 0 || direction == 512) e->x = centreX;
    else e->y = centreY;
    return true;
}

void RunRoutePlatform(Enemy* e) {
    e->targetX = e->x;
    e->targetY = e->y;
    const short a = WrapAngleInt(TruncToInt(e->moveAngle));
    e->velocityX = CosineTable[a] * e->speed;
    e->velocityY = SineTable[a] * e->speed;
    e->x += e->velocityX;
    e->y += e->velocityY;
    const int column = MapCellOf(e->x) + e->timer;
    const int row = MapCellOf(e->y);
    const int turn = RouteDirectionAt(column, row);
    const int group = RouteGroupAt(column, row);
    switch (e->phase) {
    case RouteWaiting:
        if (PlayerPlatformSlot == e->slot) e->phase = RouteTravelling;
        break;
    case RouteTravelling:
        if (turn == TruncToInt(e->moveAngle) || turn == -1 || group != e->timer) {
            e->speed = Approach(e->speed, e->work1, e->work0);
            break;
        }
        if (std::fabs(AngleDiff(turn, e->moveAngle)) >= 512) e->timer2 = 1;
        if (ReachTurn(e)) {
            e->moveAngle = turn;
            if (e->timer2 == 1) {
                e->speed = 0;
                e->phase = RouteStopped;
            }
        }
        break;
    default:
        break;   // the end of the route
    }
}

}  // namespace

void EnemyStage503MovingPlatform(Enemy* enemy) {
    if (enemy->state == StateNew) {
        SetUpRoutePlatform(enemy);
        return;
    }
    if (enemy->state == StateDying) {
        enemy->state = StateFree;
        return;
    }
    if (enemy->state == StateActive) RunRoutePlatform(enemy);
}
