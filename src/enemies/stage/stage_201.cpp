// Stage 201: the large lift that carries the player down the shaft once he
// steps on it; its lamp goes out at the bottom. Area event flag 0 keeps it
// at the bottom on later visits. The lift pieces also serve stage 323.
#include "enemies/stage/stage_201.h"

#include <algorithm>

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr short LiftPartKind = 30;
constexpr short LampSubKind = 1;
constexpr short LiftDownFlag = 0;
constexpr double BottomX = 576.0;
constexpr double BottomY = 1344.0;
constexpr double FlagY = 1024.0;
constexpr double TopSpeed = 3.2;
constexpr double Acceleration = 0.2;
constexpr double BrakeDistance = 16.0;

void LiftSetup(Enemy* e) {
    e->radius = 128.0;
    e->activationMarginX = -1.0;
    e->activationMarginY = -1.0;
    e->hitMode = HitNone;
    e->hitPoints = e->maxHitPoints = -1;
    SetEnemyBox(e, 128, 32, 12);
    RegisterSolidEnemy(e, SolidBlock);
    if (e->state == StateFree) return;   // no room in the solid list
    e->x += 16.0;
    e->y += 16.0;
    e->speed = 0.0;
    e->work0 = TopSpeed;
    e->work1 = Acceleration;
    e->moveAngle = 256.0;
    e->velocityX = e->velocityY = 0.0;
    e->frame = 0;
    e->angle = 0;
    e->phase = 0;
    e->work2 = BottomX;
    e->work3 = BottomY;
    e->state = StateActive;
    AttachPartA(e, 0, LiftPartKind, 0.0, 0.0, 0, nullptr, 0);
    if (e->state == StateFree) return;
    AttachPartA(e, 1, LiftPartKind, 0.0, 0.0, 0, nullptr, LampSubKind);
    if (e->state == StateFree) return;
    if (TestAreaEventFlag(LiftDownFlag)) {
        e->x = e->work2;
        e->y = e->work3;
        e->phase = 2;
    }
}

void LiftActive(Enemy* e) {
    e->targetX = e->x;
    e->targetY = e->y;
    e->velocityX = RotatedOffsetX(0.0, e->speed, 0.0, e->moveAngle);
    e->velocityY = RotatedOffsetY(0.0, e->speed, 0.0, e->moveAngle);
    e->x += e->velocityX;
    e->y += e->velocityY;
    if (e->phase == 0 && PlayerPlatformSlot == e->slot) e->phase = 1;
    if (e->phase != 1) return;
    // The flag is set on the way down; the lift goes on to the bottom.
    if (e->y >= FlagY && !TestAreaEventFlag(LiftDownFlag)) SetAreaEventFlag(LiftDownFlag);
    const double left = e->work3 - e->y;
    if (left <= BrakeDistance) e->speed = std::max(e->work1, left * e->work0 / BrakeDistance);
    else e->speed = Approach(e->speed, e->work1, e->work0);
    if (e->y >= e->work3) {
        e->speed = 0.0;
        e->phase = 2;
        e->x = e->work2;
        e->y = e->work3;
    }
}

}  // namespace

void EnemyStage201Lift(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: LiftSetup(enemy); break;
    case StateActive: LiftActive(enemy); break;
    case StateDying: enemy->state = StateFree; break;
    default: break;
    }
}

void PartStage201Lift(EnemyPart* part) {
    const Enemy* owner = PartOwner(part);
    if (owner == nullptr) return;   // the pieces end with their owner
    const bool lamp = part->frame == LampSubKind;
    if (part->state == StateNew) {
        part->radius = 128.0;
        part->state = StateActive;
        if (lamp) {
            part->blendMode = BlendAlpha;
            part->blendAmount = owner->phase == 2 ? 0 : 255;
            part->brightnessOverride = part->blendAmount;
        }
    }
    if (part->state != StateActive) return;
    PlacePartOnOwner(part);
    if (lamp && owner->phase == 2) {
        // The lamp fades out at the bottom.
        part->blendAmount = static_cast<short>(std::max(0, part->blendAmount - 2));
        part->brightnessOverride = part->blendAmount;
    }
}
