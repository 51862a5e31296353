/*
 * Runs a gate that drops shut, waits for the boss counter, and rises again. Setup places it above
 * its closed position and puts the player's input under script, which ends when the gate has
 * landed. Opening records the area event flag, and a gate created with that flag already set is
 * freed at once. One call is one frame of movement.
 */
#include "world/boss_gates.h"

#include "state/input.h"
#include "state/progress.h"
#include "state/sound.h"
#include "world/angles.h"
#include "world/enemy_helpers.h"
#include "world/numeric.h"
#include "world/object_pools.h"

namespace {

enum GatePhase : short { GateClosing = -1, GateClosed = 0, GateOpening = 1, GateOpen = 2 };
constexpr int GateOpenSound = 41;
constexpr int GateCloseSound = 42;
constexpr double GateTravel = 128;

// Takes the direction from moveAngle, so that must be set first. It also needs the sine and cosine
// tables built, or the velocity stays 0 and a closing gate never lands.
void SetGateMotion(Enemy* gate, double speed) {
    gate->speed = speed;
    const short a = WrapAngleInt(TruncToInt(gate->moveAngle));
    gate->velocityX = CosineTable[a] * speed;
    gate->velocityY = SineTable[a] * speed;
}

}  // namespace

void UpdateBossGate(Enemy* gate, short areaEventFlag) {
    if (gate->state == StateNew) {
        // A negative flag number means no flag: the gate always appears, and its opening is not
        // recorded.
        if (areaEventFlag >= 0 && TestAreaEventFlag(areaEventFlag) != 0) {
            gate->state = StateFree;   // the boss was beaten before
            return;
        }
        gate->hitMode = HitNone;
        gate->radius = 64;
        gate->activationMarginX = -1;
        gate->activationMarginY = -1;
        gate->boxHalfWidth = 16;
        gate->boxTop = 64;
        gate->boxBottom = 64;
        gate->hitPoints = -1;
        gate->maxHitPoints = -1;
        gate->state = StateActive;
        RegisterSolidEnemy(gate, SolidBlock);
        // A full solid list frees the gate: it must not leave the player's input scripted.
        if (gate->state == StateFree) return;
        gate->y += 16;
        // work1 holds the closed height and work0 the open one: a gate created at y 100 closes at
        // 116 and starts at -12.
        gate->work1 = gate->y;
        gate->frame = 0;
        ScriptedInputMode = 1;
        gate->speed = 0;
        gate->moveAngle = 256;
        gate->velocityX = 0;
        gate->velocityY = 0;
        gate->phase = GateClosing;
        gate->angle = 0;
        gate->active = 1;
        gate->y -= GateTravel;
        gate->work0 = gate->y;
        RequestSoundEffect(GateCloseSound);
        return;
    }
    if (gate->state == StateDying) {
        gate->state = StateFree;
        return;
    }
    if (gate->state != StateActive) return;

    // The velocity set in one frame moves the gate in the next.
    gate->targetX = gate->x;
    // The position before this frame's move is kept in targetX and targetY.
    gate->targetY = gate->y;
    gate->x += gate->velocityX;
    gate->y += gate->velocityY;
    switch (gate->phase) {
    case GateClosing:
        SetGateMotion(gate, 3.2);
        // At 3.2 a frame the drop takes about 40 moves; setting y to work1 removes any overshoot.
        if (gate->y >= gate->work1) {
            gate->y = gate->work1;
            gate->phase = GateClosed;
            SetGateMotion(gate, 0);
            ScriptedInputMode = 0;
        }
        break;
    case GateClosed:
        if (BossCounter == 1) {
            // Turned upward here while the speed is still 0; the next frame sets the velocity, and
            // the one after it moves the gate.
            gate->moveAngle = 768;
            gate->phase = GateOpening;
            if (areaEventFlag >= 0) SetAreaEventFlag(areaEventFlag);
            RequestSoundEffect(GateOpenSound);
        }
        break;
    case GateOpening:
        SetGateMotion(gate, 1.6);
        if (gate->y <= gate->work0) {
            SetGateMotion(gate, 0);
            gate->phase = GateOpen;
        }
        break;
    default:
        break;
    }
}
