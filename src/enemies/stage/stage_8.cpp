// The moving walls of stages 8, 15 and 30: a wall block that shuttles between
// two ends, and a crusher that waits beside its line and slams across it when
// the player comes near. Both are solid (they carry and block the player) and
// cannot be hurt; they go faster on the harder difficulties.
#include "enemies/stage/stage_8.h"

#include <cmath>

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr short WallBlockKind = 31;
constexpr double ShuttleSpan = 256.0;
constexpr double CrusherTravel = 224.0;

enum CrusherPhase : short { BackingOff = -1, Resting = 0, Slamming = 1 };

double DifficultyFactor() { return 0.4 + 0.2 * Difficulty; }

// Common to both walls: solid, unhurt, always running, half a cell off its spawn point.
void SetUpWall(Enemy* e) {
    e->state = StateActive;
    e->hitMode = HitNone;
    e->hitPoints = -1;
    e->maxHitPoints = -1;
    e->activationMarginX = -1.0;
    e->activationMarginY = -1.0;
    e->x += 16.0;
    e->y += 16.0;
    e->angle = 0;
    RegisterSolidEnemy(e, SolidBlock);
}

// Before each move a solid wall keeps where it stood, for what rides on it.
void MoveWall(Enemy* e) {
    e->targetX = e->x;
    e->targetY = e->y;
    e->x += e->velocityX;
    e->y += e->velocityY;
}

void SetWallVelocity(Enemy* e) {
    const int angle = WrapAngleInt(TruncToInt(e->moveAngle));
    e->velocityX = CosineTable[angle] * e->speed;
    e->velocityY = SineTable[angle] * e->speed;
}

void ShakeIfInView(const Enemy* e) {
    if (IsOffScreen(e->x, e->y, e->radius, 1.0)) return;
    ShakeActive = 1;
    ShakeCounter = 0;
    ShakeDuration = 8;
}

void ShuttleSetup(Enemy* e) {
    const short p = e->frame;
    SetUpWall(e);
    if (e->state != StateActive) return;
    e->radius = 64.0;
    e->boxHalfWidth = 64;
    e->boxTop = 64;
    e->boxBottom = 64;
    e->work0 = e->x;
    e->work1 = e->y;
    const int angle = WrapAngleInt(TruncToInt(e->moveAngle));
    e->work2 = e->x + CosineTable[angle] * ShuttleSpan;
    e->work3 = e->y + SineTable[angle] * ShuttleSpan;
    e->phase = 1;
    e->timer = 0;
    e->timer2 = p;
    e->frame = 0;
}

void ShuttleActive(Enemy* e) {
    const int p = e->timer2;
    ++e->timer;
    MoveWall(e);
    // It rests at each end for 16 - 4p frames, then eases up to its speed.
    if (e->timer >= 16 - 4 * p) e->speed = Approach(e->speed, 0.8, (2.4 + 0.6 * p) * DifficultyFactor());
    const bool towardB = e->phase == 1;
    const double fromX = towardB ? e->work0 : e->work2;
    const double fromY = towardB ? e->work1 : e->work3;
    const double toX = towardB ? e->work2 : e->work0;
    const double toY = towardB ? e->work3 : e->work1;
    const double spanX = std::fabs(e->work2 - e->work0);
    const double spanY = std::fabs(e->work3 - e->work1);
    if (spanX <= std::fabs(e->x - fromX) && spanY <= std::fabs(e->y - fromY)) {
        e->x = toX;
        e->y = toY;
        e->phase = static_cast<short>(-e->phase);
        e->timer = 0;
        e->speed = 0.0;
        e->moveAngle = WrapAngle(e->moveAngle + 512.0);
        ShakeIfInView(e);
    }
    SetWallVelocity(e);
}

void CrusherSetup(Enemy* e) {
    const int p = e->frame < 1 ? 1 : e->frame;
    SetUpWall(e);
    if (e->state != StateActive) return;
    e->timer = p;
    e->radius = p * 64.0;
    e->boxHalfWidth = static_cast<short>(p * 64 > 32767 ? 32767 : p * 64);
    e->boxTop = 192;
    e->boxBottom = 192;
    e->work0 = p * 32.0;
    e->work3 = e->y;
    const bool slamsDown = WrapAngleInt(TruncToInt(e->moveAngle)) == 256;
    e->work2 = slamsDown ? e->work3 - CrusherTravel : e->work3 + CrusherTravel;
    e->y = e->work2;
    e->phase = Resting;
    e->frame = -1;   // only its blocks are drawn
    for (int j = 0; j < p; ++j) {
        const double offsetX = 128.0 * j + 64.0 - 64.0 * p;
        for (int k = 0; k < 3; ++k) {
            const int entry = 3 * j + k;
            if (entry >= PartListBCapacity) return;
            AttachPartB(e, static_cast<short>(entry), WallBlockKind, offsetX, -128.0 + 128.0 * k, 0, nullptr, 0);
            if (e->state != StateActive) return;
        }
    }
}

// Whether the crusher has gone past a line along its way (its speed may be negative).
bool PassedLine(const Enemy* e, double line) {
    const double travel = SineTable[WrapAngleInt(TruncToInt(e->moveAngle))] * (e->speed < 0.0 ? -1.0 : 1.0);
    return travel > 0.0 ? e->y >= line : travel < 0.0 ? e->y <= line : false;
}

void CrusherActive(Enemy* e) {
    MoveWall(e);
    const double top = DifficultyFactor() * 2.0;
    switch (e->phase) {
    case Resting:
        if (std::fabs(e->x - PlayerHeadX()) < e->work0) e->phase = Slamming;
        break;
    case Slamming:
        e->speed = Approach(e->speed, 0.8, top);
        if (e->speed != 0.0 && PassedLine(e, e->work3)) {
            e->y = e->work3;
            e->phase = BackingOff;
            e->speed = 0.0;
            e->timer = 0;
            ShakeIfInView(e);
        }
        break;
    default:
        ++e->timer;
        if (e->timer > 96) {
            e->speed = Approach(e->speed, 0.8, -top);
            if (e->speed != 0.0 && PassedLine(e, e->work2)) {
                e->y = e->work2;
                e->phase = Resting;
                e->speed = 0.0;
            }
        }
        break;
    }
    SetWallVelocity(e);
}

}  // namespace

void EnemyStage8ShuttleWall(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: ShuttleSetup(enemy); break;
    case StateActive: ShuttleActive(enemy); break;
    case StateDying: enemy->state = StateFree; break;
    default: break;
    }
}

void EnemyStage8CrusherWall(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: CrusherSetup(enemy); break;
    case StateActive: CrusherActive(enemy); break;
    case StateDying: enemy->state = StateFree; break;
    default: break;
    }
}
