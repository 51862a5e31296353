// The popup turret of area 6: the common popup turret's body (it slides out of
// the wall, is shot down, retracts and comes back whole after a wait) with
// twice the hit points, a gun that fires bursts of eight shots on the small
// turret and a homing missile launcher on the large one.
#include "enemies/regular/area6_enemies.h"
#include "enemies/regular/area6_parts.h"
#include "enemies/regular/common_enemies.h"
#include "enemies/regular/common_parts.h"
#include "enemies/regular/common_turrets.h"

#include <cmath>

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr short GunPartKind = 27;
constexpr short AimedGunSub = 0;
constexpr short SmallCoverSub = 1;
constexpr short LauncherSub = 2;
constexpr short LargeCoverSub = 3;
constexpr int LargeHitPoints = 540;
constexpr int SmallHitPoints = 180;
constexpr int AimedShotKind = 1;
constexpr int HomingMissileKind = 0;
constexpr int BurstShots = 8;
constexpr double GunMuzzle = 23.0;
constexpr double LauncherMuzzle = 31.0;
constexpr short Retracted = 4;

double AlongX(double x, double d, double angle) { return RotatedOffsetX(x, d, 0.0, angle); }
double AlongY(double y, double d, double angle) { return RotatedOffsetY(y, d, 0.0, angle); }

void TurretSetup(Enemy* e) {
    const bool large = e->frame != 0;
    e->state = StateActive;
    e->hitPoints = e->maxHitPoints = large ? LargeHitPoints : SmallHitPoints;
    if (large) SetEnemyCircle(e, 0, 20, -15, 0);
    else SetEnemyCircle(e, 0, 16, -3, 0);
    SetEnemyBox(e, 8, 16, 16);
    e->radius = large ? 32.0 : 16.0;
    AttachPartA(e, 0, GunPartKind, 0.0, 0.0, e->angle, nullptr, large ? LauncherSub : AimedGunSub);
    if (e->state == StateFree) return;
    AttachPartB(e, 0, GunPartKind, 0.0, 0.0, e->angle, nullptr, large ? LargeCoverSub : SmallCoverSub);
    if (e->state == StateFree) return;
    SetPopupTurretPositions(e, large ? 24.0 : 8.0, large ? 56.0 : 40.0);
}

void FollowOwnerState(EnemyPart* part, const Enemy* owner) {
    if (owner->state >= StateActive) part->state = owner->state;
}

// The small turret's gun: it aims within the half turn the turret faces and
// fires a burst of eight shots along the aim it had when the burst began.
// work1 counts the shots of the burst.
void RunBurstGun(EnemyPart* part, Enemy* owner) {
    if (part->state != StateActive) {
        PlacePartOnOwner(part);
        part->timer = 0;
        part->phase = 0;
        FollowOwnerState(part, owner);
        return;
    }
    PlacePartOnOwner(part);
    ApplyPartRecoil(part, 0.0);
    if (owner->phase != 0) {
        part->timer = 0;
        part->aimAngle = owner->angle;
        part->angle = part->aimAngle;
        FollowOwnerState(part, owner);
        return;
    }
    const double wanted =
        ClampAngleToArc(owner->angle, 768, 256, AngleBetween(part->x, part->y, PlayerHeadX(), PlayerHeadAimY()));
    const double muzzleX = AlongX(part->x, GunMuzzle, part->aimAngle);
    const double muzzleY = AlongY(part->y, GunMuzzle, part->aimAngle);
    if (part->phase == 0) {
        const bool held = PlayerDeathTimer != 0 || std::fabs(AngleDiff(wanted, part->aimAngle)) > 64.0 ||
                          IsOffScreen(muzzleX, muzzleY, 16.0, 1.0) ||
                          IsSightBlocked(part->aimAngle, muzzleX, muzzleY) == 1;
        if (held) {
            part->timer -= 1;
        } else if (part->timer >= FifthSlotFrames(owner, 48, 24, 32)) {
            part->timer = 0;
            part->phase = 1;
            part->work1 = 0;
        }
    }
    if (part->phase >= 1 && owner->state == StateActive) {
        part->timer = 0;
        ++part->phase;
        if (part->phase % BalanceFrames(10, 2) == 0) {
            FireEnemyBullet(AimedShotKind, 1, 0, 0, 0, muzzleX, muzzleY, 2.5, part->aimAngle, 64.0, 0.0);
            part->recoil = 6.0;
            ++part->work1;
            if (part->work1 >= BurstShots) part->phase = 0;
        }
    }
    if (part->phase == 0) part->aimAngle = TurnToward(wanted, part->aimAngle, 4.8);
    part->angle = part->aimAngle;
    FollowOwnerState(part, owner);
}

// The large turret's launcher: one homing missile straight out of the wall
// at its interval.
void RunLauncher(EnemyPart* part, Enemy* owner) {
    if (part->state == StateNew) {
        part->radius = 32.0;
        part->state = StateActive;
        return;
    }
    PlacePartOnOwner(part);
    if (part->state != StateActive) {
        part->timer = 0;
        part->phase = 0;
        FollowOwnerState(part, owner);
        return;
    }
    ApplyPartRecoil(part, 0.0);
    part->aimAngle = owner->angle;
    part->angle = part->aimAngle;
    const double muzzleX = AlongX(part->x, LauncherMuzzle, part->aimAngle);
    const double muzzleY = AlongY(part->y, LauncherMuzzle, part->aimAngle);
    if (owner->phase != 0) {
        part->timer = 0;
    } else if (PlayerDeathTimer != 0 || IsOffScreen(muzzleX, muzzleY, 16.0, 1.0)) {
        part->timer -= 1;
    } else if (part->timer >= FifthSlotFrames(owner, 56, 28, 42)) {
        part->timer = 0;
        part->phase = 1;
    }
    if (part->phase >= 1 && owner->state == StateActive) {
        part->timer = 0;
        CreateMissile(HomingMissileKind, 0, muzzleX, muzzleY, part->angle);
        part->recoil = 16.0;
        part->phase = 0;
    }
    FollowOwnerState(part, owner);
}

}  // namespace

void EnemyArea6PopupTurret(Enemy* enemy) {
    if (enemy->state == StateNew) {
        TurretSetup(enemy);
        return;
    }
    // Sliding out, firing flag, destruction and the wait in the wall are the
    // common turret's; it comes back with its own hit points.
    const bool waiting = enemy->state == Retracted;
    EnemyCommonPopupTurret(enemy);
    if (waiting && enemy->state == StateActive) {
        enemy->hitPoints = enemy->maxHitPoints = enemy->frame != 0 ? LargeHitPoints : SmallHitPoints;
    }
}

void PartArea6PopupTurretGun(EnemyPart* part) {
    Enemy* owner = PartOwner(part);
    if (owner == nullptr) {
        part->state = StateFree;
        return;
    }
    switch (part->frame) {
    case AimedGunSub:
        if (part->state == StateNew) {
            part->radius = 32.0;
            part->state = StateActive;
            return;
        }
        RunBurstGun(part, owner);
        break;
    case LauncherSub: RunLauncher(part, owner); break;
    case SmallCoverSub:
    case LargeCoverSub: PartCommonPopupTurretGun(part); break;
    default: part->state = StateFree; break;
    }
}
