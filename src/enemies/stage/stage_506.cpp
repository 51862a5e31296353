/*
 * Runs a solid floor switch that sinks under the player's weight and a solid gate that rises in
 * answer. The two never touch each other's data: the switch sets an area event flag when it
 * reaches the bottom, and the gate looks at that flag while it stands closed. Each has a set-up on
 * its first call, which stores the end points of its travel in the work fields, and later calls
 * move it between them through its phases. The set-up must therefore come first, and the movement
 * starts on the call after it.
 */
#include "enemies/stage/stage_506.h"

#include "world/object_pools.h"
#include "world/routine_services.h"

// The floor switch and the gate it opens on stage 506. Area event flag 11
// remembers the press: on a later visit the switch is down and the gate gone.

namespace {

constexpr short SwitchPressedFlag = 11;
constexpr int SoundGateOpen = 41;
constexpr int SoundSwitch = 43;

enum SwitchPhase : short { SwitchUp = 0, SwitchSinking = 1, SwitchPressed = 2 };
enum GatePhase : short { GateClosing = -1, GateClosed = 0, GateOpening = 1, GateOpen = 2 };

constexpr double SwitchSinkSpeed = 3.2;
constexpr double SwitchSinkAcceleration = 0.2;
constexpr double SwitchTravel = 8;
constexpr double GateTravel = 128;
constexpr double GateClosingSpeed = 3.2;
constexpr double GateOpeningSpeed = 1.6;

void SetUpFloorSwitch(Enemy* e) {
    e->radius = 16;
    e->state = StateActive;
    e->activationMarginX = -1;
    e->activationMarginY = -1;
    e->hitMode = HitNone;
    e->hitPoints = -1;
    e->boxHalfWidth = 16;
    e->boxTop = 16;
    e->boxBottom = 16;
    RegisterSolidEnemy(e, SolidBlock);
    // Registration can leave the enemy freed, in which case the rest of the set-up must not run on
    // it.
    if (e->state == StateFree) return;
    e->y += 16;
    e->targetX = e->x;
    e->targetY = e->y;
    e->speed = 0;
    e->moveAngle = 256;
    e->velocityX = 0;
    e->velocityY = 0;
    e->angle = 0;
    e->phase = SwitchUp;
    e->frame = 0;
    e->work2 = e->x;
    // The bottom is taken from the height after the 16 unit shift above, so the shift has to stay
    // before this line.
    e->work3 = e->y + SwitchTravel;
    e->work0 = SwitchSinkSpeed;
    e->work1 = SwitchSinkAcceleration;
    if (TestAreaEventFlag(SwitchPressedFlag)) {
        e->y += SwitchTravel;
        e->phase = SwitchPressed;
    }
}

void RunFloorSwitch(Enemy* e) {
    // The place before this frame's move is kept in targetX and targetY.
    e->targetX = e->x;
    e->targetY = e->y;
    const short a = WrapAngleInt(TruncToInt(e->moveAngle));
    e->x += CosineTable[a] * e->speed;
    e->y += SineTable[a] * e->speed;
    switch (e->phase) {
    case SwitchUp:
        // The press starts when the platform the player stands on is this switch. Stepping off
        // afterwards does not stop it.
        if (PlayerPlatformSlot == e->slot) {
            e->phase = SwitchSinking;
            RequestSoundEffect(SoundSwitch);
        }
        break;
    case SwitchSinking:
        // The speed grows by 0.2 a frame after the move. The steps 0.2, 0.4 and so on add up to
        // 7.2 after eight and 9.0 after nine, so the switch passes its 8 units well before
        // reaching the top speed of 3.2.
        e->speed = Approach(e->speed, e->work1, e->work0);
        if (e->y >= e->work3) {
            e->speed = 0;
            e->phase = SwitchPressed;
            // Snapping to the stored point removes the overshoot, here 1 unit, and any sideways
            // drift from the table lookup.
            e->x = e->work2;
            e->y = e->work3;
            SetAreaEventFlag(SwitchPressedFlag);
        }
        break;
    default:
        break;
    }
}

void SetUpSwitchGate(Enemy* e) {
    if (TestAreaEventFlag(SwitchPressedFlag)) {
        e->state = StateFree;
        return;
    }
    e->radius = 64;
    e->hitMode = HitNone;
    e->activationMarginX = -1;
    e->activationMarginY = -1;
    e->state = StateActive;
    e->hitPoints = -1;
    e->boxHalfWidth = 16;
    e->boxTop = 64;
    e->boxBottom = 64;
    RegisterSolidEnemy(e, SolidBlock);
    if (e->state == StateFree) return;
    e->frame = 0;
    // The gate starts raised and drops shut: placed at y 400, it closes at 416 and has its open
    // place 128 higher, at 288.
    e->work1 = e->y + 16;
    e->work0 = e->work1 - GateTravel;
    e->y = e->work0;
    e->targetX = e->x;
    e->targetY = e->y;
    e->speed = 0;
    e->moveAngle = 256;
    e->velocityX = 0;
    e->velocityY = 0;
    e->phase = GateClosing;
    e->angle = 0;
    e->active = 1;
}

void RunSwitchGate(Enemy* e) {
    e->targetX = e->x;
    e->targetY = e->y;
    // The move uses the velocity set on the previous call, so the first call in a moving phase
    // only sets the speed. Closing then takes about 40 moves of 3.2, and opening about 80 of 1.6.
    e->x += e->velocityX;
    e->y += e->velocityY;
    switch (e->phase) {
    case GateClosing:
        e->speed = GateClosingSpeed;
        e->velocityX = CosineTable[256] * GateClosingSpeed;
        e->velocityY = SineTable[256] * GateClosingSpeed;
        if (e->y >= e->work1) {
            e->y = e->work1;
            e->phase = GateClosed;
            e->speed = 0;
            e->velocityX = 0;
            e->velocityY = 0;
        }
        break;
    case GateClosed:
        // The flag is looked at only here, so a press while the gate is still dropping takes
        // effect once it has shut.
        if (TestAreaEventFlag(SwitchPressedFlag)) {
            e->moveAngle = 768;
            e->phase = GateOpening;
            RequestSoundEffect(SoundGateOpen);
        }
        break;
    case GateOpening:
        e->speed = GateOpeningSpeed;
        e->velocityX = CosineTable[768] * GateOpeningSpeed;
        e->velocityY = SineTable[768] * GateOpeningSpeed;
        if (e->y <= e->work0) {
            e->speed = 0;
            e->phase = GateOpen;
            e->velocityX = 0;
            e->velocityY = 0;
        }
        break;
    default:
        break;
    }
}

}  // namespace

void EnemyStage506FloorSwitch(Enemy* enemy) {
    if (enemy->state == StateNew) {
        SetUpFloorSwitch(enemy);
        return;
    }
    if (enemy->state == StateDying) {
        enemy->state = StateFree;
        return;
    }
    if (enemy->state == StateActive) RunFloorSwitch(enemy);
}

void EnemyStage506SwitchGate(Enemy* enemy) {
    if (enemy->state == StateNew) {
        SetUpSwitchGate(enemy);
        return;
    }
    if (enemy->state == StateDying) {
        enemy->state = StateFree;
        return;
    }
    if (enemy->state == StateActive) RunSwitchGate(enemy);
}
