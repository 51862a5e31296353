/*
 * Runs the missile pool for one frame: UpdateMissiles walks the slots, UpdateMissile calls the
 * behaviour routine, and FinishMissile settles the result against the view, the player's shots and
 * the map before drawing. Contact with the player is tested after that, on the settled position.
 * The state field carries the outcome from step to step, and a freed slot is cleared when it is
 * next visited.
 */
#include "world/missiles.h"

#include "state/input.h"
#include "world/angles.h"
#include "world/behaviour_dispatch.h"
#include "world/camera.h"
#include "world/hit_tests.h"
#include "world/numeric.h"
#include "world/object_drawing.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/player_damage.h"
#include "world/player_shots.h"
#include "world/point_sweeps.h"

namespace {

constexpr int AgeWrap = 0x0FFFFFFF;
constexpr double MissileSweepStep = 32;
constexpr short MissileBounceMode = 2;

}  // namespace

void UpdateMissile(Missile* m) {
    if (m->state == StateFree) {
        ClearMissile(m);
        return;
    }
    if (m->flashTimer > 0) {
        // Steps of 16 that stop at 0: 40 goes to 24, then 8, then 0.
        m->flashTimer = static_cast<short>(m->flashTimer > 16 ? m->flashTimer - 16 : 0);
    } else if (m->flashTimer < 0) {
        m->flashTimer = static_cast<short>(m->flashTimer < -16 ? m->flashTimer + 16 : 0);
    }
    if (PlayerShots[DashShotSlot].power == 0) m->dashHitLatch = 0;
    const double beforeX = m->x, beforeY = m->y;
    RunMissileBehaviour(m);
    FinishMissile(m, beforeX, beforeY);
}

void FinishMissile(Missile* m, double beforeX, double beforeY) {
    m->age = (m->age + 1) % AgeWrap;
    if (IsOffScreen(m->x, m->y, m->margin, 1.0)) {
        m->state = StateFree;
        return;
    }
    // A hitMode of 2 meets both the shots here and the player in UpdateMissiles; higher values
    // meet just the shots, and 1 just the player.
    if (m->state == StateActive && m->hitMode >= 2) TakePlayerShotsOnMissile(m);
    if (m->state == StateActive && m->mapCollision == 1) {
        // The missile goes back to where the behaviour found it, so that SweepPoint gets the start
        // and the target of the whole frame's path.
        const double targetX = m->x, targetY = m->y;
        m->x = beforeX;
        m->y = beforeY;
        short direction = WrapAngleInt(TruncToInt(m->direction));
        const short answer = SweepPoint(&m->x, 0, 0, 0, 1, MissileBounceMode, targetX, targetY, MissileSweepStep,
                                        &m->y, &direction);
        if (answer >= 0) {
            m->impactAngle = direction;
            m->state = StateDying;
        }
    }
    // State 4 is a routine's way to end a missile without its death step: hidden and freed.
    if (m->state == 4) {
        m->frame = -1;
        m->state = StateFree;
    }
    DrawMissile(m);
}

void UpdateMissiles() {
    const short remembered = MissileEndMark;
    short lastLive = 0;
    // The mark is read anew on each pass, so slots added by raising it during the loop are updated
    // in this same frame.
    for (int i = 0; i < MissileEndMark && i < MissilePoolSize; ++i) {
        Missile* m = &MissilePool[i];
        UpdateMissile(m);
        if (PlayerInvulnerableTimer <= 0 && PlayerDeathTimer == 0 && ScriptedInputMode == 0 &&
            (m->hitMode == 1 || m->hitMode == 2) && HitTestMissilePlayer(m)) {
            DamagePlayer(0, m->contactDamage, 0);
            KnockBackPlayer(AngleBetween(m->x, m->y, PlayerX, PlayerY), 1, 0);
            m->state = StateDying;
        }
        // With live missiles in slots 0 and 3 this ends at 4.
        if (m->kind >= 0 && m->state != StateFree) lastLive = static_cast<short>(i + 1);
    }
    // A mark that changed during the loop is left alone until a later frame.
    if (MissileEndMark == remembered) MissileEndMark = lastLive;
}

void ShiftMissiles() {
    for (int slot = 0; slot < MissileEndMark && slot < MissilePoolSize; ++slot) {
        Missile* m = &MissilePool[slot];
        if (m->state < StateNew) continue;
        m->x += WorldShiftX;
        m->y += WorldShiftY;
    }
}
