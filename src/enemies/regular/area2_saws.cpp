// The saws of area 2: the saw hopper that walks at the player and leaps at him
// with its blade, the rail saws that run along the rails of the map's direction
// layer, the wall slot that launches small rail saws, and the point that
// catches them.
#include "enemies/regular/area2_enemies.h"
#include "enemies/regular/area2_parts.h"
#include "enemies/regular/walker_legs.h"

#include <cmath>

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr short SawHopperPartKind = 16;
constexpr int RailSawCode = 17 + 64 * 2;   // a rail saw of band 2
constexpr int RailSawKind = 17;
constexpr short LauncherSawParam = 18;
constexpr int BladeSub = 12;
constexpr int SoundEnemyDeath2 = 24;

// ---- Saw hopper ---------------------------------------------------------------

constexpr double HopperWalkSpeed = 4.8;
constexpr double HopperNearDistance = 448.0;

short SideOf(double from, double to) { return to < from ? -1 : 1; }

void HopperSetup(Enemy* e) {
    e->radius = 32.0;
    e->hitPoints = e->maxHitPoints = 72;
    SetEnemyCircle(e, 0, 20, 9, -4);
    SetEnemyCircle(e, 1, 11, 9, 21);
    SetEnemyBox(e, 4, 8, 32);
    SnapEnemyToFloor(e, 16.0, 1);
    FaceEnemyToPlayer(e);
    e->state = StateActive;
    // A part that cannot be made frees the hopper (the attach calls do).
    AttachPartA(e, 0, SawHopperPartKind, 12.0, 0.0, 256, nullptr, 0);
    if (e->state == StateFree) return;
    AttachPartA(e, 1, SawHopperPartKind, -23.0, 3.0, 0, nullptr, BladeSub);
    if (e->state == StateFree) return;
    AttachPartB(e, 0, SawHopperPartKind, 12.0, 0.0, 768, nullptr, 0);
    e->timer4 = 0;
}

// The leap: a ballistic arc at the player's head, faster and under a heavier
// aiming gravity on the harder difficulties.
void HopperLeap(Enemy* e, double headX) {
    const double speed = 4.8 + 1.6 * Difficulty;
    const double gravity = (4.4 + 1.2 * Difficulty) * 0.02;
    const short a = BallisticAimAngle(headX - 16.0, GetPlayerCircleY(2), e->x, e->y, gravity, speed);
    e->timer2 = a;
    e->airborne = 1;
    e->lightGravity = 0;
    e->velocityX = RotatedOffsetX(0.0, speed, 0.0, a);
    e->velocityY = RotatedOffsetY(0.0, speed, 0.0, a);
    e->airSpeedX = e->velocityX;
}

void HopperActive(Enemy* e) {
    const unsigned char airborneAtStart = e->airborne;
    const double head = PlayerHeadX();
    const bool far = std::fabs(e->x - head) >= HopperNearDistance;
    double walk = HopperWalkSpeed;
    if (far) {
        e->directionX = SideOf(e->x, head);
    } else {
        if (e->directionX == 0) e->directionX = SideOf(e->x, head);
        if (e->timer4 == 0 && airborneAtStart == 0 && e->stunTimer == 0 && IsFacingPlayer(e)) HopperLeap(e, head);
    }
    if (e->airborne == 0) {
        e->lightGravity = 0;
        if (PlayerDeathTimer != 0) walk = 0.0;
        if (e->timer4 > 0) {
            --e->timer4;
            walk = 0.0;
        }
    }
    const bool onGround = e->airborne == 0;
    UpdateEnemyTurn(e, far && onGround ? 1 : 0, !far || !onGround ? 1 : 0);
    MoveWalkerEnemy(e, 16, 1, walk, 3.2, 5.6, 64.0, 4.0);
    if (e->state != StateActive) return;
    short type = 0;
    if (ProbeSpecialSurface(e->boxTop, 0, e->x, e->y, e->boxBottom, e->boxHalfWidth, &type) >= 0) {
        e->state = StateDying;
        return;
    }
    // It rests after each landing: 60 frames on EASY, none on INSANE.
    if (airborneAtStart != 0 && e->airborne == 0) e->timer4 = 20 * (3 - Difficulty);
}

void HopperDeath(Enemy* e) {
    SpawnExplosionSmall(1, 1, e->x, e->y);
    e->state = StateFree;
    RewardKill(1, 0, 0, e->x, e->y);
    RequestSoundEffect(SoundEnemyDeath2);
}

void RunBlade(EnemyPart* part, Enemy* owner) {
    switch (part->state) {
    case StateNew:
        part->radius = 32.0;
        part->state = StateActive;
        part->angle = 0.0;
        part->circleRadius[0] = 22;
        part->circleOffsetX[0] = 0;
        part->circleOffsetY[0] = 0;
        // It cuts the player but the player's shots pass through it.
        part->hitMode = HitContactOnly;
        part->contactDamage = 120;
        break;
    case StateActive:
        part->facing = owner->facing;
        PlacePartOnOwner(part);
        ApplyPartRecoil(part, 0.0);
        part->angle = WrapAngle(part->angle + (owner->facing >= 2 ? 48.0 : -48.0));
        break;
    default: part->state = StateFree; break;
    }
}

void RunHopperLeg(EnemyPart* part, Enemy* owner) {
    if (part->state == StateNew) {
        part->radius = 32.0;
        part->state = StateActive;
        part->rollAngle = static_cast<short>(TruncToInt(part->angle));
        return;
    }
    if (part->state == StateDying) {
        part->state = StateFree;
        return;
    }
    UpdateLegPart(part, owner, 5, 8, 1);
    // Striding on the ground the legs show their running pictures.
    if (owner->airborne == 0 && owner->dashing == 0 && owner->dashStopped == 0 && owner->velocityX != 0.0 &&
        part->frame >= 5 && part->frame <= 7) {
        part->frame += 8;
    }
    BobOwnerOnFarLeg(part, owner, 3);
}

// ---- Rail saw -----------------------------------------------------------------

struct RailSawSize {
    double radius;
    short hitRadius;   // -1: no hit circle
    short picture;
    short firstParam;  // the base speed grows by 0.8 per parameter from here
    double speedShare;
    short column;      // of the bullet speed balance
};

// By the map parameter: three sizes of saw, a still marker and the small saws.
RailSawSize SizeOfRailSaw(short p) {
    if (p <= 4) return {32.0, 24, 0, 0, 0.75, 0};
    if (p <= 9) return {64.0, 48, 1, 5, 0.75, 0};
    if (p <= 14) return {96.0, 72, 2, 10, 0.75, 0};
    if (p == 15) return {32.0, -1, 15, 15, 0.0, 0};
    return {16.0, 10, 4, 16, 0.5, 2};
}

// The start angles: odd eighths of a turn, each giving the first rail
// direction and the sense of the spin.
bool StartDirection(short angle, double* moveAngle, int* spin) {
    constexpr short Angles[8] = {64, 192, 320, 448, 576, 704, 832, 960};
    constexpr short Moves[8] = {0, 256, 256, 512, 512, 768, 768, 0};
    for (int i = 0; i < 8; ++i) {
        if (angle != Angles[i]) continue;
        *moveAngle = Moves[i];
        *spin = i % 2 == 0 ? 1 : -1;
        return true;
    }
    return false;
}

void RailSawSetup(Enemy* e) {
    const short p = e->frame;
    if (p < 0 || !StartDirection(e->angle, &e->moveAngle, &e->timer)) {
        e->state = StateFree;
        return;
    }
    const RailSawSize s = SizeOfRailSaw(p);
    e->radius = s.radius;
    if (s.hitRadius > 0) SetEnemyCircle(e, 0, s.hitRadius, 1, 1);
    e->frame = s.picture;
    const double base = 2.4 + 0.8 * (p - s.firstParam);
    e->speed = s.speedShare > 0.0 ? BalanceBulletSpeed(s.speedShare * base, s.column) : 0.0;
    e->work0 = e->speed;
    e->work1 = e->speed / 8.0;
    e->hitMode = HitContactAndShots;
    e->hitPoints = -1;
    e->contactDamage = 120;
    e->activationMarginX = -1.0;
    e->activationMarginY = -1.0;
    e->state = StateActive;
}

// How far the saw still is from a point ahead of it along its direction
// (negative once it has reached or passed it).
double AheadAlong(const Enemy* e, short direction, double cx, double cy) {
    switch (direction) {
    case 0: return cx - e->x;
    case 256: return cy - e->y;
    case 512: return e->x - cx;
    default: return e->y - cy;
    }
}

void RailSawActive(Enemy* e) {
    const short d = static_cast<short>(TruncToInt(e->moveAngle));
    e->velocityX = RotatedOffsetX(0.0, e->speed, 0.0, d);
    e->velocityY = RotatedOffsetY(0.0, e->speed, 0.0, d);
    e->x += e->velocityX;
    e->y += e->velocityY;
    e->angle = WrapAngleInt(e->angle + 48 * e->timer);

    const int column = TruncToInt(e->x) / MapCellSize;
    const int row = TruncToInt(e->y) / MapCellSize;
    const short rail = GetSpawnDirection(static_cast<short>(column), static_cast<short>(row), 0);
    if (rail >= 0 && rail != d && rail % 256 == 0) {
        const double cx = MapCellSize * column + 16.0;
        const double cy = MapCellSize * row + 16.0;
        const double ahead = AheadAlong(e, d, cx, cy);
        if (ahead <= 0.0) {
            // On the centre line of the new rail.
            if (d == 0 || d == 512) e->x = cx;
            else e->y = cy;
            e->moveAngle = rail;
        } else {
            // It brakes into the turn.
            const double braked = ahead * e->work0 / 16.0;
            e->speed = braked < e->work1 ? e->work1 : braked;
        }
        e->timer2 = 0;
    } else {
        ++e->timer2;
        e->speed = Approach(e->speed, e->work1, e->work0);
    }
}

constexpr short RailSawCoasting = 4;
constexpr double RailSawCoastDistance = 48.0;

void RunRailSaw(Enemy* e) {
    switch (e->state) {
    case StateNew: RailSawSetup(e); break;
    case StateActive: RailSawActive(e); break;
    case StateDying:
        e->work0 = 0.0;
        e->state = RailSawCoasting;
        break;
    case RailSawCoasting:
        // Caught, it runs on into the catcher and vanishes there.
        e->x += e->velocityX;
        e->y += e->velocityY;
        e->work0 += e->speed;
        if (e->work0 >= RailSawCoastDistance) e->state = StateFree;
        break;
    default: break;
    }
}

// ---- Saw launcher and catcher -------------------------------------------------

constexpr short LauncherIdle = 0;
constexpr short LauncherOpening = 1;
constexpr short LauncherRelease = 2;

void LauncherSetup(Enemy* e) {
    e->radius = 16.0;
    e->state = StateActive;
    e->hitMode = HitNone;
    e->timer3 = BalanceFrames(108, 2);
    e->activationMarginX = -1.0;
    e->activationMarginY = -1.0;
    e->age = e->timer3 / 2;
    e->frame = 0;
    // The slot replaces the wall picture of its own cell.
    if (IsMapCellInside(e->mapColumn, e->mapRow)) MapChipLayers[0][e->mapRow][e->mapColumn] = -1;
}

void LauncherActive(Enemy* e) {
    switch (e->phase) {
    case LauncherOpening:
        if (e->age % 3 == 0) e->frame = static_cast<short>(e->frame == 0 ? 1 : 0);
        if (e->age > 40 && e->frame == 0) e->phase = LauncherRelease;
        break;
    case LauncherRelease:
        CreateEnemy(RailSawCode, LauncherSawParam, e->x, e->y, e->angle, e->mapColumn, e->mapRow, 1, 0);
        e->phase = LauncherIdle;
        break;
    default: break;
    }
    if (e->timer3 > 0 && e->age > 0 && e->age % e->timer3 == 0) {
        e->age = 0;
        e->phase = LauncherOpening;
    }
}

void CatcherActive(Enemy* e) {
    const int first = EnemyBandStart[2];
    const int end = EnemyEndMarks[2] < EnemyBandEnd[2] ? EnemyEndMarks[2] : EnemyBandEnd[2];
    for (int slot = first; slot < end; ++slot) {
        Enemy* saw = &EnemyPool[slot];
        if (saw->state != StateActive || saw->kind != RailSawKind) continue;
        // A negative radius: the saw's circles are tested wherever they are.
        if (HitTestEnemy(saw, HitQueryContact, e->x, e->y, -8, nullptr, nullptr, nullptr, nullptr) >= -1) {
            saw->state = StateDying;
        }
    }
}

}  // namespace

void EnemyArea2SawHopper(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: HopperSetup(enemy); break;
    case StateActive: HopperActive(enemy); break;
    case StateDying: HopperDeath(enemy); break;
    default: break;
    }
}

void PartArea2SawHopper(EnemyPart* part) {
    Enemy* owner = PartOwner(part);
    if (owner == nullptr) {
        part->state = StateFree;
        return;
    }
    // The blade keeps frame 12; the legs' pictures never reach it.
    if (part->frame == BladeSub) RunBlade(part, owner);
    else RunHopperLeg(part, owner);
}

void EnemyArea2RailSaw(Enemy* enemy) { RunRailSaw(enemy); }

void EnemyArea2SawLauncher(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: LauncherSetup(enemy); break;
    case StateActive: LauncherActive(enemy); break;
    case StateDying: enemy->state = StateFree; break;
    default: break;
    }
}

void EnemyArea2SawCatcher(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew:
        enemy->radius = 32.0;
        enemy->activationMarginX = -1.0;
        enemy->activationMarginY = -1.0;
        enemy->state = StateActive;
        enemy->hitMode = HitNone;
        enemy->frame = -1;   // not drawn
        break;
    case StateActive: CatcherActive(enemy); break;
    case StateDying: enemy->state = StateFree; break;
    default: break;
    }
}
