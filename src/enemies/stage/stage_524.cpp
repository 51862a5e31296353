/*
 * Moves a VTOL, the cargo it fetches and its parts, each by one step per call according to a state
 * field: new sets up, active moves, dying ends. The VTOL and the cargo hold no reference to each
 * other and meet in shared stage slots: StageWork[0] carries the VTOL's phase, StageWorkReal[0]
 * and [1] its position, and the cargo follows these once the phase reaches 2. Without the rescue
 * flag the VTOL frees itself and the cargo waits until StageWorkReal[2] falls below its x.
 */
#include "enemies/stage/stage_524.h"

#include "world/object_pools.h"
#include "world/routine_services.h"

// The escape of stage 524: a VTOL comes down for the cargo when the cargo was
// saved (flag 6 of area 6), waits and flies off with it; without the flag the
// VTOL is absent and the wave of explosions blows the cargo up.

namespace {

constexpr short RescueFlag = 6;
constexpr int SoundJet = 46;
constexpr int EngineLoopSound = 47;
constexpr short CargoPlatformParam = 1;

enum VtolPhase : short { VtolDescending = 0, VtolBraking = 1, VtolWaiting = 2, VtolLeaving = 3 };

// The cargo was saved: flag 6 of area 6.
bool CargoRescued() { return TestAreaEventFlagOf(6, RescueFlag) != 0; }

EnemyPart* PartOfListB(Enemy* e, int n) {
    if (n >= e->partCountB) return nullptr;
    const int slot = e->partListB[n];
    return slot >= 0 && slot < EnemyPartPoolSize ? &EnemyPartPool[slot] : nullptr;
}

void SetUpVtol(Enemy* e) {
    e->radius = 320;
    e->activationMarginX = -1;
    e->activationMarginY = -1;
    e->speed = 2.4;
    e->state = StateActive;
    e->moveAngle = 256;
    e->hitMode = HitNone;
    e->hitPoints = -1;
    e->angle = 0;
    AttachPartA(e, 0, 30, 180, 80, 512, nullptr, 0);
    // The attach call can leave the enemy free, so the state is read again after each one and
    // setup stops before it writes to a released slot.
    if (e->state == StateFree) return;
    AttachPartB(e, 1, 30, 62, 15, 256, nullptr, 4);
    if (e->state == StateFree) return;
    // Entry 1 is attached before entry 0 because it is the parent handed over here.
    AttachPartB(e, 0, 30, 48, 0, 256, PartOfListB(e, 1), 5);
    if (e->state == StateFree) return;
    e->facing = 3;
    e->phase = VtolDescending;
    e->x -= 37;
    e->y -= 288;
    StageWork[0] = 0;
    StageWorkReal[0] = e->x;
    StageWorkReal[1] = e->y;
    // Starts at MapWidth times 32, so for a cargo inside the map the test for a value below its x
    // does not hold until this has moved left.
    StageWorkReal[2] = MapWidth * 32.0;
}

void KeepEngineRunning() {
    const int handle = SoundEffectHandles[EngineLoopSound];
    if (handle != 0 && IsSoundPlaying(handle) == 0) StartSound(handle, PlayLooping, 1);
}

void RunVtol(Enemy* e) {
    KeepEngineRunning();
    if (!CargoRescued()) {
        StageWork[0] = 2;   // nobody to wait for: the run starts at once
        e->state = StateFree;
        return;
    }
    switch (e->phase) {
    case VtolDescending:
        if (e->y >= 220) e->phase = VtolBraking;
        break;
    case VtolBraking:
        // From 2.4 this takes 120 steps of 0.02, and the VTOL sinks about 145 units more before it
        // stands.
        e->speed = Approach(e->speed, 0.02, 0);
        if (e->speed == 0) {
            e->phase = VtolWaiting;
            e->timer = 0;
        }
        break;
    case VtolWaiting:
        ++e->timer;
        if (e->timer > 32) {
            // Angles count 1024 to the circle with y growing downward: 256 was straight down, 640
            // is up and to the left.
            e->moveAngle = 640;
            e->phase = VtolLeaving;
            RequestSoundEffect(SoundJet);
        }
        break;
    default:
        e->speed = Approach(e->speed, 0.08, 8);
        break;
    }
    StageWork[0] = e->phase;
    e->x += e->velocityX;
    e->y += e->velocityY;
    StageWorkReal[0] = e->x;
    StageWorkReal[1] = e->y;
    // The velocity is worked out after the move, so a new angle or speed takes effect one call
    // later.
    const short a = WrapAngleInt(TruncToInt(e->moveAngle));
    e->velocityX = CosineTable[a] * e->speed;
    e->velocityY = SineTable[a] * e->speed;
}

// Cargo work: work0/work1 its offset from the VTOL once lifted, work2 the
// shake radius, timer3/timer4 the two shake angles, timer 1 once lifted.
void RunCargo(Enemy* e) {
    if (e->frame == CargoPlatformParam) return;
    if (!CargoRescued()) {
        if (StageWorkReal[2] < e->x) e->state = StateDying;
        return;
    }
    if (StageWork[0] < 2) return;
    if (e->timer == 0) {
        e->timer = 1;
        // Latched on the first step with phase 2 or later: a cargo at x 500 under a VTOL at 480
        // keeps the offset 20 from then on.
        e->work0 = e->x - StageWorkReal[0];
        e->work1 = e->y - StageWorkReal[1];
    }
    e->work2 = Approach(e->work2, 0.4, 2);
    // The steps of 128 and 192 repeat after 8 and 16 calls, so the two axes drift apart and the
    // cargo rattles instead of circling.
    e->timer3 = WrapAngleInt(e->timer3 + 128);
    e->timer4 = WrapAngleInt(e->timer4 - 192);
    e->x = StageWorkReal[0] + e->work0 + e->work2 * CosineTable[e->timer3];
    e->y = StageWorkReal[1] + e->work1 + e->work2 * CosineTable[e->timer4];
}

}  // namespace

void EnemyStage524EscapeVtol(Enemy* enemy) {
    if (enemy->state == StateNew) {
        SetUpVtol(enemy);
        return;
    }
    if (enemy->state == StateActive) RunVtol(enemy);
    else if (enemy->state == StateDying) enemy->state = StateFree;
}

void EnemyStage524VtolCargo(Enemy* enemy) {
    if (enemy->state == StateNew) {
        enemy->radius = 320;
        enemy->state = StateActive;
        enemy->activationMarginX = -1;
        enemy->activationMarginY = -1;
        enemy->hitMode = HitNone;
        enemy->angle = 0;
        enemy->y += enemy->frame == CargoPlatformParam ? 16 : -14;
        enemy->timer = 0;
        enemy->timer3 = 0;
        enemy->timer4 = 0;
        enemy->work2 = 0;
        return;
    }
    if (enemy->state == StateActive) {
        RunCargo(enemy);
    } else if (enemy->state == StateDying) {
        SpawnExplosionLarge(1, 1, 1, enemy->x, enemy->y);
        enemy->state = StateFree;
    }
}

void PartStage524VtolPart(EnemyPart* part) {
    if (part->state == StateNew) {
        part->radius = part->frame <= 3 ? 96 : part->frame == 4 ? 64 : 128;
        if (part->frame >= 5) {
            part->blendMode = BlendAdditive;
            part->blendAmount = 128;
            part->work1 = 1;   // the flame's step, +1 or -1
        }
        part->state = StateActive;
        return;
    }
    if (part->state == StateDying) {
        part->state = StateFree;
        return;
    }
    if (part->state != StateActive) return;
    const Enemy* owner = part->owner >= 0 && part->owner < EnemyPoolSize ? &EnemyPool[part->owner] : nullptr;
    const short ownerPhase = owner != nullptr ? owner->phase : 0;
    if (part->frame <= 3) {
        PlacePartOnOwner(part);
        ApplyPartRecoil(part, 0);
        return;
    }
    if (part->frame == 4) {
        PlacePartOnOwnerSmoothly(part, 8);
        if (ownerPhase == VtolWaiting) part->angle = TurnToward(128, part->angle, 4);
        return;
    }
    PlacePartOnParent(part);
    if (part->parent >= 0 && part->parent < EnemyPartPoolSize) part->angle = EnemyPartPool[part->parent].angle;
    const int low = ownerPhase >= VtolLeaving ? 9 : 5;
    const int high = ownerPhase >= VtolLeaving ? 11 : 7;
    // The flame bounces between low and high: 5, 6, 7, 6, 5. On leaving, the range becomes 9 to
    // 11; without this jump a frame of 6 would lie outside it both ways, flip its step each time
    // and stay stuck between 5 and 6.
    if (ownerPhase >= VtolLeaving && part->frame <= 7) part->frame = 11;
    if (part->age % 2 == 0) {
        if (part->frame + part->work1 > high || part->frame + part->work1 < low) part->work1 = -part->work1;
        part->frame += part->work1;
    }
}
