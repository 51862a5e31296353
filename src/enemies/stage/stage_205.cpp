// Stage 205: the floor switch that starts a lift sinking with the water level
// of the flooded hall, and the water surface that rides on the lift (on stage
// 214 it stays where it was placed). A player who sinks 200 px below the
// surface drowns. Area event flag 4 keeps the lift at the bottom and, on
// stage 214, removes the water.
#include "enemies/stage/stage_205.h"

#include <algorithm>

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr short LiftDownFlag = 4;
constexpr int SoundSwitch = 43;   // "data/se/switch.wav"
constexpr double LiftBottomY = 1440.0;
constexpr double FlagY = 1024.0;
constexpr double BrakeDistance = 16.0;
constexpr double DrownDepth = 200.0;
constexpr short DrainedStage = 214;

// The lift and the switch: a solid block that falls straight down at a speed
// and acceleration, from the place it was put.
bool StartSinkingBlock(Enemy* e, double radius, short halfWidth, short top, short bottom, double topSpeed,
                       double acceleration) {
    e->radius = radius;
    e->activationMarginX = -1.0;
    e->activationMarginY = -1.0;
    e->hitMode = HitNone;
    e->hitPoints = e->maxHitPoints = -1;
    SetEnemyBox(e, halfWidth, top, bottom);
    RegisterSolidEnemy(e, SolidBlock);
    if (e->state == StateFree) return false;   // no room in the solid list
    e->speed = 0.0;
    e->work0 = topSpeed;
    e->work1 = acceleration;
    e->moveAngle = 256.0;
    e->velocityX = e->velocityY = 0.0;
    e->angle = 0;
    e->phase = 0;
    e->frame = 0;
    return true;
}

void SinkBlock(Enemy* e) {
    e->targetX = e->x;
    e->targetY = e->y;
    e->velocityX = RotatedOffsetX(0.0, e->speed, 0.0, e->moveAngle);
    e->velocityY = RotatedOffsetY(0.0, e->speed, 0.0, e->moveAngle);
    e->x += e->velocityX;
    e->y += e->velocityY;
}

void SettleBlock(Enemy* e) {
    e->speed = 0.0;
    e->phase = 2;
    e->x = e->work2;
    e->y = e->work3;
}

// ---- Switch ----------------------------------------------------------------

void SwitchSetup(Enemy* e) {
    if (!StartSinkingBlock(e, 16.0, 16, 16, 16, 3.2, 0.2)) return;
    e->y += 16.0;
    e->work2 = e->x;
    e->work3 = e->y + 8.0;
    StageWork[0] = 0;
    if (TestAreaEventFlag(LiftDownFlag)) {
        e->x = e->work2;
        e->y = e->work3;
        e->phase = 2;
        StageWork[0] = 2;
    }
    e->state = StateActive;
}

void SwitchActive(Enemy* e) {
    SinkBlock(e);
    if (e->phase == 0 && PlayerPlatformSlot == e->slot) {
        e->phase = 1;
        RequestSoundEffect(SoundSwitch);
    }
    if (e->phase == 1) {
        e->speed = Approach(e->speed, e->work1, e->work0);
        if (e->y >= e->work3) {
            SettleBlock(e);
            StageWork[0] = 1;
        }
    }
}

// ---- Lift ----------------------------------------------------------------

void LiftSetup(Enemy* e) {
    if (!StartSinkingBlock(e, 64.0, 64, 16, 16, 1.6, 0.1)) return;
    e->x += 16.0;
    e->y += 32.0;
    e->work2 = e->x;
    e->work3 = LiftBottomY;
    if (TestAreaEventFlag(LiftDownFlag)) {
        e->x = e->work2;
        e->y = e->work3;
        e->phase = 2;
    }
    StageWorkReal[0] = e->y;
    e->state = StateActive;
}

void LiftActive(Enemy* e) {
    SinkBlock(e);
    if (e->phase == 0 && StageWork[0] >= 1) e->phase = 1;
    if (e->phase == 1) {
        // Down past 1024, or the player leaving the stage while it still
        // moves, and it waits at the bottom on the next visit.
        if ((e->y >= FlagY || ExitWalkDirection >= 0) && !TestAreaEventFlag(LiftDownFlag)) {
            SetAreaEventFlag(LiftDownFlag);
        }
        const double left = e->work3 - e->y;
        if (left <= BrakeDistance) e->speed = std::max(e->work1, left * e->work0 / BrakeDistance);
        else e->speed = Approach(e->speed, e->work1, e->work0);
        if (e->y >= e->work3) SettleBlock(e);
    }
    StageWorkReal[0] = e->y;
}

// ---- Water surface ----------------------------------------------------------------

void WaterSetup(Enemy* e) {
    e->state = StateActive;
    e->frame = -1;
    e->hitMode = HitNone;
    e->collidable = 0;
    if (CurrentStageId == DrainedStage && TestAreaEventFlag(LiftDownFlag)) {
        e->state = StateFree;   // the water has been drained
        return;
    }
    e->activationMarginX = -1.0;
    e->activationMarginY = -1.0;
    WaterSurfaceSlot = e->slot;
    e->phase = 0;
}

void WaterActive(Enemy* e) {
    if (CurrentStageId != DrainedStage) e->y = StageWorkReal[0];
    if ((CurrentStageId == 205 || CurrentStageId == DrainedStage) && e->phase == 0 && PlayerY > e->y + DrownDepth) {
        // The player drowns, once in the life of the surface.
        DamagePlayer(1, PlayerMaxHp, 1);
        e->phase = 1;
    }
}

template <void (*Setup)(Enemy*), void (*Active)(Enemy*)>
void RunStageObject(Enemy* e) {
    switch (e->state) {
    case StateNew: Setup(e); break;
    case StateActive: Active(e); break;
    case StateDying: e->state = StateFree; break;
    default: break;
    }
}

}  // namespace

void EnemyStage205Lift(Enemy* enemy) { RunStageObject<LiftSetup, LiftActive>(enemy); }

void EnemyStage205Switch(Enemy* enemy) { RunStageObject<SwitchSetup, SwitchActive>(enemy); }

void EnemyStage205WaterSurface(Enemy* enemy) { RunStageObject<WaterSetup, WaterActive>(enemy); }
