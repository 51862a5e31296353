// The gun flyer in its three sizes, each with its gun: it steers toward a goal
// near the player, stops to fire, bounces off walls and bursts when shot down.
#include "enemies/regular/common_enemies.h"
#include "enemies/regular/common_parts.h"

#include <cmath>

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr int FlyerGunKind = 7;
constexpr short AimedGunSub = 1;
constexpr short BellyGunSub = 2;
constexpr short ThreeWayGunSub = 3;
constexpr int GunShotKind = 12;
constexpr int SpreadShotKind = 5;

// The size by the parameter, and afterwards by the frame: a small flyer shows
// frames 4-5, a medium one keeps its parameter 8-11, a large one shows 12-13.
enum class Size { Small, Medium, Large };
// Frames written later must stay within the same range, since the size is worked out again from
// the frame on each call.
Size SizeOf(short frameOrParam) {
    if (frameOrParam < 8) return Size::Small;
    if (frameOrParam < 12) return Size::Medium;
    return Size::Large;
}

// The point at distance d from x along the angle, with no sideways part. Starting from 0 gives the
// bare component, which is how the velocity is made.
double AlongX(double x, double d, double angle) { return RotatedOffsetX(x, d, 0.0, angle); }
double AlongY(double y, double d, double angle) { return RotatedOffsetY(y, d, 0.0, angle); }

// Facing 1 counts both as left and as turning, and 2 as right and turning, so left changes to
// right in the middle of a turn.
bool Turning(const Enemy* e) { return e->facing == 1 || e->facing == 2; }
bool FacesLeft(const Enemy* e) { return e->facing <= 1; }

// The small flyer's point on its orbit: a random angle in the half turn on the
// side it faces away from.
void PickOrbitAngle(Enemy* e) {
    // Facing right gives 512 to 640, from level on the left to an eighth of a turn above it.
    // Facing left adds 384 for 896 to 1024, the same stretch mirrored to the right, and the wrap
    // brings 1024 back to 0.
    e->timer = WrapAngleInt(NextRandom() % 129 + 512 + (FacesLeft(e) ? 384 : 0));
}

const EnemyPart* Gun(const Enemy* e) {
    if (e->partCountB < 1) return nullptr;
    const int slot = e->partListB[0];
    if (slot < 0 || slot >= EnemyPartPoolSize) return nullptr;
    return &EnemyPartPool[slot];
}

// A flyer without a valid gun slot counts as not firing, so it keeps moving instead of stopping
// for a shot.
bool GunFiring(const Enemy* e) {
    const EnemyPart* gun = Gun(e);
    return gun != nullptr && gun->phase >= 1;
}

void FlyerSetup(Enemy* e) {
    const Size size = SizeOf(e->frame);
    e->state = StateActive;
    e->speed = 0.0;
    e->airborne = 1;
    switch (size) {
    case Size::Small:
        e->hitPoints = e->maxHitPoints = 16;
        e->radius = 24.0;
        SetEnemyCircle(e, 0, 12, 0, 0);
        SetEnemyBox(e, 18, 12, 12);
        e->work0 = 2.8;
        // Any parameter below 8 ends up on frame 4, still inside the small range.
        e->frame = 4;
        FaceEnemyToPlayer(e);
        // The small flyer sets off straight ahead and bends toward its orbit later, while the
        // other two sizes start out aimed at their goal.
        e->moveAngle = FacesLeft(e) ? 512.0 : 0.0;
        PickOrbitAngle(e);
        AttachPartB(e, 0, FlyerGunKind, 5.0, 8.0, TruncToInt(e->moveAngle), nullptr, AimedGunSub);
        break;
    case Size::Medium: {
        e->hitPoints = e->maxHitPoints = 24;
        e->radius = 24.0;
        SetEnemyCircle(e, 0, 13, 0, 0);
        SetEnemyBox(e, 16, 16, 16);
        e->work0 = 4.4;
        e->moveAngle = AngleBetween(e->x, e->y, PlayerHeadX(), PlayerHeadAimY() - 192.0);
        // The last argument becomes the gun's frame, which selects its behaviour. If no part can
        // be had, the medium flyer does not appear at all.
        const int slot = CreatePart(e, 0, FlyerGunKind, 0.0, 0.0, 256, nullptr, BellyGunSub);
        if (slot < 0) {
            e->state = StateFree;
            return;
        }
        e->partListB[0] = static_cast<short>(slot);
        if (e->partCountB < 1) e->partCountB = 1;
        break;
    }
    case Size::Large:
        e->hitPoints = e->maxHitPoints = 150;
        e->radius = 48.0;
        SetEnemyCircle(e, 0, 16, -17, -15);
        SetEnemyCircle(e, 1, 15, 14, -15);
        SetEnemyCircle(e, 2, 10, 15, 8);
        SetEnemyCircle(e, 3, 12, 2, 26);
        SetEnemyCircle(e, 4, 12, 26, 26);
        SetEnemyBox(e, 16, 24, 24);
        e->work0 = 3.2;
        FaceEnemyToPlayer(e);
        // The goal lies 192 to the side of the player that the flyer faces away from: one facing
        // left aims for a point to the player's right, so it keeps its distance and looks at the
        // player.
        e->moveAngle = AngleBetween(e->x, e->y, PlayerHeadX() + (FacesLeft(e) ? 192.0 : -192.0), PlayerHeadAimY());
        AttachPartB(e, 0, FlyerGunKind, -11.0, 26.0, FacesLeft(e) ? 512 : 0, nullptr, ThreeWayGunSub);
        break;
    }
}

void FlyerActive(Enemy* e) {
    const Size size = SizeOf(e->frame);
    const double top = e->work0;
    const bool firing = GunFiring(e);
    // Uses the speed and direction left by the previous call; the steering below takes effect on
    // the next one.
    e->velocityX = AlongX(0.0, e->speed, e->moveAngle);
    e->velocityY = AlongY(0.0, e->speed, e->moveAngle);
    if (size != Size::Medium) UpdateEnemyTurn(e, firing ? 0 : 1, 0);
    double wanted = 0.0;
    // Phase 0 steers toward the goal. Above 0 it counts down the time after a bounce, during which
    // the direction is left alone.
    if (e->phase == 0) {
        double goalX = 0.0;
        double goalY = 0.0;
        double rate = 4.8;
        if (size == Size::Small) {
            goalX = AlongX(PlayerHeadX(), 288.0, e->timer);
            goalY = AlongY(PlayerHeadAimY(), 288.0, e->timer);
        } else if (size == Size::Medium) {
            goalX = PlayerHeadX();
            goalY = PlayerHeadAimY() - 192.0;
            rate = 6.4;
        } else {
            goalX = PlayerHeadX() + (FacesLeft(e) ? 192.0 : -192.0);
            goalY = PlayerHeadAimY();
        }
        e->targetX = goalX;
        e->targetY = goalY;
        const short toGoal = AngleBetween(e->x, e->y, goalX, goalY);
        // The direction turns by a limited rate, so the flyer curves round. The difference left
        // after this turn sets how much speed it is allowed.
        e->moveAngle = TurnToward(toGoal, e->moveAngle, rate);
        const int d = std::abs(AngleDiffInt(toGoal, static_cast<short>(WrapAngleInt(TruncToInt(e->moveAngle)))));
        if (size == Size::Medium) {
            const double distance = std::sqrt((goalX - e->x) * (goalX - e->x) + (goalY - e->y) * (goalY - e->y));
            wanted = top;
            // Both tests apply close in: under 32 the speed is a quarter, under 16 a sixteenth, or
            // 0.275 of the 4.4. This lets the flyer settle above the player rather than shoot
            // past.
            if (distance < 32.0) wanted /= 4.0;
            if (distance < 16.0) wanted /= 4.0;
            // Pointing at the goal gives full speed, and pointing straight away from it, d = 512,
            // leaves 32/544, so tight turns are made slowly but never at a standstill.
            wanted *= (544.0 - d) / 544.0;
        } else {
            // A gentler version for the other sizes: d = 288 halves the speed and d = 512 leaves a
            // ninth.
            wanted = top * (576.0 - d) / 576.0;
        }
        if (firing) wanted = 0.0;
        if (size == Size::Small && e->age % 320 == 0) PickOrbitAngle(e);
    } else {
        --e->phase;
        // After a bounce the flyer drifts at a quarter of its top speed, so it gets clear of the
        // wall before it steers again.
        wanted = firing ? 0.0 : top / 4.0;
    }
    // A twentieth of the top speed a call: from rest to full speed takes 20 calls, and so does
    // stopping to fire from full speed.
    e->speed = Approach(e->speed, top / 20.0, wanted);
    double x = e->x;
    double y = e->y;
    short direction = static_cast<short>(WrapAngleInt(TruncToInt(e->moveAngle)));
    // The sweep works on copies and changes them through the pointers: the position reached and,
    // after a hit, the direction to leave in.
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
        // A new orbit point, since the old one may lie behind the wall just hit.
        if (size == Size::Small) PickOrbitAngle(e);
    }
    // The medium size has no turning pictures and keeps its parameter as its frame.
    if (size != Size::Medium) {
        if (e->age % 2 == 0) StepEnemyFacing(e);
        const short still = size == Size::Small ? 4 : 12;
        // The turning picture is the one after the still one, 5 or 13, and both remain inside
        // their size's range.
        e->frame = static_cast<short>(Turning(e) ? still + 1 : still);
    }
    ProbeEnemySurface(e);
}

// Shared firing sequence state: the attack timer held (the dispatcher's raise
// taken back) or due.
enum class Timer { Held, Running, Due };
Timer CheckTimer(EnemyPart* part, bool held, int interval) {
    // Taking one off cancels the raise of this call, so the time already waited is kept. A timer
    // that is already due stays close to it and the gun can fire soon after the hold ends.
    if (held) {
        part->timer -= 1;
        return Timer::Held;
    }
    return part->timer >= interval ? Timer::Due : Timer::Running;
}

void RunAimedGun(EnemyPart* part, Enemy* owner) {
    part->facing = owner->facing;
    PlacePartOnOwner(part);
    ApplyPartRecoil(part, 0.0);
    MirrorPartAnglesToFacing(part);
    const bool left = FacesLeft(owner);
    const double toHead = AngleBetween(part->x, part->y + part->bodyOffsetY, PlayerHeadX(), PlayerHeadAimY());
    // The gun covers the quarter turn in front of and below the flyer: 256 to 512 facing left, 0
    // to 256 facing right. A player above it is followed just as far as the level end of that arc.
    const double wanted = left ? ClampAngleToArc(owner->angle, 256, 512, toHead)
                               : ClampAngleToArc(owner->angle, 0, 256, toHead);
    const double muzzleX = AlongX(part->x, 13.0, part->aimAngle);
    const double muzzleY = AlongY(part->y, 13.0, part->aimAngle);
    if (part->phase == 0) {
        // The wait also stops while the barrel is more than 64, a sixteenth of a turn, off its
        // wanted angle, so a shot is not started in a direction still far from the aim.
        const bool held = PlayerDeathTimer != 0 || Turning(owner) ||
                          std::fabs(AngleDiff(wanted, part->aimAngle)) > 64.0 ||
                          IsOffScreen(muzzleX, muzzleY, 16.0, 1.0) ||
                          IsSightBlocked(part->aimAngle, muzzleX, muzzleY) == 1;
        if (CheckTimer(part, held, FifthSlotFrames(owner, 64, 32, 48)) == Timer::Due) part->phase = 1;
    } else {
        // Kept at 0 through the whole firing sequence, so the next wait starts when the sequence
        // ends.
        part->timer = 0;
        ++part->phase;
        // An equality test on a counter that rises by one gives one shot per sequence. The flyer
        // stands still from phase 1 on, which gives a warning before it.
        if (part->phase == BalanceFrames(16, 0)) {
            FireEnemyBullet(GunShotKind, 1, 0, 0, 0, muzzleX, muzzleY, 4.8, part->aimAngle, 64.0, 0.0);
            part->recoil = 6.0;
        }
        if (part->phase >= BalanceFrames(32, 0) + 8) part->phase = 0;
    }
    part->aimAngle = TurnToward(wanted, part->aimAngle, 4.4);
    // The picture is mirrored when facing left, so half a turn is added to make it agree with the
    // aim.
    part->angle = WrapAngle(part->aimAngle + (left ? 512.0 : 0.0));
}

void RunBellyGun(EnemyPart* part, Enemy* owner) {
    part->facing = 0;
    PlacePartOnOwner(part);
    ApplyPartRecoil(part, 0.0);
    const double muzzleX = part->x;
    const double muzzleY = part->y + 13.0;
    if (part->phase == 0) {
        // No test of sight or turning here: the gun points straight down whichever way the flyer
        // is facing.
        const bool held = PlayerDeathTimer != 0 || IsOffScreen(muzzleX, muzzleY, 16.0, 1.0);
        // Due, it waits for the player to pass right under it.
        if (CheckTimer(part, held, FifthSlotFrames(owner, 32, 16, 24)) == Timer::Due &&
            std::fabs(PlayerHeadX() - part->x) <= 16.0 && muzzleY < PlayerHeadAimY()) {
            part->timer = 0;
            part->phase = 1;
            part->work1 = 0;
        }
        return;
    }
    part->timer = 0;
    ++part->phase;
    // Shots fall on phases divisible by 6. With a lead of 16 they come at 18, 24, 30, 36, 42 and
    // 48, and the sixth ends the burst.
    if (part->phase >= BalanceFrames(16, 0) && part->phase % 6 == 0) {
        FireEnemyBullet(GunShotKind, 1, 0, 0, 0, muzzleX, muzzleY, 4.8, 256.0, 64.0, 0.0);
        part->recoil = 6.0;
        ++part->work1;
        if (part->work1 >= 6) part->phase = 0;
    }
}

void RunThreeWayGun(EnemyPart* part, Enemy* owner) {
    part->facing = owner->facing;
    PlacePartOnOwner(part);
    ApplyPartRecoil(part, 0.0);
    MirrorPartAnglesToFacing(part);
    const bool left = FacesLeft(owner);
    const double muzzleX = part->x + (left ? -20.0 : 20.0);
    const double muzzleY = part->y;
    // The aim is always level. The gun does not follow the player but waits until the head is
    // within 96 of straight ahead, about 34 degrees.
    part->aimAngle = left ? 512.0 : 0.0;
    if (part->phase == 0) {
        const bool held = PlayerDeathTimer != 0 || Turning(owner) || IsOffScreen(muzzleX, muzzleY, 16.0, 1.0) ||
                          IsSightBlocked(part->aimAngle, muzzleX, muzzleY) == 1;
        const double toHead = AngleBetween(muzzleX, muzzleY, PlayerHeadX(), PlayerHeadAimY());
        if (CheckTimer(part, held, FifthSlotFrames(owner, 80, 40, 60)) == Timer::Due &&
            std::fabs(AngleDiff(toHead, part->aimAngle)) <= 96.0) {
            part->phase = 1;
        }
    } else {
        part->timer = 0;
        ++part->phase;
        if (part->phase == BalanceFrames(24, 0)) {
            const double aim = part->aimAngle;
            // Mirrored with the facing so that the first shot, from the upper muzzle, goes upward
            // on both sides: 512 + 64 = 576 facing left and 0 - 64, wrapped to 960, facing right.
            const double side = left ? 4.0 : -4.0;
            const double spread = left ? 64.0 : -64.0;
            FireEnemyBullet(SpreadShotKind, 1, 0, 0, 0, muzzleX + side, muzzleY - 16.0, 4.0, WrapAngle(aim + spread),
                            64.0, 0.0);
            FireEnemyBullet(SpreadShotKind, 1, 0, 0, 0, muzzleX + side, muzzleY + 16.0, 4.0, WrapAngle(aim - spread),
                            64.0, 0.0);
            FireEnemyBullet(SpreadShotKind, 1, 0, 0, 0, muzzleX, muzzleY, 4.0, aim, 64.0, 0.0);
            part->recoil = 6.0;
        }
        if (part->phase >= BalanceFrames(32, 0) + 8) part->phase = 0;
    }
    part->angle = WrapAngle(part->aimAngle + (left ? 512.0 : 0.0));
}

}  // namespace

void EnemyCommonGunFlyer(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew:
        FlyerSetup(enemy);
        break;
    case StateActive:
        FlyerActive(enemy);
        break;
    case StateDying:
        // The size is read from the frame, which is why it has to stay valid until the end.
        if (SizeOf(enemy->frame) == Size::Large) {
            SpawnExplosionMedium(1, 1, enemy->x, enemy->y);
        } else {
            SpawnExplosionSmall(1, 1, enemy->x, enemy->y);
        }
        enemy->state = StateFree;
        RewardKill(1, 0, 0, enemy->x, enemy->y);
        break;
    default:
        break;
    }
}

void PartCommonFlyerGun(EnemyPart* part) {
    Enemy* owner = PartOwner(part);
    // The gun goes with its flyer, so it does not hang in the air once the owner is gone.
    if (owner == nullptr || part->state == StateDying) {
        part->state = StateFree;
        return;
    }
    const int sub = part->frame;
    if (part->state == StateNew) {
        part->state = StateActive;
        part->radius = sub == ThreeWayGunSub ? 32.0 : 16.0;
        // Set once, because the belly gun's own step never changes its angle.
        if (sub == BellyGunSub) {
            part->aimAngle = 256.0;
            part->angle = 256.0;
        }
        // An unknown sub-kind is freed at once, which overrides the active state set above.
        if (sub != AimedGunSub && sub != BellyGunSub && sub != ThreeWayGunSub) part->state = StateFree;
        return;
    }
    if (part->state != StateActive) return;
    switch (sub) {
    case AimedGunSub: RunAimedGun(part, owner); break;
    case BellyGunSub: RunBellyGun(part, owner); break;
    case ThreeWayGunSub: RunThreeWayGun(part, owner); break;
    default: part->state = StateFree; break;
    }
}
