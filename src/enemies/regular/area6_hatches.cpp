// The hatches of area 6: two trooper hatches that let common troopers (and the
// area's spread trooper) out, and the carrier hatch that releases a pod
// carrier. None of them can be shot or touched, and none ever dies.
#include "enemies/regular/area6_enemies.h"

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr short MeleeTrooperKind = 0;
constexpr short RifleTrooperKind = 1;
constexpr short LightTrooperKind = 2;
constexpr short DashTrooperKind = 3;
constexpr short GrenadeTrooperKind = 8;
constexpr short SpreadTrooperKind = 25;
// Bands count in steps of 64, so band 2 adds 128 and the code is 145.
constexpr int PodCarrierCode = 17 + 128;   // band 2

enum CarrierPhase : short { CarrierClosed = 0, CarrierOpening = 1, CarrierReleasing = 2, CarrierClosing = 3 };
constexpr short CarrierFramePart = 0;
constexpr short CarrierDoorPart = 1;
constexpr short CarrierDoorOpen = 3;

// Moves a trooper hatch off its wall the way its cell's spawn mode says
// (thousands 2: left, 1: right).
void SetOffItsWall(Enemy* e) {
    // Outside the map there is no spawn mode to read, so the hatch stays where it is.
    if (!IsMapCellInside(static_cast<short>(e->mapColumn), static_cast<short>(e->mapRow))) return;
    const int side = SpawnModeMap[e->mapRow][e->mapColumn] / 1000;
    if (side == 2) e->x -= 16.0;
    if (side == 1) e->x += 16.0;
}

// The parameter must move to timer2 before frame is cleared, because the hatch routines look up
// what to release from it on every call.
void SetUpTrooperHatch(Enemy* e) {
    e->timer2 = e->frame;   // the spawn parameter
    e->timer = 0;
    SetOffItsWall(e);
    e->timer3 = 0;
    e->frame = 0;
}

struct Release {
    short inside;
    short kind;
};

// Parameter 0, 1, and anything else.
constexpr Release TrooperReleases[3] = {{6, MeleeTrooperKind}, {7, LightTrooperKind}, {8, GrenadeTrooperKind}};
constexpr Release HeavyReleases[3] = {{6, RifleTrooperKind}, {7, DashTrooperKind}, {8, SpreadTrooperKind}};

// Any parameter other than 0 or 1, negative ones included, picks the third row, so the index stays
// inside the table.
const Release& ReleaseOf(const Release (&table)[3], int param) { return table[param == 0 || param == 1 ? param : 2]; }

EnemyPart* CarrierPart(Enemy* e, short n) {
    if (n >= e->partCountA) return nullptr;
    const short slot = e->partListA[n];
    return slot >= 0 && slot < EnemyPartPoolSize ? &EnemyPartPool[slot] : nullptr;
}

// The view margin is twice the radius, 224 pixels for this hatch. A hatch outside the map has no
// respawn timer to wait for and may open; testing that first also keeps the timer map from being
// read out of range.
bool CarrierMayOpen(const Enemy* e) {
    if (PlayerDeathTimer != 0) return false;
    if (IsOffScreen(e->x, e->y, 2.0 * e->radius, 1.0)) return false;
    return !IsMapCellInside(static_cast<short>(e->mapColumn), static_cast<short>(e->mapRow)) ||
           RespawnTimerMap[e->mapRow][e->mapColumn] <= 0;
}

}  // namespace

void EnemyArea6TrooperHatch(Enemy* enemy) {
    // The setup leaves the state new and does not return, so RunEnemyHatch still sees a new hatch
    // in this same call.
    if (enemy->state == StateNew) SetUpTrooperHatch(enemy);
    const Release& r = ReleaseOf(TrooperReleases, enemy->timer2);
    RunEnemyHatch(static_cast<short>(enemy->kind), enemy, 1, r.inside, r.kind);
}

void EnemyArea6HeavyTrooperHatch(Enemy* enemy) {
    if (enemy->state == StateNew) SetUpTrooperHatch(enemy);
    const Release& r = ReleaseOf(HeavyReleases, enemy->timer2);
    RunEnemyHatch(static_cast<short>(enemy->kind), enemy, 2, r.inside, r.kind);
}

void EnemyArea6CarrierHatch(Enemy* enemy) {
    if (enemy->state == StateNew) {
        enemy->radius = 112.0;
        enemy->state = StateActive;
        enemy->hitMode = HitNone;
        enemy->collidable = 0;
        const short partKind = static_cast<short>(enemy->kind);
        // The last argument is the part's starting picture: 4 for the frame, which shows 5 from
        // the release until the door has closed, and 0 for the shut door.
        AttachPartA(enemy, CarrierFramePart, partKind, 0, 0, 0, nullptr, 4);
        if (enemy->state == StateFree) return;
        AttachPartA(enemy, CarrierDoorPart, partKind, 0, 0, 0, nullptr, 0);
        if (enemy->state == StateFree) return;
        enemy->timer3 = BalanceFrames(320, 2);
        enemy->activationMarginX = -1;
        enemy->activationMarginY = -1;
        return;
    }
    if (enemy->state != StateActive) return;
    EnemyPart* frame = CarrierPart(enemy, CarrierFramePart);
    EnemyPart* door = CarrierPart(enemy, CarrierDoorPart);
    if (frame == nullptr || door == nullptr) return;

    switch (enemy->phase) {
    case CarrierOpening:
        ++enemy->timer;
        // A step every third frame takes the door from 0 to 3 in 9 frames.
        if (enemy->timer % 3 == 0) ++door->frame;
        if (door->frame >= CarrierDoorOpen) {
            enemy->phase = CarrierReleasing;
            enemy->timer = 0;
        }
        break;
    case CarrierReleasing:
        ++enemy->timer;
        // The pod carrier comes out at frame 16, with the door fully open, and closing starts at
        // frame 20. Testing for exactly 16 releases one carrier per opening.
        if (enemy->timer == 16) {
            CreateEnemy(PodCarrierCode, 0, enemy->x, enemy->y, 0, enemy->mapColumn, enemy->mapRow, 1, 0);
            frame->frame = 5;
        }
        if (enemy->timer >= 20) {
            enemy->phase = CarrierClosing;
            enemy->timer = 0;
        }
        break;
    case CarrierClosing:
        ++enemy->timer;
        if (enemy->timer % 3 == 0 && door->frame > 0) --door->frame;
        if (door->frame <= 0) {
            enemy->phase = CarrierClosed;
            frame->frame = 4;
        }
        break;
    default:
        break;
    }

    // The age restarts even when opening is refused, so a hatch that may not open now waits
    // another full interval before it tries again. The test for a positive interval guards the
    // remainder against division by zero.
    if (enemy->timer3 > 0 && enemy->age >= enemy->timer3 && enemy->age % enemy->timer3 == 0) {
        enemy->age = 0;
        if (CarrierMayOpen(enemy)) {
            enemy->phase = CarrierOpening;
            enemy->timer = 0;
        }
    }
}
