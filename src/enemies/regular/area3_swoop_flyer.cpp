// The swoop flyer of areas 3 and 5: a hidden nest on the map releases one
// flyer at a time; the flyer shoots out along the nest's angle, brakes, and
// then steers toward a point beside the player's head, bouncing off walls,
// while its gun fires single shots forward and slightly down.
#include "enemies/regular/area3_enemies.h"
#include "enemies/regular/area3_parts.h"

#include <cmath>
#include <cstdlib>

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr int FlyerCode = 2 * 64 + 17;
constexpr short FirstFlyerParam = 4;
constexpr short GunKind = 17;
constexpr int GunShotKind = 12;
constexpr double OrbitDistance = 288.0;
constexpr double LaunchDistance = 32.0;

bool FacesRight(const Enemy* e) { return e->facing >= 2; }

const EnemyPart* Gun(const Enemy* e) {
    if (e->partCountB < 1) return nullptr;
    const int slot = e->partListB[0];
    if (slot < 0 || slot >= EnemyPartPoolSize) return nullptr;
    return &EnemyPartPool[slot];
}

bool GunFiring(const Enemy* e) {
    const EnemyPart* gun = Gun(e);
    return gun != nullptr && gun->phase > 0;
}

// The point it steers to lies left of the player's head for a flyer facing
// right and right of it for one facing left, level with the head or up to 64
// units above.
void PickOrbitAngle(Enemy* e) {
    e->timer = WrapAngleInt((FacesRight(e) ? 512 : 960) + static_cast<int>(NextRandom() % 65));
}

// ---- Nest ----------------------------------------------------------------

void NestSetup(Enemy* e) {
    e->radius = 32.0;
    e->x += 16.0;
    e->hitMode = HitNone;
    e->timer3 = BalanceFrames(120, 0);
    e->activationMarginX = -1.0;
    e->activationMarginY = -1.0;
    e->frame = -1;
    e->state = StateActive;
}

// A nest placed from a map cell waits for the cell's respawn countdown; one
// made any other way has no cell to wait for.
bool NestCellFree(const Enemy* e) {
    if (!IsMapCellInside(e->mapColumn, e->mapRow)) return true;
    return RespawnTimerMap[e->mapRow][e->mapColumn] <= 0;
}

void NestActive(Enemy* e) {
    if (e->phase == 1) {
        CreateEnemy(FlyerCode, FirstFlyerParam, e->x, e->y, e->angle, e->mapColumn, e->mapRow, 1, 0);
        e->phase = 0;
    }
    const bool ready = PlayerDeathTimer == 0 && IsOffScreen(e->x, e->y, e->radius, 1.0) == 0 && NestCellFree(e);
    if (e->age >= e->timer3 && e->age % e->timer3 == 0) {
        e->age = 0;
        if (ready) e->phase = 1;
    }
}

// ---- Flyer ----------------------------------------------------------------

void FlyerSetup(Enemy* e) {
    e->frame = 4;
    e->radius = 24.0;
    e->hitPoints = e->maxHitPoints = 64;
    SetEnemyCircle(e, 0, 12, 0, 0);
    e->speed = 4.8;
    SetEnemyBox(e, 18, 12, 12);
    e->airborne = 1;
    FaceEnemyToPlayer(e);
    e->state = StateActive;
    AttachPartB(e, 0, GunKind, 5.0, 8.0, FacesRight(e) ? 0 : 512, nullptr, 0);
    if (e->state == StateFree) return;
    e->work0 = 3.8;
    e->work1 = 0.0;
    e->phase = -1;
    e->angle = 0;
}

// The swept move toward position + velocity, bouncing off walls; a full
// block crushes it.
void SweepFlyer(Enemy* e) {
    double x = e->x;
    double y = e->y;
    short direction = WrapAngleInt(TruncToInt(e->moveAngle));
    const short hit = SweepPoint(&x, e->boxHalfWidth, e->boxTop, e->boxBottom, 0, 1, e->x + e->velocityX,
                                 e->y + e->velocityY, 33.0, &y, &direction);
    e->x = x;
    e->y = y;
    if (hit == SweepBlocked) e->state = StateDying;
    if (hit >= 0) {
        e->moveAngle = direction;
        e->bobAngle = direction;
        e->phase = 64;
        e->speed *= 0.5;
        PickOrbitAngle(e);
    }
}

void FlyerActive(Enemy* e) {
    const double full = e->work0;
    const bool firing = GunFiring(e);
    e->velocityX = RotatedOffsetX(0.0, e->speed, 0.0, e->moveAngle);
    e->velocityY = RotatedOffsetY(0.0, e->speed, 0.0, e->moveAngle);
    UpdateEnemyTurn(e, firing ? 0 : 1, 0);
    if (e->phase < 0) {
        // The launch out of the nest passes through walls.
        e->x += e->velocityX;
        e->y += e->velocityY;
        e->work1 += e->speed;
        if (e->work1 > LaunchDistance) {
            e->speed = Approach(e->speed, 0.4, 0.0);
            if (e->speed <= 0.0) {
                PickOrbitAngle(e);
                e->phase = 0;
            }
        }
    } else if (e->phase > 0) {
        --e->phase;
        e->speed = Approach(e->speed, full / 20.0, firing ? 0.0 : full / 4.0);
    } else {
        e->targetX = PlayerHeadX() + OrbitDistance * CosAt(e->timer);
        e->targetY = GetPlayerCircleY(2) + OrbitDistance * SinAt(e->timer);
        const short toward = AngleBetween(e->x, e->y, e->targetX, e->targetY);
        e->moveAngle = TurnToward(toward, e->moveAngle, 4.8);
        const int off = std::abs(AngleDiffInt(toward, WrapAngleInt(TruncToInt(e->moveAngle))));
        const double wanted = firing ? 0.0 : full * (576 - off) / 576.0;
        e->speed = Approach(e->speed, full / 20.0, wanted);
        if (e->age % 320 == 0) PickOrbitAngle(e);
    }
    if (e->phase >= 0) SweepFlyer(e);
    if (e->age % 2 == 0) StepEnemyFacing(e);   // a step besides the turn's own
    e->frame = (e->facing == 0 || e->facing == 3) ? 4 : 5;
    ProbeEnemySurface(e);
}

// ---- Gun ----------------------------------------------------------------

void GunActive(EnemyPart* part, const Enemy* owner) {
    part->facing = owner->facing;
    PlacePartOnOwner(part);
    ApplyPartRecoil(part, 0.0);
    MirrorPartAnglesToFacing(part);
    const double baseX = part->x;
    const double baseY = part->y + part->bodyOffsetY;
    const double toHead = AngleBetween(baseX, baseY, PlayerHeadX(), PlayerHeadAimY());
    // Forward and up to 64 units below the horizontal, on the side it faces.
    const double wanted = owner->facing > 1 ? ClampAngleToArc(owner->angle, 0, 64, toHead)
                                            : ClampAngleToArc(owner->angle, 448, 512, toHead);
    const double aim = part->aimAngle;
    const double muzzleX = RotatedOffsetX(baseX, 13.0, 0.0, aim);
    const double muzzleY = RotatedOffsetY(baseY, 13.0, 0.0, aim);
    const bool ready = PlayerDeathTimer == 0 && owner->phase >= 0 && (part->facing == 0 || part->facing == 3) &&
                       std::fabs(AngleDiff(wanted, aim)) <= 64.0 && IsOffScreen(muzzleX, muzzleY, 16.0, 1.0) == 0 &&
                       IsSightBlocked(wanted, muzzleX, muzzleY) == 0;
    if (!ready) {
        part->timer -= 1;
    } else if (part->timer >= FifthSlotFrames(owner, 120, 60, 90)) {
        part->timer = 0;
        part->phase = 1;
    }
    if (part->phase > 0) {
        ++part->phase;
        part->timer = 0;
        if (part->phase == BalanceFrames(16, 0)) {
            FireEnemyBullet(GunShotKind, 1, 0, 0, 0, muzzleX, muzzleY, 3.2, aim, 64.0, 0.0);
            part->recoil = 6.0;
        }
        if (part->phase >= BalanceFrames(32, 0) + 8) part->phase = 0;
    }
    part->aimAngle = TurnToward(wanted, part->aimAngle, 4.4);
    part->angle = (part->facing == 0 || part->facing == 1) ? WrapAngle(part->aimAngle + 512.0) : part->aimAngle;
}

}  // namespace

void EnemyArea3SwoopFlyer(Enemy* enemy) {
    // Before its setup the frame is the spawn parameter; after it the hidden
    // nest keeps frame -1 and the flyer its pictures 4 and 5.
    const bool nest = enemy->frame < FirstFlyerParam;
    switch (enemy->state) {
    case StateNew: nest ? NestSetup(enemy) : FlyerSetup(enemy); break;
    case StateActive: nest ? NestActive(enemy) : FlyerActive(enemy); break;
    case StateDying:
        if (!nest) {
            SpawnExplosionSmall(1, 1, enemy->x, enemy->y);
            RewardKill(1, 0, 0, enemy->x, enemy->y);
        }
        enemy->state = StateFree;
        break;
    default: break;
    }
}

void PartArea3SwoopFlyerGun(EnemyPart* part) {
    const Enemy* owner = PartOwner(part);
    if (owner == nullptr || part->state == StateDying) {
        part->state = StateFree;
        return;
    }
    if (part->state == StateNew) {
        part->radius = 16.0;
        part->state = StateActive;
    }
    if (part->state == StateActive) GunActive(part, owner);
}
